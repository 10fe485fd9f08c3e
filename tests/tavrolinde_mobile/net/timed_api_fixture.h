// An API client fixture that also runs calls whose requests the server takes and never answers: each
// attempt is let reach the server, then the fake time is moved past the receive time-out (and over any
// back-off wait), and the number of requests that arrived is checked.
#pragma once

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <chrono>
#include <optional>

namespace tavro::test::api_client_support {

class TimedApiClientFixture : public ApiClientFixture {
 protected:
  template <class T>
  std::optional<T> runPastTimeouts(QCoro::Task<T> call, int expectedRequests,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(8)) {
    Running<T> running = startTask(std::move(call));
    for (int attempt = 1; attempt <= expectedRequests; ++attempt) {
      EXPECT_TRUE(server.waitForRequests(attempt)) << "attempt " << attempt;
      timers.advance(timeout);
      processEventsUntil([&] { return running.done() || backOffPending(); });
      if (backOffPending()) timers.advance(std::chrono::microseconds(*timers.nextDueMicros() - clock.nowMicros()));
    }
    EXPECT_TRUE(processEventsUntil([&] { return running.done(); }));
    // A further attempt would arrive now.
    processEventsUntil([&] { return server.requestCount() > expectedRequests; }, 50);
    EXPECT_EQ(server.requestCount(), expectedRequests);
    if (!running.done()) return std::nullopt;
    return running.value();
  }
};

}  // namespace tavro::test::api_client_support
