/*
 * Works out what each sale line shows on a refund and what returning part of it is worth, in
 * integer minor units. refundLineDisplays makes two passes, since a line needs its ordinal only if
 * its key occurs again, perhaps further down. netRefundLineMoneyMinor shares the billed total by
 * weight or by whole units, and both ways cap the quantity at what was sold.
 */
#include "tavrolinde_mobile/src/screens/sales/refund_line_display.h"

#include "tavrolinde_mobile/src/hardware/pdf/receipt_a4_invoice.h"
#include "tavrolinde_mobile/src/util/strings.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace tavro {

namespace {

// Drops the fraction: 2.9 gives 2. NaN and infinity are caught first, as converting them to an
// integer is undefined.
qint64 refundWholeUnits(double quantity) {
  if (!std::isfinite(quantity)) return 0;
  return qint64(std::trunc(quantity));
}

}  // namespace

QList<RefundLineDisplay> refundLineDisplays(const QList<SaleItem> &items, bool bengali, bool isMotors,
                                            bool showsUnitIdentities) {
  QList<RefundLineDisplay> displays;
  QStringList keys;
  QHash<QString, int> counts;
  int ordinal = 0;
  for (const SaleItem &item : items) {
    RefundLineDisplay display;
    display.lineId = item.id;
    display.ordinal = ++ordinal;
    display.identityText = receiptUnitIdentityText(item.imei, bengali, isMotors, showsUnitIdentities, item.serialNo);
    const QString batch = item.batchNo.value_or(QString()).trimmed();
    // The JSON array quotes and escapes each part, so a name ending in the next part's text cannot
    // form the same key as another line.
    const QString key = QString::fromUtf8(
        QJsonDocument(QJsonArray{item.name, display.identityText, batch}).toJson(QJsonDocument::Compact));
    keys.append(key);
    ++counts[key];
    display.billedMinor = std::max<qint64>(0, item.lineTotalMinor);
    display.listMinor = saleItemListMinor(item);
    // List 1000 billed at 850 gives 150; a line billed above its list price gives 0, not a
    // negative discount.
    display.discountMinor = std::max<qint64>(0, display.listMinor - display.billedMinor);
    displays.append(display);
  }
  for (int i = 0; i < displays.size(); ++i) displays[i].showsOrdinal = counts.value(keys.at(i)) > 1;
  return displays;
}

QString refundLineOrdinalLabel(int ordinal, bool bengali) {
  return bengali ? QStringLiteral("লাইন ") + toBengaliDigits(QString::number(ordinal), true)
                 : QStringLiteral("Line ") + QString::number(ordinal);
}

qint64 netRefundLineMoneyMinor(const SaleItem &item, double quantity) {
  const qint64 billed = std::max<qint64>(0, item.lineTotalMinor);
  if (!std::isfinite(quantity) || quantity <= 0) return 0;
  if (saleItemIsMeasured(item)) {
    // A weighed line shares its billed total by weight: 1.5 of 2.75 kg is 1.5 / 2.75 of it.
    const double sold = item.quantity;
    if (!std::isfinite(sold) || sold <= 0) return 0;
    return qint64(std::llround(double(billed) * std::min(quantity, sold) / sold));
  }
  const qint64 whole = refundWholeUnits(quantity);
  if (whole <= 0) return 0;
  const qint64 sold = refundWholeUnits(item.quantity);
  if (sold <= 0) return 0;
  // The share is rounded once, from the total: 2 of 3 units billed 1000 is 2000 / 3 = 667, where
  // twice a rounded 333 would give 666.
  return qint64(std::llround(double(billed) * double(std::min(whole, sold)) / double(sold)));
}

}  // namespace tavro
