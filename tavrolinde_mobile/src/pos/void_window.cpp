/*
 * Measures a sale's age in microseconds, scaling Qt's milliseconds by 1000 to match the clock.
 */
#include "tavrolinde_mobile/src/pos/void_window.h"

namespace tavro {

bool isWithinVoidWindow(const QDateTime &time, const Clock &clock) {
  const qint64 madeMicros = time.isValid() ? time.toMSecsSinceEpoch() * 1000 : 0;
  return clock.nowMicros() - madeMicros <= kVoidWindowMicros;
}

}  // namespace tavro
