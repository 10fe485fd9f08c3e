// The gadget shop's way from the product list to its used / pre-owned stock register.
#pragma once

#include <QToolButton>

namespace tavro {

class Router;

// An outlined icon button keyed "inventory-used-stock-link" that pushes "/home/inventory/used-stock".
QToolButton *makeUsedStockButton(Router *router, QWidget *parent);

}  // namespace tavro
