// The action bar over the devices ticked in the used-stock register: set them all active or draft in one
// request, or write them all off under the manager PIN and a reason; then the selection is emptied, the
// register reloaded and the outcome told.
#pragma once

#include "tavrolinde_mobile/src/state/used_stock_actions.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

// The failure text of a bulk action.
QString usedStockBulkFailureText(const ProductsError &error, bool bn);

}  // namespace tavro
