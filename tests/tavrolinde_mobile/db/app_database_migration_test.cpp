// Files from earlier releases: each old-file fixture opens into the schema a new file has, keeps its rows,
// and opens a second time without a change.
#include "tavrolinde_mobile/src/db/app_database.h"

#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tests/support/fake_clock.h"
#include "tests/tavrolinde_mobile/db/app_database_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using app_database_test::countRows;
using app_database_test::schemaShape;

// The folder is found from the path of this source file, so the fixtures are read out of the
// source tree and need no copy beside the test program.
QString migrationFixture(const char *name) {
  return app_database_test::fixturePath(app_database_test::testsFolderFrom(__FILE__), QString::fromUtf8(name));
}

// Old and new files lie side by side in one temporary folder under different names, because the
// schema comparison has both open at once.
class AppDatabaseMigration : public ::testing::Test {
 protected:
  QString oldFilePath() const { return QDir(dir_.path()).filePath(QStringLiteral("old.sqlite3")); }
  QString newFilePath() const { return QDir(dir_.path()).filePath(QStringLiteral("new.sqlite3")); }

  // Writing and migrating happen in one call, so a caller sees the file only after its migration.
  // A test that must change the old file first writes it with writeFixtureFile and opens it on its
  // own.
  std::shared_ptr<AppDatabase> openFixture(const char *fixture) {
    app_database_test::writeFixtureFile(oldFilePath(), migrationFixture(fixture));
    return AppDatabase::openNow(oldFilePath(), clock_);
  }

  // The expected shape comes from a file created on the spot, not from a stored listing, so a
  // schema change needs no edit here; it does need a migration that leads old files to the same
  // result.
  QStringList newFileShape() {
    auto fresh = AppDatabase::openNow(newFilePath(), clock_);
    return schemaShape(fresh->connection());
  }

  // Removes the folder with its contents on destruction. The databases are locals of the test
  // bodies, so they are released before that happens.
  QTemporaryDir dir_;
  test::FakeClock clock_;
};

// Kept apart from the base fixture so that the TEST_F cases run once, while the TEST_P case runs
// once for each fixture file.
class AppDatabaseMigrationFixtures : public AppDatabaseMigration, public ::testing::WithParamInterface<const char *> {};

TEST_P(AppDatabaseMigrationFixtures, EndsInTheSchemaOfANewFileAndStaysThere) {
  // Lives outside the block because the value has to outlast the first connection.
  qint64 schemaVersion = 0;
  {
    // The block closes the migrated file before it is opened again, so the second open starts from
    // what is on disk.
    auto migrated = openFixture(GetParam());
    const QStringList shape = schemaShape(migrated->connection());
    const QStringList expected = newFileShape();
    EXPECT_EQ(shape, expected) << "migrated:\n"
                               << shape.join(QLatin1Char('\n')).toStdString() << "\nnew file:\n"
                               << expected.join(QLatin1Char('\n')).toStdString();
    // SQLite raises schema_version with each schema change. An open that dropped a trigger and
    // made the same one again would leave the shape equal but the number higher, so this catches
    // needless work that the shape comparison cannot.
    schemaVersion = countRows(migrated->connection(), QStringLiteral("PRAGMA schema_version"));
  }
  auto reopened = AppDatabase::openNow(oldFilePath(), clock_);
  EXPECT_EQ(countRows(reopened->connection(), QStringLiteral("PRAGMA schema_version")), schemaVersion);
  // The index agrees with the table, token for token.
  EXPECT_NO_THROW(reopened->connection().exec(
      QStringLiteral("INSERT INTO products_fts(products_fts, rank) VALUES('integrity-check', 1)")));
}

// Adding a script's name here is enough to put it through both checks: the same schema as a new
// file, and no schema change on the second open.
INSTANTIATE_TEST_SUITE_P(OldFiles, AppDatabaseMigrationFixtures,
                         ::testing::Values("products_without_barcode.sql", "drafts_without_workspace.sql",
                                           "fts_without_storage_location.sql", "newer_user_version.sql",
                                           "ledger_hard_references.sql", "lots_without_kept_totals.sql"));

