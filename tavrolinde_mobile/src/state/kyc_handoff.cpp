/*
 * Ties a hand-off session to the client that was active when the link was opened. Opening reads
 * the provider once and builds no link without a client, so the calls go ahead without a check of
 * their own. A later change of workspace does not redirect an open link.
 */
#include "tavrolinde_mobile/src/state/kyc_handoff.h"

#include "tavrolinde_mobile/src/net/kyc_handoff_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <utility>

namespace tavro {

std::optional<KycHandoffLink> KycHandoffLink::open(ProviderContainer &container) {
  std::shared_ptr<KycHandoffClient> client = container.read(kycHandoffClientProvider);
  if (!client) return std::nullopt;
  return KycHandoffLink(std::move(client));
}

QCoro::Task<std::optional<KycHandoffSession>> KycHandoffLink::mint(QString draftId) const {
  // Without this copy, destroying the link during the await could release the last reference to
  // the client in mid-request.
  const std::shared_ptr<KycHandoffClient> client = client_;
  co_return co_await client->mint(std::move(draftId));
}

QCoro::Task<std::optional<KycHandoffReadback>> KycHandoffLink::readback(QString draftId) const {
  const std::shared_ptr<KycHandoffClient> client = client_;
  co_return co_await client->readback(std::move(draftId));
}

QCoro::Task<std::optional<QByteArray>> KycHandoffLink::download(QString draftId, QString kind) const {
  const std::shared_ptr<KycHandoffClient> client = client_;
  co_return co_await client->downloadStagedObject(std::move(draftId), std::move(kind));
}

QCoro::Task<void> KycHandoffLink::revoke(QString draftId) const {
  const std::shared_ptr<KycHandoffClient> client = client_;
  co_await client->revoke(std::move(draftId));
}

}  // namespace tavro
