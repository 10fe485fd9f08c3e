// The live channel against a real websocket server: the upgrade, the ping, frames, reconnects and tokens.
#include "tavrolinde_mobile/src/realtime/realtime_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/realtime/realtime_test_support.h"
#include "tavrolinde_shared/src/utils/json_depth.h"
#include "tests/support/deep_nesting.h"

namespace tavro::test::realtime_support {
namespace client_test {

using S = RealtimeStatus;

// The wait runs on the fake timers, so a read stays pending until the test advances them, and
// overlapping reads with the same wait end in the order they began. The token is taken by value,
// so the suspended coroutine keeps its own copy; the timers are borrowed and must outlive it.
QCoro::Task<std::optional<QString>> tokenAfter(TimerFactory *timers, std::chrono::milliseconds wait,
                                               std::optional<QString> token) {
  co_await timers->delay(wait);
  co_return token;
}

// Sockets here are real while time is fake, so a test needs two kinds of steps: the waitFor
// helpers let network traffic happen, and timers.advance moves pings and reconnects. Clients are
// locals of the tests and so are destroyed before the timers and the recorder they point to.
class RealtimeClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ws.isListening()) << ws.errorString().toStdString(); }

  // The recorder is attached before the client is handed out, so it hears the first status that
  // connect() causes. Without a given random the jitter takes its upper bound, which makes a first
  // reconnect wait 1000 + 500 = 1500 ms.
  std::unique_ptr<RealtimeClient> makeClient(RealtimeTokenReader reader, RealtimeRandom random = {}) {
    RealtimeClient::Config config;
    config.apiOrigin = QStringLiteral("http://127.0.0.1:%1").arg(ws.port());
    config.readToken = std::move(reader);
    config.random = random ? std::move(random) : [](qint64 bound) { return bound; };
    config.timers = &timers;
    auto client = std::make_unique<RealtimeClient>(std::move(config));
    recorder.attach(*client);
    return client;
  }
  // The returned reader finishes without touching the timers, so a client using it can open its
  // channel with no step of fake time. An empty optional plays the signed-out case.
  static RealtimeTokenReader fixedToken(std::optional<QString> token) {
    return [token]() -> QCoro::Task<std::optional<QString>> { co_return token; };
  }

  // Steps the fake time line to the pending reconnect and returns how long it waited.
  std::chrono::milliseconds stepToReconnect() {
    // This takes the earliest timer of any kind, so call it only while a reconnect is what is due
    // next; on a connected client it would step to the ping instead.
    const std::optional<qint64> due = timers.nextDueMicros();
    // ADD_FAILURE records the failure but does not return, hence the explicit -1, which equals no
    // wait a test expects.
    if (!due) {
      ADD_FAILURE() << "no reconnect is pending";
      return std::chrono::milliseconds(-1);
    }
    const qint64 wait = *due - clock.nowMicros();
    // The step is made in microseconds so that it lands exactly on the due time; only the returned
    // value is cut to milliseconds.
    timers.advance(std::chrono::microseconds(wait));
    return std::chrono::milliseconds(wait / 1000);
  }

  LoopbackWebSocketServer ws;
  FakeClock clock;
  // Built from the clock, so it has to stay declared after it: members are initialised in
  // declaration order.
  FakeTimerFactory timers{clock};
  ClientRecorder recorder;
};

