/*
 * Checks how ProductRepository searches, looks up and maps products, and how it reads and updates
 * their stock, using rows inserted straight into a temporary database. The fixture's helpers
 * insert an ordinary sellable row, and each test overrides just the columns it is about. A
 * repository is bound to a branch scope and a workspace when it is built: batches are filtered by
 * the branch, serialized units by both. The clock is fixed, so expiry checks and write times have
 * exact expected values. The last tests build the repository through its provider and check that
 * it refuses to work without a database and follows changes of branch and workspace.
 */
#include "tavrolinde_mobile/src/db/product_repository.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <QDir>
#include <QTimeZone>
#include <chrono>
#include <memory>
#include <utility>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

namespace tavro::product_repository_test {

using Columns = QList<std::pair<QString, SqlValue>>;

// Inserts one row; `overrides` replace the base columns of the same name and add the others.
void insertRow(SqliteDatabase &db, const QString &table, Columns base, const Columns &overrides = {}) {
  // The base list is passed by value, so it can be edited here. With the product defaults, an
  // override of sku replaces "SKU-p1" in place, while one of barcode has no counterpart and is
  // appended.
  for (const auto &[name, value] : overrides) {
    bool replaced = false;
    for (auto &column : base) {
      if (column.first == name) {
        column.second = value;
        replaced = true;
      }
    }
    // Appended columns take part in later comparisons, so a name that occurs twice among the
    // overrides keeps its last value and is listed once.
    if (!replaced) base.append({name, value});
  }
  // Names and values are filled in the same pass, because the placeholders are matched to the
  // columns by position alone.
  QStringList names;
  QList<SqlValue> values;
  for (const auto &[name, value] : base) {
    names.append(name);
    values.append(value);
  }
  // SQL cannot bind table or column names, so those are put into the text, while the values are
  // bound as arguments.
  executeWithArgs(db,
                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, names.join(QStringLiteral(", ")), sqlPlaceholders(values.size())),
                  values);
}

// Fixture with a fresh database per test and helpers whose defaults describe a product, a batch
// and a unit that count as in stock.
class ProductRepositoryTest : public ::testing::Test {
 protected:
  ProductRepositoryTest() {
    // 06:00 in Dhaka on 1 January 2025: today's day key is "2025-01-01".
    database_ = dir_.open(clock_);
  }

  SqliteDatabase &db() { return database_->connection(); }

  // The default workspace is the one addUnit writes, so units are visible unless a test changes
  // either side. Passing std::nullopt stands for having no active workspace.
  ProductRepository repo(const StockBranchScope &scope = StockBranchScope::unscoped(),
                         std::optional<QString> workspace = QStringLiteral("shop-a")) {
    return ProductRepository(database_, scope, std::move(workspace), clock_);
  }

  // Only these columns are filled; the rest fall back to the table's defaults, which make the row
  // an active product of the shop and not a reference row.
  void addProduct(const QString &id, const QString &name, const Columns &extra = {}) {
    insertRow(db(), QStringLiteral("products"),
              {{"id", id},
               {"sku", QStringLiteral("SKU-") + id},
               {"name", name},
               {"mrp_minor", 1000},
               {"selling_price_minor", 900},
               {"updated_at", "2025-01-01T00:00:00.000Z"}},
              extra);
  }

  // The default batch has 10 pieces, expires well after the clock's day and names no branch, so it
  // is sellable from any branch scope.
  void addBatch(const QString &id, const QString &productId, const Columns &extra = {}) {
    insertRow(db(), QStringLiteral("batches"),
              {{"id", id},
               {"product_id", productId},
               {"batch_no", QStringLiteral("B-") + id},
               {"expiry_date", "2026-06-30"},
               {"stock_qty", 10},
               {"updated_at", "2025-01-01T00:00:00.000Z"}},
              extra);
  }

  // The default unit is in stock in shop-a, names no branch and is not a draft.
  void addUnit(const QString &id, const QString &productId, const Columns &extra = {}) {
    insertRow(db(), QStringLiteral("product_units"),
              {{"workspace_id", "shop-a"},
               {"id", id},
               {"product_id", productId},
               {"status", "in_stock"},
               {"updated_at", "2025-01-01T00:00:00.000Z"}},
              extra);
  }

