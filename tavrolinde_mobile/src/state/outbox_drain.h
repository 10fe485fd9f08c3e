// The outbox drain of the open database and the active workspace as the counter, its outbox sheet and the
// shift page ask it: a push now or after a back-off, and what the server answered for a queued sale (its
// server id, its number and the customer's balance after it). The sync implements it; the state's sync
// starter hands it out (SyncStarter::outboxDrain), so the pages never hold the sync itself.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The customer's on-account balance after a sale.
struct KhataBalance {
  std::optional<QString> asOf;
  qint64 balanceMinor = 0;
  bool operator==(const KhataBalance &) const = default;
};

class OutboxDrainHandle {
 public:
  virtual ~OutboxDrainHandle() = default;

  // Arms the drain to run after the back-off of `attempt` (0: at once).
  virtual void scheduleDrain(int attempt) = 0;
  // One push; the rows that got through. Errors before the request pass on.
  virtual QCoro::Task<int> drainOnce() = 0;

  // What the server answered for the queued row `localId`; none until it accepted it.
  virtual std::optional<QString> serverIdFor(const QString &localId) const = 0;
  virtual std::optional<QString> saleNoFor(const QString &localId) const = 0;
  virtual std::optional<KhataBalance> khataBalanceFor(const QString &localId) const = 0;
};

}  // namespace tavro
