/*
 * Checks how product units are counted, paged, listed as used stock and summed for variant groups,
 * against a temporary database rather than a mocked one. Rows go in through the fixture's helpers
 * or direct SQL and are read back through a repository, a free function or a provider container
 * that share that database. The receipt times come from a counter in the fixture, so the order in
 * which a test adds units decides the order it expects back. One test builds a display row by hand
 * and needs no database.
 */
#include "tavrolinde_mobile/src/db/product_unit_repository.h"

#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"

namespace tavro::product_unit_queries_test {

// GoogleTest builds a new fixture for each test, so the counter starts at zero again and the
// serialized product p-phone is there before the test body runs. Units belong to p-phone in shop-a
// unless a test says otherwise.
class ProductUnitQueriesTest : public operations_test::OperationsTest {
 protected:
  ProductUnitQueriesTest() {
    addProduct(QStringLiteral("p-phone"), QStringLiteral("Galaxy"), 1000, QStringLiteral("serialized"));
  }
  ProductUnitRepository repo() { return ProductUnitRepository(database_, QStringLiteral("shop-a"), clock_); }
  // Received one second apart, in the order added.
  void addUnit(const QString &id, const QString &status, int draft = 0, int used = 0,
               const QString &productId = QStringLiteral("p-phone"), const QString &workspace = QStringLiteral("shop-a"),
               const std::optional<QString> &grade = std::nullopt) {
    // The counter is raised before use and padded to two digits, so the first unit gets 00:01 and
    // the tenth 00:10. The padding keeps text order equal to time order. It fills the seconds
    // field, so a test that adds more than 59 units would write invalid times.
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, is_draft, is_used,"
                                " condition_grade, received_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'x')"),
                 workspace, id, productId, status, draft, used, grade,
                 QStringLiteral("2025-01-01T00:%1:00.000Z").arg(++received_, 2, 10, QLatin1Char('0')));
  }
  // Keeps the order of the query result, so comparing with a list checks sorting as well as
  // membership.
  static QStringList ids(const QList<ProductUnit> &units) {
    QStringList out;
    for (const ProductUnit &unit : units) out.append(unit.id);
    return out;
  }
  int received_ = 0;
};

TEST_F(ProductUnitQueriesTest, StateCountsSortEveryUnitIntoOneState) {
  for (const char *id : {"s1", "s2", "s3"}) addUnit(QString::fromUtf8(id), QStringLiteral("in_stock"));
  addUnit(QStringLiteral("held"), QStringLiteral("in_stock"), 1);
  addUnit(QStringLiteral("sold1"), QStringLiteral("sold"));
  addUnit(QStringLiteral("sold2"), QStringLiteral("sold"), 1);  // held back but sold: sold
  // An unknown status adds to the total but to no single state: 3 free, 1 held and 2 sold make 6,
  // while the total is 7.
  addUnit(QStringLiteral("odd"), QStringLiteral("lost"));
  addUnit(QStringLiteral("other-ws"), QStringLiteral("in_stock"), 0, 0, QStringLiteral("p-phone"), QStringLiteral("shop-b"));
  const ProductUnitStateCounts counts = repo().stateCountsForProduct(QStringLiteral("p-phone"), std::nullopt, std::nullopt);
  EXPECT_EQ(counts, (ProductUnitStateCounts{7, 3, 1, 2, 0, 0, 0}));
  EXPECT_EQ(counts.forState(QStringLiteral("draft")), 1);
  EXPECT_EQ(counts.forState(QStringLiteral("reserved")), 0);
  // The last argument does not select held units, since two of them exist and the count is still
  // zero. The units here were added with is_used at 0.
  EXPECT_EQ(repo().stateCountsForProduct(QStringLiteral("p-phone"), std::nullopt, true).all, 0);
}

TEST_F(ProductUnitQueriesTest, RegisterPagesReadTwentyFiveFromTheOffset) {
  for (int i = 0; i < 30; ++i) addUnit(QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("in_stock"), 1);
  addUnit(QStringLiteral("free"), QStringLiteral("in_stock"), 0);
  // Offset 25 into the 30 held units leaves five. The free unit is the newest of the 31, so if the
  // held filter were lost, the page would shift by one and start at d05.
  const auto page2 = repo().unitsForProductPage(QStringLiteral("p-phone"), std::nullopt, true, 25,
                                                QStringLiteral("in_stock"), std::nullopt);
  // Newest first: d29 ... d05 on page 1, then d04 ... d00.
  EXPECT_EQ(ids(page2), (QStringList{"d04", "d03", "d02", "d01", "d00"}));
  EXPECT_EQ(repo().unitsForProductPage(QStringLiteral("p-phone"), std::nullopt, std::nullopt, 0, std::nullopt,
                                       std::nullopt).size(), 25);
  // This query is not cut to a page: it returns the 30 held units and the free one, then 30 once
  // the free one is deleted.
  EXPECT_EQ(repo().inStockUnitsFor(QStringLiteral("p-phone")).size(), 31);
  repo().deleteLocal(QStringLiteral("free"));
  EXPECT_EQ(repo().inStockUnitsFor(QStringLiteral("p-phone")).size(), 30);
}

