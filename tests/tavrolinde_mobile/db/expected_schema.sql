-- The schema of a new device database, as sqlite_master holds it (ordered by type and name).
-- Regenerate: TAVRO_WRITE_EXPECTED_SCHEMA=1 tavrolinde_tests_app --gtest_filter=AppDatabaseOpen.*

-- index idx_batch_receipt_items_receipt on batch_receipt_items
CREATE INDEX idx_batch_receipt_items_receipt ON batch_receipt_items(workspace_id, receipt_local_id);

-- index idx_batch_receipts_workspace_status on batch_receipts
CREATE INDEX idx_batch_receipts_workspace_status ON batch_receipts(workspace_id, status);

-- index idx_batches_batch_no on batches
CREATE INDEX idx_batches_batch_no ON batches(upper(batch_no));

-- index idx_batches_expiry on batches
CREATE INDEX idx_batches_expiry ON batches(expiry_date);

-- index idx_batches_product_stock on batches
CREATE INDEX idx_batches_product_stock
  ON batches(product_id, stock_qty, is_recalled, is_sample, expiry_date);

-- index idx_batches_sellable_expiry on batches
CREATE INDEX idx_batches_sellable_expiry ON batches(expiry_date, product_id, stock_qty)
  WHERE stock_qty > 0 AND is_recalled = 0 AND is_sample = 0;

-- index idx_cash_drops_workspace_shift on cash_drops
CREATE INDEX idx_cash_drops_workspace_shift ON cash_drops(workspace_id, shift_id, dropped_at);

-- index idx_crash_logs_ts on crash_logs
CREATE INDEX idx_crash_logs_ts ON crash_logs(ts);

-- index idx_crash_logs_workspace_ts on crash_logs
CREATE INDEX idx_crash_logs_workspace_ts ON crash_logs(workspace_id, ts);

-- index idx_customers_workspace_updated on customers
CREATE INDEX idx_customers_workspace_updated ON customers(workspace_id, updated_at DESC);

-- index idx_expense_categories_workspace on expense_categories
CREATE INDEX idx_expense_categories_workspace ON expense_categories(workspace_id, sort_order);

-- index idx_expenses_workspace_spent on expenses
CREATE INDEX idx_expenses_workspace_spent ON expenses(workspace_id, spent_at);

-- index idx_held_carts_workspace on held_carts
CREATE INDEX idx_held_carts_workspace ON held_carts(workspace_id, created_at);

-- index idx_outbox_status on outbox
CREATE INDEX idx_outbox_status ON outbox(status);

-- index idx_outbox_workspace_kind_created on outbox
CREATE INDEX idx_outbox_workspace_kind_created ON outbox(workspace_id, kind, created_at);

-- index idx_outbox_workspace_status on outbox
CREATE INDEX idx_outbox_workspace_status ON outbox(workspace_id, status);

-- index idx_prescriptions_workspace_status on prescriptions
CREATE INDEX idx_prescriptions_workspace_status ON prescriptions(workspace_id, status);

-- index idx_product_stock_totals_low on product_stock_totals
CREATE INDEX idx_product_stock_totals_low ON product_stock_totals(counted, headroom);

-- index idx_product_units_on_hand on product_units
CREATE INDEX idx_product_units_on_hand ON product_units(product_id, status, is_draft);

-- index idx_product_units_register on product_units
CREATE INDEX idx_product_units_register ON product_units(workspace_id, product_id, status, is_draft, received_at DESC, id);

-- index idx_product_units_register_all on product_units
CREATE INDEX idx_product_units_register_all ON product_units(workspace_id, product_id, received_at DESC, id);

-- index idx_product_units_workspace_imei on product_units
CREATE INDEX idx_product_units_workspace_imei ON product_units(workspace_id, imei);

-- index idx_product_units_workspace_imei2 on product_units
CREATE INDEX idx_product_units_workspace_imei2 ON product_units(workspace_id, imei2);

-- index idx_product_units_workspace_serial on product_units
CREATE INDEX idx_product_units_workspace_serial ON product_units(workspace_id, serial_no);

-- index idx_products_barcode on products
CREATE INDEX idx_products_barcode ON products(barcode);

-- index idx_products_name on products
CREATE INDEX idx_products_name ON products(name);

-- index idx_products_own_active on products
CREATE INDEX idx_products_own_active ON products(id) WHERE is_catalog_ref = 0 AND status = 'active';

-- index idx_products_owned_name on products
CREATE INDEX idx_products_owned_name ON products(name) WHERE is_catalog_ref = 0;

-- index idx_products_sku on products
CREATE INDEX idx_products_sku ON products(sku);

-- index idx_queued_prescription_images_workspace_rx on queued_prescription_images
CREATE INDEX idx_queued_prescription_images_workspace_rx
  ON queued_prescription_images(workspace_id, prescription_local_id);

-- index idx_queued_trade_in_media_workspace_intake on queued_trade_in_media
CREATE INDEX idx_queued_trade_in_media_workspace_intake
  ON queued_trade_in_media(workspace_id, intake_id);

