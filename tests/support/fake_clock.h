// A clock the test sets and advances, and timers that fire only when the test advances time.
#pragma once

#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QDateTime>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro::test {

namespace fake_timer_detail {
struct Core;
}

class FakeClock final : public Clock {
 public:
  // 2025-01-01T00:00:00Z unless told otherwise.
  static constexpr qint64 kDefaultStartMicros = 1735689600LL * 1000 * 1000;

  explicit FakeClock(qint64 startMicros = kDefaultStartMicros) : nowMicros_(startMicros) {}

  qint64 nowMicros() const override { return nowMicros_; }

  void setNowMicros(qint64 micros) { nowMicros_ = micros; }
  void setNow(const QDateTime &instant) { nowMicros_ = instant.toMSecsSinceEpoch() * 1000; }
  // Moves the clock alone; timers move with FakeTimerFactory::advance.
  void advance(std::chrono::microseconds duration) { nowMicros_ += duration.count(); }

 private:
  qint64 nowMicros_;
};

// Timers on a time line of their own that moves only in advance(). Like real timers they measure elapsed
// time, not the wall clock: setting the clock does not make a pending timer fire early or late.
//
// advance(d) walks forward through every timer that falls due within d, earliest first (equal due times
// in the order the timers were created). Before each callback the clock is moved to that timer's due time,
// so the callback reads it. Repeating timers fire once per interval passed; timers started or restarted
// from a callback fire in the same advance when they fall due within it; a timer stopped or destroyed from
// a callback no longer fires. A repeating timer with a zero interval fires once per advance. Coroutines
// waiting in delay() resume inside advance(). Nothing fires from the real event loop.
class FakeTimerFactory final : public TimerFactory {
 public:
  explicit FakeTimerFactory(FakeClock &clock);
  ~FakeTimerFactory() override;
  FakeTimerFactory(const FakeTimerFactory &) = delete;
  FakeTimerFactory &operator=(const FakeTimerFactory &) = delete;

  std::unique_ptr<Timer> createTimer(TimerKind kind, Timer::Callback callback) override;

  // Calling advance from inside a timer callback is a fault in the test and throws StateError; so is a
  // negative duration.
  void advance(std::chrono::microseconds duration);

  // Timers that are started and not yet fired or stopped.
  int pendingTimerCount() const;
  // The clock reading at which the next pending timer fires; empty when none is pending.
  std::optional<qint64> nextDueMicros() const;

 private:
  // Shared with the timers, which may outlive the factory (they then never fire).
  std::shared_ptr<fake_timer_detail::Core> core_;
};

}  // namespace tavro::test
