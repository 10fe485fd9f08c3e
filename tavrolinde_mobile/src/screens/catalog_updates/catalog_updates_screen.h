// "/home/catalog-updates": the central drug catalogue's MRP corrections, recalls and publications for a
// pharmacy, filtered by kind and paged in as the list scrolls near its end. The list itself lives in the
// catalogue-alerts controller and survives leaving the screen; each visit reloads the first page while the
// kept alerts stay shown. Other verticals see a notice and nothing is loaded.
#pragma once

#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"

#include <QString>

namespace tavro {

// The card's title: the product name, else the product id, else the catalogue product id, else "—".
QString catalogAlertTitle(const CatalogAlert &alert);

}  // namespace tavro
