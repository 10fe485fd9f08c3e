// The kept per-product stock totals on a real file: after every writer of lots (a catalogue pull and its
// replacements, a sale, a receipt, an adjustment, the deletes) they equal the totals summed from the lots
// again, and the low-stock count read from them equals the one summed from every lot.
#include "tavrolinde_mobile/src/db/product_stock_totals.h"

#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tests/support/await_task.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/db/app_database_test_support.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

namespace tavro::product_stock_totals_test {

const QString kWorkspace = QStringLiteral("shop-a");

// "id|counted|units" per product, in id order.
QStringList rowsOf(SqliteDatabase &db, const QString &sql) {
  QStringList rows;
  for (const SqlRow &row : db.query(sql)) {
    QStringList cells;
    for (const SqlValue &value : row.values()) {
      if (value.isNull()) {
        cells.append(QStringLiteral("-"));
      } else {
        cells.append(value.type() == SqlType::Text ? value.asText() : value.toDebugString());
      }
    }
    rows.append(cells.join(QLatin1Char('|')));
  }
  return rows;
}

class ProductStockTotalsTest : public operations_test::OperationsTest {
 protected:
  QStringList kept() {
    return rowsOf(db(), QStringLiteral("SELECT product_id, counted, stock_qty FROM product_stock_totals "
                                       "ORDER BY product_id"));
  }
  // The same rows summed from the lots, read without any index.
  QStringList summed() {
    return rowsOf(db(), QStringLiteral(
        "SELECT p.id, CASE WHEN p.is_catalog_ref = 0 AND p.status = 'active' THEN 1 ELSE 0 END, "
        "CASE WHEN p.inventory_mode = 'serialized' THEN (SELECT COUNT(*) FROM product_units u NOT INDEXED "
        "WHERE u.product_id = p.id AND u.status = 'in_stock' AND u.is_draft = 0) ELSE "
        "(SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b NOT INDEXED WHERE b.product_id = p.id AND "
        "b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0) END FROM products p ORDER BY p.id"));
  }
  qint64 keptUnits(const QString &productId) {
    const auto row = db().queryOne(QStringLiteral("SELECT stock_qty FROM product_stock_totals WHERE product_id = ?"),
                                   productId);
    return row ? row->at(0).asInt() : -1;
  }
  // "id|level|expired|headroom" per product: the kept level, the units expired on the kept day and what is
  // left over the level.
  QStringList keptLevels() {
    return rowsOf(db(), QStringLiteral("SELECT product_id, level, expired_qty, headroom FROM product_stock_totals "
                                       "ORDER BY product_id"));
  }
  // The same summed from the products and the lots as of the kept day, read without any index.
  QStringList summedLevels() {
    return rowsOf(db(), QStringLiteral(
        "SELECT id, level, expired, units - expired - level FROM (SELECT p.id, "
        "CASE WHEN p.sold_by IN ('weight', 'volume') AND COALESCE(TRIM(p.weight_uom), '') NOT IN ('g', 'ml') "
        "THEN 10000 ELSE 10 END AS level, "
        "CASE WHEN p.inventory_mode = 'serialized' THEN 0 ELSE (SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b "
        "NOT INDEXED WHERE b.product_id = p.id AND b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0 AND "
        "b.expiry_date < (SELECT day FROM product_stock_totals_day)) END AS expired, "
        "CASE WHEN p.inventory_mode = 'serialized' THEN (SELECT COUNT(*) FROM product_units u NOT INDEXED "
        "WHERE u.product_id = p.id AND u.status = 'in_stock' AND u.is_draft = 0) ELSE "
        "(SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b NOT INDEXED WHERE b.product_id = p.id AND "
        "b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0) END AS units FROM products p) ORDER BY id"));
  }
  QString keptDay() {
    const auto row = db().queryOne(QStringLiteral("SELECT day FROM product_stock_totals_day"));
    return row ? row->at(0).asText() : QString();
  }
  // The kept rows equal the summed ones, and so do the two low-stock counts; returns the count.
  qint64 expectKeptEqualsSummed(const char *step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(kept(), summed());
    const qint64 low = lowStockCount(db(), clock_);
    EXPECT_EQ(low, lowStockCountFromLots(db(), clock_));
    EXPECT_EQ(keptDay(), dayKeyOf(clock_.nowUtc().date()));
    EXPECT_EQ(keptLevels(), summedLevels());
    return low;
  }

