/*
 * Drives the tenant catalog pull from a loopback catalog server into the device's SQLite mirror
 * and checks what it stores, which status it publishes and what it asks for over HTTP. A test
 * fills the server, starts the pull through the provider container or on a service directly, then
 * reads rows, bookkeeping keys, request logs and error reports. Server hooks run while a page is
 * being asked for, which is how the tests place an edit, a push answer, a live figure or a
 * clearing between request and write. Pages hold 100 rows, so catalogs sized just over, at or
 * under a multiple of 100 decide how many requests follow. The clock is the fixture's and moves
 * only when a test advances it, so freshness and watermarks compare exactly.
 */
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"

#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_delta.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

#include <QDateTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <chrono>

namespace tavro::test {

namespace tenant_catalog_sync_test {

using namespace std::chrono_literals;
using List = CatalogServer::List;

// Keeps the order in which the requests are given and does not remove repeats, so comparing the
// result with a literal list catches a page fetched twice, skipped or out of order.
QStringList pagesOf(const QList<LoopbackHttpRequest> &requests) {
  QStringList pages;
  for (const LoopbackHttpRequest &request : requests) pages.append(request.query.queryItemValue(QStringLiteral("page")));
  return pages;
}

// The message "exploded" is what a failed pull quotes at the end of its own text, and the 500
// status is what gives it the kind server_error; the code "boom" appears in neither.
LoopbackHttpResponse serverError() {
  return LoopbackHttpResponse::json(500, R"({"ok":false,"error":{"code":"boom","message":"exploded"}})");
}

}  // namespace tenant_catalog_sync_test

using namespace tenant_catalog_sync_test;

class TenantCatalogSyncTest : public CatalogSyncFixture {};

// 250 rows at 100 a page make pages of 100, 100 and 50. The third is not full, so no fourth
// request follows, for products and for batches alike.
TEST_F(TenantCatalogSyncTest, PullsEveryListPageByPageAndRecordsTheRun) {
  server.generate(250, 1, 0);
  std::vector<TenantCatalogSyncStatus> seen;
  auto subscription = container->listen(
      tenantCatalogSyncStatusProvider,
      [&](const std::optional<TenantCatalogSyncStatus> &, const TenantCatalogSyncStatus &next) { seen.push_back(next); });

  EXPECT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));

  const QList<LoopbackHttpRequest> productPages = server.requestsTo(List::products);
  EXPECT_EQ(pagesOf(productPages), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(productPages.first().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
  EXPECT_EQ(productPages.first().query.queryItemValue(QStringLiteral("status")), QStringLiteral("all"));
  EXPECT_EQ(pagesOf(server.requestsTo(List::batches)), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(rowCount("products"), 250);
  EXPECT_EQ(rowCount("batches"), 250);
  EXPECT_EQ(meta(kCatalogProductCountKey), QStringLiteral("250"));
  EXPECT_EQ(meta(kCatalogBatchCountKey), QStringLiteral("250"));
  EXPECT_EQ(meta(kCatalogLastWorkspaceKey), QStringLiteral("city-pharma"));
  // The sync time is kept in milliseconds, the watermark below in whole seconds. Mixing the two
  // would put the watermark far in the future and the delta would find nothing.
  EXPECT_EQ(meta(kCatalogSyncedAtKey), QString::number(clock.nowMillis()));
  // When the pull started (the test server tells no time: the device's, less the tolerated drift).
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QString::number(clock.nowMillis() / 1000 - 300));
  // The cursor id is present but empty, which differs from an absent key: a key that was not
  // written reads as nullopt, as the failing pulls below expect.
  EXPECT_EQ(meta(kCatalogProductsCursorIdKey), QString());
  // The products are searchable at once.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH 'Product'"))
                ->at(0)
                .asInt(),
            250);

  // Stops the test here when too few statuses came, since front() on an empty vector is undefined.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), TenantCatalogSyncStatus(TenantCatalogSyncRunning{0, 0}));
  // The first figure counts products and the second batches. Products finish before batches begin,
  // so 250 and 0 must show up as a status of its own before 250 and 250.
  EXPECT_NE(std::find(seen.begin(), seen.end(), TenantCatalogSyncStatus(TenantCatalogSyncRunning{250, 0})), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), TenantCatalogSyncStatus(TenantCatalogSyncRunning{250, 250})),
            seen.end());
}

TEST_F(TenantCatalogSyncTest, WritesBetweenThePullsPagesStillWaitForTheDisk) {
  // The pull's own pages commit without a flush; whatever runs between them (a sale at the counter) finds the
  // connection as it was, and so does everything after the pull.
  server.generate(250, 1, 1);
  // Collects the connection's synchronous setting from two places: a timer that fires whenever the
  // event loop turns, and the status listener, which runs in the middle of the pull's own work. In
  // SQLite the value 2 means FULL, where a commit waits for the disk.
  std::vector<qint64> between;
  QTimer sampler;
  // An interval of zero makes the timer fire on each turn of the event loop, so it samples as
  // often as the pull gives up control.
  sampler.setInterval(0);
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    between.push_back(db().queryOne(QStringLiteral("PRAGMA synchronous"))->at(0).asInt());
  });
  auto subscription = container->listen(
      tenantCatalogSyncStatusProvider, [&](const std::optional<TenantCatalogSyncStatus> &, const TenantCatalogSyncStatus &) {
        between.push_back(db().queryOne(QStringLiteral("PRAGMA synchronous"))->at(0).asInt());
      });
  sampler.start();
  EXPECT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  sampler.stop();

  EXPECT_EQ(rowCount("products"), 250);
  EXPECT_EQ(rowCount("batches"), 250);
  EXPECT_EQ(rowCount("product_units"), 250);
  // Without a minimum number of samples the count below would also hold for an empty list and
  // prove nothing.
  ASSERT_GT(between.size(), 5u);
  // A single sample of another value means the relaxed setting leaked out of a page's transaction,
  // and a sale committed at that moment could be lost on a power cut.
  EXPECT_EQ(std::count(between.begin(), between.end(), 2), qsizetype(between.size()));
  EXPECT_EQ(db().queryOne(QStringLiteral("PRAGMA synchronous"))->at(0).asInt(), 2);
}

