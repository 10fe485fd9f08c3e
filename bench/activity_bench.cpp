// The activity log's budgets: the audit narrative of 1,000 entries with 20-key diffs told in under 50 ms
// (reported as ms per run), and the screen showing 1,000 loaded entries grouped by day, laid out and
// painted, p95 under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/activity/audit_entry_view.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/activity/activity_log_screen_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::activity_bench {

// Measures the activity log in two parts over the same 1,000 made-up entries: turning entries into
// narratives, with no widgets involved, and showing them on the screen. The narrative bench walks
// the whole list in each sample. The list bench hands the state straight to the screen's render(),
// switching between the loaded list and an empty one, and only the change to the loaded list is
// timed.
[[maybe_unused]] QApplication *const kActivityBenchApplication = ::tavro::bench::benchApplication();

// A shop's busy log: voids, overrides, price changes, violations, newest first over a few days, each with a
// diff of 20 keys (money, dates, statuses, ids, a nested pair, a secret, long texts).
QList<AuditLogEntry> thousandEntries() {
  const char *actions[] = {"sale.voided", "sale.completed", "product.batch_updated", "compliance.violation.expired_batch",
                           "supplier_return.attachment_added", "user.pin_set", "sale.override", "customer.due_reminder_sent"};
  QList<AuditLogEntry> entries;
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  for (int i = 0; i < 1000; ++i) {
    AuditLogEntry entry;
    entry.id = QStringLiteral("aud_%1").arg(i);
    entry.action = QString::fromLatin1(actions[i % 8]);
    entry.actorUserId = QStringLiteral("usr_%1").arg(i % 5);
    // Every third entry, 334 in all, has only the actor's id, so labels are made both with and
    // without a name. The name's number follows the id's: "usr_2" is the name ending in 2.
    if (i % 3) entry.actorName = QStringLiteral("মোছাম্মৎ ফারজানা আক্তার %1").arg(i % 5);
    entry.actorRole = i % 2 ? QStringLiteral("pharmacist") : QStringLiteral("store_manager");
    entry.targetTable = QStringLiteral("sales");
    entry.targetId = QStringLiteral("sal_0b3c5d7e-91aa-4f3e-%1").arg(i);
    // The marker stands twice in the text and one arg() call fills both places: entry 5 gets the
    // new price 1205 and the batch number "BX-1205".
    entry.diffJson = QStringLiteral(
                         R"({"prior_status":"completed","new_status":"voided","old_price":1050,"new_price":%1,"qty":{"from":2,"to":5},)"
                         R"("total_paisa":128405050,"paid_paisa":100000,"due_paisa":28405050,"created_at":1748566800,)"
                         R"("expiry_date":"2026-01-31T00:00:00Z","batch_no":"BX-%1","reason":"গ্রাহক ভুল ওষুধ নিয়েছেন","manager_pin":"4321",)"
                         R"("customer_id":"cus_9a8b7c6d5e","lines":[1,2,3],"is_active":true,"note":"Returned at the counter after checking the prescription again",)"
                         R"("branch_id":"br_dhanmondi_27","device_id":"dev_pos_counter_2","meta":{"source":"counter","pin_hash":"x"}})")
                         .arg(1200 + i);
    // Entries lie seven minutes apart, about 205 to a day. The last is 999 * 420 = 419,580 seconds
    // old, almost 4.9 days, so grouping by day yields five or six groups.
    entry.createdAt = now - qint64(i) * 420;
    entries.append(entry);
  }
  return entries;
}

// The entries and the brand are made before the loop, so a sample covers only the row conversion,
// the actor label and the narrative of each entry.
void BM_ActivityNarrativeThousandEntries(benchmark::State &state) {
  const QList<AuditLogEntry> entries = thousandEntries();
  const std::optional<QString> brand = QStringLiteral("Tavrolinde");
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    // The changes are summed and handed to DoNotOptimize below, so that the compiler cannot drop
    // the narratives as unused.
    int changes = 0;
    for (const AuditLogEntry &entry : entries) {
      const AuditNarrative narrative = describeAuditEntry(auditRowOf(entry), false, auditActorLabel(entry, false, brand), brand);
      changes += int(narrative.changes.size());
    }
    benchmark::DoNotOptimize(changes);
  }
  bench::reportTarget(state, "audit narrative of 1,000 entries", samples, 50);
}
// With 20 samples the p95 is the slowest, so a single slow run is enough to miss the target.
BENCHMARK(BM_ActivityNarrativeThousandEntries)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ActivityListThousandRows(benchmark::State &state) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  // The client pointer is null: the entries come from the state passed to render(), not from a
  // server.
  ProviderContainer container(std::vector<Override>{overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  Route route;
  route.pattern = QStringLiteral("/home/activity");
  route.name = route.pattern;
  Router router(container, std::vector<Route>{route}, RouteRedirect{});
  // Declared after the container and the router so that it is destroyed before them, along with
  // the screen it owns, which was given both.
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1100, 900);
  auto *screen = new ActivityLogScreen(container, &router, &window);
  window.setCentralWidget(screen);
  window.show();
  // Lets the window's first showing settle before the loop, so its cost stays out of the first
  // sample.
  for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
  ActivityLogState loaded;
  loaded.entries = thousandEntries();
  loaded.hasLoaded = true;
  loaded.hasMore = true;
  loaded.nextCursor = QStringLiteral("c21");
  ActivityLogState empty;
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // The sample runs from here to the end of the grab: building the list, the events and layout
    // requests that follow from it, and the painting. Without delivering those first, the grab
    // could come before work the new rows had posted.
    screen->render(loaded);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    // Back to no entries, so that each sample times the same change, from an empty list to 1,000
    // entries. Rendering the loaded state over itself would measure something else.
    screen->render(empty);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // Widgets released with deleteLater() are freed here, outside the sample, since
    // processEvents() does not deliver these events; otherwise they would build up over the 30
    // runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  bench::reportTarget(state, "activity log of 1,000 entries laid out and painted", samples, 16);
}
BENCHMARK(BM_ActivityListThousandRows)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace tavro::activity_bench
