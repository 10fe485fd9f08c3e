/*
 * Checks how expenses are stored locally, queued for the server in the outbox, listed and summed,
 * and merged with rows the server sends back, and how the category cache is replaced. A local
 * create, update or delete changes the expenses table and adds an outbox entry that the tests read
 * with outbox(). mergeServerRows() works the other way and has to respect local state: a deleted
 * row stays deleted, and an update still waiting in the outbox wins over the server's copy.
 */
#include "tavrolinde_mobile/src/db/expenses_repository.h"

#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"

#include <QRegularExpression>

namespace tavro::expenses_test {

const QString kShop = QStringLiteral("shop-a");

// The database, the clock and the outbox reader come from the base fixture. Repositories are built
// on each call, so whatever one step leaves for the next is in the database.
class ExpensesRepositoryTest : public operations_test::OperationsTest {
 protected:
  ExpensesRepository repo() { return ExpensesRepository(database_, {}, clock_); }
  ExpenseCategoriesRepository categories() { return ExpenseCategoriesRepository(database_, clock_); }
  QString add(qint64 amount, qint64 spentAt, const QString &category = QStringLiteral("rent")) {
    return repo().create(amount, category, QStringLiteral("u-1"), QString(), std::nullopt, spentAt, kShop);
  }
};

TEST_F(ExpensesRepositoryTest, CreateUpdateAndDeleteQueueTheirRows) {
  const QString id = repo().create(2500, QStringLiteral("utilities"), QStringLiteral("u-1"), QString(), std::nullopt,
                                   1741000000, kShop);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^exp_[0-9a-f-]{36}$")).match(id).hasMatch());
  auto rows = outbox();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].localId, QStringLiteral("exp-create-") + id);
  // The description is absent from the payload although the row stores an empty one, while a
  // missing payment method is sent as an explicit null. A queued create has exactly these keys.
  EXPECT_EQ(rows[0].keys(), (QStringList{"id", "category", "amount_minor", "spent_at", "paid_from_method", "created_at"}));
  EXPECT_TRUE(rows[0].payload["paid_from_method"].is_null());
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT description FROM expenses"))->at(0), SqlValue(QString()));

  ASSERT_TRUE(repo().update(id, kShop, QStringLiteral("rent"), 3000, 1741000100, QStringLiteral("March"),
                            QStringLiteral("cash_drawer")));
  const auto updates = outbox(QStringLiteral("expense.update"));
  ASSERT_EQ(updates.size(), 1);
  EXPECT_TRUE(updates[0].localId.startsWith(QStringLiteral("exp-update-")));
  EXPECT_EQ(updates[0].keys(), (QStringList{"expense_id", "fields", "updated_at"}));
  // Inside an update's fields the amount is called amount_paisa, whereas a create sends
  // amount_minor. The two names are not interchangeable.
  EXPECT_EQ(updates[0].payload["fields"],
            (Json{{"category", "rent"}, {"amount_paisa", 3000}, {"spent_at", 1741000100}, {"description", "March"},
                  {"paid_from_method", "cash_drawer"}}));
  EXPECT_EQ(repo().list(kShop, {0, 2000000000, std::nullopt})[0].amountMinor, 3000);

  repo().softDelete(id, kShop);
  repo().softDelete(id, kShop);
  repo().softDelete(QStringLiteral("exp_missing"), kShop);
  const auto deletes = outbox(QStringLiteral("expense.delete"));
  // Three calls leave two entries, so one of them adds none of its own; the test does not tell
  // which.
  ASSERT_EQ(deletes.size(), 2);
  EXPECT_EQ(deletes[0].keys(), (QStringList{"expense_id", "deleted_at"}));
  // Counted just before the update, to show that editing a deleted expense returns false and also
  // queues nothing.
  const qint64 queued = outbox().size();
  EXPECT_FALSE(repo().update(id, kShop, QStringLiteral("rent"), 1, 1, std::nullopt, std::nullopt));
  EXPECT_EQ(outbox().size(), queued);
  EXPECT_TRUE(repo().list(kShop, {0, 2000000000, std::nullopt}).isEmpty());
}

