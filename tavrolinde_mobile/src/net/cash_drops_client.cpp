/*
 * Sends one manager-approved cash drop to the server and turns the reply into a
 * CashDropAttestOutcome. The request builds its own body and attest posts it once; a failed call
 * is then sorted by its error kind, while an accepted one is read for its "drop" object. A field
 * of the wrong type is caught while decoding and becomes a refusal, so the caller handles the
 * three alternatives and no decode exception.
 */
#include "tavrolinde_mobile/src/net/cash_drops_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace cash_drops_detail {

CashDropAttestRefused dropSessionExpired() {
  return CashDropAttestRefused{QStringLiteral("unauthenticated"), QStringLiteral("Session expired")};
}

CashDropAttestRefused dropsUnavailable() {
  return CashDropAttestRefused{QStringLiteral("cash_drops_unavailable"),
                               QStringLiteral("This shop is not set up to approve cash drops yet")};
}

// Only validation and unauthorized errors count as a refusal. The other kinds leave the switch and
// become unreachable, so a timeout reads as "not known" rather than "no". The switch has no
// default, which lets the compiler warn when a new kind is not handled.
CashDropAttestOutcome dropRefusalFrom(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      return CashDropAttestRefused{error.code().value_or(QStringLiteral("unknown")), error.message()};
    case AuthApiErrorKind::unauthorized: return dropSessionExpired();
    case AuthApiErrorKind::server:
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  return CashDropAttestUnreachable{};
}

// An absent text and an empty one are treated alike: the key is left out, never sent as null or
// "".
void putDropText(Json &body, const char *key, const std::optional<QString> &value) {
  if (value && !value->isEmpty()) body[key] = utf8FromQString(*value);
}

}  // namespace cash_drops_detail

using namespace cash_drops_detail;

Json CashDropAttestRequest::toBody() const {
  Json body = Json::object();
  body["id"] = utf8FromQString(dropId);
  body["shift_id"] = utf8FromQString(shiftId);
  body["amount_minor"] = amountMinor;
  body["destination"] = utf8FromQString(destination);
  body["dropped_at"] = droppedAt;
  putDropText(body, "branch_id", branchId);
  putDropText(body, "reference", reference);
  putDropText(body, "note", note);
  body["manager_user_id"] = utf8FromQString(managerUserId);
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  return body;
}

CashDropAttestOutcome CashDropsClient::outcomeFrom(const Json &data) {
  const Json *drop = findField(data, "drop");
  if (!drop || !drop->is_object()) return dropsUnavailable();
  try {
    // Whether this call made the approval ("newly_approved") does not matter: approved is approved.
    const qint64 approvedAt = wireWholeNumber(*drop, "approved_at").value_or(0);
    // An absent time was read as 0, so it is turned away here along with zero and negative times.
    // A drop object alone does not prove approval; it needs a time of at least 1.
    if (approvedAt < 1) return dropsUnavailable();
    return CashDropAttested{approvedAt, wireText(*drop, "approved_by_user_id")};
  } catch (const WireFieldTypeError &bad) {
    return CashDropAttestRefused{QStringLiteral("unexpected_answer"), unexpectedAnswerText(bad)};
  }
}

QCoro::Task<CashDropAttestOutcome> CashDropsClient::attest(CashDropAttestRequest request) {
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  // The key is new on each call, so sending the same drop again is a new intent; what ties the two
  // calls together is the drop id in the body.
  const ApiResult answer = co_await api_->postBooking(QStringLiteral("/api/cash-drops"),
                                                      request.toBody(), IntentKey::fresh(), sentOnce);
  if (answer.isErr()) co_return dropRefusalFrom(answer.error());
  co_return outcomeFrom(answer.value());
}

const Provider<std::shared_ptr<CashDropsClient>> cashDropsClientProvider{
    QStringLiteral("cashDropsClientProvider"), [](Ref &ref) -> std::shared_ptr<CashDropsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<CashDropsClient>(std::move(api));
    }};

}  // namespace tavro
