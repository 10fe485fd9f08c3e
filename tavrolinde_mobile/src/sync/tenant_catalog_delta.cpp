/*
 * Brings the local product mirror up to date with the products changed since the stored cursor,
 * and decides when to do so. A run first checks that a delta is possible, then pages through the
 * server's product list, writes each page, and stores the new cursor only after the last one. The
 * mirror generation and the workspace slug taken at the start are compared again during the writes
 * and before the cursor is stored, so a run whose mirror was replaced stops. The controller starts
 * runs from a repeating timer, an app resume or an explicit refresh, through one shared pass, and
 * turns to the full pull when a run says a delta will not do.
 */
#include "tavrolinde_mobile/src/sync/tenant_catalog_delta.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <chrono>

namespace tavro {

struct TenantCatalogDeltaSync::State {
  std::shared_ptr<ApiClient> client;
  std::shared_ptr<AppDatabase> database;
  Options options;
  SharedTask<TenantCatalogDeltaOutcome> inFlight;
};

namespace tenant_catalog_delta_detail {

using DeltaState = TenantCatalogDeltaSync::State;

// Both tests must hold: the generation is still the one the run started with, and the last
// workspace in the metadata is still the run's own. A missing workspace entry counts as an empty
// slug.
bool mirrorStillOurs(SqliteDatabase &db, qint64 generation, const QString &slug) {
  if (catalogMirrorGeneration() != generation) return false;
  return readTenantCatalogMeta(db, QString::fromUtf8(kCatalogLastWorkspaceKey)).value_or(QString()) == slug;
}

// Why no delta is possible, or none when one is.
std::optional<QString> needsFullReason(SqliteDatabase &db, const QString &slug, qint64 nowMs) {
  // The first reason that applies wins, and the order matters to runPass(), which may force the
  // full pull only for no_watermark. A mirror that is both stale and without a watermark therefore
  // reports no_watermark.
  const std::optional<QString> last = readTenantCatalogMeta(db, QString::fromUtf8(kCatalogLastWorkspaceKey));
  if (!last || *last != slug) return QStringLiteral("workspace_switch");
  if (readProductsResumeCursor(db).watermark < 1) return QStringLiteral("no_watermark");
  const bool empty = !db.queryOne(QStringLiteral("SELECT 1 FROM products LIMIT 1")).has_value();
  // An empty table is accepted only when the stored product count is exactly 0. A missing count,
  // or one of 12, means rows are gone, and a delta would not bring back those that have not
  // changed since the watermark.
  if (empty && readTenantCatalogMetaInt(db, QString::fromUtf8(kCatalogProductCountKey)) != std::optional<qint64>(0)) {
    return QStringLiteral("empty_mirror");
  }
  const std::optional<qint64> syncedAt = readTenantCatalogMetaInt(db, QString::fromUtf8(kCatalogSyncedAtKey));
  // The limit itself is already stale: an age equal to kCatalogFreshMillis asks for the full pull.
  if (!syncedAt || nowMs - *syncedAt >= kCatalogFreshMillis) return QStringLiteral("stale");
  return std::nullopt;
}

QCoro::Task<TenantCatalogDeltaOutcome> runDeltaBody(std::shared_ptr<DeltaState> s) {
  SqliteDatabase &db = s->database->connection();  // only until the first suspension
  const QString slug = s->client->slug();
  if (const std::optional<QString> reason = needsFullReason(db, slug, s->options.clock->nowMillis())) {
    co_return TenantCatalogDeltaNeedsFull{*reason};
  }
  const ProductsResumeCursor cursor = readProductsResumeCursor(db);
  // Taken before the first suspension, together with the checks above, so that a mirror replaced
  // while a page loads shows up as a different number.
  const qint64 generation = catalogMirrorGeneration();
  qint64 upserted = 0;
  qint64 guarded = 0;
  ProductsPageWriteResult total;

  std::optional<QString> after;
  // A watermark of 1700 with cursor id p42 gives 1700_p42. Without an id, the first request goes
  // by updated_since alone.
  if (!cursor.cursorId.isEmpty()) after = QString::number(cursor.watermark) + QLatin1Char('_') + cursor.cursorId;

  for (int page = 1;; ++page) {
    ApiCallOptions options;
    // The watermark stays the same on every page of the run; only the after value moves on.
    options.query = ApiQuery{{QStringLiteral("updated_since"), QString::number(cursor.watermark)},
                             {QStringLiteral("limit"), QString::number(kCatalogPageLimit)}};
    if (after) options.query.append({QStringLiteral("after"), *after});
    const ApiResult result = co_await s->client->getJson(QStringLiteral("/api/products"), options);
    // A failure leaves the function before the cursor is stored. If page 3 fails, pages 1 and 2
    // stay written, but the next delta does not start from beyond them on this run's account.
    if (result.isErr()) {
      co_return TenantCatalogDeltaFailed{
          QStringLiteral("delta page=%1 failed: %2").arg(page).arg(result.error().message())};
    }
    // The items pointer below reaches into this result, which lives in the coroutine frame until
    // the iteration ends, so the page write may suspend while using it.
    const Json &data = result.value();
    const Json *items = findField(data, "items");
    if (!items || !items->is_array()) {
      co_return TenantCatalogDeltaFailed{QStringLiteral("delta page=%1: items not a list").arg(page)};
    }
    if (!items->empty()) {
      const std::shared_ptr<AppDatabase> database = s->database;
      // Lets the write notice a workspace switch or a replaced mirror in the middle of a page. The
      // connection is fetched again at each call instead of being captured, because it must not be
      // held across a suspension.
      std::function<bool()> stop = [database, generation, slug] {
        return !mirrorStillOurs(database->connection(), generation, slug);
      };
      const ProductsPageWriteResult written = co_await writeProductsPage(database, *items, std::move(stop), slug);
      if (written.aborted) co_return TenantCatalogDeltaAborted{};
      upserted += written.written;
      guarded += written.skippedPendingEdit;
      // Merged over the pages because the cursor is worked out once, after the last of them.
      total.merge(written);
    }
    const std::optional<QString> next = readString(data, "next_cursor");
    // An empty items list does not end the paging; a missing or empty next_cursor does.
    if (!next || next->isEmpty()) break;
    // With maxPages at 3, a run whose third page has no next cursor succeeds, while one whose
    // third page still names a next cursor fails here, after that page was written.
    if (page >= s->options.maxPages) {
      // Storing a watermark now would claim changes the server still holds.
      co_return TenantCatalogDeltaFailed{
          QStringLiteral("delta page=%1: page limit reached while the server reports more").arg(page)};
    }
    after = *next;
  }

  // Taken again: the pages suspended, and a database closed meanwhile throws here.
  SqliteDatabase &connection = s->database->connection();
  // Needed even when no page had items, since the requests suspended too. Storing this cursor in
  // another workspace's mirror could make later deltas there pass over changes.
  if (!mirrorStillOurs(connection, generation, slug)) co_return TenantCatalogDeltaAborted{};
  const qint64 resume =
      persistProductsResumeCursor(connection, total.maxWrittenId, total.maxWrittenSec, total.minSkipSec, total.sawSkip);
  // Refused products do not fail the run: they are reported together once, and the outcome is
  // still applied.
  if (!total.outOfRange.isEmpty()) {
    reportError(QStringLiteral("catalog delta refused %1 product(s) with a figure out of range: [%2]")
                    .arg(total.outOfRange.size())
                    .arg(total.outOfRange.join(QStringLiteral(", "))),
                QString(), QStringLiteral("sync.delta_out_of_range"));
  }
  // A run that wrote nothing and held nothing back leaves no breadcrumb, so idle ticks add none.
  if (upserted > 0 || guarded > 0) {
    Breadcrumbs::add(QStringLiteral("sync"), QStringLiteral("catalog delta ok upserted=%1 guarded=%2 resume=%3")
                                                 .arg(upserted)
                                                 .arg(guarded)
                                                 .arg(resume));
  }
  co_return TenantCatalogDeltaApplied{};
}

QCoro::Task<TenantCatalogDeltaOutcome> runDelta(std::shared_ptr<DeltaState> s) {
  // An exception from the run body becomes a failed outcome, so the caller gets a value to
  // inspect. Only errors classed as apply_failed are also reported.
  std::exception_ptr error;
  try {
    co_return co_await runDeltaBody(s);
  } catch (...) {
    error = std::current_exception();
  }
  const QString text = describeException(error);
  if (classifyTenantCatalogSyncError(error) == QLatin1String("apply_failed")) {
    reportError(text, QString(), QStringLiteral("sync.catalog_delta_apply_failed"));
  }
  co_return TenantCatalogDeltaFailed{QStringLiteral("unexpected: ") + text};
}

}  // namespace tenant_catalog_delta_detail

TenantCatalogDeltaSync::TenantCatalogDeltaSync(std::shared_ptr<ApiClient> client, std::shared_ptr<AppDatabase> database)
    : TenantCatalogDeltaSync(std::move(client), std::move(database), Options{}) {}

TenantCatalogDeltaSync::TenantCatalogDeltaSync(std::shared_ptr<ApiClient> client, std::shared_ptr<AppDatabase> database,
                                               Options options)
    : state_(std::make_shared<State>()) {
  state_->client = std::move(client);
  state_->database = std::move(database);
  // The run reads the time through this pointer without a test, so a null clock is replaced here.
  if (!options.clock) options.clock = &systemClock();
  if (options.maxPages < 1) options.maxPages = 1;
  state_->options = options;
}

TenantCatalogDeltaSync::~TenantCatalogDeltaSync() = default;

// The task holds the state by shared pointer, so a run under way does not need this object to stay
// alive. Overlapping calls go through the same inFlight task.
QCoro::Task<TenantCatalogDeltaOutcome> TenantCatalogDeltaSync::run() {
  std::shared_ptr<State> s = state_;
  return s->inFlight.run([s] { return tenant_catalog_delta_detail::runDelta(s); });
}

// --- Controller ---

struct TenantCatalogDeltaController::State {
  // Not owned. Code that resumes after a suspension must test disposed before following this
  // pointer.
  ProviderContainer *container = nullptr;
  std::unique_ptr<Timer> timer;
  const Clock *clock = &systemClock();
  bool foreground = true;
  bool disposed = false;
  // The pass that runs now, for a refresh to wait on.
  SharedTask<void> pass;
  std::optional<qint64> lastTickMicros;
  QSet<QString> forcedSlugs;
  QMetaObject::Connection lifecycle;
};

namespace tenant_catalog_delta_detail {

using ControllerState = TenantCatalogDeltaController::State;

QCoro::Task<void> runPass(std::shared_ptr<ControllerState> s) {
  try {
    ProviderContainer &container = *s->container;
    // Only a database that is already open: a tick never opens it.
    std::shared_ptr<AppDatabase> database;
    if (container.exists(appDatabaseProvider)) database = readyAppDatabase(container.read(appDatabaseProvider));
    const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
    if (!database || !client) co_return;
    TenantCatalogDeltaSync::Options options;
    options.clock = s->clock;
    // Each pass builds its own object, so its inFlight task joins nothing across passes; it is the
    // controller's shared pass that keeps them from overlapping.
    TenantCatalogDeltaSync delta(client, database, options);
    const TenantCatalogDeltaOutcome outcome = co_await delta.run();
    if (const auto *needsFull = std::get_if<TenantCatalogDeltaNeedsFull>(&outcome)) {
      bool force = false;
      // Each workspace is forced at most once per controller. Without this, a workspace whose
      // mirror never gains a watermark would force a full pull at every tick.
      if (needsFull->reason == QLatin1String("no_watermark") && !s->forcedSlugs.contains(client->slug())) {
        s->forcedSlugs.insert(client->slug());
        force = true;
      }
      // The delta suspended, and the controller may have been disposed meanwhile, after which the
      // container pointer can no longer be relied on.
      if (s->disposed) co_return;
      co_await triggerTenantCatalogSync(*s->container, force);
    }
    // Set after a failed delta as well, so a quick resume does not retry at once. A pass without a
    // database or client, or one that threw, leaves the old time in place.
    s->lastTickMicros = s->clock->nowMicros();
  } catch (...) {
    // A tick reports nothing: the full pull publishes its own status, and the next trigger tries again.
  }
}

// Starts a pass, or joins the one running.
QCoro::Task<void> joinPass(const std::shared_ptr<ControllerState> &s) {
  return s->pass.run([s] { return runPass(s); });
}

// A tick that meets a running pass is dropped, not queued, unlike a refresh.
QCoro::Task<void> runTick(std::shared_ptr<ControllerState> s) {
  if (s->pass.isPending() || s->disposed) co_return;
  co_await joinPass(s);
}

// A change that arrived while a pass ran may have missed it: wait for that pass to end, then run one more.
QCoro::Task<void> runRefresh(std::shared_ptr<ControllerState> s) {
  for (;;) {
    if (s->disposed) co_return;
    // Must be read before joining, because joinPass() itself may make a pass pending. A refresh
    // that arrives during a pass waits for it in round one, then starts its own in round two and
    // returns. If another refresh has started a pass by then, it joins that one and goes round
    // again.
    const bool joining = s->pass.isPending();
    co_await joinPass(s);
    if (!joining) co_return;
  }
}

void onLifecycle(const std::shared_ptr<ControllerState> &s, AppLifecycleState state) {
  if (s->disposed) return;
  switch (state) {
    case AppLifecycleState::resumed: {
      s->foreground = true;
      // The gap is in microseconds, to match nowMicros(): 30 seconds would be 30000000. A resume
      // exactly that long after the last recorded pass starts a tick, and so does one with no pass
      // recorded yet.
      const qint64 gap = TenantCatalogDeltaController::kResumeMinGapSeconds * 1000 * 1000;
      if (s->lastTickMicros && s->clock->nowMicros() - *s->lastTickMicros < gap) return;
      fireAndForget(runTick(s), QStringLiteral("sync.catalog_delta_tick"));
      return;
    }
    case AppLifecycleState::hidden:
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
      // The timer keeps firing in the background, but its callback returns while this is false.
      s->foreground = false;
      return;
    // The foreground flag stays as it was, so an app that only lost focus goes on ticking.
    case AppLifecycleState::inactive:
      return;
  }
}

AppLifecycleState lifecycleOf(Qt::ApplicationState state) {
  switch (state) {
    case Qt::ApplicationActive: return AppLifecycleState::resumed;
    case Qt::ApplicationInactive: return AppLifecycleState::inactive;
    case Qt::ApplicationHidden: return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended: return AppLifecycleState::paused;
  }
  // Reached only for a value outside the four cases, and treated as inactive, which changes
  // nothing.
  return AppLifecycleState::inactive;
}

}  // namespace tenant_catalog_delta_detail

TenantCatalogDeltaController::TenantCatalogDeltaController(ProviderContainer &container)
    : state_(std::make_shared<State>()) {
  using namespace tenant_catalog_delta_detail;
  state_->container = &container;
  state_->clock = container.read(clockProvider);
  TimerFactory *timers = container.read(timerFactoryProvider);
  // The state owns the timer, so a strong reference in the timer's callback would form a cycle
  // that keeps both alive.
  std::weak_ptr<State> weak = state_;
  state_->timer = timers->createTimer(TimerKind::Repeating, [weak] {
    const std::shared_ptr<State> s = weak.lock();
    if (!s || s->disposed || !s->foreground) return;
    fireAndForget(runTick(s), QStringLiteral("sync.catalog_delta_tick"));
  });
  state_->timer->start(std::chrono::seconds(kTickIntervalSeconds));
  // Without a QGuiApplication no signal is connected, and the controller counts as in the
  // foreground until didChangeAppLifecycleState() says otherwise.
  if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    state_->lifecycle =
        QObject::connect(app, &QGuiApplication::applicationStateChanged, this, [weak](Qt::ApplicationState state) {
          if (const std::shared_ptr<State> s = weak.lock()) onLifecycle(s, lifecycleOf(state));
        });
  }
}

