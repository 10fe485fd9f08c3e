// Every offline write pairs its local rows with its outbox row: when the outbox insert fails (a full disk, a
// killed write), or a batch write fails half-way through a list, every table is left as it was.
#include <functional>

#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"
#include "tavrolinde_mobile/src/db/cash_drops_repository.h"
#include "tavrolinde_mobile/src/db/expenses_repository.h"
#include "tavrolinde_mobile/src/db/offline_product_creator.h"
#include "tavrolinde_mobile/src/db/product_actions_repository.h"
#include "tavrolinde_mobile/src/db/stock_takes_repository.h"
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"

namespace tavro::operations_kill_safety_test {

// The raw SQL below spells out 'shop-a' as well; the two must agree, or the phones would belong to
// another workspace than the writes.
const QString kShop = QStringLiteral("shop-a");

class OperationsKillSafetyTest : public operations_test::OperationsTest {
 protected:
  // Batches b-1 and b-2 belong to the same product and start at 10 in br-a, so a transfer can list
  // two batches and fail between them. The phone is serialized and has its own row in
  // product_units instead of a batch.
  OperationsKillSafetyTest() {
    addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"));
    addProduct(QStringLiteral("p-phone"), QStringLiteral("Phone"), 1000, QStringLiteral("serialized"));
    addBatch(QStringLiteral("b-1"), QStringLiteral("p-a"), QStringLiteral("A1"), 10, QStringLiteral("br-a"));
    addBatch(QStringLiteral("b-2"), QStringLiteral("p-a"), QStringLiteral("A2"), 10, QStringLiteral("br-a"),
             QStringLiteral("2027-06-30"));
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, branch_id, updated_at)"
                                " VALUES ('shop-a', 'u-1', 'p-phone', 'in_stock', 'br-a', 'x')"));
  }
  // Makes a new writer on every call, with an empty callback for what follows an enqueue. The
  // repositories below are also built anew per call, so a prepared step and the write after it
  // share their state through the database.
  std::shared_ptr<OutboxWriter> writer() {
    return std::make_shared<OutboxWriter>(database_, OutboxWriter::AfterEnqueue{}, clock_);
  }
  ProductActionsRepository products() { return ProductActionsRepository(database_, writer(), clock_); }
  BatchReceiptsRepository receipts() { return BatchReceiptsRepository(database_, writer(), clock_); }
  // These four are given no writer, yet their writes appear in the list that must fail when the
  // outbox refuses inserts, so they reach the outbox on their own.
  StockTakesRepository takes() { return StockTakesRepository(database_, clock_); }
  StockTransfersRepository transfers() { return StockTransfersRepository(database_, clock_); }
  CashDropsRepository drops() { return CashDropsRepository(database_, clock_); }
  ExpensesRepository expenses() { return ExpensesRepository(database_, {}, clock_); }

  static BatchReceiptLineInput line(const QString &batchNo, qint64 qty) {
    BatchReceiptLineInput l;
    l.productId = QStringLiteral("p-a");
    l.batchNo = batchNo;
    l.qtyReceived = qty;
    l.expiryDate = QDateTime(QDate(2027, 1, 31), QTime(0, 0), QTimeZone::utc());
    return l;
  }
  // One line names the batch number of b-1 and the other a number that no fixture batch has, so
  // finalizing has a known batch and a new one to deal with.
  QString draftReceipt() {
    return receipts().create(QStringLiteral("u"), {line(QStringLiteral("A1"), 2), line(QStringLiteral("NEW"), 3)},
                             std::nullopt, kShop).value().localId;
  }
  QString draftTake() { return takes().create(QStringLiteral("br-a"), QStringLiteral("u"), kShop).value().localId; }
  // Each transfer carries a phone of its own: one already on a sent transfer cannot go on another.
  QString transferUnit() {
    const QString unitId = QStringLiteral("u-t%1").arg(++transferUnits_);
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, branch_id, updated_at)"
                                " VALUES ('shop-a', ?, 'p-phone', 'in_stock', 'br-a', 'x')"),
                 unitId);
    return unitId;
  }
  // Lists 4 from b-1 and then 2 from b-2, and adds one phone. The order matters to the mid-list
  // test, which lets b-1 through and stops at b-2.
  QString draftTransfer(const QString &unitId) {
    return transfers()
        .create(QStringLiteral("u"), QStringLiteral("br-a"),
                {{QStringLiteral("b-1"), QStringLiteral("p-a"), 4}, {QStringLiteral("b-2"), QStringLiteral("p-a"), 2}},
                std::nullopt, QStringLiteral("br-b"), {{unitId, QStringLiteral("p-phone")}}, kShop)
        .value()
        .localId;
  }
  int transferUnits_ = 0;
  // Builds on a fresh draft, and receivedTransfer builds on this in turn. EXPECT_TRUE records a
  // failed step but does not stop, so the id is returned even then.
  QString sentTransfer() {
    const QString id = draftTransfer(transferUnit());
    EXPECT_TRUE(transfers().send(id, QStringLiteral("1234"), QStringLiteral("m"), kShop).isOk());
    return id;
  }
  QString receivedTransfer() {
    const QString id = sentTransfer();
    EXPECT_TRUE(transfers().receive(id, QStringLiteral("h"), QStringLiteral("m"), std::nullopt, QStringLiteral("u"), kShop).isOk());
    return id;
  }
  QString recordedDrop() {
    CashDropInput input;
    input.amountMinor = 500;
    input.destination = QStringLiteral("bank");
    input.droppedAt = 1741600000;
    // The caller chooses the drop's id before recording; the string that record returns is what
    // reverse is later given.
    input.id = CashDropsRepository::newDropId();
    input.shiftId = QStringLiteral("sh-1");
    return drops().record(input, kShop);
  }
  QString recordedExpense() {
    return expenses().create(100, QStringLiteral("rent"), QStringLiteral("u"), std::nullopt, std::nullopt, 10, kShop);
  }

  // prepare runs before any failure is simulated, and its result is passed to write. The first
  // test calls write twice with that same id, so it must be repeatable after a failure.
  struct Write {
    const char *name;
    std::function<QString()> prepare;  // what the write needs first; its id
    std::function<void(const QString &)> write;
  };

  // The lambdas hold this, so the list must not outlive the fixture. The entries run in order on
  // one database that is not reset between them, and their second run is kept: after the product
  // update, for instance, p-a is called Alpha 2 for the rest. An entry that needs a draft or a
  // sent transfer therefore prepares one of its own. Returned results are dropped, so a write that
  // merely returns an error does not count as failing; the tests look for an exception and for
  // changed tables.
  QList<Write> writes() {
    const auto none = [] { return QString(); };
    return {
        {"product update", none,
         [this](const QString &) {
           ProductFields fields;
           fields.name = QStringLiteral("Alpha 2");
           fields.storageLocation = QStringLiteral("A1");
           (void)products().update(fields, QStringLiteral("p-a"), QStringLiteral("u"), kShop);
         }},
        {"mrp confirmation", none,
         [this](const QString &) { (void)products().confirmPackMrp(QStringLiteral("u"), 1500, QStringLiteral("p-a"), kShop); }},
        {"receipt create", none, [this](const QString &) { (void)draftReceipt(); }},
        {"receipt removeLine", [this] { return draftReceipt(); },
         [this](const QString &id) { (void)receipts().removeLine(QStringLiteral("A1"), id, QStringLiteral("p-a"), kShop); }},
        {"receipt cancel", [this] { return draftReceipt(); },
         [this](const QString &id) { (void)receipts().cancel(QStringLiteral("u"), id, QStringLiteral("r"), kShop); }},
        {"receipt finalize", [this] { return draftReceipt(); },
         [this](const QString &id) {
           BranchContext branch;
           branch.branchId = QStringLiteral("br-a");
           (void)receipts().finalize(QStringLiteral("u"), id, QStringLiteral("1234"), kShop, branch);
         }},
        {"goods receipt", none,
         [this](const QString &) {
           (void)receipts().createViaGrn(QStringLiteral("br-a"), QStringLiteral("u"), {line(QStringLiteral("A1"), 1)},
                                         QStringLiteral("1234"), QStringLiteral("sup"), kShop);
         }},
        {"take create", none, [this](const QString &) { (void)draftTake(); }},
        {"take count", [this] { return draftTake(); },
         [this](const QString &id) { (void)takes().updateLineCount(QStringLiteral("b-1"), 3, id, kShop); }},
        {"take finalize", [this] { return draftTake(); },
         [this](const QString &id) { (void)takes().finalize(QStringLiteral("m"), id, QStringLiteral("1234"), kShop); }},
        {"take cancel", [this] { return draftTake(); },
         [this](const QString &id) { (void)takes().cancel(QStringLiteral("m"), id, QString(), kShop); }},
        {"transfer create", [this] { return transferUnit(); }, [this](const QString &unit) { (void)draftTransfer(unit); }},
        {"transfer send", [this] { return draftTransfer(transferUnit()); },
         [this](const QString &id) { (void)transfers().send(id, QStringLiteral("1234"), QStringLiteral("m"), kShop); }},
        {"transfer receive", [this] { return sentTransfer(); },
         [this](const QString &id) {
           (void)transfers().receive(id, QStringLiteral("h"), QStringLiteral("m"), std::nullopt, QStringLiteral("u"), kShop);
         }},
        {"transfer cancel", [this] { return receivedTransfer(); },
         [this](const QString &id) {
           (void)transfers().cancel(QStringLiteral("u"), id, QStringLiteral("h"), QStringLiteral("m"), std::nullopt, kShop);
         }},
        {"cash drop record", none, [this](const QString &) { (void)recordedDrop(); }},
        {"cash drop reverse", [this] { return recordedDrop(); },
         [this](const QString &id) { (void)drops().reverse(id, QStringLiteral("wrong"), QStringLiteral("u"), kShop); }},
        {"expense create", none, [this](const QString &) { (void)recordedExpense(); }},
        {"expense update", [this] { return recordedExpense(); },
         [this](const QString &id) {
           (void)expenses().update(id, kShop, QStringLiteral("tea"), 5, 11, std::nullopt, std::nullopt);
         }},
        {"expense delete", [this] { return recordedExpense(); },
         [this](const QString &id) { expenses().softDelete(id, kShop); }},
        {"offline product", none,
         [this](const QString &) {
           CreateProductInput input;
           input.name = QStringLiteral("Offline");
           (void)OfflineProductCreator(database_, writer(), clock_).create(input, kShop);
         }},
    };
  }
};

