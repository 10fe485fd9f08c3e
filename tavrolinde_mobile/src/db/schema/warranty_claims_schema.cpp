#include "tavrolinde_mobile/src/db/schema/schema_modules.h"

namespace tavro {

namespace warranty_claims_schema_detail {

// A read mirror of the server's warranty and repair claims and their status timelines, upserted by id. A
// claim opened offline is inserted at once and later replaced by the server's row of the same id.
constexpr const char *kWarrantyClaimsScript = R"sql(
CREATE TABLE IF NOT EXISTS warranty_claims (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  claim_no TEXT,
  status TEXT NOT NULL DEFAULT 'requested',
  resolution_type TEXT,
  product_unit_id TEXT,
  sale_id TEXT,
  sale_item_id TEXT,
  customer_id TEXT,
  customer_name TEXT,
  serial_no TEXT,
  imei TEXT,
  intake_channel TEXT NOT NULL DEFAULT 'walk_in',
  warrantor TEXT NOT NULL DEFAULT 'manufacturer',
  service_branch_id TEXT,
  problem_description TEXT,
  diagnosis TEXT,
  void_reason TEXT,
  estimate_minor INTEGER,
  refund_minor INTEGER,
  est_ready_from TEXT,
  est_ready_to TEXT,
  box_present INTEGER NOT NULL DEFAULT 0,
  requires_box INTEGER NOT NULL DEFAULT 0,
  created_by TEXT,
  approved_by_user_id TEXT,
  opened_at TEXT,
  closed_at TEXT,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_warranty_claims_workspace_status_opened
  ON warranty_claims(workspace_id, status, opened_at DESC);
CREATE INDEX IF NOT EXISTS idx_warranty_claims_workspace_serial ON warranty_claims(workspace_id, serial_no);
CREATE INDEX IF NOT EXISTS idx_warranty_claims_workspace_imei ON warranty_claims(workspace_id, imei);

CREATE TABLE IF NOT EXISTS warranty_claim_events (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  claim_id TEXT NOT NULL,
  from_status TEXT,
  to_status TEXT NOT NULL,
  note TEXT,
  actor_user_id TEXT,
  actor_role TEXT,
  at TEXT,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_warranty_claim_events_workspace_claim_at
  ON warranty_claim_events(workspace_id, claim_id, at);
)sql";

}  // namespace warranty_claims_schema_detail

SchemaModule warrantyClaimsSchemaModule() {
  return SchemaModule{QStringLiteral("warranty_claims"),
                      QString::fromUtf8(warranty_claims_schema_detail::kWarrantyClaimsScript), {}};
}

}  // namespace tavro
