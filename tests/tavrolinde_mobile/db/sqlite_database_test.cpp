/*
 * Runs the SQLite wrapper against real database files in temporary folders and checks returned
 * values, thrown error types and codes, and how many statements ran. Most cases share a fixture
 * whose db() is the connection: exec takes a whole script, execute and query bind positional
 * values to one statement, prepare hands out statements from a cache, and transaction puts a
 * callable between BEGIN and COMMIT or ROLLBACK. Where only another observer can prove a point,
 * such as a commit or a held lock, a second connection is opened on the same file. Cases about
 * opening, closing and leftover statements manage the database's lifetime themselves.
 */
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/sqlite_relaxed_sync.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <type_traits>

namespace tavro::sqlite_database_test {

using test::TempDatabase;

// GoogleTest builds a new fixture object for each test. The tests rely on starting with an empty
// database: createItems has no IF NOT EXISTS and would fail on a table left by another case.
class SqliteDatabaseTest : public test::TempDatabaseTest {
 protected:
  // sku gives later cases a NOT NULL and a UNIQUE rule to break, while qty may stay NULL. id is an
  // alias of the rowid, so in a new table the first rows get 1, 2, 3 and lastInsertId returns
  // those numbers. It must remain a single statement, because the counter test expects it to add
  // exactly 1.
  void createItems() {
    db().exec(QStringLiteral("CREATE TABLE item(id INTEGER PRIMARY KEY, sku TEXT NOT NULL UNIQUE, qty INTEGER);"));
  }
  // count(*) gives one row even for an empty table, so the optional is dereferenced unchecked. The
  // call runs a statement of its own and so moves the statement counter.
  qint64 itemCount() { return db().queryOne(QStringLiteral("SELECT count(*) FROM item"))->at(0).asInt(); }
};

// An exception of the body's own type, to prove that exactly it comes back out of a transaction.
struct BodyFailure {
  int marker;
};

// --- opening -----------------------------------------------------------------------------------------------

TEST_F(SqliteDatabaseTest, OpensInWalModeWithForeignKeysEnforced) {
  EXPECT_EQ(db().queryOne(QStringLiteral("PRAGMA journal_mode"))->at(0).asText(), QStringLiteral("wal"));
  EXPECT_EQ(db().queryOne(QStringLiteral("PRAGMA foreign_keys"))->at(0).asInt(), 1);

  db().exec(QStringLiteral("CREATE TABLE parent(id INTEGER PRIMARY KEY);"
                           "CREATE TABLE child(id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent(id));"));
  try {
    // No parent 42 exists and the reference is checked immediately, so the INSERT itself fails,
    // not a later commit.
    db().execute(QStringLiteral("INSERT INTO child(parent_id) VALUES (?)"), 42);
    FAIL() << "an orphan child was accepted";
  } catch (const SqliteError &error) {
    // code() carries the extended code, which names the broken rule, while isConstraint answers
    // for the whole family. The family is the low byte: 787 for a foreign key is 3 * 256 + 19, and
    // 19 is SQLITE_CONSTRAINT.
    EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_FOREIGNKEY);
    EXPECT_TRUE(error.isConstraint());
  }
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT count(*) FROM child"))->at(0).asInt(), 0);
}

TEST(SqliteDatabaseOpen, CreatesMissingFoldersAndKeepsDataAcrossReopen) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // None of the three folders exists yet and one has a Bengali name, so the open has to build the
  // whole chain and carry the name through to SQLite intact.
  const QString path = dir.filePath(QStringLiteral("a/b/শাখা/store.db"));
  {
    // The inner scope destroys this connection before the file is opened again, so what the second
    // one reads has to come from the file.
    SqliteDatabase db(path);
    EXPECT_EQ(db.path(), path);
    db.exec(QStringLiteral("CREATE TABLE t(v TEXT)"));
    db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), QStringLiteral("kept"));
  }
  EXPECT_TRUE(QFileInfo::exists(path));
  SqliteDatabase again(path);
  EXPECT_EQ(again.queryOne(QStringLiteral("SELECT v FROM t"))->at(0).asText(), QStringLiteral("kept"));
  // Unlike WAL mode, foreign key enforcement is not stored in the file. It has to be switched on
  // at each open, also for a database that already exists.
  EXPECT_EQ(again.queryOne(QStringLiteral("PRAGMA foreign_keys"))->at(0).asInt(), 1);
}

