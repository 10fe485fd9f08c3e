/*
 * Confirms the signed-in user's password by sending an ordinary login with their email address and
 * sorting the answer into a PasswordCheckOutcome. On success checkOwnPassword first has
 * endCheckSession sign out the session that login opened, and then compares the answered user id
 * with the signed-in one. Nothing here stores the new token; it serves the logout alone.
 * passwordCheckText words the outcome in the page's language.
 */
#include "tavrolinde_mobile/src/state/password_check.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/app_language.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

namespace password_check_detail {

// The sign-in check opened a session of its own at the server; it is signed out as soon as its answer is
// read, so no second session of this user lingers until its token runs out. The logout goes through a
// client with no workspace, so it carries the check's token and never the workspace session's own.
QCoro::Task<void> endCheckSession(const ApiClient &client, ProviderContainer &container, const Json &answer) {
  const std::optional<QString> token = readString(answer, "token");
  // Without a token there is no way to authorise the logout, so none is sent.
  if (!token || token->isEmpty()) co_return;
  ApiClient::Config config;
  config.workerUrl = client.workerUrl();
  config.store = container.read(secureStoreProvider);
  config.timers = container.read(timerFactoryProvider);
  const auto signedOut = std::make_shared<ApiClient>(std::move(config));
  Json body = Json::object();
  // The login asks for no refresh token, but if the answer carries one it goes along in the logout
  // body.
  if (const std::optional<QString> refresh = readString(answer, "refresh_token"); refresh && !refresh->isEmpty()) {
    body["refresh_token"] = utf8FromQString(*refresh);
  }
  ApiRequest logout;
  logout.method = QByteArrayLiteral("POST");
  logout.path = QStringLiteral("/api/auth/logout");
  logout.headers.set("Content-Type", "application/json");
  logout.headers.set("Authorization", "Bearer " + token->toUtf8());
  logout.body = dumpJsonBytes(body);
  logout.unauthorizedIsAnswer = true;
  // checkOwnPassword waits for this logout before it answers, so a short limit keeps a slow server
  // from holding up the user. The result is dropped: a logout that fails does not change the
  // outcome of the check.
  logout.receiveTimeout = std::chrono::seconds(3);
  (void)co_await signedOut->send(std::move(logout));
}

}  // namespace password_check_detail

// The text depends on the outcome alone; the server's own message in the check is not shown. A
// confirmed password gives an empty string, and `failed` leaves the switch for the general text at
// the end.
QString passwordCheckText(const PasswordCheck &check, bool bengali) {
  switch (check.outcome) {
    case PasswordCheckOutcome::confirmed: return QString();
    case PasswordCheckOutcome::wrongPassword:
      return trEnBn(bengali, QStringLiteral("That password is not right."), QStringLiteral("পাসওয়ার্ডটি সঠিক নয়।"));
    case PasswordCheckOutcome::codeNeeded:
      return trEnBn(bengali, QStringLiteral("Enter the code from your authenticator app too."),
                    QStringLiteral("অথেনটিকেটর অ্যাপের কোডটিও দিন।"));
    case PasswordCheckOutcome::wrongCode:
      return trEnBn(bengali, QStringLiteral("That authenticator code is not right."),
                    QStringLiteral("অথেনটিকেটর কোডটি সঠিক নয়।"));
    case PasswordCheckOutcome::offline:
      return trEnBn(bengali, QStringLiteral("Checking your password needs the network. Connect and try again."),
                    QStringLiteral("পাসওয়ার্ড যাচাই করতে নেটওয়ার্ক লাগবে। সংযোগ দিয়ে আবার চেষ্টা করুন।"));
    case PasswordCheckOutcome::failed: break;
  }
  return trEnBn(bengali, QStringLiteral("Your password could not be checked. Try again."),
                QStringLiteral("আপনার পাসওয়ার্ড যাচাই করা যায়নি। আবার চেষ্টা করুন।"));
}

QCoro::Task<PasswordCheck> checkOwnPassword(ProviderContainer &container, QString password, std::optional<QString> code) {
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  // Without a user, an email address, a client or a password nothing is sent, and the caller gets
  // a default PasswordCheck.
  if (!user || user->email.isEmpty() || !client || password.isEmpty()) co_return PasswordCheck{};
  Json body = Json::object();
  body["email"] = utf8FromQString(user->email);
  body["password"] = utf8FromQString(password);
  body["app_vertical"] = utf8FromQString(businessVerticalWireName(container.read(flavorVerticalProvider)));
  // Only the check: no refresh token, and the session the answer opens is signed out at once.
  body["issue_refresh_token"] = false;
  // A code of blanks counts as none given. The code is trimmed but the password is sent exactly as
  // typed, since blanks can belong to it.
  if (code && !code->trimmed().isEmpty()) body["totp"] = utf8FromQString(code->trimmed());
  const ApiResult answer = co_await client->postJson(QString::fromLatin1(kLoginPath), std::move(body));
  if (answer.isOk()) {
    // Comes before the id comparison, so a session opened for a different account is signed out as
    // well.
    co_await password_check_detail::endCheckSession(*client, container, answer.value());
    // The password of this user, not of another account behind the same address on another shop.
    const Json *answered = asObject(answer.value(), "user");
    // An answer without a `user` object or without its id counts as different, so a correct login
    // alone is not enough for `confirmed`.
    const bool same = answered && readString(*answered, "id") == std::optional<QString>(user->id);
    co_return PasswordCheck{same ? PasswordCheckOutcome::confirmed : PasswordCheckOutcome::failed, QString()};
  }
  const AuthApiError &error = answer.error();
  // Tested first because a request that got no answer says nothing about the password; the user is
  // told to connect instead of being told it is wrong.
  if (error.isNetwork() || error.isTimeout()) co_return PasswordCheck{PasswordCheckOutcome::offline, QString()};
  const QString wire = error.code().value_or(QString());
  // The two second-factor codes must be tested before isUnauthorized(). If the server sends them
  // with status 401, the later test would report a wrong password and the page would never ask for
  // the code.
  if (wire == QLatin1String("2fa_required")) co_return PasswordCheck{PasswordCheckOutcome::codeNeeded, error.message()};
  if (wire == QLatin1String("invalid_2fa")) co_return PasswordCheck{PasswordCheckOutcome::wrongCode, error.message()};
  if (error.isUnauthorized() || wire == QLatin1String("invalid_credentials") || wire == QLatin1String("invalid_password")) {
    co_return PasswordCheck{PasswordCheckOutcome::wrongPassword, error.message()};
  }
  // Whatever is left, such as a server error, does not judge the password and is reported as a
  // check that failed.
  co_return PasswordCheck{PasswordCheckOutcome::failed, error.message()};
}

}  // namespace tavro
