/*
 * Matches invoice lines to products, singly or as a walk over the unmatched ones. Each way of
 * matching ends in bindRow, which edits the row through the panel and then redraws. startWalk and
 * adoptForRow hold the shared assisting flag through AssistRun while adoptRow looks for an
 * existing product, asks, opens the create sheet and binds. In a walk, binding or skipping moves
 * walk_ on, and runWalk reads walk_ afterwards to decide whether to continue. The screen is tested
 * again after the waits, because it can be destroyed during them.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_assist.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_adopt.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_field_travel.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_assist_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_panel_p.h"
#include "tavrolinde_mobile/src/widgets/product_pick_sheet.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace tavro {

namespace {

constexpr int kBoundRowScrollMs = 250;

// Ends the one adoption or walk in flight, however the flow leaves.
class AssistRun {
 public:
  AssistRun(QWidget *screen, bool &flag, std::function<void()> redraw)
      : screen_(screen), flag_(flag), redraw_(std::move(redraw)) {
    flag_ = true;
    redraw_();
  }
  ~AssistRun() {
    // With the screen gone, the flag and the redraw are left alone: both are reached through
    // references that are relied on only while the screen lives.
    if (!screen_) return;
    flag_ = false;
    redraw_();
  }
  AssistRun(const AssistRun &) = delete;
  AssistRun &operator=(const AssistRun &) = delete;

 private:
  QPointer<QWidget> screen_;
  bool &flag_;
  std::function<void()> redraw_;
};

}  // namespace

QWidget *focusFirstEmptyField(const InvoiceScanReviewRow &row, const InvoiceScanLineCard &card) {
  // Batch and expiry are judged by the row, quantity and cost by the text in the card's own
  // fields. With batch filled, expiry hidden and quantity empty, the quantity field is returned.
  const std::pair<QWidget *, bool> fields[] = {
      {card.batch(), !trimText(row.grid.batchText).isEmpty()},
      {card.expiry(), row.grid.expiry.has_value()},
      {card.qty(), !trimText(card.qty()->text()).isEmpty()},
      {card.cost(), !trimText(card.cost()->text()).isEmpty()},
  };
  QWidget *first = nullptr;
  for (const auto &[field, filled] : fields) {
    if (!field || field->isHidden() || !field->isEnabled()) continue;
    if (!first) first = field;
    if (!filled) return field;
  }
  return first;
}

InvoiceScanReviewAssist::InvoiceScanReviewAssist(InvoiceScanReviewContext context, InvoiceScanReviewPanel &panel)
    : context_(context), state_(context.state), panel_(panel) {}

// --- Matching --------------------------------------------------------------------------------------------

void InvoiceScanReviewAssist::bindRow(const QString &rowKey, const BindSource &source,
                                      const std::function<void(InvoiceScanReviewRow &)> &between,
                                      const std::function<void(InvoiceScanReviewRow &)> &beforeReconcile) {
  // The order matters. The old conversion is undone while the row still carries the pack it was
  // made for, then product and pack facts are replaced, and reconciling comes last so that it
  // compares the printed pack with the new product. A confirmation or typed bonus belonged to the
  // old match and is dropped. If the row has been removed, changeRow does nothing.
  panel_.changeRow(rowKey, [&](InvoiceScanReviewRow &row) {
    undoScanRowPack(row);
    row.grid.productId = source.productId;
    row.grid.productName = source.productName;
    if (between) between(row);
    row.grid.packFacts = source.pack;
    row.grid.packConfirmed = false;
    row.bonusText.clear();
    row.bonusTyped = false;
    // Runs after the undo and before the new conversion, so a cost filled in here is already on
    // the row when the pack is reconciled.
    if (beforeReconcile) beforeReconcile(row);
    // Converted again only where the printed pack and the new product agree.
    reconcileScanRowPack(row);
  });
  panel_.refresh();
}

void InvoiceScanReviewAssist::chooseCandidate(const QString &rowKey, const InvoiceMatchCandidateDto &candidate) {
  if (state_.busy) return;
  const double confidence = candidate.confidence;
  bindRow(rowKey, {candidate.productId, candidate.name, scanPackProductOf(candidate)},
          [confidence](InvoiceScanReviewRow &row) {
            row.matchConfidence = confidence;
            row.grid.confidence = confidence;
          },
          {});
}

// Used once adoption has settled on a product. No candidate was chosen, so the match percentage is
// cleared, and unlike pickProduct it leaves the cost as it is.
void InvoiceScanReviewAssist::bindProduct(const QString &rowKey, const OrderProductHit &hit) {
  bindRow(rowKey, {hit.id, hit.name, ScanPackProduct{hit.packSize, hit.baseUom, hit.dosageForm, hit.uomHierarchyJson}},
          [](InvoiceScanReviewRow &row) { row.matchConfidence.reset(); }, {});
}

QCoro::Task<void> InvoiceScanReviewAssist::pickProduct(QString rowKey) {
  const QPointer<QWidget> self(context_.screen);
  const int index = state_.rowIndex(rowKey);
  if (index < 0 || state_.busy) co_return;
  // The name is copied before the wait. Rows can change while the sheet is open, so the index is
  // not used again and bindRow finds the row by its key.
  const QString query = state_.rows[index].grid.extractedName;
  const std::optional<OrderProductHit> hit = co_await showProductPickSheet(context_.screen, context_.container, query);
  if (!self || !hit) co_return;
  // A product picked by hand leaves the match percentage as an earlier candidate set it.
  const std::optional<qint64> price = hit->sellingPriceMinor;
  bindRow(rowKey, {hit->id, hit->name, ScanPackProduct{hit->packSize, hit->baseUom, hit->dosageForm, hit->uomHierarchyJson}}, {},
          [price](InvoiceScanReviewRow &row) {
            // A cost already on the line wins; only a zero rate takes the product's price, and
            // only a positive one. A rate of 0 with a price of 1250 becomes 1250, while a rate of
            // 900 stays. Figure and text are set together so that they agree.
            if (row.grid.rateMinor == 0 && price && *price > 0) {
              row.grid.rateMinor = *price;
              row.costText = scanCostText(*price);
            }
          });
}

// --- The walk --------------------------------------------------------------------------------------------

QCoro::Task<void> InvoiceScanReviewAssist::startWalk() {
  const QPointer<QWidget> self(context_.screen);
  if (state_.assisting || state_.busy) co_return;
  const std::optional<ResolveQueueState> start = startResolveQueue(resolvableRowsOf(state_.rows));
  if (!start) co_return;
  // Set before the run is made, because AssistRun redraws at once and walk() should already give
  // the first position.
  walk_ = start;
  AssistRun run(context_.screen, state_.assisting, [this] { panel_.refresh(); });
  co_await runWalk();
  if (!self) co_return;
  walk_.reset();
}

QCoro::Task<void> InvoiceScanReviewAssist::runWalk() {
  const QPointer<QWidget> self(context_.screen);
  while (self && walk_) {
    if (walk_->position < 0 || walk_->position >= walk_->keys.size()) break;
    // A copy, because walk_ is replaced whenever the walk advances and the old key is needed for
    // the comparison below.
    const QString key = walk_->keys[walk_->position];
    // A row removed since the start is passed over without opening anything.
    if (state_.rowIndex(key) < 0) {
      if (!advanceWalk()) break;
      continue;
    }
    // On return walk_ tells what happened. It is empty when the walk was ended or had no further
    // row, and it holds another key when this row was bound or skipped. From keys a, b at position
    // 0, binding a leaves position 1, and the loop goes on with b.
    co_await adoptRow(key, true);
    if (!self) co_return;
    if (!walk_) break;
    // Neither bound nor skipped (a created product not found again): the walk stops at this row.
    if (walk_->keys.value(walk_->position) == key) break;
  }
  if (self) stopWalk();
}

// Reads the matched flags from the rows as they are now, so a binding must be finished before this
// is called. At the end of the queue walk_ becomes empty and the result is false.
bool InvoiceScanReviewAssist::advanceWalk() {
  if (!walk_) return false;
  walk_ = advanceResolveQueue(*walk_, resolvableRowsOf(state_.rows));
  panel_.refresh();
  return walk_.has_value();
}

void InvoiceScanReviewAssist::stopWalk() {
  walk_.reset();
  panel_.refresh();
}

void InvoiceScanReviewAssist::skipFromSheet() {
  // Tells adoptRow that the sheet was left by skipping. By then walk_ has already moved, so
  // leaving without a product must not stop it.
  adoptSkipped_ = true;
  advanceWalk();
}

// --- Adoption --------------------------------------------------------------------------------------------

QCoro::Task<void> InvoiceScanReviewAssist::adoptForRow(QString rowKey) {
  const QPointer<QWidget> self(context_.screen);
  if (state_.assisting || state_.busy) co_return;
  AssistRun run(context_.screen, state_.assisting, [this] { panel_.refresh(); });
  co_await adoptRow(rowKey, false);
}

QCoro::Task<void> InvoiceScanReviewAssist::adoptRow(QString rowKey, bool fromQueue) {
  const QPointer<QWidget> self(context_.screen);
  const int index = state_.rowIndex(rowKey);
  if (index < 0) co_return;
  const QString name = trimText(state_.rows[index].grid.extractedName);
  // After every wait: the screen still there, and in a walk the walk still running.
  const auto gone = [&] { return !self || (fromQueue && !walk_); };

  const InvoiceScanExistingProduct existing = co_await invoiceScanFindExistingProduct(context_.container, name);
  if (gone()) co_return;
  // A failed lookup warns but does not end the adoption; without a hit the create sheet opens
  // next.
  if (existing.failed) {
    state_.tellError(QStringLiteral("Could not check your existing products — retry, or create and the server will catch a duplicate."),
              QStringLiteral("আপনার আগের পণ্যগুলো মিলিয়ে দেখা যায়নি — আবার চেষ্টা করুন, অথবা তৈরি করুন; একই পণ্য হলে সার্ভার ধরবে।"));
    panel_.refresh();
  }
  if (existing.hit) {
    const std::optional<bool> useExisting = co_await showInvoiceScanAdoptDuplicateDialog(context_.screen, state_.bengali, existing.hit->name);
    if (gone()) co_return;
    // The dialog has three outcomes: no answer ends the adoption and the whole walk, true binds
    // the existing product, and false goes on to create a new one.
    if (!useExisting) {
      if (fromQueue) stopWalk();
      co_return;
    }
    if (*useExisting) {
      bindProduct(rowKey, *existing.hit);
      afterRowBound(rowKey, fromQueue);
      co_return;
    }
  }

  std::function<void()> onSkip;
  std::optional<QString> progress;
  if (fromQueue) {
    onSkip = [self, this] {
      if (self) skipFromSheet();
    };
    progress = resolveProgressLabel(walk_, state_.bengali);
  }
  const std::optional<QString> productId = co_await showInvoiceScanAdoptSheet(context_.screen, context_.container, context_.router, state_.bengali, name, onSkip, progress);
  // Only the screen is tested here, not the walk. Skipping the last row leaves walk_ empty, and
  // returning for that reason would keep adoptSkipped_ set for the next adoption.
  if (!self) co_return;
  if (productId && !productId->isEmpty()) {
    if (gone()) co_return;
    // The sheet returns only an id, while binding also needs the name and the pack facts, so the
    // product is fetched.
    const std::optional<OrderProductHit> hit = co_await invoiceScanProductById(context_.container, *productId);
    if (gone()) co_return;
    if (!hit) {
      state_.tellError(QStringLiteral("The product was created but could not be attached to this line — pick it by hand."),
                QStringLiteral("পণ্যটি তৈরি হয়েছে কিন্তু এই লাইনে জোড়া যায়নি — হাতে বেছে নিন।"));
      panel_.refresh();
      co_return;
    }
    bindProduct(rowKey, *hit);
    afterRowBound(rowKey, fromQueue);
    co_return;
  }
  // Left without a product: a walk ends, unless its skip action moved it on.
  if (fromQueue && !adoptSkipped_) stopWalk();
  adoptSkipped_ = false;
}

void InvoiceScanReviewAssist::afterRowBound(const QString &rowKey, bool fromQueue) {
  // In a walk the next row's adoption follows at once, so the bound card is neither scrolled to
  // nor focused.
  if (fromQueue) {
    advanceWalk();
    return;
  }
  ensureRowVisibleAndFocused(rowKey);
}

void InvoiceScanReviewAssist::ensureRowVisibleAndFocused(const QString &rowKey) {
  const QPointer<QWidget> self(context_.screen);
  // After the card has been drawn with its product.
  QTimer::singleShot(0, context_.screen, [self, this, rowKey] {
    if (!self) return;
    // Row and card are looked up when the timer fires, since the line may have been removed in
    // between.
    const int index = state_.rowIndex(rowKey);
    InvoiceScanLineCard *card = panel_.card(rowKey);
    if (index < 0 || !card) return;
    unawaitedEnsureVisible(card, kBoundRowScrollMs);
    if (QWidget *field = focusFirstEmptyField(state_.rows[index], *card)) field->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace tavro
