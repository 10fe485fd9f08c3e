// The date that stands for "no expiry": a batch or product without an expiry date carries 2100-01-01.
#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <optional>

namespace tavro {

inline constexpr qint64 kNoExpirySentinelSeconds = 4'102'444'800;  // 2100-01-01T00:00:00Z
inline constexpr qint64 kNoExpirySentinelMillis = kNoExpirySentinelSeconds * 1000;
inline constexpr const char *kNoExpiryDayKey = "2100-01-01";

// 2100-01-01T00:00:00Z. Read it from functions, not from another file's static initializer.
inline const QDateTime kNoExpirySentinelDate = QDateTime::fromMSecsSinceEpoch(kNoExpirySentinelMillis, Qt::UTC);

// True exactly when `date` is present, valid, and its whole seconds since the epoch (milliseconds divided by
// 1000, toward zero) are at least those of 2100-01-01T00:00:00Z. The instant is compared, not the machine's
// local reading of it: a day key read as UTC midnight (parseDateTimeText) is no-expiry in every zone.
bool isNoExpiryDate(const std::optional<QDateTime> &date);

}  // namespace tavro