TEST_F(RealtimeClientTest, UpgradeCarriesTheBearerAndThePingComesTwentyFiveSecondsAfterTheHandshake) {
  // A second server whose address is given to nobody. Its handshake count must still be zero at
  // the end, which shows the client went to the configured origin.
  LoopbackWebSocketServer elsewhere;
  ASSERT_TRUE(elsewhere.isListening());
  const auto client = makeClient(fixedToken(QStringLiteral("tok-1")));
  client->connect();
  client->connect();  // already wanted: still one socket
  ASSERT_TRUE(recorder.waitForStatus(S::connected));
  ASSERT_EQ(ws.connectionCount(), 1);
  EXPECT_EQ(ws.connection(0).handshake.path, QStringLiteral("/api/live"));
  EXPECT_EQ(ws.connection(0).header("Authorization"), QByteArray("Bearer tok-1"));
  EXPECT_EQ(recorder.statuses, (QList<S>{S::connecting, S::connected}));

  // One millisecond short of the 25 seconds. The short event loop run after it gives a ping sent
  // too early the time to arrive, since a count read at once would miss it.
  timers.advance(24999ms);
  processEventsUntil([&] { return ws.messageCount() > 0; }, 50);
  EXPECT_EQ(ws.messageCount(), 0);
  timers.advance(1ms);
  ASSERT_TRUE(ws.waitForMessages(1));
  EXPECT_EQ(ws.connection(0).textMessages, QStringList{QStringLiteral(R"({"type":"ping"})")});
  // A second ping after another full interval shows that the timer repeats and was not armed once
  // for the handshake.
  timers.advance(25s);
  ASSERT_TRUE(ws.waitForMessages(2));

  // Checked last, so it also covers the doubled connect() above: a second socket opened late would
  // be counted here.
  EXPECT_EQ(ws.handshakeCount(), 1);
  EXPECT_EQ(elsewhere.handshakeCount(), 0);
}

TEST_F(RealtimeClientTest, BadFramesDeliverNothingAndTheNextGoodFrameArrives) {
  const auto client = makeClient(fixedToken(QStringLiteral("opaque-token")));  // no tenant claim: no check
  client->connect();
  ASSERT_TRUE(recorder.waitForStatus(S::connected));
  ws.sendText(QStringLiteral("not json"));
  // The content is a valid event for which the client has no objection; just the binary frame type
  // keeps it out.
  ws.sendBinary(0, QByteArray(frameOf(Json::array({eventJson("stock.changed", "vz_1")})).toUtf8()));
  // A greeting that also carries an event: the hello flag makes the client pass over the events in
  // the same frame.
  ws.sendText(QStringLiteral(R"({"hello":true,"events":[{"type":"stock.changed","virarozi_id":"vz_1"}]})"));
  ws.sendText(QStringLiteral("[1]"));
  // One frame with three outcomes: the first event lacks a tenant and the second has an empty
  // type, so both are dropped, while the third has a type the client does not know and is still
  // delivered as unknown with its payload.
  ws.sendText(frameOf(Json::array({Json::object({{"type", "stock.changed"}}), eventJson("", "vz_1"),
                                   eventJson("shelf.moved", "vz_2", Json::object({{"shelf", 4}}))})));
  ws.sendText(frameOf(Json::array({eventJson("stock.changed", "vz_1", Json::object({{"new_qty", 3}}))})));

  // Messages on one connection keep their order, so a wrongly accepted earlier frame would show up
  // ahead of these two. The extra wait that follows catches a third event.
  ASSERT_TRUE(recorder.waitForEvents(2));
  processEventsUntil([&] { return recorder.events.size() > 2; }, 50);
  ASSERT_EQ(recorder.events.size(), 2);
  EXPECT_EQ(recorder.events[0].type(), RealtimeEventType::unknown);
  EXPECT_EQ(recorder.events[0].payload(), Json::object({{"shelf", 4}}));
  EXPECT_EQ(recorder.events[1].type(), RealtimeEventType::stockChanged);
  EXPECT_EQ(recorder.events[1].newQty(), 3);
  EXPECT_EQ(ws.connectionCount(), 1);  // nothing of it cost the connection
}

