// A wait that ends once, with one awaiter: finishing it resumes the awaiting coroutine on a later turn of
// the event loop, never inside the signal, timer or callback that finished it.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <utility>

namespace tavro {

struct OneShotWait {
  bool done = false;
  bool result = false;
  std::coroutine_handle<> waiter;

  void finish(bool value) {
    if (done) return;
    done = true;
    result = value;
    if (!waiter) return;
    const std::coroutine_handle<> handle = std::exchange(waiter, {});
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
  }
};

// co_await OneShotAwaiter{wait} gives the wait's result. (A named awaiter: g++ 12 mishandles a braced
// temporary inside co_await.)
struct OneShotAwaiter {
  std::shared_ptr<OneShotWait> wait;
  bool await_ready() const noexcept { return wait->done; }
  void await_suspend(std::coroutine_handle<> handle) noexcept { wait->waiter = handle; }
  bool await_resume() const noexcept { return wait->result; }
};

}  // namespace tavro
