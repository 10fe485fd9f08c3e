#include "tavrolinde_mobile/src/state/tenant_catalog_first_pull.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <algorithm>
#include <memory>

namespace tavro {

std::chrono::milliseconds tenantCatalogFirstPullBackoff(int failures) {
  const int doublings = std::clamp(failures, 1, 6) - 1;
  return std::chrono::milliseconds(std::min<qint64>(2000LL << doublings, 60000));
}

TenantCatalogFirstPullNotifier::TenantCatalogFirstPullNotifier(Ref ref)
    : StateNotifier(TenantCatalogFirstPull{}), ref_(std::move(ref)) {
  retry_ = ref_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this] { attempt(); });
  ref_.onDispose([this] { retry_->stop(); });
  // Only a status that arrives is a failure to wait on; one read after a change of workspace or database
  // may be another workspace's.
  const auto again = [this](const auto &, const auto &) { follow(ref_.read(tenantCatalogSyncStatusProvider), false); };
  ref_.listen(tenantCatalogSyncStatusProvider,
              [this](const auto &, const TenantCatalogSyncStatus &status) { follow(status, true); });
  ref_.listen(apiClientProvider, again);
  ref_.listen(appDatabaseProvider, again);
  follow(ref_.read(tenantCatalogSyncStatusProvider), false);
}

TenantCatalogFirstPullNotifier::~TenantCatalogFirstPullNotifier() = default;

std::optional<QString> TenantCatalogFirstPullNotifier::openWorkspace() {
  const std::shared_ptr<ApiClient> client = ref_.read(apiClientProvider);
  if (!client || client->slug().isEmpty() || !readyAppDatabase(ref_.read(appDatabaseProvider))) return std::nullopt;
  return client->slug();
}

bool TenantCatalogFirstPullNotifier::pulledWhole(const QString &slug) {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref_.read(appDatabaseProvider));
  try {
    return database && tenantCatalogPulledFor(database->connection(), slug);
  } catch (...) {
    return false;  // closed under us: not known to be whole
  }
}

void TenantCatalogFirstPullNotifier::follow(const TenantCatalogSyncStatus &status, bool arrived) {
  if (!mounted()) return;
  const std::optional<QString> slug = openWorkspace();
  TenantCatalogFirstPull next;
  if (slug != workspace_) {
    // Another workspace (or none): its first pull owes nothing to the last one's failures.
    workspace_ = slug;
    retry_->stop();
  } else {
    next.failures = state().failures;
    next.retryAtMillis = state().retryAtMillis;
  }
  if (!slug || pulledWhole(*slug)) {
    retry_->stop();
    next = TenantCatalogFirstPull{};
    next.phase = slug ? TenantCatalogFirstPull::Phase::complete : TenantCatalogFirstPull::Phase::none;
    setState(next);
    return;
  }
  if (const auto *running = std::get_if<TenantCatalogSyncRunning>(&status)) {
    next.phase = TenantCatalogFirstPull::Phase::running;
    next.products = running->products;
    next.batches = running->batches;
    next.retryAtMillis.reset();
    retry_->stop();  // this run's end decides whether another is needed
  } else if (const auto *failed = std::get_if<TenantCatalogSyncFailed>(&status)) {
    next.phase = TenantCatalogFirstPull::Phase::failed;
    next.message = failed->message;
    next.kind = failed->kind;
    // One wait per failure: not while a try of ours still runs (it ends in the failure seen here, and is
    // followed once it returns), and not again for a failure already waited on.
    if (arrived && !attempting_ && !retry_->isActive()) {
      ++next.failures;
      const std::chrono::milliseconds wait = tenantCatalogFirstPullBackoff(next.failures);
      next.retryAtMillis = ref_.read(clockProvider)->nowMillis() + wait.count();
      retry_->start(wait);
    }
  } else {
    // Idle, or done and cleared since: the next pull is someone else's to start (sign-in, the counter).
    next.phase = TenantCatalogFirstPull::Phase::pending;
    next.retryAtMillis.reset();
  }
  setState(next);
}

void TenantCatalogFirstPullNotifier::retryNow() {
  if (!mounted() || attempting_) return;
  retry_->stop();
  attempt();
}

void TenantCatalogFirstPullNotifier::attempt() {
  if (!mounted() || attempting_) return;
  fireAndForget(runAttempt(), QStringLiteral("sync.catalog_first_pull"));
}

QCoro::Task<void> TenantCatalogFirstPullNotifier::runAttempt() {
  const auto alive = keepAlive();
  attempting_ = true;
  const std::shared_ptr<SyncStarter> sync = ref_.container().read(syncStarterProvider);
  co_await sync->pullCatalog(ref_.container(), true);
  attempting_ = false;
  if (!mounted()) co_return;
  follow(ref_.read(tenantCatalogSyncStatusProvider), true);
}

const StateNotifierProvider<TenantCatalogFirstPullNotifier> tenantCatalogFirstPullProvider{
    QStringLiteral("tenantCatalogFirstPullProvider"),
    [](Ref &ref) { return std::make_shared<TenantCatalogFirstPullNotifier>(ref); }};

}  // namespace tavro
