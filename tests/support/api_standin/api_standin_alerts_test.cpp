// The stand-in's Telegram alerts and receipt SMS through the program's own transport: the seeded shop a
// person finds on the alerts page, a chat linked after a connect link, the checks on channels and quiet
// hours, a cashier turned away, and the receipt switch stored as sent.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinAlertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    signIn("owner@demo-pharmacy.test", "owner-pass-1", "246810");
  }
  void signIn(const char *email, const char *password, const char *totp) {
    // Emptied first so that the login request does not carry the previous user's token when a test
    // changes user.
    token.clear();
    Json body{{"email", email}, {"password", password}};
    // A null totp leaves the field out of the body altogether, as the cashier's sign-in does.
    if (totp) body["totp"] = totp;
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"), body);
    ASSERT_TRUE(answer.isOk()) << email;
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  // Sends one request with the current token, waits for the answer and unpacks it into an
  // ApiResult. Without a body argument none is passed on, which differs from sending an empty
  // object.
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(awaitTask(transport.send(standinRequest(*standin, method, path, body, token))));
  }
  static QString telegram(const char *rest = "") { return QStringLiteral("/api/notifications/telegram") + QString::fromLatin1(rest); }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

TEST_F(ApiStandinAlertsTest, AShopStartsUnlinkedAndAConnectLinkLinksTheChatAtTheNextRead) {
  const Json before = call("GET", telegram()).value();
  EXPECT_EQ(before["configured"], true);
  EXPECT_EQ(before["connected"], false);
  // The count of kinds in seedAlertKinds; adding a kind there means changing it here.
  EXPECT_EQ(before["alerts"].size(), 18u);
  EXPECT_EQ(before["quiet_hours"], (Json{{"quiet_start_min", 1320}, {"quiet_end_min", 420}}));
  EXPECT_FALSE(before.contains("pending_link"));
  // Telegram channels need a linked chat; a test alert too.
  EXPECT_EQ(call("PATCH", telegram("/prefs"), Json{{"kind", "stock_digest"}, {"channel", "telegram"}}).error().code(),
            QStringLiteral("telegram_not_connected"));
  EXPECT_TRUE(call("POST", telegram("/test"), Json{{"kind", "stock_digest"}}).isErr());
  const Json link = call("POST", telegram("/connect-token")).value();
  EXPECT_TRUE(QString::fromStdString(link["deep_link"].get<std::string>()).startsWith(QStringLiteral("https://t.me/")));
  // This read is what completes the link; without it the channel change below would still be
  // refused with telegram_not_connected.
  const Json after = call("GET", telegram()).value();
  EXPECT_EQ(after["connected"], true);
  EXPECT_EQ(after["telegram_username"], "demo_owner");
  EXPECT_GT(after["connected_at"].get<qint64>(), 0);
  ASSERT_TRUE(call("PATCH", telegram("/prefs"), Json{{"kind", "stock_digest"}, {"channel", "both"}}).isOk());
  ASSERT_TRUE(call("PATCH", telegram(), Json{{"mode", "both"}}).isOk());
  const Json sent = call("POST", telegram("/test"), Json{{"kind", "stock_digest"}}).value();
  EXPECT_EQ(sent["sent"], true);
  const Json kept = call("GET", telegram()).value();
  // Index 0 is stock_digest, the first kind seeded.
  EXPECT_EQ(kept["alerts"][0]["channel"], "both");
  EXPECT_EQ(kept["mode"], "both");
  ASSERT_TRUE(call("DELETE", telegram()).isOk());
  EXPECT_EQ(call("GET", telegram()).value()["connected"], false);
}

TEST_F(ApiStandinAlertsTest, BadChannelsModesAndHalfWindowsAreRefusedAndAWindowCanBeCleared) {
  // Each row trips a different check: an unknown channel, an unknown kind, a mode that only exists
  // as a channel, a window with one end, and a start one minute past 1439. The unknown kind is
  // sent with "off" because no chat is linked here, and "telegram" would be refused before the
  // kind is looked up.
  const struct {
    const char *path;
    Json body;
  } refused[] = {
      {"/prefs", {{"kind", "stock_digest"}, {"channel", "fax"}}},
      {"/prefs", {{"kind", "no_such_kind"}, {"channel", "off"}}},
      {"", {{"mode", "sms"}}},
      {"/settings", {{"quiet_start_min", 1320}, {"quiet_end_min", nullptr}}},
      {"/settings", {{"quiet_start_min", 1440}, {"quiet_end_min", 420}}},
  };
  for (const auto &bad : refused) {
    EXPECT_TRUE(call("PATCH", telegram(bad.path), bad.body).isErr()) << bad.path << " " << bad.body.dump();
  }
  // Starts from the seeded 1320 to 420 window, so the read that follows proves the nulls replaced
  // real values.
  ASSERT_TRUE(call("PATCH", telegram("/settings"), Json{{"quiet_start_min", nullptr}, {"quiet_end_min", nullptr}}).isOk());
  EXPECT_EQ(call("GET", telegram()).value()["quiet_hours"], (Json{{"quiet_start_min", nullptr}, {"quiet_end_min", nullptr}}));
}

TEST_F(ApiStandinAlertsTest, TheReceiptSmsIsStoredAsSentAndACashierChangesNothing) {
  const QString receipt = QStringLiteral("/api/notifications/customer-receipt");
  EXPECT_EQ(call("GET", receipt).value(), (Json{{"channel", "off"}, {"default_channel", "off"}}));
  EXPECT_EQ(call("PUT", receipt, Json{{"channel", "sms"}}).value()["channel"], "sms");
  EXPECT_TRUE(call("PUT", receipt, Json{{"channel", "email"}}).isErr());
  // From here on the calls carry the cashier's token, against the same shop and the same stored
  // receipt setting.
  signIn("cashier@demo-pharmacy.test", "cashier-pass-1", nullptr);
  // The body is one an owner could send, so the role is the only reason left for the refusal.
  EXPECT_EQ(call("PUT", receipt, Json{{"channel", "off"}}).error().code(), QStringLiteral("forbidden"));
  EXPECT_EQ(call("PATCH", telegram(), Json{{"mode", "both"}}).error().code(), QStringLiteral("forbidden"));
  // Shows two things: a cashier may still read the setting, and neither the refused "email" nor
  // the refused "off" replaced the stored "sms".
  EXPECT_EQ(call("GET", receipt).value()["channel"], "sms");
}

}  // namespace
}  // namespace tavro::test
