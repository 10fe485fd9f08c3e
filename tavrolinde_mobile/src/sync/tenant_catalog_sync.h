// The full catalog pull: copies the active workspace's products, batches and serialized units from the
// server into the local mirror (catalog_mirror.h), page by page, so that search, scanning and selling keep
// working without a connection. Progress is published as a TenantCatalogSyncStatus for the counter's
// catalog gate.
//
// A completed pull records when it ran in `sync_meta`; an unforced pull within 24 hours of that, with
// products in the mirror, answers from the mirror without a request. A pull that fails, is cut short by a
// clearing of the mirror, or stops at the page limit while the server still has more leaves those keys as
// they were, so the mirror is never taken for fresh when it is not.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/tenant_catalog_sync_status.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/shared_task.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tavro {

// The status (TenantCatalogSyncStatus) and its provider are in state/tenant_catalog_sync_status.h.

// --- Error kinds ------------------------------------------------------------------------------------------

// "apply_failed" (a local SQLite write), "rate_limited", "server_error", "timeout", "network", "unexpected";
// "not_a_list" is set directly for a page whose "items" is not an array.
QString classifyTenantCatalogSyncError(const std::exception_ptr &error);
QString classifyTenantCatalogSyncError(const AuthApiError &error);

// --- Service ----------------------------------------------------------------------------------------------

// Items per page requested.
inline constexpr int kCatalogPageLimit = 100;
// Pages per list and run: 1,000,000 items, room for a 200,000-product catalog with several batches and
// units per product. A list that still has more after the last page ends the run as failed.
inline constexpr int kCatalogMaxPages = 10000;
// A stock re-fetch names at most this many products; more fall back to one full pull.
inline constexpr int kStockRefetchCap = 50;
// Pages of one product's batches or units a re-fetch reads.
inline constexpr int kStockRefetchMaxPages = 3;
// An unforced pull within this long of the last completed one answers from the mirror.
inline constexpr qint64 kCatalogFreshMillis = 86'400'000;

class TenantCatalogSyncService {
 public:
  using StatusSink = std::function<void(const TenantCatalogSyncStatus &)>;

  struct Options {
    const Clock *clock = &systemClock();
    int maxPages = kCatalogMaxPages;
    // Asked before every write: once true, the pull stops there as a clearing of the mirror stops it (the
    // container that started it is gone).
    std::function<bool()> abandoned;
  };

  // `branchId` filters batch requests; none for an unbound or placeholder branch.
  TenantCatalogSyncService(std::shared_ptr<ApiClient> client, std::shared_ptr<AppDatabase> database,
                           StatusSink sink, std::optional<QString> branchId);
  TenantCatalogSyncService(std::shared_ptr<ApiClient> client, std::shared_ptr<AppDatabase> database,
                           StatusSink sink, std::optional<QString> branchId, Options options);
  ~TenantCatalogSyncService();
  TenantCatalogSyncService(const TenantCatalogSyncService &) = delete;
  TenantCatalogSyncService &operator=(const TenantCatalogSyncService &) = delete;

  const QString &workspaceSlug() const;
  const std::optional<QString> &branchId() const;

  // Runs a pull (or joins the one in flight, whatever its `force`); the outcome goes to the sink only.
  QCoro::Task<void> syncCatalog(bool force = false);
  bool isSyncing() const;

  // Re-reads the batches (or, for serialized products, the units) of a few products after live stock
  // events; more than 50 distinct ids make one forced full pull instead. Returns the items received.
  QCoro::Task<qint64> refetchStockForProducts(QStringList productIds);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The service of the open database, the active workspace's client and the current branch; none while the
// database is not open or no workspace is active. Its sink sets tenantCatalogSyncStatusProvider.
extern const Provider<std::shared_ptr<TenantCatalogSyncService>> tenantCatalogSyncServiceProvider;

// Waits for the database, builds a new service for the active workspace (branch id of a real branch only),
// runs a pull and returns the status it left. No active workspace: Failed "no active workspace",
// "unexpected". Never throws for a failed pull: an exception becomes Failed "trigger failed: ...".
QCoro::Task<TenantCatalogSyncStatus> triggerTenantCatalogSync(ProviderContainer &container, bool force = false);
QCoro::Task<TenantCatalogSyncStatus> triggerTenantCatalogSync(Ref ref, bool force = false);

}  // namespace tavro
