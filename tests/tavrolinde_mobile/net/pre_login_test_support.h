// Shared pieces of the tests of the clients used without a sign-in: a container whose services point at
// the loopback server, the body keys of a recorded request in order, and running a call past its time-out
// on the fake timers.
#pragma once

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace tavro::test::api_client_support {

inline QStringList requestBodyKeys(const LoopbackHttpRequest &request) {
  QStringList keys;
  const Json body = request.bodyJson();
  if (body.is_object()) {
    for (auto it = body.begin(); it != body.end(); ++it) keys.append(QString::fromStdString(it.key()));
  }
  return keys;
}

class PreLoginClientFixture : public ApiClientFixture {
 protected:
  std::vector<Override> services() {
    return {overrideWithValue(secureStoreProvider, store), overrideWithValue(clockProvider, &clock),
            overrideWithValue(timerFactoryProvider, &timers),
            overrideWithValue(defaultApiOriginProvider, server.origin())};
  }

  // A container in which "shop" is signed in with bearer "b-1": what a pre-login client must never send.
  std::unique_ptr<ProviderContainer> signedInContainer() {
    auto container = std::make_unique<ProviderContainer>(services());
    activateWorkspace(*container, Workspace{QStringLiteral("shop"), server.origin()});
    storeTokens("shop", "b-1", std::nullopt);
    return container;
  }

  // Starts the call, lets its request reach the (stalled) server, and checks that it is still waiting just
  // before `timeout` and has ended just after.
  template <class T>
  std::optional<T> runPastTimeout(QCoro::Task<T> call, std::chrono::milliseconds timeout) {
    using namespace std::chrono_literals;
    const int before = server.requestCount();
    Running<T> running = startTask(std::move(call));
    EXPECT_TRUE(server.waitForRequests(before + 1));
    timers.advance(timeout - 1ms);
    processEventsUntil([&] { return running.done(); }, 30);
    EXPECT_FALSE(running.done()) << "ended before its time-out";
    timers.advance(1ms);
    EXPECT_TRUE(processEventsUntil([&] { return running.done(); }));
    if (!running.done()) return std::nullopt;
    return running.value();
  }
};

}  // namespace tavro::test::api_client_support
