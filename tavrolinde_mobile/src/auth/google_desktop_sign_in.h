// Google sign-in on the desktop: the authorization-code flow with PKCE (S256) in the system browser, whose
// redirect comes back to a loopback server on 127.0.0.1 that lives for this one sign-in. The result is
// Google's identity token; the program's own server checks it later, nothing here verifies it.
#pragma once

#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace tavro {

// The Google desktop client. Nothing is built in: the id and secret are configuration (the environment
// variables TAVRO_GOOGLE_CLIENT_ID and TAVRO_GOOGLE_CLIENT_SECRET); the endpoints' origins are settings
// so that a test can stand in for Google.
struct GoogleOAuthSettings {
  QString authorizationOrigin = QStringLiteral("https://accounts.google.com");  // + "/o/oauth2/v2/auth"
  QString tokenOrigin = QStringLiteral("https://oauth2.googleapis.com");        // + "/token"
  QString clientId;
  QString clientSecret;
};
extern const Provider<GoogleOAuthSettings> googleOAuthSettingsProvider;

struct GoogleDesktopSignInSetup {
  GoogleOAuthSettings settings;
  std::function<bool(const QUrl &)> openInBrowser;  // false: the browser did not open; may throw
  TimerFactory *timers = nullptr;
  std::function<quint8()> randomByte;  // none: the system's secure source
  std::chrono::milliseconds redirectWait{std::chrono::seconds(180)};
  std::chrono::milliseconds exchangeTimeout{std::chrono::seconds(15)};
};

// The identity token, or none when no valid redirect came within the wait. Throws OAuthException
// ("sdk_error", "no_id_token").
QCoro::Task<std::optional<OAuthIdToken>> googleDesktopLoopbackSignIn(QString appName, GoogleDesktopSignInSetup setup);

// `length` characters of the 66 unreserved ones of RFC 3986 ("A-Z a-z 0-9 - . _ ~" in that order): a byte of
// 198 or more is drawn again, else the byte modulo 66 picks the character, so that each is equally likely.
QString randomUnreserved(int length, const std::function<quint8()> &randomByte);
// base64url of the SHA-256 of the verifier's ASCII bytes, without "=".
QString codeChallengeS256(const QString &verifier);
// The non-empty "email" of the token's payload (not verified); none when it cannot be read.
std::optional<QString> emailFromIdToken(const QString &idToken);
// The page the browser shows after the redirect; the app name is escaped.
QByteArray oauthCompletionPage(const QString &appName, bool cancelled);

// oauthServiceProvider's builder (setOAuthServiceBuilder): Google through the browser when a desktop client
// id is configured, else a service that supports nothing; watches the window title, the Google settings, the
// link launcher and the timers through `ref`.
std::shared_ptr<OAuthService> desktopOAuthService(Ref &ref);

// Google only, and only with a function (a configured client id).
class OAuthServiceWindows final : public OAuthService {
 public:
  using GoogleSignIn = std::function<QCoro::Task<std::optional<OAuthIdToken>>()>;
  explicit OAuthServiceWindows(GoogleSignIn google = {}) : google_(std::move(google)) {}

  QCoro::Task<std::optional<OAuthIdToken>> signIn(OAuthProvider provider) override;
  bool isSupported(OAuthProvider provider) const override;

 private:
  GoogleSignIn google_;
};

}  // namespace tavro
