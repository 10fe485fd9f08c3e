// The benches' one way to a database: the program's own file in a temporary folder of its own, opened and
// migrated as the program opens it, closed before its folder goes. A bench makes one for its run (a local), or
// fills one once and keeps it for the rest of the run (keptStore, bench_kept.h), closed, its folder removed, by
// the teardown after the last bench. The catalogue's rows are seeded over it by bench_products.h.
//
// It opens the file itself rather than through the tests' temporary database: the benches are also built
// where the tests' support is not.
#pragma once

#include "bench/bench_kept.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <stdexcept>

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

// A store filled by `fill`, kept until the teardown; a bench holds the reference in a function-local static
// so that it is filled once, by the first bench that reads it.
inline BenchStore &keptStore(const std::function<void(SqliteDatabase &)> &fill) {
  return keep(std::make_unique<BenchStore>(fill));
}

}  // namespace tavro::bench
