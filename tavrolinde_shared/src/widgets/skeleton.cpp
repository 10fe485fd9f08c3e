/*
 * Paints loading placeholders and a small decorative bar chart, with colours looked up at paint
 * time so that a theme change needs just a repaint. Each Skeleton block owns a looping animation
 * that writes shimmer_, and fillColor() turns that number into the colour paintEvent() uses.
 * Visibility and the reduced-motion setting both go through syncAnimation(), which starts or stops
 * the loop. KpiCardSkeleton draws a card behind three such blocks, and MiniBars is static.
 */
#include "tavrolinde_shared/src/widgets/skeleton.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace tavro {

// The animation is set up here but not started; the first show event does that through
// syncAnimation().
Skeleton::Skeleton(std::optional<int> width, int height, int radius, QWidget *parent)
    : QWidget(parent), radius_(radius), animation_(new QVariantAnimation(this)) {
  setFixedHeight(height);
  if (width) {
    setFixedWidth(*width);
  } else {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // Up in 1100 ms, down in the next 1100 ms, linearly, until the block goes away.
  animation_->setDuration(2 * kHalfCycleMs);
  // The cycle ends on the value it began with, so the loop has no jump: 550 ms gives 0.5, 1100 ms
  // gives 1 and 1650 ms gives 0.5 again.
  animation_->setKeyValueAt(0, 0.0);
  animation_->setKeyValueAt(0.5, 1.0);
  animation_->setKeyValueAt(1, 0.0);
  animation_->setLoopCount(-1);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
    shimmer_ = v.toDouble();
    update();
  });
  // With `this` as the context the connection ends with the block, so the shared flags object
  // never calls a destroyed one.
  connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, this, [this] { syncAnimation(); });
  repaintOnThemeChange(this);
}

// The column owns its bars. Three bars of 14 with gaps of 8 make it 58 tall; a count of zero gives
// an empty column.
QWidget *Skeleton::lines(int count, int gap, int height, QWidget *parent) {
  auto *column = new QWidget(parent);
  column->setObjectName(QStringLiteral("skeleton-lines"));
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(gap);
  for (int i = 0; i < count; ++i) layout->addWidget(new Skeleton(std::nullopt, height, 8, column));
  column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return column;
}

bool Skeleton::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

// May be called at any time: a running animation carries on from where it is. Stopping leaves the
// last value in shimmer_, so it is reset by hand and the block returns to its base colour.
void Skeleton::syncAnimation() {
  if (isVisible() && !Motion::reduced()) {
    if (!isAnimating()) animation_->start();
    return;
  }
  animation_->stop();
  shimmer_ = 0;
  update();
}

void Skeleton::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  syncAnimation();
}

// When a widget is hidden, Qt has already cleared its visible state before this event, so
// syncAnimation() sees isVisible() as false and stops the loop.
void Skeleton::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  syncAnimation();
}

// Each channel is blended on its own and rounded: from 240 towards 220 at a shimmer of 0.25 gives
// 235. Reduced motion returns the base colour whatever shimmer_ holds.
QColor Skeleton::fillColor() const {
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QColor from = colors.get(ColorToken::surfaceSunken);
  if (Motion::reduced()) return from;
  const QColor to = colors.get(ColorToken::borderSubtle);
  const qreal t = shimmer_;
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                mix(from.alpha(), to.alpha()));
}

void Skeleton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fillColor());
  painter.drawRoundedRect(rect(), radius_, radius_);
}

// Rounds each side up, so a reach of 7.2 reserves 8 and the shadow is not cut off. The dark
// elevation is used in either theme, which keeps the card's geometry the same when the theme
// changes.
QMargins KpiCardSkeleton::shadowRoom() {
  const QMarginsF reach = shadowExtent(Elevation::low(Brightness::dark));
  return QMargins(int(std::ceil(reach.left())), int(std::ceil(reach.top())), int(std::ceil(reach.right())),
                  int(std::ceil(reach.bottom())));
}

