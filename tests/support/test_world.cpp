/*
 * Puts a provider container together from a test's own store, database, fake time and loopback
 * server, then drives its notifiers to a chosen workspace, business type and user. The free
 * functions work on the container they are given and await each notifier task before taking the
 * next step. The TestWorld methods pass the world's container to them, so makeContainer must run
 * before signIn or signInOrActivate: until then the pointer they dereference is null.
 */
#include "tests/support/test_world.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/workspaces.h"

#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <gtest/gtest.h>

#include <utility>

namespace tavro::test {

void activateWorkspace(ProviderContainer &container, const std::optional<Workspace> &workspace) {
  // ADD_FAILURE records a failure without ending the test, so the return is what keeps the calls
  // below from changing the default store.
  if (container.read(secureStoreProvider)->folder() == SecureStore::defaultFolder()) {
    ADD_FAILURE() << "activateWorkspace needs a container with its own secure store";
    return;
  }
  WorkspacesNotifier &workspaces = container.notifier(workspacesProvider);
  if (!workspace) {
    awaitTask(workspaces.deactivate());
    return;
  }
  // Saved first, since the two calls after it name the workspace by its slug alone.
  awaitTask(workspaces.upsert(*workspace));
  awaitTask(workspaces.setBusinessType(workspace->slug, workspace->businessType));
  awaitTask(workspaces.switchWorkspace(workspace->slug));
}

void activateVertical(ProviderContainer &container, BusinessVertical vertical) {
  WorkspacesNotifier &workspaces = container.notifier(workspacesProvider);
  std::optional<Workspace> active = workspaces.active();
  if (!active) {
    activateWorkspace(container, Workspace{QStringLiteral("shop"), QStringLiteral("https://shop.example")});
    // `active` is a copy taken before the activation, so it is read again; if still empty, there
    // is no slug to set a type for.
    active = container.notifier(workspacesProvider).active();
    if (!active) return;
  }
  awaitTask(container.notifier(workspacesProvider).setBusinessType(active->slug, businessVerticalWireName(vertical)));
}

void signIn(ProviderContainer &container, const Workspace &workspace, const AuthUser &user) {
  activateWorkspace(container, workspace);
  const std::optional<Workspace> active = container.notifier(workspacesProvider).active();
  if (!active) {
    ADD_FAILURE() << "the workspace " << workspace.slug.toStdString() << " did not become active";
    return;
  }
  container.notifier(authNotifierProvider).setAuthState(Authenticated{*active, user});
}

TestWorld::~TestWorld() {
  // The container's providers hold the database: they go first.
  container.reset();
}

std::vector<Override> TestWorld::worldOverrides(const QString &apiOrigin) {
  // Opened once and kept: a second makeContainer gets the same database, with the rows the first
  // one left.
  if (!database) database = databaseFile.open(clock);
  return {secrets.override(), overrideWithValue(appDatabaseProvider, database),
          overrideWithValue(defaultApiOriginProvider, apiOrigin.isEmpty() ? server.origin() : apiOrigin),
          overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
          overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))};
}

ProviderContainer &TestWorld::makeContainer(std::vector<Override> extra, const QString &apiOrigin) {
  std::vector<Override> overrides = worldOverrides(apiOrigin);
  bool worldDatabase = true;
  for (Override &item : extra) {
    // The key is read before the move below gives the override away.
    if (item.key() == appDatabaseProvider.key()) worldDatabase = false;
    overrides.push_back(std::move(item));
  }
  // The earlier container goes once the new one stands, as when the program starts again.
  container = std::make_unique<ProviderContainer>(std::move(overrides));
  // A database the test puts in may be one it holds back, to see the program before its database opens.
  if (worldDatabase) (void)awaitTask(container->future(appDatabaseProvider));
  (void)awaitTask(container->notifier(workspacesProvider).load());
  // The reference holds until the next makeContainer, which destroys this container.
  return *container;
}

// Unqualified, signIn would find this member, which hides the free function.
void TestWorld::signIn(const Workspace &workspace, const AuthUser &user) { test::signIn(*container, workspace, user); }

void TestWorld::signInOrActivate(const Workspace &workspace, const std::optional<AuthUser> &user) {
  if (user) {
    test::signIn(*container, workspace, *user);
  } else {
    activateWorkspace(*container, workspace);
  }
}

std::shared_ptr<ApiClient> TestWorld::makeApiClient(const QString &slug, TimerFactory *timers, const QString &origin) {
  // An apiOrigin given to makeContainer does not reach here: without `origin` the client talks to
  // the loopback server.
  return makeLoopbackApiClient(origin.isEmpty() ? server.origin() : origin, secrets.store,
                               timers ? *timers : this->timers, slug);
}

}  // namespace tavro::test
