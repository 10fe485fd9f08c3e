#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTime>
#include <QTimeZone>
#include <chrono>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"

namespace tavro::provisional_sale_number_test {

bool isMintedShape(const QString &token) {
  if (token.size() != kTillTokenLength) return false;
  const QString alphabet = QString::fromLatin1(kTillTokenAlphabet);
  for (const QChar c : token) {
    if (!alphabet.contains(c)) return false;
  }
  return true;
}

// --- formatting --------------------------------------------------------------------------------------------

struct SaleNoCase {
  const char *branchId;
  QDate date;
  qint64 seq;
  const char *token;
  const char *expected;
};

TEST(ProvisionalSaleNoFormat, BuildsBranchTillFiscalYearAndSequence) {
  const SaleNoCase cases[] = {
      {"7f3c2a91-08be-4c1e", QDate(2026, 5, 20), 42, "K7PX2M", "7F3C2A91-K7PX2M-FY2526-00042"},
      // Branch: only ASCII letters and digits, upper-cased, cut to eight; nothing left gives BR.
      {"main_branch_07", QDate(2026, 5, 20), 1, "K7PX2M", "MAINBRAN-K7PX2M-FY2526-00001"},
      {"-_/.", QDate(2026, 5, 20), 1, "K7PX2M", "BR-K7PX2M-FY2526-00001"},
      {"BR", QDate(2026, 5, 20), 1, "K7PX2M", "BR-K7PX2M-FY2526-00001"},
      {"", QDate(2026, 5, 20), 1, "K7PX2M", "BR-K7PX2M-FY2526-00001"},
      {"শাখা-a1", QDate(2026, 5, 20), 1, "K7PX2M", "A1-K7PX2M-FY2526-00001"},
      // The fiscal year runs July to June.
      {"b1", QDate(2026, 6, 30), 7, "K7PX2M", "B1-K7PX2M-FY2526-00007"},
      {"b1", QDate(2026, 7, 1), 7, "K7PX2M", "B1-K7PX2M-FY2627-00007"},
      {"b1", QDate(2000, 3, 15), 7, "K7PX2M", "B1-K7PX2M-FY9900-00007"},
      {"b1", QDate(2005, 8, 15), 7, "K7PX2M", "B1-K7PX2M-FY506-00007"},
      {"b1", QDate(2099, 12, 31), 7, "K7PX2M", "B1-K7PX2M-FY9900-00007"},
      // A longer sequence is written in full.
      {"b1", QDate(2026, 5, 20), 123456, "K7PX2M", "B1-K7PX2M-FY2526-123456"},
      // The token is normalised on the way.
      {"b1", QDate(2026, 5, 20), 6, "ab-12", "B1-AB12-FY2526-00006"},
      {"b1", QDate(2026, 5, 20), 6, "ABCDEFGH", "B1-ABCDEF-FY2526-00006"},
  };
  for (const SaleNoCase &c : cases) {
    const QDateTime at(c.date, QTime(10, 30));
    EXPECT_EQ(nextSaleNo(QString::fromUtf8(c.branchId), at, c.seq, QString::fromUtf8(c.token)),
              QString::fromUtf8(c.expected))
        << c.branchId << " " << c.date.toString(Qt::ISODate).toStdString();
  }
}

TEST(ProvisionalSaleNoFormat, UsesTheCalendarDateOfTheGivenTimeAsItStands) {
  // 23:30 on 30 June at UTC+6 is 17:30 UTC of the same day; the caller's own date decides, not UTC's.
  const QDateTime dhakaLate(QDate(2026, 6, 30), QTime(23, 30), QTimeZone(6 * 3600));
  EXPECT_EQ(nextSaleNo(QStringLiteral("b1"), dhakaLate, 1, QStringLiteral("K7PX2M")), "B1-K7PX2M-FY2526-00001");
  const QDateTime dhakaEarly(QDate(2026, 7, 1), QTime(0, 30), QTimeZone(6 * 3600));
  EXPECT_EQ(nextSaleNo(QStringLiteral("b1"), dhakaEarly, 1, QStringLiteral("K7PX2M")), "B1-K7PX2M-FY2627-00001");
}

TEST(ProvisionalSaleNoFormat, AnEmptyTokenIsReplacedByAMintedOne) {
  const QString saleNo = nextSaleNo(QStringLiteral("b1"), QDateTime(QDate(2026, 5, 20), QTime(9, 0)), 3, QString());
  const QStringList parts = saleNo.split(QLatin1Char('-'));
  ASSERT_EQ(parts.size(), 4) << saleNo.toStdString();
  EXPECT_TRUE(isMintedShape(parts[1])) << saleNo.toStdString();
  EXPECT_EQ(parts[2], "FY2526");
  EXPECT_EQ(parts[3], "00003");
}

TEST(ProvisionalSaleNoFormat, PrintedFormAddsTheCaseSensitivePrefixOnce) {
  EXPECT_EQ(provisionalPrintedSaleNo(QStringLiteral("PROV-A1")), "PROV-A1");
  EXPECT_EQ(provisionalPrintedSaleNo(QStringLiteral("A1")), "PROV-A1");
  EXPECT_EQ(provisionalPrintedSaleNo(QStringLiteral("prov-A1")), "PROV-prov-A1");
  EXPECT_EQ(provisionalPrintedSaleNo(QStringLiteral("7F3C2A91-K7PX2M-FY2526-00042")),
            "PROV-7F3C2A91-K7PX2M-FY2526-00042");
}

// --- till tokens -------------------------------------------------------------------------------------------

TEST(ProvisionalSaleNoTillToken, NormalisingKeepsAsciiLettersAndDigitsUpperCasedAndCutToSix) {
  EXPECT_EQ(normaliseTillToken(QStringLiteral("ab-12")), "AB12");
  EXPECT_EQ(normaliseTillToken(QStringLiteral("ABCDEFGH")), "ABCDEF");
  EXPECT_EQ(normaliseTillToken(QStringLiteral(" k7 px2m ")), "K7PX2M");
  // Bengali digits are not ASCII digits; an accented letter is not an ASCII letter.
  EXPECT_EQ(normaliseTillToken(QStringLiteral("১২é9z")), "9Z");
  // Characters outside the minting alphabet still pass: a stored token is kept, not re-drawn.
  EXPECT_EQ(normaliseTillToken(QStringLiteral("io01")), "IO01");
  for (const QString &nothingLeft : {QString(), QStringLiteral("--"), QStringLiteral("১২৩")}) {
    EXPECT_TRUE(isMintedShape(normaliseTillToken(nothingLeft))) << nothingLeft.toStdString();
  }
}

TEST(ProvisionalSaleNoTillToken, MintedTokensDrawEveryAlphabetCharacterAndNothingElse) {
  QSet<QString> tokens;
  QSet<QChar> seen;
  for (int i = 0; i < 300; ++i) {
    const QString token = mintTillToken();
    ASSERT_TRUE(isMintedShape(token)) << token.toStdString();
    tokens.insert(token);
    for (const QChar c : token) seen.insert(c);
  }
  // 32^6 tokens: a repeat among 300 draws would mean the source is not random.
  EXPECT_EQ(tokens.size(), 300);
  // 1,800 uniform draws over 32 characters leave one out with a chance of about 10^-23.
  EXPECT_EQ(seen.size(), 32);
}

// --- the counter -------------------------------------------------------------------------------------------

class SaleNoCounterTest : public ::testing::Test {
 protected:
  SaleNoCounterTest() : path_(QDir(dir_.path()).filePath(QStringLiteral("pos.sqlite3"))) { open(); }

