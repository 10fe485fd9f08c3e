#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card.h"

#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_wrap_row.h"
#include "tavrolinde_mobile/src/util/product_subtitle.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

namespace {

QLabel *cardText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);  // names, makers and filter values come from the server
  label->setFont(kitFont(style));
  bindTextColor(label, tone);
  return label;
}

// One line cut with an ellipsis at whatever width it gets.
class ElidedLine final : public QLabel {
 public:
  ElidedLine(const QString &text, QWidget *parent) : QLabel(parent), full_(text) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(24);
    setTextFormat(Qt::PlainText);
    setToolTip(text);
    QLabel::setText(text);
  }
  const QString &fullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QLabel::resizeEvent(event);
    QLabel::setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
  }

 private:
  QString full_;
};

ElidedLine *elided(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent) {
  auto *label = new ElidedLine(text, parent);
  label->setFont(kitFont(style));
  bindTextColor(label, tone);
  return label;
}

void toneBox(QLabel *label, ColorToken fg, ColorToken bg, int radius) {
  bindStyleSheet(label, [fg, bg, radius](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: 2px 6px; }")
        .arg(cssColor(colors, fg), cssColor(colors, bg))
        .arg(radius);
  });
}

ColorToken subtleOf(ColorToken tone) {
  switch (tone) {
    case ColorToken::danger: return ColorToken::dangerSubtle;
    case ColorToken::warning: return ColorToken::warningSubtle;
    case ColorToken::success: return ColorToken::successSubtle;
    case ColorToken::info: return ColorToken::infoSubtle;
    default: return ColorToken::surfaceSunken;
  }
}

}  // namespace

std::optional<int> percentBelowMrp(qint64 mrpPaisa, qint64 pricePaisa) {
  if (mrpPaisa < 1 || pricePaisa < 1 || pricePaisa * 5 > mrpPaisa * 4) return std::nullopt;
  return static_cast<int>(std::round(double(mrpPaisa - pricePaisa) * 100.0 / double(mrpPaisa)));
}

int lowStockNudgeCount(const QList<inventory::Product> &products) {
  int count = 0;
  for (const inventory::Product &product : products) {
    const qint64 threshold = product.reorderLevel && *product.reorderLevel > 0 ? *product.reorderLevel : 10;
    if (product.stockOnHand <= threshold) ++count;
  }
  return count;
}

StockTone stockOnHandTone(qint64 onHand) {
  if (onHand == 0) return StockTone::out;
  if (onHand > 20) return StockTone::inStock;
  return StockTone::low;
}

StockStatusBadge::StockStatusBadge(const QString &text, StockTone tone, QWidget *parent) : QLabel(text, parent), tone_(tone) {
  setFont(kitFont(kitTextTheme().labelSmall));
  const StockToneColors colors = stockToneColors(tone);
  toneBox(this, colors.foreground, colors.background, 4);
}

QuantityBadge::QuantityBadge(const QString &text, StockTone tone, QWidget *parent) : TokenPill(parent), tone_(tone) {
  const StockToneColors colors = stockToneColors(tone);
  QFont figures = kitFont(kitTextTheme().labelSmall);
  setFont(figures);
  setLook({QString(), colors.foreground, colors.background});
  setText(text);
}

ActiveFilterChip::ActiveFilterChip(const QString &key, const QString &label, std::function<void()> onRemove, QWidget *parent)
    : QFrame(parent) {
  setObjectName(key);
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [key](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }"
                          " #%1 QLabel { color: %3; background: transparent; border: none; }")
        .arg(key, cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accent));
  });
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(10, 2, 4, 2);
  row->setSpacing(4);
  row->addWidget(cardText(label, kitTextTheme().labelMedium, ColorToken::accentStrong, this));
  auto *close = new QToolButton(this);
  close->setObjectName(key + QStringLiteral("-remove"));
  close->setAutoRaise(true);
  close->setIcon(themedIcon(QStringLiteral("x"), ColorToken::accentStrong, this));
  close->setIconSize({12, 12});
  close->setCursor(Qt::PointingHandCursor);
  close->setToolTip(trEnBn(this, QStringLiteral("Remove"), QStringLiteral("সরান")));
  connect(close, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] {
    if (onRemove) onRemove();
  });
  row->addWidget(close);
}

