/*
 * Supplies the vehicle module as one constant script without a migration step. The mirrored tables
 * are keyed by workspace and id, so two workspaces can hold the same id, while the upload queue
 * numbers its own rows in rising order and never reuses a number. Every index starts with
 * workspace_id, so a query that leaves the workspace out gains little from them. Where a status or
 * outcome is followed by a time column, one filtered list can be read already sorted. Because
 * references are soft, deleting a unit leaves its bookings, documents and photos in place until
 * they are deleted themselves.
 */
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"

namespace tavro {

namespace vehicle_schema_detail {

// The dealer's vehicle units, bookings, leads, test drives, paperwork and photos, mirrored from the server
// and holding the optimistic rows of offline writes; plus the photos queued for upload. References between
// these tables and to products are soft (no foreign keys): a mirror may lag a row written offline. Money
// columns end in _paisa.
constexpr const char *kVehicleScript = R"sql(
CREATE TABLE IF NOT EXISTS vehicle_units (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  product_id TEXT,
  branch_id TEXT,
  vehicle_class TEXT NOT NULL DEFAULT 'car',
  vin_chassis TEXT,
  engine_no TEXT,
  reg_status TEXT NOT NULL DEFAULT 'brand_new',
  registration_no TEXT,
  year_mfg INTEGER,
  year_reg INTEGER,
  mileage_km INTEGER NOT NULL DEFAULT 0,
  color TEXT,
  condition_grade TEXT NOT NULL DEFAULT 'new',
  ownership_serial INTEGER,
  fuel_conversion TEXT NOT NULL DEFAULT 'none',
  auction_grade TEXT,
  accident_declaration TEXT NOT NULL DEFAULT 'none',
  accident_note TEXT,
  price_paisa INTEGER NOT NULL DEFAULT 0,
  negotiable INTEGER NOT NULL DEFAULT 1,
  floor_price_paisa INTEGER,
  acquisition_cost_paisa INTEGER,
  status TEXT NOT NULL DEFAULT 'available',
  listed INTEGER NOT NULL DEFAULT 0,
  emi_override TEXT NOT NULL DEFAULT 'inherit',
  featured_until TEXT,
  acquired_via TEXT NOT NULL DEFAULT 'purchase',
  seller_kyc_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_vehicle_units_workspace_status
  ON vehicle_units(workspace_id, status, created_at DESC);
CREATE INDEX IF NOT EXISTS idx_vehicle_units_workspace_listed ON vehicle_units(workspace_id, listed);
CREATE INDEX IF NOT EXISTS idx_vehicle_units_workspace_product ON vehicle_units(workspace_id, product_id);
CREATE INDEX IF NOT EXISTS idx_vehicle_units_workspace_class ON vehicle_units(workspace_id, vehicle_class);
-- The offline list's keyset order (newest first, ties by id) without a filter.
CREATE INDEX IF NOT EXISTS idx_vehicle_units_workspace_created ON vehicle_units(workspace_id, created_at DESC, id);

CREATE TABLE IF NOT EXISTS vehicle_bookings (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  vehicle_unit_id TEXT NOT NULL,
  buyer_name TEXT NOT NULL,
  buyer_phone TEXT NOT NULL,
  mkt_customer_id TEXT,
  agreed_price_paisa INTEGER NOT NULL DEFAULT 0,
  deposit_paisa INTEGER NOT NULL DEFAULT 0,
  deposit_payment_id TEXT,
  hold_until TEXT,
  outcome TEXT NOT NULL DEFAULT 'pending',
  sale_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_vehicle_bookings_workspace_unit ON vehicle_bookings(workspace_id, vehicle_unit_id);
CREATE INDEX IF NOT EXISTS idx_vehicle_bookings_workspace_outcome
  ON vehicle_bookings(workspace_id, outcome, created_at DESC);
-- The bookings list's keyset order (newest first, ties by id) under "All": without it every page of the
-- mirror sorts the whole table.
CREATE INDEX IF NOT EXISTS idx_vehicle_bookings_workspace_created ON vehicle_bookings(workspace_id, created_at DESC, id);

CREATE TABLE IF NOT EXISTS vehicle_leads (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  vehicle_unit_id TEXT,
  lead_type TEXT NOT NULL,
  offer_paisa INTEGER,
  message TEXT,
  is_backup INTEGER NOT NULL DEFAULT 0,
  mkt_customer_id TEXT,
  name TEXT NOT NULL,
  phone TEXT NOT NULL,
  source TEXT NOT NULL DEFAULT 'walk_in',
  status TEXT NOT NULL DEFAULT 'new',
  assigned_user_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_vehicle_leads_workspace_status
  ON vehicle_leads(workspace_id, status, created_at DESC);
CREATE INDEX IF NOT EXISTS idx_vehicle_leads_workspace_unit ON vehicle_leads(workspace_id, vehicle_unit_id);
CREATE INDEX IF NOT EXISTS idx_vehicle_leads_workspace_created ON vehicle_leads(workspace_id, created_at DESC, id);

CREATE TABLE IF NOT EXISTS test_drive_bookings (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  vehicle_lead_id TEXT NOT NULL,
  vehicle_unit_id TEXT NOT NULL,
  scheduled_at TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'requested',
  note TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_test_drive_bookings_workspace_status
  ON test_drive_bookings(workspace_id, status, scheduled_at);
CREATE INDEX IF NOT EXISTS idx_test_drive_bookings_workspace_unit
  ON test_drive_bookings(workspace_id, vehicle_unit_id);
-- The upcoming list: open appointments in time order, whatever their status.
CREATE INDEX IF NOT EXISTS idx_test_drive_bookings_workspace_scheduled
  ON test_drive_bookings(workspace_id, scheduled_at);

CREATE TABLE IF NOT EXISTS vehicle_unit_documents (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  vehicle_unit_id TEXT NOT NULL,
  doc_type TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'missing',
  expires_on TEXT,
  r2_key TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
-- One row per document type per unit.
CREATE UNIQUE INDEX IF NOT EXISTS uq_vehicle_unit_documents_workspace_unit_doctype
  ON vehicle_unit_documents(workspace_id, vehicle_unit_id, doc_type);

CREATE TABLE IF NOT EXISTS vehicle_unit_media (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  vehicle_unit_id TEXT NOT NULL,
  r2_key TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0,
  is_cover INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_vehicle_unit_media_workspace_unit
  ON vehicle_unit_media(workspace_id, vehicle_unit_id, sort_order);

CREATE TABLE IF NOT EXISTS queued_vehicle_media (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  vehicle_unit_id TEXT NOT NULL,
  bytes BLOB NOT NULL,
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_queued_vehicle_media_workspace_unit
  ON queued_vehicle_media(workspace_id, vehicle_unit_id, id);
-- Holds every column a page draws a queued photo from: the photo's bytes lie before them in the row, and
-- reading them from the table walked each photo's megabytes of overflow pages on every redraw of the page.
CREATE INDEX IF NOT EXISTS idx_queued_vehicle_media_display
  ON queued_vehicle_media(workspace_id, vehicle_unit_id, id, filename, content_type, status, attempt_count, last_error);
)sql";

}  // namespace vehicle_schema_detail

// IF NOT EXISTS compares names, not shapes, so editing the script changes new files only. A column
// added to vehicle_units, say, would be absent from a file that already has the table; it also
// needs a migration step here, built on addMissingColumns as in shiftOpsSchemaModule. An index on
// such a column belongs in that step as well, since the script's CREATE INDEX would fail on a
// table still lacking it. An index whose column list changes keeps its old form under the same
// name, so it needs a new name or an explicit drop.
SchemaModule vehicleSchemaModule() {
  // The empty last field is an empty std::function: calling it throws std::bad_function_call, so
  // whoever applies the modules has to test it first. Writers to these tables have two more rules
  // to keep. Time columns are TEXT and sort character by character, so newest-first order holds
  // only if all writers use one fixed-width format; "9:30" would sort after "10:00". A document
  // row can also clash on its unit and doc_type while its id is new, so an upsert that handles
  // only a conflict on (workspace_id, id) still fails on the unique index.
  return SchemaModule{QStringLiteral("vehicle"), QString::fromUtf8(vehicle_schema_detail::kVehicleScript), {}};
}

}  // namespace tavro
