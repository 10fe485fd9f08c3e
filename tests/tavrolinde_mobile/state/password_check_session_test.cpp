// The own-password check against the api stand-in, as inspector mode's exit makes it: the sign-in check it
// posts opens a session at the server, and once the answer is read that session is signed out again, so the
// server holds only the session the device signed in with, whatever the answer was, and that session keeps
// working.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/password_check.h"
#include "tavrolinde_mobile/src/services/app_services.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::password_check_session_test {
namespace {

using test::ApiStandin;
using Json = ApiStandin::Json;

// The access tokens the stand-in holds for one user, as its state file keeps them.
QStringList liveTokensOf(const QString &stateDir, const std::string &userId) {
  QFile file(QDir(stateDir).filePath(QStringLiteral("state.json")));
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<no state file>")};
  const Json state = Json::parse(file.readAll().toStdString(), nullptr, false);
  QStringList tokens;
  if (!state.is_object() || !state.contains("tokens")) return tokens;
  for (auto it = state["tokens"].begin(); it != state["tokens"].end(); ++it) {
    if (it.value().value("user_id", std::string()) == userId) tokens << QString::fromStdString(it.key());
  }
  return tokens;
}

struct CheckCase {
  const char *what;
  const char *email;
  const char *password;
  const char *code;  // nullptr: none given
  PasswordCheckOutcome outcome;
};

TEST(OwnPasswordCheck, LeavesNoSessionOfItsOwnAtTheServer) {
  const CheckCase cases[] = {
      {"the cashier's right password", "cashier@demo-pharmacy.test", "cashier-pass-1", nullptr, PasswordCheckOutcome::confirmed},
      {"a wrong password", "cashier@demo-pharmacy.test", "guess-1234", nullptr, PasswordCheckOutcome::wrongPassword},
      {"the owner's password without the code", "owner@demo-pharmacy.test", "owner-pass-1", nullptr,
       PasswordCheckOutcome::codeNeeded},
      {"the owner's password and code", "owner@demo-pharmacy.test", "owner-pass-1", "246810", PasswordCheckOutcome::confirmed},
  };
  for (const CheckCase &c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    const QString stateDir = QDir(folder.path()).filePath(QStringLiteral("standin"));
    auto standin = std::make_unique<ApiStandin>(ApiStandin::Options{stateDir});
    ASSERT_TRUE(standin->isListening());
    test::TempSecureStore secrets;
    ProviderContainer container({secrets.override()});
    const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);

    // The device's own session, as the sign-in screen leaves it.
    Json credentials{{"email", c.email}, {"password", std::string(c.email).starts_with("owner") ? "owner-pass-1" : "cashier-pass-1"}};
    if (std::string(c.email).starts_with("owner")) credentials["totp"] = "246810";
    const ApiResult login = test::signInAtStandin(*standin, secrets.store, slug, credentials);
    ASSERT_TRUE(login.isOk()) << login.error().message().toStdString();
    const QString sessionToken = QString::fromStdString(login.value().value("token", std::string()));
    const Json &answeredUser = login.value()["user"];
    AuthUser user;
    user.id = QString::fromStdString(answeredUser.value("id", std::string()));
    user.email = QString::fromLatin1(c.email);
    user.role = QString::fromStdString(answeredUser.value("role", std::string()));
    test::activateWorkspace(container, Workspace{slug, standin->origin(), QStringLiteral("Demo Pharmacy")});
    container.notifier(authNotifierProvider).setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), user, false});

    const PasswordCheck check = test::awaitTask(checkOwnPassword(container, QString::fromLatin1(c.password),
                                                                 c.code ? std::optional<QString>(QString::fromLatin1(c.code)) : std::nullopt));
    EXPECT_EQ(check.outcome, c.outcome);

    // The workspace's session still answers as the same user.
    const ApiResult me = test::awaitTask(container.read(apiClientProvider)->getJson(QStringLiteral("/api/auth/me")));
    ASSERT_TRUE(me.isOk()) << me.error().message().toStdString();
    EXPECT_EQ(me.value().value("id", std::string()), user.id.toStdString());

    // The stand-in writes its state as it changes and once more as it closes.
    standin.reset();
    EXPECT_EQ(liveTokensOf(stateDir, user.id.toStdString()).join(QLatin1Char(' ')).toStdString(), sessionToken.toStdString())
        << "only the device's own session is left";
  }
}

}  // namespace
}  // namespace tavro::password_check_session_test
