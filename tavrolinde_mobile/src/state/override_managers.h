// The managers who may approve a cashier's override (a discount above the cap). The approval dialogs ask
// for a fresh list when they open; the last good list is kept in the encrypted store, tagged with the
// workspace it came from, so the dialogs still offer the managers offline or when the server fails.
#pragma once

#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <qcoro/qcorotask.h>

namespace tavro {

class SecureStore;

class OverrideManagersNotifier : public StateNotifier<QList<OverrideManager>> {
 public:
  static constexpr const char *kStoreKey = "override_managers_v1";

  OverrideManagersNotifier(Ref ref, std::shared_ptr<SecureStore> store);

  // The stored list, when it belongs to the workspace active now. Failures leave the list as it is.
  QCoro::Task<void> hydrate();
  // Replaces and stores the list with the server's; a failure or no users client leaves it as it is.
  QCoro::Task<void> refresh();

 private:
  QString workspaceValue();
  QCoro::Task<void> persist();

  Ref ref_;
  std::shared_ptr<SecureStore> store_;
};

// Lives as long as the container; created with an empty list and hydrated without waiting.
extern const StateNotifierProvider<OverrideManagersNotifier> overrideManagersProvider;

}  // namespace tavro
