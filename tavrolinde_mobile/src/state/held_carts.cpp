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
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QHash>

namespace tavro {

namespace held_carts_detail {

// Base units a restored line takes from its batch.
qint64 neededBaseUnits(const CartLine &line) {
  if (line.qtyMilli) return std::max<qint64>(0, *line.qtyMilli);
  return line.qty * baseUnitsPerSoldUnit(line);
}

}  // namespace held_carts_detail

using namespace held_carts_detail;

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
  // The flat cart discount is not held with the lines: it is given up here and the restore says so.
  const qint64 heldId = container_.read(heldCartsRepositoryProvider)
                            ->hold(cart.state(), container_.read(posPaymentsProvider), cart.state().discountAmount().minor());
  cart.clear();
  container_.notifier(posPaymentsProvider).clear();
  container_.notifier(cartDiscountProvider).clear();
  container_.set(posAttachedCustomerProvider, std::nullopt);
  container_.set(hasValidatedRxProvider, false);
  container_.notifier(heldCartsProvider).refresh();
  return heldId;
}

QStringList HeldCartsController::restore(qint64 heldId) {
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
  if (!restored) {
    container_.notifier(heldCartsProvider).refresh();
    return {};
  }
  QStringList staleBatchIds;
  QList<StaleStockWarning> warnings;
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
  container_.notifier(posCartProvider).hydrateFromDraft(restored->cart);
  PaymentsNotifier &payments = container_.notifier(posPaymentsProvider);
  payments.clear();
  for (const Payment &payment : restored->payments) payments.add(payment);
  repository->remove(heldId);
  container_.notifier(heldCartsProvider).refresh();
  container_.set(posStaleStockWarningsProvider, warnings);
  RestoreShortfall shortfall;
  for (const HeldCartUnrestoredLine &line : restored->unrestoredLines) {
    shortfall.droppedLines.append(RestoreShortfall::DroppedLine{line.name, line.batchNo, line.qty});
  }
  shortfall.unitsNotInStock = restored->unitsNotInStock;
  shortfall.droppedCartDiscountMinor = restored->droppedDiscountMinor;
  container_.set(posRestoreShortfallProvider, shortfall);
  return staleBatchIds;
}

void HeldCartsController::remove(qint64 heldId) {
  container_.read(heldCartsRepositoryProvider)->remove(heldId);
  container_.notifier(heldCartsProvider).refresh();
}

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