// Both conditions are needed to ask for another page. Trusting has_more alone could loop on a
// server that keeps saying yes; trusting a full page alone would cost one more request when the
// count is an exact multiple of 100.
TEST_F(TenantCatalogSyncTest, APageGoesOnOnlyWhenFullAndTheServerHasMore) {
  struct Case {
    int products;
    bool forceHasMore;  // the server says there is more whatever the page held
    int expectedPages;
  };
  // 250 gives 100, 100, 50, so 3 requests. 200 fills page 2, but the server has no more, so 2. 99
  // stops at 1 because the page is short, whatever has_more says. 100 forced goes on to an empty
  // page 2 and stops there. An empty catalog still costs one request.
  const Case cases[] = {{250, false, 3}, {200, false, 2}, {99, true, 1}, {100, true, 2}, {0, false, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.products << " products, has_more forced " << c.forceHasMore);
    CatalogServer local;
    local.generate(c.products);
    if (c.forceHasMore) {
      // Answers the products list by hand so that has_more can be true on a short or empty page.
      // Returning nullopt leaves the other lists to the server's usual answer.
      local.setHook([&local](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
        if (page.list != List::products) return std::nullopt;
        CatalogServer::Json items = CatalogServer::Json::array();
        // Pages are numbered from 1, so page 2 starts at index 100. With 100 products the loop
        // then adds nothing and the page goes out empty.
        const int start = (page.page - 1) * 100;
        for (int i = start; i < int(local.products.size()) && i < start + 100; ++i) items.push_back(local.products[i]);
        CatalogServer::Json body = {{"ok", true}, {"data", {{"items", items}, {"has_more", true}}}};
        return LoopbackHttpResponse::json(200, body);
      });
    }
    // The slug stays the same and only the address changes, so each case has its own request log
    // starting at zero.
    container->set(catalogTestWorkspaceProvider, Workspace{QStringLiteral("city-pharma"), local.origin()});
    // The pull is forced because a case that just filled the mirror leaves it fresh, and an
    // unforced pull would then answer from the mirror without asking this server.
    EXPECT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
    EXPECT_EQ(local.requestCount(List::products), c.expectedPages);
  }
}

// A finished pull of nothing still records its watermark, an empty cursor and a count of "0".
// These keys, not the number of rows, tell the delta where to start.
TEST_F(TenantCatalogSyncTest, AnEmptyCatalogCountsAsPulledForTheDelta) {
  EXPECT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QString::number(clock.nowMillis() / 1000 - 300));
  EXPECT_EQ(meta(kCatalogProductsCursorIdKey), QString());
  EXPECT_EQ(meta(kCatalogProductCountKey), QStringLiteral("0"));
}

// The mirror keeps the local row while its edit is unsent, which means the server's version of
// that product was passed over. The watermark therefore drops to the server's updated_at for it,
// so that a later delta offers the product again.
TEST_F(TenantCatalogSyncTest, AProductWithAPendingEditIsKeptAndTheWatermarkGoesBackToIt) {
  server.generate(3);
  // Index 1 is prd_000002; generated ids count from 1. The time is set far enough back to lie
  // before the pull's start less 300 seconds, otherwise the watermark would not have to move.
  server.products[1]["updated_at"] = 1'650'000'000;
  // The local updated_at is deliberately no number. The expected watermark of 1650000000 can then
  // only come from the server's row.
  db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, updated_at) "
                              "VALUES ('prd_000002', 'LOCAL', 'Edited here', 777, 777, 'x')"));
  Json edit = Json::object();
  edit["product_id"] = "prd_000002";
  edit["fields"] = {{"name", "Edited here"}};
  enqueue(QStringLiteral("product.update"), edit);
  // Another workspace's edit and a sent edit protect nothing.
  Json other = {{"product_id", "prd_000003"}};
  enqueue(QStringLiteral("product.update"), other, QStringLiteral("other-shop"));
  // An edit marked as sent no longer holds its row back, so prd_000001 takes the server's name
  // below.
  markSent(enqueue(QStringLiteral("product.update"), Json{{"product_id", "prd_000001"}}));

  EXPECT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));

  EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000002")), SqlValue(QStringLiteral("Edited here")));
  EXPECT_EQ(cell("products", "mrp_minor", QStringLiteral("prd_000002")), SqlValue(qint64(777)));
  EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000001")), SqlValue(QStringLiteral("Product 1")));
  EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000003")), SqlValue(QStringLiteral("Product 3")));
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QStringLiteral("1650000000"));
  // The cursor id is left empty along with the lowered watermark: the delta starts at that second
  // itself, not after some product within it.
  EXPECT_EQ(meta(kCatalogProductsCursorIdKey), QString());
}

// The watermark has to come from when the pull began, not from the newest updated_at it saw. Here
// page 3 carries a product stamped start + 10, while product 1, already stored, was edited at
// start + 5. A watermark of start + 10 would make the next delta pass over that edit for good.
TEST_F(TenantCatalogSyncTest, AProductEditedDuringThePullOnAPageAlreadyFetchedReachesTheNextDelta) {
  const qint64 deviceStart = clock.nowMillis() / 1000;
  struct Case {
    const char *name;
    std::optional<qint64> serverClock;  // what the server's health answer says the time is
    qint64 expectedWatermark;
  };
  // The server's clock where it tells it (here 40 s behind the device); else the device's, less the
  // five minutes of drift the counter tolerates.
  const Case cases[] = {{"server clock", deviceStart - 40, deviceStart - 40},
                        {"no server clock", std::nullopt, deviceStart - 300}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CatalogServer local;
    local.generate(250);
    if (c.serverClock) {
      const QString time = QDateTime::fromSecsSinceEpoch(*c.serverClock, Qt::UTC).toString(Qt::ISODateWithMs);
      // The route is added only in the case with a server clock; in the other the pull has to fall
      // back to the device's time less 300 seconds.
      local.http().route(QStringLiteral("GET"), QStringLiteral("/api/health"),
                         LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"time", time.toStdString()}}}}));
    }
    // While page 2 is asked for, product 1 (page 1, already written) is edited, and so is product 250
    // (page 3, still to come), a little later.
    local.setHook([&local, deviceStart](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
      if (page.list == List::products && page.page == 2) {
        local.products[0]["name"] = "Edited during the pull";
        local.products[0]["updated_at"] = deviceStart + 5;
        local.products[249]["updated_at"] = deviceStart + 10;
      }
      return std::nullopt;
    });
    container->set(catalogTestWorkspaceProvider, Workspace{QStringLiteral("city-pharma"), local.origin()});
    ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
    // Page 1 was fetched before the edit, so the old name is the right one at this point. The
    // delta below is what must bring the new one.
    EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000001")), SqlValue(QStringLiteral("Product 1")));
    EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QString::number(c.expectedWatermark));
    EXPECT_EQ(meta(kCatalogProductsCursorIdKey), QString());

    TenantCatalogDeltaSync::Options options;
    options.clock = &clock;
    TenantCatalogDeltaSync delta(container->read(apiClientProvider), database, options);
    // Comparing the variant's index checks only that the delta was applied; the figures inside the
    // outcome are left out of the comparison.
    EXPECT_EQ(awaitTask(delta.run()).index(), TenantCatalogDeltaOutcome(TenantCatalogDeltaApplied{}).index());
    EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000001")), SqlValue(QStringLiteral("Edited during the pull")));
  }
}

