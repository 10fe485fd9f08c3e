// The widget class of invoice_scan_review_screen.h: only its feature's own files and the tests include this header.
//
// The screen composes its parts around the values they share (invoice_scan_review_state_p.h): the sheet's
// way from the tray to its confirmed receipt, the review of its lines, the steps around the review, the help
// with matching its lines and the typing kept on the device. A part changes the shared values and asks the
// screen to redraw at its step.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_assist_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_panel_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_state_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_steps_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_sheet_flow_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_typing_keeper_p.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class InvoiceScanLineCard;
class ProviderContainer;
class Router;

class InvoiceScanReviewScreen final : public QWidget {
 public:
  InvoiceScanReviewScreen(ProviderContainer &container, Router *router, std::optional<QString> scanId, QWidget *parent = nullptr);
  ~InvoiceScanReviewScreen() override;

  InvoiceScanPhase phase() const { return state_.phase; }
  const InvoiceSheetQueue &queue() const { return state_.queue; }
  const QList<InvoiceScanReviewRow> &rows() const { return state_.rows; }
  const std::optional<QString> &error() const { return state_.error; }
  const std::optional<QString> &scanId() const { return state_.scanId; }
  const std::optional<QString> &branchId() const { return state_.branchId; }
  bool busy() const { return state_.busy; }
  bool canConfirm() const { return gate() == InvoiceScanGate::open; }
  InvoiceScanGate gate() const { return panel_->gate(); }
  InvoiceScanTotals totals() const { return panel_->totals(); }
  ReceiptPhoneHandoffPanel *handoffPanel() const { return steps_->handoff(); }
  InvoiceScanLineCard *card(const QString &rowKey) const { return panel_->card(rowKey); }

  void setSupplier(const QString &id, const QString &name);
  void stageSheets(const QList<StagedInvoiceSheet> &sheets) { flow_->stageSheets(sheets); }
  QCoro::Task<bool> onHandoffPhoto(ReceiptHandoffCapture capture) { return flow_->onHandoffPhoto(std::move(capture)); }
  QCoro::Task<void> capture() { return flow_->capture(); }
  QCoro::Task<void> scanHeadSheet() { return flow_->scanHeadSheet(); }
  QCoro::Task<void> confirm() { return flow_->confirm(); }

  // Matching a line to a product, the walk over the unmatched lines and adopting a line as a new product.
  // One adoption or walk at a time: a second start does nothing.
  const std::optional<ResolveQueueState> &walk() const { return assist_->walk(); }
  bool assisting() const { return state_.assisting; }
  void chooseCandidate(const QString &rowKey, const InvoiceMatchCandidateDto &candidate) { assist_->chooseCandidate(rowKey, candidate); }
  QCoro::Task<void> pickProduct(QString rowKey) { return assist_->pickProduct(std::move(rowKey)); }
  void bindProduct(const QString &rowKey, const OrderProductHit &hit) { assist_->bindProduct(rowKey, hit); }
  QCoro::Task<void> startWalk() { return assist_->startWalk(); }
  QCoro::Task<void> adoptForRow(QString rowKey) { return assist_->adoptForRow(std::move(rowKey)); }

  // The typing kept on the device.
  bool draftRestored() const { return state_.draftRestored; }
  bool draftSaveFailed() const { return state_.draftSaveFailed; }

 private:
  QCoro::Task<void> pickSupplier();
  void resetForNextSheet();
  void setPhase(InvoiceScanPhase phase);
  // A language switched while the screen is open: every step and the review are made again in it, from what
  // the screen holds (the lines, the typed bill fields, the tray), at the place they were scrolled to.
  void followLanguage();
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  InvoiceScanReviewState state_;
  std::unique_ptr<InvoiceScanReviewPanel> panel_;
  std::unique_ptr<InvoiceScanTypingKeeper> typing_;
  std::unique_ptr<InvoiceScanReviewSteps> steps_;
  std::unique_ptr<InvoiceScanSheetFlow> flow_;
  std::unique_ptr<InvoiceScanReviewAssist> assist_;

  BusinessPageHeader *header_ = nullptr;
  QToolButton *back_ = nullptr;
  QVBoxLayout *bodyLayout_ = nullptr;
};

}  // namespace tavro
