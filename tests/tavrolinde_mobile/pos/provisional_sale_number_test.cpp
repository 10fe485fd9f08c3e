#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>
#include <QTimeZone>
#include <optional>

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

}  // namespace tavro::provisional_sale_number_test
