// The add-product form's pieces for phones, gadgets and laptops adopted from the catalogue: the texts of the
// picked card with its variants line, the switch for tracking each unit by serial, and the call to define
// variants by hand.
#pragma once

#include "tavrolinde_mobile/src/net/device_catalog_items.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavro {

// "Phone · name" in mobile mode, "Gadget · name" otherwise; the name is the hit's, else its model number,
// else the name field's text. The brand under it.
CatalogCardTexts gadgetPickedTexts(const std::optional<GadgetCatalogSearchItem> &hit, const QString &nameText,
                                   bool mobile, bool bengali);
// "Laptop · name", the brand under it.
CatalogCardTexts laptopPickedTexts(const std::optional<LaptopCatalogSearchItem> &hit, bool bengali);

// The variants line, only for more than one catalogue variant: the count available with "Choose", or the
// count selected with "Edit". `onTap` is left to the caller.
std::optional<CatalogCardVariantLine> gadgetVariantLine(int variantCount, int selectionCount, bool bengali);
std::optional<CatalogCardVariantLine> laptopVariantLine(int configurationCount, int selectionCount, bool bengali);

}  // namespace tavro
