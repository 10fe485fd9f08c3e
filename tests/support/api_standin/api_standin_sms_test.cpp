// The stand-in's SMS paths through the program's own transport and envelope reader: a saved wording is kept
// and marked customised, a test send spends one credit per part or is refused as the server would, and a
// top-up's payment page credits the pack.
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

// Each test starts from its own directory and a fresh owner sign-in, so a balance spent in one
// test is whole again in the next. There are two ways to send: call() reads the JSON envelope,
// while raw() keeps the bare HTTP answer for the payment page, which is HTML and has no envelope.
class ApiStandinSmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    Json body{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}};
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"), body);
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  HttpResult raw(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return awaitTask(transport.send(standinRequest(*standin, method, path, body, token)));
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(raw(method, path, body));
  }
  qint64 balance() {
    const ApiResult summary = call("GET", QStringLiteral("/api/sms/summary"));
    // -1 marks a failed read, which cannot be mistaken for an account that is merely empty.
    return summary.isOk() ? summary.value().value("balance", qint64(-1)) : -1;
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

TEST_F(ApiStandinSmsTest, ASavedWordingIsKeptAndMarkedCustomisedOnlyWhenOnAndNotBlank) {
  const ApiResult listed = call("GET", QStringLiteral("/api/notification-templates"));
  ASSERT_TRUE(listed.isOk());
  ASSERT_EQ(listed.value()["templates"].size(), 3u);
  EXPECT_EQ(listed.value()["templates"][1]["template_key"], "order_ready");
  // Each case overwrites all three fields of the same template, so a wrong flag cannot be left
  // over from the case before.
  struct Case {
    Json body;
    bool customized;
  } cases[] = {{Json{{"body_en", "Ready, {{customer_name}}"}, {"body_bn", ""}, {"enabled", true}}, true},
               {Json{{"body_en", "   "}, {"body_bn", ""}, {"enabled", true}}, false},
               {Json{{"body_en", "Ready"}, {"body_bn", "প্রস্তুত"}, {"enabled", false}}, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body.dump());
    ASSERT_TRUE(call("PATCH", QStringLiteral("/api/notification-templates/order_ready"), c.body).isOk());
    const Json stored = call("GET", QStringLiteral("/api/notification-templates")).value()["templates"][1];
    EXPECT_EQ(stored["body_en"], c.body["body_en"]);
    EXPECT_EQ(stored["customized"], c.customized);
  }
  // Uses a body that was accepted above, so the unknown key is the one thing left to refuse.
  const ApiResult unknown = call("PATCH", QStringLiteral("/api/notification-templates/no_such"), cases[0].body);
  ASSERT_TRUE(unknown.isErr());
  EXPECT_EQ(unknown.error().code(), QStringLiteral("not_found"));
}

TEST_F(ApiStandinSmsTest, ATestSendSpendsOneCreditPerPartOrIsRefused) {
  const qint64 before = balance();
  ASSERT_GT(before, 0);
  // 161 plain letters are one more than a single SMS holds. Split messages carry 153 each, so this
  // makes 153 and 8, two parts. The "sent" status also needs a gateway that is not simulated, so
  // the seeded 1500 falls to 1498.
  const ApiResult sent = call("POST", QStringLiteral("/api/sms/send"), Json{{"to", "01711000000"}, {"body", std::string(161, 'a')}, {"kind", "test"}});
  ASSERT_TRUE(sent.isOk());
  EXPECT_EQ(sent.value()["status"], "sent");
  EXPECT_EQ(sent.value()["balance"], before - 2);
  EXPECT_EQ(balance(), before - 2);
  // 12345 fails at the number check, which comes before any credit is looked at.
  const ApiResult wrong = call("POST", QStringLiteral("/api/sms/send"), Json{{"to", "12345"}, {"body", "Hi"}, {"kind", "test"}});
  ASSERT_TRUE(wrong.isErr());
  EXPECT_EQ(wrong.error().code(), QStringLiteral("invalid_recipient"));
}

TEST_F(ApiStandinSmsTest, ATopUpsPaymentPageCreditsThePack) {
  const ApiResult unknown = call("POST", QStringLiteral("/api/sms/topup"), Json{{"pack", "sms_7"}});
  ASSERT_TRUE(unknown.isErr());
  EXPECT_EQ(unknown.error().code(), QStringLiteral("unknown_pack"));
  // Read before the top-up is started, so the final comparison would also notice credit added at
  // that step and not by the page.
  const qint64 before = balance();
  const ApiResult started = call("POST", QStringLiteral("/api/sms/topup"), Json{{"pack", "sms_500"}});
  ASSERT_TRUE(started.isOk());
  const QString page = QString::fromStdString(started.value()["gateway_url"].get<std::string>());
  ASSERT_TRUE(page.startsWith(standin->origin()));
  const HttpResult paid = raw("GET", page);
  ASSERT_TRUE(paid.isOk());
  EXPECT_EQ(paid.value().status, 200);
  // One opening of the page adds the pack's 500 credits to the seeded 1500.
  EXPECT_EQ(balance(), before + 500);
}

}  // namespace
}  // namespace tavro::test
