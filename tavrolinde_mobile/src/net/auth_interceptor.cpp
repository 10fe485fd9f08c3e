#include "tavrolinde_mobile/src/net/auth_interceptor.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/utils/shared_task.h"

#include <map>

namespace tavro {

QString jwtStorageKey(const QString &slug) { return QStringLiteral("jwt_") + slug; }
QString refreshTokenStorageKey(const QString &slug) { return QStringLiteral("refresh_token_") + slug; }
QString deviceIdStorageKey(const QString &slug) { return QStringLiteral("device_id_") + slug; }
QString deviceJwtStorageKey(const QString &slug) { return QStringLiteral("device_jwt_") + slug; }
QString deviceBindingStatusStorageKey(const QString &slug) { return QStringLiteral("device_binding_status_") + slug; }

struct AuthInterceptor::RotationRun {
  RotateResult result = RotateResult::unavailable;
  // The refusals that waited on a failed rotation sign the workspace out once between them.
  bool signOutClaimed = false;
};

namespace auth_interceptor_detail {

// Codes of a 401 that ask for something of the user (a second factor, the password) rather than mean the
// session is gone.
bool isNonTerminalCode(const QString &code) {
  static const QStringList codes = {
      QStringLiteral("2fa_required"),           QStringLiteral("2fa_setup_required"),
      QStringLiteral("invalid_2fa"),            QStringLiteral("device_repair_required"),
      QStringLiteral("invalid_password"),       QStringLiteral("invalid_or_expired_token"),
      QStringLiteral("invalid_credential"),     QStringLiteral("reauth_required"),
  };
  return codes.contains(code);
}

// "error"."code" when "error" is an object, "error" itself when it is a text; an empty text otherwise
// (a code of the wrong type included).
QString refusalCode(const Json &body) {
  const Json *error = findField(body, "error");
  if (!error) return QString();
  if (error->is_object()) return readString(*error, "code").value_or(QString());
  return readString(*error).value_or(QString());
}

// One pending rotation per slug for the whole process: clients of one workspace (the provider's current
// one, one it dropped, the pre-login one) share it. The outcome lives beside the shared task, so that every
// waiter reads the same run.
struct RotationSlot {
  SharedTask<void> task;
  std::shared_ptr<AuthInterceptor::RotationRun> current;
};

RotationSlot &rotationFor(const QString &slug) {
  static std::map<QString, RotationSlot> rotations;
  return rotations[slug];
}

QString requestPath(const HttpRequest &request) { return request.url.path(QUrl::FullyEncoded); }

int defaultPort(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https") || scheme == QLatin1String("wss")) return url.port(443);
  if (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) return url.port(80);
  return url.port(-1);
}

}  // namespace auth_interceptor_detail

bool isTerminalUnauthorized(const HttpResponse &response, QStringView path) {
  const std::optional<Json> body = decodeResponseJson(response);
  if (!body || !body->is_object()) return true;
  const QString code = auth_interceptor_detail::refusalCode(*body);
  if (path == QLatin1String(kLoginPath) && code == QLatin1String("invalid_credentials")) return false;
  return !auth_interceptor_detail::isNonTerminalCode(code);
}

bool isSameOrigin(const QUrl &a, const QUrl &b) {
  if (!a.isValid() || !b.isValid() || a.host().isEmpty()) return false;
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         auth_interceptor_detail::defaultPort(a) == auth_interceptor_detail::defaultPort(b);
}

AuthInterceptor::AuthInterceptor(std::shared_ptr<SecureStore> store, QString slug, QUrl apiOrigin,
                                 std::shared_ptr<HttpTransport> http, Notify notify)
    : store_(std::move(store)),
      slug_(std::move(slug)),
      apiOrigin_(std::move(apiOrigin)),
      http_(std::move(http)),
      notify_(std::move(notify)) {}

QCoro::Task<std::optional<QString>> AuthInterceptor::readTokenOrNull() {
  const auto self = shared_from_this();
  std::optional<QString> token;
  try {
    token = co_await store_->read(jwtStorageKey(slug_));
  } catch (const SecureStoreError &error) {
    // The request goes on without a token; the server's 401 then takes its usual course.
    reportError(error.message(), QString(), QStringLiteral("auth.token_read_keychain_denied"));
    co_return std::nullopt;
  }
  if (!token || token->isEmpty()) co_return std::nullopt;
  co_return token;
}

QCoro::Task<bool> AuthInterceptor::hasRefreshToken() {
  const auto self = shared_from_this();
  if (slug_.isEmpty()) co_return false;
  try {
    const std::optional<QString> token = co_await store_->read(refreshTokenStorageKey(slug_));
    co_return token && !token->isEmpty();
  } catch (const SecureStoreError &) {
    co_return false;
  }
}

QCoro::Task<HttpResult> AuthInterceptor::fetch(HttpRequest request, std::shared_ptr<HttpCancelToken> cancel,
                                               bool renewOnUnauthorized) {
  const auto self = shared_from_this();
  // The token is for the workspace's own origin only: an image host or any other URL never sees it.
  const bool ownOrigin = isSameOrigin(request.url, apiOrigin_);
  const QString path = auth_interceptor_detail::requestPath(request);
  std::optional<QString> sentBearer;
  if (ownOrigin && path != QLatin1String(kLoginPath)) {
    sentBearer = co_await readTokenOrNull();
    if (sentBearer) request.headers.set("Authorization", "Bearer " + sentBearer->toUtf8());
  }

  HttpResult result = co_await http_->send(request, cancel);
  if (!renewOnUnauthorized || !ownOrigin || result.isErr() || result.value().status != 401) co_return result;
  co_return co_await handleUnauthorized(std::move(request), std::move(sentBearer), std::move(result),
                                        std::move(cancel));
}

QCoro::Task<HttpResult> AuthInterceptor::handleUnauthorized(HttpRequest request, std::optional<QString> sentBearer,
                                                            HttpResult refused,
                                                            std::shared_ptr<HttpCancelToken> cancel) {
  const auto self = shared_from_this();
  const QString path = auth_interceptor_detail::requestPath(request);
  // A refused sign-in is a wrong password or account, never the end of the active workspace's session.
  if (path == QLatin1String(kLoginPath)) co_return refused;
  if (!isTerminalUnauthorized(refused.value(), path)) co_return refused;

  const bool mayRotate = path != QLatin1String(kTokenPath) && !request.headers.contains(kSessionRetryHeader);
  if (mayRotate) {
    // Another request may have rotated while this one was out: its token is already stale, not refused.
    const std::optional<QString> current = co_await readTokenOrNull();
    bool replayNow = current && current != sentBearer;
    std::shared_ptr<RotationRun> run;
    if (!replayNow) {
      run = co_await joinRotation();
      replayNow = run->result == RotateResult::healed;
    }
    if (replayNow) {
      HttpResult replayed = co_await replay(std::move(request), std::move(cancel));
      co_return replayed;
    }
    // A passing failure keeps the session: the refresh token may still work next time.
    bool keepSession = false;
    if (run->result == RotateResult::unavailable) keepSession = co_await hasRefreshToken();
    if (keepSession || run->signOutClaimed) co_return refused;
    run->signOutClaimed = true;
  }

  co_await signOut();
  co_return refused;
}

QCoro::Task<HttpResult> AuthInterceptor::replay(HttpRequest request, std::shared_ptr<HttpCancelToken> cancel) {
  const auto self = shared_from_this();
  request.headers.set(kSessionRetryHeader, "1");
  co_return co_await fetch(std::move(request), std::move(cancel));
}

QCoro::Task<void> AuthInterceptor::signOut() {
  const auto self = shared_from_this();
  try {
    co_await store_->remove(jwtStorageKey(slug_));
  } catch (const SecureStoreError &error) {
    reportError(error.message(), QString(), QStringLiteral("auth.token_delete_keychain_denied"));
  }
  if (notify_) {
    try {
      notify_(slug_);
    } catch (...) {
      // The session state hears of it through the signal or not at all; the request's outcome stands.
    }
  }
}

QCoro::Task<std::shared_ptr<AuthInterceptor::RotationRun>> AuthInterceptor::joinRotation() {
  const auto self = shared_from_this();
  auto &slot = auth_interceptor_detail::rotationFor(slug_);
  // A new run starts exactly when none is pending; otherwise this call joins the pending one.
  if (!slot.task.isPending()) slot.current = std::make_shared<RotationRun>();
  const std::shared_ptr<RotationRun> run = slot.current;
  std::function<QCoro::Task<void>()> start = [self, run]() -> QCoro::Task<void> {
    run->result = co_await self->doRotate();
  };
  co_await slot.task.run(std::move(start));
  co_return run;
}

QCoro::Task<RotateResult> AuthInterceptor::rotateSession() {
  const auto self = shared_from_this();
  const std::shared_ptr<RotationRun> run = co_await joinRotation();
  co_return run->result;
}

QCoro::Task<RotateResult> AuthInterceptor::doRotate() {
  const auto self = shared_from_this();
  if (slug_.isEmpty()) co_return RotateResult::unavailable;

  std::optional<QString> refreshToken;
  try {
    refreshToken = co_await store_->read(refreshTokenStorageKey(slug_));
  } catch (const SecureStoreError &) {
    co_return RotateResult::unavailable;
  }
  if (!refreshToken || refreshToken->isEmpty()) co_return RotateResult::unavailable;

  QString code;
  try {
    HttpRequest request;
    request.method = "POST";
    request.url = apiOrigin_.resolved(QUrl(QString::fromLatin1(kTokenPath)));
    request.headers.set("Accept", "application/json");
    request.headers.set("Content-Type", "application/json");
    Json payloadOut = Json::object();
    payloadOut["refresh_token"] = utf8FromQString(*refreshToken);
    request.body = dumpJsonBytes(payloadOut);
    // A refresh token is good for one use: a second copy of this request would be refused as reused and
    // end the session. It is never sent twice.
    request.resendable = false;
    if (const std::optional<QString> bearer = co_await readTokenOrNull()) {
      request.headers.set("Authorization", "Bearer " + bearer->toUtf8());
    }

    const HttpResult result = co_await http_->send(request);
    // Every status below 500 is an answer here.
    if (result.isErr() || result.value().status >= 500) co_return RotateResult::unavailable;

    const std::optional<Json> decoded = decodeResponseJson(result.value());
    const Json body = decoded && decoded->is_object() ? *decoded : Json::object();
    const Json *data = findField(body, "data");
    if (data && !data->is_null() && !data->is_object()) co_return RotateResult::unavailable;
    const Json &payload = data && data->is_object() ? *data : body;

    const Json *ok = findField(body, "ok");
    const std::optional<QString> token = readString(payload, "token");
    if (ok && ok->is_boolean() && ok->get<bool>() && token) {
      co_await store_->write(jwtStorageKey(slug_), *token);
      const std::optional<QString> nextRefresh = readString(payload, "refresh_token");
      if (nextRefresh && !nextRefresh->isEmpty()) co_await store_->write(refreshTokenStorageKey(slug_), *nextRefresh);
      co_return RotateResult::healed;
    }
    code = auth_interceptor_detail::refusalCode(body);
  } catch (...) {
    co_return RotateResult::unavailable;
  }

  static const QStringList refusedForGood = {
      QStringLiteral("invalid_token"),   QStringLiteral("token_reused"),   QStringLiteral("session_expired"),
      QStringLiteral("session_revoked"), QStringLiteral("user_inactive"),
  };
  if (!refusedForGood.contains(code)) co_return RotateResult::unavailable;  // "refresh_retry" among them
  try {
    co_await store_->remove(refreshTokenStorageKey(slug_));
  } catch (const SecureStoreError &error) {
    reportError(error.message(), QString(), QStringLiteral("auth.refresh_token_delete_keychain_denied"));
  }
  co_return RotateResult::rejected;
}

}  // namespace tavro
