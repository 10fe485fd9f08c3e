/*
 * Checks that a status page counts only if its overall word is known and its check time is at most
 * 20 minutes old, that a fetch gives nothing on failure or after five seconds, and that an answer
 * is cached per origin for five minutes. The tests climb in three steps: parse() on plain JSON,
 * fetch() against a loopback server, and the provider inside a container with overridden clock,
 * timers, store and origins. Page age, time-out and cache expiry are measured on fake time, which
 * stands still until a test moves it. Replies still need turns of the real event loop, so results
 * are waited for through awaitTask or processEventsUntil.
 */
#include "tavrolinde_mobile/src/net/platform_status.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

namespace tavro::platform_status_test {

using namespace std::chrono_literals;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

std::string statusU8(const QString &text) { return text.toStdString(); }

const QString kStatusPath = QStringLiteral("/status.json");

// The milliseconds are kept on purpose: cutting them off would make a check time up to 999 ms
// older and could push a page of exactly 20 minutes over the limit.
QString isoUtc(const QDateTime &instant) { return instant.toUTC().toString(Qt::ISODateWithMs); }

Json statusPage(const char *overall, const QDateTime &checkedAt) {
  return Json{{"overall", overall}, {"lastCheckedAt", statusU8(isoUtc(checkedAt))}, {"components", Json::array()}};
}

TEST(PlatformStatusParse, KeepsOnlyKnownFreshPages) {
  test::FakeClock clock;
  // The client reads the time from this clock at each parse, so setNow() further down takes effect
  // without a new client.
  const PlatformStatusClient client(systemTimerFactory(), clock);
  const QDateTime now = clock.nowUtc();
  const QString origin = QStringLiteral("https://status.example");

  // status tells whether parse() should give a value at all; name is printed when a case fails.
  struct Case {
    const char *name;
    Json body;
    bool status;
  };
  // The age limit is inclusive: 1200 seconds pass and 1201 do not. A time in the future passes as
  // well, since only age is limited. The overall word must match exactly, so "UP" and
  // "maintenance" are refused, and a check time has to be text holding a date; a number is not
  // taken as one.
  const std::vector<Case> cases = {
      {"degraded 19 minutes ago", statusPage("degraded", now.addSecs(-19 * 60)), true},
      {"exactly 20 minutes ago", statusPage("down", now.addSecs(-20 * 60)), true},
      {"a second more than 20 minutes", statusPage("up", now.addSecs(-20 * 60 - 1)), false},
      {"21 minutes ago", statusPage("degraded", now.addSecs(-21 * 60)), false},
      {"checked in the future", statusPage("pending", now.addSecs(3600)), true},
      {"maintenance", statusPage("maintenance", now), false},
      {"overall in capitals", statusPage("UP", now), false},
      {"overall a number", Json{{"overall", 1}, {"lastCheckedAt", statusU8(isoUtc(now))}}, false},
      {"no check time", Json{{"overall", "up"}}, false},
      {"check time not a date", Json{{"overall", "up"}, {"lastCheckedAt", "yesterday"}}, false},
      {"check time a number", Json{{"overall", "up"}, {"lastCheckedAt", 1735689600}}, false},
      {"a list", Json::array({"up"}), false},
  };
  for (const Case &c : cases) {
    const std::optional<PlatformStatus> status = client.parse(c.body, origin);
    EXPECT_EQ(status.has_value(), c.status) << c.name;
  }

  // The check time is read with its offset: 06:10 in Dhaka is 00:10 UTC, 10 minutes before now.
  clock.setNow(QDateTime(QDate(2025, 1, 1), QTime(0, 20), Qt::UTC));
  const std::optional<PlatformStatus> dhaka =
      client.parse(Json{{"overall", "degraded"}, {"lastCheckedAt", "2025-01-01T06:10:00+06:00"}}, origin);
  ASSERT_TRUE(dhaka);
  EXPECT_EQ(dhaka->overall, QStringLiteral("degraded"));
  // This check shows that the offset was used. Read without it, 06:10 would lie almost six hours
  // ahead of now, and as future times are accepted the page would still have parsed.
  EXPECT_EQ(dhaka->lastCheckedAt.toUTC(), QDateTime(QDate(2025, 1, 1), QTime(0, 10), Qt::UTC));
  EXPECT_EQ(dhaka->origin, origin);
}

class PlatformStatusFetch : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs against a
  // server that is not listening.
  void SetUp() override { ASSERT_TRUE(server.isListening()); }

  test::LoopbackHttpServer server;
  // Declared before timers, whose initialiser takes it; members are built in the order they are
  // declared.
  test::FakeClock clock;
  test::FakeTimerFactory timers{clock};
};

