// Rows a push carries are in flight until its answer is written: an edit of such a row waits for the answer
// instead of racing it, and a mark that a stopped program left behind holds nothing at the next start.
#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include <QTimeZone>

namespace tavro::outbox_test {
namespace {

using test::LoopbackHttpGate;
using test::LoopbackHttpResponse;

BatchReceiptLineInput receiptLine(const QString &productId, const QString &batchNo, qint64 qty) {
  BatchReceiptLineInput line;
  line.productId = productId;
  line.batchNo = batchNo;
  line.qtyReceived = qty;
  line.expiryDate = QDateTime(QDate(2027, 1, 31), QTime(0, 0), QTimeZone::utc());
  return line;
}

class OutboxInFlight : public OutboxSyncFixture {
 protected:
  BatchReceiptsRepository receipts() { return BatchReceiptsRepository(database_, writer_, clock_); }

  QString draftOfTwoLines() {
    const auto made = receipts().create(QStringLiteral("u-1"),
                                        {receiptLine(QStringLiteral("p-napa"), QStringLiteral("N1"), 2),
                                         receiptLine(QStringLiteral("p-ace"), QStringLiteral("A1"), 3)},
                                        std::nullopt, kShop);
    EXPECT_TRUE(made.isOk());
    return made.isOk() ? made.value().localId : QString();
  }

  // How many records of `kind` all pushes so far carried.
  int pushedRecordsOf(const char *kind) {
    int n = 0;
    for (const Json &body : server_.pushBodies()) {
      for (const Json &record : body["records"]) n += record.value("kind", "") == kind;
    }
    return n;
  }

  qint64 inFlightRows() { return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE in_flight <> 0"))->at(0).asInt(); }
};

TEST_F(OutboxInFlight, ALineRemovedWhileTheDraftIsPushedWaitsAndOneCreateReachesTheServer) {
  const QString id = draftOfTwoLines();
  const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
  server_.holdAnswersUntil(gate);
  QCoro::Task<int> pushing = sync().drainOnce();
  ASSERT_TRUE(test::processEventsUntil([&] { return server_.pushCount() == 1; }));

  const auto removed = receipts().removeLine(QStringLiteral("A1"), id, QStringLiteral("p-ace"), kShop);
  ASSERT_TRUE(removed.isErr());
  EXPECT_EQ(removed.error().typeName(), QStringLiteral("BatchReceiptSending"));
  EXPECT_EQ(receipts().itemsFor(id, kShop).size(), 2) << "nothing of the draft changed";

  gate->release();
  EXPECT_EQ(test::awaitTask(std::move(pushing)), 1);
  EXPECT_EQ(inFlightRows(), 0);
  while (drain() > 0) {
  }
  EXPECT_EQ(pushedRecordsOf("batch_receipt.create"), 1);
  EXPECT_EQ(server_.appliedPayload(QStringLiteral("breceipt-create-") + id)["items"].size(), 2u);
  // The server holds the receipt as pushed: the draft is no longer edited here.
  EXPECT_EQ(receipts().removeLine(QStringLiteral("A1"), id, QStringLiteral("p-ace"), kShop).error().typeName(),
            QStringLiteral("BatchReceiptNotEditable"));
}

TEST_F(OutboxInFlight, ALineStaysOnADraftWhoseCreateMayHaveReachedTheServerUnanswered) {
  const QString id = draftOfTwoLines();
  // The server takes the create; its answer is lost with the connection.
  server_.dropConnectionAfterNextApply();
  EXPECT_EQ(drain(), 0);
  ASSERT_EQ(row(QStringLiteral("breceipt-create-") + id).status, QStringLiteral("pending"));
  ASSERT_EQ(server_.applyCount(QStringLiteral("breceipt-create-") + id), 1);

  const auto removed = receipts().removeLine(QStringLiteral("A1"), id, QStringLiteral("p-ace"), kShop);
  ASSERT_TRUE(removed.isErr());
  EXPECT_EQ(removed.error().typeName(), QStringLiteral("BatchReceiptNotEditable"));
  while (drain() > 0) {
  }
  // The device and the server hold the same lines.
  EXPECT_EQ(row(QStringLiteral("breceipt-create-") + id).status, QStringLiteral("sent"));
  EXPECT_EQ(receipts().itemsFor(id, kShop).size(), 2);
  EXPECT_EQ(server_.appliedPayload(QStringLiteral("breceipt-create-") + id)["items"].size(), 2u);
}

TEST_F(OutboxInFlight, TheMarkEndsWithAFailedPushAndWithTheProgram) {
  const QString id = draftOfTwoLines();
  // A refused push puts the row back as it was: pending, editable, sent again later.
  server_.server().enqueue(QStringLiteral("POST"), QStringLiteral("/api/sync/push"), LoopbackHttpResponse::json(503, "{}"));
  EXPECT_EQ(drain(), 0);
  EXPECT_EQ(inFlightRows(), 0);
  ASSERT_TRUE(receipts().removeLine(QStringLiteral("A1"), id, QStringLiteral("p-ace"), kShop).isOk());

  // A push still waiting when the program stopped: the next start finds the row pending and editable, and
  // the first drain sends it.
  const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
  server_.holdAnswersUntil(gate);
  QCoro::Task<int> stalled = sync().drainOnce();
  ASSERT_TRUE(test::processEventsUntil([&] { return server_.pushCount() == 2; }));
  ASSERT_EQ(inFlightRows(), 1);
  const std::shared_ptr<AppDatabase> restarted =
      dir_.openAnother(clock_);
  EXPECT_EQ(restarted->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE in_flight <> 0"))->at(0).asInt(), 0);
  EXPECT_EQ(restarted->connection()
                .queryOne(QStringLiteral("SELECT status FROM outbox WHERE local_id = ?"), QStringLiteral("breceipt-create-") + id)
                ->at(0)
                .asText(),
            QStringLiteral("pending"));
  gate->release();
  EXPECT_EQ(test::awaitTask(std::move(stalled)), 1);
  restarted->close();
}

}  // namespace
}  // namespace tavro::outbox_test
