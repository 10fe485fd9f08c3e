/*
 * Downloads the reference catalogue page by page into the local products table and can resume
 * after an interruption. A run first compares the server's version with the finished state in
 * sync_meta and stops if the device is current. Otherwise it writes each page's rows, then a
 * checkpoint with the next cursor, and at the end swaps the checkpoint for the finished state.
 * Runs on one database share a slot, whichever service starts them. Progress and failure reach the
 * interface through a status sink. After each wait the run asks whether its owner is gone and, if
 * so, ends without a further status.
 */
#include "tavrolinde_mobile/src/state/catalog_bootstrap.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/shared_task.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <exception>

namespace tavro {

QString CatalogBootstrapStatus::typeName() const {
  switch (kind) {
    case Kind::idle: return QStringLiteral("CatalogBootstrapIdle");
    case Kind::running: return QStringLiteral("CatalogBootstrapRunning");
    case Kind::done: return QStringLiteral("CatalogBootstrapDone");
    case Kind::failed: return QStringLiteral("CatalogBootstrapFailed");
  }
  return {};
}

// The running number makes two failures with the same message differ in that field.
CatalogBootstrapStatus CatalogBootstrapStatus::failed(QString message) {
  // UI thread only, like every status.
  static quint64 failures = 0;
  return {Kind::failed, std::move(message), 0, ++failures};
}

namespace catalog_bootstrap_detail {

// Products written in one transaction before the run yields.
constexpr int kBootstrapChunk = 50;
constexpr qint64 kReportWindowMicros = 60LL * 1000 * 1000;

// The run of each database: kept for the process, so a second service on the same file joins the first run.
std::shared_ptr<SharedTask<qint64>> runSlotFor(const AppDatabase *database) {
  // The shared pointer is returned by copy, because a reference into the hash may dangle once
  // another database adds an entry.
  static QHash<const AppDatabase *, std::shared_ptr<SharedTask<qint64>>> runSlots;
  std::shared_ptr<SharedTask<qint64>> &slot = runSlots[database];
  if (!slot) slot = std::make_shared<SharedTask<qint64>>();
  return slot;
}

std::optional<QString> readMeta(SqliteDatabase &db, const char *key) {
  const std::optional<SqlRow> row =
      db.queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), QString::fromLatin1(key));
  if (!row) return std::nullopt;
  return row->at(0).asText();
}

