// Taking back a recorded supplier payment. Nothing is deleted: the server records a matching negative
// payment against it under a manager's PIN and a reason, and a linked invoice goes back to owing that
// amount. One sheet sends one idempotency key with every attempt, so a retry after a lost answer records
// the reversal once.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_mobile/src/state/supplier_payments.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

// The words for a refused reversal: the three codes the server gives, else the error's usual text.
QString supplierReversalErrorText(const PurchasingError &error, bool bengali);
// A reversal itself (marked as one, or a negative amount) or a payment already reversed: none when the
// payment may be reversed, else why not.
std::optional<QString> supplierReversalBlockedText(const SupplierPaymentVoucherDto &payment, bool bengali);

// The sheet's content; `onDone` gets the snack bar text after a reversal.
class SupplierPaymentReversalPanel final : public QWidget {
  Q_OBJECT

 public:
  SupplierPaymentReversalPanel(ProviderContainer &container, bool bengali, QString paymentId, std::function<void(QString)> onDone,
                               QWidget *parent = nullptr);

  const QString &idempotencyKey() const { return idempotencyKey_; }
  QCoro::Task<void> load();
  QCoro::Task<void> reverse();

 private:
  void refresh();

  ProviderContainer &container_;
  bool bengali_;
  QString paymentId_;
  std::function<void(QString)> onDone_;
  std::optional<SupplierPaymentVoucherDto> payment_;
  std::optional<PurchasingError> loadError_;
  std::optional<PurchasingError> submitError_;
  bool loading_ = true;
  bool submitting_ = false;
  QString idempotencyKey_;
  QVBoxLayout *body_ = nullptr;
  QWidget *content_ = nullptr;
};

// Shows the sheet; true when it closed after a reversal, false when dismissed.
QCoro::Task<bool> showSupplierPaymentReversalSheet(QWidget *context, ProviderContainer &container, bool bengali, QString paymentId);

}  // namespace tavro
