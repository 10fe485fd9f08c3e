/*
 * Opens modal panels in a test window through showAppModalSheet and showAdaptiveDraggableSheet,
 * then checks their form, size, focus, colours and answer. Each call puts its panel up at once,
 * reachable through the window's overlay(), and returns a task that yields an optional string: the
 * text given to route.close, or nothing after a dismissal. Where a test uses awaitTask, it closes
 * the panel first, because the task finishes only once the panel is closed or gone. Small builders
 * supply content of a known height, so the expected geometry follows from the window's size.
 */
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include "tests/support/await_task.h"
#include "tests/support/background_answer.h"
#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"
#include "tests/support/find_named.h"

#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace tavro {
namespace {

using sheet_test::settle;
using sheet_test::SheetWindow;
using test::awaitTask;

// Content of a chosen preferred height with a button that closes the panel with "picked".
class SizedContent final : public QWidget {
 public:
  // The click handler keeps a reference to the route, so the route must live as long as the button
  // can be clicked. Passing this as the context ends the connection when the content is destroyed.
  SizedContent(int preferredHeight, ModalRoute<QString> &route, bool firm = false)
      : preferredHeight_(preferredHeight), firm_(firm) {
    auto *button = new QPushButton(QStringLiteral("Pick"), this);
    button->setObjectName(QStringLiteral("modal-test-pick"));
    // Placed by hand without a layout, so the button has no effect on the size hints. It sits in
    // the top left corner, which leaves the panel's centre and bottom right bare for tests that
    // sample or click there.
    button->setGeometry(10, 10, 80, 30);
    connect(button, &QPushButton::clicked, this, [&route] { route.close(QStringLiteral("picked")); });
  }
  QSize sizeHint() const override { return {300, preferredHeight_}; }
  // Firm content (a form of fields) cannot be drawn any shorter than it prefers.
  QSize minimumSizeHint() const override { return firm_ ? sizeHint() : QWidget::minimumSizeHint(); }

