// A provider container whose active workspace talks to a loopback server, with its store in a temporary
// folder, for the branch list and the sheets that read it.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include "tests/support/loopback_http_server.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QTemporaryDir>

#include <memory>

namespace tavro::branches_test {

inline Json branchJson(const char *id, const char *name, bool isDefault, bool isActive) {
  Json branch = Json::object();
  branch["id"] = id;
  branch["name"] = name;
  branch["is_default"] = isDefault;
  branch["is_active"] = isActive;
  return branch;
}

inline test::LoopbackHttpResponse branchesAnswer(const Json &items) {
  Json data = Json::object();
  data["items"] = items;
  Json body = Json::object();
  body["ok"] = true;
  body["data"] = data;
  return test::LoopbackHttpResponse::json(200, body);
}

struct BranchesServer {
  BranchesServer()
      : store(std::make_shared<SecureStore>(folder.path())),
        container({overrideWithValue(secureStoreProvider, store)}) {}

  void signIn() { test::activateWorkspace(container, Workspace{QStringLiteral("shop"), server.origin()}); }

  test::LoopbackHttpServer server;
  QTemporaryDir folder;
  std::shared_ptr<SecureStore> store;
  ProviderContainer container;
};

}  // namespace tavro::branches_test
