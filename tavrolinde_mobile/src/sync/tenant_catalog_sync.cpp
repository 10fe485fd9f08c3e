#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/sqlite_relaxed_sync.h"
#include "tavrolinde_mobile/src/db/sqlite_error.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/server_time_check.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/offline_product_rows.h"
#include "tavrolinde_mobile/src/db/product_search_cache.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tavro {

struct TenantCatalogSyncService::State {
  std::shared_ptr<ApiClient> client;
  std::shared_ptr<AppDatabase> database;
  StatusSink sink;
  std::optional<QString> branchId;
  Options options;
  SharedTask<void> inFlight;

  // Tallies of the current run.
  ProductsPageWriteResult products;  // the product pages of the run, folded together
  int malformedBatches = 0;
  int malformedUnits = 0;
  QStringList outOfRangeBatches;  // "<id> <field>" of the batches refused for a figure out of range
  qint64 startGeneration = 0;

  SqliteDatabase &db() const { return database->connection(); }
  const QString &slug() const { return client->slug(); }
  // The mirror was cleared since the run began, or the run was abandoned: nothing more may be written.
  bool cutShort() const {
    return catalogMirrorGeneration() != startGeneration || (options.abandoned && options.abandoned());
  }

  void publish(const TenantCatalogSyncStatus &status) const {
    if (!sink) return;
    try {
      sink(status);
    } catch (...) {
      // The status holder may be gone (the container closing); the pull itself goes on.
    }
  }

  void resetTallies() {
    products = ProductsPageWriteResult{};
    malformedBatches = 0;
    malformedUnits = 0;
    outOfRangeBatches.clear();
    startGeneration = catalogMirrorGeneration();
  }
};

