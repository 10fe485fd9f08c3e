// The one client through which the program talks to the cloud API of a workspace.
//
// Feature clients hold the ApiClient of the active workspace and call its five JSON operations. Each gives
// Ok with the answer's JSON object or Err with an AuthApiError, and never throws for a network or server
// failure. The client owns the request defaults (base URL, time-outs of 8 s, "Accept: application/json",
// the User-Agent), the reading of the envelope (api_envelope.h), the bearer token and its rotation
// (auth_interceptor.h), and a short retry:
//
// - At most 3 attempts, waiting 150 ms before the second and 300 ms before the third (on the injected
//   timers), for transient failures only: network failures, time-outs, and 502/503/504 outages
//   (isTransient). A cancelled request is never tried again.
// - A write that books something (money, stock, a status, a document, a message sent, a wallet charge) goes
//   through a booking call (postBooking, putBooking, patchBooking, deleteBooking, sendBooking), which takes
//   the IntentKey of its intent and sends it as "Idempotency-Key": the server books the intent once however
//   often it arrives, so a keyed write is tried again like a read. postJson and the other plain writes are
//   for writes that book nothing (a search sent as a POST, a sign-in step, a preference).
// - A write (POST, PUT, PATCH, DELETE) without an "Idempotency-Key" header is tried again only when it
//   surely did not reach the origin: the connection failed before anything was written, or the server
//   answered 503 (an outage). A time-out, a dropped connection after sending, a 502 or a 504 ends it: the
//   server may have done the work. The network stack never writes a write twice on its own (it would resend
//   one whose connection dropped before the answer); only these rules send it again.
//
// Paths are relative to the API origin ("/api/products"); identifiers inside them are the caller's to
// percent-encode. An absolute URL may be given too: it is sent as it is, and gets no bearer token unless it
// is on the workspace's own origin.
//
// Requests already in flight complete normally when the client is dropped.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/intent_key.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tavro {

// Query parameters in order; keys and values are percent-encoded on the way out.
using ApiQuery = QList<std::pair<QString, QString>>;

// Per-call choices of a feature client.
struct ApiCallOptions {
  ApiQuery query;
  // Sent with this call only (an "Idempotency-Key", say).
  HttpHeaders headers;
  // Replaces the 8-second receive time-out for this call.
  std::optional<std::chrono::milliseconds> receiveTimeout;
  // False: exactly one attempt.
  bool retry = true;
  std::shared_ptr<HttpCancelToken> cancel;
};

// The options of a write whose call is made once: a time-out or a cut connection is told to the caller, who
// asks again (under the same key) when the person does.
inline ApiCallOptions oneAttempt() {
  ApiCallOptions options;
  options.retry = false;
  return options;
}

// One exchange for a feature client that needs more than JSON (uploads, downloads, long time-outs). It goes
// through the same base URL, defaults and token rules; the answer comes back raw (any status) for the
// caller to read with api_envelope.h. No retry.
struct ApiRequest {
  QByteArray method = QByteArrayLiteral("GET");
  QString path;  // relative to the API origin, or an absolute URL
  ApiQuery query;
  HttpHeaders headers;  // "Accept: application/json" is added unless the request sets its own
  std::optional<QByteArray> body;
  // Sent instead of `body` when not empty, read as it goes out (see HttpRequest::streamedBody).
  QList<HttpBodyPiece> streamedBody;
  std::optional<std::chrono::milliseconds> connectTimeout;
  std::optional<std::chrono::milliseconds> sendTimeout;
  std::optional<std::chrono::milliseconds> receiveTimeout;
  std::shared_ptr<HttpCancelToken> cancel;
  // True: a 401 is the caller's answer to read, never a reason to renew the sign-in and replay.
  bool unauthorizedIsAnswer = false;
  // A longer answer body fails as `tooLarge` the moment it crosses this (a download names its own cap).
  qint64 maxBodyBytes = HttpBodyCaps::kApiAnswer;
};

class ApiClient {
 public:
  using OnUnauthorized = std::function<void(const QString &slug)>;

