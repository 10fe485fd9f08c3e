// The switch action: a mirror of another workspace is cleared at once and the new workspace's catalog is
// pulled in its place; a re-selection of the mirror's own workspace keeps it.
#include "tavrolinde_mobile/src/sync/catalog_workspace_switch.h"

#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

namespace tavro::test {
namespace {

class CatalogWorkspaceSwitchTest : public CatalogSyncFixture {};

TEST_F(CatalogWorkspaceSwitchTest, AnotherWorkspaceGetsAnEmptyMirrorThenItsOwnCatalog) {
  server.generate(120, 1, 0);
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));

  CatalogServer lakeView;
  lakeView.products = {CatalogServer::makeProduct(900, 1'720'000'000)};
  container->set(catalogTestWorkspaceProvider, Workspace{QStringLiteral("lake-view"), lakeView.origin()});

  const WorkspacesNotifier::OnSwitch onSwitch = catalogFollowsWorkspaceSwitch(*container);
  onSwitch(QStringLiteral("lake-view"));
  // Cleared before the action returns, so nothing reads city-pharma's products under lake-view.
  EXPECT_EQ(rowCount("batches"), 0);
  EXPECT_NE(meta(kCatalogLastWorkspaceKey), QStringLiteral("city-pharma"));

  ASSERT_TRUE(processEventsUntil([&] { return std::holds_alternative<TenantCatalogSyncDone>(status()); }));
  EXPECT_EQ(rowCount("products"), 1);
  EXPECT_EQ(cell("products", "id", QStringLiteral("prd_000900")).asText(), QStringLiteral("prd_000900"));
  EXPECT_EQ(meta(kCatalogLastWorkspaceKey), QStringLiteral("lake-view"));
  EXPECT_TRUE(reportsUnder(QStringLiteral("discovery.workspace_switch_db")).isEmpty());
}

TEST_F(CatalogWorkspaceSwitchTest, TheMirrorsOwnWorkspaceKeepsItsRowsAndStillPullsForced) {
  server.generate(30, 1, 0);
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  const qsizetype requestsBefore = server.http().requests().size();

  catalogFollowsWorkspaceSwitch(*container)(QStringLiteral("city-pharma"));
  EXPECT_EQ(rowCount("products"), 30);
  // A fresh mirror would answer an unforced pull from cache; the switch always asks the server.
  ASSERT_TRUE(processEventsUntil([&] { return server.http().requests().size() > requestsBefore; }));
  ASSERT_TRUE(processEventsUntil([&] { return std::holds_alternative<TenantCatalogSyncDone>(status()); }));
  EXPECT_EQ(rowCount("products"), 30);
}

// A workspace's first pull (its mirror emptied, as a sign-out leaves it) overtaken by a switch to another
// workspace at some page: the other workspace's till ends up with its own catalogue and nothing else.
TEST_F(CatalogWorkspaceSwitchTest, ASwitchDuringAFirstPullLeavesTheNewWorkspaceOnlyItsOwnRows) {
  struct Moment {
    const char *name;
    CatalogServer::List list;
    int page;
  };
  const Moment moments[] = {
      {"on the second products page", CatalogServer::List::products, 2},
      {"on the first batches page", CatalogServer::List::batches, 1},
  };
  const QString lakeSlug = QStringLiteral("lake-view");
  server.generate(300, 1, 0);
  CatalogServer lakeView;
  lakeView.products = {CatalogServer::makeProduct(900, 1'720'000'000)};
  lakeView.batches = {CatalogServer::makeBatch(900, 1, 4)};

  for (const Moment &moment : moments) {
    SCOPED_TRACE(moment.name);
    activate(QStringLiteral("city-pharma"));
    clearTenantCatalogRowsOrThrow(db());
    bool switched = false;
    server.setHook([&](const CatalogServer::PageRequest &request) -> std::optional<LoopbackHttpResponse> {
      if (switched || request.list != moment.list || request.page != moment.page) return std::nullopt;
      switched = true;
      container->set(catalogTestWorkspaceProvider, Workspace{lakeSlug, lakeView.origin()});
      catalogFollowsWorkspaceSwitch(*container)(lakeSlug);
      return std::nullopt;
    });

    pull(true);  // city-pharma's pull, however it ends
    ASSERT_TRUE(switched);
    ASSERT_TRUE(processEventsUntil(
        [&] { return meta(kCatalogSyncedAtKey).has_value() && !std::holds_alternative<TenantCatalogSyncRunning>(status()); }));
    EXPECT_EQ(meta(kCatalogLastWorkspaceKey), lakeSlug);
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM products WHERE id <> 'prd_000900'"))->at(0).asInt(), 0);
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM batches WHERE id <> 'bat_000900_1'"))->at(0).asInt(), 0);
    EXPECT_EQ(cell("batches", "stock_qty", QStringLiteral("bat_000900_1")).asInt(), 4);
    server.setHook({});
  }
}

// Made inactive by any road (here without the switch action's clearing), a pull writes no further page and
// does not record itself as complete.
TEST_F(CatalogWorkspaceSwitchTest, APullStopsOnceItsWorkspaceIsNoLongerTheActiveOne) {
  server.generate(300, 1, 0);
  server.setHook([&](const CatalogServer::PageRequest &request) -> std::optional<LoopbackHttpResponse> {
    if (request.list == CatalogServer::List::products && request.page == 2) deactivate();
    return std::nullopt;
  });
  pull(true);
  EXPECT_EQ(rowCount("products"), 100);
  EXPECT_EQ(rowCount("batches"), 0);
  EXPECT_FALSE(meta(kCatalogSyncedAtKey).has_value());
  EXPECT_FALSE(tenantCatalogPulledFor(db(), QStringLiteral("city-pharma")));
}

TEST_F(CatalogWorkspaceSwitchTest, DoesNothingWhileTheDatabaseIsClosed) {
  server.generate(5, 1, 0);
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  const qsizetype requestsBefore = server.http().requests().size();
  ProviderContainer closed({overrideWithValue(appDatabaseProvider, std::shared_ptr<AppDatabase>())});

  catalogFollowsWorkspaceSwitch(closed)(QStringLiteral("lake-view"));
  EXPECT_FALSE(processEventsUntil([&] { return rowCount("products") != 5 || server.http().requests().size() > requestsBefore; }, 100))
      << "a closed database was pulled into";
  EXPECT_EQ(rowCount("products"), 5);
  EXPECT_EQ(server.http().requests().size(), requestsBefore);
}

}  // namespace
}  // namespace tavro::test
