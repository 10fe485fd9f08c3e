// The server the active workspace talks to, as the settings' about card names it.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

// The active workspace's API origin; none without a workspace.
extern const Provider<std::optional<QString>> workspaceServerOriginProvider;

}  // namespace tavro
