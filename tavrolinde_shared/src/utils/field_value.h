// A value that may be left out, given as none, or given: the three states of a sparse edit, where "left
// out" keeps what is stored and "none" clears it.
//
//   FieldValue<QString> color;                    // left out: the key is not sent, the field stays
//   FieldValue<QString> color = fieldClear;       // none: sent as null, the field is cleared
//   FieldValue<QString> color = QStringLiteral("Blue");
#pragma once

#include <optional>
#include <utility>

namespace tavro {

struct FieldKeep {};
struct FieldClear {};
inline constexpr FieldKeep fieldKeep{};
inline constexpr FieldClear fieldClear{};

template <class T>
class FieldValue {
 public:
  FieldValue() = default;
  FieldValue(FieldKeep) {}
  FieldValue(FieldClear) : present_(true) {}
  FieldValue(T value) : present_(true), value_(std::move(value)) {}
  // Given, possibly as none.
  static FieldValue given(std::optional<T> value) {
    FieldValue out(fieldClear);
    out.value_ = std::move(value);
    return out;
  }

  bool isPresent() const { return present_; }
  // The given value; none when left out or given as none.
  const std::optional<T> &value() const { return value_; }
  // The given value, or `current` when left out.
  std::optional<T> applyTo(const std::optional<T> &current) const { return present_ ? value_ : current; }

  bool operator==(const FieldValue &) const = default;

 private:
  bool present_ = false;
  std::optional<T> value_;
};

}  // namespace tavro
