// The pay bar of the sell screen, for this folder's files and the tests; the sell layout places it through
// its slot.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_checkout.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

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

  ProviderContainer &container_;
  QPushButton *button_;
  bool enabled_ = false;
  bool checkingOut_ = false;
  bool sawFirstRequest_ = false;
};

}  // namespace tavro
