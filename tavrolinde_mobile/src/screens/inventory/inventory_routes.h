// The inventory's routes: the stock list and its tools, the products, the stock takes, the branch
// transfers, the batches received and the ways stock comes in.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The stock list, bulk prices, the storefront categories, what expires soon, the network's stock, the
// distribution, the stock movements and the gadget shop's used stock, serialized intake and variant stock.
void attachInventoryRoutes(std::vector<Route> &routes);
// A new product, a product and its edit form; the stock takes, a new one and one take.
void attachProductAndStockTakeRoutes(std::vector<Route> &routes);
// The branch transfers, a new one and one transfer; the batches received, a new receipt and one receipt.
void attachTransferAndReceiveRoutes(std::vector<Route> &routes);
// Rapid receive, the product import and the opening stock, each behind the right to manage inventory.
void attachStockIntakeRoutes(std::vector<Route> &routes);

}  // namespace tavro
