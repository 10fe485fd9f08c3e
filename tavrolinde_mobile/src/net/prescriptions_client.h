// The server's prescription review ("/api/prescriptions/<id>"): one prescription with its prescribed items
// and the server's controlled-drug warnings, and moving it on by validating or rejecting it. Members of
// another JSON type than expected read as missing, like missing members; the client keeps no state.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/prescription_types.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

class PrescriptionsClient {
 public:
  static constexpr std::chrono::milliseconds kImageTimeout{30000};

  PrescriptionsClient(std::shared_ptr<ApiClient> api, QString baseUrl) : api_(std::move(api)), baseUrl_(std::move(baseUrl)) {}

  // The API origin, for links to the prescription's images.
  const QString &baseUrl() const { return baseUrl_; }

  // GET "/api/prescriptions/<id>", the id as one encoded segment.
  QCoro::Task<Result<RxDetail, RxError>> fetchDetail(QString id);
  // POST ".../validate" with {}: the answer's "status", "validated" when it names none.
  QCoro::Task<Result<QString, RxError>> validate(QString id);
  // POST ".../reject" with {"reason": the trimmed reason}, or {} for a blank one: the answer's "status",
  // "voided" when it names none.
  QCoro::Task<Result<QString, RxError>> reject(QString id, QString reason);
  // PUTs the picture of a prescription the counter queued as a form with the part "file", once, with 30 s to
  // send and to answer; the server books it against the prescription of that local id. The storage key the
  // answer gives; none for a refusal, an answer without a key or a failed exchange. A content type that is
  // not a media type throws MalformedMediaType: the item is damaged, not the network.
  QCoro::Task<std::optional<QString>> uploadImage(QString prescriptionLocalId, CapturedPhoto image);

 private:
  QCoro::Task<Result<QString, RxError>> moveOn(QString id, const char *action, Json body, const char *assumed);

  std::shared_ptr<ApiClient> api_;
  QString baseUrl_;
};

// None while signed out; rebuilt with the API client.
extern const Provider<std::shared_ptr<PrescriptionsClient>> prescriptionsClientProvider;
// One prescription by id while watched; fails with an RxFailure (RxUnauthorizedError "No active workspace"
// without a client).
extern const FutureProviderFamily<RxDetail, QString> rxDetailProvider;

}  // namespace tavro
