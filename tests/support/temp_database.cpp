#include "tests/support/temp_database.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include <QDir>

#include <stdexcept>

namespace tavro::test {

TempDatabase::TempDatabase(const QString &fileName) {
  if (!dir_.isValid()) {
    throw std::runtime_error("cannot create a temporary folder: " + dir_.errorString().toStdString());
  }
  path_ = QDir(dir_.path()).filePath(fileName);
  db_ = std::make_unique<SqliteDatabase>(path_);
}

TempDatabase::~TempDatabase() {
  // Close before the folder is removed.
  db_.reset();
}

SqliteDatabase &TempDatabase::db() {
  if (!db_) throw StateError("the temporary database is closed");
  return *db_;
}

void TempDatabase::close() { db_.reset(); }

SqliteDatabase &TempDatabase::reopen() {
  db_.reset();
  db_ = std::make_unique<SqliteDatabase>(path_);
  return *db_;
}

std::unique_ptr<SqliteDatabase> TempDatabase::openAnother() const { return std::make_unique<SqliteDatabase>(path_); }

}  // namespace tavro::test
