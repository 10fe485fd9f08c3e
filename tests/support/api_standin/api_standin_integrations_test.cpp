// The stand-in's integrations paths through the program's own transport and envelope reader: the Facebook
// & Instagram settings changed only under the owner's own PIN with the token never answered back, the
// connection's round trip, and the ChatGPT apps revoked one by one and all at once.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinIntegrationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"),
                                  Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}});
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
    // Has to follow the line that sets the token, because call sends the token as it stands at
    // that moment.
    userId = call("GET", QStringLiteral("/api/auth/me")).value().value("id", "");
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(awaitTask(transport.send(standinRequest(*standin, method, path, body, token))));
  }
  // Adds the proof the server's integrationsAttested recomputes: SHA-256 over id, colon and PIN,
  // in hex. The default is the owner's PIN; another one yields a well-formed proof that must fail.
  // The body is taken by value, so the caller's object is unchanged.
  Json attested(Json body, const char *pin = "1357") const {
    body["manager_pin_hash"] = QCryptographicHash::hash(QByteArray::fromStdString(userId + ":" + pin), QCryptographicHash::Sha256).toHex().toStdString();
    body["manager_user_id"] = userId;
    return body;
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
  std::string userId;
};

TEST_F(ApiStandinIntegrationsTest, TheFacebookSettingsChangeOnlyUnderTheOwnersPinAndKeepTheTokenBack) {
  const Json before = call("GET", QStringLiteral("/api/meta-commerce")).value();
  // The fallback is the opposite of the expected value, here and in the checks below, so a missing
  // key fails the test instead of passing unnoticed.
  EXPECT_EQ(before.value("feed_enabled", true), false);
  EXPECT_TRUE(QString::fromStdString(before.value("feed_path", "")).startsWith(QStringLiteral("/feeds/meta/")));
  EXPECT_TRUE(call("GET", QStringLiteral("/api/meta-commerce/preview")).value().contains("dropped"));

  // The role and body are right and just the PIN is wrong, so "pin_invalid" can come from nothing
  // but the proof.
  const ApiResult wrong = call("PUT", QStringLiteral("/api/meta-commerce"), attested(Json{{"feed_enabled", true}}, "0000"));
  ASSERT_TRUE(wrong.isErr());
  EXPECT_EQ(wrong.error().code(), QStringLiteral("pin_invalid"));

  // Long enough for the sixteen-character minimum, and distinctive enough to search for in the
  // answer.
  const std::string secret = "EAABsecretToken0001";
  ASSERT_TRUE(call("PUT", QStringLiteral("/api/meta-commerce"),
                   attested(Json{{"feed_enabled", true}, {"data_sharing_level", "enhanced"}, {"capi_token", secret}}))
                  .isOk());
  const ApiResult after = call("GET", QStringLiteral("/api/meta-commerce"));
  EXPECT_EQ(after.value().value("feed_enabled", false), true);
  EXPECT_EQ(after.value().value("data_sharing_level", ""), "enhanced");
  EXPECT_EQ(after.value().value("capi_configured", false), true);
  // Searches the whole answer as text, so the token would be found under whatever key it came
  // back.
  EXPECT_EQ(after.value().dump().find(secret), std::string::npos);
  // An explicit null clears the token; leaving the key out would keep it and the next check would
  // fail.
  ASSERT_TRUE(call("PUT", QStringLiteral("/api/meta-commerce"), attested(Json{{"capi_token", nullptr}})).isOk());
  EXPECT_EQ(call("GET", QStringLiteral("/api/meta-commerce")).value().value("capi_configured", true), false);

  ASSERT_TRUE(call("POST", QStringLiteral("/api/meta-commerce/regenerate-feed-token")).isOk());
  // Compared with the address read at the start, since the new one is random and cannot be written
  // down here.
  EXPECT_NE(call("GET", QStringLiteral("/api/meta-commerce")).value().value("feed_path", ""), before.value("feed_path", ""));
  // These two go through the general site settings, without a PIN proof. Both values are strings,
  // as metaSiteConfigKeyAccepted demands.
  ASSERT_TRUE(call("POST", QStringLiteral("/api/site-config"), Json{{"meta_pixel_id", "12345"}, {"meta_domain_verification", "abc"}}).isOk());
  EXPECT_EQ(call("GET", QStringLiteral("/api/site-config")).value().value("meta_pixel_id", ""), "12345");
}

