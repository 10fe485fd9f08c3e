// Helpers for the provider tests: a wait that the test opens by hand (so each asynchronous computation
// resumes exactly when the test says) and a few turns of the event loop.
#pragma once

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/support/event_loop.h"

namespace tavro::state_test {

class ManualGate {
 public:
  struct Awaiter {
    ManualGate *gate;
    bool await_ready() const noexcept { return gate->opened_; }
    void await_suspend(std::coroutine_handle<> handle) { gate->waiting_.push_back(handle); }
    int await_resume() const {
      if (gate->error_) std::rethrow_exception(gate->error_);
      return gate->value_;
    }
  };
  Awaiter operator co_await() { return Awaiter{this}; }

  void open(int value) {
    value_ = value;
    release();
  }
  void fail(std::exception_ptr error) {
    error_ = std::move(error);
    release();
  }
  bool hasWaiter() const { return !waiting_.empty(); }

 private:
  void release() {
    opened_ = true;
    for (auto handle : std::exchange(waiting_, {})) handle.resume();
  }

  bool opened_ = false;
  int value_ = 0;
  std::exception_ptr error_;
  std::vector<std::coroutine_handle<>> waiting_;
};

// Enough turns for zero-delay timers and posted events to run.
inline void turnEventLoop() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

template <class T>
QCoro::Task<void> collectOutcome(QCoro::Task<T> &task, std::optional<T> *value, std::exception_ptr *error, bool *done) {
  try {
    value->emplace(co_await task);
  } catch (...) {
    *error = std::current_exception();
  }
  *done = true;
}

// The task's value, or its exception rethrown. (QCoro::waitFor never returns when the task throws.)
template <class T>
T awaitResult(QCoro::Task<T> &task) {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
  [[maybe_unused]] auto collecting = collectOutcome(task, &value, &error, &done);
  if (!test::processEventsUntil([&done] { return done; })) throw std::runtime_error("the task did not finish");
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

template <class T>
T awaitResult(QCoro::Task<T> &&task) {
  return awaitResult(task);
}

inline QCoro::Task<bool> completionOf(QCoro::Task<void> &task) {
  co_await task;
  co_return true;
}

// For a void task: returns once it finished, rethrowing its exception.
inline void awaitCompletion(QCoro::Task<void> &task) { awaitResult(completionOf(task)); }

}  // namespace tavro::state_test
