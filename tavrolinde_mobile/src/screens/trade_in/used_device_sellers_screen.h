// The registry of people the shop bought used devices from ("/home/trade-in/sellers"): one row per seller
// with the devices bought, the total paid out and the last purchase; a free-text and an exact government-ID
// search; more rows as the list nears its end; and per seller a sheet of the devices bought from them. Only
// gadget shops, and there only owners, administrators and regional managers, see it.
#pragma once

#include <QString>

namespace tavro {

// Owners, administrators and regional managers.
bool canViewSellersRegistry(const QString &role);

}  // namespace tavro
