/*
 * Reads the active workspace's waiting rows; no workspace and a thrown error both give an empty
 * list, which callers cannot tell from an empty outbox.
 */
#include "tavrolinde_mobile/src/state/outbox_rows.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"

#include <QString>

#include <optional>

namespace tavro {

QList<OutboxRecord> pendingOutboxRows(ProviderContainer &container, int limit) {
  try {
    const std::optional<QString> slug = activeWorkspaceSlug(container.read(activeWorkspaceProvider));
    if (!slug) return {};
    return container.read(outboxWriterProvider)->pending(limit, *slug);
  } catch (...) {
    return {};
  }
}

}  // namespace tavro
