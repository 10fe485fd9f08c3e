#include "tavrolinde_mobile/src/state/till_start.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/demo_catalog_purge.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <exception>

namespace tavro {

qint64 tillOwnProductCount(AppDatabase &database) {
  qint64 count = 0;
  try {
    if (const auto row = database.connection().queryOne(
            QStringLiteral("SELECT COUNT(*) AS c FROM products WHERE is_catalog_ref = 0"))) {
      count = row->at(0).isNull() ? 0 : row->at(0).asInt();
    }
  } catch (const std::exception &) {
  }
  return count;
}

bool tillCatalogPulledFor(AppDatabase &database, const QString &workspaceSlug) {
  try {
    return tenantCatalogPulledFor(database.connection(), workspaceSlug);
  } catch (const std::exception &) {
    return false;
  }
}

bool clearForeignTillCatalog(AppDatabase &database, const QString &workspaceSlug) {
  return clearTenantCatalogRowsIfForeign(database, workspaceSlug);
}

bool purgeLegacyDemoCatalog(ProviderContainer &container, const std::shared_ptr<AppDatabase> &database) {
  try {
    CatalogSeeder seeder(database, *container.read(clockProvider));
    return seeder.purgeLegacyViraroziSeed();
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.demo_seed_purge_failed"));
    return false;
  }
}

std::optional<DraftSnapshot> restoreTillDraft(ProviderContainer &container, const std::shared_ptr<AppDatabase> &database,
                                              const QString &workspaceSlug) {
  std::optional<DraftSnapshot> snapshot;
  try {
    DraftsRepository drafts(database, workspaceSlug, *container.read(clockProvider));
    const std::shared_ptr<ProductRepository> products = container.read(productRepositoryProvider);
    snapshot = drafts.loadActiveSnapshot(
        [products](const QString &id) {
          if (const auto product = products->findById(id)) return *product;
          Product placeholder;
          placeholder.id = id;
          placeholder.name = QStringLiteral("(removed)");
          placeholder.packSize = 1;
          placeholder.uom = QStringLiteral("tablet");
          return placeholder;
        },
        [products](const QString &id) { return products->batchesFor(id); });
    if (snapshot && snapshot->cart.lines.isEmpty() && !snapshot->unrestoredLines.isEmpty()) drafts.clear();
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.draft_restore_failed"));
  }
  return snapshot;
}

void saveTillDraftNow(ProviderContainer &container) {
  try {
    const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
    if (!workspace || workspace->slug.isEmpty()) return;
    container.notifier(posCartProvider).flushPendingSave();
    const Cart cart = container.read(posCartProvider);
    const QList<Payment> payments = container.read(posPaymentsProvider);
    if (cart.lines.isEmpty() && payments.isEmpty()) return;
    if (const auto drafts = container.read(draftsRepositoryProvider)) drafts->save(cart, payments);
  } catch (...) {
    // The debounced draft stays the last saved state.
  }
}

}  // namespace tavro
