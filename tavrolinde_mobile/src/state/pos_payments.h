// The tenders taken for the sale in progress. The terminal adds one by publishing the list with the tender
// appended; a completed sale, the clear and void actions and holding the cart empty it. Also what the payment
// sheet answers, which the checkout stores.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

class PaymentsNotifier : public StateNotifier<QList<Payment>> {
 public:
  PaymentsNotifier() : StateNotifier(QList<Payment>{}) {}
  void publish(QList<Payment> payments) { setState(std::move(payments)); }
  void add(const Payment &payment) {
    QList<Payment> next = state();
    next.append(payment);
    setState(std::move(next));
  }
  const QList<Payment> &clear() {
    setState({});
    return state();
  }
};

// What the payment sheet took for a sale, as the checkout stores it.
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

inline const StateNotifierProvider<PaymentsNotifier> posPaymentsProvider{
    QStringLiteral("posPaymentsProvider"), [](Ref &) { return std::make_shared<PaymentsNotifier>(); }};

}  // namespace tavro