TEST(SqliteDatabaseOpen, AFileThatCannotBeADatabaseIsAnError) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
  {
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Content is needed here: SQLite takes an empty file for a new database, but 4096 bytes of 'x'
    // lack the header it expects. The scope closes the file, so the bytes are written out before
    // SQLite reads it.
    file.write(QByteArray(4096, 'x'));
  }
  // An ordinary file standing where the second path needs a folder.
  const QString blocker = dir.filePath(QStringLiteral("plain-file"));
  {
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  struct Case {
    QString path;
    int primaryCode;
  };
  const Case cases[] = {
      {garbage, SQLITE_NOTADB},
      {blocker + QStringLiteral("/inside/store.db"), SQLITE_CANTOPEN},  // its folder cannot be made
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    try {
      // SQLite opens a file without reading it, so the constructor has to touch the content for
      // the garbage to be noticed here and not at the first query.
      SqliteDatabase db(c.path);
      ADD_FAILURE() << "opened";
    } catch (const SqliteError &error) {
      // The primary code is compared because the extended form of SQLITE_CANTOPEN can vary with
      // the way the open failed.
      EXPECT_EQ(error.primaryCode(), c.primaryCode) << error.what();
    }
  }
}

// --- values --------------------------------------------------------------------------------------------------

TEST_F(SqliteDatabaseTest, StoredTypesAreVisibleForLiteralsInAnUntypedColumn) {
  // A column without a declared type converts nothing, so each literal keeps its own storage
  // class. In an INTEGER column both 1.0 and '1' would be stored as the integer 1 and the
  // differences checked below would vanish.
  db().exec(QStringLiteral("CREATE TABLE anything(v);"
                           "INSERT INTO anything VALUES (1), (1.0), ('1'), (x'01'), (NULL);"));
  // Ordering by rowid ties each row to the expected type at the same index.
  const auto rows = db().query(QStringLiteral("SELECT v, typeof(v) AS t FROM anything ORDER BY rowid"));
  ASSERT_EQ(rows.size(), 5);
  const SqlType expected[] = {SqlType::Integer, SqlType::Real, SqlType::Text, SqlType::Blob, SqlType::Null};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i]["t"].asText().toStdString());
    EXPECT_EQ(rows[i]["v"].type(), expected[i]);
  }
  EXPECT_EQ(rows[0]["v"], SqlValue(1));
  EXPECT_EQ(rows[1]["v"], SqlValue(1.0));
  EXPECT_EQ(rows[2]["v"], SqlValue(QStringLiteral("1")));
  EXPECT_EQ(rows[3]["v"], SqlValue(QByteArray("\x01", 1)));
  EXPECT_NE(rows[0]["v"], rows[1]["v"]);  // the integer 1 is not the real 1.0
  EXPECT_NE(rows[0]["v"], rows[2]["v"]);
}

