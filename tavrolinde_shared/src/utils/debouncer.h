// Runs the last requested action once a fixed quiet period has passed since the last request: a burst of
// requests gives one run, carrying whatever the action reads when it runs.
#pragma once

#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace tavro {

class Debouncer {
 public:
  using Action = std::function<void()>;
  // Told of an exception thrown by an action run from the timer, so that it never leaves the timer callback.
  // Without a handler such an exception is dropped.
  using ErrorHandler = std::function<void(const QString &what)>;

  Debouncer(std::chrono::milliseconds delay, TimerFactory &timers, ErrorHandler onError = {});
  ~Debouncer();
  Debouncer(const Debouncer &) = delete;
  Debouncer &operator=(const Debouncer &) = delete;

  // (Re)starts the wait with this action; the last action given wins.
  void call(Action action);
  // Runs the waiting action at once, within this call, if there is one. An exception of the action reaches
  // the caller.
  void flushNow();
  // Drops the waiting action.
  void cancel();
  // Stops the timer. The waiting action stays: only a later flushNow runs it.
  void dispose();

  bool isPending() const { return static_cast<bool>(pending_); }
  std::chrono::milliseconds delay() const { return delay_; }

 private:
  void fire();

  std::chrono::milliseconds delay_;
  TimerFactory &timers_;
  ErrorHandler onError_;
  std::unique_ptr<Timer> timer_;
  Action pending_;
};

}  // namespace tavro
