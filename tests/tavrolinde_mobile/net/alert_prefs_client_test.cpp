// The messenger alert settings client against a loopback server: the lenient status, the four raw changes
// with their own answers (never retried), the test message, the connect link and the status provider.
#include "tavrolinde_mobile/src/net/alert_prefs_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// The base fixture brings the loopback server, makeClient() and run(), which drives a client's
// task to its result. GoogleTest builds a new fixture for each test, so request indexes and counts
// start from zero in each.
class AlertPrefsClientTest : public ApiClientFixture {};

TEST_F(AlertPrefsClientTest, TheStatusReadsQuietHoursAlertsAndLenientFlags) {
  // Numbers and flags come here in mixed forms, as numbers and as text, and each must read the
  // same. The alerts list mixes one usable entry with three that have no usable kind.
  const Json data = Json::object({{"configured", 1},
                                  {"connected", "true"},
                                  {"telegram_username", "rahim_shop"},
                                  {"connected_at", "1748566800"},
                                  {"alerts", Json::array({Json::object({{"kind", "stock.low"}, {"channel", "telegram"}}),
                                                          Json::object({{"default_channel", "telegram"}}), Json::object({{"kind", ""}}), 4})},
                                  {"quiet_hours", Json::object({{"quiet_start_min", "1320"}, {"quiet_end_min", 420}})}});
  server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications/telegram"), okData(data));
  const AlertPrefsResult<TelegramAlertsStatus> status = run(AlertPrefsClient(makeClient()).fetchStatus());
  ASSERT_TRUE(status.isOk());
  EXPECT_TRUE(status.value().configured);
  EXPECT_TRUE(status.value().connected);
  EXPECT_EQ(status.value().connectedAt, 1748566800);
  // The text "1320" and the number 420 are both minutes after midnight: 1320 = 22 * 60 is 22:00
  // and 420 = 7 * 60 is 07:00.
  EXPECT_EQ(status.value().quietStartMin, 22 * 60);
  EXPECT_EQ(status.value().quietEndMin, 7 * 60);
  // Four entries came and one is kept: the second has no kind, the third an empty one, and 4 is
  // not an object. A bad entry is dropped without failing the whole status.
  ASSERT_EQ(status.value().alerts.size(), 1);
  // The entry names a kind and a channel and nothing else, so the middle "off" is filled in by the
  // client.
  EXPECT_EQ(status.value().alerts[0], (AlertPref{QStringLiteral("stock.low"), QStringLiteral("off"), QStringLiteral("telegram")}));
  // An unset channel is a state of its own, apart from the text "off".
  EXPECT_EQ(status.value().alerts[0].withChannel(std::nullopt).channel, std::nullopt);
}

TEST_F(AlertPrefsClientTest, ConnectedIsTrueOnlyForTrueAndOne) {
  // The match is exact: text is compared with its case, so "TRUE" is false, and a number other
  // than 1 is not taken as true, so 2 is false.
  const std::pair<Json, bool> cases[] = {{"true", true}, {"1", true}, {1, true}, {true, true}, {"yes", false}, {"TRUE", false}, {2, false}};
  AlertPrefsClient client(makeClient());
  for (const auto &[value, connected] : cases) {
    // One answer is queued per pass for the same client. Its quiet_hours is text where an object
    // belongs, which must leave the hours unset and the rest of the status readable.
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/notifications/telegram"),
                   okData(Json::object({{"connected", value}, {"quiet_hours", "22:00"}})));
    const AlertPrefsResult<TelegramAlertsStatus> status = run(client.fetchStatus());
    EXPECT_EQ(status.value().connected, connected) << value.dump();
    EXPECT_EQ(status.value().quietStartMin, std::nullopt);
  }
}

TEST_F(AlertPrefsClientTest, ChangesReadTheirOwnAnswersAndAreNotRetried) {
  // A 2xx answer counts as success unless its JSON says ok is false, so even the plain text "done"
  // passes. For a refusal the message is the error's own message, then its code or text, then
  // "Request failed"; an error status without JSON gives "HTTP 500" and the like.
  struct Case {
    const char *what;
    LoopbackHttpResponse response;
    const char *message;  // none: success
  } cases[] = {
      {"ok", okData(Json::object()), nullptr},
      {"not JSON", LoopbackHttpResponse::text(200, "done"), nullptr},
      {"code only", LoopbackHttpResponse::json(200, Json::object({{"ok", false}, {"error", Json::object({{"code", "forbidden"}})}})), "forbidden"},
      {"error text", LoopbackHttpResponse::json(200, Json::object({{"ok", false}, {"error", "quiet_hours_invalid"}})), "quiet_hours_invalid"},
      {"bare refusal", LoopbackHttpResponse::json(200, Json::object({{"ok", false}})), "Request failed"},
      {"500 not JSON", LoopbackHttpResponse::text(500, "<html>"), "HTTP 500"},
      {"403 with message", errorCode(403, "forbidden", "Owners only"), "Owners only"},
      {"503 outage", LoopbackHttpResponse::text(503, "busy"), "HTTP 503"},
  };
  AlertPrefsClient client(makeClient());
  const QString path = QStringLiteral("/api/notifications/telegram/settings");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    server.enqueue(QStringLiteral("PATCH"), path, c.response);
    const AlertPrefsResult<void> result = run(client.updateQuietHours(1320, std::nullopt));
    // A null message marks a case that must succeed, so there is no error to compare.
    if (!c.message) {
      EXPECT_TRUE(result.isOk());
      continue;
    }
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QStringLiteral("AlertPrefsRequestError"));
    EXPECT_EQ(result.error().message, QLatin1String(c.message));
  }
  // One request per case, the 500 and 503 answers included: a second try of either would raise the
  // count above the number of cases.
  EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), path), int(std::size(cases)));
  // An hour that is not set goes out as an explicit null; the key is not left out of the body.
  EXPECT_EQ(server.request(0).bodyJson(), Json::object({{"quiet_start_min", 1320}, {"quiet_end_min", nullptr}}));
}

