// The products full-text index: its triggers, REPLACE on products, and the disarm and re-arm protocol of a
// bulk load across a killed process.
#include "tavrolinde_mobile/src/db/products_fts.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/db/app_database_test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using app_database_test::countRows;

// Tests look at the index from three sides: the triggers that should feed it, the disarmed flag,
// and what a search returns. A fault in one can be hidden by the others, so most scenarios check
// more than one.
class AppDatabaseFts : public ::testing::Test {
 protected:
  void SetUp() override { database_ = dir_.open(clock_); }

  SqliteDatabase &db() { return database_->connection(); }

  // Closes without any clean-up, as a killed process leaves the file, and opens it again.
  void restart() {
    // Closing ends the connection, so a reference obtained from db() before a restart must not be
    // used after it; the tests call db() afresh.
    database_->close();
    database_ = dir_.reopen();
  }

  // A null shelf is bound as SQL NULL, not as empty text, so the triggers are also exercised with
  // a missing column value.
  void insertProduct(const char *id, const char *name, const char *shelf = nullptr) {
    db().execute(QStringLiteral("INSERT INTO products(id, sku, name, storage_location, mrp_minor, selling_price_minor, "
                                "updated_at) VALUES (?, ?, ?, ?, 100, 100, '2025-01-01T00:00:00.000Z')"),
                 id, id, name, shelf ? SqlValue(shelf) : SqlValue());
  }

  // Ids of the products the index finds for `match`, in id order.
  QStringList found(const char *match) {
    QStringList ids;
    // The index shares its rowids with products, hence the join on rowid. An index entry whose
    // product is gone drops out of the join unseen, which is why tests add
    // expectIndexMatchesTable() to these searches.
    for (const SqlRow &row : db().query(QStringLiteral("SELECT p.id FROM products_fts JOIN products p ON "
                                                       "p.rowid = products_fts.rowid WHERE products_fts MATCH ? "
                                                       "ORDER BY p.id"),
                                        match)) {
      ids.append(row.at(0).asText());
    }
    return ids;
  }

  qint64 triggerCount() {
    return countRows(db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN "
                                          "('products_fts_ai', 'products_fts_ad', 'products_fts_au')"));
  }

  // The strict check compares every token of the index with the table; the plain one only the index's own
  // structure, which a stale index passes.
  void expectIndexMatchesTable() {
    // FTS5 takes commands as inserts into the column named after the table. No row is stored, and
    // a mismatch surfaces as an error from the statement.
    EXPECT_NO_THROW(db().exec(QStringLiteral("INSERT INTO products_fts(products_fts, rank) VALUES('integrity-check', 1)")));
  }

  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

// Armed means both things at once: the three triggers exist and the flag reads clear.
TEST_F(AppDatabaseFts, NewFileIsArmedWithFourColumns) {
  EXPECT_EQ(triggerCount(), 3);
  EXPECT_FALSE(productsFtsTriggersDisarmed(db()));
  const QList<SqlRow> columns = db().query(QStringLiteral("SELECT name FROM pragma_table_info('products_fts') ORDER BY cid"));
  ASSERT_EQ(columns.size(), 4);
  // Ordered by cid, which starts at 0, so index 3 is the fourth column.
  EXPECT_EQ(columns[3][0].asText(), QStringLiteral("storage_location"));
}

TEST_F(AppDatabaseFts, TriggersFollowInsertUpdateAndDelete) {
  insertProduct("prd_1", "Napa 500", "Rack A1");
  insertProduct("prd_2", "Napa Extra");
  EXPECT_EQ(found("napa"), (QStringList{"prd_1", "prd_2"}));
  EXPECT_EQ(found("rack"), QStringList{"prd_1"});
  // One update changes a word and clears the shelf. The trigger has to take out the old tokens of
  // both columns, not just add the new name.
  db().execute(QStringLiteral("UPDATE products SET name = 'Ace Plus', storage_location = NULL WHERE id = 'prd_1'"));
  EXPECT_EQ(found("napa"), QStringList{"prd_2"});
  EXPECT_EQ(found("rack"), QStringList{});
  EXPECT_EQ(found("ace"), QStringList{"prd_1"});
  db().execute(QStringLiteral("DELETE FROM products WHERE id = 'prd_2'"));
  EXPECT_EQ(found("napa"), QStringList{});
  expectIndexMatchesTable();
}

// SQLite carries out REPLACE by deleting the conflicting row and inserting a new one, and it fires
// delete triggers for that hidden delete only when recursive_triggers is on. Without that, the old
// name would stay in the index.
TEST_F(AppDatabaseFts, ReplaceOnProductsForgetsTheOldName) {
  insertProduct("prd_1", "Napa 500");
  db().execute(QStringLiteral("INSERT OR REPLACE INTO products(id, sku, name, mrp_minor, selling_price_minor, "
                              "updated_at) VALUES ('prd_1', 'prd_1', 'Ace Plus', 100, 100, 'x')"));
  EXPECT_EQ(found("napa"), QStringList{});
  EXPECT_EQ(found("ace"), QStringList{"prd_1"});
  expectIndexMatchesTable();
}

TEST_F(AppDatabaseFts, StrictIntegrityCheckCatchesAStaleIndexThePlainOneMisses) {
  insertProduct("prd_1", "Napa 500");
  // With the update trigger gone, the index keeps "Napa 500" while the table says "Ace Plus". The
  // index is still well formed, so the plain check passes and the strict one throws.
  db().exec(QStringLiteral("DROP TRIGGER products_fts_au"));
  db().execute(QStringLiteral("UPDATE products SET name = 'Ace Plus' WHERE id = 'prd_1'"));
  EXPECT_NO_THROW(db().exec(QStringLiteral("INSERT INTO products_fts(products_fts) VALUES('integrity-check')")));
  EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO products_fts(products_fts, rank) VALUES('integrity-check', 1)")),
               SqliteError);
}

