#include "tavrolinde_mobile/src/state/vertical.h"

#include "tavrolinde_mobile/src/state/workspaces.h"

namespace tavro {

// The active workspace's business type text; none without an active workspace. Watching the list (not
// activeWorkspaceProvider) is what makes a change of the business type alone reach the readers.
std::optional<QString> activeBusinessTypeOfWorkspaces(Ref &ref) {
  ref.watch(workspacesProvider);
  const std::optional<Workspace> active = ref.notifier(workspacesProvider).active();
  if (!active) return std::nullopt;
  return active->businessType;
}

}  // namespace tavro
