// The tenders taken for the sale in progress. The terminal adds one by publishing the list with the tender
// appended; a completed sale, the clear and void actions and holding the cart empty it.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>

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

inline const StateNotifierProvider<PaymentsNotifier> posPaymentsProvider{
    QStringLiteral("posPaymentsProvider"), [](Ref &) { return std::make_shared<PaymentsNotifier>(); }};

}  // namespace tavro