// The channel carries small events: a message past the cap is never taken whole into memory; the channel
// closes and is opened again like any lost connection, and events under the cap keep arriving.
TEST_F(RealtimeClientTest, AMessageOverTheCapClosesTheChannelAndDeliversNothing) {
  const auto client = makeClient(fixedToken(QStringLiteral("opaque-token")));
  client->connect();
  ASSERT_TRUE(recorder.waitForStatus(S::connected));
  // The padding alone is as long as the whole cap, so the JSON around it is what takes the message
  // over.
  const QString padding(int(RealtimeClient::kMaxMessageBytes), QLatin1Char('x'));
  ws.sendText(frameOf(Json::array({eventJson("stock.changed", "vz_1", Json::object({{"note", padding.toStdString()}}))})));
  ASSERT_TRUE(recorder.waitForStatus(S::reconnecting));
  EXPECT_TRUE(recorder.events.isEmpty());
  // The wait of a first attempt, 1000 + 500 ms: an oversized message gets no special delay.
  EXPECT_EQ(stepToReconnect(), 1500ms);
  ASSERT_TRUE(recorder.waitForStatus(S::connected, 2));
  // Index 1 is the connection opened after the loss; the first one is closed and can carry nothing
  // more.
  ws.sendText(1, frameOf(Json::array({eventJson("stock.changed", "vz_1", Json::object({{"new_qty", 3}}))})));
  ASSERT_TRUE(recorder.waitForEvents(1));
  EXPECT_EQ(recorder.events[0].newQty(), 3);
}

// A frame nested past the depth cap is dropped like any malformed frame, before anything copies its events;
// the connection stays, and a frame nested exactly to the cap arrives whole.
TEST_F(RealtimeClientTest, AFrameNestedPastTheDepthCapIsDroppedAndOneAtTheCapArrives) {
  const auto client = makeClient(fixedToken(QStringLiteral("opaque-token")));
  client->connect();
  ASSERT_TRUE(recorder.waitForStatus(S::connected));
  // The frame, its events, the event and its payload take four levels.
  const auto frameNesting = [](int arrays) {
    // new_qty repeats the number of nested arrays, so the event that arrives tells which of the
    // two frames it came from. The first arg() fills %1 and the second fills %2.
    return QStringLiteral(R"({"events":[{"type":"stock.changed","virarozi_id":"vz_1","payload":{"new_qty":%1,"deep":%2}}]})")
        .arg(arrays)
        .arg(test::nestedJsonArraysText(arrays));
  };
  const QString tooDeep = frameNesting(test::kFarTooDeep);
  ASSERT_LT(quint64(tooDeep.toUtf8().size()), RealtimeClient::kMaxMessageBytes);  // under the size cap: only depth refuses it
  // Four levels of frame plus kMaxJsonDepth - 4 arrays give exactly the cap. If the frame built
  // above gains or loses a level, this 4 must change with it.
  const int atCap = kMaxJsonDepth - 4;
  // Sent first on purpose: had it been accepted, it would be events[0] and the new_qty check below
  // would fail.
  ws.sendText(tooDeep);
  ws.sendText(frameNesting(atCap));

  ASSERT_TRUE(recorder.waitForEvents(1));
  processEventsUntil([&] { return recorder.events.size() > 1; }, 50);
  ASSERT_EQ(recorder.events.size(), 1);
  EXPECT_EQ(recorder.events[0].newQty(), atCap);
  // Comparing the dumped bytes shows that the nesting arrived complete down to the innermost
  // array, not merely that some event came.
  EXPECT_EQ(dumpJsonBytes(recorder.events[0].payload().at("deep")), test::nestedJsonArrays(atCap));
  EXPECT_EQ(ws.connectionCount(), 1);
  EXPECT_FALSE(recorder.statuses.contains(S::reconnecting));
}

