/*
 * Builds the step widget for the current phase out of the shared state, and carries two long-lived
 * widgets, the phone hand-off panel and the confirm bar, from one step to the next. Each rebuild
 * takes them home first, drops the old step, makes a new one and puts its scroll place back. User
 * actions in a step either change the state and ask for a refresh or go to the screen through the
 * actions. makeHandoff and setBody have to run before the first rebuild, which uses the panel, its
 * holder and the body layout without a null check.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_steps_p.h"

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_meta_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_panel_p.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_carton_pass.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

namespace tavro {

InvoiceScanReviewSteps::InvoiceScanReviewSteps(InvoiceScanReviewContext context, InvoiceScanReviewPanel &panel, Actions actions)
    : context_(context), state_(context.state), panel_(panel), actions_(std::move(actions)) {}

void InvoiceScanReviewSteps::makeHandoff(ReceiptPhoneHandoffPanel::Config config) {
  // Keeps the phone hand-off alive, unseen, while a sheet is read or reviewed.
  holder_ = new QWidget(context_.screen);
  holder_->setObjectName(QStringLiteral("invoice-scan-handoff-holder"));
  holder_->hide();
  // The layout installs itself on the holder; here and in rebuild it is reached through
  // holder_->layout().
  new QVBoxLayout(holder_);
  // The panel keeps its own key: its frame is drawn by it.
  handoff_ = new ReceiptPhoneHandoffPanel(context_.container, std::move(config), holder_);
  holder_->layout()->addWidget(handoff_);
}

// Read afresh each time the carton step is made, so the label follows the business type held at
// that moment; types without a case of their own get the lot wording.
InvoiceScanBatchLabel InvoiceScanReviewSteps::batchLabel() const {
  switch (context_.container.read(businessTypeProvider)) {
    case BusinessVertical::gadget:
      return {QStringLiteral("Serial / lot no."), QStringLiteral("সিরিয়াল / লট নম্বর")};
    case BusinessVertical::virarozi:
      return {QStringLiteral("Batch no."), QStringLiteral("ব্যাচ নম্বর")};
    default:
      return {QStringLiteral("Lot no."), QStringLiteral("লট নম্বর")};
  }
}

void InvoiceScanReviewSteps::rebuild() {
  const bool bn = state_.bengali;
  const QPointer<QWidget> self(context_.screen);
  // The panel and the shared review leave the old step before it goes.
  if (handoff_->parentWidget() != holder_) {
    // A widget still parented to the old step would be destroyed along with it, and handoff_ would
    // be left dangling.
    handoff_->setParent(holder_);
    holder_->layout()->addWidget(handoff_);
  }
  // The carton step borrows the bar; it goes back under the review's view for the same reason.
  if (panel_.bar()->parentWidget() != panel_.view()) {
    panel_.bar()->setParent(panel_.view());
    panel_.view()->layout()->addWidget(panel_.bar());
  }
  // The same step made again stays where it was scrolled to, down and across the tray's strip.
  const bool sameStep = step_ && stepPhase_ == state_.phase;
  // Compared before stepPhase_ is overwritten below; a change of phase starts at the top.
  const int down = sameStep ? scrollPlaceOf(scrollAreaOf(step_)) : 0;
  QScrollArea *oldStrip = sameStep ? step_->findChild<QScrollArea *>(QStringLiteral("invoice-scan-tray-strip")) : nullptr;
  const int across = oldStrip ? oldStrip->horizontalScrollBar()->value() : 0;
  // The old step may be the very widget whose click led here, as when a sheet is discarded, so it
  // is deleted later from the event loop. Until then it is hidden and out of the layout, so that
  // two steps never show together.
  if (step_) {
    step_->hide();
    body_->removeWidget(step_);
    step_->deleteLater();
    step_ = nullptr;
  }
  stepPhase_ = state_.phase;
  panel_.view()->setVisible(state_.phase == InvoiceScanPhase::review);
  // The review has no step widget: step_ stays null and the panel redraws itself. The show() is
  // needed because Qt hides a widget when its parent changes, as happens to the bar after a carton
  // pass.
  if (state_.phase == InvoiceScanPhase::review) {
    panel_.bar()->show();
    panel_.refresh();
    return;
  }
  switch (state_.phase) {
    case InvoiceScanPhase::upload: {
      InvoiceScanUploadInputs inputs;
      inputs.bengali = bn;
      inputs.sheets = state_.queue.sheets();
      inputs.note = state_.queue.note();
      inputs.busy = state_.busy;
      inputs.error = state_.error;
      // Each callback tests the screen before it touches this object, which the screen owns and
      // which goes with it.
      inputs.onDiscard = [self, this](const QString &key) {
        if (!self) return;
        state_.queue.discard(key);
        actions_.refresh();
      };
      inputs.onReorder = [self, this](const QString &key, int delta) {
        if (!self) return;
        state_.queue.reorder(key, delta);
        actions_.refresh();
      };
      inputs.onScan = [self, this] {
        if (self) actions_.scanHead();
      };
      inputs.onCapture = [self, this] {
        if (self) actions_.capture();
      };
      uploadSupplier_ = new InvoiceScanSupplierField(
          bn, [self, this] { if (self) actions_.pickSupplier(); },
          [self, this] {
            if (!self) return;
            state_.supplierId.reset();
            state_.supplierName.reset();
            actions_.refresh();
          },
          nullptr);
      uploadSupplier_->setSupplier(state_.supplierName, !state_.busy);
      // A full tray passes no hand-off panel to the step, so the panel stays hidden in its holder
      // and no further sheet is offered through it.
      step_ = invoiceScanUploadStep(inputs, uploadSupplier_, state_.queue.isFull() ? nullptr : handoff_, context_.screen);
      break;
    }
    case InvoiceScanPhase::extracting:
      step_ = invoiceScanExtractingStep(bn, context_.screen);
      break;
    case InvoiceScanPhase::cartons: {
      auto *cartons = new QWidget(context_.screen);
      cartons->setObjectName(QStringLiteral("invoice-scan-cartons"));
      auto *column = new QVBoxLayout(cartons);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(0);
      auto *scroll = new QScrollArea(cartons);
      scroll->setWidgetResizable(true);
      scroll->setFrameShape(QFrame::NoFrame);
      auto *inner = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
      auto *innerColumn = new QVBoxLayout(inner);
      innerColumn->setContentsMargins(16, 12, 16, 16);
      InvoiceScanCartonPassInputs passInputs;
      // The pass works on copies of the grid values; its edits come back through onChanged,
      // matched by row key rather than by position.
      for (const InvoiceScanReviewRow &row : state_.rows) passInputs.rows.append(row.grid);
      passInputs.expiryRequired = state_.pharmacy;
      passInputs.expiryShown = state_.hasExpiry;
      passInputs.batchLabel = batchLabel();
      passInputs.lotHint = state_.lotHint;
      passInputs.busy = state_.busy;
      InvoiceScanCartonPass::Callbacks callbacks;
      callbacks.onChanged = [self, this](const InvoiceScanGridRow &changed) {
        if (!self) return;
        panel_.changeRow(changed.rowKey, [&](InvoiceScanReviewRow &row) {
          // Has to come before the new date is stored, or the two would always be equal. An edit
          // of the batch text alone leaves the flag as it was, so a picked day keeps its own time
          // zone.
          if (row.grid.expiry != changed.expiry) row.expiryPicked = false;  // a stock record's date, kept in UTC
          row.grid.batchText = changed.batchText;
          row.grid.expiry = changed.expiry;
          row.grid.expiryUnverified = changed.expiryUnverified;
        });
      };
      callbacks.onExpiry = [self, this](const InvoiceScanGridRow &row) {
        if (self) fireAndForget(panel_.pickExpiry(row.rowKey), QStringLiteral("invoice-scan-carton-expiry"));
      };
      callbacks.onBack = [self, this] {
        if (self) actions_.setPhase(InvoiceScanPhase::review);
      };
      innerColumn->addWidget(new InvoiceScanCartonPass(std::move(passInputs), std::move(callbacks), inner));
      if (state_.error) innerColumn->addWidget(invoiceScanErrorBanner(*state_.error, inner));
      innerColumn->addStretch(1);
      scroll->setWidget(inner);
      column->addWidget(scroll, 1);
      // Moves the review's own bar here instead of making a second one, so both steps confirm
      // through the same widget; the next rebuild takes it back.
      panel_.bar()->setParent(cartons);
      column->addWidget(panel_.bar());
      panel_.bar()->show();
      panel_.refreshTotals();
      step_ = cartons;
      break;
    }
    case InvoiceScanPhase::nextSheet: {
      InvoiceScanNextSheetInputs inputs;
      inputs.bengali = bn;
      inputs.confirmed = state_.queue.confirmedCount();
      inputs.staged = state_.queue.size();
      // Counts the sheet at the head apart from the staged ones: 2 confirmed, one at the head and
      // 3 staged give 6, without a head 5.
      inputs.total = state_.queue.confirmedCount() + (state_.queue.head() ? 1 : 0) + state_.queue.size();
      inputs.busy = state_.busy;
      inputs.onScanNext = [self, this] {
        if (self) actions_.scanNext();
      };
      inputs.onOpenReceipt = [self, this] {
        if (self) actions_.openReceipt();
      };
      step_ = invoiceScanNextSheetStep(inputs, context_.screen);
      break;
    }
    // Handled by the early return above; listed so that the switch names every phase.
    case InvoiceScanPhase::review:
      break;
  }
  body_->addWidget(step_, 1);
  step_->show();
  restoreScrollPlace(scrollAreaOf(step_), down);
  if (auto *strip = step_->findChild<QScrollArea *>(QStringLiteral("invoice-scan-tray-strip")); strip && across > 0) {
    // The scroll bar's range follows the laid-out width of the row. Without this the range may
    // still be 0 and setValue would cut the old place down to it.
    if (QWidget *row = strip->widget(); row && row->layout()) row->layout()->activate();
    strip->horizontalScrollBar()->setValue(across);
  }
}

}  // namespace tavro
