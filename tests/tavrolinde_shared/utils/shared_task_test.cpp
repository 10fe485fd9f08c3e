/*
 * Exercises SharedTask, which lets concurrent callers wait on one run of a coroutine, and
 * InFlightGuard, which keeps a bool flag set while the guard lives. Helper coroutines await a run
 * and write what happened into objects owned by the test, so the test bodies stay ordinary
 * functions. QCoro tasks start eagerly: calling a helper runs it up to its first real suspension,
 * so `starts` and `isPending()` can be checked straight after the call. The tests then move fake
 * time with `timers.advance()`, and the expectations after it rely on the resumed coroutines
 * having run inside that call.
 */
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/shared_task.h"
#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavro::shared_task_test {

using namespace std::chrono_literals;

// What one caller of a shared run ended with.
struct SharedRunOutcome {
  std::optional<int> value;
  std::string error;
  // Kept only so that addresses can be compared between awaiters; nothing reads through it.
  const void *errorObject = nullptr;
  // Separates a caller that is still suspended from one that ended, because `value` and `error`
  // are both empty while it waits.
  bool done = false;
};

// `shared` and `outcome` are references, so the test must keep them alive while the coroutine uses
// them, whereas `start` is a value held in the coroutine frame. Catching the exception here lets
// `done` be set after a failure as well as after a success.
QCoro::Task<void> awaitSharedRun(SharedTask<int> &shared, std::function<QCoro::Task<int>()> start,
                                 SharedRunOutcome &outcome) {
  try {
    outcome.value = co_await shared.run(std::move(start));
  } catch (const std::exception &e) {
    outcome.error = e.what();
    outcome.errorObject = &e;
  }
  outcome.done = true;
}

class SharedTaskRuns : public ::testing::Test {
 protected:
  // Work that takes 10 ms and yields 100 times its run number.
  std::function<QCoro::Task<int>()> slowWork() {
    return [this]() -> QCoro::Task<int> {
      // The number is copied before the wait because another run may raise `starts` meanwhile. In
      // the move test two runs overlap and must still return 100 and 200, not 200 twice.
      const int run = ++starts;
      co_await timers.delay(10ms);
      co_return run * 100;
    };
  }
  // Throws only after the delay, so later callers have time to join the run before it fails.
  std::function<QCoro::Task<int>()> slowFailure() {
    return [this]() -> QCoro::Task<int> {
      ++starts;
      co_await timers.delay(10ms);
      throw std::runtime_error("refresh refused");
    };
  }

  test::FakeClock clock;
  // Built from `clock`, so it has to be declared after it.
  test::FakeTimerFactory timers{clock};
  int starts = 0;
};

TEST_F(SharedTaskRuns, ConcurrentAwaitersShareOneRunAndItsValue) {
  SharedTask<int> shared;
  EXPECT_FALSE(shared.isPending());
  SharedRunOutcome a, b, c;
  // Each call brings its own start function, but only the first is invoked: the other two find a
  // run pending and join it, which leaves `starts` at 1.
  auto ta = awaitSharedRun(shared, slowWork(), a);
  auto tb = awaitSharedRun(shared, slowWork(), b);
  auto tc = awaitSharedRun(shared, slowWork(), c);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(shared.isPending());
  EXPECT_FALSE(a.done || b.done || c.done);

  timers.advance(10ms);
  for (const auto *outcome : {&a, &b, &c}) {
    EXPECT_TRUE(outcome->done);
    EXPECT_EQ(outcome->value, 100);
    EXPECT_TRUE(outcome->error.empty());
  }
  EXPECT_FALSE(shared.isPending());

  // A call after the run ended starts a new run.
  SharedRunOutcome d;
  // This is run number 2, hence 200, while the outcome of the first run stays at 100.
  auto td = awaitSharedRun(shared, slowWork(), d);
  EXPECT_EQ(starts, 2);
  timers.advance(10ms);
  EXPECT_EQ(d.value, 200);
  EXPECT_EQ(a.value, 100);
}

