// Outcomes of operations that can fail in an expected way: `Ok` with the value or `Err` with a typed error.
// Exceptions are kept for programming faults.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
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

  Result(Ok<T> ok) : ok_(std::move(ok)), isOk_(true) {}
  Result(Err<E> err) : err_(std::move(err)), isOk_(false) {}

  // An `Ok` or `Err` of a convertible type converts (Ok{3} into a result of qint64, say).
  template <class U>
    requires(!std::is_void_v<T> && !std::is_same_v<U, T> && std::is_convertible_v<U, T>)
  Result(Ok<U> ok) : ok_(T(std::move(ok.value))), isOk_(true) {}
  template <class F>
    requires(!std::is_same_v<F, E> && std::is_convertible_v<F, E>)
  Result(Err<F> err) : err_(E(std::move(err.error))), isOk_(false) {}

  Result(const Result &other)
    requires(std::is_copy_constructible_v<T> || std::is_void_v<T>) && std::is_copy_constructible_v<E>
      : isOk_(other.isOk_) {
    if (isOk_) ::new (&ok_) Ok<T>(other.ok_);
    else ::new (&err_) Err<E>(other.err_);
  }
  Result(Result &&other) noexcept(kNothrowMove) : isOk_(other.isOk_) { takeFrom(other); }
  Result &operator=(const Result &other)
    requires(std::is_copy_constructible_v<T> || std::is_void_v<T>) && std::is_copy_constructible_v<E>
  {
    if (this != &other) *this = Result(other);
    return *this;
  }
  Result &operator=(Result &&other) noexcept(kNothrowMove) {
    if (this == &other) return *this;
    if (isOk_ && other.isOk_) {
      ok_ = std::move(other.ok_);
    } else if (!isOk_ && !other.isOk_) {
      err_ = std::move(other.err_);
    } else {
      // From one outcome to the other the old one is gone before the new one is made: a move that threw
      // in between would leave neither, so it ends the program instead (no type the program keeps in a
      // result throws on a move).
      [&]() noexcept {
        destroy();
        isOk_ = other.isOk_;
        takeFrom(other);
      }();
    }
    return *this;
  }
  ~Result() { destroy(); }

  bool isOk() const { return isOk_; }
  bool isErr() const { return !isOk_; }
  explicit operator bool() const { return isOk(); }

  const Ok<T> &asOk() const {
    if (!isOk()) throw BadResultAccess("result is an Err, read as Ok");
    return ok_;
  }
  const Err<E> &asErr() const {
    if (!isErr()) throw BadResultAccess("result is an Ok, read as Err");
    return err_;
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
    return ok_.value;
  }
  template <class U = T>
    requires(!std::is_void_v<U>)
  U valueOr(U fallback) const {
    return isOk() ? ok_.value : std::move(fallback);
  }

  const E &error() const { return asErr().error; }

  // Equal when the other is the same outcome with the same type arguments and an equal carried field.
  template <class T2, class E2>
  bool operator==(const Result<T2, E2> &other) const {
    if constexpr (!std::is_same_v<T, T2> || !std::is_same_v<E, E2>) {
      return false;
    } else {
      return isOk_ == other.isOk_ && (isOk_ ? ok_ == other.ok_ : err_ == other.err_);
    }
  }
  template <class U>
  bool operator==(const Ok<U> &ok) const {
    if constexpr (!std::is_same_v<T, U>) return false;
    else return isOk() && ok_ == ok;
  }
  template <class F>
  bool operator==(const Err<F> &err) const {
    if constexpr (!std::is_same_v<E, F>) return false;
    else return isErr() && err_ == err;
  }

  std::size_t hash() const
    requires(!std::is_void_v<T>)
  {
    return isOk() ? std::hash<T>{}(ok_.value) : std::hash<E>{}(err_.error);
  }

 private:
  template <class, class>
  friend class Result;

  static constexpr bool kNothrowMove =
      std::is_nothrow_move_constructible_v<Ok<T>> && std::is_nothrow_move_constructible_v<Err<E>>;

  // Makes this result's outcome (isOk_ already set to other's) from other's.
  void takeFrom(Result &other) noexcept(kNothrowMove) {
    if (isOk_) ::new (&ok_) Ok<T>(std::move(other.ok_));
    else ::new (&err_) Err<E>(std::move(other.err_));
  }
  void destroy() {
    if (isOk_) ok_.~Ok<T>();
    else err_.~Err<E>();
  }

  // The two outcomes held by hand rather than in a std::variant: the variant's copy, move, compare and
  // visit machinery was stamped out for every result type in every file that names one, a large share of
  // what each compile spent generating code, for a choice between two that one flag tells.
  union {
    Ok<T> ok_;
    Err<E> err_;
  };
  bool isOk_;
};

}  // namespace tavro
