// What the counter looks up for a typed or scanned code and for a sale's receipt: the serialized unit of the
// shop's own register it names, whether a stock-in still queued on the device receives it, a barcode in
// the shared grocery catalogue, and the warranty days of a cart's units.
#pragma once

#include "tavrolinde_mobile/src/net/grocery_catalog_product.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The unit whose IMEI or serial number is exactly `code` (units the shop holds first); none without a unit
// store. Throws as the unit store and its provider do.
std::optional<ProductUnit> counterUnitByCode(ProviderContainer &container, const QString &code);
// Whether a stock-in still waiting in the outbox receives a unit of this IMEI; false without a unit store.
bool imeiWaitsInQueuedStockIn(ProviderContainer &container, const QString &imei);

// Unit id → warranty days (above 0) of the cart's serialized lines, from the local units; empty without a
// unit store.
QHash<QString, qint64> warrantyDaysByUnitId(ProviderContainer &container, const Cart &cart);

// Whether the grocery catalogue can be asked now: a workspace client is active.
bool canLookUpGroceryBarcode(ProviderContainer &container);
// The grocery catalogue's item of this barcode; none without a workspace client, for a blank code, or when
// the catalogue has none.
QCoro::Task<std::optional<GroceryCatalogProduct>> lookUpGroceryBarcode(ProviderContainer &container, QString barcode);

}  // namespace tavro
