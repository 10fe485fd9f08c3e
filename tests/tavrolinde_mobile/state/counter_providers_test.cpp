/*
 * Runs the counter's providers against a till fixture with a real database: the pharmacist on
 * duty, the count of waiting outbox rows, and the product search with its unit and category parts.
 * Tests write rows through SQL or the fixture, set an input provider such as the search term, and
 * read the derived providers back. The outbox tests also compare the counter with the table and
 * with the label of the sidebar's sync row. State is shared through the one container of the
 * fixture, so a filter or term set earlier in a test stays in force until it is changed.
 */
#include "tavrolinde_mobile/src/state/counter_providers.h"

#include <gtest/gtest.h>

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/screens/shell/business_sidebar.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

namespace tavro::counter_providers_test {

// GoogleTest builds a new fixture object for every test, so each starts with its own till and rows
// do not leak between tests.
class CounterProvidersTest : public ::testing::Test {
 protected:
  // Serials are the stem plus a counter padded to three digits: stem "SNX" with a count of 3 gives
  // SNX000, SNX001 and SNX002. The unit ids are built from the stem too, so a second call in the
  // same test needs another stem.
  void addUnits(const QString &productId, const QString &serialStem, int count) {
    for (int i = 0; i < count; ++i) {
      till_.db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, serial_no, updated_at)"
                                        " VALUES ('shop-a', ?, ?, ?, '2025-01-01T00:00:00.000Z')"),
                         QStringLiteral("u-%1-%2").arg(serialStem).arg(i), productId,
                         QStringLiteral("%1%2").arg(serialStem).arg(i, 3, 10, QLatin1Char('0')));
    }
  }
  // An absent class is stored as NULL, which is what makes the category filter fall back to the
  // brand.
  void setCategory(const QString &id, const std::optional<QString> &klass, const QString &brand) {
    till_.db().execute(QStringLiteral("UPDATE products SET therapeutic_class = ?, brand = ? WHERE id = ?"),
                       klass, brand, id);
  }
  // Keeps the order of the search results, since one test is about which product comes first.
  QStringList resultIds() {
    QStringList ids;
    for (const Product &product : till_.container->read(productSearchResultsProvider)) ids.append(product.id);
    return ids;
  }

  test::TillFixture till_;
};

TEST_F(CounterProvidersTest, PharmacistGrades) {
  PosState &pos = *till_.container->read(posStateProvider);
  // The grade arrives as text and is accepted in lower case. Text that is no known grade, "D" or
  // empty below, is refused and must leave the session already set untouched.
  EXPECT_TRUE(pos.setPharmacist(QStringLiteral("Rina"), QStringLiteral("b"), QStringLiteral("pharmacist"),
                                QStringLiteral("usr-1")));
  EXPECT_EQ(till_.container->read(pharmacistSessionProvider)->grade, LicenseGrade::b);
  for (const QString &bad : {QStringLiteral("D"), QString()}) {
    EXPECT_FALSE(pos.setPharmacist(QStringLiteral("X"), bad, QStringLiteral("cashier"), QStringLiteral("usr-2")));
  }
  EXPECT_EQ(till_.container->read(pharmacistSessionProvider)->userId, "usr-1");  // unchanged
  pos.clearPharmacist();
  EXPECT_FALSE(till_.container->read(pharmacistSessionProvider));
}

TEST_F(CounterProvidersTest, TheOutboxCounterCountsTheWorkspacesPendingRows) {
  const std::shared_ptr<OutboxWriter> writer = till_.container->read(outboxWriterProvider);
  writer->enqueue(QStringLiteral("sale.create"), Json::object(), QStringLiteral("shop-a"));
  till_.container->notifier(outboxCounterProvider).refresh();
  EXPECT_EQ(till_.container->read(outboxCounterProvider), 1);
  // The queued row is still pending in the table. The count drops to 0 because it belongs to the
  // active workspace, and it follows the change without another refresh.
  till_.container->set(test::tillTestWorkspace, std::nullopt);
  EXPECT_EQ(till_.container->read(outboxCounterProvider), 0);
}

// Rows a repository stores in the outbox itself (a stock take's finalize) and a product's edit are counted
// as waiting the moment they are stored, as the writer's own rows are: the sync row does not read "Synced"
// while one of them waits to be sent.
TEST_F(CounterProvidersTest, AQueuedStockTakeFinalizeOrProductEditKeepsTheSyncRowFromSynced) {
  till_.addProductRow(QStringLiteral("p-a"), QStringLiteral("Napa 500"), 10);
  till_.addBatchRow(QStringLiteral("b-a"), QStringLiteral("p-a"), 40);
  ProviderContainer &container = *till_.container;
  // Counts straight from the table, bypassing the provider. Comparing the two shows whether a row
  // was stored without the counter being told.
  const auto pendingInOutbox = [&] {
    return till_.db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE workspace_id = 'shop-a' AND "
                                              "status = 'pending'"))->at(0).asInt();
  };
  // The other inputs are fixed to a finished first pull, so the label depends on the counter
  // alone: 0 reads "Synced" and 1 reads "1 pending".
  const auto rowSays = [&] {
    TenantCatalogFirstPull pulled;
    pulled.phase = TenantCatalogFirstPull::Phase::complete;
    return syncStatusLook(false, 0, pulled, false, container.read(outboxCounterProvider)).label;
  };
  // Everything before the step the test watches has reached the server.
  const auto allSent = [&] {
    // Updating the table directly does not notify the counter, hence the refresh. The check on the
    // label then proves the starting point, so a later "1 pending" comes from the watched step.
    till_.db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
    container.notifier(outboxCounterProvider).refresh();
    ASSERT_EQ(rowSays(), QStringLiteral("Synced"));
  };

  const std::shared_ptr<StockTakeActionsController> takes = container.read(stockTakeActionsControllerProvider);
  const StockTakeResult<StockTake> made = test::awaitTask(takes->create(std::nullopt));
  ASSERT_TRUE(made.isOk());
  allSent();
  // Creating the take and counting a batch are setup. Clearing the outbox after both leaves the
  // finalize as the source of the single pending row expected below.
  ASSERT_TRUE(test::awaitTask(takes->updateCount(QStringLiteral("b-a"), 38, made.value().localId)).isOk());
  allSent();
  ASSERT_TRUE(test::awaitTask(takes->finalize(made.value().localId, QStringLiteral("9876"))).isOk());
  EXPECT_EQ(pendingInOutbox(), 1);
  // No refresh is called between the finalize and this read: the count has to be current because
  // storing the row updated it. The product edit below is held to the same rule.
  EXPECT_EQ(container.read(outboxCounterProvider), 1);
  EXPECT_EQ(rowSays(), QStringLiteral("1 pending"));

  allSent();
  ProductFields fields;
  fields.name = QStringLiteral("Napa 500 mg");
  ASSERT_TRUE(container.read(productActionsControllerProvider)->update(QStringLiteral("p-a"), fields).isOk());
  EXPECT_EQ(pendingInOutbox(), 1);
  EXPECT_EQ(rowSays(), QStringLiteral("1 pending"));
}

