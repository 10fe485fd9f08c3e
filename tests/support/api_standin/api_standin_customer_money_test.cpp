// The stand-in's customer money paths, spoken to through the program's own transport: collecting a due,
// the statement page by page, reminders with their cooldown, the nightly switch and the e-mail allowance.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

// Each test builds its own instance, so balances, reminders and the allowance changed by one test
// do not reach the next. gtest's ASSERT macros cannot be used in a constructor, so a failed login
// leaves the token empty and each test asserts on that before going further.
class StandinMoney {
 public:
  StandinMoney() : standin(ApiStandin::Options{dir.path()}) {
    const ApiResult login = call("POST", QStringLiteral("/api/auth/login"),
                                 Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}});
    if (login.isOk()) token = QString::fromStdString(login.value().value("token", ""));
  }
  // Blocks until the answer arrives and turns it into an ApiResult. The token is read at each
  // call, so the login itself goes out with an empty one and later calls carry the cashier's.
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(awaitTask(transport.send(standinRequest(standin, method, path, body, token))));
  }

  QTemporaryDir dir;
  HttpTransport transport;
  ApiStandin standin;
  QString token;
};

TEST(ApiStandinCustomerMoneyTest, ADueIsCollectedOnceAndTheStatementPagesBackToTheFirstMovement) {
  StandinMoney api;
  ASSERT_FALSE(api.token.isEmpty());
  // A negative balance is money owed. The customer starts at -20000, so 30000 is more than the due
  // and must be refused whole; any part of it booked would upset the balances checked below.
  const ApiResult over = api.call("POST", QStringLiteral("/api/customers/cus_rahim/settle"), Json{{"amount_minor", 30000}, {"method", "cash"}});
  ASSERT_FALSE(over.isOk());
  EXPECT_EQ(over.error().code(), std::optional<QString>(QStringLiteral("overpayment")));
  // Two tenders settle one due: 5000 + 5000 = 10000, which takes -20000 to -10000. The customer's
  // own record must then show the same balance as the payment's answer.
  const ApiResult paid = api.call("POST", QStringLiteral("/api/customers/cus_rahim/settle"),
                                  Json{{"tenders", Json::array({Json{{"method", "cash"}, {"amount_minor", 5000}},
                                                                Json{{"method", "bkash"}, {"amount_minor", 5000}}})}});
  ASSERT_TRUE(paid.isOk());
  EXPECT_EQ(paid.value().value("balance_after_minor", 0), -10000);
  EXPECT_EQ(paid.value().value("amount_minor", 0), 10000);
  const ApiResult customer = api.call("GET", QStringLiteral("/api/customers/cus_rahim"));
  EXPECT_EQ(customer.value()["customer"].value("on_account_balance_minor", 0), -10000);

  QStringList ids;
  std::optional<std::string> cursor;
  int pages = 0;
  // A page holds at most 30 movements, so 42 need a second request. The page count stops the loop
  // after five requests, should the cursor never run out.
  do {
    const ApiResult page = api.call("GET", QStringLiteral("/api/customers/cus_rahim/statement?limit=30") +
                                               (cursor ? QStringLiteral("&cursor=") + QString::fromStdString(*cursor) : QString()));
    ASSERT_TRUE(page.isOk());
    QStringList pageIds;
    for (const Json &item : page.value()["items"]) pageIds << QString::fromStdString(item.value("id", ""));
    // Pages run from newest to oldest while the rows inside a page run oldest first, so putting
    // each page in front keeps the whole list in time order with the payment last.
    ids = pageIds + ids;
    // A missing or null cursor both end the paging, as only a string counts as a next page.
    const Json next = page.value().value("next_cursor", Json());
    cursor = next.is_string() ? std::optional<std::string>(next.get<std::string>()) : std::nullopt;
  } while (cursor && ++pages < 5);
  EXPECT_EQ(ids.size(), 42) << "the seeded history, the open sale and the payment";
  // The count alone would miss a row repeated at a page boundary while another was dropped.
  EXPECT_EQ(ids.size(), QSet<QString>(ids.begin(), ids.end()).size()) << "no movement twice";
  EXPECT_TRUE(ids.last().startsWith(QStringLiteral("stm_cus_rahim_s"))) << "the payment is the newest";
}

