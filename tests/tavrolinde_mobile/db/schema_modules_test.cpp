// The schema modules on a real file: what each script creates, that scripts and probes repeat harmlessly,
// the indexes, the keys and defaults the repositories rely on, and the soft references of the stock ledger.
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/schema/table_definitions.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tests/support/temp_database.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace tavro::schema_modules_test {

using test::TempDatabase;

// Scripts of every module in order, then every migration step in order: the part of opening that belongs
// to the modules (the full-text and workspace-scope steps come after it).
void applyModulesInOrder(SqliteDatabase &db) {
  // All scripts run before the first step, so each step finds the tables of every module in place
  // and not just its own.
  for (const SchemaModule &module : schemaModules()) db.exec(module.script);
  for (const SchemaModule &module : schemaModules()) {
    if (module.migrate) module.migrate(db);
  }
}

// Every entry of sqlite_master, type, name, table and text, in a fixed order.
QStringList masterEntries(SqliteDatabase &db) {
  QStringList entries;
  // Indexes that SQLite makes for keys have no SQL text, hence the coalesce. Comparing the text as
  // well as the name means that even one added column shows, since ALTER TABLE rewrites the stored
  // statement.
  for (const SqlRow &row : db.query(QStringLiteral(
           "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master ORDER BY type, name"))) {
    entries << row.at(0).asText() + QLatin1Char('|') + row.at(1).asText() + QLatin1Char('|') + row.at(2).asText() +
                   QLatin1Char('|') + row.at(3).asText();
  }
  return entries;
}

QStringList userTableNames(SqliteDatabase &db) {
  QStringList names;
  // The filter drops SQLite's own tables, such as the sqlite_sequence that an AUTOINCREMENT column
  // brings. Names come back sorted, so the lists compared with this must be in alphabetical order
  // too.
  for (const SqlRow &row : db.query(QStringLiteral(
           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))) {
    names << row.at(0).asText();
  }
  return names;
}

QStringList columnNamesOf(SqliteDatabase &db, const QString &table) {
  QStringList names;
  // Ordering by cid gives the columns in table order, where those added by ALTER TABLE come last.
  // A table that does not exist gives an empty list.
  for (const SqlRow &row : db.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), table)) {
    names << row.at(0).asText();
  }
  return names;
}

