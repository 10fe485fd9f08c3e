// The bench program's main: the library's run of the benches asked for, then every figure's target line
// together and the run's peak resident memory, then the teardown of what the benches kept (bench_kept.h) while Qt is whole, so that the program
// ends with 0 and leaves no temporary folder behind.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>

#include "bench/bench_kept.h"
#include "bench/bench_memory.h"
#include "bench/bench_stats.h"

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tavro::bench::printTargetLines();
  tavro::bench::printWholeRunPeak();
  tavro::bench::tearDownKept();
  // What the kept windows and clients left to delete later goes now, with the application still there.
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
