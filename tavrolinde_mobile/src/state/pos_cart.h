// The cart the till is ringing up, and its only writer. Every operation publishes a new Cart value; it
// applies the unit, price and stock rules when a line changes, re-evaluates the promotions over the whole
// cart, and saves the crash-recovery draft after 300 ms of quiet. Operations never throw for bad input: an
// index out of range, a non-positive weight or price, or a refused stock clamp leave the cart as it was.
//
// The caller picks a new line's batch and passes the product's per-batch stock with it.
#pragma once

#include "tavrolinde_mobile/src/db/drafts_repository.h"
#include "tavrolinde_mobile/src/pos/promotions.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/debouncer.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class PosCartNotifier : public StateNotifier<Cart> {
 public:
  static constexpr int kMaxLines = 200;
  static constexpr std::chrono::milliseconds kSaveDelay{300};

  // The tenders to store with each draft save; none stores none.
  using PaymentsReader = std::function<QList<Payment>()>;

  // Without a drafts repository (no database or workspace yet) nothing is saved.
  PosCartNotifier(std::shared_ptr<DraftsRepository> drafts, TimerFactory &timers, const Clock &clock,
                  PaymentsReader payments = {});
  ~PosCartNotifier() override;

  bool addLine(const Product &product, const Batch &batch, const QList<qint64> &stockLotsBase,
               const std::optional<QString> &soldUom = std::nullopt);
  // A weighed quantity priced from the product's rate. With `labelAmountMinor` (a price-embedded scale
  // label) the line costs exactly the label's amount and merges with no other line.
  void addWeightLine(const Product &product, const Batch &batch, qint64 qtyMilli,
                     std::optional<qint64> labelAmountMinor = std::nullopt);
  // A unit sells only at the branch that holds it and never while it travels on a transfer.
  UnitLineRefusal saleRefusalFor(const ProductUnit &unit) const;
  UnitLineRefusal addUnitLine(const Product &product, const ProductUnit &unit);
  UnitLineRefusal lockLineToUnit(qsizetype index, const ProductUnit &unit);
  void setLineImei(qsizetype index, const QString &text);
  void setLineSerial(qsizetype index, const QString &text);
  void incrementQty(qsizetype index);
  void decrementQty(qsizetype index);
  void setQty(qsizetype index, qint64 qty);
  void setWeightQtyMilli(qsizetype index, qint64 qtyMilli);
  bool toggleLoose(qsizetype index, bool tenantAllowsLoose);
  LooseBlockReason looseBlockReason(qsizetype index, bool tenantAllowsLoose) const;
  void setLineUom(qsizetype index, const QString &unit);
  // `record` is kept on the line while the price is below the line's own (none above it).
  void setLineUnitPrice(qsizetype index, qint64 amountMinor, std::optional<LinePriceOverride> record = std::nullopt);
  void setLineWarrantyDays(qsizetype index, std::optional<qint64> days);
  void attachOverrideReason(qsizetype index, const QString &reason);
  void removeLine(qsizetype index);
  void setLineDiscount(qsizetype index, qint64 paisa);
  void setDiscount(const Discount &discount);
  void clearAllDiscounts();
  void attachCustomer(const QString &customerId);
  void detachCustomer();
  void setActivePromos(const QList<PromotionRule> &rules);
  // The branch the till sells in (none outside a real branch): a promotion saved for a branch applies only
  // at that branch's tills.
  void setPromoBranch(const std::optional<QString> &branchId);
  // A live stock figure for a batch: the lines on it get the new figure on their batch. Quantities are not
  // lowered and the draft is not saved.
  void applyLiveBatchStock(const QString &batchId, qint64 stockQty);
  // Replaces the cart by a stored one, without its cart and line discounts; schedules a save.
  void hydrateFromDraft(const Cart &cart);
  // Writes a waiting draft save now; a store error reaches the caller.
  void flushPendingSave();
  // Requests a draft save of the cart as it is when the save runs.
  void scheduleSave();
  // Empties the cart, drops a waiting save and deletes the draft at once (a failed delete is reported).
  void clear();
  // Stops the debouncer without running a waiting save.
  void dispose();

  const QList<PromotionRule> &activeRules() const { return rules_; }

 private:
  QList<CartLine> applyPromos(const QList<CartLine> &lines) const;
  // Re-prices, publishes the lines and schedules the save.
  void commitLines(const QList<CartLine> &lines);
  bool validIndex(qsizetype index) const { return index >= 0 && index < state().lines.size(); }
  void save();

  std::shared_ptr<DraftsRepository> drafts_;
  const Clock &clock_;
  PaymentsReader payments_;
  Debouncer debouncer_;
  QList<PromotionRule> rules_;
  std::optional<QString> promoBranchId_;
};

// Rebuilt with an empty cart when the drafts repository changes (a workspace or database change); the old
// notifier is disposed. Follows the active promotions, and saves the draft again when the tenders change.
extern const StateNotifierProvider<PosCartNotifier> posCartProvider;

}  // namespace tavro
