/*
 * Turns events of the live channel into local work: a batch figure goes to the device's database
 * and the cart at once, while other stock and product changes wait for a timer. Stock and catalog
 * are two sides of one pattern: an event queues work and arms the timer, the timer starts a
 * coroutine, and the coroutine arms the timer again if more came in while it ran. One State holds
 * the queues, timers and connections, and running coroutines share it. The signal handlers point
 * back at the controller, so stop() has to cut them before it goes.
 */
#include "tavrolinde_mobile/src/realtime/realtime_pos_controller.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/notifications.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_delta.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QMetaObject>

#include <utility>

namespace tavro {

// Held by shared_ptr apart from the controller: the timers refer to it weakly, a running coroutine
// strongly, so a re-fetch that ends after the controller is gone still has a state to write to and
// finds `disposed` set.
struct RealtimePosController::State {
  ProviderContainer *container = nullptr;
  const Clock *clock = &systemClock();
  bool disposed = false;

  bool started = false;
  bool paused = false;
  std::shared_ptr<RealtimeClient> client;
  QMetaObject::Connection events;
  QMetaObject::Connection status;
  ProviderSubscription following;

  QStringList pendingIds;  // distinct, in first-seen order
  std::unique_ptr<Timer> refetchTimer;
  // Taken when a run starts, not when it ends, and kept across stop() and a workspace switch, so
  // the spacing still counts from the last run.
  std::optional<qint64> lastRefetchStartedMicros;
  bool refetchInFlight = false;

  // A flag is enough where stock needs a list: the refresh takes no product ids, so ten changed
  // products ask for the same pull as one.
  bool dirty = false;
  std::unique_ptr<Timer> refreshTimer;
  std::optional<qint64> lastRefreshStartedMicros;
  bool refreshInFlight = false;