TEST_F(SharedTaskRuns, TheSameExceptionReachesEveryAwaiter) {
  SharedTask<int> shared;
  SharedRunOutcome a, b, c;
  auto ta = awaitSharedRun(shared, slowFailure(), a);
  auto tb = awaitSharedRun(shared, slowFailure(), b);
  auto tc = awaitSharedRun(shared, slowFailure(), c);
  timers.advance(10ms);
  EXPECT_EQ(starts, 1);
  for (const auto *outcome : {&a, &b, &c}) {
    EXPECT_TRUE(outcome->done);
    EXPECT_FALSE(outcome->value.has_value());
    EXPECT_EQ(outcome->error, "refresh refused");
    EXPECT_EQ(outcome->errorObject, a.errorObject);  // one exception object, rethrown to each
  }
  EXPECT_FALSE(shared.isPending());

  // A failed run does not block the next one.
  SharedRunOutcome d;
  // The failed run already raised `starts` to 1, so this one is number 2 and yields 200.
  auto td = awaitSharedRun(shared, slowWork(), d);
  timers.advance(10ms);
  EXPECT_EQ(d.value, 200);
}

TEST_F(SharedTaskRuns, WorkThatEndsWithoutWaitingOrThrowsBeforeStartingReachesTheCaller) {
  SharedTask<int> shared;
  SharedRunOutcome immediate;
  // With no suspension inside, the run is over before the call returns, so no time is advanced.
  // The value is the bare counter, 1, not a multiple of 100.
  auto ti = awaitSharedRun(shared, [this]() -> QCoro::Task<int> { co_return ++starts; }, immediate);
  EXPECT_TRUE(immediate.done);
  EXPECT_EQ(immediate.value, 1);
  EXPECT_FALSE(shared.isPending());

  // Not a coroutine: the start function itself throws.
  SharedRunOutcome thrown;
  // The lambda has no `co_await` or `co_return`, so it throws before any Task exists. The error
  // must still arrive at the caller's `co_await` and must not leave the SharedTask pending.
  auto tt = awaitSharedRun(
      shared, []() -> QCoro::Task<int> { throw std::logic_error("no session"); }, thrown);
  EXPECT_TRUE(thrown.done);
  EXPECT_EQ(thrown.error, "no session");
  EXPECT_FALSE(shared.isPending());
}

// Awaits one run and, from its continuation, starts the next run on the same SharedTask.
QCoro::Task<void> awaitThenStartNextRun(SharedTask<int> &shared, std::function<QCoro::Task<int>()> start,
                                        SharedRunOutcome &first, SharedRunOutcome &next) {
  // `start` is passed as a copy, not moved, because the second call needs it again.
  first.value = co_await shared.run(start);
  first.done = true;
  // Reached from inside the resumption of the first run's awaiters, so the SharedTask must already
  // accept a new run while others still wait for the old result.
  next.value = co_await shared.run(start);
  next.done = true;
}

TEST_F(SharedTaskRuns, AnAwaiterMayStartTheNextRunFromItsContinuation) {
  SharedTask<int> shared;
  SharedRunOutcome first, next, other;
  auto chained = awaitThenStartNextRun(shared, slowWork(), first, next);
  auto plain = awaitSharedRun(shared, slowWork(), other);  // resumes after the chained awaiter
  // Ends run 1 and resumes the chained awaiter, which begins run 2 before `plain` is resumed. The
  // delay of run 2 starts only now, so it needs another 10 ms and `next` stays unfinished.
  timers.advance(10ms);
  EXPECT_EQ(first.value, 100);
  EXPECT_EQ(other.value, 100);  // still the ended run's value, not the new run's
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(shared.isPending());
  EXPECT_FALSE(next.done);

  SharedRunOutcome joiner;
  // Joins run 2, which the chained awaiter began, so no third start happens.
  auto tj = awaitSharedRun(shared, slowWork(), joiner);
  EXPECT_EQ(starts, 2);
  timers.advance(10ms);
  EXPECT_EQ(next.value, 200);
  EXPECT_EQ(joiner.value, 200);
  EXPECT_FALSE(shared.isPending());
}

