// The crash-recovery copy of the sale being rung up: the till's cart and the tenders entered so far, kept
// as the one draft of the workspace (row 1 of `drafts` under its workspace id) and rebuilt when the counter
// opens again. Device-local: nothing of it is queued for the server.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/held_carts_repository.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;

// What a restore gives back.
struct DraftSnapshot {
  Cart cart;
  QList<Payment> payments;
  // The stored lines left out of the cart (their batch is gone, or they name neither a batch nor a unit),
  // in their stored order, so that the cashier is told instead of finding them silently gone.
  QList<HeldCartUnrestoredLine> unrestoredLines;

  bool operator==(const DraftSnapshot &other) const = default;
};

class DraftsRepository {
 public:
  // The product of an id; the counter's resolver gives a placeholder for a product that is gone.
  using ProductResolver = std::function<Product(const QString &productId)>;
  // A product's batches (the counter passes ProductRepository::batchesFor with its default limit).
  using BatchLoader = std::function<QList<Batch>(const QString &productId)>;

  // Throws StateError for an empty workspace id: the counter opens only with a workspace active.
  DraftsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId, const Clock &clock = systemClock());

  const QString &workspaceId() const { return workspaceId_; }

  // Writes the cart's lines (in cart order), its customer and the tenders (none, or an empty list, store
  // NULL) as the workspace's draft. The first save's creation time is kept. The cart discount is not kept.
  // Store errors throw.
  void save(const Cart &cart, const std::optional<QList<Payment>> &payments = std::nullopt);

  // The saved draft rebuilt: each line with its product and its batch (a serialized line gets a batch of
  // its own unit); lines whose batch is no longer among the product's batches, and lines with neither a
  // batch nor a unit, are left out. Tenders that cannot be read give none, not a failed restore. No draft
  // gives none; a draft that cannot be rebuilt (damaged lines, a failing resolver or loader) is deleted and
  // gives none, so it cannot block the counter on every start. Only a store error reading the row throws.
  std::optional<DraftSnapshot> loadActiveSnapshot(const ProductResolver &resolveProduct,
                                                  const BatchLoader &loadBatches);

  // Deletes the workspace's draft.
  void clear();

 private:
  SqliteDatabase &db() const;

  std::shared_ptr<AppDatabase> database_;
  QString workspaceId_;
  const Clock &clock_;
};

}  // namespace tavro
