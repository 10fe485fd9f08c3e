// The edit chips of a cart line, for this folder's files and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/cart_line_edits.h"

#include <QWidget>

namespace tavro {

class ProviderContainer;

class CartLineEditChips final : public QWidget {
 public:
  CartLineEditChips(ProviderContainer &container, qsizetype index, const CartLine &line, QWidget *parent = nullptr);
  // False when no chip applies (the row then leaves the space out).
  bool hasChips() const { return hasChips_; }

 private:
  bool hasChips_ = false;
};

}  // namespace tavro
