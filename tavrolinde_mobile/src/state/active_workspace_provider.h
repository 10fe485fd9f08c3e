// The workspace the program works in now, or none. Everything that belongs to one workspace (its API
// client, its local rows) follows this provider and is rebuilt when it changes.
//
// The session state sets it whenever the saved workspaces or the active choice change; until that state
// exists it is set directly (tests do so, or override it).
#pragma once

#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <optional>

namespace tavro {

// None when no workspace is active. A workspace with an empty slug counts as none.
inline const StateProvider<std::optional<Workspace>> activeWorkspaceProvider{
    QStringLiteral("activeWorkspaceProvider"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

// The active workspace's slug, when there is a workspace with a non-empty slug.
std::optional<QString> activeWorkspaceSlug(const std::optional<Workspace> &workspace);

}  // namespace tavro
