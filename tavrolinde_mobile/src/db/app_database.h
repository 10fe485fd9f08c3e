// The device's one database: "pos.sqlite3" in the program's folder under the documents folder. Opening it
// brings the schema to its current shape every time (the sixteen schema modules, their column probes, the
// products full-text index, the workspace-scope migration, the soft-reference rebuild of the stock ledger)
// and hands the open connection to the repositories through appDatabaseProvider.
//
// Every step is idempotent on a current file: a second open changes nothing.
#pragma once

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavro {

// The one form of every time stamp the local tables hold as text: UTC "yyyy-MM-ddTHH:mm:ss.zzzZ", so that
// text order is time order. An invalid instant gives an empty text.
QString isoUtcTimestamp(const QDateTime &instant);
// The current instant of `clock` in that form.
QString isoUtcNow(const Clock &clock);

// Recorded in PRAGMA user_version, and a higher value is kept. Only the one-time changes read it to decide
// anything: weighed stock into thousandths (weighed_stock_migration.h), the paths taken out of unsent
// prescriptions (prescription_path_migration.h).
inline constexpr int kAppDatabaseUserVersion = 39;

// The `workspace_id` of rows written before their table was scoped; it matches no real workspace.
inline constexpr const char *kUnknownWorkspaceId = "__unknown__";

class AppDatabase {
 public:
  // <documents folder>/tavrolinde/pos.sqlite3.
  static QString defaultPath();

  // Opens (creating the folder and the file when missing) and migrates the database at `path`. Fails with
  // SqliteError (or the wrapper's StateError) of the step that failed; the scrub of sent trade-in receipts
  // never fails the open.
  static QCoro::Task<std::shared_ptr<AppDatabase>> open(QString path, const Clock &clock = systemClock());
  // The same, at the default path.
  static QCoro::Task<std::shared_ptr<AppDatabase>> open();
  // The same, synchronously (tools and tests that have no event loop to spare).
  static std::shared_ptr<AppDatabase> openNow(const QString &path, const Clock &clock = systemClock());

  ~AppDatabase();
  AppDatabase(const AppDatabase &) = delete;
  AppDatabase &operator=(const AppDatabase &) = delete;

  // The open connection the repositories run their statements on. StateError after close().
  SqliteDatabase &connection();
  bool isOpen() const { return connection_ != nullptr; }

  // Closes the connection; a second call does nothing.
  void close();

 private:
  explicit AppDatabase(std::unique_ptr<SqliteDatabase> connection);

  // The schema steps, in order, on a freshly opened connection.
  static void applySchema(SqliteDatabase &db, const Clock &clock);
  // Removes the seller's identity-document number from sent trade-in receipts still holding it. Swallows
  // every error: a payload that cannot be rewritten must not keep the shop from opening.
  static void backfillScrubSentTradeInIds(SqliteDatabase &db, const Clock &clock);

  std::unique_ptr<SqliteDatabase> connection_;
};

// Gives `outbox`, `prescriptions` and `stock_movements` their `workspace_id` (default "__unknown__") and its
// index when they lack it, and rebuilds an unscoped `drafts` table into the scoped shape in one transaction
// (old rows carry "__unknown__" and no payments).
void applyWorkspaceScopeMigration(SqliteDatabase &db);

// The database a settled value of appDatabaseProvider holds, when it is open; null while loading (also while
// reloading, when the value held is the closed one), after a failure and after close.
std::shared_ptr<AppDatabase> readyAppDatabase(const AsyncValue<std::shared_ptr<AppDatabase>> &value);

// Where appDatabaseProvider opens the database; tests override it with a file in a temporary folder.
inline const Provider<QString> appDatabasePathProvider{QStringLiteral("appDatabasePathProvider"),
                                                        [](Ref &) { return AppDatabase::defaultPath(); }};

// Who writes through the database (SqliteDatabase::setWriterOf): the session's person lives above the
// repositories, so the composition root hands its source here once at start (wireFloors()). Unwired, the
// outbox rows name nobody.
using OutboxMakerSource = std::function<SqliteDatabase::WriterOf(Ref later)>;
void setOutboxMakerSource(OutboxMakerSource source);
// Gives the database the wired source's writer, read through `ref`.
void applyOutboxMakerSource(AppDatabase &database, Ref ref);

// The open, migrated database, opened on first use and closed when the container disposes it. Loading until
// the file is open, failed when opening failed (nothing retries until the next start). It asks the wired source
// who writes through it.
inline const FutureProvider<std::shared_ptr<AppDatabase>> appDatabaseProvider{
    QStringLiteral("appDatabaseProvider"), [](Ref ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
      const QString path = ref.watch(appDatabasePathProvider);
      const Clock *clock = ref.watch(clockProvider);
      std::shared_ptr<AppDatabase> database = co_await AppDatabase::open(path, *clock);
      if (ref.mounted()) {
        applyOutboxMakerSource(*database, ref);
        ref.onDispose([database] { database->close(); });
      } else {
        // Invalidated while opening: this value is dropped, so nothing else will close it.
        database->close();
      }
      co_return database;
    }};

}  // namespace tavro
