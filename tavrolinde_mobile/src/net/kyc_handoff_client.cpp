/*
 * Sends the requests of a phone hand-off and turns the JSON answers into session, read-back and
 * byte values. A session is minted for a draft id, the staging area of that same draft is read
 * back and its objects are downloaded by kind, and revoke ends the session. The parsers give none
 * or defaults for input they cannot use, and the calls catch standard exceptions, so a caller sees
 * a missing value without its reason. The calls share nothing but the API client.
 */
#include "tavrolinde_mobile/src/net/kyc_handoff_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/receipt_handoff_client.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <exception>

namespace tavro {

namespace kyc_handoff_detail {

Json draftBody(const QString &draftId) {
  Json body = Json::object();
  body["draft_id"] = jsonText(draftId);
  return body;
}

// The result points into the given object and is valid only while that object lives. The test is
// on the JSON type: 1700000000 passes, while 1700000000.0 and a quoted number give null.
const Json *integerField(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  return value && value->is_number_integer() ? value : nullptr;
}

const Json *textField(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  return value && value->is_string() ? value : nullptr;
}

}  // namespace kyc_handoff_detail

using namespace kyc_handoff_detail;

QString KycHandoffSession::qrPayload() const { return buildHandoffCaptureUrl(captureUrl, token); }

std::optional<KycHandoffSession> KycHandoffSession::fromJson(const Json &data) {
  if (!data.is_object()) return std::nullopt;
  const Json *token = textField(data, "token");
  const Json *url = textField(data, "capture_url");
  const Json *expires = integerField(data, "expires_at");
  if (!token || !url || !expires) return std::nullopt;
  const std::optional<qint64> expiry = readInt(*expires);
  // A session without a usable expiry is dropped whole; no default stands in for it.
  if (!expiry) return std::nullopt;
  return KycHandoffSession{qStringFromUtf8(token->get<std::string>()), qStringFromUtf8(url->get<std::string>()), *expiry};
}

std::optional<KycStagedDescriptor> KycStagedDescriptor::fromJson(const Json &entry) {
  if (!entry.is_object()) return std::nullopt;
  const Json *kind = textField(entry, "kind");
  const Json *type = textField(entry, "content_type");
  const Json *uploaded = integerField(entry, "uploaded_at");
  // The size must be present as an integer, but its value is not kept.
  if (!kind || !type || !integerField(entry, "bytes") || !uploaded) return std::nullopt;
  KycStagedDescriptor out;
  out.kind = qStringFromUtf8(kind->get<std::string>());
  out.contentType = qStringFromUtf8(type->get<std::string>());
  // Unlike a session's expiry, a time that readInt cannot give becomes 0 and the entry stays.
  out.uploadedAt = readInt(*uploaded).value_or(0);
  if (const Json *duration = integerField(entry, "duration_ms")) out.durationMs = readInt(*duration);
  return out;
}

// Bad parts are dropped one by one: one good and one bad entry in "staged" with no "session" give
// one descriptor, live false and no expiry. An answer that is not an object gives the empty
// read-back, so none from the client's readback means that the call itself failed.
KycHandoffReadback KycHandoffReadback::fromJson(const Json &data) {
  KycHandoffReadback out;
  if (!data.is_object()) return out;
  if (const Json *staged = asArray(data, "staged")) {
    for (const Json &entry : *staged) {
      if (std::optional<KycStagedDescriptor> descriptor = KycStagedDescriptor::fromJson(entry)) out.staged.append(*descriptor);
    }
  }
  if (const Json *session = asObject(data, "session")) {
    out.live = readBool(*session, "live") == true;
    if (const Json *expires = integerField(*session, "expires_at")) out.expiresAt = readInt(*expires);
  }
  return out;
}

QCoro::Task<std::optional<KycHandoffSession>> KycHandoffClient::mint(QString draftId) {
  // The coroutine's own copy keeps the API client alive while the request is pending, even if this
  // object is destroyed meanwhile. No member may be used after the co_await; the other calls
  // follow the same rule.
  const std::shared_ptr<ApiClient> api = api_;
  try {
    const ApiResult answer = co_await api->postJson(QStringLiteral("/api/kyc-handoff/mint"), draftBody(draftId), oneAttempt());
    if (answer.isErr()) co_return std::nullopt;
    co_return KycHandoffSession::fromJson(answer.value());
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<KycHandoffReadback>> KycHandoffClient::readback(QString draftId) {
  const std::shared_ptr<ApiClient> api = api_;
  const WorkerPath path = WorkerPaths::kycHandoffStaging(draftId);
  // A draft id that gives no valid path ends here, before a request is made.
  if (path.isErr()) co_return std::nullopt;
  try {
    const ApiResult answer = co_await api->getJson(path.value(), oneAttempt());
    if (answer.isErr()) co_return std::nullopt;
    co_return KycHandoffReadback::fromJson(answer.value());
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<QByteArray>> KycHandoffClient::downloadStagedObject(QString draftId, QString kind) {
  const std::shared_ptr<ApiClient> api = api_;
  const WorkerPath path = WorkerPaths::kycHandoffStagedObject(draftId, kind);
  if (path.isErr()) co_return std::nullopt;
  try {
    ApiRequest request;
    request.path = path.value();
    request.headers.set(QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*"));
    request.receiveTimeout = kDownloadTimeout;
    const HttpResult result = co_await api->send(std::move(request));
    // The raw exchange can succeed with another status, so the status is tested here, or an error
    // page would pass as a capture.
    if (result.isErr() || result.value().status != 200 || result.value().body.isEmpty()) co_return std::nullopt;
    co_return result.value().body;
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
}

QCoro::Task<void> KycHandoffClient::revoke(QString draftId) {
  const std::shared_ptr<ApiClient> api = api_;
  try {
    // The answer is dropped, so a refused revoke looks the same to the caller as an accepted one.
    co_await api->postJson(QStringLiteral("/api/kyc-handoff/revoke"), draftBody(draftId), oneAttempt());
  } catch (const std::exception &) {
    // The session lapses at its expiry.
  }
}

const Provider<std::shared_ptr<KycHandoffClient>> kycHandoffClientProvider{
    QStringLiteral("kycHandoffClientProvider"), [](Ref &ref) -> std::shared_ptr<KycHandoffClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an API client the provider's value is null, which users must test before calling.
      if (!api) return nullptr;
      return std::make_shared<KycHandoffClient>(std::move(api));
    }};

}  // namespace tavro
