/*
 * Ties a subscription's lifetime to Qt's parent-child ownership.
 */
#include "tavrolinde_shared/src/state/provider_watch.h"

namespace tavro {

ProviderWatch::ProviderWatch(QObject *owner, ProviderSubscription subscription)
    : QObject(owner), subscription_(std::move(subscription)) {
  setObjectName(QStringLiteral("providerWatch"));
}

// Destroying subscription_ ends the listening before the QObject base goes.
ProviderWatch::~ProviderWatch() = default;

}  // namespace tavro
