/*
 * Holds the till's cart and publishes a new Cart for an accepted edit. Line edits work on a copy
 * and normally end in commitLines, which runs the promotion rules before publishing. A debounced
 * save then writes the cart, with the tenders taken, as the crash-recovery draft. The provider at
 * the end feeds in promotions and branch, which price the lines again without a save of their own,
 * and schedules a save when the tenders change.
 */
#include "tavrolinde_mobile/src/state/pos_cart.h"

#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/pos/pos_json.h"
#include "tavrolinde_mobile/src/pos/product_helpers.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace pos_cart_detail {

bool sameSoldUnit(const std::optional<QString> &a, const std::optional<QString> &b) { return a == b; }

// A weighed line whose price is not its rate times its weight: priced from a scale label's amount.
bool isLabelPriced(const CartLine &line) {
  // A weighed line set by hand to another price through setLineUnitPrice also counts, while a
  // label amount equal to the computed price does not. addWeightLine relies on this to choose a
  // line it may add weight to.
  if (!line.qtyMilli) return false;
  return line.unitPrice.minor() != weightLineNet(*line.qtyMilli, line.pricePerUomMinor.value_or(0));
}

// A weighed line is one sale of a weight: qty stays 1 and unitPrice carries the price of the whole
// weight, with the rate kept apart for later repricing.
CartLine weighedLine(const Product &product, const Batch &batch, qint64 qtyMilli, qint64 rate, qint64 priceMinor) {
  CartLine line;
  line.product = product;
  line.batch = batch;
  line.qty = 1;
  line.unitPrice = Money(priceMinor);
  line.qtyMilli = qtyMilli;
  line.pricePerUomMinor = rate;
  line.uom = product.weightUom;
  return line;
}

// The unit's own selling price wins over the product's, and the batch is derived from product and
// unit instead of being passed in.
CartLine unitLine(const Product &product, const ProductUnit &unit, const QDateTime &now) {
  CartLine line;
  line.product = product;
  line.batch = unitBatchFor(product, unit, now);
  line.qty = 1;
  line.unitPrice = unit.sellingPrice().value_or(product.sellingPriceMinor);
  line.serialNo = unit.serialNo;
  line.imei = unit.imei;
  line.unitId = unit.id;
  return line;
}

bool holdsUnit(const QList<CartLine> &lines, const QString &unitId) {
  for (const CartLine &line : lines) {
    if (line.unitId == unitId) return true;
  }
  return false;
}

std::optional<QString> trimmedOrNone(const QString &text) {
  const QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

}  // namespace pos_cart_detail

using namespace pos_cart_detail;

// drafts may be null, and then nothing is saved. payments is a function and not a list, so that a
// save takes the tenders as they stand when it runs. A failure of the delayed save is reported
// here, since the edit that asked for it has long returned.
PosCartNotifier::PosCartNotifier(std::shared_ptr<DraftsRepository> drafts, TimerFactory &timers, const Clock &clock,
                                 PaymentsReader payments)
    : StateNotifier(Cart{}),
      drafts_(std::move(drafts)),
      clock_(clock),
      payments_(std::move(payments)),
      debouncer_(kSaveDelay, timers, [](const QString &what) {
        reportError(what, QString(), QStringLiteral("cart draft autosave"));
      }) {}

// The waiting callback holds this, so it must not outlive the notifier.
PosCartNotifier::~PosCartNotifier() { debouncer_.dispose(); }

