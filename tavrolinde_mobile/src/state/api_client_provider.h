// The active workspace's API client, as this floor builds it for apiClientProvider (net/api_client_provider.h):
// none without an active workspace; a client for its slug and worker whose refusals post an
// UnauthorizedSignal once the current task has finished (dropped when a new session began meanwhile).
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

// apiClientProvider's builder (setActiveApiClientBuilder): watches the active workspace through `ref`.
std::shared_ptr<ApiClient> activeWorkspaceApiClient(Ref &ref);

}  // namespace tavro
