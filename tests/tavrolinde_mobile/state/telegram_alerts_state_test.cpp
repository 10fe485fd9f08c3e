// The messenger alerts as the state changes them against a loopback server: nothing without a workspace; signed
// in, each change sent once to its path with its body, a test message and a connection link read back, and a
// link the server left out refused.
#include "tavrolinde_mobile/src/state/telegram_alerts.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

#include <functional>

namespace tavro::auth_flow_test {
namespace {

using TelegramAlertsStateTest = AuthFlowTest;

TEST_F(TelegramAlertsStateTest, WithoutAWorkspaceNothingIsSent) {
  EXPECT_FALSE(canChangeTelegramAlerts(*container));
  const AlertPrefsResult<void> channel = run(saveAlertChannel(*container, QStringLiteral("low_stock"), QStringLiteral("telegram")));
  ASSERT_TRUE(channel.isErr());
  // The wording is checked on one call; for the other five it is enough that they fail.
  EXPECT_EQ(channel.error().message, QStringLiteral("No active workspace"));
  EXPECT_TRUE(run(saveAlertMode(*container, QStringLiteral("both"))).isErr());
  EXPECT_TRUE(run(saveAlertQuietHours(*container, 60, 420)).isErr());
  EXPECT_TRUE(run(sendAlertTest(*container, QStringLiteral("low_stock"))).isErr());
  EXPECT_TRUE(run(createTelegramConnectLink(*container)).isErr());
  EXPECT_TRUE(run(unlinkTelegram(*container)).isErr());
  // Stands after all six calls, so a single request from one of them would show here.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(TelegramAlertsStateTest, EachChangeIsSentOnceToItsPathWithItsBody) {
  activate("shop");
  ASSERT_TRUE(canChangeTelegramAlerts(*container));
  // The change is held as a function and not as a started task, because the loop must set up the
  // route before the request goes out. A null body marks a case whose body is not compared.
  struct Case {
    const char *method;
    const char *path;
    std::function<QCoro::Task<AlertPrefsResult<void>>()> send;
    Json body;
  };
  // An end of quiet hours that isn't set is expected as an explicit null in the body, not as a
  // missing key. The mode change and the unlinking share one path and differ by method alone.
  const QList<Case> cases{
      {"PATCH", "/api/notifications/telegram/prefs",
       [&] { return saveAlertChannel(*container, QStringLiteral("low_stock"), QStringLiteral("telegram")); },
       Json{{"kind", "low_stock"}, {"channel", "telegram"}}},
      {"PATCH", "/api/notifications/telegram", [&] { return saveAlertMode(*container, QStringLiteral("both")); },
       Json{{"mode", "both"}}},
      {"PATCH", "/api/notifications/telegram/settings", [&] { return saveAlertQuietHours(*container, 60, std::nullopt); },
       Json{{"quiet_start_min", 60}, {"quiet_end_min", nullptr}}},
      {"DELETE", "/api/notifications/telegram", [&] { return unlinkTelegram(*container); }, Json()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    server.route(QString::fromLatin1(c.method), QString::fromLatin1(c.path), okData(Json::object()));
    const AlertPrefsResult<void> answer = run(c.send());
    EXPECT_TRUE(answer.isOk());
    // Filtered by method as well as path, so the DELETE is not counted together with the earlier
    // PATCH to the same path.
    const QList<test::LoopbackHttpRequest> sent = requestsTo(c.method, c.path);
    ASSERT_EQ(sent.size(), 1);
    if (!c.body.is_null()) {
      EXPECT_EQ(sent.last().bodyJson(), c.body);
    }
  }

  server.route(QStringLiteral("POST"), QStringLiteral("/api/notifications/telegram/test"),
               okData(parsed(R"({"sent": true, "text": "Low stock: Napa 500"})")));
  const AlertPrefsResult<AlertTestResult> tested = run(sendAlertTest(*container, QStringLiteral("low_stock")));
  ASSERT_TRUE(tested.isOk());
  EXPECT_TRUE(tested.value().sent);
  EXPECT_EQ(tested.value().text, QStringLiteral("Low stock: Napa 500"));
  EXPECT_EQ(requestsTo("POST", "/api/notifications/telegram/test").size(), 1);

  // Two answers are queued for the same path and used up in order: the first call gets the one
  // with the link, the second the empty object.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/notifications/telegram/connect-token"),
                 okData(parsed(R"({"deep_link": "https://t.me/shop_bot?start=abc"})")));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/notifications/telegram/connect-token"), okData(Json::object()));
  const AlertPrefsResult<TelegramConnectToken> link = run(createTelegramConnectLink(*container));
  ASSERT_TRUE(link.isOk());
  EXPECT_EQ(link.value().deepLink, QStringLiteral("https://t.me/shop_bot?start=abc"));
  // The server reports success here, yet the result is an error: the missing deep_link is found
  // when the answer is read, so a caller never gets a token with an empty link.
  EXPECT_TRUE(run(createTelegramConnectLink(*container)).isErr()) << "an answer without the link is no link";
}

}  // namespace
}  // namespace tavro::auth_flow_test
