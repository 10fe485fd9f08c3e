// The inventory home ("/home/inventory"): the active branch's products page by page with a search field,
// the tabs of the business vertical, refresh (F5) and the add-product button. The list, its paging and its
// query belong to the inventory state; the screen holds only the field, the tabs and the search's debounce.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

enum class InventoryTab { products, batches, manufacturers, network };

// The tabs of a vertical: products; batches where goods carry expiry dates; manufacturers in a pharmacy;
// network always last.
QList<InventoryTab> inventoryTabsFor(bool hasExpiry, bool isPharmacy);

}  // namespace tavro
