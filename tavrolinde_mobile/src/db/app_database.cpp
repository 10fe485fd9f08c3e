#include "tavrolinde_mobile/src/db/app_database.h"

#include "tavrolinde_mobile/src/db/customers_search_index.h"
#include "tavrolinde_mobile/src/db/product_stock_totals.h"
#include "tavrolinde_mobile/src/db/sqlite_relaxed_sync.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/schema/table_definitions.h"
#include "tavrolinde_mobile/src/db/soft_reference_rebuild.h"
#include "tavrolinde_mobile/src/db/prescription_path_migration.h"
#include "tavrolinde_mobile/src/db/weighed_stock_migration.h"
#include "tavrolinde_mobile/src/db/outbox_redaction.h"
#include "tavrolinde_mobile/src/util/floor_hook.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <sqlite3.h>

#include <exception>

namespace tavro {

namespace app_database_detail {

constexpr const char *kFolderName = "tavrolinde";
constexpr const char *kFileName = "pos.sqlite3";

struct ScopedTable {
  const char *table;
  const char *index;  // created once the column exists
};

constexpr ScopedTable kLateScopedTables[] = {
    {"outbox", "CREATE INDEX IF NOT EXISTS idx_outbox_workspace_status ON outbox(workspace_id, status)"},
    // The day's rows of one kind (the today page's queued sales) without reading the rows of earlier days.
    {"outbox", "CREATE INDEX IF NOT EXISTS idx_outbox_workspace_kind_created ON outbox(workspace_id, kind, created_at)"},
    {"prescriptions",
     "CREATE INDEX IF NOT EXISTS idx_prescriptions_workspace_status ON prescriptions(workspace_id, status)"},
    {"stock_movements", "CREATE INDEX IF NOT EXISTS idx_stock_movements_workspace ON stock_movements(workspace_id)"},
};

qint64 userVersion(SqliteDatabase &db) {
  const auto row = db.queryOne(QStringLiteral("PRAGMA user_version"));
  if (!row || row->size() == 0 || row->at(0).isNull()) return 0;
  return row->at(0).asInt();
}

}  // namespace app_database_detail

QString isoUtcTimestamp(const QDateTime &instant) {
  if (!instant.isValid()) return {};
  return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QString isoUtcNow(const Clock &clock) { return isoUtcTimestamp(clock.nowUtc()); }

QString AppDatabase::defaultPath() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(QDir(documents).filePath(QString::fromUtf8(app_database_detail::kFolderName)))
      .filePath(QString::fromUtf8(app_database_detail::kFileName));
}

QCoro::Task<std::shared_ptr<AppDatabase>> AppDatabase::open(QString path, const Clock &clock) {
  // The only wait of opening is the documents folder, which Qt answers at once; the schema steps run
  // synchronously on the one thread.
  co_return openNow(path, clock);
}

QCoro::Task<std::shared_ptr<AppDatabase>> AppDatabase::open() { return open(defaultPath()); }

std::shared_ptr<AppDatabase> AppDatabase::openNow(const QString &path, const Clock &clock) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    // SQLite would say only "unable to open database file"; the folder is the cause.
    throw SqliteError(SQLITE_CANTOPEN, QStringLiteral("cannot create the database folder %1").arg(folder));
  }
  auto connection = std::make_unique<SqliteDatabase>(path);
  applySchema(*connection, clock);
  return std::shared_ptr<AppDatabase>(new AppDatabase(std::move(connection)));
}

AppDatabase::AppDatabase(std::unique_ptr<SqliteDatabase> connection) : connection_(std::move(connection)) {}

AppDatabase::~AppDatabase() = default;

SqliteDatabase &AppDatabase::connection() {
  if (!connection_) throw StateError("AppDatabase used after close");
  return *connection_;
}

void AppDatabase::close() { connection_.reset(); }

void setOutboxMakerSource(OutboxMakerSource source) { FloorHook<OutboxMakerSource>::set(std::move(source)); }

void applyOutboxMakerSource(AppDatabase &database, Ref ref) {
  if (const OutboxMakerSource &source = FloorHook<OutboxMakerSource>::held(); source && database.isOpen()) {
    database.connection().setWriterOf(source(std::move(ref)));
  }
}