  // Keeps the order of the result, so comparing the list checks the ranking as well as the
  // content.
  static QStringList idsOf(const QList<Product> &products) {
    QStringList ids;
    for (const Product &p : products) ids.append(p.id);
    return ids;
  }

  // Members are destroyed in reverse order, so the database handle is released before the clock it
  // was opened with and the directory it lives in.
  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

// --- search ------------------------------------------------------------------------------------------------

TEST_F(ProductRepositoryTest, SearchRanksBestMatchFirstAndLeavesOutArchivedAndReferenceRows) {
  // Inserted worst match first, so row order alone would give the wrong answer.
  addProduct("p-long", "Napa Extend Tablet Five Hundred Milligram Strong Formula");
  addProduct("p-short", "Napa");
  addProduct("p-archived", "Napa", {{"status", "archived"}});
  addProduct("cat_1", "Napa", {{"is_catalog_ref", 1}});
  addProduct("p-other", "Seclo");

  // All the Napa rows match the prefix "nap". The one-word name ranks above the long one, and the
  // archived and reference rows are missing although their name is just as short.
  EXPECT_EQ(idsOf(repo().search(QStringLiteral("nap"))), (QStringList{"p-short", "p-long"}));
  // The limit applies after ranking; cutting first could have kept p-long, which was inserted
  // first.
  EXPECT_EQ(idsOf(repo().search(QStringLiteral("nap"), 1)), QStringList{"p-short"});
}

// Each product can be found through a different column, so a column dropped from the index fails
// its own line.
TEST_F(ProductRepositoryTest, SearchMatchesEveryIndexedColumnAndRequiresEveryTypedWord) {
  addProduct("p-gen", "Ace", {{"generic_name", "Paracetamol"}});
  addProduct("p-mfr", "Fexo", {{"manufacturer", "Square Pharmaceuticals"}});
  addProduct("p-shelf", "Losectil", {{"storage_location", "Rack C4"}});
  addProduct("p-bn", "Napa", {{"name_bn", "নাপা"}});
  addProduct("p-two", "Napa 500");

  EXPECT_EQ(idsOf(repo().search(QStringLiteral("parac"))), QStringList{"p-gen"});
  EXPECT_EQ(idsOf(repo().search(QStringLiteral("squ"))), QStringList{"p-mfr"});
  EXPECT_EQ(idsOf(repo().search(QStringLiteral("rack c4"))), QStringList{"p-shelf"});
  // The typed words must all match within one product, and the last may be unfinished: "50" finds
  // "Napa 500", while the plain "Napa" row is left out.
  EXPECT_EQ(idsOf(repo().search(QStringLiteral("napa 50"))), QStringList{"p-two"});
  // Bengali names are not indexed.
  EXPECT_TRUE(repo().search(QStringLiteral("নাপা")).isEmpty());
  // Quotes and operators are searched as text, never as syntax.
  EXPECT_TRUE(repo().search(QStringLiteral("\"napa\" OR NEAR(")).isEmpty());
}

TEST_F(ProductRepositoryTest, BlankSearchListsByNameWithBlankNamesLast) {
  addProduct("p-blank", "");
  addProduct("p-b", "Beta");
  // A name of spaces sorts with the empty one at the end; plain text order would put both before
  // "Alpha".
  addProduct("p-space", "   ");
  addProduct("p-a", "Alpha");
  addProduct("p-archived", "Aaa", {{"status", "archived"}});
  addProduct("cat_1", "Aab", {{"is_catalog_ref", 1}});

  // A null string, spaces, and a tab with a newline all count as no search text and lead to the
  // full list.
  for (const QString &blank : {QString(), QStringLiteral("  "), QStringLiteral("\t\n")}) {
    const QStringList ids = idsOf(repo().search(blank));
    ASSERT_EQ(ids.size(), 4) << blank.toStdString();
    EXPECT_EQ(ids.mid(0, 2), (QStringList{"p-a", "p-b"}));
    // Compared as a set because the order between the two blank names is not promised.
    EXPECT_EQ(QSet<QString>(ids.begin() + 2, ids.end()), (QSet<QString>{"p-blank", "p-space"}));
  }
  EXPECT_EQ(idsOf(repo().search(QString(), 1)), QStringList{"p-a"});
}

TEST_F(ProductRepositoryTest, SearchAndFindByIdMapTheSameRowAlike) {
  // Many values differ from what an empty column would read as, for example listed, stock_tracked
  // and allow_loose_sale at 0, so a column the mapping forgets shows up as a wrong value.
  addProduct("p1", "Napa Extra",
             {{"sku", "NAPA-X"},
              {"name_bn", "নাপা এক্সট্রা"},
              {"generic_name", "Paracetamol + Caffeine"},
              {"strength", "500 mg"},
              {"form", "Tablet"},
              {"manufacturer", "Beximco"},
              {"brand", "Napa"},
              {"pack_size", 10},
              {"uom", "strip"},
              {"uom_hierarchy_json", "{\"levels\":[]}"},
              {"ncd_class", "b"},
              {"is_antibiotic", 1},
              {"rx_required", 1},
              {"min_license_grade", "A"},
              {"image_url", "https://img/1.png"},
              {"image_urls_json", "[\"https://img/1.png\",\"\",3,\"https://img/2.png\"]"},
              {"storage_location", "Rack A1"},
              {"barcode", "8801234567890"},
              {"allow_loose_sale", 0},
              {"mrp_source", "catalog"},
              {"warranty_days", 30.7},
              {"sold_by", "weight"},
              {"price_per_uom_minor", 125000},
              {"weight_uom", "kg"},
              {"catalog_source", "drug"},
              {"therapeutic_class", "Analgesic"},
              {"compare_at_price_minor", 1100},
              {"variant_group_id", "vg1"},
              {"variant_label", "500 mg"},
              {"inventory_mode", "serialized"},
              {"stock_tracked", 0},
              {"service_vat_rate_bps", 750},
              {"listed", 0}});

  const std::optional<Product> byId = repo().findById(QStringLiteral("p1"));
  ASSERT_TRUE(byId);
  const QList<Product> found = repo().search(QStringLiteral("napa"));
  ASSERT_EQ(found.size(), 1);
  // Compares the whole product, so a column read by only one of the two queries makes them differ.
  EXPECT_EQ(found[0], *byId);

  // The equality above would also hold if both paths were wrong in the same way, so single fields
  // are checked against the inserted values too.
  const Product &p = *byId;
  EXPECT_EQ(p.sku, "NAPA-X");
  EXPECT_EQ(p.nameBn, QStringLiteral("নাপা এক্সট্রা"));
  EXPECT_EQ(p.mrpMinor, Money(1000));
  EXPECT_EQ(p.sellingPriceMinor, Money(900));
  EXPECT_EQ(p.packSize, 10);
  EXPECT_EQ(p.uom, "strip");
  EXPECT_EQ(p.ncdClass, NcdClass::b);
  EXPECT_TRUE(p.isAntibiotic);
  EXPECT_TRUE(p.rxRequired);
  EXPECT_EQ(p.minLicenseGrade, LicenseGrade::a);
  // The empty text and the number 3 are dropped from the list, and the order of the remaining
  // entries is kept.
  EXPECT_EQ(p.imageUrls, (QStringList{"https://img/1.png", "https://img/2.png"}));
  EXPECT_EQ(p.allowLooseSale, false);
  EXPECT_EQ(p.mrpSource, "catalog");
  EXPECT_EQ(p.warrantyDays, 30);  // a real is cut to a whole number
  EXPECT_EQ(p.soldBy, "weight");
  EXPECT_EQ(p.pricePerUomMinor, 125000);
  EXPECT_EQ(p.compareAtPriceMinor, Money(1100));
  EXPECT_EQ(p.inventoryMode, "serialized");
  EXPECT_FALSE(p.stockTracked);
  EXPECT_EQ(p.serviceVatRateBps, 750);
  EXPECT_FALSE(p.listed);
}

// Missing values stay absent where absence has a meaning, whereas status, inventory mode, listed
// and stock tracking fall back to an ordinary product on sale.
TEST_F(ProductRepositoryTest, OptionalColumnsLeftNullReadAsTheirDefaults) {
  addProduct("p1", "Plain");
  const std::optional<Product> p = repo().findById(QStringLiteral("p1"));
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->nameBn);
  EXPECT_FALSE(p->allowLooseSale);
  EXPECT_FALSE(p->ncdClass);
  EXPECT_FALSE(p->compareAtPriceMinor);
  EXPECT_FALSE(p->warrantyDays);
  EXPECT_TRUE(p->imageUrls.isEmpty());
  EXPECT_EQ(p->status, "active");
  EXPECT_EQ(p->inventoryMode, "pooled");
  EXPECT_TRUE(p->listed);
  EXPECT_TRUE(p->stockTracked);
}

