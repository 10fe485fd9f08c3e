// Parked carts: a cashier holds the cart of one customer, serves the next, and brings the held cart back
// later. They live in `held_carts` of the device's database under the active workspace and never leave the
// device. Lines and tenders are stored in the cart line and tender JSON forms of the counter, so a held cart
// reads back exactly like the crash-recovery draft.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;

// One entry of the held-carts list.
struct HeldCartSummary {
  qint64 heldId = 0;
  qint64 lineCount = 0;
  // The lines' amounts before any discount, paisa.
  qint64 totalMinor = 0;
  std::optional<QString> label;
  QDateTime createdAt;

  bool operator==(const HeldCartSummary &other) const = default;
};

// A held line that could not be put back into the cart.
struct HeldCartUnrestoredLine {
  enum class Reason {
    // The line names a batch that is no longer among the product's batches (sold out and removed, moved
    // to another branch, or deleted from the catalog).
    batchGone,
    // The line names neither a batch nor a serialized unit (a service line, or a damaged form).
    noBatch,
  };

  Reason reason = Reason::batchGone;
  // Where the line stood among the held lines, from 0.
  qsizetype position = 0;
  QString productId;
  // The name stored with the line, else the product's label.
  QString name;
  std::optional<QString> batchId;
  std::optional<QString> batchNo;
  // The stored quantity (1 for a weighed line).
  qint64 qty = 0;

  bool operator==(const HeldCartUnrestoredLine &other) const = default;
};

// What a restore gives back.
struct HeldCartRestore {
  // The lines that could be rebuilt, in their held order; no discount; the held customer.
  Cart cart;
  QList<Payment> payments;
  // The held lines left out of the cart, in their held order, so the cashier is told instead of finding
  // them silently gone.
  QList<HeldCartUnrestoredLine> unrestoredLines;
  // The unit ids of restored serialized lines whose unit is no longer in stock in this workspace (sold,
  // returned, written off, held back as a draft, or gone from the device): the line stays in the cart,
  // flagged, for the cashier to remove or replace.
  QStringList unitsNotInStock;
  // The cart discount's amount when the cart was held; 0 for none. It is given up unless the discount
  // itself comes back (below).
  qint64 droppedDiscountMinor = 0;
  // The cart discount held with the cart, in the form the caller gave it; none for none.
  std::optional<Json> discount;

  bool operator==(const HeldCartRestore &other) const = default;
};

class HeldCartsRepository {
 public:
  // The product of an id; the caller gives a placeholder ("(removed)") for a product that is gone.
  using ProductLookup = std::function<Product(const QString &productId)>;
  // A product's batches, empty when it has none.
  using BatchLookup = std::function<QList<Batch>(const QString &productId)>;

  static constexpr int kListLimit = 50;

  // Throws StateError "HeldCartsRepository: workspaceId is required. Open the POS only when a workspace is
  // active." for an empty workspace id.
  HeldCartsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId, const Clock &clock = systemClock());

  const QString &workspaceId() const { return workspaceId_; }

  // Parks the cart: its lines, its tenders (NULL when there are none) and its customer, with no label and
  // the time of holding. Gives the new held id. Store errors throw.
  // `droppedDiscountMinor`: the cart discount's amount, told if the discount cannot come back;
  // `discount`: the cart discount itself (its terms and its approver, never a PIN), kept with the cart.
  qint64 hold(const Cart &cart, const QList<Payment> &payments = {}, qint64 droppedDiscountMinor = 0,
              const std::optional<Json> &discount = std::nullopt);

  // The workspace's newest 50 held carts (same time: higher held id first), each with its line count and
  // total read from the stored lines. Lines that cannot be read count as none; a stored time that cannot
  // be read shows as now. Store errors throw.
  QList<HeldCartSummary> list() const;

  // Rebuilds a held cart of this workspace: each line with its product and batch (a serialized line with a
  // batch of its own unit). Lines whose batch is gone, or that name neither a batch nor a unit, are left out
  // and reported; restored serialized lines whose unit is no longer in stock are flagged. Tenders that
  // cannot be read give none. No such row gives none; a held cart that cannot be rebuilt at all (lines that
  // are not a JSON array, a line the counter's reader refuses, a failing lookup) is deleted and gives none.
  // The row stays otherwise: the caller removes it once the cart is in the till.
  std::optional<HeldCartRestore> restore(qint64 heldId, const ProductLookup &productLookup,
                                         const BatchLookup &batchLookup);

  // Deletes the held cart; a missing one is not an error.
  void remove(qint64 heldId);

  // The distinct product ids of the held cart's lines in order of first appearance; empty for a missing row
  // or lines that cannot be read. The caller reads their products and batches once for a restore.
  QStringList lineProductIds(qint64 heldId) const;

  // The tenders of a stored tender list: entries that are not objects or lack a "kind" text or an
  // "amount_minor" number are skipped; a list that cannot be read (not JSON, not an array, a tendered
  // amount or reference of the wrong type) gives no tenders at all.
  static QList<Payment> decodePayments(const std::optional<QString> &paymentsJson);

 private:
  SqliteDatabase &db() const;
  bool unitInStock(const QString &unitId) const;

  std::shared_ptr<AppDatabase> database_;
  QString workspaceId_;
  const Clock &clock_;
};

}  // namespace tavro