namespace tenant_catalog_sync_detail {

using State = TenantCatalogSyncService::State;

enum class DrainEnd { completed, failed, cutShort };

struct DrainOutcome {
  DrainEnd end = DrainEnd::completed;
  qint64 received = 0;
};

// One page as the server gave it.
struct CatalogPage {
  std::optional<AuthApiError> error;
  bool itemsIsList = false;
  Json items;
  std::size_t count = 0;  // the items received, still known once they were handed on to be stored
  bool hasMore = false;
};

QCoro::Task<CatalogPage> fetchCatalogPage(std::shared_ptr<ApiClient> client, QString path, ApiQuery query) {
  ApiCallOptions options;
  options.query = std::move(query);
  ApiResult result = co_await client->getJson(path, options);
  CatalogPage page;
  if (result.isErr()) {
    page.error = result.error();
    co_return page;
  }
  Json &data = result.value();
  const Json *items = findField(data, "items");
  page.itemsIsList = items && items->is_array();
  // Moved out of the answer, not copied: each page is held once on its way to the mirror.
  if (page.itemsIsList) {
    page.items = std::move(data["items"]);
    page.count = page.items.size();
  }
  const Json *hasMore = findField(data, "has_more");
  page.hasMore = hasMore && hasMore->is_boolean() && hasMore->get<bool>();
  co_return page;
}

// Whether the drain goes on to another page: the server says so and the page was full.
bool wantsNextPage(const CatalogPage &page) {
  return page.hasMore && page.count >= std::size_t(kCatalogPageLimit);
}

QString pageCapMessage(const char *list, int page) {
  return QStringLiteral("%1 page=%2: page limit reached while the server reports more").arg(QLatin1String(list)).arg(page);
}

ApiQuery pagedQuery(int page) {
  return ApiQuery{{QStringLiteral("page"), QString::number(page)},
                  {QStringLiteral("limit"), QString::number(kCatalogPageLimit)}};
}

QCoro::Task<CatalogPage> fetchProductsPage(std::shared_ptr<State> s, int page) {
  ApiQuery query = pagedQuery(page);
  query.append({QStringLiteral("status"), QStringLiteral("all")});
  co_return co_await fetchCatalogPage(s->client, QStringLiteral("/api/products"), std::move(query));
}

// Each drain asks for its next page as soon as the page in hand says there is one, before storing the page in
// hand: the answer travels while the rows are written, and the counter, which runs between the chunks, is not
// kept waiting any longer. The pages are asked for in the same order and number as one at a time; a drain
// that stops early leaves the request it made unread.
QCoro::Task<DrainOutcome> drainProducts(std::shared_ptr<State> s) {
  DrainOutcome outcome;
  QCoro::Task<CatalogPage> ahead = fetchProductsPage(s, 1);
  for (int page = 1; page <= s->options.maxPages; ++page) {
    CatalogPage fetched = co_await ahead;
    if (fetched.error) {
      s->publish(TenantCatalogSyncFailed{
          QStringLiteral("products page=%1 failed: %2").arg(page).arg(fetched.error->message()),
          classifyTenantCatalogSyncError(*fetched.error)});
      outcome.end = DrainEnd::failed;
      co_return outcome;
    }
    if (!fetched.itemsIsList) {
      s->publish(TenantCatalogSyncFailed{QStringLiteral("products page=%1: items not a list").arg(page),
                                      QStringLiteral("not_a_list")});
      outcome.end = DrainEnd::failed;
      co_return outcome;
    }
    if (wantsNextPage(fetched) && page < s->options.maxPages) ahead = fetchProductsPage(s, page + 1);
    if (fetched.count > 0) {
      std::function<bool()> stop = [s] { return s->cutShort(); };
      const ProductsPageWriteResult written =
          co_await writeProductsPage(s->database, std::move(fetched.items), std::move(stop), s->slug());
      if (written.aborted) {
        outcome.end = DrainEnd::cutShort;
        co_return outcome;
      }
      s->products.merge(written);
      outcome.received += qint64(fetched.count);
      s->publish(TenantCatalogSyncRunning{outcome.received, 0});
    }
    if (!wantsNextPage(fetched)) co_return outcome;
  }
  s->publish(TenantCatalogSyncFailed{pageCapMessage("products", s->options.maxPages), QStringLiteral("unexpected")});
  outcome.end = DrainEnd::failed;
  co_return outcome;
}

// A batches page with what it is written against, taken just before it is asked for.
struct BatchesPage {
  CatalogPageBasis basis;
  CatalogPage page;
};

QCoro::Task<BatchesPage> fetchBatchesPage(std::shared_ptr<State> s, int page) {
  ApiQuery query = pagedQuery(page);
  if (s->branchId) query.append({QStringLiteral("branch_id"), *s->branchId});
  BatchesPage out;
  out.basis = takeCatalogPageBasis(s->db(), s->slug());
  out.page = co_await fetchCatalogPage(s->client, QStringLiteral("/api/batches"), std::move(query));
  co_return out;
}

QCoro::Task<DrainOutcome> drainBatches(std::shared_ptr<State> s, qint64 products) {
  DrainOutcome outcome;
  QCoro::Task<BatchesPage> ahead = fetchBatchesPage(s, 1);
  for (int page = 1; page <= s->options.maxPages; ++page) {
    const BatchesPage received = co_await ahead;
    const CatalogPageBasis &basis = received.basis;
    const CatalogPage &fetched = received.page;
    if (fetched.error) {
      s->publish(TenantCatalogSyncFailed{
          QStringLiteral("batches page=%1 failed: %2").arg(page).arg(fetched.error->message()),
          classifyTenantCatalogSyncError(*fetched.error)});
      outcome.end = DrainEnd::failed;
      co_return outcome;
    }
    if (!fetched.itemsIsList) {
      s->publish(TenantCatalogSyncFailed{QStringLiteral("batches page=%1: items not a list").arg(page),
                                      QStringLiteral("not_a_list")});
      outcome.end = DrainEnd::failed;
      co_return outcome;
    }
    if (wantsNextPage(fetched) && page < s->options.maxPages) ahead = fetchBatchesPage(s, page + 1);
    if (!fetched.items.empty()) {
      if (s->cutShort()) {
        outcome.end = DrainEnd::cutShort;
        co_return outcome;
      }
      {
        const SqliteRelaxedSync relaxed(s->db());  // a page lost to a power cut is pulled again
        const CatalogPageWriteResult written = writeBatchesPage(s->db(), fetched.items, s->slug(), basis);
        s->malformedBatches += written.skippedMalformed;
        s->outOfRangeBatches += written.outOfRange;
      }
      outcome.received += qint64(fetched.items.size());
      s->publish(TenantCatalogSyncRunning{products, outcome.received});
    }
    if (!wantsNextPage(fetched)) co_return outcome;
  }
  s->publish(TenantCatalogSyncFailed{pageCapMessage("batches", s->options.maxPages), QStringLiteral("unexpected")});
  outcome.end = DrainEnd::failed;
  co_return outcome;
}

// Units are a lesser list: a request that fails or an answer of the wrong shape ends this drain quietly and
// the pull still completes. Only a write error, a clearing or the page limit stop the run.
QCoro::Task<DrainOutcome> drainProductUnits(std::shared_ptr<State> s) {
  DrainOutcome outcome;
  if (s->slug().isEmpty()) co_return outcome;
  for (int page = 1; page <= s->options.maxPages; ++page) {
    const CatalogPageBasis basis = takeCatalogPageBasis(s->db(), s->slug());
    CatalogPage fetched;
    std::exception_ptr requestError;
    try {
      fetched = co_await fetchCatalogPage(s->client, QStringLiteral("/api/product-units"), pagedQuery(page));
    } catch (...) {
      requestError = std::current_exception();
    }
    if (requestError) {
      reportError(describeException(requestError), QString(), QStringLiteral("sync.product_units_drain_failed"));
      co_return outcome;
    }
    if (fetched.error || !fetched.itemsIsList) co_return outcome;
    if (!fetched.items.empty()) {
      if (s->cutShort()) {
        outcome.end = DrainEnd::cutShort;
        co_return outcome;
      }
      {
        const SqliteRelaxedSync relaxed(s->db());
        s->malformedUnits += writeProductUnitsPage(s->db(), fetched.items, s->slug(), basis).skippedMalformed;
      }
      outcome.received += qint64(fetched.items.size());
    }
    if (!wantsNextPage(fetched)) co_return outcome;
  }
  s->publish(TenantCatalogSyncFailed{pageCapMessage("product-units", s->options.maxPages), QStringLiteral("unexpected")});
  outcome.end = DrainEnd::failed;
  co_return outcome;
}

// While alive, the connection keeps at least 16 MB of pages where it kept SQLite's 2 MB: a pull writes
// every products and batches index leaf in turn, and a smaller cache read most of them again from the log
// at every chunk. The setting before it is restored when it goes (a connection closed meanwhile has none
// left to restore).
class PullPageCache {
 public:
  explicit PullPageCache(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {
    try {
      SqliteDatabase &db = database_->connection();
      const std::optional<SqlRow> row = db.queryOne(QStringLiteral("PRAGMA cache_size"));
      if (!row || row->size() == 0 || row->at(0).type() != SqlType::Integer) return;
      const qint64 before = row->at(0).asInt();
      // A negative size is in KiB, a positive one in pages of 4 KiB.
      const qint64 kib = before < 0 ? -before : before * 4;
      if (kib >= kPullCacheKib) return;
      db.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kPullCacheKib));
      previous_ = before;
    } catch (...) {
      previous_.reset();
    }
  }
  ~PullPageCache() {
    if (!previous_) return;
    try {
      if (database_->isOpen()) database_->connection().exec(QStringLiteral("PRAGMA cache_size = %1").arg(*previous_));
    } catch (...) {
    }
  }
  PullPageCache(const PullPageCache &) = delete;
  PullPageCache &operator=(const PullPageCache &) = delete;

