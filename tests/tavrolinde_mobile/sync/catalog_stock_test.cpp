// The device's stock per batch across pulls of the catalog over loopback HTTP, goods receipts at more than
// one branch, offline sales and transfers whose outbox rows have not been sent: what the device did stays
// done, once, whatever the pulled figures say.
#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro::test::catalog_stock_test {

const QString kShop = QStringLiteral("city-pharma");
const QString kProduct = QStringLiteral("prd_000001");
const QString kBranchA = QStringLiteral("br-a");
const QString kBranchB = QStringLiteral("br-b");

CatalogServer::Json serverBatch(const QString &id, const QString &batchNo, const QString &branch, qint64 stock) {
  CatalogServer::Json item = CatalogServer::makeBatch(1, 1, stock);
  item["id"] = id.toStdString();
  item["batch_no"] = batchNo.toStdString();
  item["branch_id"] = branch.toStdString();
  return item;
}

BranchContext branchContext(const QString &id) {
  BranchContext context;
  context.branchId = id;
  return context;
}

class CatalogStockTest : public CatalogSyncFixture {
 protected:
  void SetUp() override {
    CatalogSyncFixture::SetUp();
    clock.setNow(QDateTime(QDate(2026, 1, 10), QTime(9, 0), QTimeZone::utc()));
    writer = std::make_shared<OutboxWriter>(database, OutboxWriter::AfterEnqueue{}, clock);
    server.products.push_back(CatalogServer::makeProduct(1));
  }

  void pullAll() { ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false})); }

  void setServerStock(const QString &id, qint64 stock) {
    for (CatalogServer::Json &item : server.batches) {
      if (item["id"] == id.toStdString()) item["stock_qty"] = stock;
    }
  }

  BatchReceiptsRepository receipts() { return BatchReceiptsRepository(database, writer, clock); }

  // A receipt of `qty` of the product's batch `batchNo`, finalized at `branch`; its local id.
  QString receive(const QString &batchNo, qint64 qty, const QString &branch) {
    BatchReceiptLineInput line;
    line.productId = kProduct;
    line.batchNo = batchNo;
    line.qtyReceived = qty;
    line.expiryDate = QDateTime(QDate(2027, 6, 30), QTime(0, 0), QTimeZone::utc());
    const auto draft = receipts().create(QStringLiteral("u-1"), {line}, std::nullopt, kShop);
    EXPECT_TRUE(draft.isOk());
    if (!draft.isOk()) return {};
    const auto done = receipts().finalize(QStringLiteral("mgr"), draft.value().localId, QStringLiteral("4321"), kShop,
                                          branchContext(branch));
    EXPECT_TRUE(done.isOk());
    return draft.value().localId;
  }

  // An offline sale of `qty` from `batchId` at branch A; the sale's local id.
  QString sell(const QString &batchId, qint64 qty) {
    SaleInput sale;
    sale.workspaceId = kShop;
    sale.branch = branchContext(kBranchA);
    sale.localSaleNo = QStringLiteral("L-1");
    sale.cart.lines = {outbox_test::stockLine(kProduct, batchId, qty)};
    Payment cash;
    cash.amount = Money(1000 * qty);
    sale.tenders = {cash};
    return writer->enqueueSale(sale);
  }

  void markSentLike(const QString &prefix) {
    db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE local_id LIKE ? || '%'"), prefix);
  }

  qint64 stock(const QString &batchId) {
    const auto row = db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), batchId);
    return row ? row->at(0).asInt() : -1;
  }
  qint64 productStock() {
    return db().queryOne(QStringLiteral("SELECT COALESCE(SUM(stock_qty), 0) FROM batches WHERE product_id = ?"), kProduct)
        ->at(0)
        .asInt();
  }
  // The ids of the device's own receipt batches at `branch`.
  QStringList localBatchesAt(const QString &branch) {
    QStringList ids;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT id FROM batches WHERE id LIKE 'brl\\_%' ESCAPE '\\' "
                                                       "AND branch_id = ? ORDER BY id"),
                                        branch)) {
      ids.append(row.at(0).asText());
    }
    return ids;
  }

  std::shared_ptr<OutboxWriter> writer;
};

TEST_F(CatalogStockTest, AReceiptAtOneBranchIsNotCountedIntoAnotherBranchsBatch) {
  pullAll();
  receive(QStringLiteral("N1"), 5, kBranchA);
  ASSERT_EQ(localBatchesAt(kBranchA).size(), 1);
  const QString local = localBatchesAt(kBranchA).first();

  // Branch B's own batch of that number arrives while the finalize row is unsent.
  server.batches = {serverBatch(QStringLiteral("bat_b"), QStringLiteral("N1"), kBranchB, 3)};
  pullAll();
  EXPECT_EQ(stock(local), 5);
  EXPECT_EQ(stock(QStringLiteral("bat_b")), 3);
  EXPECT_EQ(productStock(), 8);

  // Then branch A's, before the server has the receipt, and after.
  server.batches.push_back(serverBatch(QStringLiteral("bat_a"), QStringLiteral("N1"), kBranchA, 0));
  pullAll();
  EXPECT_EQ(stock(local), -1);
  EXPECT_EQ(stock(QStringLiteral("bat_a")), 5);
  EXPECT_EQ(stock(QStringLiteral("bat_b")), 3);
  markSentLike(QStringLiteral("breceipt-finalize-"));
  setServerStock(QStringLiteral("bat_a"), 5);
  pullAll();
  EXPECT_EQ(stock(QStringLiteral("bat_a")), 5);
  EXPECT_EQ(productStock(), 8);
}

