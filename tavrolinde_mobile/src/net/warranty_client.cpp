/*
 * Reads and changes warranty claims over the API, and holds the fixed status, channel and
 * warrantor lists with their labels. Reads go through get(), whose JSON is then parsed by a
 * fromJson that may throw; the client methods catch this and return it as an unknown error. A new
 * claim is posted under an intent key tied to its content, while transitions and corrections go
 * through patch() and readWarrantyWriteAnswer, which judges the raw HTTP answer. Both routes end
 * in WarrantyError, mostly by way of fromApiError. The pending create intents are state that the
 * client keeps between calls.
 */
#include "tavrolinde_mobile/src/net/warranty_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

namespace warranty_client_detail {

// An instant only from a non-empty text that reads as a date-time; anything else (a number included) is none.
std::optional<QDateTime> wireInstant(const Json &object, std::string_view key) {
  const std::optional<QString> text = readString(object, key);
  if (!text || text->isEmpty()) return std::nullopt;
  const std::optional<QDateTime> instant = parseDateTimeText(*text);
  // A text that cannot be read leaves the instant unset and does not fail the claim around it.
  if (!instant || !instant->isValid()) return std::nullopt;
  return instant->toLocalTime();
}

// Accepted, not kept: only checked for its kind.
void checkText(const Json &object, std::string_view key) { (void)wireText(object, key); }

// With the object missing, readers still get something to read from, and their fields come out as
// defaults or unset. The reference points into data or to the static object, so it is good for as
// long as data lives.
const Json &warrantyObjectOrEmpty(const Json &data, std::string_view key) {
  static const Json empty = Json::object();
  const Json *value = asObject(data, key);
  return value && value->is_object() ? *value : empty;
}

WarrantyError warrantyUnreadable(const std::exception &fault) {
  return WarrantyError(WarrantyErrorKind::unknown, QStringLiteral("Unexpected answer: ") + QString::fromUtf8(fault.what()));
}

// A refusal body: the code and message of "error" (an object or a bare text), else of the body.
AuthApiError warrantyDecodeRawError(const Json &body) {
  const Json *error = findField(body, "error");
  QString code = QStringLiteral("unknown");
  const Json *messageFrom = &body;
  if (error && error->is_object()) {
    if (const std::optional<QString> text = readString(*error, "code")) code = *text;
    // From here the message is looked for inside the error object alone; a message beside it in
    // the body is not used.
    messageFrom = error;
  } else if (error && error->is_string()) {
    code = readString(*error).value_or(code);
  }
  const QString message = readString(*messageFrom, "message").value_or(code);
  // These codes mean the session or login is not accepted, so they become an unauthorized error
  // whatever the HTTP status was; other codes, "unknown" included, become validation errors.
  if (code == QLatin1String("unauthenticated") || code == QLatin1String("session_expired") ||
      code == QLatin1String("invalid_credentials")) {
    return AuthApiError::unauthorized(message);
  }
  return AuthApiError::validation(code, message);
}

// Empty, unparsable and non-object bodies all give none, which sends readWarrantyWriteAnswer to
// the status code for a failed write.
std::optional<Json> bodyObject(const QByteArray &body) {
  if (body.trimmed().isEmpty()) return std::nullopt;
  std::optional<Json> parsed = parseJson(body);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

// An absent value leaves the key out; null is never written. skipEmpty decides whether an empty
// text is left out as well or sent as "", which the server can tell apart from a missing key.
void putText(Json &body, const char *key, const std::optional<QString> &value, bool skipEmpty) {
  if (!value || (skipEmpty && value->isEmpty())) return;
  body[key] = utf8FromQString(*value);
}

}  // namespace warranty_client_detail

using namespace warranty_client_detail;

QString warrantyResolutionLabel(const QString &key, bool bengali) {
  static const struct {
    const char *key, *en, *bn;
  } labels[] = {{"repair", "Repaired", "মেরামত"},
                {"part_replace", "Part replaced", "যন্ত্রাংশ প্রতিস্থাপন"},
                {"equivalent_swap", "Equivalent swap", "সমমানের বিনিময়"},
                {"refund", "Refunded", "রিফান্ড করা হয়েছে"},
                {"rejected", "Rejected", "প্রত্যাখ্যাত"}};
  // A key the table does not know is returned unchanged, so a new resolution type from the server
  // shows as its raw key and not as a blank.
  for (const auto &label : labels) {
    if (key == QLatin1String(label.key)) return QString::fromUtf8(bengali ? label.bn : label.en);
  }
  return key;
}

const QStringList &warrantyClaimStatuses() {
  static const QStringList statuses{QStringLiteral("requested"), QStringLiteral("inspecting"), QStringLiteral("estimate_pending"),
                                    QStringLiteral("approved"),  QStringLiteral("repairing"),  QStringLiteral("ready"),
                                    QStringLiteral("delivered"), QStringLiteral("rejected"),   QStringLiteral("refunded")};
  return statuses;
}

// The three statuses here are the last three of warrantyClaimStatuses(). A status that is not
// named counts as open, so a new closing status has to be added in both places.
bool isClosedWarrantyStatus(const QString &status) {
  return status == QLatin1String("delivered") || status == QLatin1String("rejected") || status == QLatin1String("refunded");
}

// The texts are wire values, not labels: the claim's "intake_channel" carries this spelling in
// both directions.
const QStringList &warrantyIntakeChannels() {
  static const QStringList channels{QStringLiteral("walk_in"), QStringLiteral("phone"), QStringLiteral("online"), QStringLiteral("courier")};
  return channels;
}

const QStringList &warrantyWarrantors() {
  static const QStringList warrantors{QStringLiteral("manufacturer"), QStringLiteral("importer"), QStringLiteral("retailer")};
  return warrantors;
}

// Lenient about missing keys: id and claim_no become empty, and status, warrantor and
// intake_channel keep the record's defaults. The amounts stay optional, so "no estimate yet"
// differs from an estimate of 0.
WarrantyClaimDto WarrantyClaimDto::fromJson(const Json &object) {
  WarrantyClaimDto claim;
  claim.id = wireText(object, "id").value_or(QString());
  claim.claimNo = wireText(object, "claim_no").value_or(QString());
  claim.status = wireText(object, "status").value_or(claim.status);
  claim.resolutionType = wireText(object, "resolution_type");
  claim.customerName = wireText(object, "customer_name");
  claim.serialNo = wireText(object, "serial_no");
  claim.imei = wireText(object, "imei");
  claim.warrantor = wireText(object, "warrantor").value_or(claim.warrantor);
  claim.intakeChannel = wireText(object, "intake_channel").value_or(claim.intakeChannel);
  claim.problemDescription = wireText(object, "problem_description");
  claim.estimateMinor = wireWholeNumber(object, "estimate_minor");
  claim.refundMinor = wireWholeNumber(object, "refund_minor");
  claim.estReadyFrom = wireInstant(object, "est_ready_from");
  claim.estReadyTo = wireInstant(object, "est_ready_to");
  claim.openedAt = wireInstant(object, "opened_at");
  claim.closedAt = wireInstant(object, "closed_at");
  // Read for their kind only, so that a wrong type is noticed although the claim does not keep the
  // values.
  checkText(object, "customer_id");
  checkText(object, "service_branch_id");
  return claim;
}

WarrantySummaryDto WarrantySummaryDto::fromJson(const Json &object) {
  WarrantySummaryDto summary;
  if (const Json *counts = asObject(object, "counts"); counts && counts->is_object()) {
    // Goes by the keys the server sent, not by warrantyClaimStatuses(), so a status unknown here
    // is still counted. Entries that are not whole numbers are skipped: {"ready": 2, "x": "3"}
    // keeps just ready.
    for (auto entry = counts->begin(); entry != counts->end(); ++entry) {
      if (!entry.value().is_number()) continue;
      if (const std::optional<qint64> count = readWholeNumber(entry.value())) {
        summary.counts.insert(QString::fromStdString(entry.key()), *count);
      }
    }
  }
  // The server's own figure, not the sum of counts; the two can differ when an entry was skipped.
  summary.total = wireWholeNumber(object, "total").value_or(0);
  return summary;
}

WarrantyEventDto WarrantyEventDto::fromJson(const Json &object) {
  WarrantyEventDto event;
  event.id = wireText(object, "id").value_or(QString());
  event.fromStatus = wireText(object, "from_status");
  // An event must lead somewhere, so a missing to_status becomes an empty text, while from_status
  // stays optional and can be unset.
  event.toStatus = wireText(object, "to_status").value_or(QString());
  event.note = wireText(object, "note");
  event.actorRole = wireText(object, "actor_role");
  event.at = wireInstant(object, "at");
  checkText(object, "actor_user_id");
  return event;
}

WarrantyClaimDetailDto WarrantyClaimDetailDto::fromJson(const Json &data) {
  WarrantyClaimDetailDto detail;
  const Json &claim = warrantyObjectOrEmpty(data, "claim");
  // The claim object is read twice: WarrantyClaimDto takes the fields it shares with the list, and
  // the lines below add those of the detail view. events lie beside "claim" in data, not inside
  // it.
  detail.claim = WarrantyClaimDto::fromJson(claim);
  detail.events = objectRowsOf<WarrantyEventDto>(data, "events");
  detail.customerPhone = wireText(claim, "customer_phone");
  detail.saleNo = wireText(claim, "sale_no");
  detail.soldAt = wireInstant(claim, "sold_at");
  detail.diagnosis = wireText(claim, "diagnosis");
  detail.voidReason = wireText(claim, "void_reason");
  detail.boxPresent = wireBool(claim, "box_present");
  detail.requiresBox = wireBool(claim, "requires_box");
  detail.productUnitId = wireText(claim, "product_unit_id");
  detail.saleId = wireText(claim, "sale_id");
  checkText(claim, "created_by");
  checkText(claim, "approved_by_user_id");
  checkText(claim, "sale_item_id");
  return detail;
}

WarrantyLookupDto WarrantyLookupDto::fromJson(const Json &data) {
  WarrantyLookupDto lookup;
  const Json *found = findField(data, "found");
  // A JSON true is needed; 1 or "true" reads as not found, without an error.
  lookup.found = found && found->is_boolean() && found->get<bool>();
  // The sections are read independently of found and of each other. One that is missing leaves its
  // optional unset, so a caller must test each before using it.
  if (const Json *sale = asObject(data, "sale"); sale && sale->is_object()) {
    WarrantyLookupSale read;
    read.saleId = wireText(*sale, "sale_id");
    read.saleItemId = wireText(*sale, "sale_item_id");
    read.saleNo = wireText(*sale, "sale_no");
    read.soldAt = wireInstant(*sale, "sold_at");
    read.branchId = wireText(*sale, "branch_id");
    // These keys are checked and not kept, as is the unit's status further down.
    checkText(*sale, "sale_status");
    checkWireNumber(*sale, "line_total_minor");
    checkText(*sale, "serial_no");
    checkText(*sale, "imei");
    lookup.sale = read;
  }
  if (const Json *customer = asObject(data, "customer"); customer && customer->is_object()) {
    lookup.customer = WarrantyLookupCustomer{wireText(*customer, "id"), wireText(*customer, "name"), wireText(*customer, "phone")};
  }
  if (const Json *product = asObject(data, "product"); product && product->is_object()) {
    lookup.product = WarrantyLookupProduct{wireText(*product, "id"), wireText(*product, "name"), wireText(*product, "name_bn")};
  }
  if (const Json *unit = asObject(data, "product_unit"); unit && unit->is_object()) {
    checkText(*unit, "status");
    lookup.productUnit = WarrantyLookupProductUnit{wireText(*unit, "id")};
  }
  if (const Json *open = asObject(data, "open_claim"); open && open->is_object()) {
    lookup.openClaim = WarrantyLookupOpenClaim{wireText(*open, "id"), wireText(*open, "claim_no"), wireText(*open, "status")};
  }
  return lookup;
}

// An empty serial, IMEI or branch is left out as if not entered, while an id that is set goes out
// even when empty. Channel, warrantor and the two box flags are always sent. create() uses the
// resulting bytes to find its intent key, so the same input must keep producing the same body.
Json warrantyCreateBody(const WarrantyCreateInput &input) {
  Json body = Json::object();
  putText(body, "serial_no", input.serialNo, true);
  putText(body, "imei", input.imei, true);
  putText(body, "product_unit_id", input.productUnitId, false);
  putText(body, "sale_id", input.saleId, false);
  putText(body, "sale_item_id", input.saleItemId, false);
  putText(body, "customer_id", input.customerId, false);
  body["intake_channel"] = utf8FromQString(input.intakeChannel);
  body["warrantor"] = utf8FromQString(input.warrantor);
  putText(body, "service_branch_id", input.serviceBranchId, true);
  body["requires_box"] = input.requiresBox;
  body["box_present"] = input.boxPresent;
  if (!input.problemDescription.isEmpty()) body["problem_description"] = utf8FromQString(input.problemDescription);
  return body;
}

Json warrantyTransitionBody(const WarrantyTransitionInput &input) {
  Json body = Json::object();
  body["to_status"] = utf8FromQString(input.toStatus);
  putText(body, "note", input.note, true);
  putText(body, "void_reason", input.voidReason, true);
  // The test is for presence, not for a value above zero: an amount of 0 is sent as 0, and an
  // unset one leaves the key out.
  if (input.estimateMinor) body["estimate_minor"] = *input.estimateMinor;
  if (input.refundMinor) body["refund_minor"] = *input.refundMinor;
  putText(body, "refund_method", input.refundMethod, false);
  if (input.estReadyFromMs) body["est_ready_from"] = *input.estReadyFromMs;
  if (input.estReadyToMs) body["est_ready_to"] = *input.estReadyToMs;
  putText(body, "manager_pin_hash", input.managerPinHash, false);
  putText(body, "manager_user_id", input.managerUserId, false);
  return body;
}

Json warrantyCorrectBody(const WarrantyCorrectInput &input) {
  Json body = Json::object();
  body["reason"] = utf8FromQString(input.reason);
  // An unset field is left out of the correction, while an empty text is sent as "". Passing true
  // for skipEmpty here would drop the empty ones.
  putText(body, "imei", input.imei, false);
  putText(body, "serial_no", input.serialNo, false);
  putText(body, "problem_description", input.problemDescription, false);
  body["manager_pin_hash"] = utf8FromQString(input.managerPinHash);
  body["manager_user_id"] = utf8FromQString(input.managerUserId);
  return body;
}

WarrantyError WarrantyError::fromApiError(const AuthApiError &error) {
  if (error.isUnauthorized()) return WarrantyError(WarrantyErrorKind::unauthorized, error.message());
  // "not_found" gets a kind of its own and loses its code; other validation codes are kept so that
  // a caller can branch on them.
  if (error.isValidation()) {
    const QString code = error.code().value_or(QString());
    if (code == QLatin1String("not_found")) return WarrantyError(WarrantyErrorKind::notFound, error.message());
    return WarrantyError(WarrantyErrorKind::validation, error.message(), code);
  }
  // Server, network and time-out failures share the transient kind, apart from refusals, which
  // depend on what was asked.
  if (error.isServer() || error.isNetwork() || error.isTimeout()) return WarrantyError(WarrantyErrorKind::transient, error.message());
  return WarrantyError(WarrantyErrorKind::unknown, error.message());
}

QString WarrantyError::typeName() const {
  switch (kind_) {
    case WarrantyErrorKind::validation: return QStringLiteral("WarrantyValidationError");
    case WarrantyErrorKind::notFound: return QStringLiteral("WarrantyNotFoundError");
    case WarrantyErrorKind::unauthorized: return QStringLiteral("WarrantyUnauthorizedError");
    case WarrantyErrorKind::transient: return QStringLiteral("WarrantyTransientError");
    // Leaves the switch for the return below it. Without a default label, a compiler can warn when
    // a new kind is added and not named here.
    case WarrantyErrorKind::unknown: break;
  }
  return QStringLiteral("WarrantyUnknownError");
}

// A JSON object in a failed answer wins over the status, since it carries the server's own code.
// With no such body, 401 and 404 get their own kinds, 422 becomes a validation error with code
// "http_error", and 503 becomes transient.
Result<void, WarrantyError> readWarrantyWriteAnswer(const HttpResult &result) {
  if (result.isErr()) {
    return Err(WarrantyError(WarrantyErrorKind::transient, QStringLiteral("Request failed: ") + result.error().message));
  }
  const HttpResponse &response = result.value();
  const std::optional<Json> body = bodyObject(response.body);
  const bool success = response.status >= 200 && response.status <= 299;
  if (success) {
    // A 2xx answer can still be a refusal, marked by "ok": false. An empty body, or one without
    // "ok", counts as success.
    const Json *ok = body ? findField(*body, "ok") : nullptr;
    if (ok && ok->is_boolean() && !ok->get<bool>()) return Err(WarrantyError::fromApiError(warrantyDecodeRawError(*body)));
    return Ok();
  }
  if (body) return Err(WarrantyError::fromApiError(warrantyDecodeRawError(*body)));
  const int status = response.status;
  if (status == 401) return Err(WarrantyError(WarrantyErrorKind::unauthorized, QStringLiteral("Unauthorized")));
  if (status == 404) return Err(WarrantyError(WarrantyErrorKind::notFound, QStringLiteral("Not found")));
  const QString failure = QStringLiteral("Request failed: HTTP ") + QString::number(status);
  // Takes in the other statuses up to 499, redirects too; 500 and above, or a status of 0, fall to
  // the transient line.
  if (status >= 1 && status <= 499) return Err(WarrantyError(WarrantyErrorKind::validation, failure, QStringLiteral("http_error")));
  return Err(WarrantyError(WarrantyErrorKind::transient, failure));
}

QCoro::Task<Result<Json, WarrantyError>> WarrantyClient::get(QString path, ApiQuery query) {
  ApiCallOptions options;
  options.query = std::move(query);
  const ApiResult answer = co_await api_->getJson(std::move(path), std::move(options));
  // Carries the failure over in this client's terms, so the methods above this helper deal with
  // WarrantyError alone.
  if (answer.isErr()) co_return Err(WarrantyError::fromApiError(answer.error()));
  co_return Ok(answer.value());
}

QCoro::Task<Result<void, WarrantyError>> WarrantyClient::patch(QString path, Json body) {
  ApiRequest request;
  request.method = QByteArrayLiteral("PATCH");
  request.path = std::move(path);
  request.headers.set(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
  request.body = dumpJsonBytes(body);
  // Each call gets a new intent key, so sending the same change twice makes two separate requests.
  // create() differs: it looks its key up by content.
  const HttpResult result = co_await api_->sendBooking(std::move(request), IntentKey::fresh());
  co_return readWarrantyWriteAnswer(result);
}

QCoro::Task<Result<QList<WarrantyClaimDto>, WarrantyError>> WarrantyClient::list(std::optional<QString> status) {
  // Asks for the first page alone, so the result holds at most what the server gives for
  // kListLimit; claims beyond that do not appear.
  ApiQuery query{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QString::number(kListLimit)}};
  if (status && !status->isEmpty()) query.append({QStringLiteral("status"), *status});
  const Result<Json, WarrantyError> answer = co_await get(QStringLiteral("/api/warranty"), std::move(query));
  if (answer.isErr()) co_return Err(answer.error());
  // Reading can throw on a value of the wrong kind, and the catch keeps that from leaving the
  // coroutine as an exception. One bad claim therefore fails the whole list.
  try {
    co_return Ok(objectRowsOf<WarrantyClaimDto>(answer.value(), "items"));
  } catch (const std::exception &fault) {
    co_return Err(warrantyUnreadable(fault));
  }
}

QCoro::Task<Result<WarrantySummaryDto, WarrantyError>> WarrantyClient::summary() {
  const Result<Json, WarrantyError> answer = co_await get(QStringLiteral("/api/warranty/summary"));
  if (answer.isErr()) co_return Err(answer.error());
  try {
    co_return Ok(WarrantySummaryDto::fromJson(answer.value()));
  } catch (const std::exception &fault) {
    co_return Err(warrantyUnreadable(fault));
  }
}

QCoro::Task<Result<WarrantyClaimDetailDto, WarrantyError>> WarrantyClient::detail(QString claimId) {
  // The id becomes part of the path, so it has to pass as a single segment first; a refused id
  // returns an error and no request is sent.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(claimId, QStringLiteral("claim id"));
  if (segment.isErr()) co_return Err(WarrantyError::fromApiError(segment.error()));
  const Result<Json, WarrantyError> answer = co_await get(QStringLiteral("/api/warranty/") + segment.value());
  if (answer.isErr()) co_return Err(answer.error());
  try {
    co_return Ok(WarrantyClaimDetailDto::fromJson(answer.value()));
  } catch (const std::exception &fault) {
    co_return Err(warrantyUnreadable(fault));
  }
}

QCoro::Task<Result<WarrantyLookupDto, WarrantyError>> WarrantyClient::lookup(std::optional<QString> imei, std::optional<QString> serial) {
  // With both values given, both are sent and the server settles which one counts. Empty texts are
  // left out, and with neither the lookup goes out without a query.
  ApiQuery query;
  if (serial && !serial->isEmpty()) query.append({QStringLiteral("serial"), *serial});
  if (imei && !imei->isEmpty()) query.append({QStringLiteral("imei"), *imei});
  const Result<Json, WarrantyError> answer = co_await get(QStringLiteral("/api/warranty/lookup"), std::move(query));
  if (answer.isErr()) co_return Err(answer.error());
  try {
    co_return Ok(WarrantyLookupDto::fromJson(answer.value()));
  } catch (const std::exception &fault) {
    co_return Err(warrantyUnreadable(fault));
  }
}

QCoro::Task<Result<WarrantyCreateResultDto, WarrantyError>> WarrantyClient::create(WarrantyCreateInput input) {
  const Json body = warrantyCreateBody(input);
  const QByteArray content = dumpJsonBytes(body);
  // The key is looked up by the body's bytes, and settle() below must get the same bytes to reach
  // the same intent. This uses createIntents_ again after the wait, so the client must stay alive
  // until the call has finished.
  const ApiResult answer =
      co_await api_->postBooking(QStringLiteral("/api/warranty"), body, createIntents_.keyFor(content), oneAttempt());
  // Runs before the error return so that failed answers are settled as well; answered() tells
  // settle() how the attempt ended.
  createIntents_.settle(content, PendingIntents::answered(answer));
  if (answer.isErr()) co_return Err(WarrantyError::fromApiError(answer.error()));
  try {
    // The answer was already a success here, so an error from these checks means that it could not
    // be read, not that no claim was created.
    checkText(answer.value(), "claim_no");
    checkText(answer.value(), "status");
    co_return Ok(WarrantyCreateResultDto{wireText(answer.value(), "id").value_or(QString())});
  } catch (const std::exception &fault) {
    co_return Err(warrantyUnreadable(fault));
  }
}

QCoro::Task<Result<void, WarrantyError>> WarrantyClient::transition(QString claimId, WarrantyTransitionInput input) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(claimId, QStringLiteral("claim id"));
  if (segment.isErr()) co_return Err(WarrantyError::fromApiError(segment.error()));
  // The claim's status is changed under its own "/transition" path, while correct() patches the
  // claim itself.
  co_return co_await patch(QStringLiteral("/api/warranty/") + segment.value() + QStringLiteral("/transition"),
                           warrantyTransitionBody(input));
}

QCoro::Task<Result<void, WarrantyError>> WarrantyClient::correct(QString claimId, WarrantyCorrectInput input) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(claimId, QStringLiteral("claim id"));
  if (segment.isErr()) co_return Err(WarrantyError::fromApiError(segment.error()));
  co_return co_await patch(QStringLiteral("/api/warranty/") + segment.value(), warrantyCorrectBody(input));
}

// Null without an API client, since the client's methods use api_ untested. A rebuilt client
// starts with no pending create intents, because these live in the client.
const Provider<std::shared_ptr<WarrantyClient>> warrantyClientProvider{
    QStringLiteral("warrantyClientProvider"), [](Ref &ref) -> std::shared_ptr<WarrantyClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<WarrantyClient>(std::move(api));
    }};

}  // namespace tavro
