// The stand-in's Settings paths through the program's own transport and envelope reader: the tenant
// settings and their PIN-attested change, the user's own PIN set and changed, and a Google account linked.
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

class ApiStandinSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    Json body{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}};
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"), body);
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
    // This call needs the token stored just above; the login itself went out with an empty one.
    // The id it brings back goes into each PIN hash.
    const ApiResult me = call("GET", QStringLiteral("/api/auth/me"));
    ASSERT_TRUE(me.isOk());
    userId = me.value().value("id", "");
  }
  // Reads the token member at each call, so the same helper serves the login and all that follows
  // it. The answer passes through readHttpResult, which turns a refusal into an error result whose
  // code the tests compare.
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(awaitTask(transport.send(standinRequest(*standin, method, path, body, token))));
  }
  // Lower-case hex SHA-256 of "<user id>:<pin>". The id in front makes the same PIN hash
  // differently for two people, so a hash attests for the one user named beside it in
  // manager_user_id.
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
  // The starting value matters: were the switch on already, reading true at the end would prove
  // nothing.
  EXPECT_EQ(before.value()["marketplace_enabled"], false);
  const ApiResult refused = call("PATCH", QStringLiteral("/api/tenants/me"),
                                 Json{{"marketplace_enabled", true}, {"manager_pin_hash", pinHash("0000")}, {"manager_user_id", userId}});
  ASSERT_TRUE(refused.isErr());
  // The hash sent is well formed and belongs to the right user but comes from the wrong PIN, so it
  // is the PIN that is refused and not the shape of the request.
  EXPECT_EQ(refused.error().code(), QStringLiteral("invalid_manager_pin"));
  const ApiResult taken = call("PATCH", QStringLiteral("/api/tenants/me"),
                               Json{{"marketplace_enabled", true}, {"manager_pin_hash", pinHash("1357")}, {"manager_user_id", userId},
                                    {"reason", "opening the shop online"}});
  ASSERT_TRUE(taken.isOk());
  const ApiResult after = call("GET", QStringLiteral("/api/tenants/me"));
  EXPECT_EQ(after.value()["marketplace_enabled"], true);
  // The reason travels with the change as a remark on it and must not turn up among the stored
  // settings.
  EXPECT_FALSE(after.value().contains("reason"));
}

// The change is written through the tenant endpoint and read back through the site configuration,
// which shows that the two share these values.
TEST_F(ApiStandinSettingsTest, TheCountersDrugLawRulesReachTheSiteConfiguration) {
  const ApiResult taken = call("PATCH", QStringLiteral("/api/tenants/me"),
                               Json{{"allow_loose_sale", false}, {"arc_strict_mode", true}, {"manager_pin_hash", pinHash("1357")},
                                    {"manager_user_id", userId}});
  ASSERT_TRUE(taken.isOk());
  const ApiResult config = call("GET", QStringLiteral("/api/site-config"));
  ASSERT_TRUE(config.isOk());
  EXPECT_EQ(config.value()["allow_loose_sale"], false);
  EXPECT_EQ(config.value()["arc_strict_mode"], true);
  // The hash attests the change and is no setting itself, so copying the whole request body into
  // the configuration would fail here.
  EXPECT_FALSE(config.value().contains("manager_pin_hash"));
}

