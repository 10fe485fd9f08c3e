// One product of the inventory list as a card: thumbnail, names, price, stock badge and the tags that
// apply; with the badges and rules the other inventory views share.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_tone.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QList>

#include <optional>

class QLabel;

namespace tavro {

// The whole percentage the price lies below the MRP (halves away from zero); none when either is below 1 or
// the price is more than 80 % of the MRP.
std::optional<int> percentBelowMrp(qint64 mrpPaisa, qint64 pricePaisa);
// Products at or below their threshold: the reorder level when above 0, else 10, in the product's unit (10 kg
// of a product weighed in kilograms is 10,000 of its thousandths). Services and empty stock count too.
int lowStockNudgeCount(const QList<inventory::Product> &products);

// The stock badge's tone for a stock on hand: 0 out, above 20 in stock (20 kg of a product weighed in
// kilograms, its stock being thousandths), anything else (negative too) low.
StockTone stockOnHandTone(qint64 onHand, const std::optional<QString> &weighedUnit = std::nullopt);

}  // namespace tavro
