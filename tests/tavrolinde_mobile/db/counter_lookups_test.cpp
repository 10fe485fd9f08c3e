/*
 * Runs the counter's read queries against a temporary SQLite database and compares the results
 * with hand-worked answers. Rows go in through raw SQL helpers, so a test can set up states such
 * as recalled, expired, archived or other-branch stock column by column. The lookup object is
 * built anew for each call from the shared database and the fake clock, so a changed row or a
 * moved clock shows in the next lookup. Most tests add near misses that would win or slip in if
 * one filter or sort key were dropped. The closing test reaches the same lookups through the
 * provider container, where database readiness and the current branch decide what is built.
 */
#include "tavrolinde_mobile/src/db/counter_lookups.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>
#include <memory>
#include <optional>
#include <utility>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"

namespace tavro::counter_lookups_test {

using CounterColumns = QList<std::pair<QString, SqlValue>>;

// Inserts one row; `extra` replaces base columns of the same name and adds the others.
void insertCounterRow(SqliteDatabase &db, const QString &table, CounterColumns base, const CounterColumns &extra) {
  // Extras are applied in list order, and a name appended by one entry is found by the next, so
  // the last value given for a name wins. As long as `base` has no repeats, the INSERT names no
  // column twice, which SQL would not treat as an override.
  for (const auto &[name, value] : extra) {
    bool replaced = false;
    for (auto &column : base) {
      if (column.first == name) {
        column.second = value;
        replaced = true;
      }
    }
    if (!replaced) base.append({name, value});
  }
  // Names and values are collected in one pass so that the n-th placeholder belongs to the n-th
  // column. The values are bound, while the table and column names become part of the SQL text and
  // must therefore be plain identifiers.
  QStringList names;
  QList<SqlValue> values;
  for (const auto &[name, value] : base) {
    names.append(name);
    values.append(value);
  }
  executeWithArgs(db,
                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, names.join(QStringLiteral(", ")), sqlPlaceholders(values.size())),
                  values);
}

// Keeps order and repeats, so comparing the result checks sorting and duplicates as well as
// membership.
QStringList counterIdsOf(const QList<Product> &products) {
  QStringList ids;
  for (const Product &p : products) ids.append(p.id);
  return ids;
}

QStringList counterBatchIdsOf(const QList<Batch> &batches) {
  QStringList ids;
  for (const Batch &b : batches) ids.append(b.id);
  return ids;
}

// GoogleTest builds a new fixture object for each test, so rows, clock changes and statement
// counts do not carry over from one test to the next.
class CounterLookupsTest : public ::testing::Test {
 protected:
  // The fake clock starts at 2025-01-01T00:00:00Z, 06:00 in Dhaka: today is "2025-01-01".
  CounterLookupsTest() {
    database_ = dir_.open(clock_);
  }

  SqliteDatabase &db() { return database_->connection(); }
  // A new object per call, with all branches visible unless a scope is passed. Tests can therefore
  // compare a scoped and an unscoped view of the same rows side by side.
  CounterLookups lookups(const StockBranchScope &scope = StockBranchScope::unscoped()) {
    return CounterLookups(database_, scope, clock_);
  }

  // Status, selling unit and catalogue flag are left to the table's defaults. The tests count on
  // such a row being a live product of the shop that is sold by the piece.
  void addProduct(const QString &id, const QString &name, const CounterColumns &extra = {}) {
    insertCounterRow(db(), QStringLiteral("products"),
                     {{"id", id},
                      {"sku", QStringLiteral("SKU-") + id},
                      {"name", name},
                      {"mrp_minor", 1000},
                      {"selling_price_minor", 900},
                      {"updated_at", "2025-01-01T00:00:00.000Z"}},
                     extra);
  }
  // The SKU is passed in because `addProduct` would otherwise store "SKU-" plus the id, which no
  // PLU test looks up. `extra` is appended after the defaults here, so it can still override them,
  // for example with another status.
  void addWeighed(const QString &id, const QString &sku, const CounterColumns &extra = {}) {
    CounterColumns columns{{"sku", sku}, {"sold_by", "weight"}, {"price_per_uom_minor", 8000}, {"weight_uom", "kg"}};
    columns.append(extra);
    addProduct(id, QStringLiteral("Weighed ") + id, columns);
  }
  // The batch has ten units, no flags and no branch unless `extra` says otherwise. Without a
  // `branch_id` it counts as unattributed stock, which is visible to branch-scoped lookups too.
  void addBatch(const QString &id, const QString &productId, const QString &expiry, const CounterColumns &extra = {}) {
    insertCounterRow(db(), QStringLiteral("batches"),
                     {{"id", id},
                      {"product_id", productId},
                      {"batch_no", QStringLiteral("BN-") + id},
                      {"expiry_date", expiry},
                      {"stock_qty", 10},
                      {"updated_at", "2025-01-01T00:00:00.000Z"}},
                     extra);
  }

