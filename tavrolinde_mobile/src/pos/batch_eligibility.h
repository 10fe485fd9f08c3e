// Which batches the counter may sell from and how far they reach. Stock is drawn from the product's
// batches in the order they are handed in (ascending expiry), only from batches that are not expired,
// recalled or samples, and a sold unit always comes whole out of one batch. The checks work on the snapshot
// of batch stock a line carries (`stockLotsBase`), so they need no database at the counter.
//
// Also the synthetic batch a service line is booked against, and the badge and explanation of services.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

// A batch is sellable through the whole of its expiry day on the Dhaka calendar and expired from the next
// Dhaka midnight; a batch marked no-expiry (or dated 2100-01-01 or later) never expires. A batch without a
// valid expiry date is not treated as expired: there is no day to test.
bool isExpiredAt(const Batch &batch, const QDateTime &at);
bool isExpired(const Batch &batch, const Clock &clock = systemClock());

// Stock in base units of each sellable batch with stock above 0, in the order given. The cold-chain flag
// plays no part.
QList<qint64> eligibleLotsBase(const QList<Batch> &batches, const Clock &clock = systemClock());

// The snapshot of the last line that has a non-empty one; none when no line has one.
std::optional<QList<qint64>> freshestLots(const QList<CartLine> &lines);

// Sold units that whole batches can fill: Σ over batches of stock ÷ base units per sold unit (below 1
// counts as 1). Units are never pieced together from two batches.
qint64 fillableUnits(const QList<qint64> &lots, qint64 baseUnitsPerSoldUnit);

// Whether the batches serve every line in order, each line drawing whole units from the batches in turn.
bool canAllocateProduct(const QList<CartLine> &lines, const QList<qint64> &lots);

// The largest quantity of `line` the batches can still supply after `otherLines` are served; none for a
// weighed or serialized line and for an empty snapshot; 0 when not even one unit fits.
std::optional<qint64> maxQtyForLine(const CartLine &line, const QList<CartLine> &otherLines,
                                    const QList<qint64> &lots);

// The line to put in the cart: unchanged, with its quantity lowered to what the batches can supply after
// the cart's other lines of the same product, or none when not even one unit can be supplied.
// `replacingIndex` is the position of the line being changed, left out of the other lines.
std::optional<CartLine> clampToProductStock(const QList<CartLine> &cartLines, const CartLine &line,
                                            std::optional<qsizetype> replacingIndex = std::nullopt);

// The batch a service line is booked against: id "service:<product id>", no batch number, expiry 36,500
// days from now, stock 2^30, no cost, marked no-expiry.
Batch serviceBatchFor(const Product &product, const Clock &clock = systemClock());

// The stock a service batch carries: it never runs out.
inline constexpr qint64 kServiceBatchStock = 1'073'741'824;

// The service word of a business vertical ("virarozi", "supermarket", "gadget", "motors"): "Labour
// charge", "Service", "Service charge" in English, as it stands in Bengali.
QString serviceBadgeLabel(QStringView verticalWireName, bool bengali);

// Why a service shows no quantity.
QString noStockExplanation(QStringView verticalWireName, bool bengali);

}  // namespace tavro
