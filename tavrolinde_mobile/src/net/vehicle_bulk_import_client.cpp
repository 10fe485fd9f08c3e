#include "tavrolinde_mobile/src/net/vehicle_bulk_import_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>
#include <exception>

namespace tavro {

namespace vehicle_bulk_import_detail {

constexpr const char *kAlwaysKeys[] = {"branch_id", "vehicle_class", "vin_chassis", "reg_status", "condition_grade"};
constexpr const char *kTextKeys[] = {"product_id", "make",    "model",           "trim",        "registration_no",
                                     "engine_no",  "color",   "fuel_conversion", "emi_override"};
constexpr const char *kIntegerKeys[] = {"year_mfg",   "price_paisa",       "year_reg",
                                        "mileage_km", "floor_price_paisa", "acquisition_cost_paisa"};

QString cellOf(const VehicleBulkImportCells &row, const char *key) {
  const auto found = row.constFind(QString::fromLatin1(key));
  if (found == row.constEnd() || !found.value()) return {};
  return *found.value();
}

VehicleBulkImportError transientError(QString message) {
  return VehicleBulkImportError(VehicleBulkImportErrorKind::transient, std::move(message));
}

VehicleBulkImportError unknownError(QString message) {
  return VehicleBulkImportError(VehicleBulkImportErrorKind::unknown, std::move(message));
}

VehicleBulkImportError failureOf(const HttpFailure &failure) {
  switch (failure.kind) {
    case HttpFailureKind::cancelled: return transientError(QStringLiteral("Request cancelled"));
    case HttpFailureKind::timeout: return transientError(QStringLiteral("Request timed out"));
    default: break;
  }
  return transientError(failure.message.isEmpty() ? QStringLiteral("Network error") : failure.message);
}

// An answer outside 200–299, by its status and body.
VehicleBulkImportError refusalOf(const HttpResponse &response) {
  const std::optional<Json> body = jsonObjectBody(response);
  if (!body) return transientError(QStringLiteral("Server error (HTTP %1)").arg(response.status));
  const QString code = readString(*body, "error").value_or(QStringLiteral("unknown"));
  const QString message = readString(*body, "message").value_or(code);
  if (response.status == 401) return VehicleBulkImportError(VehicleBulkImportErrorKind::unauthorized, message);
  if (response.status < 500) return VehicleBulkImportError(VehicleBulkImportErrorKind::validation, message, code);
  return transientError(message);
}

VehicleBulkImportRowResult rowResultOf(const Json &object) {
  VehicleBulkImportRowResult row;
  row.index = readWholeNumber(object, "index").value_or(-1);
  row.ok = readBool(object, "ok") == true;
  row.id = readString(object, "id");
  row.duplicate = readBool(object, "duplicate") == true;
  row.error = readString(object, "error");
  row.message = readString(object, "message");
  return row;
}

Result<VehicleBulkImportSuccess, VehicleBulkImportError> readImportResult(const HttpResult &result) {
  if (result.isErr()) return Err(failureOf(result.error()));
  const HttpResponse &response = result.value();
  if (!isSuccessStatus(response.status)) return Err(refusalOf(response));
  const std::optional<Json> body = jsonObjectBody(response);
  const Json *data = body ? asObject(*body, "data") : nullptr;
  if (!body || readBool(*body, "ok") != true || !data) {
    return Err(unknownError(QStringLiteral("Unexpected response from server")));
  }
  VehicleBulkImportSuccess success;
  if (const Json *results = asArray(*data, "results")) {
    for (const Json &element : *results) {
      if (element.is_object()) success.results.append(rowResultOf(element));
    }
  }
  success.created = readWholeNumber(*data, "created").value_or(0);
  success.duplicates = readWholeNumber(*data, "duplicates").value_or(0);
  success.failed = readWholeNumber(*data, "failed").value_or(0);
  return Ok(std::move(success));
}

}  // namespace vehicle_bulk_import_detail

using namespace vehicle_bulk_import_detail;

Json coerceVehicleBulkImportRow(const VehicleBulkImportCells &row) {
  Json out = Json::object();
  for (const char *key : kAlwaysKeys) out[key] = jsonText(cellOf(row, key));
  const QString acquiredVia = cellOf(row, "acquired_via");
  out["acquired_via"] = acquiredVia.isEmpty() ? Json("existing_stock") : jsonText(acquiredVia);
  for (const char *key : kTextKeys) {
    const QString cell = cellOf(row, key);
    if (!cell.isEmpty()) out[key] = jsonText(cell);
  }
  for (const char *key : kIntegerKeys) {
    const QString cell = trimText(cellOf(row, key));
    if (cell.isEmpty()) continue;
    if (const std::optional<qint64> value = parseDecimalInteger(cell)) out[key] = *value;
  }
  const QString negotiable = trimText(cellOf(row, "negotiable")).toLower();
  if (!negotiable.isEmpty()) {
    out["negotiable"] = negotiable == QLatin1String("true") || negotiable == QLatin1String("1") ||
                        negotiable == QLatin1String("yes");
  }
  return out;
}

QString VehicleBulkImportError::typeName() const {
  switch (kind_) {
    case VehicleBulkImportErrorKind::validation: return QStringLiteral("VehicleBulkImportValidationError");
    case VehicleBulkImportErrorKind::unauthorized: return QStringLiteral("VehicleBulkImportUnauthorizedError");
    case VehicleBulkImportErrorKind::transient: return QStringLiteral("VehicleBulkImportTransientError");
    case VehicleBulkImportErrorKind::unknown: break;
  }
  return QStringLiteral("VehicleBulkImportUnknownError");
}

std::chrono::milliseconds VehicleBulkImportClient::timeoutFor(qsizetype rowCount) {
  return std::chrono::milliseconds(std::min<qint64>(30000 + 200 * qint64(rowCount), 120000));
}

QByteArray VehicleBulkImportClient::requestBody(const QList<Json> &rows) {
  // The same bytes as {"rows": [...]} dumped whole, written row by row where each stands: copying every row
  // into one document first cost about a third of the time of a large sheet.
  QByteArray body = QByteArrayLiteral("{\"rows\":[");
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (i > 0) body += ',';
    body += dumpJsonBytes(rows.at(i));
  }
  body += "]}";
  return body;
}

QCoro::Task<Result<VehicleBulkImportSuccess, VehicleBulkImportError>> VehicleBulkImportClient::submit(
    QList<Json> rows, std::shared_ptr<HttpCancelToken> cancel) {
  const std::shared_ptr<ApiClient> api = api_;
  std::optional<QString> unexpected;
  try {
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = QStringLiteral("/api/vehicles/bulk-import");
    request.headers.add("Content-Type", "application/json");
    request.body = requestBody(rows);
    request.sendTimeout = timeoutFor(rows.size());
    request.receiveTimeout = timeoutFor(rows.size());
    request.cancel = std::move(cancel);
    const HttpResult result = co_await api->send(std::move(request));
    co_return readImportResult(result);
  } catch (const std::exception &error) {
    unexpected = QString::fromUtf8(error.what());
  } catch (...) {
    unexpected = QStringLiteral("unknown error");
  }
  co_return Err(unknownError(QStringLiteral("Unexpected error: ") + *unexpected));
}

const Provider<std::shared_ptr<VehicleBulkImportClient>> vehicleBulkImportClientProvider{
    QStringLiteral("vehicleBulkImportClientProvider"), [](Ref &ref) -> std::shared_ptr<VehicleBulkImportClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<VehicleBulkImportClient>(std::move(api));
    }};

}  // namespace tavro
