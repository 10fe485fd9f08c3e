// Every action on one product, from the product page's app bar: add stock (a batch, or units for a product
// kept by serial), edit, bulk stock of a variant group, the public storefront page, re-pricing serialized
// units, archiving and deleting. Re-pricing and deleting need the server; archiving is a local write that
// the outbox carries later. Each operation checks after every wait that the page is still shown.
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// What the app bar's controls and operations need of the page.
struct ProductDetailActionContext {
  QWidget *page = nullptr;
  ProviderContainer *container = nullptr;
  Router *router = nullptr;
};

// The app bar's controls in order, as children of `parent`: the storefront button (wide windows), the add
// button (not for a loaded service), the bulk variants button (wide, gadget, a loaded variant group
// member), the edit button and, once loaded, the overflow menu.
QList<QWidget *> buildProductDetailActions(const ProductDetailActionContext &context,
                                           const AsyncValue<std::optional<ProductWithBatches>> &state, bool bengali,
                                           bool wide, const QString &productId, QWidget *parent);

// Opens the product's storefront page in the browser when the active workspace has a valid slug; true when
// something was handed to the launcher.
bool openProductStorefront(ProviderContainer &container, const QString &productId);

QCoro::Task<void> repriceProductUnits(ProductDetailActionContext context, QString productId, bool bengali);
QCoro::Task<void> confirmArchiveProduct(ProductDetailActionContext context, QString productId, bool bengali);
QCoro::Task<void> confirmDeleteProduct(ProductDetailActionContext context, QString productId, bool bengali);

// The message of a refused delete.
QString productDeleteFailureText(const ProductsError &error, bool bengali);

}  // namespace tavro