InventoryProductCard::InventoryProductCard(ProviderContainer &container, Router *router, Setup setup, QWidget *parent)
    : QFrame(parent), container_(container), router_(router), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("inventory-product-card-") + setup_.product.id);
  setAttribute(Qt::WA_StyledBackground);
  setCursor(Qt::PointingHandCursor);
  vertical_ = container_.read(businessTypeProvider);
  pressTimer_ = new QTimer(this);
  pressTimer_->setSingleShot(true);
  pressTimer_->setInterval(kLongPressMs);
  connect(pressTimer_, &QTimer::timeout, this, [this] {
    longPressed_ = true;
    longPress();
  });
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(12, 10, 12, 10);
  outer_->setSpacing(6);
  rebuild();
}

void InventoryProductCard::update(Setup setup) {
  setup_ = std::move(setup);
  rebuild();
}

void InventoryProductCard::tap() {
  if (setup_.selectionMode) {
    if (setup_.onToggle) setup_.onToggle();
    return;
  }
  if (router_) router_->push(QStringLiteral("/home/inventory/products/") + setup_.product.id);
}

void InventoryProductCard::longPress() {
  if (setup_.selectionMode) {
    if (setup_.onOpenBatches) setup_.onOpenBatches();
  } else if (setup_.onLongPress) {
    setup_.onLongPress();
  }
}

void InventoryProductCard::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) {
    longPressed_ = false;
    pressTimer_->start();
  }
  QFrame::mousePressEvent(event);
}

void InventoryProductCard::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && pressTimer_->isActive()) {
    pressTimer_->stop();
    if (!longPressed_ && rect().contains(event->position().toPoint())) tap();
  }
  QFrame::mouseReleaseEvent(event);
}

void InventoryProductCard::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  if ((width() >= kWideWidth) != wide_) placeParts();
}

void InventoryProductCard::changeEvent(QEvent *event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) rebuild();
}

QStringList InventoryProductCard::tagTexts() const {
  QStringList texts;
  for (QLabel *label : tagLabels_) texts.append(label->text());
  return texts;
}

QString InventoryProductCard::stockBadgeText() const {
  if (auto *pill = dynamic_cast<TokenPill *>(stock_)) return pill->text();
  return {};
}

