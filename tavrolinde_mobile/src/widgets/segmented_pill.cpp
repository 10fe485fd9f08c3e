/*
 * Draws a row of segment buttons in a capsule and reports taps through one callback. Each button
 * measures itself at a given scale; the pill adds those sizes up for its own hint and uses them
 * again in place() to position the buttons, as it has no layout. A tap does not move the mark: the
 * owner stores the value and calls setSelected(). Whatever alters a width, be it segment, mark or
 * scale, has to be followed by place().
 */
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavro {

namespace pill_detail {

constexpr qreal kDividerWidth = 1;
constexpr qreal kDividerHeight = 18;
constexpr qreal kDividerSpace = 2;

// Rounds to whole pixels: 18 at scale 0.85 is 15.3 and gives 15.
int scaled(qreal value, qreal scale) { return static_cast<int>(std::lround(value * scale)); }

}  // namespace pill_detail

PillSegmentButton::PillSegmentButton(PillSegment segment, bool dense, QWidget *parent)
    : QAbstractButton(parent), dense_(dense) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setSegment(std::move(segment));
}

// Serves the constructor as well as later changes. The object name follows the value, so it
// changes when the value does. The accessible name is needed because a segment with an icon shows
// no text. The button is not moved from here; SegmentedPill::setSegment() does that.
void PillSegmentButton::setSegment(PillSegment segment) {
  segment_ = std::move(segment);
  setObjectName(QStringLiteral("gateway-segment-") + segment_.value);
  setPlainToolTip(this, segment_.label);
  setAccessibleName(segment_.label);
  setText(segment_.shortLabel.value_or(QString()));
  updateGeometry();
  update();
}

void PillSegmentButton::setSelected(bool selected) {
  setChecked(selected);
  updateGeometry();  // the label's weight changes with the mark
}

void PillSegmentButton::setScale(qreal scale) {
  scale_ = scale;
  updateGeometry();
  update();
}

// The size is rounded to quarter steps: 14 at scale 0.9 is 12.6 and becomes 12.5. The weight
// depends on the mark, so a label's measured width does too.
QFont PillSegmentButton::fontAt(qreal scale) const {
  const qreal size = (dense_ ? 12 : 14) * scale;
  return TextStyle{std::round(size * 4) / 4, isChecked() ? 600 : 500, QColor(), 1.5, appFontFamilies()}.font();
}

// The scale is a parameter, so a size can be tried without applying it. An icon takes precedence
// over the short label, as in paintEvent. The width never falls below the height: at scale 1 an
// icon needs 2 * 10 + 18 = 38 and still gets 48, while a dense label 40 wide needs 2 * 6 + 40 = 52
// and exceeds its minimum of 44.
QSize PillSegmentButton::sizeAt(qreal scale) const {
  const qreal side = (dense_ ? 44 : 48) * scale;
  const qreal pad = (dense_ ? 6 : 10) * scale;
  qreal content = 0;
  if (segment_.icon) {
    content = (dense_ ? 16 : 18) * scale;
  } else if (segment_.shortLabel) {
    content = QFontMetricsF(fontAt(scale)).horizontalAdvance(*segment_.shortLabel);
  }
  const int width = static_cast<int>(std::ceil(std::max(side, 2 * pad + content)));
  return {width, static_cast<int>(std::lround(side))};
}

void PillSegmentButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QRectF box = rect();
  if (isChecked()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::accentSubtle));
    // A radius of half the height gives the mark fully round ends, like the capsule around it.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  }
  // A segment that cannot be chosen now reads fainter; the marked one keeps its mark.
  const ColorToken content = isChecked() ? ColorToken::accent : isEnabled() ? ColorToken::fgMuted : ColorToken::fgSubtle;
  if (segment_.icon) {
    const int side = pill_detail::scaled(dense_ ? 16 : 18, scale_);
    const QPixmap pixmap = themedPixmap(*segment_.icon, content, side, this);
    painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), pixmap);
  } else if (segment_.shortLabel) {
    painter.setFont(fontAt(scale_));
    painter.setPen(colors.get(content));
    painter.drawText(box, Qt::AlignCenter, *segment_.shortLabel);
  }
  paintFocusRing(painter, this, box, box.height() / 2);
}