TEST_F(SqliteDatabaseTest, EveryBindableTypeRoundTripsWithItsStorageClass) {
  db().exec(QStringLiteral("CREATE TABLE anything(v)"));
  // The emoji lies outside the basic plane: a surrogate pair in QString but one four-byte sequence
  // in UTF-8. A conversion that worked on single 16-bit units would break it.
  const QString bengali = QStringLiteral("নাপা ৫০০ মি.গ্রা. 💊");
  // The length must be given: the data begins with a zero byte, so read as a C string it would be
  // empty.
  const QByteArray binary("\x00\xff\x00z", 4);
  const qsizetype size = 7;  // `long` on this platform, not qint64
  // bound goes in and stored must come out. They differ where a C++ type has no storage class of
  // its own: true comes back as the integer 1, a null QString as empty text and an empty optional
  // as NULL.
  struct Case {
    const char *name;
    SqlValue bound;
    SqlValue stored;
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold. If the integer took a detour through
  // double it would come back as 9007199254740992.
  const Case cases[] = {
      {"qint64", SqlValue(qint64(9007199254740993LL)), SqlValue(qint64(9007199254740993LL))},
      {"int", SqlValue(-5), SqlValue(qint64(-5))},
      {"qsizetype", SqlValue(size), SqlValue(qint64(7))},
      {"double", SqlValue(0.1), SqlValue(0.1)},
      {"bool true", SqlValue(true), SqlValue(qint64(1))},
      {"bool false", SqlValue(false), SqlValue(qint64(0))},
      {"Bengali text", SqlValue(bengali), SqlValue(bengali)},
      {"const char* as UTF-8", SqlValue("ঔষধ"), SqlValue(QStringLiteral("ঔষধ"))},
      {"empty text", SqlValue(QString(QLatin1String(""))), SqlValue(QString(QLatin1String("")))},
      {"null QString is still text", SqlValue(QString()), SqlValue(QString(QLatin1String("")))},
      {"blob with zero bytes", SqlValue(binary), SqlValue(binary)},
      {"empty blob", SqlValue(QByteArray()), SqlValue(QByteArray())},
      {"nullopt", SqlValue(std::optional<QString>()), SqlValue()},
      {"optional with a value", SqlValue(std::optional<qint64>(3)), SqlValue(qint64(3))},
      {"nullptr", SqlValue(nullptr), SqlValue()},
  };
  // Both statements stay prepared for the whole loop, so each run must reset the statement and
  // replace the value bound in the round before.
  auto insert = db().prepare(QStringLiteral("INSERT INTO anything(v) VALUES (?)"));
  auto select = db().prepare(QStringLiteral("SELECT v FROM anything WHERE rowid = ?"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    insert.execute(c.bound);
    // Reading back by the id of the row just written keeps each case to its own row, although the
    // rows of earlier cases are still in the table.
    const auto row = select.queryOne(db().lastInsertId());
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->at(0).type(), c.stored.type());
    EXPECT_EQ(row->at(0), c.stored);
  }
}

TEST_F(SqliteDatabaseTest, TheDirectBindingsOfEachTypeGoThroughTheConvenienceCalls) {
  // No column has a type, so what comes back shows how each argument was bound and not how a
  // column converted it.
  db().exec(QStringLiteral("CREATE TABLE mixed(i, r, t, b, n, o)"));
  const std::optional<QString> none;
  const std::optional<QString> some = QStringLiteral("x");
  db().execute(QStringLiteral("INSERT INTO mixed VALUES (?, ?, ?, ?, ?, ?)"), 12, 2.5, QStringLiteral("t"),
               QByteArray("b"), nullptr, none);
  // coalesce keeps o unless it is NULL, so "x" gets in only if the empty optional was bound as
  // NULL before. Had it been bound as empty text, o would stay "" and the last check would fail.
  // One column thus tests both states of the optional.
  db().execute(QStringLiteral("UPDATE mixed SET o = coalesce(o, ?)"), some);
  const auto row = db().queryOne(QStringLiteral("SELECT * FROM mixed"));
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->value(QStringLiteral("i")).asInt(), 12);
  EXPECT_EQ(row->value(QStringLiteral("r")).asReal(), 2.5);
  EXPECT_EQ(row->value(QStringLiteral("t")).asText(), QStringLiteral("t"));
  EXPECT_EQ(row->value(QStringLiteral("b")).asBlob(), QByteArray("b"));
  EXPECT_TRUE(row->value(QStringLiteral("n")).isNull());
  EXPECT_EQ(row->value(QStringLiteral("o")).asOptionalText(), some);
}

TEST(SqlValueReaders, AreStrictAboutTheStorageClass) {
  // SQLite's own column functions convert on reading: the text '12' would come back as 12 and NULL
  // as 0. These readers throw instead, so a wrong column or a changed schema shows up at once.
  EXPECT_THROW(SqlValue(QStringLiteral("12")).asInt(), SqlTypeError);
  EXPECT_THROW(SqlValue(1.5).asInt(), SqlTypeError);
  EXPECT_THROW(SqlValue().asInt(), SqlTypeError);  // NULL needs the optional reader
  EXPECT_THROW(SqlValue(12).asText(), SqlTypeError);
  EXPECT_THROW(SqlValue(QStringLiteral("ab")).asBlob(), SqlTypeError);
  EXPECT_EQ(SqlValue(3).asReal(), 3.0);  // a REAL column may store a whole number as an integer
  EXPECT_TRUE(SqlValue(2).asBool());
  EXPECT_FALSE(SqlValue(0).asBool());
  EXPECT_EQ(SqlValue().asOptionalInt(), std::nullopt);
  EXPECT_EQ(SqlValue(4).asOptionalInt(), 4);
  // The optional reader adds NULL as an accepted input and nothing else; text still throws.
  EXPECT_THROW(SqlValue(QStringLiteral("4")).asOptionalInt(), SqlTypeError);
  // 2^63 is one more than the largest qint64, 9223372036854775807. It is refused when the value is
  // built, since a cast would wrap it to a negative number.
  EXPECT_THROW(SqlValue(quint64(1) << 63), std::out_of_range);
  // A pointer other than UTF-8 text must not bind as the boolean 1.
  static_assert(!std::is_constructible_v<SqlValue, const QChar *>);
  static_assert(!std::is_constructible_v<SqlValue, int *>);
  static_assert(std::is_constructible_v<SqlValue, const char *>);
}

