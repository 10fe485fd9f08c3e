// Waiting in tests for work that finishes on the event loop.
#pragma once

#include <QCoreApplication>
#include <QtGlobal>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

#include <cstdio>
#include <functional>
#include <source_location>

namespace tavro::test {

// The one deadline of every wait for a condition in the tests. Thirty seconds: at a load of three times the
// cores a step that takes milliseconds alone was seen to take several seconds, and a wait that holds returns
// as soon as it does, so only a failing test waits it out. A test that means "nothing happens within N ms"
// passes its own N instead.
inline int waitDeadlineMs() { return 30000; }

// Milliseconds each round of a wait sleeps beyond the one it always does, from TAVRO_TEST_SLOW_ROUND_MS: a run
// with it set is the suite on a machine where every turn of the event loop comes late, so that a test that
// reads what a set time was meant to bring fails here, not one time in a few on a busy build machine.
inline int slowRoundMs() {
  static const int ms = qEnvironmentVariableIntValue("TAVRO_TEST_SLOW_ROUND_MS");
  return ms;
}

// Runs the event loop until `done` holds or `timeoutMs` of real time pass; returns whether `done` held.
// Only a guard against a hang: tests assert on what happened, never on how long it took. A wait for a
// condition that runs out its whole deadline says where, since one whose answer is not asserted would
// otherwise only make its test half a minute longer. The events already posted are always delivered over a
// few rounds, however short the time: on a busy machine the process may not run again until a short time is
// over, and a layout the first round's events start (a scroll area's range after its page grew) takes the
// next. Once `done` holds, the layouts it started are run before the test reads their geometry.
inline bool processEventsUntil(const std::function<bool()> &done, int timeoutMs = waitDeadlineMs(),
                               const std::source_location where = std::source_location::current()) {
  constexpr int kRoundsAtLeast = 4;
  QDeadlineTimer deadline(timeoutMs);
  int rounds = 0;
  while (!done()) {
    if (rounds >= kRoundsAtLeast && deadline.hasExpired()) {
      if (timeoutMs >= waitDeadlineMs()) {
        std::fprintf(stderr, "*** a wait for a condition ran out after %d ms at %s:%u\n", timeoutMs, where.file_name(),
                     unsigned(where.line()));
      }
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, 0);
    ++rounds;
    QThread::msleep(1 + slowRoundMs());
  }
  for (int i = 0; i < kRoundsAtLeast; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return true;
}

}  // namespace tavro::test
