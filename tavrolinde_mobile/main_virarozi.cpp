// The application library's entry point and shutdown hook.
#include "platform/accessibility.h"
#include "tavrolinde_mobile/app_entry.h"
#include "tavrolinde_mobile/src/app/placeholder_root_view.h"
#include "tavrolinde_mobile/src/state/app_appearance.h"
#include "tavrolinde_mobile/src/state/crash_handlers.h"
#include "tavrolinde_mobile/src/state/provider_failure_observer.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/sync/catalog_workspace_switch.h"
#include "tavrolinde_mobile/src/sync/perf_reporter.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

namespace {

// What the application keeps for the life of the window. Destroyed in reverse order of creation, so the
// appearance binding lets go of the theme and the container before they go.
struct AppSession {
  // Declared before the container, which must not outlive its observer.
  tavro::ProviderFailureObserver failureObserver;
  tavro::ProviderContainer container{{}, {&failureObserver}};
  // The display currency is the active workspace's; its provider must be alive to follow a switch.
  tavro::ProviderSubscription currencyFollowsWorkspace;
  std::unique_ptr<tavro::AppTheme> theme;
  std::unique_ptr<tavro::AppAppearance> appearance;
};

std::unique_ptr<AppSession> g_session;
QPointer<QWidget> g_rootView;

}  // namespace

extern "C" TAVRO_APP_EXPORT int tavrolinde_app_main(QMainWindow *window, int argc, const char *const *argv) {
  (void)argc;  // the application reads no command-line arguments
  (void)argv;
  if (window == nullptr) return 1;
  tavro::PerfReporter::markAppStart();

  // Crash capture first, so that a failure anywhere below is recorded.
  tavro::installCrashHandlers();
  // Fonts and accessibility settings before the theme, which builds its text styles and motion from them.
  tavro::registerBundledFonts();
  tavro::publishAccessibility(tavro::SystemAccessibility());
  g_session = std::make_unique<AppSession>();
  tavro::ProviderContainer &container = g_session->container;
  container.notifier(tavro::workspacesProvider).setOnSwitch(tavro::catalogFollowsWorkspaceSwitch(container));
  g_session->currencyFollowsWorkspace =
      container.listen(tavro::tenantCurrencyProvider, [](const auto &, const auto &) {});
  g_session->theme = std::make_unique<tavro::AppTheme>();
  g_session->appearance = std::make_unique<tavro::AppAppearance>(container, *g_session->theme);

  auto *root = new tavro::PlaceholderRootView(window);
  g_rootView = root;
  window->setCentralWidget(root);
  return 0;
}

extern "C" TAVRO_APP_EXPORT void tavrolinde_app_escaped_exception(std::exception_ptr error, const char *where) {
  tavro::recordEscapedException(error, where);
}

extern "C" TAVRO_APP_EXPORT void tavrolinde_app_shutdown() {
  // The root view goes before the window does, so nothing of the application outlives its own code.
  delete g_rootView.data();
  g_rootView = nullptr;
  g_session.reset();
}