void InventoryProductCard::rebuild() {
  const inventory::Product &p = setup_.product;
  const bool bn = isBengaliContext(this);
  const bool pharmacy = vertical_ == BusinessVertical::virarozi;
  const QString id = p.id;
  const QString locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  const auto taka = [&](qint64 minor) { return Money(minor).format({.locale = locale}); };

  bindStyleSheet(this, [selected = setup_.selected, name = objectName()](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
        .arg(name, cssColor(colors, selected ? ColorToken::accentSubtle : ColorToken::surface),
             cssColor(colors, selected ? ColorToken::accent : ColorToken::border));
  });

  for (QWidget *old : {static_cast<QWidget *>(body_), tags_}) {
    if (old) {
      old->hide();
      old->deleteLater();
    }
  }
  tagLabels_.clear();
  body_ = new QWidget(this);
  outer_->addWidget(body_);

  check_ = nullptr;
  if (setup_.selectionMode) {
    check_ = new QCheckBox(body_);
    check_->setObjectName(QStringLiteral("inventory-select-") + id);
    check_->setChecked(setup_.selected);
    connect(check_, &QCheckBox::toggled, this, [this] {
      if (setup_.onToggle) setup_.onToggle();
    });
  }
  thumb_ = new ProductThumb(container_, {.imageUrl = p.imageUrl, .side = 44}, body_);

  names_ = new QWidget(body_);
  names_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto *nameColumn = new QVBoxLayout(names_);
  nameColumn->setContentsMargins(0, 0, 0, 0);
  nameColumn->setSpacing(2);
  auto *title = elided(p.name, kitTextTheme().titleSmall, ColorToken::fg, names_);
  title->setObjectName(QStringLiteral("inventory-card-name-") + id);
  nameColumn->addWidget(title);
  if (pharmacy) {
    const QString subtitle = productSubtitleLine(p.genericName, p.strength);
    if (!subtitle.isEmpty()) nameColumn->addWidget(elided(subtitle, kitTextTheme().bodySmall, ColorToken::fgMuted, names_));
  }
  maker_ = elided(p.manufacturer, kitTextTheme().bodySmall, ColorToken::fgMuted, body_);

  price_ = new QWidget(body_);
  auto *priceColumn = new QVBoxLayout(price_);
  priceColumn->setContentsMargins(0, 0, 0, 0);
  priceColumn->setSpacing(0);
  const bool promo = p.promoPriceMinor && p.pricePaisa >= 1 && *p.promoPriceMinor < p.pricePaisa;
  if (promo) {
    QFont figures = kitFont(kitTextTheme().titleSmall);
    figures.setBold(true);
    auto *effective = new QLabel(taka(*p.promoPriceMinor), price_);
    effective->setObjectName(QStringLiteral("inventory-promo-price-") + id);
    effective->setFont(figures);
    bindTextColor(effective, ColorToken::success);
    effective->setAlignment(Qt::AlignRight);
    priceColumn->addWidget(effective);
    auto *struck = cardText(taka(p.pricePaisa), kitTextTheme().bodySmall, ColorToken::fgSubtle, price_);
    QFont strike = struck->font();
    strike.setStrikeOut(true);
    struck->setFont(strike);
    struck->setAlignment(Qt::AlignRight);
    priceColumn->addWidget(struck);
  }
  QFont semibold = kitFont(kitTextTheme().labelMedium);
  semibold.setWeight(QFont::DemiBold);
  auto *mrp = new QLabel(trEnBn(bn, QStringLiteral("MRP "), QStringLiteral("এমআরপি ")) + taka(p.mrpPaisa), price_);
  mrp->setFont(semibold);
  bindTextColor(mrp, ColorToken::fgMuted);
  mrp->setAlignment(Qt::AlignRight);
  priceColumn->addWidget(mrp);

  auto *pill = new TokenPill(body_);
  if (!p.stockTracked) {
    QString label = serviceBadgeLabel(businessVerticalWireName(vertical_), bn);
    if (!bn && !label.isEmpty()) label[0] = label[0].toUpper();
    pill->setObjectName(QStringLiteral("inventory-service-badge-") + id);
    pill->setFont(kitFont(kitTextTheme().labelSmall));
    pill->setLook({QString(), ColorToken::info, ColorToken::infoSubtle});
    pill->setText(label);
    stockTone_ = StockTone::info;
  } else {
    stockTone_ = stockOnHandTone(p.stockOnHand);
    const StockToneColors colors = stockToneColors(stockTone_);
    QFont figures = kitFont(kitTextTheme().labelSmall);
    pill->setObjectName(QStringLiteral("inventory-stock-badge-") + id);
    pill->setFont(figures);
    pill->setLook({QString(), colors.foreground, colors.background});
    const QString n = QString::number(p.stockOnHand);
    pill->setText(bn ? toBnDigits(n) + QStringLiteral("টি স্টকে") : n + QStringLiteral(" on hand"));
  }
  stock_ = pill;

  // The tag row, in its fixed order.
  struct Tag {
    QString text;
    ColorToken tone;
    const char *key;
  };
  QList<Tag> tags;
  if (promo) {
    tags.append({p.promoName && !p.promoName->trimmed().isEmpty() ? *p.promoName : trEnBn(bn, QStringLiteral("On sale"), QStringLiteral("সেলে")),
                 ColorToken::success, "inventory-on-sale-badge-"});
  }
  if (p.inventoryMode == QLatin1String("serialized")) {
    tags.append({vertical_ == BusinessVertical::motors ? trEnBn(bn, QStringLiteral("VIN"), QStringLiteral("চেসিস"))
                                                       : trEnBn(bn, QStringLiteral("IMEI"), QStringLiteral("আইএমইআই")),
                 ColorToken::info, "inventory-serialized-badge-"});
  }
  if (setup_.isDuplicate) tags.append({trEnBn(bn, QStringLiteral("Duplicate"), QStringLiteral("ডুপ্লিকেট")), ColorToken::warning, "inventory-duplicate-badge-"});
  if (p.hiddenOnline && p.listed) {
    tags.append({trEnBn(bn, QStringLiteral("Hidden online"), QStringLiteral("অনলাইনে লুকানো")), ColorToken::warning, "inventory-hidden-online-badge-"});
  }
  if (p.looseOnly && p.listed) tags.append({trEnBn(bn, QStringLiteral("Loose only"), QStringLiteral("শুধু লুজ")), ColorToken::info, "inventory-loose-only-badge-"});
  if (const std::optional<int> below = percentBelowMrp(p.mrpPaisa, p.pricePaisa)) {
    const QString n = QString::number(*below);
    tags.append({bn ? (pharmacy ? QStringLiteral("এমআরপি") : QStringLiteral("তালিকামূল্য")) + QStringLiteral(" থেকে −") + toBnDigits(n) + QLatin1Char('%')
                    : QStringLiteral("−") + n + QStringLiteral("% ") + (pharmacy ? QStringLiteral("vs MRP") : QStringLiteral("off list")),
                 ColorToken::warning, "inventory-below-mrp-badge-"});
  }
  if (pharmacy) {
    if (p.ncdClass) {
      const ColorToken tone = *p.ncdClass == inventory::NcdClass::A   ? ColorToken::danger
                              : *p.ncdClass == inventory::NcdClass::B ? ColorToken::warning
                                                                      : ColorToken::info;
      tags.append({trEnBn(bn, QStringLiteral("NCD "), QStringLiteral("এনসিডি ")) + inventory::ncdClassText(*p.ncdClass), tone, nullptr});
    }
    if (p.isAntibiotic) tags.append({trEnBn(bn, QStringLiteral("Antibiotic"), QStringLiteral("অ্যান্টিবায়োটিক")), ColorToken::warning, nullptr});
    if (p.rxRequired) tags.append({trEnBn(bn, QStringLiteral("Rx required"), QStringLiteral("প্রেসক্রিপশন লাগবে")), ColorToken::info, nullptr});
    if (p.recallFlag) tags.append({trEnBn(bn, QStringLiteral("Recalled"), QStringLiteral("রিকল")), ColorToken::danger, "inventory-recalled-badge-"});
  }
  tags_ = nullptr;
  if (!tags.isEmpty()) {
    auto *row = new InventoryWrapRow(this);
    for (const Tag &tag : tags) {
      auto *label = cardText(tag.text, kitTextTheme().labelSmall, tag.tone, row);
      if (tag.key) label->setObjectName(QString::fromLatin1(tag.key) + id);
      toneBox(label, tag.tone, subtleOf(tag.tone), 4);
      row->add(label);
      tagLabels_.append(label);
    }
    tags_ = row;
    outer_->addWidget(tags_);
  }
  placeParts();
}

void InventoryProductCard::placeParts() {
  wide_ = width() >= kWideWidth;
  delete body_->layout();
  auto *column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto *first = new QHBoxLayout;
  first->setSpacing(10);
  if (check_) first->addWidget(check_);
  first->addWidget(thumb_);
  if (wide_) {
    first->addWidget(names_, 5);
    first->addWidget(maker_, 3);
    first->addWidget(price_, 0, Qt::AlignRight);
    first->addWidget(stock_, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(first);
  } else {
    first->addWidget(names_, 1);
    first->addWidget(stock_, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(first);
    auto *second = new QHBoxLayout;
    second->setSpacing(10);
    second->addWidget(maker_, 1);
    second->addWidget(price_, 0, Qt::AlignRight);
    column->addLayout(second);
  }
}

}  // namespace tavro
