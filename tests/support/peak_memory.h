// The resident memory of this process (Linux), for tests that show work stays within bounds: the peak is
// reset before the work and read after it, so what earlier tests used does not count.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <optional>

namespace tavro::test {

// A "kB" field of /proc/self/status ("VmRSS", "VmHWM") in bytes.
inline std::optional<qint64> processStatusBytes(const char *field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray prefix = QByteArray(field) + ':';
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (!line.startsWith(prefix)) continue;
    bool ok = false;
    const qint64 kilobytes = line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong(&ok);
    return ok ? std::optional<qint64>(kilobytes * 1024) : std::nullopt;
  }
  return std::nullopt;
}

// Resets the kernel's high-water mark of resident memory to the current size; false when it cannot.
inline bool resetPeakResidentMemory() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The most resident memory since the last reset (or the start).
inline std::optional<qint64> peakResidentMemoryBytes() { return processStatusBytes("VmHWM"); }
inline std::optional<qint64> residentMemoryBytes() { return processStatusBytes("VmRSS"); }

}  // namespace tavro::test
