// The device's stock per batch across pulls of the catalog over loopback HTTP, goods receipts at more than
// one branch, offline sales and transfers whose outbox rows have not been sent: what the device did stays
// done, once, whatever the pulled figures say.
#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"
#include "tavrolinde_mobile/src/db/trade_in_purchase.h"
#include "tavrolinde_mobile/src/state/batch_actions.h"
#include "tavrolinde_mobile/src/state/write_off_actions.h"
#include "tavrolinde_mobile/src/sync/catalog_workspace_switch.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include <QTimeZone>

#include <functional>
#include <memory>
#include <utility>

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

  // Received: the goods are branch B's, in a batch of the lot made there, which no pull takes while the
  // server has no batch of the lot at B.
  ASSERT_TRUE(transfers.receive(id, QStringLiteral("hash"), QStringLiteral("mgr"), std::nullopt, QStringLiteral("mgr"), kShop)
                  .isOk());
  ASSERT_EQ(stock(QStringLiteral("bat_x")), 6);
  ASSERT_EQ(localBatchesAt(kBranchB).size(), 1);
  const QString atB = localBatchesAt(kBranchB).first();
  EXPECT_EQ(stock(atB), 4);
  pullAll();
  EXPECT_EQ(stock(QStringLiteral("bat_x")), 6);
  EXPECT_EQ(stock(atB), 4);

  // The send acknowledged and in the server's figure, the receive not yet.
  markSentLike(QStringLiteral("xfer-send-"));
  setServerStock(QStringLiteral("bat_x"), 6);
  pullAll();
  EXPECT_EQ(stock(QStringLiteral("bat_x")), 6);
  EXPECT_EQ(stock(atB), 4);

  // A cancel after the receive takes the goods from B back to the source; unsent, it stays so across a pull.
  ASSERT_TRUE(transfers.cancel(QStringLiteral("mgr"), id, QStringLiteral("hash"), QStringLiteral("mgr"), std::nullopt, kShop)
                  .isOk());
  EXPECT_EQ(stock(QStringLiteral("bat_x")), 10);
  EXPECT_EQ(stock(atB), 0);
  pullAll();
  EXPECT_EQ(stock(QStringLiteral("bat_x")), 10);
  EXPECT_EQ(stock(atB), 0);
}

TEST_F(CatalogStockTest, AReceivedTransfersBatchGivesWayToTheServersBatchOfTheLotAtTheReceivingBranch) {
  server.batches = {serverBatch(QStringLiteral("bat_x"), QStringLiteral("X1"), kBranchA, 10)};
  pullAll();
  StockTransfersRepository transfers(database, clock);
  const auto draft =
      transfers.create(QStringLiteral("u-1"), kBranchA, {StockTransferDraftItem{QStringLiteral("bat_x"), kProduct, 4}}, std::nullopt,
                       kBranchB, {}, kShop);
  ASSERT_TRUE(draft.isOk());
  ASSERT_TRUE(transfers.send(draft.value().localId, QStringLiteral("4321"), QStringLiteral("mgr"), kShop).isOk());
  ASSERT_TRUE(transfers.receive(draft.value().localId, QStringLiteral("hash"), QStringLiteral("mgr"), std::nullopt,
                                QStringLiteral("mgr"), kShop)
                  .isOk());
  // Both steps answered; the server booked the goods into its own batch of the lot at B.
  markSentLike(QStringLiteral("xfer-"));
  server.batches = {serverBatch(QStringLiteral("bat_x"), QStringLiteral("X1"), kBranchA, 6),
                    serverBatch(QStringLiteral("bat_x_b"), QStringLiteral("X1"), kBranchB, 4)};
  pullAll();
  EXPECT_TRUE(localBatchesAt(kBranchB).isEmpty());
  EXPECT_EQ(stock(QStringLiteral("bat_x")), 6);
  EXPECT_EQ(stock(QStringLiteral("bat_x_b")), 4);
}

