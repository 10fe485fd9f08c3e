// Column probes of the schema modules. A table created by an older release lacks columns that later
// releases declare; a probe reads the table's columns and adds each listed one that is missing, in list
// order, with its listed definition. A table that does not exist gets nothing.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <span>

namespace tavro {

class SqliteDatabase;

struct ColumnAddition {
  const char *name;        // the column
  const char *definition;  // its type, constraint and default, as ALTER TABLE ... ADD COLUMN takes them
  // Ignore SQLite's "duplicate column" error for this column: another writer may have added it between the
  // probe and the ALTER.
  bool toleratesDuplicate = false;
};

// The names of the columns of `table` (PRAGMA table_info); empty when the table does not exist.
QSet<QString> tableColumnNames(SqliteDatabase &db, const QString &table);

// Whether `table` has the column `column`; false when the table does not exist.
bool tableHasColumn(SqliteDatabase &db, const QString &table, const QString &column);

// Adds every column of `additions` that `table` lacks, in order, and returns the names it added. Adds
// nothing when the table does not exist.
QStringList addMissingColumns(SqliteDatabase &db, const QString &table, std::span<const ColumnAddition> additions);

}  // namespace tavro