TEST_F(ProductUnitQueriesTest, UsedStockListsUsedUnitsWithTheirProducts) {
  addProduct(QStringLiteral("p-gone"), QStringLiteral("Archived model"), 1000, QStringLiteral("serialized"));
  // Archiving takes the product's name out of the result: the unit is still listed, but under its
  // own colour and storage, and with the status active.
  db().execute(QStringLiteral("UPDATE products SET status = 'archived' WHERE id = 'p-gone'"));
  addUnit(QStringLiteral("new"), QStringLiteral("in_stock"));
  addUnit(QStringLiteral("used-sold"), QStringLiteral("sold"), 0, 1);
  addUnit(QStringLiteral("used-held"), QStringLiteral("in_stock"), 1, 1);
  addUnit(QStringLiteral("used-orphan"), QStringLiteral("in_stock"), 0, 1, QStringLiteral("p-gone"));
  db().execute(QStringLiteral("UPDATE product_units SET color = ' Blue ', storage = '128GB' WHERE id = 'used-orphan'"));

  test::TempSecureStore secrets;
  // The container gets the fixture's own database, so the provider sees the rows inserted above.
  ProviderContainer container({overrideWithValue(appDatabaseProvider, database_), secrets.override()});
  const auto listed = [&](UsedStockFilter filter) {
    QStringList out;
    for (const UsedStockUnit &row : test::awaitTask(container.future(usedStockUnitsProvider(filter)))) {
      // Joins id, name, product status and listed mark into one string, so a single comparison
      // covers the joined product data and the row order.
      out.append(row.unit.id + QLatin1Char(':') + row.displayName().value_or(QStringLiteral("-")) + QLatin1Char(':') +
                 row.productStatus + (row.productListed ? QStringLiteral(":listed") : QString()));
    }
    return out;
  };
  EXPECT_TRUE(listed(UsedStockFilter::all).isEmpty());  // no active workspace
  test::activateWorkspace(container, Workspace{QStringLiteral("shop-a"), QStringLiteral("https://a.example")});
  // This list was already read while no workspace was active, so that result is dropped before the
  // same provider is read again.
  container.invalidate(usedStockUnitsProvider(UsedStockFilter::all));
  EXPECT_EQ(listed(UsedStockFilter::all), (QStringList{"used-orphan:Blue \u00B7 128GB:active:listed",
                                                       "used-held:Galaxy:active:listed", "used-sold:Galaxy:active:listed"}));
  EXPECT_EQ(listed(UsedStockFilter::draft), (QStringList{"used-held:Galaxy:active:listed"}));
  // A held unit counts as draft and not as in stock, although its status column says in_stock.
  EXPECT_EQ(listed(UsedStockFilter::inStock), (QStringList{"used-orphan:Blue \u00B7 128GB:active:listed"}));
  EXPECT_EQ(listed(UsedStockFilter::sold), (QStringList{"used-sold:Galaxy:active:listed"}));
}

// The steps go from the weakest source to the strongest and leave the earlier ones set, so each
// new value must win over those before it. The order is product name, the unit's variant label,
// the product's variant label, then colour and storage. Texts are trimmed, and a blank product
// name counts as missing.
TEST(UsedStockUnitDisplay, FallsBackFromNamesToColourAndStorage) {
  UsedStockUnit row;
  EXPECT_FALSE(row.displayName());
  row.unit.color = QStringLiteral(" Blue ");
  row.unit.storage = QStringLiteral("128GB");
  EXPECT_EQ(row.displayName(), QStringLiteral("Blue \u00B7 128GB"));
  row.productVariantLabel = QStringLiteral("8/128");
  EXPECT_EQ(row.displayName(), QStringLiteral("8/128"));
  row.unit.variantLabel = QStringLiteral(" Midnight ");
  EXPECT_EQ(row.displayName(), QStringLiteral("Midnight"));
  row.productName = QStringLiteral("  ");
  EXPECT_EQ(row.displayName(), QStringLiteral("Midnight"));
  row.productName = QStringLiteral("Galaxy A15");
  EXPECT_EQ(row.displayName(), QStringLiteral("Galaxy A15"));
  EXPECT_EQ(toString(UsedStockFilter::inStock), QStringLiteral("UsedStockFilter.inStock"));
  EXPECT_EQ(toString(StockBranchScope::unscoped()), QStringLiteral("StockBranchScope(unscoped)"));
  EXPECT_EQ(toString(StockBranchScope::forBranch(QStringLiteral("br-1"))), QStringLiteral("StockBranchScope(br-1)"));
}

// Batches of p-red add up across branches, 4 + 5 = 9. Products of the group without stock still
// appear with 0: p-blue has no batch, and the only unit of p-phone is held back. The group id is
// trimmed before the look-up.
TEST_F(ProductUnitQueriesTest, VariantGroupStockSumsBatchesOrCountsSellableUnits) {
  addProduct(QStringLiteral("p-red"), QStringLiteral("Shirt red"));
  addProduct(QStringLiteral("p-blue"), QStringLiteral("Shirt blue"));
  db().exec(QStringLiteral("UPDATE products SET variant_group_id = 'vg' WHERE id IN ('p-red', 'p-blue', 'p-phone');"));
  addBatch(QStringLiteral("b-1"), QStringLiteral("p-red"), QStringLiteral("R1"), 4, QStringLiteral("br-a"));
  addBatch(QStringLiteral("b-2"), QStringLiteral("p-red"), QStringLiteral("R2"), 5, QStringLiteral("br-b"));
  addUnit(QStringLiteral("held"), QStringLiteral("in_stock"), 1);
  const QHash<QString, qint64> stock = variantGroupStockByProduct(db(), QStringLiteral(" vg "), QStringLiteral("shop-a"));
  EXPECT_EQ(stock, (QHash<QString, qint64>{{"p-red", 9}, {"p-blue", 0}, {"p-phone", 0}}));
  // The counter is reset after the setup, so a zero shows that a blank group id returns before any
  // SQL runs.
  db().resetStatementCount();
  EXPECT_TRUE(variantGroupStockByProduct(db(), QStringLiteral("  "), QStringLiteral("shop-a")).isEmpty());
  EXPECT_EQ(db().statementCount(), 0);
}

}  // namespace tavro::product_unit_queries_test