 private:
  static constexpr qint64 kPullCacheKib = 16 * 1024;
  std::shared_ptr<AppDatabase> database_;
  std::optional<qint64> previous_;
};

bool mirrorHasProducts(SqliteDatabase &db) {
  return db.queryOne(QStringLiteral("SELECT 1 FROM products LIMIT 1")).has_value();
}

// The second the pull starts at, taken before its first page. The server's clock when its health answer
// gives one; else the device's, set back by the drift the counter tolerates, so that a device clock running
// ahead cannot place the watermark after changes the server made during the pull.
QCoro::Task<qint64> pullStartSecond(std::shared_ptr<State> s) {
  const qint64 deviceSecond = s->options.clock->nowMillis() / 1000 - qint64(kServerTimeTolerance.count());
  std::optional<qint64> serverMillis;
  try {
    ApiCallOptions options;
    options.retry = false;
    const ApiResult health = co_await s->client->getJson(QStringLiteral("/api/health"), options);
    if (health.isOk()) serverMillis = serverTimeMillis(health.value());
  } catch (...) {
    // No clock from the server: the device's stands in.
  }
  co_return std::max<qint64>(1, serverMillis ? *serverMillis / 1000 : deviceSecond);
}

// The completed pull's record. The products watermark is the second the pull started: a product changed
// while the pull ran may sit on a page fetched before the change, and only a delta from that second on
// brings it. A product held back for a pending local edit moves it further back to its own change.
void writeBookkeeping(SqliteDatabase &db, qint64 nowMs, qint64 products, qint64 batches, const QString &slug,
                      qint64 watermark) {
  db.transaction([&] {
    SqliteStatement put = db.prepare(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"));
    put.execute(kCatalogSyncedAtKey, QString::number(nowMs));
    put.execute(kCatalogProductCountKey, QString::number(products));
    put.execute(kCatalogBatchCountKey, QString::number(batches));
    put.execute(kCatalogLastWorkspaceKey, slug);
    put.execute(kCatalogProductsWatermarkKey, QString::number(watermark));
    put.execute(kCatalogProductsCursorIdKey, QString());
  });
}

QCoro::Task<void> runSyncBody(std::shared_ptr<State> s, bool force) {
  s->resetTallies();
  SqliteDatabase &db = s->db();  // only until the first suspension
  const std::optional<qint64> syncedAt = readTenantCatalogMetaInt(db, QString::fromUtf8(kCatalogSyncedAtKey));
  const bool hasProducts = mirrorHasProducts(db);
  const QString lastWorkspace =
      readTenantCatalogMeta(db, QString::fromUtf8(kCatalogLastWorkspaceKey)).value_or(QString());

  bool switched = false;
  if (lastWorkspace != s->slug()) {
    if (!lastWorkspace.isEmpty()) {
      clearTenantCatalogRowsOrThrow(db);
      switched = true;
    }
    // The mirror names its workspace before the first page lands, so a switch during this pull knows the
    // rows are foreign and clears them (the clearing also stops this pull).
    if (!s->slug().isEmpty()) {
      db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"),
                 QString::fromUtf8(kCatalogLastWorkspaceKey), s->slug());
    }
  }
  s->startGeneration = catalogMirrorGeneration();

  if (!s->slug().isEmpty()) {
    try {
      rematerializePendingOfflineCreates(db, s->slug(), *s->options.clock);
    } catch (...) {
      reportError(describeException(std::current_exception()), QString(),
                  QStringLiteral("sync.rematerialize_failed"));
    }
  }

  // The counter's search index is built from the mirror now, between the pull's other work, so that the
  // first search after the program opens does not read the whole catalogue while the cashier waits.
  ProductSearchCache::instance().prepare(s->database);

  const qint64 nowMs = s->options.clock->nowMillis();
  if (!force && !switched && hasProducts && syncedAt && nowMs - *syncedAt < kCatalogFreshMillis) {
    s->publish(TenantCatalogSyncDone{true});
    co_return;
  }

  s->publish(TenantCatalogSyncRunning{0, 0});
  const PullPageCache pageCache(s->database);
  const qint64 startSecond = co_await pullStartSecond(s);
  const DrainOutcome products = co_await drainProducts(s);
  if (products.end != DrainEnd::completed) co_return;
  // The device's own receipt batches that a clearing took while their rows wait, now that their products
  // are back.
  if (!s->slug().isEmpty() && !s->cutShort()) restorePendingReceiptBatches(s->db(), s->slug());
  const DrainOutcome batches = co_await drainBatches(s, products.received);
  if (batches.end != DrainEnd::completed) co_return;
  // A receiving branch's batch a transfer made takes its lot from the batches just pulled.
  if (!s->slug().isEmpty() && !s->cutShort()) restorePendingReceiptBatches(s->db(), s->slug());
  const DrainOutcome units = co_await drainProductUnits(s);
  if (units.end == DrainEnd::failed) co_return;

  const int malformed = s->products.skippedMalformed + s->malformedBatches + s->malformedUnits;
  if (malformed > 0) {
    reportError(QStringLiteral("tenant catalog pull skipped %1 malformed row(s): products=%2 batches=%3 units=%4")
                    .arg(malformed)
                    .arg(s->products.skippedMalformed)
                    .arg(s->malformedBatches)
                    .arg(s->malformedUnits),
                QString(), QStringLiteral("sync.pull_skip"));
  }
  if (!s->products.outOfRange.isEmpty() || !s->outOfRangeBatches.isEmpty()) {
    reportError(QStringLiteral("tenant catalog pull refused %1 row(s) with a figure out of range: products [%2] batches [%3]")
                    .arg(s->products.outOfRange.size() + s->outOfRangeBatches.size())
                    .arg(s->products.outOfRange.join(QStringLiteral(", ")), s->outOfRangeBatches.join(QStringLiteral(", "))),
                QString(), QStringLiteral("sync.pull_out_of_range"));
  }
  if (s->cutShort()) co_return;

  // Taken again: the drains suspended, and a database closed meanwhile throws here.
  SqliteDatabase &after = s->db();
  const ProductsPageWriteResult &written = s->products;
  const qint64 watermark =
      written.sawSkip && written.minSkipSec > 0 ? std::min(startSecond, written.minSkipSec) : startSecond;
  writeBookkeeping(after, s->options.clock->nowMillis(), products.received, batches.received, s->slug(), watermark);
  // A pull that changed more rows than the index follows has it built again here, a slice at a time, rather
  // than in the first search after it.
  ProductSearchCache::instance().prepare(s->database);
  s->publish(TenantCatalogSyncDone{false});
}

