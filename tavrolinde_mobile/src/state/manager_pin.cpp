/*
 * Passes the PIN to the active workspace's UsersClient in a single call and hands its Result back
 * unchanged; the local shared_ptr holds the client until the answer arrives.
 */
#include "tavrolinde_mobile/src/state/manager_pin.h"

#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

QCoro::Task<std::optional<Result<bool, UsersError>>> setOwnManagerPin(ProviderContainer &container, QString pin,
                                                                      std::optional<QString> currentPin) {
  const std::shared_ptr<UsersClient> client = container.read(usersClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->setOwnPin(std::move(pin), std::move(currentPin));
}

}  // namespace tavro