TEST(ApiStandinCustomerMoneyTest, RemindersCoolDownAndTheSwitchAndAllowanceAnswer) {
  StandinMoney api;
  ASSERT_FALSE(api.token.isEmpty());
  // Read before the first reminder, so the entry found later can only come from this test.
  EXPECT_TRUE(api.call("GET", QStringLiteral("/api/customers/cus_rahim/reminders?limit=1")).value()["items"].empty());
  const ApiResult first = api.call("POST", QStringLiteral("/api/customers/cus_rahim/remind"));
  ASSERT_TRUE(first.isOk());
  EXPECT_EQ(first.value().value("log_only", false), true);
  const ApiResult again = api.call("POST", QStringLiteral("/api/customers/cus_rahim/remind"));
  ASSERT_FALSE(again.isOk());
  EXPECT_EQ(again.error().code(), std::optional<QString>(QStringLiteral("recently_reminded")));
  EXPECT_FALSE(api.call("POST", QStringLiteral("/api/customers/cus_nasrin/remind")).isOk()) << "Nasrin owes nothing";
  EXPECT_GT(api.call("GET", QStringLiteral("/api/customers/cus_rahim/reminders?limit=1")).value()["items"][0].value("sent_at", 0), 0);

  // The fallback is the opposite of the expected value, so an absent field fails the check.
  EXPECT_EQ(api.call("GET", QStringLiteral("/api/customers/reminder-settings")).value().value("auto_reminders_enabled", true), false);
  const ApiResult switched = api.call("PUT", QStringLiteral("/api/customers/reminder-settings"), Json{{"auto_reminders_enabled", true}});
  ASSERT_FALSE(switched.isOk()) << "a cashier may not";
  EXPECT_EQ(switched.error().code(), std::optional<QString>(QStringLiteral("forbidden")));

  EXPECT_EQ(api.call("GET", QStringLiteral("/api/email-quota")).value().value("remaining", 0), 50);
  // One e-mailed statement uses one of the allowance: 50 before, 49 after.
  EXPECT_TRUE(api.call("POST", QStringLiteral("/api/customers/cus_rahim/send-statement"), Json{{"channel", "email"}, {"email", "r@example.com"}}).isOk());
  EXPECT_EQ(api.call("GET", QStringLiteral("/api/email-quota")).value().value("remaining", 0), 49);
  const ApiResult link = api.call("GET", QStringLiteral("/api/customers/cus_rahim/statement-link"));
  ASSERT_TRUE(link.isOk());
  EXPECT_FALSE(link.value().value("url", "").empty());
}

// A suspended customer's sale on account is refused and books nothing on the account; the same customer
// paying cash is sold to.
TEST(ApiStandinCustomerMoneyTest, ASuspendedCustomerTakesNoSaleOnAccount) {
  StandinMoney api;
  ASSERT_FALSE(api.token.isEmpty());
  // Pushes a single record. A refused record still comes in a successful answer, so callers must
  // look in rejected_records.
  const auto push = [&](const std::string &localId, const char *kind, const Json &payload) {
    const ApiResult answer = api.call("POST", QStringLiteral("/api/sync/push"),
                                      Json{{"device_id", "dev_1"}, {"records", Json::array({Json{{"local_id", localId}, {"kind", kind}, {"payload", payload}}})}});
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? answer.value() : Json::object();
  };
  const auto balance = [&] { return api.call("GET", QStringLiteral("/api/customers/cus_rahim")).value()["customer"].value("on_account_balance_minor", qint64(0)); };
  const qint64 before = balance();
  // The customer_suspended reason checked below is what shows that this took hold.
  push("loc_suspend", "customer.suspend", Json{{"customer_id", "cus_rahim"}, {"reason", "cheque bounced"}});
  // The two sales differ only in local id and tender kind, so the tender alone decides the
  // outcome.
  const auto sale = [](const std::string &localId, const char *tender) {
    return Json{{"local_id", localId}, {"local_sale_no", "PROV-9"}, {"branch_id", "brn_dhanmondi"}, {"customer_id", "cus_rahim"},
                {"total_minor", 120000}, {"subtotal_minor", 120000},
                {"tenders", Json::array({Json{{"kind", tender}, {"amount_minor", 120000}}})}};
  };
  const Json onAccount = push("loc_sale_due", "sales", sale("loc_sale_due", "on_account"));
  // Must stop the test on failure, because the next line indexes into this array.
  ASSERT_EQ(onAccount.value("rejected_records", Json::array()).size(), 1u);
  EXPECT_EQ(onAccount["rejected_records"][0].value("reason", ""), "customer_suspended");
  EXPECT_EQ(balance(), before) << "nothing went on the account";
  const Json cash = push("loc_sale_cash", "sales", sale("loc_sale_cash", "cash"));
  EXPECT_EQ(cash.value("rejected_records", Json::array()).size(), 0u);
  // An empty rejected list would also result from a failed push; the accepted record proves the
  // sale was booked.
  EXPECT_EQ(cash.value("records", Json::array()).size(), 1u);
  EXPECT_EQ(balance(), before);
}

}  // namespace
}  // namespace tavro::test
