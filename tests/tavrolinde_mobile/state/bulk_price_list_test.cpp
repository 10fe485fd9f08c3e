// The bulk price list against a workspace on a loopback server: staging reduced to real changes, a save
// that confirms some products and refuses others, paging without repeats, and stale pages dropped.
#include "tavrolinde_mobile/src/state/bulk_price_list.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/state/branches_test_support.h"

#include <gtest/gtest.h>

namespace tavro::bulk_price_list_test {

using branches_test::BranchesServer;
using test::awaitTask;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Loading uses GET and saving uses PATCH on this one path, so each test sets a route per method.
const QString kPath = QStringLiteral("/api/products/bulk-prices");

// The extra fields are written last, so they can replace a base field as well as add one. Without
// them a row has no brand, status or compare-at price, which the staging test relies on.
Json rowJson(const char *id, qint64 price, Json extra = Json::object()) {
  Json row = {{"id", id}, {"name", std::string("Product ") + id}, {"unit_price_minor", price}, {"listed", true}};
  for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
  return row;
}

// The cursor drives both paging fields: with one, has_more is true and next_cursor is sent;
// without it the page is the last.
LoopbackHttpResponse pageOf(Json rows, const char *cursor = nullptr) {
  Json data = {{"items", std::move(rows)}, {"columns", {"name", "unit_price"}}, {"has_more", cursor != nullptr}};
  if (cursor) data["next_cursor"] = cursor;
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

struct BulkPriceFixture : BranchesServer {
  BulkPriceFixture() {
    // The workspace is made active before the controller is first listened to, and the
    // subscription then lasts as long as the fixture.
    signIn();
    keep = container.listen(bulkPriceListControllerProvider, [](const auto &, const auto &) {});
  }
  BulkPriceListController &controller() { return container.notifier(bulkPriceListControllerProvider); }
  // Returns a copy. Tests that check several fields of one moment keep it in a variable; calling
  // again shows the state as it is then.
  BulkPriceListState state() { return container.read(bulkPriceListControllerProvider); }
  ProviderSubscription keep;
};

// The other fields stay unset, which means no change to them.
BulkPriceEdit priceEdit(qint64 price) {
  BulkPriceEdit edit;
  edit.unitPriceMinor = price;
  return edit;
}

TEST(BulkPriceListTest, StagingKeepsOnlyRealChanges) {
  BulkPriceFixture f;
  // The two rows differ on purpose: a has a brand and no compare-at price, b has a compare-at
  // price of 2500 and no brand.
  f.server.route(QStringLiteral("GET"), kPath,
                 pageOf(Json{rowJson("a", 1000, {{"brand", "Acme"}}), rowJson("b", 2000, {{"compare_at_price_minor", 2500}})}));
  // The rows must be loaded before anything is staged, because each edit is compared with its row.
  awaitTask(f.controller().refresh());
  ASSERT_EQ(f.state().rows.size(), 2);
  EXPECT_EQ(f.state().columns, (QStringList{"name", "unit_price"}));

  f.controller().stageEdit(QStringLiteral("a"), priceEdit(1200));
  EXPECT_EQ(f.state().pendingCount(), 1);
  f.controller().stageEdit(QStringLiteral("a"), priceEdit(1000));
  EXPECT_EQ(f.state().pendingCount(), 0) << "back to the row's price unstages";

  BulkPriceEdit clearBrand;
  clearBrand.clearBrand = true;
  f.controller().stageEdit(QStringLiteral("b"), clearBrand);
  EXPECT_EQ(f.state().pendingCount(), 0) << "clearing a brand the row lacks stages nothing";
  f.controller().stageEdit(QStringLiteral("a"), clearBrand);
  ASSERT_NE(f.state().pending.find(QStringLiteral("a")), nullptr);
  EXPECT_TRUE(f.state().pending.find(QStringLiteral("a"))->clearBrand);

  BulkPriceEdit mixed;
  mixed.brand = QStringLiteral("Acme");
  // b is already listed, so this field is the one that must drop out of the staged edit.
  mixed.listed = true;
  mixed.status = QStringLiteral("draft");
  mixed.clearCompareAt = true;
  f.controller().stageEdit(QStringLiteral("b"), mixed);
  BulkPriceEdit expected;
  expected.brand = QStringLiteral("Acme");  // the row has no brand: any text differs
  expected.status = QStringLiteral("draft");
  // Kept because b has a compare-at price to clear.
  expected.clearCompareAt = true;
  // Compares whole edits, so a leftover listed would fail as surely as a missing status.
  EXPECT_EQ(*f.state().pending.find(QStringLiteral("b")), expected);

  f.controller().stageEdit(QStringLiteral("zz"), priceEdit(5));
  // The two are a's cleared brand and b's mixed edit.
  EXPECT_EQ(f.state().pendingCount(), 2) << "no row, nothing staged";
  f.controller().discardAll();
  EXPECT_TRUE(f.state().pending.isEmpty());
}

TEST(BulkPriceListTest, ASaveKeepsOnlyTheRefusedWithTheirOutcomesThroughTheReload) {
  BulkPriceFixture f;
  f.server.route(QStringLiteral("GET"), kPath, pageOf(Json{rowJson("a", 1000), rowJson("b", 2000)}));
  awaitTask(f.controller().refresh());
  f.controller().stageEdit(QStringLiteral("a"), priceEdit(1100));
  f.controller().stageEdit(QStringLiteral("b"), priceEdit(1900));
  // The request as a whole succeeds with 200; which products were refused is told per product in
  // the results.
  f.server.route(QStringLiteral("PATCH"), kPath,
                 LoopbackHttpResponse::json(
                     200, Json{{"ok", true},
                               {"data", {{"results",
                                          {{{"product_id", "a"}, {"ok", true}},
                                           {{"product_id", "b"}, {"ok", false}, {"error", "compare_at_below_selling"}}}},
                                         {"applied", 1},
                                         {"failed", 1}}}}));
  // Replaces the first GET answer before the save, so the reload that follows it finds a at 1100
  // and b still at 2000.
  f.server.route(QStringLiteral("GET"), kPath, pageOf(Json{rowJson("a", 1100), rowJson("b", 2000)}));
  const BulkPriceResult<BulkPriceSaveResult> saved =
      awaitTask(f.controller().saveAll(QStringLiteral("hash"), QStringLiteral("u_mgr")));
  // A save that refuses some products is still a success; the refusals are found in the outcomes.
  ASSERT_TRUE(saved.isOk());
  const BulkPriceListState after = f.state();
  EXPECT_FALSE(after.saving);
  // a was confirmed and leaves the pending edits; b was refused and stays, so it can be corrected
  // and sent again.
  EXPECT_EQ(after.pendingCount(), 1);
  EXPECT_NE(after.pending.find(QStringLiteral("b")), nullptr);
  ASSERT_TRUE(after.outcomes.contains(QStringLiteral("b")));
  EXPECT_EQ(after.outcomes.value(QStringLiteral("b")).error, QStringLiteral("compare_at_below_selling"));
  EXPECT_EQ(after.rows[0].unitPriceMinor, 1100) << "the save waited for the reload";
  EXPECT_EQ(after.lastResult->applied, 1);
  // One is the refresh above, the other the reload that the save makes itself.
  EXPECT_EQ(f.server.requestsTo(QStringLiteral("GET"), kPath).size(), 2);

  f.controller().stageEdit(QStringLiteral("b"), priceEdit(1800));
  EXPECT_FALSE(f.state().outcomes.contains(QStringLiteral("b"))) << "a new edit hides the old refusal";

  // From here the whole request is refused, so there are no results by product to apply.
  f.server.route(QStringLiteral("PATCH"), kPath, test::LoopbackHttpResponse::json(
                                                     403, Json{{"ok", false}, {"error", {{"code", "manager_pin_required"}}}}));
  const BulkPriceResult<BulkPriceSaveResult> refused = awaitTask(f.controller().saveAll(QString(), QString()));
  ASSERT_TRUE(refused.isErr());
  EXPECT_TRUE(refused.error().needsManagerPin());
  // The same error reaches the caller and the state, so whatever watches the list can show it too.
  EXPECT_EQ(f.state().error, refused.error());
  EXPECT_EQ(f.state().pendingCount(), 1) << "a refused save keeps everything staged";
}

TEST(BulkPriceListTest, AnEditStagedWhileTheSaveIsOutSurvivesItsProductsSuccess) {
  BulkPriceFixture f;
  f.server.route(QStringLiteral("GET"), kPath, pageOf(Json{rowJson("a", 1000), rowJson("b", 2000)}));
  awaitTask(f.controller().refresh());
  f.controller().stageEdit(QStringLiteral("a"), priceEdit(1100));
  f.controller().stageEdit(QStringLiteral("b"), priceEdit(2100));
  // The handler runs while saveAll() waits for its answer, which is what lets it stage an edit in
  // the middle of the save.
  f.server.route(QStringLiteral("PATCH"), kPath, [&](const LoopbackHttpRequest &request) {
    // The body was built before the handler ran, so it carries 1100 and not the 1300 staged below.
    EXPECT_EQ(request.bodyJson()["rows"][0]["unit_price_minor"], 1100);
    // The manager changes a again while the request is out; b is left alone.
    f.controller().stageEdit(QStringLiteral("a"), priceEdit(1300));
    return LoopbackHttpResponse::json(
        200, Json{{"ok", true},
                  {"data", {{"results", {{{"product_id", "a"}, {"ok", true}}, {{"product_id", "b"}, {"ok", true}}}},
                            {"applied", 2},
                            {"failed", 0}}}});
  });
  ASSERT_TRUE(awaitTask(f.controller().saveAll(QStringLiteral("hash"), QStringLiteral("u_mgr"))).isOk());
  const BulkPriceListState after = f.state();
  // Success for a covers the 1100 that was sent. Its pending edit is now 1300, so dropping it by
  // product id alone would lose the newer price.
  EXPECT_EQ(after.pendingCount(), 1) << "b's sent edit is done, a's newer one is not";
  ASSERT_NE(after.pending.find(QStringLiteral("a")), nullptr);
  EXPECT_EQ(after.pending.find(QStringLiteral("a"))->unitPriceMinor, 1300);
  EXPECT_TRUE(after.outcomes.isEmpty());
}

TEST(BulkPriceListTest, PagingSkipsRepeatsAndAReloadDropsAPageInFlight) {
  BulkPriceFixture f;
  // Three pages by cursor: none gives a and b, c2 gives b again and c, and c3 gives "late" after a
  // delay that leaves time for a reload.
  f.server.route(QStringLiteral("GET"), kPath, [](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    if (cursor == QLatin1String("c2")) return pageOf(Json{rowJson("b", 1), rowJson("c", 2)}, "c3");
    if (cursor == QLatin1String("c3")) return pageOf(Json{rowJson("late", 3)}).withDelay(300);
    return pageOf(Json{rowJson("a", 1), rowJson("b", 1)}, "c2");
  });
  awaitTask(f.controller().refresh());
  awaitTask(f.controller().loadMore());
  QStringList ids;
  for (const BulkPriceRow &row : f.state().rows) ids.append(row.id);
  // The second page repeats b, so four rows received become three.
  EXPECT_EQ(ids, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(f.state().cursor, QStringLiteral("c3"));

  auto late = f.controller().loadMore();
  // Waits until the c3 request has reached the server, after the refresh and the c2 page;
  // otherwise the reload could start with no page in flight.
  ASSERT_TRUE(f.server.waitForRequests(3));
  EXPECT_TRUE(f.state().loadingMore);
  awaitTask(f.controller().refresh());
  // The late page is awaited before the checks, so its answer has had its chance to be added
  // wrongly.
  awaitTask(std::move(late));
  // Dropping the page must still clear this flag, or the list would go on showing a load that is
  // over.
  EXPECT_FALSE(f.state().loadingMore);
  ids.clear();
  for (const BulkPriceRow &row : f.state().rows) ids.append(row.id);
  EXPECT_EQ(ids, (QStringList{"a", "b"})) << "the page asked for before the reload is dropped";
  awaitTask(f.controller().loadMore());
  // The reload put the cursor back to c2, so this page adds c to a and b.
  EXPECT_EQ(f.state().rows.size(), 3) << "further pages load again";

  const int before = f.server.requestCount();
  f.controller().setQuery(QString());
  // Gives a reload 50 to show itself; checking the count at once could pass before a late request
  // was sent.
  EXPECT_FALSE(test::processEventsUntil([&] { return f.server.requestCount() > before; }, 50)) << "the same query does not reload";
  EXPECT_EQ(f.server.requestCount(), before) << "the same query does not reload";
  f.controller().setQuery(QStringLiteral("napa"));
  // setQuery() gives nothing to await, so the test waits for the request itself.
  ASSERT_TRUE(f.server.waitForRequests(before + 1));
  EXPECT_EQ(f.server.requests().last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("napa"));
}

TEST(BulkPriceListTest, WithoutAWorkspaceNothingLoadsOrSaves) {
  // The plain server rather than BulkPriceFixture, whose constructor would sign in.
  BranchesServer f;
  auto keep = f.container.listen(bulkPriceListControllerProvider, [](const auto &, const auto &) {});
  BulkPriceListController &controller = f.container.notifier(bulkPriceListControllerProvider);
  awaitTask(controller.refresh());
  // A refresh without a workspace ends normally and leaves its error in the state, whereas
  // saveAll() returns its error to the caller.
  EXPECT_EQ(f.container.read(bulkPriceListControllerProvider).error, BulkPriceError::missingWorkspace());
  EXPECT_EQ(awaitTask(controller.saveAll(QStringLiteral("h"), QStringLiteral("u"))).error().typeName(),
            QStringLiteral("BulkPriceMissingWorkspaceError"));
  awaitTask(controller.loadMore());
  // Covers all three calls: each stopped before sending anything.
  EXPECT_EQ(f.server.requestCount(), 0);
}

}  // namespace tavro::bulk_price_list_test
