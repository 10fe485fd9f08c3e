#include "tavrolinde_mobile/src/state/active_workspace_provider.h"

namespace tavro {

std::optional<QString> activeWorkspaceSlug(const std::optional<Workspace> &workspace) {
  if (!workspace || workspace->slug.isEmpty()) return std::nullopt;
  return workspace->slug;
}

}  // namespace tavro