TEST_F(AppDatabaseMigration, ProductsWithoutBarcodeGainTheColumnAndItsIndexAfterTheProbe) {
  auto database = openFixture("products_without_barcode.sql");
  SqliteDatabase &db = database->connection();
  // The column has to be added before an index on it can be made, so an old file needs the probe
  // for the column to come first. The old rows have no barcode to offer and hold NULL.
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM products WHERE barcode IS NULL")), 3);
  EXPECT_TRUE(db.queryOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND "
                                         "name = 'idx_products_barcode'")));
  // Only the id that begins "cat_" (the underscore taken literally) became a reference row.
  const QList<SqlRow> rows = db.query(QStringLiteral("SELECT id, is_catalog_ref FROM products ORDER BY id"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][0].asText(), QStringLiteral("cat_123"));
  EXPECT_EQ(rows[0][1].asInt(), 1);
  // An unescaped LIKE 'cat_%' would accept this id as well, because _ stands for any one character
  // there.
  EXPECT_EQ(rows[1][0].asText(), QStringLiteral("catx123"));
  EXPECT_EQ(rows[1][1].asInt(), 0);
  EXPECT_EQ(rows[2][1].asInt(), 0);
  // The old rows keep their values and stay searchable, shelf location included.
  EXPECT_EQ(db.queryOne(QStringLiteral("SELECT p.id FROM products_fts JOIN products p ON p.rowid = products_fts.rowid "
                                       "WHERE products_fts MATCH 'shelf'"))
                ->at(0)
                .asText(),
            QStringLiteral("prd_1"));
  // countRows gives back the integer a statement yields, so it serves to read a single value too:
  // here the untouched stock of 40, and below it the 0 that an old batch gets as its cost.
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'btc_1'")), 40);
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT cost_minor FROM batches WHERE id = 'btc_1'")), 0);
}

TEST_F(AppDatabaseMigration, UnscopedFileGetsItsRowsUnderTheUnknownWorkspace) {
  auto database = openFixture("drafts_without_workspace.sql");
  SqliteDatabase &db = database->connection();
  const auto draft = db.queryOne(QStringLiteral("SELECT * FROM drafts"));
  ASSERT_TRUE(draft);
  // The old table had no workspace to copy, so its rows are filed under a fixed name instead of
  // being dropped or given to a real shop.
  EXPECT_EQ((*draft)["workspace_id"].asText(), QStringLiteral("__unknown__"));
  EXPECT_EQ((*draft)["id"].asInt(), 1);
  EXPECT_EQ((*draft)["lines_json"].asText(), QStringLiteral(R"([{"product_id":"prd_1","qty":2}])"));
  // A NULL has to arrive as NULL, not as empty text or an empty list.
  EXPECT_TRUE((*draft)["payments_json"].isNull());
  EXPECT_EQ((*draft)["customer_id"].asText(), QStringLiteral("cus_9"));
  EXPECT_EQ((*draft)["created_at"].asText(), QStringLiteral("2022-11-02T08:10:00.000Z"));
  EXPECT_EQ((*draft)["updated_at"].asText(), QStringLiteral("2022-11-02T08:11:00.000Z"));
  // SQLite cannot bind a table name as a parameter, so the name is put into the text; the names
  // come from the fixed list in this loop.
  for (const char *table : {"outbox", "prescriptions", "stock_movements"}) {
    EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE workspace_id = '__unknown__'")
                                .arg(QString::fromUtf8(table))),
              1)
        << table;
  }
  // The state of the prescription survives the move into the scoped table.
  EXPECT_EQ(db.queryOne(QStringLiteral("SELECT status FROM prescriptions"))->at(0).asText(),
            QStringLiteral("attached"));
  // The scoped draft table takes one draft per workspace.
  db.execute(QStringLiteral("INSERT INTO drafts(workspace_id, id, lines_json, created_at, updated_at) "
                            "VALUES ('shop-a', 1, '[]', 'x', 'x')"));
  // Both drafts have id 1. The insert succeeds because the workspace is part of the key, and the
  // count of 2 shows that it did not replace the migrated draft.
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM drafts WHERE id = 1")), 2);
}

