/*
 * Builds the SQL for the catalog reads, binds the values and turns the rows into plain products,
 * batches, names and ids. One column list feeds the full product reads, and productFromRow takes
 * those columns back by position, so the list, its enum and the reader have to change together. A
 * search asks the shared ProductSearchCache for ranked rowids first and falls back to the
 * full-text statement when it gives none. The database, branch scope, workspace and clock are set
 * at construction and stay as they are, so the methods can be called in any order while the
 * database is open.
 */
#include "tavrolinde_mobile/src/db/product_repository.h"

#include <QHash>

#include <stdexcept>
#include <string>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/db/product_search_cache.h"
#include "tavrolinde_mobile/src/util/fts_query.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace product_rows {

namespace {

// The product columns in the order every product read selects them; ProductColumn names their positions.
const char *const kProductColumnNames[] = {
    "id",
    "sku",
    "name",
    "name_bn",
    "generic_name",
    "strength",
    "form",
    "manufacturer",
    "brand",
    "mrp_minor",
    "selling_price_minor",
    "pack_size",
    "uom",
    "uom_hierarchy_json",
    "ncd_class",
    "is_antibiotic",
    "rx_required",
    "min_license_grade",
    "image_url",
    "image_urls_json",
    "storage_location",
    "barcode",
    "allow_loose_sale",
    "mrp_source",
    "status",
    "warranty_days",
    "sold_by",
    "price_per_uom_minor",
    "weight_uom",
    "catalog_source",
    "therapeutic_class",
    "compare_at_price_minor",
    "variant_group_id",
    "variant_label",
    "variant_attrs_json",
    "inventory_mode",
    "listing_class",
    "stock_tracked",
    "service_vat_rate_bps",
    "listed",
};

// The order must be that of kProductColumnNames, since a position here is the index a row is read
// at. A new column goes into both lists at the same place, before productColumnCount, which is
// also the position of the rowid that productsByRowid selects after the product columns.
enum ProductColumn : int {
  colId,
  colSku,
  colName,
  colNameBn,
  colGenericName,
  colStrength,
  colForm,
  colManufacturer,
  colBrand,
  colMrp,
  colSellingPrice,
  colPackSize,
  colUom,
  colUomHierarchyJson,
  colNcdClass,
  colIsAntibiotic,
  colRxRequired,
  colMinLicenseGrade,
  colImageUrl,
  colImageUrlsJson,
  colStorageLocation,
  colBarcode,
  colAllowLooseSale,
  colMrpSource,
  colStatus,
  colWarrantyDays,
  colSoldBy,
  colPricePerUom,
  colWeightUom,
  colCatalogSource,
  colTherapeuticClass,
  colCompareAtPrice,
  colVariantGroupId,
  colVariantLabel,
  colVariantAttrsJson,
  colInventoryMode,
  colListingClass,
  colStockTracked,
  colServiceVatRateBps,
  colListed,
  productColumnCount
};
// Catches a column added to one list only. Two columns swapped in one list still pass, and each
// would then be read into the other's field.
static_assert(sizeof(kProductColumnNames) / sizeof(kProductColumnNames[0]) == productColumnCount);

}  // namespace

// A number column read as a whole number: an integer as it is, a real cut toward zero. Text or a blob in
// such a column is a damaged row and throws.
std::optional<qint64> wholeNumberOrNull(const SqlValue &value) {
  // NULL is sorted out first because asInt rejects it like any other type that does not fit. A
  // real 12.9 gives 12 and -12.9 gives -12.
  if (value.isNull()) return std::nullopt;
  if (value.type() == SqlType::Real) return qint64(value.asReal());
  return value.asInt();
}

// With the alias "p" the text begins "p.id, p.sku, p.name". The prefix keeps a column name
// unambiguous when the products table is joined to another one, as in the full-text search.
QString productColumns(const QString &alias) {
  QString text;
  for (const char *column : kProductColumnNames) {
    if (!text.isEmpty()) text += QStringLiteral(", ");
    if (!alias.isEmpty()) text += alias + QLatin1Char('.');
    text += QLatin1String(column);
  }
  return text;
}

