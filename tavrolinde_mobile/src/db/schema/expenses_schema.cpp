#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace expenses_schema_detail {

// The operating-cost ledger (ids made on the device are the server's ids; rows are soft-deleted) and the
// read-only cache of the custom categories. spent_at is epoch seconds of the day the cost was incurred.
constexpr const char *kExpensesScript = R"sql(
CREATE TABLE IF NOT EXISTS expenses (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  category TEXT NOT NULL,
  category_name TEXT,
  amount_minor INTEGER NOT NULL,
  description TEXT,
  spent_at INTEGER NOT NULL,
  branch_id TEXT,
  created_by TEXT,
  paid_from_method TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  deleted_at TEXT,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_expenses_workspace_spent ON expenses(workspace_id, spent_at);

CREATE TABLE IF NOT EXISTS expense_categories (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  name TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_expense_categories_workspace ON expense_categories(workspace_id, sort_order);
)sql";

constexpr std::array<ColumnAddition, 2> kExpensesColumnAdditions{{
    {"category_name", "TEXT"},
    {"paid_from_method", "TEXT"},
}};

void migrateExpenses(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("expenses"), kExpensesColumnAdditions);
}

}  // namespace expenses_schema_detail

SchemaModule expensesSchemaModule() {
  return SchemaModule{QStringLiteral("expenses"), QString::fromUtf8(expenses_schema_detail::kExpensesScript),
                      expenses_schema_detail::migrateExpenses};
}

}  // namespace tavro
