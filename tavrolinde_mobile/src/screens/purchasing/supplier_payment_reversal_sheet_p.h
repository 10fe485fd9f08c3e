// The widget classes of supplier_payment_reversal_sheet.h:
// only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_reversal_sheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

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

}  // namespace tavro
