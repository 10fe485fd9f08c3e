/*
 * Checks how a product creation's JSON fields become a row in the products table, and how
 * creations still waiting in the outbox can bring that row back. The insert tests call the row
 * writer directly with hand-made fields; the later ones queue payloads, read back the pending ones
 * and restore those whose row is missing. The last test runs the whole path: queue, pull, clear
 * the catalog, pull again. The outbox row is what survives the clearing, so restoring must not use
 * it up.
 */
#include "tavrolinde_mobile/src/db/offline_product_rows.h"

#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavro::test {

namespace offline_product_rows_test {

Json creationPayload(const char *productId, Json fields) {
  return Json{{"product_id", productId}, {"fields", std::move(fields)}};
}

}  // namespace offline_product_rows_test

using namespace offline_product_rows_test;
using namespace std::chrono_literals;

class OfflineProductRowsTest : public CatalogSyncFixture {};

TEST_F(OfflineProductRowsTest, TheRowTakesTheCreationFieldsByTheirRules) {
  struct Case {
    const char *name;
    Json fields;
    const char *column;
    SqlValue expected;
  };
  // Flags depend on exact JSON booleans: is_local is 1 unless the value is false itself, so the
  // text "false" still gives 1, and is_antibiotic stays 0 for the number 1. Pack sizes 0 and -4
  // become 1, while the text "12" is read as 12. A barcode loses its outer spaces but keeps its
  // hyphen, and one that is too short is stored as NULL. Leaving out sold_by drops the weight
  // unit, so a product is not sold by weight unless it says so.
  const Case cases[] = {
      {"sku falls back to the id", {}, "sku", SqlValue("p1")},
      {"name trimmed", {{"name", "  Napa  "}}, "name", SqlValue("Napa")},
      {"dosage form", {{"dosage_form", " Tablet "}}, "form", SqlValue("Tablet")},
      {"pack size 0", {{"pack_size", 0}}, "pack_size", SqlValue(qint64(1))},
      {"pack size -4", {{"pack_size", -4}}, "pack_size", SqlValue(qint64(1))},
      {"pack size text", {{"pack_size", "12"}}, "pack_size", SqlValue(qint64(12))},
      {"is_local false", {{"is_local", false}}, "is_local", SqlValue(qint64(0))},
      {"is_local absent", {}, "is_local", SqlValue(qint64(1))},
      {"is_local text false is not false", {{"is_local", "false"}}, "is_local", SqlValue(qint64(1))},
      {"antibiotic only when true", {{"is_antibiotic", 1}}, "is_antibiotic", SqlValue(qint64(0))},
      {"rx true", {{"rx_required", true}}, "rx_required", SqlValue(qint64(1))},
      {"barcode normalised", {{"barcode", " 8901-22 "}}, "barcode", SqlValue("8901-22")},
      {"barcode too short", {{"barcode", "12"}}, "barcode", SqlValue()},
      {"by weight keeps its unit price", {{"sold_by", "weight"}, {"price_per_uom_minor", 1200}}, "price_per_uom_minor",
       SqlValue(qint64(1200))},
      {"by weight keeps its weight unit", {{"sold_by", "weight"}, {"weight_uom", "kg"}}, "weight_uom", SqlValue("kg")},
      {"by each drops the unit price", {{"sold_by", "each"}, {"price_per_uom_minor", 1200}}, "price_per_uom_minor",
       SqlValue()},
      {"by each drops the weight unit", {{"weight_uom", "kg"}}, "weight_uom", SqlValue()},
      {"serialized", {{"inventory_mode", "serialized"}}, "inventory_mode", SqlValue("serialized")},
      {"other modes are pooled", {{"inventory_mode", "lots"}}, "inventory_mode", SqlValue("pooled")},
      {"mrp source", {}, "mrp_source", SqlValue("tenant")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case inserts the same id p1, and a second insert of an id throws, so the table is
    // emptied first.
    db().execute(QStringLiteral("DELETE FROM products"));
    Json fields = c.fields;
    if (!fields.contains("name")) fields["name"] = "Napa";
    if (!fields.contains("unit")) fields["unit"] = "tablet";
    insertOfflineProductMirrorRow(*database, fields, QStringLiteral("p1"));
    EXPECT_EQ(cell("products", c.column, QStringLiteral("p1")), c.expected);
  }
}

TEST_F(OfflineProductRowsTest, AWronglyTypedTextFieldOrAnExistingIdFails) {
  const Json good = {{"name", "Napa"}, {"unit", "tablet"}};
  insertOfflineProductMirrorRow(*database, good, QStringLiteral("p1"));
  EXPECT_THROW(insertOfflineProductMirrorRow(*database, good, QStringLiteral("p1")), SqliteError);
  // With ifAbsent the existing row stays as it was.
  insertOfflineProductMirrorRow(*database, Json{{"name", "Other"}, {"unit", "tablet"}}, QStringLiteral("p1"), true);
  EXPECT_EQ(cell("products", "name", QStringLiteral("p1")), SqlValue("Napa"));

  // The brand is a number where text is expected. Unlike a pack size given as text, this is
  // refused, and the count below shows that no p2 row was left behind.
  EXPECT_THROW(insertOfflineProductMirrorRow(*database, Json{{"name", "X"}, {"unit", "tablet"}, {"brand", 5}},
                                             QStringLiteral("p2")),
               OfflineProductFieldError);
  EXPECT_EQ(rowCount("products"), 1);
}

TEST_F(OfflineProductRowsTest, ANewRowIsSearchableWhileTheIndexTriggersAreDisarmed) {
  // With the triggers gone, nothing in the database copies a new product into products_fts, so a
  // match shows that the insert function adds the index entry itself.
  dropProductsFtsTriggers(db());
  insertOfflineProductMirrorRow(*database, Json{{"name", "Fexofast"}, {"unit", "tablet"}}, QStringLiteral("p1"));
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH 'Fexofast'"))
                ->at(0)
                .asInt(),
            1);
}

