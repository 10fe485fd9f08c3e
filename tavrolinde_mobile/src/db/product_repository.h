// The read side of the device's catalog mirror (products, their full-text index, batches and serialized
// units): the counter's product search, look-ups by id, by a scanned code and by a list of ids, a product's
// batches, which products have sellable stock and the last recorded batch cost. Its one write overwrites a
// batch's stock when a live stock event arrives. Every call runs its statements at once on the database and
// returns plain values; none opens a transaction.
//
// Failures throw: a row whose required column is NULL or of another type (SqlTypeError), a batch whose
// expiry does not parse (std::runtime_error) and every store error (SqliteError).
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;

class ProductRepository {
 public:
  // How many ids one statement of inStockSet binds at most.
  static constexpr qsizetype kInStockChunkSize = 400;

  // Statements run on `database`'s connection (StateError once it is closed). `workspaceId` is the active
  // workspace: serialized units count as stock only when they belong to it, so without one no unit
  // counts. Batches carry no workspace (the mirror holds one workspace's catalog at a time).
  ProductRepository(std::shared_ptr<AppDatabase> database, StockBranchScope scope,
                    std::optional<QString> workspaceId = std::nullopt, const Clock &clock = systemClock());

  const StockBranchScope &scope() const { return scope_; }
  const std::optional<QString> &workspaceId() const { return workspaceId_; }

  // A product that is not archived (catalog reference rows included), or none.
  std::optional<Product> findById(const QString &id) const;

  // The product whose SKU or barcode is exactly `code` (not trimmed), archived ones excepted, or none. When
  // several match, the shop's own rows come before catalog reference rows, a barcode match before a SKU
  // match, then the smallest id, so the same scan always gives the same product.
  std::optional<Product> findByScan(const QString &code) const;

  // The non-archived products among `ids`, in no particular order; ids that match nothing are missing. An
  // empty list runs no statement.
  QList<Product> findByIds(const QStringList &ids) const;
  // The names of those of the ids that findByIds returns, by id: the name column alone, for lists that show
  // only the name.
  QHash<QString, QString> namesByIds(const QStringList &ids) const;

  // The counter's search: the shop's own products that are not archived, best full-text match first
  // (names, generic names, manufacturers, shelf locations; every typed word is a required prefix). A blank
  // query lists them by name with blank names last. At most `limit` products.
  QList<Product> search(const QString &query, int limit = 30) const;

  // The names of the shop's own products that are not archived, each trimmed and lower-cased: what an import
  // compares its rows' names with. One statement.
  QSet<QString> ownProductNameKeys() const;

  // The product's batches within the branch scope by expiry, soonest first, at most `limit`; recalled,
  // sample and expired ones included (choosing sellable batches is the caller's). Every batch of a recalled
  // product reads as recalled.
  QList<Batch> batchesFor(const QString &productId, int limit = 200) const;

  // The ids among `productIds` with sellable stock: an unrecalled, non-sample batch with stock above 0 that
  // expires today or later on the Dhaka calendar or never expires, in the branch or in no branch; or a
  // serialized unit of this workspace in stock, not held back as a draft, in the branch or in no branch.
  // Ids are bound at most kInStockChunkSize per statement; an empty list runs no statement.
  QSet<QString> inStockSet(const QStringList &productIds) const;

  // The cost of the most recently received batch of the product with a recorded cost (above 0); of two
  // received at the same time, the smaller id. None without one.
  std::optional<qint64> lastRecordedLotCostMinor(const QString &productId) const;

  // Sets the batch's stock (a negative quantity stores 0) and its write time; true when a row changed.
  bool applyBatchStock(const QString &batchId, qint64 quantity);

 private:
  SqliteDatabase &db() const;

  std::shared_ptr<AppDatabase> database_;
  StockBranchScope scope_;
  std::optional<QString> workspaceId_;
  const Clock &clock_;
};

// The row readers the product reads share, for the repositories over the same tables.
namespace product_rows {

// The 40 product columns every product read selects, in order, each prefixed with `alias` and a full stop
// when one is given.
QString productColumns(const QString &alias = {});
// A row of those columns as the counter's product.
Product productFromRow(const SqlRow &row);
// The gallery URLs of an image_urls_json text: the non-empty texts of a JSON array; anything else gives
// none.
QStringList imageUrlsFromJson(const std::optional<QString> &json);
// Rows of those columns as products, in order.
QList<Product> productsFromRows(const QList<SqlRow> &rows);
// The batch columns batchFromRow reads, in order.
const QString &batchColumns();
// A `batches` row (id, product_id, batch_no, expiry_date, stock_qty, the four flags, branch_id) as the
// counter's batch: cost 0 (the counter never prices from it), NULL no-expiry counting as false. Throws on
// an unreadable expiry date.
Batch batchFromRow(const SqlRow &row);

}  // namespace product_rows

}  // namespace tavro
