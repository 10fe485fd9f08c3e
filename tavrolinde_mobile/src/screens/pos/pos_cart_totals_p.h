// The money rows under the cart list: subtotal, line discounts, the discount in force with its button and
// clear button, promotions, VAT and the total. Every amount is the cart's own; the block computes nothing.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class PosCartTotals final : public QWidget {
 public:
  explicit PosCartTotals(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void rebuild();

  ProviderContainer &container_;
  QVBoxLayout *column_;
};

}  // namespace tavro
