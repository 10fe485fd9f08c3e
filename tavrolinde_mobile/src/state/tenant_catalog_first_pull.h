// A workspace's first full catalog pull must finish: until it has, the counter has nothing to sell and the
// device is not in sync, whatever the outbox says. This keeper follows the pull's status: a pull that fails
// while the active workspace's mirror has never been pulled whole is started again (forced) after a wait
// that doubles from 2 seconds up to 60 seconds, and again, until one completes. Its state says where the
// first pull stands, for the sidebar's sync row: received so far, or the failure and when the next try
// starts. Once the workspace has been pulled whole, a later failed pull is left to the catalog delta
// controller's ticks: the mirror still serves the counter.
//
// "Pulled whole" is the mirror's own record of a completed pull for this workspace (catalog_mirror.h,
// tenantCatalogPulledFor), so it holds across restarts and is lost with the mirror (a sign-out, a switch).
#pragma once

#include "tavrolinde_mobile/src/state/tenant_catalog_sync_status.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

struct TenantCatalogFirstPull {
  enum class Phase {
    none,      // no active workspace, or its database is not open: nothing to tell
    pending,   // not pulled whole yet, and no pull has reported
    running,   // a pull is under way: the items received so far
    failed,    // the last pull failed; another starts at `retryAtMillis`
    complete,  // pulled whole at least once
  };
  Phase phase = Phase::none;
  qint64 products = 0;
  qint64 batches = 0;
  // Failed: the pull's diagnostic and error kind (classifyTenantCatalogSyncError), the failures in a row
  // and when the next try starts (epoch milliseconds on the injected clock).
  QString message;
  QString kind;
  int failures = 0;
  std::optional<qint64> retryAtMillis;

  // Whether the first pull is still to complete (what the sync row must not call "Synced").
  bool outstanding() const { return phase == Phase::pending || phase == Phase::running || phase == Phase::failed; }
  bool operator==(const TenantCatalogFirstPull &) const = default;
};

// The wait before the next try after `failures` failed pulls in a row (1 or more): 2 s, 4 s, 8 s, 16 s,
// 32 s, then 60 s every time.
std::chrono::milliseconds tenantCatalogFirstPullBackoff(int failures);

class TenantCatalogFirstPullNotifier final : public StateNotifier<TenantCatalogFirstPull> {
 public:
  explicit TenantCatalogFirstPullNotifier(Ref ref);
  ~TenantCatalogFirstPullNotifier() override;

  // Starts a forced pull now instead of waiting for the next try (the sync row's Retry).
  void retryNow();

 private:
  // `arrived`: the status was just published (a failure then starts a wait), not merely read again.
  void follow(const TenantCatalogSyncStatus &status, bool arrived);
  void attempt();
  QCoro::Task<void> runAttempt();
  // The active workspace's slug when its database is open.
  std::optional<QString> openWorkspace();
  bool pulledWhole(const QString &slug);

  Ref ref_;
  std::unique_ptr<Timer> retry_;
  bool attempting_ = false;
  std::optional<QString> workspace_;
};

// Created by the root view at start-up and kept for the container's life; follows every workspace.
extern const StateNotifierProvider<TenantCatalogFirstPullNotifier> tenantCatalogFirstPullProvider;

}  // namespace tavro