// A missing key and a text that is not a whole number, such as "12x", both give nothing, so
// callers treat a damaged value like an absent one.
std::optional<qint64> readMetaInt(SqliteDatabase &db, const char *key) {
  const std::optional<QString> text = readMeta(db, key);
  if (!text) return std::nullopt;
  bool ok = false;
  const qint64 value = text->toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

// For statements that yield a row whatever the table holds, as COUNT does; the result is
// dereferenced unchecked.
qint64 countOf(SqliteDatabase &db, const QString &sql) { return db.queryOne(sql)->at(0).asInt(); }

// The device holds this version completely: the finished state names it, and the rows it counted are still
// there (a cleared mirror keeps the keys but not the rows).
bool catalogCurrent(SqliteDatabase &db, qint64 version) {
  // An absent value compares unequal to any version or revision, so a device that never finished a
  // download is not current. If the finished state says 12000 rows and the table now holds 0, the
  // catalogue is downloaded again; a finished count of 0 is met by an empty table.
  const std::optional<qint64> synced = readMetaInt(db, kCatalogSyncedVersionKey);
  const std::optional<qint64> revision = readMetaInt(db, kCatalogSyncedRevisionKey);
  const std::optional<qint64> rows = readMetaInt(db, kCatalogSyncedRowCountKey);
  if (synced != version || revision != kCatalogProjectionRevision || !rows) return false;
  return countOf(db, QStringLiteral("SELECT COUNT(*) FROM products WHERE is_catalog_ref = 1")) >= *rows;
}

struct Checkpoint {
  QString anchor;
  QString cursor;
  qint64 rows = 0;
};

// Gives the place to resume from, or nothing, in which case the download starts at the first page.
// The checkpoint must belong to the same catalogue version and projection revision, because a
// cursor from another one would leave a mix of old and new rows. The anchor, the last product
// stored before the checkpoint, must still exist and the table must hold at least the counted
// rows; otherwise resuming would skip products that have since been removed.
std::optional<Checkpoint> readCheckpoint(SqliteDatabase &db, qint64 version) {
  const std::optional<QString> cursor = readMeta(db, kCatalogBootstrapCursorKey);
  const std::optional<QString> anchor = readMeta(db, kCatalogBootstrapAnchorKey);
  if (!cursor || !anchor) return std::nullopt;
  if (readMetaInt(db, kCatalogBootstrapVersionKey) != version) return std::nullopt;
  if (readMetaInt(db, kCatalogBootstrapRevisionKey) != kCatalogProjectionRevision) return std::nullopt;
  const qint64 rows = readMetaInt(db, kCatalogBootstrapRowsKey).value_or(0);
  if (!db.queryOne(QStringLiteral("SELECT 1 FROM products WHERE id = ?"), *anchor)) return std::nullopt;
  if (countOf(db, QStringLiteral("SELECT COUNT(*) FROM products")) < rows) return std::nullopt;
  return Checkpoint{*anchor, *cursor, rows};
}

void putMeta(SqliteStatement &statement, const char *key, const QString &value) {
  statement.execute(QString::fromLatin1(key), value);
}

// The five keys change in one transaction, so a crash cannot pair a new cursor with an old row
// count or anchor.
void writeCheckpoint(SqliteDatabase &db, const Checkpoint &checkpoint, qint64 version) {
  db.transaction([&] {
    SqliteStatement put = db.prepare(QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?, ?)"));
    putMeta(put, kCatalogBootstrapCursorKey, checkpoint.cursor);
    putMeta(put, kCatalogBootstrapVersionKey, QString::number(version));
    putMeta(put, kCatalogBootstrapRowsKey, QString::number(checkpoint.rows));
    putMeta(put, kCatalogBootstrapAnchorKey, checkpoint.anchor);
    putMeta(put, kCatalogBootstrapRevisionKey, QString::number(kCatalogProjectionRevision));
  });
}

// Storing the finished state and deleting the checkpoint happen in one transaction: after a crash
// the device has either the checkpoint to resume from or the finished state, not half of each.
void writeFinished(SqliteDatabase &db, qint64 version, qint64 rows, const QString &now) {
  db.transaction([&] {
    SqliteStatement put = db.prepare(QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?, ?)"));
    putMeta(put, kCatalogSyncedVersionKey, QString::number(version));
    putMeta(put, kCatalogSyncedRowCountKey, QString::number(rows));
    putMeta(put, kCatalogSyncedRevisionKey, QString::number(kCatalogProjectionRevision));
    putMeta(put, kCatalogLastSyncAtKey, now);
    db.execute(QStringLiteral("DELETE FROM sync_meta WHERE key IN (?, ?, ?, ?, ?)"),
               QString::fromLatin1(kCatalogBootstrapCursorKey), QString::fromLatin1(kCatalogBootstrapVersionKey),
               QString::fromLatin1(kCatalogBootstrapRowsKey), QString::fromLatin1(kCatalogBootstrapAnchorKey),
               QString::fromLatin1(kCatalogBootstrapRevisionKey));
  });
}

// Drops the full-text triggers now and puts them back, with a rebuilt index, when it goes out of scope:
// also when the run's coroutine is destroyed mid-wait. The connection is taken anew at that moment.
class BootstrapFtsRearm {
 public:
  // The rows written during the object's life do not pass through the triggers, so the index lags
  // behind the table until the destructor rebuilds it.
  explicit BootstrapFtsRearm(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {
    dropProductsFtsTriggers(database_->connection());
  }
  ~BootstrapFtsRearm() {
    // Destructors are noexcept by default, so an exception leaving this one would end the process.
    try {
      recreateProductsFtsTriggersAndRebuild(database_->connection());
    } catch (...) {
      // The disarmed mark stays behind, so the next open repairs the index.
      reportError(QStringLiteral("catalog bootstrap failed [rearm]: ") + describeException(std::current_exception()),
                  QString(), QStringLiteral("catalog.bootstrap"));
    }
  }
  // A copy's destructor would put the triggers back while the download is still writing.
  BootstrapFtsRearm(const BootstrapFtsRearm &) = delete;
  BootstrapFtsRearm &operator=(const BootstrapFtsRearm &) = delete;

 private:
  std::shared_ptr<AppDatabase> database_;
};

// Gives nothing without a GUI application, as in a console process, or for a state not listed. The
// download treats nothing like the foreground and reports its network failures.
std::optional<AppLifecycleState> applicationLifecycle() {
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return std::nullopt;
  switch (QGuiApplication::applicationState()) {
    case Qt::ApplicationActive: return AppLifecycleState::resumed;
    case Qt::ApplicationInactive: return AppLifecycleState::inactive;
    case Qt::ApplicationHidden: return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended: return AppLifecycleState::paused;
  }
  return std::nullopt;
}

// The factory is looked up when the wait begins, through a handle that can outlive it. If it is
// gone, the error travels up to runOnce, which turns it into a failed status. The handle is taken
// by value so that it lives in the coroutine's own frame.
QCoro::Task<void> waitOn(TimerFactoryHandle timers, std::chrono::milliseconds duration) {
  TimerFactory *factory = timers.get();
  if (!factory) throw StateError(QStringLiteral("catalog bootstrap: its timers are gone"));
  co_await factory->delay(duration);
}

// Ends a run once the container that started it is gone.
std::function<bool()> abandonedWith(Ref &ref) {
  // The lambda keeps only a handle, not the container or the ref, so asking is possible after the
  // container has been destroyed.
  return [owner = ref.container().handle()] { return owner.get() == nullptr; };
}

// These two codes still end the run with a failed status, but download sends no error report for
// them.
bool isCodedServiceState(const CatalogError &error) {
  const QString code = error.code().value_or(QString());
  return code == QLatin1String("tenant_suspended") || code == QLatin1String("totp_key_unavailable");
}

}  // namespace catalog_bootstrap_detail

namespace cbd = catalog_bootstrap_detail;

CatalogBootstrapService::CatalogBootstrapService(std::shared_ptr<CatalogClient> client,
                                                 std::shared_ptr<AppDatabase> database, StatusSink status, Wait wait,
                                                 Lifecycle lifecycle, TimerFactory &timers, const Clock &clock,
                                                 std::function<bool()> abandoned)
    : client_(std::move(client)),
      database_(std::move(database)),
      status_(std::move(status)),
      wait_(std::move(wait)),
      lifecycle_(std::move(lifecycle)),
      clock_(clock),
      abandoned_(std::move(abandoned)) {
  // An empty wait or lifecycle function selects the real one, so the providers below pass empty
  // ones. The timers are used only for that default wait.
  if (!wait_) {
    wait_ = [factory = timers.handle()](std::chrono::milliseconds duration) { return cbd::waitOn(factory, duration); };
  }
  if (!lifecycle_) lifecycle_ = cbd::applicationLifecycle;
}

void CatalogBootstrapService::publish(const CatalogBootstrapStatus &status) {
  if (status_) status_(status);
}

// Sends at most one report per minute for a run of failures of the same kind. With "fetch"
// reported at 0 s, one at 40 s is dropped and one at 60 s is sent, as a dropped report does not
// move the window. A different kind passes at once and becomes the one remembered.
void CatalogBootstrapService::reportFailure(const QString &kind, const QString &detail, const QString &stack) {
  if (abandoned()) return;
  const qint64 now = clock_.nowMicros();
  if (kind == lastReportedKind_ && lastReportedAtMicros_ && now - *lastReportedAtMicros_ < cbd::kReportWindowMicros) {
    return;
  }
  lastReportedKind_ = kind;
  lastReportedAtMicros_ = now;
  reportError(QStringLiteral("catalog bootstrap failed [") + kind + QStringLiteral("]: ") + detail, stack,
              QStringLiteral("catalog.bootstrap"));
}

// Entry point of a run. The start function holds a shared pointer to this service, so the service
// must itself be owned by a shared_ptr; shared_from_this throws otherwise.
QCoro::Task<qint64> CatalogBootstrapService::sync() {
  const std::shared_ptr<SharedTask<qint64>> slot = cbd::runSlotFor(database_.get());
  // Named first: g++ 12 destroys a capturing temporary inside a co_await expression twice.
  std::function<QCoro::Task<qint64>()> start = [self = shared_from_this()] { return self->runOnce(); };
  QCoro::Task<qint64> joined = slot->run(std::move(start));
  co_return co_await std::move(joined);
}

// Decides whether a download is needed and turns failures into a status instead of an exception.
// The returned number is the download's row count, including rows counted before a checkpoint it
// resumed from, and 0 when nothing was downloaded or an exception ended the run. It does not tell
// success from failure; the published status does.
QCoro::Task<qint64> CatalogBootstrapService::runOnce() {
  // Keeps the service alive across the waits, even if its other owners let go.
  const auto self = shared_from_this();
  try {
    // Having no API client is not a failure: the status returns to idle and nothing is reported.
    if (!client_->hasApiClient()) {
      publish(CatalogBootstrapStatus::idle());
      co_return 0;
    }
    const CatalogResult<CatalogHealth> health = co_await client_->health();
    if (abandoned()) co_return 0;
    if (health.isErr()) {
      const QString text = QStringLiteral("health check failed: ") + health.error().message();
      reportFailure(QStringLiteral("health"), text);
      publish(CatalogBootstrapStatus::failed(text));
      co_return 0;
    }
    const qint64 version = health.value().latestVersion;
    if (cbd::catalogCurrent(database_->connection(), version)) {
      publish(CatalogBootstrapStatus::done());
      co_return 0;
    }
    co_return co_await download(version);
  } catch (...) {
    const QString text = describeException(std::current_exception());
    reportFailure(QStringLiteral("unexpected"), text);
    publish(CatalogBootstrapStatus::failed(QStringLiteral("unexpected: ") + text));
  }
  co_return 0;
}

// Fetches pages until the last one, resuming from a valid checkpoint. Rate limits and network
// failures are waited out within their limits, and other errors end the run at once. A run that
// ends early leaves its last checkpoint in place for the next one.
QCoro::Task<qint64> CatalogBootstrapService::download(qint64 version) {
  // Declared first, so it is destroyed last: every way out of this function, exceptions included,
  // puts the triggers back after the final write.
  const cbd::BootstrapFtsRearm rearm(database_);
  publish(CatalogBootstrapStatus::running(0));
  const CatalogResult<QHash<QString, QString>> manufacturers = co_await client_->fetchManufacturers();
  if (abandoned()) co_return 0;
  // Failing to get the manufacturers does not stop the download; with an empty map the rows carry
  // the manufacturer id in place of the name.
  const QHash<QString, QString> makers = manufacturers.isOk() ? manufacturers.value() : QHash<QString, QString>();

  std::optional<QString> cursor;
  std::optional<QString> anchor;
  qint64 rows = 0;
  if (const std::optional<cbd::Checkpoint> checkpoint = cbd::readCheckpoint(database_->connection(), version)) {
    cursor = checkpoint->cursor;
    anchor = checkpoint->anchor;
    rows = checkpoint->rows;
  }
  int pages = 0;
  // The two counters named InARow return to 0 after a page that has a successor. The plain
  // failures counter is not reset, so it bounds the network failures of the whole run even when
  // pages succeed in between.
  int rateLimitedInARow = 0;
  int failuresInARow = 0;
  int failures = 0;
  const auto fetchFailed = [&rows](const CatalogError &error) {
    return QStringLiteral("catalog fetch failed after %1 rows: ").arg(rows) + error.message();
  };
  for (;;) {
    const CatalogResult<CatalogPage> fetched = co_await client_->fetchFull(cursor);
    if (abandoned()) co_return rows;
    if (fetched.isOk()) {
      const CatalogPage &page = fetched.value();
      if (!page.products.isEmpty()) {
        // The rows must be stored before the checkpoint below. If the run stops in between, the
        // older checkpoint makes the next run fetch this page again, which INSERT OR REPLACE
        // tolerates; the reverse order could skip the page for good.
        co_await writeProducts(page.products, makers);
        if (abandoned()) co_return rows;
        rows += page.products.size();
        anchor = page.products.last().id;
        publish(CatalogBootstrapStatus::running(rows));
      }
      ++pages;
      // Without a next cursor there is nothing to ask for, so the loop ends as it does on a last
      // page.
      if (page.hasMore && page.nextCursor) {
        // Stores the cursor of the page still to come, not of the one just written. While no
        // product has been seen there is no anchor, and so no checkpoint.
        if (anchor) cbd::writeCheckpoint(database_->connection(), cbd::Checkpoint{*anchor, *page.nextCursor, rows}, version);
        // Stops a server that keeps handing out cursors from holding the run forever. The
        // checkpoint is already written, so the next run goes on from here with its page count
        // back at 0.
        if (pages > kMaxPages) {
          reportFailure(QStringLiteral("runaway_pagination"),
                        QStringLiteral("paginated > 500 pages after %1 rows — aborting").arg(rows));
          publish(CatalogBootstrapStatus::failed(QStringLiteral("paginated > 500 pages — aborting")));
          co_return rows;
        }
        failuresInARow = 0;
        rateLimitedInARow = 0;
        cursor = page.nextCursor;
        continue;
      }
      break;
    }
    const CatalogError &error = fetched.error();
    if (!error.isNetwork() && error.status() == 429) {
      ++rateLimitedInARow;
      if (rateLimitedInARow > kMaxConsecutiveRateLimits) {
        reportFailure(QStringLiteral("rate_limited"),
                      QStringLiteral("catalog bulk budget still exhausted after %1 consecutive 429s (%2 rows, page %3)")
                          .arg(rateLimitedInARow)
                          .arg(rows)
                          .arg(pages));
        publish(CatalogBootstrapStatus::failed(
            QStringLiteral("catalog fetch rate-limited after %1 rows: ").arg(rows) + error.message()));
        co_return rows;
      }
      const qint64 asked = error.retryAfterSeconds.value_or(0);
      // The server's wait plus one second, at most 90: 20 becomes 21 and 120 becomes 90. With no
      // wait given, or 0, it is 30 seconds. The same cursor is then asked for again.
      const qint64 seconds = asked > 0 ? std::min<qint64>(asked + 1, 90) : 30;
      co_await wait_(std::chrono::seconds(seconds));
      if (abandoned()) co_return rows;
      continue;
    }
    if (error.isNetwork()) {
      // The failure in hand is counted before the comparison, so each limit is the number of
      // failures that are waited out; the next one ends the run.
      if (failuresInARow + 1 > kMaxConsecutiveNetworkFailures || failures + 1 > kMaxNetworkFailures) {
        const std::optional<AppLifecycleState> state = lifecycle_();
        // Losing the network while the app is in the background is not reported, though the status
        // still becomes failed.
        if (!state || *state == AppLifecycleState::resumed) {
          reportFailure(QStringLiteral("fetch"),
                        QStringLiteral("catalog fetch failed after %1 rows (page %2): ").arg(rows).arg(pages) +
                            error.message());
        }
        publish(CatalogBootstrapStatus::failed(fetchFailed(error)));
        co_return rows;
      }
      // The wait doubles with each failure in a row: 5, 10, 20, 40, then 60 seconds from the fifth
      // on.
      const qint64 seconds = std::min<qint64>(5LL << failuresInARow, 60);
      co_await wait_(std::chrono::seconds(seconds));
      if (abandoned()) co_return rows;
      ++failuresInARow;
      ++failures;
      continue;
    }
    if (!cbd::isCodedServiceState(error)) {
      reportFailure(QStringLiteral("fetch"),
                    QStringLiteral("catalog fetch failed after %1 rows (page %2): ").arg(rows).arg(pages) +
                        error.message());
    }
    publish(CatalogBootstrapStatus::failed(fetchFailed(error)));
    co_return rows;
  }
  cbd::writeFinished(database_->connection(), version, rows, isoUtcNow(clock_));
  publish(CatalogBootstrapStatus::done());
  co_return rows;
}

// Writes the products from start up to, but not including, end in one transaction with one
// prepared statement. The literal NULL, 1 and 1 in the SQL leave 17 placeholders, and execute must
// pass its values in exactly that column order. OR REPLACE swaps the whole row, so a product
// already stored under the id loses its earlier name_bn, selling price and pack size.
void writeCatalogReferenceRows(SqliteDatabase &db, const QList<CatalogProduct> &products, qsizetype start,
                               qsizetype end, const QHash<QString, QString> &manufacturers,
                               const QString &catalogOrigin) {
  db.transaction([&] {
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO products (id, sku, name, name_bn, generic_name, strength, form, manufacturer, "
        "mrp_minor, selling_price_minor, pack_size, uom, ncd_class, is_antibiotic, rx_required, "
        "min_license_grade, image_url, status, is_catalog_ref, updated_at) "
        "VALUES (?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 1, ?)"));
    for (qsizetype i = start; i < end; ++i) {
      const CatalogProduct &p = products.at(i);
      // The same amount fills mrp_minor and selling_price_minor: 1250 gives 1250 in both, and a
      // product without one gets 0 in both.
      const qint64 mrp = p.mrpMinor.value_or(0);
      std::optional<QString> image;
      if (p.defaultImageR2Key && !p.defaultImageR2Key->isEmpty()) {
        image = catalogImageUrl(catalogOrigin, *p.defaultImageR2Key);
      }
      // A product without a darNo uses its id as sku, and a manufacturer id missing from the map
      // stands in for the name. A status other than "active" is stored as "archived".
      insert.execute(p.id, p.darNo.value_or(p.id), p.brandName, p.genericName, p.strength, p.dosageForm,
                     manufacturers.value(p.manufacturerId, p.manufacturerId), mrp, mrp, p.baseUom, p.ncdClass,
                     p.antibiotic, p.prescriptionRequired, p.minLicenseGrade, image,
                     p.status == QLatin1String("active") ? QStringLiteral("active") : QStringLiteral("archived"),
                     isoUtcTimestamp(p.updatedAt));
    }
  });
}