TEST_F(OfflineProductRowsTest, OnlyThisWorkspacesPendingWellFormedCreationsAreRead) {
  enqueue(QStringLiteral("product.create"), creationPayload("p-first", {{"name", "First"}}));
  // Time moves on between the two creations that should be returned, so their order in the result
  // can be checked: p-first, then p-second.
  clock.advance(1s);
  enqueue(QStringLiteral("product.create"), creationPayload("p-other", {{"name", "Other"}}), QStringLiteral("lake-view"));
  markSent(enqueue(QStringLiteral("product.create"), creationPayload("p-sent", {{"name", "Sent"}})));
  enqueue(QStringLiteral("product.create"), Json{{"product_id", "p-nofields"}});
  enqueue(QStringLiteral("product.create"), Json{{"product_id", ""}, {"fields", Json::object()}});
  enqueue(QStringLiteral("product.update"), creationPayload("p-update", {{"name", "Update"}}));
  clock.advance(1s);
  enqueue(QStringLiteral("product.create"), creationPayload("p-second", {{"name", "Second"}}));
  // Written with raw SQL because the payload is not valid JSON. It must be skipped without
  // throwing, or one damaged row would block reading the good ones.
  db().execute(QStringLiteral("INSERT INTO outbox (workspace_id, local_id, kind, payload_json, created_at, updated_at) "
                              "VALUES ('city-pharma', 'broken', 'product.create', '{not json', 'a', 'a')"));

  // Eight rows are queued and two remain: the others fall out for workspace, sent status, missing
  // fields, empty id, kind and broken JSON.
  const std::vector<PendingProductCreate> creates = pendingProductCreates(db(), QStringLiteral("city-pharma"));
  ASSERT_EQ(creates.size(), 2u);
  EXPECT_EQ(creates[0].productId, QStringLiteral("p-first"));
  EXPECT_EQ(creates[1].productId, QStringLiteral("p-second"));
}

TEST_F(OfflineProductRowsTest, RematerializePutsBackOnlyMissingNamedCreations) {
  enqueue(QStringLiteral("product.create"), creationPayload("p-kept", {{"name", "From outbox"}, {"unit", "tablet"}}));
  enqueue(QStringLiteral("product.create"), creationPayload("p-blank", {{"name", "   "}, {"unit", "tablet"}}));
  enqueue(QStringLiteral("product.create"), creationPayload("p-bad", {{"name", "Bad"}, {"unit", "tablet"}, {"brand", 1}}));
  enqueue(QStringLiteral("product.create"), creationPayload("p-new", {{"name", "New"}, {"unit", "tablet"}}));
  // p-kept now has a row under another name, and restoring must not overwrite it with the name
  // held in the outbox.
  insertOfflineProductMirrorRow(*database, Json{{"name", "Edited locally"}, {"unit", "tablet"}}, QStringLiteral("p-kept"));

  // An empty workspace id restores nothing, even with four creations waiting.
  EXPECT_EQ(rematerializePendingOfflineCreates(*database, QString()), 0);
  // The return value counts the rows put back. Of the four, p-kept exists, p-blank has a name of
  // spaces alone and p-bad has a number as its brand, so 1 is left. The bad payload does not stop
  // p-new from being restored.
  EXPECT_EQ(rematerializePendingOfflineCreates(*database, QStringLiteral("city-pharma")), 1);
  EXPECT_EQ(cell("products", "name", QStringLiteral("p-kept")), SqlValue("Edited locally"));
  EXPECT_EQ(cell("products", "name", QStringLiteral("p-new")), SqlValue("New"));
  EXPECT_TRUE(cell("products", "name", QStringLiteral("p-blank")).isNull());
  EXPECT_TRUE(cell("products", "name", QStringLiteral("p-bad")).isNull());
  // Restoring reads the outbox without changing it: all four stay pending, including those that
  // were skipped.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status = 'pending'"))->at(0).asInt(), 4);
}

TEST_F(OfflineProductRowsTest, AFullPullAfterAClearingPutsPendingCreationsBackFirst) {
  server.generate(3);
  enqueue(QStringLiteral("product.create"), creationPayload("p-offline", {{"name", "Made offline"}, {"unit", "tablet"}}));
  ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  clearTenantCatalogRows(*database);
  EXPECT_EQ(rowCount("products"), 0);

  // The server knows nothing of it yet; the pull's first step puts it back, then the catalog follows.
  ASSERT_EQ(pull(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_EQ(cell("products", "name", QStringLiteral("p-offline")), SqlValue("Made offline"));
  // Three products from the server plus the one made offline.
  EXPECT_EQ(rowCount("products"), 4);
}

}  // namespace tavro::test
