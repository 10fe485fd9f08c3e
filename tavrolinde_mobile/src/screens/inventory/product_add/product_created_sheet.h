// The next step after a product was created on the server (outside adopt mode): a sheet with its photos,
// the website note and the way to its first stock (a batch, or unit by unit for serial-tracked goods).
// Whatever is chosen, the inventory reloads, a forced pull of the shop's catalogue starts and the
// add-product page closes with the new id.
#pragma once

#include "tavrolinde_mobile/src/db/offline_product_creator.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

class ProviderContainer;
class Router;

// Whether the new product is received unit by unit: only in the gadget vertical; the product's (else the
// input's) inventory mode when there is one, else a phone or laptop catalogue source, else the device
// category's (else the name's) look of a serial-tracked device.
bool createdProductIsSerialized(const CreatedProduct &created, const CreateProductInput &input, bool gadget);

struct ProductCreatedHost {
  QPointer<QWidget> screen;  // the add-product screen; nothing happens after a wait once it is gone
  ProviderContainer *container = nullptr;
  QPointer<Router> router;
  std::function<void(const QString &productId)> closePage;  // closes the add-product page with the id
};

QCoro::Task<void> handleProductCreated(ProductCreatedHost host, CreateProductInput input, CreatedProduct created);

}  // namespace tavro