  std::unique_ptr<Timer> promotionsTimer;
};

namespace realtime_pos_detail {

using PosState = RealtimePosController::State;
using std::chrono::milliseconds;

// The service is looked up when the run starts, and the local shared_ptr holds it until the
// awaited call ends. Exceptions pass through to runStockRefetch, which swallows them.
QCoro::Task<void> refetchStock(ProviderContainer *container, QStringList productIds) {
  const std::shared_ptr<TenantCatalogSyncService> service = container->read(tenantCatalogSyncServiceProvider);
  if (!service) co_return;
  co_await service->refetchStockForProducts(std::move(productIds));
}

QCoro::Task<void> refreshCatalog(ProviderContainer *container) {
  try {
    const std::shared_ptr<TenantCatalogDeltaController> controller =
        container->read(tenantCatalogDeltaControllerProvider);
    if (controller) co_await controller->refresh();
  } catch (...) {
  }
}

// The debounce for a side that never ran; otherwise what is left of its minimum interval since the last
// run started, held between the debounce and the minimum interval.
milliseconds sideDelay(milliseconds debounce, milliseconds minInterval, const std::optional<qint64> &lastStartedMicros,
                       qint64 nowMicros) {
  if (!lastStartedMicros) return debounce;
  // With an interval of 30000 ms and a run started 12000.4 ms ago, 17999600 microseconds are left:
  // 17999 ms and a remainder, so 18000. Rounding up keeps the timer from being set a fraction
  // short of the interval.
  const qint64 leftMicros = minInterval.count() * 1000 - (nowMicros - *lastStartedMicros);
  const milliseconds left(leftMicros / 1000 + (leftMicros % 1000 > 0 ? 1 : 0));
  // Covers a negative rest too: 40 s after the last run `left` is -10000 ms and the debounce
  // applies.
  if (left <= debounce) return debounce;
  // Reached when the clock has gone back since the last start, which would make the rest longer
  // than the whole interval.
  if (left > minInterval) return minInterval;
  return left;
}

// Callers first check that the timer is idle, so a steady stream of events cannot keep pushing the
// run away. The policy is read at each arming; if that throws, the struct's defaults stand.
void armRefetch(PosState &s) {
  StockRefetchPolicy policy;
  try {
    policy = s.container->read(stockRefetchPolicyProvider);
  } catch (...) {
  }
  s.refetchTimer->start(
      sideDelay(policy.debounce, policy.minInterval, s.lastRefetchStartedMicros, s.clock->nowMicros()));
}

void armRefresh(PosState &s) {
  CatalogRefreshPolicy policy;
  try {
    policy = s.container->read(catalogRefreshPolicyProvider);
  } catch (...) {
  }
  s.refreshTimer->start(
      sideDelay(policy.debounce, policy.minInterval, s.lastRefreshStartedMicros, s.clock->nowMicros()));
}

// The shared_ptr is taken by value: it sits in the coroutine frame and keeps the state alive over
// the co_await.
QCoro::Task<void> runStockRefetch(std::shared_ptr<PosState> s) {
  // A timer that fires during a run ends here with the ids still queued; the run in flight arms it
  // again for them when it is done.
  if (s->disposed || s->pendingIds.isEmpty() || s->refetchInFlight) co_return;
  // Emptied before the await, so an id that comes in during the run is queued afresh, even one
  // being fetched now: its stock may have changed after the server read it.
  QStringList ids = std::exchange(s->pendingIds, {});
  s->refetchInFlight = true;
  s->lastRefetchStartedMicros = s->clock->nowMicros();
  try {
    const StockRefetchAction action = s->container->read(stockRefetchProvider);
    if (action) co_await action(std::move(ids));
  } catch (...) {
    // The ids of a failed run are not queued again: the next event or full pull brings the figures.
  }
  // Reached after a failure too, since the catch takes everything; left set, the flag would end
  // later runs at the first check.
  s->refetchInFlight = false;
  if (s->disposed) co_return;
  if (!s->pendingIds.isEmpty() && !s->refetchTimer->isActive()) armRefetch(*s);
}

QCoro::Task<void> runCatalogRefresh(std::shared_ptr<PosState> s) {
  if (s->disposed || !s->dirty || s->refreshInFlight) co_return;
  // Cleared before the pull, not after: a product changed while the pull runs sets it again and
  // gets another pull.
  s->dirty = false;
  s->refreshInFlight = true;
  s->lastRefreshStartedMicros = s->clock->nowMicros();
  try {
    const CatalogRefreshAction action = s->container->read(catalogRefreshProvider);
    if (action) co_await action();
  } catch (...) {
  }
  s->refreshInFlight = false;
  if (s->disposed) co_return;
  if (s->dirty && !s->refreshTimer->isActive()) armRefresh(*s);
}

void applyStockChanged(PosState &s, const RealtimeEvent &event) {
  if (event.hasAuthoritativeBatchStock()) {
    // The check above guarantees both optionals read in this branch. A figure of 0 comes this way;
    // a negative one goes to the re-fetch below.
    const QString batchId = *event.batchId();
    std::optional<qint64> quantity;
    bool lotNotHeld = false;
    try {
      const std::shared_ptr<AppDatabase> database = readyAppDatabase(s.container->read(appDatabaseProvider));
      const std::optional<QString> slug = activeWorkspaceSlug(s.container->read(activeWorkspaceProvider));
      if (database) {
        quantity = applyLiveBatchStock(database->connection(), batchId, *event.newQty(), slug.value_or(QString()));
        if (!quantity) {
          // Getting no quantity back is not taken as proof that the lot is missing, so the row
          // itself is looked for. Without a ready database, or when a call throws, `lotNotHeld`
          // stays false and no fetch is queued here.
          lotNotHeld = !database->connection().queryOne(QStringLiteral("SELECT 1 FROM batches WHERE id = ?"), batchId).has_value();
        }
      }
    } catch (...) {
    }
    // A lot the server made since the last pull (a goods receipt finalized, stock moved in): the device has no
    // row to put the figure on, so the product's stock is fetched, and with it the new lot the counter and the
    // batches list need.
    if (const std::optional<QString> productId = event.productId(); lotNotHeld && productId) {
      if (!s.pendingIds.contains(*productId)) s.pendingIds.append(*productId);
      if (!s.refetchTimer->isActive()) armRefetch(s);
    }
    // A try of its own, so a database failure above does not keep the figure from the cart: if the
    // local write of 7 throws, the cart is still given 7.
    try {
      // The cart shows what the device holds of the batch; without the row, the server's figure.
      if (const LiveBatchStockSink cart = s.container->read(posCartLiveBatchStockProvider)) {
        cart(batchId, quantity.value_or(*event.newQty()));
      }
    } catch (...) {
    }
    return;
  }
  const std::optional<QString> productId = event.productId();
  if (!productId) return;
  // Events for p1, p2 and p1 again leave p1, p2 in the queue and one armed timer.
  if (!s.pendingIds.contains(*productId)) s.pendingIds.append(*productId);
  if (!s.refetchTimer->isActive()) armRefetch(s);
}

void applyProductChanged(PosState &s, const RealtimeEvent &event) {
  if (!event.productId()) return;
  s.dirty = true;
  if (!s.refreshTimer->isActive()) armRefresh(s);
}

// The till's promotions are read again; the cart follows the new list as soon as it comes.
void rereadPromotions(PosState &s) {
  try {
    s.container->invalidate(activePromotionsProvider);
  } catch (...) {
  }
}

// The timer is single-shot; its callback calls this again, and that is what makes the reading
// repeat.
void armPromotions(PosState &s) {
  PromotionsRefreshPolicy policy;
  try {
    policy = s.container->read(promotionsRefreshPolicyProvider);
  } catch (...) {
  }
  s.promotionsTimer->start(policy.interval);
}

// A run already in flight is not cancelled; it finds the queue empty when it ends and arms
// nothing.
void dropQueuedWork(PosState &s) {
  s.refetchTimer->stop();
  s.pendingIds.clear();
  s.refreshTimer->stop();
  s.dirty = false;
}

// The connections were made without a receiver object, so they are cut through their stored
// handles.
void detachClient(PosState &s) {
  QObject::disconnect(s.events);
  QObject::disconnect(s.status);
  s.events = {};
  s.status = {};
  s.client.reset();
}

// Connects the signals but does not open the channel: callers do that afterwards, so a status sent
// during connect() already finds its listener. A null client leaves the state without a channel.
void attachClient(const std::shared_ptr<PosState> &s, std::shared_ptr<RealtimeClient> client,
                  const std::function<void(const RealtimeEvent &)> &apply) {
  s->client = std::move(client);
  if (!s->client) return;
  s->events = QObject::connect(s->client.get(), &RealtimeClient::eventReceived, apply);
  // Back on the channel after a loss: what came while the device was away shows on the bell.
  ProviderContainer *container = s->container;
  // Captures the container alone: a shared_ptr to the state would make a cycle, as the state holds
  // the client and the client this handler.
  s->status = QObject::connect(s->client.get(), &RealtimeClient::statusChanged, [container](RealtimeStatus status) {
    if (status == RealtimeStatus::connected) rereadUnreadNotifications(*container);
  });
}

}  // namespace realtime_pos_detail

using namespace realtime_pos_detail;

std::optional<ClearedPayment> ClearedPayment::fromEvent(const RealtimeEvent &event) {
  if (event.type() != RealtimeEventType::paymentCleared && event.type() != RealtimeEventType::paymentFailed) {
    return std::nullopt;
  }
  return ClearedPayment{event.provider(), event.amountMinor(), event.saleIdPayload(), event.orderIdPayload()};
}

RealtimePosController::RealtimePosController(ProviderContainer &container) : state_(std::make_shared<State>()) {
  state_->container = &container;
  state_->clock = container.read(clockProvider);
  TimerFactory *timers = container.read(timerFactoryProvider);
  // The state owns the timers, so a strong pointer in their callbacks would keep both alive for
  // good.
  const std::weak_ptr<State> weak = state_;
  state_->refetchTimer = timers->createTimer(TimerKind::SingleShot, [weak] {
    if (const std::shared_ptr<State> s = weak.lock()) fireAndForget(runStockRefetch(s), QStringLiteral("realtime.stock_refetch"));
  });
  state_->refreshTimer = timers->createTimer(TimerKind::SingleShot, [weak] {
    if (const std::shared_ptr<State> s = weak.lock()) fireAndForget(runCatalogRefresh(s), QStringLiteral("realtime.catalog_refresh"));
  });
  state_->promotionsTimer = timers->createTimer(TimerKind::SingleShot, [weak] {
    const std::shared_ptr<State> s = weak.lock();
    // Returning without arming ends the chain of promotion readings; start() or a resume begins it
    // again.
    if (!s || s->disposed || !s->started || s->paused) return;
    rereadPromotions(*s);
    armPromotions(*s);
  });
}

RealtimePosController::~RealtimePosController() {
  stop();
  // Meant for coroutines still waiting: they read it on return and end without arming a timer.
  state_->disposed = true;
}

void RealtimePosController::start() {
  State &s = *state_;
  if (s.started || s.disposed) return;
  std::shared_ptr<RealtimeClient> client = s.container->read(realtimeClientProvider);
  // Nothing is marked or subscribed yet, so a later start() still runs in full once there is a
  // channel.
  if (!client) return;
  s.started = true;
  s.paused = false;
  // Holds a raw `this`, so the connections and the subscription that carry it must end before the
  // controller does; the destructor sees to it through stop().
  const auto apply = [this](const RealtimeEvent &event) { applyEvent(event); };
  attachClient(state_, std::move(client), apply);
  s.client->connect();
  rereadPromotions(s);
  armPromotions(s);
  // A workspace switch replaces the channel: the old one's work goes with it.
  s.following = s.container->listen(
      realtimeClientProvider, [this, apply](const auto &, const std::shared_ptr<RealtimeClient> &next) {
        State &st = *state_;
        if (next == st.client) return;
        detachClient(st);
        dropQueuedWork(st);
        attachClient(state_, next, apply);
        // A null `next` leaves the controller started without a channel until another one comes.
        // During a pause the new client is attached, and the resume connects it.
        if (st.client && st.started && !st.paused) st.client->connect();
      });
}

void RealtimePosController::stop() {
  State &s = *state_;
  s.started = false;
  // Closed first, so that no change of client can attach a new one while the rest is taken down.
  s.following.close();
  if (s.client) s.client->disconnect();
  detachClient(s);
  dropQueuedWork(s);
  s.promotionsTimer->stop();
}

void RealtimePosController::onAppPaused() {
  State &s = *state_;
  s.paused = true;
  if (s.client) s.client->disconnect();
  s.refetchTimer->stop();
  s.refreshTimer->stop();
  s.promotionsTimer->stop();
}

void RealtimePosController::onAppResumed() {
  State &s = *state_;
  s.paused = false;
  if (s.started) {
    if (s.client) s.client->connect();
    rereadPromotions(s);
    armPromotions(s);
  } else {
    start();
  }
  // The spacing holds over a pause: with a re-fetch started 12 s ago and an interval of 30 s, the
  // timer is set to 18 s.
  if (!s.pendingIds.isEmpty() && !s.refetchTimer->isActive()) armRefetch(s);
  if (s.dirty && !s.refreshTimer->isActive()) armRefresh(s);
}

void RealtimePosController::applyEvent(const RealtimeEvent &event) {
  State &s = *state_;
  if (s.disposed) return;
  switch (event.type()) {
    case RealtimeEventType::stockChanged:
      applyStockChanged(s, event);
      return;
    case RealtimeEventType::productChanged:
      applyProductChanged(s, event);
      return;
    case RealtimeEventType::paymentCleared:
    case RealtimeEventType::paymentFailed:
      // fromEvent gives a value for both of these types, so this never sets the provider back to
      // none.
      s.container->set(clearedPaymentProvider, ClearedPayment::fromEvent(event));
      rereadUnreadNotifications(*s.container);
      return;
    case RealtimeEventType::userChanged: {
      // The signed-in member's rights are read again when the change is hers (or names nobody).
      const std::optional<QString> changed = readString(event.payload(), "user_id");
      const std::optional<AuthUser> user = s.container->read(currentUserProvider);
      // For a signed-in "u1", a "user_id" of "u1" or an empty one refreshes the rights and "u2"
      // does not; with nobody signed in nothing happens.
      if (user && (!changed || changed->isEmpty() || *changed == user->id)) {
        s.container->notifier(authNotifierProvider).refreshRights();
      }
      return;
    }
    case RealtimeEventType::orderCreated:
    case RealtimeEventType::orderUpdated:
    case RealtimeEventType::stockLow:
    case RealtimeEventType::unknown:
      // What the server tells of in the notification list (an order, low stock, SMS credits, a device gone
      // quiet): the bell's count is read again.
      rereadUnreadNotifications(*s.container);
      return;
    case RealtimeEventType::saleCreated:
    case RealtimeEventType::saleUpdated:
      return;
  }
}

bool RealtimePosController::isStarted() const { return state_->started; }
QStringList RealtimePosController::pendingProductIds() const { return state_->pendingIds; }
bool RealtimePosController::isCatalogDirty() const { return state_->dirty; }

const Provider<CatalogRefreshPolicy> catalogRefreshPolicyProvider{QStringLiteral("catalogRefreshPolicyProvider"),
                                                                  [](Ref &) { return CatalogRefreshPolicy{}; }};
const Provider<PromotionsRefreshPolicy> promotionsRefreshPolicyProvider{
    QStringLiteral("promotionsRefreshPolicyProvider"), [](Ref &) { return PromotionsRefreshPolicy{}; }};
const Provider<StockRefetchPolicy> stockRefetchPolicyProvider{QStringLiteral("stockRefetchPolicyProvider"),
                                                              [](Ref &) { return StockRefetchPolicy{}; }};

const Provider<CatalogRefreshAction> catalogRefreshProvider{
    QStringLiteral("catalogRefreshProvider"), [](Ref &ref) -> CatalogRefreshAction {
      ProviderContainer *container = &ref.container();
      // A plain function that returns the task, not a coroutine itself: the pointer is copied into
      // refreshCatalog's frame, so the running task does not depend on this lambda's life.
      return [container] { return realtime_pos_detail::refreshCatalog(container); };
    }};

const Provider<StockRefetchAction> stockRefetchProvider{
    QStringLiteral("stockRefetchProvider"), [](Ref &ref) -> StockRefetchAction {
      ProviderContainer *container = &ref.container();
      return [container](QStringList ids) { return realtime_pos_detail::refetchStock(container, std::move(ids)); };
    }};

const Provider<LiveBatchStockSink> posCartLiveBatchStockProvider{
    QStringLiteral("posCartLiveBatchStockProvider"),
    [](Ref &ref) -> LiveBatchStockSink {
      ProviderContainer *container = &ref.container();
      return [container](const QString &batchId, qint64 quantity) {
        // The cart notifier is looked up at each call, not kept from when the sink was built.
        container->notifier(posCartProvider).applyLiveBatchStock(batchId, quantity);
      };
    }};

const StateProvider<std::optional<ClearedPayment>> clearedPaymentProvider{
    QStringLiteral("clearedPaymentProvider"), [](Ref &) -> std::optional<ClearedPayment> { return std::nullopt; }};

const Provider<std::shared_ptr<RealtimePosController>> realtimePosControllerProvider{
    QStringLiteral("realtimePosControllerProvider"), [](Ref &ref) {
      auto controller = std::make_shared<RealtimePosController>(ref.container());
      // The callback shares ownership, so the controller is still there to be stopped when the
      // provider is disposed of.
      ref.onDispose([controller] { controller->stop(); });
      return controller;
    }};

}  // namespace tavro