TEST_F(AppDatabaseMigration, IndexWithoutShelfLocationIsReplacedAndFilled) {
  auto database = openFixture("fts_without_storage_location.sql");
  SqliteDatabase &db = database->connection();
  // FTS5 cannot add a column to an existing index, so the table has to be dropped and created
  // again, which also leaves it empty until it is filled from products.
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('products_fts')")), 4);
  for (const char *trigger : {"products_fts_ai", "products_fts_ad", "products_fts_au"}) {
    const auto row = db.queryOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                                 trigger);
    // Triggers written for the three-column index would go on leaving out the shelf, so replacing
    // the table alone is not enough; all three must mention the column.
    ASSERT_TRUE(row) << trigger;
    EXPECT_TRUE(row->at(0).asText().contains(QStringLiteral("storage_location"))) << trigger;
  }
  // Filled from the table: old names and the newly indexed shelf locations are found.
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH 'fridge'")), 1);
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH 'seclo'")), 1);
  // One docsize row for each of the two products: nothing was left out of the refill and nothing
  // was indexed twice.
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM products_fts_docsize")), 2);
}

TEST_F(AppDatabaseMigration, IndexWithoutShortPrefixesIsReplacedAndFindsWhatItFoundBefore) {
  // The fixture's index has the shelf location but no prefix indexes; its rows were indexed before.
  auto database = openFixture("products_without_barcode.sql");
  SqliteDatabase &db = database->connection();
  const auto created = db.queryOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'products_fts'"));
  ASSERT_TRUE(created);
  // This option makes FTS5 keep extra indexes of one- and two-character prefixes. It is part of
  // the CREATE statement, so the stored SQL is the place to see whether the table was replaced.
  EXPECT_TRUE(created->at(0).asText().contains(QStringLiteral("prefix='1 2'")));
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM products_fts_docsize")), 3);
  // One-, two- and longer prefixes give the rows a scan of the names gives.
  for (const QString &prefix : {QStringLiteral("s"), QStringLiteral("sh"), QStringLiteral("1"), QStringLiteral("50")}) {
    // The expected number comes from the table itself. A space is put before the joined text, so
    // LIKE with a space before the prefix matches starts of words: s finds "shelf" but not the s
    // inside "dose". COALESCE is needed because one NULL would turn the whole joined text into
    // NULL and lose the row. QString::arg leaves the doubled percent signs alone, and LIKE reads
    // two wildcards as one.
    EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH '\"%1\"*'").arg(prefix)),
              countRows(db, QStringLiteral("SELECT COUNT(*) FROM products WHERE ' ' || lower(name || ' ' || COALESCE(generic_name, '') "
                                           "|| ' ' || COALESCE(manufacturer, '') || ' ' || COALESCE(storage_location, '')) "
                                           "LIKE '%% %1%%'").arg(prefix)))
        << prefix.toStdString();
  }
}

// A file from a later release opens without its version being lowered. One-time steps are chosen
// by this number, so writing a smaller one over it would misstate which steps the file has been
// through.
TEST_F(AppDatabaseMigration, NewerUserVersionIsKept) {
  auto database = openFixture("newer_user_version.sql");
  SqliteDatabase &db = database->connection();
  EXPECT_EQ(countRows(db, QStringLiteral("PRAGMA user_version")), 40);
  EXPECT_EQ(db.queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = 'sale_no_seq'"))->at(0).asText(),
            QStringLiteral("17"));
}

