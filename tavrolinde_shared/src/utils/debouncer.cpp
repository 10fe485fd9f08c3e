/*
 * Keeps one pending action and one timer, which is made on the first call and restarted by each
 * later one. fire and flushNow both empty the slot before they run the action, so an action that
 * calls back into call leaves its new request waiting.
 */
#include "tavrolinde_shared/src/utils/debouncer.h"

#include <exception>
#include <utility>

namespace tavro {

Debouncer::Debouncer(std::chrono::milliseconds delay, TimerFactory &timers, ErrorHandler onError)
    : delay_(delay), timers_(timers), onError_(std::move(onError)) {}

Debouncer::~Debouncer() = default;

void Debouncer::call(Action action) {
  pending_ = std::move(action);
  if (!timer_) timer_ = timers_.createTimer(TimerKind::SingleShot, [this] { fire(); });
  timer_->start(delay_);  // restarts a running wait
}

void Debouncer::fire() {
  Action action = std::exchange(pending_, {});
  // An empty function given to call ends the wait without a run.
  if (!action) return;
  try {
    action();
  } catch (const std::exception &error) {
    if (onError_) onError_(QString::fromUtf8(error.what()));
  } catch (...) {
    if (onError_) onError_(QStringLiteral("unknown error"));
  }
}

void Debouncer::flushNow() {
  Action action = std::exchange(pending_, {});
  if (timer_) timer_->stop();
  if (action) action();
}

void Debouncer::cancel() {
  pending_ = {};
  if (timer_) timer_->stop();
}

void Debouncer::dispose() {
  if (timer_) timer_->stop();
}

}  // namespace tavro
