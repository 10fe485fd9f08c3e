/*
 * Draws one product of the inventory list as a hand-painted card, and holds the stock and price
 * rules, badges and filter chip that go with it. A card's setup passes through rebuild(), which
 * composes the shown texts, then place(), which turns them into rectangles, and paintEvent(),
 * which draws what those two left in content_ and placement_. heightFor() measures a card that
 * does not exist yet through the same tagsFor() and placeProductCard(), so a change to what a card
 * shows must reach both paths or the measured height will differ from the drawn one. Taps and long
 * presses go out through the setup's callbacks or the router.
 */
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card_p.h"

#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/util/product_subtitle.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>

namespace tavro {

namespace {

QLabel *cardText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent) {
  return plainTextLabel(text, style, tone, parent);  // names, makers and filter values come from the server
}

// The colours are looked up inside the bound function rather than once here, so the style can be
// made again for another palette. The radius goes in with a second arg() call because the
// multi-string form takes strings only.
void toneBox(QLabel *label, ColorToken fg, ColorToken bg, int radius) {
  bindStyleSheet(label, [fg, bg, radius](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: 2px 6px; }")
        .arg(cssTextColor(colors, fg, bg), cssColor(colors, bg))
        .arg(radius);
  });
}

// Pairs with onSubtleOf(): a tag is filled with this colour and its text drawn in the other, so a
// tone added to one switch needs its case in the other too. Tones without a subtle shade fall back
// to the sunken surface.
ColorToken subtleOf(ColorToken tone) {
  switch (tone) {
    case ColorToken::danger: return ColorToken::dangerSubtle;
    case ColorToken::warning: return ColorToken::warningSubtle;
    case ColorToken::success: return ColorToken::successSubtle;
    case ColorToken::info: return ColorToken::infoSubtle;
    default: return ColorToken::surfaceSunken;
  }
}

// The text colour of a tone on its subtle background: the family's strong shade, which keeps its contrast
// in both brightnesses (the plain tone is too dark on its subtle shade in dark themes).
ColorToken onSubtleOf(ColorToken tone) {
  switch (tone) {
    case ColorToken::danger: return ColorToken::dangerStrong;
    case ColorToken::warning: return ColorToken::warningStrong;
    case ColorToken::success: return ColorToken::successStrong;
    case ColorToken::info: return ColorToken::infoStrong;
    default: return tone;
  }
}

// The card's type faces and their measures, made once.
struct ProductCardFonts {
  QFont name, small, promo, struck, mrp, pill, tag;
  QFontMetrics nameM, smallM, promoM, struckM, mrpM, pillM, tagM;
};

// No weight leaves the choice to the text style; 700 and 600 are passed for the promotion and MRP
// lines. The strike-out is part of the font, so the old price needs no separate line drawn through
// it.
QFont productCardFont(const TextStyle &style, std::optional<int> weight = std::nullopt, bool strike = false) {
  QFont font = kitFont(style, weight);
  font.setStrikeOut(strike);
  return font;
}

// A static local, filled on the first call and shared by measuring and painting, so both use
// identical metrics. The first call must come after the application object exists, since font
// metrics need it, and later changes to the text theme are not picked up.
const ProductCardFonts &productCardFonts() {
  static const ProductCardFonts fonts = [] {
    const TextTheme &theme = kitTextTheme();
    const QFont name = productCardFont(theme.titleSmall);
    const QFont small = productCardFont(theme.bodySmall);
    const QFont promo = productCardFont(theme.titleSmall, 700);
    const QFont struck = productCardFont(theme.bodySmall, std::nullopt, true);
    const QFont mrp = productCardFont(theme.labelMedium, 600);
    const QFont pill = productCardFont(theme.labelSmall);
    const QFont tag = productCardFont(theme.labelSmall);
    // Filled by position: the seven fonts, then their metrics in the same order. A font added to
    // the struct has to go in at the matching place in both halves.
    return ProductCardFonts{name, small, promo, struck, mrp, pill, tag,
                            QFontMetrics(name), QFontMetrics(small), QFontMetrics(promo), QFontMetrics(struck),
                            QFontMetrics(mrp), QFontMetrics(pill), QFontMetrics(tag)};
  }();
  return fonts;
}

