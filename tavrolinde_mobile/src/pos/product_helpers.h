// What the cart asks of a product when it prices a line: the price of one level of its unit hierarchy, the
// loose-sale rule of its dosage form, and the net price of a weighed quantity. The loose price lives with
// the line forms (pos_json.h) and the MRP caps with the compliance rules (compliance.h).
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_shared/src/utils/uom.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

std::optional<UomHierarchy> uomHierarchy(const Product &product);
// The hierarchy's sellable levels, largest first; empty without a hierarchy.
QStringList sellableUomLevels(const Product &product);
// The selling price of one `unit` of the hierarchy: the pack price × the unit's base units ÷ the pack's,
// rounded up; none without a hierarchy, for an unknown unit or one larger than the pack.
std::optional<Money> hierarchyUnitPrice(const Product &product, const QString &unit);
qint64 sellableFactor(const Product &product);
// Weight × rate ÷ 1,000, halves away from zero; 0 when either is below 1.
qint64 weightLineNet(qint64 qtyMilli, qint64 pricePerUomMinor);
// A sealed single piece cannot be split, nor can an indivisible container; otherwise the product's own
// switch decides, and when it has none the tenant's default.
LooseBlockReason looseBlockReasonFor(const Product &product, bool tenantAllowsLoose);
bool looseToggleAllowedFor(const Product &product, bool tenantAllowsLoose);

}  // namespace tavro

namespace tavro {

// The batch a line selling one serialized unit is booked against: id "unit:<unit id>", its serial number,
// else IMEI, else id as batch number, stock 1, no cost, no expiry (36,500 days from now).
Batch unitBatchFor(const Product &product, const ProductUnit &unit, const QDateTime &nowUtc);

}  // namespace tavro
