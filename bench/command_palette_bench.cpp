// One keystroke of the command palette for an owner who sees every module: both language lists built
// afresh and merged, then filtered by the typed text; reported as the p95 over a set of typed queries in
// each vertical (target: under 2 ms).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/more/command_palette.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro::command_palette_bench {

void BM_PaletteKeystroke(benchmark::State &state) {
  const int vertical = int(state.range(0));  // 0 pharmacy, 1 gadget, 2 supershop, 3 motors
  AuthUser owner;
  owner.id = QStringLiteral("u1");
  owner.role = QStringLiteral("owner");
  ProviderContainer container({overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner)),
                               overrideWithValue(isNonViraroziProvider, vertical != 0),
                               overrideWithValue(isGadgetProvider, vertical == 1),
                               overrideWithValue(isSupershopProvider, vertical == 2),
                               overrideWithValue(isMotorsProvider, vertical == 3)});
  const QStringList queries = {QStringLiteral("s"),   QStringLiteral("su"),   QStringLiteral("sup"), QStringLiteral("supp"),
                               QStringLiteral("স"),  QStringLiteral("স্টক"), QStringLiteral("go"),  QStringLiteral("যান"),
                               QStringLiteral("qr"),  QStringLiteral("zzzz")};
  std::vector<double> samples;
  std::size_t shown = 0;
  for (auto _ : state) {
    for (const QString &query : queries) {
      QElapsedTimer timer;
      timer.start();
      const std::vector<PaletteCommand> commands = paletteCommands(container, false);
      const auto matches = filterPaletteCommands(commands, query);
      shown += matches.size();
      samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
  }
  benchmark::DoNotOptimize(shown);
  static const char *const kVerticals[] = {"pharmacy", "gadget", "supershop", "motors"};
  bench::reportTarget(state, std::string("command palette keystroke, ") + kVerticals[vertical], samples, 2);
}
BENCHMARK(BM_PaletteKeystroke)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace tavro::command_palette_bench
