/*
 * Paints a fixed-size square button with a centred arrow, while QAbstractButton supplies the mouse
 * and keyboard handling and the clicked signal that runs the caller's action.
 */
#include "tavrolinde_shared/src/widgets/login_back_button.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPainter>
#include <QPainterPath>

namespace tavro {

LoginBackButton::LoginBackButton(std::function<void()> action, const QString &tooltip, QWidget *parent)
    : QAbstractButton(parent) {
  setFixedSize(kSide, kSide);
  setPlainToolTip(this, tooltip);
  // The button shows no text, so the tooltip also serves as its name for screen readers.
  setAccessibleName(tooltip);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // Calling an empty std::function throws, so without an action nothing is connected and a click
  // does nothing.
  if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
  repaintOnThemeChange(this);
}

void LoginBackButton::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half the pen's width keeps the outline inside the widget: a width of 2 insets the path by 1.
  const qreal inset = outlineWidth() / 2.0;
  const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  QPainterPath square;
  square.addRoundedRect(box, kRadius, kRadius);
  painter.fillPath(square, colors.get(isDown() ? ColorToken::surfaceSunken : ColorToken::surfaceElevated));
  painter.setPen(QPen(colors.get(outlineToken()), outlineWidth()));
  painter.drawPath(square);
  painter.drawPixmap(QRect((width() - kGlyph) / 2, (height() - kGlyph) / 2, kGlyph, kGlyph),
                     themedPixmap(QStringLiteral("arrow-left"), ColorToken::fg, kGlyph, this));
}

}  // namespace tavro
