/*
 * Reaches the loyalty service through the active workspace's LoyaltyClient in two ways. The
 * providers watch the client, so another client makes them load again, and they report a failure
 * by throwing it. The free functions read the client once per call and hand back its Result, or
 * nullopt when there is no client.
 */
#include "tavrolinde_mobile/src/state/loyalty.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/counter_customer_queue.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tavro {

const FutureProviderFamily<LoyaltyAccount, QString> loyaltyAccountProvider{
    QStringLiteral("loyaltyAccountProvider"),
    [](Ref ref, QString customerId) -> QCoro::Task<LoyaltyAccount> {
      // Watched, not read, so that a change of client rebuilds this account. The local shared_ptr
      // keeps the client alive while the request is under way.
      const std::shared_ptr<LoyaltyClient> client = ref.watch(loyaltyClientProvider);
      if (!client) throw ErrorValue(LoyaltyMissingWorkspaceError{});
      Result<LoyaltyAccount, LoyaltyError> account = co_await client->fetchAccount(std::move(customerId));
      if (account.isErr()) throw ErrorValue(account.error());
      co_return account.value();
    },
    Lifetime::autoDispose};

const FutureProvider<LoyaltyProgram> loyaltyProgramProvider{
    QStringLiteral("loyaltyProgramProvider"),
    [](Ref ref) -> QCoro::Task<LoyaltyProgram> {
      const std::shared_ptr<LoyaltyClient> client = ref.watch(loyaltyClientProvider);
      if (!client) throw ErrorValue(LoyaltyMissingWorkspaceError{});
      Result<LoyaltyProgram, LoyaltyError> program = co_await client->fetchProgram();
      if (program.isErr()) throw ErrorValue(program.error());
      co_return program.value();
    },
    Lifetime::autoDispose};

bool canAskLoyalty(ProviderContainer &container) { return container.read(loyaltyClientProvider) != nullptr; }

QCoro::Task<std::optional<Result<LoyaltyProgram, LoyaltyError>>> readLoyaltyProgramNow(ProviderContainer &container) {
  const std::shared_ptr<LoyaltyClient> client = container.read(loyaltyClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->fetchProgram();
}

QCoro::Task<std::optional<Result<LoyaltyAccount, LoyaltyError>>> readLoyaltyAccountNow(ProviderContainer &container,
                                                                                        QString customerId) {
  const std::shared_ptr<LoyaltyClient> client = container.read(loyaltyClientProvider);
  if (!client) co_return std::nullopt;
  // Copied first because the next line moves `customerId` away, and the id is needed again once
  // the answer is here.
  const QString customer = customerId;
  Result<LoyaltyAccount, LoyaltyError> account = co_await client->fetchAccount(std::move(customerId));
  // The server's balance lacks the points the device's unsent sales redeem: they are not to be offered again.
  if (account.isOk()) {
    LoyaltyAccount held = account.value();
    // The queue is read after the answer, so sales queued during the wait count too. A balance of
    // 120 with 50 queued gives 70; with 150 queued it gives 0, not -30.
    held.pointsBalance = std::max<qint64>(0, held.pointsBalance - queuedRedeemPoints(container, customer));
    co_return Result<LoyaltyAccount, LoyaltyError>(Ok(held));
  }
  // A failed read goes back unchanged, since there is no balance to correct.
  co_return account;
}

QCoro::Task<std::optional<Result<LoyaltyProgram, LoyaltyError>>> saveLoyaltyProgram(ProviderContainer &container,
                                                                                     LoyaltyProgram program) {
  const std::shared_ptr<LoyaltyClient> client = container.read(loyaltyClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->updateProgram(std::move(program));
}

}  // namespace tavro
