#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card_p.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_stock_list.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tone_badge_p.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tavro {

QString vehicleUnitTitle(const VehicleUnitRow &unit, const QHash<QString, QString> &productNames, bool bn) {
  if (unit.productId) {
    const auto found = productNames.constFind(*unit.productId);
    if (found != productNames.constEnd()) return *found;
  }
  if (unit.vinChassis) return *unit.vinChassis;
  return trEnBn(bn, QStringLiteral("Unknown vehicle"), QStringLiteral("অজানা গাড়ি"));
}

QString vehicleUnitSubtitle(const VehicleUnitRow &unit, const QDateTime &now, bool bn) {
  QStringList parts;
  if (unit.yearMfg) parts.append(QString::number(*unit.yearMfg));
  if (unit.vinChassis && !unit.vinChassis->isEmpty()) parts.append(*unit.vinChassis);
  parts.append(QString::number(unit.mileageKm) + QStringLiteral(" km"));
  if (const std::optional<qint64> days = vehicleDaysInStock(unit, now)) {
    parts.append(QString::number(*days) + trEnBn(bn, QStringLiteral("d in stock"), QStringLiteral(" দিন মজুদে")));
  }
  return parts.join(QStringLiteral(" · "));
}

QString vehicleUnitPrice(qint64 paisa, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(paisa).format(options);
}

ColorToken vehicleUnitStatusTone(const QString &status) {
  if (status == QLatin1String("available")) return ColorToken::success;
  if (status == QLatin1String("booked")) return ColorToken::info;
  if (status == QLatin1String("sold")) return ColorToken::fgMuted;
  return ColorToken::danger;
}

bool sameVehicleUnitCard(const VehicleUnitRow &a, const VehicleUnitRow &b) {
  return a.id == b.id && a.productId == b.productId && a.vehicleClass == b.vehicleClass && a.vinChassis == b.vinChassis &&
         a.yearMfg == b.yearMfg && a.mileageKm == b.mileageKm && a.pricePaisa == b.pricePaisa && a.status == b.status &&
         a.listed == b.listed && a.featuredUntil == b.featuredUntil && a.createdAt == b.createdAt;
}

namespace {

ColorToken vehicleBadgeInkOn(ColorToken tone) {
  switch (tone) {
    case ColorToken::success: return ColorToken::successFg;
    case ColorToken::info: return ColorToken::infoFg;
    case ColorToken::warning: return ColorToken::warningFg;
    case ColorToken::danger: return ColorToken::dangerFg;
    case ColorToken::accent: return ColorToken::accentFg;
    default: return ColorToken::bg;
  }
}

}  // namespace

VehicleBadge::VehicleBadge(const QString &text, ColorToken tone, bool filled, QWidget *parent)
    : QAbstractButton(parent), tone_(tone), filled_(filled) {
  setText(text);
  setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::NoFocus);
  ViraroziColors::bind(this, "vehicle-badge", [this](const ViraroziColors &) { update(); });
}

QSize VehicleBadge::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 6};
}

void VehicleBadge::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QColor tone = colors.get(tone_);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = box.height() / 2;
  if (filled_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone);
  } else {
    painter.setPen(QPen(tone, 1));
    painter.setBrush(Qt::NoBrush);
  }
  painter.drawRoundedRect(box, radius, radius);
  // A filled badge's text is the tone's own colour for text on it (white on the dark themes' deep red and blue,
  // where the page's near-black would not stand out); an outlined one is drawn in the tone's strong shade.
  painter.setPen(colors.get(filled_ ? vehicleBadgeInkOn(tone_) : vehicleBadgeTextToken(tone_)));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