SegmentedPill::SegmentedPill(QList<PillSegment> segments, bool dense, std::optional<int> dividerBefore,
                             QWidget *parent)
    : QWidget(parent), dense_(dense), dividerBefore_(dividerBefore) {
  for (PillSegment &segment : segments) {
    auto *button = new PillSegmentButton(std::move(segment), dense_, this);
    connect(button, &QAbstractButton::clicked, this, [this, button] {
      // A tap on the marked segment unchecks a checkable button: the mark follows the stored value only.
      button->setChecked(!button->isChecked());
      // The mark moves only through setSelected(), so a callback that stores nothing leaves the
      // pill as it was.
      if (onSelected_) onSelected_(button->segment().value);
    });
    buttons_.append(button);
  }
}

// An index outside the list is ignored. The new label can have another width, so the segments
// after it must move.
void SegmentedPill::setSegment(int index, PillSegment segment) {
  if (index < 0 || index >= buttons_.size()) return;
  buttons_[index]->setSegment(std::move(segment));
  place();
}

// A value that no segment has clears every mark. All buttons are placed again because the marked
// label is heavier and may be wider.
void SegmentedPill::setSelected(const QString &value) {
  for (PillSegmentButton *button : buttons_) button->setSelected(button->segment().value == value);
  place();
}

void SegmentedPill::setScale(qreal scale) {
  scale_ = scale;
  for (PillSegmentButton *button : buttons_) button->setScale(scale);
  updateGeometry();
  place();
}

// Two segments of 48 at scale 1, not dense, give 2 * 3 + 96 = 102 by 48 + 6 = 54; a divider adds 1
// + 2 * 2 = 5 to the width.
QSize SegmentedPill::sizeAt(qreal scale) const {
  qreal width = 2 * inner() * scale;
  int height = 0;
  for (const PillSegmentButton *button : buttons_) {
    const QSize size = button->sizeAt(scale);
    width += size.width();
    height = std::max(height, size.height());
  }
  if (dividerBefore_) width += (pill_detail::kDividerWidth + 2 * pill_detail::kDividerSpace) * scale;
  return {static_cast<int>(std::ceil(width)), height + pill_detail::scaled(2 * inner(), scale)};
}

void SegmentedPill::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
}

// The running x stays fractional and is rounded only for each button's position. Dense segments of
// 44 with a divider before index 2 start at 2, 46 and 90 + 5 = 95.
void SegmentedPill::place() {
  qreal x = inner() * scale_;
  const int top = pill_detail::scaled(inner(), scale_);
  for (int i = 0; i < buttons_.size(); ++i) {
    if (dividerBefore_ && *dividerBefore_ == i) {
      x += (pill_detail::kDividerWidth + 2 * pill_detail::kDividerSpace) * scale_;
    }
    const QSize size = buttons_[i]->sizeAt(scale_);
    buttons_[i]->setGeometry(static_cast<int>(std::lround(x)), top, size.width(), size.height());
    x += size.width();
  }
}

void SegmentedPill::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  // The inset of half a pixel keeps the outline, which is centred on its path, wholly inside the
  // widget.
  const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.setBrush(colors.get(ColorToken::surfaceElevated));
  painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
  if (dividerBefore_ && *dividerBefore_ < buttons_.size()) {
    // Measured back from the placed button, so place() must have run. With that button at 95 the
    // line covers 92 to 93 and leaves 2 free on both sides.
    const qreal x = buttons_[*dividerBefore_]->x() - (pill_detail::kDividerSpace + pill_detail::kDividerWidth) * scale_;
    const qreal h = pill_detail::kDividerHeight * scale_;
    painter.fillRect(QRectF(x, (height() - h) / 2, pill_detail::kDividerWidth * scale_, h), colors.get(ColorToken::border));
  }
}

}  // namespace tavro
