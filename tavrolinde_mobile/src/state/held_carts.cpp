/*
 * Takes the cart off the counter together with its payments and cart discount, stores it through
 * the repository, and later rebuilds it against the products and batches of that moment. The live
 * state sits in container providers, which holding reads and then clears, and which restoring
 * fills again. Approval credentials travel separately, in a map in memory keyed by held id, so
 * holding, restoring and removing must each keep that map in step. The list of held carts is read
 * again after each change.
 */
#include "tavrolinde_mobile/src/state/held_carts.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QHash>

namespace tavro {

namespace held_carts_detail {

// Base units a restored line takes from its batch.
qint64 neededBaseUnits(const CartLine &line) {
  // qtyMilli, when set, is used as it stands, with a negative value counted as 0. Otherwise qty 3
  // of a unit with 10 base units needs 30.
  if (line.qtyMilli) return std::max<qint64>(0, *line.qtyMilli);
  return line.qty * baseUnitsPerSoldUnit(line);
}

// The manager's PIN of a held cart's approved discount, by held id. It is kept in memory only, never with
// the held cart: a cart held before the program was closed comes back without its approved discount.
const StateProvider<QHash<qint64, DiscountOverrideCreds>> heldDiscountApprovalsProvider{
    QStringLiteral("heldDiscountApprovalsProvider"), [](Ref &) { return QHash<qint64, DiscountOverrideCreds>{}; }};

}  // namespace held_carts_detail

using namespace held_carts_detail;

// Keeps the id, so a line whose product was not found can still be rebuilt, with prices of zero.
Product removedProductPlaceholder(const QString &productId) {
  Product product;
  product.id = productId;
  product.name = QStringLiteral("(removed)");
  product.mrpMinor = Money(0);
  product.sellingPriceMinor = Money(0);
  product.packSize = 1;
  product.uom = QStringLiteral("tablet");
  return product;
}

HeldCartsNotifier::HeldCartsNotifier(std::shared_ptr<HeldCartsRepository> repository)
    : StateNotifier(QList<HeldCartSummary>{}), repository_(std::move(repository)) {
  refresh();
}

void HeldCartsNotifier::refresh() { setState(repository_->list()); }

std::optional<qint64> HeldCartsController::holdCurrent() {
  PosCartNotifier &cart = container_.notifier(posCartProvider);
  if (cart.state().lines.isEmpty()) return std::nullopt;
  // The cart discount is held with the lines, its approval with it; what cannot come back is told at the restore.
  const std::optional<CartDiscount> discount = container_.read(cartDiscountProvider).discount;
  const std::optional<DiscountOverrideCreds> creds = container_.read(posDiscountOverrideCredsProvider);
  std::optional<Json> discountJson;
  // Stands only when there is no cart discount; otherwise it is worked out again from the line
  // totals below.
  qint64 amount = cart.state().discountAmount().minor();
  if (discount) {
    discountJson = discount->toJson();
    // The attestation is made again from the PIN at the restore; no form of the PIN is stored.
    discountJson->erase("manager_pin_hash");
    QList<qint64> lineTotals;
    for (const CartLine &line : cart.state().lines) lineTotals.append(line.lineTotal().minor());
    amount = discount->appliedAmountPaisa(lineTotals);
  }
  // Stored before anything is cleared, so a hold that throws leaves the cart on the counter.
  const qint64 heldId = container_.read(heldCartsRepositoryProvider)
                            ->hold(cart.state(), container_.read(posPaymentsProvider), amount, discountJson);
  // Filed under the new held id, and only for a discount that was given by override; restore looks
  // it up by that id.
  if (discount && discount->overrideLogged && creds) {
    QHash<qint64, DiscountOverrideCreds> approvals = container_.read(heldDiscountApprovalsProvider);
    approvals.insert(heldId, *creds);
    container_.set(heldDiscountApprovalsProvider, approvals);
  }
  cart.clear();
  container_.notifier(posPaymentsProvider).clear();
  container_.notifier(cartDiscountProvider).clear();
  container_.set(posAttachedCustomerProvider, std::nullopt);
  container_.set(hasValidatedRxProvider, false);
  container_.notifier(heldCartsProvider).refresh();
  return heldId;
}

QStringList HeldCartsController::restore(qint64 heldId) {
  // A cart in progress is held under its own id first, or hydrating below would replace it.
  if (!container_.read(posCartProvider).lines.isEmpty()) holdCurrent();
  const std::shared_ptr<HeldCartsRepository> repository = container_.read(heldCartsRepositoryProvider);
  const QStringList productIds = repository->lineProductIds(heldId);
  QHash<QString, Product> products;
  for (const Product &product : container_.read(productRepositoryProvider)->findByIds(productIds)) {
    products.insert(product.id, product);
  }
  QHash<QString, QList<Batch>> batches;
  for (const Batch &batch : container_.read(counterLookupsProvider)->batchesForMany(productIds)) {
    batches[batch.productId].append(batch);
  }
  const std::optional<HeldCartRestore> restored = repository->restore(
      heldId,
      [&](const QString &id) { return products.contains(id) ? products.value(id) : removedProductPlaceholder(id); },
      [&](const QString &id) { return batches.value(id); });
  // The refresh brings the list in line with the repository. The empty answer is the same as for a
  // restore without stale lines, and a cart held at the top stays held.
  if (!restored) {
    container_.notifier(heldCartsProvider).refresh();
    return {};
  }
  QStringList staleBatchIds;
  QList<StaleStockWarning> warnings;
  // A line is restored even when its batch no longer covers it. One needing 30 with 20 left adds
  // the batch id and a warning carrying both numbers; with exactly 30 left it adds none.
  for (const CartLine &line : restored->cart.lines) {
    for (const Batch &batch : batches.value(line.product.id)) {
      if (batch.id != line.batch.id) continue;
      const qint64 needed = neededBaseUnits(line);
      if (batch.stockQty < needed) {
        staleBatchIds.append(batch.id);
        warnings.append(StaleStockWarning{batch.id, line.product.name, needed, batch.stockQty});
      }
      break;
    }
  }
  QHash<qint64, DiscountOverrideCreds> approvals = container_.read(heldDiscountApprovalsProvider);
  // take() removes the approval from the map, so this restore uses it up even if the discount is
  // dropped below.
  const std::optional<DiscountOverrideCreds> approval =
      approvals.contains(heldId) ? std::optional<DiscountOverrideCreds>(approvals.take(heldId)) : std::nullopt;
  container_.set(heldDiscountApprovalsProvider, approvals);
  // The discount comes back on the very lines it was given on, and one above the cap only with its approval.
  std::optional<CartDiscount> discount;
  if (restored->discount && restored->unrestoredLines.isEmpty()) discount = cartDiscountFromJson(*restored->discount);
  if (discount && discount->overrideLogged) {
    if (approval && !approval->managerPin.isEmpty() && !approval->managerUserId.isEmpty()) {
      // holdCurrent erased the hash from the stored JSON, so it is made again here from the PIN in
      // memory.
      discount->managerPinHash = pinAttestationHash(approval->managerUserId, approval->managerPin);
    } else {
      discount.reset();
    }
  }
  container_.notifier(posCartProvider).hydrateFromDraft(restored->cart);
  if (discount) {
    container_.notifier(cartDiscountProvider).setDiscount(*discount);
    // Put back so that holding this cart again finds the approval to file.
    if (discount->overrideLogged) container_.set(posDiscountOverrideCredsProvider, approval);
  }
  PaymentsNotifier &payments = container_.notifier(posPaymentsProvider);
  // The cart may have had payments but no lines, and then holdCurrent did not run to clear them;
  // without this they would mix with the restored ones.
  payments.clear();
  for (const Payment &payment : restored->payments) payments.add(payment);
  // Removed only once cart and payments are back, so an exception before this point leaves the
  // held cart stored.
  repository->remove(heldId);
  container_.notifier(heldCartsProvider).refresh();
  container_.set(posStaleStockWarningsProvider, warnings);
  RestoreShortfall shortfall;
  for (const HeldCartUnrestoredLine &line : restored->unrestoredLines) {
    shortfall.droppedLines.append(RestoreShortfall::DroppedLine{line.name, line.batchNo, line.qty});
  }
  shortfall.unitsNotInStock = restored->unitsNotInStock;
  // A discount that came back is no shortfall. One dropped for want of an approval, or because a
  // line was not restored, is reported with the repository's amount.
  shortfall.droppedCartDiscountMinor = discount ? 0 : restored->droppedDiscountMinor;
  container_.set(posRestoreShortfallProvider, shortfall);
  return staleBatchIds;
}

// The approval goes with the held cart, so its PIN does not stay in the map for an id that was
// removed.
void HeldCartsController::remove(qint64 heldId) {
  container_.read(heldCartsRepositoryProvider)->remove(heldId);
  QHash<qint64, DiscountOverrideCreds> approvals = container_.read(heldDiscountApprovalsProvider);
  if (approvals.remove(heldId) > 0) container_.set(heldDiscountApprovalsProvider, approvals);
  container_.notifier(heldCartsProvider).refresh();
}

// Database and workspace are both watched before either throw, so a read that came too early can
// run again once they change. A workspace switch builds a new repository, and through
// heldCartsProvider a new notifier with its own list.
const Provider<std::shared_ptr<HeldCartsRepository>> heldCartsRepositoryProvider{
    QStringLiteral("heldCartsRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<HeldCartsRepository> {
      const AsyncValue<std::shared_ptr<AppDatabase>> database = ref.watch(appDatabaseProvider);
      const std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      if (!workspaceId) {
        throw StateError(
            "HeldCartsRepository read with no active workspace \u2014 open POS only after a workspace is selected.");
      }
      std::shared_ptr<AppDatabase> ready = readyAppDatabase(database);
      if (!ready) throw StateError("HeldCartsRepository read before DB ready");
      const Clock *clock = ref.watch(clockProvider);
      return std::make_shared<HeldCartsRepository>(std::move(ready), *workspaceId, *clock);
    }};

const StateNotifierProvider<HeldCartsNotifier> heldCartsProvider{
    QStringLiteral("heldCartsProvider"),
    [](Ref &ref) { return std::make_shared<HeldCartsNotifier>(ref.watch(heldCartsRepositoryProvider)); }};

const Provider<std::shared_ptr<HeldCartsController>> heldCartsControllerProvider{
    QStringLiteral("heldCartsControllerProvider"),
    [](Ref &ref) { return std::make_shared<HeldCartsController>(ref.container()); }};

}  // namespace tavro
