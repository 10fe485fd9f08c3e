// The SMS credit client against a loopback server: lenient counts and strict flags, the top-up's payment
// address, refusals with their details, and how long the summary provider keeps a loaded summary.
#include "tavrolinde_mobile/src/net/sms_credit_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Adds nothing to the API client fixture. It gives the tests that call the client directly a suite
// of their own, and it is the base of the hold tests below, which go through the summary provider
// and move time by hand.
class SmsCreditClientTest : public ApiClientFixture {};

TEST_F(SmsCreditClientTest, TheSummaryReadsCountsLenientlyAndFlagsStrictly) {
  // Counts take a number or a numeric text and drop a fraction: "250" gives 250 and 99.9 gives 99,
  // while an absent count or "lots" gives 0. The simulated flag is true only for a JSON true; the
  // text "true" and the number 1 both read as false.
  struct Case {
    Json data;
    qint64 balance;
    bool simulated;
    qint64 allowance = 0;
    qint64 trial = 0;
  } cases[] = {{Json::object({{"balance", "250"}, {"simulated", "true"}}), 250, false},
               {Json::object({{"balance", 99.9}, {"simulated", true}}), 99, true},
               {Json::object({{"simulated", 1}}), 0, false},
               {Json::object({{"balance", "lots"}}), 0, false},
               {Json::object({{"monthly_allowance", 300}, {"trial_credits", "50"}}), 0, false, 300, 50}};
  SmsCreditClient client(makeClient());
  for (const Case &c : cases) {
    // Adds the case's JSON to each failure message, since the rows have no names.
    SCOPED_TRACE(c.data.dump());
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sms/summary"), okData(c.data));
    const SmsCreditResult<SmsSummary> summary = run(client.fetchSummary());
    ASSERT_TRUE(summary.isOk());
    EXPECT_EQ(summary.value().balance, c.balance);
    EXPECT_EQ(summary.value().simulated, c.simulated);
    EXPECT_EQ(summary.value().monthlyAllowance, c.allowance);
    EXPECT_EQ(summary.value().trialCredits, c.trial);
    // No row sends this flag, so its default is what is checked.
    EXPECT_FALSE(summary.value().gatewayConfigured);
  }
}

TEST_F(SmsCreditClientTest, PacksAndSendsReadTheirMembers) {
  // The second item is a text, not a pack, and must be skipped without spoiling the list. The
  // price arrives as a text and is read as 5000.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/sms/packs"),
               okData(Json::object({{"packs", Json::array({Json::object({{"id", "p100"}, {"credits", 100}, {"price_minor", "5000"}}), "x"})}})));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/send"), okData(Json::object({{"id", "m1"}, {"balance", 41}})));
  SmsCreditClient client(makeClient());
  EXPECT_EQ(run(client.fetchPacks()).value(), (QList<SmsTopupPack>{{QStringLiteral("p100"), 100, 5000}}));
  const SmsCreditResult<SmsSendResult> sent = run(client.sendTest(QStringLiteral("01711000000"), QStringLiteral("Test")));
  // The answer has no status, so "sent" is the client's fallback.
  EXPECT_EQ(sent.value(), (SmsSendResult{QStringLiteral("m1"), QStringLiteral("sent"), 41}));
  // Index 1, because fetching the packs was request 0. The kind is added by sendTest, not by the
  // caller.
  EXPECT_EQ(server.request(1).bodyJson(), Json::object({{"to", "01711000000"}, {"body", "Test"}, {"kind", "test"}}));
}

TEST_F(SmsCreditClientTest, ATopUpNeedsItsPaymentAddressAndIsSentOnce) {
  // Three answers for the three calls below, in order: a usable address, an empty one, and a
  // connection that is cut.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"),
                 {okData(Json::object({{"gateway_url", "https://pay.example.com/s/1"}})), okData(Json::object({{"gateway_url", ""}})),
                  LoopbackHttpResponse::connectionReset()});
  SmsCreditClient client(makeClient());
  EXPECT_EQ(run(client.topup(QStringLiteral("p100"))).value(), QStringLiteral("https://pay.example.com/s/1"));
  EXPECT_EQ(server.request(0).bodyJson(), Json::object({{"pack", "p100"}}));
  const SmsCreditResult<QString> empty = run(client.topup(QStringLiteral("p100")));
  ASSERT_TRUE(empty.isErr());
  EXPECT_EQ(empty.error().typeName(), QStringLiteral("SmsCreditServerError"));
  // The server answered with success; the client itself reports the missing address as a server
  // error with status 502.
  EXPECT_EQ(empty.error().status, 502);
  EXPECT_EQ(empty.error().message, QStringLiteral("Top-up response missing gateway_url"));
  const SmsCreditResult<QString> dropped = run(client.topup(QStringLiteral("p100")));
  ASSERT_TRUE(dropped.isErr());
  EXPECT_EQ(dropped.error().typeName(), QStringLiteral("SmsCreditNetworkError"));
  // Three calls and three requests: the one whose connection was cut is not tried again.
  EXPECT_EQ(server.requestCount(), 3);
}

