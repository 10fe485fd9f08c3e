// What the till reads from the device as it opens, over a real database file: the products that make a
// catalogue to sell from, whether the workspace's catalogue was pulled whole, another workspace's mirror
// emptied, the old demo catalogue removed once, and the draft the cashier left, restored or dropped.
#include "tavrolinde_mobile/src/state/till_start.h"

#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/demo_catalog_purge.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

#include <gtest/gtest.h>

namespace tavro::till_start_test {

using test::TillFixture;

TEST(TillStart, OnlyTheWorkspacesOwnProductsCount) {
  TillFixture till;
  EXPECT_EQ(tillOwnProductCount(*till.database), 0);
  till.addProductRow(QStringLiteral("prd_1"), QStringLiteral("Napa"), 10);
  till.addProductRow(QStringLiteral("cat_1"), QStringLiteral("Napa 500 mg"), 10);
  till.db().execute(QStringLiteral("UPDATE products SET is_catalog_ref = 1 WHERE id = 'cat_1'"));
  EXPECT_EQ(tillOwnProductCount(*till.database), 1) << "a reference row of the shared catalogue is never sold";
}

TEST(TillStart, ADraftComesBackAndOneOfWhichNothingComesBackIsDroppedOnceShown) {
  TillFixture till;
  till.addProductRow(QStringLiteral("prd_1"), QStringLiteral("Napa"), 10);
  till.addProductRow(QStringLiteral("prd_2"), QStringLiteral("Seclo"), 10);
  till.addBatchRow(QStringLiteral("bat_1"), QStringLiteral("prd_1"), 40);
  till.addBatchRow(QStringLiteral("bat_2"), QStringLiteral("prd_2"), 40);
  const std::shared_ptr<ProductRepository> products = till.container->read(productRepositoryProvider);
  const auto lineOf = [&](const char *productId) {
    CartLine line;
    line.product = *products->findById(QString::fromLatin1(productId));
    line.batch = products->batchesFor(line.product.id).first();
    line.qty = 2;
    line.unitPrice = Money(1000);
    return line;
  };
  Cart cart;
  cart.lines = {lineOf("prd_1"), lineOf("prd_2")};
  DraftsRepository(till.database, QStringLiteral("shop-a"), till.clock).save(cart);

  // A product gone from the shop's catalogue comes back under a placeholder name: its line is shown, not lost.
  till.db().execute(QStringLiteral("UPDATE products SET status = 'archived' WHERE id = 'prd_2'"));
  std::optional<DraftSnapshot> restored = restoreTillDraft(*till.container, till.database, QStringLiteral("shop-a"));
  ASSERT_TRUE(restored.has_value());
  ASSERT_EQ(restored->cart.lines.size(), 2);
  EXPECT_EQ(restored->cart.lines[0].product.name, QStringLiteral("Napa"));
  EXPECT_EQ(restored->cart.lines[1].product.name, QStringLiteral("(removed)"));
  EXPECT_TRUE(restoreTillDraft(*till.container, till.database, QStringLiteral("shop-a")).has_value())
      << "a draft with goods to sell stays until the till saves over it";

  // With every batch gone nothing returns to the cart: the lost lines are told once and the draft goes.
  till.db().execute(QStringLiteral("DELETE FROM batches"));
  restored = restoreTillDraft(*till.container, till.database, QStringLiteral("shop-a"));
  ASSERT_TRUE(restored.has_value());
  EXPECT_TRUE(restored->cart.lines.isEmpty());
  EXPECT_EQ(restored->unrestoredLines.size(), 2);
  EXPECT_EQ(restoreTillDraft(*till.container, till.database, QStringLiteral("shop-a")), std::nullopt);
}

TEST(TillStart, AMirrorIsKnownPulledOnlyForItsWorkspaceAndAnotherWorkspacesIsEmptied) {
  TillFixture till;
  const auto setMeta = [&](const char *key, const QString &value) {
    till.db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"), key, value);
  };
  till.addProductRow(QStringLiteral("prd_1"), QStringLiteral("Napa"), 10);
  EXPECT_FALSE(tillCatalogPulledFor(*till.database, QStringLiteral("shop-a")));
  EXPECT_FALSE(clearForeignTillCatalog(*till.database, QStringLiteral("shop-a"))) << "a mirror of no workspace stays";

  // A pull under way names only the workspace; a finished one the time as well.
  setMeta(kCatalogLastWorkspaceKey, QStringLiteral("shop-a"));
  EXPECT_FALSE(tillCatalogPulledFor(*till.database, QStringLiteral("shop-a")));
  setMeta(kCatalogSyncedAtKey, QStringLiteral("1735689600000"));
  EXPECT_TRUE(tillCatalogPulledFor(*till.database, QStringLiteral("shop-a")));
  EXPECT_FALSE(tillCatalogPulledFor(*till.database, QStringLiteral("shop-b")));

  EXPECT_FALSE(clearForeignTillCatalog(*till.database, QStringLiteral("shop-a")));
  EXPECT_EQ(tillOwnProductCount(*till.database), 1);
  EXPECT_TRUE(clearForeignTillCatalog(*till.database, QStringLiteral("shop-b")));
  EXPECT_EQ(tillOwnProductCount(*till.database), 0) << "shop-a's products are never sold at shop-b";
  EXPECT_FALSE(tillCatalogPulledFor(*till.database, QStringLiteral("shop-a")));
}

TEST(TillStart, TheOldDemoCatalogueIsRemovedOnce) {
  TillFixture till;
  const LegacySeedEntry &demo = legacyDemoCatalog().front();
  till.addProductRow(QString::fromUtf8(demo.productId), QStringLiteral("Demo"), 10);
  till.addProductRow(QStringLiteral("prd_1"), QStringLiteral("Napa"), 10);
  till.db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, '1')"), kSeedMarkerKey);
  EXPECT_TRUE(purgeLegacyDemoCatalog(*till.container, till.database));
  EXPECT_EQ(tillOwnProductCount(*till.database), 1) << "the shop's own product stays";
  EXPECT_FALSE(purgeLegacyDemoCatalog(*till.container, till.database)) << "once per device";
}

}  // namespace tavro::till_start_test
