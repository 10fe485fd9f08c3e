/*
 * Answers the counter's questions about products and batches by reading the local database,
 * without writing to it. Rows come either through products_ or from a statement run on the
 * connection that db() hands out, and product_rows turns the latter into Product and Batch values.
 * The batch statements add the clause and arguments of scope(), which have to be used together,
 * and the clock decides what has expired. Every statement written out here ends in a LIMIT, which
 * bounds the lists a large catalog can produce.
 */
#include "tavrolinde_mobile/src/db/counter_lookups.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/pos/scale_barcode.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace counter_lookups_detail {

// The comparison key of generic names and strengths: trimmed, lower case.
QString counterMatchKey(const std::optional<QString> &text) { return text ? trimText(*text).toLower() : QString(); }

}  // namespace counter_lookups_detail

// The pointer is copied into database_ and then moved into products_. Members are initialised in
// the order the class declares them, so database_ has to be declared before products_; the other
// way round it would copy an emptied pointer.
CounterLookups::CounterLookups(std::shared_ptr<AppDatabase> database, StockBranchScope scope, const Clock &clock)
    : database_(database), products_(std::move(database), std::move(scope), std::nullopt, clock), clock_(clock) {}

SqliteDatabase &CounterLookups::db() const {
  if (!database_) throw StateError("CounterLookups: no database");
  return database_->connection();
}

std::optional<Batch> CounterLookups::pickDefaultBatch(const QString &productId) const {
  // One instant for every batch, so a batch cannot turn expired halfway through the choice.
  const QDateTime now = clock_.nowUtc();
  // The first batch that passes wins, so the order in which batchesFor returns them decides the
  // choice. No more than kBatchesPerProduct are asked for, and null means none of those can be
  // sold.
  for (const Batch &batch : products_.batchesFor(productId, kBatchesPerProduct)) {
    if (isExpiredBatchExpiry(batch.expiryDate, batch.isNoExpiry, now)) continue;
    if (batch.isRecalled || batch.isSample || batch.stockQty <= 0) continue;
    return batch;
  }
  return std::nullopt;
}

std::optional<Product> CounterLookups::findWeightProductByPlu(const QString &plu) const {
  static const QString sql = QStringLiteral(
                                 "SELECT %1 FROM products WHERE (sku = ? OR barcode = ?) AND status != 'archived'"
                                 " AND sold_by IN ('weight', 'volume') LIMIT 2")
                                 .arg(product_rows::productColumns());
  // Keys are tried in order, and the first that matches exactly one product wins. LIMIT 2 is
  // enough to tell one match from several. A product whose sku and barcode both equal the key is
  // still one row.
  for (const QString &key : pluLookupKeys(plu)) {
    const QList<SqlRow> rows = db().query(sql, key, key);
    // Two products under one code: guessing would weigh the customer's goods at the wrong price.
    if (rows.size() >= 2) return std::nullopt;
    if (rows.size() == 1) return product_rows::productFromRow(rows.first());
  }
  return std::nullopt;
}

QStringList CounterLookups::distinctCategories() const {
  // The therapeutic class is used first, and the brand only when the class is null or ''. Sorting
  // ignores ASCII case but DISTINCT does not, so "Pain" and "pain" are both listed, with the
  // second sort term fixing their order.
  static const QString sql = QStringLiteral(
      "SELECT DISTINCT COALESCE(NULLIF(therapeutic_class, ''), NULLIF(brand, '')) AS category FROM products"
      " WHERE status != 'archived' AND is_catalog_ref = 0 AND category IS NOT NULL"
      " ORDER BY category COLLATE NOCASE, category LIMIT ?");
  QStringList categories;
  for (const SqlRow &row : db().query(sql, kMaxCategories)) categories.append(wellFormedUtf16(row.at(0).asText()));
  return categories;
}

QList<Product> CounterLookups::loadQuickKeyProducts(const QStringList &productIds) const {
  if (productIds.isEmpty()) {
    static const QString sql =
        QStringLiteral(
            "SELECT %1 FROM products WHERE status != 'archived' AND sold_by IN ('weight', 'volume')"
            " ORDER BY name COLLATE NOCASE, id LIMIT ?")
            .arg(product_rows::productColumns());
    return product_rows::productsFromRows(db().query(sql, kMaxMeasureQuickKeys));
  }
  const QStringList ids = productIds.mid(0, kMaxQuickKeyIds);
  // The hash restores the caller's order, whatever order findByIds returns. Ids C, A, X, A with no
  // product X give C, A, A: unknown ids vanish and repeated ones repeat.
  QHash<QString, Product> byId;
  for (Product &product : products_.findByIds(ids)) byId.insert(product.id, std::move(product));
  QList<Product> ordered;
  ordered.reserve(ids.size());
  for (const QString &id : ids) {
    const auto found = byId.constFind(id);
    if (found != byId.constEnd()) ordered.append(*found);
  }
  return ordered;
}

