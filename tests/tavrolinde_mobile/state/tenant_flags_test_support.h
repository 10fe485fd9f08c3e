// The test world (its store, database, fake clock and timers) with an active workspace the test switches,
// talking to the loopback server: for the site configuration and the cached tenant flags.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/test_world.h"

#include <memory>
#include <optional>

namespace tavro::tenant_flags_test {

// The workspace the test makes active; the real provider is made to follow it.
inline const StateProvider<std::optional<Workspace>> chosenWorkspaceProvider{
    QStringLiteral("tenantFlagsTestChosenWorkspace"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

inline test::LoopbackHttpResponse siteConfigAnswer(const Json &config) {
  Json body = Json::object();
  body["ok"] = true;
  body["data"] = config;
  return test::LoopbackHttpResponse::json(200, body);
}

// The active workspace stays a state of the rig's own, switched in one step: the flags are read per
// workspace from the store, and the program's switch would save the workspaces into that same store.
struct TenantFlagsRig : test::TestWorld {
  // `customStore`: a store of the test's own in place of the world's (one kept across two rigs, or one that
  // fails).
  explicit TenantFlagsRig(std::shared_ptr<SecureStore> customStore = nullptr)
      : store(customStore ? std::move(customStore) : secrets.store) {
    Money::setDisplayCurrency(Currency::bdt);
    std::vector<Override> overrides{
        overrideWith(activeWorkspaceProvider, [](Ref &ref) { return ref.watch(chosenWorkspaceProvider); })};
    if (store != secrets.store) overrides.push_back(overrideWithValue(secureStoreProvider, store));
    makeContainer(std::move(overrides));
  }
  ~TenantFlagsRig() {
    container.reset();
    Money::setDisplayCurrency(Currency::bdt);
  }

  void activate(const QString &slug) {
    Workspace workspace;
    workspace.slug = slug;
    workspace.workerUrl = server.origin();
    container->set(chosenWorkspaceProvider, workspace);
  }
  void signOut() { container->set(chosenWorkspaceProvider, std::nullopt); }

  std::optional<QString> stored(const QString &key) { return test::awaitTask(store->read(key)); }
  void storeValue(const QString &key, const QString &value) { test::awaitTask(store->write(key, value)); }

  std::shared_ptr<SecureStore> store;
};

}  // namespace tavro::tenant_flags_test
