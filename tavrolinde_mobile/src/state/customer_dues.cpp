/*
 * Each request goes through whatever client customerDueClientProvider holds at the moment of the
 * call. The coroutine keeps that client in a local shared_ptr, so it lives until the answer is in,
 * even if the provider has moved on. An outer nullopt means there was no client; a request that
 * failed comes back inside the CustomerDueResult.
 */
#include "tavrolinde_mobile/src/state/customer_dues.h"

#include <memory>
#include <utility>

namespace tavro {

const Provider<bool> duesFromServerProvider{QStringLiteral("duesFromServerProvider"),
                                            [](Ref &ref) { return ref.watch(customerDueClientProvider) != nullptr; }};

bool canAskDues(ProviderContainer &container) { return container.read(customerDueClientProvider) != nullptr; }

QCoro::Task<std::optional<CustomerDueResult<std::optional<qint64>>>> readLastReminded(ProviderContainer &container,
                                                                                       QString customerId) {
  const std::shared_ptr<CustomerDueClient> client = container.read(customerDueClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->lastRemindedAt(std::move(customerId));
}

QCoro::Task<std::optional<CustomerDueResult<RemindResult>>> sendDueReminder(ProviderContainer &container, QString customerId) {
  const std::shared_ptr<CustomerDueClient> client = container.read(customerDueClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->remind(std::move(customerId));
}

QCoro::Task<std::optional<CustomerDueResult<bool>>> switchAutoReminders(ProviderContainer &container, bool on) {
  const std::shared_ptr<CustomerDueClient> client = container.read(customerDueClientProvider);
  if (!client) co_return std::nullopt;
  CustomerDueResult<bool> answer = co_await client->setAutoReminders(on);
  // A failed answer leaves the switch as it was last read. The container is used after the await
  // here, so it must outlive the task.
  if (answer.isOk()) container.invalidate(autoReminderEnabledProvider);
  co_return answer;
}

}  // namespace tavro
