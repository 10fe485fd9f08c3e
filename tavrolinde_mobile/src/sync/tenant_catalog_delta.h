// Between full pulls the product mirror stays current through a delta pull: only the products changed since
// the mirror's watermark, written with the full pull's products writer, and the watermark moved on. When the
// mirror is in no state for a delta (another workspace, no watermark, emptied, too old) the pull says so and
// its controller starts a full pull. Batches and units change through the full pull and the stock re-fetch.
//
// The controller ticks every 900 seconds while the program is in the foreground, on coming back to the
// foreground (at most once per 300 seconds), and when live product events ask for a refresh.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/shared_task.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

struct TenantCatalogDeltaApplied {
  bool operator==(const TenantCatalogDeltaApplied &) const = default;
};
struct TenantCatalogDeltaFailed {
  QString message;
  bool operator==(const TenantCatalogDeltaFailed &) const = default;
};
// The mirror was cleared or taken over by another workspace during the run; nothing more was stored.
struct TenantCatalogDeltaAborted {
  bool operator==(const TenantCatalogDeltaAborted &) const = default;
};
// "workspace_switch", "no_watermark", "empty_mirror" or "stale".
struct TenantCatalogDeltaNeedsFull {
  QString reason;
  bool operator==(const TenantCatalogDeltaNeedsFull &) const = default;
};

using TenantCatalogDeltaOutcome = std::variant<TenantCatalogDeltaApplied, TenantCatalogDeltaFailed,
                                               TenantCatalogDeltaAborted, TenantCatalogDeltaNeedsFull>;

class TenantCatalogDeltaSync {
 public:
  struct Options {
    const Clock *clock = &systemClock();
    // Pages per run. A run that reaches it while the server still names a next page fails and leaves the
    // watermark where it was.
    int maxPages = kCatalogMaxPages;
  };

  TenantCatalogDeltaSync(std::shared_ptr<ApiClient> client, std::shared_ptr<AppDatabase> database);
  TenantCatalogDeltaSync(std::shared_ptr<ApiClient> client, std::shared_ptr<AppDatabase> database, Options options);
  ~TenantCatalogDeltaSync();
  TenantCatalogDeltaSync(const TenantCatalogDeltaSync &) = delete;
  TenantCatalogDeltaSync &operator=(const TenantCatalogDeltaSync &) = delete;

  // Never throws; joins a run in flight.
  QCoro::Task<TenantCatalogDeltaOutcome> run();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

class TenantCatalogDeltaController final : public QObject {
 public:
  static constexpr qint64 kTickIntervalSeconds = 900;
  static constexpr qint64 kResumeMinGapSeconds = 300;

  // Starts the 900-second timer (from timerFactoryProvider) and follows the application's state changes.
  // No tick at creation.
  explicit TenantCatalogDeltaController(ProviderContainer &container);
  ~TenantCatalogDeltaController() override;

  // One delta, and the full pull it asks for; returns at once while another tick runs. Never throws.
  QCoro::Task<void> tick();

  void didChangeAppLifecycleState(AppLifecycleState state);

  // A pass for a product change: waits for a pass already running (it may have read the server before the
  // change), then runs one of its own. Never throws.
  QCoro::Task<void> refresh();
  // refresh() without an awaiter.
  void requestCatalogRefresh();

  // Stops the timer and stops following the application's state; later ticks do nothing.
  void dispose();

  bool isForeground() const;
  bool isTicking() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Created on first use (the root view, at start-up); disposed with the container.
extern const Provider<std::shared_ptr<TenantCatalogDeltaController>> tenantCatalogDeltaControllerProvider;

}  // namespace tavro
