/*
 * Derives the server origin from the API client. Watching apiClientProvider makes the value follow
 * a change of client, and no client gives no origin.
 */
#include "tavrolinde_mobile/src/state/workspace_server.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"

#include <memory>

namespace tavro {

const Provider<std::optional<QString>> workspaceServerOriginProvider{
    QStringLiteral("workspaceServerOriginProvider"), [](Ref &ref) -> std::optional<QString> {
      const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
      if (!client) return std::nullopt;
      return client->workerUrl();
    }};

}  // namespace tavro
