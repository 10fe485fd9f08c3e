// The bearer token of a workspace on its requests, and what happens when the server refuses it.
//
// Every exchange of an ApiClient goes through its AuthInterceptor:
// - Before sending: the stored bearer token goes into "Authorization" only when the request is for the
//   workspace's own API origin (same scheme, host and port), and never on the password sign-in path.
// - On a 401 from that origin with a terminal code: when the stored token already differs from the one the
//   request carried (another request rotated meanwhile) the request is replayed at once with it; otherwise
//   the refresh token buys a new pair at "/api/auth/token" and the request is replayed once, marked with
//   "X-Session-Retry: 1". The replay's own outcome is what the caller gets.
// - When the refresh is refused for good, or there is no refresh token, the workspace is signed out: its
//   bearer token is deleted and the client's onUnauthorized is called, once for all the refusals that
//   waited on that one rotation.
// - A refused sign-in ("/api/auth/login") never signs anything out: a wrong password must not end the
//   session of the active workspace.
//
// Rotations are single-flight per workspace slug for the whole process, whichever client instance (old or
// new, pre-login or signed-in) meets the refusal.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/http_transport.h"

#include <QString>
#include <QStringView>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

// Keys in the encrypted store, per workspace slug.
QString jwtStorageKey(const QString &slug);           // "jwt_" + slug: the bearer token
QString refreshTokenStorageKey(const QString &slug);  // "refresh_token_" + slug
QString deviceIdStorageKey(const QString &slug);      // "device_id_" + slug
QString deviceJwtStorageKey(const QString &slug);     // "device_jwt_" + slug
// "device_binding_status_" + slug: what the server last said of the device's binding.
QString deviceBindingStatusStorageKey(const QString &slug);

inline constexpr char kLoginPath[] = "/api/auth/login";
inline constexpr char kTokenPath[] = "/api/auth/token";
inline constexpr char kSessionRetryHeader[] = "X-Session-Retry";

enum class RotateResult {
  healed,       // a new bearer token is stored
  rejected,     // the server refused the refresh token for good; it has been deleted
  unavailable,  // no rotation now: no slug or refresh token, the store failed, the server was unreachable,
                // answered 500 or more, or refused for a passing reason
};

// Whether a 401 answer means the session is gone (rather than a second factor or a password check). A body
// that is not a JSON object is terminal; so is every code but the two-factor, re-auth and password codes.
// On the sign-in path "invalid_credentials" is a wrong password, not a lost session.
bool isTerminalUnauthorized(const HttpResponse &response, QStringView path);

// Same scheme, host and port (the scheme's default port when none is written).
bool isSameOrigin(const QUrl &a, const QUrl &b);

class AuthInterceptor : public std::enable_shared_from_this<AuthInterceptor> {
 public:
  using Notify = std::function<void(const QString &slug)>;

  AuthInterceptor(std::shared_ptr<SecureStore> store, QString slug, QUrl apiOrigin,
                  std::shared_ptr<HttpTransport> http, Notify notify);

  const QString &slug() const { return slug_; }
  SecureStore &store() const { return *store_; }

  // One exchange with the token rules above. Never throws for network or server trouble; a fault of the
  // store other than a platform failure propagates. With `renewOnUnauthorized` false a 401 comes back as it
  // is: no rotation, no replay, no sign-out.
  QCoro::Task<HttpResult> fetch(HttpRequest request, std::shared_ptr<HttpCancelToken> cancel = nullptr,
                                bool renewOnUnauthorized = true);

  // Runs or joins the rotation of this slug and gives its result.
  QCoro::Task<RotateResult> rotateSession();

  // The stored bearer token; none when absent, empty, or the store failed (reported to the crash log).
  QCoro::Task<std::optional<QString>> readTokenOrNull();
  // A non-empty refresh token is stored; false for an empty slug and when the store failed.
  QCoro::Task<bool> hasRefreshToken();

  struct RotationRun;

 private:
  QCoro::Task<HttpResult> handleUnauthorized(HttpRequest request, std::optional<QString> sentBearer,
                                             HttpResult refused, std::shared_ptr<HttpCancelToken> cancel);
  QCoro::Task<std::shared_ptr<RotationRun>> joinRotation();
  QCoro::Task<RotateResult> doRotate();
  QCoro::Task<void> signOut();
  QCoro::Task<HttpResult> replay(HttpRequest request, std::shared_ptr<HttpCancelToken> cancel);

  std::shared_ptr<SecureStore> store_;
  QString slug_;
  QUrl apiOrigin_;
  std::shared_ptr<HttpTransport> http_;
  Notify notify_;
};

}  // namespace tavro
