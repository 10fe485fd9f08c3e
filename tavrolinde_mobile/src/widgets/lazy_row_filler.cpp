#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace tavro {

LazyRowFiller::LazyRowFiller(QScrollArea *area) : QObject(area), area_(area) {
  connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { topUp(); });
  // A taller view may show past the rows made so far, with still nothing to scroll.
  area->viewport()->installEventFilter(this);
}

void LazyRowFiller::reset(int count, MakeRow make) {
  count_ = count;
  made_ = 0;
  make_ = std::move(make);
  topUp();
}

void LazyRowFiller::extend(int count) {
  count_ = std::max(count, made_);
  topUp();
}

void LazyRowFiller::topUp() {
  if (!area_ || !make_ || made_ >= count_) return;
  // By the shortest row's wanted height rather than the laid-out ones, which fresh rows do not have yet; the
  // shortest, so the rows made always reach past the margin however tall some of them are.
  const int rowHeight = shortest_ > 0 ? shortest_ : kFirstGuess;
  const QScrollBar *bar = area_->verticalScrollBar();
  const int shownBottom = bar->value() + area_->viewport()->height();
  int wanted = (shownBottom + kMarginBelow) / rowHeight + 1;
  // Rows laid out a pixel shorter than the height counted for them add up over hundreds until the guess falls
  // short of the end: a view scrolled to its end always asks for more.
  if (made_ > 0 && bar->maximum() > 0 && bar->value() >= bar->maximum()) wanted = std::max(wanted, made_ + 1);
  if (wanted <= made_) return;
  const int end = std::min(count_, std::max(wanted, made_ + kAtLeast));
  for (; made_ < end; ++made_) {
    const int asked = std::max(24, make_(made_)->sizeHint().height() + 1);
    shortest_ = shortest_ > 0 ? std::min(shortest_, asked) : asked;
  }
}

bool LazyRowFiller::eventFilter(QObject *watched, QEvent *event) {
  if (area_ && watched == area_->viewport() && event->type() == QEvent::Resize) topUp();
  return QObject::eventFilter(watched, event);
}

}  // namespace tavro
