// The API clients as providers: the active workspace's client, and the one used before or without sign-in.
// Clients and screens read them from here; the active workspace's client is built by the floor that knows the
// active workspace, which hands its builder here once at start (the composition root, wireFloors()).
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/unauthorized_signal.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <functional>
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

// Builds apiClientProvider's value inside its evaluation (what it watches, apiClientProvider depends on).
// Reading apiClientProvider before a builder is set is a programming fault.
using ActiveApiClientBuilder = std::function<std::shared_ptr<ApiClient>(Ref &ref)>;
void setActiveApiClientBuilder(ActiveApiClientBuilder builder);

}  // namespace tavro
