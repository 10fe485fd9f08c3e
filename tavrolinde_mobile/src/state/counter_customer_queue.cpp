/*
 * Works out how much the unsent sales on the device add to a customer's account and redeem in
 * points, without counting a sale twice. Lowering the cached balance records which sales went into
 * it and the figure that was left. A later check compares the balance it was given with that
 * figure to decide whether those sales are already inside.
 */
#include "tavrolinde_mobile/src/state/counter_customer_queue.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/queued_customer_sales.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/list_caches.h"

namespace tavro {

namespace counter_customer_queue_detail {

// A database that is not ready, a missing workspace and an SQLite error all give an empty list, so
// the sums built on it become 0 and the sale is not stopped by an exception.
QList<QueuedCustomerSale> queuedOf(ProviderContainer &container, const QString &customerId) {
  try {
    const std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider));
    const std::optional<QString> slug = activeWorkspaceSlug(container.read(activeWorkspaceProvider));
    if (!database || !slug) return {};
    return queuedCustomerSales(database->connection(), *slug, customerId);
  } catch (const SqliteError &) {
    return {};
  }
}

}  // namespace counter_customer_queue_detail

const StateProvider<QHash<QString, CounterLoweredBalance>> counterLoweredBalancesProvider{
    QStringLiteral("counterLoweredBalancesProvider"), [](Ref &) { return QHash<QString, CounterLoweredBalance>{}; }};

void lowerCachedCustomerBalance(ProviderContainer &container, const QString &customerId, const QString &saleLocalId,
                                qint64 onAccountMinor, const Clock &clock) {
  if (!container.read(customersOptimisticCacheProvider).contains(customerId)) return;
  // Both stay empty unless the entry is found inside the mutation; without them there is no
  // lowering to record below.
  std::optional<qint64> before;
  std::optional<qint64> after;
  mutateCache(container, [&](CustomerOverlay &copy) {
    const Customer *entry = copy.find(customerId);
    if (!entry) return;
    Customer customer = *entry;
    before = customer.onAccountBalanceMinor;
    customer.onAccountBalanceMinor -= onAccountMinor;
    customer.updatedAt = clock.nowUtc();
    copy.put(customer);
    after = customer.onAccountBalanceMinor;
  });
  if (!after) return;
  container.update(counterLoweredBalancesProvider, [&](QHash<QString, CounterLoweredBalance> lowered) {
    CounterLoweredBalance &entry = lowered[customerId];
    // A balance the server told since the last lowering holds none of the sales lowered before it.
    if (entry.balanceAfterMinor != *before) entry.sales.clear();
    // With a balance of 500, sale A of 200 records {A} and 300. Sale B of 100 then starts from
    // 300, giving {A, B} and 200. Had the server set 250 in between, B would start from 250, A
    // would be dropped and {B} with 150 recorded.
    entry.sales.insert(saleLocalId);
    entry.balanceAfterMinor = *after;
    return lowered;
  });
}

qint64 queuedOnAccountNotIn(ProviderContainer &container, const QString &customerId, qint64 balanceMinor) {
  // The balance is the counter's own lowered figure only while it still reads as that figure left it: one the
  // server told since (a due collected, a pushed sale's answer) holds none of the unsent sales.
  const CounterLoweredBalance lowered = container.read(counterLoweredBalancesProvider).value(customerId);
  const bool held = !lowered.sales.isEmpty() && lowered.balanceAfterMinor == balanceMinor;
  qint64 queued = 0;
  for (const QueuedCustomerSale &sale : counter_customer_queue_detail::queuedOf(container, customerId)) {
    // With A (200) and B (100) unsent and {A} recorded at 300, a balance of 300 gives 100, while a
    // balance of 500 gives 300.
    if (!held || !lowered.sales.contains(sale.saleLocalId)) queued += sale.onAccountMinor;
  }
  return queued;
}

// Points have no lowered copy to compare with, so the sum covers the whole queue of this customer.
qint64 queuedRedeemPoints(ProviderContainer &container, const QString &customerId) {
  qint64 points = 0;
  for (const QueuedCustomerSale &sale : counter_customer_queue_detail::queuedOf(container, customerId)) points += sale.redeemPoints;
  return points;
}

}  // namespace tavro