-- index idx_queued_unit_photos_workspace_unit on queued_unit_photos
CREATE INDEX idx_queued_unit_photos_workspace_unit
  ON queued_unit_photos(workspace_id, unit_id, ordinal);

-- index idx_queued_vehicle_media_display on queued_vehicle_media
CREATE INDEX idx_queued_vehicle_media_display
  ON queued_vehicle_media(workspace_id, vehicle_unit_id, id, filename, content_type, status, attempt_count, last_error);

-- index idx_queued_vehicle_media_workspace_unit on queued_vehicle_media
CREATE INDEX idx_queued_vehicle_media_workspace_unit
  ON queued_vehicle_media(workspace_id, vehicle_unit_id, id);

-- index idx_shift_ops_workspace on shift_ops
CREATE INDEX idx_shift_ops_workspace ON shift_ops(workspace_id, id);

-- index idx_stock_movements_batch on stock_movements
CREATE INDEX idx_stock_movements_batch ON stock_movements(batch_id);

-- index idx_stock_movements_outbox on stock_movements
CREATE INDEX idx_stock_movements_outbox ON stock_movements(outbox_local_id);

-- index idx_stock_movements_sale on stock_movements
CREATE INDEX idx_stock_movements_sale ON stock_movements(sale_local_id);

-- index idx_stock_movements_workspace on stock_movements
CREATE INDEX idx_stock_movements_workspace ON stock_movements(workspace_id);

-- index idx_stock_take_items_take on stock_take_items
CREATE INDEX idx_stock_take_items_take ON stock_take_items(workspace_id, stock_take_local_id);

-- index idx_stock_takes_workspace_status on stock_takes
CREATE INDEX idx_stock_takes_workspace_status ON stock_takes(workspace_id, status);

-- index idx_stock_transfer_items_transfer on stock_transfer_items
CREATE INDEX idx_stock_transfer_items_transfer
  ON stock_transfer_items(workspace_id, transfer_local_id);

-- index idx_stock_transfer_unit_items_transfer on stock_transfer_unit_items
CREATE INDEX idx_stock_transfer_unit_items_transfer
  ON stock_transfer_unit_items(workspace_id, transfer_local_id);

-- index idx_stock_transfers_workspace_status on stock_transfers
CREATE INDEX idx_stock_transfers_workspace_status ON stock_transfers(workspace_id, status);

-- index idx_test_drive_bookings_workspace_scheduled on test_drive_bookings
CREATE INDEX idx_test_drive_bookings_workspace_scheduled
  ON test_drive_bookings(workspace_id, scheduled_at);

-- index idx_test_drive_bookings_workspace_status on test_drive_bookings
CREATE INDEX idx_test_drive_bookings_workspace_status
  ON test_drive_bookings(workspace_id, status, scheduled_at);

-- index idx_test_drive_bookings_workspace_unit on test_drive_bookings
CREATE INDEX idx_test_drive_bookings_workspace_unit
  ON test_drive_bookings(workspace_id, vehicle_unit_id);

-- index idx_vehicle_bookings_workspace_created on vehicle_bookings
CREATE INDEX idx_vehicle_bookings_workspace_created ON vehicle_bookings(workspace_id, created_at DESC, id);

-- index idx_vehicle_bookings_workspace_outcome on vehicle_bookings
CREATE INDEX idx_vehicle_bookings_workspace_outcome
  ON vehicle_bookings(workspace_id, outcome, created_at DESC);

-- index idx_vehicle_bookings_workspace_unit on vehicle_bookings
CREATE INDEX idx_vehicle_bookings_workspace_unit ON vehicle_bookings(workspace_id, vehicle_unit_id);

-- index idx_vehicle_leads_workspace_created on vehicle_leads
CREATE INDEX idx_vehicle_leads_workspace_created ON vehicle_leads(workspace_id, created_at DESC, id);

-- index idx_vehicle_leads_workspace_status on vehicle_leads
CREATE INDEX idx_vehicle_leads_workspace_status
  ON vehicle_leads(workspace_id, status, created_at DESC);

-- index idx_vehicle_leads_workspace_unit on vehicle_leads
CREATE INDEX idx_vehicle_leads_workspace_unit ON vehicle_leads(workspace_id, vehicle_unit_id);

-- index idx_vehicle_unit_media_workspace_unit on vehicle_unit_media
CREATE INDEX idx_vehicle_unit_media_workspace_unit
  ON vehicle_unit_media(workspace_id, vehicle_unit_id, sort_order);

-- index idx_vehicle_units_workspace_class on vehicle_units
CREATE INDEX idx_vehicle_units_workspace_class ON vehicle_units(workspace_id, vehicle_class);

-- index idx_vehicle_units_workspace_created on vehicle_units
CREATE INDEX idx_vehicle_units_workspace_created ON vehicle_units(workspace_id, created_at DESC, id);

