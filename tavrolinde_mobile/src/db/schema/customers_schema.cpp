#include "tavrolinde_mobile/src/db/schema/schema_modules.h"

namespace tavro {

namespace customers_schema_detail {

// A read cache of the server's customers, replaced row by row on each online fetch. created_at and
// updated_at copy the server's epoch seconds; cached_at is the device's own stamp.
constexpr const char *kCustomersScript = R"sql(
CREATE TABLE IF NOT EXISTS customers (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  phone TEXT NOT NULL,
  name TEXT,
  name_bn TEXT,
  address TEXT,
  on_account_balance_minor INTEGER NOT NULL DEFAULT 0,
  on_account_limit_minor INTEGER NOT NULL DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'active',
  created_at INTEGER NOT NULL DEFAULT 0,
  updated_at INTEGER NOT NULL DEFAULT 0,
  cached_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_customers_workspace_updated ON customers(workspace_id, updated_at DESC);
)sql";

}  // namespace customers_schema_detail

SchemaModule customersSchemaModule() {
  return SchemaModule{QStringLiteral("customers"), QString::fromUtf8(customers_schema_detail::kCustomersScript), {}};
}

}  // namespace tavro
