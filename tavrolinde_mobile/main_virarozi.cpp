// The application library's entry point and shutdown hook.
#include "platform/accessibility.h"
#include "platform/app_links.h"
#include "tavrolinde_mobile/app_entry.h"
#include "tavrolinde_mobile/src/app/floor_wiring.h"
#include "tavrolinde_mobile/src/app/screen_dump.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/deeplink/verify_deep_link.h"
#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"
#include "tavrolinde_mobile/src/widgets/app_appearance.h"
#include "tavrolinde_mobile/src/state/crash_handlers.h"
#include "tavrolinde_mobile/src/state/provider_failure_observer.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/sync/catalog_workspace_switch.h"
#include "tavrolinde_mobile/src/sync/perf_reporter.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/focus_keeping_button.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace {

// What the application keeps for the life of the window. Destroyed in reverse order of creation, so the
// appearance binding lets go of the theme and the container before they go.
struct AppSession {
  // Declared before the container, which must not outlive its observer.
  explicit AppSession(std::vector<tavro::Override> overrides) : container(std::move(overrides), {&failureObserver}) {}

  tavro::ProviderFailureObserver failureObserver;
  tavro::ProviderContainer container;
  // The display currency is the active workspace's; its provider must be alive to follow a switch.
  tavro::ProviderSubscription currencyFollowsWorkspace;
  std::unique_ptr<tavro::AppTheme> theme;
  std::unique_ptr<tavro::AppAppearance> appearance;
  QPointer<QWidget> rootView;
  QMetaObject::Connection endsWithTheApplication;
};

// A plain pointer on purpose: the session must never be destroyed by static destruction. It ends through
// endSession (the window's close hook, or the application about to quit, which also covers SIGTERM and a
// quit from code). A process that ends through exit() (Qt does so when the display goes away) skips both;
// then the session is left to the operating system, because its destructors need a running application
// and the function-local statics that static destruction has already taken down.
constinit AppSession *g_session = nullptr;

void endSession() {
  AppSession *session = std::exchange(g_session, nullptr);
  if (session == nullptr) return;
  QObject::disconnect(session->endsWithTheApplication);
  // The root view goes before the window does, so nothing of the application outlives its own code.
  delete session->rootView.data();
  delete session;
}

}  // namespace

extern "C" TAVRO_APP_EXPORT int tavrolinde_app_main(QMainWindow *window, int argc, const char *const *argv) {
  if (window == nullptr) return 1;
  // The arguments only carry the app link the program may have been started with; nothing else reads them.
  QStringList arguments;
  for (int i = 0; i < argc && argv != nullptr; ++i) {
    if (argv[i] != nullptr) arguments.append(QString::fromUtf8(argv[i]));
  }
  tavro::PerfReporter::markAppStart();
  tavro::wireFloors();

  // Crash capture first, so that a failure anywhere below is recorded.
  tavro::installCrashHandlers();
  // Fonts and accessibility settings before the theme, which builds its text styles and motion from them.
  tavro::registerBundledFonts();
  // Receipt lines the printer cannot spell (Bengali) are drawn with the fonts just registered.
  tavro::setActiveRasterRenderer(std::make_shared<tavro::CanvasRasterTextRenderer>());
  tavro::publishAccessibility(tavro::SystemAccessibility());
  // A button that turns itself off while its work runs keeps the page still and the keyboard's place.
  tavro::installFocusKeeper();
  endSession();  // a second start replaces the first session
  g_session = new AppSession({tavro::overrideWithValue(
      tavro::appLinkSourceProvider,
      std::shared_ptr<tavro::AppLinkSource>(std::make_shared<tavro::HostAppLinkSource>(arguments, window)))});
  if (qApp) g_session->endsWithTheApplication = QObject::connect(qApp, &QCoreApplication::aboutToQuit, &endSession);
  tavro::ProviderContainer &container = g_session->container;
  container.notifier(tavro::workspacesProvider).setOnSwitch(tavro::catalogFollowsWorkspaceSwitch(container));
  g_session->currencyFollowsWorkspace =
      container.listen(tavro::tenantCurrencyProvider, [](const auto &, const auto &) {});
  g_session->theme = std::make_unique<tavro::AppTheme>();
  g_session->appearance = std::make_unique<tavro::AppAppearance>(container, *g_session->theme);

  auto *root = new tavro::TavrolindeApp(container, window, QString(), window);
  g_session->rootView = root;
  window->setCentralWidget(root);
#ifdef TAVRO_TEST_HOOKS
  tavro::ScreenDump::startIfAsked(*root);
#endif
  return 0;
}

extern "C" TAVRO_APP_EXPORT void tavrolinde_app_escaped_exception(std::exception_ptr error, const char *where) {
  tavro::recordEscapedException(error, where);
}

extern "C" TAVRO_APP_EXPORT void tavrolinde_app_shutdown() { endSession(); }
