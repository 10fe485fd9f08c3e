/*
 * Passes the SMS credit page's requests to the workspace's client. Each coroutine reads the client
 * afresh, answers none when it is null, and otherwise returns the client's own result unchanged.
 * An empty optional therefore means nothing was asked.
 */
#include "tavrolinde_mobile/src/state/sms_credit.h"

#include "tavrolinde_mobile/src/net/sms_credit_client.h"

#include <memory>
#include <utility>

namespace tavro {

const FutureProvider<SmsSummary> &smsCreditSummaryProvider() { return smsSummaryProvider; }

QCoro::Task<std::optional<SmsCreditResult<QList<SmsTopupPack>>>> readSmsTopupPacks(ProviderContainer &container) {
  // The shared pointer stays in the coroutine's frame, so the client outlives the wait even if its
  // provider is rebuilt meanwhile.
  const std::shared_ptr<SmsCreditClient> client = container.read(smsCreditClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->fetchPacks();
}

QCoro::Task<std::optional<SmsCreditResult<QString>>> startSmsTopup(ProviderContainer &container, QString packId) {
  const std::shared_ptr<SmsCreditClient> client = container.read(smsCreditClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->topup(std::move(packId));
}

QCoro::Task<std::optional<SmsCreditResult<SmsSendResult>>> sendTestSms(ProviderContainer &container, QString to, QString body) {
  const std::shared_ptr<SmsCreditClient> client = container.read(smsCreditClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->sendTest(std::move(to), std::move(body));
}

}  // namespace tavro
