/*
 * Opens databases on files in a temporary folder that belongs to the base class. The base is built
 * first and destroyed last, so the path is ready when a connection opens, and the derived
 * destructors can close it while the folder still exists.
 */
#include "tests/support/temp_database.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include <QDir>

#include <stdexcept>

namespace tavro::test {

TempFolder::TempFolder(const QString &fileName) {
  if (!dir_.isValid()) {
    throw std::runtime_error("cannot create a temporary folder: " + dir_.errorString().toStdString());
  }
  file_ = filePath(fileName);
}

// QDir returns an absolute path unchanged, so a whole path works here as well as a bare name.
QString TempFolder::filePath(const QString &fileName) const { return QDir(dir_.path()).filePath(fileName); }

TempDatabase::TempDatabase(const QString &fileName) : TempFolder(fileName) {
  db_ = std::make_unique<SqliteDatabase>(file());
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
  // Closed first, as the assignment alone would open the new connection while the old one still
  // held the file. References from an earlier db() are no longer valid after this.
  db_.reset();
  db_ = std::make_unique<SqliteDatabase>(file());
  return *db_;
}

std::unique_ptr<SqliteDatabase> TempDatabase::openAnother() const { return std::make_unique<SqliteDatabase>(file()); }

TempAppDatabase::TempAppDatabase(const QString &fileName) : TempFolder(fileName) {}

TempAppDatabase::~TempAppDatabase() {
  // Close before the folder is removed, whoever else still holds the pointer.
  close();
}

const std::shared_ptr<AppDatabase> &TempAppDatabase::open(const Clock &clock) {
  close();
  // Only the address is kept, so the clock must outlive any later reopen() or openAnother() that
  // relies on it.
  clock_ = &clock;
  database_ = AppDatabase::openNow(file(), clock);
  return database_;
}

// Before the first open() this uses the system clock, the initial value of `clock_`.
const std::shared_ptr<AppDatabase> &TempAppDatabase::reopen() { return open(*clock_); }

std::shared_ptr<AppDatabase> TempAppDatabase::openAnother() const { return openAnother(*clock_); }

std::shared_ptr<AppDatabase> TempAppDatabase::openAnother(const Clock &clock) const {
  return AppDatabase::openNow(file(), clock);
}

std::shared_ptr<AppDatabase> TempAppDatabase::openFile(const QString &fileName, const Clock &clock) const {
  return AppDatabase::openNow(filePath(fileName), clock);
}

SqliteDatabase &TempAppDatabase::connection() {
  if (!database_) throw StateError("the temporary database is not open");
  return database_->connection();
}

void TempAppDatabase::close() {
  // Closed explicitly, because dropping this pointer would not end the connection while a test
  // holds a copy. A second call finds null and does nothing.
  if (database_) database_->close();
  database_.reset();
}

}  // namespace tavro::test
