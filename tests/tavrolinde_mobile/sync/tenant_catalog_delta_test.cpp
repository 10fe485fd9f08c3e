/*
 * Runs the product delta sync, and the controller that schedules it, against a loopback server and
 * a SQLite mirror. The fixture first does a full pull and stores a position, made of a timestamp
 * and a product id. A delta resumes from that position, follows the server's cursor page by page,
 * and moves the position only when the whole run succeeds. Its outcome tells the controller
 * whether a full pull is needed instead. Clock and timers are moved by hand, but requests still go
 * through the event loop, so tests have to wait for a tick before they count its requests.
 */
#include "tavrolinde_mobile/src/sync/tenant_catalog_delta.h"

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavro {

// GoogleTest finds this by argument-dependent lookup. The outcome is a std::variant, whose
// associated namespaces include those of its alternatives, so the function has to sit in tavro,
// not in tavro::test. Without it a failed comparison wouldn't show the message or the reason.
inline void PrintTo(const TenantCatalogDeltaOutcome &outcome, std::ostream *out) {
  if (std::holds_alternative<TenantCatalogDeltaApplied>(outcome)) *out << "Applied";
  if (std::holds_alternative<TenantCatalogDeltaAborted>(outcome)) *out << "Aborted";
  if (const auto *failed = std::get_if<TenantCatalogDeltaFailed>(&outcome)) {
    *out << "Failed(" << failed->message.toStdString() << ")";
  }
  if (const auto *full = std::get_if<TenantCatalogDeltaNeedsFull>(&outcome)) {
    *out << "NeedsFull(" << full->reason.toStdString() << ")";
  }
}

}  // namespace tavro