  struct Config {
    QString workerUrl;  // the API origin
    QString slug;       // empty for the signed-out client
    std::shared_ptr<SecureStore> store;
    // Called when a 401 cannot be healed; an exception it throws is ignored.
    OnUnauthorized onUnauthorized;
    // Called when the server refused a request for the rights of the signed-in person ("forbidden",
    // "permission_denied"): what she may do has changed, or was never known; an exception it throws is ignored.
    OnUnauthorized onRefusedForRights;
    // Held weakly: a request that outlives the factory makes no further attempt.
    TimerFactory *timers = &systemTimerFactory();
    QByteArray userAgent;  // empty: the program's own (tavrolindeUserAgent)
  };

  explicit ApiClient(Config config);
  ~ApiClient();
  ApiClient(const ApiClient &) = delete;
  ApiClient &operator=(const ApiClient &) = delete;

  const QString &slug() const;
  const QString &workerUrl() const;

  // --- JSON operations -----------------------------------------------------------------------------------
  QCoro::Task<ApiResult> getJson(QString path, ApiCallOptions options = {});
  QCoro::Task<ApiResult> postJson(QString path, std::optional<Json> body = std::nullopt, ApiCallOptions options = {});
  QCoro::Task<ApiResult> patchJson(QString path, Json body, ApiCallOptions options = {});
  QCoro::Task<ApiResult> putJson(QString path, Json body, ApiCallOptions options = {});
  QCoro::Task<ApiResult> deleteJson(QString path, std::optional<Json> body = std::nullopt,
                                    ApiCallOptions options = {});

  // --- Booking writes: the intent's key goes as "Idempotency-Key" (replacing one in the options) ------------
  QCoro::Task<ApiResult> postBooking(QString path, std::optional<Json> body, const IntentKey &key,
                                     ApiCallOptions options = {});
  QCoro::Task<ApiResult> patchBooking(QString path, Json body, const IntentKey &key, ApiCallOptions options = {});
  QCoro::Task<ApiResult> putBooking(QString path, Json body, const IntentKey &key, ApiCallOptions options = {});
  QCoro::Task<ApiResult> deleteBooking(QString path, std::optional<Json> body, const IntentKey &key,
                                       ApiCallOptions options = {});
  // A raw exchange that books something (an upload that records a document). Sent once, as every raw
  // exchange: the key lets the server tell the caller's next press of the same intent.
  QCoro::Task<HttpResult> sendBooking(ApiRequest request, const IntentKey &key);
  // A booking whose key this client keeps while its outcome is unknown. `intent` names what is booked (the
  // path and body when empty): sent again after every attempt was lost (pressed again, from the same sheet
  // or another opening of it) it goes under the first key and is answered from the server's record; an
  // answer, booked or refused, ends the intent. The client lives as long as the sign-in, and so do the keys.
  QCoro::Task<ApiResult> postKept(QString path, std::optional<Json> body, ApiCallOptions options = {},
                                  QByteArray intent = {});
  // The raw exchange of a kept booking, sent once; a JSON body names its intent (a multipart body, whose
  // boundary is new each time, needs `intent`).
  QCoro::Task<HttpResult> sendKept(ApiRequest request, QByteArray intent = {});

  // --- Raw exchange ----------------------------------------------------------------------------------------
  QCoro::Task<HttpResult> send(ApiRequest request);

  // --- Tokens ------------------------------------------------------------------------------------------------
  // The bearer token of this client's slug (for requests built elsewhere: the live channel, uploads).
  QCoro::Task<std::optional<QString>> readJwt();
  QCoro::Task<void> clearJwt();
  // For the given slug, not the client's: sign-in runs on the signed-out client.
  QCoro::Task<void> saveJwtForSlug(QString slug, QString token);
  // A missing or empty token deletes the key instead.
  QCoro::Task<void> saveRefreshTokenForSlug(QString slug, std::optional<QString> token);
  // None at once for an empty slug.
  QCoro::Task<std::optional<QString>> readRefreshToken();
  // Does nothing for an empty slug.
  QCoro::Task<void> clearRefreshToken();
  // Runs or joins the rotation of this slug.
  QCoro::Task<RotateResult> rotateSession();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

// The URL of `path` (relative or absolute) with `query` appended, as the client sends it.
QUrl resolveApiUrl(const QString &workerUrl, const QString &path, const ApiQuery &query = {});

}  // namespace tavro
