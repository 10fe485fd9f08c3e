// The product page's offer to a gadget shop to turn a plain product into the first member of a new variant
// group and create its sibling variants in one step, keeping the product's own stock, price and page. The
// define-variants sheet does the defining and creating; this card decides when the offer is made, converts
// the current product on the server when the sheet asks, and refreshes the page afterwards.
#pragma once

#include "tavrolinde_mobile/src/net/gadget_colourway_prefill.h"
#include "tavrolinde_mobile/src/net/gadget_variants.h"
#include "tavrolinde_mobile/src/net/products_values.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ProviderContainer;
struct Product;

// What new variants of the product share: its name, Bengali name, brand and manufacturer.
OwnerGadgetVariantBase variantBaseOf(const Product &product);

// Puts the product into a group on the server with variantLinkForConversion; the local copy follows with
// the next catalogue pull. A missing-workspace error when no workspace is active.
QCoro::Task<ProductsResult<void>> convertIntoVariantGroup(ProviderContainer &container, QString productId,
                                                          QString groupId, FreeformVariantPairs pairs,
                                                          std::optional<CatalogColourway> colourway);

// The variant link that puts a product into a group: the group id, the frozen attributes and the label of
// the option values chosen for it, and the matched catalogue colour's variant and picture.
ProductVariantLink variantLinkForConversion(const QString &groupId, const FreeformVariantPairs &pairs,
                                            const std::optional<CatalogColourway> &colourway);

}  // namespace tavro