TEST_F(SmsCreditClientTest, RefusalsKeepTheirCodeAndDetails) {
  // The details sit beside the error object, not inside it, and this is where the client has to
  // look for the balance.
  const auto refusal = [](const char *code, Json details) {
    return LoopbackHttpResponse::json(
        402, Json::object({{"ok", false}, {"error", Json::object({{"code", code}, {"message", "Refused"}})}, {"details", std::move(details)}}));
  };
  // The type follows the code before the status: all three refusals are sent with 402, yet
  // "forbidden" gets its own type. The balance in the details is read strictly, unlike the
  // summary's counts, so a 0 is kept as 0 and the text "0" gives no balance.
  struct Case {
    LoopbackHttpResponse response;
    const char *type;
    std::optional<qint64> balance;
  } cases[] = {{refusal("sms_no_credit", Json::object({{"balance", 0}})), "SmsCreditValidationError", 0},
               {refusal("sms_no_credit", Json::object({{"balance", "0"}})), "SmsCreditValidationError", std::nullopt},
               {refusal("forbidden", Json::object()), "SmsCreditForbiddenError", std::nullopt},
               {errorCode(401, "session_expired", "Out"), "SmsCreditUnauthorizedError", std::nullopt},
               {errorCode(500, "boom", "Down"), "SmsCreditServerError", std::nullopt}};
  SmsCreditClient client(makeClient());
  for (const Case &c : cases) {
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/sms/send"), c.response);
    const SmsCreditResult<SmsSendResult> result = run(client.sendTest(QStringLiteral("017"), QStringLiteral("x")));
    ASSERT_TRUE(result.isErr()) << c.type;
    EXPECT_EQ(result.error().typeName(), QLatin1String(c.type));
    EXPECT_EQ(result.error().detailBalance(), c.balance);
  }
}

// Watches the summary through a container whose timers are moved by hand, and counts requests to
// tell a kept summary from one loaded again.
class SmsSummaryHoldTest : public SmsCreditClientTest {
 protected:
  void SetUp() override {
    SmsCreditClientTest::SetUp();
    server.route(QStringLiteral("GET"), QStringLiteral("/api/sms/summary"), okData(Json::object({{"balance", 12}})));
    // The container only borrows the timers. The cast makes the replaced value a plain
    // TimerFactory pointer, the type that the provider is given in both containers here.
    container.emplace(std::vector<Override>{overrideWithValue(apiClientProvider, makeClient()),
                                            overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
  }
  // Opens a watch and waits until the summary has loaded. The caller must hold on to the returned
  // subscription, because closing it is what ends the watch. The check is a non-fatal one, as a
  // fatal one cannot be used in a function that returns a value.
  ProviderSubscription watchSummary() {
    ProviderSubscription subscription = container->listen(smsSummaryProvider, [](const auto &, const auto &) {});
    EXPECT_TRUE(processEventsUntil([&] { return container->read(smsSummaryProvider).hasValue(); }));
    return subscription;
  }
  // The condition is never true, so events are processed for the whole span and work put off by a
  // close or a timer gets done.
  void settle() { processEventsUntil([] { return false; }, 30); }
  // Time moves first, then the events run, so that whatever the timers set off has happened before
  // the test goes on.
  void after(std::chrono::seconds step) {
    timers.advance(step);
    settle();
  }

  // A member of the derived fixture, so it is destroyed before the base's timers and server that
  // it uses.
  std::optional<ProviderContainer> container;
};

// Time is counted from the load: closed at 10 s and reopened at 30 s, the summary is still there.
// Closed again, it reaches 61 s with nobody watching, past the minute, so the next watch sends a
// second request.
TEST_F(SmsSummaryHoldTest, ASummaryClosedEarlyIsServedAgainWithinTheMinute) {
  ProviderSubscription screen = watchSummary();
  EXPECT_EQ(container->read(smsSummaryProvider).value().balance, 12);
  after(std::chrono::seconds(10));
  screen.close();
  // Lets the close take effect before the clock moves, so that the next 20 seconds count as
  // unwatched.
  settle();
  after(std::chrono::seconds(20));
  ProviderSubscription again = watchSummary();
  EXPECT_EQ(server.requestCount(), 1) << "reopened at 30 s: no new request";
  again.close();
  after(std::chrono::seconds(31));
  ProviderSubscription later = watchSummary();
  EXPECT_EQ(server.requestCount(), 2) << "unwatched past the minute: loaded again";
}

// A watched summary is neither dropped nor reloaded when the minute passes: at 120 s there is
// still one request. With the minute already over, nothing holds it after the close, so the next
// watch loads it again at once.
TEST_F(SmsSummaryHoldTest, ASummaryWatchedPastTheMinuteGoesWhenItsScreenCloses) {
  ProviderSubscription screen = watchSummary();
  after(std::chrono::seconds(120));
  EXPECT_EQ(server.requestCount(), 1);
  screen.close();
  settle();
  ProviderSubscription next = watchSummary();
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(SmsSummaryHoldTest, WithoutAWorkspaceTheSummaryFails) {
  // A container of its own is needed, since the fixture's one has a working API client.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                               overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
  try {
    (void)awaitTask(signedOut.future(smsSummaryProvider));
    // Reached only if the await did not throw. It ends the test without an exception, so the
    // handler below is not entered.
    FAIL() << "no client, no summary";
  } catch (const SmsCreditFailure &failure) {
    // The missing client must show as a credit error with its own type, not as a network failure
    // or an empty summary.
    EXPECT_EQ(failure.error().typeName(), QStringLiteral("SmsCreditMissingWorkspaceError"));
    EXPECT_EQ(failure.error().message, QStringLiteral("No active workspace"));
  }
}

}  // namespace
}  // namespace tavro::test::api_client_support
