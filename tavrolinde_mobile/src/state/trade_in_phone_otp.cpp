/*
 * Sends both code requests of a phone proof over the client the proof was built with. The
 * container is read when the proof is made and not again, so a client installed later serves later
 * proofs only.
 */
#include "tavrolinde_mobile/src/state/trade_in_phone_otp.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <utility>

namespace tavro {

QCoro::Task<TradeInPhoneOtpResult<TradeInPhoneOtpRequestResult>> TradeInPhoneProof::requestCode(QString phone) const {
  // Held here: the proof that asked may be gone before the answer comes.
  const std::shared_ptr<TradeInPhoneOtpClient> client = client_;
  co_return co_await client->requestCode(std::move(phone));
}

QCoro::Task<TradeInPhoneOtpResult<qint64>> TradeInPhoneProof::verifyCode(QString code, QString phone) const {
  // Copied into the coroutine's frame, as the call keeps the client but not the proof.
  const std::shared_ptr<TradeInPhoneOtpClient> client = client_;
  co_return co_await client->verifyCode(std::move(code), std::move(phone));
}

bool canProveTradeInPhones(ProviderContainer &container) { return container.read(tradeInPhoneOtpClientProvider) != nullptr; }

std::optional<TradeInPhoneProof> tradeInPhoneProof(ProviderContainer &container) {
  std::shared_ptr<TradeInPhoneOtpClient> client = container.read(tradeInPhoneOtpClientProvider);
  // Keeps the constructor's rule that the client is never null, on which both requests rely
  // unchecked.
  if (!client) return std::nullopt;
  return TradeInPhoneProof(std::move(client));
}

}  // namespace tavro
