// Sales by prescribing doctor ("/home/doctors/report"): for a range of business days (From and To, both
// optional) and the current branch, the server's sale count and revenue per doctor, in the server's order.
#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace tavro {

// 00:00 at UTC+6 of the date's calendar day, in Unix seconds; the time of day and zone of a picked date-time
// play no part (its own calendar date is taken). None for none.
std::optional<qint64> dhakaDayStartEpochSeconds(const std::optional<QDate> &date);
std::optional<qint64> dhakaDayStartEpochSeconds(const std::optional<QDateTime> &picked);

}  // namespace tavro
