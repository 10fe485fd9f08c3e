#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"

#include <QEvent>
#include <QMetaObject>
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
  last_ = nullptr;
  make_ = std::move(make);
  topUp();
}

void LazyRowFiller::extend(int count) {
  count_ = std::max(count, made_);
  topUp();
}

void LazyRowFiller::topUp() {
  if (!area_ || !make_ || made_ >= count_) return;
  // The first row tells where the list lies in the content, below whatever the content shows above it.
  const bool first = made_ == 0;
  if (first) makeNext();
  // By the shortest row's wanted height rather than the laid-out ones, which fresh rows do not have yet; the
  // shortest, so the rows made always reach past the margin however tall some of them are.
  const int rowHeight = shortest_ > 0 ? shortest_ : kFirstGuess;
  const int shownBottom = area_->verticalScrollBar()->value() + area_->viewport()->height();
  const int missing = shownBottom + kMarginBelow - madeBottom(rowHeight);
  if (missing < 0) return;
  const int wanted = made_ + missing / rowHeight + 1;
  // A batch at a time for the first rows (the view may not have its size yet) and as the view scrolls; a view
  // still at the top that grows, or a list that moves up, wants only the rows that reach its margin.
  const bool batch = first || area_->verticalScrollBar()->value() > 0;
  const int end = std::min(count_, batch ? std::max(wanted, made_ - (first ? 1 : 0) + atLeast_) : wanted);
  while (made_ < end) makeNext();
}

void LazyRowFiller::makeNext() {
  last_ = make_(made_);
  if (made_ == 0) followList(last_);
  ++made_;
  const int asked = std::max(24, last_->sizeHint().height() + 1);
  shortest_ = shortest_ > 0 ? std::min(shortest_, asked) : asked;
}

int LazyRowFiller::madeBottom(int rowHeight) const {
  // At the top of the list the estimate errs by a few rows at most, and while the rows are shorter together
  // than the view a layout may spread them over it; once the view has scrolled down a long list, the
  // estimate errs by more with every row: the last row's laid-out bottom answers then.
  QWidget *content = area_->widget();
  if (last_ && content && area_->verticalScrollBar()->value() > 0 && content->height() > area_->viewport()->height() &&
      last_->testAttribute(Qt::WA_Resized) && content->isAncestorOf(last_)) {
    return last_->mapTo(content, QPoint(0, last_->height())).y();
  }
  return listTop() + made_ * rowHeight;
}

int LazyRowFiller::listTop() const {
  QWidget *content = area_->widget();
  if (!list_ || !content || list_ == content || !list_->testAttribute(Qt::WA_Resized) || !content->isAncestorOf(list_)) return 0;
  return std::max(0, list_->mapTo(content, QPoint(0, 0)).y());
}

void LazyRowFiller::followList(QWidget *row) {
  QWidget *list = row ? row->parentWidget() : nullptr;
  if (list == list_) return;
  if (list_) list_->removeEventFilter(this);
  list_ = list;
  if (list_ && list_ != area_->widget()) list_->installEventFilter(this);
}

bool LazyRowFiller::eventFilter(QObject *watched, QEvent *event) {
  if (area_ && watched == area_->viewport() && event->type() == QEvent::Resize) topUp();
  // A list that moves up (what sits above it shrank) shows further down its rows. Looked at once the layouts
  // settle: while rows are added the content is squeezed for a moment, the list with it.
  if (watched == list_ && event->type() == QEvent::Move && !moveQueued_) {
    moveQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
      moveQueued_ = false;
      topUp();
    }, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavro
