// The benchmarks run under the benchmark library's own main: the floors are wired here, before it starts,
// as every program that links the application wires them (tavrolinde_mobile/src/app/floor_wiring.h).
#include "tavrolinde_mobile/src/app/floor_wiring.h"

namespace {

const bool kWiredFloorsForBench = [] {
  tavro::wireFloors();
  return true;
}();

}  // namespace
