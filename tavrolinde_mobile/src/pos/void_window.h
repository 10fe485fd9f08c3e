// A sale can be voided only in the first 24 hours after it was made; after that it can only be refunded.
#pragma once

#include "tavrolinde_shared/src/utils/clock.h"

#include <QDateTime>

namespace tavro {

inline constexpr qint64 kVoidWindowMicros = 86'400'000'000;

// True when `time` lies at most 24 hours (the bound included) before the clock's present, or after it. An
// invalid time counts as the start of 1970, so its window has closed.
bool isWithinVoidWindow(const QDateTime &time, const Clock &clock = systemClock());

}  // namespace tavro