TEST_F(SharedTaskRuns, DestroyingTheSharedTaskLetsThePendingRunFinishForItsAwaiters) {
  auto shared = std::make_unique<SharedTask<int>>();
  SharedRunOutcome a, b;
  auto ta = awaitSharedRun(*shared, slowWork(), a);
  auto tb = awaitSharedRun(*shared, slowWork(), b);
  // Both callers are suspended here. The run's state has to outlive the SharedTask for them to be
  // resumed; awaitSharedRun itself uses its reference only to make the call.
  shared.reset();
  timers.advance(10ms);
  EXPECT_EQ(a.value, 100);
  EXPECT_EQ(b.value, 100);
  EXPECT_EQ(starts, 1);
}

TEST_F(SharedTaskRuns, MovingHandsThePendingRunToTheNewObject) {
  SharedTask<int> original;
  SharedRunOutcome a, b, c;
  auto ta = awaitSharedRun(original, slowWork(), a);
  SharedTask<int> moved(std::move(original));
  EXPECT_TRUE(moved.isPending());
  auto tb = awaitSharedRun(moved, slowWork(), b);
  EXPECT_EQ(starts, 1);
  auto tc = awaitSharedRun(original, slowWork(), c);  // the moved-from object starts afresh
  EXPECT_EQ(starts, 2);
  // Both runs began at the same fake time, so a single advance ends them both.
  timers.advance(10ms);
  EXPECT_EQ(a.value, 100);
  EXPECT_EQ(b.value, 100);
  EXPECT_EQ(c.value, 200);
  EXPECT_FALSE(moved.isPending());
  EXPECT_FALSE(original.isPending());
}

QCoro::Task<void> awaitSharedVoidRun(SharedTask<void> &shared, std::function<QCoro::Task<void>()> start,
                                     std::vector<std::string> &log, std::string name) {
  try {
    co_await shared.run(std::move(start));
    log.push_back(name + ":ok");
  } catch (const std::exception &e) {
    log.push_back(name + ":" + e.what());
  }
}

TEST_F(SharedTaskRuns, VoidRunsShareCompletionAndFailure) {
  SharedTask<void> shared;
  std::vector<std::string> log;
  bool fail = false;
  // The captures are references, so every copy of this function made for a call shares the same
  // counter and the same `fail`. `fail` is read after the delay: it is still false when the first
  // run resumes and true for the second.
  const auto work = [&]() -> QCoro::Task<void> {
    ++starts;
    co_await timers.delay(10ms);
    if (fail) throw std::runtime_error("drain failed");
  };
  auto t1 = awaitSharedVoidRun(shared, work, log, "a");
  auto t2 = awaitSharedVoidRun(shared, work, log, "b");
  EXPECT_TRUE(shared.isPending());
  timers.advance(10ms);
  fail = true;
  auto t3 = awaitSharedVoidRun(shared, work, log, "c");
  auto t4 = awaitSharedVoidRun(shared, work, log, "d");
  timers.advance(10ms);
  EXPECT_EQ(starts, 2);
  // The order is checked too: awaiters of one run resume in the order in which they called.
  EXPECT_EQ(log, (std::vector<std::string>{"a:ok", "b:ok", "c:drain failed", "d:drain failed"}));
}

QCoro::Task<void> awaitSharedText(SharedTask<std::string> &shared, std::function<QCoro::Task<std::string>()> start,
                                  std::string &out) {
  out = co_await shared.run(std::move(start));
}

// A value that a move empties: every awaiter must still receive the whole value.
TEST_F(SharedTaskRuns, EveryAwaiterReceivesAWholeCopyOfAMovableValue) {
  SharedTask<std::string> shared;
  auto start = [this]() -> QCoro::Task<std::string> {
    co_await timers.delay(10ms);
    co_return std::string("fresh-bearer-token-long-enough-to-live-on-the-heap");
  };
  // If the result were moved out to the first awaiter, `b` and `c` would be left with an emptied
  // string.
  std::string a, b, c;
  auto ta = awaitSharedText(shared, start, a);
  auto tb = awaitSharedText(shared, start, b);
  auto tc = awaitSharedText(shared, start, c);
  timers.advance(10ms);
  EXPECT_EQ(a, "fresh-bearer-token-long-enough-to-live-on-the-heap");
  EXPECT_EQ(b, a);
  EXPECT_EQ(c, a);
}