// A file of the release that kept weighed stock in whole kilograms: its tomatoes' lot, movements, count line
// and unsent count turn into grams once; a product in grams already counted them, and pieces stay pieces.
TEST_F(AppDatabaseMigration, WeighedStockInWholeKilogramsTurnsIntoThousandthsOnce) {
  {
    // The file is created in the current schema and filled with old-style figures; winding back
    // user_version at the end of the block is what makes the conversion due. The block then closes
    // the file.
    auto old = AppDatabase::openNow(oldFilePath(), clock_);
    SqliteDatabase &db = old->connection();
    // One product for each outcome: kilograms and litres are multiplied by 1000, grams stay as
    // they are although they too are sold by weight, and pieces have no unit at all.
    const struct {
      const char *id;
      const char *soldBy;
      const char *unit;
      qint64 stock;
    } products[] = {{"tom", "weight", "kg", 50}, {"oil", "volume", "L", 7}, {"dal", "weight", "g", 2500}, {"soap", "each", nullptr, 12}};
    for (const auto &p : products) {
      const QString id = QString::fromLatin1(p.id);
      db.execute(QStringLiteral("INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, sold_by, weight_uom, updated_at)"
                                " VALUES (?, ?, ?, 100, 100, ?, ?, '2025-01-01T00:00:00.000Z')"),
                 id, id, id, QString::fromLatin1(p.soldBy), p.unit ? SqlValue(QString::fromLatin1(p.unit)) : SqlValue());
      db.execute(QStringLiteral("INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at)"
                                " VALUES (?, ?, 'B1', '2030-01-01', ?, '2025-01-01T00:00:00.000Z')"),
                 id + QStringLiteral("-1"), id, p.stock);
      db.execute(QStringLiteral("INSERT INTO stock_movements(workspace_id, local_id, batch_id, product_id, delta, reason, created_at)"
                                " VALUES ('shop', ?, ?, ?, -2, 'sale', '2025-01-01T00:00:00.000Z')"),
                 QStringLiteral("mv-") + id, id + QStringLiteral("-1"), id);
      // Counted is one below the system figure, so the variance of -1 agrees with both. All three
      // have to be scaled together: 49 - 50 = -1 becomes 49000 - 50000 = -1000.
      db.execute(QStringLiteral("INSERT INTO stock_take_items(workspace_id, stock_take_local_id, batch_id, product_id, system_qty,"
                                " counted_qty, variance, created_at, updated_at)"
                                " VALUES ('shop', 'st-1', ?, ?, ?, ?, -1, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')"),
                 id + QStringLiteral("-1"), id, p.stock, p.stock - 1);
      // Two copies of the same count differ only in status, so a difference between them
      // afterwards can come only from that.
      for (const char *status : {"pending", "sent"}) {
        db.execute(QStringLiteral("INSERT INTO outbox(workspace_id, local_id, kind, payload_json, status, created_at, updated_at)"
                                  " VALUES ('shop', ?, 'stock_take.update_count', ?, ?, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')"),
                   QStringLiteral("count-%1-%2").arg(id, QString::fromLatin1(status)),
                   QStringLiteral(R"({"product_id":"%1","system_qty":%2,"counted_qty":%3,"variance":-1})").arg(id).arg(p.stock).arg(p.stock - 1),
                   QString::fromLatin1(status));
      }
    }
    // One below the version the expectation at the end of the test asks for. It is set last, after
    // the rows are in.
    db.exec(QStringLiteral("PRAGMA user_version = 37"));
  }
  // Gathers one product's figures in a fixed order: batch stock, movement, then system, counted
  // and variance of the count line, then the counted quantity in the pending and in the sent
  // payload.
  const auto figures = [&](SqliteDatabase &db, const char *id) {
    const QString product = QString::fromLatin1(id);
    // The result is used without a check, which holds because the setup writes exactly one batch,
    // one movement and one count line for each product.
    const auto one = [&](const QString &sql) { return db.queryOne(sql, product)->at(0).asInt(); };
    const Json pending = *parseJson(db.queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE local_id = ?"),
                                                QStringLiteral("count-%1-pending").arg(product))->at(0).asText());
    const Json sent = *parseJson(db.queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE local_id = ?"),
                                             QStringLiteral("count-%1-sent").arg(product))->at(0).asText());
    return QList<qint64>{one(QStringLiteral("SELECT stock_qty FROM batches WHERE product_id = ?")),
                         one(QStringLiteral("SELECT delta FROM stock_movements WHERE product_id = ?")),
                         one(QStringLiteral("SELECT system_qty FROM stock_take_items WHERE product_id = ?")),
                         one(QStringLiteral("SELECT counted_qty FROM stock_take_items WHERE product_id = ?")),
                         one(QStringLiteral("SELECT variance FROM stock_take_items WHERE product_id = ?")),
                         pending["counted_qty"].get<qint64>(), sent["counted_qty"].get<qint64>()};
  };
  // The second pass is the proof of "once": a conversion run again would turn 50000 into 50000000.
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open == 0 ? "first open" : "second open");
    auto database = AppDatabase::openNow(oldFilePath(), clock_);
    SqliteDatabase &db = database->connection();
    // From 50 kg in stock, a movement of -2 and a count of 49 come 50000, -2000, 50000, 49000 and
    // -1000. The pending payload follows with 49000, while the sent one keeps 49, the figure that
    // went out.
    EXPECT_EQ(figures(db, "tom"), (QList<qint64>{50000, -2000, 50000, 49000, -1000, 49000, 49})) << "kilograms become grams";
    EXPECT_EQ(figures(db, "oil"), (QList<qint64>{7000, -2000, 7000, 6000, -1000, 6000, 6})) << "litres become millilitres";
    // The unit decides, not the sold_by column: this product is sold by weight like the first, yet
    // even its movement of -2 stays as it was.
    EXPECT_EQ(figures(db, "dal"), (QList<qint64>{2500, -2, 2500, 2499, -1, 2499, 2499})) << "grams were thousandths already";
    EXPECT_EQ(figures(db, "soap"), (QList<qint64>{12, -2, 12, 11, -1, 11, 11})) << "pieces stay whole";
    // At least, not exactly, so that a later step which raises the version does not break this
    // test.
    EXPECT_GE(countRows(db, QStringLiteral("PRAGMA user_version")), 38);
  }
}

