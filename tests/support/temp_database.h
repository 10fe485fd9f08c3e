// Database files in a fresh temporary folder, opened with the real code; the folder and everything in it go
// away with the object. TempDatabase opens the plain wrapper, TempAppDatabase the program's own database with
// its schema brought up to date. Both keep the file's path, so that a test can open the same file again (what a
// restart of the program sees) or open a second connection on it.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavro::test {

// A new temporary folder and the path of one file in it. Throws when the folder cannot be made.
class TempFolder {
 public:
  explicit TempFolder(const QString &fileName);
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  bool isValid() const { return dir_.isValid(); }  // always, once made
  QString file() const { return file_; }          // the database file
  QString folder() const { return dir_.path(); }   // the temporary folder holding it
  // Another file in the same folder.
  QString filePath(const QString &fileName) const;

 private:
  QTemporaryDir dir_;
  QString file_;
};

class TempDatabase : public TempFolder {
 public:
  // Opens `fileName` inside a new temporary folder.
  explicit TempDatabase(const QString &fileName = QStringLiteral("tavrolinde.db"));
  ~TempDatabase();

  // The open database; StateError after close().
  SqliteDatabase &db();
  bool isOpen() const { return db_ != nullptr; }

  // Closes the connection, keeping the file.
  void close();
  // Closes and opens the same file again (what a restart of the program sees).
  SqliteDatabase &reopen();
  // A second, independent connection on the same file.
  std::unique_ptr<SqliteDatabase> openAnother() const;

 private:
  std::unique_ptr<SqliteDatabase> db_;
};

// The program's database ("pos.sqlite3" unless told) in a new temporary folder, opened only when the test
// says, so that a test can first put a file of its own at file(). Whatever it opened it closes before the
// folder goes, also when the test still holds the shared pointer.
class TempAppDatabase : public TempFolder {
 public:
  explicit TempAppDatabase(const QString &fileName = QStringLiteral("pos.sqlite3"));
  ~TempAppDatabase();

  // Opens and migrates the file, with `clock` for the time stamps the schema steps write; closes the
  // connection it opened before, so a second call is what a restart of the program sees. The clock is kept
  // for reopen() and openAnother().
  const std::shared_ptr<AppDatabase> &open(const Clock &clock = systemClock());
  // Closes and opens the same file again on the clock of the last open().
  const std::shared_ptr<AppDatabase> &reopen();
  // A connection of the caller's own on the same file (one open() made stays open), on the clock of the last
  // open() unless told.
  std::shared_ptr<AppDatabase> openAnother() const;
  std::shared_ptr<AppDatabase> openAnother(const Clock &clock) const;
  // Another database file in the same folder (its name there, or its whole path), opened with `clock`; the
  // caller closes it.
  std::shared_ptr<AppDatabase> openFile(const QString &fileName, const Clock &clock = systemClock()) const;

  // What open() gave; null before it and after close().
  const std::shared_ptr<AppDatabase> &database() const { return database_; }
  // Its connection; StateError when it is not open.
  SqliteDatabase &connection();
  // Closes the connection, keeping the file.
  void close();

 private:
  const Clock *clock_ = &systemClock();
  std::shared_ptr<AppDatabase> database_;
};

// A gtest fixture base with a TempDatabase: `db()` in the test body.
class TempDatabaseTest : public ::testing::Test {
 protected:
  SqliteDatabase &db() { return temp_.db(); }
  TempDatabase &temp() { return temp_; }

 private:
  TempDatabase temp_;
};

}  // namespace tavro::test
