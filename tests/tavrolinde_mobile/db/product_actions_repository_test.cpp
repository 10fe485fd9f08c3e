/*
 * Checks product edits, the MRP confirmation and the stock-on-hand lookup of
 * ProductActionsRepository against a database that starts with product p-1. An edit has two
 * results that the tests compare side by side: the local products row and the payload of the
 * outbox row that goes with it. The two may differ on purpose, since some values are cleaned up
 * locally but sent as given. Refused calls must leave both untouched. The repository is built anew
 * for each call, so what carries over between calls in a test is the database and the clock.
 */
#include "tavrolinde_mobile/src/db/product_actions_repository.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"

namespace tavro::product_actions_test {

using operations_test::keysOf;

// Fixture on top of the shared operations test base, which supplies the database, the clock, the
// outbox reader and the add helpers used below.
class ProductActionsRepositoryTest : public operations_test::OperationsTest {
 protected:
  ProductActionsRepositoryTest() {
    addProduct(QStringLiteral("p-1"), QStringLiteral("Napa"));
    // These columns start filled, so a test that expects NULL or an unchanged value proves
    // something about the edit and not about an empty row.
    db().execute(QStringLiteral("UPDATE products SET brand = 'Beximco', barcode = '8901234', storage_location = 'A1'"
                                " WHERE id = 'p-1'"));
  }
  // The repository and its outbox writer get the same database and clock, so the row and its
  // outbox entry carry times from one source. AfterEnqueue is left default-constructed.
  ProductActionsRepository repo() {
    return ProductActionsRepository(database_, std::make_shared<OutboxWriter>(database_, OutboxWriter::AfterEnqueue{}, clock_),
                                    clock_);
  }
  // Queries again on each call, so a row kept from before an edit does not follow later changes.
  // The result is dereferenced unchecked: p-1 has to exist.
  SqlRow product() { return *db().queryOne(QStringLiteral("SELECT * FROM products WHERE id = 'p-1'")); }
};

TEST_F(ProductActionsRepositoryTest, AnEditWritesTheLocalRulesAndSendsTheFieldsAsGiven) {
  ProductFields fields;
  // Three blanks become NULL in the row but travel unchanged in the payload.
  fields.brand = QStringLiteral("   ");
  // A pack size of 0 is stored as 1, the smallest pack.
  fields.packSize = 0;
  fields.compareAtPriceMinor = 0;
  // With sold_by "each", the price of 500 per unit of measure and the unit "kg" are dropped. They
  // end as NULL in the row and as explicit JSON nulls in the payload, the exception to sending
  // fields as given.
  fields.soldBy = QStringLiteral("each");
  fields.pricePerUomMinor = 500;
  fields.weightUom = QStringLiteral("kg");
  fields.storageLocation = QStringLiteral(" B2 ");
  fields.status = QStringLiteral("archived");
  ASSERT_TRUE(repo().update(fields, QStringLiteral("p-1"), QStringLiteral("u-1"), QStringLiteral("shop-a")).isOk());

  const SqlRow row = product();
  EXPECT_TRUE(row["brand"].isNull());
  EXPECT_EQ(row["pack_size"].asInt(), 1);
  EXPECT_TRUE(row["compare_at_price_minor"].isNull());
  EXPECT_TRUE(row["price_per_uom_minor"].isNull());
  EXPECT_TRUE(row["weight_uom"].isNull());
  EXPECT_EQ(row["storage_location"].asText(), QStringLiteral("B2"));
  EXPECT_EQ(row["status"].asText(), QStringLiteral("archived"));
  EXPECT_EQ(row["updated_at"].asText(), QStringLiteral("2025-03-10T09:30:00.250Z"));

  const auto rows = outbox();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].kind, QStringLiteral("product.update"));
  EXPECT_EQ(rows[0].status, QStringLiteral("pending"));
  // The expected lists are not alphabetical and QStringList compares in order, so this also fixes
  // the order in which the keys are written.
  EXPECT_EQ(rows[0].keys(), (QStringList{"product_id", "fields", "updated_at", "updated_by"}));
  EXPECT_EQ(rows[0].payload["updated_by"], "u-1");
  // A reference into rows, which therefore has to stay alive until the last check on it.
  const Json &sent = rows[0].payload["fields"];
  // Only fields that were set get a key; an untouched one such as name is absent, not null.
  EXPECT_EQ(keysOf(sent), (QStringList{"brand", "pack_size", "compare_at_price_minor", "sold_by", "price_per_uom_minor",
                                       "weight_uom", "storage_location", "status"}));
  EXPECT_EQ(sent["brand"], "   ");
  EXPECT_EQ(sent["compare_at_price_minor"], 0);
  EXPECT_TRUE(sent["price_per_uom_minor"].is_null());
  EXPECT_TRUE(sent["weight_uom"].is_null());

  // Archived products stay editable.
  ProductFields again;
  again.name = QStringLiteral("Napa Extra");
  EXPECT_TRUE(repo().update(again, QStringLiteral("p-1"), QStringLiteral("u-1"), QStringLiteral("shop-a")).isOk());
  EXPECT_EQ(product()["name"].asText(), QStringLiteral("Napa Extra"));
}

