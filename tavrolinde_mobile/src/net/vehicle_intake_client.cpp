/*
 * Sends the intake's three POST requests and turns whatever comes back into a typed value or a
 * VehicleIntakeError. Each public call builds a JSON body and hands it to post, which sends it
 * under a key from the pending intents, settles that key and passes the exchange's result to
 * readIntakeAnswer. The caller then picks its own field out of the returned data object. The
 * pending intents are shared by all calls of one client, so a resubmission has to go through the
 * same client to find its earlier key.
 */
#include "tavrolinde_mobile/src/net/vehicle_intake_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/plain_http.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <exception>

namespace tavro {

namespace vehicle_intake_detail {

VehicleIntakeError intakeError(QString error, QString message) {
  // Both optionals start absent; envelopeError alone fills them, by code.
  return VehicleIntakeError{std::move(error), std::move(message), std::nullopt, std::nullopt};
}

VehicleIntakeError networkError(QString message) {
  return intakeError(QStringLiteral("network"), message.isEmpty() ? QStringLiteral("Network error") : message);
}

// Seconds to wait, always positive: the body's "details" win over the header, and 60 stands in
// when neither gives at least 1. Details of 0 with a header of 30 give 30; details of 45 give 45
// whatever the header says.
qint64 retryAfter(const Json &body, const HttpHeaders &headers) {
  const Json *details = asObject(body, "details");
  const qint64 fromDetails = details ? looseWireInteger(*details, "retry_after_seconds").value_or(0) : 0;
  if (fromDetails > 0) return fromDetails;
  const std::optional<qint64> header = retryAfterHeaderSeconds(headers);
  return header && *header >= 1 ? *header : 60;
}

// A body whose "ok" is not true: its code and message, and the waits or tries its code carries.
VehicleIntakeError envelopeError(const Json &body, const HttpHeaders &headers) {
  const QString code = readString(body, "error").value_or(QStringLiteral("unknown"));
  VehicleIntakeError error = intakeError(code, readString(body, "message").value_or(code));
  if (code == QLatin1String("resend_too_soon") || code == QLatin1String("rate_limited")) {
    error.retryAfterSeconds = retryAfter(body, headers);
  } else if (code == QLatin1String("otp_mismatch")) {
    const Json *details = asObject(body, "details");
    // For this code the count is always set, so a missing one reads as 0 tries left, not as
    // absent.
    error.triesLeft = details ? looseWireInteger(*details, "tries_left").value_or(0) : 0;
  }
  return error;
}

Result<Json, VehicleIntakeError> readIntakeAnswer(const HttpResult &result) {
  if (result.isErr()) return Err(networkError(result.error().message));
  const HttpResponse &response = result.value();
  // Checked before the body is parsed: a 503 carrying a well-formed envelope is still "network",
  // and its code is not read.
  if (response.status >= 500) return Err(networkError(httpStatusMessage(response.status)));
  const std::optional<Json> body = jsonObjectBody(response);
  if (!body) return Err(intakeError(QStringLiteral("server_error"), QStringLiteral("Response was not JSON")));
  // The envelope decides, not the status: a 200 without "ok" is an error, because an absent value
  // does not equal true.
  if (readBool(*body, "ok") != true) return Err(envelopeError(*body, response.headers));
  const Json *data = asObject(*body, "data");
  // Without a data object the answer is still a success; the empty object lets callers read their
  // keys as absent.
  return Ok(data ? Json(*data) : Json::object());
}

}  // namespace vehicle_intake_detail

using namespace vehicle_intake_detail;

QString VehicleIntakeError::toString() const {
  return QStringLiteral("VehicleIntakeError(") + error + QStringLiteral(": ") + message + QLatin1Char(')');
}

QCoro::Task<Result<Json, VehicleIntakeError>> VehicleIntakeClient::post(QString path, Json body) {
  // The coroutine's own reference keeps the API client alive while the send is suspended, even if
  // this object is destroyed meanwhile.
  const std::shared_ptr<ApiClient> api = api_;
  std::optional<QString> unexpected;
  try {
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = std::move(path);
    request.headers.add("Content-Type", "application/json");
    request.body = dumpJsonBytes(body);
    request.connectTimeout = kTimeout;
    request.sendTimeout = kTimeout;
    request.receiveTimeout = kTimeout;
    request.unauthorizedIsAnswer = true;
    // Submitted again as it was after a lost answer, it is the same intake (or the same code asked for).
    const std::shared_ptr<PendingIntents> intents = intents_;
    // Taken before the request is moved into the send, since both the key and the later settling
    // need it.
    const QByteArray content = PendingIntents::contentOf(request);
    const HttpResult result = co_await api->sendBooking(std::move(request), intents->keyFor(content));
    // Runs for error results too, but an exception from the send skips it.
    intents->settle(content, PendingIntents::answered(result));
    co_return readIntakeAnswer(result);
  } catch (const std::exception &error) {
    unexpected = unexpectedFailureMessage(&error);
  } catch (...) {
    unexpected = unexpectedFailureMessage(nullptr);
  }
  // Reached only through a catch, each of which has set the text.
  co_return Err(intakeError(QStringLiteral("network"), *unexpected));
}

QCoro::Task<Result<VehicleOtpRequestResult, VehicleIntakeError>> VehicleIntakeClient::requestPhoneOtp(QString phone) {
  Json body = Json::object();
  body["phone"] = jsonText(phone);
  const Result<Json, VehicleIntakeError> data =
      co_await post(QStringLiteral("/api/vehicles/intake/phone-otp/request"), std::move(body));
  if (data.isErr()) co_return Err(data.error());
  // An absent flag counts as not verified.
  co_return Ok(VehicleOtpRequestResult{readBool(data.value(), "already_verified") == true});
}

QCoro::Task<Result<qint64, VehicleIntakeError>> VehicleIntakeClient::verifyPhoneOtp(QString code, QString phone) {
  Json body = Json::object();
  body["phone"] = jsonText(phone);
  body["code"] = jsonText(code);
  const Result<Json, VehicleIntakeError> data =
      co_await post(QStringLiteral("/api/vehicles/intake/phone-otp/verify"), std::move(body));
  if (data.isErr()) co_return Err(data.error());
  co_return Ok(looseWireInteger(data.value(), "verified_at").value_or(0));
}

QCoro::Task<Result<VehicleIntakeResult, VehicleIntakeError>> VehicleIntakeClient::submitIntake(QString acquiredVia,
                                                                                               Json kyc, Json unit) {
  Json body = Json::object();
  body["acquired_via"] = jsonText(acquiredVia);
  body["unit"] = std::move(unit);
  body["kyc"] = std::move(kyc);
  const Result<Json, VehicleIntakeError> data = co_await post(QStringLiteral("/api/vehicles/intake"), std::move(body));
  if (data.isErr()) co_return Err(data.error());
  const std::optional<QString> id = readString(data.value(), "id");
  // An "ok" answer without a usable id becomes an error here, which keeps the result's id
  // non-empty.
  if (!id || id->isEmpty()) {
    co_return Err(intakeError(QStringLiteral("server_error"), QStringLiteral("Missing unit id")));
  }
  co_return Ok(VehicleIntakeResult{*id});
}

const Provider<std::shared_ptr<VehicleIntakeClient>> vehicleIntakeClientProvider{
    QStringLiteral("vehicleIntakeClientProvider"), [](Ref &ref) -> std::shared_ptr<VehicleIntakeClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Keeps a client from being built on a null API client, which post would dereference
      // unchecked.
      if (!api) return nullptr;
      return std::make_shared<VehicleIntakeClient>(std::move(api));
    }};

}  // namespace tavro