QList<CartLine> PosCartNotifier::applyPromos(const QList<CartLine> &lines) const {
  if (lines.isEmpty()) return lines;
  QList<PromoLineInput> inputs;
  inputs.reserve(lines.size());
  for (const CartLine &line : lines) {
    const Product &product = line.product;
    inputs.append(PromoLineInput{product.id, product.therapeuticClass ? product.therapeuticClass : product.brand,
                                 line.qty, line.unitPrice.minor()});
  }
  // Results are matched to lines by position, so there must be one per input, in the same order.
  // The discount is assigned below, not added, so running this again over its own output does not
  // pile discounts up.
  const QList<PromoLineResult> results = evaluatePromotions(inputs, rules_, clock_.nowMillis(), promoBranchId_);
  QList<CartLine> priced;
  priced.reserve(lines.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    CartLine line = lines[i];
    line.promoDiscountMinor = results[i].discountMinor;
    if (results[i].promotionName) line.promoName = results[i].promotionName;
    priced.append(std::move(line));
  }
  return priced;
}

// A changed quantity, price or set of lines can alter what a promotion gives, so the lines are
// priced again first and listeners get lines and discounts in one state.
void PosCartNotifier::commitLines(const QList<CartLine> &lines) {
  setState(state().copyWith({.lines = applyPromos(lines)}));
  scheduleSave();
}

void PosCartNotifier::save() {
  if (!drafts_ || !mounted()) return;
  const QList<Payment> payments = payments_ ? payments_() : QList<Payment>{};
  drafts_->save(state(), payments.isEmpty() ? std::nullopt : std::optional<QList<Payment>>(payments));
}

void PosCartNotifier::scheduleSave() {
  if (!drafts_) return;
  debouncer_.call([this] { save(); });
}

void PosCartNotifier::flushPendingSave() { debouncer_.flushNow(); }

void PosCartNotifier::dispose() { debouncer_.dispose(); }

bool PosCartNotifier::addLine(const Product &product, const Batch &batch, const QList<qint64> &stockLotsBase,
                              const std::optional<QString> &soldUom) {
  // The resolved unit, not the one passed in, is compared and stored, so two requests that resolve
  // alike meet on one line.
  const std::optional<QString> unit =
      resolveLineDecrement(product.uom, product.form, product.packSize, product.uomHierarchyJson, false, soldUom)
          .wireSoldUom;
  Money price = product.sellingPriceMinor;
  if (unit) {
    if (const std::optional<Money> levelPrice = hierarchyUnitPrice(product, *unit)) price = *levelPrice;
  }
  QList<CartLine> lines = state().lines;
  qsizetype equal = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const CartLine &line = lines[i];
    // A plain line takes one more; a loose, weighed or unit-bound line, another batch or another
    // sold unit stays apart. Adding a product twice from batch A gives one line of 2, and adding
    // it from batch B then gives a second line.
    if (line.product.id == product.id && line.batch.id == batch.id && !line.isLoose && !line.qtyMilli &&
        !line.unitId && sameSoldUnit(line.soldUom, unit)) {
      equal = i;
      break;
    }
  }
  if (equal < 0) {
    // The limit counts lines, so a full cart still takes one more of something it already holds.
    if (lines.size() >= kMaxLines) return false;
    CartLine candidate;
    candidate.product = product;
    candidate.batch = batch;
    candidate.qty = 1;
    candidate.unitPrice = price;
    candidate.soldUom = unit;
    candidate.stockLotsBase = stockLotsBase;
    const std::optional<CartLine> clamped = clampToProductStock(lines, candidate);
    if (!clamped) return false;
    lines.append(*clamped);
  } else {
    // The raised line keeps its present unit price, even one set by hand; the price worked out
    // above serves new lines.
    const CartLine candidate = lines[equal].copyWith({.qty = lines[equal].qty + 1, .stockLotsBase = stockLotsBase});
    const std::optional<CartLine> clamped = clampToProductStock(lines, candidate, equal);
    if (!clamped) return false;
    lines[equal] = *clamped;
  }
  commitLines(lines);
  return true;
}