TEST(ProductRepositoryImageUrls, KeepOnlyNonEmptyTextsOfAnArray) {
  using product_rows::imageUrlsFromJson;
  EXPECT_EQ(imageUrlsFromJson(QStringLiteral("[\"a\",\"\",1,null,\"b\"]")), (QStringList{"a", "b"}));
  // Covers no value, empty text, an object, a bare string, an array cut short and text that is not
  // JSON. Each gives an empty list instead of an error, so a bad image column cannot stop a
  // product from loading.
  for (const std::optional<QString> &other :
       {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("{\"a\":\"b\"}"),
        std::optional<QString>("\"a\""), std::optional<QString>("[\"a\""), std::optional<QString>("not json")}) {
    EXPECT_TRUE(imageUrlsFromJson(other).isEmpty()) << other.value_or("<none>").toStdString();
  }
}

TEST_F(ProductRepositoryTest, ARequiredColumnOfAnotherTypeThrows) {
  // SQLite keeps text that is no number as text even in an integer column, so the insert passes
  // and the mismatch surfaces on reading.
  addProduct("p1", "Napa", {{"mrp_minor", "twelve"}});
  EXPECT_THROW(repo().findById(QStringLiteral("p1")), SqlTypeError);
}

// --- look-ups ----------------------------------------------------------------------------------------------

