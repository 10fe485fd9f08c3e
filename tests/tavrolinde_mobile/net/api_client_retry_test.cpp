// Which failures a call tries again, how often and after which waits (on the injected clock and timers).
#include "tests/support/booking_route.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace retry_test {

using Response = LoopbackHttpResponse;

class ApiRetryTest : public ApiClientFixture {};

TEST_F(ApiRetryTest, OutageIsTriedThreeTimesWith150And300MsWaits) {
  server.route("GET", "/api/stock", Response::json(503, R"({"error":{"code":"maintenance","message":"Back soon"}})"));
  const auto client = makeClient();
  const ApiResult result = run(client->getJson(QStringLiteral("/api/stock")));

  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error(), AuthApiError::server(503, QStringLiteral("maintenance"), QStringLiteral("Back soon")));
  EXPECT_EQ(server.requestCount(), 3);
  EXPECT_EQ(backOffWaits, (std::vector<std::chrono::milliseconds>{150ms, 300ms}));
  EXPECT_EQ(arrivalGaps(), (std::vector<std::chrono::milliseconds>{150ms, 300ms}));
}

TEST_F(ApiRetryTest, OutageThatClearsGivesTheLaterAnswer) {
  server.enqueue("GET", "/api/stock", {Response::text(503, "<h1>down</h1>", "text/html"), okData(Json::object())});
  const auto client = makeClient();
  const ApiResult result = run(client->getJson(QStringLiteral("/api/stock")));
  EXPECT_TRUE(result.isOk());
  EXPECT_EQ(server.requestCount(), 2);
  EXPECT_EQ(backOffWaits, (std::vector<std::chrono::milliseconds>{150ms}));
}

TEST_F(ApiRetryTest, RefusedConnectionIsTriedThreeTimesOver450Ms) {
  ApiClient::Config config;
  config.workerUrl = QStringLiteral("http://127.0.0.1:%1").arg(refusingLoopbackPort());
  config.store = store;
  config.timers = &timers;
  ApiClient client(std::move(config));
  const qint64 startedMicros = clock.nowMicros();
  const ApiResult result = run(client.postJson(QStringLiteral("/api/sales"), Json::object()));

  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("AuthNetworkError"));
  EXPECT_FALSE(result.error().message().isEmpty());
  // Even a write without a key: a refused connection carried nothing to the origin.
  EXPECT_EQ(backOffWaits, (std::vector<std::chrono::milliseconds>{150ms, 300ms}));
  EXPECT_EQ(clock.nowMicros() - startedMicros, 450 * 1000);
}

// For each kind of failure: how many requests a read, a write without a key and a write with one send.
struct RetryRow {
  const char *name;
  Response response;
  int reads;
  int unkeyedWrites;
  int keyedWrites;
};

TEST_F(ApiRetryTest, WritesWithoutAKeyAreRepeatedOnlyWhenTheWorkSurelyWasNotDone) {
  const std::vector<RetryRow> rows = {
      {"outage_503", Response::json(503, R"({"error":"maintenance"})"), 3, 3, 3},
      {"outage_503_html", Response::text(503, "down", "text/html"), 3, 3, 3},
      {"suspended_503", errorCode(503, "tenant_suspended"), 1, 1, 1},
      {"totp_503", errorCode(503, "totp_key_unavailable"), 1, 1, 1},
      {"bad_gateway_502", Response::text(502, "gateway", "text/html"), 3, 1, 3},
      {"gateway_timeout_504", Response::json(504, R"({"error":"upstream"})"), 3, 1, 3},
      {"server_error_500", Response::json(500, R"({"error":"boom"})"), 1, 1, 1},
      {"validation_422", errorCode(422, "bad_input"), 1, 1, 1},
      {"reset_after_sending", Response::connectionReset(), -1, 1, 3},
      {"malformed_success", Response::json(200, R"({"ok":false,"error":{"code":1}})"), 3, 1, 3},
  };
  const auto client = makeClient();
  for (const RetryRow &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = QStringLiteral("/api/row/") + QString::fromLatin1(row.name);
    server.route("GET", path, row.response);
    server.route("POST", path, row.response);

    if (row.reads >= 0) {
      const ApiResult read = run(client->getJson(path));
      EXPECT_TRUE(read.isErr());
      EXPECT_EQ(server.requestCount("GET", path), row.reads) << "reads";
    }
    const ApiResult unkeyed = run(client->postJson(path, Json::object()));
    EXPECT_TRUE(unkeyed.isErr());
    EXPECT_EQ(server.requestCount("POST", path), row.unkeyedWrites) << "unkeyed writes";

    ApiCallOptions keyed;
    keyed.headers.add("Idempotency-Key", "sale-1");
    const ApiResult withKey = run(client->postJson(path, Json::object(), keyed));
    EXPECT_TRUE(withKey.isErr());
    EXPECT_EQ(server.requestCount("POST", path) - row.unkeyedWrites, row.keyedWrites) << "keyed writes";
  }
}

