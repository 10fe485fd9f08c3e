#include "tavrolinde_mobile/src/db/products_fts.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tavro {

namespace products_fts_detail {

// No tokenizer option: SQLite's default applies. NULLs of the last three columns are indexed as empty text
// (the triggers coalesce them; FTS5 reads a NULL the same way when it rebuilds from the table). The one- and
// two-character prefix indexes answer a short last word ("napa 1") from one list instead of merging every
// word that begins so.
constexpr const char *kCreateTable =
    "CREATE VIRTUAL TABLE IF NOT EXISTS products_fts USING fts5("
    "name, generic_name, manufacturer, storage_location, content='products', content_rowid='rowid', prefix='1 2')";

// Each trigger stands aside while a writer of many rows keeps the index itself (writeProductsInBulk): the
// index is then kept by one statement per chunk, which FTS5 takes in one go, where a row's trigger makes it
// write out what it holds every time.
constexpr const char *kCreateInsertTrigger = R"sql(
CREATE TRIGGER products_fts_ai AFTER INSERT ON products
WHEN NOT EXISTS (SELECT 1 FROM sync_meta WHERE key = 'products_fts_written_in_bulk') BEGIN
  INSERT INTO products_fts(rowid, name, generic_name, manufacturer, storage_location)
  VALUES (new.rowid, new.name, COALESCE(new.generic_name, ''), COALESCE(new.manufacturer, ''),
          COALESCE(new.storage_location, ''));
END)sql";

constexpr const char *kCreateDeleteTrigger = R"sql(
CREATE TRIGGER products_fts_ad AFTER DELETE ON products
WHEN NOT EXISTS (SELECT 1 FROM sync_meta WHERE key = 'products_fts_written_in_bulk') BEGIN
  INSERT INTO products_fts(products_fts, rowid, name, generic_name, manufacturer, storage_location)
  VALUES ('delete', old.rowid, old.name, COALESCE(old.generic_name, ''), COALESCE(old.manufacturer, ''),
          COALESCE(old.storage_location, ''));
END)sql";

constexpr const char *kCreateUpdateTrigger = R"sql(
CREATE TRIGGER products_fts_au AFTER UPDATE ON products
WHEN NOT EXISTS (SELECT 1 FROM sync_meta WHERE key = 'products_fts_written_in_bulk') BEGIN
  INSERT INTO products_fts(products_fts, rowid, name, generic_name, manufacturer, storage_location)
  VALUES ('delete', old.rowid, old.name, COALESCE(old.generic_name, ''), COALESCE(old.manufacturer, ''),
          COALESCE(old.storage_location, ''));
  INSERT INTO products_fts(rowid, name, generic_name, manufacturer, storage_location)
  VALUES (new.rowid, new.name, COALESCE(new.generic_name, ''), COALESCE(new.manufacturer, ''),
          COALESCE(new.storage_location, ''));
END)sql";

constexpr std::array<const char *, 3> kTriggerNames{"products_fts_ai", "products_fts_ad", "products_fts_au"};

constexpr const char *kFillSelect =
    "INSERT INTO products_fts(rowid, name, generic_name, manufacturer, storage_location) "
    "SELECT rowid, name, COALESCE(generic_name, ''), COALESCE(manufacturer, ''), COALESCE(storage_location, '') "
    "FROM products";

bool tableExists(SqliteDatabase &db, const char *name) {
  return db.queryOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), name).has_value();
}

qint64 countOf(SqliteDatabase &db, const QString &sql) {
  const auto row = db.queryOne(sql);
  if (!row || row->at(0).isNull()) return 0;
  return row->at(0).asInt();
}

// A trigger is current when its stored SQL indexes the shelf location and stands aside for a writer of many
// rows; a missing one is not.
bool triggerIsCurrent(SqliteDatabase &db, const char *name) {
  const auto row = db.queryOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='trigger' AND name=?"), name);
  if (!row) return false;
  const SqlValue &sql = row->at(0);
  return sql.type() == SqlType::Text && sql.asText().contains(QStringLiteral("storage_location")) &&
         sql.asText().contains(QString::fromUtf8(kProductsFtsBulkKey));
}

void dropTriggers(SqliteDatabase &db) {
  for (const char *name : kTriggerNames) {
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QString::fromUtf8(name)));
  }
}

void createTriggers(SqliteDatabase &db) {
  db.exec(QString::fromUtf8(kCreateInsertTrigger));
  db.exec(QString::fromUtf8(kCreateDeleteTrigger));
  db.exec(QString::fromUtf8(kCreateUpdateTrigger));
}

// The number of documents the index itself holds. A plain COUNT(*) on an external-content table counts the
// rows of the content table instead, so it would never tell an empty index from a full one.
qint64 indexedDocumentCount(SqliteDatabase &db) {
  return countOf(db, QStringLiteral("SELECT COUNT(*) AS n FROM products_fts_docsize"));
}

}  // namespace products_fts_detail

void applyProductsFtsMigration(SqliteDatabase &db) {
  using namespace products_fts_detail;
  bool stale = false;
  if (tableExists(db, "products_fts")) {
    // An index from before the shelf-location column, or without the short prefix indexes, is built again;
    // its stored statement tells both.
    const auto created = db.queryOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='products_fts'"));
    const QString sql = created && created->at(0).type() == SqlType::Text ? created->at(0).asText() : QString();
    stale = !sql.contains(QStringLiteral("storage_location")) || !sql.contains(QStringLiteral("prefix='1 2'"));
  }
  if (stale) {
    dropTriggers(db);
    db.exec(QStringLiteral("DROP TABLE IF EXISTS products_fts"));
  }
  db.exec(QString::fromUtf8(kCreateTable));

  bool recreate = stale;
  for (const char *name : kTriggerNames) {
    if (!recreate && !triggerIsCurrent(db, name)) recreate = true;
  }
  if (recreate) {
    dropTriggers(db);
    createTriggers(db);
  }

  if (indexedDocumentCount(db) == 0 && countOf(db, QStringLiteral("SELECT COUNT(*) AS n FROM products")) > 0) {
    db.exec(QString::fromUtf8(kFillSelect));
  }

  if (productsFtsTriggersDisarmed(db)) recreateProductsFtsTriggersAndRebuild(db);
}

