/*
 * Sends the rows of an import as one POST and sorts the outcome into a created count or a
 * ProductImportError. submit builds the request, gets a key for its content from the pending
 * intents, sends it, settles that content and passes the result to readImportAnswer. From there,
 * transport failures go to importFailureOf and refusals with a JSON object to importRefusalOf. The
 * pending intents are shared by the submits of one client, so a client built anew starts with
 * none.
 */
#include "tavrolinde_mobile/src/net/product_import_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <algorithm>
#include <exception>

namespace tavro {

namespace {

ProductImportError importTransient(QString message) {
  return ProductImportError(ProductImportErrorKind::transient, std::move(message));
}

// Each transport failure is transient; the kind only decides the text. The failure's own message
// is used for the remaining kinds, or "Network error" when it is empty.
ProductImportError importFailureOf(const HttpFailure &failure) {
  switch (failure.kind) {
    case HttpFailureKind::cancelled: return importTransient(QStringLiteral("Request cancelled"));
    case HttpFailureKind::timeout: return importTransient(QStringLiteral("Request timed out"));
    default: break;
  }
  return importTransient(failure.message.isEmpty() ? QStringLiteral("Network error") : failure.message);
}

// Expects an object body, which readImportAnswer checks first. 401 and statuses from 500 up return
// early without row details; any other refusal, such as 400 or 409, counts as validation and
// carries them.
ProductImportError importRefusalOf(int status, const Json &body) {
  const BodyRefusal refusal = readBodyRefusal(body);
  const QString message = refusal.message.value_or(refusal.code);
  if (status == 401) return ProductImportError(ProductImportErrorKind::unauthorized, message);
  if (status >= 500) return importTransient(message);
  ProductImportError refused(ProductImportErrorKind::validation, message);
  refused.error = refusal.code;
  if (const Json *details = asObject(body, "details")) {
    if (const Json *errors = asArray(*details, "errors")) {
      for (const Json &item : *errors) {
        if (!item.is_object()) continue;
        ImportRowError row;
        // Each part has its own fallback: {"index": 3} gives row 3 with the error "invalid" and
        // the message of the whole refusal.
        row.index = readWholeNumber(item, "index").value_or(-1);
        row.error = readString(item, "error").value_or(QStringLiteral("invalid"));
        row.message = readString(item, "message").value_or(message);
        refused.rowErrors.append(std::move(row));
      }
    }
    if (const Json *existing = asArray(*details, "existing")) {
      for (const Json &item : *existing) {
        if (std::optional<QString> text = readString(item)) refused.existing.append(*text);
      }
    }
  }
  return refused;
}

Result<ProductImportSuccess, ProductImportError> readImportAnswer(const HttpResult &result, qsizetype rowsSent) {
  if (result.isErr()) return Err(importFailureOf(result.error()));
  const HttpResponse &response = result.value();
  const std::optional<Json> body = decodeResponseJson(response);
  const bool accepted = response.status >= 200 && response.status <= 299;
  // A 2xx that is not our answer (a portal's page) is no server error: nothing says whether the import ran.
  if (!accepted && (!body || !body->is_object())) {
    // This comes before the status is examined, so a 401 without a JSON object is transient, not
    // unauthorized. A negative status is shown as 0.
    return Err(importTransient(QStringLiteral("Server error (HTTP %1)").arg(std::max(response.status, 0))));
  }
  if (!accepted) return Err(importRefusalOf(response.status, *body));
  const Json *data = body && body->is_object() ? asObject(*body, "data") : nullptr;
  // Success needs both an object "data" and an explicit true "ok"; any other 2xx answer is of the
  // unknown kind.
  if (!data || readBool(*body, "ok") != true) {
    return Err(ProductImportError(ProductImportErrorKind::unknown, QStringLiteral("Unexpected response from server")));
  }
  // Since the import creates every row or none, a success that names no count means all the rows
  // sent.
  return Ok(ProductImportSuccess{readWholeNumber(*data, "created").value_or(rowsSent)});
}

}  // namespace

QString ProductImportError::typeName() const {
  switch (kind_) {
    case ProductImportErrorKind::validation: return QStringLiteral("ProductImportValidationError");
    case ProductImportErrorKind::transient: return QStringLiteral("ProductImportTransientError");
    case ProductImportErrorKind::unauthorized: return QStringLiteral("ProductImportUnauthorizedError");
    case ProductImportErrorKind::unknown: break;
  }
  return QStringLiteral("ProductImportUnknownError");
}

std::chrono::milliseconds ProductImportClient::timeoutFor(qsizetype rowCount) {
  // 100 rows give 30000 + 5000 = 35000 ms; the cap is reached at 1800 rows, where 30000 + 90000 =
  // 120000.
  return std::chrono::milliseconds(std::min<qint64>(30000 + 50 * qint64(rowCount), 120000));
}

QCoro::Task<Result<ProductImportSuccess, ProductImportError>> ProductImportClient::submit(QList<Json> rows) {
  try {
    const qsizetype count = rows.size();
    Json body = Json::object();
    body["rows"] = Json::array();
    // Iterating a non-const QList detaches it first, so moving the rows out does not empty a copy
    // the caller still shares.
    for (Json &row : rows) body["rows"].push_back(std::move(row));
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = QStringLiteral("/api/products/import");
    request.headers.add("Content-Type", "application/json");
    request.body = dumpJsonBytes(body);
    request.sendTimeout = timeoutFor(count);
    request.receiveTimeout = timeoutFor(count);
    const std::shared_ptr<ApiClient> api = api_;
    // The same rows imported again after a lost answer are the same import.
    const std::shared_ptr<PendingIntents> intents = intents_;
    // Taken before the request is moved into the send, because the same content is needed again to
    // settle it.
    const QByteArray content = PendingIntents::contentOf(request);
    const HttpResult result = co_await api->sendBooking(std::move(request), intents->keyFor(content));
    // Settled before the answer is interpreted, so refusals and unreadable answers pass through
    // here too.
    intents->settle(content, PendingIntents::answered(result));
    co_return readImportAnswer(result, count);
  } catch (const std::exception &unexpected) {
    // Standard exceptions become an error result, so callers handle them like any other failed
    // import.
    co_return Err(ProductImportError(ProductImportErrorKind::unknown,
                                     QStringLiteral("Unexpected error: ") + QString::fromUtf8(unexpected.what())));
  }
}

const Provider<std::shared_ptr<ProductImportClient>> productImportClientProvider{
    QStringLiteral("productImportClientProvider"), [](Ref &ref) -> std::shared_ptr<ProductImportClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ProductImportClient>(std::move(api));
    }};

}  // namespace tavro