-- index idx_vehicle_units_workspace_listed on vehicle_units
CREATE INDEX idx_vehicle_units_workspace_listed ON vehicle_units(workspace_id, listed);

-- index idx_vehicle_units_workspace_product on vehicle_units
CREATE INDEX idx_vehicle_units_workspace_product ON vehicle_units(workspace_id, product_id);

-- index idx_vehicle_units_workspace_status on vehicle_units
CREATE INDEX idx_vehicle_units_workspace_status
  ON vehicle_units(workspace_id, status, created_at DESC);

-- index idx_warranty_claim_events_workspace_claim_at on warranty_claim_events
CREATE INDEX idx_warranty_claim_events_workspace_claim_at
  ON warranty_claim_events(workspace_id, claim_id, at);

-- index idx_warranty_claims_workspace_imei on warranty_claims
CREATE INDEX idx_warranty_claims_workspace_imei ON warranty_claims(workspace_id, imei);

-- index idx_warranty_claims_workspace_serial on warranty_claims
CREATE INDEX idx_warranty_claims_workspace_serial ON warranty_claims(workspace_id, serial_no);

-- index idx_warranty_claims_workspace_status_opened on warranty_claims
CREATE INDEX idx_warranty_claims_workspace_status_opened
  ON warranty_claims(workspace_id, status, opened_at DESC);

-- index sqlite_autoindex_batch_receipt_items_1 on batch_receipt_items

-- index sqlite_autoindex_batch_receipts_1 on batch_receipts

-- index sqlite_autoindex_batches_1 on batches

-- index sqlite_autoindex_cash_drops_1 on cash_drops

-- index sqlite_autoindex_customers_1 on customers

-- index sqlite_autoindex_drafts_1 on drafts

-- index sqlite_autoindex_expense_categories_1 on expense_categories

-- index sqlite_autoindex_expenses_1 on expenses

-- index sqlite_autoindex_opening_stock_drafts_1 on opening_stock_drafts

-- index sqlite_autoindex_outbox_1 on outbox

-- index sqlite_autoindex_prescriptions_1 on prescriptions

-- index sqlite_autoindex_product_units_1 on product_units

-- index sqlite_autoindex_products_1 on products

-- index sqlite_autoindex_stock_movements_1 on stock_movements

-- index sqlite_autoindex_stock_take_items_1 on stock_take_items

-- index sqlite_autoindex_stock_takes_1 on stock_takes

-- index sqlite_autoindex_stock_transfer_items_1 on stock_transfer_items

-- index sqlite_autoindex_stock_transfer_unit_items_1 on stock_transfer_unit_items

-- index sqlite_autoindex_stock_transfers_1 on stock_transfers

-- index sqlite_autoindex_sync_meta_1 on sync_meta

-- index sqlite_autoindex_test_drive_bookings_1 on test_drive_bookings

-- index sqlite_autoindex_vehicle_bookings_1 on vehicle_bookings

-- index sqlite_autoindex_vehicle_leads_1 on vehicle_leads

-- index sqlite_autoindex_vehicle_unit_documents_1 on vehicle_unit_documents

-- index sqlite_autoindex_vehicle_unit_media_1 on vehicle_unit_media

-- index sqlite_autoindex_vehicle_units_1 on vehicle_units

-- index sqlite_autoindex_warranty_claim_events_1 on warranty_claim_events

-- index sqlite_autoindex_warranty_claims_1 on warranty_claims

-- index uq_vehicle_unit_documents_workspace_unit_doctype on vehicle_unit_documents
CREATE UNIQUE INDEX uq_vehicle_unit_documents_workspace_unit_doctype
  ON vehicle_unit_documents(workspace_id, vehicle_unit_id, doc_type);

-- table batch_receipt_items on batch_receipt_items
CREATE TABLE batch_receipt_items (
  workspace_id TEXT NOT NULL,
  receipt_local_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  batch_no TEXT NOT NULL,
  qty_received INTEGER NOT NULL,
  expiry_date TEXT NOT NULL,
  cost_price_minor INTEGER,
  mrp_minor INTEGER,
  vat_minor INTEGER,
  discount_minor INTEGER,
  notes TEXT,
  created_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, receipt_local_id, product_id, batch_no)
);

-- table batch_receipts on batch_receipts
CREATE TABLE batch_receipts (
  workspace_id TEXT NOT NULL,
  local_id TEXT NOT NULL,
  server_id TEXT,
  receipt_no TEXT,
  supplier_id TEXT,
  po_local_id TEXT,
  status TEXT NOT NULL DEFAULT 'draft',
  notes TEXT,
  created_by TEXT,
  finalized_by TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  finalized_at TEXT,
  PRIMARY KEY (workspace_id, local_id)
);

