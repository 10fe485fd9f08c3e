/*
 * Exercises the counter that pairs a rising sequence with a till token, both kept as rows of
 * sync_meta in a real database file. The fixture builds a new SaleNoCounter for each call, so what
 * a test sees has gone through the rows and not through an object's memory. Tests plant rows with
 * store(), draw with next() and read back with stored(). The provider tests swap in a database
 * that is still opening, opened or failed, and check what reading the counter gives.
 */
#include "tavrolinde_mobile/src/db/sale_no_counter.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"

namespace tavro::sale_no_counter_test {

// Six characters of the till token alphabet, as a freshly minted token is.
bool isMintedShape(const QString &token) {
  if (token.size() != kTillTokenLength) return false;
  const QString alphabet = QString::fromLatin1(kTillTokenAlphabet);
  for (const QChar c : token) {
    if (!alphabet.contains(c)) return false;
  }
  return true;
}

// --- the counter -------------------------------------------------------------------------------------------

class SaleNoCounterTest : public ::testing::Test {
 protected:
  SaleNoCounterTest() { open(); }

  void open() { database_ = dir_.open(clock_); }
  void reopen() {
    database_->close();
    open();
  }
  SqliteDatabase &db() { return database_->connection(); }
  SaleNoCounter counter() { return SaleNoCounter(database_); }

  void store(const char *key, const QString &value) {
    db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES(?, ?)"), key, value);
  }
  std::optional<QString> stored(const char *key) {
    const auto row = db().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), key);
    if (!row) return std::nullopt;
    return row->at(0).asText();
  }

  // Records every key written to sync_meta from now on, in order.
  void recordWrites() {
    // The trigger sees inserts, replacing ones included, but not a plain UPDATE. The table is
    // created without IF NOT EXISTS, so a test can call this once per file.
    db().exec(
        QStringLiteral("CREATE TABLE sale_no_test_writes(n INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL);"
                       "CREATE TRIGGER sale_no_test_log AFTER INSERT ON sync_meta BEGIN"
                       " INSERT INTO sale_no_test_writes(key) VALUES (NEW.key); END;"));
  }
  QStringList writtenKeys() {
    QStringList keys;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT key FROM sale_no_test_writes ORDER BY n")))
      keys.append(row.at(0).asText());
    // Emptying the log makes each call return just the keys written since the one before.
    db().execute(QStringLiteral("DELETE FROM sale_no_test_writes"));
    return keys;
  }

  // Members are destroyed in reverse order, so database_ gives up its hold before clock_ and dir_
  // go away.
  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

TEST_F(SaleNoCounterTest, FirstDrawStartsAtOneWithANewTokenAndLaterDrawsKeepIt) {
  recordWrites();
  EXPECT_EQ(counter().peek(), 0);
  EXPECT_FALSE(counter().peekTillToken());

  const SaleNoDraw first = counter().next();
  EXPECT_EQ(first.seq, 1);
  EXPECT_TRUE(isMintedShape(first.tillToken)) << first.tillToken.toStdString();
  EXPECT_EQ(writtenKeys(), (QStringList{"sale_no_seq", "sale_no_till_token"}));
  EXPECT_EQ(stored(kSaleNoSeqKey), "1");
  EXPECT_EQ(stored(kSaleNoTillTokenKey), first.tillToken);

  const SaleNoDraw second = counter().next();
  EXPECT_EQ(second, (SaleNoDraw{2, first.tillToken}));
  // The token is already stored in its normal form, so this draw writes the sequence row alone.
  EXPECT_EQ(writtenKeys(), QStringList{"sale_no_seq"});
  EXPECT_EQ(counter().peek(), 2);
  EXPECT_EQ(counter().peekTillToken(), first.tillToken);
}

TEST_F(SaleNoCounterTest, SequenceAndTokenSurviveAReopen) {
  const SaleNoDraw first = counter().next();
  (void)counter().next();
  reopen();
  EXPECT_EQ(counter().peek(), 2);
  EXPECT_EQ(counter().next(), (SaleNoDraw{3, first.tillToken}));
}

TEST_F(SaleNoCounterTest, AStoredTokenThatNeedsNormalisingIsWrittenBackNormalised) {
  struct Case {
    const char *token;
    const char *expected;
  };
  for (const Case &c : {Case{"ab-12", "AB12"}, Case{"ABCDEFGH", "ABCDEF"}}) {
    store(kSaleNoSeqKey, QStringLiteral("5"));
    store(kSaleNoTillTokenKey, QString::fromLatin1(c.token));
    // Normalising upper-cases and drops the dash without padding, so ab-12 becomes the four
    // characters AB12, and it cuts ABCDEFGH to its first six. The sequence still moves from 5 to
    // 6, because a repairable token is kept rather than replaced.
    EXPECT_EQ(counter().next(), (SaleNoDraw{6, QString::fromLatin1(c.expected)})) << c.token;
    EXPECT_EQ(stored(kSaleNoTillTokenKey), QString::fromLatin1(c.expected));
    EXPECT_EQ(stored(kSaleNoSeqKey), "6");
  }
}

