/*
 * Drives a 300 ms debouncer through a fake clock: call() stores an action and restarts the wait,
 * and the action then leaves by the timer, flushNow() or cancel(). The fixture's runs_ records the
 * actions that ran and errors_ the messages of those that threw.
 */
#include "tavrolinde_shared/src/utils/debouncer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

#include "tests/support/fake_clock.h"

namespace tavro::debouncer_test {

using namespace std::chrono_literals;

class DebouncerTest : public ::testing::Test {
 protected:
  test::FakeClock clock_;
  test::FakeTimerFactory timers_{clock_};
  QStringList runs_;
  QStringList errors_;
  // Kept last because it is built from timers_ and its handler writes to errors_, so both have to
  // exist for as long as it does.
  Debouncer debouncer_{300ms, timers_, [this](const QString &what) { errors_.append(what); }};
};

TEST_F(DebouncerTest, ABurstRunsTheLastActionOnceAfterTheQuietPeriod) {
  for (int i = 0; i < 10; ++i) {
    debouncer_.call([this, i] { runs_.append(QString::number(i)); });
    timers_.advance(100ms);
  }
  EXPECT_TRUE(runs_.isEmpty());
  // The last call came at 900 ms and the loop ended at 1000, so the action is due at 1200: 199 ms
  // reach 1199 and 1 ms more runs it.
  timers_.advance(199ms);
  EXPECT_TRUE(runs_.isEmpty());
  timers_.advance(1ms);
  EXPECT_EQ(runs_, QStringList{QStringLiteral("9")});
  timers_.advance(1s);
  EXPECT_EQ(runs_.size(), 1);
}

TEST_F(DebouncerTest, FlushNowRunsAtOnceAndTheTimerStaysQuiet) {
  debouncer_.flushNow();  // nothing waiting: nothing runs
  EXPECT_TRUE(runs_.isEmpty());
  debouncer_.call([this] { runs_.append(QStringLiteral("a")); });
  debouncer_.flushNow();
  EXPECT_EQ(runs_, QStringList{QStringLiteral("a")});
  timers_.advance(1s);
  EXPECT_EQ(runs_.size(), 1);
  EXPECT_FALSE(debouncer_.isPending());
}

TEST_F(DebouncerTest, CancelDropsAndDisposeKeepsTheActionForAFlush) {
  debouncer_.call([this] { runs_.append(QStringLiteral("cancelled")); });
  debouncer_.cancel();
  timers_.advance(1s);
  EXPECT_TRUE(runs_.isEmpty());

  debouncer_.call([this] { runs_.append(QStringLiteral("kept")); });
  debouncer_.dispose();
  timers_.advance(1s);
  EXPECT_TRUE(runs_.isEmpty());
  debouncer_.flushNow();
  EXPECT_EQ(runs_, QStringList{QStringLiteral("kept")});
}

TEST_F(DebouncerTest, AnActionThrowingInTheTimerIsReportedNotPropagated) {
  debouncer_.call([] { throw std::runtime_error("disk full"); });
  EXPECT_NO_THROW(timers_.advance(300ms));
  EXPECT_EQ(errors_, QStringList{QStringLiteral("disk full")});
  // The debouncer still works afterwards.
  debouncer_.call([this] { runs_.append(QStringLiteral("next")); });
  timers_.advance(300ms);
  EXPECT_EQ(runs_, QStringList{QStringLiteral("next")});
}

}  // namespace tavro::debouncer_test
