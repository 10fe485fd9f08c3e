#include "tavrolinde_mobile/src/db/soft_reference_rebuild.h"

#include "tavrolinde_mobile/src/db/schema/table_definitions.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QStringList>

#include <sqlite3.h>

namespace tavro {

namespace soft_reference_detail {

constexpr const char *kLedgerTables[] = {"stock_movements", "stock_take_items", "stock_transfer_items"};

bool referencesBatches(SqliteDatabase &db, const QString &table) {
  return db
      .queryOne(QStringLiteral("SELECT 1 FROM pragma_foreign_key_list(?) WHERE lower(\"table\") = 'batches'"), table)
      .has_value();
}

QStringList columnNamesInOrder(SqliteDatabase &db, const QString &table) {
  QStringList names;
  for (const SqlRow &row : db.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), table)) {
    names.append(row.at(0).asText());
  }
  return names;
}

QString quotedIdentifier(const QString &name) {
  QString escaped = name;
  escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void rebuildTable(SqliteDatabase &db, const QString &table) {
  const QString copy = table + QStringLiteral("_v2");

  // The indexes go with the old table; their texts are kept to make them again on the new one.
  QStringList indexes;
  for (const SqlRow &row :
       db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL "
                               "ORDER BY name"),
                table)) {
    indexes.append(row.at(0).asText());
  }
  const QStringList oldColumns = columnNamesInOrder(db, table);

  // The definition new files get; after the rename SQLite keeps exactly the text a new file holds.
  const QString definition = tableColumnsDefinition(table);
  db.exec(QStringLiteral("CREATE TABLE %1 %2").arg(copy, definition));

  QStringList shared;
  for (const QString &column : columnNamesInOrder(db, copy)) {
    if (oldColumns.contains(column)) shared.append(quotedIdentifier(column));
  }
  const QString columns = shared.join(QStringLiteral(", "));
  db.exec(QStringLiteral("INSERT INTO %1(%2) SELECT %2 FROM %3").arg(copy, columns, table));

  // An AUTOINCREMENT table never hands out an id again, even one whose row was deleted: carry its counter
  // over, which may be ahead of the highest id copied. The counter's row follows the table's rename.
  if (definition.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive)) {
    const auto oldSequence = db.queryOne(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), table);
    if (oldSequence) {
      db.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), copy);
      db.execute(QStringLiteral("INSERT INTO sqlite_sequence(name, seq) SELECT ?, MAX(?, COALESCE(MAX(id), 0)) FROM %1")
                     .arg(copy),
                 copy, oldSequence->at(0));
    }
  }

  db.exec(QStringLiteral("DROP TABLE %1").arg(table));
  db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(copy, table));
  for (const QString &index : indexes) db.exec(index);
}

}  // namespace soft_reference_detail

void rebuildStockLedgerSoftReferences(SqliteDatabase &db) {
  using namespace soft_reference_detail;
  QStringList pending;
  for (const char *name : kLedgerTables) {
    const QString table = QString::fromUtf8(name);
    if (referencesBatches(db, table)) pending.append(table);
  }
  if (pending.isEmpty()) return;

  db.transaction([&] {
    for (const QString &table : pending) {
      rebuildTable(db, table);
      if (referencesBatches(db, table)) {
        throw SqliteError(SQLITE_ERROR,
                          QStringLiteral("%1 still references batches after its rebuild").arg(table));
      }
    }
  });
}

}  // namespace tavro
