// Waiting for a condition on a page whose timers run on a fake clock: each round lets real events run for a
// slice, then moves the fake clock on, until the condition holds or the tests' one deadline of real time has
// passed. A bound counted in rounds ran out on a busy machine before the server's answer had been read.
#pragma once

#include "tests/support/event_loop.h"

#include <QElapsedTimer>

#include <functional>

namespace tavro::test {

inline bool settleStepping(const std::function<bool(const std::function<bool()> &, int)> &settleUntil,
                           const std::function<void()> &advanceFakeClock, const std::function<bool()> &done) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < waitDeadlineMs()) {
    if (settleUntil(done, 300)) return true;
    advanceFakeClock();
  }
  return done();
}

}  // namespace tavro::test