constexpr int kCardMarginX = 12;
constexpr int kCardMarginY = 10;
constexpr int kCardGap = 10;      // between the parts of a line
constexpr int kCardLineGap = 6;   // between the lines and above the tag row
constexpr int kCardNameGap = 2;   // between the name and the subtitle
constexpr int kCardThumb = 44;
constexpr int kCardRadius = 12;
constexpr int kTagPadX = 6;
constexpr int kTagPadY = 2;
constexpr int kTagGap = 6;
constexpr int kTagRadius = 4;

// An empty result means there is no promotion, and rebuild(), place() and paintEvent() test for
// exactly that. A promotion counts only when it is below a real price: with a price of 10000, 9000
// is shown while 10000 is not. tagsFor() and heightFor() repeat the condition and must stay in
// step with it.
QString promoPriceOf(const inventory::Product &p, const QString &locale) {
  const bool promo = p.promoPriceMinor && p.pricePaisa >= 1 && *p.promoPriceMinor < p.pricePaisa;
  return promo ? Money(*p.promoPriceMinor).format({.locale = locale, .showDecimal = std::nullopt}) : QString();
}

}  // namespace

// Gives a figure only from 20 percent below upwards, tested in whole numbers so the bound is
// exact. With an MRP of 10000, a price of 8000 gives 40000 on both sides and returns 20; 8100
// gives 40500 against 40000 and returns nothing. A missing or zero amount on either side returns
// nothing, which also keeps the division from meeting zero.
std::optional<int> percentBelowMrp(qint64 mrpPaisa, qint64 pricePaisa) {
  if (mrpPaisa < 1 || pricePaisa < 1 || pricePaisa * 5 > mrpPaisa * 4) return std::nullopt;
  // Rounded to the nearest whole percent: an MRP of 1999 and a price of 1500 give 24.96, shown as
  // 25.
  return static_cast<int>(std::round(double(mrpPaisa - pricePaisa) * 100.0 / double(mrpPaisa)));
}

// A reorder level that is unset, zero or negative counts as 10, so products nobody configured are
// still included.
int lowStockNudgeCount(const QList<inventory::Product> &products) {
  int count = 0;
  for (const inventory::Product &product : products) {
    // The level is kept in the product's unit, its stock in thousandths of a weighed product's kilogram.
    const qint64 level = product.reorderLevel && *product.reorderLevel > 0 ? *product.reorderLevel : 10;
    // Stock exactly at the level already counts as low.
    if (product.stockOnHand <= stockLevelInStockUnits(level, product.weighedUnit)) ++count;
  }
  return count;
}

// Out is tested first, as zero would otherwise pass for low. Exactly the converted level of 20 is
// still low; one stock unit more is in stock. The bound is fixed and takes no account of the
// product's own reorder level, unlike lowStockNudgeCount().
StockTone stockOnHandTone(qint64 onHand, const std::optional<QString> &weighedUnit) {
  if (onHand == 0) return StockTone::out;
  if (onHand > stockLevelInStockUnits(20, weighedUnit)) return StockTone::inStock;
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

// The key serves as object name and as the selector in the style sheet, so it must be a valid
// style sheet identifier. The remove button's name is derived from it. An empty onRemove leaves a
// button that does nothing.
ActiveFilterChip::ActiveFilterChip(const QString &key, const QString &label, std::function<void()> onRemove, QWidget *parent)
    : QFrame(parent) {
  setObjectName(key);
  // A QFrame subclass may otherwise leave the style sheet's background unpainted.
  setAttribute(Qt::WA_StyledBackground);
  // The selector by name keeps the border and rounded background on the chip itself; the second
  // rule clears them from the label inside.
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
  // The chip may be made before its bar joins the window: the tooltip follows the language it ends up in.
  const auto tellClose = [close] { close->setToolTip(trEnBn(close, QStringLiteral("Remove"), QStringLiteral("সরান"))); };
  // Called once for the language known now, then again by the watcher whenever it changes.
  tellClose();
  watchLocale(close, tellClose);
  connect(close, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] {
    if (onRemove) onRemove();
  });
  row->addWidget(close);
}