namespace tavro::test {

namespace catalog_delta_test {

using namespace std::chrono_literals;
using List = CatalogServer::List;

// Lies above the timestamps of the full pull. Product n changes at this base plus n, so order by
// time equals order by number and the cursors can be predicted: product 250 gives 1800000250.
constexpr qint64 kChangedBase = 1'800'000'000;

}  // namespace catalog_delta_test

using namespace catalog_delta_test;

class CatalogDeltaTest : public CatalogSyncFixture {
 protected:
  // The base set-up has to come first, because the server, the database and the first pull depend
  // on it.
  void SetUp() override {
    CatalogSyncFixture::SetUp();
    server.generate(150, 1, 0);
    ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
    // The position an earlier delta left: the newest change the mirror holds, and its product.
    SqliteStatement put = db().prepare(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"));
    // The two rows work as a pair: joined by an underscore they form the cursor of the next delta,
    // 1700000150_prd_000150.
    put.execute(kCatalogProductsWatermarkKey, QStringLiteral("1700000150"));
    put.execute(kCatalogProductsCursorIdKey, QStringLiteral("prd_000150"));
    // Drops what the set-up logged, so that a test can take an empty list to mean that the delta
    // logged nothing.
    Breadcrumbs::clear();
  }

  // Products 151 to 150 + count, changed after the full pull.
  void addChanged(int count) {
    for (int n = 151; n <= 150 + count; ++n) server.products.push_back(CatalogServer::makeProduct(n, kChangedBase + n));
  }

  // Builds a new sync object for each run, so a second run knows the first one's position only
  // through the sync_meta rows. A smaller maxPages lets a test reach the page limit with little
  // data.
  TenantCatalogDeltaOutcome runDelta(int maxPages = kCatalogMaxPages) {
    TenantCatalogDeltaSync::Options options;
    options.clock = &clock;
    options.maxPages = maxPages;
    TenantCatalogDeltaSync delta(container->read(apiClientProvider), database, options);
    return awaitTask(delta.run());
  }
};

TEST_F(CatalogDeltaTest, FollowsNextCursorFromTheStoredPosition) {
  // Adds products 151 to 400, which at 100 a page makes three pages of 100, 100 and 50.
  addChanged(250);
  const std::optional<QString> syncedAt = meta(kCatalogSyncedAtKey);

  EXPECT_EQ(runDelta(), TenantCatalogDeltaOutcome(TenantCatalogDeltaApplied{}));

  const QList<LoopbackHttpRequest> pages = server.requestsTo(List::productsDelta);
  ASSERT_EQ(pages.size(), 3);
  for (const LoopbackHttpRequest &page : pages) {
    // The lower bound stays at the stored watermark for the whole run; only the cursor moves from
    // page to page.
    EXPECT_EQ(page.query.queryItemValue(QStringLiteral("updated_since")), QStringLiteral("1700000150"));
    EXPECT_EQ(page.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
  }
  EXPECT_EQ(pages[0].query.queryItemValue(QStringLiteral("after")), QStringLiteral("1700000150_prd_000150"));
  // Each cursor names the last product of the page before: the first page holds 151 to 250, the
  // second 251 to 350.
  EXPECT_EQ(pages[1].query.queryItemValue(QStringLiteral("after")), QStringLiteral("1800000250_prd_000250"));
  EXPECT_EQ(pages[2].query.queryItemValue(QStringLiteral("after")), QStringLiteral("1800000350_prd_000350"));
  EXPECT_EQ(rowCount("products"), 400);
  // The position now names the last product received, number 400, changed at 1800000400.
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QStringLiteral("1800000400"));
  EXPECT_EQ(meta(kCatalogProductsCursorIdKey), QStringLiteral("prd_000400"));
  EXPECT_EQ(meta(kCatalogSyncedAtKey), syncedAt);  // only a full pull renews the window
  ASSERT_FALSE(Breadcrumbs::snapshot().isEmpty());
  EXPECT_TRUE(Breadcrumbs::snapshot().last().endsWith(
      QStringLiteral("sync catalog delta ok upserted=250 guarded=0 resume=1800000400")))
      << Breadcrumbs::snapshot().last().toStdString();

  // Nothing changed since: one request, no breadcrumb, the watermark stays.
  Breadcrumbs::clear();
  EXPECT_EQ(runDelta(), TenantCatalogDeltaOutcome(TenantCatalogDeltaApplied{}));
  EXPECT_EQ(server.requestsTo(List::productsDelta).size(), 4);
  EXPECT_TRUE(Breadcrumbs::snapshot().isEmpty());
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QStringLiteral("1800000400"));
}

TEST_F(CatalogDeltaTest, AMirrorInNoStateForADeltaAsksForAFullPull) {
  struct Case {
    const char *reason;  // empty: the delta runs
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"workspace_switch",
       [this] { db().execute(QStringLiteral("UPDATE sync_meta SET value = 'lake-view' WHERE key = ?"), kCatalogLastWorkspaceKey); }},
      {"workspace_switch",
       [this] { db().execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), kCatalogLastWorkspaceKey); }},
      {"no_watermark",
       [this] { db().execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), kCatalogProductsWatermarkKey); }},
      {"empty_mirror",
       [this] {
         // The product count stored by the full pull stays in place, so an empty table contradicts
         // it and the mirror can't be built on.
         db().execute(QStringLiteral("DELETE FROM batches"));
         db().execute(QStringLiteral("DELETE FROM products"));
       }},
      {"", [this] {
         db().execute(QStringLiteral("DELETE FROM batches"));
         db().execute(QStringLiteral("DELETE FROM products"));
         // With a stored count of 0 an empty table is what is expected, and the delta may run.
         db().execute(QStringLiteral("UPDATE sync_meta SET value = '0' WHERE key = ?"), kCatalogProductCountKey);
       }},
      {"stale", [this] { clock.advance(24h); }},
      {"", [this] { clock.advance(std::chrono::hours(23) + std::chrono::minutes(59)); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reason);
    // Forced, to repair what the previous case broke and to restart the age of the mirror. The
    // last two cases therefore measure 24 h and 23 h 59 min from a new pull, one on each side of
    // the limit.
    ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
    c.prepare();
    // The server's count runs on through all cases, so each case compares with its own starting
    // value.
    const int before = server.requestCount(List::productsDelta);
    const TenantCatalogDeltaOutcome outcome = runDelta();
    if (*c.reason) {
      EXPECT_EQ(outcome, TenantCatalogDeltaOutcome(TenantCatalogDeltaNeedsFull{QString::fromUtf8(c.reason)}));
      // The refusal comes from local state alone, before a request is sent.
      EXPECT_EQ(server.requestCount(List::productsDelta), before);
    } else {
      EXPECT_EQ(outcome, TenantCatalogDeltaOutcome(TenantCatalogDeltaApplied{}));
      EXPECT_EQ(server.requestCount(List::productsDelta), before + 1);
    }
  }
}