TEST_F(ApiRetryTest, ReadThatIsResetIsTriedThreeTimes) {
  server.route("GET", "/api/reset", Response::connectionReset());
  const auto client = makeClient();
  const ApiResult result = run(client->getJson(QStringLiteral("/api/reset")));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("AuthNetworkError"));
  EXPECT_EQ(backOffWaits, (std::vector<std::chrono::milliseconds>{150ms, 300ms}));
}

TEST_F(ApiRetryTest, OtherMethodsFollowTheWriteRule) {
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return Response::json(502, R"({"error":"gateway"})"); });
  const auto client = makeClient();
  const ApiResult put = run(client->putJson(QStringLiteral("/api/p"), Json::object()));
  const ApiResult patch = run(client->patchJson(QStringLiteral("/api/p"), Json::object()));
  const ApiResult remove = run(client->deleteJson(QStringLiteral("/api/p")));
  EXPECT_TRUE(put.isErr() && patch.isErr() && remove.isErr());
  EXPECT_EQ(server.requestCount("PUT", "/api/p"), 1);
  EXPECT_EQ(server.requestCount("PATCH", "/api/p"), 1);
  EXPECT_EQ(server.requestCount("DELETE", "/api/p"), 1);
  EXPECT_TRUE(backOffWaits.empty());
}

class ApiTimeoutTest : public ApiClientFixture {
 protected:
  // Lets each stalled attempt reach the server, then runs the fake time past its receive time-out.
  ApiResult runThroughTimeouts(QCoro::Task<ApiResult> call, std::chrono::milliseconds timeout, int expectedRequests) {
    Running<ApiResult> running = startTask(std::move(call));
    for (int attempt = 1; attempt <= expectedRequests; ++attempt) {
      EXPECT_TRUE(server.waitForRequests(attempt)) << "attempt " << attempt;
      timers.advance(timeout - 1ms);
      processEventsUntil([&] { return running.done(); }, 30);
      EXPECT_FALSE(running.done()) << "ended before its time-out";
      timers.advance(1ms);
      processEventsUntil([&] { return running.done() || backOffPending(); });
      if (backOffPending()) timers.advance(std::chrono::microseconds(*timers.nextDueMicros() - clock.nowMicros()));
    }
    EXPECT_TRUE(processEventsUntil([&] { return running.done(); }));
    processEventsUntil([&] { return server.requestCount() > expectedRequests; }, 50);
    EXPECT_EQ(server.requestCount(), expectedRequests);
    return running.done() ? running.value() : ApiResult(Err(AuthApiError::network(QStringLiteral("hung"))));
  }
};

TEST_F(ApiTimeoutTest, ReadTimesOutAfterEightSecondsAndIsTriedAgain) {
  server.route("GET", "/api/slow", Response::stalled());
  const auto client = makeClient();
  const ApiResult result = runThroughTimeouts(client->getJson(QStringLiteral("/api/slow")), 8s, 3);
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error(), AuthApiError::timeout(QStringLiteral("Request timed out after 8s")));
}

