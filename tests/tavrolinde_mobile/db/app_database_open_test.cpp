// Opening the device database: the schema a new file gets, what a second open leaves alone, the provider.
#include "tavrolinde_mobile/src/db/app_database.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/tavrolinde_mobile/db/app_database_test_support.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using app_database_test::countRows;
using app_database_test::schemaDump;

// Gives each test its own temporary folder, removed with the fixture, so no database file outlives
// its test. The AppDatabase objects are locals of the test bodies and therefore go before dir_ and
// clock_ do.
class AppDatabaseOpen : public ::testing::Test {
 protected:
  QString pathIn(const QString &name) const { return QDir(dir_.path()).filePath(name); }
  QString path() const { return pathIn(QStringLiteral("pos.sqlite3")); }

  QTemporaryDir dir_;
  test::FakeClock clock_;
};

TEST_F(AppDatabaseOpen, NewFileHoldsExactlyTheExpectedSchema) {
  auto database = AppDatabase::openNow(path(), clock_);
  const QString dump = schemaDump(database->connection());
  const QString expectedPath =
      app_database_test::expectedSchemaPath(app_database_test::testsFolderFrom(__FILE__));
  // With the variable at 1 the fresh dump overwrites the checked-in file first, so the comparison
  // below reads back what was just written and passes. The block's end closes the QFile, which
  // flushes it before readTextFile opens the same path.
  if (qEnvironmentVariableIntValue("TAVRO_WRITE_EXPECTED_SCHEMA") == 1) {
    QFile out(expectedPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << expectedPath.toStdString();
    out.write(dump.toUtf8());
  }
  const QString expected = app_database_test::readTextFile(expectedPath);
  // Line by line, so a difference names its object instead of printing two whole schemas.
  const QStringList actualLines = dump.split(QLatin1Char('\n'));
  const QStringList expectedLines = expected.split(QLatin1Char('\n'));
  // The shorter list bounds the loop so at() stays in range; lines left over at the end show up in
  // the size check after it. The assertion stops at the first difference, since one inserted line
  // would shift all that follow.
  for (qsizetype i = 0; i < std::min(actualLines.size(), expectedLines.size()); ++i) {
    ASSERT_EQ(actualLines.at(i).toStdString(), expectedLines.at(i).toStdString()) << "line " << (i + 1);
  }
  EXPECT_EQ(actualLines.size(), expectedLines.size());
}

TEST_F(AppDatabaseOpen, NewFileRecordsUserVersionAndConnectionSettings) {
  auto database = AppDatabase::openNow(path(), clock_);
  SqliteDatabase &db = database->connection();
  EXPECT_EQ(countRows(db, QStringLiteral("PRAGMA user_version")), 39);
  // SQLite keeps foreign_keys and recursive_triggers per connection and not in the file, so each
  // open has to set them; the WAL journal mode stays with the file.
  EXPECT_EQ(countRows(db, QStringLiteral("PRAGMA foreign_keys")), 1);
  EXPECT_EQ(countRows(db, QStringLiteral("PRAGMA recursive_triggers")), 1);
  EXPECT_EQ(db.queryOne(QStringLiteral("PRAGMA journal_mode"))->at(0).asText(), QStringLiteral("wal"));
  // No bulk load was left unfinished on a new file, and no demo catalog was ever written.
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM sync_meta")), 0);
}

TEST_F(AppDatabaseOpen, TheOpenLeavesEveryLaterCommitFlushedToTheDisk) {
  // The schema steps commit without a flush each; what the counter writes afterwards waits for the disk.
  for (int open = 0; open < 2; ++open) {
    auto database = AppDatabase::openNow(path(), clock_);
    // 2 is FULL. In WAL mode the lower NORMAL setting does not sync at each commit, so a power cut
    // could drop the latest ones. The first pass creates the schema and the second finds it there;
    // both must end at 2.
    EXPECT_EQ(countRows(database->connection(), QStringLiteral("PRAGMA synchronous")), 2) << "open " << open;
    database->close();
  }
}

TEST_F(AppDatabaseOpen, SecondOpenChangesNothingInTheSchemaOrTheRows) {
  QList<SqlRow> before;
  qint64 schemaVersionBefore = 0;
  {
    // This scope drops the first database before the second open; the rows and the schema counter
    // are kept outside it for the comparison.
    auto database = AppDatabase::openNow(path(), clock_);
    SqliteDatabase &db = database->connection();
    db.execute(QStringLiteral("INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at) "
                              "VALUES ('prd_1', 'SKU-1', 'Napa 500', 1200, 1100, '2025-01-01T00:00:00.000Z')"));
    db.execute(QStringLiteral("INSERT INTO drafts(workspace_id, id, lines_json, created_at, updated_at) "
                              "VALUES ('shop-a', 1, '[]', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')"));
    before = db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
    schemaVersionBefore = countRows(db, QStringLiteral("PRAGMA schema_version"));
  }
  auto database = AppDatabase::openNow(path(), clock_);
  SqliteDatabase &db = database->connection();
  const QList<SqlRow> after =
      db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
  ASSERT_EQ(after.size(), before.size());
  for (qsizetype i = 0; i < after.size(); ++i) EXPECT_EQ(after.at(i).values(), before.at(i).values());
  // Even a drop and an identical re-create would move the schema cookie.
  EXPECT_EQ(countRows(db, QStringLiteral("PRAGMA schema_version")), schemaVersionBefore);
  // The test inserts into products alone, so one hit shows that the full-text index got the row
  // too and holds it a single time after the reopen.
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH 'napa'")), 1);
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT COUNT(*) FROM drafts WHERE workspace_id = 'shop-a'")), 1);
}

TEST_F(AppDatabaseOpen, CreatesMissingFoldersOfThePath) {
  const QString nested = pathIn(QStringLiteral("a/b/tavrolinde/pos.sqlite3"));
  auto database = test::awaitTask(AppDatabase::open(nested, clock_));
  EXPECT_TRUE(database->isOpen());
  EXPECT_TRUE(QFile::exists(nested));
}

TEST_F(AppDatabaseOpen, DefaultPathIsTheProductFolderUnderDocuments) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(AppDatabase::defaultPath(), QDir(documents).filePath(QStringLiteral("tavrolinde/pos.sqlite3")));
}

