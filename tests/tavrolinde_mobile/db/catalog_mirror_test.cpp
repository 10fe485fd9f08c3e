/*
 * Checks how pages of catalog items in JSON become product and batch rows, and what is kept beside
 * them: the full-text index, the resume cursor, the stock totals and the sync keys. Products go
 * through an asynchronous writer that works in chunks and asks a stop test before each one, so its
 * tests wait for the task to end; batches are written by a direct call and need their products
 * stored first. The results count what was written and what was skipped for each reason, and the
 * tests compare those counts with the tables. The last tests cover clearing the mirror and the
 * readers for numbers and dates.
 */
#include "tavrolinde_mobile/src/db/catalog_mirror.h"

#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

#include <gtest/gtest.h>

namespace tavro::test {

namespace catalog_mirror_test {

// Values in extra replace the defaults key by key. A null in extra stays in the item as a null,
// which the mirror may treat differently from an absent key: is_local becomes 1 when absent and 0
// when null.
Json productItem(const char *id, Json extra = Json::object()) {
  Json item = {{"id", id}, {"name", std::string("Name of ") + id}};
  for (auto it = extra.begin(); it != extra.end(); ++it) item[it.key()] = it.value();
  return item;
}

}  // namespace catalog_mirror_test

using namespace catalog_mirror_test;

class CatalogMirrorTest : public CatalogSyncFixture {
 protected:
  // Passes an empty stop test, so the whole page is written, and returns only when the task has
  // finished.
  ProductsPageWriteResult writeProducts(const Json &items) {
    return awaitTask(writeProductsPage(database, items, {}, QStringLiteral("city-pharma")));
  }
};

TEST_F(CatalogMirrorTest, ProductItemsBecomeRowsByTheMirrorRules) {
  // The extra keys are laid over a plain item, and the named column of the stored row is compared
  // with the expected value; an SqlValue() without argument stands for a null column.
  struct Case {
    const char *name;
    Json extra;
    const char *column;
    SqlValue expected;
  };
  // All cases write the same product p1, so their order matters too: a case that expects a default
  // also shows that nothing survives from the item before it. After "strip" was stored as the uom,
  // for instance, the next item without one has to give "unit" again.
  const Case cases[] = {
      {"brand name stands in for a missing name", {{"name", nullptr}, {"brand_name", "Napa"}}, "name", SqlValue("Napa")},
      {"MRP from paisa, price follows", {{"mrp_paisa", 5000}}, "mrp_minor", SqlValue(qint64(5000))},
      {"selling price follows the MRP", {{"mrp_paisa", 5000}}, "selling_price_minor", SqlValue(qint64(5000))},
      {"numeric text is read as a number", {{"mrp_minor", "1250"}}, "mrp_minor", SqlValue(qint64(1250))},
      {"a real is truncated", {{"pack_size", 2.9}}, "pack_size", SqlValue(qint64(2))},
      {"sku falls back to the id", {}, "sku", SqlValue("p1")},
      {"uom from uom when base_uom is null", {{"base_uom", nullptr}, {"uom", "strip"}}, "uom", SqlValue("strip")},
      {"uom defaults to unit", {}, "uom", SqlValue("unit")},
      {"barcode trimmed", {{"barcode", "  ab-12 "}}, "barcode", SqlValue("ab-12")},
      {"barcode of 3 characters", {{"barcode", "abc"}}, "barcode", SqlValue()},
      {"barcode of 33 characters", {{"barcode", std::string(33, '7')}}, "barcode", SqlValue()},
      {"barcode with an inner blank", {{"barcode", "ab 12"}}, "barcode", SqlValue()},
      {"is_local absent", {}, "is_local", SqlValue(qint64(1))},
      {"is_local null", {{"is_local", nullptr}}, "is_local", SqlValue(qint64(0))},
      {"listed as the text 1", {{"listed", "1"}}, "listed", SqlValue(qint64(1))},
      {"listed as the text yes", {{"listed", "yes"}}, "listed", SqlValue(qint64(0))},
      {"recall flag", {{"recall_flag", 1}}, "is_recalled", SqlValue(qint64(1))},
      {"loose sale unknown type", {{"allow_loose_sale", Json::array()}}, "allow_loose_sale", SqlValue()},
      {"loose sale false", {{"allow_loose_sale", false}}, "allow_loose_sale", SqlValue(qint64(0))},
      {"archived", {{"status", "archived"}}, "status", SqlValue("archived")},
      {"other status is active", {{"status", "draft"}}, "status", SqlValue("active")},
      {"sold_by of another type", {{"sold_by", 3}}, "sold_by", SqlValue("each")},
      {"sold by weight", {{"sold_by", "weight"}}, "sold_by", SqlValue("weight")},
      {"price per uom from paisa", {{"price_per_uom_paisa", 900}}, "price_per_uom_minor", SqlValue(qint64(900))},
      {"unknown catalog source", {{"catalog_source", "other"}}, "catalog_source", SqlValue()},
      {"serialized", {{"inventory_mode", "serialized"}}, "inventory_mode", SqlValue("serialized")},
      {"used listing", {{"listing_class", "used"}}, "listing_class", SqlValue("used")},
      {"blank trimmed text is null", {{"storage_location", "   "}}, "storage_location", SqlValue()},
      {"stock tracked by default", {}, "stock_tracked", SqlValue(qint64(1))},
      {"warranty truncated", {{"warranty_days", 30.7}}, "warranty_days", SqlValue(qint64(30))},
      {"image urls from texts and objects",
       {{"image_urls", Json::array({"a.jpg", "", Json{{"url", "b.jpg"}}, 5})}},
       "image_urls_json",
       SqlValue(R"(["a.jpg","b.jpg"])")},
      {"no image urls", {{"image_urls", Json::array({""})}}, "image_urls_json", SqlValue()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ProductsPageWriteResult result = writeProducts(Json::array({productItem("p1", c.extra)}));
    // An unusable optional value, such as a barcode with an inner blank, empties its column but
    // does not cost the item its row.
    ASSERT_EQ(result.written, 1);
    EXPECT_EQ(cell("products", c.column, QStringLiteral("p1")), c.expected);
  }
}

// Strictness differs by key. A numeric text is accepted for mrp_minor but makes the item malformed
// for service_vat_rate_bps, and a wrong type falls back to "each" for sold_by but rejects the item
// for inventory_mode. Of the eight items only ok1 and ok2 are stored, so a bad item in the middle
// does not stop those after it.
TEST_F(CatalogMirrorTest, AnItemMissingItsIdOrNameOrHoldingAWrongTypeIsSkippedAlone) {
  const Json items = Json::array({
      productItem("ok1"),
      productItem("empty-name", {{"name", ""}}),
      Json{{"name", "no id"}},
      Json("not an object"),
      productItem("number-as-text", {{"generic_name", 12}}),
      productItem("text-as-number", {{"service_vat_rate_bps", "750"}}),
      productItem("bad-compared-key", {{"inventory_mode", true}}),
      productItem("ok2"),
  });
  const ProductsPageWriteResult result = writeProducts(items);
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(result.skippedMalformed, 6);
  EXPECT_EQ(rowCount("products"), 2);
}

// The second is compared first and the id only breaks ties: b and c share 500, so c wins, while z
// has the greatest id but loses with second 0. An id taken as the maximum on its own would pair z
// with 500.
TEST_F(CatalogMirrorTest, TheGreatestChangeSecondAndIdGiveTheCursor) {
  const Json items = Json::array({productItem("b", {{"updated_at", 500}}), productItem("c", {{"updated_at", 500}}),
                                  productItem("a", {{"updated_at", 499}}), productItem("z", {{"updated_at", 0}})});
  const ProductsPageWriteResult result = writeProducts(items);
  EXPECT_EQ(result.maxWrittenSec, 500);
  EXPECT_EQ(result.maxWrittenId, QStringLiteral("c"));
  EXPECT_EQ(persistProductsResumeCursor(db(), result.maxWrittenId, result.maxWrittenSec, 0, false), 500);
  const ProductsResumeCursor cursor = readProductsResumeCursor(db());
  EXPECT_EQ(cursor.watermark, 500);
  EXPECT_EQ(cursor.cursorId, QStringLiteral("c"));
  // Nothing written and nothing held back stores nothing.
  EXPECT_EQ(persistProductsResumeCursor(db(), QString(), 0, 0, false), 500);
  // A watermark that is already stored is left as it is.
  ensureEmptyCatalogWatermark(db());
  EXPECT_EQ(readProductsResumeCursor(db()).watermark, 500);
}

TEST_F(CatalogMirrorTest, TheStopTestIsAskedBeforeEveryChunk) {
  Json items = Json::array();
  // The temporary byte array lives until the end of the statement, and by then productItem has
  // copied its text into the item, so the bare pointer does not dangle.
  for (int i = 0; i < 120; ++i) items.push_back(productItem(QStringLiteral("p%1").arg(i).toUtf8().constData()));
  int asked = 0;
  // The first question comes before anything is written and is answered with false, so one chunk
  // goes in; the second is answered with true and ends the page. The chunk already written stays,
  // and the stop test is not asked again.
  const ProductsPageWriteResult result =
      awaitTask(writeProductsPage(database, items, [&] { return ++asked == 2; }, QStringLiteral("city-pharma")));
  EXPECT_TRUE(result.aborted);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(rowCount("products"), kProductsChunkSize);
}

TEST_F(CatalogMirrorTest, ADatabaseClosedBetweenChunksEndsThePageWithAnError) {
  Json items = Json::array();
  for (int i = 0; i < 120; ++i) items.push_back(productItem(QStringLiteral("p%1").arg(i).toUtf8().constData()));
  int asked = 0;
  // The page yields to the event loop between chunks; a sign-out may close the database meanwhile.
  const auto closeOnSecondChunk = [&] {
    // The closing happens inside the stop test, which still answers false, so the writer is told
    // to go on and has to notice the closed database itself. The outcome is therefore a
    // StateError, not an aborted result.
    if (++asked == 2) database->close();
    return false;
  };
  EXPECT_THROW(awaitTask(writeProductsPage(database, items, closeOnSecondChunk, QStringLiteral("city-pharma"))),
               StateError);
  EXPECT_EQ(asked, 2);
}

TEST_F(CatalogMirrorTest, AReplacedProductIsFoundByItsNewNameOnlyAlsoWithTriggersDisarmed) {
  const auto matches = [this](const char *word) {
    // COUNT(*) yields a row even when nothing matches, so the result can be dereferenced without a
    // check.
    return db()
        .queryOne(QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH ?"), word)
        ->at(0)
        .asInt();
  };
  writeProducts(Json::array({productItem("p1", {{"name", "Seclo"}})}));
  // The same id under another name: the entry for the old word has to leave the index along with
  // the old row, or a search for Seclo would still find p1.
  writeProducts(Json::array({productItem("p1", {{"name", "Napa"}})}));
  EXPECT_EQ(matches("Napa"), 1);
  EXPECT_EQ(matches("Seclo"), 0);

  // With the triggers gone, p2 can only be found if the page write fills the index itself.
  dropProductsFtsTriggers(db());
  writeProducts(Json::array({productItem("p2", {{"name", "Fexo"}})}));
  EXPECT_EQ(matches("Fexo"), 1);
}

// A page keeps the full-text index itself, chunk by chunk, rather than by a trigger per row: whatever the
// page holds (new products, products sent again under new names, one id twice, a product held back for its
// pending edit, a malformed item), the index afterwards holds exactly the rows of the table, and the triggers
// keep it again for every other write.
TEST_F(CatalogMirrorTest, APageLeavesTheFullTextIndexExactlyAsTheTableAndTheTriggersKeepingItAfter) {
  const auto matches = [this](const char *words) {
    return db()
        .queryOne(QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH ?"), words)
        ->at(0)
        .asInt();
  };
  // Checks every entry of the index against the row it was made from; throws when one differs.
  const auto indexMatchesTheTable = [this] {
    // FTS5 reads this insert as a command, not as a row. The rank of 1 asks it to compare an
    // external content index with its table too, instead of checking only the index's own
    // structure.
    db().exec(QStringLiteral("INSERT INTO products_fts(products_fts, rank) VALUES ('integrity-check', 1)"));
    return true;
  };
  Json first = Json::array();
  // 120 products take more than one chunk, so the index is checked across chunk borders. The
  // number in each name lets a later query pick out a single product.
  for (int n = 1; n <= 120; ++n) first.push_back(productItem(("p" + std::to_string(n)).c_str(), {{"name", "Seclo " + std::to_string(n)}}));
  writeProducts(first);
  ASSERT_TRUE(indexMatchesTheTable());
  ASSERT_EQ(matches("seclo"), 120);

  // A queued local edit of p7 makes the next page hold that product back, so it must keep its old
  // name in both the table and the index. The edit has to be queued before the page is written.
  Json edit = Json::object();
  edit["product_id"] = "p7";
  enqueue(QStringLiteral("product.update"), edit);
  Json second = Json::array();
  for (int n = 1; n <= 60; ++n) second.push_back(productItem(("p" + std::to_string(n)).c_str(), {{"name", "Napa " + std::to_string(n)}}));
  second.push_back(productItem("p3", {{"name", "Fexo 3"}}));  // the same id again, later in the chunk
  second.push_back(productItem("p200", {{"name", "Napa 200"}}));
  second.push_back(Json{{"id", "p201"}, {"name", 42}});  // malformed: a number for a name
  const ProductsPageWriteResult written = writeProducts(second);
  EXPECT_EQ(written.skippedPendingEdit, 1);
  EXPECT_EQ(written.skippedMalformed, 1);
  EXPECT_TRUE(indexMatchesTheTable());
  // 60 renamed products, less p3 and p7, plus p200 make 59.
  EXPECT_EQ(matches("napa"), 59) << "p1-p60 but p3 (renamed again) and p7 (held back), and p200";
  EXPECT_EQ(matches("seclo"), 60 + 1) << "p61-p120 and the held-back p7";
  EXPECT_EQ(matches("fexo"), 1);
  // Both words must match as whole tokens, so "Seclo 70" and "Seclo 107" do not count; the one hit
  // is p7 under its old name.
  EXPECT_EQ(matches("seclo 7"), 1);

  // Writes of their own go through the triggers again: nothing of the page's standing aside is left.
  EXPECT_FALSE(readTenantCatalogMeta(db(), QString::fromUtf8(kProductsFtsBulkKey)).has_value());
  // p9 and p10 both carry a Napa name at this point. The rename and the deletion each have to take
  // one entry out of the index, which brings the 59 down to 57.
  db().execute(QStringLiteral("UPDATE products SET name = 'Zimax 9' WHERE id = 'p9'"));
  db().execute(QStringLiteral("DELETE FROM products WHERE id = 'p10'"));
  EXPECT_TRUE(indexMatchesTheTable());
  EXPECT_EQ(matches("zimax"), 1);
  EXPECT_EQ(matches("napa"), 57);
}

TEST_F(CatalogMirrorTest, BatchItemsBecomeRowsAndUnknownProductsAreNotMalformed) {
  // Batches refer to products, so p1 has to be stored first; b4 names a product that is not there
  // and is counted apart from the malformed items.
  writeProducts(Json::array({productItem("p1")}));
  const Json items = Json::array({
      Json{{"id", "b1"}, {"product_id", "p1"}, {"batch_no", "L1"}, {"expiry_date", "2026-01-31"},
           {"stock_qty", 12}, {"cost_paisa", 300}, {"received_at", 1700000000}, {"branch_id", "  brn_a "}},
      Json{{"id", "b2"}, {"product_id", "p1"}, {"batch_no", ""}, {"expiry_date", "2026-01-30T20:00:00Z"}},
      Json{{"id", "b3"}, {"product_id", "p1"}, {"batch_no", "L3"}, {"expiry_date", 0}},
      Json{{"id", "b4"}, {"product_id", "p404"}, {"batch_no", "L4"}, {"expiry_date", "2026-01-31"}},
      Json{{"id", "b5"}, {"product_id", "p1"}, {"expiry_date", "2026-01-31"}},
  });
  const CatalogPageWriteResult result = writeBatchesPage(db(), items, QStringLiteral("city-pharma"));
  // b1 and b2 are written: an empty batch_no is accepted, but a missing one rejects b5, and an
  // expiry of 0 rejects b3.
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(result.skippedMalformed, 2);
  EXPECT_EQ(result.skippedUnknownProduct, 1);
  EXPECT_EQ(cell("batches", "expiry_date", QStringLiteral("b1")), SqlValue("2026-01-31"));
  // A timestamp is turned into a local calendar day: 20:00 UTC on the 30th is already the 31st
  // there. The received_at time below, by contrast, stays in UTC.
  EXPECT_EQ(cell("batches", "expiry_date", QStringLiteral("b2")), SqlValue("2026-01-31"));
  EXPECT_EQ(cell("batches", "received_at", QStringLiteral("b1")), SqlValue("2023-11-14T22:13:20.000Z"));
  EXPECT_EQ(cell("batches", "cost_minor", QStringLiteral("b1")), SqlValue(qint64(300)));
  EXPECT_EQ(cell("batches", "branch_id", QStringLiteral("b1")), SqlValue("brn_a"));
  // A batch sent without a quantity is stored with 0.
  EXPECT_EQ(cell("batches", "stock_qty", QStringLiteral("b2")), SqlValue(qint64(0)));
}

// A page longer than one statement's rows: each row keeps its own values across the statements, a batch sent
// twice keeps its later copy, and the product's stock counts every lot once.
TEST_F(CatalogMirrorTest, ALongBatchesPageStoresEveryRowInOrder) {
  writeProducts(Json::array({productItem("p1"), productItem("p2")}));
  Json items = Json::array();
  // Batch b5 goes from p2 (row 5) to p1 (row 150).
  qint64 expectedStock[2] = {0, 0};
  for (int n = 0; n < 250; ++n) {
    // Even rows belong to p1 and odd rows to p2, with quantities cycling through 1 to 4. Row 150
    // reuses the id b5 with a quantity of 7, which fits no other row, so the copy that was kept
    // can be recognised.
    const int qty = n == 150 ? 7 : 1 + n % 4;
    items.push_back(Json{{"id", n == 150 ? "b5" : "b" + std::to_string(n)}, {"product_id", n % 2 ? "p2" : "p1"},
                         {"batch_no", "L" + std::to_string(n)}, {"expiry_date", "2027-01-31"}, {"stock_qty", qty}});
    // Row 5 is left out because its later copy replaces it: its 2 must vanish from p2, and the 7
    // of row 150 goes to p1. The totals expected are 253 for p1 and 372 for p2.
    if (n != 5) expectedStock[n % 2] += qty;
  }
  const CatalogPageWriteResult result = writeBatchesPage(db(), items, QStringLiteral("city-pharma"));
  EXPECT_EQ(result.written, 250);
  // All 250 items count as written, but two of them share the id b5, so the table holds one row
  // fewer.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM batches"))->at(0).asInt(), 249);
  // Probes the first and last rows and those around 100 and 200. Rows 5 and 150 cannot be in this
  // list: b5 holds the values of row 150, and no batch b150 exists.
  for (const int n : {0, 99, 100, 101, 199, 200, 249}) {
    const QString id = QStringLiteral("b%1").arg(n);
    EXPECT_EQ(cell("batches", "batch_no", id), SqlValue(QStringLiteral("L%1").arg(n))) << n;
    EXPECT_EQ(cell("batches", "stock_qty", id), SqlValue(qint64(1 + n % 4))) << n;
    EXPECT_EQ(cell("batches", "product_id", id), SqlValue(n % 2 ? "p2" : "p1")) << n;
  }
  EXPECT_EQ(cell("batches", "batch_no", QStringLiteral("b5")), SqlValue("L150"));
  EXPECT_EQ(cell("batches", "product_id", QStringLiteral("b5")), SqlValue("p1"));
  for (const int p : {0, 1}) {
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT stock_qty FROM product_stock_totals WHERE product_id = ?"),
                            QStringLiteral("p%1").arg(p + 1))->at(0).asInt(),
              expectedStock[p]) << p;
  }
}

TEST_F(CatalogMirrorTest, ClearingRemovesRowsAndKeysAndAFailedSignOutClearingIsRecorded) {
  writeProducts(Json::array({productItem("p1")}));
  // Each catalog key gets a value first, so finding none afterwards shows that the clearing
  // removed it. The unrelated key guards against emptying the whole sync_meta table.
  for (const QString &key : tenantCatalogMetaKeys()) {
    db().execute(QStringLiteral("INSERT INTO sync_meta(key, value) VALUES (?, '1')"), key);
  }
  db().execute(QStringLiteral("INSERT INTO sync_meta(key, value) VALUES ('unrelated', 'kept')"));

  qint64 generation = catalogMirrorGeneration();
  clearTenantCatalogRows(*database);
  // The generation rises by one with a successful clearing and stays put when the clearing fails,
  // as the second half of the test shows.
  EXPECT_EQ(catalogMirrorGeneration(), generation + 1);
  EXPECT_EQ(rowCount("products"), 0);
  for (const QString &key : tenantCatalogMetaKeys()) EXPECT_EQ(readTenantCatalogMeta(db(), key), std::nullopt);
  EXPECT_EQ(meta("unrelated"), QStringLiteral("kept"));

  writeProducts(Json::array({productItem("p2")}));
  // Without this table the clearing fails partway. The sign-out form does not throw but undoes its
  // work and files a report, so p2 is still there; the OrThrow form passes the error on to its
  // caller.
  db().exec(QStringLiteral("DROP TABLE product_units"));
  generation = catalogMirrorGeneration();
  clearTenantCatalogRows(*database);
  EXPECT_EQ(catalogMirrorGeneration(), generation);
  EXPECT_EQ(rowCount("products"), 1);  // rolled back
  EXPECT_EQ(reportsUnder(QStringLiteral("auth.signout_purge_failed")).size(), 1);
  EXPECT_THROW(clearTenantCatalogRowsOrThrow(db()), SqliteError);
}

TEST_F(CatalogMirrorTest, CatalogIntsAndDatesReadTheirKindsOnly) {
  // Reals are cut towards zero, so -2.5 gives -2, not -3. A text has to be a number throughout, so
  // "4x" is not read as 4, and true is not taken for 1.
  const Json values = Json::array({7, 7.9, -2.5, "42", "4x", true, nullptr});
  // The loop is bounded by the values, not by this array, so both must be extended together or it
  // would read past the end; the same goes for the days below.
  const std::optional<qint64> expected[] = {7, 7, -2, 42, std::nullopt, std::nullopt, std::nullopt};
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(readCatalogInt(&values[i]), expected[i]) << values[i].dump();
  }
  // The number 1773165600 is the same instant as the second text, 18:00 UTC on 10 March, and both
  // give the 11th as the local day. The text "not-a-dateTx" has its T in eleventh place like a
  // real timestamp, so a reader that checked only the shape would let it through.
  const Json dates = Json::array({"2026-03-11", "2026-03-10T18:00:00Z", "not-a-dateTx", 1773165600, -5, ""});
  const std::optional<QString> days[] = {QStringLiteral("2026-03-11"), QStringLiteral("2026-03-11"), std::nullopt,
                                         QStringLiteral("2026-03-11"), std::nullopt, std::nullopt};
  for (std::size_t i = 0; i < dates.size(); ++i) EXPECT_EQ(readCatalogIsoDate(&dates[i]), days[i]) << dates[i].dump();
}

}  // namespace tavro::test
