#include "tavrolinde_mobile/src/util/datetime.h"

#include "tests/support/fake_clock.h"
#include "tests/support/far_time_zone.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

// Every expectation here is written in UTC or Dhaka terms, never in the machine's zone: the suites are run
// again under TZ=UTC, TZ=America/New_York and TZ=Asia/Tokyo and must hold in each.
namespace tavro::datetime_test {

QDateTime utcAt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

std::string u8(const QString &text) { return text.toStdString(); }

TEST(BusinessTimeDayKey, IsTheUtcPlusSixCalendarDayOfTheInstant) {
  struct Case {
    QDateTime instant;
    const char *key;
  };
  const std::vector<Case> cases = {
      {utcAt(2026, 3, 10, 18, 0, 0), "2026-03-11"},          // Dhaka midnight: the next day begins
      {utcAt(2026, 3, 10, 17, 59, 59, 999), "2026-03-10"},   // the last millisecond of the Dhaka day
      {utcAt(2026, 3, 10, 0, 0, 0), "2026-03-10"},
      {utcAt(2026, 12, 31, 18, 0, 0), "2027-01-01"},         // year turns in Dhaka first
      {utcAt(2024, 2, 28, 18, 30, 0), "2024-02-29"},         // leap day
      {utcAt(1969, 12, 31, 18, 0, 0), "1970-01-01"},         // before the epoch the day still floors
      {utcAt(1969, 12, 31, 17, 59, 59), "1969-12-31"},
      {utcAt(99, 5, 6, 1, 0, 0), "0099-05-06"},               // year padded to four digits
      {utcAt(2100, 1, 1, 0, 0, 0), "2100-01-01"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(u8(dhakaExpiryDayKey(c.instant)), c.key) << u8(c.instant.toString(Qt::ISODateWithMs));
    // The same instant held as machine-local time or at another offset keys the same day.
    EXPECT_EQ(u8(dhakaExpiryDayKey(c.instant.toLocalTime())), c.key);
    EXPECT_EQ(u8(dhakaExpiryDayKey(c.instant.toOffsetFromUtc(-5 * 3600))), c.key);
    EXPECT_EQ(u8(dayKeyOf(dhakaCalendarDay(c.instant))), c.key);
  }
  EXPECT_THROW(dhakaExpiryDayKey(QDateTime()), std::invalid_argument);
}

TEST(BusinessTimeDayKey, TodayComesFromTheInjectedClock) {
  test::FakeClock clock;
  clock.setNow(utcAt(2026, 3, 10, 17, 59, 59));
  EXPECT_EQ(u8(dhakaTodayKey(clock)), "2026-03-10");
  clock.setNow(utcAt(2026, 3, 10, 18, 0, 0));
  EXPECT_EQ(u8(dhakaTodayKey(clock)), "2026-03-11");
  // The system clock's answer is one of the two Dhaka days around the UTC day, in key form.
  const QString today = dhakaTodayKey();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  EXPECT_TRUE(today == dhakaExpiryDayKey(now) || today == dhakaExpiryDayKey(now.addSecs(-5))) << u8(today);
}

TEST(BusinessTimeFormat, ShowsTheDhakaDateInEnglishOrBengali) {
  const QLocale bengali(QLocale::Bengali, QLocale::Bangladesh);
  const QLocale bengaliNoCountry(QLocale::Bengali);
  const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  const QLocale french(QLocale::French, QLocale::France);
  struct Case {
    QDateTime instant;
    DhakaDateOptions options;
    const char *expected;
  };
  const std::vector<Case> cases = {
      {utcAt(2026, 12, 14, 9, 5), {}, "Dec 14, 2026"},
      {utcAt(2026, 12, 14, 9, 5), {english, std::nullopt}, "Dec 14, 2026"},  // every non-Bengali: en_US
      {utcAt(2026, 12, 14, 9, 5), {french, std::nullopt}, "Dec 14, 2026"},
      {utcAt(2026, 12, 14, 17, 59, 59), {}, "Dec 14, 2026"},
      {utcAt(2026, 12, 14, 18, 0, 0), {}, "Dec 15, 2026"},  // already the 15th in Dhaka
      {utcAt(2026, 12, 14, 9, 5), {bengali, std::nullopt}, "১৪ ডিসে, ২০২৬"},
      {utcAt(2026, 12, 14, 9, 5), {bengaliNoCountry, std::nullopt}, "১৪ ডিসে, ২০২৬"},
      {utcAt(2026, 3, 5, 9, 5), {bengali, std::nullopt}, "৫ মার্চ, ২০২৬"},
      // A skeleton is localized; anything else is a literal pattern.
      {utcAt(2026, 12, 14, 9, 5), {std::nullopt, QStringLiteral("MMMd")}, "Dec 14"},
      {utcAt(2026, 12, 14, 9, 5), {std::nullopt, QStringLiteral("yMd")}, "12/14/2026"},
      {utcAt(2026, 12, 14, 9, 5), {std::nullopt, QStringLiteral("dd/MM/yyyy")}, "14/12/2026"},
      {utcAt(2026, 12, 14, 9, 5), {bengali, QStringLiteral("dd/MM/yyyy")}, "১৪/১২/২০২৬"},
      // The wall clock is shown to the second: milliseconds are dropped, not rounded.
      {utcAt(2026, 12, 14, 9, 5, 7, 999), {std::nullopt, QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS")},
       "2026-12-14 15:05:07.000"},
      // The zone database, not only the fixed offset: Bangladesh kept UTC+7 in the second half of 2009.
      {utcAt(2009, 7, 1, 0, 0), {std::nullopt, QStringLiteral("yyyy-MM-dd HH:mm")}, "2009-07-01 07:00"},
      {utcAt(2010, 7, 1, 0, 0), {std::nullopt, QStringLiteral("yyyy-MM-dd HH:mm")}, "2010-07-01 06:00"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(u8(formatDhakaDate(c.instant, c.options)), c.expected)
        << u8(c.instant.toString(Qt::ISODateWithMs)) << " " << u8(c.options.pattern.value_or(QString()));
    EXPECT_EQ(u8(formatDhakaDate(c.instant.toLocalTime(), c.options)), c.expected);
  }
  EXPECT_EQ(formatDhakaDate(QDateTime()), QString());
}

TEST(BusinessTimeFormat, DateAndTimeAreJoinedByOnePlainSpace) {
  const QLocale bengali(QLocale::Bengali, QLocale::Bangladesh);
  struct Case {
    QDateTime instant;
    std::optional<QLocale> locale;
    const char *expected;
  };
  const std::vector<Case> cases = {
      {utcAt(2026, 12, 14, 9, 5), std::nullopt, "Dec 14, 2026 3:05 PM"},
      {utcAt(2026, 12, 14, 9, 5), QLocale(QLocale::English, QLocale::UnitedStates), "Dec 14, 2026 3:05 PM"},
      {utcAt(2026, 12, 14, 18, 0, 59), std::nullopt, "Dec 15, 2026 12:00 AM"},
      {utcAt(2026, 12, 14, 5, 59, 59, 999), std::nullopt, "Dec 14, 2026 11:59 AM"},
      {utcAt(2026, 12, 14, 9, 5), bengali, "১৪ ডিসে, ২০২৬ দুপুর ৩:০৫"},
  };
  for (const Case &c : cases) {
    const QString text = formatDhakaDateTime(c.instant, c.locale);
    EXPECT_EQ(u8(text), c.expected);
    EXPECT_FALSE(text.contains(QChar(0x202F)));
    EXPECT_FALSE(text.contains(QChar(0x00A0)));
  }
  EXPECT_EQ(formatDhakaDateTime(QDateTime()), QString());
}

// Bengali names the part of the day before the time, by the Dhaka hour; English keeps AM and PM. The edges of
// each part, the noon and midnight hours, and a date beside the time.
TEST(BusinessTimeFormat, BengaliTimesNameThePartOfTheDayAndEnglishKeepsAmPm) {
  const test::FarTimeZone far;
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale bengali(QLocale::Bengali, QLocale::Bangladesh);
  struct Case {
    int dhakaHour;
    int minute;
    const char *english;
    const char *bengali;
  };
  const std::vector<Case> cases = {
      {0, 15, "12:15 AM", "রাত ১২:১৫"},    {3, 59, "3:59 AM", "রাত ৩:৫৯"},        {4, 0, "4:00 AM", "ভোর ৪:০০"},
      {5, 59, "5:59 AM", "ভোর ৫:৫৯"},      {6, 0, "6:00 AM", "সকাল ৬:০০"},       {11, 59, "11:59 AM", "সকাল ১১:৫৯"},
      {12, 0, "12:00 PM", "দুপুর ১২:০০"},   {15, 45, "3:45 PM", "দুপুর ৩:৪৫"},     {16, 0, "4:00 PM", "বিকেল ৪:০০"},
      {17, 59, "5:59 PM", "বিকেল ৫:৫৯"},   {18, 0, "6:00 PM", "সন্ধ্যা ৬:০০"},     {19, 59, "7:59 PM", "সন্ধ্যা ৭:৫৯"},
      {20, 0, "8:00 PM", "রাত ৮:০০"},      {23, 59, "11:59 PM", "রাত ১১:৫৯"},
  };
  for (const Case &c : cases) {
    // Dhaka is UTC+6: the hour before six is the UTC day before.
    const QDateTime instant = utcAt(2027, 1, 2, 0, 0).addSecs((c.dhakaHour - 6) * 3600 + c.minute * 60);
    EXPECT_EQ(u8(formatDhakaSkeletons(instant, {QStringLiteral("jm")}, english)), c.english) << c.dhakaHour;
    EXPECT_EQ(u8(formatDhakaSkeletons(instant, {QStringLiteral("jm")}, bengali)), c.bengali) << c.dhakaHour;
    EXPECT_FALSE(formatDhakaDateTime(instant, bengali).contains(QLatin1String("M"))) << c.dhakaHour;
  }
  EXPECT_EQ(u8(formatDhakaDateTime(utcAt(2027, 1, 2, 9, 45), bengali)), "২ জানু, ২০২৭ দুপুর ৩:৪৫");
  EXPECT_EQ(u8(formatDhakaSkeletons(utcAt(2027, 1, 2, 9, 45, 30), {QStringLiteral("jms")}, bengali)), "দুপুর ৩:৪৫:৩০");
  EXPECT_EQ(u8(formatDhakaSkeletons(utcAt(2027, 1, 2, 9, 45), {QStringLiteral("Hm")}, bengali)), "১৫:৪৫") << "a 24-hour clock has no part";
  EXPECT_EQ(u8(formatDhakaDate(utcAt(2027, 1, 2, 9, 45), {bengali, QStringLiteral("d MMM, h:mm a")})), "২ জানু, দুপুর ৩:৪৫");
}

// The pages' times (the activity log, diagnostics, a customer's record) go through the skeleton form: Dhaka's
// wall clock under any machine zone, the day turning at 18:00 UTC.
TEST(BusinessTimeFormat, SkeletonsAndTheWallClockAreDhakasUnderAFarZone) {
  const test::FarTimeZone far;
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale bengali(QLocale::Bengali, QLocale::Bangladesh);
  struct Case {
    QDateTime instant;
    QStringList skeletons;
    QLocale locale;
    const char *expected;
  };
  const std::vector<Case> cases = {
      {utcAt(2027, 1, 1, 22, 48), {QStringLiteral("jm")}, english, "4:48 AM"},
      {utcAt(2027, 1, 1, 22, 48), {QStringLiteral("yMMMd"), QStringLiteral("jm")}, english, "Jan 2, 2027 4:48 AM"},
      {utcAt(2027, 1, 1, 17, 59, 59), {QStringLiteral("yMMMd"), QStringLiteral("Hms")}, english, "Jan 1, 2027 23:59:59"},
      {utcAt(2027, 1, 1, 22, 48), {QStringLiteral("jm")}, bengali, "ভোর ৪:৪৮"},
  };
  for (const Case &c : cases) EXPECT_EQ(u8(formatDhakaSkeletons(c.instant, c.skeletons, c.locale)), c.expected);
  EXPECT_EQ(formatDhakaSkeletons(QDateTime(), {QStringLiteral("jm")}), QString());

  const QDateTime wall = dhakaWallClock(utcAt(2027, 1, 1, 22, 40));
  EXPECT_EQ(wall.date(), QDate(2027, 1, 2));
  EXPECT_EQ(wall.time(), QTime(4, 40));
  EXPECT_FALSE(dhakaWallClock(QDateTime()).isValid());
}

TEST(BusinessTimeParse, DayKeysAreUtcMidnightAndZonelessTimesAreLocal) {
  struct Case {
    const char *text;
    std::optional<QDateTime> expected;  // an instant, or nothing when the text must be refused
  };
  const QDateTime local930(QDate(2026, 3, 11), QTime(9, 30), Qt::LocalTime);
  const std::vector<Case> cases = {
      {"2026-03-11", utcAt(2026, 3, 11)},
      {"2100-01-01", utcAt(2100, 1, 1)},
      {"2026-03-11T03:30:00Z", utcAt(2026, 3, 11, 3, 30)},
      {"2026-03-11T03:30:00.250Z", utcAt(2026, 3, 11, 3, 30, 0, 250)},
      {"2026-03-11T03:30:00.2509999z", utcAt(2026, 3, 11, 3, 30, 0, 250)},  // cut, not rounded
      {"2026-03-11 03:30:00,5Z", utcAt(2026, 3, 11, 3, 30, 0, 500)},
      {"2026-03-11T09:30:00+06:00", utcAt(2026, 3, 11, 3, 30)},
      {"2026-03-11T09:30+0600", utcAt(2026, 3, 11, 3, 30)},
      {"2026-03-10T22:30:00-05", utcAt(2026, 3, 11, 3, 30)},
      {"2026-03-11T09:30", local930},
      {"2026-03-11t09:30:00", local930},
      {"2026-03-11T09:30:00.000", local930},
      {"", std::nullopt},
      {"2026-3-11", std::nullopt},
      {"2026-02-30", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-03-11T24:00", std::nullopt},
      {"2026-03-11T09:60", std::nullopt},
      {"2026-03-11T09", std::nullopt},
      {"2026-03-11T09:30:00.", std::nullopt},
      {"2026-03-11T09:30:00Zx", std::nullopt},
      {"2026-03-11T09:30:00+6", std::nullopt},
      {" 2026-03-11", std::nullopt},
      {"2026-03-11 ", std::nullopt},
      {"২০২৬-০৩-১১", std::nullopt},  // digits are ASCII
  };
  for (const Case &c : cases) {
    const std::optional<QDateTime> parsed = parseDateTimeText(QString::fromUtf8(c.text));
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch()) << c.text;
  }
  EXPECT_EQ(parseDateTimeText(u"2026-03-11T09:30")->timeSpec(), Qt::LocalTime);
  // A day key read back keys the same Dhaka day in every machine zone.
  EXPECT_EQ(u8(dhakaExpiryDayKey(*parseDateTimeText(u"2026-03-11"))), "2026-03-11");
}

}  // namespace tavro::datetime_test
