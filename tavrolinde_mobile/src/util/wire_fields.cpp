/*
 * Reads JSON fields under two policies and writes text back as JSON. The wire readers pass absent
 * values through presentField and throw through wrongKind on a mismatch, while the loose readers
 * return none or 0 instead of throwing. readBodyRefusal likewise tolerates unexpected shapes,
 * because it reads answers that already report a failure.
 */
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace wire_fields_detail {

// Gives messages such as "count" is string, not a whole number. The value itself stays out of the
// text.
[[noreturn]] void wrongKind(std::string_view key, const char *expected, const Json &value) {
  throw WireFieldTypeError("\"" + std::string(key) + "\" is " + value.type_name() + ", not " + expected);
}

// Folds a missing key and a JSON null into one null pointer, so callers test the kind only of a
// real value.
const Json *presentField(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return nullptr;
  return value;
}

}  // namespace wire_fields_detail

std::optional<QString> wireText(const Json &object, std::string_view key) {
  const Json *value = wire_fields_detail::presentField(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) wire_fields_detail::wrongKind(key, "a text", *value);
  return readString(*value);
}

std::optional<bool> wireBool(const Json &object, std::string_view key) {
  const Json *value = wire_fields_detail::presentField(object, key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) wire_fields_detail::wrongKind(key, "a boolean", *value);
  return value->get<bool>();
}

std::optional<qint64> wireWholeNumber(const Json &object, std::string_view key) {
  const Json *value = wire_fields_detail::presentField(object, key);
  if (!value) return std::nullopt;
  // A text such as "5" is refused here, although looseWireInteger would read it as 5.
  const std::optional<qint64> number = value->is_number() ? readWholeNumber(*value) : std::nullopt;
  if (!number) wire_fields_detail::wrongKind(key, "a whole number", *value);
  return number;
}

void checkWireNumber(const Json &object, std::string_view key) {
  const Json *value = wire_fields_detail::presentField(object, key);
  if (value && !value->is_number()) wire_fields_detail::wrongKind(key, "a number", *value);
}

std::optional<qint64> parseDecimalInteger(const QString &text) {
  // A sign is skipped for the digit check only; toLongLong below gets the whole text. A lone "-"
  // has size 1 and is refused, as is an empty text.
  const qsizetype from = (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) ? 1 : 0;
  if (text.size() <= from || !isAllAsciiDigits(QStringView(text).mid(from))) return std::nullopt;
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 10);
  // Digits alone do not ensure a fit: "9223372036854775808" is one past the largest qint64 and
  // gives none.
  if (!ok) return std::nullopt;
  return value;
}

std::optional<qint64> looseWireInteger(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_number()) return readWholeNumber(*value);
  if (const std::optional<QString> text = readString(*value)) return parseDecimalInteger(*text);
  return std::nullopt;
}

std::optional<qint64> looseWireInteger(const Json &object, std::string_view key) {
  return looseWireInteger(findField(object, key));
}

// A genuine 0 and a refused value look alike here; a caller that must tell them apart needs
// looseWireInteger.
qint64 toEpochOrZero(const Json *value) { return looseWireInteger(value).value_or(0); }

qint64 toEpochOrZero(const Json &object, std::string_view key) { return looseWireInteger(object, key).value_or(0); }

// With an object under "error", the message is taken from inside it and the top level is not
// consulted. {"error":"expired","message":"Sign in"} takes the other branch and gives "expired"
// with "Sign in".
BodyRefusal readBodyRefusal(const Json &body) {
  BodyRefusal refusal{QStringLiteral("unknown"), std::nullopt};
  const Json *error = findField(body, "error");
  if (error && error->is_object()) {
    refusal.code = readString(*error, "code").value_or(refusal.code);
    refusal.message = readString(*error, "message");
  } else {
    if (error && error->is_string()) refusal.code = readString(*error).value_or(refusal.code);
    refusal.message = readString(body, "message");
  }
  return refusal;
}

Json jsonText(const QString &text) { return Json(utf8FromQString(wellFormedUtf16(text))); }

Json jsonText(const std::optional<QString> &text) { return text ? jsonText(*text) : Json(nullptr); }

}  // namespace tavro