  // Members are destroyed in reverse order, so the fixture lets go of the database before the
  // clock it was opened with and the directory holder go away. Keep `database_` last.
  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

// --- default batch -----------------------------------------------------------------------------------------

TEST_F(CounterLookupsTest, DefaultBatchSkipsExpiredThenRecalledThenSampleAndEmpty) {
  addProduct("p1", "Napa");
  // Inserted out of expiry order: the choice must follow expiry, not insertion.
  addBatch("b-good", "p1", "2025-05-01");
  addBatch("b-later", "p1", "2025-09-01");
  // These four batches all expire before "b-good", so dropping any one of the filters on expiry,
  // recall, sample or stock would make another batch the answer. "b-later" covers the other side:
  // a sellable batch that must lose on expiry.
  addBatch("b-expired", "p1", "2024-12-31");
  addBatch("b-recalled", "p1", "2025-02-01", {{"is_recalled", 1}});
  addBatch("b-sample", "p1", "2025-03-01", {{"is_sample", 1}});
  addBatch("b-empty", "p1", "2025-04-01", {{"stock_qty", 0}});

  const std::optional<Batch> batch = lookups().pickDefaultBatch(QStringLiteral("p1"));
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->id, "b-good");
  EXPECT_EQ(batch->batchNo, "BN-b-good");
  EXPECT_EQ(batch->stockQty, 10);
  // The stored date is read as midnight UTC of that day, although whether a batch has expired is
  // judged by the Dhaka calendar.
  EXPECT_EQ(batch->expiryDate, QDateTime(QDate(2025, 5, 1), QTime(0, 0), Qt::UTC));

  // With both sellable batches emptied, only the rejected ones remain. The lookup must then give
  // no batch instead of settling for an expired or recalled one, and an unknown product gives the
  // same empty result.
  db().execute(QStringLiteral("UPDATE batches SET stock_qty = 0 WHERE id IN ('b-good', 'b-later')"));
  EXPECT_FALSE(lookups().pickDefaultBatch(QStringLiteral("p1")));
  EXPECT_FALSE(lookups().pickDefaultBatch(QStringLiteral("no-such-product")));
}

TEST_F(CounterLookupsTest, DefaultBatchStaysSellableThroughItsWholeDhakaExpiryDay) {
  addProduct("p1", "Napa");
  // Both batches are in stock and differ by one day, so the clock alone decides which one is
  // picked.
  addBatch("b-today", "p1", "2025-01-01");
  addBatch("b-next", "p1", "2025-01-02");

  // 23:59:59 in Dhaka on the expiry day.
  clock_.setNow(QDateTime(QDate(2025, 1, 1), QTime(17, 59, 59), Qt::UTC));
  EXPECT_EQ(lookups().pickDefaultBatch(QStringLiteral("p1"))->id, "b-today");
  // Midnight in Dhaka: the day is over.
  clock_.setNow(QDateTime(QDate(2025, 1, 1), QTime(18, 0), Qt::UTC));
  // At 18:00 UTC the UTC date is still 2025-01-01, so a day taken from UTC would keep "b-today".
  // Six hours ahead, Dhaka is at 2025-01-02, which is also the expiry day of "b-next", and that
  // batch is still sellable.
  EXPECT_EQ(lookups().pickDefaultBatch(QStringLiteral("p1"))->id, "b-next");
}

TEST_F(CounterLookupsTest, DefaultBatchNoExpiryFlagWinsOverAPastDate) {
  addProduct("p1", "Stethoscope");
  // The unflagged 2019 batch shows that a past date still disqualifies. The 2020 batch is just as
  // far behind the clock, yet its flag lets it through, and it is taken ahead of the batch dated
  // 2026.
  addBatch("b-old-expired", "p1", "2019-01-01");
  addBatch("b-no-expiry", "p1", "2020-01-01", {{"is_no_expiry", 1}});
  addBatch("b-dated", "p1", "2026-01-01");

  const std::optional<Batch> batch = lookups().pickDefaultBatch(QStringLiteral("p1"));
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->id, "b-no-expiry");
  EXPECT_TRUE(batch->isNoExpiry);
}