TEST_F(SaleNoCounterTest, ARestartedSequenceAlwaysComesWithANewToken) {
  struct Case {
    const char *label;
    std::optional<QString> seq;
  };
  const Case cases[] = {
      {"unreadable sequence", QStringLiteral("x")},   {"sequence with a fraction", QStringLiteral("5.0")},
      {"sequence with spaces", QStringLiteral(" 5")}, {"lost sequence", std::nullopt},
      {"sequence at zero", QStringLiteral("0")},
  };
  for (const Case &c : cases) {
    // Without this the lost sequence case would find the row left by the draw before it.
    db().execute(QStringLiteral("DELETE FROM sync_meta"));
    if (c.seq) store(kSaleNoSeqKey, *c.seq);
    store(kSaleNoTillTokenKey, QStringLiteral("K7PX2M"));
    EXPECT_EQ(counter().peek(), 0) << c.label;
    // Each of these sequences reads as 0, so numbering begins again at 1. Under the old token the
    // pair of 1 and K7PX2M could be drawn a second time, which is why a new token has to come with
    // the restart.
    const SaleNoDraw draw = counter().next();
    EXPECT_EQ(draw.seq, 1) << c.label;
    EXPECT_TRUE(isMintedShape(draw.tillToken)) << c.label;
    EXPECT_NE(draw.tillToken, "K7PX2M") << c.label;
    EXPECT_EQ(stored(kSaleNoTillTokenKey), draw.tillToken) << c.label;
  }
}

TEST_F(SaleNoCounterTest, AnEmptyStoredTokenCountsAsNoneAndIsReplaced) {
  store(kSaleNoSeqKey, QStringLiteral("9"));
  store(kSaleNoTillTokenKey, QString());
  EXPECT_FALSE(counter().peekTillToken());
  const SaleNoDraw draw = counter().next();
  // Losing the token does not restart the sequence: 9 goes on to 10 under a new token.
  EXPECT_EQ(draw.seq, 10);
  EXPECT_TRUE(isMintedShape(draw.tillToken));
  EXPECT_EQ(stored(kSaleNoTillTokenKey), draw.tillToken);
}

TEST_F(SaleNoCounterTest, AFailedWriteRollsBothRowsBackAndReachesTheCaller) {
  store(kSaleNoSeqKey, QStringLiteral("5"));
  // The token has to be one that needs normalising. With AB12 stored, next() would write the
  // sequence row only and the trigger below would never fire.
  store(kSaleNoTillTokenKey, QStringLiteral("ab-12"));
  // The token row refuses writes, after the sequence row has been written inside the same transaction.
  db().exec(
      QStringLiteral("CREATE TRIGGER sale_no_test_refuse BEFORE INSERT ON sync_meta WHEN NEW.key = 'sale_no_till_token'"
                     " BEGIN SELECT RAISE(ABORT, 'token row refused'); END;"));
  EXPECT_THROW(counter().next(), SqliteError);
  // RAISE(ABORT) undoes the failing statement but leaves the transaction open, so the sequence row
  // returns to 5 only if next() rolls back.
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(stored(kSaleNoSeqKey), "5");
  EXPECT_EQ(stored(kSaleNoTillTokenKey), "ab-12");
}

// --- provider ----------------------------------------------------------------------------------------------

void expectSaleNoCounterNotReady(ProviderContainer &container) {
  try {
    (void)container.read(saleNoCounterProvider);
    ADD_FAILURE() << "a counter was built without a database";
  } catch (const ProviderException &error) {
    try {
      // The container wraps what a provider throws, so the StateError has to be rethrown from the
      // wrapper before its message can be checked.
      std::rethrow_exception(error.original());
    } catch (const StateError &original) {
      EXPECT_EQ(original.message(), "SaleNoCounter read before DB ready");
    } catch (...) {
      ADD_FAILURE() << "another error than the state error";
    }
  }
}

TEST(SaleNoCounterProvider, ThrowsWhileTheDatabaseIsStillOpening) {
  ProviderContainer loading({overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
    // The hour keeps the database in its loading state for as long as the test runs.
    co_await QCoro::sleepFor(std::chrono::hours(1));
    co_return std::shared_ptr<AppDatabase>();
  })});
  expectSaleNoCounterNotReady(loading);
}

TEST(SaleNoCounterProvider, DrawsFromTheDatabaseItOpened) {
  test::TempAppDatabase dir;
  test::FakeClock clock;
  const QString path = dir.file();
  ProviderContainer container(
      {overrideWithValue(appDatabasePathProvider, path), overrideWithValue(clockProvider, &clock)});
  (void)test::awaitTask(container.future(appDatabaseProvider));
  const std::shared_ptr<SaleNoCounter> counter = container.read(saleNoCounterProvider);
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->next().seq, 1);
  // The draw landed in the file the provider opened.
  const std::shared_ptr<AppDatabase> reopened = dir.open(clock);
  EXPECT_EQ(SaleNoCounter(reopened).peek(), 1);
}

TEST(SaleNoCounterProvider, ThrowsWhenTheDatabaseFailedToOpen) {
  ProviderContainer failed({overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
    // The co_return after the throw is never reached, but it makes the lambda a coroutine, so the
    // error arrives through the task instead of straight out of the call.
    throw SqliteError(14, QStringLiteral("unable to open database file"));
    co_return std::shared_ptr<AppDatabase>();
  })});
  // Awaiting first settles the failure; otherwise the read could meet the loading state and repeat
  // the earlier test. Both states give the same StateError.
  EXPECT_THROW((void)test::awaitTask(failed.future(appDatabaseProvider)), SqliteError);
  expectSaleNoCounterNotReady(failed);
}

}  // namespace tavro::sale_no_counter_test