// Gallery text that is missing, does not parse or is no array gives an empty list instead of an
// error, so it cannot stop the product from being read. Elements are judged one by one: ["a.jpg",
// "", "b.jpg"] gives a.jpg and b.jpg, in that order.
QStringList imageUrlsFromJson(const std::optional<QString> &json) {
  QStringList urls;
  if (!json || json->isEmpty()) return urls;
  const std::optional<Json> parsed = parseJson(*json);
  if (!parsed || !parsed->is_array()) return urls;
  for (const Json &element : *parsed) {
    const std::optional<QString> url = readString(element);
    if (url && !url->isEmpty()) urls.append(*url);
  }
  return urls;
}

// The statement must select productColumns() first and in full. Further columns may follow, as
// they do not move the positions read here.
Product productFromRow(const SqlRow &row) {
  const auto at = [&row](ProductColumn column) -> const SqlValue & { return row.at(column); };
  // Text goes through wellFormedUtf16, whereas ids, URLs, JSON and the code-like columns are taken
  // as stored. The id in particular has to stay exactly what the database holds, because it is
  // bound again in later look-ups.
  const auto text = [&](ProductColumn column) { return wellFormedUtf16(at(column).asText()); };
  const auto optionalText = [&](ProductColumn column) { return wellFormedUtf16OrNull(at(column).asOptionalText()); };

  Product p;
  p.id = at(colId).asText();
  p.sku = text(colSku);
  p.name = text(colName);
  p.nameBn = optionalText(colNameBn);
  p.genericName = optionalText(colGenericName);
  p.strength = optionalText(colStrength);
  p.form = optionalText(colForm);
  p.manufacturer = optionalText(colManufacturer);
  p.brand = optionalText(colBrand);
  p.mrpMinor = Money(at(colMrp).asInt());
  p.sellingPriceMinor = Money(at(colSellingPrice).asInt());
  p.packSize = at(colPackSize).asInt();
  p.uom = text(colUom);
  p.uomHierarchyJson = at(colUomHierarchyJson).asOptionalText();
  p.ncdClass = ncdClassFromString(at(colNcdClass).asOptionalText());
  p.isAntibiotic = at(colIsAntibiotic).asBool();
  p.rxRequired = at(colRxRequired).asBool();
  p.minLicenseGrade = licenseGradeFromString(at(colMinLicenseGrade).asOptionalText());
  p.imageUrl = at(colImageUrl).asOptionalText();
  p.imageUrls = imageUrlsFromJson(at(colImageUrlsJson).asOptionalText());
  p.storageLocation = optionalText(colStorageLocation);
  p.barcode = optionalText(colBarcode);
  p.allowLooseSale = at(colAllowLooseSale).asOptionalBool();
  // A NULL here stands for a fixed default, as it does for the status, the selling unit, the
  // inventory mode and the two flags below that fall back to true. Callers therefore do not meet a
  // missing value in these fields.
  p.mrpSource = at(colMrpSource).asOptionalText().value_or(QStringLiteral("tenant"));
  p.status = at(colStatus).asOptionalText().value_or(QStringLiteral("active"));
  p.warrantyDays = wholeNumberOrNull(at(colWarrantyDays));
  p.soldBy = at(colSoldBy).asOptionalText().value_or(QStringLiteral("each"));
  p.pricePerUomMinor = wholeNumberOrNull(at(colPricePerUom));
  p.weightUom = optionalText(colWeightUom);
  p.catalogSource = at(colCatalogSource).asOptionalText();
  p.therapeuticClass = optionalText(colTherapeuticClass);
  // Assigned only when the column holds a value, so a product without a compare-at price stays
  // distinct from one whose stored price is 0.
  if (const auto compareAt = at(colCompareAtPrice).asOptionalInt()) p.compareAtPriceMinor = Money(*compareAt);
  p.variantGroupId = at(colVariantGroupId).asOptionalText();
  p.variantLabel = optionalText(colVariantLabel);
  // Selected with the rest, but the counter's product has no place for them; reading them still checks
  // that they are text.
  (void)at(colVariantAttrsJson).asOptionalText();
  (void)at(colListingClass).asOptionalText();
  p.inventoryMode = at(colInventoryMode).asOptionalText().value_or(QStringLiteral("pooled"));
  p.stockTracked = at(colStockTracked).asOptionalBool().value_or(true);
  p.serviceVatRateBps = at(colServiceVatRateBps).asOptionalInt();
  p.listed = at(colListed).asOptionalBool().value_or(true);
  return p;
}