TEST_F(OperationsKillSafetyTest, AFailingOutboxInsertLeavesEveryTableAsBefore) {
  for (const Write &w : writes()) {
    SCOPED_TRACE(w.name);
    // Must come before the trigger is set: preparations such as draftReceipt queue outbox rows
    // themselves, and those rows have to be part of the snapshot.
    const QString id = w.prepare();
    const QString before = tablesSnapshot();
    failInsertsInto(QStringLiteral("outbox"));
    EXPECT_ANY_THROW(w.write(id));
    dropTriggers();
    // A failed write has to close its own transaction; one left open would take in the next write,
    // and the snapshot would be read from inside it.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(tablesSnapshot(), before);
    // The same write succeeds once the store works again, so the trigger, not the write, was refused.
    const QString ready = tablesSnapshot();
    // Uses the same id again, so the failed attempt must not have used up the draft or changed its
    // state. The comparison after it catches a write that quietly does nothing.
    w.write(id);
    EXPECT_NE(tablesSnapshot(), ready);
  }
}

TEST_F(OperationsKillSafetyTest, ABatchWriteFailingMidListUndoesTheWholeStep) {
  struct Case {
    const char *name;
    std::function<QString()> prepare;
    std::function<void(const QString &)> write;
  };
  // These steps write to more than one batch in one go. Cancelling starts from a sent transfer
  // here, where the list above starts from a received one.
  const QList<Case> cases = {
      {"receipt finalize", [this] { return draftReceipt(); },
       [this](const QString &id) { (void)receipts().finalize(QStringLiteral("u"), id, QStringLiteral("1234"), kShop); }},
      {"transfer send", [this] { return draftTransfer(transferUnit()); },
       [this](const QString &id) { (void)transfers().send(id, QStringLiteral("1234"), QStringLiteral("m"), kShop); }},
      {"transfer cancel", [this] { return sentTransfer(); },
       [this](const QString &id) {
         (void)transfers().cancel(QStringLiteral("u"), id, QStringLiteral("h"), QStringLiteral("m"), std::nullopt, kShop);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString id = c.prepare();
    const QString before = tablesSnapshot();
    // The first batch of each list is written, the second fails.
    failUpdatesOf(QStringLiteral("batches"), QStringLiteral("OLD.id = 'b-2'"));
    // The receipt's second line needs a new batch instead of touching b-2, so inserts must fail
    // too. RAISE(ABORT) undoes just the failing statement and leaves an open transaction open, so
    // the change already made to the first batch goes away only if the write itself rolls back. As
    // a temp trigger it belongs to this connection alone.
    db().exec(QStringLiteral("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON main.batches BEGIN"
                             " SELECT RAISE(ABORT, 'simulated failure'); END;"));
    EXPECT_ANY_THROW(c.write(id));
    dropTriggers();
    EXPECT_EQ(tablesSnapshot(), before);
  }
}

}  // namespace tavro::operations_kill_safety_test
