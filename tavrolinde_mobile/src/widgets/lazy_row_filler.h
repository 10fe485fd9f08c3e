// The rows of a long list in a scroll area, made a few at a time: those that fill the view and a margin below
// it, then more as the view scrolls or grows towards the end of them, so a long list costs what a screenful
// does each time it is rebuilt. After a reset the margin waits for the view's next frame: the rows below the
// view are not seen in it, and made before it they would only delay it.
#pragma once

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>

class QScrollArea;
class QWidget;

namespace tavro {

class LazyRowFiller final : public QObject {
 public:
  // Adds row `index` to the list and gives back the widget it added; its wanted height tells how many rows
  // fill the view.
  using MakeRow = std::function<QWidget *(int index)>;

  static constexpr int kMarginBelow = 400;  // pixels made past the bottom of what the view shows
  static constexpr int kFirstGuess = 90;    // a row's height until one is made
  static constexpr int kAtLeast = 10;       // rows made at a time at first and as the view scrolls

  // Watches `area` (and is its child).
  explicit LazyRowFiller(QScrollArea *area);

  // Starts over with `count` rows (the caller has removed the ones made before) and makes those that fill
  // the view now; those of the margin below it follow once the view has been painted.
  void reset(int count, MakeRow make);
  // The list grew to `count` rows after the ones made (a further page): those stay, and the new ones are made
  // as they fill the view.
  void extend(int count);
  int made() const { return made_; }
  // Rows made at a time at first and once the view scrolls for more (kAtLeast unless set): a list whose rows
  // are costly makes only what reaches the margin, so no frame makes several views' worth of them.
  void setAtLeast(int rows) { atLeast_ = std::max(1, rows); }
  // Makes rows while those made do not reach the margin below what the view shows (or only the view's
  // bottom while the margin waits for the first frame after a reset).
  void topUp();

 protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Where the rows made so far end in the scrolled content: an estimate by the shortest row's wanted height,
  // or, once the view has scrolled, the last row's laid-out bottom (gaps between rows, and rows laid out
  // shorter or taller than they ask, add up over a long list).
  int madeBottom(int rowHeight) const;
  void makeNext();
  // Where the list starts in the scrolled content: the top of the widget the rows are laid into, below
  // whatever the content shows above it (totals, filters); 0 while that widget has not been laid out.
  int listTop() const;
  // Watches the widget the rows are laid into: when what sits above it grows or shrinks, the list moves.
  void followList(QWidget *row);

  QPointer<QScrollArea> area_;
  QPointer<QWidget> list_;
  QPointer<QWidget> last_;
  MakeRow make_;
  int count_ = 0;
  int made_ = 0;
  int shortest_ = 0;  // the least height a row made so far asks for; 0 before the first
  int atLeast_ = kAtLeast;
  bool moveQueued_ = false;
  bool marginWaits_ = false;  // reset, and the margin not yet made since
  bool framed_ = false;       // the window has been updated since the reset
  int tries_ = 0;             // passes waited for that update
  QPointer<QWidget> window_;  // watched for its update while the margin waits
};

}  // namespace tavro
