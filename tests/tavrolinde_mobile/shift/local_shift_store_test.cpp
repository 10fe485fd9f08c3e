// The device's own shift record and the queue of shift operations, on a real database file.
#include "tavrolinde_mobile/src/shift/local_shift_store.h"

#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro::local_shift_store_test {

class LocalShiftStoreTest : public ::testing::Test {
 protected:
  LocalShiftStoreTest() {
    clock_.setNow(QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6, 789), QTimeZone::utc()));
    database_ = dir_.open(clock_);
    store_ = std::make_unique<LocalShiftStore>(database_, clock_);
    previousSink_ = setErrorReportSink([this](const ErrorReport &report) { reports_.append(report); });
  }
  ~LocalShiftStoreTest() override { setErrorReportSink(previousSink_); }

  SqliteDatabase &db() { return database_->connection(); }
  LocalShiftStore &store() { return *store_; }

  qint64 count(const char *table) {
    return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))->at(0).asInt();
  }
  std::optional<QString> meta(const QString &key) {
    const auto row = db().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), key);
    if (!row) return std::nullopt;
    return row->at(0).asText();
  }
  void putMeta(const QString &key, const QString &value) {
    db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?, ?)"), key, value);
  }
  SqlRow opRow(qint64 id) {
    return *db().queryOne(QStringLiteral("SELECT * FROM shift_ops WHERE id = ?"), id);
  }
  qint64 insertOp(const QString &workspace, const QString &kind, const SqlValue &createdAt,
                  const QString &localId = QStringLiteral("loc")) {
    db().execute(QStringLiteral("INSERT INTO shift_ops (workspace_id, branch_id, local_id, kind, created_at)"
                                " VALUES (?, 'br-1', ?, ?, ?)"),
                 workspace, localId, kind, createdAt);
    return db().lastInsertId();
  }

  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
  std::unique_ptr<LocalShiftStore> store_;
  ErrorReportSink previousSink_;
  QList<ErrorReport> reports_;
};

const QString kShop = QStringLiteral("shop");
const QString kBranch = QStringLiteral("br-1");

TEST_F(LocalShiftStoreTest, OpenWritesTheRecordAndTheOpenRowTogether) {
  const LocalShift opened = store().openLocal(kBranch, QStringLiteral("usr_1"), 25000, kShop);

  EXPECT_EQ(opened.branchId, kBranch);
  EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(
                                     "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))
                  .match(opened.localId)
                  .hasMatch())
      << opened.localId.toStdString();
  EXPECT_EQ(opened.openingFloatMinor, 25000);
  EXPECT_EQ(opened.openedAt, 1738555506);  // 2025-02-03T04:05:06Z, the milliseconds dropped
  EXPECT_EQ(opened.openedByUserId, QStringLiteral("usr_1"));
  EXPECT_FALSE(opened.serverShiftId.has_value());

  EXPECT_EQ(meta(QStringLiteral("local_shift:shop:br-1")),
            QStringLiteral(R"({"local_id":"%1","opening_float_minor":25000,"opened_at":1738555506,)"
                           R"("opened_by_user_id":"usr_1","server_shift_id":null})")
                .arg(opened.localId));
  ASSERT_EQ(count("shift_ops"), 1);
  const SqlRow row = *db().queryOne(QStringLiteral("SELECT * FROM shift_ops"));
  EXPECT_EQ(row["workspace_id"], SqlValue(kShop));
  EXPECT_EQ(row["branch_id"], SqlValue(kBranch));
  EXPECT_EQ(row["local_id"], SqlValue(opened.localId));
  EXPECT_EQ(row["kind"], SqlValue("open"));
  EXPECT_EQ(row["opening_float_minor"], SqlValue(25000));
  EXPECT_TRUE(row["closing_counted_minor"].isNull());
  EXPECT_TRUE(row["manager_pin_hash"].isNull());
  EXPECT_EQ(row["attempt_count"], SqlValue(0));
  EXPECT_TRUE(row["last_error"].isNull());
  EXPECT_EQ(row["created_at"], SqlValue("2025-02-03T04:05:06.000Z"));

  EXPECT_EQ(store().currentLocal(kBranch, kShop), opened);
  EXPECT_FALSE(store().currentLocal(kBranch, QStringLiteral("other")).has_value());
  EXPECT_FALSE(store().currentLocal(QStringLiteral("br-2"), kShop).has_value());
}