// The server's stock does not yet know of sales waiting in the outbox, so the pull takes them off
// each batch it writes. Decrements already sent are left out, since taking them off again would
// count them twice.
TEST_F(TenantCatalogSyncTest, UnsentDecrementsLowerTheServerStock) {
  server.generate(4);
  for (int n = 1; n <= 4; ++n) server.batches.push_back(CatalogServer::makeBatch(n, 1, 10));
  const QString a = QStringLiteral("bat_000001_1"), b = QStringLiteral("bat_000002_1"),
                c = QStringLiteral("bat_000003_1");
  // Two unsent decrements on one batch add up: 10 - 3 - 9 would be -2, and the stored stock stops
  // at 0.
  queueDecrement(a, QStringLiteral("prd_000001"), 3);
  queueDecrement(a, QStringLiteral("prd_000001"), 9);
  queueDecrement(b, QStringLiteral("prd_000002"), 3);
  // Of the two decrements on this batch only the unsent 3 counts: 10 - 3 = 7. Counting the sent 5
  // as well would give 2.
  queueDecrement(c, QStringLiteral("prd_000003"), 3);
  markSent(queueDecrement(c, QStringLiteral("prd_000003"), 5));
  // Another workspace's decrement is not this mirror's.
  queueDecrement(QStringLiteral("bat_000004_1"), QStringLiteral("prd_000004"), 4, QStringLiteral("other-shop"));

  EXPECT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));

  EXPECT_EQ(cell("batches", "stock_qty", a), SqlValue(qint64(0)));
  EXPECT_EQ(cell("batches", "stock_qty", b), SqlValue(qint64(7)));
  EXPECT_EQ(cell("batches", "stock_qty", c), SqlValue(qint64(7)));
  EXPECT_EQ(cell("batches", "stock_qty", QStringLiteral("bat_000004_1")), SqlValue(qint64(10)));
}

// The same rule for serialized stock: a unit whose sale is still unsent is written as sold
// although the server lists it in stock, and the counter cannot offer it twice. A unit whose sale
// was sent follows the server's status.
TEST_F(TenantCatalogSyncTest, AUnitNamedByAnUnsentSaleStaysSoldThroughPullAndRefetch) {
  server.generate(2);
  server.products[0]["inventory_mode"] = "serialized";
  server.units = {CatalogServer::makeUnit(1, 1), CatalogServer::makeUnit(1, 2), CatalogServer::makeUnit(1, 3)};
  const QString pending = QStringLiteral("unit_000001_1"), sent = QStringLiteral("unit_000001_2");
  queueUnitSale(pending, QStringLiteral("prd_000001"));
  markSent(queueUnitSale(sent, QStringLiteral("prd_000001")));

  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_EQ(cell("product_units", "status", pending), SqlValue(QStringLiteral("sold")));
  // The server's unit carries no sale, so the time of sale has to be filled in on the device when
  // the status is overridden.
  EXPECT_FALSE(cell("product_units", "sold_at", pending).isNull());
  EXPECT_EQ(cell("product_units", "status", sent), SqlValue(QStringLiteral("in_stock")));
  EXPECT_EQ(cell("product_units", "status", QStringLiteral("unit_000001_3")), SqlValue(QStringLiteral("in_stock")));

  const auto service = container->read(tenantCatalogSyncServiceProvider);
  ASSERT_TRUE(service);
  // The answer counts the rows written: this product has three units and no batches.
  EXPECT_EQ(awaitTask(service->refetchStockForProducts({QStringLiteral("prd_000001")})), 3);
  EXPECT_EQ(server.requestsTo(List::units).last().query.queryItemValue(QStringLiteral("product_id")),
            QStringLiteral("prd_000001"));
  EXPECT_EQ(cell("product_units", "status", pending), SqlValue(QStringLiteral("sold")));
}

// The server built a batches or units page before it took a push whose answer reached the device first:
// the page is written against the rows unsent when it was asked for, so the pushed sale stays off the batch
// and its unit stays sold, in a full pull and in a stock re-fetch alike.
TEST_F(TenantCatalogSyncTest, APageBuiltBeforeAPushAnsweredFirstKeepsThePushedSale) {
  server.generate(2);
  server.products[1]["inventory_mode"] = "serialized";
  server.batches = {CatalogServer::makeBatch(1, 1, 10)};
  server.units = {CatalogServer::makeUnit(2, 1)};
  const QString batch = QStringLiteral("bat_000001_1"), unit = QStringLiteral("unit_000002_1");
  const auto service = container->read(tenantCatalogSyncServiceProvider);
  ASSERT_TRUE(service);

  // Both rounds run the same steps, so the full pull and the re-fetch are held to the same rule.
  // Each round must leave the server's figures as it found them for the next.
  for (const bool refetch : {false, true}) {
    SCOPED_TRACE(refetch ? "stock re-fetch" : "full pull");
    // Clears what the previous round queued. The pull after it can then bring the mirror back to
    // the server's 10 pieces, which the next assertion relies on.
    db().execute(QStringLiteral("DELETE FROM outbox"));
    db().execute(QStringLiteral("DELETE FROM stock_movements"));
    ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
    ASSERT_EQ(cell("batches", "stock_qty", batch), SqlValue(qint64(10)));

    // The sale of 3 and of the unit, on the device and in its outbox.
    const QString movement = queueDecrement(batch, QStringLiteral("prd_000001"), 3);
    const QString line = queueUnitSale(unit, QStringLiteral("prd_000002"));
    // The mirror already shows the sale before the page is asked for, 10 - 3 = 7 and the unit
    // sold. The checks below therefore fail if the page puts the older figures back.
    db().execute(QStringLiteral("UPDATE batches SET stock_qty = 7 WHERE id = ?"), batch);
    db().execute(QStringLiteral("UPDATE product_units SET status = 'sold' WHERE id = ?"), unit);
    // Each page leaves the server as it stood before the push; the push's answer lands while it travels.
    server.setHook([&](const CatalogServer::PageRequest &request) -> std::optional<LoopbackHttpResponse> {
      // Marking the row sent here, while the page is being asked for, leaves the outbox with
      // nothing unsent by the time the page arrives. Looking at the outbox only then would write
      // the page's 10 as it stands; looking when the page is requested gives 10 - 3 = 7.
      if (request.list == List::batches) markSent(movement);
      if (request.list == List::units) markSent(line);
      return std::nullopt;
    });

    if (refetch) {
      // Two rows are written, the batch of the first product and the unit of the second.
      EXPECT_EQ(awaitTask(service->refetchStockForProducts({QStringLiteral("prd_000001"), QStringLiteral("prd_000002")})), 2);
    } else {
      ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
    }
    EXPECT_EQ(cell("batches", "stock_qty", batch), SqlValue(qint64(7)));
    EXPECT_EQ(cell("product_units", "status", unit), SqlValue(QStringLiteral("sold")));
    // The hook has to go before the next pull, which stands for a page asked for after the push
    // was answered.
    server.setHook({});

    // Once the server's pages hold the sale, the next pull takes them as they are.
    server.batches[0]["stock_qty"] = 7;
    server.units[0]["status"] = "sold";
    ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
    EXPECT_EQ(cell("batches", "stock_qty", batch), SqlValue(qint64(7)));
    // Puts the server back to its state before the sale, so that the next round's opening pull
    // finds 10 again.
    server.batches[0]["stock_qty"] = 10;
    server.units[0]["status"] = "in_stock";
  }
}

