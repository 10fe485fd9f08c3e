// What the counter's checks of a customer count beyond the balance and points the server told: the device's
// own sales of the customer not yet sent. A balance the counter lowered itself after a sale (the customer
// lists' optimistic copy) already holds that sale; one read from the server or the device's copy of the list
// holds none of the unsent ones.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace tavro {

// The sales the counter lowered a customer's shown balance by, and the balance that left.
struct CounterLoweredBalance {
  QSet<QString> sales;
  qint64 balanceAfterMinor = 0;
  bool operator==(const CounterLoweredBalance &) const = default;
};
// By customer id; kept as long as the optimistic copy it describes (until sign-out).
extern const StateProvider<QHash<QString, CounterLoweredBalance>> counterLoweredBalancesProvider;

// The customer's cached balance (when the optimistic copy holds the customer) less what the sale put on the
// account; the counter's later checks know that balance holds the sale.
void lowerCachedCustomerBalance(ProviderContainer &container, const QString &customerId, const QString &saleLocalId,
                                qint64 onAccountMinor, const Clock &clock);

// What the device's unsent sales charge on the customer's account that `balanceMinor`, as the counter found
// it, does not hold yet. 0 without an open database or a workspace.
qint64 queuedOnAccountNotIn(ProviderContainer &container, const QString &customerId, qint64 balanceMinor);

// The points the device's unsent sales redeem from the customer. 0 without an open database or a workspace.
qint64 queuedRedeemPoints(ProviderContainer &container, const QString &customerId);

}  // namespace tavro