// A file of the release that sent the typed path as a prescription's picture: its unsent prescriptions lose
// the path once, the sent one and the other kinds keep what they hold, and the device's own log keeps its
// text.
TEST_F(AppDatabaseMigration, UnsentPrescriptionsLoseTheTypedPathOnce) {
  // The payload is a raw string, so its doubled backslashes reach the database as JSON escapes and
  // are read back as single ones. The expectation further down spells the parsed text in an
  // ordinary literal, where doubling again means one backslash.
  const auto row = [](SqliteDatabase &db, const char *localId, const char *kind, const char *status) {
    db.execute(QStringLiteral("INSERT INTO outbox(workspace_id, local_id, kind, payload_json, status, created_at, updated_at)"
                              " VALUES ('shop', ?, ?, ?, ?, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')"),
               QString::fromLatin1(localId), QString::fromLatin1(kind),
               QStringLiteral(R"({"local_id":"%1","doctor_name":"Dr. Sen","image_path":"C:\\Users\\till\\rx.jpg"})").arg(QLatin1String(localId)),
               QString::fromLatin1(status));
  };
  {
    auto old = AppDatabase::openNow(oldFilePath(), clock_);
    SqliteDatabase &db = old->connection();
    // Pending and failed both count as unsent and lose the path. The sent row and the row of
    // another kind carry the same key as controls.
    row(db, "rx-pending", "prescription", "pending");
    row(db, "rx-failed", "prescription", "failed");
    row(db, "rx-sent", "prescription", "sent");
    row(db, "rx-update", "prescription_update", "pending");
    // The path in the device's own log is written differently from the one in the payloads, so a
    // value copied from one to the other would be noticed.
    db.execute(QStringLiteral("INSERT INTO prescriptions(workspace_id, local_id, image_path, doctor_name, doctor_reg_no, created_at)"
                              " VALUES ('shop', 'rx-pending', 'C:/rx.jpg', 'Dr. Sen', 'A-1', '2025-01-01T00:00:00.000Z')"));
    // This puts the file past the conversion of weighed stock and just before the step tested
    // here.
    db.exec(QStringLiteral("PRAGMA user_version = 38"));
  }
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open == 0 ? "first open" : "second open");
    auto database = AppDatabase::openNow(oldFilePath(), clock_);
    SqliteDatabase &db = database->connection();
    // Made anew in each pass because it holds a reference to that pass's connection.
    const auto payload = [&](const char *localId) {
      return *parseJson(db.queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE local_id = ?"), QString::fromLatin1(localId))
                            ->at(0).asText());
    };
    for (const char *gone : {"rx-pending", "rx-failed"}) {
      // The key itself has to be gone; an empty or null image_path would still fail here.
      EXPECT_FALSE(payload(gone).contains("image_path")) << gone;
      // The payload is edited, not replaced: the fields around the removed one keep their values.
      EXPECT_EQ(payload(gone).value("doctor_name", ""), "Dr. Sen") << gone;
    }
    EXPECT_EQ(payload("rx-sent").value("image_path", ""), "C:\\Users\\till\\rx.jpg") << "what was sent stays as it went";
    EXPECT_TRUE(payload("rx-update").contains("image_path")) << "another kind";
    EXPECT_EQ(db.queryOne(QStringLiteral("SELECT image_path FROM prescriptions"))->at(0).asText(), QStringLiteral("C:/rx.jpg"));
    EXPECT_GE(countRows(db, QStringLiteral("PRAGMA user_version")), 39);
  }
}

