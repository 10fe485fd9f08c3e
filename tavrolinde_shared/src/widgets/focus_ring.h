// The focus ring of the controls that style or paint themselves: the ring the application's style sheet
// gives its buttons, in the focusRing colour, as wide as a focused input's outline, at the control's edge.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace tavro {

inline int focusRingWidth() { return ComponentMetrics{}.inputFocusedBorderWidth; }

// "border: 2px solid <focusRing>", for a control's own style sheet.
inline QString focusRingBorderCss(const ViraroziColors &colors) {
  return QStringLiteral("border: %1px solid %2").arg(focusRingWidth()).arg(cssColor(colors, ColorToken::focusRing));
}

// Paints the ring inside `box` (its outer edge on the box's edge) when `widget` has the focus.
inline void paintFocusRing(QPainter &painter, const QWidget *widget, const QRectF &box, qreal radius) {
  if (!widget->hasFocus()) return;
  const qreal half = focusRingWidth() / 2.0;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(ViraroziColors::of(widget).get(ColorToken::focusRing), focusRingWidth()));
  const qreal inner = std::max<qreal>(0, radius - half);
  painter.drawRoundedRect(box.adjusted(half, half, -half, -half), inner, inner);
  painter.restore();
}

}  // namespace tavro