TEST_F(CatalogStockTest, SignOutAndAWorkspaceSwitchKeepTheStockOfQueuedReceiptsAndBuybacks) {
  struct Case {
    const char *name;
    std::function<void()> clear;
  };
  const QList<Case> cases = {
      {"sign-out and in again", [this] { clearTenantCatalogRows(db()); }},
      // The mirror holds another workspace's catalog when this one is chosen again.
      {"another workspace's mirror", [this] {
         db().execute(QStringLiteral("UPDATE sync_meta SET value = 'lake-view' WHERE key = ?"),
                      QString::fromUtf8(kCatalogLastWorkspaceKey));
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (const char *table : {"outbox", "stock_movements", "batch_receipts", "batch_receipt_items", "product_units"}) {
      db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    clearTenantCatalogRowsOrThrow(db());
    pullAll();
    receive(QStringLiteral("N1"), 5, kBranchA);
    const QString local = localBatchesAt(kBranchA).value(0);
    ASSERT_FALSE(local.isEmpty());
    sell(local, 2);
    ProductUnitRepository units(database, kShop, clock);
    ProductUnit bought;
    bought.id = QStringLiteral("unit_buy_1");
    bought.productId = kProduct;
    bought.imei = QStringLiteral("356000000000017");
    recordTradeInPurchase(*database, *writer, units, Json{{"product_unit_id", "unit_buy_1"}, {"fields", Json::object()}},
                          bought, std::nullopt);
    ASSERT_EQ(stock(local), 3);

    c.clear();
    pullAll();
    EXPECT_EQ(stock(local), 3) << "the receipt's goods less the sale, both unsent";
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT branch_id, batch_no FROM batches WHERE id = ?"), local)->at(0).asText(),
              kBranchA);
    const auto unit = db().queryOne(QStringLiteral("SELECT status FROM product_units WHERE id = 'unit_buy_1'"));
    ASSERT_TRUE(unit.has_value()) << "the phone bought in stays in stock";
    EXPECT_EQ(unit->at(0).asText(), QStringLiteral("in_stock"));

    // Sent, the server's batch takes the receipt batch's place with the server's figure.
    db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
    server.batches = {serverBatch(QStringLiteral("bat_a"), QStringLiteral("N1"), kBranchA, 3)};
    pullAll();
    EXPECT_EQ(stock(local), -1);
    EXPECT_EQ(stock(QStringLiteral("bat_a")), 3);
    server.batches.clear();
  }
}

// A serialized unit at branch A of the server, pulled.
class TravellingUnitTest : public CatalogStockTest {
 protected:
  void SetUp() override {
    CatalogStockTest::SetUp();
    CatalogServer::Json unit = CatalogServer::makeUnit(1, 1);
    unit["branch_id"] = kBranchA.toStdString();
    server.units = {unit};
    unitId = QString::fromStdString(unit["id"].get<std::string>());
    transfersRepository.emplace(database, clock);
    pullAll();
  }

  struct UnitState {
    QString status;
    qint64 isDraft = -1;
    QString branch;
    bool operator==(const UnitState &) const = default;
  };
  UnitState unit() {
    const auto row = db().queryOne(QStringLiteral("SELECT status, is_draft, branch_id FROM product_units WHERE id = ?"), unitId);
    if (!row) return {};
    return {row->at(0).asText(), row->at(1).asInt(), row->at(2).asOptionalText().value_or(QString())};
  }

  // A draft transfer of the unit from branch A to B; its local id.
  QString draftTransfer() {
    const auto draft = transfers().create(QStringLiteral("u-1"), kBranchA, {}, std::nullopt, kBranchB,
                                        {StockTransferDraftUnit{unitId, kProduct}}, kShop);
    EXPECT_TRUE(draft.isOk());
    return draft.isOk() ? draft.value().localId : QString();
  }

  StockTransferResult<StockTransfer> send(const QString &id) {
    return transfers().send(id, QStringLiteral("4321"), QStringLiteral("mgr"), kShop);
  }

  std::optional<StockTransfersRepository> transfersRepository;
  StockTransfersRepository &transfers() { return *transfersRepository; }
  QString unitId;
};

TEST_F(TravellingUnitTest, APhoneOnItsWayKeepsItsHoldAndBranchAcrossPulls) {
  const QString id = draftTransfer();
  ASSERT_TRUE(send(id).isOk());
  const UnitState travelling{QStringLiteral("in_stock"), 1, kBranchA};
  ASSERT_EQ(unit(), travelling);
  pullAll();  // the server has not heard of the send
  EXPECT_EQ(unit(), travelling) << "the phone is not back on the source's shelf";

  ASSERT_TRUE(transfers().receive(id, QStringLiteral("hash"), QStringLiteral("mgr"), std::nullopt, QStringLiteral("mgr"), kShop)
                  .isOk());
  const UnitState arrived{QStringLiteral("in_stock"), 0, kBranchB};
  ASSERT_EQ(unit(), arrived);
  pullAll();
  EXPECT_EQ(unit(), arrived) << "a pull before the receive is sent leaves the phone at the branch it reached";

  // Both steps sent and on the server: the server's figures count again.
  markSentLike(QStringLiteral("xfer-"));
  server.units[0]["branch_id"] = kBranchB.toStdString();
  pullAll();
  EXPECT_EQ(unit(), arrived);
  server.units[0]["branch_id"] = kBranchA.toStdString();
  pullAll();
  EXPECT_EQ(unit().branch, kBranchA) << "nothing unsent names the unit any more";
}

TEST_F(TravellingUnitTest, SendRefusesAPhoneSoldOrAlreadyOnAnotherTransfer) {
  const QString first = draftTransfer();
  const QString second = draftTransfer();
  ASSERT_TRUE(send(first).isOk());
  const auto twice = send(second);
  ASSERT_TRUE(twice.isErr());
  EXPECT_EQ(twice.error().typeName(), QStringLiteral("StockTransferUnitUnavailable"));
  EXPECT_EQ(twice.error().unitLabel, QString::fromStdString(server.units[0]["imei"].get<std::string>()));

  // A draft whose phone was sold since it was made.
  ASSERT_TRUE(transfers().cancel(QStringLiteral("mgr"), first, QStringLiteral("hash"), QStringLiteral("mgr"), std::nullopt, kShop)
                  .isOk());
  ASSERT_EQ(unit().isDraft, 0);
  db().execute(QStringLiteral("UPDATE product_units SET status = 'sold' WHERE id = ?"), unitId);
  const auto sold = send(second);
  ASSERT_TRUE(sold.isErr());
  EXPECT_EQ(sold.error().typeName(), QStringLiteral("StockTransferUnitUnavailable"));

  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'stock_transfer.send'"))->at(0).asInt(), 1);
  EXPECT_EQ(transfers().getByLocalId(second, kShop)->status, StockTransferStatus::draft);
}

TEST_F(CatalogStockTest, DraftsAndCartsOfAReceiptBatchFollowTheServerBatchThatTakesItsPlace) {
  pullAll();
  receive(QStringLiteral("N1"), 5, kBranchA);
  const QString local = localBatchesAt(kBranchA).value(0);
  ASSERT_FALSE(local.isEmpty());
  StockTransfersRepository transfers(database, clock);
  const auto draft = transfers.create(QStringLiteral("u-1"), kBranchA, {StockTransferDraftItem{local, kProduct, 2}},
                                      std::nullopt, kBranchB, {}, kShop);
  ASSERT_TRUE(draft.isOk());
  db().execute(QStringLiteral("INSERT INTO stock_takes (workspace_id, local_id, status, created_at, updated_at) "
                              "VALUES (?, 'take-1', 'in_progress', 'x', 'x')"),
               kShop);
  db().execute(QStringLiteral("INSERT INTO stock_take_items (workspace_id, stock_take_local_id, batch_id, product_id, "
                              "system_qty, created_at, updated_at) VALUES (?, 'take-1', ?, ?, 5, 'x', 'x')"),
               kShop, local, kProduct);
  db().execute(QStringLiteral("INSERT INTO held_carts (workspace_id, lines_json, created_at) VALUES (?, ?, 'x')"), kShop,
               QStringLiteral("[{\"product_id\":\"%1\",\"batch_id\":\"%2\",\"qty\":1}]").arg(kProduct, local));

  server.batches = {serverBatch(QStringLiteral("bat_a"), QStringLiteral("N1"), kBranchA, 0)};
  pullAll();
  ASSERT_EQ(stock(local), -1);
  for (const char *table : {"stock_transfer_items", "stock_take_items"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT group_concat(batch_id) FROM %1").arg(QLatin1String(table)))->at(0).asText(),
              QStringLiteral("bat_a"));
  }
  EXPECT_TRUE(db().queryOne(QStringLiteral("SELECT lines_json FROM held_carts"))->at(0).asText().contains(QStringLiteral("\"bat_a\"")));
  // The transfer can go: its batch is one the device holds, and the server knows.
  ASSERT_TRUE(transfers.send(draft.value().localId, QStringLiteral("4321"), QStringLiteral("mgr"), kShop).isOk());
  EXPECT_EQ(stock(QStringLiteral("bat_a")), 3);
}

// ---- the table across the mirror's steps ----

// One step of a sequence. Batches are named by branch and batch number ("A/N1"); the device's batch of that
// name is whichever it holds (its own receipt batch or the server's).
struct Step {
  enum Kind {
    receive,
    sell,
    send,
    arrive,
    pull,
    push,
    switchMidPull,
    liveMidPull,
    pushBeforeStalePage,
    pushUnderWayAtAsk,
    pushTakenBeforePage,
    count,
    writeOff
  } kind;
  QString branch;
  QString batchNo;
  qint64 qty = 0;
};

Step receiveAt(const char *branch, const char *batchNo, qint64 qty) {
  return {Step::receive, QString::fromLatin1(branch), QString::fromLatin1(batchNo), qty};
}
Step sellFrom(const char *branch, const char *batchNo, qint64 qty) {
  return {Step::sell, QString::fromLatin1(branch), QString::fromLatin1(batchNo), qty};
}
// A transfer of `qty` of that batch to the other branch, sent; kArrive receives the last one sent.
Step sendFrom(const char *branch, const char *batchNo, qint64 qty) {
  return {Step::send, QString::fromLatin1(branch), QString::fromLatin1(batchNo), qty};
}
const Step kArrive{Step::arrive, {}, {}, 0};
const Step kPull{Step::pull, {}, {}, 0};
// The server takes every unsent row, oldest first, and applies its stock movements.
const Step kPush{Step::push, {}, {}, 0};
// The mirror emptied (signed out and in again); while the first pull's batches page is on its way another
// workspace is chosen and then this one again; the pulls settle.
const Step kSwitchMidPull{Step::switchMidPull, {}, {}, 0};
// A pull during which the server's batch of that name moves by `delta` (a sale at another till) after it
// built the batches page, and the live figure of the move arrives before the page.
Step liveMidPull(const char *branch, const char *batchNo, qint64 delta) {
  return {Step::liveMidPull, QString::fromLatin1(branch), QString::fromLatin1(batchNo), delta};
}
// A pull whose batches page the server builds before it takes a push of every unsent row, while the push's
// answer reaches the device first.
const Step kPushBeforeStalePage{Step::pushBeforeStalePage, {}, {}, 0};
// A pull asked for while a push of every unsent row is under way; the server takes the push, then builds
// the batches page, and the push's answer reaches the device before the page.
const Step kPushUnderWayAtAsk{Step::pushUnderWayAtAsk, {}, {}, 0};
// A push of every unsent row starts after the pull has asked for its batches page; the server takes it
// before it builds the page, and the page reaches the device before the push's answer.
const Step kPushTakenBeforePage{Step::pushTakenBeforePage, {}, {}, 0};
// A manager counts the shelf of that batch (a server batch), finding `diff` more (or fewer) than the device
// holds, and confirms the count online.
Step countShelf(const char *branch, const char *batchNo, qint64 diff) {
  return {Step::count, QString::fromLatin1(branch), QString::fromLatin1(batchNo), diff};
}
// `qty` of that batch (a server batch) written off online.
Step writeOffFrom(const char *branch, const char *batchNo, qint64 qty) {
  return {Step::writeOff, QString::fromLatin1(branch), QString::fromLatin1(batchNo), qty};
}

struct Sequence {
  const char *name;
  QList<std::pair<QString, qint64>> serverBatches;  // "A/X1" and stock, on the server from the start
  QList<Step> steps;
};

class CatalogStockTable : public CatalogStockTest {
 protected:
  void SetUp() override {
    CatalogStockTest::SetUp();
    // Another workspace whose batch, were it to reach this mirror, would show as the named batch "A/LV1".
    otherShop_.products = {CatalogServer::makeProduct(900)};
    otherShop_.batches = {serverBatch(QStringLiteral("bat_lv"), QStringLiteral("LV1"), kBranchA, 50)};
  }

  static QString branchId(const QString &letter) { return letter == QLatin1String("A") ? kBranchA : kBranchB; }
  static QString groupOf(const QString &branch, const QString &batchNo) { return branch + QLatin1Char('/') + batchNo; }

  void addServerBatch(const QString &group, qint64 stock) {
    const QStringList parts = group.split(QLatin1Char('/'));
    server.batches.push_back(serverBatch(QStringLiteral("srv_") + parts[0] + QLatin1Char('_') + parts[1], parts[1],
                                         branchId(parts[0]), stock));
  }

  // The server's stock of each named batch.
  QMap<QString, qint64> serverStock() {
    QMap<QString, qint64> stock;
    for (const CatalogServer::Json &item : server.batches) {
      const QString branch = QString::fromStdString(item["branch_id"].get<std::string>()) == kBranchA ? QStringLiteral("A") : QStringLiteral("B");
      stock[groupOf(branch, QString::fromStdString(item["batch_no"].get<std::string>()))] += item["stock_qty"].get<qint64>();
    }
    return stock;
  }

  // The named batch of a batch row of the device.
  std::optional<QString> groupOfBatch(const QString &batchId) {
    const auto row = db().queryOne(QStringLiteral("SELECT branch_id, batch_no FROM batches WHERE id = ?"), batchId);
    if (!row) return std::nullopt;
    return groupOf(row->at(0).asText() == kBranchA ? QStringLiteral("A") : QStringLiteral("B"), row->at(1).asText());
  }

  // The device's stock, and its unsent movements, of each named batch.
  QMap<QString, qint64> deviceStock() {
    QMap<QString, qint64> stock;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT id, stock_qty FROM batches"))) {
      stock[*groupOfBatch(row.at(0).asText())] += row.at(1).asInt();
    }
    return stock;
  }
  QMap<QString, qint64> pendingMovements() {
    QMap<QString, qint64> pending;
    for (const SqlRow &row : db().query(QStringLiteral(
             "SELECT sm.batch_id, sm.delta FROM stock_movements sm JOIN outbox o "
             "ON o.local_id = COALESCE(sm.outbox_local_id, sm.local_id) WHERE o.status <> 'sent'"))) {
      const std::optional<QString> group = groupOfBatch(row.at(0).asText());
      EXPECT_TRUE(group.has_value()) << "an unsent movement names a batch the device no longer holds";
      if (group) pending[*group] += row.at(1).asInt();
    }
    return pending;
  }

  QString deviceBatch(const QString &group) {
    const QStringList parts = group.split(QLatin1Char('/'));
    const auto row = db().queryOne(QStringLiteral("SELECT id FROM batches WHERE branch_id = ? AND batch_no = ? "
                                                  "ORDER BY id LIKE 'brl%' LIMIT 1"),
                                   branchId(parts[0]), parts[1]);
    return row ? row->at(0).asText() : QString();
  }

  // The push as the device sees it answered: every unsent row sent. Returns the movements the rows carry,
  // by named batch, oldest first.
  QList<std::pair<QString, qint64>> takePush() {
    QList<std::pair<QString, qint64>> moves;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT local_id FROM outbox WHERE status <> 'sent' ORDER BY id"))) {
      for (const SqlRow &movement : db().query(
               QStringLiteral("SELECT batch_id, delta FROM stock_movements WHERE COALESCE(outbox_local_id, local_id) = ?"),
               row.at(0).asText())) {
        const std::optional<QString> group = groupOfBatch(movement.at(0).asText());
        EXPECT_TRUE(group.has_value());
        if (group) moves.append({*group, movement.at(1).asInt()});
      }
    }
    db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
    return moves;
  }

  // What the server does with pushed movements: each changes the server's batch of that name (made when it
  // has none).
  void applyOnServer(const QList<std::pair<QString, qint64>> &moves) {
    for (const auto &[group, delta] : moves) {
      bool found = false;
      for (CatalogServer::Json &item : server.batches) {
        const QString branch = QString::fromStdString(item["branch_id"].get<std::string>()) == kBranchA ? QStringLiteral("A") : QStringLiteral("B");
        if (groupOf(branch, QString::fromStdString(item["batch_no"].get<std::string>())) != group) continue;
        item["stock_qty"] = item["stock_qty"].get<qint64>() + delta;
        found = true;
        break;
      }
      if (!found) addServerBatch(group, delta);
    }
  }

  void pushAll() { applyOnServer(takePush()); }

  // Runs `during` once, as the first batches page of the next pull is asked for (before it is answered).
  void onFirstBatchesPage(std::function<void()> during) {
    auto pending = std::make_shared<std::function<void()>>(std::move(during));
    server.setHook([pending](const CatalogServer::PageRequest &request) -> std::optional<LoopbackHttpResponse> {
      if (request.list == CatalogServer::List::batches && *pending) std::exchange(*pending, {})();
      return std::nullopt;
    });
  }

  // The saved workspaces' choice of `slug`, as the switcher makes it.
  void choose(const QString &slug, const QString &origin) {
    container->set(catalogTestWorkspaceProvider, Workspace{slug, origin});
    catalogFollowsWorkspaceSwitch(*container)(slug);
  }

  void switchMidPull() {
    clearTenantCatalogRowsOrThrow(db());
    bool switched = false;
    onFirstBatchesPage([&] {
      choose(QStringLiteral("lake-view"), otherShop_.origin());
      choose(kShop, server.origin());
      switched = true;
    });
    pull(true);
    server.setHook({});
    ASSERT_TRUE(switched);
    ASSERT_TRUE(processEventsUntil(
        [&] { return tenantCatalogPulledFor(db(), kShop) && std::holds_alternative<TenantCatalogSyncDone>(status()); }));
  }

  void liveDuringPull(const QString &group, qint64 delta) {
    const QString batchId = deviceBatch(group);
    bool told = false;
    onFirstBatchesPage([&] {
      applyLiveBatchStock(db(), batchId, serverStock().value(group) + delta, kShop);
      told = true;
    });
    pullAll();
    server.setHook({});
    ASSERT_TRUE(told);
    applyOnServer({{group, delta}});
  }

  void pushBeforeStalePage() {
    QList<std::pair<QString, qint64>> pushed;
    bool answered = false;
    onFirstBatchesPage([&] {
      pushed = takePush();
      answered = true;
    });
    pullAll();
    server.setHook({});
    ASSERT_TRUE(answered);
    applyOnServer(pushed);
  }

  void pushUnderWayAtAsk() {
    db().execute(QStringLiteral("UPDATE outbox SET in_flight = 1 WHERE status <> 'sent'"));
    bool answered = false;
    onFirstBatchesPage([&] {
      applyOnServer(takePush());
      db().execute(QStringLiteral("UPDATE outbox SET in_flight = 0"));
      answered = true;
    });
    pullAll();
    server.setHook({});
    ASSERT_TRUE(answered);
  }

  void pushTakenBeforePage() {
    bool taken = false;
    onFirstBatchesPage([&] {
      db().execute(QStringLiteral("UPDATE outbox SET in_flight = 1 WHERE status <> 'sent'"));
      applyOnServer(takePush());
      // The server has them; the device hears so only with the answer, after the page.
      db().execute(QStringLiteral("UPDATE outbox SET status = 'pending' WHERE in_flight = 1"));
      taken = true;
    });
    pullAll();
    server.setHook({});
    ASSERT_TRUE(taken);
    db().execute(QStringLiteral("UPDATE outbox SET status = 'sent', in_flight = 0 WHERE in_flight = 1"));
  }

  // The server's batch of that id.
  CatalogServer::Json &serverItem(const QString &batchId) {
    for (CatalogServer::Json &item : server.batches) {
      if (item["id"] == batchId.toStdString()) return item;
    }
    ADD_FAILURE() << "no server batch " << batchId.toStdString();
    static CatalogServer::Json none = CatalogServer::Json::object();
    return none;
  }

  // What the server books for the online writes: an adjustment sets the figure it is sent, a write-off lowers
  // it.
  void countOnline(const QString &group, qint64 diff) {
    const QString batchId = deviceBatch(group);
    server.http().route(QStringLiteral("POST"), QStringLiteral("/api/batches/%1/adjust").arg(batchId),
                        [this, batchId](const LoopbackHttpRequest &request) {
                          CatalogServer::Json &item = serverItem(batchId);
                          const qint64 before = item["stock_qty"].get<qint64>();
                          item["stock_qty"] = request.bodyJson()["new_qty"].get<qint64>();
                          CatalogServer::Json data = {{"id", batchId.toStdString()}, {"stock_qty", item["stock_qty"]},
                                                      {"qty_delta", item["stock_qty"].get<qint64>() - before}};
                          return LoopbackHttpResponse::json(200, CatalogServer::Json{{"ok", true}, {"data", data}});
                        });
    const qint64 counted = stock(batchId) + diff;
    const auto adjusted = awaitTask(container->read(batchActionsControllerProvider)
                                        ->adjustBatch(batchId, counted, std::nullopt, QStringLiteral("count"),
                                                      QStringLiteral("hash"), QStringLiteral("mgr"), IntentKey::fresh()));
    ASSERT_TRUE(adjusted.isOk());
    EXPECT_EQ(stock(batchId), counted);
  }

  void writeOffOnline(const QString &group, qint64 qty) {
    const QString batchId = deviceBatch(group);
    server.http().route(QStringLiteral("POST"), QStringLiteral("/api/write-offs"), [this, batchId](const LoopbackHttpRequest &request) {
      CatalogServer::Json &item = serverItem(batchId);
      item["stock_qty"] = item["stock_qty"].get<qint64>() - request.bodyJson()["lines"][0]["qty"].get<qint64>();
      return LoopbackHttpResponse::json(200, CatalogServer::Json{{"ok", true}, {"data", {{"total_value_minor", 0}}}});
    });
    WriteOffRequest request{batchId, kProduct, qty, WriteOffReasonCode::damaged, std::nullopt, QStringLiteral("hash"),
                            QStringLiteral("mgr")};
    ASSERT_TRUE(awaitTask(container->read(writeOffActionsControllerProvider)->submit(std::move(request), IntentKey::fresh())).isOk());
  }

  void run(const Step &step) {
    switch (step.kind) {
      case Step::receive: receive(step.batchNo, step.qty, branchId(step.branch)); break;
      case Step::sell: sell(deviceBatch(groupOf(step.branch, step.batchNo)), step.qty); break;
      case Step::send: {
        StockTransfersRepository transfers(database, clock);
        StockTransferDraftItem item{deviceBatch(groupOf(step.branch, step.batchNo)), kProduct, step.qty};
        const QString from = branchId(step.branch);
        const auto draft = transfers.create(QStringLiteral("u-1"), from, {item}, std::nullopt,
                                            from == kBranchA ? kBranchB : kBranchA, {}, kShop);
        ASSERT_TRUE(draft.isOk());
        lastTransfer_ = draft.value().localId;
        ASSERT_TRUE(transfers.send(lastTransfer_, QStringLiteral("4321"), QStringLiteral("mgr"), kShop).isOk());
        break;
      }
      case Step::arrive: {
        StockTransfersRepository transfers(database, clock);
        ASSERT_TRUE(transfers.receive(lastTransfer_, QStringLiteral("hash"), QStringLiteral("mgr"), std::nullopt,
                                      QStringLiteral("mgr"), kShop)
                        .isOk());
        break;
      }
      case Step::pull: pullAll(); break;
      case Step::push: pushAll(); break;
      case Step::switchMidPull: switchMidPull(); break;
      case Step::liveMidPull: liveDuringPull(groupOf(step.branch, step.batchNo), step.qty); break;
      case Step::pushBeforeStalePage: pushBeforeStalePage(); break;
      case Step::pushUnderWayAtAsk: pushUnderWayAtAsk(); break;
      case Step::pushTakenBeforePage: pushTakenBeforePage(); break;
      case Step::count: countOnline(groupOf(step.branch, step.batchNo), step.qty); break;
      case Step::writeOff: writeOffOnline(groupOf(step.branch, step.batchNo), step.qty); break;
    }
  }

  QString lastTransfer_;
  CatalogServer otherShop_;
};

