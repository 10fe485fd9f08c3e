// Outcomes of operations that can fail in an expected way: `Ok` with the value or `Err` with a typed error.
// Exceptions are kept for programming faults.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace tavro {

// Real constructors rather than aggregates, so that `Ok(x)` also builds where parenthesised aggregate
// initialisation is not available (clang 14, used for the fuzzers).
template <class T>
struct Ok {
  Ok(T v) : value(std::move(v)) {}
  T value;
  bool operator==(const Ok &other) const { return value == other.value; }
};

// A void result carries nothing; two of them are equal.
template <>
struct Ok<void> {
  bool operator==(const Ok &) const { return true; }
};

Ok() -> Ok<void>;
template <class T>
Ok(T) -> Ok<T>;

template <class E>
struct Err {
  Err(E e) : error(std::move(e)) {}
  E error;
  bool operator==(const Err &other) const { return error == other.error; }
};

template <class E>
Err(E) -> Err<E>;

// Raised when a result is read as the outcome it is not: always a programming fault.
class BadResultAccess : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T, class E>
class [[nodiscard]] Result {
 public:
  using ValueType = T;
  using ErrorType = E;

  Result(Ok<T> ok) : v_(std::in_place_index<0>, std::move(ok)) {}
  Result(Err<E> err) : v_(std::in_place_index<1>, std::move(err)) {}

  // An `Ok` or `Err` of a convertible type converts (Ok{3} into a result of qint64, say).
  template <class U>
    requires(!std::is_void_v<T> && !std::is_same_v<U, T> && std::is_convertible_v<U, T>)
  Result(Ok<U> ok) : v_(std::in_place_index<0>, Ok<T>{T(std::move(ok.value))}) {}
  template <class F>
    requires(!std::is_same_v<F, E> && std::is_convertible_v<F, E>)
  Result(Err<F> err) : v_(std::in_place_index<1>, Err<E>{E(std::move(err.error))}) {}

  bool isOk() const { return v_.index() == 0; }
  bool isErr() const { return v_.index() == 1; }
  explicit operator bool() const { return isOk(); }

  const Ok<T> &asOk() const {
    if (!isOk()) throw BadResultAccess("result is an Err, read as Ok");
    return std::get<0>(v_);
  }
  const Err<E> &asErr() const {
    if (!isErr()) throw BadResultAccess("result is an Ok, read as Err");
    return std::get<1>(v_);
  }

  template <class U = T>
    requires(!std::is_void_v<U>)
  const U &value() const {
    return asOk().value;
  }
  template <class U = T>
    requires(!std::is_void_v<U>)
  U &value() {
    if (!isOk()) throw BadResultAccess("result is an Err, read as Ok");
    return std::get<0>(v_).value;
  }
  template <class U = T>
    requires(!std::is_void_v<U>)
  U valueOr(U fallback) const {
    return isOk() ? std::get<0>(v_).value : std::move(fallback);
  }

  const E &error() const { return asErr().error; }

  // Equal when the other is the same outcome with the same type arguments and an equal carried field.
  template <class T2, class E2>
  bool operator==(const Result<T2, E2> &other) const {
    if constexpr (!std::is_same_v<T, T2> || !std::is_same_v<E, E2>) {
      return false;
    } else {
      return v_ == other.v_;
    }
  }
  template <class U>
  bool operator==(const Ok<U> &ok) const {
    if constexpr (!std::is_same_v<T, U>) return false;
    else return isOk() && std::get<0>(v_) == ok;
  }
  template <class F>
  bool operator==(const Err<F> &err) const {
    if constexpr (!std::is_same_v<E, F>) return false;
    else return isErr() && std::get<1>(v_) == err;
  }

  std::size_t hash() const
    requires(!std::is_void_v<T>)
  {
    return isOk() ? std::hash<T>{}(std::get<0>(v_).value) : std::hash<E>{}(std::get<1>(v_).error);
  }

 private:
  template <class, class>
  friend class Result;
  std::variant<Ok<T>, Err<E>> v_;
};

}  // namespace tavro
