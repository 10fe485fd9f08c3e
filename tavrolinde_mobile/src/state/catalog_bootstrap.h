// The bulk download of the shared medicine catalogue into the local products table (catalogue reference
// rows, `is_catalog_ref` 1), once per catalogue version, started after a pharmacy sign-in and by the
// failure banner's retry.
//
// A run checks the catalogue's health, skips the download when the device already holds the current
// version, and otherwise pages through the dump from the last checkpoint, with the products full-text
// triggers dropped for the whole bulk write (they come back, with a rebuilt index, on every way out: a
// return, an exception, or the run's coroutine being destroyed). Rate-limit answers and network failures are
// waited out a bounded number of times. Progress is published as a CatalogBootstrapStatus.
//
// One run at a time per database: a sync that starts while another service's run on the same database is
// under way (the sign-in trigger and the banner's retry each have one) joins that run and gets its result.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class AppDatabase;
class SqliteDatabase;

struct CatalogBootstrapStatus {
  enum class Kind { idle, running, done, failed };

  Kind kind = Kind::idle;
  // Failed: the cause.
  QString message;
  // Running: the rows written so far, so that every written page is a new value.
  qint64 rows = 0;
  // Failed: this failure's number in the run of the program, so that two failures with one message are
  // still two values (watchers are told of the second, and a dismissed first one does not hide it).
  quint64 failure = 0;

  static CatalogBootstrapStatus idle() { return {}; }
  static CatalogBootstrapStatus running(qint64 rows) { return {Kind::running, QString(), rows, 0}; }
  static CatalogBootstrapStatus done() { return {Kind::done, QString(), 0, 0}; }
  // A new failure: the next number.
  static CatalogBootstrapStatus failed(QString message);
  // "CatalogBootstrapIdle", "CatalogBootstrapRunning", "CatalogBootstrapDone", "CatalogBootstrapFailed".
  QString typeName() const;
  bool operator==(const CatalogBootstrapStatus &) const = default;
};

// sync_meta keys of the download.
inline constexpr const char *kCatalogBootstrapCursorKey = "catalog_bootstrap_cursor";
inline constexpr const char *kCatalogBootstrapVersionKey = "catalog_bootstrap_version";
inline constexpr const char *kCatalogBootstrapRowsKey = "catalog_bootstrap_rows";
inline constexpr const char *kCatalogBootstrapAnchorKey = "catalog_bootstrap_anchor";
inline constexpr const char *kCatalogBootstrapRevisionKey = "catalog_bootstrap_projection_rev";
inline constexpr const char *kCatalogSyncedVersionKey = "catalog_synced_version";
inline constexpr const char *kCatalogSyncedRowCountKey = "catalog_synced_row_count";
inline constexpr const char *kCatalogSyncedRevisionKey = "catalog_synced_projection_rev";
inline constexpr const char *kCatalogLastSyncAtKey = "catalog_last_sync_at";
// The version of the way catalogue rows are mapped into `products`.
inline constexpr qint64 kCatalogProjectionRevision = 2;

class CatalogBootstrapService : public std::enable_shared_from_this<CatalogBootstrapService> {
 public:
  using StatusSink = std::function<void(const CatalogBootstrapStatus &)>;
  using Wait = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;
  // The UI's lifecycle state; none when it cannot be told.
  using Lifecycle = std::function<std::optional<AppLifecycleState>()>;

  static constexpr int kMaxPages = 500;
  static constexpr int kMaxConsecutiveRateLimits = 20;
  static constexpr int kMaxConsecutiveNetworkFailures = 5;
  static constexpr int kMaxNetworkFailures = 40;

  // An empty `wait` waits on `timers` (and fails once they are gone); an empty `lifecycle` asks the running
  // application. `abandoned`, asked after every wait, ends the run there once it says so (the container that
  // started it is gone): nothing more is written, reported or read from the clock.
  CatalogBootstrapService(std::shared_ptr<CatalogClient> client, std::shared_ptr<AppDatabase> database,
                          StatusSink status, Wait wait = {}, Lifecycle lifecycle = {},
                          TimerFactory &timers = systemTimerFactory(), const Clock &clock = systemClock(),
                          std::function<bool()> abandoned = {});

  // One run, or the one already under way on this database. The rows written (0 when the run ends before
  // the download starts, or by an exception).
  QCoro::Task<qint64> sync();

 private:
  QCoro::Task<qint64> runOnce();
  QCoro::Task<qint64> download(qint64 version);
  QCoro::Task<void> writeProducts(const QList<CatalogProduct> &products, const QHash<QString, QString> &makers);
  void publish(const CatalogBootstrapStatus &status);
  void reportFailure(const QString &kind, const QString &detail, const QString &stack = QString());
  bool abandoned() const { return abandoned_ && abandoned_(); }

  std::shared_ptr<CatalogClient> client_;
  std::shared_ptr<AppDatabase> database_;
  StatusSink status_;
  Wait wait_;
  Lifecycle lifecycle_;
  const Clock &clock_;
  std::function<bool()> abandoned_;
  QString lastReportedKind_;
  std::optional<qint64> lastReportedAtMicros_;
};

// Writes products [start, end) of a dump page as catalogue reference rows, in one transaction (insert or
// replace on the id); the manufacturer map names the makers, unknown ids stay as they are.
void writeCatalogReferenceRows(SqliteDatabase &db, const QList<CatalogProduct> &products, qsizetype start,
                               qsizetype end, const QHash<QString, QString> &manufacturers,
                               const QString &catalogOrigin);

// The download's status, for the home screens' banner.
extern const StateProvider<CatalogBootstrapStatus> bootstrapStatusProvider;

// None until the database is open; the service whose status goes to bootstrapStatusProvider. The banner's
// retry calls sync on it without waiting.
extern const Provider<std::shared_ptr<CatalogBootstrapService>> catalogBootstrapServiceProvider;

// For the pharmacy vertical only: waits for the database and starts a run on a fresh service without
// waiting for it. Never throws: a failure to start is reported under "catalog.bootstrap" and published.
QCoro::Task<void> triggerCatalogBootstrap(Ref ref);

}  // namespace tavro
