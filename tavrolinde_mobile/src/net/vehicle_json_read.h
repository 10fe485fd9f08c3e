// What the vehicle clients share: the typed readers of their answers (vehicle_client.h describes the rules:
// a key holding another JSON type than its reader takes throws VehicleDecodeError; date-times are lenient),
// the reading of a JSON operation's result and the building of its query.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>

namespace tavro::vehicle_json {

[[noreturn]] void throwMalformed(std::string_view key, const char *expected);
// Text or null (absent), made well-formed UTF-16.
std::optional<QString> text(const Json &object, std::string_view key);
QString textOr(const Json &object, std::string_view key, const QString &fallback);
// Any JSON number, truncated toward zero.
std::optional<qint64> wholeNumber(const Json &object, std::string_view key);
bool flagOr(const Json &object, std::string_view key, bool fallback);
// A non-empty ISO-8601 text in local time (no offset: already local); anything else is absent.
std::optional<QDateTime> dateTime(const Json &object, std::string_view key);

// The object elements of a list key, each read by T::fromJson; other elements skipped, a key that holds no
// list an empty list.
template <class T>
QList<T> listOf(const Json &object, std::string_view key) {
  QList<T> items;
  const Json *list = asArray(object, key);
  if (!list) return items;
  for (const Json &element : *list) {
    if (element.is_object()) items.append(T::fromJson(element));
  }
  return items;
}

// The typed value of a JSON operation: the API client's failure mapped by `mapError`, a key of the wrong type
// an unknown failure with the reader's text.
template <class T, class Read>
Result<T, VehicleApiError> readVehicleAnswer(const ApiResult &answer, Read read,
                                             VehicleApiError (*mapError)(const AuthApiError &) =
                                                 &VehicleApiError::fromApiError) {
  if (answer.isErr()) return Err(mapError(answer.error()));
  try {
    return Ok(T(read(answer.value())));
  } catch (const VehicleDecodeError &malformed) {
    return Err(VehicleApiError(VehicleApiErrorKind::unknown, QString::fromUtf8(malformed.what())));
  }
}

// Appends `key` = `value` when the value is a non-empty text.
inline void addQueryText(ApiQuery &query, const char *key, const std::optional<QString> &value) {
  if (value && !value->isEmpty()) query.append({QString::fromLatin1(key), *value});
}

inline ApiCallOptions queryOptions(ApiQuery query) {
  ApiCallOptions options;
  options.query = std::move(query);
  return options;
}

}  // namespace tavro::vehicle_json
