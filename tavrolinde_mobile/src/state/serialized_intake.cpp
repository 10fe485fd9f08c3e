/*
 * Connects the serialized stock-in to the device's catalog and outbox through the provider
 * container. The search side narrows repository matches to serialized products, and the queue side
 * hands the rows over in a single enqueueMany() call. A catalog or outbox that is not open counts
 * as an ordinary condition: it gives no search, or a false from canQueueSerializedUnits().
 */
#include "tavrolinde_mobile/src/state/serialized_intake.h"

#include "tavrolinde_mobile/src/state/provider_error_kind.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <memory>

namespace tavro {

namespace {

// Turns the StateError of an unavailable outbox into null, so both callers test a pointer; any
// other exception passes through.
std::shared_ptr<OutboxWriter> openWriter(ProviderContainer &container) {
  try {
    return container.read(outboxWriterProvider);
  } catch (const StateError &) {
    return nullptr;
  }
}

}  // namespace

QList<Product> serializedModelMatches(const ProductRepository &repository, const QString &query) {
  const QString trimmed = trimText(query);
  QList<Product> kept;
  // A blank query returns here without asking the repository, so it offers no models.
  if (trimmed.isEmpty()) return kept;
  // The filter runs after the limit: a page of 30 pooled matches leaves nothing to offer.
  for (Product &product : repository.search(trimmed, 30)) {
    if (product.inventoryMode == QLatin1String("serialized")) kept.append(std::move(product));
  }
  return kept;
}

std::optional<SerializedModelSearch> serializedModelSearch(ProviderContainer &container) {
  std::shared_ptr<ProductRepository> repository;
  try {
    repository = container.read(productRepositoryProvider);
  } catch (...) {
    // Without an open database there is nothing to pick from; any other failure is a fault.
    if (!isProviderErrorOf<StateError>(std::current_exception())) throw;
    return std::nullopt;
  }
  if (!repository) return std::nullopt;
  // The lambda holds its own shared_ptr to the repository, so the search can be kept and called
  // after this function returns.
  return SerializedModelSearch([repository](const QString &query) { return serializedModelMatches(*repository, query); });
}

bool canQueueSerializedUnits(ProviderContainer &container) {
  const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
  // The writer comes last: without a workspace or with an empty slug, the outbox provider is not
  // read at all.
  return workspace && !workspace->slug.isEmpty() && openWriter(container);
}

void queueSerializedUnits(ProviderContainer &container, const QList<std::pair<QString, Json>> &rows) {
  const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
  const std::shared_ptr<OutboxWriter> writer = openWriter(container);
  // Checks the same conditions as canQueueSerializedUnits() again, since they may have changed
  // since that call; throwing here leaves no row queued.
  if (!workspace || workspace->slug.isEmpty() || !writer) throw StateError("The workspace is not ready to queue units");
  writer->enqueueMany(rows, workspace->slug);
}

}  // namespace tavro
