// The held-carts chip of the cart pane, for this folder's files and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_held_carts.h"

#include <QWidget>

class QToolButton;

namespace tavro {

class ProviderContainer;

class PosHeldCartsBar final : public QWidget {
 public:
  PosHeldCartsBar(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void refresh();

  ProviderContainer &container_;
  QToolButton *chip_ = nullptr;
};

}  // namespace tavro
