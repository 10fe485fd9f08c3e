// Queued notices: each waits until the one showing has gone (timed out, closed or replaced), in the order
// asked, while a plain notice still replaces at once.
#include "tavrolinde_shared/src/widgets/app_snack_bar_queued.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_timed.h"

#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using sheet_test::settle;
using sheet_test::SheetWindow;

// Gives an empty string when no notice is up, so the waits below can keep polling through the gap
// between two notices.
QString shownText(AppSnackBarMessenger &messenger) {
  QWidget *notice = messenger.currentNotice();
  if (!notice) return QString();
  auto *label = notice->findChild<QLabel *>(QStringLiteral("app-snack-bar-text"));
  return label ? label->text() : QString();
}

TEST(QueuedSnackBarTest, NoticesWaitTheirTurnInOrderAndShowAtOnceWhenNothingShows) {
  SheetWindow window(600, 400);
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window.window());
  const ViraroziColors &colors = window.tokens().colors();
  showAppSnackBarQueuedVia(messenger, colors, QStringLiteral("first"));
  EXPECT_EQ(shownText(messenger), QStringLiteral("first"));
  showAppSnackBarQueuedVia(messenger, colors, QStringLiteral("second"));
  showAppSnackBarQueuedVia(messenger, colors, QStringLiteral("third"));
  EXPECT_EQ(shownText(messenger), QStringLiteral("first"));
  // The line holds only those still waiting; "first" is showing and so is not in it.
  EXPECT_EQ(queuedAppSnackBars(messenger), (QStringList{"second", "third"}));
  // Closing the one showing brings the next.
  messenger.hideCurrent();
  // The next notice need not appear within hideCurrent itself, so its text is polled for up to two
  // seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownText(messenger) == QStringLiteral("second"); }, 2000));
  EXPECT_EQ(queuedAppSnackBars(messenger), QStringList{"third"});
  messenger.hideCurrent();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownText(messenger) == QStringLiteral("third"); }, 2000));
  messenger.hideCurrent();
  // The last notice has nothing behind it, so after the event loop has run nothing may be showing.
  settle();
  EXPECT_EQ(messenger.currentNotice(), nullptr);
  // A line that has been used and emptied must behave like a new one: the notice shows at once,
  // with no wait in between.
  showAppSnackBarQueuedVia(messenger, colors, QStringLiteral("alone"));
  EXPECT_EQ(shownText(messenger), QStringLiteral("alone"));
}

// Covers the two other ways a notice goes: its time runs out, which brings the next in line, or a
// plain notice replaces it, which must leave the line as it was.
TEST(QueuedSnackBarTest, AQueuedNoticeFollowsTheOneThatTimesOutAndAReplacingNoticeKeepsTheLine) {
  SheetWindow window(600, 400);
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window.window());
  const ViraroziColors &colors = window.tokens().colors();
  // Shown for 150 milliseconds, long enough to queue another behind it and far below the three
  // seconds allowed for the change.
  showAppSnackBarForVia(messenger, colors, QStringLiteral("short"), 150);
  showAppSnackBarQueuedVia(messenger, colors, QStringLiteral("waiting"));
  EXPECT_EQ(shownText(messenger), QStringLiteral("short"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownText(messenger) == QStringLiteral("waiting"); }, 3000));
  // Another page's notice replaces it at once; what still waits shows after that one.
  showAppSnackBarQueuedVia(messenger, colors, QStringLiteral("later"));
  showAppSnackBarVia(messenger, colors, QStringLiteral("elsewhere"));
  // Replacing "waiting" also ends it, which could wrongly bring up "later". Running the event loop
  // first gives such a change time to show before the checks.
  settle();
  EXPECT_EQ(shownText(messenger), QStringLiteral("elsewhere"));
  EXPECT_EQ(queuedAppSnackBars(messenger), QStringList{"later"});
  // Only when the replacing notice has gone does the line move on.
  messenger.hideCurrent();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownText(messenger) == QStringLiteral("later"); }, 2000));
}

}  // namespace
}  // namespace tavro