// The timer is made before anything can press the card, and rebuild() comes last because it reads
// vertical_ and setup_. The vertical is read once here, and every later rebuild and paint uses
// that copy.
InventoryProductCard::InventoryProductCard(ProviderContainer &container, Router *router, Setup setup, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), setup_(std::move(setup)) {
  // A screen reader hears a button named by the product, pressed as a tap presses it.
  announceAsButton(this, [this] { tap(); });
  setObjectName(QStringLiteral("inventory-product-card-") + setup_.product.id);
  setCursor(Qt::PointingHandCursor);
  // The height is fixed to sizeHint(), which works it out from the current width and texts.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  vertical_ = container_.read(businessTypeProvider);
  // A repaint is enough for a new theme, since paintEvent() looks up its colours each time and no
  // size depends on them.
  repaintOnThemeChange(this);
  pressTimer_ = new QTimer(this);
  pressTimer_->setSingleShot(true);
  pressTimer_->setInterval(kLongPressMs);
  // Setting longPressed_ before the callback runs marks the gesture as used, so the release that
  // follows is not taken for a tap as well.
  connect(pressTimer_, &QTimer::timeout, this, [this] {
    longPressed_ = true;
    longPress();
  });
  rebuild();
}

// The tags come out in the order they are drawn. Their texts decide where the tag row wraps and so
// how high the card is, which is why heightFor() calls this too and needs the same language and
// vertical as the card.
QList<InventoryProductCard::Tag> InventoryProductCard::tagsFor(const inventory::Product &p, bool isDuplicate,
                                                               BusinessVertical vertical, bool bn) {
  const bool pharmacy = vertical == BusinessVertical::virarozi;
  const QString &id = p.id;
  const auto keyed = [&](const char *key) { return QString::fromLatin1(key) + id; };
  QList<Tag> tags;
  const bool promo = p.promoPriceMinor && p.pricePaisa >= 1 && *p.promoPriceMinor < p.pricePaisa;
  if (promo) {
    // A promotion with a blank name gets the general wording, so the tag is never an empty box.
    tags.append({p.promoName && !p.promoName->trimmed().isEmpty() ? *p.promoName : trEnBn(bn, QStringLiteral("On sale"), QStringLiteral("সেলে")),
                 ColorToken::success, keyed("inventory-on-sale-badge-")});
  }
  if (p.inventoryMode == QLatin1String("serialized")) {
    tags.append({vertical == BusinessVertical::motors ? trEnBn(bn, QStringLiteral("VIN"), QStringLiteral("চেসিস"))
                                                      : trEnBn(bn, QStringLiteral("IMEI"), QStringLiteral("আইএমইআই")),
                 ColorToken::info, keyed("inventory-serialized-badge-")});
  }
  if (isDuplicate) tags.append({trEnBn(bn, QStringLiteral("Duplicate"), QStringLiteral("ডুপ্লিকেট")), ColorToken::warning, keyed("inventory-duplicate-badge-")});
  // Only a listed product gets this tag and the loose-only one below; for an unlisted product the
  // flags show nothing.
  if (p.hiddenOnline && p.listed) {
    tags.append({trEnBn(bn, QStringLiteral("Hidden online"), QStringLiteral("অনলাইনে লুকানো")), ColorToken::warning, keyed("inventory-hidden-online-badge-")});
  }
  if (p.looseOnly && p.listed) tags.append({trEnBn(bn, QStringLiteral("Loose only"), QStringLiteral("শুধু লুজ")), ColorToken::info, keyed("inventory-loose-only-badge-")});
  // Independent of the promotion: it compares the regular price with the MRP, so a card can carry
  // both tags. At 20 percent below, the English text is "−20% vs MRP" in the pharmacy vertical and
  // "−20% off list" elsewhere.
  if (const std::optional<int> below = percentBelowMrp(p.mrpPaisa, p.pricePaisa)) {
    const QString n = QString::number(*below);
    tags.append({bn ? (pharmacy ? QStringLiteral("এমআরপি") : QStringLiteral("তালিকামূল্য")) + QStringLiteral(" থেকে −") + toBnDigits(n) + QLatin1Char('%')
                    : QStringLiteral("−") + n + QStringLiteral("% ") + (pharmacy ? QStringLiteral("vs MRP") : QStringLiteral("off list")),
                 ColorToken::warning, keyed("inventory-below-mrp-badge-")});
  }
  // Medicine tags belong to the pharmacy vertical alone; the same flags on another vertical's
  // product, the recall flag included, show nothing.
  if (pharmacy) {
    if (p.ncdClass) {
      const ColorToken tone = *p.ncdClass == inventory::NcdClass::A   ? ColorToken::danger
                              : *p.ncdClass == inventory::NcdClass::B ? ColorToken::warning
                                                                      : ColorToken::info;
      tags.append({trEnBn(bn, QStringLiteral("NCD "), QStringLiteral("এনসিডি ")) + inventory::ncdClassText(*p.ncdClass), tone, QString()});
    }
    if (p.isAntibiotic) tags.append({trEnBn(bn, QStringLiteral("Antibiotic"), QStringLiteral("অ্যান্টিবায়োটিক")), ColorToken::warning, QString()});
    if (p.rxRequired) tags.append({trEnBn(bn, QStringLiteral("Rx required"), QStringLiteral("প্রেসক্রিপশন লাগবে")), ColorToken::info, QString()});
    if (p.recallFlag) tags.append({trEnBn(bn, QStringLiteral("Recalled"), QStringLiteral("রিকল")), ColorToken::danger, keyed("inventory-recalled-badge-")});
  }
  return tags;
}

