// The start of the program as a cashier waits for it: from building the root view into a fresh window until
// its first frame has been drawn and the local database has been created and migrated in a data folder that
// held nothing before (the start opens it itself; the bench only waits for it). The program is interactive
// within one second of launch; this is the part of that second the application itself spends (the runner
// loading the library comes before it).
//
// Printed beside the total, as the trace of where the start goes (medians): the fonts' registration (once
// per process, before the timing), the theme, the root view built, the first frame drawn and the database
// ready, the database's open and migrations on their own, and whether the database was open before the
// first frame. The schema a fresh open makes is checked to equal the one its scripts make statement by
// statement. After other benches (a whole run) the start is measured in a process of its own, since the
// windows they leave would all be restyled by the start's theme.
#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/net/version_policy.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

[[maybe_unused]] QApplication *const kStartupBenchApplication = ::tavro::bench::benchApplication();

// The time of the root view's first paint, taken in the paint itself: what the event loop runs after it in
// the same turn (the database's open, once the frame is out) is not the frame's.
class FirstPaint final : public QObject {
 public:
  FirstPaint(const QElapsedTimer &since, std::function<bool()> opened) : since_(since), opened_(std::move(opened)) {}
  double paintedAt = -1;
  bool openedBefore = false;  // whether the database had been opened by then
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint && paintedAt < 0) {
      paintedAt = double(since_.nsecsElapsed()) / 1e6;
      openedBefore = opened_();
    }
    return false;
  }

 private:
  const QElapsedTimer &since_;
  std::function<bool()> opened_;
};