TEST_F(RealtimeClientTest, AnotherTenantsEventIsDroppedAndTheNextOwnOneArrives) {
  // This token carries a tenant claim, which switches on the check that the opaque tokens of the
  // other tests leave off.
  const auto client = makeClient(fixedToken(tenantToken("vz_own")));
  client->connect();
  ASSERT_TRUE(recorder.waitForStatus(S::connected));
  // Two foreign events of different types, so the check cannot depend on the kind of event. The
  // foreign figure names the same batch as the own one below, and letting it through would report
  // 0 instead of 9.
  ws.sendText(frameOf(Json::array({eventJson("stock.changed", "vz_other", Json::parse(R"({"batch_id":"b-1","new_qty":0})")),
                                   eventJson("payment.cleared", "vz_other")})));
  ws.sendText(frameOf(Json::array({eventJson("stock.changed", "vz_own", Json::parse(R"({"batch_id":"b-1","new_qty":9})"))})));
  ASSERT_TRUE(recorder.waitForEvents(1));
  processEventsUntil([&] { return recorder.events.size() > 1; }, 50);
  ASSERT_EQ(recorder.events.size(), 1);
  EXPECT_EQ(recorder.events[0].viraroziId(), QStringLiteral("vz_own"));
  EXPECT_EQ(recorder.events[0].newQty(), 9);
}

TEST_F(RealtimeClientTest, ALostConnectionIsReopenedAfterOneToOneAndAHalfSeconds) {
  const auto client = makeClient(fixedToken(QStringLiteral("tok-1")));
  client->connect();
  ASSERT_TRUE(recorder.waitForStatus(S::connected));
  // Cuts the connection off abruptly; the clean close further down takes the other way into the
  // same reconnect.
  ws.dropConnection(0);
  ASSERT_TRUE(recorder.waitForStatus(S::reconnecting));
  EXPECT_FALSE(client->hasChannel());

  // With the jitter at its upper bound the reconnect is due at 1500 ms, so at 1499 ms there must
  // still be a single handshake.
  timers.advance(1499ms);
  processEventsUntil([&] { return ws.handshakeCount() > 1; }, 50);
  EXPECT_EQ(ws.handshakeCount(), 1);
  timers.advance(1ms);
  ASSERT_TRUE(recorder.waitForStatus(S::connected, 2));
  EXPECT_EQ(ws.connectionCount(), 2);
  EXPECT_EQ(ws.connection(1).header("Authorization"), QByteArray("Bearer tok-1"));
  EXPECT_EQ(client->attempt(), 0);  // a good handshake starts the back-off afresh

  // A clean close by the server is a loss too.
  ws.closeConnection(1);
  // The third reconnecting status although this is the second loss: the reopening after the first
  // loss reported reconnecting once more before it connected.
  ASSERT_TRUE(recorder.waitForStatus(S::reconnecting, 3));
  // 1500 ms again and not 3000 ms, which shows in the timing that the successful handshake reset
  // the attempt count.
  EXPECT_EQ(stepToReconnect(), 1500ms);
  ASSERT_TRUE(recorder.waitForStatus(S::connected, 3));
}

TEST_F(RealtimeClientTest, WithoutATokenTheBackOffGrowsToThirtySecondsAndBothJitterEndsAreReached) {
  struct Case {
    RealtimeRandom random;
    QList<qint64> expectedMs;
  };
  // The base doubles from 1000 ms and is held at 30000 ms, where the sixth wait would have been
  // 32000. Jitter of up to half the base comes on top of the cap, hence 30000 + 15000 = 45000 at
  // the upper end.
  const Case cases[] = {
      {[](qint64) { return qint64(0); }, {1000, 2000, 4000, 8000, 16000, 30000, 30000}},
      {[](qint64 bound) { return bound; }, {1500, 3000, 6000, 12000, 24000, 45000, 45000}},
  };
  for (const Case &c : cases) {
    // A fresh recorder per case, since the check of the first status below would otherwise see the
    // previous client's.
    recorder = ClientRecorder();
    const auto client = makeClient(fixedToken(std::nullopt), c.random);
    client->connect();
    QList<qint64> waits;
    // No event loop runs between the steps: the empty token comes back at once, so the next
    // reconnect is already pending when the loop asks for it.
    for (int i = 0; i < c.expectedMs.size(); ++i) waits.append(stepToReconnect().count());
    EXPECT_EQ(waits, c.expectedMs);
    // Seven reconnects give at least fifteen statuses: connecting, the first loss, then a
    // reopening and a loss per step, with the last loss not waited for.
    ASSERT_TRUE(processEventsUntil([&] { return recorder.statuses.size() >= 15; }));
    EXPECT_EQ(recorder.statuses.front(), S::connecting);
    EXPECT_EQ(recorder.statuses.count(S::reconnecting), recorder.statuses.size() - 1);
    // Without a token the client does not even try the upgrade, so the server sees nothing.
    EXPECT_EQ(ws.handshakeCount(), 0);
  }
}

