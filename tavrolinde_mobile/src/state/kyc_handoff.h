// A buyback's phone hand-off as the intake's panel runs it: one link per session, bound to the workspace's
// client the session was minted on, so that its polls, downloads and revocation go where the session lives.
#pragma once

#include "tavrolinde_mobile/src/net/kyc_handoff_values.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class KycHandoffClient;
class ProviderContainer;

class KycHandoffLink {
 public:
  // Over the active workspace's client; none without one.
  static std::optional<KycHandoffLink> open(ProviderContainer &container);

  QCoro::Task<std::optional<KycHandoffSession>> mint(QString draftId) const;
  QCoro::Task<std::optional<KycHandoffReadback>> readback(QString draftId) const;
  QCoro::Task<std::optional<QByteArray>> download(QString draftId, QString kind) const;
  // The call keeps the client alive until it is answered, also when the link itself goes.
  QCoro::Task<void> revoke(QString draftId) const;

 private:
  explicit KycHandoffLink(std::shared_ptr<KycHandoffClient> client) : client_(std::move(client)) {}
  std::shared_ptr<KycHandoffClient> client_;
};

}  // namespace tavro
