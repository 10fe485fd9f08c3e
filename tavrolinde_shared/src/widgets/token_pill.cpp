/*
 * Draws a rounded label with an optional glyph, either as a widget or straight into another
 * widget's painter. Both routes end in the static paint(), and the size methods use the same
 * paddings and icon space, so a pill at its hinted width shows its text uncut. Setters store the
 * new state, then ask for a new layout and a repaint.
 */
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace tavro {

TokenPill::TokenPill(QWidget *parent) : QWidget(parent) {
  // The small label style at weight 600.
  setFont(kitFont(kitTextTheme().labelSmall, 600));
  // The hint is the widest the pill gets; a tight layout may shrink it down to minimumSizeHint,
  // while its height stays fixed.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

void TokenPill::setLook(const Look &look) {
  if (look == look_) return;
  look_ = look;
  // Adding or removing the icon changes the width, so the layout has to ask for the hint again.
  updateGeometry();
  update();
}

void TokenPill::setText(const QString &text) {
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text);  // painted, so a screen reader reads it from here
  updateGeometry();
  update();
}

// With an icon and text 40 pixels wide the width is 2 * 8 + (12 + 4) + 40 = 72. The height follows
// the taller of font and glyph.
QSize TokenPill::sizeHint() const {
  const QFontMetrics metrics(font());
  const int iconPart = look_.icon.isEmpty() ? 0 : kIconSize + kIconGap;
  const int height = std::max(metrics.height(), kIconSize) + 2 * kPaddingY;
  return {2 * kPaddingX + iconPart + metrics.horizontalAdvance(text_), height};
}

// Leaves room for the ellipsis alone, the shortest form of a cut text.
QSize TokenPill::minimumSizeHint() const {
  const QSize hint = sizeHint();
  const int iconPart = look_.icon.isEmpty() ? 0 : kIconSize + kIconGap;
  return {2 * kPaddingX + iconPart + QFontMetrics(font()).horizontalAdvance(QStringLiteral("…")), hint.height()};
}

// Must match the text width computed in paint(), or shownText would differ from what is drawn. The
// floor of 0 covers a widget narrower than its paddings and icon.
int TokenPill::textWidthAvailable() const {
  const int iconPart = look_.icon.isEmpty() ? 0 : kIconSize + kIconGap;
  return std::max(0, width() - 2 * kPaddingX - iconPart);
}

QString TokenPill::shownText() const {
  return fitText(QFontMetrics(font()), text_, textWidthAvailable());
}

// Measures and draws in the font already set on the painter, so callers choose it first. Save and
// restore keep the pen and render hint changes from reaching the caller's later drawing.
void TokenPill::paint(QPainter &painter, const QRect &box, const Look &look, const QString &text, const QWidget *context) {
  const ViraroziColors &colors = ViraroziColors::of(context);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath capsule;
  // A radius of half the height makes both ends half circles.
  capsule.addRoundedRect(QRectF(box), box.height() / 2.0, box.height() / 2.0);
  painter.fillPath(capsule, colors.get(look.background));
  int x = box.x() + kPaddingX;
  // A state's colour on its own subtle fill reads in its strong colour where the base does not stand out.
  const ColorToken ink = readableTextToken(colors, look.foreground, look.background);
  if (!look.icon.isEmpty()) {
    const QPixmap glyph = themedPixmap(look.icon, ink, kIconSize, context);
    painter.drawPixmap(QRect(x, box.y() + (box.height() - kIconSize) / 2, kIconSize, kIconSize), glyph);
    x += kIconSize + kIconGap;
  }
  // QRect::right() is left + width - 1, hence the + 1. A box 72 wide at x 0 with an icon has x at
  // 24 here, leaving 72 - 8 - 24 = 40 for the text.
  const int textWidth = std::max(0, box.right() + 1 - kPaddingX - x);
  painter.setPen(colors.get(ink));
  painter.drawText(QRect(x, box.y(), textWidth, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   fitText(painter.fontMetrics(), text, textWidth));
  painter.restore();
}

void TokenPill::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setFont(font());
  paint(painter, rect(), look_, text_, this);
}

}  // namespace tavro
