// Waiting for a task at most a given time on an injected timer: the answer is the task's value when it
// completes in time, else nothing. A task that fails counts as nothing too. A task that is still running
// when the time is up goes on by itself; its late value is dropped.
//
//   const std::optional<QString> link = co_await awaitWithin(resolve(), std::chrono::seconds(4), timers);
#pragma once

#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace tavro {

namespace timed_wait_detail {

template <class T>
struct Race {
  bool done = false;
  std::optional<T> value;
  std::coroutine_handle<> waiter;
  std::unique_ptr<Timer> timer;

  void finish(std::optional<T> answer) {
    if (done) return;
    done = true;
    value = std::move(answer);
    if (timer) timer->stop();
    if (!waiter) return;
    const std::coroutine_handle<> handle = std::exchange(waiter, {});
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
  }
};

template <class T>
struct RaceAwaiter {
  std::shared_ptr<Race<T>> race;
  bool await_ready() const noexcept { return race->done; }
  void await_suspend(std::coroutine_handle<> handle) noexcept { race->waiter = handle; }
  void await_resume() const noexcept {}
};

template <class T>
QCoro::Task<void> runInRace(std::shared_ptr<Race<T>> race, QCoro::Task<T> task) {
  try {
    T value = co_await std::move(task);
    race->finish(std::move(value));
  } catch (...) {
    race->finish(std::nullopt);
  }
}

}  // namespace timed_wait_detail

template <class T>
QCoro::Task<std::optional<T>> awaitWithin(QCoro::Task<T> task, std::chrono::microseconds limit, TimerFactory &timers) {
  using namespace timed_wait_detail;
  auto race = std::make_shared<Race<T>>();
  if (limit.count() <= 0) co_return std::nullopt;
  std::weak_ptr<Race<T>> weak = race;
  race->timer = timers.createTimer(TimerKind::SingleShot, [weak] {
    if (const auto shared = weak.lock()) shared->finish(std::nullopt);
  });
  race->timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(limit + std::chrono::microseconds(999)));
  // The runner frees its own frame when the task ends; its task object is not needed.
  [[maybe_unused]] auto runner = runInRace<T>(race, std::move(task));
  RaceAwaiter<T> finished{race};
  co_await finished;
  co_return std::move(race->value);
}

}  // namespace tavro
