#include "tavrolinde_mobile/src/db/schema/table_definitions.h"

#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

namespace table_definitions_detail {

// The crash-recovery cart, one per workspace (id 1).
constexpr const char *kDraftsColumns = R"sql((
  workspace_id TEXT NOT NULL,
  id INTEGER NOT NULL,
  lines_json TEXT NOT NULL,
  payments_json TEXT,
  customer_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
))sql";

// The stock ledger tables name batches without a foreign key: the catalog mirror that holds the batches is
// cleared when another workspace's catalog arrives, and ledger rows of the previous workspace must not make
// that clearing fail. A movement reaches the server with the outbox row named by `outbox_local_id` (a
// receipt's finalize, a transfer's step), or, when that is NULL, with its own "stock_movements" row.
constexpr const char *kStockMovementsColumns = R"sql((
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL DEFAULT '__unknown__',
  local_id TEXT NOT NULL UNIQUE,
  batch_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  delta INTEGER NOT NULL,
  reason TEXT NOT NULL,
  sale_local_id TEXT,
  created_at TEXT NOT NULL,
  outbox_local_id TEXT
))sql";

constexpr const char *kStockTakeItemsColumns = R"sql((
  workspace_id TEXT NOT NULL,
  stock_take_local_id TEXT NOT NULL,
  batch_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  system_qty INTEGER NOT NULL,
  counted_qty INTEGER,
  variance INTEGER,
  notes TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, stock_take_local_id, batch_id)
))sql";

constexpr const char *kStockTransferItemsColumns = R"sql((
  workspace_id TEXT NOT NULL,
  transfer_local_id TEXT NOT NULL,
  batch_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  qty INTEGER NOT NULL,
  notes TEXT,
  created_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, transfer_local_id, batch_id)
))sql";

}  // namespace table_definitions_detail

QString tableColumnsDefinition(const QString &table) {
  using namespace table_definitions_detail;
  if (table == QLatin1String("drafts")) return QString::fromUtf8(kDraftsColumns);
  if (table == QLatin1String("stock_movements")) return QString::fromUtf8(kStockMovementsColumns);
  if (table == QLatin1String("stock_take_items")) return QString::fromUtf8(kStockTakeItemsColumns);
  if (table == QLatin1String("stock_transfer_items")) return QString::fromUtf8(kStockTransferItemsColumns);
  return {};
}

bool rebuildDraftsForWorkspaceScope(SqliteDatabase &db) {
  const QSet<QString> columns = tableColumnNames(db, QStringLiteral("drafts"));
  if (columns.isEmpty() || columns.contains(QStringLiteral("workspace_id"))) return false;
  const QString create = QStringLiteral("CREATE TABLE drafts_v2 ") + tableColumnsDefinition(QStringLiteral("drafts"));
  db.transaction([&] {
    db.exec(create);
    db.execute(QStringLiteral("INSERT INTO drafts_v2 (workspace_id, id, lines_json, customer_id, created_at, updated_at) "
                              "SELECT '__unknown__', id, lines_json, customer_id, created_at, updated_at FROM drafts"));
    db.exec(QStringLiteral("DROP TABLE drafts"));
    db.exec(QStringLiteral("ALTER TABLE drafts_v2 RENAME TO drafts"));
  });
  return true;
}

}  // namespace tavro