TEST_F(AppDatabaseMigration, LedgerTablesLoseTheirBatchReferencesAndKeepEveryRow) {
  auto database = openFixture("ledger_hard_references.sql");
  SqliteDatabase &db = database->connection();
  // SQLite has no statement that drops a foreign key from a table, so losing one means building
  // the table again and copying the rows. The rest of the test checks what such a copy could lose.
  for (const char *table : {"stock_movements", "stock_take_items", "stock_transfer_items"}) {
    EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_list('%1')")
                                .arg(QString::fromUtf8(table))),
              0)
        << table;
  }
  // The ids are selected too, because the copy has to carry them over instead of numbering the
  // rows afresh.
  const QList<SqlRow> movements = db.query(
      QStringLiteral("SELECT id, workspace_id, local_id, batch_id, delta, reason, sale_local_id FROM stock_movements "
                     "ORDER BY id"));
  ASSERT_EQ(movements.size(), 2);
  EXPECT_EQ(movements[0].values(), (QList<SqlValue>{1, "shop-a", "mv-1", "btc_1", -3, "sale", "sale-1"}));
  // The missing sale stays NULL, and the positive restock figure keeps its sign.
  EXPECT_EQ(movements[1].values(), (QList<SqlValue>{2, "shop-a", "mv-2", "btc_2", 5, "restock", nullptr}));
  const auto count = db.queryOne(QStringLiteral("SELECT counted_qty, variance, notes FROM stock_take_items"));
  EXPECT_EQ(count->values(), (QList<SqlValue>{26, -1, "one torn strip"}));
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT qty FROM stock_transfer_items WHERE transfer_local_id = 'xfer-1'")), 4);

  // The deleted third movement's id is never handed out again.
  db.execute(QStringLiteral("INSERT INTO stock_movements(local_id, batch_id, product_id, delta, reason, created_at) "
                            "VALUES ('mv-4', 'btc_1', 'prd_1', -1, 'sale', 'x')"));
  // The highest remaining id is 2, so counting on from the rows would give 3. AUTOINCREMENT
  // remembers the highest id ever used in sqlite_sequence, and the rebuild has to carry that mark
  // of 3 over for the next id to be 4.
  EXPECT_EQ(db.lastInsertId(), 4);

  // Clearing the catalog mirror no longer trips over ledger rows.
  EXPECT_NO_THROW(db.exec(QStringLiteral("DELETE FROM batches; DELETE FROM products;")));
  // The two migrated movements and the one added above outlive the batches they name.
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM stock_movements")), 3);
}

