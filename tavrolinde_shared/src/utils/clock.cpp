/*
 * Derives milliseconds and UTC date-times from a single overridable microsecond reading.
 */
#include "tavrolinde_shared/src/utils/clock.h"

#include <chrono>

namespace tavro {

qint64 Clock::nowMillis() const {
  const qint64 micros = nowMicros();
  qint64 millis = micros / 1000;
  // Division truncates toward zero: -1500 gives -1 with remainder -500, so one less gives -2.
  if (micros % 1000 < 0) --millis;
  return millis;
}

QDateTime Clock::nowUtc() const { return QDateTime::fromMSecsSinceEpoch(nowMillis(), Qt::UTC); }

qint64 SystemClock::nowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

Clock &systemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace tavro
