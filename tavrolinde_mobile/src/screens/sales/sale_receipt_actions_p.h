// The widgets behind sale_receipt_actions.h (SaleReprintButton, SaleShareActions), for this folder's files and
// the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/sales/sale_receipt_actions.h"
#include "tavrolinde_mobile/src/state/sales_history.h"

#include <QPushButton>

#include <optional>

namespace tavro {

class ProviderContainer;

// "Reprint receipt" ("sale-reprint-button"); busy, and deaf to presses, until the print dialog has closed.
class SaleReprintButton final : public QPushButton {
  Q_OBJECT

 public:
  SaleReprintButton(ProviderContainer &container, SaleDetail detail, QWidget *parent = nullptr);
  bool isBusy() const { return busy_; }

 private:
  QCoro::Task<void> reprint();

  ProviderContainer &container_;
  SaleDetail detail_;
  bool busy_ = false;
};

// The WhatsApp receipt over the e-mail receipt, full width. The WhatsApp receipt is headed with the
// current letterhead's business name (the brand name when it is blank), asks for the customer's number
// every time, and carries the sale's shareable link when the server gives one in time.
class SaleShareActions final : public QWidget {
 public:
  SaleShareActions(ProviderContainer &container, const SaleDetail &detail, QWidget *parent = nullptr);
};

}  // namespace tavro