TEST_F(CounterLookupsTest, DefaultBatchOfABranchIgnoresOtherBranchesButTakesUnattributedStock) {
  addProduct("p1", "Napa");
  // A lookup for "brn_a" may use the second and third batch and picks by expiry between them:
  // 2025-03-01 comes before 2025-04-01, so unattributed stock goes first. The branch's own stock
  // has no priority.
  addBatch("b-other-branch", "p1", "2025-02-01", {{"branch_id", "brn_b"}});
  addBatch("b-unattributed", "p1", "2025-03-01");
  addBatch("b-own-branch", "p1", "2025-04-01", {{"branch_id", "brn_a"}});

  EXPECT_EQ(lookups(StockBranchScope::forBranch(QStringLiteral("brn_a"))).pickDefaultBatch(QStringLiteral("p1"))->id,
            "b-unattributed");
  db().execute(QStringLiteral("UPDATE batches SET stock_qty = 0 WHERE id = 'b-unattributed'"));
  EXPECT_EQ(lookups(StockBranchScope::forBranch(QStringLiteral("brn_a"))).pickDefaultBatch(QStringLiteral("p1"))->id,
            "b-own-branch");
  // Without a scope the batch of "brn_b" is a candidate too, and it has the earliest date,
  // 2025-02-01.
  EXPECT_EQ(lookups().pickDefaultBatch(QStringLiteral("p1"))->id, "b-other-branch");
}

// --- weighed product by PLU --------------------------------------------------------------------------------

TEST_F(CounterLookupsTest, PluMatchesTheCodeAsScannedBeforeItsShortForm) {
  // A scan of "000123" can mean either product: the first by its exact SKU, the second once the
  // leading zeros are gone. The exact code must win, and the short form is a fallback for when the
  // exact one finds nothing.
  addWeighed("w-long", "000123");
  addWeighed("w-short", "123");
  EXPECT_EQ(lookups().findWeightProductByPlu(QStringLiteral("000123"))->id, "w-long");

  db().execute(QStringLiteral("DELETE FROM products WHERE id = 'w-long'"));
  EXPECT_EQ(lookups().findWeightProductByPlu(QStringLiteral("000123"))->id, "w-short");
  // The barcode counts as much as the SKU; volume counts as much as weight.
  addProduct("v-milk", "Loose milk", {{"sold_by", "volume"}, {"barcode", "456"}});
  EXPECT_EQ(lookups().findWeightProductByPlu(QStringLiteral("000456"))->id, "v-milk");
  // Neither "000999" nor its short form "999" is stored, so both steps miss and the result is
  // empty.
  EXPECT_FALSE(lookups().findWeightProductByPlu(QStringLiteral("000999")));
}

TEST_F(CounterLookupsTest, PluSharedByTwoMeasureProductsIsAmbiguousEvenWithAUniqueShortForm) {
  // "w-a" holds the code as its SKU and "w-b" as its barcode, so the exact step has two hits. The
  // lookup must stop there with no answer; going on to "777" would find "w-short", a third product
  // that does not carry the scanned code.
  addWeighed("w-a", "000777");
  addProduct("w-b", "Sugar", {{"sold_by", "volume"}, {"barcode", "000777"}});
  addWeighed("w-short", "777");
  EXPECT_FALSE(lookups().findWeightProductByPlu(QStringLiteral("000777")));
  // The short form alone is unambiguous.
  EXPECT_EQ(lookups().findWeightProductByPlu(QStringLiteral("777"))->id, "w-short");
}

TEST_F(CounterLookupsTest, PluNeverFindsPieceGoodsOrArchivedProducts) {
  // The two rows cover both steps of the search: "each" matches the scanned code exactly but is
  // sold by the piece, and "archived" matches the short form "321" but is no longer live.
  addProduct("each", "Soap", {{"sku", "000321"}});
  addWeighed("archived", "321", {{"status", "archived"}});
  EXPECT_FALSE(lookups().findWeightProductByPlu(QStringLiteral("000321")));
  // Neither do they make a code ambiguous.
  addWeighed("w-real", "000321", {{"barcode", "x"}});
  // "each" still has the same SKU. Piece goods must be filtered out before the hits are counted,
  // or this scan would look ambiguous.
  EXPECT_EQ(lookups().findWeightProductByPlu(QStringLiteral("000321"))->id, "w-real");
}

// --- categories --------------------------------------------------------------------------------------------

