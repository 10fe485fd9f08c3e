/*
 * Compares the text that IcuFormat produces for doubles, decimal strings, scaled integers and
 * instants with literal expected strings. Most tests walk a table of cases and convert the result
 * to UTF-8 before comparing. The date-time cases run with the machine's zone moved away from
 * Dhaka, so that a dependence on it would show up as a wrong hour or date. That move changes
 * process-wide state, the TZ variable and ICU's own default zone, so a guard object must be alive
 * while the formatting runs and must put both back afterwards.
 */
#include "tavrolinde_shared/src/utils/icu_format.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavro {
namespace {

// UTF-8 std::string compares directly with the char literals in the tables and keeps Bengali
// digits readable in failure output.
std::string icuTestUtf8(const QString &text) { return text.toStdString(); }

QString icuTestText(const char *utf8) { return QString::fromUtf8(utf8); }

// The pattern alone fixes where separators fall, and the locale supplies the digit shapes, so
// bn_BD and en_BD with one pattern differ in digits but not in grouping.
TEST(IcuFormatNumber, PatternDecidesGroupingAndLocaleDecidesDigits) {
  struct Case {
    double value;
    const char *pattern;
    const char *locale;
    const char *expected;
  };
  // "#,##0" groups in threes, while "#,##,##0" keeps the last three digits together and then
  // groups in twos, so 1234567 becomes 12,34,567. The minus sign and separators stay ASCII even in
  // the bn_BD rows.
  const std::vector<Case> cases = {
      {1234567.5, "#,##0.00", "en_BD", "1,234,567.50"},
      {1234567.5, "#,##0.00", "bn_BD", "১,২৩৪,৫৬৭.৫০"},  // bn_BD would group Indian-style by itself
      {1234567.5, "#,##,##0.00", "en_IN", "12,34,567.50"},
      {1234567.0, "#,##,##0", "bn_BD", "১২,৩৪,৫৬৭"},
      {1234567.0, "#,##0", "en_IN", "1,234,567"},  // en_IN would group Indian-style by itself
      {-150.5, "#,##0.00", "bn_BD", "-১৫০.৫০"},
      {0.0, "#,##0", "bn_BD", "০"},
      {0.05, "#,##0.00", "en_BD", "0.05"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(icuTestUtf8(IcuFormat::number(c.value, icuTestText(c.pattern), icuTestText(c.locale),
                                            RoundingMode::halfAwayFromZero)),
              c.expected)
        << c.value << " " << c.pattern << " " << c.locale;
  }
}

TEST(IcuFormatNumber, RoundingModeIsTheOneAskedFor) {
  struct Case {
    // The input is text, so a row such as 0.125 or 1250.5 is an exact tie and no binary rounding
    // happens before the mode is applied.
    const char *decimal;
    const char *pattern;
    const char *halfAway;
    const char *halfEven;
    const char *truncate;
    const char *ceiling;
  };
  // Each row formats with one pattern and locale in every mode: the cached formatters must not be shared
  // across modes.
  const std::vector<Case> cases = {
      {"2.5", "#,##0", "3", "2", "2", "3"},
      {"-2.5", "#,##0", "-3", "-2", "-2", "-2"},
      {"3.5", "#,##0", "4", "4", "3", "4"},
      {"1250.5", "#,##0", "1,251", "1,250", "1,250", "1,251"},
      {"0.125", "0.00", "0.13", "0.12", "0.12", "0.13"},
      {"2.671", "0.00", "2.67", "2.67", "2.67", "2.68"},
      {"-2.679", "0.00", "-2.68", "-2.68", "-2.67", "-2.67"},
  };
  // This order must match the order of the expected array built in the loop, because the index m
  // picks from both.
  const RoundingMode modes[] = {RoundingMode::halfAwayFromZero, RoundingMode::halfEven, RoundingMode::truncate,
                                RoundingMode::ceiling};
  for (const Case &c : cases) {
    // For -2.5 this gives -3, -2, -2, -2: away from zero, to the even neighbour, toward zero, and
    // up toward positive infinity.
    const char *expected[] = {c.halfAway, c.halfEven, c.truncate, c.ceiling};
    for (int m = 0; m < 4; ++m) {
      const std::optional<QString> text =
          IcuFormat::decimal(icuTestText(c.decimal), icuTestText(c.pattern), QStringLiteral("en_BD"), modes[m]);
      // The assertion has to come before the dereference below, since a refused decimal holds no
      // text to compare.
      ASSERT_TRUE(text.has_value()) << c.decimal;
      EXPECT_EQ(icuTestUtf8(*text), expected[m]) << c.decimal << " in mode " << m;
    }
  }
  // The double and integer inputs take the mode too.
  EXPECT_EQ(IcuFormat::number(2.5, QStringLiteral("0"), QStringLiteral("en_BD"), RoundingMode::halfEven),
            QStringLiteral("2"));
  // 2.5 has an exact binary form, so it is a true tie as a double as well, and the two half modes
  // must disagree about it.
  EXPECT_EQ(IcuFormat::number(2.5, QStringLiteral("0"), QStringLiteral("en_BD"), RoundingMode::halfAwayFromZero),
            QStringLiteral("3"));
}

// A decimal string keeps all of its digits up to the point of rounding, which a conversion to
// double on the way would not do.
TEST(IcuFormatNumber, DecimalTextIsFormattedExactly) {
  // max / 100 has more digits than a double holds.
  const std::optional<QString> big = IcuFormat::decimal(QStringLiteral("92233720368547758.07"),
                                                        QStringLiteral("#,##0.00"), QStringLiteral("en_BD"),
                                                        RoundingMode::halfAwayFromZero);
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ(icuTestUtf8(*big), "92,233,720,368,547,758.07");
  // Doubles of this size are 16 apart, so the literal becomes 92233720368547760 before number() is
  // called. The two results must therefore differ, which shows that decimal() did not go through a
  // double.
  EXPECT_NE(IcuFormat::number(92233720368547758.07, QStringLiteral("#,##0.00"), QStringLiteral("en_BD"),
                              RoundingMode::halfAwayFromZero),
            *big);

  struct Case {
    const char *decimal;
    const char *expected;
  };
  // The text 1.005 is an exact tie at two decimals and rounds away to 1.01, whereas the double
  // 1.005 lies slightly below the tie. Exponents, a leading plus and a point with digits on just
  // one side are accepted.
  const std::vector<Case> cases = {
      {"1e3", "1,000.00"}, {".5", "0.50"}, {"5.", "5.00"}, {"+5", "5.00"}, {"-0.05", "-0.05"}, {"1.005", "1.01"},
  };
  for (const Case &c : cases) {
    const std::optional<QString> text = IcuFormat::decimal(icuTestText(c.decimal), QStringLiteral("#,##0.00"),
                                                           QStringLiteral("en_BD"), RoundingMode::halfAwayFromZero);
    ASSERT_TRUE(text.has_value()) << c.decimal;
    EXPECT_EQ(icuTestUtf8(*text), c.expected) << c.decimal;
  }
  // The whole text must be one plain ASCII number: surrounding spaces, grouping commas, Bengali
  // digits, hex, non-finite words and an exponent without digits all give nullopt instead of a
  // partial result.
  for (const char *bad : {"", "abc", " 5", "5 ", "1,000", "Infinity", "NaN", "১২", "0x10", "1e"}) {
    EXPECT_EQ(IcuFormat::decimal(icuTestText(bad), QStringLiteral("#,##0"), QStringLiteral("en_BD"),
                                 RoundingMode::halfAwayFromZero),
              std::nullopt)
        << bad;
  }
}

TEST(IcuFormatNumber, ScaledIntegersAreMovedExactlyAndKeepTheirOwnFormatter) {
  struct Case {
    qint64 value;
    // The number shown is value times ten to this power, so 125050 with -2 stands for 1250.50.
    int powerOfTen;
    const char *pattern;
    const char *locale;
    RoundingMode rounding;
    const char *expected;
  };
  // With no decimals in the pattern, 1250.50 is a tie: away from zero gives 1,251 and half-even
  // gives 1,250. The two limit rows need all 19 digits to survive, and min ends in .08 where max
  // ends in .07 because its magnitude is one larger. A positive power multiplies, so 15 with 1 is
  // 150.
  const std::vector<Case> cases = {
      {125050, -2, "#,##0.00", "en_BD", RoundingMode::halfAwayFromZero, "1,250.50"},
      {125050, -2, "#,##0", "en_BD", RoundingMode::halfAwayFromZero, "1,251"},
      {-125050, -2, "#,##0", "en_BD", RoundingMode::halfAwayFromZero, "-1,251"},
      {125050, -2, "#,##0", "en_BD", RoundingMode::halfEven, "1,250"},
      {-5, -2, "#,##0.00", "bn_BD", RoundingMode::halfAwayFromZero, "-০.০৫"},
      {std::numeric_limits<qint64>::max(), -2, "#,##0.00", "en_BD", RoundingMode::halfAwayFromZero, "92,233,720,368,547,758.07"},
      {std::numeric_limits<qint64>::min(), -2, "#,##0.00", "en_BD", RoundingMode::halfAwayFromZero, "-92,233,720,368,547,758.08"},
      {15, 1, "#,##0", "en_BD", RoundingMode::halfAwayFromZero, "150"},
      // The same pattern, locale and rounding with no scale: a formatter shared with the scaled one would
      // show 1,250.50 here.
      {125050, 0, "#,##0.00", "en_BD", RoundingMode::halfAwayFromZero, "125,050.00"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(icuTestUtf8(IcuFormat::scaled(c.value, c.powerOfTen, icuTestText(c.pattern), icuTestText(c.locale), c.rounding)),
              c.expected)
        << c.value << " e" << c.powerOfTen << " " << c.pattern;
  }
  // The plain integer overload uses a pattern, locale and mode that the scaled calls above have
  // already used, so a scale left behind in a reused formatter would show here as well.
  EXPECT_EQ(icuTestUtf8(IcuFormat::number(qint64(125050), QStringLiteral("#,##0.00"), QStringLiteral("en_BD"),
                                          RoundingMode::halfAwayFromZero)),
            "125,050.00");
}

// Integers take a path that keeps every digit, and a pattern that cannot be parsed is reported by
// an exception.
TEST(IcuFormatNumber, IntegersAreExactAndMalformedPatternsThrow) {
  // The smallest qint64 has no positive counterpart in the type, so code that negates first and
  // formats the magnitude would overflow on this value.
  EXPECT_EQ(icuTestUtf8(IcuFormat::number(std::numeric_limits<qint64>::min(), QStringLiteral("#,##0"),
                                          QStringLiteral("en_BD"), RoundingMode::halfAwayFromZero)),
            "-9,223,372,036,854,775,808");
  EXPECT_EQ(icuTestUtf8(IcuFormat::number(1250, QStringLiteral("#,##0"), QStringLiteral("bn_BD"),
                                          RoundingMode::halfAwayFromZero)),
            "১,২৫০");
  // A second decimal point makes the pattern malformed. The exception separates this from bad
  // number text, which decimal() answers with nullopt.
  EXPECT_THROW(IcuFormat::number(1.5, QStringLiteral("#,##0.00.00"), QStringLiteral("en_BD"),
                                 RoundingMode::halfAwayFromZero),
               std::invalid_argument);
  // The number is valid here, so the quote left open in the pattern is the sole reason for the
  // throw.
  EXPECT_THROW(IcuFormat::decimal(QStringLiteral("1"), QStringLiteral("0.0 'open"), QStringLiteral("en_BD"),
                                  RoundingMode::halfAwayFromZero),
               std::invalid_argument);
}

// Puts both the process zone and ICU's default zone somewhere far from Dhaka, and back afterwards.
class IcuFormatFarZone {
 public:
  // ICU's current default is cloned in the initialiser list, before the body replaces it. The C
  // library and ICU hold their zones separately, so changing one would leave the other on the
  // machine's real zone.
  explicit IcuFormatFarZone(const char *zone) : icuSaved_(icu::TimeZone::createDefault()) {
    const char *tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    // getenv returns a pointer into the environment that the qputenv below may invalidate, so the
    // text is copied first.
    if (hadTz_) savedTz_ = tz;
    qputenv("TZ", zone);
    // The C library needs tzset to pick up the new value of TZ.
    tzset();
    // adoptDefault takes ownership of the zone object, so nothing here deletes it.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
  }
  // Undoes the constructor's changes when the scope ends, including when an assertion returns from
  // the test early.
  ~IcuFormatFarZone() {
    if (hadTz_) {
      qputenv("TZ", savedTz_);
    } else {
      // A variable that did not exist must be removed again, because TZ set to an empty value is
      // not the same to the C library as TZ being absent.
      qunsetenv("TZ");
    }
    tzset();
    // release() hands the saved zone over to ICU. Passing get() would leave two owners and lead to
    // a double delete.
    icu::TimeZone::adoptDefault(icuSaved_.release());
  }

 private:
  std::unique_ptr<icu::TimeZone> icuSaved_;
  // Records whether TZ existed at all, which the saved bytes cannot tell on their own.
  bool hadTz_ = false;
  QByteArray savedTz_;
};

// The zone is given explicitly, so the instant stays the same whatever zone the guard has set for
// the machine.
QDateTime icuTestUtc(int y, int mo, int d, int h, int mi) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

// The output may depend on the instant, pattern, locale and named zone, but not on the zone of the
// process.
TEST(IcuFormatDateTime, ShowsTheInstantInTheNamedZoneWhateverTheMachineZone) {
  struct Case {
    QDateTime instant;
    const char *locale;
    const char *zone;
    const char *expected;
  };
  // 18:30 UTC is 00:30 the next day in Dhaka, so these rows check the date as well as the hour.
  // The 2009 instant separates the real zone from the fallback: Dhaka's history gives 07:00, and
  // the fixed UTC+6 gives 06:00.
  const std::vector<Case> cases = {
      {icuTestUtc(2024, 3, 5, 18, 30), "en_BD", "Asia/Dhaka", "2024-03-06 00:30"},
      {icuTestUtc(2024, 3, 5, 18, 30), "bn_BD", "Asia/Dhaka", "২০২৪-০৩-০৬ ০০:৩০"},
      {icuTestUtc(2024, 3, 5, 18, 30), "en_BD", "Asia/Dacca", "2024-03-06 00:30"},  // the old id is a link
      {icuTestUtc(2024, 3, 5, 18, 30), "en_BD", "UTC", "2024-03-05 18:30"},
      // Bangladesh kept daylight time in 2009: the zone's history applies, not a fixed offset.
      {icuTestUtc(2009, 7, 1, 0, 0), "en_BD", "Asia/Dhaka", "2009-07-01 07:00"},
      // An id ICU does not know falls back to UTC+6 rather than ICU's silent UTC.
      {icuTestUtc(2009, 7, 1, 0, 0), "en_BD", "Mars/Olympus", "2009-07-01 06:00"},
      {icuTestUtc(2009, 7, 1, 0, 0), "en_BD", "", "2009-07-01 06:00"},
      {icuTestUtc(2009, 7, 1, 0, 0), "en_BD", "asia/dhaka", "2009-07-01 06:00"},  // ids are case-sensitive
      {icuTestUtc(2009, 7, 1, 0, 0), "en_BD", "Etc/Unknown", "2009-07-01 06:00"},
  };
  // The two zones lie on opposite sides of UTC. If the machine's zone leaked in, 18:30 UTC on 5
  // March would read 08:30 on the 6th in the first and 10:30 on the 5th in the second.
  for (const char *machineZone : {"Pacific/Kiritimati", "America/Los_Angeles"}) {
    // Declared inside the loop, so one zone is undone before the next is set and the guard saves
    // the original settings both times.
    IcuFormatFarZone far(machineZone);
    for (const Case &c : cases) {
      EXPECT_EQ(icuTestUtf8(IcuFormat::dateTime(c.instant, QStringLiteral("yyyy-MM-dd HH:mm"),
                                                icuTestText(c.locale), icuTestText(c.zone))),
                c.expected)
          << c.zone << " " << c.locale << " on a machine in " << machineZone;
    }
    // The same instant held as machine-local time is the same instant.
    const QDateTime local = icuTestUtc(2024, 3, 5, 18, 30).toLocalTime();
    // The conversion to local time above ran under the guard, so the value carries a far zone's
    // wall clock. The hour after midnight is written 12 by the h pattern letter.
    EXPECT_EQ(icuTestUtf8(IcuFormat::dateTime(local, QStringLiteral("d MMM yyyy, h:mm a"), QStringLiteral("en_BD"),
                                              QStringLiteral("Asia/Dhaka"))),
              "6 Mar 2024, 12:30 AM");
  }
  // An invalid date-time yields empty text, not an exception or a made-up date.
  EXPECT_EQ(IcuFormat::dateTime(QDateTime(), QStringLiteral("yyyy"), QStringLiteral("en_BD"),
                                QStringLiteral("Asia/Dhaka")),
            QString());
}

// Any Bengali pattern with a day period writes the part of the day before the hour; text in quotes, 24-hour
// clocks and other locales are left as they are.
TEST(IcuFormatDateTime, BengaliDayPeriodsStandBeforeTheHour) {
  const QDateTime afternoon(QDate(2027, 1, 5), QTime(10, 45), Qt::UTC);  // 16:45 in Dhaka
  const QString dhaka = QStringLiteral("Asia/Dhaka");
  // The first three rows show that the word lands before the hour whether the pattern puts it
  // after or already in front. The quoted 'am' is literal text and stays behind the hour, and hh
  // still pads the hour to ০৪.
  const struct {
    const char *pattern;
    const char *locale;
    const char *expected;
  } cases[] = {
      {"d MMM, h:mm a", "bn_BD", "৫ জানু, বিকেল ৪:৪৫"},
      {"h:mm a", "bn", "বিকেল ৪:৪৫"},
      {"a h:mm", "bn", "বিকেল ৪:৪৫"},
      {"hh:mm:ss a", "bn", "বিকেল ০৪:৪৫:০০"},
      {"h:mm 'am' a", "bn", "বিকেল ৪:৪৫ am"},
      {"HH:mm", "bn", "১৬:৪৫"},
      {"d MMM, h:mm a", "en_US", "5 Jan, 4:45 PM"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(icuTestUtf8(IcuFormat::dateTime(afternoon, QString::fromUtf8(c.pattern), QString::fromUtf8(c.locale), dhaka)), c.expected)
        << c.pattern << " " << c.locale;
  }
  // The word follows the hour in the zone shown, not UTC's.
  EXPECT_EQ(icuTestUtf8(IcuFormat::dateTime(afternoon, QStringLiteral("h:mm a"), QStringLiteral("bn"), QStringLiteral("UTC"))), "সকাল ১০:৪৫");
  // The argument is an hour on the 24-hour clock: 16 gives the same word as the 16:45 rows above,
  // and 3 gives the word for night.
  EXPECT_EQ(IcuFormat::bengaliDayPeriod(16), QStringLiteral("বিকেল"));
  EXPECT_EQ(IcuFormat::bengaliDayPeriod(3), QStringLiteral("রাত"));
}

// Lets a caller tell a real id from one that dateTime would show at UTC+6 without complaint. An
// old link name counts as known, while Etc/Unknown, ICU's own name for a zone it cannot identify,
// does not.
TEST(IcuFormatDateTime, KnowsWhichZonesExist) {
  EXPECT_TRUE(IcuFormat::isKnownZone(QStringLiteral("Asia/Dhaka")));
  EXPECT_TRUE(IcuFormat::isKnownZone(QStringLiteral("Asia/Dacca")));
  EXPECT_TRUE(IcuFormat::isKnownZone(QStringLiteral("UTC")));
  EXPECT_FALSE(IcuFormat::isKnownZone(QStringLiteral("Mars/Olympus")));
  EXPECT_FALSE(IcuFormat::isKnownZone(QStringLiteral("Etc/Unknown")));
  EXPECT_FALSE(IcuFormat::isKnownZone(QString()));
}

}  // namespace
}  // namespace tavro