TEST_F(SqliteDatabaseTest, RowsReadByIndexAndNameAndRefuseUnknownColumns) {
  createItems();
  db().execute(QStringLiteral("INSERT INTO item(sku, qty) VALUES (?, ?)"), QStringLiteral("NAPA-500"), 30);
  const auto row = db().queryOne(QStringLiteral("SELECT sku, qty, qty * 2 AS doubled FROM item"));
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->columnNames(), (QStringList{"sku", "qty", "doubled"}));
  EXPECT_EQ(row->at(1), row->value(QStringLiteral("qty")));
  EXPECT_EQ((*row)["doubled"].asInt(), 60);
  EXPECT_TRUE(row->hasColumn(QStringLiteral("sku")));
  // A name or index the row lacks throws and does not read as NULL, so a misspelt column cannot
  // pass for a missing value. With three columns the valid indexes are 0 to 2.
  EXPECT_THROW(row->value(QStringLiteral("price")), SqlTypeError);
  EXPECT_THROW(row->at(3), SqlTypeError);
  // No matching row gives an empty optional, which callers can tell from a row whose columns are
  // NULL.
  EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT sku FROM item WHERE qty > ?"), 100).has_value());
}

// --- errors --------------------------------------------------------------------------------------------------

TEST_F(SqliteDatabaseTest, SqliteFailuresAndMisusesThrowWithTheirCodes) {
  createItems();
  db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("A"));
  // run delays the call until the loop's try block can catch its exception. messagePart is only a
  // fragment, so the rest of the wording may change.
  struct Case {
    const char *name;
    std::function<void()> run;
    int code;
    const char *messagePart;
  };
  // Some of these would pass unnoticed if left to SQLite. A parameter without a value counts as
  // NULL, so the missing argument would store a row with no qty. Preparing a text with two
  // statements compiles just the first, so the DELETE would run and the DROP be dropped silently.
  // The wrapper therefore has to refuse both before anything is stepped.
  const Case cases[] = {
      {"syntax error", [&] { db().query(QStringLiteral("SELEC sku FROM item")); }, SQLITE_ERROR, "syntax error"},
      {"unique violation",
       [&] { db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("A")); },
       SQLITE_CONSTRAINT_UNIQUE, "item.sku"},
      {"not null violation", [&] { db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), nullptr); },
       SQLITE_CONSTRAINT_NOTNULL, "item.sku"},
      {"too few parameters", [&] { db().execute(QStringLiteral("INSERT INTO item(sku, qty) VALUES (?, ?)"), 1); },
       SQLITE_RANGE, "1 parameters given"},
      {"too many parameters",
       [&] { db().query(QStringLiteral("SELECT * FROM item WHERE sku = ?"), QStringLiteral("A"), 2); },
       SQLITE_RANGE, "no parameter 2"},
      {"named parameter", [&] { db().query(QStringLiteral("SELECT * FROM item WHERE sku = :sku")); }, SQLITE_MISUSE,
       ":sku"},
      {"numbered parameter", [&] { db().query(QStringLiteral("SELECT * FROM item WHERE sku = ?1"), 1); },
       SQLITE_MISUSE, "?1"},
      {"two statements in one prepare",
       [&] { db().execute(QStringLiteral("DELETE FROM item WHERE sku = ?; DROP TABLE item"), QStringLiteral("A")); },
       SQLITE_MISUSE, "one statement"},
      {"empty statement", [&] { db().execute(QStringLiteral("  -- nothing ")); }, SQLITE_MISUSE, "no statement"},
      {"failing statement of a script",
       [&] { db().exec(QStringLiteral("UPDATE item SET qty = 1; INSERT INTO nowhere VALUES (1); UPDATE item SET qty = 2")); },
       SQLITE_ERROR, "no such table: nowhere"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.run();
      ADD_FAILURE() << "no error";
    } catch (const SqliteError &error) {
      EXPECT_EQ(error.code(), c.code) << error.what();
      EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::fromUtf8(c.messagePart))) << error.what();
    }
  }
  // Nothing of the refused texts ran, and a script stops at its failing statement.
  EXPECT_EQ(itemCount(), 1);
  // qty is 1 because the script's first UPDATE stays: exec opens no transaction of its own, so a
  // failure does not undo the statements before it. The last UPDATE would have made it 2.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT qty FROM item"))->at(0).asInt(), 1);
}

TEST_F(SqliteDatabaseTest, AWriteAgainstAnotherConnectionsWriteLockIsBusy) {
  createItems();
  auto other = temp().openAnother();
  // BEGIN IMMEDIATE takes the write lock at once, and WAL mode allows one writer at a time for the
  // whole file.
  other->exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO item(sku) VALUES ('held');"));
  try {
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("mine"));
    FAIL() << "wrote through another connection's write lock";
  } catch (const SqliteError &error) {
    EXPECT_TRUE(error.isBusy()) << error.what();
  }
  other->exec(QStringLiteral("COMMIT"));
  // The same SQL on the same connection succeeds once the lock is gone, so the busy failure has
  // left no half-run statement behind. The two rows are 'held' and 'mine'.
  EXPECT_EQ(db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("mine")), 1);
  EXPECT_EQ(itemCount(), 2);
}

