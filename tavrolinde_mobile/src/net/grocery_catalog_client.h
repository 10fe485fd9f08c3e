// The central grocery catalogue: searched by the product forms while the user types, and asked what a
// barcode the shop does not stock is, so the counter can add it as a local product in one step. It never
// reports a failure: a network error, a refusal or an unreadable answer all read as finding nothing.
#pragma once

#include "tavrolinde_mobile/src/net/grocery_catalog_product.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ApiClient;

class GroceryCatalogClient {
 public:
  explicit GroceryCatalogClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/grocery-catalog/search" with "q" = the trimmed text and "limit" 12; a blank text sends nothing.
  QCoro::Task<QList<GroceryCatalogProduct>> search(QString query);
  // GET "/api/grocery-catalog/lookup" with "barcode" = the trimmed code; a blank code sends nothing.
  QCoro::Task<std::optional<GroceryCatalogProduct>> lookup(QString barcode);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without the active workspace's API client.
extern const Provider<std::shared_ptr<GroceryCatalogClient>> groceryCatalogClientProvider;

}  // namespace tavro