double startupMillis(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Every table, index, trigger and view of a database, in one text.
QString schemaOf(tavro::SqliteDatabase &db) {
  QString text;
  for (const tavro::SqlRow &row :
       db.query(QStringLiteral("SELECT type, name, tbl_name, COALESCE(sql, '') FROM sqlite_master ORDER BY type, name"))) {
    for (int i = 0; i < 4; ++i) text += row.at(i).asText() + u'\t';
    text += u'\n';
  }
  return text;
}

// The schema of a fresh open against the one made by running each module's statements on their own first.
bool freshSchemaMatchesStatementByStatement() {
  QTemporaryDir folder;
  const QString fresh = folder.filePath(QStringLiteral("fresh.sqlite3"));
  const QString plain = folder.filePath(QStringLiteral("plain.sqlite3"));
  {
    tavro::SqliteDatabase db(plain);
    for (const tavro::SchemaModule &module : tavro::schemaModules()) db.exec(module.script);
  }
  const std::shared_ptr<tavro::AppDatabase> made = tavro::AppDatabase::openNow(fresh);
  const std::shared_ptr<tavro::AppDatabase> reference = tavro::AppDatabase::openNow(plain);
  return schemaOf(made->connection()) == schemaOf(reference->connection());
}

// Set in the process a start is measured in on its own (below), which prints its samples for the one that asked.
constexpr const char *kAloneVariable = "TAVRO_BENCH_START_ALONE";
constexpr const char *kSamplesMark = "start samples (ms):";

// A run of many benches comes here holding their windows, and the theme a start applies restyles every widget
// alive: in a whole run that added some 600 ms that no start of the program meets. The start is then measured in
// a process of its own (this program again, with only this bench), and its samples are read back as this
// bench's.
void measureInAProcessOfItsOwn(benchmark::State &state) {
  QProcess alone;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromUtf8(kAloneVariable), QStringLiteral("1"));
  alone.setProcessEnvironment(environment);
  alone.setProcessChannelMode(QProcess::MergedChannels);
  alone.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--benchmark_filter=^BM_StartToFirstFrameWithAFreshDatabase/")});
  if (!alone.waitForFinished(120'000) || alone.exitCode() != 0) {
    state.SkipWithError("the start measured in a process of its own did not finish");
    return;
  }
  std::vector<double> totals;
  QByteArray trace;
  for (const QByteArray &line : alone.readAll().split('\n')) {
    if (line.startsWith(kSamplesMark)) {
      for (const QByteArray &sample : line.mid(qsizetype(std::strlen(kSamplesMark))).simplified().split(' ')) {
        totals.push_back(sample.toDouble());
      }
    } else if (line.trimmed().startsWith("trace (medians)")) {
      trace = line;
    }
  }
  if (totals.empty()) {
    state.SkipWithError("the start measured in a process of its own printed no samples");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) state.SetIterationTime(totals[std::min(next++, totals.size() - 1)] / 1e3);
  tavro::bench::reportTarget(state, "start to first frame with a fresh database", totals, 1000);
  std::printf("%s (in a process of its own)\n", trace.constData());
}

void BM_StartToFirstFrameWithAFreshDatabase(benchmark::State &state) {
  if (!QApplication::allWidgets().isEmpty() && qEnvironmentVariableIsEmpty(kAloneVariable)) {
    measureInAProcessOfItsOwn(state);
    return;
  }
  QElapsedTimer fontsTimer;
  fontsTimer.start();
  tavro::registerBundledFonts();  // the first call in this process registers them
  const double fontsMs = startupMillis(fontsTimer);
  if (!freshSchemaMatchesStatementByStatement()) {
    state.SkipWithError("a fresh database's schema differs from its scripts run one by one");
    return;
  }
  std::vector<double> totals, themes, roots, frames, ready;
  int openedBeforeFrame = 0;  // starts whose database was opened before their first frame
  for (auto _ : state) {
    QTemporaryDir folder;
    QElapsedTimer elapsed;
    elapsed.start();
    {
      // The network stays out of it: the policy is current and the status page says nothing.
      tavro::ProviderContainer container(
          {tavro::overrideWithValue(tavro::appDatabasePathProvider, folder.filePath(QStringLiteral("pos.sqlite3"))),
           tavro::overrideWithValue(tavro::secureStoreProvider, std::make_shared<tavro::SecureStore>(folder.path())),
           tavro::overrideWithValue(tavro::versionPolicyProvider, tavro::VersionPolicy{}),
           tavro::overrideWithValue(tavro::platformStatusProvider, std::optional<tavro::PlatformStatus>())});
      tavro::AppTheme theme;
      themes.push_back(startupMillis(elapsed));
      QMainWindow window;
      auto *root = new tavro::TavrolindeApp(container, &window, QString(), &window);
      roots.push_back(startupMillis(elapsed));
      FirstPaint paint(elapsed, [&container] { return container.exists(tavro::appDatabaseProvider); });
      root->installEventFilter(&paint);
      window.setCentralWidget(root);
      window.resize(1280, 800);
      window.show();
      double frameAt = -1;
      double readyAt = -1;
      while ((frameAt < 0 || readyAt < 0) && startupMillis(elapsed) < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (frameAt < 0 && paint.paintedAt >= 0) frameAt = paint.paintedAt;
        // Only looked at once the start opened it: a read here would open it itself.
        const bool opened = container.exists(tavro::appDatabaseProvider);
        if (opened && readyAt < 0 && tavro::readyAppDatabase(container.read(tavro::appDatabaseProvider))) {
          readyAt = startupMillis(elapsed);
        }
      }
      if (frameAt < 0 || readyAt < 0) {
        state.SkipWithError("the start drew no frame or opened no database within 10 s");
        return;
      }
      if (paint.openedBefore) ++openedBeforeFrame;
      const double total = startupMillis(elapsed);
      state.SetIterationTime(total / 1e3);
      totals.push_back(total);
      frames.push_back(frameAt);
      ready.push_back(readyAt);
      root->removeEventFilter(&paint);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The database's open and migrations alone, on fresh files.
  std::vector<double> opens;
  for (int i = 0; i < 5; ++i) {
    QTemporaryDir folder;
    QElapsedTimer timer;
    timer.start();
    tavro::AppDatabase::openNow(folder.filePath(QStringLiteral("pos.sqlite3")))->close();
    opens.push_back(startupMillis(timer));
  }
  state.counters["database_open_ms"] = tavro::bench::median(opens);
  tavro::bench::reportTarget(state, "start to first frame with a fresh database", totals, 1000);
  std::printf("  trace (medians): fonts %.0f ms once before the start; theme %.0f ms; root view built at %.0f ms; "
              "first frame at %.0f ms; database ready at %.0f ms; database open and migrations alone %.0f ms; "
              "database opened before the first frame: %s\n",
              fontsMs, tavro::bench::median(themes), tavro::bench::median(roots), tavro::bench::median(frames), tavro::bench::median(ready),
              tavro::bench::median(opens), openedBeforeFrame > 0 ? "yes" : "no");
  if (!qEnvironmentVariableIsEmpty(kAloneVariable)) {
    std::printf("%s", kSamplesMark);
    for (const double total : totals) std::printf(" %.3f", total);
    std::printf("\n");
  }
}
BENCHMARK(BM_StartToFirstFrameWithAFreshDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
