// The write of a trade-in purchase: its outbox row and the bought unit in the local stock mirror, together.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <optional>

namespace tavro {

class AppDatabase;
class OutboxWriter;
class ProductUnitRepository;

// The outbox row "product_unit.receive" with `payload` and the unit (with its new model's row, as
// ProductUnitRepository::insertIntake makes it) in one transaction on `database`, the connection the
// writer and the repository use: a failed unit write leaves no purchase to push (a second press would pay
// the seller twice) and a failed outbox write leaves no unit. Returns the outbox row's local id; errors
// throw after the rollback.
QString recordTradeInPurchase(AppDatabase &database, OutboxWriter &outbox, ProductUnitRepository &units, const Json &payload,
                              const ProductUnit &unit, const std::optional<QString> &productName);

}  // namespace tavro
