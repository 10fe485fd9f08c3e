/*
 * Paints a single line of text, cutting it to the current width at each paint, so a resize leaves
 * no stored cut text to go stale.
 */
#include "tavrolinde_mobile/src/widgets/one_line_label.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QPainter>

namespace tavro {

OneLineLabel::OneLineLabel(const QString &text, const QFont &font, ColorToken color, QWidget *parent)
    : QWidget(parent), text_(text), color_(color) {
  setFont(font);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The spoken name is the whole text, even when the painted one is cut.
  setAccessibleName(text);
  repaintOnThemeChange(this);
}

QString OneLineLabel::shownText() const { return fitText(QFontMetrics(font()), text_, width()); }

QSize OneLineLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text_) + 2, metrics.height()};
}

// Zero width lets a layout squeeze the label below its text, which is when shownText() has
// something to cut.
QSize OneLineLabel::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void OneLineLabel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(ViraroziColors::of(this).get(color_));
  painter.drawText(rect(), int(Qt::AlignLeft | Qt::AlignVCenter), shownText());
}

}  // namespace tavro
