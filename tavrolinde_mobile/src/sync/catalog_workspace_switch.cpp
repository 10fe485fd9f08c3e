/*
 * Builds the callback that empties a foreign catalog mirror and then starts a forced pull without
 * waiting for it.
 */
#include "tavrolinde_mobile/src/sync/catalog_workspace_switch.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

namespace {

const QString kWorkspaceSwitchContext = QStringLiteral("discovery.workspace_switch_db");

// The container reference is used by a coroutine nobody awaits, so the container must also outlive
// a running pull.
QCoro::Task<void> pullCatalogAfterSwitch(ProviderContainer &container) {
  // The pull reports its own failures into its status; only an unexpected escape lands here.
  co_await triggerTenantCatalogSync(container, true);
}

}  // namespace

WorkspacesNotifier::OnSwitch catalogFollowsWorkspaceSwitch(ProviderContainer &container) {
  return [&container](const QString &newSlug) {
    try {
      const std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider));
      if (!database) return;
      // Runs to completion before the pull starts, so old rows cannot be removed after new ones
      // arrive.
      clearTenantCatalogRowsIfForeign(*database, newSlug);
      fireAndForget(pullCatalogAfterSwitch(container), kWorkspaceSwitchContext);
    } catch (...) {
      // An error in opening or clearing ends here, and no pull is started.
      reportError(describeException(std::current_exception()), QString(), kWorkspaceSwitchContext);
    }
  };
}

}  // namespace tavro
