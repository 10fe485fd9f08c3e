// The quick keys page over a supermarket catalogue of 100,000 products in a real database file, with 60
// keys pinned. BM_QuickKeysTyping: each keystroke of five product names typed letter by letter, from the
// text change to the laid-out result box: p95 over the keystrokes from the third letter on (target: under
// 16 ms, one frame), with the one- and two-letter prefixes reported beside it. BM_QuickKeysPinnedRebuild:
// with one key taken off first, adding a product (one look-up of the pinned ids, 60 rows shown again, laid
// out) and removing it again (59 rows): p95 of each (target: under 5 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_kept.h"
#include "bench/bench_products.h"
#include "bench/bench_memory.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/settings/quick_keys_settings_screen.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/quick_keys_settings.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::quick_keys_bench {

// Times typing and pinning on one quick keys page, built once over a seeded database and kept for
// both benchmarks. The typing run sets the search text one prefix at a time and forces layout and
// drawing inside the sample. The pinning run clicks a search result and then the new key's remove
// button, and lets the page settle outside its samples. Both change the same page, so each puts it
// back between samples: the search is emptied after a word, and a key that was added is taken off
// again.
[[maybe_unused]] QApplication *const kQuickKeysBenchApplication = ::tavro::bench::benchApplication();

const char *const kTyped[] = {"tomato", "hilsa", "miniket", "soybean", "lentil"};
const char *const kSyllables[] = {"ka", "mi", "ro", "sa", "te", "lo", "bi", "nu", "pe", "da", "go", "ri", "ve", "zo", "fa", "hu"};
const char *const kKinds[] = {"rice", "oil", "fish", "tea", "soap", "milk", "dal", "salt", "sugar", "flour", "juice", "biscuit"};

// Made-up goods; one in 200 is one of the typed names (with a size), every 7th is sold by weight.
bench::SeedColumns product(int n) {
  // Seeding from the product number gives the same goods on every run, whatever order they are
  // asked for in. The product wraps at 32 bits, which is well defined for unsigned numbers.
  std::mt19937 random(std::uint32_t(n) * 2654435761u);
  QString name;
  if (n % 200 == 0) {
    // For n = 200 the word is kTyped[1] and the size 200 % 7 + 1 = 5, which gives "hilsa 5". Over
    // 100,000 numbers in a row this makes 500 such goods, 100 for each word.
    name = QStringLiteral("%1 %2").arg(QLatin1String(kTyped[(n / 200) % 5])).arg(n % 7 + 1);
  } else {
    // The order of the draws is part of the result: three syllables, then the kind. Another draw
    // put in between would change the names of these goods.
    for (int s = 0; s < 3; ++s) name += QLatin1String(kSyllables[random() % std::size(kSyllables)]);
    name += QLatin1Char(' ') + QLatin1String(kKinds[random() % std::size(kKinds)]) + QStringLiteral(" %1g").arg(100 + n % 900);
  }
  // Needs a name that is not empty, which both branches give. The stored names thus start with a
  // capital, while the benchmarks type in lower case.
  name[0] = name[0].toUpper();
  // The selling price stays 100 below the MRP, as both use the same n % 5000: n = 5001 gives 1001
  // and 901. Two products in three have a null generic name; the others take a kind by number,
  // which need not be the kind in their name.
  return {{"sku", SqlValue(QStringLiteral("SKU-%1").arg(n))},
          {"name", SqlValue(name)},
          {"generic_name", n % 3 == 0 ? SqlValue(kKinds[n % std::size(kKinds)]) : SqlValue()},
          {"mrp_minor", SqlValue(qint64(1000 + n % 5000))},
          {"selling_price_minor", SqlValue(qint64(900 + n % 5000))},
          {"sold_by", SqlValue(n % 7 == 0 ? "weight" : "each")}};
}

struct Shop {
  Shop() {
    registerBundledFonts();
    AccessibilityFlags::instance().setReducedMotion(true);
    seeded = bench::seededShop({.count = 100000, .product = product});
    repository = std::make_shared<ProductRepository>(seeded->database(), StockBranchScope::unscoped());
    QStringList pinned;
    // Takes products 1, 38, 75 and so on up to 1 + 59 * 37 = 2184, so the keys are spread out
    // rather than neighbours. Product 1 comes first, and the rebuild benchmark relies on it being
    // pinned.
    for (int n = 1; pinned.size() < 60; n += 37) pinned.append(bench::seededProductId(n));
    AuthUser owner;
    owner.id = QStringLiteral("u1");
    owner.role = QStringLiteral("owner");
    // The API client is an empty pointer and the pinned ids come from a ready list, so the
    // products are the part read from the database.
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner)),
        overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
        overrideWithValue(productRepositoryProvider, repository),
        overrideWith(quickKeysSettingsProvider, [pinned](Ref) -> QCoro::Task<QStringList> { co_return pinned; }),
    });
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window.resize(1100, 900);
    screen = makeQuickKeysSettingsScreen(*container, &window);
    window.setCentralWidget(screen);
    window.show();
    // The pinned ids arrive through a task, so the search field may not be there right after the
    // page is made. The event loop is turned up to 20 times and the wait ends as soon as the field
    // exists.
    for (int i = 0; i < 20 && !screen->findChild<QLineEdit *>(QStringLiteral("quick-keys-search")); ++i) settle();
    search = screen->findChild<QLineEdit *>(QStringLiteral("quick-keys-search"));
    results = screen->findChild<QWidget *>(QStringLiteral("quick-keys-results"));
  }
  static void settle() {
    // Handling one event can post another, hence several rounds. Deferred deletes are sent by hand
    // afterwards because processEvents() does not deliver them here; otherwise replaced widgets
    // would pile up and still be found by findChild().
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The text typed, the result box laid out (and drawn) as the next frame shows it.
  double type(const QString &text) {
    QElapsedTimer timer;
    timer.start();
    // setText() emits textChanged before it returns, so the work done directly in the connected
    // slots falls inside the sample.
    search->setText(text);
    // Only the waiting layout requests are sent, which keeps unrelated events out of the figure.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // grab() draws the box into a pixmap at once, without waiting for a paint event.
    benchmark::DoNotOptimize(results->grab());
    return double(timer.nsecsElapsed()) / 1e6;
  }

  bench::BenchStore *seeded = nullptr;
  std::shared_ptr<ProductRepository> repository;
  // Declared before the window so that it is destroyed after it: the screen inside the window is
  // built on this container.
  std::unique_ptr<ProviderContainer> container;
  QMainWindow window;
  QWidget *screen = nullptr;
  QLineEdit *search = nullptr;
  QWidget *results = nullptr;
};

