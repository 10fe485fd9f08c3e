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

#include <optional>
#include <utility>

namespace tavro {

namespace read_future_detail {

template <class T>
QCoro::Task<T> awaitHeld(QCoro::Task<T> pending, ProviderSubscription held) {
  std::optional<T> value;
  try {
    value.emplace(co_await std::move(pending));
  } catch (...) {
    held.close();
    throw;
  }
  held.close();
  co_return std::move(*value);
}

}  // namespace read_future_detail

// The provider's value (or its error, rethrown). The provider is kept alive until the wait ends; a value
// already held answers at once without a new computation. Reading does not make the caller depend on it.
// The provider definition is used only before this returns, so a family member may be a temporary.
template <class T>
QCoro::Task<T> readFuture(ProviderContainer &container, const FutureProvider<T> &provider) {
  ProviderSubscription held =
      container.listen(provider, [](const std::optional<AsyncValue<T>> &, const AsyncValue<T> &) {});
  QCoro::Task<T> pending = container.future(provider);
  return read_future_detail::awaitHeld<T>(std::move(pending), std::move(held));
}

// The same through a provider's or notifier's Ref (which must still be mounted now).
template <class T>
QCoro::Task<T> readFuture(const Ref &ref, const FutureProvider<T> &provider) {
  return readFuture<T>(ref.container(), provider);
}

}  // namespace tavro
