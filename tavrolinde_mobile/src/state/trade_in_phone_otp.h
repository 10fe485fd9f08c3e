// Proving a seller's or nominee's mobile number during a trade-in intake by a one-time code: the two
// requests of one proof, sent over the workspace client that was active when the proof began (so a switch of
// workspace while the dialog is open cannot move its code to another shop). Nothing is retried.
#pragma once

#include "tavrolinde_mobile/src/net/trade_in_phone_otp_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace tavro {

class ProviderContainer;

class TradeInPhoneProof {
 public:
  // A proof over `client`, which is never null; implicit, as a client is the proof over it.
  TradeInPhoneProof(std::shared_ptr<TradeInPhoneOtpClient> client) : client_(std::move(client)) {}

  // `phone` is sent exactly as given.
  QCoro::Task<TradeInPhoneOtpResult<TradeInPhoneOtpRequestResult>> requestCode(QString phone) const;
  // The verification time in epoch seconds.
  QCoro::Task<TradeInPhoneOtpResult<qint64>> verifyCode(QString code, QString phone) const;

 private:
  std::shared_ptr<TradeInPhoneOtpClient> client_;
};

// Whether a number can be proved now: a workspace is active.
bool canProveTradeInPhones(ProviderContainer &container);
// None without a workspace.
std::optional<TradeInPhoneProof> tradeInPhoneProof(ProviderContainer &container);

}  // namespace tavro