TEST_F(RealtimeClientTest, AFailingTokenReaderCountsAsAMissingToken) {
  int reads = 0;
  const auto client = makeClient([&reads]() -> QCoro::Task<std::optional<QString>> {
    // Inside a coroutine the exception is stored in the task and surfaces where the client awaits
    // it, so the client has to catch it there.
    if (++reads < 3) throw std::runtime_error("store locked");
    co_return QStringLiteral("tok-late");
  });
  client->connect();
  EXPECT_EQ(stepToReconnect(), 1500ms);
  // The second wait doubles, so a failed read raises the attempt count just as a lost connection
  // does. The third read succeeds.
  EXPECT_EQ(stepToReconnect(), 3000ms);
  ASSERT_TRUE(recorder.waitForStatus(S::connected));
  EXPECT_EQ(ws.connection(0).header("Authorization"), QByteArray("Bearer tok-late"));
}

TEST_F(RealtimeClientTest, DisconnectDuringTheTokenReadLeavesNoSocketAndANewerOpeningWins) {
  const auto client = makeClient([this] { return tokenAfter(&timers, 1s, QStringLiteral("tok-slow")); });
  client->connect();
  client->disconnect();
  // Lets the abandoned read finish with a usable token; the client must notice that it was
  // disconnected meanwhile and drop it.
  timers.advance(1s);
  ASSERT_TRUE(recorder.waitForStatus(S::idle));
  processEventsUntil([&] { return ws.handshakeCount() > 0; }, 50);
  EXPECT_EQ(ws.handshakeCount(), 0);
  EXPECT_FALSE(client->hasChannel());
  EXPECT_EQ(recorder.statuses.last(), S::idle);

  // Two openings overlap: only the newer one opens a socket.
  client->connect();
  // With this moment's connect() as 0 ms, the older read ends at 1000 ms and the newer one, begun
  // at 500 ms, at 1500 ms. The two steps of 500 ms below reach these ends one after the other.
  timers.advance(500ms);
  client->disconnect();
  client->connect();
  timers.advance(500ms);  // the older read ends first and is dropped
  timers.advance(500ms);
  ASSERT_TRUE(recorder.waitForStatus(S::connected));
  processEventsUntil([&] { return ws.handshakeCount() > 1; }, 50);
  EXPECT_EQ(ws.handshakeCount(), 1);

  client->dispose();
  ASSERT_TRUE(ws.waitForClosed(0));
  // Taken after the socket has closed, so statuses caused by dispose() itself are not mistaken for
  // an effect of the connect() that follows.
  const qsizetype heard = recorder.statuses.size();
  client->connect();
  processEventsUntil([&] { return recorder.statuses.size() > heard; }, 50);
  EXPECT_EQ(recorder.statuses.size(), heard);  // after dispose nothing happens, not even a status
  EXPECT_EQ(ws.handshakeCount(), 1);
}

TEST_F(RealtimeClientTest, AHandshakeThatNeverFinishesCountsAsALoss) {
  // Has to be set before connect(), as it applies to handshakes still to come. It covers one, so
  // the retry gets through.
  ws.refuseNextHandshakes(1);
  const auto client = makeClient(fixedToken(QStringLiteral("tok-1")));
  client->connect();
  ASSERT_TRUE(ws.waitForHandshakes(1));
  ASSERT_TRUE(recorder.waitForStatus(S::reconnecting));
  EXPECT_EQ(stepToReconnect(), 1500ms);
  ASSERT_TRUE(recorder.waitForStatus(S::connected));
  EXPECT_EQ(ws.refusedHandshakes().size(), 1);
}

