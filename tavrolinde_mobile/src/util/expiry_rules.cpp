/*
 * Decides expiry by comparing instants and counts remaining days by comparing calendar days. Both
 * ways share the Dhaka day calculation and one helper that supplies or checks the current instant.
 */
#include "tavrolinde_mobile/src/util/expiry_rules.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QTime>

#include <stdexcept>

namespace tavro {

namespace expiry_rules_detail {

QDateTime nowOr(const std::optional<QDateTime> &now) {
  if (!now) return systemClock().nowUtc();
  if (!now->isValid()) throw std::invalid_argument("expiry rules: invalid current instant");
  return *now;
}

}  // namespace expiry_rules_detail

QDateTime dhakaEndOfExpiryDay(const QDateTime &expiry) {
  const QDateTime dayStartUtc(dhakaCalendarDay(expiry), QTime(0, 0), Qt::UTC);
  // The next Dhaka midnight is 24 hours minus the 6-hour offset after UTC midnight: 86400 - 21600
  // = 64800 seconds, or 18:00 UTC.
  return dayStartUtc.addSecs(24 * 3600 - kDhakaOffsetSeconds);
}

bool isExpiredExpiryDate(const QDateTime &expiry, const std::optional<QDateTime> &now) {
  if (!expiry.isValid()) throw std::invalid_argument("isExpiredExpiryDate: invalid expiry date");
  if (isNoExpiryDate(expiry)) return false;
  // Uses >=, so the batch is already expired at the exact instant its day ends.
  return expiry_rules_detail::nowOr(now).toMSecsSinceEpoch() >= dhakaEndOfExpiryDay(expiry).toMSecsSinceEpoch();
}

bool isExpiredBatchExpiry(const QDateTime &expiry, bool hasNoExpiry, const std::optional<QDateTime> &now) {
  // Returns before the date is looked at, so a flagged batch may carry an invalid expiry without
  // an exception.
  if (hasNoExpiry) return false;
  return isExpiredExpiryDate(expiry, now);
}

qint64 daysUntilExpiryDay(const QDateTime &expiry, const std::optional<QDateTime> &now) {
  return dhakaCalendarDay(expiry_rules_detail::nowOr(now)).daysTo(dhakaCalendarDay(expiry));
}

}  // namespace tavro
