// The state of a value that is produced asynchronously: still loading, arrived (data) or failed (error).
// While a provider reloads, its loading state keeps the value it had, so a screen can go on showing it.
#pragma once

#include <concepts>
#include <exception>
#include <optional>
#include <utility>

#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

template <class T>
class AsyncValue {
 public:
  static AsyncValue loading() { return AsyncValue(); }
  static AsyncValue data(T value) {
    AsyncValue result;
    result.value_.emplace(std::move(value));
    result.loading_ = false;
    return result;
  }
  static AsyncValue failure(std::exception_ptr error) {
    AsyncValue result;
    result.error_ = std::move(error);
    result.loading_ = false;
    return result;
  }

  // Loading again, keeping the value this one holds (if any); an error is not carried over.
  AsyncValue reloading() const {
    AsyncValue result;
    result.value_ = value_;
    return result;
  }

  bool isLoading() const { return loading_; }
  bool hasValue() const { return value_.has_value(); }
  bool hasError() const { return error_ != nullptr; }

  // The value: the arrived one, or while reloading the previous one. Without a value this rethrows the
  // error, or throws a StateError while nothing has arrived yet.
  const T &value() const {
    if (value_) return *value_;
    if (error_) std::rethrow_exception(error_);
    throw StateError("AsyncValue read while still loading");
  }

  // The error of a failed computation; null otherwise.
  std::exception_ptr error() const { return error_; }

  bool operator==(const AsyncValue &other) const requires std::equality_comparable<T> {
    return loading_ == other.loading_ && error_ == other.error_ && value_ == other.value_;
  }

 private:
  AsyncValue() = default;

  std::optional<T> value_;
  std::exception_ptr error_;
  bool loading_ = true;
};

}  // namespace tavro
