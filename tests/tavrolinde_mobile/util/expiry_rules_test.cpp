#include "tavrolinde_mobile/src/util/expiry_rules.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"

#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

// Expectations are UTC instants only, so the suites hold under any TZ the process runs with.
namespace tavro::expiry_rules_test {

QDateTime expUtc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

std::string expText(const QDateTime &t) { return t.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

TEST(BusinessTimeExpiry, BatchIsSellableThroughItsWholeDhakaExpiryDay) {
  struct Case {
    QDateTime expiry;
    QDateTime now;
    bool expired;
  };
  const QDateTime march10 = expUtc(2026, 3, 10);
  const std::vector<Case> cases = {
      {march10, expUtc(2026, 3, 10, 17, 59, 59), false},
      {march10, expUtc(2026, 3, 10, 17, 59, 59, 999), false},
      {march10, expUtc(2026, 3, 10, 18, 0, 0), true},  // Dhaka midnight at the end of the day
      {march10, expUtc(2026, 3, 9, 12, 0, 0), false},
      {march10, expUtc(2027, 1, 1), true},
      // Any hour of the same Dhaka day has the same end ...
      {expUtc(2026, 3, 10, 17, 59, 59), expUtc(2026, 3, 10, 18, 0, 0), true},
      {expUtc(2026, 3, 9, 18, 0, 0), expUtc(2026, 3, 10, 17, 59, 59), false},
      // ... and 18:00 UTC already belongs to the next Dhaka day.
      {expUtc(2026, 3, 10, 18, 0, 0), expUtc(2026, 3, 11, 17, 59, 59), false},
      {expUtc(2026, 3, 10, 18, 0, 0), expUtc(2026, 3, 11, 18, 0, 0), true},
      // The no-expiry date and anything after it never expire; the second before it is an ordinary date.
      {kNoExpirySentinelDate, expUtc(2150, 1, 1), false},
      {expUtc(2100, 6, 1), expUtc(2150, 1, 1), false},
      {expUtc(2099, 12, 31, 23, 59, 59, 999), expUtc(2100, 1, 1, 18, 0, 0), true},
      {expUtc(2099, 12, 31, 23, 59, 59), expUtc(2100, 1, 1, 17, 59, 59), false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isExpiredExpiryDate(c.expiry, c.now), c.expired) << expText(c.expiry) << " at " << expText(c.now);
    // The zone a value is held in plays no part.
    EXPECT_EQ(isExpiredExpiryDate(c.expiry.toLocalTime(), c.now.toOffsetFromUtc(9 * 3600)), c.expired);
    EXPECT_EQ(isExpiredBatchExpiry(c.expiry, false, c.now), c.expired);
    EXPECT_FALSE(isExpiredBatchExpiry(c.expiry, true, c.now));  // the batch's no-expiry flag wins
  }
}

TEST(BusinessTimeExpiry, EndOfDayAndDefaultNow) {
  struct Case {
    QDateTime expiry;
    QDateTime end;
  };
  const std::vector<Case> cases = {
      {expUtc(2026, 3, 10), expUtc(2026, 3, 10, 18, 0, 0)},
      {expUtc(2026, 3, 10, 17, 59, 59, 999), expUtc(2026, 3, 10, 18, 0, 0)},
      {expUtc(2026, 3, 10, 18, 0, 0), expUtc(2026, 3, 11, 18, 0, 0)},
      {expUtc(2026, 12, 31, 20, 0, 0), expUtc(2027, 1, 1, 18, 0, 0)},
      {expUtc(2024, 2, 28, 18, 0, 0), expUtc(2024, 2, 29, 18, 0, 0)},
  };
  for (const Case &c : cases) {
    const QDateTime end = dhakaEndOfExpiryDay(c.expiry);
    EXPECT_EQ(end.toMSecsSinceEpoch(), c.end.toMSecsSinceEpoch()) << expText(c.expiry);
    EXPECT_EQ(end.timeSpec(), Qt::UTC);
  }
  // A day key read back from the database expires at 18:00 UTC of that date in every machine zone.
  EXPECT_EQ(dhakaEndOfExpiryDay(*parseDateTimeText(u"2026-03-10")).toMSecsSinceEpoch(),
            expUtc(2026, 3, 10, 18).toMSecsSinceEpoch());

  // Without `now` the system clock decides.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  EXPECT_TRUE(isExpiredExpiryDate(now.addDays(-2)));
  EXPECT_FALSE(isExpiredExpiryDate(now.addDays(2)));
  EXPECT_FALSE(isExpiredExpiryDate(kNoExpirySentinelDate));
  EXPECT_TRUE(isExpiredBatchExpiry(now.addDays(-2), false));

  EXPECT_THROW(isExpiredExpiryDate(QDateTime(), now), std::invalid_argument);
  EXPECT_THROW(isExpiredExpiryDate(now, QDateTime()), std::invalid_argument);
  EXPECT_THROW(dhakaEndOfExpiryDay(QDateTime()), std::invalid_argument);
}

TEST(BusinessTimeNoExpiry, SentinelIsComparedInWholeSecondsSinceTheEpoch) {
  EXPECT_EQ(kNoExpirySentinelDate.toMSecsSinceEpoch(), 4102444800000);
  EXPECT_EQ(kNoExpirySentinelDate.toMSecsSinceEpoch(), expUtc(2100, 1, 1).toMSecsSinceEpoch());
  EXPECT_EQ(dhakaExpiryDayKey(kNoExpirySentinelDate), QString::fromLatin1(kNoExpiryDayKey));

  struct Case {
    std::optional<QDateTime> date;
    bool noExpiry;
  };
  const std::vector<Case> cases = {
      {std::nullopt, false},
      {QDateTime(), false},
      {kNoExpirySentinelDate, true},
      {expUtc(2100, 1, 1, 0, 0, 0, 999), true},
      {expUtc(2240, 5, 1), true},
      {expUtc(2099, 12, 31, 23, 59, 59), false},
      {expUtc(2099, 12, 31, 23, 59, 59, 999), false},  // 4102444799.999 s counts as 4102444799
      {kNoExpirySentinelDate.toLocalTime(), true},
      {kNoExpirySentinelDate.toOffsetFromUtc(-10 * 3600), true},
      {parseDateTimeText(u"2100-01-01"), true},         // the day key as stored, in every zone
      {parseDateTimeText(u"2099-12-31"), false},
      {expUtc(1969, 12, 31, 23, 59, 59), false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isNoExpiryDate(c.date), c.noExpiry) << (c.date ? expText(*c.date) : std::string("nothing"));
  }
}

TEST(BusinessTimeDaysUntil, CountsWholeDhakaDays) {
  struct Case {
    QDateTime expiry;
    QDateTime now;
    qint64 days;
  };
  const std::vector<Case> cases = {
      {expUtc(2026, 3, 10), expUtc(2026, 3, 10, 17, 59, 59), 0},           // today, late
      {expUtc(2026, 3, 10, 17, 30), expUtc(2026, 3, 9, 18, 0, 0), 0},      // today, just begun in Dhaka
      {expUtc(2026, 3, 9, 10, 0), expUtc(2026, 3, 10, 1, 0), -1},          // yesterday
      {expUtc(2026, 3, 9, 18, 0, 0), expUtc(2026, 3, 10, 17, 0), 0},       // 18:00Z is the next Dhaka day
      {expUtc(2026, 3, 11), expUtc(2026, 3, 10, 18, 0, 0), 0},
      {expUtc(2026, 3, 11), expUtc(2026, 3, 10, 17, 59, 59), 1},
      {expUtc(2026, 3, 9), expUtc(2026, 3, 7), 2},                         // across a US clock change
      {expUtc(2026, 11, 2), expUtc(2026, 10, 31), 2},
      {expUtc(2027, 1, 1), expUtc(2026, 12, 31), 1},
      {expUtc(2026, 2, 1), expUtc(2026, 3, 1), -28},
      {kNoExpirySentinelDate, expUtc(2026, 1, 1), 27028},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(daysUntilExpiryDay(c.expiry, c.now), c.days) << expText(c.expiry) << " from " << expText(c.now);
    EXPECT_EQ(daysUntilExpiryDay(c.expiry.toLocalTime(), c.now.toLocalTime()), c.days);
  }
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const qint64 fromSystemClock = daysUntilExpiryDay(now.addDays(3));
  EXPECT_TRUE(fromSystemClock == 3 || fromSystemClock == 2) << fromSystemClock;  // 2 only across midnight
}

}  // namespace tavro::expiry_rules_test
