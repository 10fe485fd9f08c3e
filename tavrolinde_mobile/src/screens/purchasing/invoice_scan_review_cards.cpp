/*
 * Keeps a hash of line cards in step with the review's rows. sync makes and drops cards and puts
 * them in order, while update and updateAll push row values into cards that exist. Edits travel
 * the other way: a card's callback names its row by key and hands a change to the actions, which
 * apply it to the state. build and watchTravel must both have run before sync makes its first
 * card, because it uses the column and the traversal they create.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_cards_p.h"

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_field_travel.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"

#include <QSet>
#include <QVBoxLayout>
#include <QWidget>

namespace tavro {

InvoiceScanReviewCards::InvoiceScanReviewCards(InvoiceScanReviewContext context, Actions actions)
    : context_(context), state_(context.state), actions_(std::move(actions)) {}

QWidget *InvoiceScanReviewCards::build(QWidget *content) {
  auto *cards = new QWidget(content);
  column_ = new QVBoxLayout(cards);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(10);
  return cards;
}

void InvoiceScanReviewCards::watchTravel() {
  const QPointer<QWidget> self(context_.screen);
  // The ring is passed as a function, not as a list, so it can be worked out from the rows present
  // when it is asked for. The screen owns the traversal.
  travel_ = new ScanFieldEnterTraversal([self, this]() -> QList<QPointer<QWidget>> { return self ? travelRing() : QList<QPointer<QWidget>>{}; },
                                        context_.screen);
}

InvoiceScanLineCardFlags InvoiceScanReviewCards::flags() const {
  return {state_.bengali, state_.hasExpiry, state_.pharmacy, state_.busy, state_.assisting};
}

void InvoiceScanReviewCards::update(const QString &key) {
  const int index = state_.rowIndex(key);
  if (InvoiceScanLineCard *card = cards_.value(key); card && index >= 0) card->update(state_.rows[index], flags());
}

void InvoiceScanReviewCards::updateAll() {
  const InvoiceScanLineCardFlags flags = this->flags();
  for (const InvoiceScanReviewRow &row : state_.rows) {
    if (InvoiceScanLineCard *card = cards_.value(row.grid.rowKey)) card->update(row, flags);
  }
}

QList<QPointer<QWidget>> InvoiceScanReviewCards::travelRing() const {
  QList<QPointer<QWidget>> ring;
  // Walks the rows, not cards_, because a QHash has no dependable order.
  for (const InvoiceScanReviewRow &row : state_.rows) {
    if (InvoiceScanLineCard *card = cards_.value(row.grid.rowKey)) ring += card->travelFields();
  }
  return ring;
}

void InvoiceScanReviewCards::sync() {
  const QPointer<QWidget> self(context_.screen);
  QSet<QString> live;
  for (const InvoiceScanReviewRow &row : state_.rows) live.insert(row.grid.rowKey);
  for (auto it = cards_.begin(); it != cards_.end();) {
    if (live.contains(it.key())) {
      ++it;
      continue;
    }
    // Hidden at once because deleteLater acts only when control is back in the event loop.
    // Deleting directly would destroy a card whose own remove callback may be what led here.
    it.value()->hide();
    it.value()->deleteLater();
    it = cards_.erase(it);
  }
  const InvoiceScanLineCardFlags flags = this->flags();
  for (int i = 0; i < state_.rows.size(); ++i) {
    const InvoiceScanReviewRow &row = state_.rows[i];
    const QString key = row.grid.rowKey;
    InvoiceScanLineCard *card = cards_.value(key);
    // A card that exists is not given new values here; that is left to update and updateAll.
    if (!card) {
      InvoiceScanLineCard::Callbacks callbacks;
      // The callbacks capture the key by value, not an index or a row reference, since both go
      // stale when lines are added or removed.
      callbacks.onPickExpiry = [self, this, key] {
        if (self) actions_.pickExpiry(key);
      };
      callbacks.onBatchChanged = [self, this, key](const QString &text) {
        if (self) actions_.changeRow(key, [&](InvoiceScanReviewRow &r) { r.grid.batchText = text; });
      };
      callbacks.onQtyChanged = [self, this, key](const QString &text) {
        if (self) actions_.changeRow(key, [&](InvoiceScanReviewRow &r) {
          // The text is kept as typed even when it is refused as a number: 1000001 stays in
          // qtyText while typeScanRowQty receives 0. Cost works the same way.
          r.qtyText = text;
          typeScanRowQty(r, scanTypedQty(text));
        });
      };
      callbacks.onCostChanged = [self, this, key](const QString &text) {
        if (self) actions_.changeRow(key, [&](InvoiceScanReviewRow &r) {
          r.costText = text;
          typeScanRowCost(r, scanTypedCostMinor(text));
        });
      };
      callbacks.onFiguresChanged = [self, this, key](const QString &bonus, const QString &vat, const QString &discount, const QString &mrp, bool typed) {
        if (self) actions_.changeRow(key, [&](InvoiceScanReviewRow &r) {
          r.bonusText = bonus;
          r.vatText = vat;
          r.discountText = discount;
          r.mrpText = mrp;
          r.bonusTyped = typed;
        });
      };
      callbacks.onRemove = [self, this, key] {
        if (!self || state_.busy) return;
        const int index = state_.rowIndex(key);
        if (index < 0) return;
        state_.rows.removeAt(index);
        // The row is already gone, so sync drops the very card that is calling. It stays alive
        // until the event loop runs again, which lets this callback finish, and removed() then
        // finds rows and cards in agreement.
        sync();
        actions_.removed();
      };
      callbacks.onApplyPack = [self, this, key](qint64 factor) {
        if (self) actions_.changeRow(key, [&](InvoiceScanReviewRow &r) { applyScanRowPack(r, factor); });
      };
      callbacks.onUndoPack = [self, this, key] {
        if (self) actions_.changeRow(key, [](InvoiceScanReviewRow &r) { undoScanRowPack(r); });
      };
      callbacks.onAckPack = [self, this, key](bool value) {
        if (self) actions_.changeRow(key, [&](InvoiceScanReviewRow &r) { r.grid.packConfirmed = value; });
      };
      callbacks.onPickProduct = [self, this, key] {
        if (self && !state_.busy) actions_.pickProduct(key);
      };
      callbacks.onChooseCandidate = [self, this, key](const InvoiceMatchCandidateDto &candidate) {
        if (self) actions_.chooseCandidate(key, candidate);
      };
      callbacks.onAdopt = [self, this, key] {
        if (self) actions_.adopt(key);
      };
      card = new InvoiceScanLineCard(row, flags, std::move(callbacks), column_->parentWidget());
      // Each new card's fields are registered once, when it is made.
      for (const QPointer<QWidget> &field : card->travelFields()) travel_->watch(field);
      cards_.insert(key, card);
    }
    // A dropped card can still occupy a place in the column until it is deleted. With a, b, c and
    // a removed, b moves to 0 and c to 1, which leaves the hidden a behind them. Cards already in
    // place are not touched.
    if (column_->indexOf(card) != i) {
      column_->removeWidget(card);
      column_->insertWidget(i, card);
    }
  }
}

}  // namespace tavro