// A live figure that arrives while a batches page built before it is on its way is the newer one and stays;
// a page asked for after the live figure is newer and is written.
TEST_F(TenantCatalogSyncTest, TheNewerOfALiveFigureAndAPulledPageWins) {
  server.generate(1);
  server.batches = {CatalogServer::makeBatch(1, 1, 10)};
  const QString batch = QStringLiteral("bat_000001_1");
  ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  // This decrement stays unsent through the whole test, so each expected stock below is the
  // winning figure less 2.
  queueDecrement(batch, QStringLiteral("prd_000001"), 2);

  // The server sold 4 elsewhere after it built the page (still 10): the live 6 comes first.
  server.setHook([&](const CatalogServer::PageRequest &request) -> std::optional<LoopbackHttpResponse> {
    // The live figure is applied while the page with 10 is under way. If it wins, 6 - 2 = 4 is
    // stored; if the older page overwrote it, the result would be 8.
    if (request.list == List::batches) applyLiveBatchStock(db(), batch, 6, QStringLiteral("city-pharma"));
    return std::nullopt;
  });
  ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_EQ(cell("batches", "stock_qty", batch), SqlValue(qint64(4)));
  server.setHook({});

  // A later page holds a later sale of 1 elsewhere; the stock re-fetch is a page like any other.
  server.batches[0]["stock_qty"] = 5;
  // This page is asked for after the live 6, so it wins with 5 - 2 = 3. A live figure must not
  // block later pages for good, or the stock would stay at 4.
  ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_EQ(cell("batches", "stock_qty", batch), SqlValue(qint64(3)));
  server.setHook([&](const CatalogServer::PageRequest &request) -> std::optional<LoopbackHttpResponse> {
    // Now the live 9 arrives during a re-fetch whose page says 5, so 9 - 2 = 7 is expected and not
    // 3.
    if (request.list == List::batches) applyLiveBatchStock(db(), batch, 9, QStringLiteral("city-pharma"));
    return std::nullopt;
  });
  const auto service = container->read(tenantCatalogSyncServiceProvider);
  ASSERT_TRUE(service);
  // The batch still counts as one row although the live figure is the one that stays.
  EXPECT_EQ(awaitTask(service->refetchStockForProducts({QStringLiteral("prd_000001")})), 1);
  EXPECT_EQ(cell("batches", "stock_qty", batch), SqlValue(qint64(7)));
  server.setHook({});
}

// A malformed row costs only itself. The pull still finishes as done, and one report per run sums
// up the skipped rows by list instead of one report for each row.
TEST_F(TenantCatalogSyncTest, MalformedItemsAreSkippedCountedAndReportedOncePerRun) {
  server.generate(5, 1, 1);
  server.products[0]["name"] = 42;              // wrong type
  server.products[1]["warranty_days"] = "365";  // wrong type
  server.products[2].erase("id");
  server.batches[3]["batch_no"] = nullptr;
  server.units[4]["attrs_json"] = {{"colour", "blue"}};  // an object where text belongs

  // Two runs show that the report is made once in each run, not once for each row and not only the
  // first time.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  }
  // Products 1, 2 and 3 are refused, leaving 4 and 5.
  EXPECT_EQ(rowCount("products"), 2);
  EXPECT_FALSE(cell("products", "id", QStringLiteral("prd_000001")).type() == SqlType::Text);
  // Batches of skipped products are not in the mirror either (not malformed: their product is missing).
  EXPECT_EQ(rowCount("batches"), 1);
  // Units are stored even when their product was skipped, unlike batches. Only the fifth, with the
  // object in attrs_json, is missing.
  EXPECT_EQ(rowCount("product_units"), 4);
  const QStringList skipped = reportsUnder(QStringLiteral("sync.pull_skip"));
  ASSERT_EQ(skipped.size(), 2);
  EXPECT_TRUE(skipped.first().startsWith(
      QStringLiteral("tenant catalog pull skipped 5 malformed row(s): products=3 batches=1 units=1")))
      << skipped.first().toStdString();
}

