// What the till reads from the device as it opens, over a real database file: the products that make a
// catalogue to sell from, and the draft the cashier left, restored or dropped.
#include "tavrolinde_mobile/src/state/till_start.h"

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

}  // namespace tavro::till_start_test