// "table: col1, col2 DESC [unique] [partial]" for one named index.
QString describeIndex(SqliteDatabase &db, const QString &table, const SqlRow &listRow) {
  const QString name = listRow["name"].asText();
  QStringList keys;
  for (const SqlRow &key : db.query(
           QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"), name)) {
    // An expression has no column name.
    keys << (key.at(0).isNull() ? QStringLiteral("(expression)") : key.at(0).asText()) +
                (key.at(1).asInt() != 0 ? QStringLiteral(" DESC") : QString());
  }
  // For idx_vehicle_units_workspace_status this gives "vehicle_units: workspace_id, status,
  // created_at DESC". The condition of a partial index is not part of the text, only the fact that
  // it has one.
  QString text = table + QStringLiteral(": ") + keys.join(QStringLiteral(", "));
  if (listRow["unique"].asInt() != 0) text += QStringLiteral(" [unique]");
  if (listRow["partial"].asInt() != 0) text += QStringLiteral(" [partial]");
  return text;
}

// Every index the schema declares (not the ones SQLite makes for keys), by name.
std::map<QString, QString> declaredIndexes(SqliteDatabase &db) {
  std::map<QString, QString> indexes;
  for (const QString &table : userTableNames(db)) {
    for (const SqlRow &row : db.query(QStringLiteral("SELECT * FROM pragma_index_list(?)"), table)) {
      // Origin c marks an index made by CREATE INDEX; those behind a UNIQUE constraint or a
      // primary key carry u or pk.
      if (row["origin"].asText() != QLatin1String("c")) continue;
      indexes[row["name"].asText()] = describeIndex(db, table, row);
    }
  }
  return indexes;
}

// The test's file, without a sync to disk after every statement: durability is not what these tests look at,
// and a fresh schema is some hundred statements.
SqliteDatabase &unsynced(TempDatabase &temp) {
  // The setting belongs to the connection and not to the file, so it has to be given again after a
  // reopen.
  temp.db().exec(QStringLiteral("PRAGMA synchronous = OFF"));
  return temp.db();
}

class SchemaModulesTest : public test::TempDatabaseTest {
 protected:
  // The fixture leaves the file without a schema, because one test has to look between the scripts
  // and the migration steps.
  void SetUp() override { unsynced(temp()); }
};

// --- what each module creates ----------------------------------------------------------------------------

TEST(SchemaModulesList, EachModuleCreatesItsTablesAndHasTheMigrationStepItShould) {
  struct Expected {
    const char *name;
    QStringList tables;
    bool migrates;
  };
  // The entries follow the order of schemaModules(), and that order is part of what is checked:
  // moving a module there means moving it here.
  const std::vector<Expected> expected{
      {"products", {"products"}, true},
      {"batches", {"batches"}, true},
      {"product_units", {"product_units", "queued_unit_photos"}, true},
      {"drafts", {"drafts", "held_carts"}, true},
      {"stock_operations",
       {"opening_stock_drafts", "stock_movements", "stock_take_items", "stock_takes", "stock_transfer_items",
        "stock_transfer_unit_items", "stock_transfers"},
       true},
      {"batch_receipts", {"batch_receipt_items", "batch_receipts"}, true},
      {"prescriptions", {"prescriptions", "queued_prescription_images"}, true},
      {"customers", {"customers"}, false},
      {"shift_ops", {"shift_ops"}, true},
      {"expenses", {"expense_categories", "expenses"}, true},
      {"cash_drops", {"cash_drops"}, false},
      {"warranty_claims", {"warranty_claim_events", "warranty_claims"}, false},
      {"queued_trade_in_media", {"queued_trade_in_media"}, true},
      {"outbox", {"outbox", "sync_meta"}, true},
      {"vehicle",
       {"queued_vehicle_media", "test_drive_bookings", "vehicle_bookings", "vehicle_leads", "vehicle_unit_documents",
        "vehicle_unit_media", "vehicle_units"},
       false},
      {"crash_logs", {"crash_logs"}, true},
  };
  const std::vector<SchemaModule> modules = schemaModules();
  // A fatal check, because the loop uses one index for both lists and would run past the end of
  // expected if there were more modules.
  ASSERT_EQ(modules.size(), expected.size());
  for (size_t i = 0; i < modules.size(); ++i) {
    SCOPED_TRACE(modules[i].name.toStdString());
    EXPECT_EQ(modules[i].name, QString::fromUtf8(expected[i].name));
    EXPECT_EQ(bool(modules[i].migrate), expected[i].migrates);
    // Alone on an empty file, twice: the script creates exactly its tables and the second run changes nothing.
    TempDatabase temp;
    // Each script has to work without the others. The batches table refers to products, which is
    // missing here, but SQLite looks for a parent table when rows are written and not when the
    // child is created.
    unsynced(temp).exec(modules[i].script);
    EXPECT_EQ(userTableNames(temp.db()), expected[i].tables);
    const QStringList once = masterEntries(temp.db());
    EXPECT_NO_THROW(temp.db().exec(modules[i].script));
    EXPECT_EQ(masterEntries(temp.db()), once);
  }
}

// The second pass stands for the next start on a file that is already up to date. Scripts must
// accept their existing tables and indexes, and each step must find its columns present and leave
// the stored statements untouched.
TEST_F(SchemaModulesTest, ApplyingEverythingTwiceChangesNothing) {
  applyModulesInOrder(db());
  const QStringList once = masterEntries(db());
  // Two empty lists would compare equal, so this rules out a pass in which nothing was created.
  ASSERT_FALSE(once.isEmpty());
  applyModulesInOrder(db());
  EXPECT_EQ(masterEntries(db()), once);
  // And on a reopened file, as the next start sees it.
  temp().reopen();
  unsynced(temp());
  applyModulesInOrder(db());
  EXPECT_EQ(masterEntries(db()), once);
}

// On a new file the other modules' steps find their columns already made by the scripts. The two
// exceptions are products, which grows from the script's 36 columns to 48, and prescriptions,
// which gains 3. A column put into a probe but not into its script therefore changes the numbers
// expected here.
TEST_F(SchemaModulesTest, OnANewFileOnlyProductsAndPrescriptionsProbesAddColumns) {
  for (const SchemaModule &module : schemaModules()) db().exec(module.script);
  const std::map<QString, int> expectedAdded{{"products", 12}, {"prescriptions", 3}};
  for (const SchemaModule &module : schemaModules()) {
    if (!module.migrate) continue;
    SCOPED_TRACE(module.name.toStdString());
    std::map<QString, int> before;
    // Counting all tables again before each step shows a step that widens another module's table,
    // not just its own.
    for (const QString &table : userTableNames(db())) before[table] = int(columnNamesOf(db(), table).size());
    module.migrate(db());
    for (const QString &table : userTableNames(db())) {
      const auto found = expectedAdded.find(table);
      // The extra columns are expected only while the module that shares the table's name runs its
      // step. When the batches step runs, products must still have the count it had just before,
      // so 0 is added there.
      const int added = (found != expectedAdded.end() && table == module.name) ? found->second : 0;
      EXPECT_EQ(columnNamesOf(db(), table).size(), before[table] + added) << table.toStdString();
    }
  }
}

// ALTER TABLE can only append, so the twelve probed columns follow the script's 36 in the order
// the probe adds them. Reordering the probe's list or moving one of its columns into the script
// changes the column order of new files and fails here.
TEST_F(SchemaModulesTest, ProductsHasTheScriptColumnsThenTheTwelveProbedOnesInOrder) {
  applyModulesInOrder(db());
  const QStringList expected{
      // the script's 36
      "id", "sku", "name", "name_bn", "generic_name", "strength", "form", "manufacturer", "brand", "mrp_minor",
      "selling_price_minor", "pack_size", "uom", "ncd_class", "is_antibiotic", "rx_required", "min_license_grade",
      "image_url", "image_urls_json", "storage_location", "barcode", "allow_loose_sale", "is_local", "is_catalog_ref",
      "mrp_source", "warranty_days", "listed", "status", "sold_by", "price_per_uom_minor", "weight_uom",
      "catalog_source", "catalog_product_id", "therapeutic_class", "compare_at_price_minor", "updated_at",
      // added by the probe on every file
      "is_recalled", "uom_hierarchy_json", "variant_group_id", "catalog_variant_id", "variant_attrs_json",
      "variant_label", "inventory_mode", "stock_tracked", "service_vat_rate_bps", "listing_class",
      "supershop_department", "supershop_category"};
  EXPECT_EQ(columnNamesOf(db(), QStringLiteral("products")), expected);
  // The full-text index joins on the implicit rowid.
  EXPECT_NO_THROW(db().query(QStringLiteral("SELECT rowid FROM products")));

  // Only the tail is compared: created_at is the script's last column, and the three after it are
  // the ones the probe appends.
  const QStringList prescriptions = columnNamesOf(db(), QStringLiteral("prescriptions"));
  ASSERT_GE(prescriptions.size(), 4);
  EXPECT_EQ(prescriptions.mid(prescriptions.size() - 4),
            (QStringList{"created_at", "status", "updated_at", "dispensed_at"}));
}

// The whole map is compared, so a missing index, an extra one, a changed column order or a lost
// DESC fails alike. An index change in the schema needs the matching change here.
TEST_F(SchemaModulesTest, DeclaresExactlyTheIndexesOfTheTables) {
  applyModulesInOrder(db());
  // The (workspace_id, ...) indexes of outbox, prescriptions and stock_movements come later, from the
  // workspace-scope migration of opening.
  const std::map<QString, QString> expected{
      {"idx_products_sku", "products: sku"},
      {"idx_products_name", "products: name"},
      {"idx_products_owned_name", "products: name [partial]"},
      {"idx_products_barcode", "products: barcode"},
      {"idx_products_own_active", "products: id [partial]"},
      {"idx_batches_product_stock", "batches: product_id, stock_qty, is_recalled, is_sample, expiry_date"},
      {"idx_batches_expiry", "batches: expiry_date"},
      {"idx_batches_sellable_expiry", "batches: expiry_date, product_id, stock_qty [partial]"},
      {"idx_batches_batch_no", "batches: (expression)"},
      {"idx_product_units_register", "product_units: workspace_id, product_id, status, is_draft, received_at DESC, id"},
      {"idx_product_units_register_all", "product_units: workspace_id, product_id, received_at DESC, id"},
      {"idx_product_units_workspace_imei", "product_units: workspace_id, imei"},
      {"idx_product_units_workspace_imei2", "product_units: workspace_id, imei2"},
      {"idx_product_units_workspace_serial", "product_units: workspace_id, serial_no"},
      {"idx_queued_unit_photos_workspace_unit", "queued_unit_photos: workspace_id, unit_id, ordinal"},
      {"idx_held_carts_workspace", "held_carts: workspace_id, created_at"},
      {"idx_stock_movements_batch", "stock_movements: batch_id"},
      {"idx_stock_movements_sale", "stock_movements: sale_local_id"},
      {"idx_stock_movements_outbox", "stock_movements: outbox_local_id"},
      {"idx_stock_takes_workspace_status", "stock_takes: workspace_id, status"},
      {"idx_stock_take_items_take", "stock_take_items: workspace_id, stock_take_local_id"},
      {"idx_stock_transfers_workspace_status", "stock_transfers: workspace_id, status"},
      {"idx_stock_transfer_items_transfer", "stock_transfer_items: workspace_id, transfer_local_id"},
      {"idx_stock_transfer_unit_items_transfer", "stock_transfer_unit_items: workspace_id, transfer_local_id"},
      {"idx_batch_receipts_workspace_status", "batch_receipts: workspace_id, status"},
      {"idx_batch_receipt_items_receipt", "batch_receipt_items: workspace_id, receipt_local_id"},
      {"idx_queued_prescription_images_workspace_rx", "queued_prescription_images: workspace_id, prescription_local_id"},
      {"idx_customers_workspace_updated", "customers: workspace_id, updated_at DESC"},
      {"idx_shift_ops_workspace", "shift_ops: workspace_id, id"},
      {"idx_expenses_workspace_spent", "expenses: workspace_id, spent_at"},
      {"idx_expense_categories_workspace", "expense_categories: workspace_id, sort_order"},
      {"idx_cash_drops_workspace_shift", "cash_drops: workspace_id, shift_id, dropped_at"},
      {"idx_warranty_claims_workspace_status_opened", "warranty_claims: workspace_id, status, opened_at DESC"},
      {"idx_warranty_claims_workspace_serial", "warranty_claims: workspace_id, serial_no"},
      {"idx_warranty_claims_workspace_imei", "warranty_claims: workspace_id, imei"},
      {"idx_warranty_claim_events_workspace_claim_at", "warranty_claim_events: workspace_id, claim_id, at"},
      {"idx_queued_trade_in_media_workspace_intake", "queued_trade_in_media: workspace_id, intake_id"},
      {"idx_outbox_status", "outbox: status"},
      {"idx_crash_logs_workspace_ts", "crash_logs: workspace_id, ts"},
      {"idx_crash_logs_ts", "crash_logs: ts"},
      {"idx_vehicle_units_workspace_status", "vehicle_units: workspace_id, status, created_at DESC"},
      {"idx_vehicle_units_workspace_listed", "vehicle_units: workspace_id, listed"},
      {"idx_vehicle_units_workspace_product", "vehicle_units: workspace_id, product_id"},
      {"idx_vehicle_units_workspace_class", "vehicle_units: workspace_id, vehicle_class"},
      {"idx_vehicle_units_workspace_created", "vehicle_units: workspace_id, created_at DESC, id"},
      {"idx_vehicle_bookings_workspace_unit", "vehicle_bookings: workspace_id, vehicle_unit_id"},
      {"idx_vehicle_bookings_workspace_outcome", "vehicle_bookings: workspace_id, outcome, created_at DESC"},
      {"idx_vehicle_bookings_workspace_created", "vehicle_bookings: workspace_id, created_at DESC, id"},
      {"idx_vehicle_leads_workspace_status", "vehicle_leads: workspace_id, status, created_at DESC"},
      {"idx_vehicle_leads_workspace_unit", "vehicle_leads: workspace_id, vehicle_unit_id"},
      {"idx_vehicle_leads_workspace_created", "vehicle_leads: workspace_id, created_at DESC, id"},
      {"idx_test_drive_bookings_workspace_status", "test_drive_bookings: workspace_id, status, scheduled_at"},
      {"idx_test_drive_bookings_workspace_unit", "test_drive_bookings: workspace_id, vehicle_unit_id"},
      {"idx_test_drive_bookings_workspace_scheduled", "test_drive_bookings: workspace_id, scheduled_at"},
      {"uq_vehicle_unit_documents_workspace_unit_doctype",
       "vehicle_unit_documents: workspace_id, vehicle_unit_id, doc_type [unique]"},
      {"idx_vehicle_unit_media_workspace_unit", "vehicle_unit_media: workspace_id, vehicle_unit_id, sort_order"},
      {"idx_queued_vehicle_media_workspace_unit", "queued_vehicle_media: workspace_id, vehicle_unit_id, id"},
      {"idx_queued_vehicle_media_display",
       "queued_vehicle_media: workspace_id, vehicle_unit_id, id, filename, content_type, status, attempt_count, last_error"},
  };
  EXPECT_EQ(declaredIndexes(db()), expected);

  // The owned-name index covers the tenant's own rows only, so the counter's search can use it.
  const auto owned = db().queryOne(
      QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'idx_products_owned_name'"));
  // The descriptions above say only that this index is partial, so its condition is checked in the
  // stored SQL.
  ASSERT_TRUE(owned);
  // SQLite keeps the condition as it was written, so a change of spacing or letter case would fail
  // this even where the meaning stays the same.
  EXPECT_TRUE(owned->at(0).asText().endsWith(QStringLiteral("WHERE is_catalog_ref = 0")));
}

// --- keys -------------------------------------------------------------------------------------------------

// Runs `sql` and reports whether SQLite refused it with a constraint error.
bool refusedByConstraint(SqliteDatabase &db, const QString &sql) {
  // An accepted statement gives false, a constraint error gives true, and another SqliteError,
  // such as one for a misspelt column, also gives false. A broken test statement thus cannot pass
  // for a refusal.
  try {
    db.exec(sql);
    return false;
  } catch (const SqliteError &error) {
    return error.isConstraint();
  }
}

// For each case the first row goes in, then the same key under another workspace, then a
// duplicate. The duplicate is refused only because the first row is there, so the statements must
// run in this order.
TEST_F(SchemaModulesTest, KeysScopeRowsByWorkspace) {
  applyModulesInOrder(db());
  struct KeyCase {
    const char *what;
    const char *first;
    const char *otherWorkspace;  // same key in another workspace: accepted (null when the table has none)
    const char *duplicate;       // same key in the same workspace: refused
  };
  // Most duplicates differ from the first row outside the key, as in product q instead of p, to
  // show that the key alone decides. The vehicle document has another id, vdc_2 against vdc_1, so
  // there the unique index on workspace, vehicle and doc_type does the refusing. The outbox entry
  // names shop-b and is still refused, because local_id is unique across workspaces.
  const std::vector<KeyCase> cases{
      {"product unit id",
       "INSERT INTO product_units(workspace_id, id, product_id, updated_at) VALUES ('shop-a', 'pun_1', 'p', 't')",
       "INSERT INTO product_units(workspace_id, id, product_id, updated_at) VALUES ('shop-b', 'pun_1', 'p', 't')",
       "INSERT INTO product_units(workspace_id, id, product_id, updated_at) VALUES ('shop-a', 'pun_1', 'q', 't')"},
      {"cart draft id 1",
       "INSERT INTO drafts(workspace_id, id, lines_json, created_at, updated_at) VALUES ('shop-a', 1, '[]', 't', 't')",
       "INSERT INTO drafts(workspace_id, id, lines_json, created_at, updated_at) VALUES ('shop-b', 1, '[]', 't', 't')",
       "INSERT INTO drafts(workspace_id, id, lines_json, created_at, updated_at) VALUES ('shop-a', 1, '[1]', 't', 't')"},
      {"device on a transfer",
       "INSERT INTO stock_transfer_unit_items(workspace_id, transfer_local_id, unit_id, product_id, created_at) "
       "VALUES ('shop-a', 'tr1', 'pun_1', 'p', 't')",
       "INSERT INTO stock_transfer_unit_items(workspace_id, transfer_local_id, unit_id, product_id, created_at) "
       "VALUES ('shop-b', 'tr1', 'pun_1', 'p', 't')",
       "INSERT INTO stock_transfer_unit_items(workspace_id, transfer_local_id, unit_id, product_id, created_at) "
       "VALUES ('shop-a', 'tr1', 'pun_1', 'p', 'later')"},
      {"document type per vehicle",
       "INSERT INTO vehicle_unit_documents(workspace_id, id, vehicle_unit_id, doc_type, created_at, updated_at) "
       "VALUES ('shop-a', 'vdc_1', 'veh_1', 'fitness', 't', 't')",
       "INSERT INTO vehicle_unit_documents(workspace_id, id, vehicle_unit_id, doc_type, created_at, updated_at) "
       "VALUES ('shop-b', 'vdc_1', 'veh_1', 'fitness', 't', 't')",
       "INSERT INTO vehicle_unit_documents(workspace_id, id, vehicle_unit_id, doc_type, created_at, updated_at) "
       "VALUES ('shop-a', 'vdc_2', 'veh_1', 'fitness', 't', 't')"},
      {"outbox local id",
       "INSERT INTO outbox(local_id, kind, payload_json, created_at, updated_at) VALUES ('l1', 'k', '{}', 't', 't')",
       nullptr,
       "INSERT INTO outbox(workspace_id, local_id, kind, payload_json, created_at, updated_at) "
       "VALUES ('shop-b', 'l1', 'k', '{}', 't', 't')"},
  };
  for (const KeyCase &c : cases) {
    SCOPED_TRACE(c.what);
    db().exec(QString::fromUtf8(c.first));
    if (c.otherWorkspace) {
      EXPECT_NO_THROW(db().exec(QString::fromUtf8(c.otherWorkspace)));
    }
    EXPECT_TRUE(refusedByConstraint(db(), QString::fromUtf8(c.duplicate)));
  }
}

// INSERT OR REPLACE replaces a row only where a unique key conflicts. If key were not unique, both
// inserts would be kept and a reader of sync_meta could get either value.
TEST_F(SchemaModulesTest, SyncMetaKeepsOneRowPerKey) {
  applyModulesInOrder(db());
  db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"), "seed_v1", "first");
  db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"), "seed_v1", "second");
  const QList<SqlRow> rows = db().query(QStringLiteral("SELECT value FROM sync_meta WHERE key = 'seed_v1'"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].at(0).asText(), QStringLiteral("second"));
  // An entry without a value has to be an absent row: the value column takes no NULL.
  EXPECT_TRUE(refusedByConstraint(db(), QStringLiteral("INSERT INTO sync_meta(key, value) VALUES ('k', NULL)")));
}

// --- defaults ---------------------------------------------------------------------------------------------

TEST_F(SchemaModulesTest, RowsWrittenWithoutAWorkspaceBelongToNone) {
  // Depending on the table, a row inserted without workspace_id gets a placeholder text or is
  // refused, and the defaults flag of each case says which. The statements meant to be refused
  // must give the other required columns, or the refusal would prove nothing about workspace_id.
  applyModulesInOrder(db());
  // Tables whose workspace_id was added late default it; the others refuse a row without one.
  struct Case {
    const char *table;
    const char *insertWithoutWorkspace;
    bool defaults;
  };
  const std::vector<Case> cases{
      {"stock_movements",
       "INSERT INTO stock_movements(local_id, batch_id, product_id, delta, reason, created_at) "
       "VALUES ('m1', 'b1', 'p1', -1, 'sale', 't')",
       true},
      {"prescriptions",
       "INSERT INTO prescriptions(local_id, doctor_name, doctor_reg_no, created_at) VALUES ('rx1', 'Dr', 'R1', 't')",
       true},
      {"outbox", "INSERT INTO outbox(local_id, kind, payload_json, created_at, updated_at) VALUES ('o1', 'k', '{}', 't', 't')",
       true},
      {"crash_logs",
       "INSERT INTO crash_logs(ts, source, message, stacktrace, app_version, platform) "
       "VALUES ('t', 'manual', 'm', 's', '1.0', 'windows')",
       true},
      {"product_units", "INSERT INTO product_units(id, product_id, updated_at) VALUES ('pun_9', 'p', 't')", false},
      {"held_carts", "INSERT INTO held_carts(lines_json, created_at) VALUES ('[]', 't')", false},
      {"expenses",
       "INSERT INTO expenses(id, category, amount_minor, spent_at, created_at, updated_at) "
       "VALUES ('exp_1', 'rent', 100, 0, 't', 't')",
       false},
      {"vehicle_units", "INSERT INTO vehicle_units(id, created_at, updated_at) VALUES ('veh_1', 't', 't')", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.table);
    // A refused insert leaves no row to read back, so these cases end here.
    if (!c.defaults) {
      EXPECT_TRUE(refusedByConstraint(db(), QString::fromUtf8(c.insertWithoutWorkspace)));
      continue;
    }
    db().exec(QString::fromUtf8(c.insertWithoutWorkspace));
    // No WHERE is needed: each table appears once among the cases and holds just the row inserted
    // above.
    const auto row = db().queryOne(QStringLiteral("SELECT workspace_id FROM %1").arg(QString::fromUtf8(c.table)));
    ASSERT_TRUE(row);
    // The default is a text and not NULL, so code that looks for rows without a workspace has to
    // compare with this value; IS NULL finds none of them.
    EXPECT_EQ(row->at(0), SqlValue("__unknown__"));
  }
}

// The defaults a bare insert gets, read back with their storage class.
void expectDefaults(SqliteDatabase &db, const QString &table, const QString &where,
                    const std::vector<std::pair<const char *, SqlValue>> &expected) {
  // Column, table and condition are put into the SQL as text, since a bound parameter cannot stand
  // for a name.
  for (const auto &[column, value] : expected) {
    const auto row = db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(QString::fromUtf8(column), table, where));
    ASSERT_TRUE(row) << table.toStdString();
    EXPECT_EQ(row->at(0), value) << table.toStdString() << "." << column;
  }
}

TEST_F(SchemaModulesTest, BareRowsTakeTheDocumentedDefaults) {
  applyModulesInOrder(db());
  // The product comes first because the foreign key is checked when its batch is inserted. Each
  // statement leaves out the columns whose defaults are read below.
  db().exec(QStringLiteral(
      "INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES ('p1', 'S1', 'Napa', 100, 90, 't');"
      "INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES ('b1', 'p1', 'B', '2030-01-01', 5, 't');"
      "INSERT INTO product_units(workspace_id, id, product_id, updated_at) VALUES ('w', 'pun_1', 'p1', 't');"
      "INSERT INTO prescriptions(workspace_id, local_id, doctor_name, doctor_reg_no, created_at) VALUES ('w', 'rx1', 'Dr', 'R', 't');"
      "INSERT INTO customers(workspace_id, id, phone, cached_at) VALUES ('w', 'c1', '017', 't');"
      "INSERT INTO queued_trade_in_media(workspace_id, intake_id, unit_id, kind, file_path, sha256_hex, content_type, bytes, created_at) "
      "  VALUES ('w', 'tin_1', 'pun_1', 'consent_video', '/v.mp4', 'ab', 'video/mp4', 10, 't');"
      "INSERT INTO crash_logs(ts, source, message, stacktrace, app_version, platform) VALUES ('t', 'manual', 'm', 's', '1', 'windows');"
      "INSERT INTO vehicle_units(workspace_id, id, created_at, updated_at) VALUES ('w', 'veh_1', 't', 't');"));
  const SqlValue zero(qint64(0));
  const SqlValue one(qint64(1));
  const SqlValue null;
  expectDefaults(db(), QStringLiteral("products"), QStringLiteral("id = 'p1'"),
                 {{"pack_size", one}, {"uom", SqlValue("tablet")}, {"is_local", one}, {"is_catalog_ref", zero},
                  {"mrp_source", SqlValue("tenant")}, {"listed", one}, {"status", SqlValue("active")},
                  {"sold_by", SqlValue("each")}, {"is_recalled", zero}, {"inventory_mode", SqlValue("pooled")},
                  {"stock_tracked", one}, {"listing_class", SqlValue("new")}, {"allow_loose_sale", null}});
  expectDefaults(db(), QStringLiteral("batches"), QStringLiteral("id = 'b1'"),
                 {{"cost_minor", zero}, {"is_no_expiry", zero}, {"branch_id", null}});
  expectDefaults(db(), QStringLiteral("product_units"), QStringLiteral("id = 'pun_1'"),
                 {{"status", SqlValue("in_stock")}, {"is_used", zero}, {"is_draft", zero}, {"cost_minor", null}});
  expectDefaults(db(), QStringLiteral("prescriptions"), QStringLiteral("local_id = 'rx1'"),
                 {{"status", SqlValue("attached")}, {"updated_at", null}});
  expectDefaults(db(), QStringLiteral("customers"), QStringLiteral("id = 'c1'"),
                 {{"status", SqlValue("active")}, {"created_at", zero}, {"on_account_balance_minor", zero}});
  expectDefaults(db(), QStringLiteral("queued_trade_in_media"), QStringLiteral("intake_id = 'tin_1'"),
                 {{"blob", null}, {"status", SqlValue("pending")}, {"attempt_count", zero}});
  // The condition 1 is true for any row, which will do because the table holds a single one.
  expectDefaults(db(), QStringLiteral("crash_logs"), QStringLiteral("1"), {{"severity", SqlValue("fatal")}});
  // A vehicle starts with listed at 0, where a product starts at 1. price_paisa defaults to 0 but
  // floor_price_paisa to NULL, so a floor that was not given can be told from a floor of 0.
  expectDefaults(db(), QStringLiteral("vehicle_units"), QStringLiteral("id = 'veh_1'"),
                 {{"vehicle_class", SqlValue("car")}, {"status", SqlValue("available")}, {"listed", zero},
                  {"negotiable", one}, {"price_paisa", zero}, {"emi_override", SqlValue("inherit")},
                  {"floor_price_paisa", null}});
}

// --- references ---------------------------------------------------------------------------------------------

TEST_F(SchemaModulesTest, BatchesNeedTheirProductButTheStockLedgerOnlyNamesBatches) {
  // batches has a real foreign key to products. The three ledger tables hold batch_id as a plain
  // value, because their rows must outlive the batches they name; a foreign key there could block
  // the clearing below or take ledger rows with it.
  applyModulesInOrder(db());
  // This refusal also shows that foreign keys are enforced on the connection. Without enforcement
  // the deletes below would succeed whatever the schema said.
  EXPECT_TRUE(refusedByConstraint(
      db(), QStringLiteral("INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at) "
                           "VALUES ('b0', 'no-such-product', 'B', '2030-01-01', 1, 't')")));

  // Parents go in before children, and the clearing further down runs the other way, batches
  // before products, so that no batch is left naming a product that has gone.
  db().exec(QStringLiteral(
      "INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES ('p1', 'S', 'N', 1, 1, 't');"
      "INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES ('b1', 'p1', 'B', '2030-01-01', 9, 't');"
      "INSERT INTO stock_movements(workspace_id, local_id, batch_id, product_id, delta, reason, created_at) "
      "  VALUES ('shop-a', 'm1', 'b1', 'p1', -2, 'sale', 't');"
      "INSERT INTO stock_take_items(workspace_id, stock_take_local_id, batch_id, product_id, system_qty, created_at, updated_at) "
      "  VALUES ('shop-a', 'st1', 'b1', 'p1', 9, 't', 't');"
      "INSERT INTO stock_transfer_items(workspace_id, transfer_local_id, batch_id, product_id, qty, created_at) "
      "  VALUES ('shop-a', 'tr1', 'b1', 'p1', 3, 't');"));

  // Another workspace's catalog arrives: the mirror is cleared while the ledger still names its batches.
  EXPECT_NO_THROW(db().exec(QStringLiteral("DELETE FROM batches; DELETE FROM products;")));
  for (const char *table : {"stock_movements", "stock_take_items", "stock_transfer_items"}) {
    SCOPED_TRACE(table);
    const QString name = QString::fromUtf8(table);
    // The rows must survive with batch_id unchanged: a count of 1 rules out both a cascading
    // delete and a reset to NULL.
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT count(*) FROM %1 WHERE batch_id = 'b1'").arg(name))->at(0).asInt(), 1);
    EXPECT_TRUE(db().query(QStringLiteral("SELECT * FROM pragma_foreign_key_list(?)"), name).isEmpty());
  }
  // A line naming a batch the mirror does not hold (yet) is accepted as well.
  EXPECT_NO_THROW(db().exec(QStringLiteral(
      "INSERT INTO stock_movements(workspace_id, local_id, batch_id, product_id, delta, reason, created_at) "
      "VALUES ('shop-a', 'm2', 'b-unknown', 'p1', 5, 'restock', 't')")));
}

// --- definitions shared with rebuilds -----------------------------------------------------------------------

TEST_F(SchemaModulesTest, ARebuiltTableHoldsExactlyTheDefinitionOfANewFile) {
  // db() holds the tables as the scripts make them, and rebuilt holds four of them made by create
  // and rename. Equal stored SQL means that a rebuilt table cannot be told from a new one, so
  // later changes to these four have one shape to deal with.
  applyModulesInOrder(db());
  TempDatabase rebuilt;
  unsynced(rebuilt);
  for (const char *table : {"drafts", "stock_movements", "stock_take_items", "stock_transfer_items"}) {
    SCOPED_TRACE(table);
    const QString name = QString::fromUtf8(table);
    const QString columns = tableColumnsDefinition(name);
    // The definition is put directly after the table name, so it has to bring its own parentheses.
    ASSERT_TRUE(columns.startsWith(QLatin1Char('(')) && columns.endsWith(QLatin1Char(')')));
    // What a one-time rebuild does: a copy under another name, renamed into place.
    rebuilt.db().exec(QStringLiteral("CREATE TABLE %1_v2 %2; ALTER TABLE %1_v2 RENAME TO %1;").arg(name, columns));
    const QString sqlOf = QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    // The texts are compared to the letter. ALTER TABLE RENAME writes the new name in double
    // quotes into the stored statement, so the match holds only if the script quotes the table
    // name in the same way.
    EXPECT_EQ(rebuilt.db().queryOne(sqlOf, name)->at(0).asText(), db().queryOne(sqlOf, name)->at(0).asText());
  }
  // Asking for products gives an empty string instead of an error, so a caller that builds a
  // CREATE TABLE from the result depends on naming a table that has a definition.
  EXPECT_TRUE(tableColumnsDefinition(QStringLiteral("products")).isEmpty());
}

}  // namespace tavro::schema_modules_test
