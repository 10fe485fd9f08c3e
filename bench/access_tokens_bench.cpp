// The access tokens page's budgets with the most tokens it loads (1,000): built, laid out and painted for
// the first time in under 100 ms, and scrolled by one page and painted again, p95 under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/security/access_tokens_screen_p.h"
#include "tavrolinde_mobile/src/state/access_tokens.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::access_tokens_bench {

// Measures the access tokens page twice over the same 1,000 made-up tokens: opening it from
// nothing, and scrolling a page that is already open. Both benches build a Rig, which feeds the
// page through provider overrides instead of a server, and call its open() to get a laid-out
// screen. The first bench throws the screen away after each sample and opens a new one; the second
// keeps one screen, so the cards made by earlier steps are still there in later ones.
[[maybe_unused]] QApplication *const kAccessTokensBenchApplication = ::tavro::bench::benchApplication();

// A shop at the cap: every kind of token, long Bengali names among them.
AccessTokenPage thousandTokens() {
  AccessTokenPage page;
  page.hasMore = true;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const char *statuses[] = {"active", "active", "active", "revoked", "expired"};
  for (int i = 0; i < 1000; ++i) {
    AccessToken token;
    token.id = QStringLiteral("tok_%1").arg(i);
    token.name = i % 3 ? QStringLiteral("স্টক হিসাব সহকারী (রাতের পালা) %1").arg(i) : QStringLiteral("Till bot %1").arg(i);
    // The number in hexadecimal, padded to four digits: token 255 gets "tvl_00ff".
    token.prefix = QStringLiteral("tvl_%1").arg(i, 4, 16, QLatin1Char('0'));
    token.scopes = i % 2 ? QStringLiteral("mcp.read mcp.write") : QStringLiteral("mcp.read");
    token.permissions = i % 2 ? QStringList{QStringLiteral("pos.operate"), QStringLiteral("customers.manage"), QStringLiteral("reports.view")}
                              : QStringList{QStringLiteral("inventory.view")};
    token.allowConsequential = i % 4 == 0;
    token.expiresAt = now.addDays(30 + i % 300);
    // Tokens whose number divides by 5, 200 of them, have no last use; the others were last used 0
    // to 71 hours ago, token 73 one hour ago.
    if (i % 5) token.lastUsedAt = now.addSecs(-3600 * (i % 72));
    // The remainder by 5 picks the status, which gives 600 active, 200 revoked and 200 expired
    // tokens.
    token.status = QString::fromLatin1(statuses[i % 5]);
    page.tokens.append(token);
  }
  return page;
}

struct Rig {
  // The window is themed, sized and shown here, before a screen exists, so that none of this falls
  // into a sample. Its size also decides how much of the list one page holds, so figures taken at
  // another size don't compare.
  Rig()
      : container(std::vector<Override>{overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                                        overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner())),
                                        overrideWithValue(accessTokensProvider, thousandTokens())}),
        router(container, std::vector<Route>{route()}, RouteRedirect{}) {
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window.resize(1100, 900);
    window.show();
  }
  static AuthUser owner() {
    AuthUser user;
    user.id = QStringLiteral("usr_1");
    user.role = QStringLiteral("owner");
    return user;
  }
  static Route route() {
    Route route;
    route.pattern = QStringLiteral("/home/security/access-tokens");
    route.name = route.pattern;
    return route;
  }
  // The window owns the screen returned here, so a caller that wants it gone must take it out
  // first. Handling one round of events can post further ones, hence several rounds, and then the
  // layout requests still waiting are delivered.
  AccessTokensScreen *open() {
    auto *screen = new AccessTokensScreen(container, &router, &window);
    window.setCentralWidget(screen);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return screen;
  }

  // The order matters: the router is constructed from the container, and the window, declared
  // last, is destroyed first, taking its screen with it while the router and container that screen
  // was given still exist.
  ProviderContainer container;
  Router router;
  QMainWindow window;
};

void BM_AccessTokensFirstPaint(benchmark::State &state) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  Rig rig;
  std::vector<double> samples;
  int made = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    AccessTokensScreen *screen = rig.open();
    // Painting into a pixmap happens within the call, so the sample includes the paint without
    // waiting for the window system.
    benchmark::DoNotOptimize(rig.window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    // Read before the screen is deleted below.
    made = screen->madeCards();
    state.PauseTiming();
    delete rig.window.takeCentralWidget();
    // No event loop is running, and processEvents() leaves deferred deletions alone, so they are
    // delivered by hand; otherwise leftovers of each screen would pile up over the runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  bench::reportTarget(state, "access tokens page of 1,000 first painted", samples, 100);
  state.counters["cards_made"] = made;
}
// With 30 samples the p95 is the second slowest, so one slow opening alone cannot miss the target.
BENCHMARK(BM_AccessTokensFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_AccessTokensScrollOnePage(benchmark::State &state) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  Rig rig;
  AccessTokensScreen *screen = rig.open();
  // Found by object name, so renaming the list in the screen ends this bench with an error instead
  // of a figure.
  QScrollArea *list = screen->findChild<QScrollArea *>(QStringLiteral("access-tokens-list"));
  if (!list) {
    state.SkipWithError("no list");
    return;
  }
  (void)rig.window.grab();
  std::vector<double> samples;
  // Each step scrolls one page further down the 1,000 cards (the later steps make new cards on the way), and
  // starts over at the top once the end is reached.
  for (auto _ : state) {
    QScrollBar *bar = list->verticalScrollBar();
    if (bar->value() >= bar->maximum()) {
      state.PauseTiming();
      bar->setValue(0);
      (void)rig.window.grab();
      state.ResumeTiming();
    }
    QElapsedTimer timer;
    timer.start();
    // The bar holds the value to its maximum, so the last step before the end may be shorter than
    // a page; the next iteration then goes back to the top, outside the sample.
    bar->setValue(bar->value() + bar->pageStep());
    for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // One frame: what the window shows now, painted (grab would also visit every card made off screen).
    rig.window.repaint();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "access tokens scrolled by one page and painted", samples, 16);
  state.counters["cards_made"] = screen->madeCards();
}
// With 200 samples the p95 is the tenth slowest, which leaves room for nine slower steps.
BENCHMARK(BM_AccessTokensScrollOnePage)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace tavro::access_tokens_bench