TEST_F(ProductRepositoryTest, FindByScanIsDeterministicWhenSeveralRowsCarryTheCode) {
  struct Case {
    // Shown on failure, as the passes of the loop are otherwise alike.
    const char *name;
    QList<std::pair<QString, Columns>> rows;  // inserted in this order
    const char *expected;
  };
  // The cases pin the order of precedence: the shop's own rows before reference rows, then barcode
  // before sku, then the smallest id. In the tenant case the own row wins with a mere sku match
  // over a reference row whose barcode matches.
  const QList<Case> cases = {
      {"sku alone", {{"p1", {{"sku", "111"}}}}, "p1"},
      {"barcode alone", {{"p1", {{"barcode", "111"}}}}, "p1"},
      {"barcode before sku", {{"p1", {{"sku", "111"}}}, {"p2", {{"barcode", "111"}}}}, "p2"},
      {"tenant before reference",
       {{"cat_1", {{"barcode", "111"}, {"is_catalog_ref", 1}}}, {"p9", {{"sku", "111"}}}},
       "p9"},
      {"smallest id among equals", {{"p3", {{"barcode", "111"}}}, {"p2", {{"barcode", "111"}}}}, "p2"},
      {"archived is never found", {{"p1", {{"barcode", "111"}, {"status", "archived"}}}}, nullptr},
      {"reference row when alone", {{"cat_1", {{"sku", "111"}, {"is_catalog_ref", 1}}}}, "cat_1"},
  };
  for (const Case &c : cases) {
    // The cases reuse the same ids and the same code, so rows left from the previous case would
    // change the answer.
    db().exec(QStringLiteral("DELETE FROM products"));
    for (const auto &[id, columns] : c.rows) addProduct(id, "Item", columns);
    const std::optional<Product> found = repo().findByScan(QStringLiteral("111"));
    // A null expected id means that the scan must find nothing.
    if (c.expected == nullptr) {
      EXPECT_FALSE(found) << c.name;
    } else {
      ASSERT_TRUE(found) << c.name;
      EXPECT_EQ(found->id, c.expected) << c.name;
    }
  }
  // Matched exactly as passed: trimming is the caller's.
  EXPECT_FALSE(repo().findByScan(QStringLiteral(" 111")));
}