TEST_F(LocalShiftStoreTest, FloatThatIsMissingOrNotAboveZeroIsStoredAsZero) {
  const std::pair<std::optional<qint64>, qint64> cases[] = {{std::nullopt, 0}, {0, 0}, {-500, 0}, {1, 1}};
  int branch = 0;
  for (const auto &[given, stored] : cases) {
    const QString branchId = QStringLiteral("br-%1").arg(++branch);
    const LocalShift opened = store().openLocal(branchId, QString(), given, kShop);
    EXPECT_EQ(opened.openingFloatMinor, stored);
    EXPECT_EQ(store().currentLocal(branchId, kShop)->openingFloatMinor, stored);
    EXPECT_EQ(store().currentLocal(branchId, kShop)->openedByUserId, QString());
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT opening_float_minor FROM shift_ops WHERE local_id = ?"),
                            opened.localId)
                  ->at(0),
              SqlValue(stored));
  }
}

TEST_F(LocalShiftStoreTest, EveryWriteNeedsARealWorkspace) {
  for (const QString &workspace : {QString(), QStringLiteral("__unknown__")}) {
    SCOPED_TRACE(workspace.toStdString());
    try {
      store().openLocal(kBranch, QStringLiteral("usr_1"), 100, workspace);
      ADD_FAILURE() << "opened without a workspace";
    } catch (const StateError &error) {
      EXPECT_TRUE(error.message().startsWith(
          QStringLiteral("LocalShiftStore: workspace_id is required (got \"%1\")").arg(workspace)))
          << error.what();
    }
    EXPECT_THROW(store().closeLocal(kBranch, 100, QStringLiteral("loc"), std::nullopt, std::nullopt, std::nullopt,
                                    workspace),
                 StateError);
  }
  EXPECT_EQ(count("shift_ops"), 0);
  EXPECT_FALSE(meta(QStringLiteral("local_shift::br-1")).has_value());
  EXPECT_FALSE(meta(QStringLiteral("local_shift:__unknown__:br-1")).has_value());
}

