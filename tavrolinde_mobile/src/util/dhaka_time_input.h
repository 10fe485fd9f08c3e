// Dates and times that people type or pick are Dhaka wall-clock readings; this turns one into the instant
// it names.
#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace tavro {

// `wallClock`'s year, month, day, hour, minute and second read as a time in "Asia/Dhaka" (its own zone or
// spec is ignored, milliseconds are dropped), returned as a UTC date-time. Without the zone database the
// fields are taken as UTC and six hours are subtracted. An invalid input gives an invalid result.
QDateTime dhakaWallClockToUtc(const QDateTime &wallClock);

// The same conversion in `zone`; an invalid zone takes the fixed UTC+6 offset. For tests of the fallback.
QDateTime dhakaWallClockToUtcIn(const QDateTime &wallClock, const QTimeZone &zone);

}  // namespace tavro
