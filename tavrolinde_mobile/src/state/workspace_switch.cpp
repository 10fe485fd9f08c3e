#include "tavrolinde_mobile/src/state/workspace_switch.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

QCoro::Task<WorkspaceSwitchEnd> switchToSavedWorkspace(ProviderContainer &container, QString slug) {
  co_await container.notifier(workspacesProvider).switchWorkspace(slug);
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  if (!client) co_return WorkspaceSwitchEnd::noClient;
  const std::optional<QString> token = co_await client->readJwt();
  if (!token) co_return WorkspaceSwitchEnd::needsSignIn;
  const ApiResult me = co_await client->getJson(QStringLiteral("/api/auth/me"));
  if (me) {
    co_await container.notifier(authNotifierProvider).hydrate();
    co_return WorkspaceSwitchEnd::signedIn;
  }
  const AuthApiError &error = me.error();
  if (error.isUnauthorized() || error.isValidation()) {
    // The server refused the token: it is of no more use.
    co_await client->clearJwt();
    co_return WorkspaceSwitchEnd::needsSignIn;
  }
  // Offline, timed out or the server failing: the token may well still be good, so the till keeps its sign-in
  // and works from it.
  co_await container.notifier(authNotifierProvider).hydrate(false);
  co_return std::holds_alternative<Authenticated>(container.notifier(authNotifierProvider).state())
      ? WorkspaceSwitchEnd::signedIn
      : WorkspaceSwitchEnd::needsSignIn;
}

QCoro::Task<void> forgetSavedWorkspace(ProviderContainer &container, QString slug) {
  const std::optional<Workspace> active = container.notifier(workspacesProvider).active();
  if (active && active->slug == slug) {
    if (const std::shared_ptr<ApiClient> client = container.read(apiClientProvider)) co_await client->clearJwt();
  }
  co_await container.notifier(workspacesProvider).remove(slug);
}

}  // namespace tavro
