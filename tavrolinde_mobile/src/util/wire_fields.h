// Typed reads of the account clients' answers, where a field of the wrong kind is a fault of the answer
// rather than an absent value. JSON null and a missing key both read as absent; a value of another kind
// throws WireFieldTypeError, which each client turns into its own "unexpected answer" error.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string_view>

namespace tavro {

class WireFieldTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::optional<QString> wireText(const Json &object, std::string_view key);
std::optional<bool> wireBool(const Json &object, std::string_view key);
// Any JSON number, cut toward zero (a real that does not fit gives a type error too).
std::optional<qint64> wireWholeNumber(const Json &object, std::string_view key);
// A number is only checked for its kind.
void checkWireNumber(const Json &object, std::string_view key);

// A JSON integer as it is, a real cut toward zero, a text read as a decimal integer exactly as it stands
// (an optional sign and ASCII digits, no spaces); anything else none.
std::optional<qint64> looseWireInteger(const Json *value);
std::optional<qint64> looseWireInteger(const Json &object, std::string_view key);
// The same reading with 0 for everything it refuses (an absent key included): the counts, amounts and
// times of the storefront, courier and analytics answers.
qint64 toEpochOrZero(const Json *value);
qint64 toEpochOrZero(const Json &object, std::string_view key);

// An optional sign and ASCII digits, within qint64; none for anything else (spaces included).
std::optional<qint64> parseDecimalInteger(const QString &text);

// The code and message of a refusal body: "error" as an object with "code" and "message", or as the code
// itself with the message beside it at the top. The code is "unknown" when the body names none.
struct BodyRefusal {
  QString code;
  std::optional<QString> message;
};
BodyRefusal readBodyRefusal(const Json &body);

// A text as a JSON string, made well formed first (an unpaired surrogate would not survive UTF-8).
Json jsonText(const QString &text);
// None as null.
Json jsonText(const std::optional<QString> &text);

}  // namespace tavro
