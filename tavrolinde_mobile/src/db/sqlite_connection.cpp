#include "tavrolinde_mobile/src/db/sqlite_connection.h"

#include <sqlite3.h>

namespace tavro::sqlite_detail {

Connection::Connection(sqlite3 *handle, QString path) : handle_(handle), path_(std::move(path)) {}

Connection::~Connection() {
  for (auto &entry : lru_) sqlite3_finalize(entry.second);
  lru_.clear();
  bySql_.clear();
  // close_v2 leaves a zombie while a lent statement is still alive; its finalize completes the close.
  sqlite3_close_v2(handle_);
}

SqliteError Connection::lastError(const QString &sql) const {
  return SqliteError(sqlite3_extended_errcode(handle_), QString::fromUtf8(sqlite3_errmsg(handle_)), sql);
}

sqlite3_stmt *Connection::acquire(const QString &sql) {
  const auto found = bySql_.find(sql);
  if (found != bySql_.end()) {
    sqlite3_stmt *stmt = found.value()->second;
    lru_.erase(found.value());
    bySql_.erase(found);
    return stmt;
  }
  return prepareNew(sql);
}

void Connection::release(const QString &sql, sqlite3_stmt *stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (bySql_.contains(sql)) {
    // A second copy that was lent while the first sat in the cache: one is enough.
    sqlite3_finalize(stmt);
    return;
  }
  lru_.emplace_front(sql, stmt);
  bySql_.insert(sql, lru_.begin());
  while (lru_.size() > std::size_t(kStatementCacheLimit)) {
    bySql_.remove(lru_.back().first);
    sqlite3_finalize(lru_.back().second);
    lru_.pop_back();
  }
}

sqlite3_stmt *Connection::prepareNew(const QString &sql) {
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt *stmt = nullptr;
  const char *tail = nullptr;
  if (sqlite3_prepare_v2(handle_, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK) {
    throw lastError(sql);
  }
  if (stmt == nullptr) throw SqliteError(SQLITE_MISUSE, QStringLiteral("no statement in the SQL text"), sql);

  // A second statement would silently never run: prepare() takes exactly one (scripts go through exec).
  const qsizetype consumed = tail - utf8.constData();
  if (consumed < utf8.size()) {
    sqlite3_stmt *rest = nullptr;
    const int rc = sqlite3_prepare_v2(handle_, tail, int(utf8.size() - consumed), &rest, nullptr);
    const bool moreStatements = rc != SQLITE_OK || rest != nullptr;
    sqlite3_finalize(rest);
    if (moreStatements) {
      sqlite3_finalize(stmt);
      throw SqliteError(SQLITE_MISUSE, QStringLiteral("prepare takes one statement; run scripts with exec"),
                        sql);
    }
  }

  // Positional `?` only: a named or numbered parameter has a name.
  const int parameters = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= parameters; ++i) {
    if (const char *name = sqlite3_bind_parameter_name(stmt, i)) {
      const QString parameter = QString::fromUtf8(name);
      sqlite3_finalize(stmt);
      throw SqliteError(SQLITE_MISUSE,
                        QStringLiteral("parameter %1 is not a plain '?': only positional parameters are used")
                            .arg(parameter),
                        sql);
    }
  }
  return stmt;
}

}  // namespace tavro::sqlite_detail
