// What the lot a received line fed costs today ("Lot cost now"), beside the unit cost typed on the line,
// and the note that explains why the two can part: freight, VAT and discount shares, later deliveries into
// the same lot and repricing all move the lot's cost after the receipt.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tavro {

// In a namespace of its own so that the meta-object knows its values by name (each line reports its state);
// a namespace's meta-object can be declared only once.
namespace landed_cost {
Q_NAMESPACE
enum class GrnLandedCostState { notCosted, perUnit, equal, differs, unknown };
Q_ENUM_NS(GrnLandedCostState)
}  // namespace landed_cost
using landed_cost::GrnLandedCostState;

// Without a batch cost: not costed on a receipt that is not finalized, per unit on a finalized serialized
// line, unknown otherwise. With one: equal to the typed unit cost, or differs.
GrnLandedCostState grnLandedCostState(const GoodsReceiptLineDto &line, bool finalized);
// Whether any line's batch cost differs from its typed unit cost.
bool showGrnLandedCost(const QList<GoodsReceiptLineDto> &lines);
// "Lot cost now: " and the body of the line's state.
QString grnLandedCostText(const GoodsReceiptLineDto &line, bool finalized, bool bengali);

}  // namespace tavro
