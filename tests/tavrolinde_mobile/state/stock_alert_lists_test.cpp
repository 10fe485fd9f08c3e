// The network stock and expiry alert families against a workspace on a loopback server: shared members,
// the no-workspace values and failures as the providers' errors.
#include "tavrolinde_mobile/src/state/stock_alert_lists.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/branches_test_support.h"

#include <gtest/gtest.h>

namespace tavro::stock_alert_lists_test {

using branches_test::BranchesServer;
using test::awaitTask;

// Wraps items in the ok/data envelope that both alert endpoints answer with, for tests that read
// the providers through a container. Each test routes its answers, signs in if it needs a
// workspace, and then awaits a provider's future. The outcome is checked as a value or as a thrown
// exception, and the server's request count shows which reads reached it.
test::LoopbackHttpResponse itemsAnswer(const Json &items) {
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}}}});
}

TEST(StockAlertListsTest, EqualNetworkQueriesShareOneMember) {
  BranchesServer f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"),
                 itemsAnswer(Json::array({Json{{"product_id", "p1"}, {"total_stock_qty", 9}}})));
  f.signIn();
  const NetworkStockQuery napa{QStringLiteral("napa")};
  // Keeps the member watched between the two awaits, so the second one finds it still there and
  // the count of 1 rests on the equal query alone.
  auto keep = f.container.listen(networkStockListProvider(napa), [](const auto &...) {});
  const NetworkStockSnapshot first = awaitTask(f.container.future(networkStockListProvider(napa)));
  const NetworkStockSnapshot again = awaitTask(f.container.future(networkStockListProvider(NetworkStockQuery{QStringLiteral("napa")})));
  EXPECT_FALSE(first.isMock);
  ASSERT_EQ(first.items.size(), 1);
  EXPECT_EQ(first.items[0].totalStockQty, 9);
  EXPECT_EQ(again, first);
  EXPECT_EQ(f.server.requestCount(), 1) << "an equal query is the same member";
  // Another search text is another member with its own request, which brings the count to 2.
  awaitTask(f.container.future(networkStockListProvider(NetworkStockQuery{QStringLiteral("seclo")})));
  EXPECT_EQ(f.server.requestCount(), 2);
  // Requests are numbered from 0, so this is the second one, sent for "seclo".
  EXPECT_EQ(f.server.request(1).query.queryItemValue(QStringLiteral("q")), QStringLiteral("seclo"));
}

TEST(StockAlertListsTest, WithoutAWorkspaceNetworkStockIsAnEmptyMockAndExpiryAlertsFail) {
  BranchesServer f;
  const NetworkStockSnapshot empty = awaitTask(f.container.future(networkStockListProvider(NetworkStockQuery{})));
  // The mock flag tells this empty list from a server's answer that holds no items; the signed-in
  // read above has it false.
  EXPECT_TRUE(empty.isMock);
  EXPECT_TRUE(empty.items.isEmpty());
  try {
    awaitTask(f.container.future(expiryAlertsProvider(ExpiryAlertsQuery{})));
    ADD_FAILURE() << "expected a failure";
  } catch (const ExpiryAlertsException &failure) {
    // The exception carries a typed error, so the missing workspace can be recognised by its type
    // name and not only by its text.
    EXPECT_EQ(failure.error().typeName(), QStringLiteral("ExpiryAlertsMissingWorkspaceError"));
    EXPECT_EQ(failure.error().message(), QStringLiteral("No active workspace \u2014 sign in first"));
  }
  EXPECT_EQ(f.server.requestCount(), 0);
}

TEST(StockAlertListsTest, FailedReadsAreTheProvidersErrors) {
  BranchesServer f;
  // Only the code is given in this refusal, with no message, and the code must reach the caller
  // unchanged.
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"),
                 test::LoopbackHttpResponse::json(403, Json{{"ok", false}, {"error", Json{{"code", "forbidden"}}}}));
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"),
                 itemsAnswer(Json::array({Json{{"id", "e1"}, {"batch_no", "B1"}}})));
  f.signIn();
  try {
    awaitTask(f.container.future(networkStockListProvider(NetworkStockQuery{})));
    ADD_FAILURE() << "expected a failure";
  } catch (const ApiErrorException &failure) {
    EXPECT_EQ(failure.error().code(), QStringLiteral("forbidden"));
  }
  // Read in the same container after the failure: the refused stock list does not affect the
  // expiry alerts.
  const ExpiryAlertsPage alerts = awaitTask(f.container.future(expiryAlertsProvider(ExpiryAlertsQuery{})));
  ASSERT_EQ(alerts.items.size(), 1);
  EXPECT_EQ(alerts.items[0].batchNo, QStringLiteral("B1"));
}

}  // namespace tavro::stock_alert_lists_test
