/*
 * Looks up products for the stock entry pages, in the local repository and in the server's
 * catalog. The two local lookups are synchronous and turn a thrown std::exception into an empty
 * answer; the catalog search is awaited and hands on the client's result as it is.
 */
#include "tavrolinde_mobile/src/state/stock_entry_lookups.h"

#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <exception>
#include <memory>
#include <utility>

namespace tavro {

QList<Product> localProductMatches(ProviderContainer &container, const QString &text, int limit) {
  try {
    return container.read(productRepositoryProvider)->search(text, limit);
  } catch (const std::exception &) {
    // The local database is not open: no local results, and nothing to tell the user.
    return {};
  }
}

std::optional<Product> localProductForScan(ProviderContainer &container, const QString &code) {
  try {
    return container.read(productRepositoryProvider)->findByScan(code);
  } catch (const std::exception &) {
    // To the caller this looks the same as an unknown code.
    return std::nullopt;
  }
}

QCoro::Task<CatalogResult<QList<CatalogSearchItem>>> searchMedicineCatalog(ProviderContainer &container, QString text) {
  const std::shared_ptr<CatalogClient> client = container.read(catalogClientProvider);
  co_return co_await client->search(std::move(text));
}

}  // namespace tavro
