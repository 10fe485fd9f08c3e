// The open SQLite handle shared by a database and the statements it lends out: the handle, the statement
// counter and the cache of prepared statements. Internal to the wrapper; repositories use SqliteDatabase.
#pragma once

#include "tavrolinde_mobile/src/db/sqlite_error.h"

#include <QHash>
#include <QString>

#include <list>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace tavro::sqlite_detail {

class Connection {
 public:
  // Prepared statements kept for reuse; the least recently returned one is finalized beyond this.
  static constexpr qsizetype kStatementCacheLimit = 128;

  Connection(sqlite3 *handle, QString path);
  ~Connection();  // finalizes the cached statements and closes (a zombie until lent statements finish)
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  sqlite3 *handle() const { return handle_; }
  const QString &path() const { return path_; }

  // A cached statement for `sql`, taken out of the cache (so it is never lent twice), or a new one.
  sqlite3_stmt *acquire(const QString &sql);
  // Resets `stmt`, clears its bindings and keeps it for the next acquire of `sql`.
  void release(const QString &sql, sqlite3_stmt *stmt);
  qsizetype cachedCount() const { return lru_.size(); }

  qint64 statementCount = 0;

  // The error SQLite reports for the last failed call on this handle.
  SqliteError lastError(const QString &sql) const;

 private:
  sqlite3_stmt *prepareNew(const QString &sql);

  using Entry = std::pair<QString, sqlite3_stmt *>;
  sqlite3 *handle_;
  QString path_;
  std::list<Entry> lru_;  // most recently returned first
  QHash<QString, std::list<Entry>::iterator> bySql_;
};

}  // namespace tavro::sqlite_detail
