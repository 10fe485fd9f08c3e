// The stand-in's Settings paths through the program's own transport and envelope reader: the tenant
// settings and their PIN-attested change, the user's own PIN set and changed, and a Google account linked.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    Json body{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}};
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"), body);
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
    const ApiResult me = call("GET", QStringLiteral("/api/auth/me"));
    ASSERT_TRUE(me.isOk());
    userId = me.value().value("id", "");
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    HttpRequest request;
    request.method = method;
    request.url = QUrl(standin->origin() + path);
    request.headers.set("Accept", "application/json");
    if (body) {
      request.headers.set("Content-Type", "application/json");
      request.body = QByteArray::fromStdString(body->dump());
    }
    if (!token.isEmpty()) request.headers.set("Authorization", "Bearer " + token.toUtf8());
    request.timeouts.connect = request.timeouts.send = request.timeouts.receive = std::chrono::seconds(5);
    request.resendable = false;
    return readHttpResult(awaitTask(transport.send(std::move(request))));
  }
  std::string pinHash(const std::string &pin) const {
    return QCryptographicHash::hash(QByteArray::fromStdString(userId + ":" + pin), QCryptographicHash::Sha256).toHex().toStdString();
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
  std::string userId;
};

TEST_F(ApiStandinSettingsTest, TenantSettingsChangeOnlyUnderTheOwnersOwnPin) {
  const ApiResult before = call("GET", QStringLiteral("/api/tenants/me"));
  ASSERT_TRUE(before.isOk());
  EXPECT_EQ(before.value()["marketplace_enabled"], false);
  const ApiResult refused = call("PATCH", QStringLiteral("/api/tenants/me"),
                                 Json{{"marketplace_enabled", true}, {"manager_pin_hash", pinHash("0000")}, {"manager_user_id", userId}});
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), QStringLiteral("invalid_manager_pin"));
  const ApiResult taken = call("PATCH", QStringLiteral("/api/tenants/me"),
                               Json{{"marketplace_enabled", true}, {"manager_pin_hash", pinHash("1357")}, {"manager_user_id", userId},
                                    {"reason", "opening the shop online"}});
  ASSERT_TRUE(taken.isOk());
  const ApiResult after = call("GET", QStringLiteral("/api/tenants/me"));
  EXPECT_EQ(after.value()["marketplace_enabled"], true);
  EXPECT_FALSE(after.value().contains("reason"));
}

TEST_F(ApiStandinSettingsTest, TheCountersDrugLawRulesReachTheSiteConfiguration) {
  const ApiResult taken = call("PATCH", QStringLiteral("/api/tenants/me"),
                               Json{{"allow_loose_sale", false}, {"arc_strict_mode", true}, {"manager_pin_hash", pinHash("1357")},
                                    {"manager_user_id", userId}});
  ASSERT_TRUE(taken.isOk());
  const ApiResult config = call("GET", QStringLiteral("/api/site-config"));
  ASSERT_TRUE(config.isOk());
  EXPECT_EQ(config.value()["allow_loose_sale"], false);
  EXPECT_EQ(config.value()["arc_strict_mode"], true);
  EXPECT_FALSE(config.value().contains("manager_pin_hash"));
}

TEST_F(ApiStandinSettingsTest, TheOwnPinIsChangedWithTheCurrentOneAndWeakOnesAreRefused) {
  const auto codeOf = [](const ApiResult &result) { return result.isErr() ? result.error().code().value_or(QString()) : QStringLiteral("ok"); };
  EXPECT_EQ(codeOf(call("POST", QStringLiteral("/api/users/me/pin"), Json{{"pin", "1234"}, {"current_pin", "1357"}})),
            QStringLiteral("weak_pin"));
  EXPECT_EQ(codeOf(call("POST", QStringLiteral("/api/users/me/pin"), Json{{"pin", "8901"}})), QStringLiteral("current_pin_required"));
  EXPECT_EQ(codeOf(call("POST", QStringLiteral("/api/users/me/pin"), Json{{"pin", "8901"}, {"current_pin", "1111"}})),
            QStringLiteral("current_pin_invalid"));
  EXPECT_EQ(codeOf(call("POST", QStringLiteral("/api/users/me/pin"), Json{{"pin", "8901"}, {"current_pin", "1357"}})), QStringLiteral("ok"));
  // The new PIN attests from now on.
  EXPECT_TRUE(call("PATCH", QStringLiteral("/api/tenants/me"),
                   Json{{"gpt_writes_enabled", false}, {"manager_pin_hash", pinHash("8901")}, {"manager_user_id", userId}})
                  .isOk());
}

TEST_F(ApiStandinSettingsTest, AGoogleAccountLinkedIsListed) {
  EXPECT_TRUE(call("GET", QStringLiteral("/api/auth/oauth/identities")).value()["identities"].empty());
  const ApiResult linked = call("POST", QStringLiteral("/api/auth/oauth/google/link"), Json{{"id_token", "token-1"}});
  ASSERT_TRUE(linked.isOk());
  EXPECT_EQ(linked.value()["linked"], true);
  const Json identities = call("GET", QStringLiteral("/api/auth/oauth/identities")).value()["identities"];
  ASSERT_EQ(identities.size(), 1u);
  EXPECT_EQ(identities[0]["provider"], "google");
  EXPECT_EQ(identities[0]["email"], "owner@demo-pharmacy.test");
}

TEST_F(ApiStandinSettingsTest, TwoFactorTurnsOffAndBackOnWithTheDemoCode) {
  const auto enabled = [&] { return call("GET", QStringLiteral("/api/auth/me")).value().value("two_factor_enabled", false); };
  EXPECT_TRUE(enabled()) << "the demo owner signs in with a code";
  const auto code = [](const ApiResult &answer) { return answer.isErr() ? answer.error().code().value_or(QString()) : QString(); };
  EXPECT_EQ(code(call("POST", QStringLiteral("/api/auth/2fa/disable"), Json{{"code", "111111"}})), QStringLiteral("invalid_2fa"));
  ASSERT_TRUE(call("POST", QStringLiteral("/api/auth/2fa/disable"), Json{{"code", "246810"}}).isOk());
  EXPECT_FALSE(enabled());
  EXPECT_EQ(code(call("POST", QStringLiteral("/api/auth/2fa/disable"), Json{{"code", "246810"}})), QStringLiteral("not_enrolled"));

  const ApiResult init = call("POST", QStringLiteral("/api/auth/2fa/init"), Json::object());
  ASSERT_TRUE(init.isOk());
  const std::string secret = init.value().value("secret", "");
  EXPECT_FALSE(secret.empty());
  EXPECT_EQ(init.value().value("otpauth_url", "").rfind("otpauth://totp/", 0), 0u);
  EXPECT_EQ(code(call("POST", QStringLiteral("/api/auth/2fa/enable"), Json{{"secret", secret}, {"code", "111111"}})),
            QStringLiteral("invalid_2fa"));
  EXPECT_EQ(code(call("POST", QStringLiteral("/api/auth/2fa/enable"), Json{{"secret", secret}, {"code", "246810"}, {"password", "wrong"}})),
            QStringLiteral("reauth_required"));
  EXPECT_FALSE(enabled());
  ASSERT_TRUE(call("POST", QStringLiteral("/api/auth/2fa/enable"), Json{{"secret", secret}, {"code", "246810"}, {"password", "owner-pass-1"}}).isOk());
  EXPECT_TRUE(enabled());
}

}  // namespace
}  // namespace tavro::test
