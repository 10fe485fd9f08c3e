/*
 * Runs each two-factor request the same way: read the current client, answer none if there is
 * none, otherwise await one client call. An empty optional therefore means nothing was asked,
 * while a failed request is reported inside the TwoFactorResult. Nothing is kept between calls.
 */
#include "tavrolinde_mobile/src/state/two_factor.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

bool canAskTwoFactor(ProviderContainer &container) { return container.read(twoFactorClientProvider) != nullptr; }

QCoro::Task<std::optional<TwoFactorResult<bool>>> readTwoFactorStatus(ProviderContainer &container) {
  // The local pointer keeps the client alive while the request is out, and the container reference
  // is not used after the request starts.
  const std::shared_ptr<TwoFactorClient> client = container.read(twoFactorClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->fetchStatus();
}

QCoro::Task<std::optional<TwoFactorResult<TwoFactorInit>>> startTwoFactorEnrolment(ProviderContainer &container) {
  const std::shared_ptr<TwoFactorClient> client = container.read(twoFactorClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->init();
}

QCoro::Task<std::optional<TwoFactorResult<void>>> confirmTwoFactorEnrolment(ProviderContainer &container, QString code,
                                                                            QString password, QString secret) {
  const std::shared_ptr<TwoFactorClient> client = container.read(twoFactorClientProvider);
  if (!client) co_return std::nullopt;
  // The secret comes from the caller, who must hold on to it between starting and confirming the
  // enrolment, as it is not stored here.
  co_return co_await client->enable(std::move(code), std::move(password), std::move(secret));
}

QCoro::Task<std::optional<TwoFactorResult<void>>> turnOffTwoFactor(ProviderContainer &container, QString code) {
  const std::shared_ptr<TwoFactorClient> client = container.read(twoFactorClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->disable(std::move(code));
}

}  // namespace tavro
