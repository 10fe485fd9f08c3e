// The once-per-device removal of the demo catalog earlier releases wrote.
#include "tavrolinde_mobile/src/db/demo_catalog_purge.h"

#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/db/app_database_test_support.h"

#include <QDir>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using app_database_test::countRows;

// The helpers write rows straight through the connection, so a test can build a device state that
// the seeder under test did not produce. The tests then judge the purge by table counts and by the
// two marker rows in sync_meta.
class AppDatabaseDemoPurge : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = dir_.open(clock_);
    // Small time parts make the padding visible: 5:06:07 plus 8 ms has to be stored as
    // 05:06:07.008Z, the exact text the marker expectations compare.
    clock_.setNow(QDateTime(QDate(2025, 4, 2), QTime(5, 6, 7, 8), Qt::UTC));
  }

  SqliteDatabase &db() { return database_->connection(); }

  // The id also serves as the sku, so distinct ids give distinct skus without a further argument.
  void insertProduct(const QString &id, const QString &name) {
    db().execute(QStringLiteral("INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at) "
                                "VALUES (?, ?, ?, 100, 100, 'x')"),
                 id, id, name);
  }
  // Insert the product first: a batch refers to it, and the rollback test relies on the database
  // enforcing that reference.
  void insertBatch(const QString &id, const QString &productId) {
    db().execute(QStringLiteral("INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at) "
                                "VALUES (?, ?, 'B', '2027-01-01', 5, 'x')"),
                 id, productId);
  }

  // The demo catalog as an earlier release left it, with its marker.
  void writeDemoCatalog() {
    for (const LegacySeedEntry &entry : legacyDemoCatalog()) {
      // The "Demo " prefix is the handle for the counts: prd_napa is stored as "Demo prd_napa",
      // which both LIKE 'Demo %' and a full-text search for demo find.
      insertProduct(QString::fromUtf8(entry.productId), QStringLiteral("Demo ") + QString::fromUtf8(entry.productId));
      for (const QString &batchId : entry.batchIds) insertBatch(batchId, QString::fromUtf8(entry.productId));
    }
    // This marker is what makes isSeeded() answer true. Without it the rows above would be
    // ordinary products to the seeder.
    setMeta(kSeedMarkerKey, "1");
  }
  // OR REPLACE lets a test set a marker that may already be there.
  void setMeta(const char *key, const char *value) {
    db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"), key, value);
  }
  // An absent row gives nullopt, while a row with empty text gives an empty string, so
  // EXPECT_FALSE(meta(...)) checks that the row itself is gone.
  std::optional<QString> meta(const char *key) {
    const auto row = db().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), key);
    if (!row) return std::nullopt;
    return row->at(0).asText();
  }
  qint64 demoProductCount() {
    return countRows(db(), QStringLiteral("SELECT COUNT(*) FROM products WHERE name LIKE 'Demo %'"));
  }

  // Declared before database_ and so destroyed after it: the fixture lets go of its database
  // handle before the folder object is torn down.
  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

// The sets collapse repeated ids, so the sizes count distinct ones. The three totals fit together:
// 27 products with one batch and 4 with two give 27 + 8 = 35.
TEST_F(AppDatabaseDemoPurge, DemoTableNamesThirtyOneProductsAndThirtyFiveBatches) {
  QSet<QString> products;
  QSet<QString> batches;
  int withTwo = 0;
  for (const LegacySeedEntry &entry : legacyDemoCatalog()) {
    const QString id = QString::fromUtf8(entry.productId);
    EXPECT_TRUE(id.startsWith(QStringLiteral("prd_"))) << entry.productId;
    products.insert(id);
    if (entry.batchIds.size() == 2) ++withTwo;
    for (const QString &batch : entry.batchIds) {
      EXPECT_TRUE(batch.startsWith(QStringLiteral("btc_"))) << batch.toStdString();
      batches.insert(batch);
    }
  }
  EXPECT_EQ(products.size(), 31);
  EXPECT_EQ(batches.size(), 35);
  EXPECT_EQ(withTwo, 4);
  const auto batchesOf = [](const char *productId) {
    for (const LegacySeedEntry &entry : legacyDemoCatalog()) {
      // qstrcmp compares the text; == on two const char pointers would compare addresses.
      if (qstrcmp(entry.productId, productId) == 0) return entry.batchIds;
    }
    return QStringList();
  };
  // The totals cannot see a batch listed under the wrong product, so two pairs are checked by
  // name.
  EXPECT_EQ(batchesOf("prd_demo_sample"), QStringList{"btc_samp_x"});
  EXPECT_EQ(batchesOf("prd_antacid"), QStringList{"btc_ant_e02"});
}

TEST_F(AppDatabaseDemoPurge, NewDeviceRecordsThePurgeOnceAndThenDoesNothing) {
  CatalogSeeder seeder(database_, clock_);
  EXPECT_FALSE(seeder.isSeeded());
  // False means that nothing was removed. The marker is still written, which is what makes the
  // next call cheap.
  EXPECT_FALSE(seeder.purgeLegacyViraroziSeed());
  EXPECT_EQ(meta(kSeedPurgedMarkerKey), QStringLiteral("2025-04-02T05:06:07.008Z"));

  // Resetting here leaves the setup and the first purge out of the count, so the 2 below belongs
  // to the second call alone.
  db().resetStatementCount();
  EXPECT_FALSE(seeder.purgeLegacyViraroziSeed());
  EXPECT_EQ(db().statementCount(), 2);  // the two marker reads, no transaction
  // The clock has not moved, so an equal stamp alone could not tell a rewrite from no write; the
  // statement count above settles that.
  EXPECT_EQ(meta(kSeedPurgedMarkerKey), QStringLiteral("2025-04-02T05:06:07.008Z"));
}

