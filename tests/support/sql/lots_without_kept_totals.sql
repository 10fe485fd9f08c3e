-- A device database from before the kept per-product stock totals: products and their lots, one of them
-- expired, one recalled, one empty, a product without lots and a reference row of the shared catalogue.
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
CREATE INDEX idx_batches_expiry ON batches(expiry_date);

INSERT INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES
  ('prd_1', 'NAPA', 'Napa', 1000, 900, '2024-01-01T00:00:00.000Z'),
  ('prd_2', 'ACE', 'Ace', 1000, 900, '2024-01-01T00:00:00.000Z'),
  ('prd_3', 'FEXO', 'Fexo', 1000, 900, '2024-01-01T00:00:00.000Z'),
  ('cat_9', 'REF', 'Reference', 1000, 900, '2024-01-01T00:00:00.000Z');
INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, is_recalled, updated_at) VALUES
  ('btc_1', 'prd_1', 'N1', '2030-01-01', 4, 0, '2024-01-01T00:00:00.000Z'),
  ('btc_2', 'prd_1', 'N2', '2024-01-01', 20, 0, '2024-01-01T00:00:00.000Z'),
  ('btc_3', 'prd_2', 'A1', '2030-06-30', 25, 0, '2024-01-01T00:00:00.000Z'),
  ('btc_4', 'prd_2', 'A2', '2029-01-01', 9, 1, '2024-01-01T00:00:00.000Z'),
  ('btc_5', 'prd_2', 'A3', '2028-01-01', 0, 0, '2024-01-01T00:00:00.000Z'),
  ('btc_6', 'cat_9', 'R1', '2030-01-01', 3, 0, '2024-01-01T00:00:00.000Z');
