// What a bench makes once and reads for the rest of the run (a seeded database, a window shown over it, a whole
// signed-in application) is handed to keep(); the program's main tears all of it down after the last bench,
// the newest first, while Qt is still whole.
//
// Left to a function-local static, such a thing would be destroyed by the exit handlers instead, in reverse
// order of construction among everything else made at run time, Qt's own statics included: the accessibility
// cache a shown window first makes when it appears is made after the window's owner, so it is gone first,
// and the window's close at exit reported to the freed cache and crashed the program after its figures.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace tavro::bench {

namespace bench_kept_detail {

// Never freed itself: it is empty once the teardown has run.
inline std::vector<std::shared_ptr<void>> &kept() {
  static auto *const all = new std::vector<std::shared_ptr<void>>;
  return *all;
}

}  // namespace bench_kept_detail

// Takes `made` for the rest of the run; the reference holds until tearDownKept().
template <class T>
T &keep(std::unique_ptr<T> made) {
  T &held = *made;
  bench_kept_detail::kept().push_back(std::shared_ptr<T>(std::move(made)));
  return held;
}

// Destroys what was kept, the newest first (a window before the database it reads). Called once by main.
inline void tearDownKept() {
  auto &all = bench_kept_detail::kept();
  while (!all.empty()) all.pop_back();
}

}  // namespace tavro::bench
