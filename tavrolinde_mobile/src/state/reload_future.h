// A list's refresh: the provider computed again and waited for, as F5 or a pull asks. A failure is not
// thrown to the caller: the screen watching the provider shows it in its body.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <qcoro/qcorotask.h>

namespace tavro {

// The provider is invalidated and read before the first wait, so a family member may be a temporary.
template <class T>
QCoro::Task<void> reloadFuture(ProviderContainer &container, const FutureProvider<T> &provider) {
  container.invalidate(provider);
  try {
    co_await container.future(provider);
  } catch (...) {
    // Whoever watches the provider shows the failure.
  }
}

}  // namespace tavro
