// The program started again on the database a killed one left behind: sales queued and one push lost in
// flight (the server applied it, the answer never came back, so its rows were held). The first drain of the
// new run sends the whole queue, batch after batch, each record applied once.
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include <QFile>

namespace tavro::outbox_test {
namespace {

class OutboxRestart : public OutboxSyncFixture {
 protected:
  // What a hard kill leaves on disk: the files as they stand while the program still has them open, its
  // last commits in the write-ahead log and never checkpointed into the main file.
  QString killedProgramsDatabase(int sales) {
    const QString running = dir_.filePath(QStringLiteral("running.sqlite3"));
    const QString left = dir_.filePath(QStringLiteral("left.sqlite3"));
    {
      const auto database = dir_.openFile(running, clock_);
      for (const CartLine &line : threeLineSale().cart.lines) {
        insertStockedBatch(database->connection(), line.product.id, line.batch.id, 1000);
      }
      writer_ = std::make_shared<OutboxWriter>(database, OutboxWriter::AfterEnqueue{}, clock_);
      for (int i = 0; i < sales; ++i) writer_->enqueueSale(threeLineSale());
      server_.dropConnectionAfterNextApply();
      EXPECT_EQ(drain(), 0);
      sync_->dispose();
      sync_.reset();
      EXPECT_TRUE(QFile::exists(running + QStringLiteral("-wal")));
      EXPECT_TRUE(QFile::copy(running, left));
      EXPECT_TRUE(QFile::copy(running + QStringLiteral("-wal"), left + QStringLiteral("-wal")));
      writer_.reset();
      database->close();
    }
    return left;
  }
};

TEST_F(OutboxRestart, FirstDrainAfterAKillSendsTheWholeQueueItLeftBatchAfterBatch) {
  const QString left = killedProgramsDatabase(6);
  ASSERT_EQ(server_.pushCount(), 1);
  const QSet<QString> appliedBeforeTheKill = server_.appliedIds();
  ASSERT_EQ(appliedBeforeTheKill.size(), 5);

  // Started again: the queue, and the held rows of the lost push, are as the kill left them.
  database_ = dir_.openFile(left, clock_);
  writer_ = std::make_shared<OutboxWriter>(database_, OutboxWriter::AfterEnqueue{}, clock_);
  const QList<OutboxRecord> queued = writer_->pending(1000, kShop);
  ASSERT_EQ(queued.size(), 6 * 9);
  int held = 0;
  for (const OutboxRecord &record : queued) held += record.lastError.has_value() ? 1 : 0;
  EXPECT_EQ(held, 5) << "the lost push's rows wait with its error";

  // The first drain request of the run, as the program makes at start: once its timer fires, no more time
  // passes.
  sync().scheduleDrain();
  const std::optional<qint64> due = timers_.nextDueMicros();
  ASSERT_TRUE(due);
  timers_.advance(std::chrono::microseconds(*due - clock_.nowMicros()));
  const bool emptied = test::processEventsUntil([&] { return writer_->pendingCount(kShop) == 0; });
  test::processEventsUntil([&] { return !sync().isDraining(); });
  ASSERT_TRUE(emptied) << writer_->pendingCount(kShop) << " of " << queued.size()
                       << " rows still wait after the first drain, " << server_.pushCount() - 1 << " pushes";

  // Oldest first in batches of at most five, each record applied once; the lost push went again as it was.
  QStringList pushed;
  const QList<QStringList> pushes = server_.pushedLocalIds();
  for (qsizetype i = 1; i < pushes.size(); ++i) {
    EXPECT_LE(pushes[i].size(), 5);
    pushed += pushes[i];
  }
  EXPECT_EQ(pushes[1], pushes[0]);
  ASSERT_EQ(pushed.size(), queued.size());
  for (qsizetype i = 0; i < queued.size(); ++i) {
    EXPECT_EQ(pushed[i], queued[i].localId);
    EXPECT_EQ(server_.applyCount(queued[i].localId), 1) << queued[i].kind.toStdString();
    EXPECT_EQ(row(queued[i].localId).status, QStringLiteral("sent"));
  }
  EXPECT_EQ(timers_.pendingTimerCount(), 0) << "nothing left: the chain stops";
}

// Only what the kill left goes at once: rows the new run queues itself keep the usual pace of one batch
// about a second apart.
TEST_F(OutboxRestart, RowsQueuedAfterTheStartKeepTheirSecondBetweenBatches) {
  const QString left = killedProgramsDatabase(1);
  database_ = dir_.openFile(left, clock_);
  writer_ = std::make_shared<OutboxWriter>(database_, OutboxWriter::AfterEnqueue{}, clock_);
  writer_->enqueueSale(threeLineSale());
  sync().scheduleDrain();
  timers_.advance(std::chrono::microseconds(*timers_.nextDueMicros() - clock_.nowMicros()));
  ASSERT_TRUE(test::processEventsUntil([&] { return timers_.pendingTimerCount() > 0; }));
  // The left sale's nine rows went in two batches, the second with the first row of the new sale.
  EXPECT_EQ(server_.pushCount(), 1 + 2);
  EXPECT_EQ(writer_->pendingCount(kShop), 8);
  const qint64 gap = *timers_.nextDueMicros() - clock_.nowMicros();
  EXPECT_GE(gap, 800000);
  EXPECT_LE(gap, 1200000);
}

}  // namespace
}  // namespace tavro::outbox_test
