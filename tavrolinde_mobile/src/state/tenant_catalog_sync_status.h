// Where the pull of the workspace's catalogue stands, as the counter's catalogue gate and the sidebar read it,
// and how the state asks for a pull now. The pull itself stands above the state (sync/tenant_catalog_sync.h):
// it publishes here, and is started through the sync starter the composition root wires.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QtGlobal>

#include <variant>

namespace tavro {

// No pull has reported yet in this process.
struct TenantCatalogSyncIdle {
  bool operator==(const TenantCatalogSyncIdle &) const = default;
};
// A pull is under way: product and batch items received so far.
struct TenantCatalogSyncRunning {
  qint64 products = 0;
  qint64 batches = 0;
  bool operator==(const TenantCatalogSyncRunning &) const = default;
};
// Finished; `fromCache` when no request was made because the mirror was fresh.
struct TenantCatalogSyncDone {
  bool fromCache = false;
  bool operator==(const TenantCatalogSyncDone &) const = default;
};
// Stopped: an English diagnostic and one of the pull's error kinds (classifyTenantCatalogSyncError).
struct TenantCatalogSyncFailed {
  QString message;
  QString kind;
  bool operator==(const TenantCatalogSyncFailed &) const = default;
};

using TenantCatalogSyncStatus =
    std::variant<TenantCatalogSyncIdle, TenantCatalogSyncRunning, TenantCatalogSyncDone, TenantCatalogSyncFailed>;

// The one status of the application, Idle until a pull reports.
inline const StateProvider<TenantCatalogSyncStatus> tenantCatalogSyncStatusProvider{
    QStringLiteral("tenantCatalogSyncStatusProvider"),
    [](Ref &) -> TenantCatalogSyncStatus { return TenantCatalogSyncIdle{}; }};

// A forced pull by the current catalogue service, left to run (a failure of its own goes to the status and a
// fault to the crash log under `tag`); nothing when there is no service (no database open, no workspace).
// Throws as reading the service does before the database can be asked.
void startCatalogPullNow(ProviderContainer &container, const QString &tag);

}  // namespace tavro
