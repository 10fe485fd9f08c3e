// The widget class of invoice_scan_review_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class InvoiceScanBranchPicker;
class InvoiceScanLineCard;
class InvoiceScanMetaCard;
class InvoiceScanSupplierField;
class ProviderContainer;
class Router;
class ScanFieldEnterTraversal;
class Timer;

class InvoiceScanReviewScreen final : public QWidget {
 public:
  InvoiceScanReviewScreen(ProviderContainer &container, Router *router, std::optional<QString> scanId, QWidget *parent = nullptr);
  ~InvoiceScanReviewScreen() override;

  InvoiceScanPhase phase() const { return phase_; }
  const InvoiceSheetQueue &queue() const { return queue_; }
  const QList<InvoiceScanReviewRow> &rows() const { return rows_; }
  const std::optional<QString> &error() const { return error_; }
  const std::optional<QString> &scanId() const { return scanId_; }
  const std::optional<QString> &branchId() const { return branchId_; }
  bool busy() const { return busy_; }
  bool canConfirm() const { return gate() == InvoiceScanGate::open; }
  InvoiceScanGate gate() const;
  InvoiceScanTotals totals() const;
  ReceiptPhoneHandoffPanel *handoffPanel() const { return handoff_; }
  InvoiceScanLineCard *card(const QString &rowKey) const { return cards_.value(rowKey); }

  void setSupplier(const QString &id, const QString &name);
  void stageSheets(const QList<StagedInvoiceSheet> &sheets);
  QCoro::Task<bool> onHandoffPhoto(ReceiptHandoffCapture capture);
  QCoro::Task<void> capture();
  QCoro::Task<void> scanHeadSheet();
  QCoro::Task<void> confirm();

  // Matching a line to a product, the walk over the unmatched lines and adopting a line as a new product
  // (invoice_scan_review_assist.cpp). One adoption or walk at a time: a second start does nothing.
  const std::optional<ResolveQueueState> &walk() const { return walk_; }
  bool assisting() const { return assisting_; }
  void chooseCandidate(const QString &rowKey, const InvoiceMatchCandidateDto &candidate);
  QCoro::Task<void> pickProduct(QString rowKey);
  void bindProduct(const QString &rowKey, const OrderProductHit &hit);
  QCoro::Task<void> startWalk();
  QCoro::Task<void> adoptForRow(QString rowKey);

  // The typing kept on the device.
  bool draftRestored() const { return draftRestored_; }
  bool draftSaveFailed() const { return draftSaveFailed_; }

 private:
  // The binding steps shared by every way of matching a line.
  struct BindSource {
    QString productId;
    QString productName;
    ScanPackProduct pack;
  };
  void bindRow(const QString &rowKey, const BindSource &source, const std::function<void(InvoiceScanReviewRow &)> &between,
               const std::function<void(InvoiceScanReviewRow &)> &beforeReconcile);
  QCoro::Task<void> adoptRow(QString rowKey, bool fromQueue);
  QCoro::Task<void> runWalk();
  bool advanceWalk();
  void stopWalk();
  void skipFromSheet();
  void afterRowBound(const QString &rowKey, bool fromQueue);
  void ensureRowVisibleAndFocused(const QString &rowKey);
  InvoiceScanDraftStore &draftStore();
  void scheduleDraftSave();
  void cancelDraftSave();
  QCoro::Task<void> restoreDraft(QString scanId);

  QCoro::Task<bool> uploadAndExtract(QByteArray bytes, QString contentType, QString fileName);
  QCoro::Task<void> loadExisting();
  QCoro::Task<void> pickSupplier();
  QCoro::Task<void> pickExpiry(QString rowKey);
  void applyDetail(const InvoiceScanDetailDto &detail);
  void manualAfterError(const QString &message);
  void resetForNextSheet();
  void clearRows();
  InvoiceScanReviewRow newRow();
  int rowIndex(const QString &key) const;
  void changeRow(const QString &key, const std::function<void(InvoiceScanReviewRow &)> &change);
  void syncAmountDefault();
  void openReceipt();
  void setPhase(InvoiceScanPhase phase);
  QList<QPointer<QWidget>> travelRing() const;
  QString batchLabel() const;
  // An error the screen words itself, kept in both languages so that a language switch tells it again.
  void tellError(const QString &en, const QString &bn);
  // A language switched while the screen is open: every step and the review are made again in it, from what
  // the screen holds (the lines, the typed bill fields, the tray), at the place they were scrolled to.
  void followLanguage();
  void remakeReview();

