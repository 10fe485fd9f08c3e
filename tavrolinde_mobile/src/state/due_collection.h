// Collecting a customer's due: the payment is posted straight to the server (nothing is queued), and once the
// server has answered, a customer the device already holds in its overlay takes the balance the server
// reports, so every list shows the new due before its next load. The customer's statement, the movements
// against that due, is read from the same place page by page.
#pragma once

#include "tavrolinde_mobile/src/net/customer_settlement_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

struct DueCollection {
  QString customerId;
  IntentKey intent = IntentKey::fresh();
  // One tender: `amountMinor` with `method`; without an amount, the split `tenders` in their order.
  std::optional<qint64> amountMinor;
  QString method;
  QList<SettleTender> tenders;
  bool allowAdvance = false;
  QString notes;
};

// Whether a collection can be posted now: the active workspace has an API client (someone is signed in).
bool canCollectDue(ProviderContainer &container);

// Posts the collection under its intent key; SettlementError::noClient() without a client.
QCoro::Task<SettlementResultOf<SettlementResult>> postDueCollection(ProviderContainer &container, DueCollection collection);

// The first (latest) page of a customer's statement, by customer id. Without a settlement client it fails
// with SettlementNoClient; a failed request fails with its SettlementError (both as ErrorValue).
extern const FutureProviderFamily<StatementPage, QString> customerStatementProvider;

// Whether the statement can be read now: the active workspace has an API client.
bool canReadStatement(ProviderContainer &container);

// The page older than the one that gave `cursor`; SettlementError::noClient() without a client.
QCoro::Task<SettlementResultOf<StatementPage>> readOlderStatementPage(ProviderContainer &container, QString customerId,
                                                                      QString cursor);

// After a collection went through: the overlay's copy of the customer takes the server's balance, stamped
// now; a customer the overlay does not hold is left to the next load.
void takeCollectedBalance(ProviderContainer &container, const QString &customerId, const SettlementResult &result);

}  // namespace tavro