// --- commits that do not wait for the disk ------------------------------------------------------------------

TEST_F(SqliteDatabaseTest, ARelaxedScopeGivesTheConnectionItsOwnSettingBackWhateverItWas) {
  // SQLite reports the setting as a number: 0 is OFF, 1 NORMAL, 2 FULL and 3 EXTRA.
  const auto level = [&] { return db().queryOne(QStringLiteral("PRAGMA synchronous"))->at(0).asInt(); };
  createItems();
  ASSERT_EQ(level(), 2);  // a connection flushes every commit unless told otherwise
  {
    const SqliteRelaxedSync relaxed(db());
    EXPECT_EQ(level(), 1);
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("A"));
    {
      // Nesting shows that a scope restores what it found. If the inner one always went back to
      // FULL, the outer scope would lose its relaxed setting halfway through.
      const SqliteRelaxedSync inner(db());
      EXPECT_EQ(level(), 1);
    }
    EXPECT_EQ(level(), 1);  // the inner scope found NORMAL and leaves it
  }
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(itemCount(), 1);

  // A connection already set below NORMAL keeps its own setting.
  db().exec(QStringLiteral("PRAGMA synchronous = OFF"));
  {
    const SqliteRelaxedSync relaxed(db());
    EXPECT_EQ(level(), 0);
  }
  EXPECT_EQ(level(), 0);
  // Starting from EXTRA proves that the old level is remembered: a scope that put back a fixed
  // FULL would leave 2 here, not 3.
  db().exec(QStringLiteral("PRAGMA synchronous = EXTRA"));
  {
    const SqliteRelaxedSync relaxed(db());
    EXPECT_EQ(level(), 1);
  }
  EXPECT_EQ(level(), 3);

  // Inside a transaction SQLite refuses the change: the scope changes nothing and the transaction commits.
  db().transaction([&] {
    // The scope also ends inside the transaction, before COMMIT, so neither its constructor nor
    // its destructor may throw when the change is refused.
    const SqliteRelaxedSync relaxed(db());
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("B"));
  });
  EXPECT_EQ(level(), 3);
  EXPECT_EQ(itemCount(), 2);
}

// --- transactions --------------------------------------------------------------------------------------------

TEST_F(SqliteDatabaseTest, ATransactionCommitsAndReturnsTheBodysValue) {
  createItems();
  const qint64 id = db().transaction([&] {
    // Checks inside the body use EXPECT, because ASSERT returns without a value and would not
    // compile in a lambda that returns an id.
    EXPECT_TRUE(db().inTransaction());
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("A"));
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("B"));
    return db().lastInsertId();
  });
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(id, 2);
  // Committed: another connection sees both rows.
  auto other = temp().openAnother();
  EXPECT_EQ(other->queryOne(QStringLiteral("SELECT count(*) FROM item"))->at(0).asInt(), 2);
}

TEST_F(SqliteDatabaseTest, AnyExceptionRollsBackAndIsRethrownUnchanged) {
  createItems();
  try {
    db().transaction([&] {
      db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("A"));
      // BodyFailure has no base class, so a rollback that depended on catching std::exception
      // would miss it.
      throw BodyFailure{417};
    });
    FAIL() << "no exception";
  } catch (const BodyFailure &failure) {
    EXPECT_EQ(failure.marker, 417);
  }
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(itemCount(), 0);

  // An SQLite failure escaping the body undoes the statements before it too.
  EXPECT_THROW(db().transaction([&] {
    // The first insert succeeds and the second breaks UNIQUE. SQLite by itself undoes just the
    // failing statement, so a count of 0 means the whole transaction was rolled back.
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("B"));
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("B"));
  }),
               SqliteError);
  EXPECT_EQ(itemCount(), 0);
  EXPECT_FALSE(db().inTransaction());
}

