#include "tavrolinde_mobile/src/db/schema/schema_modules.h"

namespace tavro {

namespace cash_drops_schema_detail {

// Cash taken out of the drawer. A mistaken drop is reversed, never deleted or edited; dropped_at is epoch
// seconds.
constexpr const char *kCashDropsScript = R"sql(
CREATE TABLE IF NOT EXISTS cash_drops (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  shift_id TEXT NOT NULL,
  branch_id TEXT,
  amount_minor INTEGER NOT NULL,
  destination TEXT NOT NULL,
  reference TEXT,
  note TEXT,
  dropped_at INTEGER NOT NULL,
  created_by TEXT,
  reversed_at TEXT,
  reversed_by TEXT,
  reversal_reason TEXT,
  approved_at TEXT,
  approved_by TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_cash_drops_workspace_shift ON cash_drops(workspace_id, shift_id, dropped_at);
)sql";

}  // namespace cash_drops_schema_detail

SchemaModule cashDropsSchemaModule() {
  return SchemaModule{QStringLiteral("cash_drops"), QString::fromUtf8(cash_drops_schema_detail::kCashDropsScript), {}};
}

}  // namespace tavro