TEST_F(CatalogStockTest, OfflineSalesOfAReceiptBatchGoOverToTheServerBatchThatReplacesIt) {
  pullAll();
  receive(QStringLiteral("N1"), 5, kBranchA);
  const QString local = localBatchesAt(kBranchA).value(0);
  const QString saleId = sell(local, 2);
  ASSERT_EQ(stock(local), 3);

  server.batches = {serverBatch(QStringLiteral("bat_a"), QStringLiteral("N1"), kBranchA, 0)};
  pullAll();
  EXPECT_EQ(stock(local), -1);
  EXPECT_EQ(stock(QStringLiteral("bat_a")), 3);
  // The unsent sale names the batch the server knows, in its header, its line and its movement.
  int named = 0;
  for (const SqlRow &row : db().query(QStringLiteral("SELECT kind, payload_json FROM outbox WHERE kind IN "
                                                     "('sales', 'sale_lines', 'stock_movements') AND status = 'pending'"))) {
    const QString payload = row.at(1).asText();
    SCOPED_TRACE(row.at(0).asText().toStdString());
    EXPECT_FALSE(payload.contains(local));
    EXPECT_TRUE(payload.contains(QStringLiteral("\"batch_id\":\"bat_a\"")));
    ++named;
  }
  EXPECT_EQ(named, 3);
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT batch_id FROM stock_movements WHERE sale_local_id = ?"), saleId)
                ->at(0)
                .asText(),
            QStringLiteral("bat_a"));

  // The sale sent, the receipt not yet: the server's figure lacks only the goods.
  markSentLike(saleId);
  db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE kind IN ('sale_lines', 'stock_movements', "
                              "'payments')"));
  setServerStock(QStringLiteral("bat_a"), 0);
  pullAll();
  EXPECT_EQ(stock(QStringLiteral("bat_a")), 5);
  markSentLike(QStringLiteral("breceipt-finalize-"));
  setServerStock(QStringLiteral("bat_a"), 3);
  pullAll();
  EXPECT_EQ(stock(QStringLiteral("bat_a")), 3);
}

TEST_F(CatalogStockTest, TheSameBatchReceivedAtASecondBranchGetsABatchOfItsOwn) {
  pullAll();
  // A batch stored by an earlier release under the old form of id stays the one branch A adds to.
  db().execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, branch_id, "
                              "updated_at) VALUES ('brl_prd_000001_N1', ?, 'N1', '2027-06-30', 2, ?, ?)"),
               kProduct, kBranchA, isoUtcNow(clock));
  receive(QStringLiteral("N1"), 5, kBranchA);
  EXPECT_EQ(stock(QStringLiteral("brl_prd_000001_N1")), 7);

  receive(QStringLiteral("N1"), 4, kBranchB);
  EXPECT_EQ(localBatchesAt(kBranchA), QStringList{QStringLiteral("brl_prd_000001_N1")});
  const QStringList atB = localBatchesAt(kBranchB);
  ASSERT_EQ(atB.size(), 1);
  EXPECT_EQ(stock(atB.first()), 4);
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM batch_receipts WHERE status = 'finalized'"))->at(0).asInt(), 2);

  // Each gives way to its own branch's server batch.
  server.batches = {serverBatch(QStringLiteral("bat_a"), QStringLiteral("N1"), kBranchA, 2),
                    serverBatch(QStringLiteral("bat_b"), QStringLiteral("N1"), kBranchB, 0)};
  pullAll();
  EXPECT_TRUE(localBatchesAt(kBranchA).isEmpty());
  EXPECT_TRUE(localBatchesAt(kBranchB).isEmpty());
  EXPECT_EQ(stock(QStringLiteral("bat_a")), 7);
  EXPECT_EQ(stock(QStringLiteral("bat_b")), 4);
}

TEST_F(CatalogStockTest, UnsentTransferStepsStayAppliedAcrossPulls) {
  server.batches = {serverBatch(QStringLiteral("bat_x"), QStringLiteral("X1"), kBranchA, 10)};
  pullAll();
  StockTransfersRepository transfers(database, clock);
  StockTransferDraftItem item{QStringLiteral("bat_x"), kProduct, 4};
  const auto draft = transfers.create(QStringLiteral("u-1"), kBranchA, {item}, std::nullopt, kBranchB, {}, kShop);
  ASSERT_TRUE(draft.isOk());
  const QString id = draft.value().localId;
  ASSERT_TRUE(transfers.send(id, QStringLiteral("4321"), QStringLiteral("mgr"), kShop).isOk());
  ASSERT_EQ(stock(QStringLiteral("bat_x")), 6);

  pullAll();  // the server has not heard of the send
  EXPECT_EQ(stock(QStringLiteral("bat_x")), 6);

  ASSERT_TRUE(transfers.receive(id, QStringLiteral("hash"), QStringLiteral("mgr"), std::nullopt, QStringLiteral("mgr"), kShop)
                  .isOk());
  ASSERT_EQ(stock(QStringLiteral("bat_x")), 10);
  pullAll();
  EXPECT_EQ(stock(QStringLiteral("bat_x")), 10);

  // The send acknowledged and in the server's figure, the receive not yet.
  markSentLike(QStringLiteral("xfer-send-"));
  setServerStock(QStringLiteral("bat_x"), 6);
  pullAll();
  EXPECT_EQ(stock(QStringLiteral("bat_x")), 10);

  // A cancel after the receive undoes both on the device; unsent, it stays undone across a pull.
  ASSERT_TRUE(transfers.cancel(QStringLiteral("mgr"), id, QStringLiteral("hash"), QStringLiteral("mgr"), std::nullopt, kShop)
                  .isOk());
  const qint64 afterCancel = stock(QStringLiteral("bat_x"));
  pullAll();
  EXPECT_EQ(stock(QStringLiteral("bat_x")), afterCancel);
}

}  // namespace tavro::test::catalog_stock_test