TEST_F(SqliteDatabaseTest, ANestedTransactionIsRefusedAndTheOuterOneStillDecides) {
  createItems();
  // The outer body survives the refusal and commits its own work.
  db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("outer"));
    // SQLite has no nested BEGIN. The refusal has to come before the inner body runs and must
    // leave the open transaction alone: 'inner' is never inserted and 'outer' can still commit.
    EXPECT_THROW(db().transaction([&] {
      db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("inner"));
    }),
                 StateError);
    EXPECT_TRUE(db().inTransaction());
  });
  EXPECT_EQ(db().query(QStringLiteral("SELECT sku FROM item")).size(), 1);
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT sku FROM item"))->at(0).asText(), QStringLiteral("outer"));

  // Left uncaught, the refusal rolls the outer transaction back.
  EXPECT_THROW(db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("second"));
    // An empty body is refused as well: what counts is that a transaction is open, not what the
    // inner one would do.
    db().transaction([] {});
  }),
               StateError);
  EXPECT_FALSE(db().inTransaction());
  // The one row is 'outer' from the first half; 'second' went with the rollback.
  EXPECT_EQ(itemCount(), 1);

  // A BEGIN run by hand counts as an open transaction too.
  db().exec(QStringLiteral("BEGIN"));
  EXPECT_THROW(db().transaction([] {}), StateError);
  // The refused call must not have ended the transaction started by hand, as ROLLBACK fails when
  // none is open.
  db().exec(QStringLiteral("ROLLBACK"));
}

TEST_F(SqliteDatabaseTest, AFailedCommitRollsBackInsteadOfLeavingTheTransactionOpen) {
  // The deferred key is checked at COMMIT and not at the INSERT, so the body finishes normally and
  // the commit itself is what fails.
  db().exec(QStringLiteral(
      "CREATE TABLE parent(id INTEGER PRIMARY KEY);"
      "CREATE TABLE child(id INTEGER PRIMARY KEY,"
      "  parent_id INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);"));
  try {
    db().transaction([&] { db().execute(QStringLiteral("INSERT INTO child(parent_id) VALUES (?)"), 9); });
    FAIL() << "the orphan was committed";
  } catch (const SqliteError &error) {
    EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_FOREIGNKEY);
  }
  // After a commit refused for a deferred key SQLite keeps the transaction open, so the wrapper
  // has to roll back itself. Otherwise the orphan would stay pending and the next BEGIN would
  // fail.
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT count(*) FROM child"))->at(0).asInt(), 0);
  // The connection is usable for the next transaction.
  db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO parent(id) VALUES (?)"), 9);
    db().execute(QStringLiteral("INSERT INTO child(parent_id) VALUES (?)"), 9);
  });
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT count(*) FROM child"))->at(0).asInt(), 1);
}

// Outbox rows a repository stores inside its own transaction are told once that transaction has committed,
// once however many it stored; rows rolled back (by a throw or a failed commit) are never told.
TEST_F(SqliteDatabaseTest, StoredOutboxRowsAreToldOnceTheirTransactionCommits) {
  createItems();
  db().exec(QStringLiteral(
      "CREATE TABLE parent(id INTEGER PRIMARY KEY);"
      "CREATE TABLE child(id INTEGER PRIMARY KEY,"
      "  parent_id INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);"));
  int told = 0;
  // -1 cannot be a row count, so a callback that never ran is told apart from one that found an
  // empty table.
  qint64 itemsWhenTold = -1;
  // Only the address is used, as the identity of whoever registered the callback; the value means
  // nothing.
  const int writer = 0;
  // The callback runs a query on the same connection, so it has to be called when the transaction
  // is finished and the connection is free for use again.
  db().setOutboxRowsStored([&] {
    ++told;
    itemsWhenTold = itemCount();
  }, &writer);

  db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES ('a')"));
    db().noteOutboxRowStored();
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES ('b')"));
    db().noteOutboxRowStored();
    EXPECT_EQ(told, 0);
  });
  EXPECT_EQ(told, 1);
  EXPECT_EQ(itemsWhenTold, 2);  // after the commit, with both rows there

  EXPECT_THROW(db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES ('c')"));
    db().noteOutboxRowStored();
    throw StateError("refused");
  }), StateError);
  EXPECT_THROW(db().transaction([&] {
    // This body returns normally and the failure comes from COMMIT, so the note must be dropped on
    // that path too, not only when the body throws.
    db().execute(QStringLiteral("INSERT INTO child(parent_id) VALUES (?)"), 9);
    db().noteOutboxRowStored();
  }), SqliteError);
  // The next transaction stores nothing of the outbox: nothing left over from the rolled-back ones is told.
  db().transaction([&] { db().execute(QStringLiteral("INSERT INTO item(sku) VALUES ('d')")); });
  EXPECT_EQ(told, 1);

  db().noteOutboxRowStored();  // outside a transaction: at once
  EXPECT_EQ(told, 2);

  // Only the owner takes it back: another's going away leaves it.
  const int older = 0;
  db().dropOutboxRowsStored(&older);
  db().noteOutboxRowStored();
  EXPECT_EQ(told, 3);
  db().dropOutboxRowsStored(&writer);
  // With no callback registered a row may still be noted; nobody is told and the count stays at 3.
  db().noteOutboxRowStored();
  EXPECT_EQ(told, 3);

  // A wake-up that throws never undoes the rows.
  db().setOutboxRowsStored([] { throw StateError("no drain now"); }, &writer);
  db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO item(sku) VALUES ('e')"));
    db().noteOutboxRowStored();
  });
  // The four rows are a, b, d and e, as c was rolled back. The callback runs after COMMIT, so its
  // exception is swallowed: passed on, it would report a failure for work that is already stored.
  EXPECT_EQ(itemCount(), 4);
}

