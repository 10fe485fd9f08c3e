// The catalog mirror holds the products of one workspace only. When the active workspace changes, the
// mirror of the one before is cleared (when it belonged to another workspace) and a forced pull of the new
// workspace's catalog starts, so the counter never sells from another tenant's catalog.
#pragma once

#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

// The action the saved workspaces of `container` run on every change of the active slug; the container must
// outlive the saved workspaces' notifier (it owns it). Does nothing while the local
// database is not open; failures are reported under "discovery.workspace_switch_db", never thrown.
WorkspacesNotifier::OnSwitch catalogFollowsWorkspaceSwitch(ProviderContainer &container);

}  // namespace tavro
