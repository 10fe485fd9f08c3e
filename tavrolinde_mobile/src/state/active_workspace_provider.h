// The workspace the program works in now, or none. Everything that belongs to one workspace (its API
// client, its local rows) follows this provider and is rebuilt when it changes.
//
// It follows the saved workspaces (workspaces.h): every change of the active slug publishes a new list, and
// this provider then answers the notifier's active(). Its watchers are told only when the active workspace
// really changed (another slug or API origin): re-selecting the active one, or renaming it, rebuilds none of
// them. Readers that need the other fields as they change (the business type, the name) watch
// workspacesProvider and read active() themselves.
#pragma once

#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <optional>

namespace tavro {

// None when no workspace is active.
extern const Provider<std::optional<Workspace>> activeWorkspaceProvider;

// The active workspace's slug, when there is a workspace with a non-empty slug.
std::optional<QString> activeWorkspaceSlug(const std::optional<Workspace> &workspace);

// Watches only the active slug: the provider evaluating is rebuilt when another workspace (or none) becomes
// active, not when the active one's origin or fields change.
std::optional<QString> watchActiveWorkspaceSlug(Ref &ref);

}  // namespace tavro