// Reorder level and warranty days go out in the payload, while the local write moves updated_at to
// the clock's time.
TEST_F(ProductActionsRepositoryTest, PayloadOnlyFieldsTouchOnlyTheWriteTime) {
  const QString before = product()["name"].asText();
  ProductFields fields;
  fields.reorderLevel = 12;
  fields.warrantyDaysSet = true;  // no days: sent as 0
  ASSERT_TRUE(repo().update(fields, QStringLiteral("p-1"), QStringLiteral("u-1"), QStringLiteral("shop-a")).isOk());
  EXPECT_EQ(product()["name"].asText(), before);
  EXPECT_EQ(product()["updated_at"].asText(), QStringLiteral("2025-03-10T09:30:00.250Z"));
  const Json sent = outbox()[0].payload["fields"];
  // Comparing the whole object also proves that no other field slipped into the payload.
  EXPECT_EQ(sent, (Json{{"reorder_level", 12}, {"warranty_days", 0}}));
}

// Publishing and unpublishing show at once on this device: the product read back carries the new state,
// and each change still goes out in its own outbox row.
TEST_F(ProductActionsRepositoryTest, PublishAndUnpublishChangeTheLocalRowAndTheProductReadBack) {
  // Unpublishing runs first, so the second pass starts from a stored 0 and has to write the 1
  // itself.
  for (const bool listed : {false, true}) {
    ProductFields fields;
    fields.listed = listed;
    ASSERT_TRUE(repo().update(fields, QStringLiteral("p-1"), QStringLiteral("u-1"), QStringLiteral("shop-a")).isOk());
    EXPECT_EQ(product()["listed"].asInt(), listed ? 1 : 0) << listed;
    const std::optional<ProductWithBatches> read = repo().findByIdWithBatches(QStringLiteral("shop-a"), QStringLiteral("p-1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->product.listed, listed);
    // The outbox grows by one row per pass, so the newest entry is the one that belongs to this
    // edit.
    EXPECT_EQ(outbox().last().payload["fields"], (Json{{"listed", listed}}));
  }
  EXPECT_EQ(outbox().size(), 2);
}

TEST_F(ProductActionsRepositoryTest, AManagerFieldNeedsAPinHashAndRecordsTheActingManager) {
  ProductFields fields;
  // A recall flag without a PIN hash is refused; the same fields are then reused with the hash
  // added.
  fields.recallFlag = true;
  EXPECT_EQ(repo().update(fields, QStringLiteral("p-1"), QStringLiteral("u-1"), QStringLiteral("shop-a")).error().typeName(),
            QStringLiteral("MissingManagerPinError"));
  fields.managerPinHash = QStringLiteral("abc123");
  fields.ncdClass = NcdClass::b;
  // The acting manager is taken from the user id argument: "mgr-9" comes back below as
  // manager_user_id.
  ASSERT_TRUE(repo().update(fields, QStringLiteral("p-1"), QStringLiteral("mgr-9"), QStringLiteral("shop-a")).isOk());
  EXPECT_EQ(product()["is_recalled"].asInt(), 1);
  EXPECT_EQ(product()["ncd_class"].asText(), QStringLiteral("B"));
  // Index 0 is the accepted edit, which holds only because the refused one queued nothing.
  const Json sent = outbox()[0].payload["fields"];
  EXPECT_EQ(sent["ncd_class"], "B");
  EXPECT_EQ(sent["recall_flag"], true);
  EXPECT_EQ(sent["manager_pin_hash"], "abc123");
  EXPECT_EQ(sent["manager_user_id"], "mgr-9");
}

TEST_F(ProductActionsRepositoryTest, RefusedEditsWriteNothing) {
  struct Case {
    const char *name;
    ProductFields fields;
    QString productId;
    const char *error;
  };
  ProductFields blankName;
  blankName.name = QStringLiteral("  ");
  ProductFields antibiotic;
  antibiotic.isAntibiotic = true;
  // An empty hash counts as missing, so setting the field is not enough to pass the check.
  antibiotic.managerPinHash = QString();
  ProductFields badBarcode;
  // The space inside the code makes it invalid; spaces around a code are merely trimmed, as the
  // barcode test below shows.
  badBarcode.barcode = QStringLiteral("12 34");
  ProductFields rename;
  rename.name = QStringLiteral("Other");
  const QList<Case> cases = {
      {"no change", ProductFields{}, QStringLiteral("p-1"), "NoChangesError"},
      {"unknown product", rename, QStringLiteral("p-missing"), "ProductNotFoundError"},
      {"blank name", blankName, QStringLiteral("p-1"), "EmptyNameError"},
      {"empty pin hash", antibiotic, QStringLiteral("p-1"), "MissingManagerPinError"},
      {"invalid barcode", badBarcode, QStringLiteral("p-1"), "InvalidBarcodeError"},
  };
  // One snapshot spans all the cases, so a write by any of them shows up in the comparison after
  // the loop.
  const QString before = tablesSnapshot();
  for (const Case &c : cases) {
    // Adds the case name to a failure message, which would otherwise not tell which pass of the
    // loop failed.
    SCOPED_TRACE(c.name);
    const ProductActionResult result = repo().update(c.fields, c.productId, QStringLiteral("u-1"), QStringLiteral("shop-a"));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QString::fromUtf8(c.error));
  }
  EXPECT_EQ(tablesSnapshot(), before);
  EXPECT_EQ(product()["barcode"].asText(), QStringLiteral("8901234"));
}

TEST_F(ProductActionsRepositoryTest, AValidBarcodeIsStoredAndSentNormalizedAndABlankOneClears) {
  ProductFields fields;
  // Normalizing trims the outer spaces and keeps case and hyphen: " ab-1234 " becomes "ab-1234" in
  // both the row and the payload.
  fields.barcode = QStringLiteral(" ab-1234 ");
  ASSERT_TRUE(repo().update(fields, QStringLiteral("p-1"), QStringLiteral("u-1"), QStringLiteral("shop-a")).isOk());
  EXPECT_EQ(product()["barcode"].asText(), QStringLiteral("ab-1234"));
  EXPECT_EQ(outbox()[0].payload["fields"]["barcode"], "ab-1234");
  fields.barcode = QStringLiteral("  ");
  ASSERT_TRUE(repo().update(fields, QStringLiteral("p-1"), QStringLiteral("u-1"), QStringLiteral("shop-a")).isOk());
  EXPECT_TRUE(product()["barcode"].isNull());
}

TEST_F(ProductActionsRepositoryTest, ConfirmPackMrpSetsTheShopsMrpAlone) {
  // Starting from "catalog" makes the switch to "tenant" visible after the confirmation.
  db().execute(QStringLiteral("UPDATE products SET mrp_source = 'catalog' WHERE id = 'p-1'"));
  // An amount of 0 is answered as no change, even for a product that exists.
  EXPECT_EQ(repo().confirmPackMrp(QStringLiteral("u-1"), 0, QStringLiteral("p-1"), QStringLiteral("shop-a")).error().typeName(),
            QStringLiteral("NoChangesError"));
  EXPECT_EQ(repo().confirmPackMrp(QStringLiteral("u-1"), 50, QStringLiteral("p-x"), QStringLiteral("shop-a")).error().typeName(),
            QStringLiteral("ProductNotFoundError"));
  EXPECT_TRUE(outbox().isEmpty());
  ASSERT_TRUE(repo().confirmPackMrp(QStringLiteral("u-1"), 1450, QStringLiteral("p-1"), QStringLiteral("shop-a")).isOk());
  EXPECT_EQ(product()["mrp_minor"].asInt(), 1450);
  EXPECT_EQ(product()["mrp_source"].asText(), QStringLiteral("tenant"));
  // The payload carries the amount alone; the change of mrp_source stays local.
  EXPECT_EQ(outbox()[0].payload["fields"], (Json{{"mrp_minor", 1450}}));
}

TEST_F(ProductActionsRepositoryTest, StockOnHandCountsUnitsOfTheWorkspaceOrEveryBatch) {
  // Both batches count for a pooled product, although b-2 has another branch and a date in 2020: 5
  // + 3 = 8.
  addBatch(QStringLiteral("b-1"), QStringLiteral("p-1"), QStringLiteral("N1"), 5);
  addBatch(QStringLiteral("b-2"), QStringLiteral("p-1"), QStringLiteral("N2"), 3, QStringLiteral("br-b"),
           QStringLiteral("2020-01-01"), 1);
  db().execute(QStringLiteral("UPDATE batches SET cost_minor = 70 WHERE id = 'b-1'"));
  const auto pooled = repo().findByIdWithBatches(QStringLiteral("shop-a"), QStringLiteral("p-1"));
  ASSERT_TRUE(pooled);
  EXPECT_EQ(pooled->stockOnHand, 8);
  ASSERT_EQ(pooled->batches.size(), 2);
  EXPECT_EQ(pooled->batches[0].id, QStringLiteral("b-2"));  // soonest expiry first
  EXPECT_EQ(pooled->batches[1].costMinor, 70);

  // For a serialized product the stock is the number of its units, not a sum over batches.
  addProduct(QStringLiteral("p-phone"), QStringLiteral("Phone"), 1000, QStringLiteral("serialized"));
  const auto unit = [this](const char *ws, const char *id, const char *status, int draft) {
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, is_draft, updated_at)"
                                " VALUES (?, ?, 'p-phone', ?, ?, 'x')"),
                 ws, id, status, draft);
  };
  // u1 and u2 count. The draft u3, the sold u4 and u5 of shop-b do not, which leaves 2.
  unit("shop-a", "u1", "in_stock", 0);
  unit("shop-a", "u2", "in_stock", 0);
  unit("shop-a", "u3", "in_stock", 1);
  unit("shop-a", "u4", "sold", 0);
  unit("shop-b", "u5", "in_stock", 0);
  EXPECT_EQ(repo().findByIdWithBatches(QStringLiteral("shop-a"), QStringLiteral("p-phone"))->stockOnHand, 2);
  // An unknown product yields an empty optional, not a product with zero stock.
  EXPECT_FALSE(repo().findByIdWithBatches(QStringLiteral("shop-a"), QStringLiteral("p-none")));
}

}  // namespace tavro::product_actions_test
