/*
 * Derives the active workspace and its slug from the saved workspaces.
 */
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"

namespace tavro {

const Provider<std::optional<Workspace>> activeWorkspaceProvider{
    QStringLiteral("activeWorkspaceProvider"), [](Ref &ref) -> std::optional<Workspace> {
      // The watched value is dropped on purpose: watching makes this provider run again on each
      // new list, while active() gives the answer.
      ref.watch(workspacesProvider);
      return ref.notifier(workspacesProvider).active();
    }};

std::optional<QString> activeWorkspaceSlug(const std::optional<Workspace> &workspace) {
  if (!workspace || workspace->slug.isEmpty()) return std::nullopt;
  return workspace->slug;
}

std::optional<QString> watchActiveWorkspaceSlug(Ref &ref) {
  return ref.watch(activeWorkspaceProvider.select(
      [](const std::optional<Workspace> &workspace) { return activeWorkspaceSlug(workspace); }));
}

}  // namespace tavro