TEST_F(CounterProvidersTest, AUnitMatchPutsItsProductFirstAndOnce) {
  till_.addProductRow(QStringLiteral("p-a"), QStringLiteral("Galaxy A15"), 1);
  till_.addProductRow(QStringLiteral("p-b"), QStringLiteral("Galaxy Buds 25"), 1);
  // Gives p-b a unit with serial GALAXY000. The term "galaxy" now matches p-b twice, by name and
  // by serial, and p-a by name, so p-b must move ahead of the product added before it and still be
  // listed once.
  addUnits(QStringLiteral("p-b"), QStringLiteral("GALAXY"), 1);
  till_.container->set(productSearchTermProvider, QStringLiteral("galaxy"));
  EXPECT_EQ(resultIds(), (QStringList{QStringLiteral("p-b"), QStringLiteral("p-a")}));
  // A single matching unit leaves nothing to choose between, so the ambiguity count is 0 and not
  // 1.
  EXPECT_EQ(till_.container->read(posUnitSearchAmbiguityProvider), 0);
  EXPECT_FALSE(till_.container->read(posUnitSearchTruncatedProvider));
}

TEST_F(CounterProvidersTest, AmbiguityAndTruncationOfTheUnitSearch) {
  till_.addProductRow(QStringLiteral("p-a"), QStringLiteral("Phone"), 1);
  addUnits(QStringLiteral("p-a"), QStringLiteral("SNX"), 3);
  // These run from SNY000 to SNY019, so all 20 match "SNY0" and exceed what the search returns,
  // while the three SNX units fit and are reported as an ambiguity of 3.
  addUnits(QStringLiteral("p-a"), QStringLiteral("SNY"), 20);
  till_.container->set(productSearchTermProvider, QStringLiteral("SNX0"));
  EXPECT_EQ(till_.container->read(posUnitSearchAmbiguityProvider), 3);
  EXPECT_FALSE(till_.container->read(posUnitSearchTruncatedProvider));
  till_.container->set(productSearchTermProvider, QStringLiteral("SNY0"));
  EXPECT_TRUE(till_.container->read(posUnitSearchTruncatedProvider));
  till_.container->set(productSearchTermProvider, QStringLiteral("abc"));  // not shaped like a serial
  EXPECT_TRUE(till_.container->read(posUnitSearchProvider).isEmpty());
}

TEST_F(CounterProvidersTest, TheCategoryFilterMatchesClassElseBrandExactly) {
  till_.addProductRow(QStringLiteral("p-1"), QStringLiteral("Napa tab"), 10);
  till_.addProductRow(QStringLiteral("p-2"), QStringLiteral("Napa extra"), 10);
  till_.addProductRow(QStringLiteral("p-3"), QStringLiteral("Napa syrup"), 10);
  setCategory(QStringLiteral("p-1"), QStringLiteral("Analgesic"), QStringLiteral("Beximco"));
  setCategory(QStringLiteral("p-2"), std::nullopt, QStringLiteral("Analgesic"));
  // "Analgesics Ltd" begins with the category's name. It would slip through a prefix or substring
  // match, so it shows that the comparison is on the whole text.
  setCategory(QStringLiteral("p-3"), std::nullopt, QStringLiteral("Analgesics Ltd"));
  till_.container->set(productSearchTermProvider, QStringLiteral("napa"));
  EXPECT_EQ(resultIds().size(), 3);
  till_.container->set(posCategoryFilterProvider, QStringLiteral("Analgesic"));
  QStringList ids = resultIds();
  // Sorted because this check is about which products pass the filter, not about their order.
  ids.sort();
  EXPECT_EQ(ids, (QStringList{QStringLiteral("p-1"), QStringLiteral("p-2")}));
  // Stock comes from batches: p-1 gets one with 5 units while p-2 has none. With the category
  // filter still set, the in-stock switch therefore leaves p-1 alone.
  till_.addBatchRow(QStringLiteral("b-1"), QStringLiteral("p-1"), 5);
  till_.container->set(posInStockOnlyProvider, true);
  EXPECT_EQ(resultIds(), QStringList{QStringLiteral("p-1")});
  EXPECT_EQ(till_.container->read(productSearchInStockProvider), QSet<QString>{QStringLiteral("p-1")});
}

}  // namespace tavro::counter_providers_test
