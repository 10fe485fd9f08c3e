// Proving a buyback seller's (or nominee's) mobile number with a one-time SMS code: ask the server to send a
// code to the number, then check the code the seller reads out. Every answer below status 500 is read as an
// envelope (refusals arrive as 4xx), a 401 included without renewing the sign-in; a 5xx or no answer is a
// failure of the transport, which is also written to the crash log. Nothing is retried: the dialog offers
// Resend and Verify again.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

struct TradeInPhoneOtpRequestResult {
  // The server already holds a verification of this number; no code was sent.
  bool alreadyVerified = false;
  std::optional<qint64> verifiedAt;  // epoch seconds, only when already verified
  qint64 resendAfterSeconds = 60;
  // "sent", "log_only" (no SMS gateway: the code went to the server's log) or "failed"; others as given.
  QString delivery = QStringLiteral("sent");

  bool operator==(const TradeInPhoneOtpRequestResult &) const = default;
};

// In declaration order of the family.
enum class TradeInPhoneOtpErrorKind {
  server,
  notFound,
  expired,
  locked,
  mismatch,
  rateLimited,
  resendTooSoon,
  invalidPhone,
  timeout,
  network,
};

struct TradeInPhoneOtpError {
  TradeInPhoneOtpErrorKind kind = TradeInPhoneOtpErrorKind::network;
  QString message;
  // Tries left for a mismatch; seconds to wait for rate-limited and resend-too-soon; 0 otherwise.
  qint64 number = 0;

  QString typeName() const;
  bool operator==(const TradeInPhoneOtpError &) const = default;
};

template <class T>
using TradeInPhoneOtpResult = Result<T, TradeInPhoneOtpError>;

class TradeInPhoneOtpClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{20000};  // connect, send and receive each

  explicit TradeInPhoneOtpClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // POST "/api/trade-ins/phone-otp/request" with the phone as given. Never throws.
  QCoro::Task<TradeInPhoneOtpResult<TradeInPhoneOtpRequestResult>> requestCode(QString phone);
  // POST "/api/trade-ins/phone-otp/verify"; the verification time in epoch seconds (0 when the server gave
  // none). Never throws.
  QCoro::Task<TradeInPhoneOtpResult<qint64>> verifyCode(QString code, QString phone);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without a workspace client.
extern const Provider<std::shared_ptr<TradeInPhoneOtpClient>> tradeInPhoneOtpClientProvider;

}  // namespace tavro
