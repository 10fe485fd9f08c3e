-- A device database from a release whose catalog had no barcode column yet (nor any column the probes list
-- after it), with a full-text index that already covered the shelf location. Rows include a shared reference
-- row (cat_123) and an id that only looks like one (catx123).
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
  updated_at TEXT NOT NULL,
  is_recalled INTEGER NOT NULL DEFAULT 0,
  storage_location TEXT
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

CREATE TABLE sync_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);

CREATE VIRTUAL TABLE products_fts USING fts5(
  name, generic_name, manufacturer, storage_location, content='products', content_rowid='rowid'
);
CREATE TRIGGER products_fts_ai AFTER INSERT ON products BEGIN
  INSERT INTO products_fts(rowid, name, generic_name, manufacturer, storage_location)
  VALUES (new.rowid, new.name, COALESCE(new.generic_name, ''), COALESCE(new.manufacturer, ''),
          COALESCE(new.storage_location, ''));
END;
CREATE TRIGGER products_fts_ad AFTER DELETE ON products BEGIN
  INSERT INTO products_fts(products_fts, rowid, name, generic_name, manufacturer, storage_location)
  VALUES ('delete', old.rowid, old.name, COALESCE(old.generic_name, ''), COALESCE(old.manufacturer, ''),
          COALESCE(old.storage_location, ''));
END;
CREATE TRIGGER products_fts_au AFTER UPDATE ON products BEGIN
  INSERT INTO products_fts(products_fts, rowid, name, generic_name, manufacturer, storage_location)
  VALUES ('delete', old.rowid, old.name, COALESCE(old.generic_name, ''), COALESCE(old.manufacturer, ''),
          COALESCE(old.storage_location, ''));
  INSERT INTO products_fts(rowid, name, generic_name, manufacturer, storage_location)
  VALUES (new.rowid, new.name, COALESCE(new.generic_name, ''), COALESCE(new.manufacturer, ''),
          COALESCE(new.storage_location, ''));
END;

INSERT INTO products(id, sku, name, generic_name, manufacturer, mrp_minor, selling_price_minor, updated_at,
                     storage_location)
VALUES ('cat_123', 'SKU-CAT', 'Napa 500', 'Paracetamol', 'Beximco', 1200, 1200, '2023-05-01T10:00:00.000Z', NULL),
       ('catx123', 'SKU-CATX', 'Seclo 20', 'Omeprazole', 'Square', 700, 650, '2023-05-01T10:00:00.000Z', 'Rack B2'),
       ('prd_1', 'SKU-1', 'Fexo 120', 'Fexofenadine', 'Incepta', 1000, 950, '2023-05-01T10:00:00.000Z', 'Shelf A1');
INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at)
VALUES ('btc_1', 'prd_1', 'B-001', '2026-12-31', 40, '2023-05-01T10:00:00.000Z');
