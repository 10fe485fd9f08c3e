// The sheet that turns a validated prescription held on the server into an online order: the customer
// (seeded from the prescription), products found on the server as lines with quantities, fulfilment,
// delivery slot and payment method, and the subtotal. It closes with the new order's id.
#pragma once

#include "tavrolinde_mobile/src/state/orders.h"
#include "tavrolinde_mobile/src/net/prescription_types.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The new order's id; none when the sheet was closed without one (an answer without an id gives an empty
// one).
QCoro::Task<std::optional<QString>> showRxCreateOrderSheet(QWidget *context, ProviderContainer &container, RxDetail detail);

// Selling price, else MRP, else 0.
qint64 rxOrderUnitPrice(const OrderProductHit &hit);

}  // namespace tavro
