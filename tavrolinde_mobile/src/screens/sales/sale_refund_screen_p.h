// Records a refund of one past sale, whole or by line, with a refund method, a reason and the signed-in
// user's own manager PIN. Nothing goes to the server from here: the refund is queued in the outbox by the
// sale-actions state, so success reads "queued".
//
// What can be refunded is what the sale took in money (its payments, as its detail tells them; points
// redeemed on it go back to the customer with the refund, never out of the drawer), less what the server has
// refunded (the largest of the list's figure, the loaded sale's and this device's sent refunds) less this
// device's refunds of the sale still on their way. A sale refunded in part offers only a refund by line, up
// to that rest; nothing left shows the already-refunded view. A full refund waits for the sale's detail. A
// voided sale, or one whose void is on its way, takes no refund.
#pragma once

#include "tavrolinde_mobile/src/screens/sales/sale_action_widgets_p.h"
#include "tavrolinde_mobile/src/state/sale_actions.h"
#include "tavrolinde_mobile/src/state/sales_history.h"

#include <QPointer>
#include <qcoro/qcorotask.h>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class RefundApproverField;
class Router;

class SaleRefundScreen final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(Mode mode READ mode)

 public:
  enum class Mode { full, partial };
  Q_ENUM(Mode)

  SaleRefundScreen(ProviderContainer &container, Router *router, QString saleNo, std::optional<Sale> sale,
                   QWidget *parent = nullptr);

  Mode mode() const { return mode_; }
  // What the sale took in money less the server's refunds and this device's unsent ones (the total stands in
  // for the money until the detail is in); 0 without a sale.
  qint64 remainingMinor() const;
  RefundMethod effectiveMethod() const;

 private:
  void showSale(const Sale &sale);
  void retranslate();
  void detailChanged();
  // The sale's payments, never above its total; none until the detail is in.
  std::optional<qint64> refundableMinor() const;
  qint64 refundedMinor() const;
  // Nothing refunded yet, nor on its way: only then is a full refund offered.
  bool untouched() const;
  bool alreadyRefunded() const;
  void buildForm();
  void buildAlreadyRefunded();
  void setMode(Mode mode);
  void rebuildLines();
  void refresh();
  void rebuildMethods();
  bool canRefundToAccount() const;
  bool saleHasOnAccountTender() const;
  qint64 partialSumMinor() const;
  bool hasAnyLine() const;
  std::optional<QString> firstLineError() const;
  std::optional<QString> blockedReason() const;
  bool canConfirm() const;
  void submit();
  // Sends the queued refund at once and says what became of it: done, queued while offline, or refused
  // (the form stays, its PIN cleared, for the refund to be given again put right).
  void restockShown();
  QCoro::Task<void> deliver(QString localId, QString workspaceId);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString saleNo_;
  std::optional<Sale> sale_;
  std::optional<SaleDetail> detail_;
  bool detailLoading_ = true;
  SaleActionsController::Queued queued_;
  std::optional<SaleActionError> queuedError_;
  Mode mode_ = Mode::full;
  std::optional<RefundMethod> picked_;
  QList<QPair<QString, std::optional<LineRefundEntry>>> entries_;
  bool submitting_ = false;
  bool formBuilt_ = false;

  QLineEdit *reason_ = nullptr;
  QLineEdit *pin_ = nullptr;
  // Only for a user who may not give refunds: the manager standing by who approves.
  RefundApproverField *approver_ = nullptr;
  QVBoxLayout *body_ = nullptr;
  QWidget *form_ = nullptr;
  QPushButton *fullSegment_ = nullptr;
  QPushButton *partialSegment_ = nullptr;
  QLabel *remainderNote_ = nullptr;
  QLabel *pointsNote_ = nullptr;
  QWidget *lines_ = nullptr;
  QList<LineRefundRow *> rows_;
  QLabel *lineError_ = nullptr;
  QWidget *totalRow_ = nullptr;
  QLabel *totalCaption_ = nullptr;
  QLabel *totalValue_ = nullptr;
  QWidget *methods_ = nullptr;
  QLabel *blocked_ = nullptr;
  QPushButton *confirm_ = nullptr;
};

}  // namespace tavro
