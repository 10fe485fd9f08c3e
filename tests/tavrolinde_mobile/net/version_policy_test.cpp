/*
 * Covers the version policy from plain comparison up to the refresh cycle. The comparison and
 * status tests are pure calls. The fetch tests run a VersionPolicyClient against a loopback HTTP
 * server and check how each answer becomes a VersionPolicyOk or a VersionPolicyErr. The provider
 * tests override the server origin, the timers and the running version, then read the resulting
 * VersionPolicy through a ProviderContainer. Time-outs and refreshes run on fake timers, so four
 * seconds or six hours pass at once, while the network traffic still needs real turns of the event
 * loop.
 */
#include "tavrolinde_mobile/src/net/version_policy.h"

#include <gtest/gtest.h>

#include <vector>

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_api_client.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::version_policy_test {

using namespace std::chrono_literals;
using test::LoopbackHttpResponse;

std::string policyU8(const QString &text) { return text.toStdString(); }

const QString kPolicyPath = QStringLiteral("/api/version-policy");

// The hard block comes first here, although the body lists the recommended version before it. The
// minimum version stays at 1.0.0 and plays no part in the statuses expected below.
LoopbackHttpResponse policyAnswer(const char *hardBlock, const char *recommended) {
  Json body = {
      {"ok", true},
      {"data",
       {{"min_supported_version", "1.0.0"}, {"recommended_version", recommended}, {"hard_block_below", hardBlock}}}};
  return LoopbackHttpResponse::json(200, body);
}

// A transport failure or malformed answer, as its message.
std::string policyError(const VersionPolicyResult &result) {
  // A success turns into "<ok>", so a test that expects an error message fails with readable text
  // instead of a bad variant access.
  if (const auto *err = std::get_if<VersionPolicyErr>(&result)) return policyU8(err->message);
  return "<ok>";
}

// Parts compare as numbers, so 1.10.0 beats 1.9.9 although text order says otherwise. Missing
// parts count as 0, as does a part that is not a number. A suffix is cut at the first "-" or "+",
// whichever comes first: "1.2.3+7-x" must lose "+7" too. Spaces around a part do not matter.
TEST(CompareSemver, ComparesDottedNumbers) {
  struct Case {
    const char *a;
    const char *b;
    int sign;
  };
  const std::vector<Case> cases = {
      {"1.10.0", "1.9.9", 1},
      {"1.2", "1.2.0", 0},
      {"1.2.3-beta.1+build.7", "1.2.3", 0},
      {"1.2.3+7-x", "1.2.3", 0},
      {"1.2.x", "1.2.0", 0},
      {"", "0.0.1", -1},
      {"", "0", 0},
      {" 2.0.0 ", "2.0.0", 0},
      {"1. 5", "1.5", 0},
      {"2", "10", -1},
      {"0.0.0", "0.0.0.1", -1},
      {"3.0.0", "2.99.99", 1},
  };
  for (const Case &c : cases) {
    const qint64 result = compareSemver(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
    // Reduces the result to -1, 0 or 1, because the size of the difference varies with the inputs:
    // "2" against "10" is only expected to be negative.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
  }
  // The first difference decides, as the difference of the numbers.
  EXPECT_EQ(compareSemver(QStringLiteral("1.7.3"), QStringLiteral("1.4.9")), 3);
}

// Both limits are exclusive: a version equal to the hard block is not blocked, and one equal to
// the recommendation is up to date. 1.9.9 lies below both limits, and the hard block wins.
// 2.2.0-rc1 counts as 2.2.0, which is above 2.1.0.
TEST(VersionPolicyStatus, HardBlockThenRecommended) {
  const QString hardBlock = QStringLiteral("2.0.0");
  const QString recommended = QStringLiteral("2.1.0");
  EXPECT_EQ(VersionPolicy::statusFor(QStringLiteral("2.0.0"), hardBlock, recommended),
            VersionPolicyStatus::recommendUpdate);
  EXPECT_EQ(VersionPolicy::statusFor(QStringLiteral("1.9.9"), hardBlock, recommended), VersionPolicyStatus::mustUpdate);
  EXPECT_EQ(VersionPolicy::statusFor(QStringLiteral("2.1.0"), hardBlock, recommended), VersionPolicyStatus::upToDate);
  EXPECT_EQ(VersionPolicy::statusFor(QStringLiteral("2.2.0-rc1"), hardBlock, recommended),
            VersionPolicyStatus::upToDate);
}

class VersionPolicyFetch : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against a server that
  // never opened its port.
  void SetUp() override { ASSERT_TRUE(server.isListening()) << policyU8(server.errorString()); }

  // Each call builds its own client. Waiting for the task inside the function keeps that client
  // alive until the coroutine has finished with it.
  VersionPolicyResult fetch() {
    VersionPolicyClient client(server.origin());
    return test::awaitTask(client.fetchPolicy());
  }

  test::LoopbackHttpServer server;
};

TEST_F(VersionPolicyFetch, ReadsThePolicyWithoutAToken) {
  server.route(QStringLiteral("GET"), kPolicyPath, policyAnswer("1.5.0", "1.8.2"));
  const VersionPolicyResult result = fetch();
  ASSERT_TRUE(std::holds_alternative<VersionPolicyOk>(result)) << policyError(result);
  // The fields run minimum, recommended, hard block. All three values differ, so a mix-up between
  // any two of them shows.
  EXPECT_EQ(std::get<VersionPolicyOk>(result),
            (VersionPolicyOk{QStringLiteral("1.0.0"), QStringLiteral("1.8.2"), QStringLiteral("1.5.0")}));

  ASSERT_EQ(server.requestCount(), 1);
  const test::LoopbackHttpRequest &request = server.request(0);
  EXPECT_EQ(policyU8(request.method), "GET");
  EXPECT_EQ(policyU8(request.path), "/api/version-policy");
  EXPECT_EQ(request.header("Accept"), QByteArray("application/json"));
  // The policy has to be readable before anyone has signed in, so the request carries no
  // credentials.
  EXPECT_FALSE(request.headers.contains("Authorization"));
}

// The messages show the order of the checks: the body must be a JSON object, "ok" must be exactly
// true, "data" must be an object, and all three versions must be texts. {"ok":1,"data":{}} is
// therefore a refusal, not a case of missing versions. A JSON refusal speaks through its own
// message even with a 403, and a fixed text replaces a message that is not text.
TEST_F(VersionPolicyFetch, MalformedAnswersAndRefusals) {
  struct Case {
    const char *name;
    LoopbackHttpResponse response;
    const char *message;
  };
  const std::vector<Case> cases = {
      {"html 404", LoopbackHttpResponse::text(404, "<html>Not here</html>", "text/html"), "Response was not JSON"},
      {"json list", LoopbackHttpResponse::json(200, "[1,2]"), "Response was not JSON"},
      {"empty body", LoopbackHttpResponse::empty(200), "Response was not JSON"},
      {"data missing", LoopbackHttpResponse::json(200, R"({"ok":true})"), "Envelope missing data"},
      {"data a list", LoopbackHttpResponse::json(200, R"({"ok":true,"data":[]})"), "Envelope missing data"},
      {"only recommended", LoopbackHttpResponse::json(200, R"({"ok":true,"data":{"recommended_version":"2.0.0"}})"),
       "Envelope missing version fields"},
      {"a version as a number",
       LoopbackHttpResponse::json(
           200, R"({"ok":true,"data":{"min_supported_version":"1","recommended_version":2,"hard_block_below":"1"}})"),
       "Envelope missing version fields"},
      {"refusal with a message", LoopbackHttpResponse::json(403, R"({"ok":false,"message":"Nope"})"), "Nope"},
      {"refusal with a number message", LoopbackHttpResponse::json(400, R"({"ok":false,"message":7})"),
       "Worker rejected the request"},
      {"ok not exactly true", LoopbackHttpResponse::json(200, R"({"ok":1,"data":{}})"), "Worker rejected the request"},
      // Redirects are not followed: the 302 itself is the answer.
      {"redirect", LoopbackHttpResponse::empty(302).addHeader("Location", "/elsewhere"), "Response was not JSON"},
  };
  for (const Case &c : cases) {
    server.enqueue(QStringLiteral("GET"), kPolicyPath, c.response);
    EXPECT_EQ(policyError(fetch()), c.message) << c.name;
  }
  EXPECT_EQ(server.requestCount(), int(cases.size()));  // nothing followed the redirect
}

TEST_F(VersionPolicyFetch, ServerAndTransportFailures) {
  // The status outranks the body: "ok" is true here, yet the error must name 503 rather than the
  // missing version fields.
  server.enqueue(QStringLiteral("GET"), kPolicyPath, LoopbackHttpResponse::json(503, R"({"ok":true,"data":{}})"));
  const VersionPolicyResult unavailable = fetch();
  ASSERT_TRUE(std::holds_alternative<VersionPolicyErr>(unavailable));
  EXPECT_NE(policyError(unavailable).find("503"), std::string::npos) << policyError(unavailable);

  VersionPolicyClient client(test::refusingLoopbackOrigin());
  const VersionPolicyResult refused = test::awaitTask(client.fetchPolicy());
  ASSERT_TRUE(std::holds_alternative<VersionPolicyErr>(refused));
  // The wording comes from the network layer, so the test asks only that there is some.
  EXPECT_FALSE(std::get<VersionPolicyErr>(refused).message.isEmpty());
}

TEST_F(VersionPolicyFetch, GivesUpAfterFourSecondsOnTheInjectedTimers) {
  test::FakeClock clock;
  test::FakeTimerFactory timers(clock);
  server.route(QStringLiteral("GET"), kPolicyPath, LoopbackHttpResponse::stalled());

  VersionPolicyClient client(server.origin(), timers);
  std::optional<VersionPolicyResult> outcome;
  // The lambda keeps its captures in the closure object, not in the coroutine frame. The closure
  // therefore needs a name that outlives the task; a temporary would leave the resumed coroutine
  // with dangling references.
  auto run = [&]() -> QCoro::Task<void> { outcome = co_await client.fetchPolicy(); };
  QCoro::Task<void> task = run();

  ASSERT_TRUE(server.waitForRequests(1));
  // The client arms its time-out once it sees its request written, on a later turn of the loop.
  ASSERT_TRUE(test::processEventsUntil([&] { return timers.nextDueMicros().has_value(); }));
  // 4'000'000 microseconds are the four seconds, measured from the fake clock's present time.
  EXPECT_EQ(*timers.nextDueMicros() - clock.nowMicros(), 4'000'000);

  timers.advance(3999ms);
  // The return value is ignored on purpose. This only gives a time-out that fired too early some
  // real time to surface before the next line looks.
  test::processEventsUntil([&] { return outcome.has_value(); }, 100);
  EXPECT_FALSE(outcome.has_value());

  timers.advance(1ms);
  ASSERT_TRUE(test::processEventsUntil([&] { return outcome.has_value(); }));
  ASSERT_TRUE(std::holds_alternative<VersionPolicyErr>(*outcome));
  EXPECT_NE(policyError(*outcome).find("4000"), std::string::npos) << policyError(*outcome);
}

class VersionPolicyProviders : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.isListening()); }

  // The container built from these keeps a pointer to the fixture's timers, so it must not outlive
  // the test. The containers here are locals of the test bodies, which end before the fixture
  // does.
  std::vector<Override> overrides(const char *currentVersion) {
    return {overrideWithValue(defaultApiOriginProvider, server.origin()),
            overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
            overrideWithValue(currentAppVersionProvider, QString::fromUtf8(currentVersion))};
  }

  test::LoopbackHttpServer server;
  test::FakeClock clock;
  // Holds a reference to the clock, so the clock must be declared before it.
  test::FakeTimerFactory timers{clock};
};

