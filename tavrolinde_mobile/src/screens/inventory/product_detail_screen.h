// The page of one product ("/home/inventory/products/:productId"), read from the device so it opens
// offline: the header and figures, warning banners, either the product's batches, its serialized units or a
// service card, and the specification card, the one part asked of the server.
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"

#include <functional>
#include <optional>

namespace tavro {

// Whether a product shows as out of stock: tracked and exactly 0 on hand (a negative total is not).
bool productOutOfStock(const Product &product, qint64 totalStock);
// The banners' rules, given the product (and the branch's grade or the stock where they need them).
std::optional<QString> licenseGradeBannerText(const Product &product, std::optional<LicenseGrade> branchGrade,
                                              bool bengali);
std::optional<QString> packPriceBannerText(const Product &product, bool bengali);
std::optional<QString> looseOnlyBannerText(const Product &product, qint64 totalStock, bool bengali);

}  // namespace tavro