TEST_F(AppDatabaseMigration, FailedLedgerRebuildLeavesTheFileAsItWas) {
  // Written without openFixture, which would migrate the file before the count table could be
  // swapped for the broken one.
  app_database_test::writeFixtureFile(oldFilePath(), migrationFixture("ledger_hard_references.sql"));
  {
    // A count line from a shape whose rows cannot enter the current table (no update time, which it requires).
    SqliteDatabase raw(oldFilePath());
    // This goes through a bare SqliteDatabase, which runs no migration. The row breaks the copy
    // because the current table demands an updated_at that this shape does not have.
    raw.exec(QStringLiteral(
        "DROP TABLE stock_take_items;"
        "CREATE TABLE stock_take_items (workspace_id TEXT NOT NULL, stock_take_local_id TEXT NOT NULL, "
        "  batch_id TEXT NOT NULL REFERENCES batches(id), product_id TEXT NOT NULL, system_qty INTEGER NOT NULL, "
        "  created_at TEXT NOT NULL, PRIMARY KEY (workspace_id, stock_take_local_id, batch_id));"
        "INSERT INTO stock_take_items VALUES ('shop-a', 'stake-1', 'btc_1', 'prd_1', 27, 'x');"));
  }
  // The open reports the failure by throwing, so a caller does not receive a database that is half
  // migrated.
  EXPECT_THROW(AppDatabase::openNow(oldFilePath(), clock_), SqliteError);

  // A bare connection again: AppDatabase would start the same migration and throw before anything
  // could be looked at.
  SqliteDatabase raw(oldFilePath());
  // The movements were rebuilt first inside the same transaction: they are back as they were too.
  for (const char *table : {"stock_movements", "stock_take_items", "stock_transfer_items"}) {
    // One reference to batches in each table means the old definitions are back. The column called
    // table is quoted because the word is an SQL keyword.
    EXPECT_EQ(countRows(raw, QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_list('%1') WHERE \"table\" = "
                                            "'batches'")
                                 .arg(QString::fromUtf8(table))),
              1)
        << table;
  }
  EXPECT_EQ(countRows(raw, QStringLiteral("SELECT COUNT(*) FROM stock_movements")), 2);
  // The row that could not be copied is still in its old table, so a failed open costs no data.
  EXPECT_EQ(countRows(raw, QStringLiteral("SELECT COUNT(*) FROM stock_take_items")), 1);
  // The escape makes the underscore literal, so this looks for names that really end in _v2: none
  // of the tables built for the copy may stay behind.
  EXPECT_FALSE(raw.queryOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name LIKE '%\\_v2' ESCAPE '\\'")));
}