QCoro::Task<void> runSync(std::shared_ptr<State> s, bool force) {
  std::exception_ptr error;
  try {
    co_await runSyncBody(s, force);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    s->publish(TenantCatalogSyncFailed{QStringLiteral("unexpected: ") + describeException(error),
                                    classifyTenantCatalogSyncError(error)});
  }
}

// One product's batches or units, at most three pages; the items received.
QCoro::Task<qint64> refetchOne(std::shared_ptr<State> s, QString productId, bool serialized) {
  if (serialized && s->slug().isEmpty()) co_return 0;
  const qint64 generation = catalogMirrorGeneration();
  qint64 received = 0;
  const QString path = serialized ? QStringLiteral("/api/product-units") : QStringLiteral("/api/batches");
  for (int page = 1; page <= kStockRefetchMaxPages; ++page) {
    ApiQuery query{{QStringLiteral("product_id"), productId}};
    query.append(pagedQuery(page));
    if (!serialized && s->branchId) query.append({QStringLiteral("branch_id"), *s->branchId});
    const CatalogPageBasis basis = takeCatalogPageBasis(s->db(), s->slug());
    const CatalogPage fetched = co_await fetchCatalogPage(s->client, path, query);
    if (fetched.error || !fetched.itemsIsList) co_return received;
    if (!fetched.items.empty()) {
      if (catalogMirrorGeneration() != generation) co_return received;
      if (serialized) {
        {
        const SqliteRelaxedSync relaxed(s->db());
        s->malformedUnits += writeProductUnitsPage(s->db(), fetched.items, s->slug(), basis).skippedMalformed;
      }
      } else {
        {
        const SqliteRelaxedSync relaxed(s->db());  // a page lost to a power cut is pulled again
        const CatalogPageWriteResult written = writeBatchesPage(s->db(), fetched.items, s->slug(), basis);
        s->malformedBatches += written.skippedMalformed;
        s->outOfRangeBatches += written.outOfRange;
      }
      }
      received += qint64(fetched.items.size());
    }
    if (!wantsNextPage(fetched)) co_return received;
  }
  co_return received;
}

