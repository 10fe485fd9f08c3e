/*
 * Sends support requests and fetches the support contact over plain HTTP, without the API client.
 * The client's methods only collect the input and hand copies to free coroutines, which make the
 * call and sort the outcome. A submit ends in success or in a rate limit, server or network error;
 * a contact fetch hides its failures behind a default contact.
 */
#include "tavrolinde_mobile/src/net/public_support_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/plain_http.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace public_support_detail {

PublicSupportError supportError(PublicSupportErrorKind kind, QString message, qint64 retryAfterSeconds = 0) {
  return PublicSupportError{kind, std::move(message), retryAfterSeconds};
}

// Turns a status outside 2xx into an error. For a 429 the wait comes from the header, then from
// the body, then from the default: no usable header and "retry_after_seconds": 30 gives 30. Other
// statuses show the body's message, or else a text made from the status.
PublicSupportError refusal(const HttpResponse &response) {
  const std::optional<Json> body = plainResponseObject(response);
  if (response.status == 429) {
    std::optional<qint64> seconds = retryAfterHeaderSeconds(response.headers);
    if (!seconds && body) seconds = looseWireInteger(*body, "retry_after_seconds");
    return supportError(PublicSupportErrorKind::rateLimited, QStringLiteral("rate_limited"),
                        seconds.value_or(PublicSupportClient::kDefaultRetryAfterSeconds));
  }
  std::optional<QString> message = body ? readString(*body, "message") : std::nullopt;
  return supportError(PublicSupportErrorKind::server, message.value_or(httpStatusMessage(response.status)));
}

// A 2xx counts as accepted unless the body says "ok": false as a boolean. An empty body, a missing
// "ok" or the text "false" is therefore a success. The type test must stay before get<bool>.
PublicSupportResult readSubmitAnswer(const HttpResponse &response) {
  if (response.status < 200 || response.status > 299) return Err(refusal(response));
  const std::optional<Json> body = plainResponseObject(response);
  if (body) {
    const Json *ok = findField(*body, "ok");
    if (ok && ok->is_boolean() && !ok->get<bool>()) {
      return Err(supportError(PublicSupportErrorKind::server, QStringLiteral("Request rejected")));
    }
  }
  return Ok();
}

// Leaves the key out for a blank value instead of sending an empty text.
void addTrimmedUnlessBlank(Json &body, const char *key, const QString &value) {
  const QString trimmed = trimText(value);
  if (!trimmed.isEmpty()) body[key] = utf8FromQString(trimmed);
}

// A free function with its own copy of the origin, so the client may go away while the request
// runs; timers is a bare pointer and has to outlive it. Exceptions become network errors, so the
// awaiting caller has one result to check.
QCoro::Task<PublicSupportResult> sendSupportRequest(QString origin, TimerFactory *timers, Json body) {
  try {
    PlainHttpCall call;
    call.method = QByteArrayLiteral("POST");
    call.origin = std::move(origin);
    call.path = QStringLiteral("/api/public/support-requests");
    call.body = std::move(body);
    call.timeout = PublicSupportClient::kTimeout;
    const HttpResult result = co_await sendPlainHttp(timers, std::move(call));
    if (result.isErr()) co_return Err(supportError(PublicSupportErrorKind::network, plainFailureMessage(result.error())));
    co_return readSubmitAnswer(result.value());
  } catch (const std::exception &e) {
    co_return Err(supportError(PublicSupportErrorKind::network, unexpectedFailureMessage(&e)));
  } catch (...) {
    co_return Err(supportError(PublicSupportErrorKind::network, unexpectedFailureMessage(nullptr)));
  }
}

QCoro::Task<SupportContact> fetchSupportContact(QString origin, TimerFactory *timers) {
  try {
    PlainHttpCall call;
    call.origin = std::move(origin);
    call.path = QStringLiteral("/api/support-contact");
    call.timeout = PublicSupportClient::kTimeout;
    const HttpResult result = co_await sendPlainHttp(timers, std::move(call));
    // isErr has to be tested first, since value() is read only for a result that holds a response.
    if (result.isErr() || result.value().status < 200 || result.value().status > 299) co_return SupportContact{};
    const std::optional<Json> body = plainResponseObject(result.value());
    const Json *data = body ? asObject(*body, "data") : nullptr;
    if (!data || !data->is_object()) co_return SupportContact{};
    // The contact sits inside the "data" object; a body without it ends in the default contact
    // above.
    co_return SupportContact::fromJson(*data);
  } catch (...) {
  }
  co_return SupportContact{};
}

}  // namespace public_support_detail

QString PublicSupportError::typeName() const {
  switch (kind) {
    case PublicSupportErrorKind::rateLimited: return QStringLiteral("PublicSupportRateLimited");
    case PublicSupportErrorKind::server: return QStringLiteral("PublicSupportServerError");
    case PublicSupportErrorKind::network: return QStringLiteral("PublicSupportNetworkError");
  }
  // Reached only for a kind outside the three named values, such as one made by a cast.
  return QStringLiteral("PublicSupportError");
}

QCoro::Task<SupportContact> PublicSupportClient::fetchContact() const {
  return public_support_detail::fetchSupportContact(origin_, timers_);
}

// Business type and kind go out as given. The slug and contact fields are trimmed and left out
// when blank, but the message key is sent regardless: a phone of "  " drops "contact_phone", a
// message of "  " is sent as "".
QCoro::Task<PublicSupportResult> PublicSupportClient::submit(QString businessType, QString contactEmail,
                                                             QString contactPhone, QString kind, QString message,
                                                             QString slug) const {
  using public_support_detail::addTrimmedUnlessBlank;
  Json body = Json::object();
  body["business_type"] = utf8FromQString(businessType);
  body["kind"] = utf8FromQString(kind);
  addTrimmedUnlessBlank(body, "slug", slug);
  addTrimmedUnlessBlank(body, "contact_email", contactEmail);
  addTrimmedUnlessBlank(body, "contact_phone", contactPhone);
  body["message"] = utf8FromQString(trimText(message));
  return public_support_detail::sendSupportRequest(origin_, timers_, std::move(body));
}

// The family's key takes no part in building the client: whatever the key, it gets the default
// origin.
const ProviderFamily<std::shared_ptr<PublicSupportClient>, QString> publicSupportClientProvider{
    QStringLiteral("publicSupportClientProvider"), [](Ref &ref, const QString &) {
      return std::make_shared<PublicSupportClient>(ref.watch(defaultApiOriginProvider), *ref.watch(timerFactoryProvider));
    }};

}  // namespace tavro
