-- A device database whose full-text index predates the shelf-location column: three indexed columns and
-- triggers that do not mention storage_location.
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

CREATE VIRTUAL TABLE products_fts USING fts5(
  name, generic_name, manufacturer, content='products', content_rowid='rowid'
);
CREATE TRIGGER products_fts_ai AFTER INSERT ON products BEGIN
  INSERT INTO products_fts(rowid, name, generic_name, manufacturer)
  VALUES (new.rowid, new.name, COALESCE(new.generic_name, ''), COALESCE(new.manufacturer, ''));
END;
CREATE TRIGGER products_fts_ad AFTER DELETE ON products BEGIN
  INSERT INTO products_fts(products_fts, rowid, name, generic_name, manufacturer)
  VALUES ('delete', old.rowid, old.name, COALESCE(old.generic_name, ''), COALESCE(old.manufacturer, ''));
END;
CREATE TRIGGER products_fts_au AFTER UPDATE ON products BEGIN
  INSERT INTO products_fts(products_fts, rowid, name, generic_name, manufacturer)
  VALUES ('delete', old.rowid, old.name, COALESCE(old.generic_name, ''), COALESCE(old.manufacturer, ''));
  INSERT INTO products_fts(rowid, name, generic_name, manufacturer)
  VALUES (new.rowid, new.name, COALESCE(new.generic_name, ''), COALESCE(new.manufacturer, ''));
END;

INSERT INTO products(id, sku, name, generic_name, manufacturer, mrp_minor, selling_price_minor, updated_at,
                     storage_location)
VALUES ('prd_1', 'SKU-1', 'Napa 500', 'Paracetamol', 'Beximco', 1200, 1200, '2023-01-10T09:00:00.000Z', 'Fridge'),
       ('prd_2', 'SKU-2', 'Seclo 20', 'Omeprazole', 'Square', 700, 650, '2023-01-10T09:00:00.000Z', 'Drawer');