// Writes one page in chunks: 120 products go in as 0 to 50, 50 to 100 and 100 to 120, with a
// zero-length wait before the second and third. If the owner goes away in between, the chunks
// already written stay, and the caller returns before it counts the page or moves the checkpoint.
// Both references must outlive the waits; they do because download holds the objects and awaits
// this call.
QCoro::Task<void> CatalogBootstrapService::writeProducts(const QList<CatalogProduct> &products,
                                                         const QHash<QString, QString> &makers) {
  const QString origin = client_->catalogOrigin();
  for (qsizetype start = 0; start < products.size(); start += cbd::kBootstrapChunk) {
    if (start > 0) co_await wait_(std::chrono::milliseconds(0));  // the interface gets its turn
    if (abandoned()) co_return;
    const qsizetype end = std::min(products.size(), start + cbd::kBootstrapChunk);
    writeCatalogReferenceRows(database_->connection(), products, start, end, makers, origin);
  }
}

const StateProvider<CatalogBootstrapStatus> bootstrapStatusProvider{
    QStringLiteral("bootstrapStatusProvider"), [](Ref &) { return CatalogBootstrapStatus::idle(); }};

namespace catalog_bootstrap_detail {

// Sets the status while the container that `ref` belongs to still holds it.
CatalogBootstrapService::StatusSink statusSinkFor(Ref ref) {
  return [ref](const CatalogBootstrapStatus &status) {
    if (ref.mounted()) ref.container().set(bootstrapStatusProvider, status);
  };
}

}  // namespace catalog_bootstrap_detail