TEST_F(AlertPrefsClientTest, EachChangeGoesToItsPath) {
  // Any path gets a good answer here, so a call sent to the wrong place still completes and shows
  // up in the recorded requests below.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json::object()); });
  AlertPrefsClient client(makeClient());
  EXPECT_TRUE(run(client.updatePref(QStringLiteral("stock.low"), QStringLiteral("off"))).isOk());
  EXPECT_TRUE(run(client.updateMode(QStringLiteral("digest"))).isOk());
  EXPECT_TRUE(run(client.disconnect()).isOk());
  // Method and path are joined into one text, so a single comparison covers both.
  EXPECT_EQ(server.request(0).method + server.request(0).path, QStringLiteral("PATCH/api/notifications/telegram/prefs"));
  EXPECT_EQ(server.request(0).bodyJson(), Json::object({{"kind", "stock.low"}, {"channel", "off"}}));
  EXPECT_EQ(server.request(1).method + server.request(1).path, QStringLiteral("PATCH/api/notifications/telegram"));
  EXPECT_EQ(server.request(1).bodyJson(), Json::object({{"mode", "digest"}}));
  EXPECT_EQ(server.request(2).method + server.request(2).path, QStringLiteral("DELETE/api/notifications/telegram"));
  EXPECT_TRUE(server.request(2).body.isEmpty());
}

TEST_F(AlertPrefsClientTest, TheTestMessageAndTheConnectLink) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/notifications/telegram/test"), okData(Json::object({{"sent", "1"}})));
  // These three answers are used up in order by the three createConnectToken() calls below: a
  // link, an empty link, then a 401.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/notifications/telegram/connect-token"),
                 {okData(Json::object({{"deep_link", "https://t.me/shop_bot?start=abc"}, {"bot_username", "shop_bot"}})),
                  okData(Json::object({{"deep_link", ""}})), errorCode(401, "session_expired", "Signed out")});
  AlertPrefsClient client(makeClient());
  // The flag "sent" came as the text "1" and reads as true, by the same lenient rule as the status
  // flags.
  EXPECT_EQ(run(client.sendTest(QStringLiteral("stock.low"))).value(), (AlertTestResult{true, QString()}));
  EXPECT_EQ(server.request(0).bodyJson(), Json::object({{"kind", "stock.low"}}));
  EXPECT_EQ(run(client.createConnectToken()).value().deepLink, QStringLiteral("https://t.me/shop_bot?start=abc"));
  // Request 0 was the test message, so request 1 is the first connect call, which posts no body.
  EXPECT_TRUE(server.request(1).body.isEmpty());
  // The answer is a 200, yet a connect token without a link is of no use, so an empty link is an
  // error just like an absent one.
  const AlertPrefsResult<TelegramConnectToken> empty = run(client.createConnectToken());
  ASSERT_TRUE(empty.isErr());
  EXPECT_EQ(empty.error().message, QStringLiteral("deep_link missing from response"));
  const AlertPrefsResult<TelegramConnectToken> signedOut = run(client.createConnectToken());
  ASSERT_TRUE(signedOut.isErr());
  EXPECT_EQ(signedOut.error().typeName(), QStringLiteral("AlertPrefsUnauthorizedError"));
}

TEST_F(AlertPrefsClientTest, AnUnansweredTestMessageIsSentOnce) {
  // After a reset the client can't tell whether the server acted on the request, and sending it
  // again could deliver the message twice. The error is passed to the caller instead.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/notifications/telegram/test"), LoopbackHttpResponse::connectionReset());
  const AlertPrefsResult<AlertTestResult> result = run(AlertPrefsClient(makeClient()).sendTest(QStringLiteral("x")));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(AlertPrefsClientTest, TheStatusProviderLoadsOnceAndNeedsAWorkspace) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications/telegram"), okData(Json::object({{"configured", true}})));
  ProviderContainer container({overrideWithValue(apiClientProvider, makeClient())});
  EXPECT_TRUE(awaitTask(container.future(telegramAlertsStatusProvider)).configured);
  // The wait ends early if the provider is dropped or a second request arrives; running to its
  // end, which gives false, is the wanted outcome.
  EXPECT_FALSE(processEventsUntil([&] { return !container.exists(telegramAlertsStatusProvider) || server.requestCount() > 1; }, 30)) << "let go while the container lives";
  EXPECT_TRUE(awaitTask(container.future(telegramAlertsStatusProvider)).configured);
  EXPECT_EQ(server.requestCount(), 1) << "kept while the container lives";

  // A null client stands for no workspace being open. A second container is used because the first
  // one already holds a loaded status.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  try {
    (void)awaitTask(signedOut.future(telegramAlertsStatusProvider));
    // Reached when the await returns without throwing, which would mean a status was given with no
    // client to fetch it.
    FAIL() << "no client, no status";
  } catch (const AlertPrefsFailure &failure) {
    EXPECT_EQ(failure.error(), (AlertPrefsError{AlertPrefsErrorKind::request, QStringLiteral("No active workspace")}));
  }
}

}  // namespace
}  // namespace tavro::test::api_client_support
