/*
 * Sends batch creation, flag changes and quantity adjustments to the API and turns each answer
 * into a typed result or a BatchesError. Create and adjust get an ApiResult, whose failures pass
 * through mapAuthErrorToBatches; the flag change gets the raw HTTP response, which decode judges
 * by status and body. Both routes sort refusal codes in the same helper, so a code means the same
 * kind of error whichever call met it. A field of the wrong type is caught inside each call and
 * comes back as a server error. The demo batches stand apart: they are built from a static table
 * and a given time, without any request.
 */
#include "tavrolinde_mobile/src/net/batches_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <QDateTime>

namespace tavro {

namespace batches_client_detail {

// Accepts a row either under "data" or as the body itself. The result refers into `body`, so the
// caller must keep that value alive while reading the row.
const Json &unwrap(const Json &body) {
  const Json *data = asObject(body, "data");
  return data ? *data : body;
}

// The status is a fixed 200 because this is used only after an answer has passed as a success and
// then one of its fields could not be read.
BatchesError unexpected(const WireFieldTypeError &bad) {
  return BatchesError(BatchesErrorKind::server, unexpectedAnswerText(bad), {}, 200);
}

// The code is dropped for "not_found", as BatchesError::code() gives one for validation errors
// only. Every other code, an empty one included, becomes a validation error.
BatchesError refusal(const QString &code, const QString &message) {
  if (code == QLatin1String("not_found")) return BatchesError(BatchesErrorKind::notFound, message);
  return BatchesError(BatchesErrorKind::validation, message, code);
}

// The flag change's answer body, success or refusal. An error status is a refusal whatever its body says of
// "ok": read as a row, a proxy's error object would report a flag set that the server never saw.
BatchesResult<BatchRow> decode(const std::optional<Json> &body, bool success) {
  // The 500 is set here, not taken from the response, whose status this function is not given: a
  // non-JSON page sent with a 502 is reported as 500 too.
  if (!body || !body->is_object()) {
    return Err(BatchesError(BatchesErrorKind::server, QStringLiteral("Response was not JSON"), {}, 500));
  }
  if (!success || readBool(*body, "ok") == false) {
    const BodyRefusal refused = readBodyRefusal(*body);
    // A refusal without a message shows its code instead.
    return Err(refusal(refused.code, refused.message.value_or(refused.code)));
  }
  try {
    return Ok(BatchRow::fromJson(unwrap(*body)));
  } catch (const WireFieldTypeError &bad) {
    return Err(unexpected(bad));
  }
}

struct DemoBatch {
  const char *batchNo;
  qint64 quantity;
  // Counted from the day the records are built for; a negative number is a batch already expired.
  int daysToExpiry;
  const char *flag;  // "is_recalled", "is_sample", "is_cold_chain_broken" or null
};

// A product listed with no batches yields an empty list, which differs from a product that is not
// in the table.
struct DemoProductBatches {
  const char *productId;
  QList<DemoBatch> batches;
};

// The demo inventory page's seven medicines, in that page's order.
const QList<DemoProductBatches> &demoBatchTable() {
  static const QList<DemoProductBatches> table = {
      {"prd_demo_napa", {{"NAPA-2025-A11", 280, 420, nullptr}, {"NAPA-2025-B07", 200, 95, nullptr}}},
      {"prd_demo_seclo", {{"SECLO-2025-C03", 120, 18, nullptr}, {"SECLO-2026-A02", 90, 540, nullptr}}},
      {"prd_demo_azith", {{"AZICIN-2025-D14", 16, 4, nullptr}, {"AZICIN-2025-R01", 80, 280, "is_recalled"}}},
      {"prd_demo_montel", {{"MONTELO-2025-S05", 60, 210, "is_sample"}}},
      {"prd_demo_fexo", {{"FEXOFAST-2025-K09", 144, 365, "is_cold_chain_broken"}}},
      {"prd_demo_metfor", {{"METFORAL-2024-X02", 8, -3, nullptr}}},
      {"prd_demo_ors", {}},
  };
  return table;
}

}  // namespace batches_client_detail

namespace bcd = batches_client_detail;

QString BatchesError::typeName() const {
  switch (kind_) {
    case BatchesErrorKind::unauthorized: return QStringLiteral("BatchesUnauthorizedError");
    case BatchesErrorKind::notFound: return QStringLiteral("BatchesNotFoundError");
    case BatchesErrorKind::validation: return QStringLiteral("BatchesValidationError");
    case BatchesErrorKind::server: return QStringLiteral("BatchesServerError");
    // Leaves the switch for the return below, which also covers a kind that has no case of its
    // own.
    case BatchesErrorKind::network: break;
  }
  return QStringLiteral("BatchesNetworkError");
}

BatchesError mapAuthErrorToBatches(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::unauthorized: return BatchesError(BatchesErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::validation:
      // Goes through the shared sorting, so a "not_found" that arrives as a validation error still
      // ends up as notFound. A missing code is passed on as "unknown".
      return bcd::refusal(error.code().value_or(QStringLiteral("unknown")), error.message());
    case AuthApiErrorKind::server:
      return BatchesError(BatchesErrorKind::server, error.message(), {}, error.status());
    default: return BatchesError(BatchesErrorKind::network, error.message());
  }
}

bool batchFlag(const Json *value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  // An integer that readWholeNumber cannot give counts as 1, hence as true: it is certainly not 0.
  if (value->is_number_integer()) return readWholeNumber(*value).value_or(1) != 0;
  if (value->is_number()) {
    const double number = *readReal(*value);
    // Tests the whole part without converting to an integer, which could overflow: 0.5 and -0.9
    // are false, 1.0 and -1.5 are true.
    return number >= 1.0 || number <= -1.0;
  }
  if (value->is_string()) {
    const QString text = *readString(*value);
    // The comparison is exact, so "TRUE" and "yes" are false.
    return text == QLatin1String("true") || text == QLatin1String("1");
  }
  return false;
}

// The fields from the request id down are left out when they have nothing to say, while the ones
// above are sent even when 0 or empty. A retail figure of 0 in mrpMinor is therefore omitted, but
// a cost of 0 is sent.
Json BatchCreateBody::toJson() const {
  Json body = Json::object();
  body["product_id"] = utf8FromQString(productId);
  body["batch_no"] = utf8FromQString(batchNo);
  body["expiry_date"] = expiryDate;
  body["stock_qty"] = stockQty;
  body["cost_minor"] = costMinor;
  body["is_sample"] = isSample;
  if (!clientRequestId.isEmpty()) body["client_request_id"] = utf8FromQString(clientRequestId);
  if (mrpMinor && *mrpMinor > 0) body["mrp_minor"] = *mrpMinor;
  if (branchId && !branchId->isEmpty()) body["branch_id"] = utf8FromQString(*branchId);
  if (supplierId && !supplierId->isEmpty()) body["supplier_id"] = utf8FromQString(*supplierId);
  return body;
}

BatchRow BatchRow::fromJson(const Json &object) {
  BatchRow row;
  row.id = wireText(object, "id").value_or(QString());
  row.productId = wireText(object, "product_id").value_or(QString());
  row.batchNo = wireText(object, "batch_no").value_or(QString());
  row.expiryDate = wireWholeNumber(object, "expiry_date").value_or(0);
  // Read before "stock_qty" is looked at, so a value of the wrong kind here throws even when
  // "stock_qty" is present. It serves only when "stock_qty" is absent: 0 beside a "qty_on_hand" of
  // 12 gives 0.
  const std::optional<qint64> onHand = wireWholeNumber(object, "qty_on_hand");
  row.stockQty = wireWholeNumber(object, "stock_qty").value_or(onHand.value_or(0));
  row.isRecalled = batchFlag(findField(object, "is_recalled"));
  row.isSample = batchFlag(findField(object, "is_sample"));
  return row;
}

AdjustBatchResult AdjustBatchResult::fromJson(const Json &object) {
  AdjustBatchResult result;
  result.id = wireText(object, "id").value_or(QString());
  result.stockQty = wireWholeNumber(object, "stock_qty").value_or(0);
  result.qtyDelta = wireWholeNumber(object, "qty_delta").value_or(0);
  // The values are not kept; these two reads are made for their type check, which throws on a
  // field of another kind.
  wireText(object, "product_id");
  wireText(object, "batch_no");
  return result;
}

QCoro::Task<BatchesResult<BatchRow>> BatchesClient::createBatch(BatchCreateBody body) {
  const ApiResult answer =
      co_await api_->postBooking(QStringLiteral("/api/batches"), body.toJson(), IntentKey::of(body.clientRequestId),
                                 oneAttempt());
  if (answer.isErr()) co_return Err(mapAuthErrorToBatches(answer.error()));
  try {
    // The unwrapped row points into `answer`, which stays alive in the coroutine until the row has
    // been copied out.
    co_return Ok(BatchRow::fromJson(bcd::unwrap(answer.value())));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(bcd::unexpected(bad));
  }
}

QCoro::Task<BatchesResult<BatchRow>> BatchesClient::patchBatch(QString batchId, std::optional<bool> isRecalled,
                                                               std::optional<bool> isColdChainBroken) {
  // An id that cannot form a path segment ends the call here, before anything is sent.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(batchId, QStringLiteral("batch id"));
  if (segment.isErr()) co_return Err(mapAuthErrorToBatches(segment.error()));
  Json body = Json::object();
  // Tests whether the flag was given, not its value: false is sent as false and clears the flag,
  // while an absent one is left out of the body.
  if (isRecalled) body["is_recalled"] = *isRecalled;
  if (isColdChainBroken) body["is_cold_chain_broken"] = *isColdChainBroken;
  ApiRequest request;
  request.method = QByteArrayLiteral("PATCH");
  request.path = QStringLiteral("/api/batches/") + segment.value();
  request.headers.add("Content-Type", "application/json");
  request.body = dumpJsonBytes(body);
  const HttpResult result = co_await api_->sendBooking(std::move(request), IntentKey::fresh());
  if (result.isErr()) {
    co_return Err(BatchesError(BatchesErrorKind::network, QStringLiteral("PATCH failed: ") + result.error().message));
  }
  const HttpResponse &response = result.value();
  const bool success = response.status >= 200 && response.status < 300;
  // An error status without a body carries no refusal to read, so it counts as a network error: a
  // bare 503 gives "PATCH failed: HTTP 503". With a body it goes to decode instead.
  if (!success && response.body.isEmpty()) {
    co_return Err(BatchesError(BatchesErrorKind::network,
                               QStringLiteral("PATCH failed: HTTP ") + QString::number(response.status)));
  }
  co_return bcd::decode(decodeResponseJson(response), success);
}

QCoro::Task<BatchesResult<AdjustBatchResult>> BatchesClient::adjustBatch(QString batchId, qint64 newQty,
                                                                         std::optional<qint64> costMinor,
                                                                         QString reason, QString managerPinHash,
                                                                         QString managerUserId, IntentKey key) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(batchId, QStringLiteral("batch id"));
  if (segment.isErr()) co_return Err(mapAuthErrorToBatches(segment.error()));
  Json body = Json::object();
  // The quantity the batch should end up with, not the change; the change comes back as
  // "qty_delta".
  body["new_qty"] = newQty;
  // Sent whenever given, 0 included.
  if (costMinor) body["cost_minor"] = *costMinor;
  body["reason"] = utf8FromQString(reason);
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  body["manager_user_id"] = utf8FromQString(managerUserId);
  const ApiResult answer =
      co_await api_->postBooking(QStringLiteral("/api/batches/") + segment.value() + QStringLiteral("/adjust"), body, key);
  if (answer.isErr()) co_return Err(mapAuthErrorToBatches(answer.error()));
  try {
    co_return Ok(AdjustBatchResult::fromJson(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(bcd::unexpected(bad));
  }
}

const Provider<std::shared_ptr<BatchesClient>> batchesClientProvider{
    QStringLiteral("batchesClientProvider"), [](Ref &ref) -> std::shared_ptr<BatchesClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Passes the missing client on as null, so a BatchesClient never holds a null `api_`.
      if (!api) return nullptr;
      return std::make_shared<BatchesClient>(std::move(api));
    }};

// The result depends on the arguments alone, with no clock read, so the same product and time give
// the same records. They are not in the shape BatchRow::fromJson reads: the expiry is a text and
// the quantity has another key.
QList<Json> mockBatchesFor(const QString &productId, qint64 nowMicros) {
  // Microseconds become milliseconds: 86400000000 gives 86400000, one day after the epoch, and an
  // offset of -3 then lands two days before it.
  const QDate today = QDateTime::fromMSecsSinceEpoch(nowMicros / 1000, Qt::UTC).date();
  const auto day = [&](int offset) { return utf8FromQString(today.addDays(offset).toString(Qt::ISODate)); };
  static const bcd::DemoProductBatches generic{nullptr, {{"GENERIC-2025-A01", 24, 180, nullptr}}};
  // Stays in place unless the loop finds the product.
  const bcd::DemoProductBatches *entry = &generic;
  for (const bcd::DemoProductBatches &candidate : bcd::demoBatchTable()) {
    if (productId == QLatin1String(candidate.productId)) entry = &candidate;
  }
  QList<Json> records;
  for (const bcd::DemoBatch &batch : entry->batches) {
    Json record = Json::object();
    record["id"] = "btc_" + utf8FromQString(productId) + "_" + batch.batchNo;
    record["product_id"] = utf8FromQString(productId);
    record["batch_no"] = batch.batchNo;
    record["expiry_date"] = day(batch.daysToExpiry);
    record["quantity_on_hand"] = batch.quantity;
    record["mfg_date"] = day(-365);
    for (const char *flag : {"is_recalled", "is_sample", "is_cold_chain_broken"}) {
      // All three flags are written, each as a boolean, and at most one is true. The null check
      // must come first, since a string_view cannot be made from a null pointer; the view makes
      // this a comparison of text rather than of addresses.
      record[flag] = batch.flag && std::string_view(batch.flag) == flag;
    }
    records.append(std::move(record));
  }
  return records;
}

}  // namespace tavro