// Gives null until the database is ready; because the database provider is watched, the service is
// then built anew. Creating the service starts nothing; a run begins with sync.
const Provider<std::shared_ptr<CatalogBootstrapService>> catalogBootstrapServiceProvider{
    QStringLiteral("catalogBootstrapServiceProvider"), [](Ref &ref) -> std::shared_ptr<CatalogBootstrapService> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) return nullptr;
      return std::make_shared<CatalogBootstrapService>(ref.watch(catalogClientProvider), std::move(database),
                                                       cbd::statusSinkFor(ref), CatalogBootstrapService::Wait{},
                                                       CatalogBootstrapService::Lifecycle{},
                                                       *ref.watch(timerFactoryProvider), *ref.watch(clockProvider),
                                                       cbd::abandonedWith(ref));
    }};

namespace catalog_bootstrap_detail {

// Takes the shared pointer by value, so the detached coroutine owns the service until the run
// ends. The row count is dropped because the outcome travels through the status sink.
QCoro::Task<void> runDetached(std::shared_ptr<CatalogBootstrapService> service) { (void)co_await service->sync(); }

}  // namespace catalog_bootstrap_detail

// Starts a bootstrap in the background for the one business type that uses the catalogue, and
// finishes once the run is started, not when it is complete. It waits for the database to open
// instead of taking the provider's service, which is null until then. A service built here still
// shares the run slot of that database.
QCoro::Task<void> triggerCatalogBootstrap(Ref ref) {
  try {
    if (!ref.mounted() || ref.read(businessTypeProvider) != BusinessVertical::virarozi) co_return;
    std::shared_ptr<AppDatabase> database = co_await readFuture(ref, appDatabaseProvider);
    // The container may have gone away while the database was opening, and the reads below need
    // it.
    if (!ref.mounted()) co_return;
    auto service = std::make_shared<CatalogBootstrapService>(
        ref.read(catalogClientProvider), std::move(database), cbd::statusSinkFor(ref), CatalogBootstrapService::Wait{},
        CatalogBootstrapService::Lifecycle{}, *ref.read(timerFactoryProvider), *ref.read(clockProvider),
        cbd::abandonedWith(ref));
    fireAndForget(cbd::runDetached(std::move(service)), QStringLiteral("catalog.bootstrap"));
  } catch (...) {
    // Covers failures before the run starts, such as a database that does not open; errors within
    // the run are handled in runOnce.
    const QString text = describeException(std::current_exception());
    reportError(QStringLiteral("catalog bootstrap failed [trigger]: ") + text, QString(),
                QStringLiteral("catalog.bootstrap"));
    if (ref.mounted()) ref.container().set(bootstrapStatusProvider, CatalogBootstrapStatus::failed(QStringLiteral("trigger failed: ") + text));
  }
}

}  // namespace tavro
