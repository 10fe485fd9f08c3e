/*
 * Checks how cash drops are recorded, approved, reversed, listed and totalled, together with the
 * outbox rows these writes leave behind. A typical test records a drop built by the helper below,
 * acts on it by its id, then reads back the shift list, the two totals and the queue. Recording
 * and reversing queue a row each, while approving queues none. Each repo() call builds a new
 * object, so what one step hands to the next passes through the database.
 */
#include "tavrolinde_mobile/src/db/cash_drops_repository.h"

#include <stdexcept>

#include "tests/tavrolinde_mobile/db/operations_test_support.h"

#include <QRegularExpression>

namespace tavro::cash_drops_test {

const QString kShop = QStringLiteral("shop-a");

// A fresh id on each call keeps drops from colliding on the key; a test that wants a duplicate has
// to pass the same input twice.
CashDropInput drop(qint64 amount, const QString &shift = QStringLiteral("sh-1"), qint64 droppedAt = 1741600000) {
  CashDropInput input;
  input.amountMinor = amount;
  input.destination = QStringLiteral("safe");
  input.droppedAt = droppedAt;
  input.id = CashDropsRepository::newDropId();
  input.shiftId = shift;
  return input;
}

class CashDropsRepositoryTest : public operations_test::OperationsTest {
 protected:
  CashDropsRepository repo() { return CashDropsRepository(database_, clock_); }
};

TEST_F(CashDropsRepositoryTest, RecordStoresAPendingDropWithItsCreateRow) {
  CashDropInput input = drop(50000);
  input.reference = QString();
  input.branchId = QStringLiteral("br-a");
  input.createdBy = QStringLiteral("u-1");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^cdr_[0-9a-f-]{36}$")).match(input.id).hasMatch());
  EXPECT_EQ(repo().record(input, kShop), input.id);

  const auto listed = repo().listForShift(QStringLiteral("sh-1"), kShop);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0].amountMinor, 50000);
  EXPECT_EQ(listed[0].note, QString());
  EXPECT_FALSE(listed[0].approvedAt);
  // An unapproved drop counts in the pending total only: 50000 here against 0 in the other.
  EXPECT_EQ(repo().pendingTotalForShift(QStringLiteral("sh-1"), kShop), 50000);
  EXPECT_EQ(repo().totalForShift(QStringLiteral("sh-1"), kShop), 0);

  const auto rows = outbox();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].localId, QStringLiteral("cdr-create-") + input.id);
  EXPECT_EQ(rows[0].kind, QStringLiteral("cash_drop.create"));
  // The null reference leaves no key in the payload, and neither does createdBy, although it was
  // set above.
  EXPECT_EQ(rows[0].keys(),
            (QStringList{"id", "amount_minor", "destination", "dropped_at", "shift_id", "branch_id", "created_at"}));
  EXPECT_EQ(rows[0].payload["dropped_at"], 1741600000);

  // The same id again fails on the key and leaves the first drop and its row alone.
  const QString before = tablesSnapshot();
  EXPECT_ANY_THROW(repo().record(input, kShop));
  EXPECT_EQ(tablesSnapshot(), before);
}

TEST_F(CashDropsRepositoryTest, BadArgumentsThrowBeforeAnythingIsWritten) {
  CashDropInput noId = drop(100);
  noId.id.clear();
  const QString before = tablesSnapshot();
  EXPECT_THROW(repo().record(drop(0), kShop), std::invalid_argument);
  EXPECT_THROW(repo().record(drop(100, QString()), kShop), std::invalid_argument);
  EXPECT_THROW(repo().record(noId, kShop), std::invalid_argument);
  EXPECT_THROW(repo().record(drop(100), QString()), std::invalid_argument);
  // A reason made of blanks counts as empty, and it is judged before the drop is looked up: an
  // unknown id with a usable reason returns false instead of throwing.
  EXPECT_THROW(repo().reverse(QStringLiteral("x"), QStringLiteral("   "), QStringLiteral("u"), kShop), std::invalid_argument);
  EXPECT_EQ(tablesSnapshot(), before);
}

