/*
 * Builds the magic-link client and the email quota notifier from whatever the session offers at
 * the moment. Both builders watch their inputs, so a change of workspace, client or permission
 * replaces the object instead of altering it.
 */
#include "tavrolinde_mobile/src/state/client_providers.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

const Provider<std::shared_ptr<MagicLinkClient>> magicLinkClientProvider{
    QStringLiteral("magicLinkClientProvider"), [](Ref &ref) {
      const std::optional<Workspace> workspace = ref.watch(activeWorkspaceProvider);
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Both are needed: a workspace without a client, or a client without a workspace, falls
      // through to the signed-out client below.
      if (workspace && api) return std::make_shared<MagicLinkClient>(std::move(api), workspace->slug);
      return std::make_shared<MagicLinkClient>(ref.watch(preLoginApiClientProvider), QString());
    }};

const StateNotifierProvider<EmailQuotaNotifier> emailQuotaProvider{
    QStringLiteral("emailQuotaProvider"), [](Ref &ref) {
      std::shared_ptr<SaleShareClient> client = ref.watch(saleShareClientProvider);
      const bool allowed = ref.watch(canProvider(QStringLiteral("sales.view")));
      // The client is watched above even when the permission is missing; the null client is how
      // the notifier learns that it may not ask.
      auto notifier = std::make_shared<EmailQuotaNotifier>(allowed ? std::move(client) : nullptr, ref.watch(clockProvider),
                                                           ref.watch(timerFactoryProvider));
      // The first read starts once the notifier is owned (the refresh keeps it alive while it waits).
      fireAndForget(notifier->refresh(), QStringLiteral("email_quota.refresh"));
      return notifier;
    }};

}  // namespace tavro