TEST_F(AppDatabaseFts, DisarmedBulkLoadIsRepairedByTheNextOpen) {
  // Indexed by its trigger before the disarm, so it shows later that the repair keeps old entries
  // as well as adding the missed ones.
  insertProduct("prd_old", "Seclo 20");
  dropProductsFtsTriggers(db());
  EXPECT_TRUE(productsFtsTriggersDisarmed(db()));
  EXPECT_EQ(triggerCount(), 0);

  insertProduct("prd_1", "Napa 500");
  EXPECT_EQ(found("napa"), QStringList{});
  // While disarmed, a loader has to hand over the ids it wrote, since no trigger does it. This
  // call indexes prd_1 and leaves the triggers off.
  indexProductsIntoFtsIfDisarmed(db(), {QStringLiteral("prd_1")});
  EXPECT_EQ(found("napa"), QStringList{"prd_1"});

  // Killed before the load re-armed: this row is in no index yet.
  insertProduct("prd_2", "Fexo 120");
  restart();

  EXPECT_FALSE(productsFtsTriggersDisarmed(db()));
  EXPECT_EQ(triggerCount(), 3);
  EXPECT_EQ(found("fexo"), QStringList{"prd_2"});
  EXPECT_EQ(found("napa"), QStringList{"prd_1"});
  // Three kinds of row have to come out of the repair alike: indexed before the disarm, indexed by
  // id during the load, and not indexed at all.
  EXPECT_EQ(found("seclo"), QStringList{"prd_old"});
  expectIndexMatchesTable();
  // Armed again for good: a later write is indexed by its trigger.
  insertProduct("prd_3", "Monas 10");
  EXPECT_EQ(found("monas"), QStringList{"prd_3"});
}

TEST_F(AppDatabaseFts, ReArmingAtTheEndOfALoadRebuildsAndClearsTheFlag) {
  dropProductsFtsTriggers(db());
  // Its id is not passed to indexProductsIntoFtsIfDisarmed, so the search below can succeed only
  // through the rebuild.
  insertProduct("prd_1", "Napa 500");
  recreateProductsFtsTriggersAndRebuild(db());
  EXPECT_FALSE(productsFtsTriggersDisarmed(db()));
  EXPECT_EQ(triggerCount(), 3);
  EXPECT_EQ(found("napa"), QStringList{"prd_1"});
  expectIndexMatchesTable();
}

TEST_F(AppDatabaseFts, IndexingWhileArmedOrWithoutIdsChangesNothing) {
  insertProduct("prd_1", "Napa 500");
  db().resetStatementCount();
  // An empty list has to return before the flag is even read; the count of 0 proves that no
  // statement ran.
  indexProductsIntoFtsIfDisarmed(db(), {});
  EXPECT_EQ(db().statementCount(), 0);
  // Armed: the trigger has indexed the row already, and a second entry would corrupt the index.
  indexProductsIntoFtsIfDisarmed(db(), {QStringLiteral("prd_1")});
  // FTS5 keeps one docsize row for each indexed row, so 1 shows that the armed call added no
  // second entry.
  EXPECT_EQ(countRows(db(), QStringLiteral("SELECT COUNT(*) FROM products_fts_docsize")), 1);
  expectIndexMatchesTable();
}

TEST_F(AppDatabaseFts, MissingOrStaleTriggersAreMadeAgainOnOpen) {
  insertProduct("prd_1", "Napa 500");
  // This leaves one trigger of each condition: the update trigger missing, the insert trigger
  // present under the right name but covering the name column alone, and the delete trigger
  // untouched. Looking for names would miss the second.
  db().exec(QStringLiteral(
      "DROP TRIGGER products_fts_au;"
      "DROP TRIGGER products_fts_ai;"
      "CREATE TRIGGER products_fts_ai AFTER INSERT ON products BEGIN "
      "  INSERT INTO products_fts(rowid, name) VALUES (new.rowid, new.name); END;"));
  restart();
  for (const char *trigger : {"products_fts_ai", "products_fts_ad", "products_fts_au"}) {
    const auto row = db().queryOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                                   trigger);
    ASSERT_TRUE(row) << trigger;
    // The column name in the stored SQL tells a current trigger from a stale one.
    EXPECT_TRUE(row->at(0).asText().contains(QStringLiteral("storage_location"))) << trigger;
  }
  insertProduct("prd_2", "Ace Plus", "Drawer 3");
  EXPECT_EQ(found("drawer"), QStringList{"prd_2"});
  // prd_1 was indexed before the restart, so this runs the remade update trigger against an entry
  // that an earlier trigger wrote.
  db().execute(QStringLiteral("UPDATE products SET name = 'Fexo' WHERE id = 'prd_1'"));
  EXPECT_EQ(found("napa"), QStringList{});
  expectIndexMatchesTable();
}

TEST_F(AppDatabaseFts, EmptyIndexOverAFullTableIsFilledOnOpen) {
  insertProduct("prd_1", "Napa 500");
  insertProduct("prd_2", "Seclo 20", "Rack B");
  // delete-all empties the index and leaves products as it is. The triggers stay in place and the
  // flag stays clear, so neither gives the state away; the open has to notice the empty index
  // itself.
  db().exec(QStringLiteral("INSERT INTO products_fts(products_fts) VALUES('delete-all')"));
  EXPECT_EQ(found("napa"), QStringList{});
  restart();
  EXPECT_EQ(found("napa"), QStringList{"prd_1"});
  EXPECT_EQ(found("rack"), QStringList{"prd_2"});
  expectIndexMatchesTable();
}

}  // namespace
}  // namespace tavro