QList<ProductAlternative> CounterLookups::alternativesFor(const QString &productId) const {
  using counter_lookups_detail::counterMatchKey;
  // The asked product whatever its status: an archived product still has stand-ins.
  static const QString askedSql =
      QStringLiteral("SELECT %1 FROM products WHERE id = ? LIMIT 1").arg(product_rows::productColumns());
  const std::optional<SqlRow> askedRow = db().queryOne(askedSql, productId);
  if (!askedRow) return {};
  const Product asked = product_rows::productFromRow(*askedRow);
  const QString genericKey = counterMatchKey(asked.genericName);
  // Without this return, an asked product with no generic name would match every active, stocked
  // product whose generic_name is blank.
  if (genericKey.isEmpty()) return {};
  const QString strengthKey = counterMatchKey(asked.strength);

  // Sellable stock counts the batches the default batch could be taken from; a batch flagged as having no
  // expiry counts whatever date it carries, as everywhere else at the counter.
  const QString sql =
      QStringLiteral(
          "SELECT %1, s.stock_on_hand FROM products p INNER JOIN ("
          "SELECT product_id, SUM(stock_qty) AS stock_on_hand FROM batches"
          " WHERE is_recalled = 0 AND is_sample = 0 AND stock_qty > 0 AND (expiry_date >= ? OR is_no_expiry = 1)")
          .arg(product_rows::productColumns(QStringLiteral("p"))) +
      scope().andClause() +
      QStringLiteral(
          " GROUP BY product_id) s ON s.product_id = p.id"
          " WHERE s.stock_on_hand > 0 AND p.id != ? AND p.status = 'active' AND lower(trim(p.generic_name)) = ?"
          // A common generic has dozens of brands: the candidates are the same-strength and best-stocked ones,
          // not whichever come first.
          " ORDER BY (? != '' AND lower(trim(coalesce(p.strength, ''))) = ?) DESC, s.stock_on_hand DESC, p.id LIMIT ?");
  // Arguments follow the question marks in the text: today and the scope's values sit inside the
  // subquery, then come the product, the generic, the strength twice and the limit. A batch whose
  // expiry equals today's key still counts, because the test is >=.
  QList<SqlValue> args{SqlValue(dhakaTodayKey(clock_))};
  args.append(scope().args());
  args.append(SqlValue(productId));
  args.append(SqlValue(genericKey));
  args.append(SqlValue(strengthKey));
  args.append(SqlValue(strengthKey));
  args.append(SqlValue(kMaxAlternativeCandidates));

  QList<ProductAlternative> alternatives;
  for (const SqlRow &row : queryWithArgs(db(), sql, args)) {
    ProductAlternative alternative;
    alternative.product = product_rows::productFromRow(row);
    alternative.stockOnHand = row["stock_on_hand"].asInt();
    // Two products without a strength are not marked as the same strength. SQLite's built-in lower
    // folds only ASCII letters, while toLower handles Unicode, so this flag can differ from the
    // SQL ranking; the sort below follows the flag.
    alternative.sameStrength = !strengthKey.isEmpty() && counterMatchKey(alternative.product.strength) == strengthKey;
    alternatives.append(std::move(alternative));
  }
  std::stable_sort(alternatives.begin(), alternatives.end(),
                   [](const ProductAlternative &a, const ProductAlternative &b) {
                     if (a.sameStrength != b.sameStrength) return a.sameStrength;
                     return a.stockOnHand > b.stockOnHand;
                   });
  // The cut has to come after the sort, or better candidates could be lost.
  if (alternatives.size() > kMaxAlternatives) alternatives.resize(kMaxAlternatives);
  return alternatives;
}

QList<Product> CounterLookups::siblingsInVariantGroup(const QString &variantGroupId) const {
  // Trimming serves only the blank test; the query compares the id as it was passed. The result
  // can include the product the caller started from.
  if (trimText(variantGroupId).isEmpty()) return {};
  static const QString sql = QStringLiteral(
                                 "SELECT %1 FROM products WHERE variant_group_id = ? AND status != 'archived'"
                                 " ORDER BY name COLLATE NOCASE, id LIMIT ?")
                                 .arg(product_rows::productColumns());
  return product_rows::productsFromRows(db().query(sql, variantGroupId, kMaxSiblings));
}

QList<Batch> CounterLookups::batchesForMany(const QStringList &productIds) const {
  if (productIds.isEmpty()) return {};
  // Expired, recalled and sample batches are included, unlike in pickDefaultBatch, so a caller
  // that wants sellable stock has to filter.
  const QString sql = QStringLiteral("SELECT %1 FROM batches WHERE product_id IN (%2)")
                          .arg(product_rows::batchColumns(), sqlPlaceholders(productIds.size())) +
                      scope().andClause() + QStringLiteral(" ORDER BY product_id ASC, expiry_date ASC LIMIT ?");
  QList<SqlValue> args;
  args.reserve(productIds.size() + 2);
  for (const QString &id : productIds) args.append(SqlValue(id));
  args.append(scope().args());
  // The limit covers the whole result, not each product: three ids allow 3 × kBatchesPerProduct
  // rows together. Widening to qint64 first keeps the multiplication from overflowing int.
  args.append(SqlValue(qint64(kBatchesPerProduct) * productIds.size()));
  QList<Batch> batches;
  for (const SqlRow &row : queryWithArgs(db(), sql, args)) {
    batches.append(product_rows::batchFromRow(row));
  }
  return batches;
}

}  // namespace tavro
