/*
 * Sends the two steps of phone verification, requesting a code and exchanging it for a ticket,
 * through one shared coroutine. exchange() posts the JSON body, sorts the outcome into transport
 * failure, unreadable answer, refusal or success, and hands a success to the reader of that step.
 * refusal() maps the server's code to an error kind and adds a waiting time where one applies. The
 * client stores nothing from the first step, so the caller must pass the phone again to verify.
 */
#include "tavrolinde_mobile/src/net/signup_phone_otp_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/plain_http.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <functional>

namespace tavro {

namespace signup_phone_otp_detail {

using Kind = SignupPhoneOtpErrorKind;

SignupPhoneOtpError otpError(Kind kind, QString message, qint64 retryAfterSeconds = 0) {
  return SignupPhoneOtpError{kind, std::move(message), retryAfterSeconds};
}

// A key that yields no integer gives the fallback, so a badly formed number of seconds does not
// fail the whole answer.
qint64 otpInteger(const Json &body, std::string_view key, qint64 fallback) {
  return looseWireInteger(body, key).value_or(fallback);
}

// The body wins over the header, and 60 is the last resort. A body value of 0 with a header of 30
// gives 30; with neither, the result is 60. The result is therefore at least 1, and a resend
// button held back by it does not reopen at once.
qint64 retryAfterSeconds(const Json &body, const HttpHeaders &headers) {
  const qint64 fromBody = otpInteger(body, "retry_after_seconds", 0);
  if (fromBody > 0) return fromBody;
  const std::optional<qint64> seconds = retryAfterHeaderSeconds(headers);
  return seconds && *seconds >= 1 ? *seconds : 60;
}

// A missing message falls back to the code, and a missing code to "unknown", so the text shown is
// then the bare code. Unrecognised codes become server errors with their message kept.
SignupPhoneOtpError refusal(const Json &body, const HttpHeaders &headers) {
  const QString code = readString(body, "code").value_or(QStringLiteral("unknown"));
  const QString message = readString(body, "message").value_or(code);
  if (code == QLatin1String("invalid_phone")) return otpError(Kind::invalidPhone, message);
  if (code == QLatin1String("resend_too_soon")) return otpError(Kind::resendTooSoon, message, retryAfterSeconds(body, headers));
  if (code == QLatin1String("rate_limited")) return otpError(Kind::rateLimited, message, retryAfterSeconds(body, headers));
  if (code == QLatin1String("invalid_code")) return otpError(Kind::invalidCode, message);
  if (code == QLatin1String("expired")) return otpError(Kind::expired, message);
  if (code == QLatin1String("too_many_attempts")) return otpError(Kind::tooManyAttempts, message);
  return otpError(Kind::server, message);
}

// Turns the body of a successful answer into the step's result; it may still return an error when
// a required key is missing.
template <class T>
using Reader = std::function<SignupPhoneOtpResult<T>(const Json &)>;

// One exchange: statuses below 500 are answers read from their body; 500 and above, like no answer at all,
// are failures of the transport.
template <class T>
QCoro::Task<SignupPhoneOtpResult<T>> exchange(QString origin, TimerFactory *timers, QString path, Json body,
                                              Reader<T> reader) {
  // The try block spans the request, the parsing and the reader, so an exception from any of them
  // becomes a network error instead of escaping through the task.
  try {
    PlainHttpCall call;
    call.method = QByteArrayLiteral("POST");
    call.origin = std::move(origin);
    call.path = std::move(path);
    call.body = std::move(body);
    call.timeout = SignupPhoneOtpClient::kTimeout;
    const HttpResult result = co_await sendPlainHttp(timers, std::move(call));
    if (result.isErr()) co_return Err(otpError(Kind::network, plainFailureMessage(result.error())));
    const HttpResponse &response = result.value();
    // Checked before the body is parsed, so a 503 carrying a JSON refusal is still reported as a
    // network failure.
    if (response.status >= 500) co_return Err(otpError(Kind::network, httpStatusMessage(response.status)));
    const std::optional<Json> answer = plainResponseObject(response);
    if (!answer) co_return Err(otpError(Kind::server, QStringLiteral("Response was not JSON")));
    const Json *ok = findField(*answer, "ok");
    // Below 500 the body decides, not the status: success needs the boolean true, so "ok" missing,
    // 1 or "true" is read as a refusal. The headers go along for the retry delay.
    if (!ok || !ok->is_boolean() || !ok->get<bool>()) co_return Err(refusal(*answer, response.headers));
    co_return reader(*answer);
  } catch (const std::exception &e) {
    co_return Err(otpError(Kind::network, unexpectedFailureMessage(&e)));
  } catch (...) {
    co_return Err(otpError(Kind::network, unexpectedFailureMessage(nullptr)));
  }
}

SignupPhoneOtpResult<SignupPhoneOtpRequestResult> readRequestAnswer(const Json &body) {
  return Ok(SignupPhoneOtpRequestResult{otpInteger(body, "resend_after_seconds", 60),
                                        readString(body, "delivery").value_or(QStringLiteral("sent"))});
}

SignupPhoneOtpResult<SignupPhoneOtpVerifyResult> readVerifyAnswer(const Json &body) {
  const std::optional<QString> ticket = readString(body, "verify_ticket");
  const std::optional<QString> phone = readString(body, "phone_e164");
  // An answer marked ok but lacking a usable ticket is turned into an error, so a caller holding
  // Ok has a ticket that is not empty.
  if (!ticket || ticket->isEmpty() || !phone) {
    return Err(otpError(Kind::server, QStringLiteral("Verify response missing ticket")));
  }
  return Ok(SignupPhoneOtpVerifyResult{*ticket, *phone});
}

}  // namespace signup_phone_otp_detail

// The length is tested together with the prefix, so near misses are refused: "1712345678" has 10
// digits and "008801712345678" has 15, and both give none.
std::optional<QString> normalizeBdMsisdn(const QString &text) {
  QString digits;
  for (const QChar c : text) {
    if (isAsciiDigit(c)) digits += c;
  }
  if (digits.size() == 11 && digits.startsWith(QLatin1String("01"))) return QStringLiteral("88") + digits;
  if (digits.size() == 13 && digits.startsWith(QLatin1String("8801"))) return digits;
  return std::nullopt;
}

// A kind without a case here would fall through to the family name after the switch.
QString SignupPhoneOtpError::typeName() const {
  switch (kind) {
    case SignupPhoneOtpErrorKind::invalidPhone: return QStringLiteral("SignupPhoneOtpInvalidPhoneError");
    case SignupPhoneOtpErrorKind::resendTooSoon: return QStringLiteral("SignupPhoneOtpResendTooSoonError");
    case SignupPhoneOtpErrorKind::rateLimited: return QStringLiteral("SignupPhoneOtpRateLimitedError");
    case SignupPhoneOtpErrorKind::invalidCode: return QStringLiteral("SignupPhoneOtpInvalidCodeError");
    case SignupPhoneOtpErrorKind::expired: return QStringLiteral("SignupPhoneOtpExpiredError");
    case SignupPhoneOtpErrorKind::tooManyAttempts: return QStringLiteral("SignupPhoneOtpTooManyAttemptsError");
    case SignupPhoneOtpErrorKind::server: return QStringLiteral("SignupPhoneOtpServerError");
    case SignupPhoneOtpErrorKind::network: return QStringLiteral("SignupPhoneOtpNetworkError");
  }
  return QStringLiteral("SignupPhoneOtpError");
}

// Not a coroutine itself: it copies the origin into exchange() and returns that task, so the
// running request does not refer back to this client. The timer factory is passed as a pointer and
// must outlive the request.
QCoro::Task<SignupPhoneOtpResult<SignupPhoneOtpRequestResult>> SignupPhoneOtpClient::requestCode(
    QString phone, QString businessType, QString businessName) const {
  Json body = Json::object({{"phone", utf8FromQString(phone)}});
  if (!businessType.isEmpty()) body["business_type"] = utf8FromQString(businessType);
  if (!businessName.isEmpty()) body["virarozi_name"] = utf8FromQString(businessName);
  return signup_phone_otp_detail::exchange<SignupPhoneOtpRequestResult>(
      origin_, timers_, QStringLiteral("/api/signup/phone-otp/request"), std::move(body),
      &signup_phone_otp_detail::readRequestAnswer);
}

// The phone should be in the same form as in requestCode, since it goes out exactly as given.
QCoro::Task<SignupPhoneOtpResult<SignupPhoneOtpVerifyResult>> SignupPhoneOtpClient::verifyCode(
    QString phone, QString code, QString) const {
  Json body = Json::object({{"phone", utf8FromQString(phone)}, {"code", utf8FromQString(code)}});
  return signup_phone_otp_detail::exchange<SignupPhoneOtpVerifyResult>(
      origin_, timers_, QStringLiteral("/api/signup/phone-otp/verify"), std::move(body),
      &signup_phone_otp_detail::readVerifyAnswer);
}

const Provider<std::shared_ptr<SignupPhoneOtpClient>> signupPhoneOtpClientProvider{
    QStringLiteral("signupPhoneOtpClientProvider"), [](Ref &ref) {
      // The client keeps the address of the watched timer factory, not a copy, so the factory must
      // live at least as long as the client.
      return std::make_shared<SignupPhoneOtpClient>(ref.watch(defaultApiOriginProvider), *ref.watch(timerFactoryProvider));
    }};

}  // namespace tavro