TEST_F(CounterLookupsTest, CategoriesTakeTheClassElseTheBrandOfOwnLiveProductsInCaselessOrder) {
  // The class hides the brand, so "Beximco" with a capital never shows up; the lower-case
  // "beximco" comes from "p3", which has no class. An empty class counts as missing, which is why
  // "p2" falls back to "Square", and "p7" with both fields empty adds nothing.
  addProduct("p1", "A", {{"therapeutic_class", "analgesic"}, {"brand", "Beximco"}});
  addProduct("p2", "B", {{"therapeutic_class", ""}, {"brand", "Square"}});
  addProduct("p3", "C", {{"brand", "beximco"}});
  addProduct("p4", "D");  // neither: no category
  addProduct("p5", "E", {{"therapeutic_class", "Antibiotic"}});
  addProduct("p6", "F", {{"therapeutic_class", "analgesic"}});  // repeated value once
  addProduct("p7", "G", {{"therapeutic_class", ""}, {"brand", ""}});
  addProduct("cat_1", "H", {{"therapeutic_class", "Antiviral"}, {"is_catalog_ref", 1}});
  addProduct("p8", "I", {{"therapeutic_class", "Antacid"}, {"status", "archived"}});

  // Plain byte order would put the capitals first, giving "Antibiotic", "Square", "analgesic",
  // "beximco". "Antiviral" and "Antacid" are absent because one belongs to a catalogue reference
  // and the other to an archived product.
  EXPECT_EQ(lookups().distinctCategories(), (QStringList{"analgesic", "Antibiotic", "beximco", "Square"}));
}

TEST_F(CounterLookupsTest, CategoriesStopAtTwoHundred) {
  // One transaction around all the inserts spares a commit for each row, as in the other bulk
  // fills below.
  db().transaction([&] {
    // The numbers are padded to three digits so that text order equals number order. Unpadded,
    // "class 10" would sort before "class 2" and the last entry kept would not be number 199.
    for (int i = 0; i < 205; ++i) {
      addProduct(QStringLiteral("p%1").arg(i), QStringLiteral("P"),
                 {{"therapeutic_class", QStringLiteral("class %1").arg(i, 3, 10, QLatin1Char('0'))}});
    }
  });
  const QStringList categories = lookups().distinctCategories();
  ASSERT_EQ(categories.size(), 200);
  EXPECT_EQ(categories.first(), "class 000");
  EXPECT_EQ(categories.last(), "class 199");
}

// --- quick keys --------------------------------------------------------------------------------------------

TEST_F(CounterLookupsTest, QuickKeysFollowTheIdsFirstThirtyWithoutGapsAndWithRepeats) {
  QStringList ids;
  db().transaction([&] {
    for (int i = 0; i < 40; ++i) {
      const QString id = QStringLiteral("q%1").arg(i, 2, 10, QLatin1Char('0'));
      // "q03" is the one archived product. It sits behind the first thirty ids here and is needed
      // for the mixed list further down.
      addProduct(id, QStringLiteral("Quick ") + id, i == 3 ? CounterColumns{{"status", "archived"}} : CounterColumns{});
      ids.prepend(id);  // newest first: the order must be the ids', not the table's
    }
  });
  const QList<Product> products = lookups().loadQuickKeyProducts(ids);
  // Ids 39 … 10 are the first thirty; none of them is archived.
  ASSERT_EQ(products.size(), 30);
  EXPECT_EQ(products.first().id, "q39");
  EXPECT_EQ(products.last().id, "q10");

  // Five ids give three products: "missing" is unknown and "q03" is archived, and both drop out
  // without leaving a gap. "q05" is asked for twice and comes back twice, so the result has to be
  // built by walking the ids, since a plain IN query returns a row once.
  const QStringList mixed{"q05", "missing", "q03", "q05", "q01"};
  EXPECT_EQ(counterIdsOf(lookups().loadQuickKeyProducts(mixed)), (QStringList{"q05", "q05", "q01"}));
}

TEST_F(CounterLookupsTest, QuickKeysWithoutIdsAreTheMeasureGoodsByCaselessName) {
  // An empty id list switches to a different query. "Aaa soap" would lead the list if piece goods
  // were let in, and "Apricot" would come second if archived goods were. Byte order would put
  // "Cooking oil" before "banana".
  addProduct("w-b", "banana", {{"sold_by", "weight"}});
  addProduct("w-a", "Apple", {{"sold_by", "weight"}});
  addProduct("v-c", "Cooking oil", {{"sold_by", "volume"}});
  addProduct("each", "Aaa soap");
  addProduct("w-gone", "Apricot", {{"sold_by", "weight"}, {"status", "archived"}});
  EXPECT_EQ(counterIdsOf(lookups().loadQuickKeyProducts({})), (QStringList{"w-a", "w-b", "v-c"}));

  // Together with the three live ones above this makes 64 measure goods, so the limit of 60 takes
  // effect. It is separate from the limit of thirty for given ids.
  db().transaction([&] {
    for (int i = 0; i < 61; ++i)
      addProduct(QStringLiteral("w%1").arg(i), QStringLiteral("Zed"), {{"sold_by", "weight"}});
  });
  EXPECT_EQ(lookups().loadQuickKeyProducts({}).size(), 60);
}