  void buildReview();
  void rebuildStep();
  void syncCards();
  void refreshReview();
  void refreshTotals();
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  bool hasExpiry_;
  bool pharmacy_;
  InvoiceScanPhase phase_ = InvoiceScanPhase::upload;
  InvoiceSheetQueue queue_;
  bool handoffActive_ = false;
  std::optional<QString> receiptId_;
  std::optional<QString> scanId_;
  bool extractFailed_ = false;
  std::optional<QString> error_;
  std::optional<std::pair<QString, QString>> errorWords_;  // English, Bengali
  std::optional<SheetStageDrops> stageDrops_;  // what the tray's note tells
  std::optional<qint64> netPayableMinor_;
  std::optional<qint64> pageNo_;
  std::optional<qint64> pageCount_;
  std::optional<qint64> shortReadLines_;
  bool busy_ = false;
  int rowSeq_ = 0;
  std::optional<QString> supplierId_;
  std::optional<QString> supplierName_;
  std::optional<QString> branchId_;
  AsyncValue<BranchesSnapshot> branches_ = AsyncValue<BranchesSnapshot>::loading();
  QList<InvoiceScanReviewRow> rows_;
  bool amountTyped_ = false;
  std::optional<std::pair<qint64, qint64>> varianceAck_;
  std::optional<InvoiceScanLotHint> lotHint_;
  std::optional<ResolveQueueState> walk_;
  bool adoptSkipped_ = false;
  bool assisting_ = false;
  std::unique_ptr<InvoiceScanDraftStore> draftStore_;
  std::unique_ptr<Timer> draftTimer_;
  bool draftRestored_ = false;
  bool draftSaveFailed_ = false;
  std::optional<QList<InvoiceScanDraftRow>> draftBaseline_;

  BusinessPageHeader *header_ = nullptr;
  QToolButton *back_ = nullptr;
  QVBoxLayout *bodyLayout_ = nullptr;
  QWidget *step_ = nullptr;
  QWidget *holder_ = nullptr;
  ReceiptPhoneHandoffPanel *handoff_ = nullptr;
  InvoiceScanSupplierField *uploadSupplier_ = nullptr;
  // The review, built once and updated in place so typing keeps its place.
  QWidget *review_ = nullptr;
  QWidget *notices_ = nullptr;
  InvoiceScanSupplierField *reviewSupplier_ = nullptr;
  InvoiceScanBranchPicker *branchPicker_ = nullptr;
  QLabel *linesHeader_ = nullptr;
  QPushButton *addLine_ = nullptr;
  QWidget *draftNotes_ = nullptr;
  QLabel *draftRestoredNote_ = nullptr;
  QLabel *draftUnavailableNote_ = nullptr;
  QPushButton *resolveAll_ = nullptr;
  QVBoxLayout *cardsColumn_ = nullptr;
  QWidget *noRows_ = nullptr;
  InvoiceScanMetaCard *meta_ = nullptr;
  QPushButton *gotoCartons_ = nullptr;
  QWidget *reviewError_ = nullptr;
  QVBoxLayout *reviewColumn_ = nullptr;
  QWidget *bar_ = nullptr;
  QLabel *packPending_ = nullptr;
  QLabel *goodsTotal_ = nullptr;
  QPushButton *confirm_ = nullptr;
  QWidget *confirmSpinner_ = nullptr;
  QHash<QString, InvoiceScanLineCard *> cards_;
  ScanFieldEnterTraversal *travel_ = nullptr;
};

}  // namespace tavro
