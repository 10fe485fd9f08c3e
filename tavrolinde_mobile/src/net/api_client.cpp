/*
 * Carries every call of a workspace from path and options to an answer. A JSON call is shaped by
 * jsonRequest and run by runJson, which repeats attemptOnce while worthAnotherAttempt allows; a
 * raw call goes once through sendRaw. Both end in the AuthInterceptor's fetch. The kept variants
 * take a key from PendingIntents before the run and settle it afterwards. The members of ApiClient
 * are thin and not coroutines: they pass the shared Core, or its store, by value to free
 * coroutines, so a running task does not depend on the ApiClient object.
 */
#include "tavrolinde_mobile/src/net/api_client.h"

#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_mobile/src/util/user_agent.h"

#include <QUuid>

namespace tavro {

// The state all calls share. Each running coroutine that needs it holds its own shared_ptr, so it
// is freed when the client and the last such call are gone. A coroutine that kept a plain
// reference or the ApiClient's this pointer would break that.
struct ApiClient::Core {
  QString workerUrl;
  QString slug;
  std::shared_ptr<SecureStore> store;
  // Requests in flight may outlive the factory (a test's fake timers, the program's end).
  TimerFactoryHandle timers;
  std::shared_ptr<HttpTransport> http;
  std::shared_ptr<AuthInterceptor> auth;
  // The keys of the kept bookings whose answer never came.
  PendingIntents kept;
  // May be empty, which is checked before the call.
  ApiClient::OnUnauthorized onRefusedForRights;
};

namespace api_client_detail {

// Counts the first attempt too, so there are at most two repeats.
constexpr int kMaxAttempts = 3;
constexpr std::chrono::milliseconds kBackOffStep{150};

// The comparison is case-sensitive, so methods must be given in upper case: "post" would pass for
// a read, both in the retry rules and in the resendable flag.
bool isWriteMethod(const QByteArray &method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// A write the server cannot recognise as a repeat: sent again only when it surely never arrived.
bool isUnkeyedWrite(const ApiRequest &request) {
  return isWriteMethod(request.method) && !request.headers.contains("Idempotency-Key");
}

// Copies out of the request and leaves it untouched, since runJson still needs its method, headers
// and cancel token to decide on a repeat.
HttpRequest toHttpRequest(const ApiClient::Core &core, const ApiRequest &request) {
  HttpRequest out;
  out.method = request.method;
  out.url = resolveApiUrl(core.workerUrl, request.path, request.query);
  if (!request.headers.contains("Accept")) out.headers.add("Accept", "application/json");
  for (const auto &field : request.headers.fields()) out.headers.add(field.name, field.value);
  out.body = request.body;
  out.streamedBody = request.streamedBody;
  // A time-out the caller left out keeps the default of HttpRequest.
  if (request.connectTimeout) out.timeouts.connect = *request.connectTimeout;
  if (request.sendTimeout) out.timeouts.send = *request.sendTimeout;
  if (request.receiveTimeout) out.timeouts.receive = *request.receiveTimeout;
  // A write is written once per attempt; only the retry rules below may send it again.
  out.resendable = !isWriteMethod(request.method);
  out.maxBodyBytes = request.maxBodyBytes;
  return out;
}

// The transport's word on whether anything was sent travels beside the result, because the retry
// rule for writes without a key depends on it.
struct AttemptOutcome {
  ApiResult result;
  bool surelyNotSent = false;
};

// One pass through the interceptor, with exceptions turned into an error value so that runJson has
// a single kind of failure to weigh. The request is taken by value: each attempt uses up its own
// copy.
QCoro::Task<AttemptOutcome> attemptOnce(std::shared_ptr<ApiClient::Core> core, HttpRequest request,
                                        std::shared_ptr<HttpCancelToken> cancel) {
  std::optional<QString> unexpected;
  try {
    const HttpResult result = co_await core->auth->fetch(std::move(request), std::move(cancel));
    co_return AttemptOutcome{readHttpResult(result), result.isErr() && result.error().surelyNotSent()};
  } catch (const std::exception &error) {
    unexpected = QString::fromUtf8(error.what());
  } catch (...) {
    unexpected = QStringLiteral("unknown exception");
  }
  // Where the exception struck is unknown, so the request may have gone out and surelyNotSent is
  // false. A write without a key therefore stops here, while a read or a keyed write may be tried
  // again as after a network failure.
  co_return AttemptOutcome{Err(AuthApiError::network(QStringLiteral("Unexpected: ") + *unexpected)), false};
}

// Needs a failed outcome, as it reads the error at once; runJson tests isOk first. For a POST that
// timed out the answer is no without an "Idempotency-Key" and yes with one, since the server can
// then recognise the repeat.
bool worthAnotherAttempt(const ApiRequest &request, const AttemptOutcome &outcome) {
  const AuthApiError &error = outcome.result.error();
  if (error.isCancelled()) return false;
  if (isUnkeyedWrite(request)) {
    // Only an outage answer or a connection that never carried the request prove the work was not done.
    return outcome.surelyNotSent || (isRealCoded503(error) && error.status() == 503);
  }
  return isTransient(error);
}

AuthApiError cancelledError() { return AuthApiError::cancelled(QStringLiteral("Request cancelled")); }

// A refusal for the signed-in person's rights is told to whoever keeps them, so they are read again.
void tellRefusedForRights(const ApiClient::Core &core, const ApiResult &result) {
  // The success test comes first because error() is read only from a failure. A missing code
  // becomes an empty text, which matches neither of the two codes below.
  if (result.isOk() || !core.onRefusedForRights || result.error().kind() != AuthApiErrorKind::validation) return;
  const QString code = result.error().code().value_or(QString());
  if (code != QLatin1String("forbidden") && code != QLatin1String("permission_denied")) return;
  // The request has already been answered, so a throwing callback must not replace that answer.
  try {
    core.onRefusedForRights(core.slug);
  } catch (...) {
  }
}

// Runs the attempts one after another until one succeeds, the attempts are used up or the failure
// is not worth repeating. The rights callback is told on that exit, not after each attempt.
QCoro::Task<ApiResult> runJson(std::shared_ptr<ApiClient::Core> core, ApiRequest request, bool retry) {
  // Built once, so every attempt carries the same headers, and with them the same
  // "Idempotency-Key".
  const HttpRequest http = toHttpRequest(*core, request);
  const int attempts = retry ? kMaxAttempts : 1;
  // Stays true only while each attempt so far surely went nowhere. If the first cannot connect,
  // the second times out and the third cannot connect, it is false: the second may have reached
  // the server.
  bool neverSent = true;
  for (int attempt = 1;; ++attempt) {
    AttemptOutcome outcome = co_await attemptOnce(core, http, request.cancel);
    neverSent = neverSent && outcome.surelyNotSent;
    // The order matters: worthAnotherAttempt may be asked only about a failure, and the attempt
    // limit holds whatever it would say.
    if (outcome.result.isOk() || attempt >= attempts || !worthAnotherAttempt(request, outcome)) {
      tellRefusedForRights(*core, outcome.result);
      if (outcome.result.isErr() && neverSent) co_return Err(outcome.result.error().asNeverSent());
      co_return std::move(outcome.result);
    }
    // With its timers gone the client is ending: no back-off, so no other attempt.
    TimerFactory *timers = core->timers.get();
    if (!timers) co_return std::move(outcome.result);
    // The wait grows with the attempt just made: 150 ms after the first, 300 ms after the second.
    // A third failure has already returned above.
    co_await timers->delay(kBackOffStep * attempt);
    // The delay is not given the token, so a cancellation made during the wait takes effect here,
    // before another request goes out.
    if (request.cancel && request.cancel->isCancelled()) co_return Err(cancelledError());
  }
}

// Shapes a call for runJson or runKept. The retry choice has no place in ApiRequest, so callers
// pass options.retry on separately.
ApiRequest jsonRequest(QByteArray method, QString path, const std::optional<Json> &body,
                       const ApiCallOptions &options) {
  ApiRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.query = options.query;
  if (body) {
    request.headers.add("Content-Type", "application/json");
    request.body = dumpJsonBytes(*body);
  }
  // Two loops on purpose: all defaults named by the options go first, then the options' fields are
  // added. Removing and adding in one loop would lose the first of two fields with the same name.
  for (const auto &field : options.headers.fields()) request.headers.remove(field.name);
  for (const auto &field : options.headers.fields()) request.headers.add(field.name, field.value);
  request.receiveTimeout = options.receiveTimeout;
  request.cancel = options.cancel;
  return request;
}

// The intent is worked out before the request is moved into runJson, and is held by value because
// settle needs it after the answer. All attempts of this run go under one key.
QCoro::Task<ApiResult> runKept(std::shared_ptr<ApiClient::Core> core, ApiRequest request, bool retry, QByteArray intent) {
  if (intent.isEmpty()) intent = PendingIntents::contentOf(request);
  request.headers.set("Idempotency-Key", core->kept.keyFor(intent).text().toUtf8());
  const ApiResult answer = co_await runJson(core, std::move(request), retry);
  // Settled once for the whole run. Whether the answer ends the intent is for PendingIntents to
  // say; while it does not, the next call with the same intent gets the same key.
  core->kept.settle(intent, PendingIntents::answered(answer));
  co_return answer;
}

// The answer is not read here, so neither the retry rules nor the rights callback apply. The last
// argument is the reverse of the request's flag: it tells the interceptor whether it may handle a
// 401 itself.
QCoro::Task<HttpResult> sendRaw(std::shared_ptr<ApiClient::Core> core, ApiRequest request) {
  co_return co_await core->auth->fetch(toHttpRequest(*core, request), request.cancel, !request.unauthorizedIsAnswer);
}

// The same keeping of the key as in runKept, around a single raw attempt.
QCoro::Task<HttpResult> sendKeptRaw(std::shared_ptr<ApiClient::Core> core, ApiRequest request, QByteArray intent) {
  if (intent.isEmpty()) intent = PendingIntents::contentOf(request);
  request.headers.set("Idempotency-Key", core->kept.keyFor(intent).text().toUtf8());
  const HttpResult result = co_await sendRaw(core, std::move(request));
  core->kept.settle(intent, PendingIntents::answered(result));
  co_return result;
}

// Replaces a key already in the options. jsonRequest copies it into the request, where
// isUnkeyedWrite finds it, and that is what lets a booking be repeated after a time-out.
ApiCallOptions keyedOptions(ApiCallOptions options, const IntentKey &key) {
  options.headers.set("Idempotency-Key", key.text().toUtf8());
  return options;
}

QCoro::Task<std::optional<QString>> readBearer(std::shared_ptr<ApiClient::Core> core) {
  co_return co_await core->auth->readTokenOrNull();
}

// Store and key are taken by value here and in the two coroutines below: callers pass a key text
// just built, and a reference to it would dangle once the coroutine suspends.
QCoro::Task<void> removeKey(std::shared_ptr<SecureStore> store, QString key) { co_await store->remove(key); }

QCoro::Task<void> writeKey(std::shared_ptr<SecureStore> store, QString key, QString value) {
  co_await store->write(key, value);
}

QCoro::Task<std::optional<QString>> readKey(std::shared_ptr<SecureStore> store, QString key) {
  co_return co_await store->read(key);
}

// Lets a member that is no coroutine return a finished task without touching the store.
QCoro::Task<std::optional<QString>> nothingStored() { co_return std::nullopt; }
QCoro::Task<void> nothingToDo() { co_return; }

QCoro::Task<RotateResult> rotate(std::shared_ptr<ApiClient::Core> core) {
  co_return co_await core->auth->rotateSession();
}

}  // namespace api_client_detail

// A random UUID in its 36-character form, so each call gives another key.
IntentKey IntentKey::fresh() { return IntentKey(QUuid::createUuid().toString(QUuid::WithoutBraces)); }

// The same text gives the same key each time, but an empty text gives a new one on every call, so
// two such calls do not count as one intent.
IntentKey IntentKey::of(const QString &text) { return text.isEmpty() ? fresh() : IntentKey(text); }

QUrl resolveApiUrl(const QString &workerUrl, const QString &path, const ApiQuery &query) {
  QUrl url;
  if (path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
      path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    url = QUrl(path);
  } else {
    // Slashes are evened out on both sides: a base ending in "//" and the path "api/products"
    // still join with a single slash.
    QString base = workerUrl;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    url = QUrl(base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
  }
  // A query already in the path is kept and the new pairs follow it: "/api/x?page=2" with the pair
  // q, "a+b c" ends in "page=2&q=a%2Bb%20c".
  if (!query.isEmpty()) {
    // Encoded here rather than by QUrlQuery, which leaves '+' as it is (read as a space by servers).
    QByteArray encoded = url.query(QUrl::FullyEncoded).toLatin1();
    for (const auto &[key, value] : query) {
      if (!encoded.isEmpty()) encoded += '&';
      // "&" and "=" inside a key or value are encoded as well, so they cannot split a pair.
      encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    // The text is fully encoded by now; strict mode keeps Qt from trying to correct it.
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
  }
  return url;
}

// Fills Core first and then builds the transport and the interceptor from it, in that order,
// because the interceptor takes the transport.
ApiClient::ApiClient(Config config) : core_(std::make_shared<Core>()) {
  core_->workerUrl = std::move(config.workerUrl);
  core_->slug = std::move(config.slug);
  core_->store = std::move(config.store);
  // A null factory falls back to the system's.
  TimerFactory &timers = config.timers ? *config.timers : systemTimerFactory();
  core_->timers = timers.handle();
  const QByteArray userAgent = config.userAgent.isEmpty() ? tavrolindeUserAgent().toUtf8() : config.userAgent;
  core_->http = std::make_shared<HttpTransport>(timers, userAgent);
  // Store, slug and origin are read from Core because the config's own fields were moved from
  // above.
  core_->auth = std::make_shared<AuthInterceptor>(core_->store, core_->slug, QUrl(core_->workerUrl), core_->http,
                                                  std::move(config.onUnauthorized));
  core_->onRefusedForRights = std::move(config.onRefusedForRights);
}

// Only gives up this object's hold on Core; calls still running keep theirs.
ApiClient::~ApiClient() = default;

const QString &ApiClient::slug() const { return core_->slug; }
const QString &ApiClient::workerUrl() const { return core_->workerUrl; }

QCoro::Task<ApiResult> ApiClient::getJson(QString path, ApiCallOptions options) {
  return api_client_detail::runJson(core_, api_client_detail::jsonRequest("GET", std::move(path), std::nullopt, options),
                                    options.retry);
}

// Without a body neither a body nor a "Content-Type" is sent, unless the options name one. The
// call counts as unkeyed unless the options carry a key.
QCoro::Task<ApiResult> ApiClient::postJson(QString path, std::optional<Json> body, ApiCallOptions options) {
  return api_client_detail::runJson(core_, api_client_detail::jsonRequest("POST", std::move(path), body, options),
                                    options.retry);
}

QCoro::Task<ApiResult> ApiClient::patchJson(QString path, Json body, ApiCallOptions options) {
  return api_client_detail::runJson(core_, api_client_detail::jsonRequest("PATCH", std::move(path), body, options),
                                    options.retry);
}

QCoro::Task<ApiResult> ApiClient::putJson(QString path, Json body, ApiCallOptions options) {
  return api_client_detail::runJson(core_, api_client_detail::jsonRequest("PUT", std::move(path), body, options),
                                    options.retry);
}

QCoro::Task<ApiResult> ApiClient::deleteJson(QString path, std::optional<Json> body, ApiCallOptions options) {
  return api_client_detail::runJson(core_, api_client_detail::jsonRequest("DELETE", std::move(path), body, options),
                                    options.retry);
}

// The key is copied into the options before the task is returned, so a temporary IntentKey may be
// passed. The other booking calls work the same way.
QCoro::Task<ApiResult> ApiClient::postBooking(QString path, std::optional<Json> body, const IntentKey &key,
                                              ApiCallOptions options) {
  return postJson(std::move(path), std::move(body), api_client_detail::keyedOptions(std::move(options), key));
}

QCoro::Task<ApiResult> ApiClient::patchBooking(QString path, Json body, const IntentKey &key, ApiCallOptions options) {
  return patchJson(std::move(path), std::move(body), api_client_detail::keyedOptions(std::move(options), key));
}

QCoro::Task<ApiResult> ApiClient::putBooking(QString path, Json body, const IntentKey &key, ApiCallOptions options) {
  return putJson(std::move(path), std::move(body), api_client_detail::keyedOptions(std::move(options), key));
}

QCoro::Task<ApiResult> ApiClient::deleteBooking(QString path, std::optional<Json> body, const IntentKey &key,
                                                ApiCallOptions options) {
  return deleteJson(std::move(path), std::move(body), api_client_detail::keyedOptions(std::move(options), key));
}

// The key helps the server recognise a later press; it causes no repeat here, since send makes one
// attempt.
QCoro::Task<HttpResult> ApiClient::sendBooking(ApiRequest request, const IntentKey &key) {
  request.headers.set("Idempotency-Key", key.text().toUtf8());
  return send(std::move(request));
}

QCoro::Task<ApiResult> ApiClient::postKept(QString path, std::optional<Json> body, ApiCallOptions options, QByteArray intent) {
  return api_client_detail::runKept(core_, api_client_detail::jsonRequest("POST", std::move(path), body, options), options.retry,
                                    std::move(intent));
}

QCoro::Task<HttpResult> ApiClient::sendKept(ApiRequest request, QByteArray intent) {
  return api_client_detail::sendKeptRaw(core_, std::move(request), std::move(intent));
}

QCoro::Task<HttpResult> ApiClient::send(ApiRequest request) { return api_client_detail::sendRaw(core_, std::move(request)); }

// Asks the interceptor, which also puts the token on requests, instead of reading the store
// directly.
QCoro::Task<std::optional<QString>> ApiClient::readJwt() { return api_client_detail::readBearer(core_); }

QCoro::Task<void> ApiClient::clearJwt() { return api_client_detail::removeKey(core_->store, jwtStorageKey(core_->slug)); }

QCoro::Task<void> ApiClient::saveJwtForSlug(QString slug, QString token) {
  return api_client_detail::writeKey(core_->store, jwtStorageKey(slug), std::move(token));
}

QCoro::Task<void> ApiClient::saveRefreshTokenForSlug(QString slug, std::optional<QString> token) {
  // Deleting matters when a sign-in brings no refresh token: one stored earlier under this slug
  // would otherwise stay in use.
  if (!token || token->isEmpty()) return api_client_detail::removeKey(core_->store, refreshTokenStorageKey(slug));
  return api_client_detail::writeKey(core_->store, refreshTokenStorageKey(slug), std::move(*token));
}

QCoro::Task<std::optional<QString>> ApiClient::readRefreshToken() {
  if (core_->slug.isEmpty()) return api_client_detail::nothingStored();
  return api_client_detail::readKey(core_->store, refreshTokenStorageKey(core_->slug));
}

QCoro::Task<void> ApiClient::clearRefreshToken() {
  if (core_->slug.isEmpty()) return api_client_detail::nothingToDo();
  return api_client_detail::removeKey(core_->store, refreshTokenStorageKey(core_->slug));
}

QCoro::Task<RotateResult> ApiClient::rotateSession() { return api_client_detail::rotate(core_); }

}  // namespace tavro
