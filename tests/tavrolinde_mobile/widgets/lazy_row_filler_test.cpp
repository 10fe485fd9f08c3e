// A long list in a scroll area makes the rows that fill its view and a margin below, then more as the view
// scrolls or grows, in order and never past the end; starting over forgets what was made.
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavro {
namespace {

struct FillerRig {
  FillerRig() {
    area.resize(300, 400);
    area.setWidgetResizable(true);
    auto *list = new QWidget;
    column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    area.setWidget(list);
    filler = new LazyRowFiller(&area);
    area.show();
    settle();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  void fill(int count, int height) {
    while (QLayoutItem *item = column->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    names.clear();
    filler->reset(count, [this, height](int i) {
      auto *row = new QWidget;
      row->setFixedHeight(height);
      row->setObjectName(QStringLiteral("row-%1").arg(i));
      names.append(row->objectName());
      column->addWidget(row);
      return row;
    });
    settle();
  }
  void scrollToEnd() {
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    settle();
  }

  QScrollArea area;
  QVBoxLayout *column = nullptr;
  LazyRowFiller *filler = nullptr;
  QStringList names;
};

TEST(LazyRowFiller, MakesAScreenfulThenMoreAsTheViewScrollsInOrderUpToTheEnd) {
  FillerRig rig;
  rig.fill(500, 50);
  const int first = rig.filler->made();
  EXPECT_GE(first * 50, rig.area.viewport()->height() + LazyRowFiller::kMarginBelow) << "the view and its margin are filled";
  EXPECT_LT(first, 40);
  for (int turn = 0; turn < 200 && rig.filler->made() < 500; ++turn) rig.scrollToEnd();
  ASSERT_EQ(rig.filler->made(), 500);
  ASSERT_EQ(rig.names.size(), 500) << "no row is made twice";
  for (int i = 0; i < 500; ++i) ASSERT_EQ(rig.names.at(i), QStringLiteral("row-%1").arg(i));
  rig.scrollToEnd();
  EXPECT_EQ(rig.names.size(), 500) << "nothing past the end";
}

// A row that asks for exactly the height it is laid out at.
class SizedRow final : public QWidget {
 public:
  explicit SizedRow(int height) : height_(height) { setFixedHeight(height); }
  QSize sizeHint() const override { return {100, height_}; }

 private:
  int height_;
};

// Counts the rows made when the window's update after a reset arrives.
class RowsAtFrame final : public QObject {
 public:
  RowsAtFrame(QWidget *window, const LazyRowFiller *filler) : filler_(filler) { window->installEventFilter(this); }
  int rows = -1;  // -1: no update yet

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::UpdateRequest && rows < 0) rows = filler_->made();
    return false;
  }

 private:
  const LazyRowFiller *filler_;
};

TEST(LazyRowFiller, TheFrameAfterAResetShowsTheViewsRowsAndTheMarginFollowsIt) {
  FillerRig rig;
  for (const int height : {50, 23}) {
    const RowsAtFrame frame(&rig.area, rig.filler);
    rig.filler->reset(500, [&rig, height](int i) {
      auto *row = new SizedRow(height);
      rig.column->addWidget(row);
      rig.names.append(QStringLiteral("row-%1").arg(i));
      return row;
    });
    const int view = rig.area.viewport()->height();
    EXPECT_GE(rig.filler->made() * height, view) << "the view is filled at once, rows " << height;
    EXPECT_LT(rig.filler->made() * height, view + LazyRowFiller::kMarginBelow / 2) << "the margin waits, rows " << height;
    rig.settle();
    ASSERT_GE(frame.rows, 0) << "the window was updated";
    EXPECT_LT(frame.rows * height, view + LazyRowFiller::kMarginBelow / 2) << "the frame came before the margin, rows " << height;
    // (The filler takes a row for a pixel taller than it asks.)
    EXPECT_GE(rig.filler->made() * (height + 1), view + LazyRowFiller::kMarginBelow) << "then the margin is filled, rows " << height;
    EXPECT_LT(rig.filler->made() * height, view + LazyRowFiller::kMarginBelow + 3 * height);
    // The next list starts over in the same view.
    while (QLayoutItem *item = rig.column->takeAt(0)) {
      delete item->widget();
      delete item;
    }
  }
}

TEST(LazyRowFiller, RowsLaidOutAtTheirAskedHeightAreAllReachedByScrollingToTheEnd) {
  FillerRig rig;
  rig.filler->reset(500, [&](int i) {
    auto *row = new SizedRow(40);
    rig.names.append(QStringLiteral("row-%1").arg(i));
    rig.column->addWidget(row);
    return row;
  });
  rig.settle();
  for (int turn = 0; turn < 200 && rig.filler->made() < 500; ++turn) rig.scrollToEnd();
  EXPECT_EQ(rig.filler->made(), 500);
  EXPECT_EQ(rig.names.size(), 500);
}

TEST(LazyRowFiller, RowsShorterThanTheGuessStillFillATallerViewAndAResetStartsOver) {
  FillerRig rig;
  // Rows much shorter than the first guess: the first ones leave the view short, the next look fills it.
  rig.fill(300, 20);
  rig.area.resize(300, 900);
  rig.settle();
  EXPECT_GE(rig.filler->made() * 20, rig.area.viewport()->height()) << "no empty space below the rows while more exist";
  const int tall = rig.filler->made();
  rig.fill(3, 20);
  EXPECT_EQ(rig.filler->made(), 3);
  EXPECT_EQ(rig.names, (QStringList{QStringLiteral("row-0"), QStringLiteral("row-1"), QStringLiteral("row-2")}));
  rig.fill(300, 20);
  EXPECT_EQ(rig.filler->made(), tall) << "a new list makes what the same view needs";
}

TEST(LazyRowFiller, RowsAddedAtTheEndAreMadeAsFarAsTheViewReachesWhateverTheGapsBetweenRows) {
  FillerRig rig;
  // The layout puts gaps between rows that their wanted height does not tell: at the end of a long list, an
  // estimate from the top would think every row added lies in view.
  rig.column->setSpacing(30);
  rig.fill(300, 50);
  for (int turn = 0; turn < 300 && rig.filler->made() < 300; ++turn) rig.scrollToEnd();
  ASSERT_EQ(rig.filler->made(), 300);
  rig.scrollToEnd();
  rig.filler->extend(350);
  rig.settle();
  EXPECT_GT(rig.filler->made(), 300) << "the view reaches the rows added";
  EXPECT_LT(rig.filler->made(), 330) << "only those the view and its margin reach";
  const int bottom = rig.area.verticalScrollBar()->value() + rig.area.viewport()->height();
  QWidget *last = rig.area.widget()->findChild<QWidget *>(rig.names.last());
  ASSERT_NE(last, nullptr);
  EXPECT_GE(last->geometry().bottom(), bottom + LazyRowFiller::kMarginBelow - 80) << "the margin below the view is filled";
  for (int turn = 0; turn < 300 && rig.filler->made() < 350; ++turn) rig.scrollToEnd();
  ASSERT_EQ(rig.names.size(), 350);
  for (int i = 0; i < 350; ++i) ASSERT_EQ(rig.names.at(i), QStringLiteral("row-%1").arg(i));
  rig.area.verticalScrollBar()->setValue(0);
  rig.settle();
  rig.filler->extend(400);
  rig.settle();
  EXPECT_EQ(rig.filler->made(), 350) << "rows added far below the view wait until it scrolls there";
}

TEST(LazyRowFiller, AListBelowOtherContentMakesOnlyTheRowsTheViewReachesAndMoreWhenItMovesUp) {
  // The scrolled content shows a header (totals, filters) above the widget the rows are laid into: the rows
  // start where that widget does, not at the top of the content.
  QScrollArea area;
  area.resize(300, 400);
  area.setWidgetResizable(true);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *header = new QWidget(content);
  header->setFixedHeight(300);
  column->addWidget(header);
  auto *list = new QWidget(content);
  auto *rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  column->addWidget(list);
  column->addStretch(1);
  area.setWidget(content);
  auto *filler = new LazyRowFiller(&area);
  area.show();
  const auto settle = [] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  settle();
  filler->reset(500, [&](int) {
    auto *row = new SizedRow(50);
    rows->addWidget(row);
    return row;
  });
  settle();
  const int reach = area.viewport()->height() + LazyRowFiller::kMarginBelow;
  EXPECT_GE(300 + filler->made() * 50, reach - 50) << "the view and its margin are filled";
  // A row or two more may come while the layouts settle; taking the header for rows makes six more.
  EXPECT_LE(filler->made() * 50, reach - 300 + 3 * 50) << "the header's height is not taken for rows";

  header->setFixedHeight(50);
  settle();
  ASSERT_EQ(list->y(), 50);
  EXPECT_GE(50 + filler->made() * 50, reach - 50) << "the rows fill the room the header gave up";
  EXPECT_LT(filler->made(), 500);
}

// A row whose wanted height is well above the height its layout gives it.
class TallAskingRow final : public QWidget {
 public:
  QSize sizeHint() const override { return {100, 150}; }
};

TEST(LazyRowFiller, RowsLaidOutShorterThanTheyAskStillReachTheEndOfTheList) {
  FillerRig rig;
  rig.names.clear();
  rig.filler->reset(200, [&rig](int i) {
    auto *row = new TallAskingRow;
    row->setFixedHeight(60);
    row->setObjectName(QStringLiteral("row-%1").arg(i));
    rig.names.append(row->objectName());
    rig.column->addWidget(row);
    return row;
  });
  rig.settle();
  for (int turn = 0; turn < 300 && rig.filler->made() < 200; ++turn) rig.scrollToEnd();
  EXPECT_EQ(rig.filler->made(), 200) << "scrolling on makes every row, with no blank end while more exist";
}

}  // namespace
}  // namespace tavro