// The string is static because it is returned by reference; a local one would be gone by the time
// the caller used it.
const QString &batchColumns() {
  static const QString columns = QStringLiteral(
      "id, product_id, batch_no, expiry_date, stock_qty, is_recalled, is_sample, is_cold_chain, is_no_expiry,"
      " branch_id");
  return columns;
}

// Columns are read by name, so unlike productFromRow this does not depend on the order they are
// selected in, only on all of them being there.
Batch batchFromRow(const SqlRow &row) {
  Batch b;
  b.id = row["id"].asText();
  b.productId = row["product_id"].asText();
  b.batchNo = wellFormedUtf16(row["batch_no"].asText());
  const QString expiryText = row["expiry_date"].asText();
  const std::optional<QDateTime> expiry = parseDateTimeText(expiryText);
  // The message carries the batch id and the text found, so the damaged row can be located. The
  // exception also ends the list being read: batchesFor returns no batches at all rather than
  // leaving one out unnoticed.
  if (!expiry) {
    throw std::runtime_error(
        QStringLiteral("batch %1 has an unreadable expiry date \"%2\"").arg(b.id, expiryText).toStdString());
  }
  b.expiryDate = *expiry;
  b.stockQty = row["stock_qty"].asInt();
  b.costMinor = 0;  // not read here: the counter never prices from it
  b.isRecalled = row["is_recalled"].asBool();
  b.isSample = row["is_sample"].asBool();
  b.isColdChain = row["is_cold_chain"].asBool();
  b.isNoExpiry = row["is_no_expiry"].asOptionalBool().value_or(false);
  (void)row["branch_id"].asOptionalText();
  return b;
}

QList<Product> productsFromRows(const QList<SqlRow> &rows) {
  QList<Product> products;
  products.reserve(rows.size());
  for (const SqlRow &row : rows) products.append(product_rows::productFromRow(row));
  return products;
}

namespace {

// The products with these rowids, in this order; rowids that match nothing are left out.
QList<Product> productsByRowid(SqliteDatabase &db, const QList<qint64> &rowids) {
  // Without rowids there is nothing to look up, and the IN list would have no placeholders.
  if (rowids.isEmpty()) return {};
  QList<SqlValue> args;
  args.reserve(rowids.size());
  for (const qint64 rowid : rowids) args.append(SqlValue(rowid));
  // The rowid after the product's columns, which productFromRow reads by position.
  const QString sql = QStringLiteral("SELECT %1, rowid FROM products WHERE rowid IN (%2)")
                          .arg(productColumns(), sqlPlaceholders(rowids.size()));
  // SQL promises no order for the rows of an IN list, so they are gathered by rowid and then laid
  // out in the order asked for. With rowids 7, 3, 9 and no row 9, the result is the products of 7
  // and 3, which keeps the search ranking.
  QHash<qint64, Product> byRowid;
  for (const SqlRow &row : queryWithArgs(db, sql, args)) {
    // The 40 product columns take positions 0 to 39, so the extra rowid is at 40, the value of
    // productColumnCount.
    byRowid.insert(row.at(productColumnCount).asInt(), productFromRow(row));
  }
  QList<Product> products;
  products.reserve(rowids.size());
  for (const qint64 rowid : rowids) {
    if (const auto found = byRowid.constFind(rowid); found != byRowid.constEnd()) products.append(*found);
  }
  return products;
}

}  // namespace

}  // namespace product_rows

