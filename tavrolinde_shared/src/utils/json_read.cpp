#include "tavrolinde_shared/src/utils/json_read.h"

#include "tavrolinde_shared/src/utils/json_depth.h"

#include <cmath>
#include <limits>

namespace tavro {

bool jsonDepthWithinLimit(std::string_view utf8) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character, a quote included, is part of the string
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::optional<Json> parseJson(std::string_view utf8) {
  // Checked before the parser builds a value that could not be copied or written out safely.
  if (!jsonDepthWithinLimit(utf8)) return std::nullopt;
  // The parser takes a NUL byte for the end of the input and would accept "{}\0anything". A NUL is never
  // part of a JSON text (inside a string it must be escaped), so the text is refused.
  if (utf8.find('\0') != std::string_view::npos) return std::nullopt;
  try {
    // Without exceptions the parser reports any error (syntax, ill-formed UTF-8 in a string, a lone
    // surrogate escape, a number out of range, trailing content) as a discarded value.
    Json parsed = Json::parse(utf8.begin(), utf8.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
  } catch (...) {
    // Only allocation failure is left; a reader still never throws.
    return std::nullopt;
  }
}

std::optional<Json> parseJson(const QByteArray &utf8) {
  return parseJson(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<Json> parseJson(const QString &text) { return parseJson(text.toUtf8()); }

namespace {

std::string dumpCompactJson(const Json &value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace

QString dumpJson(const Json &value) { return qStringFromUtf8(dumpCompactJson(value)); }

QByteArray dumpJsonBytes(const Json &value) { return QByteArray::fromStdString(dumpCompactJson(value)); }

QString qStringFromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string utf8FromQString(const QString &text) { return text.toStdString(); }

std::optional<QString> readString(const Json &value) {
  if (!value.is_string()) return std::nullopt;
  return qStringFromUtf8(value.get_ref<const Json::string_t &>());
}

std::optional<qint64> readInt(const Json &value) {
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<Json::number_unsigned_t>();
    if (unsignedValue > static_cast<Json::number_unsigned_t>(std::numeric_limits<qint64>::max())) {
      return std::nullopt;
    }
    return static_cast<qint64>(unsignedValue);
  }
  if (value.is_number_integer()) return static_cast<qint64>(value.get<Json::number_integer_t>());
  return std::nullopt;
}

std::optional<double> readReal(const Json &value) {
  if (value.is_number_unsigned()) return static_cast<double>(value.get<Json::number_unsigned_t>());
  if (value.is_number_integer()) return static_cast<double>(value.get<Json::number_integer_t>());
  if (value.is_number_float()) return value.get<Json::number_float_t>();
  return std::nullopt;
}

std::optional<qint64> readWholeNumber(const Json &value) {
  if (!value.is_number_float()) return readInt(value);
  const double truncated = std::trunc(value.get<Json::number_float_t>());
  // [-2^63, 2^63): both bounds are exact doubles, and every double in between converts without overflow.
  constexpr double kLowest = -9223372036854775808.0;
  constexpr double kPastHighest = 9223372036854775808.0;
  if (!std::isfinite(truncated) || truncated < kLowest || truncated >= kPastHighest) return std::nullopt;
  return static_cast<qint64>(truncated);
}

std::optional<bool> readBool(const Json &value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

const Json *asObject(const Json &value) { return value.is_object() ? &value : nullptr; }

const Json *asArray(const Json &value) { return value.is_array() ? &value : nullptr; }

const Json *findField(const Json &object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

namespace {

template <class T>
std::optional<T> readJsonFieldWith(const Json &object, std::string_view key, JsonValueReader<T> reader) {
  const Json *field = findField(object, key);
  if (!field) return std::nullopt;
  return reader(*field);
}

}  // namespace

std::optional<QString> readString(const Json &object, std::string_view key) {
  return readJsonFieldWith<QString>(object, key, readString);
}
std::optional<qint64> readInt(const Json &object, std::string_view key) {
  return readJsonFieldWith<qint64>(object, key, readInt);
}
std::optional<double> readReal(const Json &object, std::string_view key) {
  return readJsonFieldWith<double>(object, key, readReal);
}
std::optional<qint64> readWholeNumber(const Json &object, std::string_view key) {
  return readJsonFieldWith<qint64>(object, key, readWholeNumber);
}
std::optional<bool> readBool(const Json &object, std::string_view key) {
  return readJsonFieldWith<bool>(object, key, readBool);
}

const Json *asObject(const Json &object, std::string_view key) {
  const Json *field = findField(object, key);
  return field ? asObject(*field) : nullptr;
}

const Json *asArray(const Json &object, std::string_view key) {
  const Json *field = findField(object, key);
  return field ? asArray(*field) : nullptr;
}

JsonField<QString> readNullableString(const Json &object, std::string_view key) {
  return readNullable<QString>(object, key, readString);
}
JsonField<qint64> readNullableInt(const Json &object, std::string_view key) {
  return readNullable<qint64>(object, key, readInt);
}
JsonField<double> readNullableReal(const Json &object, std::string_view key) {
  return readNullable<double>(object, key, readReal);
}
JsonField<qint64> readNullableWholeNumber(const Json &object, std::string_view key) {
  return readNullable<qint64>(object, key, readWholeNumber);
}
JsonField<bool> readNullableBool(const Json &object, std::string_view key) {
  return readNullable<bool>(object, key, readBool);
}

}  // namespace tavro