// The workspace client's token: an expired bearer is rotated before the channel opens.
class RealtimeTokenTest : public api_client_support::ApiClientFixture {
 protected:
  // The base fixture is set up first, as the API server, clock and timers used here come from it.
  void SetUp() override {
    ApiClientFixture::SetUp();
    ASSERT_TRUE(ws.isListening());
  }
  // The token reader judges expiry by the same fake clock that drives the timers. The jitter is
  // fixed at zero, so a first reconnect is due after exactly 1000 ms.
  std::unique_ptr<RealtimeClient> liveClient(std::shared_ptr<ApiClient> api) {
    RealtimeClient::Config config;
    config.apiOrigin = QStringLiteral("http://127.0.0.1:%1").arg(ws.port());
    config.readToken = realtimeTokenReaderFor(std::move(api), &clock);
    config.random = [](qint64) { return qint64(0); };
    config.timers = &timers;
    auto client = std::make_unique<RealtimeClient>(std::move(config));
    recorder.attach(*client);
    return client;
  }
  qint64 nowSeconds() const { return clock.nowMicros() / 1000000; }

  LoopbackWebSocketServer ws;
  ClientRecorder recorder;
};

TEST_F(RealtimeTokenTest, AnExpiredBearerIsRotatedOnceAndTheUpgradeCarriesTheNewOne) {
  // Five seconds past expiry on the fake clock against 900 seconds ahead: the first must be
  // rotated, and the second outlasts the one second this test later advances.
  const QString expired = tenantToken("vz_1", nowSeconds() - 5);
  const QString fresh = tenantToken("vz_1", nowSeconds() + 900);
  storeTokens("shop", expired, QStringLiteral("r-1"));
  server.route("POST", "/api/auth/token",
               api_client_support::okData(Json::object({{"token", fresh.toStdString()}, {"refresh_token", "r-2"}})));
  const auto client = liveClient(makeClient());
  client->connect();
  ASSERT_TRUE(recorder.waitForStatus(RealtimeStatus::connected));
  EXPECT_EQ(server.requestCount("POST", "/api/auth/token"), 1);
  EXPECT_EQ(ws.connection(0).header("Authorization"), (QStringLiteral("Bearer ") + fresh).toUtf8());

  // A bearer still valid goes as it is.
  ws.dropConnection(0);
  ASSERT_TRUE(recorder.waitForStatus(RealtimeStatus::reconnecting));
  // Enough for the reconnect because this client's jitter is zero; with the upper bound it would
  // take 1500 ms.
  timers.advance(1s);
  ASSERT_TRUE(recorder.waitForStatus(RealtimeStatus::connected, 2));
  EXPECT_EQ(server.requestCount("POST", "/api/auth/token"), 1);
}

TEST_F(RealtimeTokenTest, ARotationThatDoesNotHealIsAMissingToken) {
  storeTokens("shop", tenantToken("vz_1", nowSeconds() - 5), QStringLiteral("r-1"));
  // The refresh token itself is refused, so no new bearer can come out of the rotation.
  server.route("POST", "/api/auth/token", api_client_support::errorCode(401, "invalid_refresh_token"));
  const auto client = liveClient(makeClient());
  client->connect();
  ASSERT_TRUE(recorder.waitForStatus(RealtimeStatus::reconnecting));
  EXPECT_EQ(server.requestCount("POST", "/api/auth/token"), 1);
  processEventsUntil([&] { return ws.handshakeCount() > 0; }, 50);
  // The expired bearer is not used as a fallback: the attempt ends as a loss without an upgrade.
  EXPECT_EQ(ws.handshakeCount(), 0);
}

}  // namespace client_test
}  // namespace tavro::test::realtime_support
