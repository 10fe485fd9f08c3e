// Uploads one queued identity item of a trade-in intake (a photo of an identity document, the seller's
// selfie, the consent video) to the server once the intake exists there.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/trade_in_media_item.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

class TradeInMediaClient {
 public:
  static constexpr std::chrono::milliseconds kVideoTimeout{120000};
  static constexpr std::chrono::milliseconds kPhotoTimeout{30000};

  explicit TradeInMediaClient(std::shared_ptr<ApiClient> api);

  // PUTs the item as a form ("file", "kind", "duration_ms" when known) to the intake's media path, once:
  // a video read from its file with 120 s to send and to answer, a photo from its bytes with 30 s.
  // True when the answer is a JSON object whose "ok" is not false. False without a request for a video
  // whose file is missing or a photo without bytes; false for any status outside 2xx, an answer that is not
  // a JSON object, or a failed exchange. A video file that cannot be read, or a content type that is not a
  // media type, throws: the item is damaged, not the network.
  QCoro::Task<bool> uploadOne(QString intakeId, QueuedTradeInMedia item);

 private:
  std::shared_ptr<ApiClient> api_;
};

// The client of the active workspace, or none without one.
extern const Provider<std::shared_ptr<TradeInMediaClient>> tradeInMediaClientProvider;

}  // namespace tavro