TEST_F(ProductRepositoryTest, FindByIdAndByIdsSkipArchivedButKeepReferenceRows) {
  addProduct("p1", "One");
  addProduct("p2", "Two", {{"status", "archived"}});
  // Reference rows are left out of search but can still be fetched by id.
  addProduct("cat_3", "Three", {{"is_catalog_ref", 1}});

  EXPECT_TRUE(repo().findById(QStringLiteral("p1")));
  EXPECT_FALSE(repo().findById(QStringLiteral("p2")));
  EXPECT_TRUE(repo().findById(QStringLiteral("cat_3")));
  EXPECT_FALSE(repo().findById(QStringLiteral("missing")));

  const QStringList ids = idsOf(repo().findByIds({"p1", "p2", "cat_3", "missing"}));
  // The order of findByIds is not part of its contract here, so only the set of ids is compared.
  // Archived and unknown ids are skipped without an error.
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()), (QSet<QString>{"p1", "cat_3"}));

  // Counting starts after the setup, so the check below sees only the lookup: an empty list must
  // be answered without a query.
  db().resetStatementCount();
  EXPECT_TRUE(repo().findByIds({}).isEmpty());
  EXPECT_EQ(db().statementCount(), 0);
}

// --- batches -----------------------------------------------------------------------------------------------

TEST_F(ProductRepositoryTest, BatchesComeSoonestExpiryFirstWithinTheBranchScope) {
  addProduct("p1", "Napa");
  addBatch("b-late", "p1", {{"expiry_date", "2027-01-01"}, {"branch_id", "brn_a"}});
  addBatch("b-other", "p1", {{"expiry_date", "2025-03-01"}, {"branch_id", "brn_b"}});
  // No branch is named here, so this batch belongs to the view of every branch.
  addBatch("b-early", "p1", {{"expiry_date", "2025-02-01"}, {"is_recalled", 1}, {"cost_minor", 55}});
  // Marked as having no expiry, yet it is still sorted by its stored date and so comes first.
  addBatch("b-expired", "p1", {{"expiry_date", "2024-01-01"}, {"is_no_expiry", 1}, {"is_cold_chain", 1}});

  const auto batchIds = [](const QList<Batch> &batches) {
    QStringList ids;
    for (const Batch &b : batches) ids.append(b.id);
    return ids;
  };
  EXPECT_EQ(batchIds(repo().batchesFor(QStringLiteral("p1"))),
            (QStringList{"b-expired", "b-early", "b-other", "b-late"}));
  const ProductRepository branchA = repo(StockBranchScope::forBranch(QStringLiteral("brn_a")));
  // Only b-other, which names brn_b, drops out. The batches without a branch stay next to the one
  // of brn_a.
  EXPECT_EQ(batchIds(branchA.batchesFor(QStringLiteral("p1"))), (QStringList{"b-expired", "b-early", "b-late"}));
  // The limit is taken after sorting, so it keeps the two batches that expire soonest.
  EXPECT_EQ(batchIds(branchA.batchesFor(QStringLiteral("p1"), 2)), (QStringList{"b-expired", "b-early"}));

  const QList<Batch> all = repo().batchesFor(QStringLiteral("p1"));
  const Batch &expired = all[0];
  EXPECT_TRUE(expired.isNoExpiry);
  EXPECT_TRUE(expired.isColdChain);
  // A date without a time is read as midnight UTC, so the result does not depend on the device's
  // time zone.
  EXPECT_EQ(expired.expiryDate, QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc()));
  EXPECT_EQ(expired.batchNo, "B-b-expired");
  const Batch &early = all[1];
  EXPECT_TRUE(early.isRecalled);
  EXPECT_FALSE(early.isNoExpiry);
  EXPECT_EQ(early.costMinor, 0);  // the cost is not read for the counter
  EXPECT_EQ(early.stockQty, 10);
}

TEST_F(ProductRepositoryTest, ABatchWithAnUnreadableExpiryThrows) {
  addProduct("p1", "Napa");
  // The column accepts the text; the error is raised when the batch is read, so a bad date is not
  // silently treated as no expiry.
  addBatch("b1", "p1", {{"expiry_date", "soon"}});
  EXPECT_THROW(repo().batchesFor(QStringLiteral("p1")), std::runtime_error);
}