-- table batches on batches
CREATE TABLE batches (
  id TEXT PRIMARY KEY,
  product_id TEXT NOT NULL REFERENCES products(id),
  batch_no TEXT NOT NULL,
  expiry_date TEXT NOT NULL,
  stock_qty INTEGER NOT NULL,
  cost_minor INTEGER NOT NULL DEFAULT 0,
  is_recalled INTEGER NOT NULL DEFAULT 0,
  is_sample INTEGER NOT NULL DEFAULT 0,
  is_cold_chain INTEGER NOT NULL DEFAULT 0,
  is_no_expiry INTEGER NOT NULL DEFAULT 0,
  branch_id TEXT,
  received_at TEXT,
  updated_at TEXT NOT NULL
);

-- table cash_drops on cash_drops
CREATE TABLE cash_drops (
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

-- table crash_logs on crash_logs
CREATE TABLE crash_logs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL DEFAULT '__unknown__',
  ts TEXT NOT NULL,
  source TEXT NOT NULL,
  message TEXT NOT NULL,
  stacktrace TEXT NOT NULL,
  library TEXT,
  app_version TEXT NOT NULL,
  platform TEXT NOT NULL,
  uploaded_at TEXT,
  severity TEXT NOT NULL DEFAULT 'fatal',
  breadcrumbs_json TEXT,
  os_version TEXT,
  route TEXT
);

