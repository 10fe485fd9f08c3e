// Files from older releases: each module's script must run over a table in its older shape, and its probe
// must then add the missing columns, with their defaults on the old rows; the unscoped cart draft is rebuilt
// keeping every row.
#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/schema/table_definitions.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tests/support/temp_database.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <utility>

namespace tavro::schema_migration_test {

using test::TempDatabase;

// The test's file, without a sync to disk after every statement: durability is not what these tests look at,
// and a fresh schema is some hundred statements.
SqliteDatabase &unsynced(TempDatabase &temp) {
  temp.db().exec(QStringLiteral("PRAGMA synchronous = OFF"));
  return temp.db();
}

const SchemaModule &moduleNamed(const char *name) {
  static const std::vector<SchemaModule> modules = schemaModules();
  for (const SchemaModule &module : modules) {
    if (module.name == QLatin1String(name)) return module;
  }
  throw std::logic_error(std::string("no schema module ") + name);
}

// Script, then migration step: what opening does for one module.
void runModule(SqliteDatabase &db, const SchemaModule &module) {
  db.exec(module.script);
  if (module.migrate) module.migrate(db);
}

// Each column as name, declared type, NOT NULL and default, without its position: columns added later sit at
// the end of an old table.
std::set<QString> columnShapes(SqliteDatabase &db, const QString &table) {
  std::set<QString> shapes;
  for (const SqlRow &row : db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), table)) {
    shapes.insert(QStringLiteral("%1 %2 notnull=%3 default=%4 pk=%5")
                      .arg(row.at(0).asText(), row.at(1).asText(), QString::number(row.at(2).asInt()),
                           row.at(3).isNull() ? QStringLiteral("none") : row.at(3).asText(),
                           QString::number(row.at(4).asInt())));
  }
  return shapes;
}

QStringList columnNamesInOrder(SqliteDatabase &db, const QString &table) {
  QStringList names;
  for (const SqlRow &row : db.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), table)) {
    names << row.at(0).asText();
  }
  return names;
}

// The table as a new file has it once every module has run (one new file, built on first use).
std::set<QString> newFileShape(const QString &table) {
  static std::map<QString, std::set<QString>> shapes;
  if (shapes.empty()) {
    TempDatabase fresh;
    for (const SchemaModule &module : schemaModules()) runModule(unsynced(fresh), module);
    for (const SqlRow &row : fresh.db().query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
      shapes[row.at(0).asText()] = columnShapes(fresh.db(), row.at(0).asText());
    }
  }
  const auto found = shapes.find(table);
  return found == shapes.end() ? std::set<QString>{} : found->second;
}

struct OldShapeCase {
  const char *module;
  const char *table;
  const char *oldFile;  // the older release's tables and a row written then
  const char *oldRow;   // WHERE clause finding that row
  std::vector<std::pair<const char *, SqlValue>> afterwards;  // what the old row reads in added columns
};

