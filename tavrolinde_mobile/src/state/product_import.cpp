/*
 * Connects the import screen to the provider container. One function hands out a reader over the
 * local product names, another tells whether an import client exists, and the last submits the
 * rows through that client. An answer that is ok invalidates the inventory provider, so the list
 * follows what the server now holds.
 */
#include "tavrolinde_mobile/src/state/product_import.h"

#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/net/product_import_client.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <exception>
#include <memory>
#include <utility>

namespace tavro {

std::function<QSet<QString>()> ownProductNameKeysReader(ProviderContainer &container) {
  std::shared_ptr<ProductRepository> repository;
  try {
    repository = container.read(productRepositoryProvider);
  } catch (const std::exception &) {
    // The local database is not open yet.
  }
  if (!repository) return {};
  // The closure shares ownership of the repository, so the reader works after this call returns
  // without touching the container again.
  return [repository] { return repository->ownProductNameKeys(); };
}

bool canSendProductImport(ProviderContainer &container) { return container.read(productImportClientProvider) != nullptr; }

QCoro::Task<std::optional<Result<ProductImportSuccess, ProductImportError>>> sendProductImport(ProviderContainer &container,
                                                                                              QList<Json> rows) {
  const std::shared_ptr<ProductImportClient> client = container.read(productImportClientProvider);
  if (!client) co_return std::nullopt;
  // The container may be gone when the coroutine resumes, so after the await it is reached through
  // this handle and tested for null.
  const ProviderContainerHandle handle = container.handle();
  Result<ProductImportSuccess, ProductImportError> answer = co_await client->submit(std::move(rows));
  if (ProviderContainer *live = handle.get(); live && answer.isOk()) live->invalidate(inventoryProvider);
  co_return answer;
}

}  // namespace tavro
