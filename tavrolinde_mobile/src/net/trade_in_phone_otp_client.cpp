#include "tavrolinde_mobile/src/net/trade_in_phone_otp_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/plain_http.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <exception>
#include <functional>

namespace tavro {

namespace trade_in_phone_otp_detail {

using Kind = TradeInPhoneOtpErrorKind;

TradeInPhoneOtpError otpError(Kind kind, QString message, qint64 number = 0) {
  return TradeInPhoneOtpError{kind, std::move(message), number};
}

qint64 detailsInteger(const Json &envelope, std::string_view key) {
  const Json *details = asObject(envelope, "details");
  return details ? looseWireInteger(*details, key).value_or(0) : 0;
}

qint64 retryAfterSeconds(const Json &envelope, const HttpHeaders &headers) {
  const qint64 fromDetails = detailsInteger(envelope, "retry_after_seconds");
  if (fromDetails > 0) return fromDetails;
  const std::optional<qint64> header = retryAfterHeaderSeconds(headers);
  return header && *header >= 1 ? *header : 60;
}

TradeInPhoneOtpError envelopeError(const Json &envelope, const HttpHeaders &headers) {
  const Json *error = findField(envelope, "error");
  const QString code = error && error->is_string() ? qStringFromUtf8(error->get<std::string>()) : QStringLiteral("unknown");
  const QString message = readString(envelope, "message").value_or(code);
  if (code == QLatin1String("invalid_phone")) return otpError(Kind::invalidPhone, message);
  if (code == QLatin1String("resend_too_soon")) return otpError(Kind::resendTooSoon, message, retryAfterSeconds(envelope, headers));
  if (code == QLatin1String("rate_limited")) return otpError(Kind::rateLimited, message, retryAfterSeconds(envelope, headers));
  if (code == QLatin1String("otp_mismatch")) return otpError(Kind::mismatch, message, detailsInteger(envelope, "tries_left"));
  if (code == QLatin1String("otp_locked")) return otpError(Kind::locked, message);
  if (code == QLatin1String("otp_expired")) return otpError(Kind::expired, message);
  if (code == QLatin1String("otp_not_found")) return otpError(Kind::notFound, message);
  return otpError(Kind::server, message);
}

QString failureKindName(const HttpFailure &failure) {
  switch (failure.kind) {
    case HttpFailureKind::timeout:
      switch (failure.phase) {
        case HttpTimeoutPhase::connect: return QStringLiteral("connect timeout");
        case HttpTimeoutPhase::send: return QStringLiteral("send timeout");
        case HttpTimeoutPhase::receive: return QStringLiteral("receive timeout");
        case HttpTimeoutPhase::total: return QStringLiteral("total timeout");
        case HttpTimeoutPhase::none: break;
      }
      return QStringLiteral("timeout");
    case HttpFailureKind::connectionFailed: return QStringLiteral("connection failed");
    case HttpFailureKind::resetAfterSending: return QStringLiteral("connection reset");
    case HttpFailureKind::cancelled: return QStringLiteral("cancelled");
    case HttpFailureKind::tooLarge: return QStringLiteral("answer too large");
    case HttpFailureKind::other: break;
  }
  return QStringLiteral("other");
}

// A failure of the exchange itself, or an answer of 500 and above: logged, then a timeout or network error.
TradeInPhoneOtpError transportError(const QString &operation, bool timedOut, const QString &kindName, const QString &description) {
  reportError(QStringLiteral("trade-in phone-otp ") + operation + (timedOut ? QStringLiteral(" timed out") : QStringLiteral(" transport failure")) +
                  QStringLiteral(" (") + kindName + QLatin1Char(')'),
              QString(), QStringLiteral("trade_in.phone_otp.") + operation);
  const QString message = !description.isEmpty() ? description
                          : timedOut              ? QStringLiteral("Timed out")
                                                  : QStringLiteral("Network error");
  return otpError(timedOut ? Kind::timeout : Kind::network, message);
}

template <class T>
using Reader = std::function<TradeInPhoneOtpResult<T>(const Json &envelope, const HttpHeaders &headers)>;

template <class T>
QCoro::Task<TradeInPhoneOtpResult<T>> exchange(std::shared_ptr<ApiClient> api, QString operation, QString path, Json body,
                                               Reader<T> reader) {
  std::optional<QString> unexpected;
  try {
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = std::move(path);
    request.headers.add("Content-Type", "application/json");
    request.body = dumpJsonBytes(body);
    request.connectTimeout = TradeInPhoneOtpClient::kTimeout;
    request.sendTimeout = TradeInPhoneOtpClient::kTimeout;
    request.receiveTimeout = TradeInPhoneOtpClient::kTimeout;
    request.unauthorizedIsAnswer = true;
    // The same number (or code) sent again after its answer was lost is the first request: one text message.
    const HttpResult result = co_await api->sendKept(std::move(request));
    if (result.isErr()) {
      const HttpFailure &failure = result.error();
      co_return Err(transportError(operation, failure.kind == HttpFailureKind::timeout, failureKindName(failure), failure.message));
    }
    const HttpResponse &response = result.value();
    if (response.status >= 500) {
      co_return Err(transportError(operation, false, QStringLiteral("bad response, status ") + QString::number(response.status),
                                   httpStatusMessage(response.status)));
    }
    const std::optional<Json> envelope = jsonObjectBody(response);
    if (!envelope) co_return Err(otpError(Kind::server, QStringLiteral("Response was not JSON")));
    co_return reader(*envelope, response.headers);
  } catch (const std::exception &error) {
    unexpected = QString::fromUtf8(error.what());
  } catch (...) {
    unexpected = QStringLiteral("unknown exception");
  }
  reportError(QStringLiteral("Unexpected: ") + *unexpected, QString(), QStringLiteral("trade_in.phone_otp.") + operation);
  co_return Err(otpError(Kind::network, QStringLiteral("Unexpected: ") + *unexpected));
}

bool okIsTrue(const Json &envelope) { return readBool(envelope, "ok") == true; }

const Json &dataOf(const Json &envelope) {
  static const Json kEmpty = Json::object();
  const Json *data = asObject(envelope, "data");
  return data ? *data : kEmpty;
}

TradeInPhoneOtpResult<TradeInPhoneOtpRequestResult> readRequestAnswer(const Json &envelope, const HttpHeaders &headers) {
  if (!okIsTrue(envelope)) return Err(envelopeError(envelope, headers));
  const Json &data = dataOf(envelope);
  TradeInPhoneOtpRequestResult out;
  if (readBool(data, "already_verified") == true) {
    const qint64 at = looseWireInteger(data, "verified_at").value_or(0);
    out.alreadyVerified = true;
    if (at >= 1) out.verifiedAt = at;
    out.resendAfterSeconds = 0;
    return Ok(out);
  }
  out.resendAfterSeconds = looseWireInteger(data, "resend_after_seconds").value_or(60);
  out.delivery = readString(data, "delivery").value_or(QStringLiteral("sent"));
  return Ok(out);
}

TradeInPhoneOtpResult<qint64> readVerifyAnswer(const Json &envelope, const HttpHeaders &headers) {
  if (!okIsTrue(envelope)) return Err(envelopeError(envelope, headers));
  return Ok(looseWireInteger(dataOf(envelope), "verified_at").value_or(0));
}

}  // namespace trade_in_phone_otp_detail

QString TradeInPhoneOtpError::typeName() const {
  switch (kind) {
    case TradeInPhoneOtpErrorKind::server: return QStringLiteral("TradeInPhoneOtpServerError");
    case TradeInPhoneOtpErrorKind::notFound: return QStringLiteral("TradeInPhoneOtpNotFoundError");
    case TradeInPhoneOtpErrorKind::expired: return QStringLiteral("TradeInPhoneOtpExpiredError");
    case TradeInPhoneOtpErrorKind::locked: return QStringLiteral("TradeInPhoneOtpLockedError");
    case TradeInPhoneOtpErrorKind::mismatch: return QStringLiteral("TradeInPhoneOtpMismatchError");
    case TradeInPhoneOtpErrorKind::rateLimited: return QStringLiteral("TradeInPhoneOtpRateLimitedError");
    case TradeInPhoneOtpErrorKind::resendTooSoon: return QStringLiteral("TradeInPhoneOtpResendTooSoonError");
    case TradeInPhoneOtpErrorKind::invalidPhone: return QStringLiteral("TradeInPhoneOtpInvalidPhoneError");
    case TradeInPhoneOtpErrorKind::timeout: return QStringLiteral("TradeInPhoneOtpTimeoutError");
    case TradeInPhoneOtpErrorKind::network: return QStringLiteral("TradeInPhoneOtpNetworkError");
  }
  return QStringLiteral("TradeInPhoneOtpError");
}

QCoro::Task<TradeInPhoneOtpResult<TradeInPhoneOtpRequestResult>> TradeInPhoneOtpClient::requestCode(QString phone) {
  Json body = Json::object();
  body["phone"] = jsonText(phone);
  return trade_in_phone_otp_detail::exchange<TradeInPhoneOtpRequestResult>(
      api_, QStringLiteral("request"), QStringLiteral("/api/trade-ins/phone-otp/request"), std::move(body),
      &trade_in_phone_otp_detail::readRequestAnswer);
}

QCoro::Task<TradeInPhoneOtpResult<qint64>> TradeInPhoneOtpClient::verifyCode(QString code, QString phone) {
  Json body = Json::object();
  body["phone"] = jsonText(phone);
  body["code"] = jsonText(code);
  return trade_in_phone_otp_detail::exchange<qint64>(api_, QStringLiteral("verify"), QStringLiteral("/api/trade-ins/phone-otp/verify"),
                                                     std::move(body), &trade_in_phone_otp_detail::readVerifyAnswer);
}

const Provider<std::shared_ptr<TradeInPhoneOtpClient>> tradeInPhoneOtpClientProvider{
    QStringLiteral("tradeInPhoneOtpClientProvider"), [](Ref &ref) -> std::shared_ptr<TradeInPhoneOtpClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<TradeInPhoneOtpClient>(std::move(api));
    }};

}  // namespace tavro