// --- stock -------------------------------------------------------------------------------------------------

TEST_F(ProductRepositoryTest, InStockSetRunsTwoChunksForFourHundredAndOneIds) {
  QStringList ids;
  // A single transaction keeps 401 inserts fast, since each would otherwise be committed on its
  // own.
  db().transaction([&] {
    for (int i = 0; i < 401; ++i) {
      // Padded to three digits, so the ids run from p000 to p400 and the list has 401 entries.
      const QString id = QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0'));
      ids.append(id);
      addProduct(id, id);
    }
    addBatch("b-first", "p000");
    addBatch("b-last", "p400");  // only in the second chunk
    // p399 is the 400th id and thus the last of the first chunk. Together with p000 and p400 it
    // covers the edges of both chunks, and it is in stock through a unit, not a batch.
    addUnit("pun_1", "p399");
  });

  // Drops the statements of the setup from the count.
  db().resetStatementCount();
  const QSet<QString> inStock = repo().inStockSet(ids);
  EXPECT_EQ(inStock, (QSet<QString>{"p000", "p399", "p400"}));
  // Two chunks (400 and 1), a batch and a unit statement each.
  EXPECT_EQ(db().statementCount(), 4);

  db().resetStatementCount();
  EXPECT_TRUE(repo().inStockSet({}).isEmpty());
  EXPECT_EQ(db().statementCount(), 0);
}

// Each case changes the sellable default batch just enough to show one rule. The clock's day is
// 2025-01-01: a batch dated that day still sells and one dated the day before does not, unless it
// is marked as having no expiry.
TEST_F(ProductRepositoryTest, InStockSetCountsOnlySellableBatches) {
  struct Case {
    const char *name;
    Columns batch;
    bool inStock;
  };
  const QList<Case> cases = {
      {"plain stock", {}, true},
      {"expires today", {{"expiry_date", "2025-01-01"}}, true},
      {"expired yesterday", {{"expiry_date", "2024-12-31"}}, false},
      {"no expiry with a past date", {{"expiry_date", "2020-01-01"}, {"is_no_expiry", 1}}, true},
      {"recalled", {{"is_recalled", 1}}, false},
      {"sample", {{"is_sample", 1}}, false},
      {"no stock", {{"stock_qty", 0}}, false},
      {"negative stock", {{"stock_qty", -3}}, false},
  };
  for (const Case &c : cases) {
    // Both tables are emptied because each case inserts p1 and b1 again.
    db().exec(QStringLiteral("DELETE FROM batches; DELETE FROM products;"));
    addProduct("p1", "Napa");
    addBatch("b1", "p1", c.batch);
    EXPECT_EQ(repo().inStockSet({"p1"}).contains("p1"), c.inStock) << c.name;
  }
}

// A row without a branch counts for every branch, and this holds for batches and units alike.
TEST_F(ProductRepositoryTest, InStockSetKeepsToTheBranchForBatchesAndUnits) {
  addProduct("p-null-branch", "A");
  addProduct("p-this-branch", "B");
  addProduct("p-other-branch", "C");
  addProduct("u-other-branch", "D");
  addProduct("u-null-branch", "E");
  addBatch("b1", "p-null-branch");
  addBatch("b2", "p-this-branch", {{"branch_id", "brn_a"}});
  addBatch("b3", "p-other-branch", {{"branch_id", "brn_b"}});
  addUnit("pun_1", "u-other-branch", {{"branch_id", "brn_b"}});
  addUnit("pun_2", "u-null-branch");
  const QStringList ids{"p-null-branch", "p-this-branch", "p-other-branch", "u-other-branch", "u-null-branch"};

  // Without a scope the branch is ignored and all five products are in stock.
  EXPECT_EQ(repo().inStockSet(ids), QSet<QString>(ids.begin(), ids.end()));
  // For brn_a the two products whose only stock names brn_b fall out, one held as a batch and one
  // as a unit.
  EXPECT_EQ(repo(StockBranchScope::forBranch(QStringLiteral("brn_a"))).inStockSet(ids),
            (QSet<QString>{"p-null-branch", "p-this-branch", "u-null-branch"}));
}