  ProductsPageWriteResult pullProducts(const Json &items) {
    return test::awaitTask(writeProductsPage(database_, items, {}, kWorkspace));
  }
  SaleInput saleOf(const QString &productId, const QString &batchId, qint64 qty) {
    SaleInput sale;
    sale.workspaceId = kWorkspace;
    BranchContext branch;
    branch.branchId = QStringLiteral("br-a");
    sale.branch = branch;
    sale.localSaleNo = QStringLiteral("L-1");
    sale.cart.lines = {outbox_test::stockLine(productId, batchId, qty)};
    Payment cash;
    cash.amount = Money(1000 * qty);
    sale.tenders = {cash};
    return sale;
  }
  std::shared_ptr<OutboxWriter> writer() {
    return std::make_shared<OutboxWriter>(database_, OutboxWriter::AfterEnqueue{}, clock_);
  }
};

Json serverLot(const char *id, const char *productId, const char *batchNo, qint64 qty, const char *expiry,
               bool recalled = false) {
  return Json{{"id", id},           {"product_id", productId}, {"batch_no", batchNo}, {"expiry_date", expiry},
              {"stock_qty", qty}, {"is_recalled", recalled}, {"branch_id", "br-a"}};
}

// The clock stands on 10 March 2025 (UTC).
TEST_F(ProductStockTotalsTest, EveryWriterOfLotsLeavesTheKeptTotalsEqualToTheLots) {
  // A catalogue pull: three products of the shop's own, one archived and their lots; one lot expired, one
  // recalled.
  pullProducts(Json::array({Json{{"id", "p-napa"}, {"name", "Napa"}}, Json{{"id", "p-ace"}, {"name", "Ace"}},
                            Json{{"id", "p-fexo"}, {"name", "Fexo"}},
                            Json{{"id", "p-old"}, {"name", "Old"}, {"status", "archived"}}}));
  writeBatchesPage(db(),
                   Json::array({serverLot("srv-n1", "p-napa", "N1", 8, "2027-01-31"),
                                serverLot("srv-a1", "p-ace", "A1", 30, "2026-06-30"),
                                serverLot("srv-a2", "p-ace", "A2", 12, "2025-03-01"),
                                serverLot("srv-f1", "p-fexo", "F1", 40, "2026-01-31", true),
                                serverLot("srv-o1", "p-old", "O1", 2, "2026-01-31")}),
                   kWorkspace);
  EXPECT_EQ(kept(), (QStringList{"p-ace|1|42", "p-fexo|1|0", "p-napa|1|8", "p-old|0|2"}));
  // Napa (8) and Fexo (recalled only) are low; Ace's 30 unexpired units are not.
  EXPECT_EQ(expectKeptEqualsSummed("pull"), 2);

  // A sale of 25 Ace from its good lot: 5 unexpired units are left, so Ace is low too.
  writer()->enqueueSale(saleOf(QStringLiteral("p-ace"), QStringLiteral("srv-a1"), 25));
  EXPECT_EQ(keptUnits(QStringLiteral("p-ace")), 17);
  EXPECT_EQ(expectKeptEqualsSummed("sale"), 3);

  // A receipt: 5 more of Napa's lot and a new local lot of 4.
  BatchReceiptsRepository receipts(database_, writer(), clock_);
  BatchReceiptLineInput more;
  more.productId = QStringLiteral("p-napa");
  more.batchNo = QStringLiteral("N1");
  more.qtyReceived = 5;
  more.expiryDate = QDateTime(QDate(2027, 1, 31), QTime(0, 0), QTimeZone::utc());
  BatchReceiptLineInput fresh = more;
  fresh.batchNo = QStringLiteral("N2");
  fresh.qtyReceived = 4;
  const auto draft = receipts.create(QStringLiteral("u-1"), {more, fresh}, QStringLiteral("sup-1"), kWorkspace);
  ASSERT_TRUE(draft.isOk());
  BranchContext branch;
  branch.branchId = QStringLiteral("br-a");
  ASSERT_TRUE(receipts.finalize(QStringLiteral("mgr"), draft.value().localId, QStringLiteral("4321"), kWorkspace, branch)
                  .isOk());
  EXPECT_EQ(keptUnits(QStringLiteral("p-napa")), 17);
  EXPECT_EQ(expectKeptEqualsSummed("receipt"), 2);

  // An adjustment after a count: Ace's good lot holds 20 after all.
  ProductRepository products(database_, StockBranchScope::unscoped(), kWorkspace, clock_);
  ASSERT_TRUE(products.applyBatchStock(QStringLiteral("srv-a1"), 20));
  EXPECT_EQ(expectKeptEqualsSummed("adjustment"), 1);

  // The server's lot takes the place of the receipt's local one, which is deleted, and a recall is lifted.
  markSent(QStringLiteral("breceipt-finalize-"));
  writeBatchesPage(db(),
                   Json::array({serverLot("srv-n1", "p-napa", "N1", 13, "2027-01-31"),
                                serverLot("srv-n2", "p-napa", "N2", 4, "2027-01-31"),
                                serverLot("srv-f1", "p-fexo", "F1", 40, "2026-01-31")}),
                   kWorkspace);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM batches WHERE id LIKE 'brl_%'")), 0);
  EXPECT_EQ(keptUnits(QStringLiteral("p-fexo")), 40);
  EXPECT_EQ(expectKeptEqualsSummed("delete and replace of lots"), 0);

  // A catalogue pull replaces the products: Napa is archived, Ace comes back unchanged, Fexo's row is
  // written again over its lots.
  pullProducts(Json::array({Json{{"id", "p-napa"}, {"name", "Napa"}, {"status", "archived"}},
                            Json{{"id", "p-ace"}, {"name", "Ace"}}, Json{{"id", "p-fexo"}, {"name", "Fexo 120"}}}));
  EXPECT_EQ(kept(), (QStringList{"p-ace|1|32", "p-fexo|1|40", "p-napa|0|17", "p-old|0|2"}));
  EXPECT_EQ(expectKeptEqualsSummed("product replace"), 0);

  // Signing out clears the mirror, and the kept rows go with it.
  clearTenantCatalogRows(*database_);
  EXPECT_TRUE(kept().isEmpty());
  expectKeptEqualsSummed("cleared");
}

TEST_F(ProductStockTotalsTest, EachKindOfStatementOnProductsAndLotsIsFollowed) {
  addProduct(QStringLiteral("p1"), QStringLiteral("One"));
  addProduct(QStringLiteral("p2"), QStringLiteral("Two"));
  addProduct(QStringLiteral("cat_1"), QStringLiteral("Reference"));
  addBatch(QStringLiteral("b1"), QStringLiteral("p1"), QStringLiteral("L1"), 6, std::nullopt, QStringLiteral("2026-01-01"));
  addBatch(QStringLiteral("b2"), QStringLiteral("p1"), QStringLiteral("L2"), 9, std::nullopt, QStringLiteral("2025-02-01"));
  addBatch(QStringLiteral("b3"), QStringLiteral("p2"), QStringLiteral("L3"), 3, std::nullopt, QStringLiteral("2026-05-01"));
  const char *statements[] = {
      "UPDATE batches SET product_id = 'p2' WHERE id = 'b1'",  // a lot moved to another product
      "UPDATE batches SET is_sample = 1 WHERE id = 'b2'",
      "UPDATE batches SET is_sample = 0, is_recalled = 1 WHERE id = 'b2'",
      "UPDATE batches SET expiry_date = '2025-01-01', is_recalled = 0 WHERE id = 'b2'",
      "UPDATE batches SET stock_qty = -4 WHERE id = 'b3'",
      "INSERT OR REPLACE INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) "
      "VALUES ('b2', 'p2', 'L2', '2027-01-01', 50, 'x')",  // replaced under another product
      "UPDATE products SET status = 'archived' WHERE id = 'p2'",
      "UPDATE products SET status = 'active', is_catalog_ref = 1 WHERE id = 'p2'",
      "UPDATE products SET is_catalog_ref = 0 WHERE id = 'p2'",
      "UPDATE products SET sold_by = 'weight', weight_uom = 'kg' WHERE id = 'p2'",  // its level is 10 kg now
      "UPDATE batches SET expiry_date = '2025-03-09' WHERE id = 'b2'",              // expired yesterday
      "UPDATE products SET weight_uom = 'g' WHERE id = 'p2'",
      "INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) "
      "VALUES ('b4', 'cat_1', 'L4', '2026-01-01', 7, 'x') ON CONFLICT(id) DO UPDATE SET stock_qty = 7",
      "INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) "
      "VALUES ('b4', 'cat_1', 'L4', '2026-01-01', 7, 'x') ON CONFLICT(id) DO UPDATE SET stock_qty = 70",
      "DELETE FROM batches WHERE product_id = 'p2'",
      "UPDATE products SET id = 'p3' WHERE id = 'p1'",
      "DELETE FROM batches",
      "DELETE FROM products WHERE id = 'cat_1'",
  };
  expectKeptEqualsSummed("seeded");
  for (const char *statement : statements) {
    db().exec(QString::fromUtf8(statement));
    expectKeptEqualsSummed(statement);
  }
  EXPECT_EQ(kept(), (QStringList{"p2|1|0", "p3|1|0"}));
}

TEST_F(ProductStockTotalsTest, AMissingOrChangedTriggerIsMadeAgainAndTheTotalsSummedAfresh) {
  addProduct(QStringLiteral("p1"), QStringLiteral("One"));
  addBatch(QStringLiteral("b1"), QStringLiteral("p1"), QStringLiteral("L1"), 6);
  const QString triggersSql =
      QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'product_stock_totals_%' "
                     "ORDER BY name");
  const QStringList triggers = rowsOf(db(), triggersSql);
  ASSERT_EQ(triggers.size(), 9);