void dropProductsFtsTriggers(SqliteDatabase &db) {
  using namespace products_fts_detail;
  if (tableExists(db, "sync_meta")) {
    db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"), kProductsFtsDisarmedKey,
               "1");
  }
  dropTriggers(db);
}

void recreateProductsFtsTriggersAndRebuild(SqliteDatabase &db) {
  using namespace products_fts_detail;
  dropProductsFtsTriggers(db);
  createTriggers(db);
  db.exec(QStringLiteral("INSERT INTO products_fts(products_fts) VALUES('rebuild')"));
  if (tableExists(db, "sync_meta")) {
    db.execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), kProductsFtsDisarmedKey);
  }
}

namespace products_fts_detail {

// What the schema holds of the index: whether `sync_meta` exists, and whether the index table and its three
// current triggers do. Read once per schema version of a connection: the pull asks before every chunk, and
// each look reads the whole schema table. Any change to tables or triggers moves the version on, and a
// connection (or file) other than the last one asked about is read afresh.
struct IndexSchema {
  bool syncMeta = false;
  bool indexCurrent = false;
};

IndexSchema indexSchemaOf(SqliteDatabase &db) {
  struct Seen {
    const void *handle = nullptr;
    QString path;
    qint64 version = -1;
    IndexSchema schema;
  };
  thread_local Seen seen;  // a connection is used on the thread that opened it
  const std::optional<SqlRow> row = db.queryOne(QStringLiteral("PRAGMA schema_version"));
  const qint64 version = row && row->size() > 0 && row->at(0).type() == SqlType::Integer ? row->at(0).asInt() : -1;
  if (version >= 0 && seen.handle == db.handle() && seen.version == version && seen.path == db.path()) {
    return seen.schema;
  }
  IndexSchema schema;
  schema.syncMeta = tableExists(db, "sync_meta");
  schema.indexCurrent = tableExists(db, "products_fts") &&
                        std::all_of(kTriggerNames.begin(), kTriggerNames.end(),
                                    [&](const char *name) { return triggerIsCurrent(db, name); });
  if (version >= 0) seen = Seen{db.handle(), db.path(), version, schema};
  return schema;
}

}  // namespace products_fts_detail

bool productsFtsTriggersDisarmed(SqliteDatabase &db) {
  using namespace products_fts_detail;
  if (!indexSchemaOf(db).syncMeta) return false;
  // The key's presence is the flag, whatever its value.
  return db.queryOne(QStringLiteral("SELECT 1 FROM sync_meta WHERE key = ?"), kProductsFtsDisarmedKey).has_value();
}

bool productsFtsKeptCurrent(SqliteDatabase &db) {
  return products_fts_detail::indexSchemaOf(db).indexCurrent && !productsFtsTriggersDisarmed(db);
}

namespace products_fts_detail {

// The entries of the listed products, as the triggers wrote them: taken out ("delete") or put in.
constexpr const char *kUnindexSelect =
    "INSERT INTO products_fts(products_fts, rowid, name, generic_name, manufacturer, storage_location) "
    "SELECT 'delete', rowid, name, COALESCE(generic_name, ''), COALESCE(manufacturer, ''), "
    "COALESCE(storage_location, '') FROM products";

void runForIds(SqliteDatabase &db, const char *statementText, const QStringList &productIds) {
  if (productIds.isEmpty()) return;
  QString marks;
  marks.reserve(productIds.size() * 2);
  for (qsizetype i = 0; i < productIds.size(); ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
  SqliteStatement statement =
      db.prepare(QString::fromUtf8(statementText) + QStringLiteral(" WHERE id IN (%1)").arg(marks));
  for (qsizetype i = 0; i < productIds.size(); ++i) statement.bindValue(int(i) + 1, SqlValue(productIds.at(i)));
  while (statement.step()) {
  }
}

}  // namespace products_fts_detail

void beginProductsFtsBulkWrite(SqliteDatabase &db, const QStringList &productIds) {
  using namespace products_fts_detail;
  db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, '1')"), kProductsFtsBulkKey);
  runForIds(db, kUnindexSelect, productIds);
}

void endProductsFtsBulkWrite(SqliteDatabase &db, const QStringList &productIds) {
  using namespace products_fts_detail;
  runForIds(db, kFillSelect, productIds);
  db.execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), kProductsFtsBulkKey);
}

void indexProductsIntoFtsIfDisarmed(SqliteDatabase &db, const QStringList &productIds) {
  if (productIds.isEmpty() || !productsFtsTriggersDisarmed(db)) return;
  QStringList placeholders;
  placeholders.reserve(productIds.size());
  for (qsizetype i = 0; i < productIds.size(); ++i) placeholders.append(QStringLiteral("?"));
  SqliteStatement statement = db.prepare(QString::fromUtf8(products_fts_detail::kFillSelect) +
                                         QStringLiteral(" WHERE id IN (%1)").arg(placeholders.join(QLatin1Char(','))));
  for (qsizetype i = 0; i < productIds.size(); ++i) statement.bindValue(int(i) + 1, SqlValue(productIds.at(i)));
  while (statement.step()) {
  }
}

}  // namespace tavro