TEST(InFlightGuards, TheFlagIsHeldForTheGuardsLifetimeOnEveryWayOut) {
  bool flag = false;
  {
    auto guard = InFlightGuard::tryAcquire(flag);
    ASSERT_TRUE(guard.has_value());
    EXPECT_TRUE(flag);
    // The refused attempt yields no guard, so destroying this temporary must not touch the flag.
    EXPECT_FALSE(InFlightGuard::tryAcquire(flag).has_value());
    EXPECT_TRUE(flag);  // the refused attempt left the holder's flag alone
  }
  EXPECT_FALSE(flag);

  const auto failWhileHolding = [&flag] {
    // Stack unwinding destroys the guard, which is what clears the flag when the exception leaves.
    auto guard = InFlightGuard::tryAcquire(flag);
    throw std::runtime_error("boom");
  };
  EXPECT_THROW(failWhileHolding(), std::runtime_error);
  EXPECT_FALSE(flag);

  // An already-set flag that no guard holds stays set: the guard only clears what it set.
  bool foreign = true;
  EXPECT_FALSE(InFlightGuard::tryAcquire(foreign).has_value());
  EXPECT_TRUE(foreign);
}

TEST(InFlightGuards, MovingTransfersTheDutyToClear) {
  bool first = false;
  bool second = false;
  // Declared after the flags, so it is destroyed before them and cannot clear a bool that is
  // already gone.
  std::optional<InFlightGuard> holder;
  {
    auto acquired = InFlightGuard::tryAcquire(first);
    holder.emplace(std::move(*acquired));
  }  // the moved-from guard ends here without clearing
  EXPECT_TRUE(first);

  auto other = InFlightGuard::tryAcquire(second);
  *holder = std::move(*other);  // the guard of `first` lets go, the one of `second` moves in
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  // The optional still contains a guard after the move, but one that owns no flag, so destroying
  // it must leave `second` set.
  other.reset();
  EXPECT_TRUE(second);
  holder.reset();
  EXPECT_FALSE(second);
}

// A single-flight job in the style of a drain: returns -1 at once when a run is already going.
QCoro::Task<int> guardedDrain(bool &inFlight, TimerFactory &timers, bool fail) {
  // The guard lives in the coroutine frame, so the flag stays set across the delay and is cleared
  // on `co_return` as well as on a throw.
  auto guard = InFlightGuard::tryAcquire(inFlight);
  if (!guard) co_return -1;
  co_await timers.delay(10ms);
  if (fail) throw std::runtime_error("send failed");
  co_return 1;
}

QCoro::Task<void> recordGuardedDrain(bool &inFlight, TimerFactory &timers, bool fail, std::vector<int> &results) {
  try {
    results.push_back(co_await guardedDrain(inFlight, timers, fail));
  } catch (const std::runtime_error &) {
    results.push_back(0);
  }
}

TEST(InFlightGuards, ACoroutineHoldsTheFlagAcrossAwaitsAndClearsItWhenItEnds) {
  test::FakeClock clock;
  test::FakeTimerFactory timers(clock);
  bool inFlight = false;
  std::vector<int> results;
  // Each pass adds two results. The refused call ends at once and records -1 first; the running
  // one follows after the advance with 1, or with 0 when it fails. The second pass can only start
  // because the first cleared the flag.
  for (const bool fail : {false, true}) {
    auto running = recordGuardedDrain(inFlight, timers, fail, results);
    EXPECT_TRUE(inFlight);
    auto refused = recordGuardedDrain(inFlight, timers, fail, results);
    timers.advance(10ms);
    EXPECT_FALSE(inFlight);
  }
  EXPECT_EQ(results, (std::vector<int>{-1, 1, -1, 0}));
}

}  // namespace tavro::shared_task_test
