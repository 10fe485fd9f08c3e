// Small builders of the counter's models for the till tests: a product, a batch and a line with only the
// fields a test cares about.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace tavro::till_fixtures {

inline Product makeTillProduct(const QString &id, qint64 sellingMinor, qint64 packSize = 1) {
  Product p;
  p.id = id;
  p.sku = QStringLiteral("SKU-") + id;
  p.name = QStringLiteral("Product ") + id;
  p.sellingPriceMinor = Money(sellingMinor);
  p.packSize = packSize;
  p.uom = QStringLiteral("piece");
  return p;
}

inline Batch makeTillBatch(const QString &id, const QString &productId, qint64 stock = 100) {
  Batch b;
  b.id = id;
  b.productId = productId;
  b.batchNo = QStringLiteral("BN-") + id;
  b.expiryDate = QDateTime(QDate(2030, 6, 30), QTime(0, 0), Qt::UTC);
  b.stockQty = stock;
  b.costMinor = 0;
  return b;
}

inline CartLine makeTillLine(qint64 unitPriceMinor, qint64 qty, const QString &productId = QStringLiteral("P1")) {
  CartLine line;
  line.product = makeTillProduct(productId, unitPriceMinor);
  line.batch = makeTillBatch(QStringLiteral("B-") + productId, productId);
  line.qty = qty;
  line.unitPrice = Money(unitPriceMinor);
  return line;
}

}  // namespace tavro::till_fixtures