TEST_F(ApiTimeoutTest, LongerReceiveTimeOutKeepsTheSameText) {
  server.route("GET", "/api/report", Response::stalled());
  const auto client = makeClient();
  ApiCallOptions options;
  options.receiveTimeout = 30s;
  options.retry = false;
  const ApiResult result = runThroughTimeouts(client->getJson(QStringLiteral("/api/report"), options), 30s, 1);
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error(), AuthApiError::timeout(QStringLiteral("Request timed out after 8s")));
}

TEST_F(ApiTimeoutTest, WriteWithoutAKeyIsNotRepeatedAfterATimeOut) {
  server.route("POST", "/api/sales", Response::stalled());
  const auto client = makeClient();
  const ApiResult result = runThroughTimeouts(client->postJson(QStringLiteral("/api/sales"), Json::object()), 8s, 1);
  ASSERT_TRUE(result.isErr());
  EXPECT_TRUE(result.error().isTimeout());
}

TEST_F(ApiTimeoutTest, RetryOffMakesExactlyOneAttempt) {
  server.route("POST", "/api/pay", Response::stalled());
  const auto client = makeClient();
  ApiCallOptions options;
  options.retry = false;
  options.headers.add("Idempotency-Key", "pay-1");
  const ApiResult result =
      runThroughTimeouts(client->postJson(QStringLiteral("/api/pay"), Json::object(), options), 8s, 1);
  ASSERT_TRUE(result.isErr());
  EXPECT_TRUE(result.error().isTimeout());
}

TEST_F(ApiTimeoutTest, ABookingIsResentUnderItsKeyAfterATimeOut) {
  server.route("POST", "/api/pay", Response::stalled());
  const auto client = makeClient();
  const IntentKey key = IntentKey::fresh();
  const ApiResult result = runThroughTimeouts(client->postBooking(QStringLiteral("/api/pay"), Json::object(), key), 8s, 3);
  ASSERT_TRUE(result.isErr());
  EXPECT_TRUE(result.error().isTimeout());
  for (const LoopbackHttpRequest &request : server.requests()) EXPECT_EQ(request.header("Idempotency-Key"), key.text().toUtf8());
}

