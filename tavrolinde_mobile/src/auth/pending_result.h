// A result that some later event (a request on the loopback server, a timer) fills in once, awaited by one
// coroutine. The first completion wins; later ones change nothing. The awaiter resumes on the next turn
// of the event loop, never inside the handler that completed it.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace tavro {

template <class T>
class PendingResult {
 public:
  PendingResult() : state_(std::make_shared<State>()) {}

  bool isOpen() const { return !state_->value.has_value(); }

  // True when this call filled the result.
  bool complete(T value) const {
    if (state_->value) return false;
    state_->value = std::move(value);
    if (const std::coroutine_handle<> waiter = std::exchange(state_->waiter, {})) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
    return true;
  }

  struct State {
    std::optional<T> value;
    std::coroutine_handle<> waiter;
  };

  struct Awaiter {
    std::shared_ptr<typename PendingResult::State> state;
    bool await_ready() const noexcept { return state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
    T await_resume() const { return *state->value; }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tavro
