// A sheet's way through the screen: staged in the tray (photographed here or sent from a phone), uploaded
// and read on the server, or an existing scan read again; then, after the review, confirmed into its draft
// goods receipt, and either the next sheet offered or the receipt opened. After every wait the flow checks
// that the screen is still there; a late answer touches nothing.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_state_p.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

class InvoiceScanReviewPanel;
class InvoiceScanTypingKeeper;

class InvoiceScanSheetFlow {
 public:
  // What the flow asks of the rest of the screen.
  struct Actions {
    std::function<void()> refresh;
    std::function<void()> rebuildStep;
    std::function<void(InvoiceScanPhase)> setPhase;
  };

  InvoiceScanSheetFlow(InvoiceScanReviewContext context, InvoiceScanReviewPanel &panel, InvoiceScanTypingKeeper &typing, Actions actions);

  void stageSheets(const QList<StagedInvoiceSheet> &sheets);
  QCoro::Task<bool> onHandoffPhoto(ReceiptHandoffCapture capture);
  QCoro::Task<void> capture();
  QCoro::Task<void> scanHeadSheet();
  QCoro::Task<void> loadExisting();
  QCoro::Task<void> confirm();
  void openReceipt();

 private:
  QCoro::Task<bool> uploadAndExtract(QByteArray bytes, QString contentType, QString fileName);
  void applyDetail(const InvoiceScanDetailDto &detail);
  void manualAfterError(const QString &message);

  InvoiceScanReviewContext context_;
  InvoiceScanReviewState &state_;
  InvoiceScanReviewPanel &panel_;
  InvoiceScanTypingKeeper &typing_;
  Actions actions_;
};

}  // namespace tavro
