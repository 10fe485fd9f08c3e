// One-shot reads of asynchronously computed providers.
//
// A handler that needs the current value of a future provider once, without watching it, must not let the
// provider be disposed under it: many such providers go away as soon as nobody listens, and a plain read
// does not count as listening, so the request would be abandoned (or started again) while the caller waits.
// readFuture listens for exactly as long as the wait lasts.
//
//   const SiteConfig config = co_await readFuture(ref, siteConfigProvider);        // controllers, notifiers
//   const auto branches = co_await readFuture(container, branchesListProvider);  // screens
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <qcoro/qcorotask.h>

namespace tavro {

// The provider's value (or its error, rethrown). The provider is kept alive until the wait ends; a value
// already held answers at once without a new computation. Reading does not make the caller depend on it.
// The provider definition is used only before this returns, so a family member may be a temporary.
// The container's own wait already holds the provider's node for as long as it lasts (and lets go when it
// ends, also by an error), so this is that wait.
template <class T>
QCoro::Task<T> readFuture(ProviderContainer &container, const FutureProvider<T> &provider) {
  return container.future(provider);
}

// The same through a provider's or notifier's Ref (which must still be mounted now).
template <class T>
QCoro::Task<T> readFuture(const Ref &ref, const FutureProvider<T> &provider) {
  return readFuture<T>(ref.container(), provider);
}

}  // namespace tavro
