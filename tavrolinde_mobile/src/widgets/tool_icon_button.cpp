/*
 * Stands in for a tool button by filling a style option by hand and letting the style measure and
 * draw from it. Painting and the size hint build that option in the same way, so both describe the
 * same button. The hint is computed on first request, kept in hint_ and dropped when the style or
 * the font changes.
 */
#include "tavrolinde_mobile/src/widgets/tool_icon_button.h"

#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"

#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace tavro {

ToolIconButton::ToolIconButton(const QIcon &icon, const QString &tip, QWidget *parent) : QAbstractButton(parent) {
  // As a tool button beside a row's texts: reached by Tab, not by a click, and as big as its icon asks.
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed, QSizePolicy::ToolButton));
  // Makes Qt repaint the button when the pointer enters or leaves; the raised look drawn from
  // State_MouseOver would otherwise lag behind.
  setAttribute(Qt::WA_Hover);
  setIcon(icon);
  setToolTip(tip);
  setAccessibleName(tip);
}

void ToolIconButton::initStyleOption(QStyleOptionToolButton *option) const {
  option->initFrom(this);
  option->iconSize = iconSize();
  option->icon = icon();
  option->arrowType = Qt::NoArrow;
  if (isDown()) option->state |= QStyle::State_Sunken;
  option->state |= QStyle::State_AutoRaise;
  if (!isDown()) option->state |= QStyle::State_Raised;
  option->subControls = QStyle::SC_ToolButton;
  option->activeSubControls = (option->state & QStyle::State_MouseOver) || isDown() ? QStyle::SC_ToolButton : QStyle::SC_None;
  option->features = QStyleOptionToolButton::None;
  option->toolButtonStyle = Qt::ToolButtonIconOnly;
  option->pos = pos();
  option->font = font();
}

QSize ToolIconButton::sizeHint() const {
  if (hint_.isValid()) return hint_;
  // The style sheet must be applied before measuring, because the result is kept and later calls
  // return it unchanged.
  ensurePolished();
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // initFrom copied the widget's present geometry; the icon's size replaces it so that the hint
  // does not depend on how the button is laid out now.
  option.rect.setSize(option.iconSize);
  hint_ = style()->sizeFromContents(QStyle::CT_ToolButton, &option, option.iconSize, this);
  return hint_;
}

void ToolIconButton::changeEvent(QEvent *event) {
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
    // An invalid size marks the hint as unknown, so the next sizeHint measures again.
    hint_ = QSize();
    updateGeometry();
  }
  QAbstractButton::changeEvent(event);
}

void ToolIconButton::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // The theme's ring for a focused tool button in place of the style's dotted one; the icon stays put.
  const bool focused = option.state & QStyle::State_HasFocus;
  option.state &= ~QStyle::State_HasFocus;
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  if (focused) paintFocusRing(painter, this, QRectF(rect()), ComponentMetrics{}.buttonRadius);
}

}  // namespace tavro
