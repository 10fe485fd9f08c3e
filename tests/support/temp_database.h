// A database file in a fresh temporary folder, opened with the real wrapper; the folder and everything in it
// go away with the object. Tests keep the path to reopen the file or to open a second connection on it.
#pragma once

#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavro::test {

class TempDatabase {
 public:
  // Opens `fileName` inside a new temporary folder. Throws when the folder cannot be made.
  explicit TempDatabase(const QString &fileName = QStringLiteral("tavrolinde.db"));
  ~TempDatabase();
  TempDatabase(const TempDatabase &) = delete;
  TempDatabase &operator=(const TempDatabase &) = delete;

  // The open database; StateError after close().
  SqliteDatabase &db();
  bool isOpen() const { return db_ != nullptr; }

  QString path() const { return path_; }        // the database file
  QString folder() const { return dir_.path(); }  // the temporary folder holding it

  // Closes the connection, keeping the file.
  void close();
  // Closes and opens the same file again (what a restart of the program sees).
  SqliteDatabase &reopen();
  // A second, independent connection on the same file.
  std::unique_ptr<SqliteDatabase> openAnother() const;

 private:
  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<SqliteDatabase> db_;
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
