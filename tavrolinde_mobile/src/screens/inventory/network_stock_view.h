// Where a product is across the business: one row per product with its total, a chip per branch and what is
// on its way between branches. Online only. The view asks the server only while it is active and only for
// the text its host commits, so a host decides when a search is sent (after a pause in typing, never per
// keystroke) and a hidden view sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_tone.h"
#include "tavrolinde_mobile/src/state/stock_alert_lists.h"

#include <QList>
#include <QString>

namespace tavro {

struct NetworkBranchChip {
  QString branchId;
  QString label;
  qint64 stockQty = 0;
  qint64 inTransitQty = 0;

  // Nothing on the shelf and nothing on the way.
  bool dimmed() const { return stockQty <= 0 && inTransitQty <= 0; }
  bool operator==(const NetworkBranchChip &) const = default;
};

// One chip per listed branch in the list's order (0 where the server has no row for it), then one per stock
// row of a branch the list does not hold, labelled by its id, so the chips always account for every row the
// server sent. Quantities come from the first row of the chip's branch.
QList<NetworkBranchChip> networkBranchChips(const NetworkStockItem &item, const QList<Branch> &branches);

// The total badge's tone: 0 or less out, 1 to 20 low, above 20 in stock.
StockTone networkTotalTone(qint64 total);

}  // namespace tavro