  // Writes made while one trigger was gone, and another replaced by a foreign one, are not followed.
  db().exec(QStringLiteral("DROP TRIGGER product_stock_totals_batch_au;"
                           "DROP TRIGGER product_stock_totals_batch_ai;"
                           "CREATE TRIGGER product_stock_totals_batch_ai AFTER INSERT ON batches BEGIN SELECT 1; END;"
                           "UPDATE batches SET stock_qty = 30 WHERE id = 'b1';"
                           "INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) "
                           "VALUES ('b2', 'p1', 'L2', '2026-01-01', 2, 'x');"));
  EXPECT_EQ(keptUnits(QStringLiteral("p1")), 6);

  applyProductStockTotals(db());
  EXPECT_EQ(rowsOf(db(), triggersSql), triggers);
  EXPECT_EQ(keptUnits(QStringLiteral("p1")), 32);
  expectKeptEqualsSummed("repaired");

  // With everything current, another open changes nothing.
  const qint64 version = count(QStringLiteral("PRAGMA schema_version"));
  applyProductStockTotals(db());
  EXPECT_EQ(count(QStringLiteral("PRAGMA schema_version")), version);
}

// A weighed product's lots are thousandths of its kilogram or litre, so its level of 10 is 10 kg (10,000) and
// 10 g for one weighed in grams; pieces keep 10. Both counts agree, expired lots taken out as before.
TEST_F(ProductStockTotalsTest, AWeighedProductIsLowAtTenOfItsOwnUnit) {
  const auto weighed = [](const char *id, const char *soldBy, const char *unit) {
    return Json{{"id", id}, {"name", id}, {"sold_by", soldBy}, {"weight_uom", unit}};
  };
  pullProducts(Json::array({weighed("tomatoes", "weight", "kg"), weighed("potatoes", "weight", "kg"), weighed("onions", "weight", "kg"),
                            weighed("oil", "volume", "L"), weighed("saffron", "weight", "g"), weighed("cumin", "weight", "g"),
                            Json{{"id", "napa"}, {"name", "Napa"}}, Json{{"id", "ace"}, {"name", "Ace"}}}));
  const struct Case { const char *product; qint64 good, expired; bool low; } cases[] = {
      {"tomatoes", 9500, 0, true},      // 9.5 kg
      {"potatoes", 47870, 0, false},    // 47.87 kg
      {"onions", 9500, 1000, true},     // 10.5 kg of which 1 kg expired
      {"oil", 10001, 0, false},         // just over 10 L
      {"saffron", 9, 0, true},          // 9 g
      {"cumin", 500, 0, false},         // 500 g
      {"napa", 8, 0, true},
      {"ace", 12, 0, false},
  };
  Json lots = Json::array();
  qint64 low = 0;
  for (const Case &c : cases) {
    lots.push_back(serverLot((std::string("g-") + c.product).c_str(), c.product, "L1", c.good, "2027-01-31"));
    if (c.expired > 0) lots.push_back(serverLot((std::string("x-") + c.product).c_str(), c.product, "L0", c.expired, "2025-03-01"));
    low += c.low ? 1 : 0;
  }
  writeBatchesPage(db(), lots, kWorkspace);
  EXPECT_EQ(expectKeptEqualsSummed("weighed"), low);
  // 38 kg of potatoes sold leaves 9.87 kg: low now.
  writer()->enqueueSale(saleOf(QStringLiteral("potatoes"), QStringLiteral("g-potatoes"), 38000));
  EXPECT_EQ(expectKeptEqualsSummed("after the sale"), low + 1);
}

