// The stock take and transfer state over a real database file and its repositories: the derived figures,
// what reloads after each action, refusals passed through, and the missing workspace.
#include "tavrolinde_mobile/src/state/stock_takes_state.h"

#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

#include <gtest/gtest.h>

namespace tavro::stock_takes_state_test {

using test::awaitTask;
using test::tillTestWorkspace;

StockTakeItem countedItem(qint64 variance, std::optional<qint64> price) {
  StockTakeItem item;
  item.countedQty = 10 + variance;
  item.variance = variance;
  item.unitPriceMinor = price;
  return item;
}

TEST(StockBundleFiguresTest, VariancesAreValuedAtTheirPricesAndTransfersCountUnits) {
  EXPECT_EQ((StockTakeBundle{{}, {StockTakeItem{}, StockTakeItem{}}}).countedLineCount(), 0);
  EXPECT_EQ((StockTakeBundle{{}, {StockTakeItem{}}}).totalVariancePaisa(), 0);
  const StockTakeBundle counted{{}, {countedItem(-2, 150), countedItem(1, 40), countedItem(-7, std::nullopt), StockTakeItem{}}};
  EXPECT_EQ(counted.countedLineCount(), 3);
  EXPECT_EQ(counted.totalVariancePaisa(), -260);
  StockTransferItem three;
  three.qty = 3;
  StockTransferItem five;
  five.qty = 5;
  EXPECT_EQ((StockTransferBundle{{}, {three, five}, {StockTransferUnitItem{}, StockTransferUnitItem{}}}).totalQty(), 10);
}

class StockTakesStateTest : public ::testing::Test {
 protected:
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
  const auto createRow = till.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'stock_take.create'"));
  ASSERT_TRUE(createRow.has_value());
  EXPECT_EQ((*parseJson(createRow->at(0).asText()))["created_by"], "unknown-operator") << "signed out";

  int listChanges = 0;
  auto list = till.container->listen(stockTakesProvider(std::nullopt), [&](const auto &, const auto &) { ++listChanges; });
  auto detail = till.container->listen(stockTakeProvider(id), [](const auto &...) {});
  EXPECT_EQ(awaitTask(till.container->future(stockTakesProvider(std::nullopt))).size(), 1);
  const std::optional<StockTakeBundle> before = awaitTask(till.container->future(stockTakeProvider(id)));
  ASSERT_TRUE(before && before->items.size() == 1);
  EXPECT_EQ(before->countedLineCount(), 0);
  const int listChangesBefore = listChanges;

  ASSERT_TRUE(awaitTask(takes().updateCount(QStringLiteral("b1"), 9, id)).isOk());
  EXPECT_EQ(till.container->read(stockTakeBundleVersionProvider(id)), 1);
  const std::optional<StockTakeBundle> counted = awaitTask(till.container->future(stockTakeProvider(id)));
  EXPECT_EQ(counted->countedLineCount(), 1);
  EXPECT_EQ(counted->totalVariancePaisa(), -3000);
  EXPECT_EQ(listChanges, listChangesBefore) << "a count leaves the lists alone";

  ASSERT_TRUE(awaitTask(takes().finalize(id, QStringLiteral("1234"))).isOk());
  EXPECT_GT(listChanges, listChangesBefore);
  const StockTakeResult<StockTakeItem> late = awaitTask(takes().updateCount(QStringLiteral("b1"), 4, id));
  ASSERT_TRUE(late.isErr());
  EXPECT_EQ(typeName(late.error()), QStringLiteral("StockTakeNotEditable"));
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
  EXPECT_EQ(awaitTask(till.container->future(stockTransferProvider(id)))->totalQty(), 5);
  const StockTransferResult<StockTransfer> sent = awaitTask(transfers().send(id, QStringLiteral("1234")));
  ASSERT_TRUE(sent.isOk()) << sent.error().typeName().toStdString();
  EXPECT_EQ(till.container->read(stockTransferBundleVersionProvider(id)), 1);
  EXPECT_EQ(awaitTask(till.container->future(stockTransferProvider(id)))->transfer.status, StockTransferStatus::sent);
  const QList<StockTransfer> sentList = awaitTask(till.container->future(stockTransfersProvider(StockTransferStatus::sent)));
  ASSERT_EQ(sentList.size(), 1);
  EXPECT_EQ(sentList[0].localId, id);
}

TEST_F(StockTakesStateTest, WithoutAWorkspaceListsAreEmptyRecordsAbsentAndActionsFail) {
  const StockTakeResult<StockTake> created = awaitTask(takes().create(std::nullopt));
  ASSERT_TRUE(created.isOk());
  till.container->set(tillTestWorkspace, std::nullopt);
  EXPECT_TRUE(awaitTask(till.container->future(stockTakesProvider(std::nullopt))).isEmpty());
  EXPECT_TRUE(awaitTask(till.container->future(stockTransfersProvider(std::nullopt))).isEmpty());
  EXPECT_EQ(awaitTask(till.container->future(stockTakeProvider(created.value().localId))), std::nullopt);
  try {
    awaitTask(takes().cancel(created.value().localId, QString()));
    ADD_FAILURE() << "expected a failure";
  } catch (const StateError &failure) {
    EXPECT_EQ(QString::fromUtf8(failure.what()),
              QStringLiteral("StockTakeActionsController: no active workspace. Open a workspace before running "
                             "stock-take actions."));
  }
  try {
    awaitTask(transfers().send(QStringLiteral("t1"), QStringLiteral("1234")));
    ADD_FAILURE() << "expected a failure";
  } catch (const StateError &failure) {
    EXPECT_TRUE(QString::fromUtf8(failure.what()).startsWith(QLatin1String("StockTransferActionsController: no active")));
  }
  EXPECT_EQ(till.container->read(stockTakeBundleVersionProvider(created.value().localId)), 0);
}

}  // namespace tavro::stock_takes_state_test
