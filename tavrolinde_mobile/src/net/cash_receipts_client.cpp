/*
 * Reads and writes cash receipts over the API client and turns JSON answers into typed values or a
 * CashReceiptsError. Each call awaits its answer, maps an API failure by kind, and decodes the
 * data under a catch for wrong field types. Writes take their intent key from the caller; edits
 * and deletions also turn the receipt id into a checked path before anything is sent. The decoders
 * fill absent fields with defaults, so a missing field passes where a wrongly typed one fails the
 * call.
 */
#include "tavrolinde_mobile/src/net/cash_receipts_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <QTimeZone>

namespace tavro {

namespace cash_receipts_detail {

CashReceiptsError receiptsDecodeError(const WireFieldTypeError &bad) {
  return CashReceiptsError::unexpectedAnswer(unexpectedAnswerText(bad));
}

// An absent value becomes JSON null, while an empty text stays "". The key is therefore present in
// the body either way.
Json receiptTextOrNull(const std::optional<QString> &value) { return value ? Json(utf8FromQString(*value)) : Json(nullptr); }

// The id goes through WorkerPaths before it joins the path, so an id refused there comes back as
// an error and no request is made with it.
Result<QString, CashReceiptsError> cashReceiptPath(const QString &receiptId) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(receiptId, QStringLiteral("receipt id"));
  if (segment.isErr()) return Err(CashReceiptsError::fromApiError(segment.error()));
  return Ok(QStringLiteral("/api/cash-receipts/") + segment.value());
}

// The receipt of an answer's data object, or the decode error.
CashReceiptsResult<CashReceipt> cashReceiptFrom(const ApiResult &answer) {
  if (answer.isErr()) return Err(CashReceiptsError::fromApiError(answer.error()));
  // Create and update both end here, so a receipt is decoded by one rule. The catch is needed
  // because fromJson throws, while callers expect an Err.
  try {
    return Ok(CashReceipt::fromJson(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    return Err(receiptsDecodeError(bad));
  }
}

}  // namespace cash_receipts_detail

using namespace cash_receipts_detail;

// Absent fields do not fail the receipt. An empty object gives an empty id and purpose, an amount
// of 0, the method "cash" and no reference, description or branch, so a caller that needs an id
// must check for it.
CashReceipt CashReceipt::fromJson(const Json &object) {
  CashReceipt receipt;
  receipt.id = wireText(object, "id").value_or(QString());
  receipt.purpose = wireText(object, "purpose").value_or(QString());
  receipt.amountMinor = wireWholeNumber(object, "amount_minor").value_or(0);
  receipt.method = wireText(object, "method").value_or(QStringLiteral("cash"));
  const qint64 receivedAt = wireWholeNumber(object, "received_at").value_or(0);
  // The time is built in UTC to match the midnight UTC that the input sends. 86400 reads as
  // midnight on the second day of 1970; in a zone behind UTC the same value would show the day
  // before.
  receipt.receivedAt = QDateTime::fromSecsSinceEpoch(receivedAt, QTimeZone::utc());
  receipt.reference = wireText(object, "reference");
  receipt.description = wireText(object, "description");
  receipt.branchId = wireText(object, "branch_id");
  return receipt;
}

Json CashReceiptInput::toBody() const {
  Json body = Json::object();
  body["purpose"] = utf8FromQString(purpose);
  body["amount_minor"] = amountMinor;
  body["method"] = utf8FromQString(method);
  body["received_at"] = receivedAt;
  body["reference"] = receiptTextOrNull(reference);
  body["description"] = receiptTextOrNull(description);
  body["branch_id"] = receiptTextOrNull(branchId);
  return body;
}

CashReceiptsPage CashReceiptsPage::fromJson(const Json &data) {
  CashReceiptsPage page;
  if (const Json *items = findField(data, "items"); items && items->is_array()) {
    for (const Json &item : *items) {
      // An entry that is not an object is skipped, but an object with a wrongly typed field throws
      // out of the loop, so that one receipt fails the whole page.
      if (item.is_object()) page.items.append(CashReceipt::fromJson(item));
    }
  }
  // Missing totals leave 0 and an empty map without an error. The total is the server's figure,
  // not a sum of the items read above, so do not expect the two to agree when there are more
  // pages.
  if (const Json *totals = findField(data, "totals"); totals && totals->is_object()) {
    page.totalMinor = wireWholeNumber(*totals, "total_minor").value_or(0);
    if (const Json *byMethod = findField(*totals, "by_method"); byMethod && byMethod->is_object()) {
      for (auto entry = byMethod->begin(); entry != byMethod->end(); ++entry) {
        // A member that is not a number is left out; a real counts by its whole part.
        if (const std::optional<qint64> amount = readWholeNumber(entry.value())) {
          page.byMethod.insert(qStringFromUtf8(entry.key()), *amount);
        }
      }
    }
  }
  const Json *hasMore = findField(data, "has_more");
  page.hasMore = hasMore && hasMore->is_boolean() && hasMore->get<bool>();
  return page;
}

// Timeouts, network errors and cancellations all become the network kind and keep only their
// message. Code that must tell them apart has to look at the AuthApiError before this call.
CashReceiptsError CashReceiptsError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::unauthorized: return CashReceiptsError(CashReceiptsErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::validation: {
      std::optional<QString> pinReason;
      // Stays empty when the error has no details, so a validation error without a PIN reason is
      // normal and has to be handled.
      if (error.details()) pinReason = readString(*error.details(), "pin_reason");
      return CashReceiptsError(CashReceiptsErrorKind::validation, error.message(),
                               error.code().value_or(QStringLiteral("unknown")), std::move(pinReason));
    }
    case AuthApiErrorKind::server: return CashReceiptsError(CashReceiptsErrorKind::server, error.message(), error.code());
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  return CashReceiptsError(CashReceiptsErrorKind::network, error.message());
}

QString CashReceiptsError::typeName() const {
  switch (kind_) {
    case CashReceiptsErrorKind::server: return QStringLiteral("CashReceiptsServerError");
    case CashReceiptsErrorKind::validation: return QStringLiteral("CashReceiptsValidationError");
    case CashReceiptsErrorKind::unauthorized: return QStringLiteral("CashReceiptsUnauthorizedError");
    case CashReceiptsErrorKind::network: return QStringLiteral("CashReceiptsNetworkError");
  }
  // Reached only when kind_ holds a value outside the enum, since each named kind returns above.
  // It also gives the function a return on every path.
  return QStringLiteral("CashReceiptsError");
}

QCoro::Task<CashReceiptsResult<CashReceiptsPage>> CashReceiptsClient::list(qint64 from, qint64 to,
                                                                           std::optional<QString> purpose) {
  ApiCallOptions options;
  // The page is fixed at 1, so one call gives the first kListLimit receipts at most as asked for.
  // With 130 in the period, the request asks for 100, and hasMore is the sign that the rest exist;
  // narrowing the period is the way to reach them through this method.
  options.query = {{QStringLiteral("page"), QStringLiteral("1")},
                   {QStringLiteral("limit"), QString::number(kListLimit)},
                   {QStringLiteral("from"), QString::number(from)},
                   {QStringLiteral("to"), QString::number(to)}};
  // Only an absent purpose leaves the filter out; an empty text is still sent as a filter.
  if (purpose) options.query.append({QStringLiteral("purpose"), *purpose});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/cash-receipts"), std::move(options));
  if (answer.isErr()) co_return Err(CashReceiptsError::fromApiError(answer.error()));
  try {
    co_return Ok(CashReceiptsPage::fromJson(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(receiptsDecodeError(bad));
  }
}

QCoro::Task<CashReceiptsResult<CashReceipt>> CashReceiptsClient::create(CashReceiptInput input, IntentKey key) {
  ApiCallOptions once;
  // Turned off for this call alone. The update and delete calls pass no options and so run with
  // the API client's own defaults.
  once.retry = false;
  const ApiResult answer =
      co_await api_->postBooking(QStringLiteral("/api/cash-receipts"), input.toBody(), key, std::move(once));
  co_return cashReceiptFrom(answer);
}

QCoro::Task<CashReceiptsResult<CashReceipt>> CashReceiptsClient::update(QString receiptId, CashReceiptInput input, IntentKey key,
                                                                        std::optional<QString> managerPinHash,
                                                                        std::optional<QString> managerUserId) {
  const Result<QString, CashReceiptsError> path = cashReceiptPath(receiptId);
  // Returns before the body is built, so a refused id never puts the manager's PIN hash into a
  // request.
  if (path.isErr()) co_return Err(path.error());
  Json body = input.toBody();
  // Added on top of the input's seven keys, and only when given. The delete body differs: it holds
  // both keys every time, with null for an absent one.
  if (managerPinHash) body["manager_pin_hash"] = utf8FromQString(*managerPinHash);
  if (managerUserId) body["manager_user_id"] = utf8FromQString(*managerUserId);
  const ApiResult answer = co_await api_->patchBooking(path.value(), std::move(body), key);
  co_return cashReceiptFrom(answer);
}

QCoro::Task<CashReceiptsResult<bool>> CashReceiptsClient::deleteReceipt(QString receiptId, IntentKey key,
                                                                        std::optional<QString> managerPinHash,
                                                                        std::optional<QString> managerUserId) {
  const Result<QString, CashReceiptsError> path = cashReceiptPath(receiptId);
  if (path.isErr()) co_return Err(path.error());
  Json body = Json::object();
  body["manager_pin_hash"] = receiptTextOrNull(managerPinHash);
  body["manager_user_id"] = receiptTextOrNull(managerUserId);
  const ApiResult answer = co_await api_->deleteBooking(path.value(), std::move(body), key);
  // Success means only that no error came back. The answer's data is not read, so the value is
  // true whenever there is one, and a failure is found in the Err.
  if (answer.isErr()) co_return Err(CashReceiptsError::fromApiError(answer.error()));
  co_return Ok(true);
}

QCoro::Task<CashReceiptsResult<CashReceiptPurposes>> CashReceiptsClient::purposes() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/cash-receipts/purposes"));
  if (answer.isErr()) co_return Err(CashReceiptsError::fromApiError(answer.error()));
  try {
    // Not kept, but a business type that is not a text is a fault of the answer.
    (void)wireText(answer.value(), "business_type");
  } catch (const WireFieldTypeError &bad) {
    co_return Err(receiptsDecodeError(bad));
  }
  co_return Ok(CashReceiptPurposes::fromJson(answer.value()));
}

const Provider<std::shared_ptr<CashReceiptsClient>> cashReceiptsClientProvider{
    QStringLiteral("cashReceiptsClientProvider"), [](Ref &ref) -> std::shared_ptr<CashReceiptsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // A null client is a normal result here, so users of the provider must test for it before a
      // call; CashReceiptsError::noWorkspace gives them an error to show in that case.
      if (!api) return nullptr;
      return std::make_shared<CashReceiptsClient>(std::move(api));
    }};

}  // namespace tavro