TEST(SqliteTransactionBody, OnlySynchronousCallablesAreAccepted) {
  auto plain = [] {};
  auto valued = [] { return 1; };
  // A coroutine can hand back its task while it is still suspended. COMMIT would then run before
  // the statements meant to be inside the transaction, so such bodies are rejected by their return
  // type.
  auto coroutine = []() -> QCoro::Task<void> { co_return; };
  auto valuedCoroutine = []() -> QCoro::Task<int> { co_return 1; };
  // The transaction calls its body with no arguments, so a callable that needs one does not
  // qualify.
  auto needsArgument = [](int) {};
  static_assert(kIsSynchronousTransactionBody<decltype(plain)>);
  static_assert(kIsSynchronousTransactionBody<decltype(valued)>);
  static_assert(!kIsSynchronousTransactionBody<decltype(coroutine)>);
  static_assert(!kIsSynchronousTransactionBody<decltype(valuedCoroutine)>);
  static_assert(!kIsSynchronousTransactionBody<decltype(needsArgument)>);
  SUCCEED();
}

// --- counter, ids and the statement cache --------------------------------------------------------------------

TEST_F(SqliteDatabaseTest, TheStatementCounterCountsRunsNotRows) {
  EXPECT_EQ(db().statementCount(), 0);  // opening does not count
  createItems();
  EXPECT_EQ(db().statementCount(), 1);
  db().resetStatementCount();

  db().transaction([&] {
    // Preparing is not a run: if it counted, the total would be 53.
    auto insert = db().prepare(QStringLiteral("INSERT INTO item(sku, qty) VALUES (?, ?)"));
    for (int i = 0; i < 50; ++i) insert.execute(QStringLiteral("SKU-%1").arg(i), i);
  });
  EXPECT_EQ(db().statementCount(), 52);  // BEGIN, 50 inserts, COMMIT

  db().resetStatementCount();
  EXPECT_EQ(db().query(QStringLiteral("SELECT * FROM item")).size(), 50);
  EXPECT_EQ(db().statementCount(), 1);  // one query, not one per row

  // The script adds three: UPDATE, DELETE and SELECT. The comment between them is no statement,
  // and the DELETE counts although it matches no row. With the query before it that makes 1 + 3 =
  // 4.
  db().exec(QStringLiteral("UPDATE item SET qty = 0; -- a comment\n DELETE FROM item WHERE qty > 0; SELECT 1;"));
  EXPECT_EQ(db().statementCount(), 4);
  db().resetStatementCount();
  EXPECT_EQ(db().statementCount(), 0);
}

TEST_F(SqliteDatabaseTest, LastInsertIdAndChangesReportTheLastWrite) {
  createItems();
  EXPECT_EQ(db().execute(QStringLiteral("INSERT INTO item(sku, qty) VALUES (?, ?), (?, ?), (?, ?)"),
                         QStringLiteral("A"), 1, QStringLiteral("B"), 2, QStringLiteral("C"), 3),
            3);
  EXPECT_EQ(db().lastInsertId(), 3);
  // The quantities are 1, 2 and 3, so the condition matches B and C.
  EXPECT_EQ(db().execute(QStringLiteral("UPDATE item SET qty = qty + 1 WHERE qty >= ?"), 2), 2);
  EXPECT_EQ(db().changes(), 2);
  // SQLite keeps the change count of the last write across a read, so it would still say 2 here.
  // execute therefore cannot simply pass that number on for a statement that writes nothing.
  EXPECT_EQ(db().execute(QStringLiteral("SELECT * FROM item")), 0);  // a read changes nothing
}