QHash<QString, QString> inventoryModesOf(SqliteDatabase &db, const QStringList &ids) {
  QHash<QString, QString> modes;
  QString marks;
  for (qsizetype i = 0; i < ids.size(); ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
  SqliteStatement statement =
      db.prepare(QStringLiteral("SELECT id, inventory_mode FROM products WHERE id IN (%1)").arg(marks));
  for (qsizetype i = 0; i < ids.size(); ++i) statement.bindValue(int(i) + 1, SqlValue(ids.at(i)));
  while (statement.step()) {
    const SqlValue mode = statement.column(1);
    modes.insert(statement.column(0).asText(),
                 mode.type() == SqlType::Text ? mode.asText() : QStringLiteral("pooled"));
  }
  return modes;
}

}  // namespace tenant_catalog_sync_detail

// --- Error kinds ---

QString classifyTenantCatalogSyncError(const AuthApiError &error) {
  const QString code = error.code().value_or(QString());
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      if (code == QLatin1String("rate_limited") || code == QLatin1String("too_many_attempts")) {
        return QStringLiteral("rate_limited");
      }
      return QStringLiteral("unexpected");
    case AuthApiErrorKind::server:
      if (error.status() == 429 || code == QLatin1String("rate_limited")) return QStringLiteral("rate_limited");
      return QStringLiteral("server_error");
    case AuthApiErrorKind::unauthorized:
      return QStringLiteral("unexpected");
    case AuthApiErrorKind::timeout:
      return QStringLiteral("timeout");
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled:
      return QStringLiteral("network");
  }
  return QStringLiteral("unexpected");
}