// Inner space of 16 inside the card's outline.
constexpr QMargins kKpiSkeletonInner(16, 16, 16, 16);

KpiCardSkeleton::KpiCardSkeleton(QWidget *parent) : QWidget(parent), shadowRoom_(shadowRoom()) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(shadowRoom_ + kKpiSkeletonInner);
  column->setSpacing(0);
  column->addWidget(new Skeleton(80, 12, 8, this), 0, Qt::AlignLeft);
  column->addSpacing(12);
  column->addWidget(new Skeleton(120, 28, 8, this), 0, Qt::AlignLeft);
  column->addSpacing(8);
  column->addWidget(new Skeleton(90, 12, 8, this), 0, Qt::AlignLeft);
  column->addStretch(1);
  repaintOnThemeChange(this);
}

// The layout margins and surfaceRect() both depend on shadowRoom_, so they change together;
// otherwise the bars would shift against the outline.
void KpiCardSkeleton::setShadowRoom(const QMargins &room) {
  if (room == shadowRoom_) return;
  shadowRoom_ = room;
  layout()->setContentsMargins(shadowRoom_ + kKpiSkeletonInner);
  update();
}

void KpiCardSkeleton::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(surfaceRect());
  paintBoxShadows(painter, card, 12, Elevation::low(colors.brightness()));
  QPainterPath shape;
  // A 1-pixel pen is centred on its path. The half-pixel inset keeps the stroke inside the card
  // and on whole pixels: a card from 10 to 110 has its path from 10.5 to 109.5.
  shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.fillPath(shape, colors.get(ColorToken::surface));
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.drawPath(shape);
}

namespace skeleton_detail {

constexpr int kBarWidth = 6;
constexpr int kBarStep = 10;  // the bar and the 4 pixels after it

// The arrays are static, so the returned pointer stays valid. Callers read exactly five entries, a
// count the pointer does not carry.
const int *barHeights(MiniBars::Variant variant) {
  static constexpr int brand[] = {8, 13, 10, 16, 12};
  static constexpr int chip[] = {7, 12, 9, 15, 11};
  return variant == MiniBars::Variant::brandPanel ? brand : chip;
}

}  // namespace skeleton_detail

MiniBars::MiniBars(Variant variant, QWidget *parent) : QWidget(parent), variant_(variant) {
  setFixedSize(sizeHint());
  repaintOnThemeChange(this);
}

int MiniBars::radius() const { return variant_ == Variant::brandPanel ? 4 : 2; }

// The width includes the gap after the last bar: 50 by 16 for brandPanel and 50 by 15 for the
// other variant.
QSize MiniBars::sizeHint() const {
  const int *heights = skeleton_detail::barHeights(variant_);
  return {5 * skeleton_detail::kBarStep, *std::max_element(heights, heights + 5)};
}

QList<QRect> MiniBars::barRects() const {
  QList<QRect> bars;
  const int *heights = skeleton_detail::barHeights(variant_);
  for (int i = 0; i < 5; ++i) {
    // Bars grow up from the bottom edge. In brandPanel the first has y = 16 - 8 = 8, and the
    // fourth, 16 tall, starts at x = 30, y = 0.
    bars << QRect(i * skeleton_detail::kBarStep, height() - heights[i], skeleton_detail::kBarWidth, heights[i]);
  }
  return bars;
}

void MiniBars::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  QColor fill = ViraroziColors::of(this).get(ColorToken::accent);
  // Scales the token's own alpha rather than replacing it, so an accent that is already
  // translucent gets fainter still.
  fill.setAlphaF(fill.alphaF() * 0.45f);
  painter.setBrush(fill);
  // A radius larger than half the bar's width is clamped by the painter to a full rounding.
  for (const QRect &bar : barRects()) painter.drawRoundedRect(bar, radius(), radius());
}

}  // namespace tavro
