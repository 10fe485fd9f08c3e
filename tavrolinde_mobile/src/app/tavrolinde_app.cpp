#include "tavrolinde_mobile/src/app/tavrolinde_app.h"

#include "tavrolinde_mobile/src/deeplink/magic_login_deep_link.h"
#include "tavrolinde_mobile/src/deeplink/verify_deep_link.h"

#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/desktop_window_size.h"
#include "tavrolinde_mobile/src/widgets/desktop_window_qt.h"
#include "tavrolinde_mobile/src/push/push_registration.h"
#include "tavrolinde_mobile/src/realtime/realtime_client.h"
#include "tavrolinde_mobile/src/realtime/realtime_pos_controller.h"
#include "tavrolinde_mobile/src/state/crash_log_store.h"
#include "tavrolinde_mobile/src/state/effective_preset.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_delta.h"
#include "tavrolinde_mobile/src/state/print_station_service.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/screens/pos/pos_checkout_views.h"
#include "tavrolinde_mobile/src/screens/help/help_sheet.h"
#include "tavrolinde_mobile/src/screens/more/command_palette.h"
#include "tavrolinde_mobile/src/screens/notifications/notifications_panel.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/sync/crash_report_uploader.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/perf_reporter.h"
#include "tavrolinde_mobile/src/state/tenant_catalog_first_pull.h"
#include "tavrolinde_mobile/src/update/update_state.h"
#include "tavrolinde_mobile/src/widgets/version_policy_gate.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace tavrolinde_app_detail {

// A dialog is a window of its own (the system's save-as, open and print dialogs among them). When one closes,
// the window manager, or none as on a bare X server, need not give the keyboard back to the program's window:
// until a click nothing is active there, so Ctrl+K and the other chords, which act in the active window, go
// nowhere. Whatever opened the dialog, once it has gone and no window is active, the program's window is made
// active again; it gives the focus back to the control that held it.
class ActiveWindowReturn final : public QObject {
 public:
  ActiveWindowReturn(QWidget *root, QObject *parent) : QObject(parent), root_(root) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
    const auto *closed = static_cast<QWidget *>(watched);
    if (!closed->isWindow() || (closed->windowType() != Qt::Dialog && closed->windowType() != Qt::Window)) return false;
    const QPointer<QWidget> main(root_ ? root_->window() : nullptr);
    if (!main || closed == main) return false;
    // After the dialog's own event loop has wound down and Qt has moved what activation it moves itself.
    QTimer::singleShot(0, main, [main] {
      if (main && main->isVisible() && !main->isMinimized() && !QApplication::activeWindow() && !QApplication::activeModalWidget()) {
        main->activateWindow();
      }
    });
    return false;
  }

 private:
  QPointer<QWidget> root_;
};

}  // namespace tavrolinde_app_detail

QString appLifecycleName(AppLifecycle state) {
  switch (state) {
    case AppLifecycle::resumed: return QStringLiteral("resumed");
    case AppLifecycle::inactive: return QStringLiteral("inactive");
    case AppLifecycle::hidden: return QStringLiteral("hidden");
    case AppLifecycle::paused: return QStringLiteral("paused");
    case AppLifecycle::detached: return QStringLiteral("detached");
  }
  return QString();
}

AppLifecycle appLifecycleFor(Qt::ApplicationState state) {
  switch (state) {
    case Qt::ApplicationActive: return AppLifecycle::resumed;
    case Qt::ApplicationInactive: return AppLifecycle::inactive;
    case Qt::ApplicationHidden: return AppLifecycle::hidden;
    case Qt::ApplicationSuspended: return AppLifecycle::paused;
  }
  return AppLifecycle::inactive;
}

TavrolindeApp::TavrolindeApp(ProviderContainer &container, QMainWindow *window, const QString &launchRoute,
                             QWidget *parent)
    : QWidget(parent), container_(container), window_(window), router_(container.read(routerProvider)) {
  setObjectName(QStringLiteral("root-view"));
  installCommandPaletteOpener();
  installPosCheckoutViews(container_);
  installHelpSheetOpener(container_, this);
  installNotificationsPanelOpener(container_, this);
  view_ = new RouterView(container_, *router_, this);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Every page, sign-in pages included, stands inside the version policy's gate.
  layout->addWidget(new VersionPolicyGate(container_, view_, this));

  if (window_) {
    sizer_ = std::make_unique<DesktopWindowSizer>(std::make_shared<QtDesktopWindowManager>(window_),
                                                  qtDesktopScreenReader(window_));
    fireAndForget(sizer_->applyDesktopMinimumWindowSize(), QStringLiteral("window minimum size"));
    followDesktopDisplayChanges(window_, this, [this] {
      fireAndForget(sizer_->refitDesktopMinimumWindowSize(), QStringLiteral("window minimum size"));
    });
  }
  connect(router_.get(), &Router::changed, this, [this] { refreshWindowTitle(); });
  titleFollows_ = container_.listen(desktopWindowTitleProvider, [this](const auto &, const auto &) { refreshWindowTitle(); });
  if (qApp) {
    qApp->installEventFilter(new tavrolinde_app_detail::ActiveWindowReturn(this, this));
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { didChangeAppLifecycleState(appLifecycleFor(state)); });
  }
  drainTimer_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::Repeating, [this] { drainTick(); });
  drainTimer_->start(kDrainInterval);
  // The update state follows the updater from start-up on, so that an offer the launcher's first check
  // brings is still known when the sidebar shows.
  container_.read(updateUiStateProvider);
  container_.read(availableUpdateProvider);
  // A workspace's first catalog pull is tried again until it completes, whichever screen is open.
  container_.read(tenantCatalogFirstPullProvider);
  startLongLivedControllers();

  if (router_->stack().empty()) router_->go(initialLocation(launchRoute));
  refreshWindowTitle();
}

