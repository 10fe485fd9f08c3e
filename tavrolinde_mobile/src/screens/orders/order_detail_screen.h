// One online order ("/home/orders/:id"): its lines and totals, the status change that moves it through its
// life, the courier card for an order with an address, the customer with call and WhatsApp links, the
// instalment plan with its printable invoice in a gadget shop, and the prescription behind a pharmacy
// order. One status change runs at a time; the order is loaded again after each, whatever its outcome.
#pragma once

#include "tavrolinde_mobile/src/state/orders.h"

#include <QString>

namespace tavro {

// The text of a refused status change: "invalid_transition", "no_op" and "forbidden" have their own, any
// other code the error's message.
QString orderStatusErrorText(const OrdersError &error, bool bengali);

}  // namespace tavro