// The clock is kept as a reference, so it has to outlive the repository. The database is shared
// and stays alive as long as the repository does.
ProductRepository::ProductRepository(std::shared_ptr<AppDatabase> database, StockBranchScope scope,
                                     std::optional<QString> workspaceId, const Clock &clock)
    : database_(std::move(database)), scope_(std::move(scope)), workspaceId_(std::move(workspaceId)), clock_(clock) {
  // An empty workspace id counts as none, so inStockSet needs to check only for absence.
  if (workspaceId_ && workspaceId_->isEmpty()) workspaceId_.reset();
}

// The connection is asked for at each use and not stored, so a database closed in the meantime is
// noticed at the next statement.
SqliteDatabase &ProductRepository::db() const {
  if (!database_) throw StateError("ProductRepository: no database");
  return database_->connection();
}

// The statement text is built on the first call and reused. In SQL a comparison with NULL is not
// true, so a row with a NULL status is left out along with the archived ones.
std::optional<Product> ProductRepository::findById(const QString &id) const {
  static const QString kSql = QStringLiteral("SELECT %1 FROM products WHERE id = ? AND status != 'archived' LIMIT 1")
                                  .arg(product_rows::productColumns());
  const auto row = db().queryOne(kSql, id);
  if (!row) return std::nullopt;
  return product_rows::productFromRow(*row);
}

// INDEXED BY makes SQLite refuse the statement when the named index does not exist, so renaming or
// dropping either index has to be matched here.
std::optional<Product> ProductRepository::findByScan(const QString &code) const {
  // A code can be one product's barcode and another's SKU, and the shared reference catalog can carry the
  // same code as the shop's own row: the order makes the answer the same on every scan.
  // Each code is looked up through its own index: with statistics that show most barcodes empty, the
  // planner would otherwise read the whole table for "sku = ? OR barcode = ?" on every keystroke.
  static const QString kSql =
      QStringLiteral(
          "SELECT %1 FROM products WHERE rowid IN ("
          "SELECT rowid FROM products INDEXED BY idx_products_sku WHERE sku = ?"
          " UNION ALL SELECT rowid FROM products INDEXED BY idx_products_barcode WHERE barcode = ?)"
          " AND status != 'archived'"
          " ORDER BY is_catalog_ref ASC, CASE WHEN barcode = ? THEN 0 ELSE 1 END, id ASC LIMIT 1")
          .arg(product_rows::productColumns());
  // The code is bound three times: for the SKU look-up, the barcode look-up and the barcode test
  // in the ordering. Being a reference row is compared first, so the shop's own product found by
  // SKU wins over a reference row found by barcode.
  const auto row = db().queryOne(kSql, code, code, code);
  if (!row) return std::nullopt;
  return product_rows::productFromRow(*row);
}

// An id given twice still yields one product, since IN tests each row once. Callers that need the
// order of their ids must restore it themselves.
QList<Product> ProductRepository::findByIds(const QStringList &ids) const {
  if (ids.isEmpty()) return {};
  QList<SqlValue> args;
  args.reserve(ids.size());
  for (const QString &id : ids) args.append(SqlValue(id));
  const QString sql = QStringLiteral("SELECT %1 FROM products WHERE id IN (%2) AND status != 'archived'")
                          .arg(product_rows::productColumns(), sqlPlaceholders(ids.size()));
  return product_rows::productsFromRows(queryWithArgs(db(), sql, args));
}

QHash<QString, QString> ProductRepository::namesByIds(const QStringList &ids) const {
  QHash<QString, QString> names;
  if (ids.isEmpty()) return names;
  QList<SqlValue> args;
  args.reserve(ids.size());
  for (const QString &id : ids) args.append(SqlValue(id));
  const QString sql =
      QStringLiteral("SELECT id, name FROM products WHERE id IN (%1) AND status != 'archived'").arg(sqlPlaceholders(ids.size()));
  for (const SqlRow &row : queryWithArgs(db(), sql, args)) names.insert(row.at(0).asText(), wellFormedUtf16(row.at(1).asText()));
  return names;
}

