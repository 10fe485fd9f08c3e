// The test world (its store, database, fake clock and timers) whose active workspace talks to the loopback
// server, for the branch list and the sheets that read it.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include "tests/support/loopback_http_server.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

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

struct BranchesServer : test::TestWorld {
  // The system's timers in place of the world's fake ones: a list whose page the server refuses with a 5xx
  // retries after a wait, and these tests await the list's end without moving any time.
  BranchesServer() : container(makeContainer({overrideWithValue(timerFactoryProvider, &systemTimerFactory())})) {}

  // Makes the shop's workspace active (nobody authenticated in it): its client talks to the loopback server.
  void signIn() { test::activateWorkspace(container, Workspace{QStringLiteral("shop"), server.origin()}); }

  std::shared_ptr<SecureStore> &store = secrets.store;
  // The world's container under the name the tests reach it by (made once: the fixture never makes another).
  ProviderContainer &container;
};

}  // namespace tavro::branches_test
