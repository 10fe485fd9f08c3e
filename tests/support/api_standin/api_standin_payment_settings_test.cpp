// The stand-in's counter and payment settings through the program's own transport: the seeded switches,
// presets, wallets and gateways a person finds on the pages, the quick discounts reset to the standard
// presets, the gateways' PIN check and credential rules, and the QR pictures on the API origin.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinPaymentSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    signIn("owner@demo-pharmacy.test", "246810");
  }
  // The old token is dropped first so that the login goes out without it, and the new one is set
  // before "/api/auth/me" is asked, which needs it. A null totp leaves the field out of the body
  // altogether. A failed ASSERT here returns only from this helper, not from the test that called
  // it.
  void signIn(const char *email, const char *totp) {
    token.clear();
    Json body{{"email", email}, {"password", "owner-pass-1"}};
    if (totp) body["totp"] = totp;
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"), body);
    ASSERT_TRUE(answer.isOk()) << email;
    token = QString::fromStdString(answer.value().value("token", ""));
    userId = call("GET", QStringLiteral("/api/auth/me")).value().value("id", "");
  }
  HttpResult send(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return awaitTask(transport.send(standinRequest(*standin, method, path, body, token)));
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(send(method, path, body));
  }
  // The attested form of a PIN is the lower-case hex SHA-256 of the user's id, ":" and the PIN. It
  // is bound to whoever signed in last, so a hash made before another signIn() belongs to the
  // earlier user.
  std::string pinHash(const std::string &pin) const {
    return QCryptographicHash::hash(QByteArray::fromStdString(userId + ":" + pin), QCryptographicHash::Sha256).toHex().toStdString();
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
  std::string userId;
};

TEST_F(ApiStandinPaymentSettingsTest, TheSeededShopHasSwitchesStandardPresetsAndWalletsToShow) {
  const Json config = call("GET", QStringLiteral("/api/site-config")).value();
  EXPECT_TRUE(config["features"].is_object());
  EXPECT_EQ(config["pos_quick_discounts_is_custom"], false);
  EXPECT_FALSE(config["pos_quick_discounts"].empty());
  EXPECT_EQ(config["bkash_merchant_msisdn"], "01711-555123");
  // The picture is fetched with send(), as its body is image bytes and not a JSON envelope.
  // Decoding it below proves more than the status does.
  const HttpResult picture = send("GET", QString::fromStdString(config["bkash_qr_image_url"].get<std::string>()));
  ASSERT_TRUE(picture.isOk());
  EXPECT_EQ(picture.value().status, 200);
  EXPECT_FALSE(QImage::fromData(picture.value().body).isNull());
}

TEST_F(ApiStandinPaymentSettingsTest, OwnPresetsAreCustomUntilAResetBringsTheStandardOnesBack) {
  const Json standard = call("GET", QStringLiteral("/api/site-config")).value()["pos_quick_discounts"];
  const Json own = Json::array({Json{{"kind", "flat"}, {"amount_paisa", 1500}}});
  const ApiResult saved = call("POST", QStringLiteral("/api/site-config"), Json{{"pos_quick_discounts", own}});
  ASSERT_TRUE(saved.isOk());
  EXPECT_EQ(saved.value()["pos_quick_discounts"], own);
  EXPECT_EQ(saved.value()["pos_quick_discounts_is_custom"], true);
  EXPECT_TRUE(call("POST", QStringLiteral("/api/site-config"), Json{{"pos_quick_discounts", Json::array({Json{{"kind", "flat"}, {"amount_paisa", 0}}})}}).isErr());
  // An explicit null is what asks for the standard presets; the refused zero amount just above
  // must not be mistaken for a reset.
  ASSERT_TRUE(call("POST", QStringLiteral("/api/site-config"), Json{{"pos_quick_discounts", nullptr}}).isOk());
  const Json after = call("GET", QStringLiteral("/api/site-config")).value();
  EXPECT_EQ(after["pos_quick_discounts"], standard);
  EXPECT_EQ(after["pos_quick_discounts_is_custom"], false);
  ASSERT_TRUE(call("POST", QStringLiteral("/api/site-config"),
                   Json{{"features", {{"cash", true}, {"card", false}}}, {"require_shift", true}, {"pos_quick_keys", Json::array({"prd_1"})}})
                  .isOk());
  EXPECT_EQ(call("GET", QStringLiteral("/api/site-config")).value()["require_shift"], true);
}

TEST_F(ApiStandinPaymentSettingsTest, AGatewaySaveNeedsTheOwnPinAndEveryCredentialAndNeverAnswersThem) {
  const Json listed = call("GET", QStringLiteral("/api/payment-config")).value();
  // This has to be an ASSERT, as the next line indexes the first provider.
  ASSERT_EQ(listed["providers"].size(), 2u);
  EXPECT_EQ(listed["providers"][0]["configured"], true);
  // The credentials are complete here, so the PIN is the one thing left to refuse. The next
  // attempt turns this round: a right PIN with store_passwd missing.
  Json body{{"mode", "live"}, {"enabled", true}, {"credentials", {{"store_id", "shop"}, {"store_passwd", "p4ss"}}},
            {"manager_pin_hash", pinHash("0000")}, {"manager_user_id", userId}};
  const ApiResult wrongPin = call("PUT", QStringLiteral("/api/payment-config/sslcommerz"), body);
  ASSERT_TRUE(wrongPin.isErr());
  EXPECT_EQ(wrongPin.error().code(), QStringLiteral("pin_invalid"));
  body["manager_pin_hash"] = pinHash("1357");
  body["credentials"] = {{"store_id", "shop"}};
  const HttpResult partial = send("PUT", QStringLiteral("/api/payment-config/sslcommerz"), body);
  ASSERT_TRUE(partial.isOk());
  EXPECT_EQ(partial.value().status, 422);
  EXPECT_TRUE(partial.value().body.contains("invalid_credentials"));
  body["credentials"] = {{"store_id", "shop"}, {"store_passwd", "p4ss"}};
  const ApiResult saved = call("PUT", QStringLiteral("/api/payment-config/sslcommerz"), body);
  ASSERT_TRUE(saved.isOk());
  EXPECT_EQ(saved.value()["configured"], true);
  EXPECT_EQ(saved.value()["mode"], "live");
  EXPECT_FALSE(saved.value().contains("credentials"));
  // The raw body is searched, so the password would be found under any key or nesting, not just
  // under "credentials".
  EXPECT_FALSE(send("GET", QStringLiteral("/api/payment-config")).value().body.contains("p4ss"));
  // Nagad was never set up: turning it on without credentials is refused.
  const ApiResult bare = call("PUT", QStringLiteral("/api/payment-config/nagad"),
                              Json{{"mode", "sandbox"}, {"enabled", true}, {"merchant_id", nullptr}, {"manager_pin_hash", pinHash("1357")},
                                   {"manager_user_id", userId}});
  EXPECT_TRUE(bare.isErr());
}

TEST_F(ApiStandinPaymentSettingsTest, TheSupermarketsOwnerFindsPinnedQuickKeys) {
  // Signing in again replaces both token and userId, so everything below is answered for the
  // supermarket. This owner signs in without a one-time code.
  signIn("owner@demo-supermarket.test", nullptr);
  const Json config = call("GET", QStringLiteral("/api/site-config")).value();
  // JSON arrays compare by position, so the order of the pinned keys is checked too.
  EXPECT_EQ(config["pos_quick_keys"], Json::array({"prd_000042", "prd_000001", "prd_000002"}));
  EXPECT_TRUE(call("GET", QStringLiteral("/api/payment-config")).isOk());
}

}  // namespace
}  // namespace tavro::test
