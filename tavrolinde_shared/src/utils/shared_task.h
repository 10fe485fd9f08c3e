// A shared pending result for single-flight work (several awaiters, one run).
//
// A QCoro::Task has a single awaiter, so work that several callers may ask for at once (a token refresh,
// a drain, a catalog sync) goes through a SharedTask instead:
//
//   SharedTask<bool> refresh_;
//   QCoro::Task<bool> refreshTokens() { return refresh_.run([this] { return rotateTokens(); }); }
//
// run() starts `start()` when no run is pending; every call made while it is pending awaits that same run
// and receives a copy of its value, or the same exception rethrown. Once a run ends, the next call starts
// a new one: the pending slot is cleared before any awaiter resumes, so an awaiter may start the next run
// straight from its continuation (the other awaiters of the ended run still get the ended run's result).
//
// Destroying the SharedTask while a run is pending does not stop the run (a coroutine cannot be cancelled):
// the run goes on, its awaiters still resume with its result, and the destroyed object is never touched.
// The work itself must therefore not rely on anything that dies with the SharedTask's owner.
// `start` is kept alive until its task ends (a capturing coroutine lambda is safe). It must not await the
// same SharedTask: that run would wait for itself.
#pragma once

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tavro {

namespace shared_task_detail {

template <class T>
struct PendingRun {
  bool finished = false;
  std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;
  std::exception_ptr error;
  std::vector<std::coroutine_handle<>> waiters;
};

template <class T>
struct RunSlot {
  std::shared_ptr<PendingRun<T>> pending;
};

template <class T>
class PendingRunAwaiter {
 public:
  explicit PendingRunAwaiter(PendingRun<T> &run) : run_(run) {}
  bool await_ready() const noexcept { return run_.finished; }
  void await_suspend(std::coroutine_handle<> awaiting) { run_.waiters.push_back(awaiting); }
  void await_resume() const noexcept {}

 private:
  PendingRun<T> &run_;
};

// Runs the work once, records its outcome, frees the slot and then wakes every awaiter.
template <class T>
QCoro::Task<void> driveSharedRun(std::shared_ptr<PendingRun<T>> run, std::weak_ptr<RunSlot<T>> slot,
                                 std::function<QCoro::Task<T>()> start) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await start();
    } else {
      run->value.emplace(co_await start());
    }
  } catch (...) {
    run->error = std::current_exception();
  }
  run->finished = true;
  if (const auto owner = slot.lock(); owner && owner->pending == run) owner->pending.reset();
  const auto waiters = std::exchange(run->waiters, {});
  for (const auto awaiting : waiters) awaiting.resume();
}

}  // namespace shared_task_detail

template <class T>
class SharedTask {
 public:
  SharedTask() = default;
  SharedTask(const SharedTask &) = delete;
  SharedTask &operator=(const SharedTask &) = delete;
  // Moving hands the pending run (if any) to the new object; the moved-from one starts afresh.
  SharedTask(SharedTask &&) noexcept = default;
  SharedTask &operator=(SharedTask &&) noexcept = default;

  QCoro::Task<T> run(std::function<QCoro::Task<T>()> start) {
    if (!slot_) slot_ = std::make_shared<shared_task_detail::RunSlot<T>>();
    std::shared_ptr<shared_task_detail::PendingRun<T>> current = slot_->pending;
    if (!current) {
      current = std::make_shared<shared_task_detail::PendingRun<T>>();
      slot_->pending = current;
      // The driver frees its own frame when it ends; its task object is not needed.
      [[maybe_unused]] auto driver = shared_task_detail::driveSharedRun<T>(current, slot_, std::move(start));
    }
    // `this` may be gone once suspended: only `current` is used from here on.
    co_await shared_task_detail::PendingRunAwaiter<T>(*current);
    if (current->error) std::rethrow_exception(current->error);
    if constexpr (std::is_void_v<T>) {
      co_return;
    } else {
      // A copy for each awaiter: QCoro's return_value moves even from an lvalue, which would empty the
      // shared value for every awaiter after the first.
      co_return T(*current->value);
    }
  }

  bool isPending() const { return slot_ && slot_->pending; }

 private:
  std::shared_ptr<shared_task_detail::RunSlot<T>> slot_ = std::make_shared<shared_task_detail::RunSlot<T>>();
};

}  // namespace tavro
