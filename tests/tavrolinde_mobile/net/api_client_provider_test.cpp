// The client providers: which client for which workspace, and the signal a lost session raises.
#include "tavrolinde_mobile/src/net/api_client_provider.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

namespace tavro::test::api_client_support {
namespace provider_test {

// Runs the real providers on the fixture's fakes: services() puts the fixture's store, clock,
// timers and loopback origin in place of the program's own, so a client built by a container sends
// to the test server. A container keeps its own cache and its own active workspace, while the
// store, clock and server are shared by the containers of one test.
class ApiClientProviderTest : public ApiClientFixture {
 protected:
  // Built anew on each call, so a test may append an override of its own before the list goes to a
  // container, as the blank-slug case does, without changing what another container gets.
  std::vector<Override> services() {
    return {overrideWithValue(secureStoreProvider, store), overrideWithValue(clockProvider, &clock),
            overrideWithValue(timerFactoryProvider, &timers),
            overrideWithValue(defaultApiOriginProvider, server.origin())};
  }
  Workspace shop() const { return Workspace{QStringLiteral("shop"), server.origin()}; }
};

TEST_F(ApiClientProviderTest, FollowsTheActiveWorkspace) {
  ProviderContainer container(services());
  // No workspace is active yet, and this provider then gives null, so its readers must check.
  // preLoginApiClientProvider differs: in the same state it gives a client with an empty slug.
  EXPECT_EQ(container.read(apiClientProvider), nullptr);
  std::vector<Override> blankSlug = services();
  blankSlug.push_back(overrideWithValue(activeWorkspaceProvider, Workspace{QString(), server.origin()}));
  ProviderContainer blank(std::move(blankSlug));
  EXPECT_EQ(blank.read(apiClientProvider), nullptr);  // an empty slug is no workspace

  activateWorkspace(container, shop());
  const std::shared_ptr<ApiClient> first = container.read(apiClientProvider);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->slug(), QStringLiteral("shop"));
  EXPECT_EQ(first->workerUrl(), server.origin());
  EXPECT_EQ(container.read(apiClientProvider), first);  // cached

  activateWorkspace(container, Workspace{QStringLiteral("pharma-2"), server.origin()});
  const std::shared_ptr<ApiClient> second = container.read(apiClientProvider);
  ASSERT_NE(second, nullptr);
  // `first` is still held here, so its address cannot have been used again and a different pointer
  // proves a different client.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->slug(), QStringLiteral("pharma-2"));
}

TEST_F(ApiClientProviderTest, PreLoginClientIsTheWorkspaceClientOrASignedOutOne) {
  ProviderContainer container(services());
  const std::shared_ptr<ApiClient> signedOut = container.read(preLoginApiClientProvider);
  ASSERT_NE(signedOut, nullptr);
  EXPECT_TRUE(signedOut->slug().isEmpty());
  EXPECT_EQ(signedOut->workerUrl(), server.origin());

  activateWorkspace(container, shop());
  // Shared pointers compare by address, so this asks for the very same client, not a second one
  // with the same slug.
  EXPECT_EQ(container.read(preLoginApiClientProvider), container.read(apiClientProvider));
}

TEST_F(ApiClientProviderTest, LostSessionRaisesOneSignalAfterTheCallEnds) {
  ProviderContainer container(services());
  activateWorkspace(container, shop());
  QList<std::optional<UnauthorizedSignal>> heard;
  const auto subscription = container.listen(
      unauthorizedSignalProvider,
      [&](const auto &, const std::optional<UnauthorizedSignal> &next) {
        heard.append(next);
      });
  storeTokens("shop", "old", std::nullopt);
  server.route("GET", "/api/items", errorCode(401, "unauthenticated"));

  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  const ApiResult result = run(client->getJson(QStringLiteral("/api/items")));
  EXPECT_TRUE(result.error().isUnauthorized());
  // The signal may come after the call has returned, so events are processed until it is heard.
  // The second wait gives a duplicate 50 ms to show up; its result is dropped because running out
  // is the expected end, and the size check below decides.
  ASSERT_TRUE(processEventsUntil([&] { return !heard.isEmpty(); }));
  processEventsUntil([&] { return heard.size() > 1; }, 50);

  const UnauthorizedSignal expected{QStringLiteral("shop"), clock.nowMillis()};
  ASSERT_EQ(heard.size(), 1);
  EXPECT_EQ(heard.front(), expected);
  EXPECT_EQ(container.read(unauthorizedSignalProvider), expected);
  // The expected time is the fake clock's start in milliseconds, which also shows that the refused
  // call moved no time: a 401 starts no back-off.
  EXPECT_EQ(expected.toString(),
            QStringLiteral("UnauthorizedSignal(slug: shop, at: %1)").arg(FakeClock::kDefaultStartMicros / 1000));
}

TEST_F(ApiClientProviderTest, DroppedClientStillSignalsAndAContainerGoneIsLeftAlone) {
  auto container = std::make_unique<ProviderContainer>(services());
  activateWorkspace(*container, shop());
  // Held by the test, since the workspace change below takes the provider's reference away and the
  // client must live on to send.
  const std::shared_ptr<ApiClient> old = container->read(apiClientProvider);
  activateWorkspace(*container, std::nullopt);  // the provider drops `old`
  storeTokens("shop", "old", std::nullopt);
  server.route("GET", "/api/items", errorCode(401, "unauthenticated"));

  EXPECT_TRUE(run(old->getJson(QStringLiteral("/api/items"))).isErr());
  ASSERT_TRUE(processEventsUntil([&] { return container->read(unauthorizedSignalProvider).has_value(); }));
  // The signal names the slug the client was made for, although no workspace is active any more.
  EXPECT_EQ(container->read(unauthorizedSignalProvider)->slug, QStringLiteral("shop"));

  // Once its container is gone the client's refusal posts nowhere and harms nothing.
  container.reset();
  storeTokens("shop", "again", std::nullopt);
  EXPECT_TRUE(run(old->getJson(QStringLiteral("/api/items"))).isErr());
  // The wait is expected to run out: by the time the call returns, the refused client has itself
  // removed the token stored above, with no container to help, and nothing puts it back.
  EXPECT_FALSE(processEventsUntil([&] { return stored("jwt_shop").has_value(); }, 30)) << "a gone container's client still stored";
  EXPECT_EQ(stored("jwt_shop"), std::nullopt);
}

TEST(UnauthorizedSignalTest, SignalsOfOneSlugAndMillisecondAreEqual) {
  EXPECT_EQ((UnauthorizedSignal{QStringLiteral("shop"), 5}), (UnauthorizedSignal{QStringLiteral("shop"), 5}));
  EXPECT_NE((UnauthorizedSignal{QStringLiteral("shop"), 5}), (UnauthorizedSignal{QStringLiteral("shop"), 6}));
  EXPECT_NE((UnauthorizedSignal{QStringLiteral("shop"), 5}), (UnauthorizedSignal{QStringLiteral("shop-2"), 5}));
}

}  // namespace provider_test
}  // namespace tavro::test::api_client_support
