// Running a task to its end from a plain test body.
#pragma once

#include "tests/support/event_loop.h"

#include <QTimer>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <type_traits>

namespace tavro::test {

namespace await_detail {

// QCoro::waitFor never returns when the awaited task ends in an exception (its helper coroutine never quits
// the nested loop), so the failure is caught inside this wrapper and rethrown by awaitTask.
template <class T>
QCoro::Task<std::optional<T>> catchingInto(QCoro::Task<T> task, std::exception_ptr *error) {
  try {
    T value = co_await std::move(task);
    co_return std::optional<T>(std::move(value));
  } catch (...) {
    *error = std::current_exception();
  }
  co_return std::nullopt;
}

inline QCoro::Task<void> catchingIntoVoid(QCoro::Task<void> task, std::exception_ptr *error) {
  try {
    co_await std::move(task);
  } catch (...) {
    *error = std::current_exception();
  }
}

// A task that never ends would hold its test until the whole run's time-out (25 minutes under ctest): past
// a bound far beyond any wait of the suite the process ends, and the crash report names the test.
class AwaitWatchdog {
 public:
  AwaitWatchdog() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      std::fprintf(stderr, "\n*** awaitTask: the task did not end within %d s\n", 10 * waitDeadlineMs() / 1000);
      std::abort();
    });
    timer_.start(10 * waitDeadlineMs());
  }

 private:
  QTimer timer_;
};

}  // namespace await_detail

// Runs the event loop until `task` ends; returns its value or rethrows its exception.
template <class T>
T awaitTask(QCoro::Task<T> task) {
  const await_detail::AwaitWatchdog watchdog;
  std::exception_ptr error;
  if constexpr (std::is_void_v<T>) {
    QCoro::waitFor(await_detail::catchingIntoVoid(std::move(task), &error));
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<T> result = QCoro::waitFor(await_detail::catchingInto(std::move(task), &error));
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
}

}  // namespace tavro::test