// --- alternatives ------------------------------------------------------------------------------------------

class CounterAlternativesTest : public CounterLookupsTest {
 protected:
  // A positive stock becomes one batch that expires in 2026, well after the fake today. With zero
  // there is no batch at all, which leaves a test free to add its own without an extra one
  // disturbing the sum.
  void addGeneric(const QString &id, const QString &generic, const QString &strength, qint64 stock,
                  const CounterColumns &extra = {}) {
    CounterColumns columns{{"generic_name", generic}, {"strength", strength}};
    columns.append(extra);
    addProduct(id, QStringLiteral("Brand ") + id, columns);
    if (stock > 0) addBatch(QStringLiteral("b-") + id, id, "2026-01-01", {{"stock_qty", stock}});
  }
  // Cuts each alternative down to its id and stock, so that one comparison checks order, selection
  // and quantities together.
  static QList<std::pair<QString, qint64>> ranked(const QList<ProductAlternative> &alternatives) {
    QList<std::pair<QString, qint64>> result;
    for (const ProductAlternative &a : alternatives) result.append({a.product.id, a.stockOnHand});
    return result;
  }
};

TEST_F(CounterAlternativesTest, SameStrengthFirstThenMoreStockAtMostFive) {
  // Spaces around the text and letter case must not matter: " 500 MG " equals "500 mg", and "
  // PARACETAMOL " is the same generic.
  addGeneric("asked", "Paracetamol", " 500 MG ", 0);
  addGeneric("s500-small", "paracetamol", "500 mg", 5);
  addGeneric("s500-big", " PARACETAMOL ", "500 mg", 50);
  addGeneric("s650-huge", "Paracetamol", "650 mg", 500);
  addGeneric("s120", "Paracetamol", "120 mg", 20);
  addGeneric("s1000", "Paracetamol", "1000 mg", 30);
  addGeneric("s250", "Paracetamol", "250 mg", 1);
  addGeneric("other-generic", "Ibuprofen", "500 mg", 999);

  const QList<ProductAlternative> alternatives = lookups().alternativesFor(QStringLiteral("asked"));
  using Ranked = QList<std::pair<QString, qint64>>;
  // Strength ranks before stock, so "s500-small" with 5 units stands ahead of "s650-huge" with
  // 500. "s250" would be sixth and is cut off, and "other-generic" stays out in spite of its 999
  // units.
  EXPECT_EQ(ranked(alternatives),
            (Ranked{{"s500-big", 50}, {"s500-small", 5}, {"s650-huge", 500}, {"s1000", 30}, {"s120", 20}}));
  ASSERT_EQ(alternatives.size(), 5);
  EXPECT_TRUE(alternatives[0].sameStrength);
  EXPECT_TRUE(alternatives[1].sameStrength);
  EXPECT_FALSE(alternatives[2].sameStrength);
  EXPECT_EQ(alternatives[0].product.name, "Brand s500-big");
}

