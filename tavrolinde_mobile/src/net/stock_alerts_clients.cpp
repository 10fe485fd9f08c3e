/*
 * Fetches catalogue and expiry alerts and dismisses expiry alerts, reporting failures as error
 * values of two separate families. The list calls go through getJson(), which delivers a decoded
 * body, and build rows with the fromJson() readers; a WireFieldTypeError from a reader is caught
 * there and fails the whole page. Dismissal instead receives the raw HTTP response, so
 * updateStatus() and decodeRow() judge status and body themselves. Catalogue alerts read numbers
 * and flags leniently through the alert helpers, whereas expiry rows use the stricter wire readers
 * throughout.
 */
#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"


namespace tavro {

namespace stock_alerts_detail {

// The server's code is carried over for validation errors alone. Kinds without a case of their own
// end up as network errors.
ExpiryAlertsError mapToExpiry(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      return ExpiryAlertsError(ExpiryAlertsErrorKind::validation, error.message(), error.code());
    case AuthApiErrorKind::server: return ExpiryAlertsError(ExpiryAlertsErrorKind::server, error.message());
    case AuthApiErrorKind::unauthorized:
      return ExpiryAlertsError(ExpiryAlertsErrorKind::unauthorized, error.message());
    default: return ExpiryAlertsError(ExpiryAlertsErrorKind::network, error.message());
  }
}

// A dismissal's answer body, success or refusal. An error status is a refusal whatever its body says of
// "ok": read as a row, a proxy's error object would report an alert dismissed that the server never saw.
ExpiryAlertsResult<ExpiryAlertRow> decodeRow(const std::optional<Json> &body, bool success) {
  // Checked before the status, so a body that is no JSON object gives a server error even for a
  // 2xx answer.
  if (!body || !body->is_object()) {
    return Err(ExpiryAlertsError(ExpiryAlertsErrorKind::server, QStringLiteral("Response was not JSON")));
  }
  // In a 2xx answer only an explicit false "ok" refuses; a missing "ok" lets the body be read as a
  // row. A refusal without a message shows its code as the message.
  if (!success || readBool(*body, "ok") == false) {
    const BodyRefusal refused = readBodyRefusal(*body);
    return Err(ExpiryAlertsError(ExpiryAlertsErrorKind::validation, refused.message.value_or(refused.code), refused.code));
  }
  const Json *data = asObject(*body, "data");
  try {
    // The row may sit under "data" or be the body itself, so both shapes are accepted.
    return Ok(ExpiryAlertRow::fromJson(data ? *data : *body));
  } catch (const WireFieldTypeError &bad) {
    return Err(ExpiryAlertsError(ExpiryAlertsErrorKind::server, unexpectedAnswerText(bad)));
  }
}

}  // namespace stock_alerts_detail

namespace sad = stock_alerts_detail;

// 12.9 gives 12 and the text "12" gives 12, while true, null, a list or an object gives none.
std::optional<qint64> alertIntegerOrNone(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_number()) return readWholeNumber(*value);
  if (value->is_string()) return parseDecimalInteger(*readString(*value));
  return std::nullopt;
}

// Zero stands both for a real 0 and for an unreadable value, so use alertIntegerOrNone() where the
// difference matters.
qint64 alertEpochOrZero(const Json *value) { return alertIntegerOrNone(value).value_or(0); }

// The number 2 is false, and so is the text "TRUE", because the comparison is exact and
// case-sensitive.
bool alertFlag(const Json *value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return readReal(*value) == 1.0;
  if (value->is_string()) {
    const QString text = *readString(*value);
    return text == QLatin1String("1") || text == QLatin1String("true");
  }
  return false;
}

QDateTime CatalogAlert::receivedAtDateTime() const { return QDateTime::fromSecsSinceEpoch(receivedAt, Qt::UTC); }