QString classifyTenantCatalogSyncError(const std::exception_ptr &error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const SqliteError &) {
    return QStringLiteral("apply_failed");
  } catch (const AuthApiError &apiError) {
    return classifyTenantCatalogSyncError(apiError);
  } catch (...) {
  }
  return QStringLiteral("unexpected");
}

// --- Service ---

TenantCatalogSyncService::TenantCatalogSyncService(std::shared_ptr<ApiClient> client,
                                                   std::shared_ptr<AppDatabase> database, StatusSink sink,
                                                   std::optional<QString> branchId)
    : TenantCatalogSyncService(std::move(client), std::move(database), std::move(sink), std::move(branchId),
                               Options{}) {}

TenantCatalogSyncService::TenantCatalogSyncService(std::shared_ptr<ApiClient> client,
                                                   std::shared_ptr<AppDatabase> database, StatusSink sink,
                                                   std::optional<QString> branchId, Options options)
    : state_(std::make_shared<State>()) {
  state_->client = std::move(client);
  state_->database = std::move(database);
  state_->sink = std::move(sink);
  state_->branchId = std::move(branchId);
  if (!options.clock) options.clock = &systemClock();
  if (options.maxPages < 1) options.maxPages = 1;
  state_->options = options;
}

TenantCatalogSyncService::~TenantCatalogSyncService() = default;

const QString &TenantCatalogSyncService::workspaceSlug() const { return state_->client->slug(); }
const std::optional<QString> &TenantCatalogSyncService::branchId() const { return state_->branchId; }
bool TenantCatalogSyncService::isSyncing() const { return state_->inFlight.isPending(); }

QCoro::Task<void> TenantCatalogSyncService::syncCatalog(bool force) {
  std::shared_ptr<State> s = state_;
  return s->inFlight.run([s, force] { return tenant_catalog_sync_detail::runSync(s, force); });
}

QCoro::Task<qint64> TenantCatalogSyncService::refetchStockForProducts(QStringList productIds) {
  using namespace tenant_catalog_sync_detail;
  std::shared_ptr<State> s = state_;
  QStringList ids;
  QSet<QString> seen;
  for (const QString &raw : productIds) {
    const QString id = trimText(raw);
    if (id.isEmpty() || seen.contains(id)) continue;
    seen.insert(id);
    ids.append(id);
  }
  if (ids.isEmpty()) co_return 0;
  if (s->inFlight.isPending()) {
    co_await syncCatalog(false);
    co_return 0;
  }
  if (ids.size() > kStockRefetchCap) {
    reportError(QStringLiteral("stock re-fetch fell back to a full catalog drain: %1 products > cap %2")
                    .arg(ids.size())
                    .arg(kStockRefetchCap),
                QString(), QStringLiteral("sync.stock_refetch_fallback"));
    co_await syncCatalog(true);
    co_return 0;
  }
  const qint64 generation = catalogMirrorGeneration();
  const QHash<QString, QString> modes = inventoryModesOf(s->db(), ids);
  qint64 received = 0;
  int failures = 0;
  for (const QString &id : ids) {
    if (catalogMirrorGeneration() != generation) break;
    const auto mode = modes.constFind(id);
    if (mode == modes.constEnd()) continue;
    const bool serialized = *mode == QLatin1String("serialized");
    bool failed = false;
    try {
      received += co_await refetchOne(s, id, serialized);
    } catch (...) {
      failed = true;
    }
    if (failed) ++failures;
  }
  if (failures > 0) {
    reportError(QStringLiteral("stock re-fetch failed for %1 of %2 product(s)").arg(failures).arg(ids.size()),
                QString(), QStringLiteral("sync.stock_refetch_failed"));
  }
  co_return received;
}

// --- Providers and trigger ---