-- table customers on customers
CREATE TABLE customers (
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

-- table customers_search on customers_search
CREATE VIRTUAL TABLE customers_search USING fts5(name, name_bn, phone, content='customers',
  content_rowid='rowid', tokenize='trigram');

-- table customers_search_config on customers_search_config
CREATE TABLE 'customers_search_config'(k PRIMARY KEY, v) WITHOUT ROWID;

-- table customers_search_data on customers_search_data
CREATE TABLE 'customers_search_data'(id INTEGER PRIMARY KEY, block BLOB);

-- table customers_search_docsize on customers_search_docsize
CREATE TABLE 'customers_search_docsize'(id INTEGER PRIMARY KEY, sz BLOB);

-- table customers_search_idx on customers_search_idx
CREATE TABLE 'customers_search_idx'(segid, term, pgno, PRIMARY KEY(segid, term)) WITHOUT ROWID;

-- table drafts on drafts
CREATE TABLE "drafts" (
  workspace_id TEXT NOT NULL,
  id INTEGER NOT NULL,
  lines_json TEXT NOT NULL,
  payments_json TEXT,
  customer_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);

-- table expense_categories on expense_categories
CREATE TABLE expense_categories (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  name TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);

-- table expenses on expenses
CREATE TABLE expenses (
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

-- table held_carts on held_carts
CREATE TABLE held_carts (
  held_id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  lines_json TEXT NOT NULL,
  payments_json TEXT,
  customer_id TEXT,
  label TEXT,
  created_at TEXT NOT NULL,
  dropped_discount_minor INTEGER,
  discount_json TEXT
);

-- table opening_stock_drafts on opening_stock_drafts
CREATE TABLE opening_stock_drafts (
  workspace_id TEXT NOT NULL,
  id INTEGER NOT NULL,
  rows_json TEXT NOT NULL,
  branch_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);

-- table outbox on outbox
CREATE TABLE outbox (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL DEFAULT '__unknown__',
  local_id TEXT NOT NULL UNIQUE,
  kind TEXT NOT NULL,
  payload_json TEXT NOT NULL,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  status TEXT NOT NULL DEFAULT 'pending',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  in_flight INTEGER NOT NULL DEFAULT 0,
  secrets_removed INTEGER NOT NULL DEFAULT 0,
  record_key TEXT,
  after_key TEXT,
  made_by TEXT
);

-- table prescriptions on prescriptions
CREATE TABLE prescriptions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL DEFAULT '__unknown__',
  local_id TEXT NOT NULL UNIQUE,
  image_path TEXT,
  image_b64 TEXT,
  doctor_name TEXT NOT NULL,
  doctor_reg_no TEXT NOT NULL,
  patient_name TEXT,
  notes TEXT,
  created_at TEXT NOT NULL
, status TEXT NOT NULL DEFAULT 'attached', updated_at TEXT, dispensed_at TEXT);

-- table product_stock_totals on product_stock_totals
CREATE TABLE product_stock_totals (
  product_id TEXT PRIMARY KEY,
  counted INTEGER NOT NULL,
  stock_qty INTEGER NOT NULL,
  level INTEGER NOT NULL,
  expired_qty INTEGER NOT NULL,
  headroom INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;

-- table product_stock_totals_day on product_stock_totals_day
CREATE TABLE product_stock_totals_day (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  day TEXT NOT NULL
);

-- table product_units on product_units
CREATE TABLE product_units (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'in_stock',
  serial_no TEXT,
  imei TEXT,
  imei2 TEXT,
  selling_price_minor INTEGER,
  cost_minor INTEGER,
  condition_grade TEXT,
  battery_health_pct INTEGER,
  color TEXT,
  storage TEXT,
  attrs_json TEXT,
  cosmetic_notes TEXT,
  variant_label TEXT,
  photos_r2_keys_json TEXT,
  is_used INTEGER NOT NULL DEFAULT 0,
  is_draft INTEGER NOT NULL DEFAULT 0,
  branch_id TEXT,
  warranty_days INTEGER,
  image_url TEXT,
  received_at TEXT,
  sold_at TEXT,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);

-- table products on products
CREATE TABLE products (
  id TEXT PRIMARY KEY,
  sku TEXT NOT NULL,
  name TEXT NOT NULL,
  name_bn TEXT,
  generic_name TEXT,
  strength TEXT,
  form TEXT,
  manufacturer TEXT,
  brand TEXT,
  mrp_minor INTEGER NOT NULL,
  selling_price_minor INTEGER NOT NULL,
  pack_size INTEGER NOT NULL DEFAULT 1,
  uom TEXT NOT NULL DEFAULT 'tablet',
  ncd_class TEXT,
  is_antibiotic INTEGER NOT NULL DEFAULT 0,
  rx_required INTEGER NOT NULL DEFAULT 0,
  min_license_grade TEXT,
  image_url TEXT,
  image_urls_json TEXT,
  storage_location TEXT,
  barcode TEXT,
  allow_loose_sale INTEGER,
  is_local INTEGER NOT NULL DEFAULT 1,
  is_catalog_ref INTEGER NOT NULL DEFAULT 0,
  mrp_source TEXT NOT NULL DEFAULT 'tenant',
  warranty_days INTEGER,
  listed INTEGER NOT NULL DEFAULT 1,
  status TEXT NOT NULL DEFAULT 'active',
  sold_by TEXT NOT NULL DEFAULT 'each',
  price_per_uom_minor INTEGER,
  weight_uom TEXT,
  catalog_source TEXT,
  catalog_product_id TEXT,
  therapeutic_class TEXT,
  compare_at_price_minor INTEGER,
  updated_at TEXT NOT NULL
, is_recalled INTEGER NOT NULL DEFAULT 0, uom_hierarchy_json TEXT, variant_group_id TEXT, catalog_variant_id TEXT, variant_attrs_json TEXT, variant_label TEXT, inventory_mode TEXT NOT NULL DEFAULT 'pooled', stock_tracked INTEGER NOT NULL DEFAULT 1, service_vat_rate_bps INTEGER, listing_class TEXT NOT NULL DEFAULT 'new', supershop_department TEXT, supershop_category TEXT);

-- table products_fts on products_fts
CREATE VIRTUAL TABLE products_fts USING fts5(name, generic_name, manufacturer, storage_location, content='products', content_rowid='rowid', prefix='1 2');

-- table products_fts_config on products_fts_config
CREATE TABLE 'products_fts_config'(k PRIMARY KEY, v) WITHOUT ROWID;

-- table products_fts_data on products_fts_data
CREATE TABLE 'products_fts_data'(id INTEGER PRIMARY KEY, block BLOB);

-- table products_fts_docsize on products_fts_docsize
CREATE TABLE 'products_fts_docsize'(id INTEGER PRIMARY KEY, sz BLOB);

-- table products_fts_idx on products_fts_idx
CREATE TABLE 'products_fts_idx'(segid, term, pgno, PRIMARY KEY(segid, term)) WITHOUT ROWID;

-- table queued_prescription_images on queued_prescription_images
CREATE TABLE queued_prescription_images (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  prescription_local_id TEXT NOT NULL,
  bytes BLOB NOT NULL,
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  created_at TEXT NOT NULL
);

-- table queued_trade_in_media on queued_trade_in_media
CREATE TABLE queued_trade_in_media (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  intake_id TEXT NOT NULL,
  unit_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  blob BLOB,
  file_path TEXT,
  sha256_hex TEXT NOT NULL,
  content_type TEXT NOT NULL,
  bytes INTEGER NOT NULL,
  duration_ms INTEGER,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  status TEXT NOT NULL DEFAULT 'pending',
  created_at TEXT NOT NULL
);

-- table queued_unit_photos on queued_unit_photos
CREATE TABLE queued_unit_photos (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  unit_id TEXT NOT NULL,
  ordinal INTEGER NOT NULL,
  bytes BLOB NOT NULL,
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  created_at TEXT NOT NULL
);

-- table queued_vehicle_media on queued_vehicle_media
CREATE TABLE queued_vehicle_media (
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

-- table shift_ops on shift_ops
CREATE TABLE shift_ops (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  branch_id TEXT NOT NULL,
  local_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  opening_float_minor INTEGER,
  closing_counted_minor INTEGER,
  manager_pin_hash TEXT,
  manager_user_id TEXT,
  reason TEXT,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  created_at TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  refused_count INTEGER NOT NULL DEFAULT 0
);

-- table sqlite_sequence on sqlite_sequence
CREATE TABLE sqlite_sequence(name,seq);

-- table stock_movements on stock_movements
CREATE TABLE "stock_movements" (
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
);

-- table stock_take_items on stock_take_items
CREATE TABLE "stock_take_items" (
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
);

-- table stock_takes on stock_takes
CREATE TABLE stock_takes (
  workspace_id TEXT NOT NULL,
  local_id TEXT NOT NULL,
  server_id TEXT,
  branch_id TEXT,
  stock_take_no TEXT,
  status TEXT NOT NULL DEFAULT 'draft',
  notes TEXT,
  created_by TEXT,
  finalized_by TEXT,
  total_variance_paisa INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  finalized_at TEXT,
  PRIMARY KEY (workspace_id, local_id)
);

-- table stock_transfer_items on stock_transfer_items
CREATE TABLE "stock_transfer_items" (
  workspace_id TEXT NOT NULL,
  transfer_local_id TEXT NOT NULL,
  batch_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  qty INTEGER NOT NULL,
  notes TEXT,
  created_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, transfer_local_id, batch_id)
);

-- table stock_transfer_unit_items on stock_transfer_unit_items
CREATE TABLE stock_transfer_unit_items (
  workspace_id TEXT NOT NULL,
  transfer_local_id TEXT NOT NULL,
  unit_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  notes TEXT,
  created_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, transfer_local_id, unit_id)
);

-- table stock_transfers on stock_transfers
CREATE TABLE stock_transfers (
  workspace_id TEXT NOT NULL,
  local_id TEXT NOT NULL,
  server_id TEXT,
  transfer_no TEXT,
  from_branch_id TEXT NOT NULL,
  to_branch_id TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'draft',
  notes TEXT,
  created_by TEXT,
  sent_by TEXT,
  received_by TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  sent_at TEXT,
  received_at TEXT,
  PRIMARY KEY (workspace_id, local_id)
);

-- table sync_meta on sync_meta
CREATE TABLE sync_meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);