TEST_F(SqliteDatabaseTest, APreparedStatementIsReusedFromTheCache) {
  createItems();
  const QString sql = QStringLiteral("INSERT INTO item(sku) VALUES (?)");
  // Measured against a baseline, because earlier statements may already be in the cache.
  const qsizetype cachedBefore = db().cachedStatementCount();
  sqlite3_stmt *first = nullptr;
  {
    // The statement goes back to the cache when insert leaves this scope, and only then can the
    // next prepare get the same one.
    auto insert = db().prepare(sql);
    first = insert.handle();
    insert.execute(QStringLiteral("A"));
  }
  EXPECT_EQ(db().cachedStatementCount(), cachedBefore + 1);
  {
    auto insert = db().prepare(sql);
    EXPECT_EQ(insert.handle(), first);  // the same prepared statement, not a new one
    insert.execute(QStringLiteral("B"));
  }
  // The convenience call draws on the same cache, so a third run of this text adds no entry.
  db().execute(sql, QStringLiteral("C"));
  EXPECT_EQ(db().cachedStatementCount(), cachedBefore + 1);
  EXPECT_EQ(itemCount(), 3);
}

TEST_F(SqliteDatabaseTest, TheSameSqlCanRunWhileAnEarlierRunOfItIsStillStepping) {
  createItems();
  db().exec(QStringLiteral("INSERT INTO item(sku, qty) VALUES ('A', 1), ('B', 2), ('C', 3)"));
  const QString sql = QStringLiteral("SELECT sku FROM item WHERE qty >= ? ORDER BY qty");
  auto outer = db().prepare(sql);
  // Binding and stepping are separate here, so the statement can be held between rows. With 1 it
  // matches all three items, whereas the inner query with 3 matches only C.
  outer.bind(1);
  QStringList seen;
  // If the inner query were given this same statement, it would reset it and bind 3 in place of 1,
  // and the outer loop would lose its position and its remaining rows.
  while (outer.step()) {
    // The cache must not hand out the statement that is mid-iteration.
    const auto inner = db().query(sql, 3);
    ASSERT_EQ(inner.size(), 1);
    EXPECT_EQ(inner[0][0].asText(), QStringLiteral("C"));
    seen << outer.column(0).asText();
  }
  EXPECT_EQ(seen, (QStringList{"A", "B", "C"}));
}

TEST_F(SqliteDatabaseTest, ACachedStatementFollowsASchemaChange) {
  createItems();
  db().execute(QStringLiteral("INSERT INTO item(sku) VALUES (?)"), QStringLiteral("A"));
  const QString sql = QStringLiteral("SELECT * FROM item");
  // This run leaves the statement in the cache, compiled for a table without price.
  EXPECT_FALSE(db().queryOne(sql)->hasColumn(QStringLiteral("price")));
  db().exec(QStringLiteral("ALTER TABLE item ADD COLUMN price INTEGER NOT NULL DEFAULT 250"));
  // SQLite recompiles an outdated statement when it is stepped, so column names must be read after
  // that step. Names remembered from the first run would lack price. The row was there before the
  // column, so it shows the default of 250.
  const auto row = db().queryOne(sql);
  ASSERT_TRUE(row->hasColumn(QStringLiteral("price")));
  EXPECT_EQ(row->value(QStringLiteral("price")).asInt(), 250);
}

TEST(SqliteStatementLifetime, AStatementThatOutlivesItsDatabaseIsRefusedNotUsed) {
  TempDatabase temp;
  temp.db().exec(QStringLiteral("CREATE TABLE t(v)"));
  // Declared after temp, this statement lives until the end of the test. Its destructor therefore
  // runs with its own database closed and a new one open on the same file.
  auto statement = temp.db().prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
  temp.close();
  // The handle belongs to a connection that is gone, so the statement has to notice this before it
  // calls SQLite.
  EXPECT_THROW(statement.execute(1), StateError);
  // Reopening works while the old statement still exists, and the file is intact.
  EXPECT_EQ(temp.reopen().execute(QStringLiteral("INSERT INTO t VALUES (?)"), 2), 1);
}

TEST(TempDatabaseFixture, KeepsTheFileForReopenAndRemovesTheFolderAfterwards) {
  // Kept outside the scope, so the path is still known once the fixture is destroyed.
  QString folder;
  {
    TempDatabase temp;
    folder = temp.folder();
    EXPECT_TRUE(temp.file().startsWith(folder));
    temp.db().exec(QStringLiteral("CREATE TABLE t(v); INSERT INTO t VALUES (1);"));
    EXPECT_EQ(temp.reopen().queryOne(QStringLiteral("SELECT v FROM t"))->at(0).asInt(), 1);
    // Closing first shows that the destructor removes the folder even when no database is open.
    temp.close();
    EXPECT_FALSE(temp.isOpen());
    EXPECT_THROW(temp.db(), StateError);
  }
  EXPECT_FALSE(QDir(folder).exists());
}

}  // namespace tavro::sqlite_database_test
