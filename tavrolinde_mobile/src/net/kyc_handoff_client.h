// The counter's side of taking a buyback's identity photos and consent video on a phone: a capture session
// is opened for the intake's hand-off draft id and its capture link shown as a QR code; the phone uploads
// each capture into a staging area named after the draft id, which the counter reads back and downloads one
// object at a time; the session is closed when the counter is done.
//
// There is no error family: every call gives a value or none (revoke nothing), and the panel tries again at
// its next poll. The capture token is the phone's credential: it is never logged.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/kyc_handoff_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

class KycHandoffClient {
 public:
  static constexpr std::chrono::milliseconds kDownloadTimeout{120000};

  explicit KycHandoffClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Mint, readback and revoke are sent once, without the client's retry.
  QCoro::Task<std::optional<KycHandoffSession>> mint(QString draftId);
  QCoro::Task<std::optional<KycHandoffReadback>> readback(QString draftId);
  // The bytes of a 200 answer that is not empty; 120 s to answer.
  QCoro::Task<std::optional<QByteArray>> downloadStagedObject(QString draftId, QString kind);
  // Completes when the request has ended, whatever its outcome.
  QCoro::Task<void> revoke(QString draftId);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without a workspace client.
extern const Provider<std::shared_ptr<KycHandoffClient>> kycHandoffClientProvider;

}  // namespace tavro
