// Parked sales. Holding stores the cart, its tenders and its cart discount on the device and resets the
// till; restoring parks the sale on the till first, brings the held one back with its cart discount (one
// above the cashier's cap with its manager's approval, which lives in memory only), and tells the cashier
// which lines their batches can no longer fill, which held goods could not come back and a discount given up.
#pragma once

#include "tavrolinde_mobile/src/db/held_carts_repository.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavro {

class HeldCartsNotifier : public StateNotifier<QList<HeldCartSummary>> {
 public:
  explicit HeldCartsNotifier(std::shared_ptr<HeldCartsRepository> repository);
  // The workspace's newest 50 held carts.
  void refresh();

 private:
  std::shared_ptr<HeldCartsRepository> repository_;
};

class HeldCartsController {
 public:
  explicit HeldCartsController(ProviderContainer &container) : container_(container) {}
  // The new held id; none for an empty cart.
  std::optional<qint64> holdCurrent();
  // The batch ids whose stock no longer covers their restored line.
  QStringList restore(qint64 heldId);
  void remove(qint64 heldId);

 private:
  ProviderContainer &container_;
};

// Throws StateError without an active workspace or before the database is ready.
extern const Provider<std::shared_ptr<HeldCartsRepository>> heldCartsRepositoryProvider;
extern const StateNotifierProvider<HeldCartsNotifier> heldCartsProvider;
extern const Provider<std::shared_ptr<HeldCartsController>> heldCartsControllerProvider;

// The placeholder for a held line's product that is no longer in the catalog.
Product removedProductPlaceholder(const QString &productId);

}  // namespace tavro
