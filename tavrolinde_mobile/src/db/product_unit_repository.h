// The device's mirror of serialized units (single phones, laptops and other devices, each with its own serial
// number or IMEI): finding a unit by a typed or scanned code, the last cost paid for a model, and recording a
// unit the shop has just bought at a trade-in, with the model's product row when the device has none yet.
// Every read and write belongs to the workspace the repository was made for.
//
// Store errors and a row whose id or product id is not text throw. Damaged number and date columns never
// fail a read: they read as none.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/used_stock_unit.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;

// How many units of a product are in each state of the unit register.
struct ProductUnitStateCounts {
  qint64 all = 0;
  qint64 inStock = 0;
  qint64 draft = 0;  // in stock but held back from sale
  qint64 sold = 0;
  qint64 rmaOut = 0;
  qint64 returned = 0;
  qint64 writtenOff = 0;

  // "all", "in_stock", "draft", "sold", "rma_out", "returned" or "written_off"; 0 for any other key.
  qint64 forState(const QString &stateKey) const;
  bool operator==(const ProductUnitStateCounts &) const = default;
};

class ProductUnitRepository {
 public:
  static constexpr int kSearchLimit = 20;
  static constexpr int kUsedStockLimit = 500;
  static constexpr int kPageSize = 25;
  static constexpr int kPickerLimit = 100;

  // Statements run on `database`'s connection; `workspaceId` is the active workspace's slug (StateError when
  // empty).
  ProductUnitRepository(std::shared_ptr<AppDatabase> database, QString workspaceId, const Clock &clock = systemClock());

  const QString &workspaceId() const { return workspaceId_; }

  // Units in stock whose IMEI or serial number contains the trimmed text literally (no LIKE wildcards),
  // newest received first, at most kSearchLimit. Blank text runs no statement.
  QList<ProductUnit> searchByCode(const QString &text) const;

  // The unit whose IMEI or serial number is exactly `code`: units the shop holds ("in_stock", "rma_out",
  // "returned") before any other, then the most recently received, then the smallest id.
  std::optional<ProductUnit> findByImeiOrSerial(const QString &code) const;
  // Whether a stock-in still waiting in the outbox (pending or failed, not yet on the server) receives a unit
  // of this IMEI.
  bool imeiWaitsInQueuedStockIn(const QString &imei) const;
  // The unit with this id in the workspace, whatever its status.
  std::optional<ProductUnit> findById(const QString &unitId) const;

  // Records a unit bought from a customer as in stock and used. With a product name that is not blank and
  // no product row of the unit's product id, the model's row is made first (an active serialized product at
  // price 0); an archived model becomes active again. The unit's own columns are written, its purchase cost
  // included; an existing row of the same id keeps the columns this intake does not know (its image, its
  // draft flag, its branch). True when the unit row was written. There is no transaction: a product row
  // made or revived stays when the unit's write fails.
  bool insertIntake(const ProductUnit &unit, const std::optional<QString> &productName = std::nullopt);

  // The cost of the most recently received unit of the product with a recorded cost (above 0).
  std::optional<qint64> lastRecordedCostMinor(const QString &productId) const;

  // Every unit read below is of this workspace, newest received first, then by id.

  // The used-stock register: units bought from customers, narrowed by status and draft flag when given; at
  // most kUsedStockLimit.
  QList<ProductUnit> listByStatus(std::optional<bool> isDraft, const std::optional<QString> &status) const;
  // One page (kPageSize units from `offset`) of a product's units, narrowed by each filter given.
  QList<ProductUnit> unitsForProductPage(const QString &productId, const std::optional<QString> &conditionGrade,
                                         std::optional<bool> isDraft, qint64 offset,
                                         const std::optional<QString> &status, std::optional<bool> isUsed) const;
  // A held-back unit counts as draft only while in stock; an unknown status counts only in all.
  ProductUnitStateCounts stateCountsForProduct(const QString &productId, const std::optional<QString> &conditionGrade,
                                               std::optional<bool> isUsed) const;
  // The counter's unit picker: the product's in-stock units, drafts included; at most kPickerLimit.
  QList<ProductUnit> inStockUnitsFor(const QString &productId) const;
  // Removes a unit the server has already removed; queues nothing.
  void deleteLocal(const QString &unitId);

 private:
  SqliteDatabase &db() const;

  std::shared_ptr<AppDatabase> database_;
  QString workspaceId_;
  const Clock &clock_;
};

// The workspace's used units for a filter, each with what the list shows of its product.
QList<UsedStockUnit> listUsedStockUnits(const std::shared_ptr<AppDatabase> &database, const QString &workspaceId,
                                       const Clock &clock, UsedStockFilter filter);

// The stock of each product of a variant group: pooled products (first) sum their batches, serialized ones
// count their in-stock, non-draft units of the workspace. A blank group id runs no statement.
QHash<QString, qint64> variantGroupStockByProduct(SqliteDatabase &db, const QString &variantGroupId,
                                                  const QString &workspaceId);

}  // namespace tavro
