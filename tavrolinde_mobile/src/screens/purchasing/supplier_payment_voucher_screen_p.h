// The receipt of one supplier payment ("/home/purchasing/payments/:id"): who was paid, when, how and
// against which invoice, without the account ledger; sent to the supplier from here unless the payment was
// reversed or is itself a reversal.
#pragma once

#include "tavrolinde_mobile/src/state/supplier_payments.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QStackedWidget;

namespace tavro {

class ProviderContainer;
class Router;

class SupplierPaymentVoucherScreen final : public QWidget {
  Q_OBJECT

 public:
  SupplierPaymentVoucherScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

 private:
  void scheduleRebuild();
  void rebuild();
  QWidget *buildBody(const SupplierPaymentVoucherDto &voucher, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool bengali_;
  bool rebuildPending_ = false;
  QStackedWidget *stack_ = nullptr;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