void PosCartNotifier::addWeightLine(const Product &product, const Batch &batch, qint64 qtyMilli,
                                    std::optional<qint64> labelAmountMinor) {
  const qint64 rate = product.pricePerUomMinor.value_or(0);
  if (!product.isWeightSold() || rate <= 0 || qtyMilli <= 0) return;
  if (labelAmountMinor && *labelAmountMinor <= 0) return;
  QList<CartLine> lines = state().lines;
  if (labelAmountMinor) {
    // The label states what the scale charged; recomputing it from the rounded weight would charge another
    // amount, and adding another weight to it would leave nothing to charge by.
    lines.append(weighedLine(product, batch, qtyMilli, rate, *labelAmountMinor));
    commitLines(lines);
    return;
  }
  for (CartLine &line : lines) {
    if (line.product.id == product.id && line.batch.id == batch.id && line.qtyMilli && !isLabelPriced(line)) {
      // The price is worked out once from the summed weight, not by adding two prices: 250 and
      // then 300 become 550, priced as 550.
      const qint64 sum = *line.qtyMilli + qtyMilli;
      line = weighedLine(product, batch, sum, rate, weightLineNet(sum, rate));
      commitLines(lines);
      return;
    }
  }
  lines.append(weighedLine(product, batch, qtyMilli, rate, weightLineNet(qtyMilli, rate)));
  commitLines(lines);
}

// The branch set for promotions also decides whether a unit may be sold here, so a change through
// setPromoBranch affects unit sales too.
UnitLineRefusal PosCartNotifier::saleRefusalFor(const ProductUnit &unit) const { return unit.saleRefusalAt(promoBranchId_); }

// A unit is a single physical item, so it is not merged into a similar line: it gets a line of its
// own, or a refusal when the cart already holds it.
UnitLineRefusal PosCartNotifier::addUnitLine(const Product &product, const ProductUnit &unit) {
  if (const UnitLineRefusal refusal = saleRefusalFor(unit); refusal != UnitLineRefusal::none) return refusal;
  if (holdsUnit(state().lines, unit.id)) return UnitLineRefusal::alreadyInCart;
  if (state().lines.size() >= kMaxLines) return UnitLineRefusal::cartFull;
  QList<CartLine> lines = state().lines;
  lines.append(unitLine(product, unit, clock_.nowUtc()));
  commitLines(lines);
  return UnitLineRefusal::none;
}

UnitLineRefusal PosCartNotifier::lockLineToUnit(qsizetype index, const ProductUnit &unit) {
  if (!validIndex(index)) return UnitLineRefusal::lineOutOfRange;
  if (const UnitLineRefusal refusal = saleRefusalFor(unit); refusal != UnitLineRefusal::none) return refusal;
  QList<CartLine> lines = state().lines;
  // Tested before holdsUnit, which would find this same line and answer alreadyInCart.
  if (lines[index].unitId == unit.id) return UnitLineRefusal::alreadyOnThisLine;
  if (holdsUnit(lines, unit.id)) return UnitLineRefusal::alreadyInCart;
  // The line is built anew from its product and the unit, with quantity 1 and the unit's price,
  // batch, serial and IMEI; of the old line's other settings, soldUom is carried over.
  CartLine bound = unitLine(lines[index].product, unit, clock_.nowUtc());
  bound.soldUom = lines[index].soldUom;
  lines[index] = bound;
  commitLines(lines);
  return UnitLineRefusal::none;
}

void PosCartNotifier::setLineImei(qsizetype index, const QString &text) {
  if (!validIndex(index)) return;
  QList<CartLine> lines = state().lines;
  const CartLine &line = lines[index];
  // With clearSerialImei the two values given here replace the old ones even when one is none.
  // Blank text thus clears the IMEI, and the serial has to be passed along to survive.
  lines[index] = line.copyWith({.serialNo = line.serialNo, .imei = trimmedOrNone(text), .clearSerialImei = true});
  commitLines(lines);
}

void PosCartNotifier::setLineSerial(qsizetype index, const QString &text) {
  if (!validIndex(index)) return;
  QList<CartLine> lines = state().lines;
  const CartLine &line = lines[index];
  lines[index] = line.copyWith({.serialNo = trimmedOrNone(text), .imei = line.imei, .clearSerialImei = true});
  commitLines(lines);
}