namespace {

// Where the parts of a card go at `width`. Only the presence of the subtitle and the promotion and the tag
// texts change the height, so a row can be measured before its card exists.
struct ProductCardShape {
  // The subtitle and tag pointers are borrowed, so what they point to must live until
  // placeProductCard() returns.
  const QString *subtitle = nullptr;
  bool promo = false;
  QSize check{};  // empty outside selection mode
  QSize pill{};
  QSize price{};
  const QList<InventoryProductCard::Tag> *tags = nullptr;
};

struct ProductCardRects {
  QRect check, thumb, name, subtitle, maker, price, pill;
  QList<QRect> tags;
  int height = 0;
};

// Must match the lines paintEvent() stacks: promotion price, struck price and MRP line with a
// promotion, otherwise the MRP line alone.
int productCardPriceHeight(bool promo) {
  const ProductCardFonts &f = productCardFonts();
  return (promo ? f.promoM.height() + f.struckM.height() : 0) + f.mrpM.height();
}

int productCardPillHeight() { return std::max(productCardFonts().pillM.height(), 12) + 2 * TokenPill::kPaddingY; }

// A wide card has one row: check box, thumbnail, names, maker, price, pill. A narrow one moves
// maker and price to a second row. Tags follow below in either case. For a narrow card with a
// first row of 44 and a second of 32, the rows end at 10 + 44 + 6 + 32 = 92, so the height is 102;
// one line of tags 20 high adds 6 + 20 and makes it 128.
ProductCardRects placeProductCard(const ProductCardShape &shape, int width) {
  const ProductCardFonts &f = productCardFonts();
  ProductCardRects r;
  const bool wide = width >= InventoryProductCard::kWideWidth;
  const bool hasSubtitle = shape.subtitle && !shape.subtitle->isEmpty();
  const int nameH = f.nameM.height() + (hasSubtitle ? kCardNameGap + f.smallM.height() : 0);
  const int makerH = f.smallM.height();
  const int right = width - kCardMarginX;
  int x = kCardMarginX;
  const int y = kCardMarginY;
  // The check box is left out of the row height on purpose of the measure: heightFor() knows
  // nothing of selection mode, and the card keeps its height when the mode changes.
  int rowH = std::max({kCardThumb, nameH, shape.pill.height()});
  if (wide) rowH = std::max({rowH, makerH, shape.price.height()});
  // An odd remainder goes below: a 19 high line in a 44 high row starts 12 down and leaves 13
  // under it.
  const auto centred = [](int top, int span, int h) { return top + (span - h) / 2; };
  if (!shape.check.isEmpty()) {
    r.check = QRect(x, centred(y, rowH, shape.check.height()), shape.check.width(), shape.check.height());
    x += shape.check.width() + kCardGap;
  }
  r.thumb = QRect(x, centred(y, rowH, kCardThumb), kCardThumb, kCardThumb);
  x += kCardThumb + kCardGap;
  // The pill is placed from the right edge first, because the room for the price and names is
  // whatever lies left of it.
  r.pill = QRect(right - shape.pill.width(), centred(y, rowH, shape.pill.height()), shape.pill.width(), shape.pill.height());
  int bottom = y + rowH;
  int nameW = 0;
  if (wide) {
    r.price = QRect(r.pill.left() - kCardGap - shape.price.width(), centred(y, rowH, shape.price.height()), shape.price.width(),
                    shape.price.height());
    // Five shares of the free width for the names, three for the maker.
    const int free = std::max(0, r.price.left() - kCardGap - x - kCardGap);
    // With 200 free, the name gets 125 and the maker the remaining 75. Giving the maker the
    // difference rather than its own division loses no pixel to rounding.
    nameW = free * 5 / 8;
    r.maker = QRect(x + nameW + kCardGap, centred(y, rowH, makerH), free - nameW, makerH);
  } else {
    // Clamped at zero for very narrow cards or long pill texts; the painter skips a text whose box
    // has no width.
    nameW = std::max(0, r.pill.left() - kCardGap - x);
    const int y2 = bottom + kCardLineGap;
    const int row2H = std::max(makerH, shape.price.height());
    r.price = QRect(right - shape.price.width(), centred(y2, row2H, shape.price.height()), shape.price.width(), shape.price.height());
    r.maker = QRect(kCardMarginX, centred(y2, row2H, makerH), std::max(0, r.price.left() - kCardGap - kCardMarginX), makerH);
    bottom = y2 + row2H;
  }
  const int namesTop = centred(y, rowH, nameH);
  r.name = QRect(x, namesTop, nameW, f.nameM.height());
  // QRect::bottom() is the last row inside the rectangle, so one more is added to reach the first
  // row below the name.
  if (hasSubtitle) r.subtitle = QRect(x, r.name.bottom() + 1 + kCardNameGap, nameW, f.smallM.height());

  if (shape.tags && !shape.tags->isEmpty()) {
    const int lineH = f.tagM.height() + 2 * kTagPadY;
    int tx = kCardMarginX;
    int ty = bottom + kCardLineGap;
    for (const InventoryProductCard::Tag &tag : *shape.tags) {
      // A tag wider than the whole line is capped to it, and its text is shortened when painted.
      const int w = std::min(f.tagM.horizontalAdvance(tag.text) + 2 * kTagPadX, right - kCardMarginX);
      // Wraps when the tag would pass the right margin. At width 360 the line runs from 12 to 348:
      // tags 150, 150 and 100 wide put the first at 12 and the second at 168, and the third would
      // end at 424, so it starts the next line at 12.
      if (tx > kCardMarginX && tx + w > right) {
        tx = kCardMarginX;
        ty += lineH + kTagGap;
      }
      r.tags.append(QRect(tx, ty, w, lineH));
      tx += w + kTagGap;
    }
    bottom = ty + lineH;
  }
  r.height = bottom + kCardMarginY;
  return r;
}

}  // namespace

