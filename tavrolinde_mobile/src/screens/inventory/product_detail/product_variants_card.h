// The product page's list of the variants of one model in a gadget shop (products sharing a variant group
// id): each with its label, picture, stock, price and storefront listing. Several can be selected and
// published, unpublished or re-priced together; one price can be changed in place; one can be listed or
// unlisted; a pooled variant takes stock; a variant's own page opens; more variants can be defined for the
// group. Writes go through the product actions (local, with a queued update).
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"
#include "tavrolinde_mobile/src/net/products_values.h"

#include <optional>

namespace tavro {

// A typed price in paisa when it is a number above 0 (read exactly, half away from zero); none otherwise.
std::optional<qint64> variantPriceFromText(const QString &text);

}  // namespace tavro
