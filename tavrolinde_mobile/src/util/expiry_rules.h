// When a batch has expired. A batch stays sellable for the whole Dhaka calendar day of its expiry date and
// expires at Dhaka midnight at the end of it (18:00 UTC of that date). Days are Dhaka days at the fixed
// UTC+6 offset, whatever the machine's zone.
#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <optional>

namespace tavro {

// The instant at which the Dhaka day of `expiry` ends: midnight UTC of that day plus 18 hours. Throws
// std::invalid_argument for an invalid instant.
QDateTime dhakaEndOfExpiryDay(const QDateTime &expiry);

// False for a no-expiry date (2100-01-01 or later); otherwise true when `now` (default: the system clock)
// is not before the end of the expiry's Dhaka day. Throws std::invalid_argument for an invalid `expiry`
// or `now`.
bool isExpiredExpiryDate(const QDateTime &expiry, const std::optional<QDateTime> &now = std::nullopt);

// False when the batch is flagged as having no expiry, else isExpiredExpiryDate.
bool isExpiredBatchExpiry(const QDateTime &expiry, bool hasNoExpiry,
                          const std::optional<QDateTime> &now = std::nullopt);

// Whole Dhaka days from the day of `now` (default: the system clock) to the day of `expiry`: 0 on the day
// itself, -1 for yesterday's date, whatever the hour of either instant within its day. Throws
// std::invalid_argument for an invalid instant.
qint64 daysUntilExpiryDay(const QDateTime &expiry, const std::optional<QDateTime> &now = std::nullopt);

}  // namespace tavro