TEST_F(AppDatabaseDemoPurge, SeededDeviceLosesTheDemoCatalogAndNothingElse) {
  writeDemoCatalog();
  // The id shares the prd_ prefix with the demo ids, so a purge that went by prefix instead of by
  // the listed ids would take this product too.
  insertProduct(QStringLiteral("prd_tenant_napa"), QStringLiteral("Napa"));  // a name like a demo one
  insertBatch(QStringLiteral("btc_tenant_1"), QStringLiteral("prd_tenant_napa"));
  // The 31 hits beforehand give the 0 hits after the purge a meaning; an index that had missed the
  // demo rows would pass that later check too.
  ASSERT_EQ(countRows(db(), QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH 'demo'")), 31);

  CatalogSeeder seeder(database_, clock_);
  EXPECT_TRUE(seeder.isSeeded());
  EXPECT_TRUE(seeder.purgeLegacyViraroziSeed());

  EXPECT_EQ(demoProductCount(), 0);
  // There were 35 demo batches and one of the tenant's, so exactly one may remain.
  EXPECT_EQ(countRows(db(), QStringLiteral("SELECT COUNT(*) FROM batches")), 1);
  EXPECT_EQ(countRows(db(), QStringLiteral("SELECT COUNT(*) FROM products")), 1);
  // The seed marker goes and the purge marker arrives. That pair of states is what makes the
  // repeated call at the end return false.
  EXPECT_FALSE(meta(kSeedMarkerKey));
  EXPECT_EQ(meta(kSeedPurgedMarkerKey), QStringLiteral("2025-04-02T05:06:07.008Z"));
  // The full-text index forgot the demo products with them.
  EXPECT_EQ(countRows(db(), QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH 'demo'")), 0);
  EXPECT_FALSE(seeder.purgeLegacyViraroziSeed());
}

// A purge marker does not settle the matter while the seed marker stands beside it. The old 2024
// stamp must also give way to the time of the new run.
TEST_F(AppDatabaseDemoPurge, DemoMarkerWrittenAgainAfterAPurgeRunsItAgain) {
  setMeta(kSeedPurgedMarkerKey, "2024-01-01T00:00:00.000Z");
  writeDemoCatalog();
  CatalogSeeder seeder(database_, clock_);
  EXPECT_TRUE(seeder.purgeLegacyViraroziSeed());
  EXPECT_EQ(demoProductCount(), 0);
  EXPECT_EQ(meta(kSeedPurgedMarkerKey), QStringLiteral("2025-04-02T05:06:07.008Z"));
}

// A sale and a stock count both name demo batches here. The purge can delete those batches because
// the ledger holds their ids as plain values, so the ledger rows stay behind with ids that no
// longer lead to a batch.
TEST_F(AppDatabaseDemoPurge, LedgerRowsNamingDemoBatchesNoLongerBlockThePurge) {
  writeDemoCatalog();
  db().execute(QStringLiteral("INSERT INTO stock_movements(workspace_id, local_id, batch_id, product_id, delta, "
                              "reason, created_at) VALUES ('shop-a', 'mv-1', 'btc_napa_a01', 'prd_napa', -1, 'sale', 'x')"));
  db().execute(QStringLiteral("INSERT INTO stock_take_items(workspace_id, stock_take_local_id, batch_id, product_id, "
                              "system_qty, created_at, updated_at) VALUES ('shop-a', 'st-1', 'btc_ace_b11', 'prd_ace', "
                              "5, 'x', 'x')"));
  CatalogSeeder seeder(database_, clock_);
  EXPECT_TRUE(seeder.purgeLegacyViraroziSeed());
  EXPECT_EQ(demoProductCount(), 0);
  // The ledger keeps its history.
  EXPECT_EQ(countRows(db(), QStringLiteral("SELECT COUNT(*) FROM stock_movements")), 1);
  EXPECT_EQ(countRows(db(), QStringLiteral("SELECT COUNT(*) FROM stock_take_items")), 1);
}

TEST_F(AppDatabaseDemoPurge, FailingStatementRollsTheWholePurgeBack) {
  writeDemoCatalog();
  // A batch the demo table does not name still points at a demo product: deleting that product fails.
  insertBatch(QStringLiteral("btc_tenant_on_demo"), QStringLiteral("prd_monas"));
  CatalogSeeder seeder(database_, clock_);
  // The error reaches the caller instead of turning into a false result, which would read as
  // nothing to remove.
  EXPECT_THROW(seeder.purgeLegacyViraroziSeed(), SqliteError);
  // A transaction left open would swallow the later statements of this test and make the retry
  // start inside it.
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(demoProductCount(), 31);
  // The 35 demo batches and the blocking one are all back. Batches removed before the failing
  // product delete would show here as a lower count.
  EXPECT_EQ(countRows(db(), QStringLiteral("SELECT COUNT(*) FROM batches")), 36);
  // Seed marker present and purge marker absent is the state in which a purge is due, so the
  // rollback has to restore the markers along with the rows.
  EXPECT_EQ(meta(kSeedMarkerKey), QStringLiteral("1"));
  EXPECT_FALSE(meta(kSeedPurgedMarkerKey));
  // Due again on the next call, and done once the blocking row is gone.
  db().execute(QStringLiteral("DELETE FROM batches WHERE id = 'btc_tenant_on_demo'"));
  EXPECT_TRUE(seeder.purgeLegacyViraroziSeed());
  EXPECT_EQ(demoProductCount(), 0);
}

}  // namespace
}  // namespace tavro
