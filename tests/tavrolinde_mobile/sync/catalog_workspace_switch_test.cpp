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

  ASSERT_TRUE(processEventsUntil([&] { return std::holds_alternative<TenantCatalogSyncDone>(status()); }, 10000));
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
  ASSERT_TRUE(processEventsUntil([&] { return server.http().requests().size() > requestsBefore; }, 10000));
  ASSERT_TRUE(processEventsUntil([&] { return std::holds_alternative<TenantCatalogSyncDone>(status()); }, 10000));
  EXPECT_EQ(rowCount("products"), 30);
}

TEST_F(CatalogWorkspaceSwitchTest, DoesNothingWhileTheDatabaseIsClosed) {
  server.generate(5, 1, 0);
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  const qsizetype requestsBefore = server.http().requests().size();
  ProviderContainer closed({overrideWithValue(appDatabaseProvider, std::shared_ptr<AppDatabase>())});

  catalogFollowsWorkspaceSwitch(closed)(QStringLiteral("lake-view"));
  processEventsUntil([] { return false; }, 100);
  EXPECT_EQ(rowCount("products"), 5);
  EXPECT_EQ(server.http().requests().size(), requestsBefore);
}

}  // namespace
}  // namespace tavro::test
