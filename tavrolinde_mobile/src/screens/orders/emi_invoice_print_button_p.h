// The widget classes of emi_invoice_print_button.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/orders/emi_invoice_print_button.h"
#include "tavrolinde_mobile/src/hardware/pdf/emi_invoice.h"
#include "tavrolinde_mobile/src/net/order_types.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QByteArray>
#include <QPushButton>
#include <QString>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

namespace tavro {

class ButtonSpinner;

// OrderDetailScreen carries one instance from one rebuild to the next, so a running print and its
// spinner survive a reload of the order.
class EmiInvoicePrintButton final : public QPushButton {
  Q_OBJECT

 public:
  EmiInvoicePrintButton(ProviderContainer &container, OrderDetail order, QWidget *parent = nullptr);

  // Takes effect at the next press: a print already running works on the invoice data it took from
  // the earlier order.
  void setOrder(OrderDetail order) { order_ = std::move(order); }
  bool isBusy() const { return busy_; }

 private:
  QCoro::Task<void> print();
  void setBusy(bool busy);

  ProviderContainer &container_;
  OrderDetail order_;
  // Set from the start of a print until its outcome is shown; print() returns at once while it is
  // true.
  bool busy_ = false;
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
