// The start of the program as a cashier waits for it: from building the root view into a fresh window until
// its first frame has been drawn and the local database has been created and migrated in a data folder that
// held nothing before. The program is interactive within one second of launch; this is the part of that
// second the application itself spends (the runner loading the library comes before it).
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/db/app_database.h"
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
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Widgets need the application object before any other benchmark makes a plain core one.
QApplication *startupBenchApplication() {
  static QApplication *app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tavrolinde_bench";
    static char *argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}
[[maybe_unused]] QApplication *const kStartupBenchApplication = startupBenchApplication();

class FirstPaint final : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void BM_StartToFirstFrameWithAFreshDatabase(benchmark::State &state) {
  tavro::registerBundledFonts();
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
      QMainWindow window;
      auto *root = new tavro::TavrolindeApp(container, &window, QString(), &window);
      FirstPaint paint;
      root->installEventFilter(&paint);
      window.setCentralWidget(root);
      window.resize(1280, 800);
      window.show();
      (void)container.read(tavro::appDatabaseProvider);  // the start opens the database
      while (!paint.painted || !tavro::readyAppDatabase(container.read(tavro::appDatabaseProvider))) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      }
      state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
      root->removeEventFilter(&paint);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_StartToFirstFrameWithAFreshDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
