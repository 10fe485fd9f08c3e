// The purchasing reads against a workspace on a loopback server: the lists and key figures without a
// workspace, the figures from real pages and sample pages, shared list members and the refresh counter.
#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include "tavrolinde_mobile/src/state/grn_actions.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/state/branches_test_support.h"

#include <gtest/gtest.h>

namespace tavro::purchasing_state_test {

using branches_test::BranchesServer;
using test::LoopbackHttpResponse;
using test::awaitTask;

// The success envelope of a list endpoint. hasMore tells the reader that the items are only part
// of the whole.
LoopbackHttpResponse page(const Json &items, bool hasMore = false) {
  return LoopbackHttpResponse::json(
      200, Json{{"ok", true}, {"data", Json{{"items", items}, {"has_more", hasMore}}}});
}

// The error envelope. The message is the same for each failure, so tests can tell errors apart
// only by status and code.
LoopbackHttpResponse failure(int status, const char *code) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", Json{{"code", code}, {"message", "No"}}}});
}

// Compares the complete path and leaves the query aside, so searches with different texts count
// together while a longer path, such as one ending in /attachments, does not.
int requestsTo(const test::LoopbackHttpServer &server, const char *path) {
  int count = 0;
  for (const test::LoopbackHttpRequest &request : server.requests()) count += request.path == QLatin1String(path);
  return count;
}

// Without signIn() there is no workspace. Lists and figures then answer with empty values, while a
// detail has nothing to return and throws.
TEST(PurchasingStateTest, WithoutAWorkspaceListsAreEmptyFiguresZeroAndDetailsFail) {
  BranchesServer f;
  EXPECT_TRUE(awaitTask(f.container.future(suppliersListProvider(SuppliersQuery{}))).items.isEmpty());
  EXPECT_TRUE(awaitTask(f.container.future(purchaseOrdersListProvider(PurchaseOrdersQuery{}))).items.isEmpty());
  // These are known zeros, not the default PurchasingKpis{} that the test of failed requests
  // expects.
  EXPECT_EQ(awaitTask(f.container.future(purchasingKpisProvider)), (PurchasingKpis{0, false, 0, false, 0}));
  try {
    awaitTask(f.container.future(supplierDetailProvider(QStringLiteral("sup_1"))));
    // Reached only if nothing was thrown; without it the test would pass in silence.
    ADD_FAILURE() << "expected a failure";
  } catch (const PurchasingFailure<PurchasingActionError> &failed) {
    EXPECT_EQ(failed.error().typeName(), QStringLiteral("PurchasingActionNoWorkspace"));
    EXPECT_EQ(failed.error().message(), QStringLiteral("No active workspace"));
  }
  // Shows that the answers above were given without asking the server.
  EXPECT_EQ(f.server.requestCount(), 0);
}

// Feeds one full page of orders, two receipts and a due total, then checks both the figures and
// the queries that were sent for them.
TEST(PurchasingStateTest, KeyFiguresCountReceivableOrdersAndDraftReceipts) {
  BranchesServer f;
  static const char *const kStatuses[] = {"sent", "partially_received", "approved", "draft", "sent"};
  Json orders = Json::array();
  // The statuses repeat every five orders, and three of the five count: sent twice and
  // partially_received once. 200 orders make 40 rounds, so 120 are counted, while approved and
  // draft ones are not. The page says has_more, which sets the flag beside the 120.
  for (int n = 0; n < 200; ++n) orders.push_back(Json{{"id", "po_" + std::to_string(n)}, {"status", kStatuses[n % 5]}});
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), page(orders, true));
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"),
                 page(Json::array({Json{{"id", "g1"}}, Json{{"id", "g2"}}})));
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/due-aging"),
                 LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"total_due_minor", 1250000}}}}));
  f.signIn();
  const PurchasingKpis kpis = awaitTask(f.container.future(purchasingKpisProvider));
  EXPECT_EQ(kpis, (PurchasingKpis{120, true, 2, false, 1250000}));
  bool askedOpen = false;
  bool askedDraft = false;
  // Looks through all the requests and collects matches with |=, so the order in which the figures
  // were fetched does not matter.
  for (const test::LoopbackHttpRequest &request : f.server.requests()) {
    askedOpen |= request.path == QLatin1String("/api/purchase-orders") &&
                 request.query.queryItemValue(QStringLiteral("open")) == QLatin1String("true") &&
                 request.query.queryItemValue(QStringLiteral("limit")) == QLatin1String("200");
    askedDraft |= request.path == QLatin1String("/api/goods-receipts") &&
                  request.query.queryItemValue(QStringLiteral("status")) == QLatin1String("draft");
  }
  EXPECT_TRUE(askedOpen);
  EXPECT_TRUE(askedDraft);
}

// Each of the three sources fails with a different status, and no figure may turn into a number
// because of it.
TEST(PurchasingStateTest, SampleRowsAndFailuresLeaveTheFiguresAbsentNotZero) {
  BranchesServer f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), failure(503, "unavailable"));
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"), failure(422, "bad"));
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/due-aging"), failure(500, "internal"));
  f.signIn();
  EXPECT_EQ(awaitTask(f.container.future(purchasingKpisProvider)), (PurchasingKpis{}));
  // The same 503 gives the order list three sample rows marked isMock. The figures above did not
  // count them.
  const auto orders = awaitTask(f.container.future(purchaseOrdersListProvider(PurchaseOrdersQuery{})));
  EXPECT_EQ(orders.items.size(), 3) << "the sample orders are kept for the readers that filter them";
  EXPECT_TRUE(orders.isMock) << "and marked, so that no picker offers them";
  EXPECT_FALSE(orders.failed);
}