// Figures past what the device keeps refuse their row alone and never wrap: two lots of one product whose
// stock adds up past 64 bits, a lot of 2^64 pieces, an MRP of 1e300. Every other row lands, the pull finishes
// and names the refused rows, and so does the next pull.
TEST_F(TenantCatalogSyncTest, AFigureOutOfRangeRefusesItsRowAloneAndThePullGoesOn) {
  server.generate(4, 2, 0);
  // Each of these two figures fits into a signed 64-bit integer; their sum does not. The check
  // therefore has to add up a product's lots, and it refuses both, not only the one that tips the
  // sum.
  server.batches[0]["stock_qty"] = std::numeric_limits<qint64>::max();
  server.batches[1]["stock_qty"] = std::numeric_limits<qint64>::max();
  server.products[1]["mrp_minor"] = 1e300;
  // This figure is too large for a signed 64-bit integer on its own. Cast without a check it would
  // turn into -1.
  server.batches[4]["stock_qty"] = std::uint64_t(18446744073709551615ULL);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  }
  // Product 2 is refused for its price, and product 4 after it still lands.
  EXPECT_EQ(rowCount("products"), 3);
  EXPECT_NE(cell("products", "id", QStringLiteral("prd_000004")).type(), SqlType::Null);
  // The second product's lots have no product in the mirror; of the third's, the sound one lands.
  EXPECT_EQ(rowCount("batches"), 3);
  EXPECT_EQ(cell("batches", "stock_qty", QStringLiteral("bat_000003_2")), SqlValue(server.batches[5]["stock_qty"].get<qint64>()));
  EXPECT_EQ(cell("batches", "id", QStringLiteral("bat_000001_1")).type(), SqlType::Null);
  const QStringList refused = reportsUnder(QStringLiteral("sync.pull_out_of_range"));
  ASSERT_EQ(refused.size(), 2) << "once per run";
  // The 4 is one product and three batches. Product 2's two lots are not among them, because their
  // own figures are in range.
  EXPECT_TRUE(refused.first().startsWith(QStringLiteral(
      "tenant catalog pull refused 4 row(s) with a figure out of range: products [prd_000002 mrp_minor] "
      "batches [bat_000001_1 stock_qty, bat_000001_2 stock_qty, bat_000003_1 stock_qty]")))
      << refused.first().toStdString();
  EXPECT_TRUE(reportsUnder(QStringLiteral("sync.pull_skip")).isEmpty()) << "nothing was malformed";
}

// Stopping at the limit leaves a partial mirror. Recording it as synced would keep the remaining
// rows away for a day, so the run fails and writes neither the sync time nor the watermark.
TEST_F(TenantCatalogSyncTest, ReachingThePageLimitWithMoreOnTheServerNeverMarksTheMirrorFresh) {
  server.generate(250, 0, 0);
  for (int n = 1; n <= 250; ++n) server.units.push_back(CatalogServer::makeUnit(n, 1));
  const auto client = container->read(apiClientProvider);
  std::vector<TenantCatalogSyncStatus> seen;
  TenantCatalogSyncService::Options options;
  options.clock = &clock;

  struct Case {
    int maxPages;
    const char *message;
  };
  // A limit of 2 ends the run in products, which need 3 pages. A limit of 3 lets products through
  // and ends it in units, so the limit fails the pull there too, although a server error on the
  // units list does not.
  const Case cases[] = {{2, "products page=2: page limit reached while the server reports more"},
                        {3, "product-units page=3: page limit reached while the server reports more"}};
  server.units.push_back(CatalogServer::makeUnit(1, 2));  // 251 units: a fourth page
  // These bring the units to 250 + 1 + 50 = 301, which is pages of 100, 100, 100 and 1.
  for (int i = 0; i < 50; ++i) server.units.push_back(CatalogServer::makeUnit(2, 10 + i));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.maxPages);
    seen.clear();
    options.maxPages = c.maxPages;
    // The service is built by hand because the page limit is one of its options. Its statuses
    // arrive through the callback here, not through the container's provider.
    TenantCatalogSyncService service(client, database, [&](const TenantCatalogSyncStatus &s) { seen.push_back(s); },
                                     std::nullopt, options);
    awaitTask(service.syncCatalog(true));
    ASSERT_FALSE(seen.empty());
    // The awaited task returns nothing, so the last status is the only place where the failure
    // shows.
    EXPECT_EQ(seen.back(), TenantCatalogSyncStatus(TenantCatalogSyncFailed{QString::fromUtf8(c.message),
                                                                           QStringLiteral("unexpected")}));
    EXPECT_EQ(meta(kCatalogSyncedAtKey), std::nullopt);
    EXPECT_EQ(meta(kCatalogProductsWatermarkKey), std::nullopt);
  }
  // Not fresh: the next unforced pull pulls again, and with room enough completes.
  const int before = server.requestCount(List::products);
  EXPECT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  // Three more product requests show that the failed runs left nothing an unforced pull would take
  // for a fresh mirror.
  EXPECT_EQ(server.requestCount(List::products), before + 3);
  EXPECT_EQ(rowCount("product_units"), 301);
}

// Clearing the mirror makes a running pull stale. It has to notice before its next write, or rows
// of the cleared catalog would come back and the bookkeeping would call them complete.
TEST_F(TenantCatalogSyncTest, AClearingInMidPullStopsBeforeTheNextChunkAndWritesNoBookkeeping) {
  server.generate(250, 1, 0);
  server.setHook([this](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
    // Runs while page 2 is being asked for, so the page that answers this request is the first
    // that must not be written.
    if (page.list == List::products && page.page == 2) clearTenantCatalogRows(*database);
    return std::nullopt;
  });
  std::vector<TenantCatalogSyncStatus> seen;
  auto subscription = container->listen(
      tenantCatalogSyncStatusProvider,
      [&](const std::optional<TenantCatalogSyncStatus> &, const TenantCatalogSyncStatus &next) { seen.push_back(next); });

  const TenantCatalogSyncStatus after = pull();

  EXPECT_EQ(rowCount("products"), 0);  // page 1 cleared, page 2 never written
  EXPECT_EQ(server.requestCount(List::batches), 0);
  // The clearing also removes the name of the last workspace, so even that key is absent although
  // the pull had begun.
  for (const QString &key : tenantCatalogMetaKeys()) EXPECT_EQ(readTenantCatalogMeta(db(), key), std::nullopt);
  // The status stays as the cut-short run left it.
  EXPECT_EQ(after, TenantCatalogSyncStatus(TenantCatalogSyncRunning{100, 0}));
  EXPECT_EQ(seen.back(), after);
}

