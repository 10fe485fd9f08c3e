// Keeps work from running twice at once: holds an in-flight flag set for as long as the guard lives, and
// clears it on every way out (return, exception, the end of a coroutine that holds it across awaits).
//
//   auto guard = InFlightGuard::tryAcquire(draining_);
//   if (!guard) co_return 0;  // a run is already going
//
// The flag must outlive the guard: a coroutine that holds a guard on a member flag must not outlive the
// member's owner.
#pragma once

#include <optional>
#include <utility>

namespace tavro {

class InFlightGuard {
 public:
  // Empty when `flag` is already set; otherwise sets it and returns the guard that clears it.
  [[nodiscard]] static std::optional<InFlightGuard> tryAcquire(bool &flag) {
    if (flag) return std::nullopt;
    flag = true;
    return InFlightGuard(flag);
  }

  ~InFlightGuard() { release(); }

  InFlightGuard(const InFlightGuard &) = delete;
  InFlightGuard &operator=(const InFlightGuard &) = delete;

  // The moved-from guard no longer clears anything.
  InFlightGuard(InFlightGuard &&other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}
  InFlightGuard &operator=(InFlightGuard &&other) noexcept {
    if (this != &other) {
      release();
      flag_ = std::exchange(other.flag_, nullptr);
    }
    return *this;
  }

 private:
  explicit InFlightGuard(bool &flag) : flag_(&flag) {}

  void release() noexcept {
    if (flag_) *std::exchange(flag_, nullptr) = false;
  }

  bool *flag_;
};

}  // namespace tavro
