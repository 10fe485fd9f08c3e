// The catalog test device signed in to a demo shop of the api stand-in: the device's world of the catalog pulls
// (catalog_sync_test_support.h) with the stand-in, its sign-in and the outbox sync of StandinShop. The fake clock
// starts at the wall's time, as the stand-in stamps what it books with the wall's; the writer queues on the
// device's database under that clock; the sync is stopped before the world goes.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tests/support/standin_shop.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

#include <QDateTime>

#include <memory>

namespace tavro::test {

class StandinCatalogFixture : public CatalogSyncFixture, public StandinShop {
 protected:
  void SetUp() override {
    CatalogSyncFixture::SetUp();
    clock.setNow(QDateTime::currentDateTimeUtc());
    writer = std::make_shared<OutboxWriter>(database, OutboxWriter::AfterEnqueue{}, clock);
  }
  void TearDown() override {
    stopSync();
    CatalogSyncFixture::TearDown();
  }

  // The shop made the device's active workspace, served by the stand-in.
  void activateShop() { container->set(catalogTestWorkspaceProvider, Workspace{slug, standin->origin()}); }
  // The device's catalogue emptied and pulled afresh from the shop.
  void pullShopCatalog() {
    clearTenantCatalogRowsOrThrow(db());
    ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  }

  std::shared_ptr<OutboxWriter> writer;
};

}  // namespace tavro::test
