// The roads a chosen product takes into the cart: the guards (draft, per-piece pack price), the variant and
// device choices, the batch, and the weight or unit-of-measure question before PosCartNotifier adds the line.
// Every refusal is a notice over `context`; every wait checks that `context` is still shown and stops
// silently when it is not. None of them moves the focus: the search box takes it back by itself.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The draft or pack-price refusal for the product, or none when it may be sold.
std::optional<QString> productSaleGuard(const Product &product, bool bengali);

// The first batch on record that is neither recalled, a sample nor expired, whatever its stock: the last
// resort of the tile and the alternatives sheet when no batch has stock. A recalled, sample or expired lot
// never reaches a line.
std::optional<Batch> firstLawfulBatch(const QList<Batch> &batches, const Clock &clock);

// With the batch chosen: the weight dialog for a weighed product, else the unit-of-measure picker when the
// product sells in two or more units, then the line; the pack refusal when the cart cannot take it.
QCoro::Task<void> addProductFromBatch(ProviderContainer &container, QWidget *context, Product product, Batch batch);

// The search box's top match and the tiles of variant-group and serialized products. With `variantChosen`
// the variant picker is skipped (the product is the variant the cashier chose).
QCoro::Task<void> addResolvedProductToCart(ProviderContainer &container, QWidget *context, Product product,
                                           bool variantChosen = false);

// A product tile's tap: the guards, then devices and variants through addResolvedProductToCart, else the
// default batch, or the earliest lawful batch on record when none has stock.
QCoro::Task<void> addTileProductToCart(ProviderContainer &container, QWidget *context, Product product);

}  // namespace tavro
