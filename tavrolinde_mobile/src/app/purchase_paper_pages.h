// The purchase order, reorder, supplier invoice and supplier payment pages of the route table.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Gives the routes "po-new", "po-detail", "reorder-suggestions", "invoice-new", "invoice-detail" and
// "payment-new" their screens.
void attachPurchasePaperPages(std::vector<Route> &routes);

}  // namespace tavro