// Three results that could look alike are kept apart: no workspace, a refusal with 422, and a real
// page.
TEST(PurchasingStateTest, ListsTellARefusalAndSampleRowsFromARealPage) {
  BranchesServer f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), failure(422, "bad"));
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), page(Json::array({Json{{"id", "po_1"}}})));
  const auto signedOut = awaitTask(f.container.future(suppliersListProvider(SuppliersQuery{})));
  EXPECT_EQ(signedOut, (PurchasingListSnapshot<SupplierDto>{})) << "without a workspace: empty, not failed";
  // The supplier list is asked again with an equal query after this, and now gives the refusal, so
  // the earlier empty result is not reused.
  f.signIn();
  const auto refused = awaitTask(f.container.future(suppliersListProvider(SuppliersQuery{})));
  EXPECT_TRUE(refused.items.isEmpty());
  EXPECT_TRUE(refused.failed);
  EXPECT_FALSE(refused.isMock);
  const auto orders = awaitTask(f.container.future(purchaseOrdersListProvider(PurchaseOrdersQuery{})));
  EXPECT_EQ(orders.items.size(), 1);
  EXPECT_FALSE(orders.failed);
  EXPECT_FALSE(orders.isMock);
}

// The provider family finds its members by the value of the query, so two separately built queries
// for "napa" lead to one request.
TEST(PurchasingStateTest, EqualSupplierQueriesShareAMemberAndABumpReloadsWhatIsWatched) {
  BranchesServer f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), page(Json::array({Json{{"id", "sup_1"}}})));
  f.signIn();
  const SuppliersQuery napa{QStringLiteral("napa")};
  // The subscription has to live until the end of the test: it is what makes the member watched,
  // so that a bump reloads it without a new read.
  auto keep = f.container.listen(suppliersListProvider(napa), [](const auto &...) {});
  EXPECT_EQ(awaitTask(f.container.future(suppliersListProvider(napa))).items.size(), 1);
  awaitTask(f.container.future(suppliersListProvider(SuppliersQuery{QStringLiteral("napa")})));
  EXPECT_EQ(requestsTo(f.server, "/api/suppliers"), 1);
  // The first load is request 1, so bump 1 has to reach 2 and bump 2 has to reach 3. The count is
  // checked again after the list has loaded, to catch a second reload for the same bump.
  for (int bump = 1; bump <= 2; ++bump) {
    f.container.update(purchasingCacheBumpProvider, [](int n) { return n + 1; });
    ASSERT_TRUE(test::processEventsUntil([&] { return requestsTo(f.server, "/api/suppliers") == 1 + bump; }));
    awaitTask(f.container.future(suppliersListProvider(napa)));
    EXPECT_EQ(requestsTo(f.server, "/api/suppliers"), 1 + bump) << "one reload for each bump";
  }
  // Another search text is another member with its own request, and the text is sent as the q
  // parameter.
  awaitTask(f.container.future(suppliersListProvider(SuppliersQuery{QStringLiteral("seclo")})));
  EXPECT_EQ(f.server.requests().last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("seclo"));
}

// Unlike a list, which turns a refusal into a flag, a detail throws. The exception carries a
// PurchasingError here, not the PurchasingActionError used when the workspace is missing, so a
// handler for one does not catch the other.
TEST(PurchasingStateTest, AFailedDetailIsTheProvidersError) {
  BranchesServer f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_9"), failure(404, "not_found"));
  f.signIn();
  try {
    awaitTask(f.container.future(purchaseOrderDetailProvider(QStringLiteral("po_9"))));
    ADD_FAILURE() << "expected a failure";
  } catch (const PurchasingFailure<PurchasingError> &failed) {
    EXPECT_EQ(failed.error().typeName(), QStringLiteral("PurchasingNotFoundError"));
  }
}

// Attachment lists return a result object, so a refusal can be read as a value. They are reloaded
// by bumpGoodsReceiptAttachments and not by the purchasing counter used above.
TEST(PurchasingStateTest, AttachmentListsReloadOnTheirOwnCounter) {
  BranchesServer f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/g1/attachments"),
                 page(Json::array({Json{{"id", "a1"}, {"filename", "bill.jpg"}, {"content_type", "image/jpeg"}}})));
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/r1/attachments"),
                 failure(403, "forbidden"));
  f.signIn();
  // Keeps the list of g1 watched, so the bump below makes it load again by itself.
  auto keep = f.container.listen(goodsReceiptAttachmentsProvider(QStringLiteral("g1")), [](const auto &...) {});
  const auto listed = awaitTask(f.container.future(goodsReceiptAttachmentsProvider(QStringLiteral("g1"))));
  ASSERT_TRUE(listed.isOk());
  ASSERT_EQ(listed.value().size(), 1);
  EXPECT_TRUE(listed.value()[0].isImage());
  bumpGoodsReceiptAttachments(f.container);
  // The first load and one reload make two requests.
  ASSERT_TRUE(test::processEventsUntil([&] { return requestsTo(f.server, "/api/goods-receipts/g1/attachments") == 2; }));
  const auto refused = awaitTask(f.container.future(supplierReturnAttachmentsProvider(QStringLiteral("r1"))));
  ASSERT_TRUE(refused.isErr()) << "a refusal is the value, not the provider's failure";
  EXPECT_EQ(refused.error().code(), QStringLiteral("forbidden"));
}

}  // namespace tavro::purchasing_state_test
