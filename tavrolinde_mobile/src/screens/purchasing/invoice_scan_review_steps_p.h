// The steps of the screen around the review: the upload (supplier, tray, phone hand-off), the reading, the
// carton pass (with the review's confirm bar under it) and the offer of the next sheet. The step shown is
// made again at every change of it; the review itself is built once by its panel and only shown or hidden.
// The phone hand-off lives as long as the screen: unseen in its holder while no upload step shows it.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_state_p.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_carton_pass.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"

#include <QString>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace tavro {

class InvoiceScanReviewPanel;
class InvoiceScanSupplierField;

class InvoiceScanReviewSteps {
 public:
  // What the steps ask of the rest of the screen.
  struct Actions {
    std::function<void()> refresh;
    std::function<void(InvoiceScanPhase)> setPhase;
    std::function<void()> pickSupplier;
    std::function<void()> scanHead;
    std::function<void()> capture;
    std::function<void()> scanNext;
    std::function<void()> openReceipt;
  };

  InvoiceScanReviewSteps(InvoiceScanReviewContext context, InvoiceScanReviewPanel &panel, Actions actions);

  // The hand-off panel in its holder, made once with the screen.
  void makeHandoff(ReceiptPhoneHandoffPanel::Config config);
  // The steps stand in `body`, beside the review.
  void setBody(QVBoxLayout *body) { body_ = body; }

  ReceiptPhoneHandoffPanel *handoff() const { return handoff_; }
  QWidget *step() const { return step_; }

  // The step of the current phase made again (the review shown and redrawn in its phase).
  void rebuild();

 private:
  InvoiceScanBatchLabel batchLabel() const;

  InvoiceScanReviewContext context_;
  InvoiceScanReviewState &state_;
  InvoiceScanReviewPanel &panel_;
  Actions actions_;
  QVBoxLayout *body_ = nullptr;
  QWidget *step_ = nullptr;
  InvoiceScanPhase stepPhase_ = InvoiceScanPhase::upload;
  QWidget *holder_ = nullptr;
  ReceiptPhoneHandoffPanel *handoff_ = nullptr;
  InvoiceScanSupplierField *uploadSupplier_ = nullptr;
};

}  // namespace tavro
