// The program's one JSON type and strict readers over it. A reader gives a value only when the JSON holds
// exactly that kind of value; otherwise it gives nothing. No reader throws.
//
// Integers and reals are told apart: 3 is an integer, 3.0 and 3.7 are reals. An integer reader takes only
// integer numbers within qint64; a real reader takes any number; the whole-number reader also truncates a
// real toward zero, for the rules that say so.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tavro {

// Keeps the order in which keys were inserted or parsed (payload and QR texts have a fixed key order).
using Json = nlohmann::ordered_json;

// --- Text ------------------------------------------------------------------------------------------------

// Empty on a syntax error, trailing content, invalid UTF-8, nesting deeper than kMaxJsonDepth
// (json_depth.h) or empty input.
std::optional<Json> parseJson(std::string_view utf8);
std::optional<Json> parseJson(const QByteArray &utf8);
std::optional<Json> parseJson(const QString &text);

// Compact text (no spaces), keys in their stored order. Invalid UTF-8 inside a string value becomes U+FFFD.
QString dumpJson(const Json &value);
QByteArray dumpJsonBytes(const Json &value);

// JSON strings are UTF-8 std::strings.
QString qStringFromUtf8(std::string_view utf8);
std::string utf8FromQString(const QString &text);

// --- Values ----------------------------------------------------------------------------------------------

std::optional<QString> readString(const Json &value);
// An integer number that fits qint64 (an unsigned integer above INT64_MAX is nothing). Never a real.
std::optional<qint64> readInt(const Json &value);
// Any number, as a double.
std::optional<double> readReal(const Json &value);
// An integer as readInt; a real truncated toward zero when it is finite and the result fits qint64.
std::optional<qint64> readWholeNumber(const Json &value);
std::optional<bool> readBool(const Json &value);
// The value itself when it is an object (or an array); null otherwise.
const Json *asObject(const Json &value);
const Json *asArray(const Json &value);

// --- Fields of an object ---------------------------------------------------------------------------------
// Reading a key of something that is not an object gives nothing.

// The field's value (which may be JSON null); null when the key is absent.
const Json *findField(const Json &object, std::string_view key);

// Plain field readers: absent, null and a value of another kind all give nothing.
std::optional<QString> readString(const Json &object, std::string_view key);
std::optional<qint64> readInt(const Json &object, std::string_view key);
std::optional<double> readReal(const Json &object, std::string_view key);
std::optional<qint64> readWholeNumber(const Json &object, std::string_view key);
std::optional<bool> readBool(const Json &object, std::string_view key);
const Json *asObject(const Json &object, std::string_view key);
const Json *asArray(const Json &object, std::string_view key);

// A nullable field as it stands: absent, null, a value, or present with a value of another kind (which a
// strict reader must not mistake for absent or null).
template <class T>
class JsonField {
 public:
  enum class Kind { Absent, Null, Value, WrongType };

  static JsonField absent() { return JsonField(Kind::Absent, std::nullopt); }
  static JsonField null() { return JsonField(Kind::Null, std::nullopt); }
  static JsonField wrongType() { return JsonField(Kind::WrongType, std::nullopt); }
  static JsonField of(T value) { return JsonField(Kind::Value, std::move(value)); }

  Kind kind() const { return kind_; }
  bool isAbsent() const { return kind_ == Kind::Absent; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool hasValue() const { return kind_ == Kind::Value; }
  bool isWrongType() const { return kind_ == Kind::WrongType; }

  // Throws std::bad_optional_access unless hasValue().
  const T &value() const { return value_.value(); }
  // The value, or nothing for the three other kinds.
  const std::optional<T> &asOptional() const { return value_; }

  bool operator==(const JsonField &other) const = default;

 private:
  JsonField(Kind kind, std::optional<T> value) : kind_(kind), value_(std::move(value)) {}

  Kind kind_;
  std::optional<T> value_;
};

template <class T>
using JsonValueReader = std::optional<T> (*)(const Json &);

// Reads a nullable field with one of the value readers above (readString, readInt, ...).
template <class T>
JsonField<T> readNullable(const Json &object, std::string_view key, JsonValueReader<T> reader) {
  const Json *field = findField(object, key);
  if (!field) return JsonField<T>::absent();
  if (field->is_null()) return JsonField<T>::null();
  std::optional<T> value = reader(*field);
  if (!value) return JsonField<T>::wrongType();
  return JsonField<T>::of(std::move(*value));
}

JsonField<QString> readNullableString(const Json &object, std::string_view key);
JsonField<qint64> readNullableInt(const Json &object, std::string_view key);
JsonField<double> readNullableReal(const Json &object, std::string_view key);
JsonField<qint64> readNullableWholeNumber(const Json &object, std::string_view key);
JsonField<bool> readNullableBool(const Json &object, std::string_view key);

}  // namespace tavro