// Takes one of three ways: a listing by name when the query gives no match expression, the
// in-memory ranking, or the full-text statement with its answers kept by the cache.
QList<Product> ProductRepository::search(const QString &query, int limit) const {
  const std::optional<QString> match = buildFtsMatchExpression(query);
  if (!match) {
    // The CASE sorts blank names as 1 after all others as 0; by name alone, empty text would come
    // first.
    static const QString kListSql =
        QStringLiteral(
            "SELECT %1 FROM products WHERE status != 'archived' AND is_catalog_ref = 0"
            " ORDER BY CASE WHEN trim(coalesce(name, '')) = '' THEN 1 ELSE 0 END, name LIMIT ?")
            .arg(product_rows::productColumns());
    return product_rows::productsFromRows(db().query(kListSql, limit));
  }
  // A one- or two-letter prefix matches most of the catalogue, too many rows to rank by statement within a
  // frame: the in-memory copy of the index ranks them the same way, and the rows are read afresh.
  ProductSearchCache &cache = ProductSearchCache::instance();
  // No value means the index cannot answer this query and the statement below must. An empty list
  // is a full answer, that nothing matches, and is returned without a second search.
  if (const std::optional<QList<qint64>> rowids = cache.rankedRowids(database_, query, limit)) {
    // Archived and reference rows are not filtered again here: rankedRowids has brought its index
    // up to date just before and ranks only listed rows.
    return product_rows::productsByRowid(db(), *rowids);
  }
  static const QString kMatchSql = QStringLiteral(
                                       "SELECT %1 FROM products p INNER JOIN products_fts f ON p.rowid = f.rowid"
                                       " WHERE products_fts MATCH ? AND p.status != 'archived' AND p.is_catalog_ref = 0"
                                       " ORDER BY f.rank ASC LIMIT ?")
                                       .arg(product_rows::productColumns(QStringLiteral("p")));
  // The cache either returns a kept answer for this expression and limit or runs the lambda before
  // returning, so capturing locals by reference holds. Full-text rank is lower for better matches,
  // hence the ascending order.
  return cache.answer(database_, *match, limit, [&] {
    return product_rows::productsFromRows(db().query(kMatchSql, *match, limit));
  });
}

QSet<QString> ProductRepository::ownProductNameKeys() const {
  QSet<QString> keys;
  for (const SqlRow &row : db().query(QStringLiteral("SELECT name FROM products WHERE status != 'archived' AND is_catalog_ref = 0"))) {
    // A NULL name is skipped. Names that differ only in case or outer spaces share one key: "
    // Gauze " and "gauze" both become "gauze".
    if (const std::optional<QString> name = row.at(0).asOptionalText()) keys.insert(trimText(*name).toLower());
  }
  return keys;
}

QList<Batch> ProductRepository::batchesFor(const QString &productId, int limit) const {
  const QString sql = QStringLiteral("SELECT %1 FROM batches WHERE product_id = ?").arg(product_rows::batchColumns()) +
                      scope_.andClause() + QStringLiteral(" ORDER BY expiry_date ASC LIMIT ?");
  // The values follow the question marks in the text: product id, the scope's own values, then the
  // limit. A condition added to the statement needs its value at the same place here.
  QList<SqlValue> args{SqlValue(productId)};
  args.append(scope_.args());
  args.append(SqlValue(limit));
  QList<Batch> batches;
  for (const SqlRow &row : queryWithArgs(db(), sql, args)) batches.append(product_rows::batchFromRow(row));
  if (batches.isEmpty()) return batches;
  // A product recalled as a whole recalls every lot of it: the counter chooses lots by their own flag.
  const std::optional<SqlRow> product =
      db().queryOne(QStringLiteral("SELECT is_recalled FROM products WHERE id = ? LIMIT 1"), productId);
  // The flag is only ever raised: a batch recalled by itself stays recalled when the product is
  // not. A missing product row or a NULL flag leaves the batches as read.
  if (product && product->at(0).asOptionalInt().value_or(0) != 0) {
    for (Batch &batch : batches) batch.isRecalled = true;
  }
  return batches;
}

