// The memory a bench's page takes, beside its time, and the whole run's peak.
//
// A page over the big shop is held to what it adds to the process: the heap it holds (the allocator's blocks
// in use, sampled while it is alive, less those in use as the bench began, after its shop is seeded), with the
// kernel's high-water mark of resident memory (Linux's VmHWM, reset as the bench begins with clear_refs value
// 5) beside it. Every reset first folds the mark so far into the run's own peak, so the peak the program prints
// at its end (printWholeRunPeak) is the most the process held at any moment of the run, whatever the benches
// reset between.
//
// Where /proc is missing (not Linux) every figure is -1 and no target line is printed.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>

#include <malloc.h>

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

// The bytes the allocator has handed out and not taken back (glibc's mallinfo2: the arenas' blocks in use
// and the blocks mapped on their own), in megabytes. Unlike the resident size, which keeps what an earlier
// bench freed (the allocator holds on to it), this is what is alive now.
inline double heapInUseMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// What a page takes: made as the bench begins (after its shop), sampled while the page is alive (at least as
// the bench reports), read as it ends.
//
// Two figures: the process's resident peak during the bench (VmHWM, reset as the bench begins), and what the
// page holds, the most heap in use at a sample less the heap in use as the bench began. The target holds the
// second: the resident size of a long run keeps what earlier benches freed, so it tells nothing of one page.
class PageMemory {
 public:
  PageMemory() : reset_(resetPeakMemory()), heldBefore_(statusMegabytes("VmRSS")), heapBefore_(heapInUseMegabytes()) {
    mostHeap_ = heapBefore_;
  }

  bool measured() const { return reset_ && heldBefore_ >= 0; }
  double heldBeforeMegabytes() const { return heldBefore_; }
  // The process's peak since the bench began.
  double peakMegabytes() const { return statusMegabytes("VmHWM"); }
  // Notes the heap in use now; call while the page is alive (after each run, say).
  void sample() const { mostHeap_ = std::max(mostHeap_, heapInUseMegabytes()); }
  // The most heap in use at a sample less the heap in use as the bench began.
  double grownMegabytes() const {
    sample();
    return mostHeap_ - heapBefore_;
  }

  // The counters "peak_MB" (the process's resident peak during the bench), "held_before_MB" (resident as it
  // began) and "page_heap_MB", and the figure's target line: what the page holds, under `targetMegabytes`.
  void report(benchmark::State &state, const std::string &name, double targetMegabytes) const {
    if (!measured()) return;
    const double grown = grownMegabytes();
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["held_before_MB"] = heldBefore_;
    reportTarget(state, name + ", memory", std::vector<double>{grown}, targetMegabytes, "MB");
    state.counters["page_heap_MB"] = grown;
  }

 private:
  bool reset_;
  double heldBefore_;
  double heapBefore_;
  mutable double mostHeap_ = 0;
};

// The line the program prints after the last bench.
inline void printWholeRunPeak() {
  const double peak = wholeRunPeakMegabytes();
  if (peak < 0) return;
  std::printf("whole bench run: peak resident memory %.1f MB\n", peak);
  std::fflush(stdout);
}

}  // namespace tavro::bench
