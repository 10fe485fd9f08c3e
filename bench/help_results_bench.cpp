// The help centre's budgets: with 500 articles in 10 categories, choosing a category chip rebuilds the
// results and lays them out, p95 under 16 ms (one frame); the reader's markup of a 2,000-line body reads
// in under 20 ms (and is also timed built into its labels).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/support/help/help_article_reader_p.h"
#include "tavrolinde_mobile/src/screens/support/help_screen_p.h"
#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

namespace tavro::help_results_bench {

// Times the help screen's response to a category click, and the parsing and building of a long
// article. The click benchmark runs on HelpRig, which shows a real HelpScreen in a window and
// feeds it 500 generated articles through a provider override, so no request is needed. The two
// article benchmarks need no rig and share the text from twoThousandLines(), one stopping at the
// parsed markup and the other going on to the widget. Each takes its own samples with an elapsed
// timer and passes them to reportTarget.
[[maybe_unused]] QApplication *const kHelpResultsBenchApplication = ::tavro::bench::benchApplication();

const char *const kHelpBenchCategories[] = {"getting-started", "pos", "billing", "inventory", "account",
                                            "compliance", "devices", "expenses", "branches", "faq"};

QList<HelpArticle> fiveHundredArticles() {
  QList<HelpArticle> articles;
  for (int i = 0; i < 500; ++i) {
    HelpArticle article;
    article.id = QStringLiteral("art_%1").arg(i);
    article.slug = QStringLiteral("article-%1").arg(i);
    // The remainder deals the articles out evenly, 50 to each of the ten categories. The list of
    // categories must keep ten entries, as both this index and the chip cycle below count on it.
    article.category = QString::fromLatin1(kHelpBenchCategories[i % 10]);
    article.titleEn = QStringLiteral("How Tavrolinde handles case %1 at the counter").arg(i);
    // Every third article, from index 0 on, has no Bengali title, so the results also hold
    // articles with only an English one.
    article.titleBn = i % 3 ? QStringLiteral("কাউন্টারে %1 নম্বর পরিস্থিতি কীভাবে সামলাবেন").arg(i) : QString();
    article.source = i % 17 == 0 ? QStringLiteral("tenant") : QStringLiteral("platform");
    articles.append(article);
  }
  return articles;
}

// Member order matters: the router is built from the container, and the screen uses both. Members
// are destroyed in reverse, so the window takes its child screen down while router and container
// still exist.
struct HelpRig {
  HelpRig()
      : container(std::vector<Override>{overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                                        overrideWithValue(helpArticlesProvider(HelpArticlesQuery{}), fiveHundredArticles())}),
        router(container, std::vector<Route>{route()}, RouteRedirect{}) {
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window.resize(1280, 900);
    window.show();
    screen = new HelpScreen(container, &router, &window);
    window.setCentralWidget(screen);
    settle();
  }
  static Route route() {
    Route route;
    route.pattern = QStringLiteral("/home/help");
    route.name = QStringLiteral("help");
    return route;
  }
  // No event loop is running here, so posted events are handled by hand. The final call delivers
  // layout requests still queued after the three turns, so that the caller finds the rows laid
  // out.
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }

  ProviderContainer container;
  Router router;
  QMainWindow window;
  HelpScreen *screen = nullptr;
};

void BM_HelpCategoryChange(benchmark::State &state) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  HelpRig rig;
  std::vector<double> samples;
  int step = 0;
  for (auto _ : state) {
    // "All", then each category in turn: 50 rows each, 500 for "All".
    const int index = step++ % 11;
    const QString key = index == 0 ? QStringLiteral("help-category-all") : QStringLiteral("help-category-") + QString::fromLatin1(kHelpBenchCategories[index - 1]);
    auto *chip = rig.window.findChild<FilterChip *>(key);
    if (!chip) {
      state.SkipWithError("no chip");
      return;
    }
    QElapsedTimer timer;
    timer.start();
    chip->click();
    HelpRig::settle();
    // A repaint draws immediately, whereas an update would only queue a paint event and leave the
    // drawing out of the sample.
    rig.window.repaint();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    // Objects waiting on deleteLater are destroyed here with the timer paused, so they neither
    // pile up over the runs nor burden the next click.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  bench::reportTarget(state, "help category change over 500 articles", samples, 16);
}
BENCHMARK(BM_HelpCategoryChange)->Unit(benchmark::kMillisecond)->Iterations(55);

// Five kinds of line take turns, 400 of each: numbered, bulleted, Bengali, English and empty. The
// last index, 1,999, gives an empty line, so the body ends with a newline.
QString twoThousandLines() {
  QStringList lines;
  for (int i = 0; i < 2000; ++i) {
    switch (i % 5) {
      case 0: lines << QStringLiteral("%1. Open the counter and check the drawer").arg(i); break;
      case 1: lines << QStringLiteral("- Tap Save when Tavrolinde asks"); break;
      case 2: lines << QStringLiteral("প্রতিটি বিক্রি আগে এই ডিভাইসে জমা হয়, পরে ক্লাউডে যায়।"); break;
      case 3: lines << QStringLiteral("The outbox sends it when the connection returns."); break;
      default: lines << QString(); break;
    }
  }
  return lines.join(QLatin1Char('\n'));
}

void BM_HelpArticleMarkup(benchmark::State &state) {
  const QString body = twoThousandLines();
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // The parsed result is a temporary that dies at the end of this statement, so the sample
    // includes freeing it.
    benchmark::DoNotOptimize(parseHelpArticleMarkup(body));
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "help article markup of 2,000 lines", samples, 20);
}
BENCHMARK(BM_HelpArticleMarkup)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_HelpArticleContentBuilt(benchmark::State &state) {
  registerBundledFonts();
  const QString body = twoThousandLines();
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // The widget has no parent and is never shown, so the sample covers construction without any
    // painting. It is destroyed at the end of the iteration, after the sample has been taken.
    auto content = std::make_unique<HelpArticleContent>(body);
    benchmark::DoNotOptimize(content.get());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "help article of 2,000 lines built into its labels", samples, 20);
}
BENCHMARK(BM_HelpArticleContentBuilt)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace tavro::help_results_bench
