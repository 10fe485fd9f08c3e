// What a user may discard or retry from the failed rows: never a row a push carries (the server may apply it
// whatever the device did meanwhile), nor one the drain still retries on its own; a row failed for good or
// held for the user may go.
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

namespace tavro::outbox_test {
namespace {

using test::LoopbackHttpGate;

class OutboxDiscard : public OutboxSyncFixture {
 protected:
  qint64 rowIdOf(const QString &localId) {
    return db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), localId)->at(0).asInt();
  }
  std::optional<OutboxRecord> failedRow(const QString &localId) {
    for (const OutboxRecord &record : writer_->failedRows(kShop)) {
      if (record.localId == localId) return record;
    }
    return std::nullopt;
  }
};

TEST_F(OutboxDiscard, ARowTheDrainStillRetriesIsNeitherDiscardedNorResetWhileAPushCarriesIt) {
  const QString id = enqueue(QStringLiteral("sale.void"), {{"sale_id", "srv_sale_1"}, {"reason", "wrong item"}});
  server_.reject(id, {{"reason", "rate_limited"}, {"retriable", true}}, 1);
  EXPECT_EQ(drain(), 0);
  ASSERT_EQ(row(id).lastError, std::optional<QString>(QStringLiteral("rejected:rate_limited")));
  ASSERT_TRUE(failedRow(id).has_value()) << "the user sees it";
  EXPECT_FALSE(failedRow(id)->discardable) << "the drain sends it again on its own";
  EXPECT_FALSE(writer_->discardPoison(rowIdOf(id), kShop));

  const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
  server_.holdAnswersUntil(gate);
  QCoro::Task<int> pushing = sync().drainOnce();
  ASSERT_TRUE(test::processEventsUntil([&] { return server_.pushCount() == 2; }));
  // The server has applied the void; its answer is on the way.
  EXPECT_FALSE(writer_->discardPoison(rowIdOf(id), kShop));
  EXPECT_FALSE(writer_->requeueFailed(rowIdOf(id), kShop));
  EXPECT_FALSE(failedRow(id)->discardable);

  gate->release();
  EXPECT_EQ(test::awaitTask(std::move(pushing)), 1);
  EXPECT_EQ(row(id).status, QStringLiteral("sent")) << "the device keeps what the server applied";
  EXPECT_EQ(server_.applyCount(id), 1);
}

TEST_F(OutboxDiscard, RowsFailedForGoodOrHeldForTheUserMayBeDiscarded) {
  const QString parked = enqueue(QStringLiteral("sale.void"), {{"sale_id", "srv_sale_2"}});
  const QString held = enqueue(QStringLiteral("customer.create"), {{"client_temp_id", "cus_tmp_9"}});
  server_.reject(parked, {{"reason", "already_voided"}});
  server_.reject(held, {{"reason", "forbidden"}});
  drain();
  ASSERT_EQ(row(parked).status, QStringLiteral("failed"));
  ASSERT_EQ(row(held).lastError, std::optional<QString>(QStringLiteral("rejected:forbidden")));
  for (const QString &id : {parked, held}) {
    ASSERT_TRUE(failedRow(id).has_value());
    EXPECT_TRUE(failedRow(id)->discardable) << id.toStdString();
    EXPECT_TRUE(writer_->discardPoison(rowIdOf(id), kShop)) << id.toStdString();
    EXPECT_EQ(row(id).status, QStringLiteral("<missing>"));
  }
}

}  // namespace
}  // namespace tavro::outbox_test