// Two kinds of bad input are treated differently. A missing id or kind gives none, which
// fetchAlerts() skips, while a text field of the wrong type throws and costs the whole page.
// Number and flag fields never cause a throw for their type: they fall back to none, 0 or false.
std::optional<CatalogAlert> CatalogAlert::fromJson(const Json &object) {
  const std::optional<QString> id = wireText(object, "id");
  const std::optional<QString> kind = wireText(object, "kind");
  if (!id || !kind) return std::nullopt;
  CatalogAlert alert;
  alert.id = *id;
  alert.rawKind = *kind;
  // A kind not listed here leaves the field at unknown and the alert is still kept; rawKind
  // preserves the server's word for it.
  if (*kind == QLatin1String("mrp_corrected")) alert.kind = CatalogAlertKind::mrpCorrected;
  else if (*kind == QLatin1String("recall")) alert.kind = CatalogAlertKind::recall;
  else if (*kind == QLatin1String("publish")) alert.kind = CatalogAlertKind::publish;
  alert.receivedAt = alertEpochOrZero(findField(object, "received_at"));
  alert.productId = wireText(object, "product_id");
  alert.productName = wireText(object, "product_name");
  alert.oldMrpMinor = alertIntegerOrNone(findField(object, "old_mrp_minor"));
  alert.newMrpMinor = alertIntegerOrNone(findField(object, "new_mrp_minor"));
  alert.oldSellingClamped = alertFlag(findField(object, "old_selling_clamped"));
  alert.catalogProductId = wireText(object, "catalog_product_id");
  alert.batchNo = wireText(object, "batch_no");
  alert.reason = wireText(object, "reason");
  alert.dgdaCircularNo = wireText(object, "dgda_circular_no");
  return alert;
}

QString CatalogAlertsError::typeName() const {
  return kind_ == CatalogAlertsErrorKind::unauthorized ? QStringLiteral("CatalogAlertsUnauthorizedError")
                                                       : QStringLiteral("CatalogAlertsRequestError");
}

QCoro::Task<Result<CatalogAlertsPage, CatalogAlertsError>> CatalogAlertsClient::fetchAlerts(
    std::optional<QString> kinds, int page) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QString::number(page)},
                   {QStringLiteral("limit"), QString::number(kPageSize)}};
  if (kinds && !kinds->isEmpty()) options.query.append({QStringLiteral("kinds"), *kinds});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/catalog-alerts"), std::move(options));
  if (answer.isErr()) {
    const AuthApiError &error = answer.error();
    co_return Err(CatalogAlertsError(
        error.isUnauthorized() ? CatalogAlertsErrorKind::unauthorized : CatalogAlertsErrorKind::request,
        error.message()));
  }
  const Json &body = answer.value();
  CatalogAlertsPage result;
  try {
    if (const Json *items = asArray(body, "items")) {
      for (const Json &element : *items) {
        // Elements that are not objects are passed over without failing the page.
        if (!element.is_object()) continue;
        if (std::optional<CatalogAlert> alert = CatalogAlert::fromJson(element)) result.items.append(*alert);
      }
    }
  } catch (const WireFieldTypeError &bad) {
    co_return Err(CatalogAlertsError(CatalogAlertsErrorKind::request, unexpectedAnswerText(bad)));
  }
  // Read outside the try block with the lenient helper, so a page or total of an odd type becomes
  // 0 instead of an error.
  const qint64 answeredPage = alertEpochOrZero(findField(body, "page"));
  // Zero means the server named no usable page, so the requested one is reported: asking for page
  // 3 and getting no "page" gives 3, while "page": "2" gives 2.
  result.page = answeredPage != 0 ? answeredPage : page;
  result.total = alertEpochOrZero(findField(body, "total"));
  co_return Ok(std::move(result));
}

const Provider<std::shared_ptr<CatalogAlertsClient>> catalogAlertsClientProvider{
    QStringLiteral("catalogAlertsClientProvider"), [](Ref &ref) -> std::shared_ptr<CatalogAlertsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<CatalogAlertsClient>(std::move(api));
    }};

// The expiry is raised from seconds to microseconds before subtracting, so both sides share a
// unit, and integer division drops the part day. An expiry 36 hours ahead gives 1, one 36 hours
// past gives -1, and less than 24 hours on either side gives 0.
qint64 ExpiryAlertRow::daysLeft(qint64 nowMicros) const {
  constexpr qint64 kDayMicros = 86'400'000'000LL;
  return (expiryDate * 1'000'000LL - nowMicros) / kDayMicros;
}

// Missing fields become empty texts or 0, so a row without an id is still returned, unlike a
// catalogue alert. A missing expiry date reads as the start of 1970, which daysLeft() counts as
// long past.
ExpiryAlertRow ExpiryAlertRow::fromJson(const Json &object) {
  ExpiryAlertRow row;
  row.id = wireText(object, "id").value_or(QString());
  row.expiryDate = wireWholeNumber(object, "expiry_date").value_or(0);
  row.name = wireText(object, "name").value_or(QString());
  row.nameBn = wireText(object, "name_bn").value_or(QString());
  row.genericName = wireText(object, "generic_name").value_or(QString());
  row.batchNo = wireText(object, "batch_no").value_or(QString());
  row.stockQty = wireWholeNumber(object, "stock_qty").value_or(0);
  // Derived from two fields of the alert; stockQty can't be shown correctly without it, since it
  // decides between whole units and thousandths.
  row.weighedUnit = weighedUnitFor(wireText(object, "sold_by"), wireText(object, "weight_uom"));
  return row;
}