-- table test_drive_bookings on test_drive_bookings
CREATE TABLE test_drive_bookings (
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

-- table vehicle_bookings on vehicle_bookings
CREATE TABLE vehicle_bookings (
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

-- table vehicle_leads on vehicle_leads
CREATE TABLE vehicle_leads (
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

-- table vehicle_unit_documents on vehicle_unit_documents
CREATE TABLE vehicle_unit_documents (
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

-- table vehicle_unit_media on vehicle_unit_media
CREATE TABLE vehicle_unit_media (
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

-- table vehicle_units on vehicle_units
CREATE TABLE vehicle_units (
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

-- table warranty_claim_events on warranty_claim_events
CREATE TABLE warranty_claim_events (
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

-- table warranty_claims on warranty_claims
CREATE TABLE warranty_claims (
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

-- trigger customers_search_ad on customers
CREATE TRIGGER customers_search_ad AFTER DELETE ON customers BEGIN
  INSERT INTO customers_search(customers_search, rowid, name, name_bn, phone)
    VALUES ('delete', old.rowid, old.name, old.name_bn, old.phone);
END;

-- trigger customers_search_ai on customers
CREATE TRIGGER customers_search_ai AFTER INSERT ON customers BEGIN
  INSERT INTO customers_search(rowid, name, name_bn, phone) VALUES (new.rowid, new.name, new.name_bn, new.phone);
END;

-- trigger customers_search_au on customers
CREATE TRIGGER customers_search_au AFTER UPDATE OF name, name_bn, phone ON customers BEGIN
  INSERT INTO customers_search(customers_search, rowid, name, name_bn, phone)
    VALUES ('delete', old.rowid, old.name, old.name_bn, old.phone);
  INSERT INTO customers_search(rowid, name, name_bn, phone) VALUES (new.rowid, new.name, new.name_bn, new.phone);
END;

-- trigger product_stock_totals_batch_ad on batches
CREATE TRIGGER product_stock_totals_batch_ad AFTER DELETE ON batches BEGIN
  UPDATE product_stock_totals SET stock_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized')
    THEN (SELECT COUNT(*) FROM product_units su WHERE su.product_id = product_stock_totals.product_id AND su.status = 'in_stock' AND su.is_draft = 0) ELSE (
    SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b
    WHERE b.product_id = product_stock_totals.product_id AND b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0) END,
  expired_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized') THEN 0 ELSE (SELECT COALESCE(SUM(x.stock_qty), 0) FROM batches x WHERE x.product_id = product_stock_totals.product_id AND x.stock_qty > 0 AND x.is_recalled = 0 AND x.is_sample = 0 AND x.expiry_date < (SELECT day FROM product_stock_totals_day WHERE id = 1)) END
  WHERE product_id = old.product_id;
  UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level WHERE product_id = old.product_id;
END;

-- trigger product_stock_totals_batch_ai on batches
CREATE TRIGGER product_stock_totals_batch_ai AFTER INSERT ON batches BEGIN
  UPDATE product_stock_totals SET stock_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized')
    THEN (SELECT COUNT(*) FROM product_units su WHERE su.product_id = product_stock_totals.product_id AND su.status = 'in_stock' AND su.is_draft = 0) ELSE (
    SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b
    WHERE b.product_id = product_stock_totals.product_id AND b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0) END,
  expired_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized') THEN 0 ELSE (SELECT COALESCE(SUM(x.stock_qty), 0) FROM batches x WHERE x.product_id = product_stock_totals.product_id AND x.stock_qty > 0 AND x.is_recalled = 0 AND x.is_sample = 0 AND x.expiry_date < (SELECT day FROM product_stock_totals_day WHERE id = 1)) END
  WHERE product_id = new.product_id;
  UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level WHERE product_id = new.product_id;
END;

-- trigger product_stock_totals_batch_au on batches
CREATE TRIGGER product_stock_totals_batch_au AFTER UPDATE OF product_id, stock_qty, is_recalled, is_sample, expiry_date ON batches
  WHEN old.product_id IS NOT new.product_id OR old.stock_qty IS NOT new.stock_qty OR old.is_recalled IS NOT new.is_recalled
    OR old.is_sample IS NOT new.is_sample OR old.expiry_date IS NOT new.expiry_date BEGIN
  UPDATE product_stock_totals SET stock_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized')
    THEN (SELECT COUNT(*) FROM product_units su WHERE su.product_id = product_stock_totals.product_id AND su.status = 'in_stock' AND su.is_draft = 0) ELSE (
    SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b
    WHERE b.product_id = product_stock_totals.product_id AND b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0) END,
  expired_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized') THEN 0 ELSE (SELECT COALESCE(SUM(x.stock_qty), 0) FROM batches x WHERE x.product_id = product_stock_totals.product_id AND x.stock_qty > 0 AND x.is_recalled = 0 AND x.is_sample = 0 AND x.expiry_date < (SELECT day FROM product_stock_totals_day WHERE id = 1)) END
  WHERE product_id IN (old.product_id, new.product_id);
  UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level WHERE product_id IN (old.product_id, new.product_id);
END;

-- trigger product_stock_totals_product_ad on products
CREATE TRIGGER product_stock_totals_product_ad AFTER DELETE ON products BEGIN
  DELETE FROM product_stock_totals WHERE product_id = old.id;
END;

-- trigger product_stock_totals_product_ai on products
CREATE TRIGGER product_stock_totals_product_ai AFTER INSERT ON products WHEN new.id IS NOT NULL BEGIN
  INSERT OR REPLACE INTO product_stock_totals (product_id, counted, stock_qty, level, expired_qty)
  SELECT new.id, CASE WHEN new.is_catalog_ref = 0 AND new.status = 'active' THEN 1 ELSE 0 END,
         CASE WHEN new.inventory_mode = 'serialized' THEN (SELECT COUNT(*) FROM product_units su WHERE su.product_id = new.id AND su.status = 'in_stock' AND su.is_draft = 0) ELSE COALESCE(SUM(b.stock_qty), 0) END,
         (CASE WHEN new.sold_by IN ('weight', 'volume') AND COALESCE(TRIM(new.weight_uom), '') NOT IN ('g', 'ml') THEN 10000 ELSE 10 END),
         CASE WHEN new.inventory_mode = 'serialized' THEN 0 ELSE COALESCE(SUM(CASE WHEN b.expiry_date < (SELECT day FROM product_stock_totals_day WHERE id = 1) THEN b.stock_qty END), 0) END
  FROM batches b WHERE b.product_id = new.id AND b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0;
  UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level WHERE product_id = new.id;
END;

-- trigger product_stock_totals_product_au on products
CREATE TRIGGER product_stock_totals_product_au AFTER UPDATE OF id, status, is_catalog_ref, inventory_mode, sold_by, weight_uom ON products BEGIN
  DELETE FROM product_stock_totals WHERE product_id = old.id;
  INSERT OR REPLACE INTO product_stock_totals (product_id, counted, stock_qty, level, expired_qty)
  SELECT new.id, CASE WHEN new.is_catalog_ref = 0 AND new.status = 'active' THEN 1 ELSE 0 END,
         CASE WHEN new.inventory_mode = 'serialized' THEN (SELECT COUNT(*) FROM product_units su WHERE su.product_id = new.id AND su.status = 'in_stock' AND su.is_draft = 0) ELSE COALESCE(SUM(b.stock_qty), 0) END,
         (CASE WHEN new.sold_by IN ('weight', 'volume') AND COALESCE(TRIM(new.weight_uom), '') NOT IN ('g', 'ml') THEN 10000 ELSE 10 END),
         CASE WHEN new.inventory_mode = 'serialized' THEN 0 ELSE COALESCE(SUM(CASE WHEN b.expiry_date < (SELECT day FROM product_stock_totals_day WHERE id = 1) THEN b.stock_qty END), 0) END
  FROM batches b WHERE b.product_id = new.id AND b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0;
  UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level WHERE product_id = new.id;
END;

-- trigger product_stock_totals_unit_ad on product_units
CREATE TRIGGER product_stock_totals_unit_ad AFTER DELETE ON product_units BEGIN
  UPDATE product_stock_totals SET stock_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized')
    THEN (SELECT COUNT(*) FROM product_units su WHERE su.product_id = product_stock_totals.product_id AND su.status = 'in_stock' AND su.is_draft = 0) ELSE (
    SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b
    WHERE b.product_id = product_stock_totals.product_id AND b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0) END,
  expired_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized') THEN 0 ELSE (SELECT COALESCE(SUM(x.stock_qty), 0) FROM batches x WHERE x.product_id = product_stock_totals.product_id AND x.stock_qty > 0 AND x.is_recalled = 0 AND x.is_sample = 0 AND x.expiry_date < (SELECT day FROM product_stock_totals_day WHERE id = 1)) END
  WHERE product_id = old.product_id;
  UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level WHERE product_id = old.product_id;
END;

-- trigger product_stock_totals_unit_ai on product_units
CREATE TRIGGER product_stock_totals_unit_ai AFTER INSERT ON product_units BEGIN
  UPDATE product_stock_totals SET stock_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized')
    THEN (SELECT COUNT(*) FROM product_units su WHERE su.product_id = product_stock_totals.product_id AND su.status = 'in_stock' AND su.is_draft = 0) ELSE (
    SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b
    WHERE b.product_id = product_stock_totals.product_id AND b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0) END,
  expired_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized') THEN 0 ELSE (SELECT COALESCE(SUM(x.stock_qty), 0) FROM batches x WHERE x.product_id = product_stock_totals.product_id AND x.stock_qty > 0 AND x.is_recalled = 0 AND x.is_sample = 0 AND x.expiry_date < (SELECT day FROM product_stock_totals_day WHERE id = 1)) END
  WHERE product_id = new.product_id;
  UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level WHERE product_id = new.product_id;
END;

-- trigger product_stock_totals_unit_au on product_units
CREATE TRIGGER product_stock_totals_unit_au AFTER UPDATE OF product_id, status, is_draft ON product_units
  WHEN old.product_id IS NOT new.product_id OR old.status IS NOT new.status OR old.is_draft IS NOT new.is_draft BEGIN
  UPDATE product_stock_totals SET stock_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized')
    THEN (SELECT COUNT(*) FROM product_units su WHERE su.product_id = product_stock_totals.product_id AND su.status = 'in_stock' AND su.is_draft = 0) ELSE (
    SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b
    WHERE b.product_id = product_stock_totals.product_id AND b.stock_qty > 0 AND b.is_recalled = 0 AND b.is_sample = 0) END,
  expired_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = product_stock_totals.product_id AND sp.inventory_mode = 'serialized') THEN 0 ELSE (SELECT COALESCE(SUM(x.stock_qty), 0) FROM batches x WHERE x.product_id = product_stock_totals.product_id AND x.stock_qty > 0 AND x.is_recalled = 0 AND x.is_sample = 0 AND x.expiry_date < (SELECT day FROM product_stock_totals_day WHERE id = 1)) END
  WHERE product_id IN (old.product_id, new.product_id);
  UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level WHERE product_id IN (old.product_id, new.product_id);
END;

-- trigger products_fts_ad on products
CREATE TRIGGER products_fts_ad AFTER DELETE ON products
WHEN NOT EXISTS (SELECT 1 FROM sync_meta WHERE key = 'products_fts_written_in_bulk') BEGIN
  INSERT INTO products_fts(products_fts, rowid, name, generic_name, manufacturer, storage_location)
  VALUES ('delete', old.rowid, old.name, COALESCE(old.generic_name, ''), COALESCE(old.manufacturer, ''),
          COALESCE(old.storage_location, ''));
END;

-- trigger products_fts_ai on products
CREATE TRIGGER products_fts_ai AFTER INSERT ON products
WHEN NOT EXISTS (SELECT 1 FROM sync_meta WHERE key = 'products_fts_written_in_bulk') BEGIN
  INSERT INTO products_fts(rowid, name, generic_name, manufacturer, storage_location)
  VALUES (new.rowid, new.name, COALESCE(new.generic_name, ''), COALESCE(new.manufacturer, ''),
          COALESCE(new.storage_location, ''));
END;

-- trigger products_fts_au on products
CREATE TRIGGER products_fts_au AFTER UPDATE ON products
WHEN NOT EXISTS (SELECT 1 FROM sync_meta WHERE key = 'products_fts_written_in_bulk') BEGIN
  INSERT INTO products_fts(products_fts, rowid, name, generic_name, manufacturer, storage_location)
  VALUES ('delete', old.rowid, old.name, COALESCE(old.generic_name, ''), COALESCE(old.manufacturer, ''),
          COALESCE(old.storage_location, ''));
  INSERT INTO products_fts(rowid, name, generic_name, manufacturer, storage_location)
  VALUES (new.rowid, new.name, COALESCE(new.generic_name, ''), COALESCE(new.manufacturer, ''),
          COALESCE(new.storage_location, ''));
END;
