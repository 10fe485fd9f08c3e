// The current instant, injected wherever code reads the time so that tests can set and advance it.
// Microsecond precision: some windows and ids are defined in microseconds.
#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace tavro {

class Clock {
 public:
  virtual ~Clock() = default;

  // Microseconds since 1970-01-01T00:00:00Z.
  virtual qint64 nowMicros() const = 0;

  // Milliseconds since the epoch, rounded down (an instant before the epoch stays before it).
  qint64 nowMillis() const;

  // The current instant as a UTC date-time (millisecond precision, as QDateTime holds).
  QDateTime nowUtc() const;
};

// The machine's wall clock.
class SystemClock final : public Clock {
 public:
  qint64 nowMicros() const override;
};

// The one system clock of the process.
Clock &systemClock();

}  // namespace tavro
