// The vertical as the saved workspaces give it: the source of businessTypeProvider and the window title
// (util/vertical.h), handed there once at start (the composition root, wireFloors()).
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

// The active workspace's business type text; none without an active workspace. Watching the list (not
// activeWorkspaceProvider) is what makes a change of the business type alone reach the readers.
std::optional<QString> activeBusinessTypeOfWorkspaces(Ref &ref);

}  // namespace tavro