std::vector<OldShapeCase> oldShapeCases() {
  const SqlValue zero(qint64(0));
  const SqlValue one(qint64(1));
  const SqlValue null;
  return {
      {"products", "products",
       "CREATE TABLE products (id TEXT PRIMARY KEY, sku TEXT NOT NULL, name TEXT NOT NULL, name_bn TEXT,"
       " generic_name TEXT, strength TEXT, form TEXT, manufacturer TEXT, mrp_minor INTEGER NOT NULL,"
       " selling_price_minor INTEGER NOT NULL, pack_size INTEGER NOT NULL DEFAULT 1, uom TEXT NOT NULL DEFAULT 'tablet',"
       " ncd_class TEXT, is_antibiotic INTEGER NOT NULL DEFAULT 0, rx_required INTEGER NOT NULL DEFAULT 0,"
       " min_license_grade TEXT, image_url TEXT, updated_at TEXT NOT NULL);"
       "CREATE INDEX idx_products_sku ON products(sku);"
       "INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES ('prd_1', 'S', 'Napa', 100, 90, 't');",
       "id = 'prd_1'",
       {{"barcode", null}, {"storage_location", null}, {"is_local", one}, {"mrp_source", SqlValue("tenant")},
        {"listed", one}, {"status", SqlValue("active")}, {"sold_by", SqlValue("each")}, {"is_recalled", zero},
        {"inventory_mode", SqlValue("pooled")}, {"stock_tracked", one}, {"listing_class", SqlValue("new")},
        {"is_catalog_ref", zero}, {"name", SqlValue("Napa")}}},
      {"batches", "batches",
       "CREATE TABLE products (id TEXT PRIMARY KEY);"
       "INSERT INTO products VALUES ('p1');"
       "CREATE TABLE batches (id TEXT PRIMARY KEY, product_id TEXT NOT NULL REFERENCES products(id),"
       " batch_no TEXT NOT NULL, expiry_date TEXT NOT NULL, stock_qty INTEGER NOT NULL,"
       " is_recalled INTEGER NOT NULL DEFAULT 0, is_sample INTEGER NOT NULL DEFAULT 0,"
       " is_cold_chain INTEGER NOT NULL DEFAULT 0, updated_at TEXT NOT NULL);"
       "INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES ('b1', 'p1', 'B', '2030-01-01', 7, 't');",
       "id = 'b1'",
       {{"cost_minor", zero}, {"is_no_expiry", zero}, {"branch_id", null}, {"received_at", null},
        {"stock_qty", SqlValue(qint64(7))}}},
      {"product_units", "product_units",
       "CREATE TABLE product_units (workspace_id TEXT NOT NULL, id TEXT NOT NULL, product_id TEXT NOT NULL,"
       " status TEXT NOT NULL DEFAULT 'in_stock', serial_no TEXT, imei TEXT, selling_price_minor INTEGER,"
       " condition_grade TEXT, battery_health_pct INTEGER, color TEXT, storage TEXT, attrs_json TEXT,"
       " cosmetic_notes TEXT, variant_label TEXT, photos_r2_keys_json TEXT, received_at TEXT, sold_at TEXT,"
       " updated_at TEXT NOT NULL, PRIMARY KEY (workspace_id, id));"
       "INSERT INTO product_units(workspace_id, id, product_id, imei, updated_at) VALUES ('w', 'pun_1', 'p1', '3569', 't');",
       "id = 'pun_1'",
       {{"is_used", zero}, {"is_draft", zero}, {"branch_id", null}, {"cost_minor", null}, {"warranty_days", null},
        {"imei", SqlValue("3569")}}},
      {"drafts", "drafts",
       "CREATE TABLE drafts (workspace_id TEXT NOT NULL, id INTEGER NOT NULL, lines_json TEXT NOT NULL,"
       " customer_id TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, PRIMARY KEY (workspace_id, id));"
       "INSERT INTO drafts VALUES ('shop-a', 1, '[{\"qty\":2}]', 'c1', 't1', 't2');",
       "workspace_id = 'shop-a'",
       {{"payments_json", null}, {"lines_json", SqlValue("[{\"qty\":2}]")}}},
      {"batch_receipts", "batch_receipt_items",
       "CREATE TABLE batch_receipt_items (workspace_id TEXT NOT NULL, receipt_local_id TEXT NOT NULL,"
       " product_id TEXT NOT NULL, batch_no TEXT NOT NULL, qty_received INTEGER NOT NULL, expiry_date TEXT NOT NULL,"
       " cost_price_minor INTEGER, notes TEXT, created_at TEXT NOT NULL,"
       " PRIMARY KEY (workspace_id, receipt_local_id, product_id, batch_no));"
       "INSERT INTO batch_receipt_items VALUES ('w', 'r1', 'p1', 'B1', 10, '2030-01-01', 55, NULL, 't');",
       "receipt_local_id = 'r1'",
       {{"mrp_minor", null}, {"vat_minor", null}, {"discount_minor", null}, {"cost_price_minor", SqlValue(qint64(55))}}},
      {"prescriptions", "prescriptions",
       "CREATE TABLE prescriptions (id INTEGER PRIMARY KEY AUTOINCREMENT, workspace_id TEXT NOT NULL DEFAULT '__unknown__',"
       " local_id TEXT NOT NULL UNIQUE, image_path TEXT, image_b64 TEXT, doctor_name TEXT NOT NULL,"
       " doctor_reg_no TEXT NOT NULL, patient_name TEXT, notes TEXT, created_at TEXT NOT NULL);"
       "INSERT INTO prescriptions(local_id, doctor_name, doctor_reg_no, created_at) VALUES ('rx1', 'Dr', 'R', 't');",
       "local_id = 'rx1'",
       {{"status", SqlValue("attached")}, {"updated_at", null}, {"dispensed_at", null}}},
      {"expenses", "expenses",
       "CREATE TABLE expenses (workspace_id TEXT NOT NULL, id TEXT NOT NULL, category TEXT NOT NULL,"
       " amount_minor INTEGER NOT NULL, description TEXT, spent_at INTEGER NOT NULL, branch_id TEXT, created_by TEXT,"
       " created_at TEXT NOT NULL, updated_at TEXT NOT NULL, deleted_at TEXT, PRIMARY KEY (workspace_id, id));"
       "CREATE TABLE expense_categories (workspace_id TEXT NOT NULL, id TEXT NOT NULL, name TEXT NOT NULL,"
       " sort_order INTEGER NOT NULL DEFAULT 0, updated_at TEXT NOT NULL, PRIMARY KEY (workspace_id, id));"
       "INSERT INTO expenses(workspace_id, id, category, amount_minor, spent_at, created_at, updated_at)"
       " VALUES ('w', 'exp_1', 'rent', 5000, 1700000000, 't', 't');",
       "id = 'exp_1'",
       {{"category_name", null}, {"paid_from_method", null}, {"amount_minor", SqlValue(qint64(5000))}}},
      {"queued_trade_in_media", "queued_trade_in_media",
       "CREATE TABLE queued_trade_in_media (id INTEGER PRIMARY KEY AUTOINCREMENT, workspace_id TEXT NOT NULL,"
       " intake_id TEXT NOT NULL, unit_id TEXT NOT NULL, kind TEXT NOT NULL, blob BLOB, file_path TEXT,"
       " sha256_hex TEXT NOT NULL, content_type TEXT NOT NULL, bytes INTEGER NOT NULL, duration_ms INTEGER,"
       " created_at TEXT NOT NULL);"
       "INSERT INTO queued_trade_in_media(workspace_id, intake_id, unit_id, kind, blob, sha256_hex, content_type, bytes, created_at)"
       " VALUES ('w', 'tin_1', 'pun_1', 'seller_selfie', x'ffd8', 'ab', 'image/jpeg', 2, 't');",
       "intake_id = 'tin_1'",
       {{"attempt_count", zero}, {"last_error", null}, {"status", SqlValue("pending")}}},
      {"crash_logs", "crash_logs",
       "CREATE TABLE crash_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, workspace_id TEXT NOT NULL DEFAULT '__unknown__',"
       " ts TEXT NOT NULL, source TEXT NOT NULL, message TEXT NOT NULL, stacktrace TEXT NOT NULL, library TEXT,"
       " app_version TEXT NOT NULL, platform TEXT NOT NULL);"
       "INSERT INTO crash_logs(ts, source, message, stacktrace, app_version, platform) VALUES ('t', 'manual', 'boom', 's', '1', 'windows');",
       "message = 'boom'",
       {{"severity", SqlValue("fatal")}, {"uploaded_at", null}, {"breadcrumbs_json", null}, {"os_version", null},
        {"route", null}}},
  };
}