TEST_F(CashDropsRepositoryTest, ReversingTwiceQueuesOneRowAndTakesTheDropOutOfBothTotals) {
  const QString id = repo().record(drop(3000), kShop);
  // The approval moves the 3000 into the approved total first; without it the zero after the
  // reversal would prove nothing.
  ASSERT_TRUE(repo().markApproved(1741600100, QStringLiteral("mgr"), id, kShop));
  EXPECT_EQ(repo().totalForShift(QStringLiteral("sh-1"), kShop), 3000);
  EXPECT_TRUE(repo().reverse(id, QStringLiteral("  counted twice "), QStringLiteral("u-2"), kShop));
  // Neither a second reversal nor an unknown id is an error: both return false and queue no row.
  EXPECT_FALSE(repo().reverse(id, QStringLiteral("again"), QStringLiteral("u-2"), kShop));
  EXPECT_FALSE(repo().reverse(QStringLiteral("cdr_missing"), QStringLiteral("x"), QStringLiteral("u-2"), kShop));
  const auto reversals = outbox(QStringLiteral("cash_drop.reverse"));
  ASSERT_EQ(reversals.size(), 1);
  EXPECT_EQ(reversals[0].localId, QStringLiteral("cdr-reverse-") + id);
  EXPECT_EQ(reversals[0].keys(), (QStringList{"id", "reason", "created_at"}));
  EXPECT_EQ(reversals[0].payload["reason"], "counted twice");
  EXPECT_EQ(repo().totalForShift(QStringLiteral("sh-1"), kShop), 0);
  EXPECT_EQ(repo().pendingTotalForShift(QStringLiteral("sh-1"), kShop), 0);
  // A reversed drop stays in the shift list, marked with its reversal time; it leaves the totals
  // only.
  EXPECT_TRUE(repo().listForShift(QStringLiteral("sh-1"), kShop)[0].reversedAt);
}

TEST_F(CashDropsRepositoryTest, AReversalCarriesTheManagersAttestationWhenGiven) {
  const QString id = repo().record(drop(3000), kShop);
  const QString hash = QString(64, QLatin1Char('a'));
  EXPECT_TRUE(repo().reverse(id, QStringLiteral("wrong till"), QStringLiteral("u-2"), kShop, hash, QStringLiteral("usr_1")));
  const auto reversals = outbox(QStringLiteral("cash_drop.reverse"));
  ASSERT_EQ(reversals.size(), 1);
  // The two manager keys follow the usual three; a reversal made without those arguments has
  // neither key, as the test above shows.
  EXPECT_EQ(reversals[0].keys(), (QStringList{"id", "reason", "created_at", "manager_pin_hash", "manager_user_id"}));
  EXPECT_EQ(reversals[0].payload["manager_pin_hash"], hash.toStdString());
  EXPECT_EQ(reversals[0].payload["manager_user_id"], "usr_1");
}

TEST_F(CashDropsRepositoryTest, AnApprovalIsStoredOnceAndNeverOverwritten) {
  const QString id = repo().record(drop(700), kShop);
  const qint64 rows = outbox().size();
  // A time of 0 is refused and leaves the drop unapproved.
  EXPECT_FALSE(repo().markApproved(0, QStringLiteral("mgr"), id, kShop));
  EXPECT_FALSE(repo().listForShift(QStringLiteral("sh-1"), kShop)[0].approvedAt);
  EXPECT_TRUE(repo().markApproved(5, QStringLiteral("mgr"), id, kShop));
  // Approving again returns true, since the drop is approved, but the stored time stays at second
  // 5 rather than 99.
  EXPECT_TRUE(repo().markApproved(99, QStringLiteral("other"), id, kShop));
  EXPECT_EQ(repo().listForShift(QStringLiteral("sh-1"), kShop)[0].approvedAt, QStringLiteral("1970-01-01T00:00:05.000Z"));
  EXPECT_FALSE(repo().markApproved(5, QStringLiteral("mgr"), QStringLiteral("cdr_none"), kShop));
  EXPECT_EQ(outbox().size(), rows);
}

TEST_F(CashDropsRepositoryTest, TheShiftListKeepsTheLatest200AndTheTotalsCoverAll) {
  // The times run from 1000 to 1099 and repeat, with drops 0, 100 and 200 all at 1000, so the
  // order has to fall back on the id, greatest first.
  for (int i = 0; i < 205; ++i) repo().record(drop(10, QStringLiteral("sh-1"), 1000 + i % 100), kShop);
  // This drop has the same shift id in another shop; a query that ignored the shop would add its
  // 99999 to the total.
  repo().record(drop(99999), QStringLiteral("shop-b"));
  const auto listed = repo().listForShift(QStringLiteral("sh-1"), kShop);
  ASSERT_EQ(listed.size(), 200);
  for (int i = 1; i < listed.size(); ++i) {
    ASSERT_TRUE(listed[i - 1].droppedAt > listed[i].droppedAt ||
                (listed[i - 1].droppedAt == listed[i].droppedAt && listed[i - 1].id > listed[i].id));
  }
  // 205 drops of 10 make 2050, while the 200 listed ones would give only 2000.
  EXPECT_EQ(repo().pendingTotalForShift(QStringLiteral("sh-1"), kShop), 2050);
  EXPECT_TRUE(repo().listForShift(QStringLiteral("sh-2"), kShop).isEmpty());
}

}  // namespace tavro::cash_drops_test
