/*
 * Turns presets and calendar dates into spans of Unix seconds, and spans back into dates and
 * presets. The presets differ only in the two dates they hand to dhakaDays, which sets both ends.
 * A range does not store its preset: activePreset rebuilds each candidate window from the clock
 * and compares.
 */
#include "tavrolinde_mobile/src/state/report_range.h"

#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace report_range_detail {

constexpr qint64 kDaySeconds = 86'400;
// activePreset searches this in order and the first match wins: on the 7th of a month last7 and
// thisMonth are the same window, and last7 is returned. custom is left out because preset() gives
// it the window of last7.
constexpr ReportDatePreset kMatchable[] = {
    ReportDatePreset::today,  ReportDatePreset::yesterday, ReportDatePreset::last7,
    ReportDatePreset::last30, ReportDatePreset::last90,    ReportDatePreset::last365,
    ReportDatePreset::thisMonth, ReportDatePreset::lastMonth, ReportDatePreset::thisYear};

}  // namespace report_range_detail

QString reportDatePresetText(ReportDatePreset preset) {
  const char *name = "custom";
  switch (preset) {
    case ReportDatePreset::today: name = "today"; break;
    case ReportDatePreset::yesterday: name = "yesterday"; break;
    case ReportDatePreset::last7: name = "last7"; break;
    case ReportDatePreset::last30: name = "last30"; break;
    case ReportDatePreset::last90: name = "last90"; break;
    case ReportDatePreset::last365: name = "last365"; break;
    case ReportDatePreset::thisMonth: name = "thisMonth"; break;
    case ReportDatePreset::lastMonth: name = "lastMonth"; break;
    case ReportDatePreset::thisYear: name = "thisYear"; break;
    case ReportDatePreset::custom: break;
  }
  return QStringLiteral("ReportDatePreset.") + QLatin1String(name);
}

QDate ReportRange::dhakaToday(const Clock &clock) { return tavro::dhakaCalendarDay(clock.nowUtc()); }

ReportRange ReportRange::preset(ReportDatePreset preset, const Clock &clock) {
  const QDate today = dhakaToday(clock);
  switch (preset) {
    case ReportDatePreset::today: return dhakaDays(today, today);
    case ReportDatePreset::yesterday: return dhakaDays(today.addDays(-1), today.addDays(-1));
    // Both end days count, so a window of 30 days starts 29 days before today.
    case ReportDatePreset::last30: return dhakaDays(today.addDays(-29), today);
    case ReportDatePreset::last90: return dhakaDays(today.addDays(-89), today);
    case ReportDatePreset::last365: return dhakaDays(today.addDays(-364), today);
    case ReportDatePreset::thisMonth: return dhakaDays(QDate(today.year(), today.month(), 1), today);
    case ReportDatePreset::lastMonth: {
      const QDate firstOfThis(today.year(), today.month(), 1);
      // The day before the 1st is the last day of the previous month, whatever that month's
      // length.
      return dhakaDays(firstOfThis.addMonths(-1), firstOfThis.addDays(-1));
    }
    case ReportDatePreset::thisYear: return dhakaDays(QDate(today.year(), 1, 1), today);
    case ReportDatePreset::last7:
    case ReportDatePreset::custom: break;
  }
  return dhakaDays(today.addDays(-6), today);
}

ReportRange ReportRange::dhakaDays(QDate first, QDate last) {
  ReportRange range;
  range.from = dhakaMidnightEpoch(first.year(), first.month(), first.day());
  // One second before the midnight that follows the last day, so a single day spans 86,399 seconds
  // from end to end.
  range.to = dhakaMidnightEpoch(last.year(), last.month(), last.day()) + report_range_detail::kDaySeconds - 1;
  return range;
}

qint64 ReportRange::dhakaMidnightEpoch(int year, int month, int day) {
  // The date's midnight is first taken as UTC, then moved back by the offset: 00:00 in Dhaka is
  // 18:00 UTC on the day before.
  const QDateTime utcMidnight(QDate(year, month, day), QTime(0, 0), QTimeZone::utc());
  return utcMidnight.toSecsSinceEpoch() - kDhakaOffsetSeconds;
}

QDate ReportRange::dhakaCalendarDay(qint64 epochSeconds) {
  // The qualifier is needed, since the bare name would find this static member and not the free
  // function.
  return tavro::dhakaCalendarDay(QDateTime::fromSecsSinceEpoch(epochSeconds, QTimeZone::utc()));
}

ApiQuery ReportRange::toQuery() const {
  return {{QStringLiteral("from"), QString::number(from)}, {QStringLiteral("to"), QString::number(to + 1)}};
}

int ReportRange::inclusiveDays() const {
  // The difference is one second short of whole days, so it is rounded, not truncated: 86,399 /
  // 86,400 gives 1, where truncation would give 0.
  const qint64 days = std::llround(double(to - from) / double(report_range_detail::kDaySeconds));
  // The lower bound also covers a reversed range; the upper one keeps the count within an int.
  return int(std::clamp<qint64>(days, 1, qint64(1) << 30));
}

QDateTime ReportRange::fromDate() const { return QDateTime::fromSecsSinceEpoch(from, QTimeZone::utc()); }
QDateTime ReportRange::toDateInclusive() const { return QDateTime::fromSecsSinceEpoch(to, QTimeZone::utc()); }
QDate ReportRange::fromDayLocal() const { return dhakaCalendarDay(from); }
QDate ReportRange::toDayLocalInclusive() const { return dhakaCalendarDay(to); }

ReportDatePreset ReportRange::activePreset(const Clock &clock) const {
  for (const ReportDatePreset candidate : report_range_detail::kMatchable) {
    if (preset(candidate, clock) == *this) return candidate;
  }
  return ReportDatePreset::custom;
}

}  // namespace tavro
