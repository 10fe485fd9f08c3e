// The device's mirror of serialized units (single phones, laptops and other devices, each with its own serial
// number or IMEI): finding a unit by a typed or scanned code, the last cost paid for a model, and recording a
// unit the shop has just bought at a trade-in, with the model's product row when the device has none yet.
// Every read and write belongs to the workspace the repository was made for.
//
// Store errors and a row whose id or product id is not text throw. Damaged number and date columns never
// fail a read: they read as none.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;

class ProductUnitRepository {
 public:
  static constexpr int kSearchLimit = 20;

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

  // Records a unit bought from a customer as in stock and used. With a product name that is not blank and
  // no product row of the unit's product id, the model's row is made first (an active serialized product at
  // price 0); an archived model becomes active again. The unit's own columns are written, its purchase cost
  // included; an existing row of the same id keeps the columns this intake does not know (its image, its
  // draft flag, its branch). True when the unit row was written. There is no transaction: a product row
  // made or revived stays when the unit's write fails.
  bool insertIntake(const ProductUnit &unit, const std::optional<QString> &productName = std::nullopt);

  // The cost of the most recently received unit of the product with a recorded cost (above 0).
  std::optional<qint64> lastRecordedCostMinor(const QString &productId) const;

 private:
  SqliteDatabase &db() const;

  std::shared_ptr<AppDatabase> database_;
  QString workspaceId_;
  const Clock &clock_;
};

}  // namespace tavro
