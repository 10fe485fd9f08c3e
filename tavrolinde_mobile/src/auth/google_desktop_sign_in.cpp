/*
 * Runs one browser sign-in from random secrets to an identity token and offers it as the desktop's
 * sign-in service. The main coroutine draws a verifier and a state, listens on a local port, sends
 * the browser off with the verifier's hash, and sleeps until the redirect handler or the timer
 * completes the shared pending result. It then closes the listener and trades the code, together
 * with the verifier itself, for the token. The order matters: the port has to be known before the
 * authorization address can be built. Failures travel as OAuthException with a short code, while
 * an expired wait gives an empty result.
 */
#include "tavrolinde_mobile/src/auth/google_desktop_sign_in.h"

#include "tavrolinde_mobile/src/auth/loopback_redirect_server.h"
#include "tavrolinde_mobile/src/auth/pending_result.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace tavro {

namespace google_sign_in_detail {

struct Redirect {
  QString error;
  QString code;
  bool timedOut = false;
};

// Only the value is encoded, so names must be plain literals. Encoding keeps a "&" or "=" inside a
// value from splitting the form: "openid email" becomes "openid%20email".
QByteArray formField(const char *name, const QString &value) {
  return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

// Holds `setup` by reference across suspensions, so the caller must keep it alive until the task
// ends; the sign-in coroutine does so by awaiting it from the frame that owns it. OAuth wants
// `redirectUri` to equal the one sent to the browser, and `verifier` to be the text whose hash was
// sent.
QCoro::Task<OAuthIdToken> exchangeCode(const GoogleDesktopSignInSetup &setup, QString code, QString verifier,
                                       QString redirectUri) {
  QList<QByteArray> fields{formField("grant_type", QStringLiteral("authorization_code")), formField("code", code),
                           formField("client_id", setup.settings.clientId), formField("redirect_uri", redirectUri),
                           formField("code_verifier", verifier)};
  if (!setup.settings.clientSecret.isEmpty()) fields.append(formField("client_secret", setup.settings.clientSecret));
  HttpRequest request;
  request.method = QByteArrayLiteral("POST");
  request.url = QUrl(setup.settings.tokenOrigin + QStringLiteral("/token"));
  request.headers.set(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
  request.headers.set(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
  request.body = fields.join('&');
  request.timeouts = HttpTimeouts{setup.exchangeTimeout, setup.exchangeTimeout, setup.exchangeTimeout};
  // An authorization code is good for one use, so a repeated request could be refused although the
  // first one had succeeded.
  request.resendable = false;
  request.maxBodyBytes = HttpBodyCaps::kSmallAnswer;
  HttpTransport transport(*setup.timers);
  const HttpResult result = co_await transport.send(std::move(request));
  if (!result) {
    throw OAuthException(QStringLiteral("Google token exchange request failed: ") + result.error().message,
                         QStringLiteral("sdk_error"));
  }
  // The HTTP status is not looked at here: the body alone decides. An empty or non-string id_token
  // falls through to the error field, and a body that is not a JSON object to the general
  // exception at the end.
  const auto body = parseJson(std::string_view(result.value().body.constData(), std::size_t(result.value().body.size())));
  if (body && body->is_object()) {
    const Json &object = *body;
    if (object.contains("id_token") && object["id_token"].is_string()) {
      const QString idToken = QString::fromStdString(object["id_token"].get<std::string>());
      if (!idToken.isEmpty()) co_return OAuthIdToken{idToken, emailFromIdToken(idToken)};
    }
    if (object.contains("error") && object["error"].is_string()) {
      throw OAuthException(QStringLiteral("Google token exchange returned no id_token (%1)")
                               .arg(QString::fromStdString(object["error"].get<std::string>())),
                           QStringLiteral("no_id_token"));
    }
  }
  throw OAuthException(QStringLiteral("Google token exchange returned no id_token"), QStringLiteral("no_id_token"));
}

}  // namespace google_sign_in_detail

const Provider<GoogleOAuthSettings> googleOAuthSettingsProvider{
    QStringLiteral("googleOAuthSettingsProvider"), [](Ref &) {
      GoogleOAuthSettings settings;
      settings.clientId = qEnvironmentVariable("TAVRO_GOOGLE_CLIENT_ID").trimmed();
      settings.clientSecret = qEnvironmentVariable("TAVRO_GOOGLE_CLIENT_SECRET").trimmed();
      return settings;
    }};

QString randomUnreserved(int length, const std::function<quint8()> &randomByte) {
  static const QString alphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
  QString out;
  out.reserve(length);
  while (out.size() < length) {
    const quint8 byte = randomByte ? randomByte() : quint8(QRandomGenerator::system()->generate() & 0xFF);
    // 198 is 3 × 66, so bytes 0 to 197 cover the alphabet three times evenly: 67 gives index 1,
    // "B", and 197 gives 65, "~". Keeping 198 to 255 would favour the first 58 characters.
    if (byte >= 198) continue;
    out += alphabet.at(byte % 66);
  }
  return out;
}

QString codeChallengeS256(const QString &verifier) {
  const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
  // The 32-byte digest makes 44 base64 characters with one "=", so 43 remain.
  return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QString> emailFromIdToken(const QString &idToken) {
  const QStringList parts = idToken.split(QLatin1Char('.'));
  if (parts.size() != 3) return std::nullopt;
  // Tokens leave out base64 padding, so it is put back up to a multiple of four: 6 characters gain
  // two "=". An undecodable payload gives none instead of an exception, since the address is only
  // an extra beside the token.
  QByteArray payload = parts[1].toLatin1();
  while (payload.size() % 4 != 0) payload.append('=');
  const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  const auto claims = parseJson(decoded.decoded);
  if (!claims || !claims->is_object()) return std::nullopt;
  const Json &object = *claims;
  if (!object.contains("email") || !object["email"].is_string()) return std::nullopt;
  const QString email = QString::fromStdString(object["email"].get<std::string>());
  if (email.isEmpty()) return std::nullopt;
  return email;
}

QByteArray oauthCompletionPage(const QString &appName, bool cancelled) {
  const QString name = escapeHtml(appName);
  // The two-argument arg() fills both places in one pass, so a "%2" inside the app name stays as
  // text; chained calls would replace it.
  const QString page =
      QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                     "<body style=\"font-family:system-ui;text-align:center;padding:3rem\"><h2>%2</h2>"
                     "<p>You can close this window and return to %1.</p>"
                     "<p>আপনি এই উইন্ডোটি বন্ধ করে %1-এ ফিরে যেতে পারেন।</p></body></html>")
          .arg(name, cancelled ? QStringLiteral("Sign-in cancelled") : QStringLiteral("Sign-in complete"));
  return page.toUtf8();
}

// Both parameters are taken by value because the coroutine goes on after its caller's arguments
// may be gone.
QCoro::Task<std::optional<OAuthIdToken>> googleDesktopLoopbackSignIn(QString appName, GoogleDesktopSignInSetup setup) {
  using namespace google_sign_in_detail;
  const QString verifier = randomUnreserved(64, setup.randomByte);
  const QString challenge = codeChallengeS256(verifier);
  const QString state = randomUnreserved(32, setup.randomByte);
  const PendingResult<Redirect> pending;
  // Only the browser's redirect is taken: a GET of "/" carrying this sign-in's state. Anything else that
  // reaches the port (another program, a page probing it) is refused and the wait goes on.
  auto server = std::make_unique<LoopbackRedirectServer>([pending, state, appName](const LoopbackRequest &request) {
    const bool ours = request.method == QLatin1String("GET") && request.path == QLatin1String("/") &&
                      request.hasQuery(QStringLiteral("state")) && request.queryValue(QStringLiteral("state")) == state;
    // Once a result is in, even a repeat with the right state gets 400, so the first redirect
    // decides.
    if (!ours || !pending.isOpen()) {
      return LoopbackAnswer{400, QByteArrayLiteral("<html><body>Invalid request.</body></html>")};
    }
    const QString error = request.queryValue(QStringLiteral("error"));
    pending.complete(Redirect{error, request.queryValue(QStringLiteral("code")), false});
    return LoopbackAnswer{200, oauthCompletionPage(appName, !error.isEmpty())};
  });
  if (!server->listen()) {
    throw OAuthException(QStringLiteral("Could not open the local sign-in listener: ") + server->errorString(),
                         QStringLiteral("sdk_error"));
  }
  // Carries no path, so the browser asks for "/", the one path the handler accepts.
  const QString redirectUri = QStringLiteral("http://127.0.0.1:%1").arg(server->port());
  QUrl authorization(setup.settings.authorizationOrigin + QStringLiteral("/o/oauth2/v2/auth"));
  const QList<QByteArray> query{formField("response_type", QStringLiteral("code")),
                                formField("client_id", setup.settings.clientId),
                                formField("redirect_uri", redirectUri),
                                formField("scope", QStringLiteral("openid email")),
                                formField("state", state),
                                formField("code_challenge", challenge),
                                formField("code_challenge_method", QStringLiteral("S256")),
                                formField("access_type", QStringLiteral("offline")),
                                formField("prompt", QStringLiteral("select_account"))};
  authorization.setQuery(QString::fromLatin1(query.join('&')), QUrl::StrictMode);
  bool opened = false;
  try {
    opened = setup.openInBrowser(authorization);
  } catch (const std::exception &error) {
    throw OAuthException(QStringLiteral("Could not open the system browser for Google sign-in: ") +
                             QString::fromUtf8(error.what()),
                         QStringLiteral("sdk_error"));
  }
  if (!opened) {
    throw OAuthException(QStringLiteral("The system browser refused to open for Google sign-in"),
                         QStringLiteral("sdk_error"));
  }
  // The wait is counted from the opened browser, 180 seconds by default. A tab closed without an
  // answer also ends here, as nothing else reports it.
  setup.timers->singleShot(setup.redirectWait, server.get(), [pending] { pending.complete(Redirect{{}, {}, true}); });
  const Redirect redirect = co_await pending;
  // Closed before the exchange so the port does not stay open during it; a page still being sent
  // to the browser is left to finish.
  server->close();
  if (redirect.timedOut) co_return std::nullopt;
  // Checked before the code, because an error redirect normally has no code and would be reported
  // as merely lacking one.
  if (!redirect.error.isEmpty()) {
    throw OAuthException(QStringLiteral("Google sign-in returned an error: ") + redirect.error, QStringLiteral("sdk_error"));
  }
  if (redirect.code.isEmpty()) {
    throw OAuthException(QStringLiteral("Google sign-in redirect carried no authorization code"), QStringLiteral("sdk_error"));
  }
  co_return co_await exchangeCode(setup, redirect.code, verifier, redirectUri);
}

QCoro::Task<std::optional<OAuthIdToken>> OAuthServiceWindows::signIn(OAuthProvider provider) {
  if (provider == OAuthProvider::apple) {
    throw OAuthException(QStringLiteral("Sign in with Apple is not available on Windows"), QStringLiteral("unsupported"));
  }
  // Calling an empty std::function would throw std::bad_function_call, which callers catching
  // OAuthException would miss.
  if (!google_) {
    throw OAuthException(QStringLiteral("Google sign-in on Windows needs a desktop OAuth client id, which is not configured"),
                         QStringLiteral("unsupported"));
  }
  co_return co_await google_();
}

bool OAuthServiceWindows::isSupported(OAuthProvider provider) const {
  return provider == OAuthProvider::google && bool(google_);
}

std::shared_ptr<OAuthService> desktopOAuthService(Ref &ref) {
  const QString title = ref.watch(desktopWindowTitleProvider);
  const GoogleOAuthSettings settings = ref.watch(googleOAuthSettingsProvider);
  // Returns before the launcher and timers are watched, as the service without a function needs
  // neither.
  if (settings.clientId.isEmpty()) return std::make_shared<OAuthServiceWindows>();
  GoogleDesktopSignInSetup setup;
  setup.settings = settings;
  std::shared_ptr<UrlLauncher> launcher = ref.watch(urlLauncherProvider);
  // The captured shared_ptr keeps the launcher alive as long as the service; the timers are a bare
  // pointer and must outlive any running sign-in.
  setup.openInBrowser = [launcher](const QUrl &url) { return launcher->launch(url); };
  setup.timers = ref.watch(timerFactoryProvider);
  const QString appName = title.isEmpty() ? QStringLiteral("Tavrolinde") : title;
  return std::make_shared<OAuthServiceWindows>([appName, setup] { return googleDesktopLoopbackSignIn(appName, setup); });
}

}  // namespace tavro