TEST_F(VersionPolicyProviders, ComparesTheRunningVersionWithThePolicy) {
  server.route(QStringLiteral("GET"), kPolicyPath, policyAnswer("2.0.0", "2.1.0"));
  struct Case {
    const char *current;
    VersionPolicyStatus status;
  };
  for (const Case &c :
       {Case{"1.9.9", VersionPolicyStatus::mustUpdate}, Case{"2.0.0", VersionPolicyStatus::recommendUpdate},
        Case{"2.1.0", VersionPolicyStatus::upToDate}}) {
    // A new container for each case, so that no policy cached for the previous running version is
    // read again.
    ProviderContainer container(overrides(c.current));
    const VersionPolicy policy = test::awaitTask(container.future(versionPolicyProvider));
    // The policy names the recommended version even when the hard block decides: 1.9.9 must update
    // because of 2.0.0 but is shown 2.1.0.
    EXPECT_EQ(policy, (VersionPolicy{QString::fromUtf8(c.current), QStringLiteral("2.1.0"), c.status})) << c.current;
  }
}

// The server's version texts reach the update pages: a text that is not a version (markup, a path, words)
// recommends nothing and blocks nothing, while a real one beside it still counts.
TEST_F(VersionPolicyProviders, AVersionThatIsNotAVersionIsIgnored) {
  struct Case {
    const char *hardBlock;
    const char *recommended;
    VersionPolicyStatus status;
    const char *shown;  // the version the pages name
  };
  // The running version is 1.5.0 throughout. "9.0.0<b>" would block it if its digits counted, but
  // the whole text is dropped and 2.0.0 still recommends. With an unusable recommendation beside a
  // hard block of 3.0.0, the pages name 3.0.0 instead. Even a trailing line break disqualifies a
  // text, while a proper pre-release and build suffix is kept in full.
  const Case cases[] = {
      {"1.0.0", "<img src=\"file:///etc/passwd\">9.9.9", VersionPolicyStatus::upToDate, ""},
      {"9.0.0<b>", "2.0.0", VersionPolicyStatus::recommendUpdate, "2.0.0"},
      {"3.0.0", "\\\\host\\share\\x.png", VersionPolicyStatus::mustUpdate, "3.0.0"},
      {"1.0.0", "2.0.0\n", VersionPolicyStatus::upToDate, ""},
      {"1.0.0", "2.5.0-rc.1+build.7", VersionPolicyStatus::recommendUpdate, "2.5.0-rc.1+build.7"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.recommended);
    server.route(QStringLiteral("GET"), kPolicyPath, policyAnswer(c.hardBlock, c.recommended));
    ProviderContainer container(overrides("1.5.0"));
    const VersionPolicy policy = test::awaitTask(container.future(versionPolicyProvider));
    EXPECT_EQ(policy.status, c.status);
    // The name matters only when an update is offered, so the empty texts in the table are never
    // compared.
    if (c.status != VersionPolicyStatus::upToDate) { EXPECT_EQ(policy.recommendedVersion, QString::fromUtf8(c.shown)); }
  }
}

