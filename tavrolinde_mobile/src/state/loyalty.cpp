#include "tavrolinde_mobile/src/state/loyalty.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"

#include <memory>

namespace tavro {

const FutureProviderFamily<LoyaltyAccount, QString> loyaltyAccountProvider{
    QStringLiteral("loyaltyAccountProvider"),
    [](Ref ref, QString customerId) -> QCoro::Task<LoyaltyAccount> {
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

}  // namespace tavro
