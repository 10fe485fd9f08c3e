// The stock take and transfer state over a real database file and its repositories: the derived figures,
// what reloads after each action, refusals passed through, and the missing workspace.
#include "tavrolinde_mobile/src/state/stock_takes_state.h"

#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

#include <gtest/gtest.h>

namespace tavro::stock_takes_state_test {

using test::awaitTask;
using test::tillTestWorkspace;

// Builds a counted stock take line for the checks of derived figures; the tests further down run
// the action controllers on a real database instead. Each of those follows one path: a controller
// acts on a local record, a version number for that record goes up, and the watched providers read
// it again. Refusals by a rule come back as result values, while a missing workspace is thrown as
// StateError. To see which lists were reloaded, a test changes a row directly in the database and
// looks whether the list shows it.
StockTakeItem countedItem(qint64 variance, std::optional<qint64> price) {
  StockTakeItem item;
  item.countedQty = 10 + variance;
  item.variance = variance;
  item.unitPriceMinor = price;
  return item;
}

TEST(StockBundleFiguresTest, VariancesAreValuedAtTheirPricesAndTransfersCountUnits) {
  // A default line has no count, so it is neither a counted line nor part of the total.
  EXPECT_EQ((StockTakeBundle{{}, {StockTakeItem{}, StockTakeItem{}}}).countedLineCount(), 0);
  EXPECT_EQ((StockTakeBundle{{}, {StockTakeItem{}}}).totalVariancePaisa(), 0);
  // -2 x 150 + 1 x 40 = -260. The line without a price still counts as counted, which makes 3, but
  // adds nothing to the value; the last line has no count and is left out of both.
  const StockTakeBundle counted{{}, {countedItem(-2, 150), countedItem(1, 40), countedItem(-7, std::nullopt), StockTakeItem{}}};
  EXPECT_EQ(counted.countedLineCount(), 3);
  EXPECT_EQ(counted.totalVariancePaisa(), -260);
  StockTransferItem three;
  three.qty = 3;
  StockTransferItem five;
  five.qty = 5;
  // 3 + 5 from the quantity lines, plus 1 for each of the two unit items, makes 10.
  EXPECT_EQ((StockTransferBundle{{}, {three, five}, {StockTransferUnitItem{}, StockTransferUnitItem{}}}).totalQty(), 10);
}

class StockTakesStateTest : public ::testing::Test {
 protected:
  // Each test starts with one product and one batch of 12, the stock that a later count is
  // compared with.
  void SetUp() override {
    till.addProductRow(QStringLiteral("prd_1"), QStringLiteral("Napa"), 10);
    till.addBatchRow(QStringLiteral("b1"), QStringLiteral("prd_1"), 12);
  }
  StockTakeActionsController &takes() { return *till.container->read(stockTakeActionsControllerProvider); }
  StockTransferActionsController &transfers() { return *till.container->read(stockTransferActionsControllerProvider); }