TEST_F(PlatformStatusFetch, ReadsThePageWithoutAToken) {
  // Stamped with the test's own time, which does not move here, so the page has age zero when it
  // is parsed.
  server.route(QStringLiteral("GET"), kStatusPath, LoopbackHttpResponse::json(200, statusPage("up", clock.nowUtc())));
  const PlatformStatusClient client(timers, clock);
  const std::optional<PlatformStatus> status = test::awaitTask(client.fetch(server.origin()));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->overall, QStringLiteral("up"));
  EXPECT_EQ(status->origin, server.origin());

  ASSERT_EQ(server.requestCount(), 1);
  const LoopbackHttpRequest &request = server.request(0);
  EXPECT_EQ(statusU8(request.method), "GET");
  EXPECT_EQ(statusU8(request.path), "/status.json");
  EXPECT_EQ(request.header("Accept"), QByteArray("application/json"));
  EXPECT_FALSE(request.headers.contains("Authorization"));
}

TEST_F(PlatformStatusFetch, AnyFailureGivesNone) {
  // The 503 and 404 carry a page that is valid and fresh, so it is the status code alone that
  // rules them out. The fifth answer is JSON without its closing brace, and the last breaks the
  // connection with no reply at all.
  const std::vector<LoopbackHttpResponse> answers = {
      LoopbackHttpResponse::json(503, statusPage("down", clock.nowUtc())),
      LoopbackHttpResponse::json(404, statusPage("down", clock.nowUtc())),
      LoopbackHttpResponse::empty(302).addHeader("Location", "/status.json"),
      LoopbackHttpResponse::text(200, "<html>status</html>", "text/html"),
      LoopbackHttpResponse::json(200, R"({"overall":"up")"),
      LoopbackHttpResponse::connectionReset(),
  };
  const PlatformStatusClient client(timers, clock);
  for (const LoopbackHttpResponse &answer : answers) {
    // Queued one at a time, so each fetch meets the very answer whose status its failure message
    // prints.
    server.enqueue(QStringLiteral("GET"), kStatusPath, answer);
    EXPECT_FALSE(test::awaitTask(client.fetch(server.origin()))) << answer.status;
  }
}

TEST_F(PlatformStatusFetch, GivesUpAfterFiveSecondsOnTheInjectedTimers) {
  server.route(QStringLiteral("GET"), kStatusPath, LoopbackHttpResponse::stalled());
  const PlatformStatusClient client(timers, clock);
  bool done = false;
  std::optional<PlatformStatus> status;
  // The coroutine reaches server, client, status and done through the closure's captures. The
  // closure therefore has to be a named local that outlives the coroutine; calling a temporary one
  // would leave the captures dangling after the first suspension.
  auto run = [&]() -> QCoro::Task<void> {
    status = co_await client.fetch(server.origin());
    done = true;
  };
  QCoro::Task<void> task = run();

  ASSERT_TRUE(server.waitForRequests(1));
  // The client arms its time-out once it sees its request written, on a later turn of the loop.
  ASSERT_TRUE(test::processEventsUntil([&] { return timers.nextDueMicros().has_value(); }));
  // In microseconds, so five seconds. The clock has not moved since the time-out was armed, which
  // makes the difference its full length.
  EXPECT_EQ(*timers.nextDueMicros() - clock.nowMicros(), 5'000'000);

  timers.advance(4999ms);
  // The result is ignored because the wait is expected to run out. It gives a fetch that ended too
  // early the turns of the loop it needs to show up in the next check.
  test::processEventsUntil([&] { return done; }, 100);
  EXPECT_FALSE(done);

  // The last millisecond, 4999 + 1 = 5000, brings the time-out due.
  timers.advance(1ms);
  ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
  EXPECT_FALSE(status);
}