TEST_F(LocalShiftStoreTest, AFailedQueueWriteRollsTheRecordBack) {
  const LocalShift first = store().openLocal(kBranch, QString(), 100, kShop);
  db().exec(QStringLiteral(
      "CREATE TRIGGER shift_ops_full BEFORE INSERT ON shift_ops BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));

  EXPECT_THROW(store().openLocal(QStringLiteral("br-2"), QString(), 100, kShop), SqliteError);
  EXPECT_FALSE(store().currentLocal(QStringLiteral("br-2"), kShop).has_value());

  EXPECT_THROW(store().closeLocal(kBranch, 100, first.localId, std::nullopt, std::nullopt, std::nullopt, kShop),
               SqliteError);
  EXPECT_EQ(store().currentLocal(kBranch, kShop), first);  // the delete was rolled back too
  EXPECT_EQ(count("shift_ops"), 1);
  EXPECT_FALSE(db().inTransaction());
}

TEST_F(LocalShiftStoreTest, CloseRemovesTheRecordAndQueuesTheCloseOfThatShift) {
  const LocalShift opened = store().openLocal(kBranch, QStringLiteral("usr_1"), 100, kShop);
  clock_.setNow(QDateTime(QDate(2025, 2, 3), QTime(12, 30, 0, 123), QTimeZone::utc()));
  store().closeLocal(kBranch, 98000, opened.localId, QStringLiteral("9f2c"), QStringLiteral("usr_m"),
                     QStringLiteral("short by a note"), kShop);

  EXPECT_FALSE(store().currentLocal(kBranch, kShop).has_value());
  EXPECT_FALSE(meta(localShiftKey(kShop, kBranch)).has_value());
  const SqlRow close = *db().queryOne(QStringLiteral("SELECT * FROM shift_ops WHERE kind = 'close'"));
  EXPECT_EQ(close["local_id"], SqlValue(opened.localId));
  EXPECT_EQ(close["closing_counted_minor"], SqlValue(98000));
  EXPECT_TRUE(close["opening_float_minor"].isNull());
  EXPECT_EQ(close["manager_pin_hash"], SqlValue("9f2c"));
  EXPECT_EQ(close["manager_user_id"], SqlValue("usr_m"));
  EXPECT_EQ(close["reason"], SqlValue("short by a note"));
  EXPECT_EQ(close["created_at"], SqlValue("2025-02-03T12:30:00.123Z"));

  store().closeLocal(kBranch, 0, opened.localId, std::nullopt, std::nullopt, std::nullopt, kShop);
  const SqlRow bare = *db().queryOne(QStringLiteral("SELECT * FROM shift_ops ORDER BY id DESC LIMIT 1"));
  EXPECT_EQ(bare["closing_counted_minor"], SqlValue(0));
  EXPECT_TRUE(bare["manager_pin_hash"].isNull());
  EXPECT_TRUE(bare["manager_user_id"].isNull());
  EXPECT_TRUE(bare["reason"].isNull());
}

TEST_F(LocalShiftStoreTest, RecordsThatDoNotDecodeReadAsNoneAndAreLogged) {
  struct Case {
    const char *value;
    bool decodes;
  };
  const Case cases[] = {
      {"not json", false},
      {"[1,2]", false},
      {R"({"opening_float_minor":1})", false},            // no local id
      {R"({"local_id":7})", false},
      {R"({"local_id":"l","opening_float_minor":"100"})", false},
      {R"({"local_id":"l","opened_at":true})", false},
      {R"({"local_id":"l","opened_by_user_id":3})", false},
      {R"({"local_id":"l","server_shift_id":42})", false},
      {R"({"local_id":"l"})", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    reports_.clear();
    putMeta(localShiftKey(kShop, kBranch), QString::fromUtf8(c.value));
    const std::optional<LocalShift> read = store().currentLocal(kBranch, kShop);
    EXPECT_EQ(read.has_value(), c.decodes);
    if (c.decodes) {
      EXPECT_TRUE(reports_.isEmpty());
    } else {
      ASSERT_EQ(reports_.size(), 1);
      EXPECT_TRUE(reports_[0].text.contains(QStringLiteral("[context: shift.local_decode]")))
          << reports_[0].text.toStdString();
    }
  }
}

TEST_F(LocalShiftStoreTest, MissingFieldsReadAsTheirDefaults) {
  putMeta(localShiftKey(kShop, kBranch), QStringLiteral(R"({"local_id":"loc-1","opened_by_user_id":null})"));
  LocalShift expected;
  expected.branchId = kBranch;
  expected.localId = QStringLiteral("loc-1");
  EXPECT_EQ(store().currentLocal(kBranch, kShop), expected);

  putMeta(localShiftKey(kShop, kBranch),
          QStringLiteral(R"({"local_id":"loc-1","opening_float_minor":1500.9,"opened_at":1700000000,)"
                         R"("server_shift_id":"shf_1"})"));
  expected.openingFloatMinor = 1500;
  expected.openedAt = 1700000000;
  expected.serverShiftId = QStringLiteral("shf_1");
  EXPECT_EQ(store().currentLocal(kBranch, kShop), expected);
}

TEST_F(LocalShiftStoreTest, EmptyIdsReadNothingWithoutAQuery) {
  store().openLocal(kBranch, QString(), 100, kShop);
  db().resetStatementCount();
  EXPECT_FALSE(store().currentLocal(QString(), kShop).has_value());
  EXPECT_FALSE(store().currentLocal(kBranch, QString()).has_value());
  EXPECT_EQ(db().statementCount(), 0);
}

TEST_F(LocalShiftStoreTest, ServerIdIsStampedIntoTheRecordAndOutlivesTheClose) {
  const qint64 metaBefore = count("sync_meta");
  store().recordServerShiftId(kBranch, QStringLiteral("shf_1"), kShop);  // no record: nothing happens
  EXPECT_EQ(count("sync_meta"), metaBefore);

  const LocalShift opened = store().openLocal(kBranch, QStringLiteral("usr_1"), 700, kShop);
  store().recordServerShiftId(kBranch, QStringLiteral("shf_1"), kShop);
  store().recordServerShiftId(kBranch, QStringLiteral("shf_2"), kShop);  // the last one wins
  LocalShift expected = opened;
  expected.serverShiftId = QStringLiteral("shf_2");
  EXPECT_EQ(store().currentLocal(kBranch, kShop), expected);

  store().closeLocal(kBranch, 700, opened.localId, std::nullopt, std::nullopt, std::nullopt, kShop);
  EXPECT_FALSE(store().currentLocal(kBranch, kShop).has_value());
  EXPECT_EQ(store().serverShiftIdFor(opened.localId, kShop), QStringLiteral("shf_2"));
  EXPECT_EQ(store().localIdForServerShift(QStringLiteral("shf_2"), kShop), opened.localId);
  EXPECT_FALSE(store().localIdForServerShift(QStringLiteral("shf_1"), kShop).has_value());

  store().forgetServerShiftId(opened.localId, kShop);
  EXPECT_FALSE(store().serverShiftIdFor(opened.localId, kShop).has_value());
}

TEST_F(LocalShiftStoreTest, RememberedIdStampsOnlyTheShiftItBelongsTo) {
  const LocalShift first = store().openLocal(kBranch, QString(), 100, kShop);
  store().closeLocal(kBranch, 100, first.localId, std::nullopt, std::nullopt, std::nullopt, kShop);
  const LocalShift second = store().openLocal(kBranch, QString(), 200, kShop);

  store().rememberServerShiftId(kBranch, first.localId, QStringLiteral("shf_1"), kShop);
  EXPECT_EQ(store().currentLocal(kBranch, kShop), second);  // the newer shift keeps no foreign id
  EXPECT_EQ(store().serverShiftIdFor(first.localId, kShop), QStringLiteral("shf_1"));
  EXPECT_FALSE(store().serverShiftIdFor(second.localId, kShop).has_value());

  store().rememberServerShiftId(kBranch, second.localId, QStringLiteral("shf_2"), kShop);
  EXPECT_EQ(store().currentLocal(kBranch, kShop)->serverShiftId, QStringLiteral("shf_2"));

  // Another workspace sees none of it, also when its slug is a prefix of this one.
  EXPECT_FALSE(store().serverShiftIdFor(first.localId, QStringLiteral("sho")).has_value());
  EXPECT_FALSE(store().localIdForServerShift(QStringLiteral("shf_1"), QStringLiteral("sho")).has_value());
}

TEST_F(LocalShiftStoreTest, PendingGivesTheOldestFiftyOfTheWorkspace) {
  QList<qint64> shopIds;
  for (int i = 0; i < 60; ++i) {
    shopIds.append(insertOp(kShop, QStringLiteral("open"), SqlValue(1700000000 + i)));
    if (i % 10 == 0) insertOp(QStringLiteral("other"), QStringLiteral("open"), SqlValue(1));
  }
  const QList<ShiftOp> ops = store().pending(kShop);
  ASSERT_EQ(ops.size(), 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ops[i].id, shopIds[i]);
  EXPECT_EQ(store().pending(QStringLiteral("other")).size(), 6);
  EXPECT_TRUE(store().pending(QStringLiteral("none")).isEmpty());
}

TEST_F(LocalShiftStoreTest, PendingReadsKindTimesAndTheShiftsLocalId) {
  struct Case {
    const char *kind;
    SqlValue createdAt;
    ShiftOpKind expectedKind;
    qint64 expectedSeconds;
  };
  const Case cases[] = {
      {"close", SqlValue("2025-01-01T00:00:00.000Z"), ShiftOpKind::close, 1735689600},
      {"open", SqlValue("2025-01-01T06:00:00+06:00"), ShiftOpKind::open, 1735689600},
      {"reopen", SqlValue("2025-01-01T00:00:01.999Z"), ShiftOpKind::open, 1735689601},
      {"CLOSE", SqlValue(""), ShiftOpKind::open, 0},
      {"open", SqlValue("yesterday"), ShiftOpKind::open, 0},
      {"open", SqlValue(QByteArray("\x01")), ShiftOpKind::open, 0},
  };
  for (const Case &c : cases) insertOp(kShop, QString::fromUtf8(c.kind), c.createdAt, QString::fromUtf8(c.kind));
  const QList<ShiftOp> ops = store().pending(kShop);
  ASSERT_EQ(ops.size(), qsizetype(std::size(cases)));
  for (qsizetype i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ops[i].kind, cases[i].expectedKind);
    EXPECT_EQ(ops[i].createdAt, cases[i].expectedSeconds);
    EXPECT_EQ(ops[i].localId, QString::fromUtf8(cases[i].kind));
    EXPECT_EQ(ops[i].branchId, kBranch);
  }

  // The TEXT column turns numbers into text, which is no date-time; a value that kept its number reads as
  // epoch seconds.
  EXPECT_EQ(shiftOpEpochSec(SqlValue(1700000000)), 1700000000);
  EXPECT_EQ(shiftOpEpochSec(SqlValue(1700000000.9)), 1700000000);
  EXPECT_EQ(shiftOpEpochSec(SqlValue()), 0);

  // A row written by the store itself reads back whole.
  db().exec(QStringLiteral("DELETE FROM shift_ops"));
  clock_.setNow(QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0, 500), QTimeZone::utc()));
  store().closeLocal(kBranch, 4200, QStringLiteral("loc-9"), QStringLiteral("h"), std::nullopt,
                     QStringLiteral("why"), kShop);
  const QList<ShiftOp> written = store().pending(kShop);
  ASSERT_EQ(written.size(), 1);
  ShiftOp expected;
  expected.id = written[0].id;
  expected.branchId = kBranch;
  expected.kind = ShiftOpKind::close;
  expected.closingCountedMinor = 4200;
  expected.managerPinHash = QStringLiteral("h");
  expected.reason = QStringLiteral("why");
  expected.createdAt = 1740823200;
  expected.localId = QStringLiteral("loc-9");
  EXPECT_EQ(written[0], expected);
}

