// What the database-opening tests share: the schema dump that is checked in, a shape signature that two files
// reached by different roads (a new file, a migrated one) can be compared by, and the old-file fixtures.
#pragma once

#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tavro::app_database_test {

// tests/ of the source tree, from the __FILE__ of a test source in tests/tavrolinde_mobile/db/ (a unity build
// includes sources by their absolute path; a header's own __FILE__ may be relative to the build folder).
inline QString testsFolderFrom(const char *testSource) {
  return QDir::cleanPath(QFileInfo(QString::fromUtf8(testSource)).absoluteDir().absoluteFilePath(QStringLiteral("../..")));
}

inline QString expectedSchemaPath(const QString &testsFolder) {
  return QDir(testsFolder).absoluteFilePath(QStringLiteral("tavrolinde_mobile/db/expected_schema.sql"));
}

inline QString fixturePath(const QString &testsFolder, const QString &name) {
  return QDir(testsFolder).absoluteFilePath(QStringLiteral("support/sql/") + name);
}

inline QString readTextFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return QString::fromUtf8(file.readAll());
}

// Builds an old file: runs the fixture script on a new file at `path` and closes it again.
inline void writeFixtureFile(const QString &path, const QString &fixtureScriptPath) {
  SqliteDatabase db(path);
  db.exec(readTextFile(fixtureScriptPath));
}

// Every object of sqlite_master ordered by type and name, as SQLite keeps it: a comment line naming it, then
// its SQL and ";" (objects SQLite makes for keys carry no SQL: the comment alone).
inline QString schemaDump(SqliteDatabase &db) {
  QString dump = QStringLiteral(
      "-- The schema of a new device database, as sqlite_master holds it (ordered by type and name).\n"
      "-- Regenerate: TAVRO_WRITE_EXPECTED_SCHEMA=1 tavrolinde_tests_app --gtest_filter=AppDatabaseOpen.*\n");
  for (const SqlRow &row : db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                   "ORDER BY type, name"))) {
    dump += QStringLiteral("\n-- %1 %2 on %3\n")
                .arg(row.at(0).asText(), row.at(1).asText(), row.at(2).asText());
    if (!row.at(3).isNull()) dump += row.at(3).asText() + QStringLiteral(";\n");
  }
  return dump;
}

// White space runs become one space, and none is kept just inside parentheses.
inline QString collapsedWhiteSpace(QString text) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  text = text.replace(space, QStringLiteral(" ")).trimmed();
  return text.replace(QStringLiteral("( "), QStringLiteral("(")).replace(QStringLiteral(" )"), QStringLiteral(")"));
}

// The shape of a file, blind to what two roads to the same schema may leave different: column order (an old
// table gets its late columns at the end), white space and the quoting of a renamed table's name. Tables:
// columns sorted by name with type, NOT NULL, default and key position, foreign keys, AUTOINCREMENT; indexes:
// table, uniqueness, key columns with their order, partial condition; triggers and virtual tables: their SQL.
inline QStringList schemaShape(SqliteDatabase &db) {
  QStringList shape;
  for (const SqlRow &object : db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                      "ORDER BY type, name"))) {
    const QString type = object.at(0).asText();
    const QString name = object.at(1).asText();
    const QString sql = object.at(3).isNull() ? QString() : object.at(3).asText();
    if (type == QStringLiteral("table") && !sql.startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
      shape.append(QStringLiteral("table %1%2").arg(
          name, sql.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive) ? QStringLiteral(" autoincrement")
                                                                                   : QString()));
      for (const SqlRow &column : db.query(QStringLiteral("SELECT name, upper(type), \"notnull\", dflt_value, pk "
                                                          "FROM pragma_table_info(?) ORDER BY name"),
                                           name)) {
        shape.append(QStringLiteral("  column %1 %2%3%4%5")
                         .arg(column.at(0).asText(), column.at(1).asText(),
                              column.at(2).asInt() ? QStringLiteral(" NOT NULL") : QString(),
                              column.at(3).isNull() ? QString() : QStringLiteral(" DEFAULT ") + column.at(3).asText(),
                              column.at(4).asInt() ? QStringLiteral(" key#%1").arg(column.at(4).asInt()) : QString()));
      }
      for (const SqlRow &key : db.query(QStringLiteral("SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?) "
                                                       "ORDER BY \"from\""),
                                        name)) {
        shape.append(QStringLiteral("  references %1 -> %2(%3)")
                         .arg(key.at(0).asText(), key.at(1).asText(),
                              key.at(2).isNull() ? QString() : key.at(2).asText()));
      }
    } else if (type == QStringLiteral("index")) {
      QStringList columns;
      for (const SqlRow &column : db.query(QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) "
                                                          "WHERE key = 1 ORDER BY seqno"),
                                           name)) {
        // An expression (a lot number folded to upper case) has no column name.
        columns.append((column.at(0).isNull() ? QStringLiteral("(expression)") : column.at(0).asText()) +
                       (column.at(1).asInt() ? QStringLiteral(" DESC") : QString()));
      }
      const auto unique = db.queryOne(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                                      object.at(2).asText(), name);
      const qsizetype where = sql.indexOf(QStringLiteral(" WHERE "), 0, Qt::CaseInsensitive);
      shape.append(QStringLiteral("index %1 on %2 (%3)%4%5")
                       .arg(name, object.at(2).asText(), columns.join(QStringLiteral(", ")),
                            unique && unique->at(0).asInt() ? QStringLiteral(" unique") : QString(),
                            where < 0 ? QString() : QStringLiteral(" where ") + collapsedWhiteSpace(sql.mid(where + 7))));
    } else {
      QString text = collapsedWhiteSpace(sql);
      text.replace(QStringLiteral("\""), QString());
      shape.append(QStringLiteral("%1 %2: %3").arg(type, name, text));
    }
  }
  return shape;
}

inline qint64 countRows(SqliteDatabase &db, const QString &sql) { return db.queryOne(sql)->at(0).asInt(); }

}  // namespace tavro::app_database_test
