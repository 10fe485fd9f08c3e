// Timers behind an interface, injected like the clock: production code gets real Qt timers, tests get timers
// that fire only when the test advances time.
#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace tavro {

enum class TimerKind { SingleShot, Repeating };

// One timer with its callback. A single-shot timer fires once per start; a repeating one every interval
// until stopped. Starting an active timer restarts it with the new interval. Destroying a timer stops it,
// and a timer may be destroyed from inside its own callback (the callback finishes normally).
class Timer {
 public:
  using Callback = std::function<void()>;

  virtual ~Timer() = default;
  Timer(const Timer &) = delete;
  Timer &operator=(const Timer &) = delete;

  // A negative interval counts as zero.
  virtual void start(std::chrono::milliseconds interval) = 0;
  virtual void stop() = 0;
  // Whether the timer will still fire: a single-shot timer is no longer active once its callback runs.
  virtual bool isActive() const = 0;

 protected:
  Timer() = default;
};

class TimerFactory;

// A weak handle on a timer factory, safe to keep past its end: `get()` is null once the factory is
// destroyed. Work that may outlive its factory (a request's back-off, the time-outs of its next attempt)
// keeps this instead of a pointer and asks again each time it needs a timer.
class TimerFactoryHandle {
 public:
  TimerFactoryHandle() = default;
  TimerFactory *get() const {
    const std::shared_ptr<TimerFactory *const> self = self_.lock();
    return self ? *self : nullptr;
  }

 private:
  friend class TimerFactory;
  explicit TimerFactoryHandle(std::weak_ptr<TimerFactory *const> self) : self_(std::move(self)) {}
  std::weak_ptr<TimerFactory *const> self_;
};

class TimerFactory {
 public:
  TimerFactory() = default;
  virtual ~TimerFactory() = default;
  TimerFactory(const TimerFactory &) = delete;
  TimerFactory &operator=(const TimerFactory &) = delete;

  TimerFactoryHandle handle() const { return TimerFactoryHandle(self_); }

  virtual std::unique_ptr<Timer> createTimer(TimerKind kind, Timer::Callback callback) = 0;

  // Resumes the awaiting coroutine once `duration` has passed (a back-off wait, say). Even a zero delay
  // suspends until the timer fires.
  QCoro::Task<void> delay(std::chrono::milliseconds duration);

  // Runs `callback` once after `duration`, unless `context` is destroyed first. Without a context the
  // callback always runs.
  void singleShot(std::chrono::milliseconds duration, QObject *context, Timer::Callback callback);

 private:
  std::shared_ptr<TimerFactory *const> self_ = std::make_shared<TimerFactory *const>(this);
};

// Real Qt timers of the precise kind on the current thread's event loop.
class SystemTimerFactory final : public TimerFactory {
 public:
  std::unique_ptr<Timer> createTimer(TimerKind kind, Timer::Callback callback) override;
};

// The one system timer factory of the process.
TimerFactory &systemTimerFactory();

}  // namespace tavro
