/*
 * Sends a customer's payment and reads the customer's statement, both through the settlement
 * client. Posting and reading follow the same order: take the client, map the customer id to the
 * one the server knows, then send under that id. The balance step stands apart: postDueCollection
 * does not run it, so the caller passes the result to takeCollectedBalance itself, together with
 * the id the overlay holds.
 */
#include "tavrolinde_mobile/src/state/due_collection.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/customer_server_ids.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/signed_in_actor.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

bool canCollectDue(ProviderContainer &container) { return container.read(customerSettlementClientProvider) != nullptr; }

namespace due_collection_detail {

// The id the server knows the customer by. A customer made on this device goes by the server's id once its create
// was answered; before that there is no customer to pay against yet, and the payment cannot leave.
std::optional<QString> dueCustomerOnServer(const std::optional<QString> &slug, const std::shared_ptr<AppDatabase> &database,
                                           const QString &customerId) {
  // With no workspace slug or no open database there is nothing to look the id up in, so it goes
  // out as it came.
  if (!slug || !database || !database->isOpen()) return customerId;
  return customerIdOnServer(database->connection(), *slug, customerId);
}

std::optional<QString> dueCustomerOnServer(ProviderContainer &container, const QString &customerId) {
  return dueCustomerOnServer(currentWorkspaceSlug(container), readyAppDatabase(container.read(appDatabaseProvider)), customerId);
}

}  // namespace due_collection_detail

QCoro::Task<SettlementResultOf<SettlementResult>> postDueCollection(ProviderContainer &container, DueCollection collection) {
  const std::shared_ptr<CustomerSettlementClient> client = container.read(customerSettlementClientProvider);
  if (!client) co_return Err(SettlementError::noClient());
  const std::optional<QString> onServer = due_collection_detail::dueCustomerOnServer(container, collection.customerId);
  // An unmapped customer ends the call before the request, so the server gets no payment under an
  // id it does not know.
  if (!onServer) co_return Err(SettlementError::offline(QStringLiteral("The customer has not reached the server yet"), true));
  // The collection is this coroutine's own copy, so the caller's keeps the device's id.
  collection.customerId = *onServer;
  // The presence of an amount decides, not its size: an amount of 0 still goes out as one tender
  // with the method, and the split tenders are then ignored.
  if (collection.amountMinor) {
    co_return co_await client->settle(std::move(collection.customerId), std::move(collection.intent), *collection.amountMinor,
                                      std::move(collection.method), collection.allowAdvance, std::move(collection.notes));
  }
  co_return co_await client->settle(std::move(collection.customerId), std::move(collection.intent), std::move(collection.tenders),
                                    collection.allowAdvance, std::move(collection.notes));
}

const FutureProviderFamily<StatementPage, QString> customerStatementProvider{
    QStringLiteral("customerStatementProvider"),
    [](Ref ref, QString customerId) -> QCoro::Task<StatementPage> {
      // Watching the client reads the statement again when the client changes.
      const std::shared_ptr<CustomerSettlementClient> client = ref.watch(customerSettlementClientProvider);
      if (!client) throw ErrorValue(SettlementError::noClient());
      // A customer made here has no statement on the server until its create was answered: an empty one.
      const std::optional<QString> onServer = due_collection_detail::dueCustomerOnServer(
          currentWorkspaceSlug(ref), readyAppDatabase(ref.read(appDatabaseProvider)), customerId);
      if (!onServer) co_return StatementPage{};
      SettlementResultOf<StatementPage> page = co_await client->statement(*onServer);
      // A provider reports failure by throwing, so the client's error result becomes an exception
      // here.
      if (page.isErr()) throw ErrorValue(page.error());
      co_return page.value();
    },
    Lifetime::autoDispose};

bool canReadStatement(ProviderContainer &container) { return container.read(customerSettlementClientProvider) != nullptr; }

QCoro::Task<SettlementResultOf<StatementPage>> readOlderStatementPage(ProviderContainer &container, QString customerId,
                                                                      QString cursor) {
  const std::shared_ptr<CustomerSettlementClient> client = container.read(customerSettlementClientProvider);
  if (!client) co_return Err(SettlementError::noClient());
  const std::optional<QString> onServer = due_collection_detail::dueCustomerOnServer(container, customerId);
  // An unmapped customer gives an empty page and no error, matching the first page from
  // customerStatementProvider.
  if (!onServer) co_return Ok(StatementPage{});
  co_return co_await client->statement(*onServer, std::move(cursor));
}

void takeCollectedBalance(ProviderContainer &container, const QString &customerId, const SettlementResult &result) {
  const QDateTime now = container.read(clockProvider)->nowUtc();
  mutateCache(container, [&](CustomerOverlay &overlay) {
    const Customer *known = overlay.find(customerId);
    if (!known) return;
    Customer updated = *known;
    // The server's balance replaces the old one instead of being worked out from the payment. With
    // 50000 due and 20000 paid, an answer of 35000 is stored as 35000, not as 30000.
    updated.onAccountBalanceMinor = result.balanceAfterMinor;
    updated.updatedAt = now;
    overlay.put(updated);
  });
}

}  // namespace tavro
