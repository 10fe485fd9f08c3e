/*
 * Checks clocks, timers, delays and single shots on a fake clock, whose timers fire from
 * advance(), and on the system ones, driven by the Qt event loop. In the FakeTimers tests a timer
 * made by recordingTimer() appends its name and the clock reading to firings; a test starts
 * timers, calls timers.advance() and compares the list with instants built by at(). Fake time
 * stands still between those calls, which makes exact microsecond comparisons possible. The
 * SystemTimers tests cannot step time, so they pump events until a condition holds and compare
 * counts rather than instants.
 */
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QObject>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavro::clock_timer_test {

using namespace std::chrono_literals;
using test::FakeClock;
using test::FakeTimerFactory;

// One firing as a callback saw it: which timer, and the clock reading at that moment.
struct ClockTimerFiring {
  std::string name;
  qint64 atMicros;
  // Member-wise equality lets EXPECT_EQ compare whole vectors, so a missing, extra, misordered or
  // mistimed firing fails the one check.
  bool operator==(const ClockTimerFiring &) const = default;
};

std::ostream &operator<<(std::ostream &out, const ClockTimerFiring &firing) {
  return out << firing.name << "@" << firing.atMicros;
}

class FakeTimers : public ::testing::Test {
 protected:
  static constexpr qint64 kStart = FakeClock::kDefaultStartMicros;

  // The name is captured by value because the callback outlives this call. The fixture is captured
  // by pointer, so a returned timer must not fire once the fixture is gone; timers held in test
  // bodies are destroyed before it.
  std::unique_ptr<Timer> recordingTimer(TimerKind kind, std::string name) {
    return timers.createTimer(kind, [this, name] { firings.push_back({name, clock.nowMicros()}); });
  }
  static qint64 at(std::chrono::microseconds sinceStart) { return kStart + sinceStart.count(); }

  FakeClock clock;
  // Built from clock, so clock has to stay declared above it: members are constructed in
  // declaration order and destroyed in reverse.
  FakeTimerFactory timers{clock};
  std::vector<ClockTimerFiring> firings;
};

TEST(ClockBasics, SystemClockReadsTheWallClockInMicroseconds) {
  const qint64 beforeMs = QDateTime::currentMSecsSinceEpoch();
  const qint64 micros = systemClock().nowMicros();
  const qint64 afterMs = QDateTime::currentMSecsSinceEpoch();
  EXPECT_GE(micros, beforeMs * 1000);
  // The millisecond readings are truncated, so micros may lie up to 999 beyond afterMs * 1000;
  // hence the strict bound one millisecond later.
  EXPECT_LT(micros, (afterMs + 1) * 1000);
  EXPECT_EQ(systemClock().nowUtc().timeSpec(), Qt::UTC);
  EXPECT_EQ(&systemClock(), &systemClock());
}

TEST(ClockBasics, MillisAndUtcDateTimeDeriveFromTheMicroseconds) {
  // Before the epoch, milliseconds round down so the instant stays before its millisecond.
  struct Case {
    qint64 micros;
    qint64 millis;
  };
  // Rounding toward zero would pass the positive rows but give 0 for -1 and -1 for -1001; flooring
  // gives -1 and -2.
  const Case cases[] = {{1'735'689'600'123'999, 1'735'689'600'123}, {0, 0}, {999, 0}, {-1, -1}, {-1000, -1},
                        {-1001, -2}};
  for (const auto &c : cases) {
    const FakeClock clock(c.micros);
    EXPECT_EQ(clock.nowMillis(), c.millis) << c.micros;
    EXPECT_EQ(clock.nowUtc().toMSecsSinceEpoch(), c.millis) << c.micros;
    EXPECT_EQ(clock.nowUtc().timeSpec(), Qt::UTC);
  }
  FakeClock clock;
  clock.setNow(QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30, 400), Qt::UTC));
  EXPECT_EQ(clock.nowUtc().toString(Qt::ISODateWithMs), QStringLiteral("2025-03-01T10:20:30.400Z"));
  clock.advance(1500us);
  // 400 ms plus 1500 us is 401,500 us into the second, so advance() keeps the part below a
  // millisecond that nowUtc() cannot show.
  EXPECT_EQ(clock.nowMicros() % 1'000'000, 401'500);
}

TEST_F(FakeTimers, FireInDueOrderWithTiesInCreationOrderEachAtItsOwnDueTime) {
  auto late = recordingTimer(TimerKind::SingleShot, "late");
  auto tieFirst = recordingTimer(TimerKind::SingleShot, "tie-first");
  auto early = recordingTimer(TimerKind::SingleShot, "early");
  auto tieSecond = recordingTimer(TimerKind::SingleShot, "tie-second");
  // Started in another order than created: the tie still goes by creation.
  tieSecond->start(20ms);
  late->start(30ms);
  early->start(10ms);
  tieFirst->start(20ms);
  ASSERT_EQ(timers.pendingTimerCount(), 4);
  EXPECT_EQ(timers.nextDueMicros(), at(10ms));

  // Stops between due times: the clock reads 10 ms and 20 ms while the callbacks run, then ends at
  // the full 25 ms, not at the last firing.
  timers.advance(25ms);
  const std::vector<ClockTimerFiring> expected = {{"early", at(10ms)}, {"tie-first", at(20ms)},
                                                  {"tie-second", at(20ms)}};
  EXPECT_EQ(firings, expected);
  EXPECT_EQ(clock.nowMicros(), at(25ms));
  EXPECT_FALSE(early->isActive());
  EXPECT_TRUE(late->isActive());
  EXPECT_EQ(timers.pendingTimerCount(), 1);
  EXPECT_EQ(timers.nextDueMicros(), at(30ms));

  timers.advance(5ms);  // exactly the due time fires
  EXPECT_EQ(firings.back(), (ClockTimerFiring{"late", at(30ms)}));
  EXPECT_EQ(timers.pendingTimerCount(), 0);
  EXPECT_EQ(timers.nextDueMicros(), std::nullopt);
}

TEST_F(FakeTimers, RepeatingTimerFiresOncePerIntervalPassed) {
  auto tick = recordingTimer(TimerKind::Repeating, "tick");
  tick->start(10ms);
  timers.advance(35ms);
  std::vector<ClockTimerFiring> expected = {{"tick", at(10ms)}, {"tick", at(20ms)}, {"tick", at(30ms)}};
  EXPECT_EQ(firings, expected);
  timers.advance(5ms);
  expected.push_back({"tick", at(40ms)});
  EXPECT_EQ(firings, expected);
  EXPECT_TRUE(tick->isActive());

  // Restarting measures the new interval from now.
  tick->start(100ms);
  timers.advance(99ms);
  EXPECT_EQ(firings.size(), 4u);
  timers.advance(1ms);
  EXPECT_EQ(firings.back(), (ClockTimerFiring{"tick", at(140ms)}));
}

TEST_F(FakeTimers, StoppingInsideACallbackPreventsLaterFirings) {
  std::unique_ptr<Timer> victim;
  int selfStopCount = 0;
  std::unique_ptr<Timer> selfStopping;
  selfStopping = timers.createTimer(TimerKind::Repeating, [&] {
    ++selfStopCount;
    if (selfStopCount == 2) {
      selfStopping->stop();
      victim->stop();  // due at this same instant, behind it in creation order
    }
  });
  victim = recordingTimer(TimerKind::SingleShot, "victim");
  selfStopping->start(10ms);
  victim->start(20ms);
  timers.advance(100ms);
  EXPECT_EQ(selfStopCount, 2);
  EXPECT_TRUE(firings.empty());
  EXPECT_FALSE(selfStopping->isActive());
  EXPECT_EQ(timers.pendingTimerCount(), 0);
}

TEST_F(FakeTimers, TimersStartedInsideACallbackFireInTheSameAdvanceWhenDue) {
  auto soon = recordingTimer(TimerKind::SingleShot, "soon");
  auto beyond = recordingTimer(TimerKind::SingleShot, "beyond");
  auto starter = timers.createTimer(TimerKind::SingleShot, [&] {
    soon->start(5ms);
    beyond->start(50ms);
  });
  starter->start(10ms);
  // The starter fires at 10 ms, so "soon" is due at 15 and "beyond" at 60. Collecting the due
  // timers once, before running callbacks, would miss "soon" in this call.
  timers.advance(20ms);
  std::vector<ClockTimerFiring> expected = {{"soon", at(15ms)}};
  EXPECT_EQ(firings, expected);
  EXPECT_TRUE(beyond->isActive());
  timers.advance(40ms);
  expected.push_back({"beyond", at(60ms)});
  EXPECT_EQ(firings, expected);
}

TEST_F(FakeTimers, DestroyingATimerStopsItEvenFromItsOwnCallback) {
  auto dropped = recordingTimer(TimerKind::SingleShot, "dropped");
  dropped->start(10ms);
  dropped.reset();
  EXPECT_EQ(timers.pendingTimerCount(), 0);

  // The callback goes on using its own captures after destroying the timer that holds it.
  std::vector<std::string> log;
  std::unique_ptr<Timer> selfDestroying;
  selfDestroying = timers.createTimer(TimerKind::Repeating, [&, name = std::string("self")] {
    selfDestroying.reset();
    log.push_back(name);
  });
  selfDestroying->start(10ms);
  auto after = recordingTimer(TimerKind::SingleShot, "after");
  after->start(30ms);
  // A repeating 10 ms timer left alive would log five times in this span. The single entry shows
  // it was stopped, and "after" shows that the same advance carries on past the destroyed timer.
  timers.advance(50ms);
  EXPECT_EQ(log, std::vector<std::string>{"self"});
  EXPECT_EQ(firings, (std::vector<ClockTimerFiring>{{"after", at(30ms)}}));
}

TEST_F(FakeTimers, TimersRunOnElapsedTimeNotOnTheWallClockSetting) {
  auto timer = recordingTimer(TimerKind::SingleShot, "t");
  timer->start(10ms);
  clock.advance(std::chrono::hours(1));  // a wall-clock jump does not make the timer due
  timers.advance(9ms);
  EXPECT_TRUE(firings.empty());
  // The due time is reported on the shifted wall clock: 9 of the 10 ms have elapsed, so it lies
  // 1000 us ahead of the present reading, one hour later than it was at the start.
  EXPECT_EQ(timers.nextDueMicros(), clock.nowMicros() + 1000);
  timers.advance(1ms);
  EXPECT_EQ(firings, (std::vector<ClockTimerFiring>{{"t", at(std::chrono::hours(1) + 10ms)}}));
}

TEST_F(FakeTimers, ZeroIntervalRepeatingTimerFiresOncePerAdvance) {
  auto spin = recordingTimer(TimerKind::Repeating, "spin");
  spin->start(0ms);
  // A zero interval never moves the due time ahead, so without the limit of one firing this call
  // would not end. The firing comes before time moves, at 0 ms; the second call fires at 10 ms
  // even though it adds no time.
  timers.advance(10ms);
  timers.advance(0ms);
  EXPECT_EQ(firings, (std::vector<ClockTimerFiring>{{"spin", at(0ms)}, {"spin", at(10ms)}}));
}

TEST_F(FakeTimers, AdvanceFromACallbackOrBackwardsIsAFaultInTheTest) {
  bool threw = false;
  auto nested = timers.createTimer(TimerKind::SingleShot, [&] {
    // Caught here so that the exception does not leave the callback and the outer advance() can
    // finish normally.
    try {
      timers.advance(1ms);
    } catch (const StateError &) {
      threw = true;
    }
  });
  nested->start(1ms);
  timers.advance(1ms);
  EXPECT_TRUE(threw);
  EXPECT_THROW(timers.advance(-1ms), StateError);
  // The factory is still usable after both faults.
  auto later = recordingTimer(TimerKind::SingleShot, "later");
  later->start(1ms);
  timers.advance(1ms);
  EXPECT_EQ(firings.size(), 1u);
}

// Takes references, so factory and done must outlive the suspended coroutine. A QCoro task runs
// eagerly up to its first suspension, so the delay has been requested by the time the call
// returns.
QCoro::Task<void> clockTimerMarkAfterDelay(TimerFactory &factory, std::chrono::milliseconds d, bool &done) {
  co_await factory.delay(d);
  done = true;
}

TEST_F(FakeTimers, FakeTimersNeverFireFromTheRealEventLoop) {
  auto timer = recordingTimer(TimerKind::SingleShot, "t");
  timer->start(0ms);
  bool delayDone = false;
  auto waiting = clockTimerMarkAfterDelay(timers, 0ms, delayDone);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_TRUE(firings.empty());
  EXPECT_FALSE(delayDone);
  timers.advance(0ms);
  EXPECT_EQ(firings.size(), 1u);
  EXPECT_TRUE(delayDone);
}

QCoro::Task<void> clockTimerAwaitDelay(TimerFactory &factory, const Clock &clock, std::chrono::milliseconds d,
                                       std::vector<qint64> &resumedAt) {
  co_await factory.delay(d);
  resumedAt.push_back(clock.nowMicros());
  co_await factory.delay(d);
  resumedAt.push_back(clock.nowMicros());
}

TEST_F(FakeTimers, DelayResumesInsideAdvanceExactlyAtItsDueTime) {
  std::vector<qint64> resumedAt;
  auto waiting = clockTimerAwaitDelay(timers, clock, 50ms, resumedAt);
  EXPECT_EQ(timers.pendingTimerCount(), 1);
  timers.advance(49ms);
  EXPECT_TRUE(resumedAt.empty());
  // One advance covers both waits: the second delay starts inside the first resumption.
  timers.advance(60ms);
  EXPECT_EQ(resumedAt, (std::vector<qint64>{at(50ms), at(100ms)}));
  EXPECT_TRUE(waiting.isReady());
  EXPECT_EQ(timers.pendingTimerCount(), 0);
}

TEST_F(FakeTimers, ContextBoundSingleShotIsCancelledWhenTheContextDies) {
  auto kept = std::make_unique<QObject>();
  auto dropped = std::make_unique<QObject>();
  std::vector<std::string> ran;
  timers.singleShot(10ms, kept.get(), [&] { ran.push_back("kept"); });
  timers.singleShot(10ms, dropped.get(), [&] { ran.push_back("dropped"); });
  timers.singleShot(10ms, nullptr, [&] { ran.push_back("no context"); });
  EXPECT_EQ(timers.pendingTimerCount(), 3);
  // Destroying the context removes its timer at once: the count falls from 3 to 2 before any time
  // passes. The timer with a null context has no object whose death could cancel it.
  dropped.reset();
  EXPECT_EQ(timers.pendingTimerCount(), 2);
  timers.advance(10ms);
  EXPECT_EQ(ran, (std::vector<std::string>{"kept", "no context"}));
  EXPECT_TRUE(kept->children().isEmpty());  // the bookkeeping went with the firing
}

TEST_F(FakeTimers, ContextBoundSingleShotMayDestroyItsOwnContext) {
  auto *context = new QObject;
  // Turns null when the object is destroyed, so the deletion can be checked without touching the
  // dangling context pointer.
  QPointer<QObject> watch(context);
  bool ran = false;
  timers.singleShot(5ms, context, [&] {
    ran = true;
    delete context;
  });
  timers.advance(5ms);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(watch.isNull());
}

TEST(SystemTimers, SingleShotAndRepeatingTimersFireOnTheEventLoop) {
  int singleCount = 0;
  int repeatCount = 0;
  auto single = systemTimerFactory().createTimer(TimerKind::SingleShot, [&] { ++singleCount; });
  std::unique_ptr<Timer> repeating;
  repeating = systemTimerFactory().createTimer(TimerKind::Repeating, [&] {
    if (++repeatCount == 3) repeating->stop();
  });
  single->start(1ms);
  repeating->start(1ms);
  EXPECT_TRUE(single->isActive());
  ASSERT_TRUE(test::processEventsUntil([&] { return singleCount == 1 && repeatCount == 3; }));
  EXPECT_FALSE(single->isActive());
  EXPECT_FALSE(repeating->isActive());
  // One more pass over the loop, so that a firing still queued after the timers went inactive
  // would show up in the counts.
  QCoreApplication::processEvents();
  EXPECT_EQ(singleCount, 1);
  EXPECT_EQ(repeatCount, 3);
}

TEST(SystemTimers, ADestroyedTimerNeverFiresAndMayBeDestroyedFromItsCallback) {
  int droppedCount = 0;
  auto dropped = systemTimerFactory().createTimer(TimerKind::SingleShot, [&] { ++droppedCount; });
  dropped->start(0ms);
  dropped.reset();

  std::vector<std::string> log;
  std::unique_ptr<Timer> selfDestroying;
  selfDestroying = systemTimerFactory().createTimer(TimerKind::Repeating, [&, name = std::string("self")] {
    selfDestroying.reset();
    log.push_back(name);
  });
  selfDestroying->start(0ms);
  // Serves as a timekeeper: three 1 ms ticks give the dropped timer and the self-destroying one,
  // both with a zero interval, turns of the loop in which a wrong firing would show.
  int markerCount = 0;
  auto marker = systemTimerFactory().createTimer(TimerKind::Repeating, [&] { ++markerCount; });
  marker->start(1ms);
  ASSERT_TRUE(test::processEventsUntil([&] { return markerCount >= 3; }));
  EXPECT_EQ(droppedCount, 0);
  EXPECT_EQ(log, std::vector<std::string>{"self"});
  EXPECT_EQ(selfDestroying, nullptr);
}

TEST(SystemTimers, DelayAndContextBoundSingleShotUseRealTime) {
  std::vector<qint64> resumedAt;
  auto waiting = clockTimerAwaitDelay(systemTimerFactory(), systemClock(), 2ms, resumedAt);
  EXPECT_TRUE(resumedAt.empty());  // suspended until the event loop runs the timer
  ASSERT_TRUE(test::processEventsUntil([&] { return waiting.isReady(); }));
  EXPECT_EQ(resumedAt.size(), 2u);

  auto context = std::make_unique<QObject>();
  bool cancelledRan = false;
  bool keptRan = false;
  systemTimerFactory().singleShot(1ms, context.get(), [&] { cancelledRan = true; });
  // Due later than the cancelled one, so by the time it has run, the other callback would have had
  // its chance too.
  systemTimerFactory().singleShot(2ms, nullptr, [&] { keptRan = true; });
  context.reset();
  ASSERT_TRUE(test::processEventsUntil([&] { return keptRan; }));
  EXPECT_FALSE(cancelledRan);
}

}  // namespace tavro::clock_timer_test