TEST(SchemaMigrationProbes, AnOldTableEndsInTheNewShapeAndItsRowsTakeTheDefaults) {
  for (const OldShapeCase &c : oldShapeCases()) {
    SCOPED_TRACE(c.table);
    const QString table = QString::fromUtf8(c.table);
    TempDatabase temp;
    SqliteDatabase &db = unsynced(temp);
    db.exec(QString::fromUtf8(c.oldFile));
    const QStringList oldColumns = columnNamesInOrder(db, table);

    // The script must not trip over the older shape (no index on a column the probe has yet to add).
    ASSERT_NO_THROW(runModule(db, moduleNamed(c.module)));
    EXPECT_EQ(columnShapes(db, table), newFileShape(table));
    // Old columns keep their places; the added ones follow.
    EXPECT_EQ(columnNamesInOrder(db, table).mid(0, oldColumns.size()), oldColumns);
    for (const auto &[column, value] : c.afterwards) {
      const auto row = db.queryOne(
          QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(QString::fromUtf8(column), table, QString::fromUtf8(c.oldRow)));
      ASSERT_TRUE(row);
      EXPECT_EQ(row->at(0), value) << column;
    }
    // A second start finds nothing to add.
    const std::set<QString> migrated = columnShapes(db, table);
    ASSERT_NO_THROW(runModule(db, moduleNamed(c.module)));
    EXPECT_EQ(columnShapes(db, table), migrated);
  }
}

