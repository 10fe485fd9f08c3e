// The API clients as providers: the active workspace's client, and the one used before or without sign-in.
// They are defined in state, which knows the active workspace; clients and screens read them from here.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/unauthorized_signal.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <memory>

namespace tavro {

// The API origin of the signed-out client (the build's setting, apiOrigin()).
extern const Provider<QString> defaultApiOriginProvider;

// The active workspace's client, or none without an active workspace. A new client is built whenever the
// workspace changes; the old one is dropped (its requests in flight still complete). Its onUnauthorized
// posts an UnauthorizedSignal for its slug once the current task has finished.
extern const Provider<std::shared_ptr<ApiClient>> apiClientProvider;

// The active workspace's client when there is one; otherwise a client on the default API origin with an
// empty slug and no onUnauthorized. Never none.
extern const Provider<std::shared_ptr<ApiClient>> preLoginApiClientProvider;

}  // namespace tavro
