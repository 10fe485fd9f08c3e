/*
 * Books a write-off through the API client and translates the outcome into this feature's own
 * result and error types. createWriteOff posts the body built by WriteOffRequest::toJson, then
 * either maps a failed call through mapAuthErrorToWriteOffs or reads the total from the answer.
 * The client keeps no record of a booking here; the intent key comes from the caller.
 */
#include "tavrolinde_mobile/src/net/write_offs_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"

namespace tavro {

QString writeOffReasonName(WriteOffReasonCode reason) {
  switch (reason) {
    case WriteOffReasonCode::spoiled: return QStringLiteral("spoiled");
    case WriteOffReasonCode::damaged: return QStringLiteral("damaged");
    case WriteOffReasonCode::expired: return QStringLiteral("expired");
    case WriteOffReasonCode::stolen: return QStringLiteral("stolen");
    case WriteOffReasonCode::lost: return QStringLiteral("lost");
    // Leaves the switch for the shared return, which also covers a value outside the enumerators.
    case WriteOffReasonCode::other: break;
  }
  return QStringLiteral("other");
}

QString WriteOffsError::typeName() const {
  switch (kind_) {
    case WriteOffsErrorKind::validation: return QStringLiteral("WriteOffsValidationError");
    case WriteOffsErrorKind::server: return QStringLiteral("WriteOffsServerError");
    case WriteOffsErrorKind::unauthorized: return QStringLiteral("WriteOffsUnauthorizedError");
    case WriteOffsErrorKind::network: break;
  }
  return QStringLiteral("WriteOffsNetworkError");
}

WriteOffsError mapAuthErrorToWriteOffs(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      // Only this kind carries a code onward, with "unknown" standing in when the server gave
      // none.
      return WriteOffsError(WriteOffsErrorKind::validation, error.message(),
                            error.code().value_or(QStringLiteral("unknown")));
    case AuthApiErrorKind::server: return WriteOffsError(WriteOffsErrorKind::server, error.message());
    case AuthApiErrorKind::unauthorized: return WriteOffsError(WriteOffsErrorKind::unauthorized, error.message());
    // Every kind not listed above is reported as a network error, including one added later.
    default: return WriteOffsError(WriteOffsErrorKind::network, error.message());
  }
}

Json WriteOffRequest::toJson() const {
  Json line = Json::object();
  line["batch_id"] = utf8FromQString(batchId);
  line["product_id"] = utf8FromQString(productId);
  line["qty"] = qty;
  line["reason_code"] = utf8FromQString(writeOffReasonName(reason));
  // A note of blanks alone is left out of the line, and "  torn bag " is sent as "torn bag".
  const QString trimmedNote = note.value_or(QString()).trimmed();
  if (!trimmedNote.isEmpty()) line["note"] = utf8FromQString(trimmedNote);
  Json body = Json::object();
  body["lines"] = Json::array({line});
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  body["manager_user_id"] = utf8FromQString(managerUserId);
  return body;
}

QCoro::Task<Result<WriteOffResult, WriteOffsError>> WriteOffsClient::createWriteOff(WriteOffRequest request,
                                                                                  IntentKey key) {
  const ApiResult answer = co_await api_->postBooking(QStringLiteral("/api/write-offs"), request.toJson(), key);
  if (answer.isErr()) co_return Err(mapAuthErrorToWriteOffs(answer.error()));
  try {
    // Called for its check alone: the count is not part of the result, but a wrongly typed one
    // makes the answer unreadable.
    checkWireNumber(answer.value(), "lines_written");
    co_return Ok(WriteOffResult{wireWholeNumber(answer.value(), "total_value_minor").value_or(0)});
  } catch (const WireFieldTypeError &bad) {
    // The call itself had succeeded by this point, so an unreadable answer counts as a server
    // error, not a network one.
    co_return Err(WriteOffsError(WriteOffsErrorKind::server, unexpectedAnswerText(bad)));
  }
}

const Provider<std::shared_ptr<WriteOffsClient>> writeOffsClientProvider{
    QStringLiteral("writeOffsClientProvider"), [](Ref &ref) -> std::shared_ptr<WriteOffsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an API client the provided pointer is null, so test it before use.
      if (!api) return nullptr;
      return std::make_shared<WriteOffsClient>(std::move(api));
    }};

}  // namespace tavro