// The counter sells from what the pull has stored while the next page is still on its way: a search and a
// scan find the products of the pages written, and not yet the ones to come.
TEST_F(TenantCatalogSyncTest, TheCounterFindsAndScansWhatThePullStoredWhileItsNextPageWaits) {
  server.generate(250, 1, 0);
  const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
  // Builds page 2 by hand because only an answer made here can be tied to the gate. It holds
  // products 101 to 200 and says there is more, so that the pull goes on to page 3 once released.
  server.setHook([this, gate](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
    if (page.list != List::products || page.page != 2) return std::nullopt;
    Json data = Json::object();
    data["items"] = Json(std::vector<Json>(server.products.begin() + 100, server.products.begin() + 200));
    data["has_more"] = true;
    Json body = Json::object();
    body["ok"] = true;
    body["data"] = std::move(data);
    return LoopbackHttpResponse::json(200, body).heldBy(gate);
  });
  auto outcome = std::make_shared<std::optional<TenantCatalogSyncStatus>>();
  fireAndForget(
      [](ProviderContainer *c, std::shared_ptr<std::optional<TenantCatalogSyncStatus>> into) -> QCoro::Task<void> {
        *into = co_await triggerTenantCatalogSync(*c, true);
      }(container.get(), outcome),
      QStringLiteral("test.pull"));
  // The second page is asked for before the first is stored; the first is stored while the second waits.
  ASSERT_TRUE(processEventsUntil([&] { return server.requestCount(List::products) == 2 && rowCount("products") == 100; }));

  const ProductRepository counter(database, StockBranchScope::unscoped());
  const auto namesOf = [](const QList<Product> &found) {
    QStringList names;
    for (const Product &product : found) names.append(product.name);
    return names;
  };
  EXPECT_EQ(namesOf(counter.search(QStringLiteral("product 42"), 40)), QStringList{QStringLiteral("Product 42")});
  // The 50 matches are products 1, 3, 5 up to 99. The limit of 500 lies well above that, so it
  // does not cut the count.
  EXPECT_EQ(counter.search(QStringLiteral("para"), 500).size(), 50) << "the odd products of the first page";
  EXPECT_TRUE(counter.search(QStringLiteral("product 150"), 40).isEmpty());
  // A scan is matched against the barcode here and against the SKU below, and both lead to product
  // 77.
  const std::optional<Product> scanned = counter.findByScan(QStringLiteral("BC00000077"));
  ASSERT_TRUE(scanned.has_value());
  EXPECT_EQ(scanned->name, QStringLiteral("Product 77"));
  EXPECT_EQ(counter.findByScan(QStringLiteral("SKU-77"))->id, QStringLiteral("prd_000077"));
  EXPECT_FALSE(counter.findByScan(QStringLiteral("SKU-150")).has_value());
  // Shows that the searches above ran in the middle of the pull. Had it finished already, they
  // would say nothing about a half-filled mirror.
  EXPECT_FALSE(outcome->has_value()) << "the pull is still waiting for its page";

  gate->release();
  ASSERT_TRUE(processEventsUntil([&] { return outcome->has_value(); }));
  EXPECT_EQ(**outcome, TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_EQ(namesOf(counter.search(QStringLiteral("product 150"), 40)), QStringList{QStringLiteral("Product 150")});
  // With all 250 products stored the odd ones number 125, so the search index grew along with the
  // later pages.
  EXPECT_EQ(counter.search(QStringLiteral("para"), 500).size(), 125);
  EXPECT_EQ(counter.findByScan(QStringLiteral("SKU-150"))->name, QStringLiteral("Product 150"));
}

// A pull started on a workspace switch can outlive its container (a session replaced, a test ended): when its
// answer comes, it must leave the container that is gone alone.
TEST_F(TenantCatalogSyncTest, APullThatOutlivesItsContainerLeavesTheContainerAlone) {
  server.generate(3, 1, 0);
  server.setHook([](const CatalogServer::PageRequest &) -> std::optional<LoopbackHttpResponse> {
    // The delay leaves time to destroy the container between the request and its answer.
    return LoopbackHttpResponse::json(404, R"({"ok":false,"error":{"code":"not_found","message":"gone"}})").withDelay(150);
  });
  auto outcome = std::make_shared<std::optional<TenantCatalogSyncStatus>>();
  fireAndForget(
      [](ProviderContainer *c, std::shared_ptr<std::optional<TenantCatalogSyncStatus>> into) -> QCoro::Task<void> {
        *into = co_await triggerTenantCatalogSync(*c, true);
      }(container.get(), outcome),
      QStringLiteral("test.pull"));
  // The request must have reached the server before the container goes. Otherwise the pull might
  // not have begun, and nothing would be waiting for an answer.
  ASSERT_TRUE(server.http().waitForRequests(1));
  container.reset();
  ASSERT_TRUE(processEventsUntil([&] { return outcome->has_value(); })) << "the pull ends";
  // Nothing to read the status from any more: the pull answers idle.
  EXPECT_EQ(**outcome, TenantCatalogSyncStatus(TenantCatalogSyncIdle{}));
}

// The same with a page of products held until the container is gone: the page comes, and nothing of it
// (nor the run's bookkeeping) is written for the session that ended.
TEST_F(TenantCatalogSyncTest, APageThatArrivesAfterItsContainerClosedIsNotWritten) {
  const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
  server.setHook([gate](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
    if (page.list != List::products) return std::nullopt;
    Json data = Json::object();
    data["items"] = Json::array({CatalogServer::makeProduct(1), CatalogServer::makeProduct(2)});
    // No further page is announced, so a pull that wrongly carried on would store both products
    // and go straight to the batches, which the request count below would show.
    data["has_more"] = false;
    Json body = Json::object();
    body["ok"] = true;
    body["data"] = std::move(data);
    return LoopbackHttpResponse::json(200, body).heldBy(gate);
  });
  auto outcome = std::make_shared<std::optional<TenantCatalogSyncStatus>>();
  fireAndForget(
      [](ProviderContainer *c, std::shared_ptr<std::optional<TenantCatalogSyncStatus>> into) -> QCoro::Task<void> {
        *into = co_await triggerTenantCatalogSync(*c, true);
      }(container.get(), outcome),
      QStringLiteral("test.pull"));
  ASSERT_TRUE(server.http().waitForRequests(1));
  container.reset();
  // Released only after the container is gone, so the order is fixed by the gate and does not
  // depend on timing.
  gate->release();
  ASSERT_TRUE(processEventsUntil([&] { return outcome->has_value(); })) << "the pull ends";

  EXPECT_EQ(**outcome, TenantCatalogSyncStatus(TenantCatalogSyncIdle{}));
  // The database belongs to the fixture and not to the container, so it can still be read here.
  EXPECT_EQ(rowCount("products"), 0);
  EXPECT_EQ(server.requestCount(List::batches), 0);
  // The mirror names the workspace whose pull began, and nothing more.
  for (const QString &key : tenantCatalogMetaKeys()) {
    // This key is written when a pull begins, before any page arrives, so it is the one key that
    // may be present.
    if (key == QLatin1String(kCatalogLastWorkspaceKey)) continue;
    EXPECT_EQ(readTenantCatalogMeta(db(), key), std::nullopt) << key.toStdString();
  }
  // The workspace name alone must not count as a finished pull, or an empty mirror would be taken
  // for this shop's catalog.
  EXPECT_FALSE(tenantCatalogPulledFor(db(), QStringLiteral("city-pharma")));
}

TEST_F(TenantCatalogSyncTest, SwitchingToAnotherWorkspaceClearsTheMirrorAndItsKeys) {
  server.generate(120, 1, 1);
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));

  // The mirror is city-pharma's: clearing it for that workspace, or for no slug, does nothing.
  EXPECT_FALSE(clearTenantCatalogRowsIfForeign(*database, QStringLiteral("city-pharma")));
  EXPECT_FALSE(clearTenantCatalogRowsIfForeign(*database, QString()));
  EXPECT_EQ(rowCount("products"), 120);

  const qint64 generation = catalogMirrorGeneration();
  EXPECT_TRUE(clearTenantCatalogRowsIfForeign(*database, QStringLiteral("lake-view")));
  // The generation goes up by one for a clearing, which lets code that noted the earlier number
  // see that the rows it knew are gone. The two calls above that cleared nothing came before the
  // number was read.
  EXPECT_EQ(catalogMirrorGeneration(), generation + 1);
  EXPECT_EQ(rowCount("products"), 0);
  EXPECT_EQ(rowCount("batches"), 0);
  EXPECT_EQ(rowCount("product_units"), 0);
  for (const QString &key : tenantCatalogMetaKeys()) EXPECT_EQ(readTenantCatalogMeta(db(), key), std::nullopt);
}