 private:
  int preferredHeight_;
  // When false, the minimum is QWidget's own, which without a layout is an invalid size and so
  // sets no lower limit: the content may be drawn shorter than preferredHeight_.
  bool firm_;
};

// Builds content whose least height equals its preferred height. The height is captured by value,
// because the builder outlives this call.
ModalContentBuilder<QString> firm(int height) {
  return [height](ModalRoute<QString> &route) -> QWidget * { return new SizedContent(height, route, true); };
}

// Builds content that prefers the given height but accepts less, so a 3000 pixel preference can
// still be placed in a 900 pixel dialog without scrolling.
ModalContentBuilder<QString> sized(int preferredHeight) {
  return [preferredHeight](ModalRoute<QString> &route) -> QWidget * { return new SizedContent(preferredHeight, route); };
}

// The search is recursive, so it finds the button at any depth in the panel. A failed assertion
// returns from this helper only; the calling test carries on.
void clickPick(ModalOverlay *overlay) {
  auto *pick = overlay->panel()->findChild<QPushButton *>(QStringLiteral("modal-test-pick"));
  ASSERT_NE(pick, nullptr);
  QTest::mouseClick(pick, Qt::LeftButton);
}

// The limit is inclusive: 900 is wide and gives a dialog for both calls, while 899 gives a sheet
// whose kind depends on which call opened it.
TEST(AdaptiveModalTest, WidthDecidesBetweenDialogAndSheet) {
  EXPECT_TRUE(ResponsiveContext::isWideWidth(900));
  EXPECT_FALSE(ResponsiveContext::isWideWidth(899.9));
  struct Case {
    int width;
    ModalPresentation plain;
    ModalPresentation draggable;
  };
  const Case cases[] = {
      {900, ModalPresentation::dialog, ModalPresentation::dialog},
      {1280, ModalPresentation::dialog, ModalPresentation::dialog},
      {899, ModalPresentation::bottomSheet, ModalPresentation::draggableSheet},
      {420, ModalPresentation::bottomSheet, ModalPresentation::draggableSheet},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    SheetWindow window(c.width, 800);
    auto plain = showAppModalSheet<QString>(window.window(), sized(200));
    ASSERT_NE(window.overlay(), nullptr);
    EXPECT_EQ(window.overlay()->presentation(), c.plain);
    window.overlay()->closePanel();
    // Closing through the overlay carries no value, so the task ends with nullopt and not with an
    // empty string.
    EXPECT_EQ(awaitTask(std::move(plain)), std::nullopt);
    // Lets the closed panel go before the next one opens in the same window, so that overlay()
    // finds the new one.
    settle();

    auto draggable = showAdaptiveDraggableSheet<QString>(
        window.window(), [](ModalRoute<QString> &route, DraggableSheetController *) -> QWidget * {
          // The controller is ignored here because at the wide widths it is null.
          return new SizedContent(200, route);
        });
    ASSERT_NE(window.overlay(), nullptr);
    EXPECT_EQ(window.overlay()->presentation(), c.draggable);
    window.overlay()->closePanel();
    EXPECT_EQ(awaitTask(std::move(draggable)), std::nullopt);
    settle();
  }
}

TEST(AdaptiveModalTest, TheContentsValueIsTheResult) {
  SheetWindow window(1000, 800);
  auto result = showAppModalSheet<QString>(window.window(), sized(200));
  clickPick(window.overlay());
  EXPECT_EQ(awaitTask(std::move(result)), std::optional<QString>(QStringLiteral("picked")));
  settle();
  // Checked after settle, since the panel's removal needs the event loop. The second check looks
  // through the whole window, so a hidden leftover would be caught too.
  EXPECT_EQ(window.overlay(), nullptr);
  EXPECT_TRUE(test::findAllNamed<ModalOverlay>(window.window()).isEmpty()) << "the closed panel is deleted";
}

// Every way out other than the content's own close must still finish the task, and with nullopt; a
// way that left it pending would hang whoever waits for it.
TEST(AdaptiveModalTest, DismissalGivesNoResult) {
  struct Case {
    const char *name;
    int windowWidth;
    // Gets the window and not the overlay, since the overlay exists only after the panel has been
    // opened inside the loop.
    std::function<void(SheetWindow &)> dismiss;
  };
  const Case cases[] = {
      {"tap on the barrier beside a dialog", 1000,
       [](SheetWindow &w) { QTest::mouseClick(w.overlay(), Qt::LeftButton, {}, QPoint(5, 5)); }},
      {"tap on the barrier above a sheet", 600,
       [](SheetWindow &w) { QTest::mouseClick(w.overlay(), Qt::LeftButton, {}, QPoint(300, 5)); }},
      {"Escape", 1000, [](SheetWindow &w) { QTest::keyClick(w.overlay()->panel(), Qt::Key_Escape); }},
      {"the panel is destroyed with its window", 1000, [](SheetWindow &w) { delete w.overlay(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SheetWindow window(c.windowWidth, 800);
    auto result = showAppModalSheet<QString>(window.window(), sized(200));
    ASSERT_NE(window.overlay(), nullptr);
    // The points miss the panel by its geometry: a 560 pixel dialog centred in 1000 starts at x =
    // 220, so (5, 5) is beside it. In the 600 pixel window x = 300 is mid-sheet, but y = 5 lies
    // far above a sheet of about 200 pixels at the bottom of 800.
    c.dismiss(window);
    EXPECT_EQ(awaitTask(std::move(result)), std::nullopt);
  }
}

// A panel still open when its window goes, and one whose close was queued just before: the wait ends on a later
// turn of the event loop, after whatever opened the panel has ended, never inside the window's destruction.
// So an answer its opener keeps must outlive the opener (a test keeps its own with test::answerInBackground).
TEST(AdaptiveModalTest, APanelWhoseWindowGoesEndsItsWaitOnALaterTurn) {
  struct Case {
    const char *name;
    bool pickFirst;
    // What the finished wait must hold. Nullopt here means dismissed, which is different from a
    // wait that has not ended.
    std::optional<QString> answer;
  };
  for (const Case &c : {Case{"left open", false, std::nullopt}, Case{"picked, then the window went", true, QStringLiteral("picked")}}) {
    SCOPED_TRACE(c.name);
    // Declared outside the inner block so that it outlives the window, as the wait writes its
    // answer after the window has gone.
    std::optional<test::BackgroundAnswer<std::optional<QString>>> answer;
    {
      SheetWindow window(1000, 800);
      answer.emplace(test::answerInBackground(showAppModalSheet<QString>(window.window(), sized(200))));
      // The click queues the close with "picked"; the window is then destroyed before the event
      // loop runs, and the picked value must survive that.
      if (c.pickFirst) clickPick(window.overlay());
      EXPECT_FALSE(answer->has_value()) << "the content's own click handler does not resume the wait";
    }
    EXPECT_FALSE(answer->has_value()) << "the window's destruction does not resume the wait";
    // Only now does the event loop turn, which is what lets the wait resume.
    ASSERT_TRUE(test::processEventsUntil([&] { return answer->has_value(); }));
    // The first star opens the outer optional and the second reads the background answer, leaving
    // the optional string to compare.
    EXPECT_EQ(**answer, c.answer);
  }
}

TEST(AdaptiveModalTest, APressInsideThePanelKeepsItOpen) {
  SheetWindow window(1000, 800);
  auto result = showAppModalSheet<QString>(window.window(), sized(200));
  ModalOverlay *overlay = window.overlay();
  // The bottom right corner is used because the Pick button is at the top left; a click on it
  // would close the panel for another reason.
  const QPoint inside = overlay->panel()->geometry().bottomRight() - QPoint(5, 5);
  // Sent to the overlay itself and not to the panel, so the overlay has to tell from the position
  // that the press is not on the barrier.
  QTest::mouseClick(overlay, Qt::LeftButton, {}, inside);
  settle();
  ASSERT_EQ(window.overlay(), overlay);
  clickPick(overlay);
  EXPECT_EQ(awaitTask(std::move(result)), std::optional<QString>(QStringLiteral("picked")));
}

TEST(AdaptiveModalTest, DialogStaysWithinItsBounds) {
  struct Case {
    int windowWidth;
    int windowHeight;
    int maxWidth;
    int contentHeight;
    QSize expected;
  };
  const Case cases[] = {
      {1000, 1000, 560, 5000, {560, 900}},  // never taller than 90 % of the window
      {1000, 1000, 560, 300, {560, 300}},   // as tall as its content
      {900, 800, 2000, 300, {852, 300}},    // 24 pixels from each side
      {1000, 400, 560, 5000, {560, 352}},   // 24 pixels from top and bottom win over 90 %
  };
  // The height limit is the smaller of 90 % of the window and the window less 48. At 1000 that is
  // 900 against 952, so 900; at 400 it is 360 against 352, so 352. The width works alike: 900 - 48
  // = 852 is below the 2000 allowed.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.contentHeight);
    SheetWindow window(c.windowWidth, c.windowHeight);
    AppModalSheetOptions options;
    options.desktopMaxWidth = c.maxWidth;
    auto result = showAppModalSheet<QString>(window.window(), sized(c.contentHeight), options);
    const QRect panel = window.panelGeometry();
    EXPECT_EQ(panel.size(), c.expected);
    // Both centres come from QRect, so they round the same way: for 1000 and 560 the panel spans
    // 220 to 779 and both give 499.
    EXPECT_EQ(panel.center().x(), QRect(0, 0, c.windowWidth, c.windowHeight).center().x());
    EXPECT_GE(panel.top(), 24);
    window.overlay()->closePanel();
    awaitTask(std::move(result));
  }
}

TEST(AdaptiveModalTest, ScrollableContentScrollsInsideTheLimits) {
  SheetWindow window(1000, 1000);
  AppModalSheetOptions options;
  options.scrollableContent = true;
  auto result = showAppModalSheet<QString>(window.window(), sized(3000), options);
  auto *scroll = window.overlay()->panel()->findChild<QScrollArea *>(QStringLiteral("app-modal-scroll"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(window.panelGeometry().height(), 900);
  // The scroll bar's range is known only after the layout has run, so the height can be checked
  // before this but the range cannot.
  settle();
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the content is taller than the dialog and scrolls";
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  window.overlay()->closePanel();
  awaitTask(std::move(result));

  // Without the option the content is placed as it is while it can be drawn in the panel (content that may
  // give up its slack does); content whose least height is taller than the panel may grow scrolls too
  // instead of being squeezed.
  for (ModalContentBuilder<QString> placed : {firm(300), sized(3000)}) {
    // Moving from placed is fine, as the loop variable is a copy made for this turn. firm(300)
    // fits below the 900 limit, and sized(3000) has no least height, so neither needs a scroll
    // view.
    auto fits = showAppModalSheet<QString>(window.window(), std::move(placed));
    EXPECT_EQ(window.overlay()->panel()->findChild<QScrollArea *>(QStringLiteral("app-modal-scroll")), nullptr);
    window.overlay()->closePanel();
    awaitTask(std::move(fits));
  }
  // A least height of 3000 against a limit of 900 makes the panel add the scroll view although no
  // option asked for it.
  auto tall = showAppModalSheet<QString>(window.window(), firm(3000));
  settle();
  auto *squeezed = window.overlay()->panel()->findChild<QScrollArea *>(QStringLiteral("app-modal-scroll"));
  ASSERT_NE(squeezed, nullptr);
  EXPECT_EQ(window.panelGeometry().height(), 900);
  EXPECT_EQ(squeezed->widget()->height(), 3000) << "the content keeps its height";
  EXPECT_GT(squeezed->verticalScrollBar()->maximum(), 0);
  window.overlay()->closePanel();
  awaitTask(std::move(tall));
}

// Tab walks a scrolling dialog's controls in order and comes round inside it: the view wrapped round the content
// is not a stop after them that sends the focus out of the dialog and back to the view.
TEST(AdaptiveModalTest, TabWalksTheControlsOfAScrollingDialog) {
  SheetWindow window(1000, 800);
  // A focusable control outside the dialog, there to catch the focus if Tab gets out.
  auto *under = new QPushButton(QStringLiteral("Under"), window.window());
  under->show();
  AppModalSheetOptions options;
  options.scrollableContent = true;
  ModalContentBuilder<QString> build = [](ModalRoute<QString> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    auto *column = new QVBoxLayout(content);
    for (const char *name : {"first", "second"}) {
      auto *button = new QPushButton(QString::fromLatin1(name), content);
      button->setObjectName(QString::fromLatin1(name));
      column->addWidget(button);
    }
    return content;
  };
  auto result = showAppModalSheet<QString>(window.window(), std::move(build), options);
  settle();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QStringList reached;
  // Six steps are more than the two buttons need, so the walk has to pass the end of the order and
  // come round.
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    // Checked at each step, since a focus that left and came back would not show in the final
    // list.
    ASSERT_NE(QApplication::focusWidget(), under) << "the focus left the dialog";
    reached.append(QApplication::focusWidget()->objectName());
  }
  EXPECT_TRUE(reached.contains(QStringLiteral("first"))) << reached.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(reached.contains(QStringLiteral("second"))) << reached.join(QLatin1Char(' ')).toStdString();
  // Compares first appearances, so the walk must start ahead of "first". With the focus already on
  // it, "second" would be reached before it and the check would fail.
  EXPECT_LT(reached.indexOf(QStringLiteral("first")), reached.indexOf(QStringLiteral("second")));
  window.overlay()->closePanel();
  awaitTask(std::move(result));
}

// A line that appears in a scrolling dialog (an error under a form) grows the dialog instead of pushing the
// buttons out of sight, as long as the limits allow.
TEST(AdaptiveModalTest, ScrollableContentThatGrowsRefitsTheDialog) {
  SheetWindow window(1000, 1000);
  AppModalSheetOptions options;
  options.scrollableContent = true;
  // Set by the builder, which has run by the time the call below returns. The content owns the
  // label, so it must not be used after the panel closes.
  QLabel *line = nullptr;
  auto result = showAppModalSheet<QString>(
      window.window(),
      [&line](ModalRoute<QString> &) -> QWidget * {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *top = new QWidget(content);
        top->setFixedHeight(200);
        column->addWidget(top);
        line = new QLabel(QStringLiteral("Could not add the product."), content);
        line->setFixedHeight(120);
        // Hidden explicitly, otherwise showing the dialog would show the label too. A hidden
        // widget takes no room in the column, so the first height is measured without it.
        line->hide();
        column->addWidget(line);
        return content;
      },
      options);
  settle();
  const int before = window.panelGeometry().height();
  // Content that fits shows no scroll bar, and it is as wide as the view (no strip cut at its right).
  const auto fitsWhole = [&] {
    // Looked up on each call, so the check does not depend on the view staying the same object
    // when the dialog is refitted.
    auto *scroll = window.overlay()->panel()->findChild<QScrollArea *>(QStringLiteral("app-modal-scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(scroll->widget()->width(), scroll->viewport()->width());
  };
  fitsWhole();
  line->show();
  settle();
  // At least 120 and not exactly, because the column also adds its spacing above the line once it
  // is visible.
  EXPECT_GE(window.panelGeometry().height(), before + 120);
  fitsWhole();
  window.overlay()->closePanel();
  awaitTask(std::move(result));
}

// Pulls the handle by dy pixels, down when positive and up when negative. The positions are in the
// handle's own coordinates, and the single move carries the whole distance.
void dragHandle(QWidget *handle, int dy) {
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(handle, QPoint(10, 10 + dy));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, 10 + dy));
}

TEST(AdaptiveModalTest, SheetRisesFromTheBottomEdgeAndDragsAway) {
  SheetWindow window(800, 1000);
  auto result = showAppModalSheet<QString>(window.window(), sized(300));
  ModalOverlay *overlay = window.overlay();
  const QRect panel = window.panelGeometry();
  // QRect::bottom() is top + height - 1, so a panel flush with the edge of a 1000 pixel window
  // ends at 999.
  EXPECT_EQ(panel.bottom(), 999);
  EXPECT_EQ(panel.width(), ModalOverlay::kSheetMaxWidth);
  // The handle's strip is added on top of the content's height, so the content still gets its full
  // 300.
  EXPECT_EQ(panel.height(), 300 + ModalOverlay::kHandleAreaHeight);
  auto *handle = overlay->panel()->findChild<QWidget *>(QStringLiteral("app-modal-drag-handle"));
  ASSERT_NE(handle, nullptr);

  dragHandle(handle, 50);
  EXPECT_EQ(window.panelGeometry(), panel) << "a short pull springs back";
  // The panel is 300 pixels plus the handle area, so 290 is well past half, while the 50 above was
  // far short of it.
  dragHandle(handle, 290);
  EXPECT_EQ(awaitTask(std::move(result)), std::nullopt) << "a pull past half its height closes it";
}

TEST(AdaptiveModalTest, DraggableSheetMovesBetweenItsSizes) {
  SheetWindow window(600, 1000);
  DraggableSheetController *seen = nullptr;
  auto result = showAdaptiveDraggableSheet<QString>(
      window.window(), [&seen](ModalRoute<QString> &route, DraggableSheetController *scroll) -> QWidget * {
        seen = scroll;
        return new SizedContent(100, route);
      });
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(window.panelGeometry().height(), 700) << "opens at 70 % of the window";
  auto *handle = window.overlay()->panel()->findChild<QWidget *>(QStringLiteral("app-modal-drag-handle"));
  ASSERT_NE(handle, nullptr);

  // 700 + 600 would be 1300, which is held at 95 % of 1000.
  dragHandle(handle, -600);
  EXPECT_EQ(window.panelGeometry().height(), 950) << "at most 95 %";
  // 950 - 590 = 360 is 40 below the smallest size of 400, near enough to return to it.
  dragHandle(handle, 590);
  EXPECT_EQ(window.panelGeometry().height(), 400) << "at least 40 %, a small pull below it springs back";
  EXPECT_NE(window.overlay(), nullptr);
  // 400 - 390 leaves 10 pixels, far enough below the smallest size to close the sheet.
  dragHandle(handle, 390);
  EXPECT_EQ(awaitTask(std::move(result)), std::nullopt) << "pulled well below its smallest size it closes";
}

// Sends one wheel event straight to the viewport, where a scroll area receives its wheel input. An
// angle of 120 is one notch; negative scrolls down. sendEvent delivers before it returns, so the
// result can be checked at once.
void sendWheel(QWidget *viewport, int angle) {
  QWheelEvent wheel(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, angle), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

TEST(AdaptiveModalTest, ScrollingTheListPastItsEndsResizesTheSheet) {
  SheetWindow window(600, 1000);
  // A QPointer turns null if the list is destroyed, which makes the assertion below a real check
  // that it is still alive.
  QPointer<QListWidget> list;
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = 0.5;
  options.minChildSize = 0.3;
  options.maxChildSize = 0.6;
  auto result = showAdaptiveDraggableSheet<QString>(
      window.window(),
      [&list](ModalRoute<QString> &, DraggableSheetController *scroll) -> QWidget * {
        list = new QListWidget;
        for (int i = 0; i < 200; ++i) list->addItem(QStringLiteral("Row %1").arg(i));
        // Links the list to the sheet, so its wheel input can resize the sheet before it scrolls
        // the rows.
        scroll->attach(list);
        return list;
      },
      options);
  settle();
  ASSERT_TRUE(list);
  EXPECT_EQ(window.panelGeometry().height(), 500);
  // Scrolling down grows the sheet first (a notch moves it 60 pixels), up to its largest size.
  sendWheel(list->viewport(), -120);
  EXPECT_EQ(window.panelGeometry().height(), 560);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
  // The first of these has only 40 pixels left to grow, from 560 to 600. The second finds the
  // sheet at its largest, so the list must move.
  sendWheel(list->viewport(), -120);
  sendWheel(list->viewport(), -120);
  EXPECT_EQ(window.panelGeometry().height(), 600);
  EXPECT_GT(list->verticalScrollBar()->value(), 0) << "at its largest size the list itself scrolls";
  // Scrolling up moves the list back to its top before the sheet shrinks.
  for (int i = 0; i < 50 && list->verticalScrollBar()->value() > 0; ++i) sendWheel(list->viewport(), 120);
  EXPECT_EQ(window.panelGeometry().height(), 600);
  // With the list back at its top, this notch takes 60 pixels off the sheet: 600 - 60 = 540.
  sendWheel(list->viewport(), 120);
  EXPECT_EQ(window.panelGeometry().height(), 540);
  window.overlay()->closePanel();
  awaitTask(std::move(result));
}

TEST(AdaptiveModalTest, DraggableContentGetsNoScrollLinkInTheDialogForm) {
  SheetWindow window(1200, 900);
  bool called = false;
  // A marker that is not null and is never dereferenced: it shows that the builder was really
  // handed null, which a variable starting at null could not prove.
  DraggableSheetController *seen = reinterpret_cast<DraggableSheetController *>(1);
  auto result = showAdaptiveDraggableSheet<QString>(
      window.window(), [&](ModalRoute<QString> &route, DraggableSheetController *scroll) -> QWidget * {
        called = true;
        seen = scroll;
        return new SizedContent(100, route);
      });
  EXPECT_TRUE(called);
  EXPECT_EQ(seen, nullptr);
  clickPick(window.overlay());
  EXPECT_EQ(awaitTask(std::move(result)), std::optional<QString>(QStringLiteral("picked")));
}

TEST(AdaptiveModalTest, FocusCannotLeaveTheOpenPanel) {
  SheetWindow window(1000, 800);
  auto *underneath = new QLineEdit(window.window());
  underneath->setGeometry(10, 10, 200, 30);
  underneath->show();
  auto result = showAppModalSheet<QString>(window.window(), [](ModalRoute<QString> &route) -> QWidget * {
    auto *content = new SizedContent(100, route);
    auto *field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("modal-test-field"));
    field->setGeometry(10, 50, 200, 30);
    return content;
  });
  // Focus within a window takes effect only while that window is active, so it is activated before
  // the field underneath asks for the focus.
  QApplication::setActiveWindow(window.window());
  // Asks for the focus from outside the panel; after settle it must be back on something inside.
  underneath->setFocus();
  settle();
  QWidget *focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(window.overlay()->panel()->isAncestorOf(focused)) << focused->objectName().toStdString();
  window.overlay()->closePanel();
  awaitTask(std::move(result));
}

TEST(AdaptiveModalTest, BarrierAndPanelTakeTheirColoursFromTheTokens) {
  SheetWindow window(1000, 800);
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::accentSubtle;
  auto result = showAppModalSheet<QString>(window.window(), sized(200), options);
  const QImage image = controls_test::grabImage(window.window());
  const QRect panel = window.panelGeometry();
  // The centre is clear of the Pick button and the content paints nothing itself, so the pixel is
  // the panel's background. rgb() leaves alpha out of the comparison.
  EXPECT_EQ(image.pixelColor(panel.center()).rgb(), window.tokens().color(ColorToken::accentSubtle).rgb());
  window.overlay()->closePanel();
  awaitTask(std::move(result));

  auto dialog = showAppModalSheet<QString>(window.window(), sized(200));
  const QImage plain = controls_test::grabImage(window.window());
  EXPECT_EQ(plain.pixelColor(window.panelGeometry().center()).rgb(),
            window.tokens().color(ColorToken::surfaceElevated).rgb());
  // The barrier darkens the page with the translucent overlay colour.
  const QImage before = controls_test::grabImage(window.window()->findChild<QWidget *>(QStringLiteral("app-modal-barrier")));
  // The barrier is grabbed on its own because in a picture of the whole window it would already be
  // blended with the page. The point (5, 5) lies outside the dialog.
  const QColor barrier = before.pixelColor(5, 5);
  const QColor overlay = window.tokens().color(ColorToken::overlay);
  EXPECT_EQ(barrier.alpha(), overlay.alpha());
  window.overlay()->closePanel();
  awaitTask(std::move(dialog));
}

}  // namespace
}  // namespace tavro
