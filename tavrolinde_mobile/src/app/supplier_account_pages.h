// The supplier form, supplier page and payment voucher pages of the route table.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Gives the routes "supplier-new", "supplier-detail", "supplier-edit" and "payment-voucher" their screens.
void attachSupplierAccountPages(std::vector<Route> &routes);

}  // namespace tavro
