// The integrations and support state over a loopback server: the report container (a swappable workspace
// client, none signed out), a client on a port nothing listens on, providers kept watched, and calls run past
// the client's 8-second time-out on the fake timers.
#pragma once

#include "tests/tavrolinde_mobile/state/report_state_test_support.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavro::test::integrations_support {

using namespace report_state_support;

class IntegrationsStateFixture : public ReportStateFixture {
 protected:
  // A workspace whose API origin refuses every connection.
  std::shared_ptr<ApiClient> unreachableClient() {
    return makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop"));
  }

  // Keeps the provider watched until the end of the test.
  template <class V>
  void keepWatched(const ProviderOf<V> &provider) {
    held.push_back(container().listen(provider, [](const auto &, const auto &) {}));
  }

  // The call ends after the server took its request and the receive time-out ran out.
  template <class T>
  T runPastTimeout(QCoro::Task<T> call) {
    Running<T> running = startTask(std::move(call));
    EXPECT_TRUE(server.waitForRequests(server.requestCount() + 1));
    timers.advance(std::chrono::seconds(8));
    EXPECT_TRUE(processEventsUntil([&] { return running.done(); }));
    if (!running.done()) throw std::runtime_error("the call did not end at its time-out");
    return running.value();
  }

  // The requests that reached `path` with `method`.
  int count(const char *method, const char *path) const {
    return server.requestCount(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  // The body of the only request to `path`, as its text.
  QString onlyBody(const char *method, const char *path) const {
    const QList<LoopbackHttpRequest> found = server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
    if (found.size() != 1) return QStringLiteral("<%1 requests>").arg(found.size());
    return QString::fromUtf8(found.front().body);
  }

  std::vector<ProviderSubscription> held;
};

}  // namespace tavro::test::integrations_support