QString ExpiryAlertsError::typeName() const {
  switch (kind_) {
    case ExpiryAlertsErrorKind::validation: return QStringLiteral("ExpiryAlertsValidationError");
    case ExpiryAlertsErrorKind::server: return QStringLiteral("ExpiryAlertsServerError");
    case ExpiryAlertsErrorKind::unauthorized: return QStringLiteral("ExpiryAlertsUnauthorizedError");
    case ExpiryAlertsErrorKind::missingWorkspace: return QStringLiteral("ExpiryAlertsMissingWorkspaceError");
    // Falls to the return after the switch, which serves as the default name too.
    case ExpiryAlertsErrorKind::network: break;
  }
  return QStringLiteral("ExpiryAlertsNetworkError");
}

// The page and limit are fixed, so any pending alerts beyond the first 50 are left out of the
// result.
QCoro::Task<ExpiryAlertsResult<ExpiryAlertsPage>> ExpiryAlertsClient::fetchAlerts() {
  ApiCallOptions options;
  options.query = {{QStringLiteral("status"), QStringLiteral("pending")},
                   {QStringLiteral("page"), QStringLiteral("1")},
                   {QStringLiteral("limit"), QStringLiteral("50")}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/expiry-alerts"), std::move(options));
  if (answer.isErr()) co_return Err(sad::mapToExpiry(answer.error()));
  ExpiryAlertsPage page;
  try {
    if (const Json *items = asArray(answer.value(), "items")) {
      for (const Json &element : *items) {
        if (element.is_object()) page.items.append(ExpiryAlertRow::fromJson(element));
      }
    }
  } catch (const WireFieldTypeError &bad) {
    co_return Err(ExpiryAlertsError(ExpiryAlertsErrorKind::server, unexpectedAnswerText(bad)));
  }
  co_return Ok(std::move(page));
}

QCoro::Task<ExpiryAlertsResult<ExpiryAlertRow>> ExpiryAlertsClient::updateStatus(QString alertId) {
  // The id becomes exactly one path segment: an id holding "/" or "?" must not reach another resource.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(alertId, QStringLiteral("alert id"));
  // An id that can't form a path segment ends here, before any request is sent, and is mapped like
  // a server refusal.
  if (segment.isErr()) co_return Err(sad::mapToExpiry(segment.error()));
  ApiRequest request;
  request.method = QByteArrayLiteral("PATCH");
  request.path = QStringLiteral("/api/expiry-alerts/") + segment.value();
  request.headers.add("Content-Type", "application/json");
  request.body = dumpJsonBytes(Json{{"status", "dismissed"}});
  // The result is the plain HTTP outcome: an error means that no response is available, while
  // statuses such as 404 arrive as a value and are sorted out below.
  const HttpResult result = co_await api_->sendBooking(std::move(request), IntentKey::fresh());
  if (result.isErr()) {
    const HttpFailure &failure = result.error();
    co_return Err(ExpiryAlertsError(ExpiryAlertsErrorKind::network,
                                    QStringLiteral("PATCH failed: ") + failure.message));
  }
  const HttpResponse &response = result.value();
  const bool success = response.status >= 200 && response.status < 300;
  // With no body there is nothing to explain the refusal, so the status number goes into a network
  // error. A 409 with a JSON object goes on to decodeRow() and becomes a validation error; a 502
  // with an HTML page becomes a server error there.
  if (!success && response.body.isEmpty()) {
    co_return Err(ExpiryAlertsError(ExpiryAlertsErrorKind::network,
                                    QStringLiteral("PATCH failed: HTTP ") + QString::number(response.status)));
  }
  co_return sad::decodeRow(decodeResponseJson(response), success);
}

const Provider<std::shared_ptr<ExpiryAlertsClient>> expiryAlertsClientProvider{
    QStringLiteral("expiryAlertsClientProvider"), [](Ref &ref) -> std::shared_ptr<ExpiryAlertsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The provider then holds null, so its users must test the pointer before calling the
      // client.
      if (!api) return nullptr;
      return std::make_shared<ExpiryAlertsClient>(std::move(api));
    }};

}  // namespace tavro
