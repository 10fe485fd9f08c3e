// A provider container whose active workspace can be switched by the test and talks to a loopback server,
// with the encrypted store in a temporary folder: for the site configuration and the cached tenant flags.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_http_server.h"

#include <QTemporaryDir>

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

struct TenantFlagsRig {
  explicit TenantFlagsRig(std::shared_ptr<SecureStore> customStore = nullptr)
      : store(customStore ? std::move(customStore) : std::make_shared<SecureStore>(folder.path())) {
    Money::setDisplayCurrency(Currency::bdt);
    container = makeContainer(store);
  }
  ~TenantFlagsRig() {
    container.reset();
    Money::setDisplayCurrency(Currency::bdt);
  }

  static std::unique_ptr<ProviderContainer> makeContainer(std::shared_ptr<SecureStore> store) {
    std::vector<Override> overrides;
    overrides.push_back(overrideWithValue(secureStoreProvider, std::move(store)));
    overrides.push_back(overrideWith(activeWorkspaceProvider, [](Ref &ref) { return ref.watch(chosenWorkspaceProvider); }));
    return std::make_unique<ProviderContainer>(std::move(overrides));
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

  test::LoopbackHttpServer server;
  QTemporaryDir folder;
  std::shared_ptr<SecureStore> store;
  std::unique_ptr<ProviderContainer> container;
};

}  // namespace tavro::tenant_flags_test
