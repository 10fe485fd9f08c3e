// The spans of whole business days that the analytics reports are asked for, and the plain day counts of
// the stock reports.
//
// A business day is a Dhaka calendar day, reckoned at the fixed offset UTC+6 (21,600 s): never the zone
// database, never the machine's own zone. A range travels as Unix seconds: the first second of its first
// day and (inclusive) the last second of its last day; its query sends the end exclusive. Both types are
// values compared by content, so they key report providers: two screens asking for the same days share one
// request.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace tavro {

// In this order: the order decides which preset a range reads back as when two windows coincide.
enum class ReportDatePreset { today, yesterday, last7, last30, last90, last365, thisMonth, lastMonth, thisYear, custom };

// "ReportDatePreset." followed by the member's name.
QString reportDatePresetText(ReportDatePreset preset);

struct ReportRange {
  qint64 from = 0;  // 00:00:00 Dhaka time of the first day
  qint64 to = 0;    // 23:59:59 Dhaka time of the last day, inclusive

  // The preset's window as of the clock's now. `custom` gives the window of `last7`.
  static ReportRange preset(ReportDatePreset preset, const Clock &clock = systemClock());
  // From the Dhaka day of `first` to that of `last`, both included; only the calendar dates count. No check
  // that first is not after last.
  static ReportRange dhakaDays(QDate first, QDate last);
  // The Unix seconds of 00:00 Dhaka time on that calendar date.
  static qint64 dhakaMidnightEpoch(int year, int month, int day);
  // The Dhaka calendar date of an instant given in Unix seconds.
  static QDate dhakaCalendarDay(qint64 epochSeconds);
  // Today's Dhaka calendar date on the clock.
  static QDate dhakaToday(const Clock &clock = systemClock());

  // "from" then "to", the end exclusive (the first second after the last day).
  ApiQuery toQuery() const;
  // The days covered, at least 1.
  int inclusiveDays() const;
  QDateTime fromDate() const;         // `from` in UTC
  QDateTime toDateInclusive() const;  // `to` in UTC
  QDate fromDayLocal() const;         // the Dhaka date of the first day, for the date picker
  QDate toDayLocalInclusive() const;  // the Dhaka date of the last day
  // The first preset (custom aside) whose window now equals this range; `custom` when none does. A range
  // does not move with the clock: `today` kept past Dhaka midnight reads back as `yesterday`.
  ReportDatePreset activePreset(const Clock &clock = systemClock()) const;

  bool operator==(const ReportRange &) const = default;
};

inline std::size_t qHash(const ReportRange &range, std::size_t seed = 0) {
  return qHashMulti(seed, range.from, range.to);
}

// A plain number of days: the threshold of the dead-stock report, the horizon of the expiry report.
struct ReportDayWindow {
  int days = 0;
  bool operator==(const ReportDayWindow &) const = default;
};

inline std::size_t qHash(const ReportDayWindow &window, std::size_t seed = 0) { return ::qHash(window.days, seed); }

}  // namespace tavro
