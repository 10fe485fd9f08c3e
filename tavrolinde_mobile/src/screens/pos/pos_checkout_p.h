// The pay bar of the sell screen, for this folder's files and the tests; the sell layout places it through
// its slot.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_checkout.h"
#include "tavrolinde_mobile/src/state/sale_checkout.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPushButton;

namespace tavro {

class ProviderContainer;

class PosPayBar final : public QWidget {
 public:
  explicit PosPayBar(ProviderContainer &container, QWidget *parent = nullptr);
  // Whether a checkout runs now.
  bool isCheckingOut() const { return checkingOut_; }

 private:
  void refresh();
  void requestCheckout();
  QCoro::Task<void> completeSale();
  // The steps of a checkout that open dialogs (pos_checkout.cpp).
  QCoro::Task<bool> passShiftGate(QString branchId, std::optional<QString> *shiftId);
  QCoro::Task<bool> passPrescriptionGate(bool bn);
  QCoro::Task<bool> passControlledDrugGate();
  QCoro::Task<bool> passOverrides(Cart cart, ComplianceReport report);
  QCoro::Task<bool> stopForHardBlocks();
  QCoro::Task<bool> passMrpRecheck();
  QCoro::Task<void> tellNotStored(SaleStoreError error, bool bn);
  QCoro::Task<void> offerReceipt(std::shared_ptr<const StoredSale> sale, LastCompletedSale snapshot);

  ProviderContainer &container_;
  QPushButton *button_;
  bool enabled_ = false;
  bool checkingOut_ = false;
  bool sawFirstRequest_ = false;
};

}  // namespace tavro
