/*
 * Sends one POST and sorts its answer into a resend budget or one of four error kinds. `create`
 * tests the slug and is the only way to a client; `resend` hands copies of the client's strings to
 * a free coroutine, which awaits the exchange and passes the response to `readAnswer`. Exceptions
 * thrown on that path become network errors, so a caller has only the Result to look at. The
 * provider at the end turns a refused slug into a null client.
 */
#include "tavrolinde_mobile/src/net/resend_verification_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/plain_http.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace resend_verification_detail {

ResendVerificationError resendError(ResendVerificationErrorKind kind, QString message) {
  ResendVerificationError error;
  error.kind = kind;
  error.message = std::move(message);
  return error;
}

// A missing or unreadable number counts as 0, so a 0 in the budget can also mean that the server
// did not say.
qint64 budgetNumber(const Json &body, std::string_view key) { return looseWireInteger(body, key).value_or(0); }

ResendVerificationError rateLimited(const Json &body, const HttpHeaders &headers) {
  ResendVerificationError error =
      resendError(ResendVerificationErrorKind::rateLimited,
                  readString(body, "error").value_or(QStringLiteral("rate_limited")));
  // The body wins over the header, but only from 1 up. A body with 0 and a header of 30 gives 30;
  // with neither usable the wait is 60 seconds.
  const qint64 fromBody = budgetNumber(body, "retry_after_seconds");
  if (fromBody >= 1) {
    error.retryAfterSeconds = fromBody;
  } else {
    // The header is taken as the server wrote it, even 0 or below.
    error.retryAfterSeconds = retryAfterHeaderSeconds(headers).value_or(60);
  }
  error.limit = budgetNumber(body, "limit");
  error.remaining = budgetNumber(body, "remaining");
  return error;
}

ResendVerificationResult readAnswer(const HttpResponse &response) {
  // When the body gives no object an empty one stands in, so the status alone still decides the
  // kind: a bare 204 is a success with a budget of 0 and 0.
  const Json body = plainResponseObject(response).value_or(Json::object());
  const int status = response.status;
  // Has to come before the 4xx range below, which would report a 429 as notFound and lose the
  // wait.
  if (status == 429) return Err(rateLimited(body, response.headers));
  if (status >= 200 && status <= 299) {
    return Ok(ResendVerificationResponse{budgetNumber(body, "limit"), budgetNumber(body, "remaining")});
  }
  if (status >= 400 && status <= 499) {
    std::optional<QString> message = readString(body, "message");
    if (!message) message = readString(body, "error");
    return Err(resendError(ResendVerificationErrorKind::notFound, message.value_or(httpStatusMessage(status))));
  }
  // A redirect (never followed) says nothing about the e-mail; from 500 on the server failed.
  return Err(resendError(ResendVerificationErrorKind::server,
                         readString(body, "message").value_or(httpStatusMessage(status))));
}

// The strings come by value, so the coroutine's frame owns them across the await. `timers` is a
// bare pointer: the factory must outlive the exchange.
QCoro::Task<ResendVerificationResult> sendResend(QString slug, QString origin, TimerFactory *timers) {
  try {
    PlainHttpCall call;
    call.method = QByteArrayLiteral("POST");
    call.origin = std::move(origin);
    call.path = QStringLiteral("/api/auth/resend-verification");
    call.body = Json::object({{"virarozi", utf8FromQString(trimText(slug).toLower())}});
    call.timeout = ResendVerificationClient::kTimeout;
    const HttpResult result = co_await sendPlainHttp(timers, std::move(call));
    if (result.isErr()) {
      co_return Err(resendError(ResendVerificationErrorKind::network, plainFailureMessage(result.error())));
    }
    co_return readAnswer(result.value());
  } catch (const std::exception &e) {
    co_return Err(resendError(ResendVerificationErrorKind::network, unexpectedFailureMessage(&e)));
  } catch (...) {
    co_return Err(resendError(ResendVerificationErrorKind::network, unexpectedFailureMessage(nullptr)));
  }
}

}  // namespace resend_verification_detail

QString ResendVerificationError::typeName() const {
  switch (kind) {
    case ResendVerificationErrorKind::rateLimited: return QStringLiteral("ResendVerificationRateLimitedError");
    case ResendVerificationErrorKind::notFound: return QStringLiteral("ResendVerificationNotFoundError");
    case ResendVerificationErrorKind::server: return QStringLiteral("ResendVerificationServerError");
    case ResendVerificationErrorKind::network: return QStringLiteral("ResendVerificationNetworkError");
  }
  return QStringLiteral("ResendVerificationError");
}

Result<std::shared_ptr<ResendVerificationClient>, InvalidArgument> ResendVerificationClient::create(
    const QString &slug, QString origin, TimerFactory &timers) {
  // Only the verdict is used. The checked URL is dropped and the client keeps the slug as given;
  // `sendResend` normalises it for the body.
  const Result<QString, InvalidArgument> checked = workerUrlForSlug(slug);
  if (checked.isErr()) return Err(checked.error());
  // The constructor is private, so std::make_shared could not call it.
  return Ok(std::shared_ptr<ResendVerificationClient>(new ResendVerificationClient(slug, std::move(origin), timers)));
}

// Not a coroutine itself: it returns the inner task directly, so no frame here holds `this` across
// an await.
QCoro::Task<ResendVerificationResult> ResendVerificationClient::resend() const {
  // Copies: the exchange may outlive the client.
  return resend_verification_detail::sendResend(slug_, origin_, timers_);
}

const ProviderFamily<std::shared_ptr<ResendVerificationClient>, QString> resendVerificationClientProvider{
    QStringLiteral("resendVerificationClientProvider"),
    [](Ref &ref, const QString &slug) -> std::shared_ptr<ResendVerificationClient> {
      auto client = ResendVerificationClient::create(slug, ref.watch(defaultApiOriginProvider),
                                                     *ref.watch(timerFactoryProvider));
      // The reason for the refusal is lost here; whoever reads the provider must test for null.
      return client.isOk() ? client.value() : nullptr;
    }};

}  // namespace tavro