TEST_F(CatalogDeltaTest, AChangedProductWithAPendingEditIsGuardedAndTheWatermarkMovesBackToIt) {
  // Index 4 is prd_000005. Its new timestamp is later than that of product 151, which changes in
  // the same delta.
  server.products[4]["updated_at"] = 1'900'000'000;
  server.products[4]["name"] = "Server rename";
  addChanged(1);
  enqueue(QStringLiteral("product.update"), Json{{"product_id", "prd_000005"}});

  EXPECT_EQ(runDelta(), TenantCatalogDeltaOutcome(TenantCatalogDeltaApplied{}));
  // The pending edit keeps the server's name out of the local row, while product 151 from the same
  // run is still written.
  EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000005")), SqlValue("Product 5"));
  EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000151")), SqlValue("Product 151"));
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QStringLiteral("1900000000"));
  // The id is blank on purpose: a cursor naming prd_000005 would resume after the guarded product,
  // and its server change would be passed over once the edit is gone.
  EXPECT_EQ(meta(kCatalogProductsCursorIdKey), QString());
  ASSERT_FALSE(Breadcrumbs::snapshot().isEmpty());
  EXPECT_TRUE(Breadcrumbs::snapshot().last().endsWith(QStringLiteral("upserted=1 guarded=1 resume=1900000000")));
}

TEST_F(CatalogDeltaTest, FailuresAndThePageLimitLeaveTheWatermarkWhereItWas) {
  addChanged(250);
  // 250 changes need three pages, so a limit of two stops the run while the server still has more.
  // That counts as a failure, since moving the watermark would hide the rest.
  EXPECT_EQ(runDelta(2), TenantCatalogDeltaOutcome(TenantCatalogDeltaFailed{
                             QStringLiteral("delta page=2: page limit reached while the server reports more")}));
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QStringLiteral("1700000150"));

  server.setHook([](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
    if (page.list == List::productsDelta && page.page == 2) {
      return LoopbackHttpResponse::json(500, R"({"ok":false,"error":{"code":"boom","message":"exploded"}})");
    }
    // No value lets the server answer as usual, so page 1 succeeds and the run fails midway.
    return std::nullopt;
  });
  EXPECT_EQ(runDelta(), TenantCatalogDeltaOutcome(TenantCatalogDeltaFailed{QStringLiteral("delta page=2 failed: exploded")}));
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QStringLiteral("1700000150"));

  server.setHook([](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
    // Status 200 and "ok" aren't enough: items is a number here, and the run must fail instead of
    // taking it for an empty page.
    if (page.list == List::productsDelta) return LoopbackHttpResponse::json(200, R"({"ok":true,"data":{"items":7}})");
    return std::nullopt;
  });
  EXPECT_EQ(runDelta(), TenantCatalogDeltaOutcome(TenantCatalogDeltaFailed{QStringLiteral("delta page=1: items not a list")}));
}

TEST_F(CatalogDeltaTest, AClearingDuringTheRunAbortsIt) {
  addChanged(250);
  server.setHook([this](const CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
    // Clears the mirror while the second page is being requested, then lets the server answer
    // normally. The abort thus comes from the clearing, not from a failed request.
    if (page.list == List::productsDelta && page.page == 2) clearTenantCatalogRows(*database);
    return std::nullopt;
  });
  EXPECT_EQ(runDelta(), TenantCatalogDeltaOutcome(TenantCatalogDeltaAborted{}));
  EXPECT_EQ(rowCount("products"), 0);
  // No watermark may come back either; together with the empty table it would describe a position
  // the mirror no longer has.
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), std::nullopt);
}