void PosCartNotifier::incrementQty(qsizetype index) {
  if (validIndex(index)) setQty(index, state().lines[index].qty + 1);
}

void PosCartNotifier::decrementQty(qsizetype index) {
  if (validIndex(index)) setQty(index, state().lines[index].qty - 1);
}

void PosCartNotifier::setQty(qsizetype index, qint64 qty) {
  if (!validIndex(index)) return;
  const CartLine &line = state().lines[index];
  if (line.qtyMilli) return;
  // Removal comes before the unit check: going down from 1 takes a unit-bound line out, while
  // going up to 2 is ignored, because one unit cannot be sold twice.
  if (qty <= 0) {
    removeLine(index);
    return;
  }
  if (line.unitId && !line.unitId->isEmpty()) return;
  QList<CartLine> lines = state().lines;
  const std::optional<CartLine> clamped = clampToProductStock(lines, line.copyWith({.qty = qty}), index);
  // Unlike addLine, which leaves the cart alone when the clamp yields nothing, this removes the
  // line.
  if (!clamped) {
    removeLine(index);
    return;
  }
  lines[index] = *clamped;
  commitLines(lines);
}

void PosCartNotifier::setWeightQtyMilli(qsizetype index, qint64 qtyMilli) {
  if (!validIndex(index)) return;
  const CartLine &line = state().lines[index];
  if (!line.qtyMilli) return;
  if (qtyMilli <= 0) {
    removeLine(index);
    return;
  }
  QList<CartLine> lines = state().lines;
  // The price is taken from the rate again, so a label amount or a hand-set price gives way to the
  // price of the new weight.
  lines[index] = line.copyWith(
      {.unitPrice = Money(weightLineNet(qtyMilli, line.pricePerUomMinor.value_or(0))), .qtyMilli = qtyMilli});
  commitLines(lines);
}

bool PosCartNotifier::toggleLoose(qsizetype index, bool tenantAllowsLoose) {
  if (!validIndex(index)) return false;
  QList<CartLine> lines = state().lines;
  const CartLine &line = lines[index];
  if (line.qtyMilli) return false;
  if (!line.isLoose) {
    if (!looseToggleAllowedFor(line.product, tenantAllowsLoose)) return false;
    lines[index] = line.copyWith({.unitPrice = loosePrice(line.product), .isLoose = true});
  } else {
    // qty is carried over between the two modes: 10 loose pieces would become 10 whole ones, so
    // the way back has to pass the stock clamp. If that yields nothing, the line stays loose.
    const std::optional<CartLine> clamped =
        clampToProductStock(lines, line.copyWith({.unitPrice = line.product.sellingPriceMinor, .isLoose = false}), index);
    if (!clamped) return false;
    lines[index] = *clamped;
  }
  commitLines(lines);
  return true;
}

LooseBlockReason PosCartNotifier::looseBlockReason(qsizetype index, bool tenantAllowsLoose) const {
  if (!validIndex(index) || state().lines[index].isLoose) return LooseBlockReason::none;
  return looseBlockReasonFor(state().lines[index].product, tenantAllowsLoose);
}

void PosCartNotifier::setLineUom(qsizetype index, const QString &unit) {
  if (!validIndex(index)) return;
  QList<CartLine> lines = state().lines;
  const CartLine &line = lines[index];
  if (line.qtyMilli || (line.unitId && !line.unitId->isEmpty())) return;
  const std::optional<Money> price = hierarchyUnitPrice(line.product, unit);
  // A unit for which the product gives no price is ignored, and the line keeps its present unit
  // and price.
  if (!price) return;
  const std::optional<CartLine> clamped =
      clampToProductStock(lines, line.copyWith({.unitPrice = *price, .isLoose = false, .soldUom = unit}), index);
  if (!clamped) return;
  lines[index] = *clamped;
  commitLines(lines);
}

