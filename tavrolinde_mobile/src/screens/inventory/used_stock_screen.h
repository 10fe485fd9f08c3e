// "/home/inventory/used-stock": a gadget shop's used (traded-in, pre-owned) devices by stock state, searched
// as the user types, each with its identity, condition, battery, price, status and photo. A manager edits an
// in-stock device, ticks devices for the bulk bar, and the visible list is shared as a CSV file.
#pragma once

#include "tavrolinde_mobile/src/state/repository_providers.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The CSV of the devices in list order (header, one row each; mark, CR LF, formula cells defused).
QString buildUsedStockCsv(const QList<UsedStockUnit> &units);
// Whether the unit matches the search text (already trimmed and lower-cased; empty matches all).
bool usedStockMatches(const UsedStockUnit &unit, const QString &search);
// "inStock", "draft", "sold" or "all".
QString usedStockFilterName(UsedStockFilter filter);

}  // namespace tavro
