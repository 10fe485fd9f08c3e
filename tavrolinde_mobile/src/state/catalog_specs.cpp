/*
 * Two provider families read specifications through one client, one keyed by a catalogue pointer
 * and one by a product id. Both pass on the shop's vertical with the key and return the client's
 * answer unchanged, including an empty one.
 */
#include "tavrolinde_mobile/src/state/catalog_specs.h"

#include "tavrolinde_mobile/src/net/catalog_specs_client.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

const FutureProviderFamily<std::optional<CatalogSpecs>, CatalogPointer> catalogSpecsForPointerProvider{
    QStringLiteral("catalogSpecsForPointerProvider"),
    [](Ref ref, CatalogPointer pointer) -> QCoro::Task<std::optional<CatalogSpecs>> {
      // The vertical and the client are watched, not read, so a change of either runs the request
      // again; both watches are made before the coroutine suspends.
      const BusinessVertical vertical = ref.watch(businessTypeProvider);
      const std::shared_ptr<CatalogSpecsClient> client = ref.watch(catalogSpecsClientProvider);
      co_return co_await client->fetchForCatalogPointer(pointer.catalogProductId, pointer.catalogSource, vertical);
    },
    Lifetime::autoDispose};

const FutureProviderFamily<std::optional<CatalogSpecs>, QString> productCatalogSpecsProvider{
    QStringLiteral("productCatalogSpecsProvider"),
    [](Ref ref, QString productId) -> QCoro::Task<std::optional<CatalogSpecs>> {
      const BusinessVertical vertical = ref.watch(businessTypeProvider);
      const std::shared_ptr<CatalogSpecsClient> client = ref.watch(catalogSpecsClientProvider);
      co_return co_await client->fetchForProduct(productId, vertical);
    },
    Lifetime::autoDispose};

}  // namespace tavro