std::shared_ptr<AppDatabase> readyAppDatabase(const AsyncValue<std::shared_ptr<AppDatabase>> &value) {
  if (value.isLoading() || !value.hasValue()) return nullptr;
  const std::shared_ptr<AppDatabase> &database = value.value();
  if (!database || !database->isOpen()) return nullptr;
  return database;
}

void AppDatabase::applySchema(SqliteDatabase &db, const Clock &clock) {
  // recursive_triggers: INSERT OR REPLACE on products must fire the full-text delete trigger for the row
  // it replaces, or the external-content index keeps words of a row that no longer exists.
  // secure_delete: what is deleted or rewritten (an outbox row's PIN once it was sent) is overwritten on the
  // disk, not left in free space for anyone who copies the file.
  // temp_store in memory: a statement that fires triggers (every products row the pull writes) keeps the
  // pages it changes in a statement journal, which past 64 KiB went to a new file in /var/tmp and was
  // written there page by page for each row, about nine writes in ten of a full pull; the copies of the
  // pages (a sale's PIN among them) no longer land in files outside the shop's folder either.
  // wal_autocheckpoint of 8,000 pages (32 MB of log) rather than 1,000: the pages a pull rewrites at every
  // commit (the indexes' last leaves) are copied into the file once per checkpoint, not eight times.
  db.exec(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA recursive_triggers = ON; "
                         "PRAGMA secure_delete = ON; PRAGMA temp_store = MEMORY; PRAGMA wal_autocheckpoint = 8000;"));
  // Every step below only makes what is missing, so one lost to a power cut is made again at the next open:
  // their commits (some fifty on a fresh file) need not each wait for the disk before the first screen.
  const SqliteRelaxedSync relaxed(db);

  const std::vector<SchemaModule> modules = schemaModules();
  // One transaction for every table and index: on its own each statement commits, and a fresh database
  // waited for the disk a few hundred times before its first screen.
  db.transaction([&] {
    for (const SchemaModule &module : modules) db.exec(module.script);
  });
  for (const SchemaModule &module : modules) {
    if (module.migrate) module.migrate(db);
  }
  applyProductsFtsMigration(db);
  applyProductStockTotals(db);
  applyCustomersSearchIndex(db);
  applyWorkspaceScopeMigration(db);
  rebuildStockLedgerSoftReferences(db);
  applyWeighedStockMigration(db, int(app_database_detail::userVersion(db)));
  applyPrescriptionPathMigration(db, int(app_database_detail::userVersion(db)));

  if (app_database_detail::userVersion(db) < kAppDatabaseUserVersion) {
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kAppDatabaseUserVersion));
  }
  backfillScrubSentTradeInIds(db, clock);
}

void AppDatabase::backfillScrubSentTradeInIds(SqliteDatabase &db, const Clock &clock) {
  try {
    const QList<SqlRow> rows =
        db.query(QStringLiteral("SELECT id, kind, payload_json FROM outbox WHERE status = 'sent' AND kind = ?"),
                 "product_unit.receive");
    if (rows.isEmpty()) return;
    const QString now = isoUtcNow(clock);
    for (const SqlRow &row : rows) {
      const QString stored = row.value(QStringLiteral("payload_json")).asText();
      const QString redacted = redactOutboxPayloadForPersist(row.value(QStringLiteral("kind")).asText(), stored);
      if (redacted == stored) continue;
      db.execute(QStringLiteral("UPDATE outbox SET payload_json = ?, updated_at = ? WHERE id = ?"), redacted, now,
                 row.value(QStringLiteral("id")));
    }
  } catch (const std::exception &error) {
    qWarning("sent trade-in receipts were not scrubbed: %s", error.what());
  } catch (...) {
    qWarning("sent trade-in receipts were not scrubbed");
  }
}

void applyWorkspaceScopeMigration(SqliteDatabase &db) {
  using namespace app_database_detail;
  for (const ScopedTable &scoped : kLateScopedTables) {
    const QString table = QString::fromUtf8(scoped.table);
    if (!tableHasColumn(db, table, QStringLiteral("workspace_id"))) {
      db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN workspace_id TEXT NOT NULL DEFAULT '%2'")
                  .arg(table, QString::fromUtf8(kUnknownWorkspaceId)));
    }
    db.exec(QString::fromUtf8(scoped.index));
  }
  // The drafts module's own step has normally rebuilt an unscoped table already; then this finds it scoped.
  rebuildDraftsForWorkspaceScope(db);
}

}  // namespace tavro