// Each case alters one column of the default unit. A unit counts when it belongs to the active
// workspace, has the status in_stock and is no draft.
TEST_F(ProductRepositoryTest, InStockSetCountsOnlyReleasedUnitsOfTheWorkspace) {
  struct Case {
    const char *name;
    Columns unit;
    bool inStock;
  };
  const QList<Case> cases = {
      {"in stock", {}, true},
      {"another workspace", {{"workspace_id", "shop-b"}}, false},
      {"written before scoping", {{"workspace_id", "__unknown__"}}, false},
      {"held back as a draft", {{"is_draft", 1}}, false},
      {"sold", {{"status", "sold"}}, false},
      {"out for repair", {{"status", "rma_out"}}, false},
  };
  for (const Case &c : cases) {
    db().exec(QStringLiteral("DELETE FROM product_units; DELETE FROM products;"));
    addProduct("p1", "Phone");
    // No batch is added, so the answer rests on the unit alone.
    addUnit("pun_1", "p1", c.unit);
    EXPECT_EQ(repo().inStockSet({"p1"}).contains("p1"), c.inStock) << c.name;
  }
  // Without an active workspace no unit is anyone's stock.
  db().exec(QStringLiteral("DELETE FROM product_units"));
  // This is the unit that counted in the first case, so the missing workspace is the only thing
  // that can hide it.
  addUnit("pun_1", "p1");
  EXPECT_TRUE(repo(StockBranchScope::unscoped(), std::nullopt).inStockSet({"p1"}).isEmpty());
}

TEST_F(ProductRepositoryTest, LastRecordedLotCostSkipsUnrecordedCostsAndBreaksTiesById) {
  addProduct("p1", "Napa");
  // Without any batch the answer is empty, which keeps "unknown" apart from a cost of zero.
  EXPECT_FALSE(repo().lastRecordedLotCostMinor(QStringLiteral("p1")));

  // The latest receipt of all, but a cost of 0 means not recorded, so the older lot with 400 is
  // the answer.
  addBatch("b-zero", "p1", {{"cost_minor", 0}, {"received_at", "2025-03-01T00:00:00.000Z"}});
  addBatch("b-old", "p1", {{"cost_minor", 400}, {"received_at", "2024-01-01T00:00:00.000Z"}});
  EXPECT_EQ(repo().lastRecordedLotCostMinor(QStringLiteral("p1")), 400);

  // Both lots arrive at the same moment and the larger id is inserted first. The smaller id b-1
  // wins with 510, so the result does not hang on insertion order.
  addBatch("b-2", "p1", {{"cost_minor", 520}, {"received_at", "2025-02-01T00:00:00.000Z"}});
  addBatch("b-1", "p1", {{"cost_minor", 510}, {"received_at", "2025-02-01T00:00:00.000Z"}});
  EXPECT_EQ(repo().lastRecordedLotCostMinor(QStringLiteral("p1")), 510);

  // Without a receipt time the write time stands in; a real cost is cut to a whole number.
  addBatch("b-unreceived", "p1", {{"cost_minor", 612.9}, {"updated_at", "2025-02-02T00:00:00.000Z"}});
  // The write time of 2 February is a day later than the receipt of the two tied lots, so this lot
  // is now the latest with a cost. b-zero from March is still passed over.
  EXPECT_EQ(repo().lastRecordedLotCostMinor(QStringLiteral("p1")), 612);
}

TEST_F(ProductRepositoryTest, LiveBatchStockIsClampedAtZeroAndStampedInTheFixedForm) {
  addProduct("p1", "Napa");
  addBatch("b1", "p1");
  // A time with single digits and 89 milliseconds shows the padding: the stamp must read
  // 05:06:07.089 and end in Z. Stamps of fixed width also sort correctly as text.
  clock_.setNow(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 89), QTimeZone::utc()));

  ProductRepository repository = repo();
  // The return value tells whether the batch exists; a clamped quantity still counts as applied.
  EXPECT_TRUE(repository.applyBatchStock(QStringLiteral("b1"), -5));
  auto row = db().queryOne(QStringLiteral("SELECT stock_qty, updated_at FROM batches WHERE id = 'b1'"));
  EXPECT_EQ(row->at(0).asInt(), 0);
  EXPECT_EQ(row->at(1).asText(), "2025-03-04T05:06:07.089Z");

  EXPECT_TRUE(repository.applyBatchStock(QStringLiteral("b1"), 42));
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'b1'"))->at(0).asInt(), 42);

  // An unknown id reports false, and the count below proves that no row was created or changed to
  // 7.
  EXPECT_FALSE(repository.applyBatchStock(QStringLiteral("missing"), 7));
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT count(*) FROM batches WHERE stock_qty = 7"))->at(0).asInt(), 0);
}