TEST_F(AppDatabaseMigration, SentTradeInReceiptsLoseTheSellerIdNumberOnTheNextOpen) {
  // Used both to write the pending row and to check it afterwards, so the comparison is with the
  // exact text that went in.
  const QString kept = QStringLiteral(R"({"seller_kyc":{"id_number":"1990123456789","name":"Karim"}})");
  {
    auto database = AppDatabase::openNow(oldFilePath(), clock_);
    // Declared after the database, so the statement is finalised before the connection is released
    // at the end of the block.
    auto insert = database->connection().prepare(QStringLiteral(
        "INSERT INTO outbox(workspace_id, local_id, kind, payload_json, status, created_at, updated_at) "
        "VALUES ('shop-a', ?, ?, ?, ?, 'then', 'then')"));
    // The number sits at two depths, under fields and at the top level. Each seller_kyc also holds
    // a neighbour that has to stay: the phone in one, the name in the other.
    insert.execute("sent-receive", "product_unit.receive",
                   R"({"unit_id":"pun_1","fields":{"seller_kyc":{"id_number":"1990123456789","phone":"017"}},)"
                   R"("seller_kyc":{"id_number":"1990123456789","name":"Karim"}})",
                   "sent");
    insert.execute("pending-receive", "product_unit.receive", kept, "pending");
    insert.execute("sent-other", "cash_drop.create", R"({"manager_pin_hash":"abc"})", "sent");
    // Right kind and right status but nothing to remove, so its time stamp shows whether the step
    // rewrites rows it does not change.
    insert.execute("sent-clean", "product_unit.receive", R"({"unit_id":"pun_2"})", "sent");
  }
  // A known time, different from the word 'then' stored in the rows, makes updated_at tell which
  // rows were rewritten.
  clock_.setNow(QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC));
  // No user_version is wound back here, unlike in the two tests that do so above: this step works
  // on a file that the first open had already brought up to date.
  auto database = AppDatabase::openNow(oldFilePath(), clock_);
  SqliteDatabase &db = database->connection();
  // Dereferences the result at once, so it may be asked only for ids that were inserted above.
  auto row = [&db](const char *localId) {
    return *db.queryOne(QStringLiteral("SELECT payload_json, updated_at FROM outbox WHERE local_id = ?"), localId);
  };
  // The comparison is on the text, so the order of the keys counts too: a writer that sorted them
  // would put fields before unit_id and fail.
  EXPECT_EQ(row("sent-receive")[0].asText(),
            QStringLiteral(R"({"unit_id":"pun_1","fields":{"seller_kyc":{"phone":"017"}},"seller_kyc":{"name":"Karim"}})"));
  EXPECT_EQ(row("sent-receive")[1].asText(), QStringLiteral("2025-06-01T12:00:00.000Z"));
  // Rows still to be sent need the number; other kinds are not this step's business; clean rows stay put.
  EXPECT_EQ(row("pending-receive")[0].asText(), kept);
  // An untouched stamp says more than an equal payload: the row was not written at all, not even
  // with the same text.
  EXPECT_EQ(row("pending-receive")[1].asText(), QStringLiteral("then"));
  EXPECT_EQ(row("sent-other")[1].asText(), QStringLiteral("then"));
  EXPECT_EQ(row("sent-clean")[1].asText(), QStringLiteral("then"));
}

TEST_F(AppDatabaseMigration, UnreadableSentPayloadDoesNotStopTheOpen) {
  {
    auto database = AppDatabase::openNow(oldFilePath(), clock_);
    // Kind and status are the ones the clean-up looks for, so the broken text does reach the step
    // instead of being passed over by its filter.
    database->connection().execute(QStringLiteral(
        "INSERT INTO outbox(workspace_id, local_id, kind, payload_json, status, created_at, updated_at) "
        "VALUES ('shop-a', 'broken', 'product_unit.receive', '{not json', 'sent', 'then', 'then')"));
  }
  // Declared outside the macro so that the test can go on using it. The ASSERT form stops the test
  // on a throw, since the pointer would then still be null.
  std::shared_ptr<AppDatabase> database;
  ASSERT_NO_THROW(database = AppDatabase::openNow(oldFilePath(), clock_));
  // The row stays as it was: text that cannot be parsed is neither emptied nor deleted.
  EXPECT_EQ(database->connection().queryOne(QStringLiteral("SELECT payload_json FROM outbox"))->at(0).asText(),
            QStringLiteral("{not json"));
}

}  // namespace
}  // namespace tavro
