// Hands the lower floors what only an upper floor knows. A floor that needs it owns a setter (its header says
// what and why); this composition root passes each the upper floor's function. Called once at start, before
// the first provider is read, by every program that links the application: its entry point, the tests' main,
// the benchmarks. Calling it again changes nothing.
#pragma once

namespace tavro {

void wireFloors();

}  // namespace tavro