// The count keeps the units expired as of a day and moves that day to today before it counts: forward past
// lots that expire meanwhile, and back again when the clock is put back, always equal to the lots summed.
TEST_F(ProductStockTotalsTest, TheExpiredUnitsFollowTheDayWhicheverWayItMoves) {
  addProduct(QStringLiteral("p1"), QStringLiteral("One"));
  addProduct(QStringLiteral("p2"), QStringLiteral("Two"));
  addProduct(QStringLiteral("p3"), QStringLiteral("Three"));
  // p1: 12 units expiring on 2025-03-12 and 5 good until 2026; p2: 30 expiring on 2025-03-20; p3: 11 that
  // never expire.
  addBatch(QStringLiteral("b1"), QStringLiteral("p1"), QStringLiteral("L1"), 12, std::nullopt, QStringLiteral("2025-03-12"));
  addBatch(QStringLiteral("b2"), QStringLiteral("p1"), QStringLiteral("L2"), 5, std::nullopt, QStringLiteral("2026-01-01"));
  addBatch(QStringLiteral("b3"), QStringLiteral("p2"), QStringLiteral("L3"), 30, std::nullopt, QStringLiteral("2025-03-20"));
  addBatch(QStringLiteral("b4"), QStringLiteral("p3"), QStringLiteral("L4"), 11, std::nullopt, QStringLiteral("2100-01-01"));
  const struct Step { QDate day; qint64 low; } steps[] = {
      {QDate(2025, 3, 10), 0},   // nothing expired
      {QDate(2025, 3, 12), 0},   // b1 sells through its expiry day
      {QDate(2025, 3, 13), 1},   // p1 is down to its 5 good units
      {QDate(2025, 4, 30), 2},   // and p2's lot is gone too
      {QDate(2025, 3, 11), 0},   // the clock put back: both are good again
      {QDate(2025, 3, 21), 2},
  };
  for (const Step &step : steps) {
    clock_.setNow(QDateTime(step.day, QTime(9, 0), QTimeZone::utc()));
    EXPECT_EQ(expectKeptEqualsSummed(qPrintable(step.day.toString(Qt::ISODate))), step.low);
  }
  // Where the day cannot be moved (here a file that takes no writes, as a full disk would), the count is the
  // one summed from the lots, and the kept day stays.
  db().exec(QStringLiteral("PRAGMA query_only = ON"));
  clock_.setNow(QDateTime(QDate(2025, 3, 11), QTime(9, 0), QTimeZone::utc()));
  EXPECT_EQ(lowStockCount(db(), clock_), 0);
  EXPECT_EQ(keptDay(), QStringLiteral("2025-03-21"));
  db().exec(QStringLiteral("PRAGMA query_only = OFF"));
  // Inside a caller's transaction the day moves with it.
  clock_.setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 0), QTimeZone::utc()));
  db().transaction([&] { EXPECT_EQ(lowStockCount(db(), clock_), 0); });
  EXPECT_EQ(keptDay(), QStringLiteral("2025-03-10"));
  EXPECT_EQ(keptLevels(), summedLevels());
}

