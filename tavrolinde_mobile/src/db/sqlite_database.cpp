#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include "tavrolinde_mobile/src/db/sqlite_connection.h"
#include "tavrolinde_mobile/src/db/sqlite_relaxed_sync.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace tavro {

namespace sqlite_database_detail {

std::shared_ptr<sqlite_detail::Connection> openConnection(const QString &path) {
  const QFileInfo info(path);
  // A folder that cannot be made shows up as SQLITE_CANTOPEN just below, with SQLite's own words.
  QDir().mkpath(info.absolutePath());

  sqlite3 *handle = nullptr;
  const QByteArray utf8Path = path.toUtf8();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  const int rc = sqlite3_open_v2(utf8Path.constData(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    const int code = handle ? sqlite3_extended_errcode(handle) : rc;
    const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(handle);
    throw SqliteError(code, QStringLiteral("cannot open database %1: %2").arg(path, message));
  }
  sqlite3_extended_result_codes(handle, 1);
  return std::make_shared<sqlite_detail::Connection>(handle, path);
}

// Runs a one-row pragma and returns its value as text (journal_mode answers "wal", foreign_keys 1).
QString pragmaValue(SqliteDatabase &db, const QString &pragma) {
  // A pragma that only sets (or a file that is not a database) may return no row.
  auto row = db.queryOne(pragma);
  if (!row || row->size() == 0) return {};
  const SqlValue &value = row->at(0);
  if (value.type() == SqlType::Integer) return QString::number(value.asInt());
  if (value.type() == SqlType::Text) return value.asText();
  return {};
}

// The rows are committed whatever the outbox's wake-up does: a drain it cannot ask for now runs on the next
// request.
void tellOutboxRowsStored(const SqliteDatabase::OutboxRowsStored &stored) noexcept {
  if (!stored) return;
  try {
    stored();
  } catch (...) {
  }
}

}  // namespace sqlite_database_detail

SqliteDatabase::SqliteDatabase(const QString &path)
    : connection_(sqlite_database_detail::openConnection(path)) {
  // The first statement reads the file: this is where a file that is not a database fails (SQLITE_NOTADB).
  const QString mode = sqlite_database_detail::pragmaValue(*this, QStringLiteral("PRAGMA journal_mode=WAL"));
  if (mode.compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
    throw SqliteError(SQLITE_ERROR, QStringLiteral("database %1 refused WAL (journal mode is \"%2\")").arg(path, mode));
  }
  exec(QStringLiteral("PRAGMA foreign_keys=ON"));
  if (sqlite_database_detail::pragmaValue(*this, QStringLiteral("PRAGMA foreign_keys")) != QStringLiteral("1")) {
    throw SqliteError(SQLITE_ERROR, QStringLiteral("database %1 refused foreign keys").arg(path));
  }
  resetStatementCount();
}

SqliteDatabase::~SqliteDatabase() = default;

const QString &SqliteDatabase::path() const { return connection_->path(); }

sqlite3 *SqliteDatabase::handle() const { return connection_->handle(); }

void SqliteDatabase::exec(const QString &script) {
  const QByteArray utf8 = script.toUtf8();
  const char *next = utf8.constData();
  const char *const end = next + utf8.size();
  while (next < end) {
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(handle(), next, int(end - next), &stmt, &tail) != SQLITE_OK) {
      throw connection_->lastError(QString::fromUtf8(next, end - next));
    }
    const QString statementText = QString::fromUtf8(next, tail - next);
    next = tail;
    if (stmt == nullptr) continue;  // white space or a comment
    ++connection_->statementCount;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
      SqliteError error = connection_->lastError(statementText.trimmed());
      sqlite3_finalize(stmt);
      throw error;
    }
    sqlite3_finalize(stmt);
  }
}

SqliteStatement SqliteDatabase::prepare(const QString &sql) {
  sqlite3_stmt *stmt = connection_->acquire(sql);
  return SqliteStatement(connection_, stmt, sql);
}

bool SqliteDatabase::inTransaction() const { return sqlite3_get_autocommit(handle()) == 0; }

qint64 SqliteDatabase::lastInsertId() const { return qint64(sqlite3_last_insert_rowid(handle())); }

qint64 SqliteDatabase::changes() const { return qint64(sqlite3_changes64(handle())); }

qint64 SqliteDatabase::statementCount() const { return connection_->statementCount; }

void SqliteDatabase::resetStatementCount() { connection_->statementCount = 0; }

qsizetype SqliteDatabase::cachedStatementCount() const { return connection_->cachedCount(); }

void SqliteDatabase::beginTransaction() {
  if (inTransaction()) {
    throw StateError("a transaction is already open on this database: transactions do not nest");
  }
  execute(QStringLiteral("BEGIN"));
}

void SqliteDatabase::commitTransaction() {
  execute(QStringLiteral("COMMIT"));
  if (!outboxRowsUncommitted_) return;
  outboxRowsUncommitted_ = false;
  sqlite_database_detail::tellOutboxRowsStored(outboxRowsStored_);
}

void SqliteDatabase::noteOutboxRowStored() {
  if (inTransaction()) {
    outboxRowsUncommitted_ = true;
    return;
  }
  sqlite_database_detail::tellOutboxRowsStored(outboxRowsStored_);
}

void SqliteDatabase::rollbackAfterFailure() noexcept {
  outboxRowsUncommitted_ = false;
  // Some failures (a full disk, an I/O error) have already rolled the transaction back.
  if (!inTransaction()) return;
  try {
    execute(QStringLiteral("ROLLBACK"));
  } catch (...) {
    // The body's exception is the one that matters; a failed rollback leaves SQLite to undo on close.
  }
}


SqliteRelaxedSync::SqliteRelaxedSync(SqliteDatabase &db) : db_(&db) {
  if (db.inTransaction()) return;
  const std::optional<SqlRow> row = db.queryOne(QStringLiteral("PRAGMA synchronous"));
  if (!row || row->size() == 0 || row->at(0).type() != SqlType::Integer) return;
  const qint64 level = row->at(0).asInt();
  if (level <= 1) return;  // already NORMAL or OFF
  db.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
  previous_ = level;
}

SqliteRelaxedSync::~SqliteRelaxedSync() {
  if (previous_ < 0) return;
  try {
    if (!db_->inTransaction()) db_->exec(QStringLiteral("PRAGMA synchronous = %1").arg(previous_));
  } catch (...) {
    // A connection closed meanwhile has no setting left to restore.
  }
}

}  // namespace tavro
