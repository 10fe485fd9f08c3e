// The stand-in's website analytics are made of the shop's online orders: orders, revenue, the daily series
// and the products bought add up to the orders of the range (and of the range before it), a cancelled order
// leaves them, and what the stand-in cannot see (visits, searches, countries) is zero or empty rather than
// made up; a shop with no online orders answers empty figures.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinStorefrontAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
  }
  // The sign-in and the returned client share one store, so the client starts from what the
  // sign-in left there. A failed sign-in is recorded as a failure with the slug, and a client is
  // still returned.
  std::shared_ptr<ApiClient> signIn(const char *slug, const Json &credentials) {
    auto store = std::make_shared<SecureStore>(storeDir.path());
    EXPECT_TRUE(signInAtStandin(*standin, store, QString::fromLatin1(slug), credentials).isOk()) << slug;
    return makeLoopbackApiClient(standin->origin(), store, systemTimerFactory(), QString::fromLatin1(slug));
  }
  // A failed answer marks the test as failed and becomes an empty object, so the reads after it
  // fall back to their defaults. That is why the checks below use -1 as the default: a missing
  // figure then differs from a true zero.
  static Json get(ApiClient &api, const QString &path) {
    const ApiResult answer = awaitTask(api.getJson(path));
    EXPECT_TRUE(answer.isOk()) << path.toStdString();
    return answer.isOk() ? answer.value() : Json::object();
  }
  // The shop's orders in full, as the orders pages read them.
  static std::vector<Json> ordersOf(ApiClient &api) {
    std::vector<Json> orders;
    // The copy into a Json keeps the rows alive for the whole loop; looping over a member of the
    // temporary answer would leave a dangling reference. The list gives the ids, and one more
    // request per id fetches the order with its items.
    for (const Json &row : Json(get(api, QStringLiteral("/api/orders?limit=100"))["items"])) {
      orders.push_back(get(api, QStringLiteral("/api/orders/") + QString::fromStdString(row.value("id", ""))));
    }
    return orders;
  }

  QTemporaryDir dir;
  QTemporaryDir storeDir;
  std::unique_ptr<ApiStandin> standin;
};

struct OnlineOrdersFigures {
  qint64 orders = 0, revenue = 0, units = 0;
};

// What the online orders placed in [from, to) come to.
OnlineOrdersFigures onlineOrdersFigures(const std::vector<Json> &orders, qint64 from, qint64 to) {
  OnlineOrdersFigures expected;
  for (const Json &order : orders) {
    const std::string source = order.value("source", ""), status = order.value("order_status", "");
    const qint64 at = order.value("placed_at", qint64(0));
    // The range is half open: an order placed exactly at from counts and one placed exactly at to
    // does not, so two ranges that meet share no order.
    if ((source != "storefront" && source != "app") || at < from || at >= to || status == "cancelled") continue;
    ++expected.orders;
    // A refunded order still counts as an order but brings no revenue and no units, so this test
    // must stay after the increment. One paid order of 500 with 2 units and one refunded order of
    // 300 give 2 orders, 500 revenue and 2 units.
    if (status == "refunded") continue;
    expected.revenue += order.value("total_minor", qint64(0));
    for (const Json &item : order["items"]) expected.units += item.value("qty", qint64(0));
  }
  return expected;
}

