// Making a workspace active in a test the way the program does: saved in the container's encrypted store and
// switched to through the workspaces notifier. The store must be the test's own (a temporary folder, as
// TempSecureStore gives): the saved list outlives the container and would leak into later tests.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include "tests/support/await_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavro::test {

// An encrypted store in a fresh temporary folder, and the override that puts it into a container.
struct TempSecureStore {
  TempSecureStore() : store(std::make_shared<SecureStore>(folder.path())) {}
  Override override() const { return overrideWithValue(secureStoreProvider, store); }

  QTemporaryDir folder;
  std::shared_ptr<SecureStore> store;
};

// Saves `workspace` (with its business type) and makes it the active one; none deactivates.
inline void activateWorkspace(ProviderContainer &container, const std::optional<Workspace> &workspace) {
  if (container.read(secureStoreProvider)->folder() == SecureStore::defaultFolder()) {
    ADD_FAILURE() << "activateWorkspace needs a container with its own secure store";
    return;
  }
  WorkspacesNotifier &workspaces = container.notifier(workspacesProvider);
  if (!workspace) {
    awaitTask(workspaces.deactivate());
    return;
  }
  awaitTask(workspaces.upsert(*workspace));
  awaitTask(workspaces.setBusinessType(workspace->slug, workspace->businessType));
  awaitTask(workspaces.switchWorkspace(workspace->slug));
}

// Gives the active workspace the business type of `vertical`; without an active workspace one ("shop") is
// saved and activated first, since the vertical is always the active workspace's.
inline void activateVertical(ProviderContainer &container, BusinessVertical vertical) {
  WorkspacesNotifier &workspaces = container.notifier(workspacesProvider);
  std::optional<Workspace> active = workspaces.active();
  if (!active) {
    activateWorkspace(container, Workspace{QStringLiteral("shop"), QStringLiteral("https://shop.example")});
    active = container.notifier(workspacesProvider).active();
    if (!active) return;
  }
  awaitTask(container.notifier(workspacesProvider).setBusinessType(active->slug, businessVerticalWireName(vertical)));
}

}  // namespace tavro::test
