#include "tavrolinde_mobile/src/util/dhaka_time_input.h"

#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <vector>

// The typed fields are given as UTC, offset and machine-local date-times; only their fields count, so the
// same expectations hold whatever TZ the process runs under.
namespace tavro::dhaka_time_input_test {

QDateTime inputUtc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

TEST(BusinessTimeWallClock, TypedDhakaTimeBecomesTheUtcInstant) {
  struct Case {
    QDate date;
    QTime time;
    QDateTime zoned;     // through the zone database
    QDateTime fallback;  // fixed UTC+6
  };
  const std::vector<Case> cases = {
      {QDate(2026, 3, 11), QTime(9, 30), inputUtc(2026, 3, 11, 3, 30), inputUtc(2026, 3, 11, 3, 30)},
      {QDate(2026, 3, 11), QTime(0, 0), inputUtc(2026, 3, 10, 18, 0), inputUtc(2026, 3, 10, 18, 0)},
      {QDate(2026, 3, 11), QTime(23, 59, 59, 999), inputUtc(2026, 3, 11, 17, 59, 59),
       inputUtc(2026, 3, 11, 17, 59, 59)},  // milliseconds dropped
      {QDate(2027, 1, 1), QTime(5, 59, 59), inputUtc(2026, 12, 31, 23, 59, 59), inputUtc(2026, 12, 31, 23, 59, 59)},
      // Bangladesh kept UTC+7 in the second half of 2009: only the zone database knows.
      {QDate(2009, 7, 1), QTime(12, 0), inputUtc(2009, 7, 1, 5, 0), inputUtc(2009, 7, 1, 6, 0)},
  };
  const QTimeZone noZone;
  for (const Case &c : cases) {
    const std::string what = (c.date.toString(Qt::ISODate) + u' ' + c.time.toString(Qt::ISODateWithMs)).toStdString();
    const QList<QDateTime> typedForms = {
        QDateTime(c.date, c.time, Qt::UTC),
        QDateTime(c.date, c.time, Qt::OffsetFromUTC, -7 * 3600),
        QDateTime(c.date, c.time, Qt::LocalTime),
    };
    for (const QDateTime &typed : typedForms) {
      if (!typed.isValid() || typed.time() != c.time) continue;  // a local time the machine's zone skips
      const QDateTime viaZone = dhakaWallClockToUtc(typed);
      EXPECT_EQ(viaZone.toMSecsSinceEpoch(), c.zoned.toMSecsSinceEpoch()) << what;
      EXPECT_EQ(viaZone.timeSpec(), Qt::UTC);
      EXPECT_EQ(dhakaWallClockToUtcIn(typed, noZone).toMSecsSinceEpoch(), c.fallback.toMSecsSinceEpoch()) << what;
    }
  }
  EXPECT_FALSE(dhakaWallClockToUtc(QDateTime()).isValid());
}

}  // namespace tavro::dhaka_time_input_test