  void open() { database_ = AppDatabase::openNow(path_, clock_); }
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
    db().exec(
        QStringLiteral("CREATE TABLE sale_no_test_writes(n INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL);"
                       "CREATE TRIGGER sale_no_test_log AFTER INSERT ON sync_meta BEGIN"
                       " INSERT INTO sale_no_test_writes(key) VALUES (NEW.key); END;"));
  }
  QStringList writtenKeys() {
    QStringList keys;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT key FROM sale_no_test_writes ORDER BY n")))
      keys.append(row.at(0).asText());
    db().execute(QStringLiteral("DELETE FROM sale_no_test_writes"));
    return keys;
  }

  QTemporaryDir dir_;
  QString path_;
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
    db().execute(QStringLiteral("DELETE FROM sync_meta"));
    if (c.seq) store(kSaleNoSeqKey, *c.seq);
    store(kSaleNoTillTokenKey, QStringLiteral("K7PX2M"));
    EXPECT_EQ(counter().peek(), 0) << c.label;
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
  EXPECT_EQ(draw.seq, 10);
  EXPECT_TRUE(isMintedShape(draw.tillToken));
  EXPECT_EQ(stored(kSaleNoTillTokenKey), draw.tillToken);
}

TEST_F(SaleNoCounterTest, AFailedWriteRollsBothRowsBackAndReachesTheCaller) {
  store(kSaleNoSeqKey, QStringLiteral("5"));
  store(kSaleNoTillTokenKey, QStringLiteral("ab-12"));
  // The token row refuses writes, after the sequence row has been written inside the same transaction.
  db().exec(
      QStringLiteral("CREATE TRIGGER sale_no_test_refuse BEFORE INSERT ON sync_meta WHEN NEW.key = 'sale_no_till_token'"
                     " BEGIN SELECT RAISE(ABORT, 'token row refused'); END;"));
  EXPECT_THROW(counter().next(), SqliteError);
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
    co_await QCoro::sleepFor(std::chrono::hours(1));
    co_return std::shared_ptr<AppDatabase>();
  })});
  expectSaleNoCounterNotReady(loading);
}

TEST(SaleNoCounterProvider, DrawsFromTheDatabaseItOpened) {
  QTemporaryDir dir;
  test::FakeClock clock;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("pos.sqlite3"));
  ProviderContainer container(
      {overrideWithValue(appDatabasePathProvider, path), overrideWithValue(clockProvider, &clock)});
  (void)test::awaitTask(container.future(appDatabaseProvider));
  const std::shared_ptr<SaleNoCounter> counter = container.read(saleNoCounterProvider);
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->next().seq, 1);
  // The draw landed in the file the provider opened.
  const std::shared_ptr<AppDatabase> reopened = AppDatabase::openNow(path, clock);
  EXPECT_EQ(SaleNoCounter(reopened).peek(), 1);
}

TEST(SaleNoCounterProvider, ThrowsWhenTheDatabaseFailedToOpen) {
  ProviderContainer failed({overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
    throw SqliteError(14, QStringLiteral("unable to open database file"));
    co_return std::shared_ptr<AppDatabase>();
  })});
  EXPECT_THROW((void)test::awaitTask(failed.future(appDatabaseProvider)), SqliteError);
  expectSaleNoCounterNotReady(failed);
}

}  // namespace tavro::provisional_sale_number_test
