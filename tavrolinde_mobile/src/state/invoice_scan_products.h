// The server's products as the invoice-scan review looks a scanned line up among them: the product of the
// same name the shop may already have, and one product fetched back by its id once a line is bound to it.
// Each is one read of the product list; a failure is no product.
#pragma once

#include "tavrolinde_mobile/src/net/order_types.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ApiClient;
class ProviderContainer;

// Trimmed (U+FEFF too), lower-cased, every run of white space one space.
QString invoiceScanNameKey(const QString &name);

struct InvoiceScanExistingProduct {
  // No search was made for want of a client, or it failed.
  bool failed = false;
  std::optional<OrderProductHit> hit;
};

// GET "/api/products" with "q" (the trimmed name) and "limit" 15; the first hit whose name has the same key.
// A blank name sends nothing.
QCoro::Task<InvoiceScanExistingProduct> invoiceScanFindExistingProduct(std::shared_ptr<ApiClient> client, QString name);
// GET "/api/products" with "ids" and "limit" 1; the hit with that id, else none.
QCoro::Task<std::optional<OrderProductHit>> invoiceScanProductById(std::shared_ptr<ApiClient> client, QString productId);
// The same over the active workspace's API client.
QCoro::Task<InvoiceScanExistingProduct> invoiceScanFindExistingProduct(ProviderContainer &container, QString name);
QCoro::Task<std::optional<OrderProductHit>> invoiceScanProductById(ProviderContainer &container, QString productId);

}  // namespace tavro
