#include "tavrolinde_mobile/src/state/batches_pages.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/offline_fallback.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/fts_query.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>

#include <utility>

namespace tavro {

namespace batches_pages_detail {

// The lots' columns as batchFromDeviceRow reads them, and the row for the cursor.
#define TAVRO_BATCH_PAGE_COLUMNS                                                                                 \
  "b.id, b.product_id, b.batch_no, b.expiry_date, b.stock_qty, b.is_recalled, b.is_sample, b.is_cold_chain,"    \
  " p.name, p.generic_name, p.manufacturer, p.sold_by, p.weight_uom, b.rowid"

// Every lot in order: the expiry index gives the order and the cursor's start, so a page reads only its rows.
constexpr const char *kAllPage =
    "SELECT " TAVRO_BATCH_PAGE_COLUMNS " FROM batches b INDEXED BY idx_batches_expiry CROSS JOIN products p ON p.id = b.product_id"
    " WHERE p.status <> 'archived' AND (b.expiry_date, b.rowid) > (?, ?) ORDER BY b.expiry_date, b.rowid LIMIT ?";

// The lots of the products the full-text index finds, and those whose batch number begins with the search:
// both sets come from an index, and only they are ordered.
constexpr const char *kSearchPage =
    "WITH hit(rid) AS MATERIALIZED ("
    " SELECT b.rowid FROM products_fts f CROSS JOIN products p ON p.rowid = f.rowid"
    " CROSS JOIN batches b ON b.product_id = p.id WHERE products_fts MATCH ?"
    " UNION SELECT rowid FROM batches WHERE upper(batch_no) >= ? AND upper(batch_no) < ?)"
    " SELECT " TAVRO_BATCH_PAGE_COLUMNS " FROM hit CROSS JOIN batches b ON b.rowid = hit.rid CROSS JOIN products p ON p.id = b.product_id"
    " WHERE p.status <> 'archived' AND (b.expiry_date, b.rowid) > (?, ?) ORDER BY b.expiry_date, b.rowid LIMIT ?";

// Only the batch-number index, for a search with no word the full-text index can take (punctuation alone).
constexpr const char *kNumberPage =
    "SELECT " TAVRO_BATCH_PAGE_COLUMNS " FROM batches b INDEXED BY idx_batches_batch_no CROSS JOIN products p ON p.id = b.product_id"
    " WHERE upper(b.batch_no) >= ? AND upper(b.batch_no) < ? AND p.status <> 'archived' AND (b.expiry_date, b.rowid) > (?, ?)"
    " ORDER BY b.expiry_date, b.rowid LIMIT ?";

#undef TAVRO_BATCH_PAGE_COLUMNS

// SQLite's upper() folds ASCII letters only: the search is folded the same way.
QString asciiUpper(const QString &text) {
  QString out = text;
  for (QChar &c : out) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  }
  return out;
}

// Past every text that begins with `prefix` (the highest code point after it).
QString pastPrefix(const QString &prefix) { return prefix + QString::fromUcs4(U"\U0010FFFF"); }

QString errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &failed) {
    return QString::fromUtf8(failed.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

// Whether the workspace's server was last found unreachable: while it was, each page asks it once, without
// the client's retries, and falls back to the device's table at once (the retries' back-off would hold every
// search back by half a second). Made anew with a new client; kept while the app runs.
struct BatchesReach {
  bool offline = false;
};

const Provider<std::shared_ptr<BatchesReach>> batchesReachProvider{
    QStringLiteral("batchesReachProvider"), [](Ref &ref) -> std::shared_ptr<BatchesReach> {
      ref.watch(apiClientProvider);
      return std::make_shared<BatchesReach>();
    }};

}  // namespace batches_pages_detail

namespace bpd = batches_pages_detail;

BatchesDevicePage deviceBatchesPage(SqliteDatabase &db, const QString &search, const std::optional<BatchesDeviceCursor> &after,
                                    int limit) {
  const QString expiryAfter = after ? after->expiryText : QString();
  const qint64 rowAfter = after ? after->row : -1;
  // One more than the page: it tells whether another page follows.
  const qint64 asked = qint64(limit) + 1;
  const QString needle = trimText(search);
  QList<SqlRow> rows;
  if (needle.isEmpty()) {
    rows = db.query(QString::fromLatin1(bpd::kAllPage), expiryAfter, rowAfter, asked);
  } else {
    const QString number = bpd::asciiUpper(needle);
    const std::optional<QString> match = buildFtsMatchExpression(needle);
    rows = match ? db.query(QString::fromLatin1(bpd::kSearchPage), *match, number, bpd::pastPrefix(number), expiryAfter, rowAfter, asked)
                 : db.query(QString::fromLatin1(bpd::kNumberPage), number, bpd::pastPrefix(number), expiryAfter, rowAfter, asked);
  }
  BatchesDevicePage page;
  const bool more = rows.size() > limit;
  if (more) rows.resize(limit);
  page.batches.reserve(rows.size());
  for (const SqlRow &row : rows) page.batches.append(batchFromDeviceRow(row));
  if (more && !rows.isEmpty()) page.next = BatchesDeviceCursor{rows.last().at(3).asText(), rows.last().at(13).asInt()};
  return page;
}

BatchExpiryCounts deviceBatchExpiryCounts(SqliteDatabase &db, const QDateTime &now) {
  // Stored expiries are day texts (or instants written after them), so the Dhaka day keys bound them; a lot
  // is expired before today and expiring soon from today to 30 days on. The lots before the window's end are
  // counted from the expiry index alone, and those of archived products (few) taken off: looking up each
  // lot's product would cost a lookup per expired lot.
  const QDate today = dhakaCalendarDay(now);
  const QString from = dayKeyOf(today);
  const QString to = dayKeyOf(today.addDays(31));
  const std::optional<SqlRow> all = db.queryOne(
      QStringLiteral("SELECT COALESCE(SUM(expiry_date < ?), 0), COALESCE(SUM(expiry_date >= ?), 0)"
                     " FROM batches INDEXED BY idx_batches_expiry WHERE expiry_date < ?"),
      from, from, to);
  const std::optional<SqlRow> archived = db.queryOne(
      QStringLiteral("SELECT COALESCE(SUM(b.expiry_date < ?), 0), COALESCE(SUM(b.expiry_date >= ?), 0)"
                     " FROM products p CROSS JOIN batches b ON b.product_id = p.id WHERE p.status = 'archived' AND b.expiry_date < ?"),
      from, from, to);
  if (!all) return {};
  BatchExpiryCounts counts{all->at(0).asInt(), all->at(1).asInt()};
  if (archived) {
    counts.expired -= archived->at(0).asInt();
    counts.expiringSoon -= archived->at(1).asInt();
  }
  return counts;
}

BatchExpiryCounts batchExpiryCountsOf(const QList<inventory::Batch> &batches, const QDateTime &now) {
  BatchExpiryCounts counts;
  for (const inventory::Batch &batch : batches) {
    if (batch.isExpired(now)) {
      ++counts.expired;
    } else if (batch.isExpiringSoon(now)) {
      ++counts.expiringSoon;
    }
  }
  return counts;
}

struct BatchesPagesController::Fetched {
  QList<inventory::Batch> batches;
  bool hasMore = false;
  bool fromDevice = false;
  bool isDemo = false;
  std::optional<BatchesDeviceCursor> after;
  std::optional<QString> error;
  bool offline = false;  // the server could not be reached (a further page: asked again later)
};

QCoro::Task<BatchesPagesController::Fetched> BatchesPagesController::fetch(QString search, int page,
                                                                          std::optional<BatchesDeviceCursor> after, bool device) {
  Fetched fetched;
  const std::shared_ptr<ApiClient> api = ref_.read(apiClientProvider);
  if (!api) {
    // No workspace: the demo lots, all of them one small page, searched as the tab always searched them.
    const QList<inventory::Batch> demo = demoBatchesSnapshot(ref_.read(clockProvider)->nowMicros()).batches;
    const QString needle = search.toLower();
    for (const inventory::Batch &batch : demo) {
      if (needle.isEmpty() || batch.brandName.toLower().contains(needle) || batch.genericName.toLower().contains(needle) ||
          batch.batchNo.toLower().contains(needle)) {
        fetched.batches.append(batch);
      }
    }
    fetched.isDemo = true;
    co_return fetched;
  }
  if (!device) {
    ApiCallOptions options;
    options.query.append({QStringLiteral("limit"), QString::number(kPageSize)});
    options.query.append({QStringLiteral("page"), QString::number(page)});
    options.query.append({QStringLiteral("sort"), QStringLiteral("expiry_date")});
    if (!search.isEmpty()) options.query.append({QStringLiteral("q"), search});
    const std::shared_ptr<bpd::BatchesReach> reach = ref_.read(bpd::batchesReachProvider);
    options.retry = !reach->offline;
    const ApiResult answer = co_await api->getJson(QStringLiteral("/api/batches"), std::move(options));
    reach->offline = !answer.isOk() && isOfflineError(answer.error());
    if (answer.isOk()) {
      try {
        if (const Json *items = asArray(answer.value(), "items")) {
          for (const Json &item : *items) {
            if (item.is_object()) fetched.batches.append(inventory::Batch::fromJson(item));
          }
        }
      } catch (const WireFieldTypeError &bad) {
        fetched.error = QString::fromUtf8(bad.what());
        co_return fetched;
      }
      const Json *more = findField(answer.value(), "has_more");
      fetched.hasMore = !fetched.batches.isEmpty() && more && more->is_boolean() && more->get<bool>();
      co_return fetched;
    }
    if (!isOfflineError(answer.error())) {
      fetched.error = answer.error().message();
      co_return fetched;
    }
    fetched.offline = true;
    // A further page of the server's list that failed is asked for again; page one falls back to the device.
    if (page > 1) co_return fetched;
  }
  std::shared_ptr<AppDatabase> database;
  try {
    database = co_await readFuture(ref_, appDatabaseProvider);
  } catch (...) {
    fetched.error = bpd::errorText(std::current_exception());
    co_return fetched;
  }
  BatchesDevicePage own = deviceBatchesPage(database->connection(), search, after, kPageSize);
  fetched.batches = std::move(own.batches);
  fetched.after = own.next;
  fetched.hasMore = own.next.has_value();
  fetched.fromDevice = true;
  fetched.offline = false;
  co_return fetched;
}

void BatchesPagesController::readCounts() {
  const BatchesPagesState &now = state();
  std::optional<BatchExpiryCounts> counts;
  const QDateTime at = ref_.read(clockProvider)->nowUtc();
  if (!ref_.read(apiClientProvider)) {
    counts = batchExpiryCountsOf(demoBatchesSnapshot(ref_.read(clockProvider)->nowMicros()).batches, at);
  } else {
    // The device mirrors the shop's lots with its catalogue, online as well: the counts are its own.
    const AsyncValue<std::shared_ptr<AppDatabase>> database = ref_.read(appDatabaseProvider);
    if (database.hasValue() && !database.hasError() && database.value()) {
      try {
        counts = deviceBatchExpiryCounts(database.value()->connection(), at);
      } catch (const std::exception &) {
        counts.reset();
      }
    }
  }
  if (counts == now.counts) return;
  BatchesPagesState next = now;
  next.counts = counts;
  setState(std::move(next));
}

QCoro::Task<void> BatchesPagesController::search(QString search) {
  search = trimText(search);
  if ((state().hasLoaded || state().isLoading) && state().search == search) co_return;
  BatchesPagesState loading;
  loading.search = search;
  loading.isLoading = true;
  loading.counts = state().counts;
  setState(std::move(loading));
  // The counts do not follow the search: they are read once, and again by a refresh.
  co_await readPageOne(!state().counts.has_value());
}

QCoro::Task<void> BatchesPagesController::refresh() { co_await readPageOne(true); }

QCoro::Task<void> BatchesPagesController::readPageOne(bool withCounts) {
  const auto alive = keepAlive();
  const quint64 generation = ++generation_;
  const QString search = state().search;
  BatchesPagesState loading = state();
  loading.isLoading = true;
  loading.isLoadingMore = false;  // a further page still on its way is superseded
  loading.error.reset();
  loading.moreError.reset();
  setState(std::move(loading));
  if (withCounts) {
    // The counts are read from the device's table, which may still be opening.
    if (ref_.read(apiClientProvider) && !ref_.read(appDatabaseProvider).hasValue()) {
      try {
        co_await readFuture(ref_, appDatabaseProvider);
      } catch (...) {
        // The page's own read reports it.
      }
      if (!mounted() || generation != generation_) co_return;
    }
    readCounts();
  }
  Fetched fetched = co_await fetch(search, 1, std::nullopt, false);
  if (!mounted() || generation != generation_) co_return;
  BatchesPagesState next;
  next.search = search;
  next.counts = state().counts;
  next.hasLoaded = !fetched.error.has_value();
  next.error = fetched.error;
  next.batches = std::move(fetched.batches);
  next.hasMore = fetched.hasMore;
  next.fromDevice = fetched.fromDevice;
  next.isDemo = fetched.isDemo;
  page_ = 1;
  after_ = fetched.after;
  setState(std::move(next));
}

QCoro::Task<void> BatchesPagesController::loadMore() {
  const auto alive = keepAlive();
  const BatchesPagesState &now = state();
  if (!now.hasLoaded || now.isLoading || now.isLoadingMore || !now.hasMore) co_return;
  const quint64 generation = generation_;
  const int wanted = page_ + 1;
  BatchesPagesState loading = now;
  loading.isLoadingMore = true;
  loading.moreError.reset();
  setState(std::move(loading));
  Fetched fetched = co_await fetch(state().search, wanted, after_, state().fromDevice);
  if (!mounted() || generation != generation_) co_return;
  BatchesPagesState next = state();
  next.isLoadingMore = false;
  if (fetched.error || fetched.offline) {
    next.moreError = fetched.error.value_or(QStringLiteral("offline"));
    setState(std::move(next));
    co_return;
  }
  // A lot the server moved between pages (its expiry changed meanwhile) is listed once.
  QSet<QString> held;
  held.reserve(next.batches.size());
  for (const inventory::Batch &batch : std::as_const(next.batches)) held.insert(batch.id);
  for (inventory::Batch &batch : fetched.batches) {
    if (!held.contains(batch.id)) next.batches.append(std::move(batch));
  }
  next.hasMore = fetched.hasMore;
  page_ = wanted;
  after_ = fetched.after;
  setState(std::move(next));
}

QList<inventory::Batch> deviceProductBatches(SqliteDatabase &db, const QString &productId, int limit) {
  QList<inventory::Batch> mine;
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT b.id, b.product_id, b.batch_no, b.expiry_date, b.stock_qty, b.is_recalled, b.is_sample,"
                          " b.is_cold_chain, p.name, p.generic_name, p.manufacturer, p.sold_by, p.weight_uom"
                          " FROM batches b JOIN products p ON p.id = b.product_id WHERE b.product_id = ?"
                          " ORDER BY b.expiry_date, b.rowid LIMIT ?"),
           productId, qint64(limit))) {
    mine.append(batchFromDeviceRow(row));
  }
  return mine;
}