// The order matters. The three refusals come first and must leave 1357 in force, or the last
// change, which names 1357 as the current PIN, would be refused as well.
TEST_F(ApiStandinSettingsTest, TheOwnPinIsChangedWithTheCurrentOneAndWeakOnesAreRefused) {
  // Folds a result into one comparable string: "ok" on success, else the error's code. An error
  // without a code gives an empty string, which matches none of the expected values.
  const auto codeOf = [](const ApiResult &result) { return result.isErr() ? result.error().code().value_or(QString()) : QStringLiteral("ok"); };
  // The current PIN is right here, so the weakness of the new one is the sole ground for refusal.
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
  // Copied into a value of its own, because the result that call() returns is a temporary and is
  // gone at the end of the statement.
  const Json identities = call("GET", QStringLiteral("/api/auth/oauth/identities")).value()["identities"];
  // Fatal on purpose: the lines below index the first element, which must exist.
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
  // The code is the one that has just worked, so the refusal comes from there being nothing left
  // to turn off.
  EXPECT_EQ(code(call("POST", QStringLiteral("/api/auth/2fa/disable"), Json{{"code", "246810"}})), QStringLiteral("not_enrolled"));

  const ApiResult init = call("POST", QStringLiteral("/api/auth/2fa/init"), Json::object());
  ASSERT_TRUE(init.isOk());
  // Carried from init into the enable calls below, which send it back together with a code.
  const std::string secret = init.value().value("secret", "");
  EXPECT_FALSE(secret.empty());
  // rfind with position 0 can match only at the very start, so this is a prefix test; npos would
  // come back otherwise.
  EXPECT_EQ(init.value().value("otpauth_url", "").rfind("otpauth://totp/", 0), 0u);
  EXPECT_EQ(code(call("POST", QStringLiteral("/api/auth/2fa/enable"), Json{{"secret", secret}, {"code", "111111"}})),
            QStringLiteral("invalid_2fa"));
  // The code is right and the password wrong, which separates the password check from the code
  // check above.
  EXPECT_EQ(code(call("POST", QStringLiteral("/api/auth/2fa/enable"), Json{{"secret", secret}, {"code", "246810"}, {"password", "wrong"}})),
            QStringLiteral("reauth_required"));
  // Neither init nor the two refused attempts may switch the second factor on.
  EXPECT_FALSE(enabled());
  ASSERT_TRUE(call("POST", QStringLiteral("/api/auth/2fa/enable"), Json{{"secret", secret}, {"code", "246810"}, {"password", "owner-pass-1"}}).isOk());
  EXPECT_TRUE(enabled());
}

TEST_F(ApiStandinSettingsTest, AccessTokensAreListedMintedReplacedAndCancelled) {
  const auto list = [&] { return call("GET", QStringLiteral("/api/gpt/access-tokens?limit=100&offset=0")).value()["access_tokens"]; };
  const Json seeded = list();
  ASSERT_EQ(seeded.size(), 4u);
  EXPECT_EQ(seeded[0]["id"], "tok_till");
  // Four tokens are seeded: offset 2 plus limit 2 reaches the end, so nothing more follows, while
  // offset 0 leaves two behind.
  EXPECT_EQ(call("GET", QStringLiteral("/api/gpt/access-tokens?limit=2&offset=2")).value()["has_more"], false);
  EXPECT_EQ(call("GET", QStringLiteral("/api/gpt/access-tokens?limit=2&offset=0")).value()["has_more"], true);

  const Json body{{"name", "Till bot"}, {"scopes", "mcp.read"}, {"permissions", {"inventory.view"}}, {"allow_consequential", false},
                  {"ttl_days", 500}, {"replaces", "tok_till"}};
  const ApiResult replaced = call("POST", QStringLiteral("/api/gpt/access-tokens"), body);
  ASSERT_TRUE(replaced.isOk());
  const std::string secret = replaced.value().value("token", "");
  EXPECT_EQ(secret.rfind("tvl_", 0), 0u);
  EXPECT_EQ(replaced.value()["replaced_token_id"], "tok_till");
  EXPECT_EQ(replaced.value()["ttl_clamped"], true);
  // The prefix is the first eight characters of the secret, "tvl_" and four more, enough to
  // recognise a token in the list.
  EXPECT_EQ(replaced.value()["access_token"]["prefix"], secret.substr(0, 8));
  const Json after = list();
  // The new token goes to the front and pushes the others down by one: tok_till moves from 0 to 1,
  // and tok_stock is found at 2 further down.
  EXPECT_EQ(after[0]["id"], replaced.value()["access_token"]["id"]);
  EXPECT_EQ(after[1]["status"], "revoked") << "the replaced token stops working";
  EXPECT_EQ(after.dump().find(secret), std::string::npos) << "the list never carries a secret";

  ASSERT_TRUE(call("POST", QStringLiteral("/api/gpt/access-tokens/tok_stock/revoke")).isOk());
  EXPECT_EQ(list()[2]["status"], "revoked");
  const ApiResult missing = call("POST", QStringLiteral("/api/gpt/access-tokens/nope/revoke"));
  ASSERT_TRUE(missing.isErr());
  EXPECT_EQ(missing.error().code(), std::optional<QString>(QStringLiteral("not_found")));
}