TEST_F(CatalogDeltaTest, ALocalWriteFailureIsRecordedAndFails) {
  addChanged(1);
  // Swaps the insert trigger for one that raises an error. Product 151 is new to the mirror, so
  // writing it is an insert and fires the trigger.
  db().exec(QStringLiteral("DROP TRIGGER products_fts_ai; CREATE TRIGGER products_fts_ai AFTER INSERT ON products "
                           "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"));
  const TenantCatalogDeltaOutcome outcome = runDelta();
  const auto *failed = std::get_if<TenantCatalogDeltaFailed>(&outcome);
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->message.startsWith(QStringLiteral("unexpected: "))) << failed->message.toStdString();
  EXPECT_EQ(reportsUnder(QStringLiteral("sync.catalog_delta_apply_failed")).size(), 1);
  EXPECT_EQ(meta(kCatalogProductsWatermarkKey), QStringLiteral("1700000150"));
}

class CatalogDeltaControllerTest : public CatalogDeltaTest {
 protected:
  // The first call creates the controller in the container and later calls return the same one, so
  // tests that rely on its timer call this before advancing the timers.
  TenantCatalogDeltaController &controller() { return *container->read(tenantCatalogDeltaControllerProvider); }

  int deltaRequests() { return server.requestCount(List::productsDelta); }

  // Lets a tick started from a timer or a lifecycle change run to its end.
  bool settle() {
    // Returns at once when no tick is running. Tests that expect a tick therefore wait for its
    // request first; settling alone could pass before it has started.
    return processEventsUntil([this] { return !controller().isTicking(); });
  }
};

TEST_F(CatalogDeltaControllerTest, ComingBackWithinFiveMinutesOfTheLastTickDoesNothing) {
  TenantCatalogDeltaController &ctl = controller();
  EXPECT_EQ(deltaRequests(), 0);  // no tick at creation
  awaitTask(ctl.tick());
  EXPECT_EQ(deltaRequests(), 1);

  timers.advance(200s);
  ctl.didChangeAppLifecycleState(AppLifecycleState::hidden);
  ctl.didChangeAppLifecycleState(AppLifecycleState::resumed);
  ASSERT_TRUE(settle());
  EXPECT_EQ(deltaRequests(), 1);

  // 200 s + 101 s = 301 s since the tick, just past the limit of 300 s. The skipped return at 200
  // s didn't restart the count.
  timers.advance(101s);
  ctl.didChangeAppLifecycleState(AppLifecycleState::resumed);
  ASSERT_TRUE(processEventsUntil([this] { return deltaRequests() == 2; }));
  ASSERT_TRUE(settle());
}

TEST_F(CatalogDeltaControllerTest, TheFifteenMinuteTimerTicksOnlyInTheForeground) {
  TenantCatalogDeltaController &ctl = controller();
  timers.advance(900s);
  ASSERT_TRUE(processEventsUntil([this] { return deltaRequests() == 1; }));
  ASSERT_TRUE(settle());

  for (const AppLifecycleState away : {AppLifecycleState::hidden, AppLifecycleState::paused, AppLifecycleState::detached}) {
    ctl.didChangeAppLifecycleState(away);
    EXPECT_FALSE(ctl.isForeground());
    // A full timer period passes in each of the three states, and the request count has to stay at
    // 1 throughout.
    timers.advance(900s);
    ASSERT_TRUE(settle());
    EXPECT_EQ(deltaRequests(), 1);
  }

  ctl.didChangeAppLifecycleState(AppLifecycleState::resumed);  // long since the last tick: ticks now
  ASSERT_TRUE(processEventsUntil([this] { return deltaRequests() == 2; }));
  ASSERT_TRUE(settle());
  ctl.didChangeAppLifecycleState(AppLifecycleState::inactive);  // changes nothing
  EXPECT_TRUE(ctl.isForeground());
  timers.advance(900s);
  ASSERT_TRUE(processEventsUntil([this] { return deltaRequests() == 3; }));
  ASSERT_TRUE(settle());

  // The app is in the foreground at this point, so the silence afterwards is due to dispose() and
  // not to the lifecycle state.
  ctl.dispose();
  timers.advance(900s);
  ASSERT_TRUE(settle());
  EXPECT_EQ(deltaRequests(), 3);
}