TEST_F(ExpensesRepositoryTest, ListKeepsTheLatest500AndTheTotalCoversAll) {
  // One transaction around the 501 inserts saves a commit for each row. The ids run from exp_000
  // to exp_500 and spent_at from 1000 to 1500.
  db().transaction([&] {
    for (int i = 0; i < 501; ++i) {
      db().execute(QStringLiteral("INSERT INTO expenses (workspace_id, id, category, amount_minor, spent_at, created_at,"
                                  " updated_at) VALUES ('shop-a', ?, 'rent', 10, ?, 'x', 'x')"),
                   QStringLiteral("exp_%1").arg(i, 3, 10, QLatin1Char('0')), 1000 + i);
    }
  });
  // Replaces the 'x' placeholders with readable times before any row is listed. There is no WHERE
  // clause, so it comes ahead of add() and the rows added next keep their own times.
  db().execute(QStringLiteral("UPDATE expenses SET created_at = '2025-01-01T00:00:00.000Z', updated_at = '2025-01-01T00:00:00.000Z'"));
  add(7, 5000, QStringLiteral("salary"));
  add(99, 999999);  // outside the range
  // 501 rent rows match and the list stops at 500, newest first, so the one with spent_at 1000
  // falls off. The sum has no such limit: 501 × 10 = 5010, and 5017 once the salary of 7 counts
  // too.
  const ExpenseFilter rent{0, 10000, QStringLiteral("rent")};
  const auto listed = repo().list(kShop, rent);
  ASSERT_EQ(listed.size(), 500);
  EXPECT_EQ(listed.first().spentAt, 1500);
  EXPECT_EQ(listed.last().spentAt, 1001);
  EXPECT_EQ(repo().sumMinor(kShop, rent), 5010);
  EXPECT_EQ(repo().sumMinor(kShop, {0, 10000, std::nullopt}), 5017);
  EXPECT_EQ(repo().sumMinor(kShop, {1000, 1000, std::nullopt}), 10);  // bounds inclusive
}

TEST_F(ExpensesRepositoryTest, ServerRowsMergeWithoutRevivingDeletedOnes) {
  const QString kept = repo().create(100, QStringLiteral("rent"), QStringLiteral("u-1"), std::nullopt,
                                     QStringLiteral("bkash"), 10, kShop);
  const QString deleted = add(200, 20);
  repo().softDelete(deleted, kShop);
  // One batch covers each outcome. The first row updates the amount, 150.9 cut to 150, but its
  // null payment method does not erase the local bkash. The second meets a deleted expense and is
  // ignored, the third is new and inserted, and the last two are skipped for a numeric id and a
  // missing category.
  repo().mergeServerRows(
      {Json{{"id", utf8FromQString(kept)}, {"category", "rent"}, {"amount_minor", 150.9}, {"spent_at", 11},
            {"paid_from_method", nullptr}, {"category_name", "Shop rent"}},
       Json{{"id", utf8FromQString(deleted)}, {"category", "rent"}, {"amount_minor", 999}, {"spent_at", 20}},
       Json{{"id", "exp_server"}, {"category", "tea"}, {"amount_minor", 40}, {"spent_at", 12},
            {"created_by_user_id", "u-9"}},
       Json{{"id", 5}, {"category", "rent"}}, Json{{"id", "exp_nocat"}}},
      kShop);
  const auto listed = repo().list(kShop, {0, 100, std::nullopt});
  ASSERT_EQ(listed.size(), 2);
  EXPECT_EQ(listed[0].id, QStringLiteral("exp_server"));
  EXPECT_EQ(listed[1].amountMinor, 150);
  EXPECT_EQ(listed[1].categoryName, QStringLiteral("Shop rent"));
  EXPECT_EQ(listed[1].paidFromMethod, QStringLiteral("bkash"));
  // Read from the table because list() hides deleted rows; 200 rather than 999 shows that the
  // merge did not even touch the hidden one.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT amount_minor FROM expenses WHERE id = ?"), deleted)->at(0).asInt(), 200);
  EXPECT_EQ(repo().lastPaidFromMethodFor(QStringLiteral("u-1"), kShop), QStringLiteral("bkash"));
  EXPECT_FALSE(repo().lastPaidFromMethodFor(QStringLiteral("u-9"), kShop));
}