// The instalment, loyalty, courier, delivery and location settings.
TEST_F(ApiStandinSettingsTest, CommerceSettingsAreCheckedStoredAndCourierCredentialsAnsweredMasked) {
  const ApiResult seeded = call("GET", QStringLiteral("/api/site-config"));
  ASSERT_TRUE(seeded.isOk());
  EXPECT_EQ(seeded.value()["delivery_zones"].size(), 2u);
  EXPECT_EQ(seeded.value()["location"]["city"], "Dhaka");
  // One zone against the two seeded ones, so the comparison below also shows that the list is
  // replaced and not merged.
  const Json zones = Json::array({Json{{"id", "zone_1"}, {"label", "Mirpur"}, {"fee_minor", 8000}}});
  ASSERT_TRUE(call("POST", QStringLiteral("/api/site-config"), Json{{"delivery_zones", zones}, {"delivery_fee_minor", 6000}}).isOk());
  EXPECT_EQ(call("GET", QStringLiteral("/api/site-config")).value()["delivery_zones"], zones);
  // Id and fee are acceptable; the empty label is what gets the zone refused.
  const ApiResult badZone = call("POST", QStringLiteral("/api/site-config"), Json{{"delivery_zones", Json::array({Json{{"id", "z"}, {"label", ""}, {"fee_minor", 1}}})}});
  ASSERT_TRUE(badZone.isErr());
  EXPECT_EQ(badZone.error().code(), QStringLiteral("invalid_setting"));
  // Latitude ends at 90, so 91 is out of range while the longitude of 90 is valid.
  EXPECT_TRUE(call("POST", QStringLiteral("/api/site-config"), Json{{"location", {{"address", "Road 1"}, {"lat", 91}, {"lng", 90}}}}).isErr());
  EXPECT_TRUE(call("POST", QStringLiteral("/api/site-config"), Json{{"emi", {{"enabled", true}, {"months", {6, 12}}, {"min_minor", 250000}}}}).isOk());

  // Values out of range are pulled to the nearest limit here instead of being refused: 5000 points
  // become 1000, 0 paisa becomes 1, and 10 stays as sent.
  const ApiResult program = call("PUT", QStringLiteral("/api/loyalty/program"),
                                 Json{{"enabled", true}, {"earn_points_per_100", 5000}, {"redeem_paisa_per_point", 0}, {"min_redeem_points", 10}});
  ASSERT_TRUE(program.isOk());
  EXPECT_EQ(program.value(), (Json{{"enabled", true}, {"earn_points_per_100", 1000}, {"redeem_paisa_per_point", 1}, {"min_redeem_points", 10}}));
  EXPECT_EQ(call("GET", QStringLiteral("/api/loyalty/program")).value(), program.value());

  EXPECT_EQ(call("GET", QStringLiteral("/api/courier/config/pathao")).value()["configured"], false);
  ASSERT_TRUE(call("PUT", QStringLiteral("/api/courier/config/pathao"), Json{{"enabled", true}, {"credentials", {{"client_id", "cid-123456"}, {"password", "hunter22"}}}}).isOk());
  // An empty credentials object means "keep what is stored": the switch goes off but the courier
  // stays configured.
  const ApiResult kept = call("PUT", QStringLiteral("/api/courier/config/pathao"), Json{{"enabled", false}, {"credentials", Json::object()}});
  ASSERT_TRUE(kept.isOk());
  // Each credential is shown as four dots and its last four characters, so "hunter22" becomes
  // "••••er22". Comparing the whole object also catches a field that should not be there.
  EXPECT_EQ(kept.value(), (Json{{"enabled", false}, {"configured", true}, {"credentials", {{"client_id", "••••3456"}, {"password", "••••er22"}}}}));
  EXPECT_EQ(call("GET", QStringLiteral("/api/courier/config/pathao")).value(), kept.value());
  // Couriers are configured one by one, so setting up the first leaves this one untouched.
  EXPECT_EQ(call("GET", QStringLiteral("/api/courier/config/redx")).value()["configured"], false);
}

}  // namespace
}  // namespace tavro::test