// A file whose kept totals have the shape of an earlier version (no levels, no expired units) gets the table
// made again from its lots.
TEST_F(ProductStockTotalsTest, AnEarlierShapeOfTheKeptTotalsIsMadeAgain) {
  addProduct(QStringLiteral("p1"), QStringLiteral("One"));
  addBatch(QStringLiteral("b1"), QStringLiteral("p1"), QStringLiteral("L1"), 6, std::nullopt, QStringLiteral("2026-01-01"));
  db().exec(QStringLiteral("DROP TABLE product_stock_totals;"
                           "CREATE TABLE product_stock_totals (product_id TEXT PRIMARY KEY, counted INTEGER NOT NULL, "
                           "stock_qty INTEGER NOT NULL) WITHOUT ROWID;"
                           "INSERT INTO product_stock_totals VALUES ('p1', 1, 99);"));
  applyProductStockTotals(db());
  EXPECT_EQ(kept(), (QStringList{"p1|1|6"}));
  EXPECT_EQ(expectKeptEqualsSummed("made again"), 1);
}

TEST(ProductStockTotalsMigration, AnOlderFileWithLotsOpensWithItsTotalsFilled) {
  test::TempAppDatabase dir{QStringLiteral("old.sqlite3")};
  app_database_test::writeFixtureFile(
      dir.file(), app_database_test::fixturePath(app_database_test::testsFolderFrom(__FILE__),
                                           QStringLiteral("lots_without_kept_totals.sql")));
  test::FakeClock clock;
  clock.setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 30), QTimeZone::utc()));
  const std::shared_ptr<AppDatabase> database = dir.open(clock);
  SqliteDatabase &db = database->connection();
  // The reference row is told by its id; the recalled and the empty lot are left out, the expired one is
  // kept for the reader to take out.
  EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT product_id, counted, stock_qty FROM product_stock_totals "
                                      "ORDER BY product_id")),
            (QStringList{"cat_9|0|3", "prd_1|1|24", "prd_2|1|25", "prd_3|1|0"}));
  // Napa's four unexpired units and Fexo without lots.
  EXPECT_EQ(lowStockCount(db, clock), 2);
  EXPECT_EQ(lowStockCountFromLots(db, clock), 2);

  // From now on the triggers follow the lots.
  db.execute(QStringLiteral("UPDATE batches SET stock_qty = 5 WHERE id = 'btc_3'"));
  EXPECT_EQ(lowStockCount(db, clock), 3);
  EXPECT_EQ(lowStockCountFromLots(db, clock), 3);
}

}  // namespace tavro::product_stock_totals_test
