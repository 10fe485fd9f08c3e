// Running a task to its end from a plain test body.
#pragma once

#include "tests/support/event_loop.h"

#include <QEventLoop>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

namespace tavro::test {

namespace await_detail {

// Where a task run from a test body leaves its end: set by the task's one wrapper coroutine, read by the
// loop below. Only that wrapper is stamped out per value type (QCoro::waitFor made several coroutines each).
class Completion {
 public:
  // Runs the event loop (nested, as QCoro::waitFor did) until finish() was called. A task that never ends
  // would hold its test until the whole run's time-out (25 minutes under ctest): past a bound far beyond any
  // wait of the suite the process ends, and the crash report names the test.
  void wait() {
    if (done_) return;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      std::fprintf(stderr, "\n*** awaitTask: the task did not end within %d s\n", 10 * waitDeadlineMs() / 1000);
      std::abort();
    });
    watchdog.start(10 * waitDeadlineMs());
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }
  void finish() {
    done_ = true;
    if (loop_) loop_->quit();
  }

  std::exception_ptr error;

 private:
  bool done_ = false;
  QEventLoop *loop_ = nullptr;
};

// The value a task leaves: void tasks leave none.
template <class T>
using Slot = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
QCoro::Task<void> collectInto(QCoro::Task<T> task, Completion *completion, std::optional<Slot<T>> *value) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
    } else {
      value->emplace(co_await std::move(task));
    }
  } catch (...) {
    completion->error = std::current_exception();
  }
  completion->finish();
}

}  // namespace await_detail

// Runs the event loop until `task` ends; returns its value or rethrows its exception.
template <class T>
T awaitTask(QCoro::Task<T> task) {
  await_detail::Completion completion;
  std::optional<await_detail::Slot<T>> value;
  [[maybe_unused]] QCoro::Task<void> collecting = await_detail::collectInto(std::move(task), &completion, &value);
  completion.wait();
  if (completion.error) std::rethrow_exception(completion.error);
  if constexpr (!std::is_void_v<T>) return std::move(*value);
}

}  // namespace tavro::test
