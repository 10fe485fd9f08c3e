// The API client passkey sign-in would use. This desktop build has no passkey support of the platform: the
// sign-in screens end a passkey attempt with an error before any request, so the client offers no operation.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

class PasskeyClient {
 public:
  explicit PasskeyClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}
  const std::shared_ptr<ApiClient> &api() const { return api_; }

 private:
  std::shared_ptr<ApiClient> api_;
};

// On the active workspace's client when there is one, else on the signed-out client. Never none.
extern const Provider<std::shared_ptr<PasskeyClient>> passkeyClientProvider;

}  // namespace tavro
