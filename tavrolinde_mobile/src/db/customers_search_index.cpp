/*
 * Creates the trigram index over the customers' texts and the triggers that maintain it, then
 * fills it from the existing rows. All of this happens once per database file.
 */
#include "tavrolinde_mobile/src/db/customers_search_index.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

namespace customers_search_index_detail {

// The index keeps no copy of the texts, so a 'delete' row must hand FTS5 the old values for it to
// remove the right entries. The update trigger therefore removes the old texts before it adds the
// new ones.
constexpr const char *kCustomersSearchScript = R"sql(
CREATE VIRTUAL TABLE IF NOT EXISTS customers_search USING fts5(name, name_bn, phone, content='customers',
  content_rowid='rowid', tokenize='trigram');
CREATE TRIGGER IF NOT EXISTS customers_search_ai AFTER INSERT ON customers BEGIN
  INSERT INTO customers_search(rowid, name, name_bn, phone) VALUES (new.rowid, new.name, new.name_bn, new.phone);
END;
CREATE TRIGGER IF NOT EXISTS customers_search_ad AFTER DELETE ON customers BEGIN
  INSERT INTO customers_search(customers_search, rowid, name, name_bn, phone)
    VALUES ('delete', old.rowid, old.name, old.name_bn, old.phone);
END;
CREATE TRIGGER IF NOT EXISTS customers_search_au AFTER UPDATE OF name, name_bn, phone ON customers BEGIN
  INSERT INTO customers_search(customers_search, rowid, name, name_bn, phone)
    VALUES ('delete', old.rowid, old.name, old.name_bn, old.phone);
  INSERT INTO customers_search(rowid, name, name_bn, phone) VALUES (new.rowid, new.name, new.name_bn, new.phone);
END;
)sql";

}  // namespace customers_search_index_detail

void applyCustomersSearchIndex(SqliteDatabase &db) {
  const bool indexed =
      db.queryOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'customers_search'")).has_value();
  if (indexed) return;
  // The table's existence is the sign that the work is done, so creation and filling share a
  // transaction: an unfilled table left behind would be skipped on the next open. The rebuild is
  // needed because triggers see only later writes.
  db.transaction([&] {
    db.exec(QString::fromUtf8(customers_search_index_detail::kCustomersSearchScript));
    db.exec(QStringLiteral("INSERT INTO customers_search(customers_search) VALUES ('rebuild')"));
  });
}

}  // namespace tavro