namespace vehicle_unit_card_detail {

// Its colour from the palette: a style sheet of its own for each label of each card was most of a card's cost.
QLabel *cardLine(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight = std::nullopt) {
  QLabel *label = listRowText(text, style, tone, QString(), parent, weight);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// The card's row, remembering its height at each width asked until something in the card changes. The list
// asks every card for its height at several widths whenever it grows (the scroll area's own width with and
// without its bar, the column's preferred width), and a row keeps only the last one: on a long list each
// page re-measured every title of every card above it several times over.
class CardRowLayout final : public QHBoxLayout {
 public:
  explicit CardRowLayout(QWidget *parent) : QHBoxLayout(parent) {}

  int heightForWidth(int width) const override { return heightsAt(width).first; }
  int minimumHeightForWidth(int width) const override { return heightsAt(width).second; }
  void invalidate() override {
    heights_.clear();
    QHBoxLayout::invalidate();
  }

 private:
  std::pair<int, int> heightsAt(int width) const {
    const auto found = heights_.constFind(width);
    if (found != heights_.constEnd()) return *found;
    const int height = QHBoxLayout::heightForWidth(width);
    // The box's own minimum asks this height again, through this override, at the same width: it is known.
    heights_.insert(width, {height, height});
    const int minimum = QHBoxLayout::minimumHeightForWidth(width);
    heights_.insert(width, {height, minimum});
    return {height, minimum};
  }

  mutable QHash<int, std::pair<int, int>> heights_;
};

QString listedText(bool listed, bool bn) {
  return listed ? trEnBn(bn, QStringLiteral("Listed"), QStringLiteral("তালিকাভুক্ত")) : trEnBn(bn, QStringLiteral("Not listed"), QStringLiteral("অতালিকাভুক্ত"));
}

QString featuredText(bool bn) { return trEnBn(bn, QStringLiteral("Featured"), QStringLiteral("ফিচার্ড")); }

bool isFeatured(const VehicleUnitRow &unit, const QDateTime &now) { return unit.featuredUntil && *unit.featuredUntil > now; }

// Every layout of the card forgets what it measured: a label's new text tells only the card's own layout,
// and the boxes inside it would answer from their last measure.
void forgetMeasures(QLayoutItem *item) {
  item->invalidate();
  if (QLayout *layout = item->layout()) {
    for (int i = 0; i < layout->count(); ++i) forgetMeasures(layout->itemAt(i));
  }
}

}  // namespace vehicle_unit_card_detail

using namespace vehicle_unit_card_detail;

VehicleUnitCard::VehicleUnitCard(Setup setup, QWidget *parent) : QAbstractButton(parent), unit_(std::move(setup.unit)) {
  const bool bn = setup.bn;
  setObjectName(QStringLiteral("vehicles-unit-") + unit_.id);
  setCursor(Qt::PointingHandCursor);
  // The height follows the width (the title may wrap). A fixed height would be the layout's hint at its
  // guessed width, a two-line card each, and the list would keep that much room under its last card.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto *row = new CardRowLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  auto *icon = new QLabel(this);
  const bool bike = unit_.vehicleClass == QLatin1String("motorbike");
  icon->setObjectName(bike ? QStringLiteral("vehicles-unit-icon-motorbike") : QStringLiteral("vehicles-unit-icon-car"));
  icon->setPixmap(themedIcon(bike ? QStringLiteral("scooter") : QStringLiteral("car-front"), ColorToken::fgMuted, icon).pixmap(24, 24));
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(icon, 0, Qt::AlignTop);

  auto *lines = new QVBoxLayout;
  lines->setSpacing(4);
  QLabel *title = cardLine(setup.title, kitTextTheme().bodyLarge, ColorToken::fg, this, QFont::DemiBold);
  title->setObjectName(QStringLiteral("vehicles-unit-title"));
  title->setWordWrap(true);
  title->setMaximumHeight(QFontMetrics(title->font()).lineSpacing() * 2 + 2);
  lines->addWidget(title);
  QLabel *subtitle = cardLine(vehicleUnitSubtitle(unit_, setup.now, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  subtitle->setObjectName(QStringLiteral("vehicles-unit-subtitle"));
  subtitle->setMinimumWidth(40);
  lines->addWidget(subtitle);

  auto *badges = new QHBoxLayout;
  badges->setSpacing(6);
  auto *status = new VehicleBadge(vehicleUnitStatusLabel(unit_.status, bn), vehicleUnitStatusTone(unit_.status), true, this);
  status->setObjectName(QStringLiteral("vehicles-unit-status"));
  status->setAttribute(Qt::WA_TransparentForMouseEvents);
  badges->addWidget(status);
  auto *listed = new VehicleBadge(listedText(unit_.listed, bn), unit_.listed ? ColorToken::success : ColorToken::fgMuted, unit_.listed, this);
  if (setup.onToggleListed) {
    listed->setObjectName(QStringLiteral("vehicles-unit-listed-toggle-") + unit_.id);
    listed->setCursor(Qt::PointingHandCursor);
    connect(listed, &QAbstractButton::clicked, this, std::move(setup.onToggleListed));
  } else {
    listed->setObjectName(QStringLiteral("vehicles-unit-listed"));
    listed->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  badges->addWidget(listed);
  if (isFeatured(unit_, setup.now)) {
    auto *featured = new VehicleBadge(featuredText(bn), ColorToken::accent, true, this);
    featured->setObjectName(QStringLiteral("vehicles-unit-featured"));
    featured->setAttribute(Qt::WA_TransparentForMouseEvents);
    badges->addWidget(featured);
  }
  badges->addStretch(1);
  lines->addLayout(badges);
  row->addLayout(lines, 1);

  QLabel *price = cardLine(vehicleUnitPrice(unit_.pricePaisa, bn), kitTextTheme().bodyLarge, ColorToken::fg, this, QFont::Bold);
  price->setObjectName(QStringLiteral("vehicles-unit-price"));
  price->setAlignment(Qt::AlignRight | Qt::AlignTop);
  row->addWidget(price, 0, Qt::AlignTop);
  ViraroziColors::bind(this, "vehicle-card", [this](const ViraroziColors &) { update(); });
}

QSize VehicleUnitCard::sizeHint() const { return layout()->sizeHint(); }

QSize VehicleUnitCard::minimumSizeHint() const { return layout()->minimumSize(); }

void VehicleUnitCard::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.fillRect(rect(), colors.get(underMouse() ? ColorToken::surfaceSunken : ColorToken::surface));
  // The thin divider between cards.
  painter.fillRect(QRect(16, height() - 1, width() - 16, 1), colors.get(ColorToken::borderSubtle));
}

VehicleUnitCardMeasure::VehicleUnitCardMeasure(QWidget *parent) {
  // Made with every badge, the featured one shown or left out per unit.
  VehicleUnitCard::Setup setup;
  setup.now = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
  setup.unit.featuredUntil = setup.now.addSecs(1);
  card_ = new VehicleUnitCard(std::move(setup), parent);
  card_->setObjectName(QStringLiteral("vehicles-unit-measure"));
  card_->hide();
  title_ = card_->findChild<QLabel *>(QStringLiteral("vehicles-unit-title"));
  subtitle_ = card_->findChild<QLabel *>(QStringLiteral("vehicles-unit-subtitle"));
  price_ = card_->findChild<QLabel *>(QStringLiteral("vehicles-unit-price"));
  status_ = card_->findChild<QAbstractButton *>(QStringLiteral("vehicles-unit-status"));
  listed_ = card_->findChild<QAbstractButton *>(QStringLiteral("vehicles-unit-listed"));
  featured_ = card_->findChild<QAbstractButton *>(QStringLiteral("vehicles-unit-featured"));
  row_ = card_->layout();
  lines_ = row_->itemAt(1)->layout();
  badges_ = lines_->itemAt(2)->layout();
  widestLines_ = 80 * std::max(title_->fontMetrics().averageCharWidth(), subtitle_->fontMetrics().averageCharWidth());
}

int VehicleUnitCardMeasure::heightFor(const VehicleUnitCard::Setup &setup, int width) {
  const VehicleUnitRow &unit = setup.unit;
  const QString status = vehicleUnitStatusLabel(unit.status, setup.bn);
  const QString listed = listedText(unit.listed, setup.bn);
  const bool featured = isFeatured(unit, setup.now);
  title_->setText(setup.title);
  subtitle_->setText(vehicleUnitSubtitle(unit, setup.now, setup.bn));
  price_->setText(vehicleUnitPrice(unit.pricePaisa, setup.bn));
  // Where the row has room for every part at its wanted width, the lines take what the icon and the price
  // leave them and the card is as tall as the tallest of the three: each label is asked its height once. Asked
  // through the whole card, every label measured its wanted widths as well, several shapings of each text.
  const QMargins margins = row_->contentsMargins();
  QLayoutItem *icon = row_->itemAt(0);
  QLayoutItem *price = row_->itemAt(2);
  const int priceWidth = price->sizeHint().width();
  const int linesWidth = width - margins.left() - margins.right() - 2 * row_->spacing() - icon->sizeHint().width() - priceWidth;
  const int badgesWidth = badgeWidth(status) + badges_->spacing() + badgeWidth(listed) +
                          (featured ? badges_->spacing() + badgeWidth(featuredText(setup.bn)) : 0);
  if (linesWidth >= std::max(widestLines_, badgesWidth)) {
    const int lines = lines_->itemAt(0)->heightForWidth(linesWidth) + lines_->spacing() + lines_->itemAt(1)->heightForWidth(linesWidth) +
                      lines_->spacing() + lines_->itemAt(2)->sizeHint().height();
    return margins.top() + margins.bottom() + std::max({icon->sizeHint().height(), lines, price->heightForWidth(priceWidth)});
  }
  // A narrow card shares its width out by what each part wants: its own layout answers.
  status_->setText(status);
  listed_->setText(listed);
  featured_->setVisible(featured);
  forgetMeasures(card_->layout());
  return card_->heightForWidth(width);
}

int VehicleUnitCardMeasure::badgeWidth(const QString &text) {
  const auto known = badgeWidths_.constFind(text);
  if (known != badgeWidths_.constEnd()) return *known;
  const QString before = status_->text();
  status_->setText(text);
  const int width = status_->sizeHint().width();
  status_->setText(before);
  badgeWidths_.insert(text, width);
  return width;
}

void VehicleUnitCard::enterEvent(QEnterEvent *event) {
  QAbstractButton::enterEvent(event);
  update();
}

void VehicleUnitCard::leaveEvent(QEvent *event) {
  QAbstractButton::leaveEvent(event);
  update();
}

}  // namespace tavro
