/*
 * These coroutines pass a form's request on to a server client: each takes the client from the
 * container, moves its arguments into one call and returns that call's answer unchanged. Nothing
 * is cached, checked or repeated here. The grocery and products clients can be null, and those two
 * functions then answer without a request. The rest use the catalogue client without a null test,
 * so its provider has to give one.
 */
#include "tavrolinde_mobile/src/state/catalog_searches.h"

#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tavrolinde_mobile/src/net/grocery_catalog_client.h"
#include "tavrolinde_mobile/src/net/products_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

// Each call keeps the client it read alive until its answer: a workspace switched meanwhile replaces the
// provider's client, not this one.

QCoro::Task<CatalogResult<CatalogProductDetail>> fetchMedicineDetail(ProviderContainer &container, QString catalogProductId) {
  // The container is used before the first suspension and not after it, so the request itself does
  // not need the reference once it is waiting.
  const std::shared_ptr<CatalogClient> client = container.read(catalogClientProvider);
  // The id is a by-value parameter, so the coroutine's own frame holds it until it is moved into
  // the call; a reference could dangle once the caller has gone on.
  co_return co_await client->fetchProduct(std::move(catalogProductId));
}

QCoro::Task<CatalogResult<QList<SurgicalCatalogSearchItem>>> searchSurgicalCatalog(ProviderContainer &container,
                                                                                   QString query) {
  const std::shared_ptr<CatalogClient> client = container.read(catalogClientProvider);
  // The query goes on as typed: an empty one is not filtered out here.
  co_return co_await client->searchSurgicalCatalog(std::move(query));
}

QCoro::Task<QList<GroceryCatalogProduct>> searchGroceryCatalog(ProviderContainer &container, QString query) {
  const std::shared_ptr<GroceryCatalogClient> client = container.read(groceryCatalogClientProvider);
  // The plain list has no place for an error, so a missing client looks to the caller like a
  // search with no match.
  if (!client) co_return QList<GroceryCatalogProduct>{};
  co_return co_await client->search(std::move(query));
}

QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> searchGadgetCatalog(ProviderContainer &container, QString query,
                                                                               std::optional<QString> kind) {
  const std::shared_ptr<CatalogClient> client = container.read(catalogClientProvider);
  co_return co_await client->searchGadgetCatalog(std::move(query), std::move(kind));
}

QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> searchMobileCatalog(ProviderContainer &container, QString query,
                                                                               std::optional<QString> kind) {
  const std::shared_ptr<CatalogClient> client = container.read(catalogClientProvider);
  // The items have the same type as the gadget search's, so the caller has to remember which
  // search gave one: fetchGadgetVariants and fetchDeviceAxisOptions need the catalogue's name.
  co_return co_await client->searchMobileCatalog(std::move(query), std::move(kind));
}

QCoro::Task<CatalogResult<QList<LaptopCatalogSearchItem>>> searchLaptopCatalog(ProviderContainer &container, QString query,
                                                                               std::optional<QString> kind, int limit) {
  const std::shared_ptr<CatalogClient> client = container.read(catalogClientProvider);
  // The limit is not range-checked here.
  co_return co_await client->searchLaptopCatalog(std::move(query), std::move(kind), limit);
}

QCoro::Task<QList<GadgetCatalogVariant>> fetchGadgetVariants(ProviderContainer &container, QString catalogProductId,
                                                             QString catalog) {
  const std::shared_ptr<CatalogClient> client = container.read(catalogClientProvider);
  co_return co_await client->fetchGadgetVariants(std::move(catalogProductId), std::move(catalog));
}

QCoro::Task<CatalogResult<LaptopCatalogProductDetail>> fetchLaptopDetail(ProviderContainer &container,
                                                                         QString catalogProductId) {
  const std::shared_ptr<CatalogClient> client = container.read(catalogClientProvider);
  co_return co_await client->fetchLaptopProduct(std::move(catalogProductId));
}

QCoro::Task<DeviceAxisOptions> fetchDeviceAxisOptions(ProviderContainer &container, QString catalogProductId,
                                                      QString source) {
  const std::shared_ptr<CatalogClient> client = container.read(catalogClientProvider);
  co_return co_await client->fetchDeviceAxisOptions(std::move(catalogProductId), std::move(source));
}

QCoro::Task<std::optional<ProductsResult<CreatedProduct>>> createProductFromCatalog(ProviderContainer &container,
                                                                                   CreateProductInput input) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  // The outer optional tells "nothing was sent" apart from a request that failed, which comes back
  // inside the ProductsResult.
  if (!client) co_return std::nullopt;
  co_return co_await client->createProduct(std::move(input));
}

}  // namespace tavro
