/*
 * Converts a typed or picked Dhaka reading to UTC, through the time zone database when it is
 * usable and by a fixed offset otherwise. The public call only supplies the cached zone to the
 * general one.
 */
#include "tavrolinde_mobile/src/util/dhaka_time_input.h"

#include "tavrolinde_mobile/src/util/datetime.h"

#include <QByteArray>
#include <QTime>

namespace tavro {

namespace dhaka_time_input_detail {

// Looked up once per thread; a failed lookup is tried again on the next use.
QTimeZone dhakaZone() {
  thread_local QTimeZone zone;
  if (!zone.isValid()) zone = QTimeZone(QByteArray(kDhakaZoneId));
  return zone;
}

}  // namespace dhaka_time_input_detail

QDateTime dhakaWallClockToUtcIn(const QDateTime &wallClock, const QTimeZone &zone) {
  if (!wallClock.isValid()) return QDateTime();
  const QDate date = wallClock.date();
  const QTime time = wallClock.time();
  // Rebuilding the time from three fields is what drops the milliseconds.
  const QTime wholeSeconds(time.hour(), time.minute(), time.second());
  if (zone.isValid()) {
    const QDateTime inZone(date, wholeSeconds, zone);
    if (inZone.isValid()) return inZone.toUTC();
  }
  // Also reached when the zone is valid but the reading in it is not. 09:30 is labelled UTC and
  // moved back six hours, giving 03:30 UTC.
  return QDateTime(date, wholeSeconds, Qt::UTC).addSecs(-kDhakaOffsetSeconds);
}

QDateTime dhakaWallClockToUtc(const QDateTime &wallClock) {
  return dhakaWallClockToUtcIn(wallClock, dhaka_time_input_detail::dhakaZone());
}

}  // namespace tavro
