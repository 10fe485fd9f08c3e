-- A device database from before workspace scoping: the cart draft is keyed by its id alone, and the outbox,
-- prescriptions and the stock ledger have no workspace column yet. The ledger still names batches with a
-- foreign key, as files of that time did.
CREATE TABLE products (
  id TEXT PRIMARY KEY,
  sku TEXT NOT NULL,
  name TEXT NOT NULL,
  name_bn TEXT,
  generic_name TEXT,
  strength TEXT,
  form TEXT,
  manufacturer TEXT,
  mrp_minor INTEGER NOT NULL,
  selling_price_minor INTEGER NOT NULL,
  pack_size INTEGER NOT NULL DEFAULT 1,
  uom TEXT NOT NULL DEFAULT 'tablet',
  ncd_class TEXT,
  is_antibiotic INTEGER NOT NULL DEFAULT 0,
  rx_required INTEGER NOT NULL DEFAULT 0,
  min_license_grade TEXT,
  image_url TEXT,
  updated_at TEXT NOT NULL
);
CREATE INDEX idx_products_sku ON products(sku);
CREATE INDEX idx_products_name ON products(name);

CREATE TABLE batches (
  id TEXT PRIMARY KEY,
  product_id TEXT NOT NULL REFERENCES products(id),
  batch_no TEXT NOT NULL,
  expiry_date TEXT NOT NULL,
  stock_qty INTEGER NOT NULL,
  is_recalled INTEGER NOT NULL DEFAULT 0,
  is_sample INTEGER NOT NULL DEFAULT 0,
  is_cold_chain INTEGER NOT NULL DEFAULT 0,
  updated_at TEXT NOT NULL
);
CREATE INDEX idx_batches_product ON batches(product_id);

CREATE TABLE drafts (
  id INTEGER PRIMARY KEY,
  lines_json TEXT NOT NULL,
  customer_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);

CREATE TABLE outbox (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  local_id TEXT NOT NULL UNIQUE,
  kind TEXT NOT NULL,
  payload_json TEXT NOT NULL,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  status TEXT NOT NULL DEFAULT 'pending',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX idx_outbox_status ON outbox(status);
CREATE TABLE sync_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);

CREATE TABLE prescriptions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  local_id TEXT NOT NULL UNIQUE,
  image_path TEXT,
  image_b64 TEXT,
  doctor_name TEXT NOT NULL,
  doctor_reg_no TEXT NOT NULL,
  patient_name TEXT,
  notes TEXT,
  created_at TEXT NOT NULL
);

CREATE TABLE stock_movements (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  local_id TEXT NOT NULL UNIQUE,
  batch_id TEXT NOT NULL REFERENCES batches(id),
  product_id TEXT NOT NULL,
  delta INTEGER NOT NULL,
  reason TEXT NOT NULL,
  sale_local_id TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX idx_stock_movements_batch ON stock_movements(batch_id);
CREATE INDEX idx_stock_movements_sale ON stock_movements(sale_local_id);

INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at)
VALUES ('prd_1', 'SKU-1', 'Napa 500', 1200, 1200, '2022-11-02T08:00:00.000Z');
INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at)
VALUES ('btc_1', 'prd_1', 'B-001', '2025-06-30', 12, '2022-11-02T08:00:00.000Z');
INSERT INTO drafts(id, lines_json, customer_id, created_at, updated_at)
VALUES (1, '[{"product_id":"prd_1","qty":2}]', 'cus_9', '2022-11-02T08:10:00.000Z', '2022-11-02T08:11:00.000Z');
INSERT INTO outbox(local_id, kind, payload_json, created_at, updated_at)
VALUES ('sale-1', 'sale.create', '{"total_minor":2400}', '2022-11-02T08:12:00.000Z', '2022-11-02T08:12:00.000Z');
INSERT INTO prescriptions(local_id, doctor_name, doctor_reg_no, created_at)
VALUES ('rx-1', 'Dr. Rahman', 'BMDC-1234', '2022-11-02T08:05:00.000Z');
INSERT INTO stock_movements(local_id, batch_id, product_id, delta, reason, sale_local_id, created_at)
VALUES ('mv-1', 'btc_1', 'prd_1', -2, 'sale', 'sale-1', '2022-11-02T08:12:00.000Z');
