// Screens follow providers for as long as they exist: `watch` ties a subscription to a QObject (a widget)
// and ends it when that object is destroyed, so a callback never reaches a dead screen.
//
//   watch(this, container, cartProvider.select(&Cart::lineCount), [this](int count) { badge_->setCount(count); });
#pragma once

#include <QObject>
#include <utility>

#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

// Holds a subscription as a child of its owner; deleting it ends the watch early.
class ProviderWatch final : public QObject {
 public:
  ProviderWatch(QObject *owner, ProviderSubscription subscription);
  ~ProviderWatch() override;

 private:
  ProviderSubscription subscription_;
};

// Calls `onValue(value)` now (when the provider has a value) and after every change, until `owner` is
// destroyed. `listenable` is a provider or a `select` of one. Returns the child object that holds the
// subscription.
template <class Listenable, class F>
ProviderWatch *watch(QObject *owner, ProviderContainer &container, const Listenable &listenable, F onValue) {
  // Without an owner nothing would ever end the subscription.
  if (!owner) throw StateError("watch needs an owner object");
  ProviderSubscription subscription = container.listen(
      listenable, [onValue = std::move(onValue)](const auto &, const auto &next) { onValue(next); }, true);
  return new ProviderWatch(owner, std::move(subscription));
}

}  // namespace tavro
