/*
 * Nests the outbox write and the stock write in one transaction on the database's connection.
 */
#include "tavrolinde_mobile/src/db/trade_in_purchase.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

QString recordTradeInPurchase(AppDatabase &database, OutboxWriter &outbox, ProductUnitRepository &units, const Json &payload,
                              const ProductUnit &unit, const std::optional<QString> &productName) {
  return database.connection().transaction([&] {
    // The workspace comes from the unit repository; the local id is kept to become the
    // transaction's result once the unit is stored.
    QString localId = outbox.enqueue(QStringLiteral("product_unit.receive"), payload, units.workspaceId());
    units.insertIntake(unit, productName);
    return localId;
  });
}

}  // namespace tavro