TEST_F(VersionPolicyProviders, AFailedFetchCountsAsUpToDate) {
  server.route(QStringLiteral("GET"), kPolicyPath, LoopbackHttpResponse::json(503, R"({"ok":false})"));
  ProviderContainer container(overrides("1.0.0"));
  const VersionPolicy policy = test::awaitTask(container.future(versionPolicyProvider));
  // The running version stands in for the recommended one, so an outage neither blocks nor nags
  // anyone.
  EXPECT_EQ(policy, (VersionPolicy{QStringLiteral("1.0.0"), QStringLiteral("1.0.0"), VersionPolicyStatus::upToDate}));
}

TEST_F(VersionPolicyProviders, TheControllerRefetchesEverySixHoursUntilDisposed) {
  server.route(QStringLiteral("GET"), kPolicyPath, policyAnswer("1.0.0", "3.0.0"));
  ProviderContainer container(overrides("2.0.0"));
  // The callback ignores its values; the listener is there to keep the policy watched while the
  // refreshes run.
  auto watching = container.listen(versionPolicyProvider, [](const std::optional<AsyncValue<VersionPolicy>> &,
                                                             const AsyncValue<VersionPolicy> &) {});

  // Creating the controller starts the first fetch.
  const std::shared_ptr<VersionPolicyController> controller = container.read(versionPolicyControllerProvider);
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(test::awaitTask(container.future(versionPolicyProvider)).status, VersionPolicyStatus::recommendUpdate);
  ASSERT_EQ(timers.pendingTimerCount(), 1);  // the fetch is done: only the refresh timer is left

  timers.advance(6h - 1ms);
  EXPECT_FALSE(test::processEventsUntil([&] { return server.requestCount() > 1; }, 50)) << "fetched before its time";
  EXPECT_EQ(server.requestCount(), 1);

  timers.advance(1ms);
  ASSERT_TRUE(server.waitForRequests(2));
  // Lets the fetch finish before time moves again. Its four-second time-out would otherwise still
  // be pending and fire within the next six hours.
  test::awaitTask(container.future(versionPolicyProvider));

  // A second full period shows that the refresh repeats and is not a single shot.
  timers.advance(6h);
  ASSERT_TRUE(server.waitForRequests(3));
  test::awaitTask(container.future(versionPolicyProvider));

  // Disposing the provider stops the refresh.
  container.invalidate(versionPolicyControllerProvider);
  // The test holds its own shared pointer, so the controller can still be asked after the
  // container has let go of it.
  EXPECT_TRUE(controller->isDisposed());
  EXPECT_EQ(timers.pendingTimerCount(), 0);
  // Two whole periods pass, so a refresh that survived the disposal would have shown up as a
  // fourth request.
  timers.advance(12h);
  EXPECT_FALSE(test::processEventsUntil([&] { return server.requestCount() > 3; }, 50)) << "disposed, it fetched";
  EXPECT_EQ(server.requestCount(), 3);
}

}  // namespace tavro::version_policy_test
