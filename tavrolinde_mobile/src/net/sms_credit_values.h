// The workspace's SMS credits: the balance and month's figures, the top-up packs, a sent message's answer
// and the errors of the SMS endpoints.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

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

}  // namespace tavro