TEST_F(ApiRetryTest, CancelledCallIsNeverTriedAgain) {
  server.route("GET", "/api/slow", Response::stalled());
  const auto client = makeClient();
  ApiCallOptions options;
  options.cancel = HttpCancelToken::create();
  Running<ApiResult> running = startTask(client->getJson(QStringLiteral("/api/slow"), options));
  ASSERT_TRUE(server.waitForRequests(1));
  options.cancel->cancel();
  finish(running);
  ASSERT_TRUE(running.done());
  EXPECT_EQ(running.value().error(), AuthApiError::cancelled(QStringLiteral("Request cancelled")));
  EXPECT_TRUE(backOffWaits.empty());
  processEventsUntil([&] { return server.requestCount() > 1; }, 50);
  EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(ApiRetryTest, CancelDuringTheBackOffEndsTheCall) {
  server.route("GET", "/api/busy", Response::json(503, R"({"error":"busy"})"));
  const auto client = makeClient();
  ApiCallOptions options;
  options.cancel = HttpCancelToken::create();
  Running<ApiResult> running = startTask(client->getJson(QStringLiteral("/api/busy"), options));
  ASSERT_TRUE(processEventsUntil([&] { return backOffPending(); }));
  options.cancel->cancel();
  finish(running);
  ASSERT_TRUE(running.done());
  EXPECT_TRUE(running.value().error().isCancelled());
  EXPECT_EQ(server.requestCount(), 1);
}

// A call can outlive the timers it was given (a test's fake timers, the program's end). An outage answered
// once they are gone ends the call with that answer, without a back-off on the gone timers, and a call
// started afterwards is called off unsent.
TEST_F(ApiRetryTest, ACallThatOutlivesItsTimersMakesNoFurtherAttempt) {
  const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
  server.route("GET", "/api/busy", Response::json(503, R"({"error":"busy"})").heldBy(gate));
  auto ownTimers = std::make_unique<FakeTimerFactory>(clock);
  ApiClient::Config config;
  config.workerUrl = server.origin();
  config.store = store;
  config.timers = ownTimers.get();
  ApiClient client(std::move(config));
  Running<ApiResult> running = startTask(client.getJson(QStringLiteral("/api/busy")));
  ASSERT_TRUE(server.waitForRequests(1));
  ownTimers.reset();
  gate->release();
  ASSERT_TRUE(processEventsUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.value().isErr());
  EXPECT_EQ(running.value().error().status(), 503);
  EXPECT_EQ(server.requestCount(), 1);

  const ApiResult later = awaitTask(client.getJson(QStringLiteral("/api/busy")));
  ASSERT_TRUE(later.isErr());
  EXPECT_TRUE(later.error().isCancelled());
  EXPECT_EQ(server.requestCount(), 1);
}


// Each booking call sends its intent's key (over one the options carried) and, the server knowing the
// repeat, is tried again after the answer to a booked request was lost: one booking, one key throughout.
TEST_F(ApiRetryTest, ABookingCallCarriesItsKeyThroughTheRetryThatFollowsALostAnswer) {
  const auto client = makeClient();
  ApiCallOptions stale;
  stale.headers.add("Idempotency-Key", "left-over");
  const Json body = Json{{"amount_minor", 500}};
  const QList<std::pair<const char *, std::function<QCoro::Task<ApiResult>(const QString &, const IntentKey &)>>> calls = {
      {"POST", [&](const QString &path, const IntentKey &key) { return client->postBooking(path, body, key, stale); }},
      {"PUT", [&](const QString &path, const IntentKey &key) { return client->putBooking(path, body, key, stale); }},
      {"PATCH", [&](const QString &path, const IntentKey &key) { return client->patchBooking(path, body, key, stale); }},
      {"DELETE", [&](const QString &path, const IntentKey &key) { return client->deleteBooking(path, body, key, stale); }},
  };
  for (const auto &[method, call] : calls) {
    SCOPED_TRACE(method);
    const QString path = QStringLiteral("/api/book/") + QString::fromLatin1(method);
    BookingRoute route(server, QString::fromLatin1(method), path, okData(Json{{"id", "r1"}}));
    const IntentKey key = IntentKey::fresh();
    const ApiResult result = run(call(path, key));
    ASSERT_TRUE(result.isOk()) << result.error().message().toStdString();
    EXPECT_EQ(result.value()["id"], "r1");
    EXPECT_EQ(route.bookings(), 1);
    EXPECT_EQ(route.keys(), (QList<QByteArray>{key.text().toUtf8(), key.text().toUtf8()}));
    EXPECT_EQ(server.requestsTo(QString::fromLatin1(method), path).last().headers.values("Idempotency-Key").size(), 1);
  }
}

TEST_F(ApiRetryTest, ARawBookingCarriesItsKeyAndKeysAreNeverEmpty) {
  server.route("POST", "/api/upload", okData(Json::object()));
  const auto client = makeClient();
  ApiRequest request;
  request.method = "POST";
  request.path = QStringLiteral("/api/upload");
  request.body = QByteArrayLiteral("bytes");
  const IntentKey key = IntentKey::of(QStringLiteral("doc-7"));
  const HttpResult sent = run(client->sendBooking(request, key));
  ASSERT_TRUE(sent.isOk());
  EXPECT_EQ(server.request(0).header("Idempotency-Key"), QByteArrayLiteral("doc-7"));

  EXPECT_FALSE(IntentKey::of(QString()).text().isEmpty());
  EXPECT_NE(IntentKey::fresh(), IntentKey::fresh());
}

}  // namespace retry_test
}  // namespace tavro::test::api_client_support
