// The purchasing routes: the hub, the suppliers, the reorder suggestions, the returns to suppliers, the invoice
// scans, the purchase orders, the goods received, the supplier invoices and payments.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <QMap>
#include <QString>

#include <vector>

namespace tavro {

// The extra object of "payment-new": values to prefill, by field name.
using PrefillValues = QMap<QString, QString>;

// The hub, a new supplier, a supplier and its edit form, the reorder suggestions and the supplier returns.
void attachPurchasingRoutes(std::vector<Route> &routes);
// The invoice scans, the purchase orders, the goods received, the supplier invoices and the payments.
void attachPurchasePaperRoutes(std::vector<Route> &routes);

}  // namespace tavro
