// The world a test of the program runs in, made one way: the program's database in a temporary folder, an
// encrypted store of its own (the saved workspaces outlive a container and would leak into later tests), fake
// time (a clock, and timers that fire only when the test moves them), a loopback server standing for the
// cloud, and the provider container with those put in, plus the overrides the test asks for. A workspace is
// signed in the way the program does it: saved, switched to, then the user authenticated in it.
//
// A rig derives from it (after ScreenRig, so that the window goes last: the page holds references into the
// world) and makes the container in its constructor, once it has set the clock and made what its own
// overrides need.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace tavro {
class ApiClient;
}

namespace tavro::test {

// An encrypted store in a fresh temporary folder, and the override that puts it into a container.
struct TempSecureStore {
  TempSecureStore() : store(std::make_shared<SecureStore>(folder.path())) {}
  Override override() const { return overrideWithValue(secureStoreProvider, store); }

  QTemporaryDir folder;
  std::shared_ptr<SecureStore> store;
};

// Saves `workspace` (with its business type) and makes it the active one; none deactivates. The container's
// store must be the test's own.
void activateWorkspace(ProviderContainer &container, const std::optional<Workspace> &workspace);

// Gives the active workspace the business type of `vertical`; without an active workspace one ("shop") is
// saved and activated first, since the vertical is always the active workspace's.
void activateVertical(ProviderContainer &container, BusinessVertical vertical);

// Activates `workspace` and authenticates `user` in it: what a finished sign-in leaves.
void signIn(ProviderContainer &container, const Workspace &workspace, const AuthUser &user);

class TestWorld {
 public:
  TestWorld() = default;
  ~TestWorld();
  TestWorld(const TestWorld &) = delete;
  TestWorld &operator=(const TestWorld &) = delete;

  // The overrides of the world's own parts: its store, its database (opened on the fake clock when it is not
  // open yet), the clock and timers, and the API origin (`apiOrigin`, else the loopback server's).
  std::vector<Override> worldOverrides(const QString &apiOrigin = {});
  // A new container, in place of any earlier one, of worldOverrides(apiOrigin) and then `extra` (an override
  // in `extra` wins over the world's own of the same provider); the database provider is settled (unless
  // `extra` puts in a database of its own, which the test may be holding back) and the saved workspaces
  // loaded before it is handed back.
  ProviderContainer &makeContainer(std::vector<Override> extra = {}, const QString &apiOrigin = {});
  // Signs `user` in to `workspace` in the container.
  void signIn(const Workspace &workspace, const AuthUser &user);
  // Signs `user` in to `workspace`, or with no user only makes `workspace` the active one: a shop whose user
  // signed out stays active, and its client still talks to its server.
  void signInOrActivate(const Workspace &workspace, const std::optional<AuthUser> &user);
  // A client of workspace `slug` against the world's server (or `origin`), reading its tokens from the
  // world's store, its time-outs on the world's fake timers unless `timers` says otherwise (real ones, for a
  // page that retries on its own or a test that moves the fake time past every time-out).
  std::shared_ptr<ApiClient> makeApiClient(const QString &slug = QStringLiteral("shop"), TimerFactory *timers = nullptr,
                                           const QString &origin = {});

  TempAppDatabase databaseFile;
  TempSecureStore secrets;
  LoopbackHttpServer server;
  // Never freed: a timer or a coroutine the container left behind may still read them after the test.
  FakeClock &clock = *new FakeClock;
  FakeTimerFactory &timers = *new FakeTimerFactory(clock);
  std::shared_ptr<AppDatabase> database;
  std::unique_ptr<ProviderContainer> container;
};

}  // namespace tavro::test