TEST_F(CounterAlternativesTest, AGenericWithDozensOfBrandsStillOffersTheBestStocked) {
  // A common generic carries many brands; the five offered are the best of all of them, not of the first few
  // by id.
  addGeneric("asked", "Paracetamol", "500 mg", 0);
  db().transaction([&] {
    // The ids "a00" to "a39" sort before the three "z-" ids, and their stock is 1, 2 or 3. If the
    // rows were limited before ranking, the best three of the 43 candidates could be lost.
    for (int i = 0; i < 40; ++i) addGeneric(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0')), "Paracetamol", "120 mg", 1 + i % 3);
  });
  addGeneric("z-other-big", "Paracetamol", "650 mg", 900);
  addGeneric("z-same-small", "Paracetamol", "500 MG", 2);
  addGeneric("z-same-big", "Paracetamol", "500 mg", 70);

  using Ranked = QList<std::pair<QString, qint64>>;
  const Ranked top = ranked(lookups().alternativesFor(QStringLiteral("asked")));
  ASSERT_EQ(top.size(), 5);
  EXPECT_EQ(top.mid(0, 3), (Ranked{{"z-same-big", 70}, {"z-same-small", 2}, {"z-other-big", 900}}));
  // Thirteen of the forty brands have 3 units (i = 2, 5, … 38), so which two of them fill the last
  // places is left open and just their stock is checked.
  EXPECT_EQ(top[3].second, 3);
  EXPECT_EQ(top[4].second, 3);
}

TEST_F(CounterAlternativesTest, StockOnHandCountsOnlySellableBatchesAndNeedsSomeToQualify) {
  // The asked product has 10 sellable units of the right strength itself. Its absence from the
  // result shows that a product is not offered as its own alternative.
  addGeneric("asked", "Cetirizine", "10 mg", 10);
  addGeneric("mixed", "Cetirizine", "10 mg", 0);
  addBatch("m-ok-1", "mixed", "2025-06-01", {{"stock_qty", 4}});
  addBatch("m-ok-today", "mixed", "2025-01-01", {{"stock_qty", 3}});
  addBatch("m-expired", "mixed", "2024-12-31", {{"stock_qty", 100}});
  addBatch("m-recalled", "mixed", "2025-06-01", {{"stock_qty", 100}, {"is_recalled", 1}});
  addBatch("m-sample", "mixed", "2025-06-01", {{"stock_qty", 100}, {"is_sample", 1}});
  // A negative quantity is skipped, not netted off. The expected sum is 4 + 3 = 7; with the -7
  // included it would be 0, and "mixed" would drop out of the list.
  addBatch("m-negative", "mixed", "2025-06-01", {{"stock_qty", -7}});
  // Products that only have unsellable batches, or are not active, are never offered.
  addGeneric("only-expired", "Cetirizine", "10 mg", 0);
  addBatch("oe", "only-expired", "2024-06-01", {{"stock_qty", 9}});
  addGeneric("only-recalled", "Cetirizine", "10 mg", 0);
  addBatch("or", "only-recalled", "2026-06-01", {{"stock_qty", 9}, {"is_recalled", 1}});
  addGeneric("only-sample", "Cetirizine", "10 mg", 0);
  addBatch("os", "only-sample", "2026-06-01", {{"stock_qty", 9}, {"is_sample", 1}});
  addGeneric("only-empty", "Cetirizine", "10 mg", 0);
  addBatch("oz", "only-empty", "2026-06-01", {{"stock_qty", 0}});
  addGeneric("draft", "Cetirizine", "10 mg", 9, {{"status", "draft"}});
  addGeneric("archived", "Cetirizine", "10 mg", 9, {{"status", "archived"}});

  using Ranked = QList<std::pair<QString, qint64>>;
  EXPECT_EQ(ranked(lookups().alternativesFor(QStringLiteral("asked"))), (Ranked{{"mixed", 7}}));
}

TEST_F(CounterAlternativesTest, ANoExpiryBatchCountsAsSellableStock) {
  // Both strengths are empty and so equal as text. Comparing them is not enough: the asked product
  // must actually have a strength before anything can share it.
  addGeneric("asked", "Bandage", "", 0);
  addGeneric("no-expiry", "Bandage", "", 0);
  addBatch("ne", "no-expiry", "2020-01-01", {{"stock_qty", 12}, {"is_no_expiry", 1}});
  const QList<ProductAlternative> alternatives = lookups().alternativesFor(QStringLiteral("asked"));
  ASSERT_EQ(alternatives.size(), 1);
  EXPECT_EQ(alternatives[0].stockOnHand, 12);
  // No strength on the asked product: nothing counts as the same strength.
  EXPECT_FALSE(alternatives[0].sameStrength);
}

TEST_F(CounterAlternativesTest, EmptyForAnUnknownProductOrOneWithoutGenericName) {
  // These two names are nothing but spaces and equal each other, and both products have stock.
  // They would be offered for one another if a blank generic were matched like a real one.
  addGeneric("blank-generic", "   ", "10 mg", 5);
  addGeneric("other-blank", "   ", "10 mg", 5);
  addProduct("no-generic", "Plain");
  EXPECT_TRUE(lookups().alternativesFor(QStringLiteral("blank-generic")).isEmpty());
  EXPECT_TRUE(lookups().alternativesFor(QStringLiteral("no-generic")).isEmpty());
  // An unknown id gives an empty list, the same as a product without a generic name; it is not an
  // error.
  EXPECT_TRUE(lookups().alternativesFor(QStringLiteral("missing")).isEmpty());
}

TEST_F(CounterAlternativesTest, AnArchivedProductStillGetsItsStandIns) {
  // The status filter applies to the candidates and not to the product asked about, so a
  // discontinued item can still lead to its replacement.
  addGeneric("asked", "Omeprazole", "20 mg", 0, {{"status", "archived"}});
  addGeneric("live", "Omeprazole", "20 mg", 8);
  EXPECT_EQ(lookups().alternativesFor(QStringLiteral("asked")).size(), 1);
}

TEST_F(CounterAlternativesTest, BranchScopeCountsOwnAndUnattributedBatchesOnly) {
  addGeneric("asked", "Metformin", "500 mg", 0);
  addGeneric("alt", "Metformin", "500 mg", 0);
  // For "brn_a" the sum is 2 of its own plus 3 unattributed, 5 in all. "elsewhere" has stock in
  // "brn_b" alone, so it comes to nothing there and is left out. Unscoped, the 40 count as well: 2
  // + 3 + 40 = 45.
  addBatch("own", "alt", "2026-01-01", {{"stock_qty", 2}, {"branch_id", "brn_a"}});
  addBatch("none", "alt", "2026-01-01", {{"stock_qty", 3}});
  addBatch("other", "alt", "2026-01-01", {{"stock_qty", 40}, {"branch_id", "brn_b"}});
  addGeneric("elsewhere", "Metformin", "500 mg", 0);
  addBatch("far", "elsewhere", "2026-01-01", {{"stock_qty", 9}, {"branch_id", "brn_b"}});

  using Ranked = QList<std::pair<QString, qint64>>;
  EXPECT_EQ(
      ranked(lookups(StockBranchScope::forBranch(QStringLiteral("brn_a"))).alternativesFor(QStringLiteral("asked"))),
      (Ranked{{"alt", 5}}));
  EXPECT_EQ(ranked(lookups().alternativesFor(QStringLiteral("asked"))), (Ranked{{"alt", 45}, {"elsewhere", 9}}));
}

// --- variant siblings --------------------------------------------------------------------------------------

TEST_F(CounterLookupsTest, SiblingsAreTheLiveMembersOfTheGroupByCaselessNameThenId) {
  // Ignoring case, "black" comes before "Blue". In byte order the small "p" of "iphone" would push
  // "v1" to the end. The two Pink products share a name and are inserted with "v2b" first, so the
  // id has to settle their order.
  addProduct("v3", "iPhone 15 Blue", {{"variant_group_id", "grp-1"}});
  addProduct("v1", "iphone 15 black", {{"variant_group_id", "grp-1"}});
  addProduct("v2b", "iPhone 15 Pink", {{"variant_group_id", "grp-1"}});
  addProduct("v2a", "iPhone 15 Pink", {{"variant_group_id", "grp-1"}});
  addProduct("v-old", "iPhone 15 Green", {{"variant_group_id", "grp-1"}, {"status", "archived"}});
  addProduct("other", "Galaxy", {{"variant_group_id", "grp-2"}});

  EXPECT_EQ(counterIdsOf(lookups().siblingsInVariantGroup(QStringLiteral("grp-1"))),
            (QStringList{"v1", "v3", "v2a", "v2b"}));
  // A blank or null group id means no group, and the answer is an empty list.
  EXPECT_TRUE(lookups().siblingsInVariantGroup(QStringLiteral("  ")).isEmpty());
  EXPECT_TRUE(lookups().siblingsInVariantGroup(QString()).isEmpty());
}

TEST_F(CounterLookupsTest, SiblingsStopAtSixty) {
  db().transaction([&] {
    for (int i = 0; i < 65; ++i) {
      // All names are equal, so the order rests on the padded ids alone, and the sixty kept of the
      // 65 must be "v00" to "v59".
      addProduct(QStringLiteral("v%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Same"),
                 {{"variant_group_id", "grp"}});
    }
  });
  const QList<Product> siblings = lookups().siblingsInVariantGroup(QStringLiteral("grp"));
  ASSERT_EQ(siblings.size(), 60);
  EXPECT_EQ(siblings.last().id, "v59");
}

// --- batches of several products ---------------------------------------------------------------------------

TEST_F(CounterLookupsTest, BatchesForManyReadsEveryProductInOneStatementInProductThenExpiryOrder) {
  addProduct("pb", "B");
  addProduct("pa", "A");
  addBatch("pb-late", "pb", "2026-01-01");
  addBatch("pa-late", "pa", "2025-12-01", {{"is_cold_chain", 1}});
  addBatch("pb-soon", "pb", "2025-02-01", {{"is_recalled", 1}});
  addBatch("pa-soon", "pa", "2025-03-01", {{"stock_qty", 0}});
  addProduct("pc", "C");
  addBatch("pc-1", "pc", "2025-01-05");

  // Reset right before the call, so that the inserts above are not counted.
  db().resetStatementCount();
  const QList<Batch> batches = lookups().batchesForMany({QStringLiteral("pb"), QStringLiteral("pa")});
  EXPECT_EQ(db().statementCount(), 1);
  // The result is sorted by product id, not in the order asked, which was "pb" first. Recalled and
  // empty batches are included, since this lookup lists batches and does not judge whether they
  // can be sold. "pc" was not asked for and must not appear.
  EXPECT_EQ(counterBatchIdsOf(batches), (QStringList{"pa-soon", "pa-late", "pb-soon", "pb-late"}));
  // Mapped as the product repository maps its batches.
  EXPECT_EQ(batches, lookups().batchesForMany({QStringLiteral("pa")}) + lookups().batchesForMany({"pb"}));
  ProductRepository repository(database_, StockBranchScope::unscoped(), std::nullopt, clock_);
  EXPECT_EQ(batches.mid(0, 2), repository.batchesFor(QStringLiteral("pa")));
  EXPECT_TRUE(batches[1].isColdChain);
  EXPECT_TRUE(batches[2].isRecalled);

  // An empty id list has to return before any SQL is run.
  db().resetStatementCount();
  EXPECT_TRUE(lookups().batchesForMany({}).isEmpty());
  EXPECT_EQ(db().statementCount(), 0);
}

TEST_F(CounterLookupsTest, BatchesForManyIsBranchScopedAndCappedAtTwoHundredPerIdAsked) {
  addProduct("p1", "Many");
  addProduct("p2", "None");
  db().transaction([&] {
    // One batch more than the limit for a single id, each with its own expiry day.
    for (int i = 0; i < 201; ++i) {
      addBatch(QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0')), "p1",
               QDate(2025, 1, 1).addDays(i).toString(Qt::ISODate));
    }
  });
  EXPECT_EQ(lookups().batchesForMany({QStringLiteral("p1")}).size(), 200);
  // The cap is 200 times the number of ids and applies to the whole result. With two ids it is
  // 400, so all 201 batches of "p1" come back even though "p2" has none.
  EXPECT_EQ(lookups().batchesForMany({QStringLiteral("p1"), QStringLiteral("p2")}).size(), 201);

  addBatch("x-own", "p2", "2025-01-01", {{"branch_id", "brn_a"}});
  addBatch("x-other", "p2", "2025-01-01", {{"branch_id", "brn_b"}});
  EXPECT_EQ(counterBatchIdsOf(
                lookups(StockBranchScope::forBranch(QStringLiteral("brn_a"))).batchesForMany({QStringLiteral("p2")})),
            QStringList{"x-own"});
}

// --- provider ----------------------------------------------------------------------------------------------

TEST_F(CounterLookupsTest, ProviderThrowsBeforeTheDatabaseIsReadyAndFollowsTheBranch) {
  {
    // The `co_return` is never reached, but it makes the lambda a coroutine. The exception is then
    // kept in the task and surfaces when the future is awaited.
    ProviderContainer failed({overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
      throw SqliteError(14, QStringLiteral("unable to open database file"));
      co_return std::shared_ptr<AppDatabase>();
    })});
    // Awaiting the failed future first settles the database provider in its error state, so the
    // read below meets a finished failure and not a pending open.
    EXPECT_THROW((void)test::awaitTask(failed.future(appDatabaseProvider)), SqliteError);
    // The container wraps what a provider throws, so the original exception has to be taken out
    // and rethrown to check its type and message. `ADD_FAILURE` covers the case where the read
    // throws nothing, which would otherwise pass unnoticed.
    try {
      (void)failed.read(counterLookupsProvider);
      ADD_FAILURE() << "lookups were built without a database";
    } catch (const ProviderException &error) {
      try {
        std::rethrow_exception(error.original());
      } catch (const StateError &original) {
        EXPECT_EQ(original.message(), "CounterLookups read before DB ready");
      }
    }
  }

  ProviderContainer container(
      {overrideWithValue(appDatabaseProvider, database_), overrideWithValue(clockProvider, &clock_)});
  (void)test::awaitTask(container.future(appDatabaseProvider));
  // The demonstration branch is no real branch: unscoped.
  EXPECT_FALSE(container.read(counterLookupsProvider)->scope().isScoped());
  // The lookups have already been read once without a scope. Setting a branch must therefore lead
  // to lookups with the new scope on the next read, not to the earlier ones.
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_a");
  container.set(branchContextProvider, std::optional<BranchContext>(branch));
  EXPECT_EQ(container.read(counterLookupsProvider)->scope(), StockBranchScope::forBranch(QStringLiteral("brn_a")));

  addProduct("p1", "Napa");
  addBatch("b-other", "p1", "2025-02-01", {{"branch_id", "brn_b"}});
  addBatch("b-own", "p1", "2025-03-01", {{"branch_id", "brn_a"}});
  // "b-other" expires first and would be picked without a scope, so this shows that the branch
  // reaches the query itself and not just the `scope()` getter.
  EXPECT_EQ(container.read(counterLookupsProvider)->pickDefaultBatch(QStringLiteral("p1"))->id, "b-own");
}

}  // namespace tavro::counter_lookups_test
