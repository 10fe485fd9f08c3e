// The sheet from which a goods receipt picks the purchase order it receives against: the orders that can
// still receive goods ("sent", "partially_received") among the first 100 the server lists, narrowed on the
// device by order number or supplier name. Sample orders served while the server cannot be reached are
// never offered: the list then says it could not be loaded, with a retry.
#pragma once

#include "tavrolinde_mobile/src/net/purchasing_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// Whether the order is listed for the search text (trimmed and lower-cased by the caller; empty lists
// every receivable order). A sample row's id is never listed.
bool poPickMatches(const PurchaseOrderSummaryDto &order, const QString &needle);

// Opens the sheet on the window of `context`; none when it is dismissed. The language is decided once,
// from the locale in force at `context`.
QCoro::Task<std::optional<PurchaseOrderSummaryDto>> showPoPickSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
