// The benches' one way to a database: the program's own file in a temporary folder of its own, opened and
// migrated as the program opens it, closed before its folder goes. A bench makes one for its run (a local), or
// fills one once and keeps it for the rest of the run (keptStore, bench_kept.h), closed, its folder removed, by
// the teardown after the last bench. Rows go in one way, seedRows below, a table's rows given as columns and
// values; the catalogue's products and batches are seeded over it by bench_products.h.
//
// It opens the file itself rather than through the tests' temporary database: the benches are also built
// where the tests' support is not.
#pragma once

#include "bench/bench_kept.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sql_value.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavro::bench {

class BenchStore {
 public:
  // An empty store: `fileName` in a new temporary folder, its time stamps from `clock`.
  explicit BenchStore(const QString &fileName = QStringLiteral("pos.sqlite3"), const Clock &clock = systemClock()) {
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
    path_ = folder_.filePath(fileName);
    database_ = AppDatabase::openNow(path_, clock);
  }
  // A store filled by `fill`, in one transaction.
  explicit BenchStore(const std::function<void(SqliteDatabase &)> &fill) : BenchStore() {
    SqliteDatabase &db = connection();
    db.transaction([&] { fill(db); });
  }
  ~BenchStore() { database_->close(); }
  // Closes the file and opens it again, what the program sees when it starts over the same file.
  std::shared_ptr<AppDatabase> reopen(const Clock &clock = systemClock()) {
    database_->close();
    database_ = AppDatabase::openNow(path_, clock);
    return database_;
  }
  BenchStore(const BenchStore &) = delete;
  BenchStore &operator=(const BenchStore &) = delete;

  // Closes the file, keeping it, for a bench that seeds it and leaves the program to open it.
  void close() { database_->close(); }

  std::shared_ptr<AppDatabase> database() const { return database_; }
  SqliteDatabase &connection() const { return database_->connection(); }
  // A second connection of the caller's own on the same file.
  std::shared_ptr<AppDatabase> openAnother(const Clock &clock = systemClock()) const {
    return AppDatabase::openNow(path_, clock);
  }
  // The database file, for what opens it again as the program would.
  QString path() const { return path_; }
  // Another file in the same folder.
  QString filePath(const QString &fileName) const { return folder_.filePath(fileName); }

 private:
  QTemporaryDir folder_;
  QString path_;
  std::shared_ptr<AppDatabase> database_;
};

// A row's columns and their values. Every row of one table names the same columns in the same order; a column
// left out keeps the table's default.
using SeedColumns = std::vector<std::pair<const char *, SqlValue>>;

namespace bench_store_detail {

// "INSERT INTO <table> (<columns>) VALUES (?, …)"
inline QString insertSql(const char *table, const SeedColumns &columns) {
  QStringList names;
  for (const auto &column : columns) names.append(QString::fromLatin1(column.first));
  QStringList marks(names.size(), QStringLiteral("?"));
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(QLatin1String(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

inline QList<SqlValue> values(const SeedColumns &columns) {
  QList<SqlValue> all;
  all.reserve(qsizetype(columns.size()));
  for (const auto &column : columns) all.append(column.second);
  return all;
}

}  // namespace bench_store_detail

// The benches' one way to put rows in a store: `count` rows of `table`, row i's columns and values from
// `row`, an empty row leaving that i out. They go in the caller's transaction, or in one of their own, so
// that a fill of many tables is still one.
inline void seedRows(SqliteDatabase &db, const char *table, int count, const std::function<SeedColumns(int i)> &row) {
  const auto write = [&] {
    QString sql;
    for (int i = 0; i < count; ++i) {
      const SeedColumns columns = row(i);
      if (columns.empty()) continue;
      if (sql.isEmpty()) sql = bench_store_detail::insertSql(table, columns);
      executeWithArgs(db, sql, bench_store_detail::values(columns));
    }
  };
  if (db.inTransaction()) {
    write();
  } else {
    db.transaction(write);
  }
}

// One row of `table`.
inline void seedRow(SqliteDatabase &db, const char *table, const SeedColumns &columns) {
  seedRows(db, table, 1, [&](int) { return columns; });
}

// A store filled by `fill`, kept until the teardown; a bench holds the reference in a function-local static
// so that it is filled once, by the first bench that reads it.
inline BenchStore &keptStore(const std::function<void(SqliteDatabase &)> &fill) {
  return keep(std::make_unique<BenchStore>(fill));
}

}  // namespace tavro::bench
