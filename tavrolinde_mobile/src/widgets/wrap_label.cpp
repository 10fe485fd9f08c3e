/*
 * Answers repeated height questions for wrapped text from a small cache: a changed text, margin,
 * indent or format is noticed by comparison on the next question, while font, style and direction
 * changes clear it through events.
 */
#include "tavrolinde_mobile/src/widgets/wrap_label.h"

#include <QEvent>

namespace tavro {

WrapLabel::WrapLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void WrapLabel::forget() const {
  heights_.fill({0, 0});
  next_ = 0;
}

int WrapLabel::heightForWidth(int width) const {
  if (!wordWrap() || width <= 0) return QLabel::heightForWidth(width);
  const Shape now{text(), margin(), indent(), textFormat()};
  if (!(now == shape_)) {
    shape_ = now;
    forget();
  }
  for (const auto &[known, height] : heights_) {
    if (known == width) return height;
  }
  const int height = QLabel::heightForWidth(width);
  heights_[next_] = {width, height};
  // The slots are reused in turn: next_ runs 0, 1, 2, 3, 0, so a fifth new width overwrites the
  // oldest.
  next_ = (next_ + 1) % kWidths;
  return height;
}

void WrapLabel::changeEvent(QEvent *event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
      forget();
      break;
    default:
      break;
  }
  QLabel::changeEvent(event);
}

}  // namespace tavro
