// The due book's requests as the state sends them against a loopback server: nothing signed out, the latest
// reminder read back, a reminder sent once, and the automatic reminders' switch read again from the server
// only after it kept a change.
#include "tavrolinde_mobile/src/state/customer_dues.h"

#include "tavrolinde_mobile/src/state/read_future.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using CustomerDuesTest = AuthFlowTest;

// Reads and changes of the switch share this path, so the request counts below have to name the
// method as well: GET counts reads, PUT counts changes.
const char *const kSettings = "/api/customers/reminder-settings";

TEST_F(CustomerDuesTest, SignedOutNothingIsSent) {
  EXPECT_FALSE(canAskDues(*container));
  EXPECT_FALSE(container->read(duesFromServerProvider));
  // An empty optional means the question was never put to a server. It differs from a Result
  // holding an error, which is what a server's refusal gives in the tests below.
  EXPECT_EQ(run(readLastReminded(*container, QStringLiteral("cus_1"))), std::nullopt);
  EXPECT_EQ(run(sendDueReminder(*container, QStringLiteral("cus_1"))), std::nullopt);
  EXPECT_EQ(run(switchAutoReminders(*container, true)), std::nullopt);
  // Counts requests to every path, so a call that gave nullopt but still sent something would fail
  // here.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CustomerDuesTest, TheLatestReminderIsReadAndANewOneIsSentOnce) {
  activate("shop");
  EXPECT_TRUE(canAskDues(*container));
  EXPECT_TRUE(container->read(duesFromServerProvider));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_1/reminders"),
               okData(parsed(R"({"items": [{"sent_at": 1735689600}, {"sent_at": 1735000000}]})")));
  // Three layers to unpack: the outer optional says whether the server was asked, the Result
  // whether it agreed, and the inner optional carries the reminder time in seconds.
  const std::optional<CustomerDueResult<std::optional<qint64>>> last = run(readLastReminded(*container, QStringLiteral("cus_1")));
  ASSERT_TRUE(last && last->isOk());
  // The route answers with two items whatever the limit; the expected time is the first, which is
  // also the later one.
  EXPECT_EQ(last->value(), std::optional<qint64>(1735689600));
  EXPECT_EQ(requestsTo("GET", "/api/customers/cus_1/reminders").last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("1"));

  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/remind"),
               okData(parsed(R"({"status": "sent", "sent_at": 1735776000, "remaining_credits": 41})")));
  const std::optional<CustomerDueResult<RemindResult>> sent = run(sendDueReminder(*container, QStringLiteral("cus_1")));
  ASSERT_TRUE(sent && sent->isOk());
  EXPECT_EQ(sent->value().sentAt, 1735776000);
  EXPECT_EQ(sent->value().remainingCredits, std::optional<qint64>(41));
  // Checked before the refused attempt below, which posts to the same path and would raise the
  // count to 2.
  EXPECT_EQ(requestsTo("POST", "/api/customers/cus_1/remind").size(), 1);

  // Routing the same method and path again replaces the earlier answer, so the next send meets the
  // 402. The optional is still filled then, and the server's code reaches the caller.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/remind"), errorCode(402, "no_credit", "No SMS credit"));
  const std::optional<CustomerDueResult<RemindResult>> refused = run(sendDueReminder(*container, QStringLiteral("cus_1")));
  ASSERT_TRUE(refused && refused->isErr());
  EXPECT_EQ(refused->error().code(), std::optional<QString>(QStringLiteral("no_credit")));
}

TEST_F(CustomerDuesTest, TheSwitchIsReadAgainOnlyAfterTheServerKeptIt) {
  activate("shop");
  // Plays the server's stored setting. The GET handler captures it by reference and looks at it on
  // each request, so the answer follows a later change without a new route.
  bool kept = false;
  server.route(QStringLiteral("GET"), QString::fromLatin1(kSettings), [&](const test::LoopbackHttpRequest &) {
    return okData(Json{{"auto_reminders_enabled", kept}});
  });
  // Held as the due book's card holds it, so that only an invalidation makes it ask again.
  auto watched = container->listen(autoReminderEnabledProvider, [](const auto &, const auto &) {});
  EXPECT_FALSE(run(readFuture(*container, autoReminderEnabledProvider)));
  ASSERT_EQ(requestsTo("GET", kSettings).size(), 1);

  server.route(QStringLiteral("PUT"), QString::fromLatin1(kSettings), errorCode(403, "forbidden", "Owners only"));
  const std::optional<CustomerDueResult<bool>> refused = run(switchAutoReminders(*container, true));
  ASSERT_TRUE(refused && refused->isErr());
  EXPECT_EQ(refused->error().code(), std::optional<QString>(QStringLiteral("forbidden")));
  // Still the value of the first read: the provider hands back what it holds, and the count on the
  // next line shows that no request was made for it.
  EXPECT_FALSE(run(readFuture(*container, autoReminderEnabledProvider)));
  EXPECT_EQ(requestsTo("GET", kSettings).size(), 1) << "a refused change leaves the switch as it was read";

  server.route(QStringLiteral("PUT"), QString::fromLatin1(kSettings), [&](const test::LoopbackHttpRequest &) {
    // Set before the answer goes out, so a GET that follows the accepted change already finds
    // true.
    kept = true;
    return okData(Json{{"auto_reminders_enabled", true}});
  });
  const std::optional<CustomerDueResult<bool>> switched = run(switchAutoReminders(*container, true));
  ASSERT_TRUE(switched && switched->isOk());
  EXPECT_TRUE(switched->value());
  EXPECT_EQ(requestsTo("PUT", kSettings).last().bodyJson(), parsed(R"({"auto_reminders_enabled": true})"));
  EXPECT_TRUE(run(readFuture(*container, autoReminderEnabledProvider)));
  // One read at the start and one after the accepted change. With no invalidation the count would
  // stay at 1 and the line above would still see false.
  EXPECT_EQ(requestsTo("GET", kSettings).size(), 2);
}

}  // namespace
}  // namespace tavro::auth_flow_test
