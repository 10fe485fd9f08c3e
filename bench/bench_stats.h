// The figures the benches report, computed one way in one place, so that a "p95_ms" means the same thing in
// every bench and a bench's figure can be compared with its earlier runs.
//
// Every sample counts: a page's first opening is what a person meets first, so it is one of the samples its
// figure is made of, never reported apart. Each function takes the samples by value and sorts its own copy.
//
// A figure with a target prints one line, `NAME: p95 X ms (target < Y ms)` (or s, MB), all of them together
// when the program ends, so that one reader checks them all (`grep "(target <"`); a figure printed only for comparison (a baseline, the plain
// statement a faster path is measured against) prints no target, since a target belongs to the path the
// program runs.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavro::bench {

// The sample at position n * fraction of the sorted samples, held to the slowest: for 20 samples the p95 is
// the slowest, for 40 the second slowest; the median is the upper middle sample for an even count.
inline double percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, std::size_t(double(samples.size()) * fraction))];
}

inline double p95(std::vector<double> samples) { return percentile(std::move(samples), 0.95); }
inline double median(std::vector<double> samples) { return percentile(std::move(samples), 0.5); }
inline double slowest(const std::vector<double> &samples) {
  return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

// One sample, in milliseconds, from its making to stop() or the end of its scope: the body of a loop that the
// library times as a whole (and would report as a mean) gives each run as a sample instead.
class SampleTimer {
 public:
  explicit SampleTimer(std::vector<double> &samples) : samples_(samples), started_(std::chrono::steady_clock::now()) {}
  SampleTimer(const SampleTimer &) = delete;
  SampleTimer &operator=(const SampleTimer &) = delete;
  ~SampleTimer() { stop(); }
  void stop() {
    if (stopped_) return;
    stopped_ = true;
    samples_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count());
  }

 private:
  std::vector<double> &samples_;
  std::chrono::steady_clock::time_point started_;
  bool stopped_ = false;
};

// Runs `work` once for each iteration of the library's loop and gives back each run as a sample, in
// milliseconds.
template <class Work>
std::vector<double> sampleEachRun(benchmark::State &state, Work &&work) {
  std::vector<double> samples;
  for (auto _ : state) {
    SampleTimer sample(samples);
    work();
  }
  return samples;
}

// The median, p95 and max as counters named after the unit ("p50_ms", "p95_ms", "max_ms"), with the
// number of samples.
inline void setFigureCounters(benchmark::State &state, const std::vector<double> &samples, const char *unit = "ms") {
  const std::string suffix = std::string("_") + unit;
  state.counters["p50" + suffix] = median(samples);
  state.counters["p95" + suffix] = p95(samples);
  state.counters["max" + suffix] = slowest(samples);
  state.counters["samples"] = double(samples.size());
}

// The target lines, printed together by the program's main after the last bench, each figure once: a bench
// without a fixed count of iterations is run a few times while the library finds its count, and only its last
// run counts.
struct TargetLines {
  std::vector<std::string> order;
  std::map<std::string, std::string> lines;
};
inline TargetLines &targetLines() {
  static TargetLines *const all = new TargetLines;
  return *all;
}
inline void printTargetLines() {
  const TargetLines &all = targetLines();
  for (const std::string &name : all.order) std::printf("%s\n", all.lines.at(name).c_str());
  std::fflush(stdout);
}

// The one line of a figure with a target, and its counters. The p95 over every sample is the figure the
// target holds; the max is printed beside it.
inline void reportTarget(benchmark::State &state, const std::string &name, const std::vector<double> &samples,
                         double target, const char *unit = "ms") {
  setFigureCounters(state, samples, unit);
  char line[512];
  std::snprintf(line, sizeof line, "%s: p95 %.2f %s (target < %g %s), max %.2f %s, %zu samples", name.c_str(),
                p95(samples), unit, target, unit, slowest(samples), unit, samples.size());
  TargetLines &all = targetLines();
  if (!all.lines.count(name)) all.order.push_back(name);
  all.lines[name] = line;
}

// A figure printed for comparison only: its counters, no target.
inline void reportBaseline(benchmark::State &state, const std::vector<double> &samples, const char *unit = "ms") {
  setFigureCounters(state, samples, unit);
}

}  // namespace tavro::bench
