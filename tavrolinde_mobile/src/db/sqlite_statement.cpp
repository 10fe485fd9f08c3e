/*
 * Runs one prepared statement lent by a connection: values are bound, step() moves through the
 * rows, row() copies each one out, and reset() makes the statement ready for another run. The
 * collecting methods and runToEnd() do the stepping and rewinding themselves. The connection is
 * held weakly, so a statement does not keep its database open; it goes back to the connection's
 * cache when destroyed or assigned over, or is finalized if the connection is gone.
 */
#include "tavrolinde_mobile/src/db/sqlite_statement.h"

#include "tavrolinde_mobile/src/db/sqlite_connection.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <sqlite3.h>

namespace tavro {

namespace sqlite_statement_detail {

// Rewinds a statement when a run ends, by return or by exception, so no run keeps a read open.
class RewindOnExit {
 public:
  explicit RewindOnExit(SqliteStatement &statement) : statement_(statement) {}
  // This may run while an exception unwinds; reset() does not go through connection(), so a closed
  // database raises no second exception here.
  ~RewindOnExit() { statement_.reset(); }
  RewindOnExit(const RewindOnExit &) = delete;
  RewindOnExit &operator=(const RewindOnExit &) = delete;

 private:
  SqliteStatement &statement_;
};

}  // namespace sqlite_statement_detail

SqliteStatement::SqliteStatement(const std::shared_ptr<sqlite_detail::Connection> &connection, sqlite3_stmt *stmt,
                                 QString sql)
    : connection_(connection), stmt_(stmt), sql_(std::move(sql)) {}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : connection_(std::move(other.connection_)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      sql_(std::move(other.sql_)),
      started_(other.started_),
      hasRow_(other.hasRow_),
      columnNames_(std::move(other.columnNames_)) {}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept {
  if (this != &other) {
    // The statement held so far must go back first, while connection_ and sql_ still describe it:
    // release() files it under that SQL text.
    giveBack();
    connection_ = std::move(other.connection_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    sql_ = std::move(other.sql_);
    started_ = other.started_;
    hasRow_ = other.hasRow_;
    columnNames_ = std::move(other.columnNames_);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() { giveBack(); }

void SqliteStatement::giveBack() noexcept {
  if (stmt_ == nullptr) return;
  if (auto connection = connection_.lock()) {
    connection->release(sql_, stmt_);
  } else {
    sqlite3_finalize(stmt_);  // the database is gone; this completes its close
  }
  stmt_ = nullptr;
}

std::shared_ptr<sqlite_detail::Connection> SqliteStatement::connection() const {
  // The caller keeps the returned shared_ptr while it works, so the connection cannot be closed in
  // the middle of a call.
  auto connection = connection_.lock();
  if (!connection || stmt_ == nullptr) throw StateError("statement used after its database was closed");
  return connection;
}

int SqliteStatement::parameterCount() const { return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0; }

void SqliteStatement::resetAndClearBindings() {
  connection();
  // sqlite3_reset leaves bound values in place, so they are cleared separately; without that, a
  // parameter not bound again would keep its value from the previous run.
  reset();
  sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::expectParameterCount(int given) const {
  const int expected = parameterCount();
  if (given != expected) {
    throw SqliteError(SQLITE_RANGE, QStringLiteral("%1 parameters given, the statement has %2").arg(given).arg(expected),
                      sql_);
  }
}

// Parameters count from 1. SQLite refuses to bind on a statement that has been stepped and not
// reset, so reset() comes before new values.
void SqliteStatement::bindValue(int index, const SqlValue &value) {
  const auto connection = this->connection();
  int rc = SQLITE_OK;
  switch (value.type()) {
    case SqlType::Null: rc = sqlite3_bind_null(stmt_, index); break;
    case SqlType::Integer: rc = sqlite3_bind_int64(stmt_, index, value.asInt()); break;
    case SqlType::Real: rc = sqlite3_bind_double(stmt_, index, value.asReal()); break;
    case SqlType::Text: {
      // The UTF-8 copy dies at the end of this case, so SQLITE_TRANSIENT makes SQLite take its own
      // copy during the call.
      const QByteArray utf8 = value.asText().toUtf8();
      // constData() is never null, so an empty (even a null) QString binds as empty text, not as NULL.
      rc = sqlite3_bind_text64(stmt_, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
      break;
    }
    case SqlType::Blob: {
      const QByteArray blob = value.asBlob();
      rc = sqlite3_bind_blob64(stmt_, index, blob.constData(), sqlite3_uint64(blob.size()), SQLITE_TRANSIENT);
      break;
    }
  }
  if (rc != SQLITE_OK) {
    // Binding index 3 on a statement with two parameters reports "no parameter 3: the statement
    // has 2".
    if (rc == SQLITE_RANGE) {
      throw SqliteError(rc, QStringLiteral("no parameter %1: the statement has %2").arg(index).arg(parameterCount()),
                        sql_);
    }
    throw connection->lastError(sql_);
  }
}

bool SqliteStatement::step() {
  const auto connection = this->connection();
  // Only the first step after a reset counts: reading three rows takes four steps but adds 1 to
  // statementCount.
  if (!started_) {
    started_ = true;
    ++connection->statementCount;
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    hasRow_ = true;
    return true;
  }
  // Cleared at the end and on failure alike, so column() refuses to read when there is no current
  // row.
  hasRow_ = false;
  if (rc == SQLITE_DONE) return false;
  // The error is read from the handle at once, before the rewind or another call can replace it.
  throw connection->lastError(sql_);
}

int SqliteStatement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString SqliteStatement::columnName(int index) const {
  if (index < 0 || index >= columnCount())
    throw SqlTypeError(QStringLiteral("statement has no column %1").arg(index).toStdString());
  return QString::fromUtf8(sqlite3_column_name(stmt_, index));
}

SqlValue SqliteStatement::column(int index) const {
  if (!hasRow_) throw StateError("no current row: step() has not returned a row");
  if (index < 0 || index >= columnCount())
    throw SqlTypeError(QStringLiteral("statement has no column %1").arg(index).toStdString());
  // The type must be read before any value accessor, which could convert the stored value.
  switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER: return SqlValue(qint64(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT: return SqlValue(sqlite3_column_double(stmt_, index));
    case SQLITE_TEXT: {
      // The text is fetched before its length, so that sqlite3_column_bytes counts UTF-8 bytes;
      // passing the length also keeps text that contains a NUL character whole.
      const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, index));
      return SqlValue(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, index)));
    }
    case SQLITE_BLOB: {
      // For an empty blob SQLite returns a null pointer and length 0, which gives an empty
      // QByteArray; the value is still a Blob, as the class was decided by the column type.
      const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt_, index));
      return SqlValue(QByteArray(data, sqlite3_column_bytes(stmt_, index)));
    }
    default: return SqlValue();
  }
}

SqlRow SqliteStatement::row() const {
  const int count = columnCount();
  // The names are built for the first row of a run and shared by the later ones, so 100 rows hold
  // one list.
  if (!columnNames_) {
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) names.append(QString::fromUtf8(sqlite3_column_name(stmt_, i)));
    columnNames_ = std::make_shared<const QStringList>(std::move(names));
  }
  QList<SqlValue> values;
  values.reserve(count);
  for (int i = 0; i < count; ++i) values.append(column(i));
  return SqlRow(columnNames_, std::move(values));
}

void SqliteStatement::reset() {
  if (stmt_ == nullptr) return;
  // The result code repeats the last step's error, which step() has already thrown.
  sqlite3_reset(stmt_);
  started_ = false;
  hasRow_ = false;
  columnNames_.reset();  // a schema change re-prepares the statement, possibly with other columns
}

QList<SqlRow> SqliteStatement::collectRows() {
  sqlite_statement_detail::RewindOnExit rewind(*this);
  QList<SqlRow> rows;
  while (step()) rows.append(row());
  return rows;
}

std::optional<SqlRow> SqliteStatement::collectFirstRow() {
  sqlite_statement_detail::RewindOnExit rewind(*this);
  if (!step()) return std::nullopt;
  // The row is copied out before the rewind runs, so it stays valid afterwards; further rows are
  // never stepped to.
  return row();
}

// Rows are discarded, but stepping must reach the end for the statement to finish its work. An
// UPDATE of three rows returns 3; a SELECT run after it returns 0, not the 3 still held by the
// connection.
qint64 SqliteStatement::runToEnd() {
  sqlite_statement_detail::RewindOnExit rewind(*this);
  const auto connection = this->connection();
  while (step()) {
  }
  // The connection's change count still holds the last write's: a read changes nothing.
  if (sqlite3_stmt_readonly(stmt_)) return 0;
  return qint64(sqlite3_changes64(connection->handle()));
}

}  // namespace tavro