TEST(SchemaMigrationProbes, ProductsStepAddsTheLateIndexesAfterItsColumns) {
  TempDatabase temp;
  SqliteDatabase &db = unsynced(temp);
  db.exec(QStringLiteral("CREATE TABLE products (id TEXT PRIMARY KEY, sku TEXT NOT NULL, name TEXT NOT NULL,"
                         " mrp_minor INTEGER NOT NULL, selling_price_minor INTEGER NOT NULL, updated_at TEXT NOT NULL)"));
  const SchemaModule &products = moduleNamed("products");
  db.exec(products.script);
  // The script alone leaves the later columns and their indexes to the step.
  EXPECT_FALSE(tableHasColumn(db, QStringLiteral("products"), QStringLiteral("barcode")));
  EXPECT_FALSE(db.queryOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'idx_products_barcode'")));
  products.migrate(db);
  for (const char *index : {"idx_products_barcode", "idx_products_owned_name"}) {
    const auto row = db.queryOne(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                 index);
    ASSERT_TRUE(row) << index;
    EXPECT_EQ(row->at(0).asText(), QStringLiteral("products"));
  }
}

TEST(SchemaMigrationProbes, AddingTheReferenceFlagMarksOnlyIdsThatBeginWithCatUnderscore) {
  TempDatabase temp;
  SqliteDatabase &db = unsynced(temp);
  db.exec(QStringLiteral(
      "CREATE TABLE products (id TEXT PRIMARY KEY, sku TEXT NOT NULL, name TEXT NOT NULL,"
      " mrp_minor INTEGER NOT NULL, selling_price_minor INTEGER NOT NULL, updated_at TEXT NOT NULL);"
      "INSERT INTO products VALUES ('cat_123', 'A', 'a', 1, 1, 't'), ('catx123', 'B', 'b', 1, 1, 't'),"
      " ('prd_1', 'C', 'c', 1, 1, 't'), ('cat', 'D', 'd', 1, 1, 't');"));
  runModule(db, moduleNamed("products"));
  QStringList marked;
  for (const SqlRow &row : db.query(QStringLiteral("SELECT id FROM products WHERE is_catalog_ref = 1 ORDER BY id"))) {
    marked << row.at(0).asText();
  }
  // The underscore is matched literally, not as "any one character".
  EXPECT_EQ(marked, (QStringList{"cat_123"}));

  // Once the flag exists the marking does not run again: a tenant row with such an id keeps its 0.
  db.execute(QStringLiteral("INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at) "
                            "VALUES ('cat_777', 'E', 'e', 1, 1, 't')"));
  runModule(db, moduleNamed("products"));
  EXPECT_EQ(db.queryOne(QStringLiteral("SELECT is_catalog_ref FROM products WHERE id = 'cat_777'"))->at(0).asInt(), 0);
}

// A column that is present under another letter case looks missing to the probe, and SQLite then refuses the
// ALTER as a duplicate: the same error a racing writer causes.
TEST(SchemaMigrationProbes, OnlyTheGalleryColumnToleratesADuplicateColumnError) {
  {
    TempDatabase temp;
    temp.db().exec(QStringLiteral("CREATE TABLE products (id TEXT PRIMARY KEY, sku TEXT NOT NULL, name TEXT NOT NULL,"
                                  " mrp_minor INTEGER NOT NULL, selling_price_minor INTEGER NOT NULL,"
                                  " IMAGE_URLS_JSON TEXT, updated_at TEXT NOT NULL)"));
    EXPECT_NO_THROW(runModule(temp.db(), moduleNamed("products")));
    // The columns after it in the list were still added.
    EXPECT_TRUE(tableHasColumn(temp.db(), QStringLiteral("products"), QStringLiteral("is_catalog_ref")));
  }
  {
    TempDatabase temp;
    temp.db().exec(QStringLiteral("CREATE TABLE crash_logs (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                  " workspace_id TEXT NOT NULL DEFAULT '__unknown__', ts TEXT NOT NULL,"
                                  " source TEXT NOT NULL, message TEXT NOT NULL, stacktrace TEXT NOT NULL,"
                                  " library TEXT, app_version TEXT NOT NULL, platform TEXT NOT NULL, ROUTE TEXT)"));
    try {
      runModule(temp.db(), moduleNamed("crash_logs"));
      FAIL() << "a duplicate column outside the products gallery was swallowed";
    } catch (const SqliteError &error) {
      EXPECT_TRUE(error.message().toLower().contains(QStringLiteral("duplicate column"))) << error.message().toStdString();
    }
  }
}

TEST(SchemaMigrationProbes, AProbeOnAMissingTableAddsNothing) {
  TempDatabase temp;
  const std::array<ColumnAddition, 1> additions{{{"extra", "TEXT"}}};
  EXPECT_TRUE(addMissingColumns(temp.db(), QStringLiteral("no_such_table"), additions).isEmpty());
  EXPECT_TRUE(tableColumnNames(temp.db(), QStringLiteral("no_such_table")).isEmpty());
  // Every migration step on an empty file, where their tables do not exist (but the products step, which
  // always ends by indexing its table).
  for (const SchemaModule &module : schemaModules()) {
    if (module.migrate && module.name != QLatin1String("products")) {
      EXPECT_NO_THROW(module.migrate(temp.db())) << module.name.toStdString();
    }
  }
  EXPECT_FALSE(temp.db().queryOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table'")));
}

// --- the unscoped cart draft -------------------------------------------------------------------------------

const char *const kUnscopedDraftsFile =
    "CREATE TABLE drafts (id INTEGER PRIMARY KEY, lines_json TEXT NOT NULL, customer_id TEXT,"
    " created_at TEXT NOT NULL, updated_at TEXT NOT NULL);"
    "INSERT INTO drafts VALUES (1, '[{\"sku\":\"A\"}]', 'cus_1', '2024-01-01T00:00:00.000Z', '2024-01-02T00:00:00.000Z');"
    "INSERT INTO drafts VALUES (2, '[]', NULL, '2024-02-01T00:00:00.000Z', '2024-02-02T00:00:00.000Z');"
    "INSERT INTO drafts VALUES (7, '[{\"sku\":\"ব\"}]', 'cus_7', '2024-03-01T00:00:00.000Z', '2024-03-02T00:00:00.000Z');";

QStringList draftRows(SqliteDatabase &db) {
  QStringList rows;
  for (const SqlRow &row : db.query(QStringLiteral(
           "SELECT workspace_id, id, lines_json, payments_json, customer_id, created_at, updated_at FROM drafts ORDER BY id"))) {
    QStringList values;
    for (const SqlValue &value : row.values()) values << value.toDebugString();
    rows << values.join(QLatin1Char('|'));
  }
  return rows;
}

TEST(SchemaMigrationDraftsRebuild, KeepsEveryRowUnderTheUnknownWorkspaceWithoutPayments) {
  TempDatabase temp;
  SqliteDatabase &db = unsynced(temp);
  db.exec(QString::fromUtf8(kUnscopedDraftsFile));
  // Payments held by the old table are not carried over.
  db.exec(QStringLiteral("ALTER TABLE drafts ADD COLUMN payments_json TEXT;"
                         "UPDATE drafts SET payments_json = '[{\"method\":\"cash\"}]' WHERE id = 2;"));
  runModule(db, moduleNamed("drafts"));

  EXPECT_EQ(draftRows(db),
            (QStringList{
                "'__unknown__'|1|'[{\"sku\":\"A\"}]'|NULL|'cus_1'|'2024-01-01T00:00:00.000Z'|'2024-01-02T00:00:00.000Z'",
                "'__unknown__'|2|'[]'|NULL|NULL|'2024-02-01T00:00:00.000Z'|'2024-02-02T00:00:00.000Z'",
                "'__unknown__'|7|'[{\"sku\":\"ব\"}]'|NULL|'cus_7'|'2024-03-01T00:00:00.000Z'|'2024-03-02T00:00:00.000Z'",
            }));
  // The rebuilt table is the one a new file has, to the letter, and no copy is left behind.
  TempDatabase fresh;
  runModule(unsynced(fresh), moduleNamed("drafts"));
  const QString sqlOf = QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'drafts'");
  EXPECT_EQ(db.queryOne(sqlOf)->at(0).asText(), fresh.db().queryOne(sqlOf)->at(0).asText());
  EXPECT_FALSE(db.queryOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'drafts_v2'")));
  EXPECT_FALSE(db.inTransaction());

  // The scoped table takes a second workspace's draft 1 beside the old one, and a second start leaves it be.
  db.execute(QStringLiteral("INSERT INTO drafts(workspace_id, id, lines_json, created_at, updated_at) "
                            "VALUES ('shop-a', 1, '[]', 't', 't')"));
  EXPECT_FALSE(rebuildDraftsForWorkspaceScope(db));
  runModule(db, moduleNamed("drafts"));
  EXPECT_EQ(draftRows(db).size(), 4);
}

TEST(SchemaMigrationDraftsRebuild, AFailedRebuildLeavesTheOldTableAsItWas) {
  TempDatabase temp;
  SqliteDatabase &db = unsynced(temp);
  // An old table that let a draft without lines through: the scoped table refuses to take it.
  db.exec(QStringLiteral("CREATE TABLE drafts (id INTEGER PRIMARY KEY, lines_json TEXT, customer_id TEXT,"
                         " created_at TEXT NOT NULL, updated_at TEXT NOT NULL);"
                         "INSERT INTO drafts VALUES (1, '[]', NULL, 't1', 't2');"
                         "INSERT INTO drafts VALUES (2, NULL, NULL, 't3', 't4');"));
  const QString before = db.queryOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'drafts'"))->at(0).asText();

  EXPECT_THROW(rebuildDraftsForWorkspaceScope(db), SqliteError);
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(db.queryOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'drafts'"))->at(0).asText(), before);
  EXPECT_FALSE(db.queryOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'drafts_v2'")));
  EXPECT_EQ(db.queryOne(QStringLiteral("SELECT count(*) FROM drafts"))->at(0).asInt(), 2);
  // Opening fails with the same error rather than going on with half a table.
  EXPECT_THROW(runModule(db, moduleNamed("drafts")), SqliteError);
}

TEST(SchemaMigrationDraftsRebuild, DoesNothingWithoutADraftsTable) {
  TempDatabase temp;
  EXPECT_FALSE(rebuildDraftsForWorkspaceScope(temp.db()));
  EXPECT_FALSE(temp.db().queryOne(QStringLiteral("SELECT 1 FROM sqlite_master")));
}

}  // namespace tavro::schema_migration_test
