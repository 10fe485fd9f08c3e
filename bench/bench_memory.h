// The memory a bench's page takes, beside its time, and the whole run's peak.
//
// A page over the big shop is held to what it adds to the process: the kernel's high-water mark of resident
// memory (Linux's VmHWM) is reset as the bench begins (clear_refs, value 5), after its shop is seeded, and read
// as it ends; what the page took is that peak less what the process held as it began. Every reset first folds
// the mark so far into the run's own peak, so the peak the program prints at its end (printWholeRunPeak) is
// the most the process held at any moment of the run, whatever the benches reset between.
//
// Where /proc is missing (not Linux) every figure is -1 and no target line is printed.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_stats.h"

namespace tavro::bench {

// A "kB" figure of /proc/self/status in megabytes ("VmHWM", "VmRSS"); -1 where the system has none.
inline double statusMegabytes(const char *field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray prefix = QByteArray(field) + ':';
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return -1;
}

namespace bench_memory_detail {
inline double &runPeak() {
  static double peak = 0;
  return peak;
}
}  // namespace bench_memory_detail

// The most the process has held so far in this run, in megabytes.
inline double wholeRunPeakMegabytes() {
  double &peak = bench_memory_detail::runPeak();
  peak = std::max(peak, statusMegabytes("VmHWM"));
  return peak;
}

// Starts the high-water mark again from what the process holds now, keeping the run's peak so far.
inline bool resetPeakMemory() {
  wholeRunPeakMegabytes();
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// What a page takes: made as the bench begins (after its shop), read as it ends.
class PageMemory {
 public:
  PageMemory() : reset_(resetPeakMemory()), heldBefore_(statusMegabytes("VmRSS")) {}

  bool measured() const { return reset_ && heldBefore_ >= 0; }
  double heldBeforeMegabytes() const { return heldBefore_; }
  // The process's peak since the bench began.
  double peakMegabytes() const { return statusMegabytes("VmHWM"); }
  // The peak less what the process held as the bench began.
  double grownMegabytes() const { return peakMegabytes() - heldBefore_; }

  // The counters "peak_MB" (the process's peak during the bench) and "grown_MB", and the figure's target
  // line: what the page took over the process before it, under `targetMegabytes`.
  void report(benchmark::State &state, const std::string &name, double targetMegabytes) const {
    if (!measured()) return;
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["held_before_MB"] = heldBefore_;
    reportTarget(state, name + ", memory", std::vector<double>{grownMegabytes()}, targetMegabytes, "MB");
    state.counters["grown_MB"] = grownMegabytes();
  }

 private:
  bool reset_;
  double heldBefore_;
};

// The line the program prints after the last bench.
inline void printWholeRunPeak() {
  const double peak = wholeRunPeakMegabytes();
  if (peak < 0) return;
  std::printf("whole bench run: peak resident memory %.1f MB\n", peak);
  std::fflush(stdout);
}

}  // namespace tavro::bench