namespace batches_pages_detail {

constexpr int kProductLotsAtMost = 200;

QCoro::Task<BatchesSnapshot> loadProductBatches(Ref ref, QString productId) {
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  const Clock *clock = ref.watch(clockProvider);
  if (!api) co_return BatchesSnapshot{batchesForProductIn(demoBatchesSnapshot(clock->nowMicros()).batches, productId)};
  ApiCallOptions options;
  options.query.append({QStringLiteral("product_id"), productId});
  options.query.append({QStringLiteral("limit"), QString::number(kProductLotsAtMost)});
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/batches"), std::move(options));
  if (!answer.isOk()) {
    if (!isOfflineError(answer.error())) throw ApiErrorException(answer.error());
    const std::shared_ptr<AppDatabase> database = co_await readFuture(ref, appDatabaseProvider);
    co_return BatchesSnapshot{deviceProductBatches(database->connection(), productId, kProductLotsAtMost)};
  }
  QList<inventory::Batch> all;
  try {
    if (const Json *items = asArray(answer.value(), "items")) {
      for (const Json &item : *items) {
        if (item.is_object()) all.append(inventory::Batch::fromJson(item));
      }
    }
  } catch (const WireFieldTypeError &bad) {
    throw ApiErrorException(unexpectedAnswerError(bad));
  }
  // Only the product's own, whatever else an answer holds.
  co_return BatchesSnapshot{batchesForProductIn(all, productId)};
}

}  // namespace batches_pages_detail

const FutureProviderFamily<BatchesSnapshot, QString> productBatchesProvider{
    QStringLiteral("productBatchesProvider"),
    [](Ref ref, QString productId) { return bpd::loadProductBatches(std::move(ref), std::move(productId)); },
    Lifetime::autoDispose};

const StateNotifierProvider<BatchesPagesController> batchesPagesControllerProvider{
    QStringLiteral("batchesPagesControllerProvider"),
    [](Ref &ref) {
      // A new workspace reads its own lots from the start.
      ref.watch(apiClientProvider);
      return std::make_shared<BatchesPagesController>(ref);
    },
    Lifetime::autoDispose};

}  // namespace tavro