void TavrolindeApp::startLongLivedControllers() {
  const auto nothing = [](const auto &, const auto &) {};
  // The display settings and the theme preset the pages are drawn with, and the currency they show money in.
  container_.read(preferencesProvider);
  container_.read(effectivePresetSlugProvider);
  container_.read(tenantCurrencyStoreProvider);
  container_.read(brandNameProvider);
  // Crashes are written to the database's crash log as soon as it is open, and uploaded from there.
  kept_.push_back(container_.listen(crashLogRepositoryProvider, nothing));
  container_.read(crashReportUploaderControllerProvider);
  // Push registration registers once for the run; later calls do nothing.
  fireAndForget(container_.notifier(pushRegistrationProvider).start(), QStringLiteral("push registration"));
  // The run's cold-start time is taken at the first frame after this view is built, and sent once a
  // workspace is active (at once after a restored session, after the first sign-in on the launcher).
  container_.read(perfReporterControllerProvider);
  // The catalogue's delta pull ticks every 900 seconds from now on, whatever page is open.
  container_.read(tenantCatalogDeltaControllerProvider);
  // The outbox sync engine is made once the database is open, not before.
  kept_.push_back(container_.listen(appDatabaseProvider, [this](const auto &, const auto &) { openOutboxSyncOnceReady(); }));
  openOutboxSyncOnceReady();
  // This device may print its branch's queued receipts.
  container_.read(printStationControllerProvider);
  // The verification and magic sign-in links of this run are taken up from the start.
  container_.read(verifyDeepLinkControllerProvider);
  container_.read(magicLoginDeepLinkControllerProvider);
  // Another till's sales and the server's corrections reach this device's stock on every page: a count
  // taken in the back office sets the shelf beside the figure the server holds now.
  kept_.push_back(container_.listen(realtimeClientProvider, [this](const auto &, const auto &) { followLiveChannel(); }));
  followLiveChannel();
}

void TavrolindeApp::openOutboxSyncOnceReady() {
  try {
    if (readyAppDatabase(container_.read(appDatabaseProvider))) container_.read(outboxSyncProvider);
  } catch (...) {
    // Made at the next change of the database, or by the first drain.
  }
}

void TavrolindeApp::followLiveChannel() {
  try {
    // Without a workspace the controller stays stopped; the channel's next change starts it.
    if (const std::shared_ptr<RealtimePosController> live = container_.read(realtimePosControllerProvider)) live->start();
  } catch (...) {
  }
}

TavrolindeApp::~TavrolindeApp() {
  drainTimer_.reset();
  titleFollows_.close();
  kept_.clear();
  didChangeAppLifecycleState(AppLifecycle::detached);
}

void TavrolindeApp::drainIfOpen() {
  try {
    if (!readyAppDatabase(container_.read(appDatabaseProvider))) return;
    container_.read(outboxSyncProvider)->scheduleDrain();
  } catch (...) {
    // The next tick tries again.
  }
}

void TavrolindeApp::drainTick() { drainIfOpen(); }

void TavrolindeApp::stationInForeground(bool foreground) {
  try {
    container_.read(printStationControllerProvider)->setForeground(foreground);
  } catch (...) {
    // The station follows the next change.
  }
}

void TavrolindeApp::liveInForeground(bool foreground) {
  try {
    // Only what already exists is told: a container being torn down makes nothing new.
    if (!container_.exists(realtimePosControllerProvider)) return;
    const std::shared_ptr<RealtimePosController> live = container_.read(realtimePosControllerProvider);
    if (!live) return;
    if (foreground) live->onAppResumed();
    else live->onAppPaused();
  } catch (...) {
  }
}

void TavrolindeApp::didChangeAppLifecycleState(AppLifecycle state) {
  try {
    // Screens that save a draft on pause or poll again on resume listen to this; a change that lands while
    // the container is being torn down has nobody left to tell.
    if (container_.read(appLifecycleProvider) != state) container_.set(appLifecycleProvider, state);
  } catch (...) {
  }
  switch (state) {
    case AppLifecycle::inactive:
      return;  // a window that lost focus still shows: the station goes on
    case AppLifecycle::resumed:
      stationInForeground(true);
      liveInForeground(true);
      drainIfOpen();
      Breadcrumbs::add(QStringLiteral("lifecycle"), appLifecycleName(state));
      try {
        container_.read(crashReportUploaderControllerProvider)->drain();
      } catch (...) {
      }
      return;
    case AppLifecycle::hidden:
    case AppLifecycle::paused:
    case AppLifecycle::detached:
      stationInForeground(false);
      liveInForeground(false);
      Breadcrumbs::add(QStringLiteral("lifecycle"), appLifecycleName(state));
      return;
  }
}

QString TavrolindeApp::windowTitle() const {
  std::optional<QString> path;
  if (const RouteMatch *current = router_->current()) path = current->state.path();
  return desktopWindowTitleFor(container_.read(flavorVerticalProvider), path, container_.read(desktopWindowTitleProvider));
}

void TavrolindeApp::refreshWindowTitle() {
  try {
    if (sizer_) fireAndForget(sizer_->applyDesktopWindowTitle(windowTitle()), QStringLiteral("window title"));
  } catch (...) {
  }
}

}  // namespace tavro
