// Waiting in tests for work that finishes on the event loop.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace tavro::test {

// Runs the event loop until `done` holds or `timeoutMs` of real time pass; returns whether `done` held.
// Only a guard against a hang: tests assert on what happened, never on how long it took.
inline bool processEventsUntil(const std::function<bool()> &done, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace tavro::test