TEST_F(ApiStandinStorefrontAnalyticsTest, TheFiguresAreTheOnlineOrdersOfTheRangeAndMoveWithThem) {
  auto api = signIn(ApiStandin::kPharmacy, Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}});
  // Compares every analytics answer with the orders as they stand at the moment of the call, so it
  // can run again after a change. It returns the seven-day figures for the caller to compare
  // before and after.
  const auto check = [&](const char *when) -> OnlineOrdersFigures {
    SCOPED_TRACE(when);
    const std::vector<Json> orders = ordersOf(*api);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const auto &[range, days] : {std::pair{"7d", 7}, std::pair{"30d", 30}, std::pair{"90d", 90}}) {
      SCOPED_TRACE(range);
      const QString query = QStringLiteral("?range=") + QLatin1String(range);
      // The end is now + 1 because the end is excluded, and an order placed in this very second
      // has to count. For 7 days the current range starts 604,800 seconds ago, and the previous
      // one runs from 1,209,600 to 604,800 seconds ago.
      const OnlineOrdersFigures current = onlineOrdersFigures(orders, now - days * 86'400, now + 1);
      const OnlineOrdersFigures previous = onlineOrdersFigures(orders, now - 2 * days * 86'400, now - days * 86'400);
      const Json overview = get(*api, QStringLiteral("/api/analytics/overview") + query + QStringLiteral("&compare=1"));
      EXPECT_EQ(overview.value("orders", qint64(-1)), current.orders);
      EXPECT_EQ(overview.value("revenue_minor", qint64(-1)), current.revenue);
      EXPECT_EQ(overview["previous"].value("orders", qint64(-1)), previous.orders);
      for (const char *unseen : {"sessions", "unique_visitors", "page_views", "product_views", "searches", "add_to_carts", "begin_checkouts"}) {
        EXPECT_EQ(overview.value(unseen, qint64(-1)), 0) << unseen;
      }
      const Json sales = get(*api, QStringLiteral("/api/analytics/sales") + query);
      // The series has a row for every day of the range, including days without a sale, so 90d
      // must give 90 rows.
      EXPECT_EQ(sales["series"].size(), std::size_t(days));
      qint64 gross = 0, count = 0;
      for (const Json &day : sales["series"]) {
        gross += day.value("gross_minor", qint64(0));
        count += day.value("sales_count", qint64(0));
      }
      EXPECT_EQ(gross, current.revenue);
      EXPECT_EQ(sales.value("total_gross_minor", qint64(-1)), current.revenue);
      EXPECT_EQ(count, current.orders);
      qint64 bought = 0;
      // The purchases over all rows must reach the units of the range, so an answer that dropped a
      // bought product would fail here.
      for (const Json &row : Json(get(*api, QStringLiteral("/api/analytics/top-products") + query + QStringLiteral("&sort=purchases"))["rows"])) {
        bought += row.value("purchases", qint64(0));
        EXPECT_EQ(row.value("views", qint64(-1)), 0);
      }
      EXPECT_EQ(bought, current.units);
      const Json funnel = get(*api, QStringLiteral("/api/analytics/funnel") + query);
      // Taking the last element of an empty array is undefined, so an empty object stands in for
      // it and the check on the step's name fails in the ordinary way.
      const Json purchases = funnel["steps"].empty() ? Json::object() : funnel["steps"].back();
      EXPECT_EQ(purchases.value("step", ""), "purchases");
      EXPECT_EQ(purchases.value("value", qint64(-1)), current.orders);
      EXPECT_TRUE(get(*api, QStringLiteral("/api/analytics/search-terms") + query)["rows"].empty());
      EXPECT_TRUE(get(*api, QStringLiteral("/api/analytics/traffic") + query)["rows"].empty());
    }
    return onlineOrdersFigures(orders, now - 7 * 86'400, now + 1);
  };
  const OnlineOrdersFigures before = check("the demo orders");
  // Without an online order in the week the drop by one checked at the end could not happen, so
  // the test stops here.
  ASSERT_GT(before.orders, 0) << "the demo pharmacy has online orders this week";

  // An order of this week cancelled leaves the figures.
  std::string placedId;
  for (const Json &row : Json(get(*api, QStringLiteral("/api/orders?status=placed&limit=100"))["items"])) {
    // The order must be younger than seven days, or cancelling it would leave the seven-day
    // figures as they were. When several match, the last one in the list is kept.
    if (row.value("placed_at", qint64(0)) > QDateTime::currentSecsSinceEpoch() - 7 * 86'400) placedId = row.value("id", "");
  }
  ASSERT_FALSE(placedId.empty());
  ASSERT_TRUE(awaitTask(api->patchJson(QStringLiteral("/api/orders/%1/status").arg(QString::fromStdString(placedId)),
                                       Json{{"status", "cancelled"}}))
                  .isOk());
  // The whole comparison runs again for the three ranges, so revenue, units and the series are
  // held to the new state as well, not just the count of orders.
  const OnlineOrdersFigures after = check("an order cancelled");
  EXPECT_EQ(after.orders, before.orders - 1);
}

// The first check establishes that the shop has no orders at all; the zeros after it would
// otherwise prove nothing. The defaults of -1 make an absent figure fail, so the answer has to
// state its zeros.
TEST_F(ApiStandinStorefrontAnalyticsTest, AShopWithNoOnlineOrdersAnswersEmptyFigures) {
  auto api = signIn(ApiStandin::kMotors, Json{{"email", "owner@demo-motors.test"}, {"password", "owner-pass-1"}});
  EXPECT_TRUE(get(*api, QStringLiteral("/api/orders?limit=100"))["items"].empty());
  const Json overview = get(*api, QStringLiteral("/api/analytics/overview?range=30d&compare=1"));
  EXPECT_EQ(overview.value("orders", qint64(-1)), 0);
  EXPECT_EQ(overview.value("revenue_minor", qint64(-1)), 0);
  EXPECT_EQ(overview["previous"].value("orders", qint64(-1)), 0);
  const Json sales = get(*api, QStringLiteral("/api/analytics/sales?range=30d"));
  EXPECT_EQ(sales.value("total_gross_minor", qint64(-1)), 0);
  for (const Json &day : sales["series"]) EXPECT_EQ(day.value("gross_minor", qint64(-1)), 0);
  EXPECT_TRUE(get(*api, QStringLiteral("/api/analytics/top-products?range=30d&sort=views"))["rows"].empty());
}

}  // namespace
}  // namespace tavro::test
