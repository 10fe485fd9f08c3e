// The payment sheet of a checkout: the cashier spreads the amount due over tender rows (cash, bKash, Nagad,
// card, bank transfer, on account), may attach or change the customer, redeem loyalty points, choose an
// instalment plan on a gadget shop and add a receipt note. Confirm answers what was chosen; any other way
// out answers none. The sheet writes nothing but the attached customer.
#pragma once

#include "tavrolinde_mobile/src/state/pos_payments.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

QCoro::Task<std::optional<PosPaymentResult>> showPosPaymentSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