TenantCatalogDeltaController::~TenantCatalogDeltaController() { dispose(); }

// Does not look at the foreground flag; only the timer's callback does.
QCoro::Task<void> TenantCatalogDeltaController::tick() { return tenant_catalog_delta_detail::runTick(state_); }

void TenantCatalogDeltaController::didChangeAppLifecycleState(AppLifecycleState state) {
  tenant_catalog_delta_detail::onLifecycle(state_, state);
}

QCoro::Task<void> TenantCatalogDeltaController::refresh() { return tenant_catalog_delta_detail::runRefresh(state_); }

void TenantCatalogDeltaController::requestCatalogRefresh() {
  fireAndForget(refresh(), QStringLiteral("sync.catalog_refresh"));
}

// May be called more than once, as both the provider's disposal and the destructor do. A pass
// under way is not cancelled: it sees the flag at its next test.
void TenantCatalogDeltaController::dispose() {
  if (state_->disposed) return;
  state_->disposed = true;
  if (state_->timer) state_->timer->stop();
  state_->timer.reset();
  QObject::disconnect(state_->lifecycle);
}

bool TenantCatalogDeltaController::isForeground() const { return state_->foreground; }
bool TenantCatalogDeltaController::isTicking() const { return state_->pass.isPending(); }

const Provider<std::shared_ptr<TenantCatalogDeltaController>> tenantCatalogDeltaControllerProvider{
    QStringLiteral("tenantCatalogDeltaControllerProvider"), [](Ref &ref) {
      auto controller = std::make_shared<TenantCatalogDeltaController>(ref.container());
      // Stops the timer when the provider is disposed, even if someone else still holds the
      // controller.
      ref.onDispose([controller] { controller->dispose(); });
      return controller;
    }};

}  // namespace tavro