TEST_F(CatalogStockTable, AfterEveryStepTheDeviceHoldsTheServersStockAndItsUnsentMovements) {
  const QList<Sequence> sequences = {
      {"receive, sell, pull before the server has the receipt, push, pull",
       {},
       {receiveAt("A", "N1", 5), sellFrom("A", "N1", 2), kPull, kPush, kPull, sellFrom("A", "N1", 1), kPull, kPush, kPull}},
      {"the same number received at both branches, pulled before and after the push",
       {{"B/N1", 3}},
       {kPull, receiveAt("A", "N1", 5), kPull, receiveAt("B", "N1", 4), kPull, kPush, kPull, sellFrom("B", "N1", 6), kPull}},
      {"a transfer sent and received around pulls and pushes",
       {{"A/X1", 10}},
       {kPull, sendFrom("A", "X1", 4), kPull, sellFrom("A", "X1", 1), kPush, kPull, kArrive, kPull, kPush, kPull}},
      {"a received batch sold and sent on before the server batch exists",
       {},
       {receiveAt("A", "N2", 8), sellFrom("A", "N2", 3), sendFrom("A", "N2", 2), kPull, kArrive, kPull, kPush, kPull}},
      {"a receipt into a server batch, a sale and a transfer while the server batch is pulled twice",
       {{"A/X1", 6}, {"B/X1", 2}},
       {kPull, receiveAt("A", "X1", 4), sellFrom("B", "X1", 1), kPull, sendFrom("A", "X1", 5), kPull, kPush, kArrive, kPull,
        kPush, kPull}},
      {"pushes between every step of two branches",
       {{"A/X1", 3}},
       {kPull, receiveAt("B", "N3", 7), kPush, sellFrom("B", "N3", 2), kPull, kPush, sendFrom("A", "X1", 3), kPull, kPush,
        kArrive, kPush, kPull, receiveAt("A", "N3", 1), kPull}},
      {"another workspace chosen and this one again during a first pull, with a sale and a transfer unsent",
       {{"A/X1", 10}, {"B/X1", 3}},
       {kPull, sellFrom("A", "X1", 2), sendFrom("A", "X1", 3), kSwitchMidPull, kPush, kSwitchMidPull, sellFrom("B", "X1", 1),
        kSwitchMidPull, kPull}},
      {"switches while a received batch and its sales and transfers wait to be sent",
       {{"B/X1", 3}},
       {kPull, receiveAt("A", "N4", 6), sellFrom("A", "N4", 1), kSwitchMidPull, sendFrom("A", "N4", 2), kSwitchMidPull,
        kArrive, sellFrom("A", "N4", 1), kSwitchMidPull, kPush, kSwitchMidPull, kPull}},
      {"counts and write-offs between offline sales, transfers, pushes and pulls",
       {{"A/X1", 10}, {"B/X1", 6}},
       {kPull, sellFrom("A", "X1", 2), countShelf("A", "X1", -1), kPull, writeOffFrom("A", "X1", 3), sendFrom("A", "X1", 2),
        kPull, countShelf("A", "X1", 0), kPush, kPull, kArrive, countShelf("A", "X1", 1), writeOffFrom("B", "X1", 2),
        sellFrom("B", "X1", 1), kPushUnderWayAtAsk, kPull}},
      {"a count and a write-off around live figures and a push under way",
       {{"A/X1", 12}},
       {kPull, sellFrom("A", "X1", 1), liveMidPull("A", "X1", -2), countShelf("A", "X1", -2), kPushTakenBeforePage,
        writeOffFrom("A", "X1", 1), liveMidPull("A", "X1", -1), kPull}},
      {"a live figure during a pull, before and after the push of a sale",
       {{"A/X1", 10}, {"B/X1", 3}},
       {kPull, sellFrom("A", "X1", 2), liveMidPull("A", "X1", -1), kPull, kPush, liveMidPull("A", "X1", -4),
        liveMidPull("B", "X1", 2), kPull}},
      {"a push answered before the page the server built without it",
       {{"A/X1", 10}, {"B/X1", 3}},
       {kPull, sellFrom("A", "X1", 2), sellFrom("B", "X1", 1), kPushBeforeStalePage, sellFrom("A", "X1", 1),
        receiveAt("A", "N1", 4), kPushBeforeStalePage, kPull, sellFrom("A", "N1", 1), kPushBeforeStalePage, kPull}},
      {"a pull asked for while a push is under way, and a push taken before the page it was not asked with",
       {{"A/X1", 10}, {"B/X1", 3}},
       {kPull, sellFrom("A", "X1", 2), kPushUnderWayAtAsk, sellFrom("B", "X1", 1), sendFrom("A", "X1", 3),
        kPushTakenBeforePage, kPull, kArrive, kPushUnderWayAtAsk, kPull}},
  };
  for (const Sequence &sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    server.batches.clear();
    for (const auto &[group, stock] : sequence.serverBatches) addServerBatch(group, stock);
    clearTenantCatalogRowsOrThrow(db());
    for (const char *table : {"outbox", "stock_movements", "batch_receipts", "batch_receipt_items", "stock_transfers",
                              "stock_transfer_items"}) {
      db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    pullAll();
    for (int i = 0; i < sequence.steps.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "after step " << i + 1);
      run(sequence.steps[i]);
      if (HasFatalFailure()) return;
      const QMap<QString, qint64> pending = pendingMovements();
      QMap<QString, qint64> expected = serverStock();
      for (auto it = pending.begin(); it != pending.end(); ++it) expected[it.key()] += it.value();
      QMap<QString, qint64> device = deviceStock();
      for (auto it = expected.begin(); it != expected.end(); ++it) device.insert(it.key(), device.value(it.key()));
      EXPECT_EQ(device, expected);
    }
  }
}

}  // namespace tavro::test::catalog_stock_test
