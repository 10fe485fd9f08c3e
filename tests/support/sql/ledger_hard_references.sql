-- A scoped device database whose stock ledger tables still name batches with a foreign key. The highest
-- stock movement was deleted, so the movement counter stands above the highest id left.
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

CREATE TABLE stock_movements (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL DEFAULT '__unknown__',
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
CREATE INDEX idx_stock_movements_workspace ON stock_movements(workspace_id);

CREATE TABLE stock_take_items (
  workspace_id TEXT NOT NULL,
  stock_take_local_id TEXT NOT NULL,
  batch_id TEXT NOT NULL REFERENCES batches(id),
  product_id TEXT NOT NULL,
  system_qty INTEGER NOT NULL,
  counted_qty INTEGER,
  variance INTEGER,
  notes TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, stock_take_local_id, batch_id)
);
CREATE INDEX idx_stock_take_items_take ON stock_take_items(workspace_id, stock_take_local_id);

CREATE TABLE stock_transfer_items (
  workspace_id TEXT NOT NULL,
  transfer_local_id TEXT NOT NULL,
  batch_id TEXT NOT NULL REFERENCES batches(id),
  product_id TEXT NOT NULL,
  qty INTEGER NOT NULL,
  notes TEXT,
  created_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, transfer_local_id, batch_id)
);
CREATE INDEX idx_stock_transfer_items_transfer ON stock_transfer_items(workspace_id, transfer_local_id);

INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at)
VALUES ('prd_1', 'SKU-1', 'Napa 500', 1200, 1200, '2024-02-01T00:00:00.000Z');
INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at)
VALUES ('btc_1', 'prd_1', 'B-001', '2026-01-31', 30, '2024-02-01T00:00:00.000Z'),
       ('btc_2', 'prd_1', 'B-002', '2026-07-31', 10, '2024-02-01T00:00:00.000Z');
INSERT INTO stock_movements(workspace_id, local_id, batch_id, product_id, delta, reason, sale_local_id, created_at)
VALUES ('shop-a', 'mv-1', 'btc_1', 'prd_1', -3, 'sale', 'sale-1', '2024-02-02T10:00:00.000Z'),
       ('shop-a', 'mv-2', 'btc_2', 'prd_1', 5, 'restock', NULL, '2024-02-02T11:00:00.000Z'),
       ('shop-a', 'mv-3', 'btc_2', 'prd_1', -1, 'sale', 'sale-2', '2024-02-02T12:00:00.000Z');
DELETE FROM stock_movements WHERE local_id = 'mv-3';
INSERT INTO stock_take_items(workspace_id, stock_take_local_id, batch_id, product_id, system_qty, counted_qty,
                             variance, notes, created_at, updated_at)
VALUES ('shop-a', 'stake-1', 'btc_1', 'prd_1', 27, 26, -1, 'one torn strip', '2024-02-03T09:00:00.000Z',
        '2024-02-03T09:05:00.000Z');
INSERT INTO stock_transfer_items(workspace_id, transfer_local_id, batch_id, product_id, qty, notes, created_at)
VALUES ('shop-a', 'xfer-1', 'btc_2', 'prd_1', 4, NULL, '2024-02-04T09:00:00.000Z');
