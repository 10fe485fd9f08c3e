// The percentiles the benches report, in one place so that a "p95_ms" means the same thing in every bench and a
// bench's figure can be compared with its earlier runs. Each takes its samples by value and sorts its own copy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace tavro::bench {

// The sample at position n * fraction of the sorted samples, held to the slowest: for 20 samples the
// p95 is the slowest, for 40 the second slowest.
inline double percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, std::size_t(double(samples.size()) * fraction))];
}

inline double p95(std::vector<double> samples) { return percentile(std::move(samples), 0.95); }

// The upper middle sample for an even count.
inline double median(std::vector<double> samples) { return percentile(std::move(samples), 0.5); }

// The sample at rank fraction * (n - 1) rounded to the nearest, for the benches whose targets were set on this
// rank, so that their figures stay comparable with their earlier runs: for 20 samples the p95 is the second
// slowest, so one stray slow run does not decide it. Its p50 and max are the same samples as median and
// percentile(…, 1.0) give; only the upper percentiles differ.
inline double roundedRankPercentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, std::size_t(fraction * double(samples.size() - 1) + 0.5))];
}

inline double roundedRankP95(std::vector<double> samples) { return roundedRankPercentile(std::move(samples), 0.95); }

}  // namespace tavro::bench
