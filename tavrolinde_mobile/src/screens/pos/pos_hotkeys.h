// The sell screen's function keys, active while the focus is in its body (search, products, cart): F2 the
// cart discount, F3 attach a customer, F4 hold the sale, F5 pay, F8 void the sale. Only the plain key
// counts; a held key repeats.
#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;

class PosHotkeys {
 public:
  // Puts the keys on `body`; they live as long as it does.
  static void wrap(ProviderContainer &container, QWidget *body);
  // What F8 does: asks "Void this sale?" first when the cart has lines, then clears the sale.
  static QCoro::Task<void> voidSale(QWidget *context, ProviderContainer &container);
  // The cart's Abandon button: the same, asked as "Abandon this sale?".
  static QCoro::Task<void> abandonSale(QWidget *context, ProviderContainer &container);
  // What F4 does, for the cart's Hold button too: parks a cart that has lines and says so. When the device
  // cannot store it (a full disk), the cashier is told the sale was not held and the cart stays as it was.
  static void holdSale(QWidget *context, ProviderContainer &container);
};

}  // namespace tavro
