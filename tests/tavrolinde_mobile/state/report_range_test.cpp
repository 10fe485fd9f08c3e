// Report ranges at fixed instants: the presets on the days where months and years turn, Dhaka's day
// beginning at 18:00 UTC, the exclusive query end, and ranges as keys of one provider family.
#include "tavrolinde_mobile/src/state/report_range.h"

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/support/fake_clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using RDP = ReportDatePreset;

// A fake clock at noon Dhaka time (06:00 UTC) of the given Dhaka date.
test::FakeClock dhakaNoon(int y, int m, int d) {
  test::FakeClock clock;
  // Noon lies far from the turn of either day, so the UTC date and the Dhaka date agree and the
  // caller's date can be used directly.
  clock.setNow(QDateTime(QDate(y, m, d), QTime(6, 0), QTimeZone::utc()));
  return clock;
}

// Both days are included, so passing the same day twice gives a range of one whole day.
ReportRange rangeOfDays(QDate first, QDate last) { return ReportRange::dhakaDays(first, last); }

TEST(ReportRange, TheWorkedDayAndItsQuery) {
  const test::FakeClock clock = dhakaNoon(2025, 3, 15);
  const ReportRange today = ReportRange::preset(RDP::today, clock);
  EXPECT_EQ(today.from, 1'741'975'200);
  // The end is the last second inside the day: from + 86,399, not the following midnight.
  EXPECT_EQ(today.to, 1'742'061'599);
  const ApiQuery query = today.toQuery();
  ASSERT_EQ(query.size(), 2);
  EXPECT_EQ(query[0], std::make_pair(QStringLiteral("from"), QStringLiteral("1741975200")));
  // The query sends to + 1, since the server's end is exclusive: 1742061599 becomes 1742061600.
  EXPECT_EQ(query[1], std::make_pair(QStringLiteral("to"), QStringLiteral("1742061600")));
  // Seven days include today, so the start lies six days earlier: 1,741,975,200 - 6 * 86,400 =
  // 1,741,456,800.
  EXPECT_EQ(ReportRange::preset(RDP::last7, clock).from, 1'741'456'800);
  // Unix days turn at midnight UTC, so a remainder of 64,800 seconds is 18:00 UTC, the start of a
  // day in Dhaka. The end falls one second short of the same mark.
  EXPECT_EQ(today.from % 86'400, 64'800);
  EXPECT_EQ(today.to % 86'400, 64'799);
  EXPECT_EQ(today.fromDayLocal(), QDate(2025, 3, 15));
  EXPECT_EQ(today.toDayLocalInclusive(), QDate(2025, 3, 15));
  EXPECT_EQ(today.fromDate(), QDateTime(QDate(2025, 3, 14), QTime(18, 0), QTimeZone::utc()));
  EXPECT_EQ(today.toDateInclusive(), QDateTime(QDate(2025, 3, 15), QTime(17, 59, 59), QTimeZone::utc()));
}

TEST(ReportRange, TheTenPresetsOnThreeDays) {
  // One row: the Dhaka date on the clock, the preset asked for, the first and last day expected,
  // and the preset that the resulting bounds are read back as.
  struct Case {
    QDate on;
    RDP preset;
    QDate first, last;
    RDP readsBack;
  };
  const QDate mar15(2025, 3, 15), jan1(2025, 1, 1), may1(2025, 5, 1);
  // The rolling presets count today in: last30 on 15 March starts on 14 February, 15 days in
  // February and 15 in March. The custom preset yields the last seven days and therefore reads
  // back as last7.
  const Case cases[] = {
      {mar15, RDP::today, mar15, mar15, RDP::today},
      {mar15, RDP::yesterday, QDate(2025, 3, 14), QDate(2025, 3, 14), RDP::yesterday},
      {mar15, RDP::last7, QDate(2025, 3, 9), mar15, RDP::last7},
      {mar15, RDP::last30, QDate(2025, 2, 14), mar15, RDP::last30},
      {mar15, RDP::last90, QDate(2024, 12, 16), mar15, RDP::last90},
      {mar15, RDP::last365, QDate(2024, 3, 16), mar15, RDP::last365},
      {mar15, RDP::thisMonth, QDate(2025, 3, 1), mar15, RDP::thisMonth},
      {mar15, RDP::lastMonth, QDate(2025, 2, 1), QDate(2025, 2, 28), RDP::lastMonth},
      {mar15, RDP::thisYear, jan1, mar15, RDP::thisYear},
      {mar15, RDP::custom, QDate(2025, 3, 9), mar15, RDP::last7},
      // On 1 January this month and this year are today, which comes first.
      {jan1, RDP::thisMonth, jan1, jan1, RDP::today},
      {jan1, RDP::thisYear, jan1, jan1, RDP::today},
      {jan1, RDP::lastMonth, QDate(2024, 12, 1), QDate(2024, 12, 31), RDP::lastMonth},
      {jan1, RDP::yesterday, QDate(2024, 12, 31), QDate(2024, 12, 31), RDP::yesterday},
      {jan1, RDP::last7, QDate(2024, 12, 26), jan1, RDP::last7},
      // On the first of a month this month is today.
      {may1, RDP::thisMonth, may1, may1, RDP::today},
      {may1, RDP::lastMonth, QDate(2025, 4, 1), QDate(2025, 4, 30), RDP::lastMonth},
      {may1, RDP::thisYear, jan1, may1, RDP::thisYear},
      // March of a leap year.
      {QDate(2024, 3, 10), RDP::lastMonth, QDate(2024, 2, 1), QDate(2024, 2, 29), RDP::lastMonth},
  };
  for (const Case &c : cases) {
    // The trace adds the date and the preset to failures in this pass, which would otherwise all
    // point at the same two checks.
    SCOPED_TRACE((c.on.toString(Qt::ISODate) + u' ' + reportDatePresetText(c.preset)).toStdString());
    const test::FakeClock clock = dhakaNoon(c.on.year(), c.on.month(), c.on.day());
    const ReportRange range = ReportRange::preset(c.preset, clock);
    EXPECT_EQ(range, rangeOfDays(c.first, c.last));
    // The name is found from the bounds and the clock, not remembered from the preset, so where
    // two presets give the same days the earlier match is reported.
    EXPECT_EQ(range.activePreset(clock), c.readsBack);
  }
}

TEST(ReportRange, DhakasDayStartsAtSixInTheEveningUtc) {
  test::FakeClock clock;
  // 20:00 UTC is 02:00 the next morning in Dhaka, so today is the 15th while the UTC date is still
  // the 14th.
  clock.setNow(QDateTime(QDate(2025, 3, 14), QTime(20, 0), QTimeZone::utc()));
  const ReportRange today = ReportRange::preset(RDP::today, clock);
  EXPECT_EQ(today.fromDayLocal(), QDate(2025, 3, 15));
  EXPECT_EQ(today.fromDate(), QDateTime(QDate(2025, 3, 14), QTime(18, 0), QTimeZone::utc()));
  // One second before 18:00 UTC it is 23:59:59 in Dhaka, and today is still the 14th.
  clock.setNow(QDateTime(QDate(2025, 3, 14), QTime(17, 59, 59), QTimeZone::utc()));
  EXPECT_EQ(ReportRange::preset(RDP::today, clock).fromDayLocal(), QDate(2025, 3, 14));
}

TEST(ReportRange, ARangeKeptPastMidnightNamesAnotherPreset) {
  test::FakeClock clock = dhakaNoon(2025, 3, 15);
  // Both ranges are fixed when they are made; moving the clock afterwards changes what they are
  // called, not their bounds.
  const ReportRange today = ReportRange::preset(RDP::today, clock);
  const ReportRange week = ReportRange::preset(RDP::last7, clock);
  clock.setNow(QDateTime(QDate(2025, 3, 15), QTime(18, 0), QTimeZone::utc()));  // 00:00 on 16 March in Dhaka
  EXPECT_EQ(today.activePreset(clock), RDP::yesterday);
  // The week still covers 9 to 15 March, while the last seven days now run from 10 to 16 March, so
  // no preset matches.
  EXPECT_EQ(week.activePreset(clock), RDP::custom);
  // A range picked by hand that equals the last seven days reads back as that preset.
  EXPECT_EQ(rangeOfDays(QDate(2025, 3, 10), QDate(2025, 3, 16)).activePreset(clock), RDP::last7);
}

TEST(ReportRange, InclusiveDays) {
  EXPECT_EQ(ReportRange::preset(RDP::today, dhakaNoon(2025, 3, 15)).inclusiveDays(), 1);
  EXPECT_EQ(ReportRange::preset(RDP::yesterday, dhakaNoon(2025, 3, 15)).inclusiveDays(), 1);
  EXPECT_EQ(ReportRange::preset(RDP::last7, dhakaNoon(2025, 3, 15)).inclusiveDays(), 7);
  EXPECT_EQ(ReportRange::preset(RDP::last365, dhakaNoon(2025, 3, 15)).inclusiveDays(), 365);
  // 2024 is a leap year, so the year up to 31 December has 366 days.
  EXPECT_EQ(ReportRange::preset(RDP::thisYear, dhakaNoon(2024, 12, 31)).inclusiveDays(), 366);
  // The extra parentheses are needed: the macro would otherwise split its arguments at the comma
  // inside the braces.
  EXPECT_EQ((ReportRange{100, 50}.inclusiveDays()), 1);  // reversed bounds never count below one day
}

const ProviderFamily<int, ReportRange> rangeBuilds{QStringLiteral("rangeBuilds"), [](Ref &, const ReportRange &) {
                                                     // The counter lives as long as the process, so its
                                                     // absolute value means nothing. Two reads returning
                                                     // the same number share one build, and different
                                                     // numbers mean separate builds.
                                                     static int built = 0;
                                                     return ++built;
                                                   }};

TEST(ReportRange, EqualRangesAndWindowsAreOneFamilyMember) {
  const test::FakeClock clock = dhakaNoon(2025, 3, 15);
  ProviderContainer container;
  const int first = container.read(rangeBuilds(ReportRange::preset(RDP::last7, clock)));
  // The same days reached by another way, 9 to 15 March given by hand, must find the member built
  // for last7.
  const int again = container.read(rangeBuilds(rangeOfDays(QDate(2025, 3, 9), QDate(2025, 3, 15))));
  const int other = container.read(rangeBuilds(ReportRange::preset(RDP::today, clock)));
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_EQ(ReportDayWindow{30}, ReportDayWindow{30});
  // Equal windows must hash alike, or a hashed lookup would miss a member that is already there.
  EXPECT_EQ(qHash(ReportDayWindow{30}), qHash(ReportDayWindow{30}));
  EXPECT_NE(ReportDayWindow{30}, ReportDayWindow{60});
  EXPECT_EQ(reportDatePresetText(RDP::last7), QStringLiteral("ReportDatePreset.last7"));
}

}  // namespace
}  // namespace tavro
