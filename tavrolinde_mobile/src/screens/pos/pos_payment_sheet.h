// The payment sheet of a checkout: the cashier spreads the amount due over tender rows (cash, bKash, Nagad,
// card, bank transfer, on account), may attach or change the customer, redeem loyalty points, choose an
// instalment plan on a gadget shop and add a receipt note. Confirm answers what was chosen; any other way
// out answers none. The sheet writes nothing but the attached customer.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

struct PosPaymentResult {
  // In the order of the tender rows; empty only when nothing is due (the points pay for the whole cart).
  QList<Payment> payments;
  std::optional<EmiPlan> emiPlan;
  // Loyalty points the customer spends on this sale; 0 for none.
  qint64 redeemPoints = 0;
  // The receipt note, normalised; none when blank.
  std::optional<QString> note;
  // What the redeemed points are worth, in paisa; 0 for none.
  qint64 redeemValueMinor = 0;
  bool operator==(const PosPaymentResult &) const = default;
};

QCoro::Task<std::optional<PosPaymentResult>> showPosPaymentSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