TEST_F(AppDatabaseOpen, CloseEndsTheConnectionOnce) {
  auto database = AppDatabase::openNow(path(), clock_);
  database->close();
  EXPECT_FALSE(database->isOpen());
  EXPECT_THROW(database->connection(), StateError);
  database->close();  // harmless
}

TEST_F(AppDatabaseOpen, ProviderOpensOnceAndClosesWhenTheContainerGoes) {
  // Declared outside the container's scope, so this pointer keeps the object alive after the
  // container goes: the last check then sees a close made by the container and not by the object's
  // destruction.
  std::shared_ptr<AppDatabase> database;
  {
    ProviderContainer container({overrideWithValue(appDatabasePathProvider, path()),
                                 overrideWithValue(clockProvider, static_cast<Clock *>(&clock_))});
    database = test::awaitTask(container.future(appDatabaseProvider));
    ASSERT_TRUE(database->isOpen());
    EXPECT_EQ(database->connection().path(), path());
    EXPECT_EQ(test::awaitTask(container.future(appDatabaseProvider)), database);
    EXPECT_EQ(readyAppDatabase(container.read(appDatabaseProvider)), database);
  }
  EXPECT_FALSE(database->isOpen());
}

TEST_F(AppDatabaseOpen, ProviderHoldsTheFailureOfOpening) {
  // A regular file where the database folder should be: neither the folder nor the file can be made.
  QFile blocker(pathIn(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProviderContainer container(
      {overrideWithValue(appDatabasePathProvider, pathIn(QStringLiteral("blocker/tavrolinde/pos.sqlite3")))});
  EXPECT_THROW(test::awaitTask(container.future(appDatabaseProvider)), SqliteError);
  // The failure stays readable after the await threw: the value carries the error, and
  // readyAppDatabase turns it into a null pointer.
  const auto value = container.read(appDatabaseProvider);
  EXPECT_TRUE(value.hasError());
  EXPECT_EQ(readyAppDatabase(value), nullptr);
}

TEST_F(AppDatabaseOpen, AFileThatIsNotADatabaseFailsTheOpen) {
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The bytes lack the header a SQLite file begins with. The content matters, as SQLite takes an
  // empty file for a new database.
  file.write(QByteArray(4096, 'x'));
  file.close();
  EXPECT_THROW(AppDatabase::openNow(path(), clock_), SqliteError);
}

TEST_F(AppDatabaseOpen, TimestampsHaveOneFixedUtcForm) {
  // Six hours east of UTC, 09:05:07.040 becomes 03:05:07.040Z, with the milliseconds padded to
  // three digits. An invalid QDateTime gives an empty string.
  const QDateTime dhaka(QDate(2025, 3, 15), QTime(9, 5, 7, 40), QTimeZone(6 * 3600));
  EXPECT_EQ(isoUtcTimestamp(dhaka), QStringLiteral("2025-03-15T03:05:07.040Z"));
  EXPECT_EQ(isoUtcTimestamp(QDateTime()), QString());
  clock_.setNowMicros(test::FakeClock::kDefaultStartMicros + 999'999);  // sub-millisecond part is cut
  EXPECT_EQ(isoUtcNow(clock_), QStringLiteral("2025-01-01T00:00:00.999Z"));
}

}  // namespace
}  // namespace tavro