// The clock has not moved since the first pull, so by age alone the mirror would still be fresh.
// The different slug has to overrule that and empty the mirror first, or the 120 products of one
// shop would mix with those of another.
TEST_F(TenantCatalogSyncTest, AnUnforcedPullOfAnotherWorkspaceStillStartsFromAnEmptyMirror) {
  server.generate(120, 1, 0);
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));

  CatalogServer lakeView;
  lakeView.products = {CatalogServer::makeProduct(900, 1'720'000'000)};
  container->set(catalogTestWorkspaceProvider, Workspace{QStringLiteral("lake-view"), lakeView.origin()});
  EXPECT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));

  EXPECT_EQ(rowCount("products"), 1);
  EXPECT_EQ(rowCount("batches"), 0);
  EXPECT_EQ(meta(kCatalogLastWorkspaceKey), QStringLiteral("lake-view"));
  EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000900")), SqlValue(QStringLiteral("Product 900")));
}

TEST_F(TenantCatalogSyncTest, WithinADayAnUnforcedPullAnswersFromTheMirror) {
  server.generate(30, 1, 0);
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  const int afterFirst = server.http().requestCount();

  clock.advance(23h);
  // The flag in the done status is true when the mirror answered without any request, and false
  // after a real pull.
  EXPECT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{true}));
  EXPECT_EQ(server.http().requestCount(), afterFirst);

  // The forced pull at 23 hours also renews the sync time, so the day below is counted from here
  // and not from the first pull.
  EXPECT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_GT(server.http().requestCount(), afterFirst);

  const int afterForced = server.http().requestCount();
  // Exactly 24 hours is already too old: the mirror counts as fresh only below that age.
  clock.advance(24h);
  EXPECT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_GT(server.http().requestCount(), afterForced);

  // An empty mirror never counts as fresh.
  db().execute(QStringLiteral("DELETE FROM batches"));
  db().execute(QStringLiteral("DELETE FROM products"));
  const int beforeEmpty = server.http().requestCount();
  // The clock stands where the last pull left it, so only the missing rows can be the reason for
  // this pull.
  EXPECT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_GT(server.http().requestCount(), beforeEmpty);
}

// A failed pull keeps the earlier sync time and the rows stored so far. The failure names the list
// and page, so a report shows where the run stopped.
TEST_F(TenantCatalogSyncTest, FailuresNamePageAndKindAndLeaveTheLastRunStanding) {
  server.generate(150, 1, 1);
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  const std::optional<QString> syncedAt = meta(kCatalogSyncedAtKey);
  // Moves the clock so that a sync time wrongly written by the failing run would differ from the
  // one kept above.
  clock.advance(1h);

  server.setHook([](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
    // 150 batches make two pages, so the first is written and the second fails.
    if (page.list == List::batches && page.page == 2) return serverError();
    return std::nullopt;
  });
  EXPECT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncFailed{
                            QStringLiteral("batches page=2 failed: exploded"), QStringLiteral("server_error")}));
  EXPECT_EQ(meta(kCatalogSyncedAtKey), syncedAt);
  EXPECT_EQ(rowCount("products"), 150);

  server.setHook([](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
    // The envelope is sound and the status is 200, but items is an object. Reading that as an
    // empty list would make a broken answer look like an empty catalog.
    if (page.list == List::products) return LoopbackHttpResponse::json(200, R"({"ok":true,"data":{"items":{}}})");
    return std::nullopt;
  });
  EXPECT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncFailed{
                            QStringLiteral("products page=1: items not a list"), QStringLiteral("not_a_list")}));

  // A units list that fails still lets the pull complete.
  server.setHook([](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
    if (page.list == List::units) return serverError();
    return std::nullopt;
  });
  // The units list is the only one whose server error is tolerated here, and the run still counts
  // as complete: the sync time moves on by the hour.
  EXPECT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_EQ(meta(kCatalogSyncedAtKey), QString::number(clock.nowMillis()));
}

TEST_F(TenantCatalogSyncTest, WithoutAWorkspaceNothingIsRequested) {
  deactivate();
  // The failure is both returned and left in the status provider, so a screen that only watches
  // the status sees it too.
  const TenantCatalogSyncStatus failed =
      TenantCatalogSyncFailed{QStringLiteral("no active workspace"), QStringLiteral("unexpected")};
  EXPECT_EQ(pull(true), failed);
  EXPECT_EQ(status(), failed);
  EXPECT_EQ(server.http().requestCount(), 0);
}

TEST_F(TenantCatalogSyncTest, BatchRequestsAreScopedToARealBranchOnly) {
  server.generate(1, 1, 0);
  ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  // A branch context exists at this point, as the next lines show, but it names no real branch.
  // The parameter must then be missing altogether, not sent empty.
  EXPECT_FALSE(server.requestsTo(List::batches).last().query.hasQueryItem(QStringLiteral("branch_id")));

  std::optional<BranchContext> branch = container->read(branchContextProvider);
  ASSERT_TRUE(branch);
  // Changes a copy and sets it back through the container; changing the copy alone would not reach
  // the pull.
  branch->branchId = QStringLiteral("brn_gulshan");
  container->set(branchContextProvider, branch);
  ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_EQ(server.requestsTo(List::batches).last().query.queryItemValue(QStringLiteral("branch_id")),
            QStringLiteral("brn_gulshan"));
}

