// The owner-defined variants sheet: the owner names up to three options (Type, Colour, Size…) and their
// values, every combination becomes a row with its own price, list price and barcode, and a submit makes
// one product per chosen row, all sharing one variant group id. It opens in three uses: a new group (from
// the add-product form), more products for an existing group (`existingGroupId`), and turning the current
// product into one of the combinations (`onConvertCurrent`).
#pragma once

#include "tavrolinde_mobile/src/net/gadget_colourway_prefill.h"
#include "tavrolinde_mobile/src/net/gadget_variants.h"
#include "tavrolinde_mobile/src/net/products_values.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavro {

class ProductActionsController;
class Router;

// Puts the current product into the group: the group id, the pairs of the row chosen as this product and
// that row's catalogue colourway (or none). The caller stores on the product the group id, the frozen
// attributes JSON and label of the pairs and, with a colourway, its catalogue variant id and image key.
using ConvertCurrentToVariant = std::function<QCoro::Task<ProductsResult<void>>(
    QString groupId, FreeformVariantPairs pairs, std::optional<CatalogColourway> colourway)>;

struct GadgetDefineVariantsOptions {
  // Catalogue colours to seed an untouched first option with; already running when the sheet opens.
  std::optional<QCoro::Task<std::optional<CatalogColourwayPrefill>>> catalogPrefill;
  // The current product's selling price in paisa (convert mode): the base price starts from it above 0.
  std::optional<qint64> convertCurrentPriceMinor;
  // The current product's stock on hand (convert mode), shown on its row.
  std::optional<qint64> convertCurrentStock;
  // The group the new products join; blank or none: a new group id.
  std::optional<QString> existingGroupId;
  // Given: convert mode.
  ConvertCurrentToVariant onConvertCurrent;
};

// Opens the sheet and completes when it closes, with the number of products made (the converted current
// product included) whenever that is 1 or more, however the sheet was closed; none when nothing was made.
QCoro::Task<std::optional<int>> showGadgetDefineVariantsSheet(QWidget *context, OwnerGadgetVariantBase base,
                                                              std::shared_ptr<ProductActionsController> controller,
                                                              GadgetDefineVariantsOptions options = {});

// The add-product form's way into the sheet for a new group. After products were made and while the form
// is still shown (`stillShown`), it shows "N variants created" and runs `finish`, or without one closes the
// add-product page when the router can. Completes when that is done.
QCoro::Task<void> runOwnerDefineVariants(QWidget *context, Router *router, OwnerGadgetVariantBase base,
                                         std::shared_ptr<ProductActionsController> controller, bool bengali,
                                         std::function<bool()> stillShown, std::function<void()> finish = {});

}  // namespace tavro
