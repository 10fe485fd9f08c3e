/*
 * Compares a table's present columns with a wanted list and alters the table for each gap. The
 * columns are read once before the loop, and the result names just the columns this call added.
 */
#include "tavrolinde_mobile/src/db/schema/column_probe.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

QSet<QString> tableColumnNames(SqliteDatabase &db, const QString &table) {
  QSet<QString> names;
  for (const SqlRow &row : db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), table)) {
    names.insert(row.at(0).asText());
  }
  return names;
}

bool tableHasColumn(SqliteDatabase &db, const QString &table, const QString &column) {
  return tableColumnNames(db, table).contains(column);
}

QStringList addMissingColumns(SqliteDatabase &db, const QString &table, std::span<const ColumnAddition> additions) {
  QStringList added;
  const QSet<QString> present = tableColumnNames(db, table);
  // A table has at least one column, so an empty set means it does not exist and ALTER would fail.
  if (present.isEmpty()) return added;
  for (const ColumnAddition &addition : additions) {
    const QString name = QString::fromUtf8(addition.name);
    if (present.contains(name)) continue;
    // Table and column names come from the modules' own constant lists, never from data.
    const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(table, name, QString::fromUtf8(addition.definition));
    try {
      db.exec(sql);
    } catch (const SqliteError &error) {
      if (!addition.toleratesDuplicate || !error.message().toLower().contains(QStringLiteral("duplicate column"))) {
        throw;
      }
      // Skips the append below: a caller that backfills on a returned name does not do so for a
      // column another writer added.
      continue;
    }
    added.append(name);
  }
  return added;
}

}  // namespace tavro
