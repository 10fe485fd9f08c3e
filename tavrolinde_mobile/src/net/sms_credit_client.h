// The workspace's prepaid SMS credit ("/api/sms/"): the balance summary, the top-up packs, starting a
// top-up (the server answers with the payment page to open) and a test message.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/sms_credit_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

class SmsCreditClient {
 public:
  explicit SmsCreditClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SmsCreditResult<SmsSummary>> fetchSummary();
  // The objects of "packs", in order.
  QCoro::Task<SmsCreditResult<QList<SmsTopupPack>>> fetchPacks();
  // POST "/api/sms/topup" {"pack"}: the payment page's address (a server error 502 without one).
  QCoro::Task<SmsCreditResult<QString>> topup(QString packId);
  // POST "/api/sms/send" {"to", "body", "kind": "test"}.
  QCoro::Task<SmsCreditResult<SmsSendResult>> sendTest(QString to, QString body);

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<SmsCreditClient>> smsCreditClientProvider;

// How long a loaded summary stays after its loading began, watched or not.
inline constexpr std::chrono::milliseconds kSmsSummaryHold{60000};
// The summary; kept until 60 seconds after its loading began, then dropped as soon as nobody watches it.
// Fails with an SmsCreditFailure (SmsCreditMissingWorkspaceError "No active workspace" without a client).
extern const FutureProvider<SmsSummary> smsSummaryProvider;

}  // namespace tavro