TEST_F(ApiStandinIntegrationsTest, TheConnectionConnectsSyncsAndDisconnects) {
  // Comes before the start on purpose: a fresh shop is not connected, so the sync must be refused.
  EXPECT_EQ(call("POST", QStringLiteral("/api/meta-commerce/connect/sync")).error().code(), QStringLiteral("not_connected"));
  const ApiResult start = call("POST", QStringLiteral("/api/meta-commerce/connect/start"));
  ASSERT_TRUE(start.isOk());
  EXPECT_TRUE(QString::fromStdString(start.value().value("dialog_url", "")).startsWith(QStringLiteral("https://www.facebook.com/")));
  // Read back after the start, to show that the connection is stored and not just announced in its
  // answer.
  const Json connect = call("GET", QStringLiteral("/api/meta-commerce")).value()["connect"];
  EXPECT_EQ(connect.value("connected", false), true);
  EXPECT_EQ(connect.value("health", ""), "ok");
  const ApiResult sync = call("POST", QStringLiteral("/api/meta-commerce/connect/sync"));
  ASSERT_TRUE(sync.isOk());
  EXPECT_EQ(sync.value().value("ok", false), true);
  // The field does not exist until a sync writes it, so the fallback 0 fails the check if the sync
  // left no time.
  EXPECT_GT(call("GET", QStringLiteral("/api/meta-commerce")).value()["connect"].value("last_synced_at", 0), 0);
  // True because the shop was connected up to this call; a second disconnect would answer false.
  EXPECT_EQ(call("POST", QStringLiteral("/api/meta-commerce/connect/disconnect")).value().value("disconnected", false), true);
  EXPECT_EQ(call("GET", QStringLiteral("/api/meta-commerce")).value()["connect"].value("connected", true), false);
}

TEST_F(ApiStandinIntegrationsTest, TheChatGptAppsAreRevokedOneByOneOrAllAtOnce) {
  const Json list = call("GET", QStringLiteral("/api/gpt/connections")).value();
  // Asserted, since the counts below, 1 and then 0, start from these two.
  ASSERT_EQ(list["connections"].size(), 2u);
  // The fallback -1 makes a missing count fail, while a shop without active tokens may rightly
  // answer 0.
  EXPECT_GE(list.value("shop_access_tokens_live", -1), 0);
  // An unknown id must remove nothing. Had it taken a connection away, the count after the next
  // revocation would be 0 and not 1.
  EXPECT_EQ(call("POST", QStringLiteral("/api/gpt/connections/revoke"), Json{{"family_id", "fam_nope"}}).error().code(), QStringLiteral("family_not_found"));
  ASSERT_TRUE(call("POST", QStringLiteral("/api/gpt/connections/revoke"), Json{{"family_id", "fam_counter"}}).isOk());
  EXPECT_EQ(call("GET", QStringLiteral("/api/gpt/connections")).value()["connections"].size(), 1u);
  ASSERT_TRUE(call("POST", QStringLiteral("/api/gpt/connections/revoke"), Json{{"all", true}}).isOk());
  // This read would also show the list being seeded again once it had been emptied.
  EXPECT_TRUE(call("GET", QStringLiteral("/api/gpt/connections")).value()["connections"].empty());
  const Json tenant = call("GET", QStringLiteral("/api/tenants/me")).value();
  // Checks that the three addresses are present, not what they contain.
  EXPECT_TRUE(tenant.contains("claude_connector_url") && tenant.contains("gpt_public_url") && tenant.contains("chatgpt_app_url"));
}

}  // namespace
}  // namespace tavro::test
