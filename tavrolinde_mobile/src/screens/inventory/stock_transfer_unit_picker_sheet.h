// The device picker of a new transfer: the candidates it is given, a search over identity, model and
// detail, and the tapped unit as its answer.
#pragma once

#include "tavrolinde_mobile/src/db/stock_transfer_pickers.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

// Whether `unit` matches `query` (trimmed, any case): its identity, product name or detail contains it.
bool transferableUnitMatches(const TransferableUnit &unit, const QString &query);

// Opens the sheet over `context`; the tapped unit, or nothing when dismissed.
QCoro::Task<std::optional<TransferableUnit>> showStockTransferUnitPicker(QWidget *context, QList<TransferableUnit> units);

}  // namespace tavro
