// Business time. A shop's day is the calendar day in Bangladesh whatever zone the machine is set to, so
// nothing here reads the machine's zone: day keys use the fixed UTC+6 offset (exact for Bangladesh, which
// keeps no daylight saving), and texts shown to people use the "Asia/Dhaka" zone, falling back to UTC+6
// when the zone is unknown.
#pragma once

#include "tavrolinde_shared/src/utils/clock.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavro {

inline constexpr qint64 kDhakaOffsetSeconds = 6 * 3600;
inline constexpr const char *kDhakaZoneId = "Asia/Dhaka";

struct DhakaDateOptions {
  // The interface locale. Bengali (language "bn", any country) formats in "bn" with Bengali month names
  // and digits; every other locale, and none, formats in "en_US".
  std::optional<QLocale> locale;
  // A date skeleton ("yMMMd", "MMMd", "yMd", "jm", ... the usual named forms, localized for the locale)
  // or an explicit pattern ("dd/MM/yyyy", "d MMM y"). None means "yMMMd" ("Dec 14, 2026").
  std::optional<QString> pattern{};
};

// The Dhaka wall-clock date of `instant` as text. An invalid instant gives an empty text.
QString formatDhakaDate(const QDateTime &instant, const DhakaDateOptions &options = {});

// The Dhaka date ("yMMMd") and hour and minute (the locale's "jm"), joined by one plain space:
// "Dec 14, 2026 3:05 PM". An invalid instant gives an empty text.
QString formatDhakaDateTime(const QDateTime &instant, const std::optional<QLocale> &locale = std::nullopt);

// The Dhaka wall clock of `instant` in named skeletons ("yMMMd" alone, or "yMMMd" and "jm", ...), each
// formatted apart in the locale's language and joined by one space. Every time a screen shows goes through
// here or the two above, so no page reads the machine's zone. An invalid instant gives an empty text.
QString formatDhakaSkeletons(const QDateTime &instant, const QStringList &skeletons,
                             const std::optional<QLocale> &locale = std::nullopt);

// The Dhaka wall clock of `instant` as a UTC date-time whose fields are Dhaka's: for the hour of a greeting or
// the day a row is grouped under. An invalid instant gives an invalid date-time.
QDateTime dhakaWallClock(const QDateTime &instant);

// The Dhaka calendar day of `instant`: the instant in UTC plus exactly six hours. Throws
// std::invalid_argument for an invalid instant (a caller's fault: nothing meaningful can be keyed).
QDate dhakaCalendarDay(const QDateTime &instant);

// "YYYY-MM-DD" of a calendar date: year padded with zeros to 4 digits, month and day to 2.
QString dayKeyOf(QDate date);

// The day key of the Dhaka calendar day of `instant` ("2026-03-11" for 2026-03-10T18:00:00Z). Throws
// std::invalid_argument for an invalid instant.
QString dhakaExpiryDayKey(const QDateTime &instant);

// The day key of the current Dhaka day.
QString dhakaTodayKey(const Clock &clock = systemClock());

// Reads a stored or received date or date-time text:
//   "2026-03-11"                          a day key: midnight UTC of that date (not the machine's midnight,
//                                         which would move the day in zones west or east of UTC);
//   "2026-03-11T09:30", "...T09:30:15.250" no zone: the machine's local time;
//   "...Z", "...+06:00", "...+0600", "...-05" with a zone: that instant.
// The separator may be "T", "t" or a space; seconds may carry a fraction ("." or ",", any number of digits,
// cut to milliseconds). Anything else, and impossible dates or times ("2026-02-30", "24:00"), give nothing.
std::optional<QDateTime> parseDateTimeText(QStringView text);

}  // namespace tavro
