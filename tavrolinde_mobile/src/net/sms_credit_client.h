// The workspace's prepaid SMS credit ("/api/sms/"): the balance summary, the top-up packs, starting a
// top-up (the server answers with the payment page to open) and a test message.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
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

struct SmsSummary {
  qint64 balance = 0;  // credits
  qint64 sentThisMonth = 0;
  qint64 lowCreditThreshold = 0;
  bool gatewayConfigured = false;  // only the boolean true counts
  bool simulated = false;          // the server only pretends to send
  qint64 monthlyAllowance = 0;     // credits included every month
  qint64 trialCredits = 0;         // trial credits counted in the balance

  static SmsSummary fromJson(const Json &object);
  bool operator==(const SmsSummary &) const = default;
};

struct SmsTopupPack {
  QString id;
  qint64 credits = 0;
  qint64 priceMinor = 0;

  static SmsTopupPack fromJson(const Json &object);
  bool operator==(const SmsTopupPack &) const = default;
};

struct SmsSendResult {
  QString id;
  QString status = QStringLiteral("sent");
  qint64 balance = 0;  // after sending

  static SmsSendResult fromJson(const Json &object);
  bool operator==(const SmsSendResult &) const = default;
};

enum class SmsCreditErrorKind { unauthorized, forbidden, validation, server, network, missingWorkspace };

struct SmsCreditError {
  SmsCreditErrorKind kind = SmsCreditErrorKind::network;
  QString message;
  QString code = {};                            // validation
  std::optional<Json> details = std::nullopt;  // validation: the refusal's details
  int status = 0;                               // server

  // The details' "balance" when it is a number (truncated): sent with a refusal for lack of credit.
  std::optional<qint64> detailBalance() const;
  // "SmsCreditUnauthorizedError", "SmsCreditForbiddenError", "SmsCreditValidationError",
  // "SmsCreditServerError", "SmsCreditNetworkError", "SmsCreditMissingWorkspaceError".
  QString typeName() const;
  bool operator==(const SmsCreditError &) const = default;
};

class SmsCreditFailure : public std::runtime_error {
 public:
  explicit SmsCreditFailure(SmsCreditError error)
      : std::runtime_error(error.message.toStdString()), error_(std::move(error)) {}
  const SmsCreditError &error() const { return error_; }

 private:
  SmsCreditError error_;
};

template <class T>
using SmsCreditResult = Result<T, SmsCreditError>;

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