void PosCartNotifier::setLineUnitPrice(qsizetype index, qint64 amountMinor, std::optional<LinePriceOverride> record) {
  if (!validIndex(index) || amountMinor <= 0) return;
  // A record is attached for a reduction only: from 10000 to 9000 it is kept, while from 10000 to
  // 10000 or 12000 the record passed in is dropped and the price alone is set.
  if (record && record->fromMinor <= amountMinor) record.reset();
  QList<CartLine> lines = state().lines;
  lines[index] = lines[index].copyWith({.unitPrice = Money(amountMinor), .priceOverride = record});
  commitLines(lines);
}

void PosCartNotifier::setLineWarrantyDays(qsizetype index, std::optional<qint64> days) {
  if (!validIndex(index)) return;
  // 0 is a valid override and differs from none, which removes the override. A value outside 0 to
  // 3650 changes nothing.
  if (days && (*days < 0 || *days > 3650)) return;
  QList<CartLine> lines = state().lines;
  lines[index] = days ? lines[index].copyWith({.warrantyDaysOverride = days})
                      : lines[index].copyWith({.clearWarrantyOverride = true});
  // Published without applyPromos, as warranty days are not among the promotion inputs.
  setState(state().copyWith({.lines = lines}));
  scheduleSave();
}

void PosCartNotifier::attachOverrideReason(qsizetype index, const QString &reason) {
  if (!validIndex(index)) return;
  QList<CartLine> lines = state().lines;
  lines[index] = lines[index].copyWith({.overrideReason = reason});
  commitLines(lines);
}

void PosCartNotifier::removeLine(qsizetype index) {
  if (!validIndex(index)) return;
  QList<CartLine> lines = state().lines;
  lines.removeAt(index);
  commitLines(lines);
}

void PosCartNotifier::setLineDiscount(qsizetype index, qint64 paisa) {
  if (!validIndex(index)) return;
  QList<CartLine> lines = state().lines;
  lines[index] = lines[index].copyWith({.lineDiscountPaisa = std::max<qint64>(0, paisa)});
  commitLines(lines);
}

void PosCartNotifier::setDiscount(const Discount &discount) {
  setState(state().copyWith({.discount = discount}));
  scheduleSave();
}

// Clears what was given by hand; promotion discounts are worked out again and may remain. Lines
// and cart discount change in one state, so listeners do not see one cleared without the other.
void PosCartNotifier::clearAllDiscounts() {
  QList<CartLine> lines = state().lines;
  for (CartLine &line : lines) {
    if (line.lineDiscountPaisa > 0) line = line.copyWith({.lineDiscountPaisa = 0});
  }
  setState(state().copyWith({.lines = applyPromos(lines), .discount = Discount(NoDiscount{})}));
  scheduleSave();
}

void PosCartNotifier::attachCustomer(const QString &customerId) {
  setState(state().copyWith({.customerId = customerId}));
  scheduleSave();
}

void PosCartNotifier::detachCustomer() {
  Cart next = state();
  next.customerId.reset();
  setState(std::move(next));
  scheduleSave();
}

// The rules are kept even for an empty cart, to price the lines that come later. No save is
// scheduled: hydrateFromDraft prices promotions again, so a draft need not hold the latest
// discounts.
void PosCartNotifier::setActivePromos(const QList<PromotionRule> &rules) {
  rules_ = rules;
  if (!state().lines.isEmpty()) setState(state().copyWith({.lines = applyPromos(state().lines)}));
}

void PosCartNotifier::setPromoBranch(const std::optional<QString> &branchId) {
  if (branchId == promoBranchId_) return;
  promoBranchId_ = branchId;
  if (!state().lines.isEmpty()) setState(state().copyWith({.lines = applyPromos(state().lines)}));
}

