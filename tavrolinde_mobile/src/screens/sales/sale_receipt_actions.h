// Giving the customer a past sale's receipt again: printing it through the till's print dialog with the
// letterhead of the branch where the sale was made, or sending it by WhatsApp or e-mail with the till's own
// receipt buttons, fed with the past sale.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/sales_history.h"

#include <QPushButton>

#include <optional>

namespace tavro {

class ProviderContainer;

// The letterhead to reprint a sale with: the current one for a sale of this branch, of no branch, or of a
// branch not in the list; for another listed branch its address (when it has one) and licence grade under
// the current business name, tax numbers and header title, without the current branch's footer.
std::optional<BranchContext> resolveOriginatingBranch(const std::optional<BranchContext> &current,
                                                      const std::optional<QString> &saleBranchId,
                                                      const QList<Branch> &branches);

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