class PlatformStatusProviders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pharmacyServer.isListening());
    ASSERT_TRUE(motorsServer.isListening());
    ASSERT_TRUE(storeFolder.isValid());
    // Both servers answer alike, so a test tells them apart by the origin in the status and by
    // their request counts.
    for (test::LoopbackHttpServer *server : {&pharmacyServer, &motorsServer}) {
      // The page is always fresh on the test's clock.
      server->route(QStringLiteral("GET"), kStatusPath, [this](const LoopbackHttpRequest &) {
        return LoopbackHttpResponse::json(200, statusPage("degraded", clock.nowUtc()));
      });
    }
    // Only the first and last origins belong to a test server. A read that went to one of the
    // middle two would be missing from the request counts.
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
        overrideWithValue(secureStoreProvider, std::make_shared<SecureStore>(storeFolder.path())),
        overrideWithValue(platformStatusOriginsProvider,
                          PlatformStatusOrigins{pharmacyServer.origin(), QStringLiteral("http://127.0.0.1:9"),
                                                QStringLiteral("http://127.0.0.1:9"), motorsServer.origin()}),
    });
  }

  void signIn() {
    // The workspace has an address of its own that is none of the status origins; signing in only
    // makes the provider start asking.
    test::activateWorkspace(*container, Workspace{QStringLiteral("city-pharma"), QStringLiteral("http://127.0.0.1:1")});
  }

  // Reads the status afresh: the provider is dropped once nobody watches it, so each read evaluates it.
  std::optional<PlatformStatus> readStatus() {
    const std::optional<PlatformStatus> status = test::awaitTask(container->future(platformStatusProvider));
    // With the provider gone between two reads, an answer that costs no request must come from a
    // cache that outlives the provider.
    EXPECT_TRUE(test::processEventsUntil([&] { return !container->exists(platformStatusProvider); }));
    return status;
  }

  test::LoopbackHttpServer pharmacyServer;
  test::LoopbackHttpServer motorsServer;
  QTemporaryDir storeFolder;
  test::FakeClock clock;
  test::FakeTimerFactory timers{clock};
  // Declared last and so destroyed first, while the clock and timers it was given by pointer, the
  // store folder and the servers still exist.
  std::unique_ptr<ProviderContainer> container;
};

TEST_F(PlatformStatusProviders, SignedOutAsksNothing) {
  // No workspace is active yet, so the provider gives none without contacting either server.
  EXPECT_FALSE(readStatus());
  EXPECT_EQ(pharmacyServer.requestCount() + motorsServer.requestCount(), 0);
}

TEST_F(PlatformStatusProviders, CachesEachOriginForFiveMinutes) {
  signIn();
  const std::optional<PlatformStatus> first = readStatus();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->origin, pharmacyServer.origin());
  EXPECT_EQ(pharmacyServer.requestCount(), 1);

  // One second short of the limit: the same status comes back and the count stays at 1.
  clock.advance(299s);
  EXPECT_EQ(readStatus(), first);
  EXPECT_EQ(pharmacyServer.requestCount(), 1);

  clock.advance(1s);  // five minutes since the fetch began
  // 299 + 1 = 300 seconds, and at exactly five minutes the entry no longer counts, so the page is
  // fetched again.
  ASSERT_TRUE(readStatus());
  EXPECT_EQ(pharmacyServer.requestCount(), 2);

  // Another vertical reads its own origin, with its own entry.
  test::activateVertical(*container, BusinessVertical::motors);
  const std::optional<PlatformStatus> motors = readStatus();
  ASSERT_TRUE(motors);
  EXPECT_EQ(motors->origin, motorsServer.origin());
  EXPECT_EQ(motorsServer.requestCount(), 1);

  // This vertical reads the pharmacy origin again. Its entry was renewed a moment ago and survived
  // the switch to motors, so the count stays at 2.
  test::activateVertical(*container, BusinessVertical::virarozi);
  EXPECT_TRUE(readStatus());
  EXPECT_EQ(pharmacyServer.requestCount(), 2);

  // Signing out gives none at once, without a request.
  test::activateWorkspace(*container, std::nullopt);
  EXPECT_FALSE(readStatus());
  // Two pharmacy requests and one to motors; signing out added none.
  EXPECT_EQ(pharmacyServer.requestCount() + motorsServer.requestCount(), 3);
}

TEST_F(PlatformStatusProviders, AFailedFetchIsCachedToo) {
  // A queued answer goes before the route from SetUp and is used once, so only the first fetch
  // fails and a later one would get the good page.
  pharmacyServer.enqueue(QStringLiteral("GET"), kStatusPath, LoopbackHttpResponse::json(500, "{}"));
  signIn();
  EXPECT_FALSE(readStatus());
  EXPECT_EQ(pharmacyServer.requestCount(), 1);

  clock.advance(4min);
  // The server would answer well by now, but the remembered failure is returned without asking it,
  // four minutes into the five.
  EXPECT_FALSE(readStatus());
  EXPECT_EQ(pharmacyServer.requestCount(), 1);

  // 4 + 1 = 5 minutes: the failure expires just as a good answer does, and the next read recovers.
  clock.advance(1min);
  EXPECT_TRUE(readStatus());
  EXPECT_EQ(pharmacyServer.requestCount(), 2);
}

}  // namespace tavro::platform_status_test