Shop &shop() {
  // The shop is made on the first call, by whichever benchmark runs first, and later calls get the
  // same page in the state it was left in.
  static Shop &kept = bench::keep(std::make_unique<Shop>());
  return kept;
}

void BM_QuickKeysTyping(benchmark::State &state) {
  // Made before the shop: the page is made with it, and what both take is held to the target.
  const bench::PageMemory memory;
  Shop &s = shop();
  // Split by prefix length, as short prefixes match far more products and would blur the target
  // figure. The five words have 31 letters, so one iteration gives 5, 5 and 21 samples.
  std::vector<double> short1, short2, longer;
  for (auto _ : state) {
    for (const char *word : kTyped) {
      const QString full = QString::fromLatin1(word);
      for (int length = 1; length <= full.size(); ++length) {
        const double ms = s.type(full.left(length));
        (length == 1 ? short1 : length == 2 ? short2 : longer).push_back(ms);
      }
      state.PauseTiming();
      // Emptied while the clock is paused, so the next word starts from an empty search and the
      // clearing does not count as a keystroke.
      s.search->clear();
      Shop::settle();
      state.ResumeTiming();
    }
  }
  bench::reportTarget(state, "quick keys keystroke over 100,000 products, from the third letter", longer, 16);
  state.counters["p95_ms_1_letter"] = bench::p95(short1);
  state.counters["p95_ms_2_letters"] = bench::p95(short2);
  memory.report(state, "quick keys page over 100,000 products, typed", 200);
  s.search->setText(QStringLiteral("tom"));
  // Counts the push buttons anywhere under the result box, hidden ones included.
  state.counters["results_tom"] = double(s.results->findChildren<QPushButton *>().size());
  s.search->clear();
  Shop::settle();
}
BENCHMARK(BM_QuickKeysTyping)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_QuickKeysPinnedRebuild(benchmark::State &state) {
  const bench::PageMemory memory;
  Shop &s = shop();
  std::vector<double> adds, removes;
  const QString added = QStringLiteral("hilsa 1");
  // Taking product 1 off leaves 59 keys, so that each add below brings the page to 60. If the
  // benchmark runs again on the kept page the button is no longer there and the step is skipped.
  if (auto *first = s.screen->findChild<QToolButton *>(QStringLiteral("quick-keys-remove-") + bench::seededProductId(1))) {
    first->click();
    Shop::settle();
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Seeded goods bear this name: n = 4200 gives kTyped[21 % 5] and size 4200 % 7 + 1 = 1.
    s.search->setText(added);
    Shop::settle();
    QPushButton *result = nullptr;
    for (QPushButton *button : s.results->findChildren<QPushButton *>()) {
      // Visibility is asked relative to the result box, so rows hidden inside it are passed over.
      // There is no break, so the last match is the one used.
      if (button->isVisibleTo(s.results) && button->objectName().startsWith(QStringLiteral("quick-keys-add-"))) result = button;
    }
    if (!result) {
      state.SkipWithError("no search result to add");
      break;
    }
    // Copied out before the click, since the result button may be gone once the page has been
    // rebuilt.
    const QString id = result->objectName().mid(int(qstrlen("quick-keys-add-")));
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    result->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    adds.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    // The new key's row has to be in place before its remove button can be looked up. This is done
    // with the clock paused, between the two samples.
    Shop::settle();
    auto *remove = s.screen->findChild<QToolButton *>(QStringLiteral("quick-keys-remove-") + id);
    state.ResumeTiming();
    timer.restart();
    remove->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    removes.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    // Clears away the old rows outside the sample, so the next round starts from 59 keys again.
    Shop::settle();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "quick key pinned, 60 shown again", adds, 5);
  bench::reportTarget(state, "quick key taken off, 59 shown again", removes, 5);
  memory.report(state, "quick keys page over 100,000 products, pinned", 200);
}
BENCHMARK(BM_QuickKeysPinnedRebuild)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace tavro::quick_keys_bench