// Refreshes the stock figure carried on the lines of this batch; quantities are not changed here.
// A negative stock is held as 0, and an unchanged figure publishes nothing.
void PosCartNotifier::applyLiveBatchStock(const QString &batchId, qint64 stockQty) {
  const qint64 figure = std::max<qint64>(0, stockQty);
  QList<CartLine> lines = state().lines;
  bool changed = false;
  for (CartLine &line : lines) {
    if (line.batch.id == batchId && line.batch.stockQty != figure) {
      line.batch.stockQty = figure;
      changed = true;
    }
  }
  if (changed) setState(state().copyWith({.lines = applyPromos(lines)}));
}

// A restored cart loses the line and cart discounts given by hand but keeps its unit prices,
// hand-set ones included. The save scheduled at the end brings the stored draft into line with
// that.
void PosCartNotifier::hydrateFromDraft(const Cart &cart) {
  QList<CartLine> lines = cart.lines;
  for (CartLine &line : lines) {
    if (line.lineDiscountPaisa > 0) line = line.copyWith({.lineDiscountPaisa = 0});
  }
  Cart next = cart;
  next.lines = applyPromos(lines);
  next.discount = NoDiscount{};
  setState(std::move(next));
  scheduleSave();
}

// rules_ and promoBranchId_ are not part of Cart, so they stay in force for the next sale. If
// deleting the draft throws a standard exception, it is reported and the cart is still empty.
void PosCartNotifier::clear() {
  setState(Cart{});
  // A save still waiting would write a cart that is gone (after a sale, the sold one) back as the draft.
  debouncer_.cancel();
  if (!drafts_) return;
  try {
    drafts_->clear();
  } catch (const std::exception &error) {
    reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("cart draft clear"));
  }
}

const StateNotifierProvider<PosCartNotifier> posCartProvider{
    QStringLiteral("posCartProvider"), [](Ref &ref) {
      std::shared_ptr<DraftsRepository> drafts = ref.watch(draftsRepositoryProvider);
      TimerFactory *timers = ref.watch(timerFactoryProvider);
      const Clock *clock = ref.watch(clockProvider);
      Ref reader = ref;
      auto notifier = std::make_shared<PosCartNotifier>(std::move(drafts), *timers, *clock, [reader]() mutable {
        return reader.read(posPaymentsProvider);
      });
      // The callbacks below hold a weak pointer, so they neither keep the notifier alive nor touch
      // it once it is gone.
      std::weak_ptr<PosCartNotifier> weak = notifier;
      ref.listen(
          activePromotionsProvider,
          [weak](const std::optional<AsyncValue<QList<PromotionRule>>> &, const AsyncValue<QList<PromotionRule>> &next) {
            const std::shared_ptr<PosCartNotifier> cart = weak.lock();
            // While promotions have no value to give, the last rules stay in force.
            if (cart && cart->mounted() && next.hasValue()) cart->setActivePromos(next.value());
          },
          true);
      ref.listen(
          branchContextProvider,
          [weak](const std::optional<std::optional<BranchContext>> &, const std::optional<BranchContext> &next) {
            const std::shared_ptr<PosCartNotifier> cart = weak.lock();
            if (!cart || !cart->mounted()) return;
            cart->setPromoBranch(isRealBranch(next) ? std::optional<QString>(next->branchId) : std::nullopt);
          },
          true);
      // Tenders taken belong to the crash-recovery copy as much as the lines do.
      ref.listen(posPaymentsProvider, [weak](const std::optional<QList<Payment>> &, const QList<Payment> &) {
        const std::shared_ptr<PosCartNotifier> cart = weak.lock();
        if (cart && cart->mounted()) cart->scheduleSave();
      });
      ref.onDispose([weak] {
        if (const std::shared_ptr<PosCartNotifier> cart = weak.lock()) cart->dispose();
      });
      return notifier;
    }};

}  // namespace tavro