// Needs no widget, so a list can reserve the row's space beforehand. Pill and price are given zero
// width and the check box is left out, as these move parts sideways without changing the height.
// The width does matter: it picks the one-row or two-row form and the tag wrapping.
int InventoryProductCard::heightFor(const inventory::Product &product, bool isDuplicate, BusinessVertical vertical, bool bengali,
                                    int width) {
  const QList<Tag> tags = tagsFor(product, isDuplicate, vertical, bengali);
  const QString subtitle = vertical == BusinessVertical::virarozi ? productSubtitleLine(product.genericName, product.strength) : QString();
  const bool promo = product.promoPriceMinor && product.pricePaisa >= 1 && *product.promoPriceMinor < product.pricePaisa;
  ProductCardShape shape{.subtitle = &subtitle,
                         .promo = promo,
                         .pill = QSize(0, productCardPillHeight()),
                         .price = QSize(0, productCardPriceHeight(promo)),
                         .tags = &tags};
  return placeProductCard(shape, width).height;
}

// Hides QWidget::update(), which is why rebuild() names the base class when it wants a repaint.
void InventoryProductCard::update(Setup setup) {
  // A list rebuild hands every kept card its setup again; only what it shows decides whether to redraw.
  const bool same = setup.product == setup_.product && setup.isDuplicate == setup_.isDuplicate &&
                    setup.selectionMode == setup_.selectionMode && setup.selected == setup_.selected;
  // Stored even when nothing visible changed, because the new setup may carry new callbacks; the
  // comparison has to come before the move.
  setup_ = std::move(setup);
  if (!same) rebuild();
}

