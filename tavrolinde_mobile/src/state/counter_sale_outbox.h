// The counter's way into the outbox for a sale: the backlog before it, the sale itself (its lines, tenders
// and stock movements with its outbox row, in one transaction) and the audit row of a discount approved
// above the cashier's cap. Each write is one queued row, which the drain sends once by its local id.
#pragma once

#include "tavrolinde_mobile/src/db/sale_input.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace tavro {

class OutboxWriter;
class ProviderContainer;

class CounterSaleOutbox {
 public:
  // The shared outbox writer; throws as its provider does before the database is open.
  explicit CounterSaleOutbox(ProviderContainer &container);

  // The workspace's rows still waiting. Store errors throw.
  qint64 pendingCount(const QString &workspaceSlug) const;
  // Stores the sale and queues it, naming the prescription attached at the counter (when the till holds one);
  // the sale's local id. PlaceholderBranchSaleError for a sale without a real branch (nothing written); other
  // store errors throw.
  QString enqueueSale(const SaleInput &input);
  // The stored sale's cart with each line that was taken from more than one lot naming those lots (for its
  // receipt). Never throws: the cart as given when they cannot be read (the failure goes to the crash log).
  Cart withDrawnLots(const Cart &cart, const QString &saleLocalId, const QString &workspaceSlug) const;
  // One "audit_log" row for a discount approved above the cashier's cap; nothing for any other discount.
  // Never throws: a failure goes to the crash log.
  void enqueueDiscountOverrideAudit(const CartDiscount &discount, const QString &saleLocalId, const QString &workspaceSlug);

 private:
  ProviderContainer *container_;
  std::shared_ptr<OutboxWriter> writer_;
};

}  // namespace tavro