  test::TillFixture till;
};

TEST_F(StockTakesStateTest, ACountReloadsOnlyItsRecordAndARefusedCountStillReloadsIt) {
  const StockTakeResult<StockTake> created = awaitTask(takes().create(std::nullopt));
  ASSERT_TRUE(created.isOk());
  const QString id = created.value().localId;
  // Creating a take also queues it in the outbox, and the queued payload names the operator.
  const auto createRow = till.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'stock_take.create'"));
  ASSERT_TRUE(createRow.has_value());
  EXPECT_EQ((*parseJson(createRow->at(0).asText()))["created_by"], "unknown-operator") << "signed out";

  // List and record are both watched, so a reload of either one can be observed separately.
  auto list = till.container->listen(stockTakesProvider(std::nullopt), [](const auto &...) {});
  auto detail = till.container->listen(stockTakeProvider(id), [](const auto &...) {});
  EXPECT_EQ(awaitTask(till.container->future(stockTakesProvider(std::nullopt))).size(), 1);
  const std::optional<StockTakeBundle> before = awaitTask(till.container->future(stockTakeProvider(id)));
  ASSERT_TRUE(before && before->items.size() == 1);
  // The new take already has a line for the batch, but a line without a count does not count yet.
  EXPECT_EQ(before->countedLineCount(), 0);
  // A change behind the lists' back shows which actions reload them.
  till.db().execute(QStringLiteral("UPDATE stock_takes SET stock_take_no = 'ST-9' WHERE local_id = ?"), id);
  // Waits for the list as the provider holds it. As long as no action has reloaded it, this is the
  // earlier snapshot, which has no number.
  const auto listedNumber = [&] {
    return awaitTask(till.container->future(stockTakesProvider(std::nullopt))).value(0).stockTakeNo;
  };

  ASSERT_TRUE(awaitTask(takes().updateCount(QStringLiteral("b1"), 9, id)).isOk());
  // The version is kept per record and starts at 0; each action on the record adds 1.
  EXPECT_EQ(till.container->read(stockTakeBundleVersionProvider(id)), 1);
  const std::optional<StockTakeBundle> counted = awaitTask(till.container->future(stockTakeProvider(id)));
  EXPECT_EQ(counted->countedLineCount(), 1);
  // Counting 9 of 12 gives -3. Tk 10.00 is 1000 paisa for ten tablets, so 100 each, and -3 x 100 =
  // -300.
  EXPECT_EQ(counted->totalVariancePaisa(), -300) << "three tablets short of a Tk 10.00 strip of ten";
  EXPECT_EQ(listedNumber(), std::nullopt) << "a count leaves the lists alone";

  ASSERT_TRUE(awaitTask(takes().finalize(id, QStringLiteral("1234"))).isOk());
  // Finalizing reloads the lists as well, so the number written directly to the database now
  // appears.
  EXPECT_EQ(listedNumber(), QStringLiteral("ST-9"));
  // The take is finalized, so the count is refused as an error value and nothing is thrown.
  const StockTakeResult<StockTakeItem> late = awaitTask(takes().updateCount(QStringLiteral("b1"), 4, id));
  ASSERT_TRUE(late.isErr());
  EXPECT_EQ(typeName(late.error()), QStringLiteral("StockTakeNotEditable"));
  // 1 from the first count, 2 from finalizing, 3 from the refusal. A screen still showing the take
  // as open thereby learns its new status.
  EXPECT_EQ(till.container->read(stockTakeBundleVersionProvider(id)), 3) << "the refused count reloads the record too";
  EXPECT_EQ(awaitTask(till.container->future(stockTakeProvider(id)))->take.status, StockTakeStatus::finalized);
}

TEST_F(StockTakesStateTest, ATransferSentIsReloadedAndItsQuantityCounted) {
  const StockTransferResult<StockTransfer> created = awaitTask(transfers().create(
      QStringLiteral("brn_a"), {StockTransferDraftItem{QStringLiteral("b1"), QStringLiteral("prd_1"), 5}}, std::nullopt,
      QStringLiteral("brn_b"), {}));
  ASSERT_TRUE(created.isOk());
  const QString id = created.value().localId;
  auto detail = till.container->listen(stockTransferProvider(id), [](const auto &...) {});
  // The single drafted line of 5 is the whole quantity, as this transfer has no unit items.
  EXPECT_EQ(awaitTask(till.container->future(stockTransferProvider(id)))->totalQty(), 5);
  const StockTransferResult<StockTransfer> sent = awaitTask(transfers().send(id, QStringLiteral("1234")));
  ASSERT_TRUE(sent.isOk()) << sent.error().typeName().toStdString();
  // Creating the transfer did not raise the version; sending it is the first step that does.
  EXPECT_EQ(till.container->read(stockTransferBundleVersionProvider(id)), 1);
  EXPECT_EQ(awaitTask(till.container->future(stockTransferProvider(id)))->transfer.status, StockTransferStatus::sent);
  // The lists are kept per status, so this reads the member for sent transfers, not the full list.
  const QList<StockTransfer> sentList = awaitTask(till.container->future(stockTransfersProvider(StockTransferStatus::sent)));
  ASSERT_EQ(sentList.size(), 1);
  EXPECT_EQ(sentList[0].localId, id);
}

TEST_F(StockTakesStateTest, WithoutAWorkspaceListsAreEmptyRecordsAbsentAndActionsFail) {
  // A take is created while the workspace still exists, so its absence below comes from the
  // missing workspace and not from an unknown id.
  const StockTakeResult<StockTake> created = awaitTask(takes().create(std::nullopt));
  ASSERT_TRUE(created.isOk());
  till.container->set(tillTestWorkspace, std::nullopt);
  EXPECT_TRUE(awaitTask(till.container->future(stockTakesProvider(std::nullopt))).isEmpty());
  EXPECT_TRUE(awaitTask(till.container->future(stockTransfersProvider(std::nullopt))).isEmpty());
  EXPECT_EQ(awaitTask(till.container->future(stockTakeProvider(created.value().localId))), std::nullopt);
  try {
    (void)awaitTask(takes().cancel(created.value().localId, QString()));
    // Reached only if the cancel did not throw. A refusal returned as a result would end up here
    // too.
    ADD_FAILURE() << "expected a failure";
  } catch (const StateError &failure) {
    EXPECT_EQ(QString::fromUtf8(failure.what()),
              QStringLiteral("StockTakeActionsController: no active workspace. Open a workspace before running "
                             "stock-take actions."));
  }
  try {
    (void)awaitTask(transfers().send(QStringLiteral("t1"), QStringLiteral("1234")));
    ADD_FAILURE() << "expected a failure";
  } catch (const StateError &failure) {
    EXPECT_TRUE(QString::fromUtf8(failure.what()).startsWith(QLatin1String("StockTransferActionsController: no active")));
  }
  // The exception comes before the version is raised, so a failed call without a workspace
  // triggers no reload.
  EXPECT_EQ(till.container->read(stockTakeBundleVersionProvider(created.value().localId)), 0);
}

// Every line gets the same expiry, midnight UTC on a fixed day, so lines in a test differ only by
// product, batch number and quantity.
BatchReceiptLineInput receiptLine(const char *productId, const char *batchNo, qint64 qty) {
  BatchReceiptLineInput line;
  line.productId = QString::fromLatin1(productId);
  line.batchNo = QString::fromLatin1(batchNo);
  line.qtyReceived = qty;
  line.expiryDate = QDateTime(QDate(2028, 3, 31), QTime(0, 0), Qt::UTC);
  return line;
}

TEST_F(StockTakesStateTest, ARemovedReceiptLineReloadsOnlyItsReceiptAndAShortPinReloadsBoth) {
  BatchReceiptItem ten;
  ten.qtyReceived = 10;
  BatchReceiptItem five;
  five.qtyReceived = 5;
  // 10 + 5, and the default line adds 0.
  EXPECT_EQ((BatchReceiptBundle{{}, {ten, five, BatchReceiptItem{}}}).totalQty(), 15);

  BatchReceiptActionsController &receipts = *till.container->read(batchReceiptActionsControllerProvider);
  const BatchReceiptResult<BatchReceipt> created =
      awaitTask(receipts.create({receiptLine("prd_1", "NX-1", 10), receiptLine("prd_1", "NX-2", 5)}, std::nullopt));
  ASSERT_TRUE(created.isOk());
  // A receipt falls back to the same operator name as a stock take when nobody is signed in.
  EXPECT_EQ(created.value().createdBy, QStringLiteral("unknown-operator")) << "signed out";
  const QString id = created.value().localId;
  auto list = till.container->listen(batchReceiptsProvider(std::nullopt), [](const auto &...) {});
  auto detail = till.container->listen(batchReceiptProvider(id), [](const auto &...) {});
  EXPECT_EQ(awaitTask(till.container->future(batchReceiptsProvider(std::nullopt))).size(), 1);
  EXPECT_EQ(awaitTask(till.container->future(batchReceiptProvider(id)))->totalQty(), 15);
  // A change behind the lists' back shows which actions reload them.
  till.db().execute(QStringLiteral("UPDATE batch_receipts SET receipt_no = 'BR-9' WHERE local_id = ?"), id);
  const auto listedNumber = [&] {
    return awaitTask(till.container->future(batchReceiptsProvider(std::nullopt))).value(0).receiptNo;
  };

  // A line is found by product and batch number together. Both lines here share the product, so
  // the batch number alone decides that the 5 go and the 10 stay.
  ASSERT_TRUE(awaitTask(receipts.removeLine(QStringLiteral("NX-2"), id, QStringLiteral("prd_1"))).isOk());
  EXPECT_EQ(till.container->read(batchReceiptBundleVersionProvider(id)), 1);
  EXPECT_EQ(awaitTask(till.container->future(batchReceiptProvider(id)))->totalQty(), 10);
  EXPECT_EQ(listedNumber(), std::nullopt) << "removing a line leaves the lists alone";

  // Three digits are refused as a missing PIN, while the four digits used for takes and transfers
  // above are accepted.
  const BatchReceiptResult<BatchReceipt> shortPin = awaitTask(receipts.finalize(id, QStringLiteral("123")));
  ASSERT_TRUE(shortPin.isErr());
  EXPECT_EQ(shortPin.error().typeName(), QStringLiteral("BatchReceiptMissingPin"));
  // Removing the line made it 1, and the refused finalize makes it 2.
  EXPECT_EQ(till.container->read(batchReceiptBundleVersionProvider(id)), 2);
  EXPECT_EQ(listedNumber(), QStringLiteral("BR-9")) << "a refusal still reloads the lists";

  till.container->set(tillTestWorkspace, std::nullopt);
  try {
    (void)awaitTask(receipts.cancel(id, QString()));
    ADD_FAILURE() << "expected a failure";
  } catch (const StateError &failure) {
    EXPECT_EQ(QString::fromUtf8(failure.what()),
              QStringLiteral("BatchReceiptActionsController: no active workspace. Open a workspace before running "
                             "batch-receipt actions."));
  }
  // Still 2: without a workspace the cancel throws before it reaches the version.
  EXPECT_EQ(till.container->read(batchReceiptBundleVersionProvider(id)), 2);
}

}  // namespace tavro::stock_takes_state_test