TEST_F(CatalogDeltaControllerTest, ALiveProductEventTicksAtOnceAndOneTickRunsAtATime) {
  addChanged(1);
  TenantCatalogDeltaController &ctl = controller();
  ctl.requestCatalogRefresh();
  // The tick is marked as running before requestCatalogRefresh() returns, which is what makes the
  // tick() below a dropped one.
  EXPECT_TRUE(ctl.isTicking());
  awaitTask(ctl.tick());  // dropped: the refresh's tick is running
  ASSERT_TRUE(settle());
  EXPECT_EQ(deltaRequests(), 1);
  EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000151")), SqlValue("Product 151"));
}

TEST_F(CatalogDeltaControllerTest, ARefreshDuringATimerPassWaitsForItAndPullsOnceMore) {
  TenantCatalogDeltaController &ctl = controller();
  timers.advance(900s);  // the timer's pass starts and waits for the server
  ASSERT_TRUE(ctl.isTicking());
  addChanged(1);         // a change the running pass may already have missed
  // Unlike tick(), refresh() isn't dropped while a pass is running: it waits and then makes a pass
  // of its own. Hence two requests, the second of which is sure to see product 151.
  auto refresh = ctl.refresh();
  ASSERT_TRUE(processEventsUntil([this] { return deltaRequests() == 2; }));
  awaitTask(std::move(refresh));
  EXPECT_EQ(deltaRequests(), 2);
  EXPECT_FALSE(ctl.isTicking());
  EXPECT_EQ(cell("products", "name", QStringLiteral("prd_000151")), SqlValue("Product 151"));
}

TEST_F(CatalogDeltaControllerTest, NoWatermarkForcesOneFullPullPerWorkspaceThenUnforced) {
  TenantCatalogDeltaController &ctl = controller();
  const auto dropWatermark = [this] {
    db().execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), kCatalogProductsWatermarkKey);
  };
  const int fullBefore = server.requestCount(List::products);

  dropWatermark();
  awaitTask(ctl.tick());
  // A full pull takes two requests to the product list here, so +2 means one pull. It also writes
  // the watermark again, which is why the test drops it a second time.
  EXPECT_EQ(server.requestCount(List::products), fullBefore + 2);  // forced, although the mirror is fresh
  EXPECT_EQ(status(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));

  dropWatermark();
  awaitTask(ctl.tick());
  // The forced pull of this workspace is used up. The unforced one finds the mirror still fresh
  // and sends nothing, which the status reports as true. Without this limit a mirror that keeps
  // losing its watermark would be pulled in full on every tick.
  EXPECT_EQ(server.requestCount(List::products), fullBefore + 2);
  EXPECT_EQ(status(), TenantCatalogSyncStatus(TenantCatalogSyncDone{true}));

  // "stale" asks for an unforced pull, which pulls since the window has passed.
  clock.advance(24h);
  awaitTask(ctl.tick());
  EXPECT_EQ(server.requestCount(List::products), fullBefore + 4);
}

TEST_F(CatalogDeltaControllerTest, WithoutAnOpenDatabaseOrWorkspaceATickDoesNothing) {
  deactivate();
  awaitTask(controller().tick());
  // Only the fixture's full pull: its clock check and its pages.
  EXPECT_EQ(server.http().requestCount(), 1 + 2 + 2 + 1);
}

}  // namespace tavro::test