namespace tenant_catalog_sync_detail {

std::optional<QString> realBranchId(const std::optional<BranchContext> &branch) {
  if (!isRealBranch(branch)) return std::nullopt;
  return branch->branchId;
}

// Sets the application status while the container lives (and, when given, while `current` says the service
// is still the container's own); a container closing under a running pull just stops hearing from it.
TenantCatalogSyncService::StatusSink statusSinkFor(ProviderContainerHandle owner, std::shared_ptr<bool> current = {}) {
  return [owner, current](const TenantCatalogSyncStatus &status) {
    if (current && !*current) return;
    if (ProviderContainer *container = owner.get()) container->set(tenantCatalogSyncStatusProvider, status);
  };
}

// A pull whose container is gone, or whose workspace is no longer the active one, writes nothing more: the
// mirror is no longer its to fill.
TenantCatalogSyncService::Options optionsFor(ProviderContainerHandle owner, const Clock *clock, QString slug) {
  TenantCatalogSyncService::Options options;
  options.clock = clock;
  options.abandoned = [owner, slug] {
    ProviderContainer *container = owner.get();
    return container == nullptr || activeWorkspaceSlug(container->read(activeWorkspaceProvider)) != slug;
  };
  return options;
}

}  // namespace tenant_catalog_sync_detail

const Provider<std::shared_ptr<TenantCatalogSyncService>> tenantCatalogSyncServiceProvider{
    QStringLiteral("tenantCatalogSyncServiceProvider"), [](Ref &ref) -> std::shared_ptr<TenantCatalogSyncService> {
      const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
      const std::optional<BranchContext> branch = ref.watch(branchContextProvider);
      if (!database || !client) return nullptr;
      auto current = std::make_shared<bool>(true);
      ref.onDispose([current] { *current = false; });
      const ProviderContainerHandle owner = ref.container().handle();
      return std::make_shared<TenantCatalogSyncService>(
          client, database, tenant_catalog_sync_detail::statusSinkFor(owner, current),
          tenant_catalog_sync_detail::realBranchId(branch),
          tenant_catalog_sync_detail::optionsFor(owner, ref.watch(clockProvider), client->slug()));
    }};

QCoro::Task<TenantCatalogSyncStatus> triggerTenantCatalogSync(ProviderContainer &container, bool force) {
  // Only the container's handle is used after the first wait: a pull still running when the container closes
  // (a replaced session, the program's end) must neither touch the container that is gone nor write into
  // the mirror for it.
  const ProviderContainerHandle owner = container.handle();
  std::exception_ptr error;
  try {
    const std::shared_ptr<AppDatabase> database = co_await container.future(appDatabaseProvider);
    ProviderContainer *live = owner.get();
    if (!live) co_return TenantCatalogSyncStatus(TenantCatalogSyncIdle{});
    const std::shared_ptr<ApiClient> client = live->read(apiClientProvider);
    if (!client || !database) {
      const TenantCatalogSyncStatus failed =
          TenantCatalogSyncFailed{QStringLiteral("no active workspace"), QStringLiteral("unexpected")};
      live->set(tenantCatalogSyncStatusProvider, failed);
      co_return failed;
    }
    TenantCatalogSyncService service(client, database, tenant_catalog_sync_detail::statusSinkFor(owner),
                                     tenant_catalog_sync_detail::realBranchId(live->read(branchContextProvider)),
                                     tenant_catalog_sync_detail::optionsFor(owner, live->read(clockProvider), client->slug()));
    co_await service.syncCatalog(force);
    // Nothing to read the status from once the container is gone: the pull answers idle.
    live = owner.get();
    if (!live) co_return TenantCatalogSyncStatus(TenantCatalogSyncIdle{});
    co_return live->read(tenantCatalogSyncStatusProvider);
  } catch (...) {
    error = std::current_exception();
  }
  const TenantCatalogSyncStatus failed = TenantCatalogSyncFailed{
      QStringLiteral("trigger failed: ") + describeException(error), classifyTenantCatalogSyncError(error)};
  if (ProviderContainer *live = owner.get()) {
    try {
      live->set(tenantCatalogSyncStatusProvider, failed);
    } catch (...) {
    }
  }
  co_return failed;
}

QCoro::Task<TenantCatalogSyncStatus> triggerTenantCatalogSync(Ref ref, bool force) {
  return triggerTenantCatalogSync(ref.container(), force);
}

}  // namespace tavro