TEST_F(ExpensesRepositoryTest, AnEditStillInTheOutboxOutlivesTheServersOlderCopy) {
  const QString edited = add(150000, 10);
  const QString other = add(500, 10);
  ASSERT_TRUE(repo().update(edited, kShop, QStringLiteral("rent"), 175000, 10, std::nullopt, std::nullopt));
  const auto serverCopy = [](const QString &id, qint64 amount) {
    return Json{{"id", utf8FromQString(id)}, {"category", "rent"}, {"amount_minor", amount}, {"spent_at", 10}};
  };
  // Both expenses still have their create in the outbox, yet the second takes the server's 700.
  // What protects a row is a waiting update, not just any queued entry.
  repo().mergeServerRows({serverCopy(edited, 150000), serverCopy(other, 700)}, kShop);
  const auto amountOf = [&](const QString &id) {
    return db().queryOne(QStringLiteral("SELECT amount_minor FROM expenses WHERE id = ?"), id)->at(0).asInt();
  };
  EXPECT_EQ(amountOf(edited), 175000) << "the unsent edit stands";
  EXPECT_EQ(amountOf(other), 700) << "a row without a pending edit takes the server's copy";

  // Once the edit has left, the server's copy is the newer one again; another workspace's edit changes nothing.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE kind = 'expense.update'"));
  // The expense belongs to shop-a, so this call must leave nothing behind that would hold back the
  // next merge there. The server's 175050 differs from each earlier amount and so can only come
  // from that merge.
  repo().update(edited, QStringLiteral("shop-b"), QStringLiteral("rent"), 1, 10, std::nullopt, std::nullopt);
  repo().mergeServerRows({serverCopy(edited, 175050)}, kShop);
  EXPECT_EQ(amountOf(edited), 175050);
}

TEST_F(ExpensesRepositoryTest, CategoriesAreReplacedWholesaleAndOrdered) {
  categories().replaceCache({Json{{"id", "c-old"}, {"name", "Old"}}}, kShop);
  // The second call drops c-old, which it does not name. Zulu leads because 0.7 sorts before 1,
  // the name settles the tie between Alpha and beta, and c-x is left out for its numeric name.
  categories().replaceCache({Json{{"id", "c-b"}, {"name", "beta"}, {"sort_order", 1}},
                             Json{{"id", "c-a"}, {"name", "Alpha"}, {"sort_order", 1}},
                             Json{{"id", "c-0"}, {"name", "Zulu"}, {"sort_order", 0.7}},
                             Json{{"id", "c-x"}, {"name", 3}}},
                            kShop);
  QStringList ids;
  for (const ExpenseCategory &c : categories().list(kShop)) ids.append(c.id);
  EXPECT_EQ(ids, (QStringList{"c-0", "c-a", "c-b"}));
}

TEST_F(ExpensesRepositoryTest, AMissingWorkspaceThrowsBeforeAnyStatement) {
  // Reset after the fixture's own set-up, so the zero at the end shows that the workspace check
  // comes before any SQL. The marker "__unknown__" counts as missing, just as an empty id does.
  db().resetStatementCount();
  for (const QString &ws : {QString(), QStringLiteral("__unknown__")}) {
    EXPECT_THROW(repo().list(ws, {}), StateError);
    EXPECT_THROW(repo().softDelete(QStringLiteral("x"), ws), StateError);
    EXPECT_THROW(categories().list(ws), StateError);
  }
  EXPECT_EQ(db().statementCount(), 0);
}

}  // namespace tavro::expenses_test
