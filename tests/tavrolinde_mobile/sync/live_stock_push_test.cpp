// A live stock figure that the server sends while it takes the device's push: the figure already holds the
// sale being pushed, so the device must not take that sale off it a second time, whichever comes first, the
// figure or the push's answer.
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

namespace tavro::outbox_test {
namespace {

using test::LoopbackHttpGate;

class LiveStockDuringPush : public OutboxSyncFixture {
 protected:
  void SetUp() override {
    OutboxSyncFixture::SetUp();
    insertStockedBatch(db(), QStringLiteral("p1"), QStringLiteral("b1"), 10);
  }

  QString sellOne() {
    SaleInput sale;
    sale.workspaceId = kShop;
    BranchContext branch;
    branch.branchId = QStringLiteral("brn_1");
    sale.branch = branch;
    sale.localSaleNo = QStringLiteral("L-1");
    sale.cart.lines = {stockLine(QStringLiteral("p1"), QStringLiteral("b1"), 1)};
    Payment cash;
    cash.amount = Money(1000);
    sale.tenders = {cash};
    return writer_->enqueueSale(sale);
  }

  qint64 stock() {
    return db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'b1'"))->at(0).asInt();
  }
};

TEST_F(LiveStockDuringPush, TheFigureTheServerSendsWhileItTakesThePushIsHeldOnce) {
  struct Case {
    const char *name;
    bool answerLost;      // the server applies the push and the connection drops before its answer
    qint64 afterAnswer;   // the device's figure once the answer (or its loss) is written
  };
  const Case cases[] = {
      {"answered", false, 9},
      // Unanswered, the server may or may not hold the sale: the device keeps its own figure, which the
      // repeat of the push (applied once by its local id) makes the server's.
      {"answer lost", true, 9},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    db().execute(QStringLiteral("DELETE FROM outbox"));
    db().execute(QStringLiteral("DELETE FROM stock_movements"));
    db().execute(QStringLiteral("UPDATE batches SET stock_qty = 10 WHERE id = 'b1'"));
    sellOne();
    ASSERT_EQ(stock(), 9);

    const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
    server_.holdAnswersUntil(gate);
    if (c.answerLost) server_.dropConnectionAfterNextApply();
    const int pushesBefore = server_.pushCount();
    QCoro::Task<int> pushing = sync().drainOnce();
    ASSERT_TRUE(test::processEventsUntil([&] { return server_.pushCount() == pushesBefore + 1; }));

    // The server has taken the sale and tells of the batch's new figure before it answers.
    EXPECT_EQ(applyLiveBatchStock(db(), QStringLiteral("b1"), 9, kShop), 9);
    EXPECT_EQ(stock(), 9);

    gate->release();
    test::awaitTask(std::move(pushing));
    server_.holdAnswersUntil(nullptr);
    EXPECT_EQ(stock(), c.afterAnswer);

    // Everything answered: the server's next figure is the device's.
    while (drain() > 0) {
    }
    ASSERT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status <> 'sent'"))->at(0).asInt(), 0);
    EXPECT_EQ(applyLiveBatchStock(db(), QStringLiteral("b1"), 9, kShop), 9);
  }
}

TEST_F(LiveStockDuringPush, AFigureOfAnotherTillDuringThePushStillWaitsForItsAnswer) {
  sellOne();
  const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
  server_.holdAnswersUntil(gate);
  QCoro::Task<int> pushing = sync().drainOnce();
  ASSERT_TRUE(test::processEventsUntil([&] { return server_.pushCount() == 1; }));
  // Two figures while the push is under way (the server took this sale, then another till sold 2): the
  // latest counts, once the answer is in.
  applyLiveBatchStock(db(), QStringLiteral("b1"), 9, kShop);
  applyLiveBatchStock(db(), QStringLiteral("b1"), 7, kShop);
  // A sale queued meanwhile is not in the figure and stays taken off it.
  sellOne();
  EXPECT_EQ(stock(), 8);
  gate->release();
  test::awaitTask(std::move(pushing));
  EXPECT_EQ(stock(), 6);
}

}  // namespace
}  // namespace tavro::outbox_test
