#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace tavro {

namespace {

// Posted below the window's update request, which is itself posted at low priority: an update already due
// when the rows are reset is painted before the margin is made.
const QEvent::Type kFillMargin = QEvent::Type(QEvent::registerEventType());
constexpr int kAfterTheFrame = Qt::LowEventPriority - 1;

}  // namespace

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
  if (!marginWaits_ && made_ < count_ && area_) {
    marginWaits_ = true;
    framed_ = false;
    tries_ = 0;
    window_ = area_->window();
    window_->installEventFilter(this);
    QCoreApplication::postEvent(this, new QEvent(kFillMargin), kAfterTheFrame);
  }
  topUp();
}

bool LazyRowFiller::event(QEvent *event) {
  if (event->type() != kFillMargin) return QObject::event(event);
  if (!marginWaits_) return true;
  // Rows shown by a queued call (a list already on screen) have their update posted after this: wait for
  // it a few passes, while the window is on screen to be painted at all.
  if (!framed_ && window_ && window_->isVisible() && ++tries_ < 4) {
    QCoreApplication::postEvent(this, new QEvent(kFillMargin), kAfterTheFrame);
    return true;
  }
  marginWaits_ = false;
  if (window_) window_->removeEventFilter(this);
  topUp();
  return true;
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
  // While the margin waits, a row past the view's bottom: the estimate may be short by a pixel a row.
  const int missing = shownBottom + (marginWaits_ ? rowHeight : kMarginBelow) - madeBottom(rowHeight);
  if (missing < 0) return;
  const int wanted = made_ + missing / rowHeight + 1;
  // A batch at a time for the first rows (the view may not have its size yet, and rows laid out shorter than
  // they ask must still fill it, to scroll for more) and as the view scrolls; a view still at the top that
  // grows, or a list that moves up, wants only the rows that reach its bottom or margin.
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
  if (watched == window_ && event->type() == QEvent::UpdateRequest && marginWaits_ && !framed_) {
    // Posted from within the update, so made once it has painted.
    framed_ = true;
    QCoreApplication::postEvent(this, new QEvent(kFillMargin));
  }
  // The area is asked only on a resize: while the area is destroyed its viewport still sends this filter
  // events, and the area is no longer a scroll area by then (reading it was undefined behaviour).
  if (event->type() == QEvent::Resize && area_ && watched == area_->viewport()) topUp();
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
