/*
 * Provides the PasskeyClient, rebuilt around the new API client whenever the watched pre-login
 * provider changes.
 */
#include "tavrolinde_mobile/src/net/passkey_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"

namespace tavro {

const Provider<std::shared_ptr<PasskeyClient>> passkeyClientProvider{
    QStringLiteral("passkeyClientProvider"),
    [](Ref &ref) { return std::make_shared<PasskeyClient>(ref.watch(preLoginApiClientProvider)); }};

}  // namespace tavro