// In selection mode a tap toggles the product and never opens it. The router pointer is tested, as
// the card can be without one.
void InventoryProductCard::tap() {
  if (setup_.selectionMode) {
    if (setup_.onToggle) setup_.onToggle();
    return;
  }
  if (router_) router_->push(QStringLiteral("/home/inventory/products/") + setup_.product.id);
}

// Selection mode gives the long press another meaning, opening the batches, since selecting is
// already done by a tap there.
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
  QWidget::mousePressEvent(event);
}

// A timer still running means the press was short. Once it has fired, longPress() has already
// acted and the release does nothing. Letting go outside the card cancels the tap too.
void InventoryProductCard::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && pressTimer_->isActive()) {
    pressTimer_->stop();
    if (!longPressed_ && rect().contains(event->position().toPoint())) tap();
  }
  QWidget::mouseReleaseEvent(event);
}

void InventoryProductCard::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  applyPlacement();
}

void InventoryProductCard::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // All texts are composed in rebuild(), so a new language needs a full rebuild, which also wraps
  // the tags anew for their changed widths.
  if (event->type() == QEvent::LocaleChange) rebuild();
}

bool InventoryProductCard::event(QEvent *event) {
  if (event->type() == QEvent::ToolTip) {
    // A text cut with an ellipsis shows in full under the pointer.
    const auto *help = static_cast<QHelpEvent *>(event);
    const ProductCardFonts &f = productCardFonts();
    // Holds references into content_ and placement_, which is fine as it lives only for this call.
    // A card without a subtitle has an empty rectangle there, which contains no point.
    const struct {
      const QRect &rect;
      const QString &text;
      const QFontMetrics &metrics;
    } lines[] = {{placement_.name, content_.name, f.nameM}, {placement_.subtitle, content_.subtitle, f.smallM}, {placement_.maker, content_.maker, f.smallM}};
    for (const auto &line : lines) {
      if (line.rect.contains(help->pos()) && line.metrics.horizontalAdvance(line.text) > line.rect.width()) {
        QToolTip::showText(help->globalPos(), line.text, this, line.rect);
        return true;
      }
    }
    // With nothing cut under the pointer, any tooltip left from another line is hidden and the
    // event ignored, while returning true keeps the base class from handling it.
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QWidget::event(event);
}

QStringList InventoryProductCard::tagTexts() const {
  QStringList texts;
  for (const Tag &tag : content_.tags) texts.append(tag.text);
  return texts;
}

int InventoryProductCard::heightForWidth(int width) const { return place(width).height; }

// Falls back to a width of 480 while the card has none of its own.
QSize InventoryProductCard::sizeHint() const {
  const int w = width() > 0 ? width() : 480;
  return {w, heightForWidth(w)};
}

// The order matters: content_ is filled first, then the check box and thumbnail are made or
// removed, and only then is the placement worked out, because it measures the texts and the check
// box and sets the geometry of both children.
void InventoryProductCard::rebuild() {
  const inventory::Product &p = setup_.product;
  const bool bn = isBengaliContext(this);
  const QString locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  const auto taka = [&](qint64 minor) { return Money(minor).format({.locale = locale, .showDecimal = std::nullopt}); };

  Content next;
  next.name = p.name;
  if (vertical_ == BusinessVertical::virarozi) next.subtitle = productSubtitleLine(p.genericName, p.strength);
  next.maker = p.manufacturer;
  next.promoPrice = promoPriceOf(p, locale);
  if (!next.promoPrice.isEmpty()) next.struckPrice = taka(p.pricePaisa);
  next.mrpLine = trEnBn(bn, QStringLiteral("MRP "), QStringLiteral("এমআরপি ")) + taka(p.mrpPaisa);
  // A product whose stock is not tracked shows the vertical's service label in place of a count.
  // The label may be empty, so that is tested before its first letter is raised.
  if (!p.stockTracked) {
    QString label = serviceBadgeLabel(businessVerticalWireName(vertical_), bn);
    if (!bn && !label.isEmpty()) label[0] = label[0].toUpper();
    next.pillText = label;
    next.pillTone = StockTone::info;
  } else {
    next.pillTone = stockOnHandTone(p.stockOnHand, p.weighedUnit);
    if (p.weighedUnit) {
      const QString weight = weightWithUnitText(p.stockOnHand, *p.weighedUnit, bn);
      next.pillText = bn ? weight + QStringLiteral(" স্টকে") : weight + QStringLiteral(" on hand");
    } else {
      const QString count = stockCountText(p.stockOnHand, p.baseUom, bn);
      next.pillText = bn ? count + QStringLiteral(" স্টকে") : count + QStringLiteral(" on hand");
    }
  }
  const StockToneColors pillColors = stockToneColors(next.pillTone);
  // The stock tone gives the plain colour; the strong shade replaces it for contrast on the subtle
  // pill.
  next.pillForeground = onSubtleOf(pillColors.foreground);
  next.pillBackground = pillColors.background;
  next.tags = tagsFor(p, setup_.isDuplicate, vertical_, bn);
  content_ = std::move(next);
  // The card paints its texts: a screen reader gets them as the card's name and description.
  setAccessibleName(p.name);
  QStringList spoken{content_.subtitle, content_.maker, content_.promoPrice, content_.struckPrice, content_.mrpLine,
                     content_.pillText};
  for (const Tag &tag : content_.tags) spoken.append(tag.text);
  // Drops the parts this card does not show, which would otherwise leave doubled separators in the
  // spoken text.
  spoken.removeAll(QString());
  setAccessibleDescription(spoken.join(QStringLiteral(" · ")));

  if (setup_.selectionMode && !check_) {
    check_ = new QCheckBox(this);
    check_->setObjectName(QStringLiteral("inventory-select-") + p.id);
    // Set before the signal is connected, so showing an already selected product does not toggle
    // it.
    check_->setChecked(setup_.selected);
    connect(check_, &QCheckBox::toggled, this, [this] {
      if (setup_.onToggle) setup_.onToggle();
    });
    check_->show();
  } else if (!setup_.selectionMode && check_) {
    delete check_;
    check_ = nullptr;
  } else if (check_ && check_->isChecked() != setup_.selected) {
    // The box is catching up with the setup here; without the blocker setChecked() would emit
    // toggled and call onToggle for a change the user did not make.
    const QSignalBlocker quiet(check_);
    check_->setChecked(setup_.selected);
  }

  const QString url = p.imageUrl.value_or(QString());
  // The thumbnail is kept while its address stays the same, so a rebuild for a new stock count or
  // language does not make the picture again. Without an address thumb_ stays null and
  // paintEvent() draws the placeholder.
  if (url != thumbUrl_ || (!url.isEmpty() && !thumb_)) {
    delete thumb_;
    thumb_ = nullptr;
    thumbUrl_ = url;
    if (!url.isEmpty()) {
      thumb_ = new ProductThumb(container_, {.imageUrl = url, .side = kCardThumb, .glyph = std::nullopt}, this);
      thumb_->show();
    }
  }
  updateGeometry();
  applyPlacement();
  QWidget::update();
}

// The price column is as wide as its widest line, so all its lines can be aligned to the right in
// one box. The widths are measured with the same fonts paintEvent() uses; changing a font in one
// place only would cut or misplace the text.
InventoryProductCard::Placement InventoryProductCard::place(int width) const {
  const ProductCardFonts &f = productCardFonts();
  int priceW = f.mrpM.horizontalAdvance(content_.mrpLine);
  if (!content_.promoPrice.isEmpty()) {
    priceW = std::max({priceW, f.promoM.horizontalAdvance(content_.promoPrice), f.struckM.horizontalAdvance(content_.struckPrice)});
  }
  const ProductCardShape shape{.subtitle = &content_.subtitle,
                               .promo = !content_.promoPrice.isEmpty(),
                               .check = check_ ? check_->sizeHint() : QSize(),
                               .pill = QSize(2 * TokenPill::kPaddingX + f.pillM.horizontalAdvance(content_.pillText), productCardPillHeight()),
                               .price = QSize(priceW, productCardPriceHeight(!content_.promoPrice.isEmpty())),
                               .tags = &content_.tags};
  const ProductCardRects r = placeProductCard(shape, width);
  return {r.check, r.thumb, r.name, r.subtitle, r.maker, r.price, r.pill, r.tags, r.height};
}

// Has to run after each change of width, texts, check box or thumbnail, as painting and tooltips
// use the stored placement without checking it.
void InventoryProductCard::applyPlacement() {
  placement_ = place(width());
  if (check_) check_->setGeometry(placement_.check);
  if (thumb_) thumb_->setGeometry(placement_.thumb);
}

void InventoryProductCard::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  const ProductCardFonts &f = productCardFonts();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  const bool selected = setup_.selected;
  painter.setPen(QPen(colors.get(selected ? ColorToken::accent : ColorToken::border), 1));
  painter.setBrush(colors.get(selected ? ColorToken::accentSubtle : ColorToken::surface));
  // The half-pixel inset puts the one pixel wide border on whole pixels and keeps it inside the
  // widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);

  if (!thumb_) {
    // The placeholder box of a product without a picture, as the thumbnail draws it.
    const QRectF box = QRectF(placement_.thumb).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(colors.get(ColorToken::border), 1));
    painter.setBrush(colors.get(ColorToken::surfaceSunken));
    painter.drawRoundedRect(box, ProductThumb::kRadius, ProductThumb::kRadius);
    const int glyph = kCardThumb / 2;
    // QRect::center() rounds down for an even size, hence the added one: in the 44 wide box it is
    // 21 from the left, plus 1, minus half the 22 wide glyph, which leaves 11 on each side.
    painter.drawPixmap(QRect(placement_.thumb.center().x() + 1 - glyph / 2, placement_.thumb.center().y() + 1 - glyph / 2, glyph, glyph),
                       themedPixmap(productPlaceholderGlyph(vertical_), ColorToken::fgMuted, glyph, this));
  }

  // Texts are never clipped to their line's box: Bengali marks reach a little above and below it.
  const auto line = [&](const QRect &box, const QFont &font, const QFontMetrics &metrics, ColorToken tone, const QString &text,
                        Qt::Alignment align = Qt::AlignLeft) {
    // Covers both the absent parts, such as a missing subtitle, and boxes squeezed to no width.
    if (text.isEmpty() || box.width() <= 0) return;
    painter.setFont(font);
    painter.setPen(readableTextColor(colors, tone));
    painter.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextDontClip | Qt::TextSingleLine, fitText(metrics, text, box.width()));
  };
  line(placement_.name, f.name, f.nameM, ColorToken::fg, content_.name);
  line(placement_.subtitle, f.small, f.smallM, ColorToken::fgMuted, content_.subtitle);
  line(placement_.maker, f.small, f.smallM, ColorToken::fgMuted, content_.maker);

  QRect price = placement_.price;
  if (!content_.promoPrice.isEmpty()) {
    line(QRect(price.left(), price.top(), price.width(), f.promoM.height()), f.promo, f.promoM, ColorToken::success, content_.promoPrice, Qt::AlignRight);
    // Moving the top down leaves the rest of the column for the lines still to come. The steps
    // must add up to productCardPriceHeight(), or the MRP line would leave its box.
    price.setTop(price.top() + f.promoM.height());
    line(QRect(price.left(), price.top(), price.width(), f.struckM.height()), f.struck, f.struckM, ColorToken::fgSubtle, content_.struckPrice,
         Qt::AlignRight);
    price.setTop(price.top() + f.struckM.height());
  }
  line(QRect(price.left(), price.top(), price.width(), f.mrpM.height()), f.mrp, f.mrpM, ColorToken::fgMuted, content_.mrpLine, Qt::AlignRight);

  const QRectF pill = placement_.pill;
  painter.setPen(Qt::NoPen);
  painter.setBrush(colors.get(content_.pillBackground));
  painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  line(placement_.pill.adjusted(TokenPill::kPaddingX, 0, -TokenPill::kPaddingX, 0), f.pill, f.pillM, content_.pillForeground, content_.pillText);

  // Texts and boxes are matched by index; the second bound keeps the loop within the placement if
  // the two lists ever differ in length.
  for (int i = 0; i < content_.tags.size() && i < placement_.tags.size(); ++i) {
    const Tag &tag = content_.tags[i];
    const QRect box = placement_.tags[i];
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(subtleOf(tag.tone)));
    painter.drawRoundedRect(QRectF(box), kTagRadius, kTagRadius);
    line(box.adjusted(kTagPadX, 0, -kTagPadX, 0), f.tag, f.tagM, onSubtleOf(tag.tone), tag.text);
  }
}

}  // namespace tavro