TEST_F(TenantCatalogSyncTest, StockRefetchNamesEachProductUpToFiftyThenFallsBackToOnePull) {
  server.generate(60, 2, 0);
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  const auto service = container->read(tenantCatalogSyncServiceProvider);
  ASSERT_TRUE(service);

  QStringList fifty;
  for (int n = 1; n <= 50; ++n) fifty.append(QStringLiteral("prd_%1").arg(n, 6, 10, QLatin1Char('0')));
  // Blanks, repeats and unknown products change nothing.
  QStringList named = fifty;
  // The names are trimmed and repeats dropped before they are counted. These 53 entries come down
  // to 50 and stay within the limit; counted as they stand they would set off the full pull.
  named << QStringLiteral("  ") << QStringLiteral(" prd_000001 ") << QStringLiteral("prd_000002");
  const int batchesBefore = server.requestCount(List::batches);
  const int productsBefore = server.requestCount(List::products);
  // Changed on the server only, so finding 3 in the mirror proves that the re-fetched page was
  // written.
  server.batches[0]["stock_qty"] = 3;

  // 50 products with two batches each make 100 rows, fetched with one batches request for each
  // product.
  EXPECT_EQ(awaitTask(service->refetchStockForProducts(named)), 100);
  const QList<LoopbackHttpRequest> batchRequests = server.requestsTo(List::batches).mid(batchesBefore);
  ASSERT_EQ(batchRequests.size(), 50);
  EXPECT_EQ(batchRequests.first().query.queryItemValue(QStringLiteral("product_id")), QStringLiteral("prd_000001"));
  EXPECT_EQ(batchRequests.last().query.queryItemValue(QStringLiteral("product_id")), QStringLiteral("prd_000050"));
  EXPECT_EQ(server.requestCount(List::products), productsBefore);
  EXPECT_EQ(cell("batches", "stock_qty", QStringLiteral("bat_000001_1")), SqlValue(qint64(3)));

  QStringList fiftyOne = fifty;
  fiftyOne << QStringLiteral("prd_000051");
  // One product past the limit costs less as a single pull than as 51 requests. The answer is 0
  // because no row was re-fetched by name.
  EXPECT_EQ(awaitTask(service->refetchStockForProducts(fiftyOne)), 0);
  EXPECT_EQ(server.requestCount(List::products), productsBefore + 1);  // one forced full pull
  // The 50 are the named requests from before. The full pull adds 2, since 60 products with two
  // lots make 120 batches.
  EXPECT_EQ(server.requestCount(List::batches), batchesBefore + 50 + 2);
  EXPECT_EQ(reportsUnder(QStringLiteral("sync.stock_refetch_fallback")).size(), 1);

  EXPECT_EQ(awaitTask(service->refetchStockForProducts({QStringLiteral("prd_404")})), 0);
}

// Two runs at once would fetch each page twice and write over each other, so the second call waits
// for the first one's run. This holds although one is forced and the other is not.
TEST_F(TenantCatalogSyncTest, CallsOnOneServiceShareTheRunInFlight) {
  server.generate(10);
  const auto service = container->read(tenantCatalogSyncServiceProvider);
  ASSERT_TRUE(service);
  QCoro::Task<void> first = service->syncCatalog(true);
  QCoro::Task<void> second = service->syncCatalog(false);
  // The run is marked as under way as soon as syncCatalog is called, before anything is awaited. A
  // flag set later would let the second call start its own run.
  EXPECT_TRUE(service->isSyncing());
  awaitTask(std::move(first));
  awaitTask(std::move(second));
  // Ten products fit on one page, so a second run would show as a second request.
  EXPECT_EQ(server.requestCount(List::products), 1);
  EXPECT_FALSE(service->isSyncing());
}

// The kind is a short, stable word, while the message varies with the server. An error code that
// speaks of too many requests decides first, then the HTTP status; what fits no kind is
// "unexpected".
TEST_F(TenantCatalogSyncTest, ErrorsAreClassifiedByKind) {
  struct Case {
    AuthApiError error;
    const char *kind;
  };
  const Case cases[] = {
      {AuthApiError::validation(QStringLiteral("rate_limited"), QStringLiteral("slow")), "rate_limited"},
      {AuthApiError::validation(QStringLiteral("too_many_attempts"), QStringLiteral("slow")), "rate_limited"},
      {AuthApiError::validation(QStringLiteral("bad_input"), QStringLiteral("no")), "unexpected"},
      {AuthApiError::server(429, std::nullopt, QStringLiteral("slow")), "rate_limited"},
      {AuthApiError::server(500, QStringLiteral("rate_limited"), QStringLiteral("slow")), "rate_limited"},
      {AuthApiError::server(503, std::nullopt, QStringLiteral("down")), "server_error"},
      {AuthApiError::unauthorized(QStringLiteral("who")), "unexpected"},
      {AuthApiError::timeout(QStringLiteral("late")), "timeout"},
      {AuthApiError::network(QStringLiteral("gone")), "network"},
      {AuthApiError::cancelled(QStringLiteral("stop")), "network"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(classifyTenantCatalogSyncError(c.error), QString::fromUtf8(c.kind)) << c.error.typeName().toStdString();
  }
  // An exception that is no API error is told apart by its type: one from SQLite means that
  // writing to the mirror failed, and others stay unexpected.
  EXPECT_EQ(classifyTenantCatalogSyncError(std::make_exception_ptr(SqliteError(1, QStringLiteral("no such table")))),
            QStringLiteral("apply_failed"));
  EXPECT_EQ(classifyTenantCatalogSyncError(std::make_exception_ptr(std::runtime_error("odd"))),
            QStringLiteral("unexpected"));
}

TEST_F(TenantCatalogSyncTest, ALocalWriteFailureEndsTheRunAsApplyFailed) {
  server.generate(5, 1, 0);
  // Products can still be written; the run breaks when it comes to the batches, with a real SQLite
  // error.
  db().exec(QStringLiteral("DROP TABLE batches"));
  const TenantCatalogSyncStatus after = pull(true);
  const auto *failed = std::get_if<TenantCatalogSyncFailed>(&after);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->kind, QStringLiteral("apply_failed"));
  // Only the start of the text is compared, because the rest comes from the error itself. The
  // message begins with "unexpected" although the kind is apply_failed, so callers should go by
  // the kind.
  EXPECT_TRUE(failed->message.startsWith(QStringLiteral("unexpected: "))) << failed->message.toStdString();
  EXPECT_EQ(meta(kCatalogSyncedAtKey), std::nullopt);
}

}  // namespace tavro::test