// --- provider ----------------------------------------------------------------------------------------------

class ProductRepositoryProviderTest : public ProductRepositoryTest {
 protected:
  // The container gets the test's own database, clock and secret store. The clock is handed over
  // as a pointer, so the container must not outlive the fixture; the tests keep it as a local
  // variable.
  std::vector<Override> overrides(std::shared_ptr<AppDatabase> database) {
    return {overrideWithValue(appDatabaseProvider, std::move(database)), overrideWithValue(clockProvider, &clock_),
            secrets_.override()};
  }
  test::TempSecureStore secrets_;
};

TEST_F(ProductRepositoryProviderTest, ThrowsWhileTheDatabaseIsNotReady) {
  // The provider wraps what it throws, so the cause is rethrown to check its type and message. A
  // cause of another type is not caught here and fails the test.
  const auto expectNotReady = [](ProviderContainer &container) {
    try {
      container.read(productRepositoryProvider);
      FAIL() << "a repository was built without a database";
    } catch (const ProviderException &error) {
      try {
        std::rethrow_exception(error.original());
      } catch (const StateError &original) {
        EXPECT_EQ(original.message(), "ProductRepository read before DB ready");
      }
    }
  };
  {
    // The database task sleeps for an hour, so it is still pending when the repository is read;
    // nothing waits for it.
    ProviderContainer loading({overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
      co_await QCoro::sleepFor(std::chrono::hours(1));
      co_return std::shared_ptr<AppDatabase>();
    })});
    expectNotReady(loading);
  }
  {
    // The co_return is never reached, but it makes the lambda a coroutine. The exception is
    // thereby stored in the task instead of leaving the call at once.
    ProviderContainer failed({overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
      throw SqliteError(1, QStringLiteral("disk is gone"));
      co_return std::shared_ptr<AppDatabase>();
    })});
    // Waits until the failure has settled, so that the read below meets a failed database and not
    // one still loading. The SqliteError is expected and dropped.
    try {
      (void)test::awaitTask(failed.future(appDatabaseProvider));
    } catch (const SqliteError &) {
    }
    // A failed database gives the same StateError as a loading one; the disk error is not what the
    // reader sees.
    expectNotReady(failed);
  }
}

TEST_F(ProductRepositoryProviderTest, FollowsTheBranchAndTheWorkspace) {
  // The provider needs a database that is ready, so its future is awaited before the first read.
  ProviderContainer container(overrides(database_));
  (void)test::awaitTask(container.future(appDatabaseProvider));

  // The demonstration branch is no real branch: stock stays unscoped.
  const std::shared_ptr<ProductRepository> first = container.read(productRepositoryProvider);
  EXPECT_FALSE(first->scope().isScoped());
  EXPECT_FALSE(first->workspaceId());

  // A change of workspace drops the branch of the shop before, so the branch is bound after the switch.
  test::activateWorkspace(container, Workspace{QStringLiteral("shop-a"), QStringLiteral("https://a.example")});
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_a");
  container.set(branchContextProvider, branch);
  const std::shared_ptr<ProductRepository> second = container.read(productRepositoryProvider);
  // The scope and workspace are fixed in a repository when it is built, so a change has to produce
  // a new object. Code that holds on to the first one keeps the old scope.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->scope(), StockBranchScope::forBranch(QStringLiteral("brn_a")));
  EXPECT_EQ(second->workspaceId(), QStringLiteral("shop-a"));

  // Inserted through the fixture's connection and found by the rebuilt repository, which shows
  // that it still works on the same database.
  addProduct("p1", "Napa");
  EXPECT_TRUE(second->findById(QStringLiteral("p1")));
}

}  // namespace tavro::product_repository_test
