// A database file in a temporary folder of its own, opened and migrated as the program opens it and filled
// once, in one transaction, by the bench that makes it; kept for the rest of the run (bench_kept.h) and closed,
// its folder removed, by the teardown after the last bench.
#pragma once

#include "bench/bench_kept.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <stdexcept>

namespace tavro::bench {

class BenchStore {
 public:
  explicit BenchStore(const std::function<void(SqliteDatabase &)> &fill) {
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
    database_ = AppDatabase::openNow(folder_.filePath(QStringLiteral("pos.sqlite3")));
    SqliteDatabase &db = database_->connection();
    db.transaction([&] { fill(db); });
  }
  ~BenchStore() { database_->close(); }
  BenchStore(const BenchStore &) = delete;
  BenchStore &operator=(const BenchStore &) = delete;

  std::shared_ptr<AppDatabase> database() const { return database_; }

 private:
  QTemporaryDir folder_;
  std::shared_ptr<AppDatabase> database_;
};

// A store filled by `fill`, kept until the teardown; a bench holds the reference in a function-local static
// so that it is filled once, by the first bench that reads it.
inline BenchStore &keptStore(const std::function<void(SqliteDatabase &)> &fill) {
  return keep(std::make_unique<BenchStore>(fill));
}

}  // namespace tavro::bench