TEST_F(LocalShiftStoreTest, MarkRetryCountsAndRemoveOpDeletes) {
  const qint64 first = insertOp(kShop, QStringLiteral("open"), SqlValue(1));
  const qint64 second = insertOp(kShop, QStringLiteral("close"), SqlValue(2));
  store().markRetry(first, QStringLiteral("offline"));
  store().markRetry(first, QStringLiteral("permanent:x"));
  EXPECT_EQ(opRow(first)["attempt_count"], SqlValue(2));
  EXPECT_EQ(opRow(first)["last_error"], SqlValue("permanent:x"));
  EXPECT_EQ(opRow(second)["attempt_count"], SqlValue(0));

  store().removeOp(first);
  ASSERT_EQ(store().pending(kShop).size(), 1);
  EXPECT_EQ(store().pending(kShop)[0].id, second);
}

TEST(LocalShiftStoreProvider, FailsWithoutAnOpenDatabase) {
  QTemporaryDir dir;
  test::FakeClock clock;
  // A database that cannot be opened: its folder would have to be made inside a plain file.
  QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProviderContainer failed(
      {overrideWithValue(appDatabasePathProvider, dir.filePath(QStringLiteral("not-a-folder/pos.sqlite3"))),
       overrideWithValue(clockProvider, static_cast<Clock *>(&clock))});
  EXPECT_THROW(test::awaitTask(failed.future(appDatabaseProvider)), std::exception);
  try {
    failed.read(localShiftStoreProvider);
    ADD_FAILURE() << "a store without a database";
  } catch (const ProviderException &error) {
    try {
      std::rethrow_exception(error.original());
    } catch (const StateError &original) {
      EXPECT_EQ(original.message(), QStringLiteral("LocalShiftStore read before DB ready"));
    } catch (...) {
      ADD_FAILURE() << "another failure: " << error.what();
    }
  }

  ProviderContainer ready({overrideWithValue(appDatabasePathProvider, dir.filePath(QStringLiteral("pos.sqlite3"))),
                           overrideWithValue(clockProvider, static_cast<Clock *>(&clock))});
  const std::shared_ptr<AppDatabase> database = test::awaitTask(ready.future(appDatabaseProvider));
  const std::shared_ptr<LocalShiftStore> store = ready.read(localShiftStoreProvider);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->database(), database);
  clock.setNowMicros(1700000000LL * 1000 * 1000);
  EXPECT_EQ(store->openLocal(kBranch, QString(), 1, kShop).openedAt, 1700000000);  // the container's clock
}

}  // namespace tavro::local_shift_store_test