QSet<QString> ProductRepository::inStockSet(const QStringList &productIds) const {
  QSet<QString> inStock;
  if (productIds.isEmpty()) return inStock;
  // Taken once before the loop, so all chunks are judged by the same day even if midnight passes
  // in between.
  const QString today = dhakaTodayKey(clock_);
  // 950 ids run as chunks of 400, 400 and 150. The results meet in one set, so an id found in
  // several chunks, or through both batches and units, appears once.
  for (qsizetype start = 0; start < productIds.size(); start += kInStockChunkSize) {
    const QStringList chunk = productIds.mid(start, kInStockChunkSize);
    const QString placeholders = sqlPlaceholders(chunk.size());
    QList<SqlValue> idArgs;
    idArgs.reserve(chunk.size() + 2);
    for (const QString &id : chunk) idArgs.append(SqlValue(id));

    // A copy, because the unit query below binds the same ids followed by different values.
    QList<SqlValue> batchArgs = idArgs;
    batchArgs.append(SqlValue(today));
    batchArgs.append(scope_.args());
    const QString batchSql =
        QStringLiteral(
            "SELECT product_id FROM batches WHERE product_id IN (%1) AND is_recalled = 0 AND is_sample = 0"
            " AND stock_qty > 0 AND (expiry_date >= ? OR is_no_expiry = 1)")
            .arg(placeholders) +
        scope_.andClause() + QStringLiteral(" GROUP BY product_id");
    for (const SqlRow &row : queryWithArgs(db(), batchSql, batchArgs)) inStock.insert(row.at(0).asText());

    // Units belong to a workspace and a branch like any other stock; a unit held back as a draft (received
    // but not released, or travelling in a transfer) cannot be sold.
    if (!workspaceId_) continue;
    // Reached only with a workspace; without one the loop has already moved on to the next chunk,
    // whose batches still count.
    QList<SqlValue> unitArgs = idArgs;
    unitArgs.append(SqlValue(*workspaceId_));
    unitArgs.append(scope_.args());
    const QString unitSql = QStringLiteral(
                                "SELECT product_id FROM product_units WHERE product_id IN (%1) AND workspace_id = ?"
                                " AND status = 'in_stock' AND is_draft = 0")
                                .arg(placeholders) +
                            scope_.andClause() + QStringLiteral(" GROUP BY product_id");
    for (const SqlRow &row : queryWithArgs(db(), unitSql, unitArgs)) inStock.insert(row.at(0).asText());
  }
  return inStock;
}

// A batch without a received time is placed by its last update instead, so it can still be the
// most recent.
std::optional<qint64> ProductRepository::lastRecordedLotCostMinor(const QString &productId) const {
  const auto row = db().queryOne(QStringLiteral("SELECT cost_minor FROM batches WHERE product_id = ? AND cost_minor > 0"
                                                " ORDER BY COALESCE(received_at, updated_at) DESC, id ASC LIMIT 1"),
                                 productId);
  if (!row) return std::nullopt;
  const SqlValue &value = row->at(0);
  std::optional<qint64> cost;
  // Text and blobs sort above every number in SQLite and can pass the cost_minor > 0 test, so the
  // type is checked here; for those no cost is set and the result is none.
  if (value.type() == SqlType::Integer) cost = value.asInt();
  if (value.type() == SqlType::Real) cost = qint64(value.asReal());
  // The cut to a whole number can undo the SQL test: a stored 0.4 is above 0 there but becomes 0
  // here, which counts as no cost.
  if (!cost || *cost <= 0) return std::nullopt;
  return cost;
}

// The quantity is the new total, not a difference: 12 stores 12 whatever was there, and -3 stores
// 0. The write also changes the version the search cache compares, so its kept answers are dropped
// at the next full-text search.
bool ProductRepository::applyBatchStock(const QString &batchId, qint64 quantity) {
  const QString now = isoUtcNow(clock_);
  const qint64 changed = db().execute(QStringLiteral("UPDATE batches SET stock_qty = ?, updated_at = ? WHERE id = ?"),
                                      qMax<qint64>(quantity, 0), now, batchId);
  // SQLite counts a matched row even when its values stay the same, so false means that no batch
  // has this id.
  return changed > 0;
}

}  // namespace tavro
