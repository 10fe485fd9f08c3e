// Which failures a call tries again, how often and after which waits (on the injected clock and timers), and
// every booking write of the program, whose lost answer its own retry books once.
#include "tavrolinde_mobile/src/net/account_deletion.h"
#include "tavrolinde_mobile/src/net/alert_prefs_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/batches_client.h"
#include "tavrolinde_mobile/src/net/bulk_prices_client.h"
#include "tavrolinde_mobile/src/net/cash_drops_client.h"
#include "tavrolinde_mobile/src/net/cash_receipts_client.h"
#include "tavrolinde_mobile/src/net/customer_due_client.h"
#include "tavrolinde_mobile/src/net/customer_settlement_client.h"
#include "tavrolinde_mobile/src/net/devices_client.h"
#include "tavrolinde_mobile/src/net/distribution_client.h"
#include "tavrolinde_mobile/src/net/doctors_client.h"
#include "tavrolinde_mobile/src/net/imei_checker_client.h"
#include "tavrolinde_mobile/src/net/invoice_scans_client.h"
#include "tavrolinde_mobile/src/net/labels_client.h"
#include "tavrolinde_mobile/src/net/license_docs_client.h"
#include "tavrolinde_mobile/src/net/notifications_client.h"
#include "tavrolinde_mobile/src/net/orders_client.h"
#include "tavrolinde_mobile/src/net/prescriptions_client.h"
#include "tavrolinde_mobile/src/net/product_import_client.h"
#include "tavrolinde_mobile/src/net/products_client.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"
#include "tavrolinde_mobile/src/net/reorder_client.h"
#include "tavrolinde_mobile/src/net/sale_share_client.h"
#include "tavrolinde_mobile/src/net/sessions_client.h"
#include "tavrolinde_mobile/src/net/shifts_client.h"
#include "tavrolinde_mobile/src/net/sms_credit_client.h"
#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"
#include "tavrolinde_mobile/src/net/supplier_payment_reversal_client.h"
#include "tavrolinde_mobile/src/net/supplier_payment_voucher_client.h"
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"
#include "tavrolinde_mobile/src/net/supplier_statement_client.h"
#include "tavrolinde_mobile/src/net/support_client.h"
#include "tavrolinde_mobile/src/net/trade_in_phone_otp_client.h"
#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/net/vehicle_bulk_import_client.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/net/vehicle_intake_client.h"
#include "tavrolinde_mobile/src/net/warranty_client.h"
#include "tavrolinde_mobile/src/net/write_offs_client.h"
#include "tavrolinde_mobile/src/state/opening_stock.h"
#include "tavrolinde_mobile/src/state/roles.h"
#include "tests/support/booking_route.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <functional>

namespace tavro::test::api_client_support {
namespace retry_test {

using Response = LoopbackHttpResponse;

// The tests here drive a call with run(), which carries the fake time through the back-offs, so
// waits are compared exactly and cost no real time. backOffWaits lists the waits the client asked
// for, and arrivalGaps() the fake time between the requests as the server saw them.
class ApiRetryTest : public ApiClientFixture {};

// Three attempts have two waits between them. No wait follows the last attempt: its answer becomes
// the result of the call.
TEST_F(ApiRetryTest, OutageIsTriedThreeTimesWith150And300MsWaits) {
  server.route("GET", "/api/stock", Response::json(503, R"({"error":{"code":"maintenance","message":"Back soon"}})"));
  const auto client = makeClient();
  const ApiResult result = run(client->getJson(QStringLiteral("/api/stock")));

  ASSERT_TRUE(result.isErr());
  // The error handed back carries the status, code and message of the server's answer; having been
  // retried leaves no mark on it.
  EXPECT_EQ(result.error(), AuthApiError::server(503, QStringLiteral("maintenance"), QStringLiteral("Back soon")));
  EXPECT_EQ(server.requestCount(), 3);
  EXPECT_EQ(backOffWaits, (std::vector<std::chrono::milliseconds>{150ms, 300ms}));
  // Checked at both ends: the client asked for these waits, and the requests really arrived that
  // far apart. A client that started its timer but sent at once would pass the line above and fail
  // here.
  EXPECT_EQ(arrivalGaps(), (std::vector<std::chrono::milliseconds>{150ms, 300ms}));
}

TEST_F(ApiRetryTest, OutageThatClearsGivesTheLaterAnswer) {
  // The first answer is a 503 whose body is HTML, as a proxy might send, so the decision to try
  // again cannot hang on a readable JSON error. The second answer ends the call after one wait of
  // 150 ms, and the earlier failure is not reported.
  server.enqueue("GET", "/api/stock", {Response::text(503, "<h1>down</h1>", "text/html"), okData(Json::object())});
  const auto client = makeClient();
  const ApiResult result = run(client->getJson(QStringLiteral("/api/stock")));
  EXPECT_TRUE(result.isOk());
  EXPECT_EQ(server.requestCount(), 2);
  EXPECT_EQ(backOffWaits, (std::vector<std::chrono::milliseconds>{150ms}));
}

TEST_F(ApiRetryTest, RefusedConnectionIsTriedThreeTimesOver450Ms) {
  // This client points at an origin that refuses connections, so the fixture's server sees nothing
  // and attempts can be counted only through the recorded waits.
  const auto client = makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers);
  const qint64 startedMicros = clock.nowMicros();
  const ApiResult result = run(client->postJson(QStringLiteral("/api/sales"), Json::object()));

  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("AuthNetworkError"));
  EXPECT_FALSE(result.error().message().isEmpty());
  EXPECT_TRUE(result.error().neverSent()) << "no attempt reached the origin";
  // Even a write without a key: a refused connection carried nothing to the origin.
  EXPECT_EQ(backOffWaits, (std::vector<std::chrono::milliseconds>{150ms, 300ms}));
  // The two waits make up the whole fake time of the call: 150 + 300 = 450 ms, or 450000
  // microseconds. The refusals themselves take no fake time.
  EXPECT_EQ(clock.nowMicros() - startedMicros, 450 * 1000);
}

// For each kind of failure: how many requests a read, a write without a key and a write with one send.
struct RetryRow {
  // The name is both the trace label and the last part of the row's path, so it must be unique in
  // the table and fit in a URL.
  const char *name;
  Response response;
  // The counts are requests sent in total, the first attempt included: 1 means not tried again, 3
  // means both repeats were used. A negative number of reads skips the read for that row.
  int reads;
  int unkeyedWrites;
  int keyedWrites;
};

TEST_F(ApiRetryTest, WritesWithoutAKeyAreRepeatedOnlyWhenTheWorkSurelyWasNotDone) {
  // The rows fall into three groups. A plain 503 says the work was not begun, so even a write
  // without a key is repeated. A 502, a 504, a reset after sending or an unreadable success leaves
  // the outcome open, so a write is repeated only under a key, by which the server can tell the
  // repeat. A 500, a 422 and the two 503 codes that waiting does not cure are final, with or
  // without a key.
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
    // A path for each row keeps the server's counts apart, so a row starts from zero although the
    // client and the server are shared by the whole table.
    const QString path = QStringLiteral("/api/row/") + QString::fromLatin1(row.name);
    server.route("GET", path, row.response);
    server.route("POST", path, row.response);

    // The reset row is skipped here; ReadThatIsResetIsTriedThreeTimes covers the read of a reset
    // connection.
    if (row.reads >= 0) {
      const ApiResult read = run(client->getJson(path));
      EXPECT_TRUE(read.isErr());
      EXPECT_EQ(server.requestCount("GET", path), row.reads) << "reads";
    }
    const ApiResult unkeyed = run(client->postJson(path, Json::object()));
    EXPECT_TRUE(unkeyed.isErr());
    EXPECT_EQ(server.requestCount("POST", path), row.unkeyedWrites) << "unkeyed writes";

    ApiCallOptions keyed;
    // The rule goes by the header: an ordinary postJson that carries an idempotency key is treated
    // as repeatable, without going through postBooking.
    keyed.headers.add("Idempotency-Key", "sale-1");
    const ApiResult withKey = run(client->postJson(path, Json::object(), keyed));
    EXPECT_TRUE(withKey.isErr());
    // Both writes go to the same path, so the unkeyed ones are taken off the total. For
    // bad_gateway_502 the server has counted 4 by now, and 4 - 1 leaves the 3 keyed attempts.
    EXPECT_EQ(server.requestCount("POST", path) - row.unkeyedWrites, row.keyedWrites) << "keyed writes";
    // neverSent() may be true only when nothing left the device. Here the server got the request,
    // even in the reset row, so a caller must not take the failure as proof that nothing was
    // booked.
    EXPECT_FALSE(withKey.isErr() && withKey.error().neverSent()) << "the request reached the origin";
  }
}

TEST_F(ApiRetryTest, ReadThatIsResetIsTriedThreeTimes) {
  server.route("GET", "/api/reset", Response::connectionReset());
  const auto client = makeClient();
  const ApiResult result = run(client->getJson(QStringLiteral("/api/reset")));
  ASSERT_TRUE(result.isErr());
  // A reset has the same error type as a refused connection, but not the same meaning for a write:
  // the refused one is repeated without a key, the reset one is not. A read changes nothing, so it
  // is repeated in both cases.
  EXPECT_EQ(result.error().typeName(), QStringLiteral("AuthNetworkError"));
  EXPECT_EQ(backOffWaits, (std::vector<std::chrono::milliseconds>{150ms, 300ms}));
}

TEST_F(ApiRetryTest, OtherMethodsFollowTheWriteRule) {
  // One handler answers whatever method and path arrive, with a 502 because that status separates
  // the rules: a read would be sent three times, a write without a key once.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return Response::json(502, R"({"error":"gateway"})"); });
  const auto client = makeClient();
  const ApiResult put = run(client->putJson(QStringLiteral("/api/p"), Json::object()));
  const ApiResult patch = run(client->patchJson(QStringLiteral("/api/p"), Json::object()));
  const ApiResult remove = run(client->deleteJson(QStringLiteral("/api/p")));
  EXPECT_TRUE(put.isErr() && patch.isErr() && remove.isErr());
  EXPECT_EQ(server.requestCount("PUT", "/api/p"), 1);
  EXPECT_EQ(server.requestCount("PATCH", "/api/p"), 1);
  EXPECT_EQ(server.requestCount("DELETE", "/api/p"), 1);
  // The empty list covers the three calls together: none of them even began a back-off.
  EXPECT_TRUE(backOffWaits.empty());
}

// For calls whose server takes the request and does not answer. These tests cannot use run(): the
// time has to be moved by hand, attempt by attempt, to show that a call ends at its time-out and
// not before.
class ApiTimeoutTest : public ApiClientFixture {
 protected:
  // Lets each stalled attempt reach the server, then runs the fake time past its receive time-out.
  ApiResult runThroughTimeouts(QCoro::Task<ApiResult> call, std::chrono::milliseconds timeout, int expectedRequests) {
    // Started but not awaited, so that the loop below can move the time while the call is in
    // flight.
    Running<ApiResult> running = startTask(std::move(call));
    for (int attempt = 1; attempt <= expectedRequests; ++attempt) {
      // The request must have arrived before the time is moved; time that passes before an attempt
      // is under way would not count against its time-out.
      EXPECT_TRUE(server.waitForRequests(attempt)) << "attempt " << attempt;
      // Stops one millisecond short of the limit: with 8 s the time moves on by 7999 ms, the call
      // must still be open, and the last millisecond below then ends the attempt.
      timers.advance(timeout - 1ms);
      // A short stretch of real event processing gives a call that ended too early the chance to
      // show it; without it the check below could pass before the end was noticed.
      processEventsUntil([&] { return running.done(); }, 30);
      EXPECT_FALSE(running.done()) << "ended before its time-out";
      timers.advance(1ms);
      // After the time-out either the call is over or a back-off timer has been set. Both ends are
      // waited for, since the last attempt sets no further timer.
      processEventsUntil([&] { return running.done() || backOffPending(); });
      // nextDueMicros() is a point in time, so the present is subtracted to get the step. With 8 s
      // and three attempts, the second starts at 8.15 s of fake time, the third at 16.45 s, and
      // the call ends at 24.45 s.
      if (backOffPending()) timers.advance(std::chrono::microseconds(*timers.nextDueMicros() - clock.nowMicros()));
    }
    EXPECT_TRUE(processEventsUntil([&] { return running.done(); }));
    // Leaves 50 ms for a request too many to arrive. The wait normally runs out, so its result is
    // dropped and the count below decides.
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
  // The call ends with the time-out of its third attempt, compared whole: the kind of error and
  // its text.
  EXPECT_EQ(result.error(), AuthApiError::timeout(QStringLiteral("Request timed out after 8s")));
}

TEST_F(ApiTimeoutTest, LongerReceiveTimeOutKeepsTheSameText) {
  server.route("GET", "/api/report", Response::stalled());
  const auto client = makeClient();
  ApiCallOptions options;
  // This option changes when the attempt ends, not what the error says: the helper finds the call
  // still open at 29.999 s, yet the text below keeps the usual 8 s. Do not read the real limit out
  // of the message.
  options.receiveTimeout = 30s;
  // With repeats off the one time-out ends the call, hence the 1 passed to the helper below.
  options.retry = false;
  const ApiResult result = runThroughTimeouts(client->getJson(QStringLiteral("/api/report"), options), 30s, 1);
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error(), AuthApiError::timeout(QStringLiteral("Request timed out after 8s")));
}

TEST_F(ApiTimeoutTest, WriteWithoutAKeyIsNotRepeatedAfterATimeOut) {
  server.route("POST", "/api/sales", Response::stalled());
  const auto client = makeClient();
  // A request whose answer did not come may well have been carried out, and without a key the
  // server could not tell a repeat from a second sale. So one request is the limit, and the caller
  // is told of the time-out.
  const ApiResult result = runThroughTimeouts(client->postJson(QStringLiteral("/api/sales"), Json::object()), 8s, 1);
  ASSERT_TRUE(result.isErr());
  EXPECT_TRUE(result.error().isTimeout());
}

TEST_F(ApiTimeoutTest, RetryOffMakesExactlyOneAttempt) {
  server.route("POST", "/api/pay", Response::stalled());
  const auto client = makeClient();
  ApiCallOptions options;
  // The key set below would by itself allow three attempts, as the next test shows. That one
  // request is sent proves that this switch outranks the key.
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
  // The same stalled path as in the test above, now with repeats on: three requests, and the
  // time-out is reported only after the third.
  const ApiResult result = runThroughTimeouts(client->postBooking(QStringLiteral("/api/pay"), Json::object(), key), 8s, 3);
  ASSERT_TRUE(result.isErr());
  EXPECT_TRUE(result.error().isTimeout());
  EXPECT_FALSE(result.error().neverSent()) << "a time-out leaves the outcome unknown";
  // A key made afresh for each attempt would turn one press into as many as three payments, so
  // every request is compared with the key the caller passed.
  for (const LoopbackHttpRequest &request : server.requests()) EXPECT_EQ(request.header("Idempotency-Key"), key.text().toUtf8());
}

TEST_F(ApiRetryTest, CancelledCallIsNeverTriedAgain) {
  server.route("GET", "/api/slow", Response::stalled());
  const auto client = makeClient();
  ApiCallOptions options;
  options.cancel = HttpCancelToken::create();
  Running<ApiResult> running = startTask(client->getJson(QStringLiteral("/api/slow"), options));
  // Cancelling waits until the server has the request, so it is a call in flight that is broken
  // off and not one that has yet to be sent.
  ASSERT_TRUE(server.waitForRequests(1));
  options.cancel->cancel();
  finish(running);
  ASSERT_TRUE(running.done());
  EXPECT_EQ(running.value().error(), AuthApiError::cancelled(QStringLiteral("Request cancelled")));
  EXPECT_TRUE(backOffWaits.empty());
  // Without this wait a repeat that was still on its way would go unnoticed by the count below.
  processEventsUntil([&] { return server.requestCount() > 1; }, 50);
  EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(ApiRetryTest, CancelDuringTheBackOffEndsTheCall) {
  server.route("GET", "/api/busy", Response::json(503, R"({"error":"busy"})"));
  const auto client = makeClient();
  ApiCallOptions options;
  options.cancel = HttpCancelToken::create();
  Running<ApiResult> running = startTask(client->getJson(QStringLiteral("/api/busy"), options));
  // Here the first answer is in and the call is waiting between attempts, with no request open.
  // The cancel must end that wait as well; the fake time is not moved by the test, so nothing else
  // is meant to wake the call.
  ASSERT_TRUE(processEventsUntil([&] { return backOffPending(); }));
  options.cancel->cancel();
  finish(running);
  ASSERT_TRUE(running.done());
  EXPECT_TRUE(running.value().error().isCancelled());
  // The back-off that was cut short is not followed by the attempt it was leading up to.
  EXPECT_EQ(server.requestCount(), 1);
}

// A call can outlive the timers it was given (a test's fake timers, the program's end). An outage answered
// once they are gone ends the call with that answer, without a back-off on the gone timers, and a call
// started afterwards is called off unsent.
TEST_F(ApiRetryTest, ACallThatOutlivesItsTimersMakesNoFurtherAttempt) {
  // The gate holds the answer back until it is released, which lets the test place the end of the
  // timers exactly between the request and its answer.
  const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
  server.route("GET", "/api/busy", Response::json(503, R"({"error":"busy"})").heldBy(gate));
  // A timer factory of its own, since the test destroys it while the fixture's timers must last
  // until the fixture is taken down. It runs on the same fake clock.
  auto ownTimers = std::make_unique<FakeTimerFactory>(clock);
  const auto client = makeLoopbackApiClient(server.origin(), store, *ownTimers);
  Running<ApiResult> running = startTask(client->getJson(QStringLiteral("/api/busy")));
  ASSERT_TRUE(server.waitForRequests(1));
  // The order matters: the timers go first and the answer is let through after. Released earlier,
  // the 503 could start a back-off while the timers still existed.
  ownTimers.reset();
  gate->release();
  // Waits on events alone, as there is no timer left whose time could be moved. A client that
  // still tried to back off would hang here and fail the assertion.
  ASSERT_TRUE(processEventsUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.value().isErr());
  EXPECT_EQ(running.value().error().status(), 503);
  EXPECT_EQ(server.requestCount(), 1);

  // The second call ends as cancelled, not with the 503, and the count below stays at 1: it did
  // not reach the server at all.
  const ApiResult later = awaitTask(client->getJson(QStringLiteral("/api/busy")));
  ASSERT_TRUE(later.isErr());
  EXPECT_TRUE(later.error().isCancelled());
  EXPECT_EQ(server.requestCount(), 1);
}


// Each booking call sends its intent's key (over one the options carried) and, the server knowing the
// repeat, is tried again after the answer to a booked request was lost: one booking, one key throughout.
TEST_F(ApiRetryTest, ABookingCallCarriesItsKeyThroughTheRetryThatFollowsALostAnswer) {
  const auto client = makeClient();
  // Options used again from an earlier call may still carry that call's key. The booking's own key
  // has to replace it, or the server would take a new booking for the earlier one.
  ApiCallOptions stale;
  stale.headers.add("Idempotency-Key", "left-over");
  const Json body = Json{{"amount_minor", 500}};
  // The four methods share one signature, so that the loop can treat them alike. The calls hold
  // the client, body and options by reference, and take the path and key by reference too; each is
  // run to its end inside the loop, while these are still alive.
  const QList<std::pair<const char *, std::function<QCoro::Task<ApiResult>(const QString &, const IntentKey &)>>> calls = {
      {"POST", [&](const QString &path, const IntentKey &key) { return client->postBooking(path, body, key, stale); }},
      {"PUT", [&](const QString &path, const IntentKey &key) { return client->putBooking(path, body, key, stale); }},
      {"PATCH", [&](const QString &path, const IntentKey &key) { return client->patchBooking(path, body, key, stale); }},
      {"DELETE", [&](const QString &path, const IntentKey &key) { return client->deleteBooking(path, body, key, stale); }},
  };
  for (const auto &[method, call] : calls) {
    SCOPED_TRACE(method);
    const QString path = QStringLiteral("/api/book/") + QString::fromLatin1(method);
    // Unless told otherwise the route books the request but loses its first answer, and it counts
    // requests under one key as one booking. So one call here makes two requests and one booking.
    BookingRoute route(server, QString::fromLatin1(method), path, okData(Json{{"id", "r1"}}));
    const IntentKey key = IntentKey::fresh();
    const ApiResult result = run(call(path, key));
    ASSERT_TRUE(result.isOk()) << result.error().message().toStdString();
    EXPECT_EQ(result.value()["id"], "r1");
    EXPECT_EQ(route.bookings(), 1);
    // Exactly two entries: the request whose answer was lost and its repeat, both under the key
    // the caller passed and neither under the left-over one.
    EXPECT_EQ(route.keys(), (QList<QByteArray>{key.text().toUtf8(), key.text().toUtf8()}));
    // Counts the header's lines: the key must replace the one in the options. Added beside it, it
    // would leave two lines and the server to choose between them.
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
  // sendBooking takes a finished request and gives back the plain HTTP result, for a body that is
  // not JSON; the key goes in the same header as for the other bookings.
  const HttpResult sent = run(client->sendBooking(request, key));
  ASSERT_TRUE(sent.isOk());
  EXPECT_EQ(server.request(0).header("Idempotency-Key"), QByteArrayLiteral("doc-7"));

  // A key made from an empty id still has text. Sent empty it would not tell one intent from
  // another, yet would look like a key to the retry rule.
  EXPECT_FALSE(IntentKey::of(QString()).text().isEmpty());
  EXPECT_NE(IntentKey::fresh(), IntentKey::fresh());
}

// Every write that books something, through its own client, against a loopback server that books each
// request and drops the connection before the first answer: the program's own retry (the API client's, or
// for a write the client sends once, the sheet's next press under the same key) leaves exactly one booking,
// and every request after the first carries the first one's key. A write its client sends once under the
// key of its press is booked once and not sent again.
namespace booking_writes {

// The answer is not what these rows look at: the bookings are.
template <class T>
QCoro::Task<bool> ignoring(QCoro::Task<T> task) {
  // The task is a by-value parameter, so this coroutine's frame owns it until it has finished.
  // Dropping the result lets clients with different result types share the one Call signature.
  co_await std::move(task);
  // True means that the call came to its end, not that it succeeded; a lost answer gives true as
  // well.
  co_return true;
}

using Api = std::shared_ptr<ApiClient>;
using Call = std::function<QCoro::Task<bool>(const Api &, const IntentKey &)>;

// Who sends a booking again after its answer was lost.
enum class Retry {
  // One press is enough: the API client itself sends the second request. The other two values are
  // for clients that must not be expected to do so.
  client,        // the API client, under the same key
  pressedAgain,  // the client sends it once; the sheet's next press, under the sheet's key
  none,          // sent once, under the key of its press: the server can tell a repeat, none is sent
};

// One row of the table. Method and path are what the first request must show, and the call makes
// the write through its real client. The last three fields have defaults, so a short row means
// that the API client repeats the write itself after one lost answer.
struct BookingWrite {
  const char *method;
  const char *path;
  Call call;
  Retry retry = Retry::client;
  // How many answers the server loses: for a write pressed again after its client tried it three times
  // on its own, all three.
  int lostAnswers = 1;
  // The same write with other content, for a write whose client keeps the key of what it sent while no
  // answer came.
  Call changed = {};
};

// One client per API client, as the provider holds it: a client that keeps the key of a press whose answer
// was lost keeps it for the next press. Two calls given the same one share their client.
template <class Client>
using KeptClient = std::function<std::shared_ptr<Client>(const Api &)>;

template <class Client>
KeptClient<Client> keptClient() {
  // The pair remembers which API client the kept client was made for. It sits behind a shared
  // pointer, so copies of the returned function, such as those stored in two Calls, look at the
  // same pair.
  auto kept = std::make_shared<std::pair<std::weak_ptr<ApiClient>, std::shared_ptr<Client>>>();
  return [kept](const Api &api) {
    // A new client is made on first use or when another API client comes along, as happens with
    // each table row. A weak pointer to an API client that is gone locks to null, so a new one at
    // the same address is not mistaken for it.
    if (!kept->second || kept->first.lock() != api) *kept = {api, std::make_shared<Client>(api)};
    return kept->second;
  };
}

// The default argument is evaluated for each use of with, so two rows that name no factory do not
// share a client even if their type is the same. Within one row, a second press still reaches the
// client of the first.
template <class Client, class F>
Call with(F f, KeptClient<Client> client = keptClient<Client>()) {
  // This lambda is a coroutine, and its captures live in the lambda and not in the coroutine's
  // frame. The Call must therefore outlive the task it returns, as must the two arguments taken by
  // reference. The tests keep to this by running each call to its end while the table and their
  // locals are in scope.
  return [f, client](const Api &api, const IntentKey &key) -> QCoro::Task<bool> {
    // A holder of its own keeps the client alive while the call is open, whatever the factory's
    // pair holds by then.
    const std::shared_ptr<Client> kept = client(api);
    co_return co_await f(*kept, key);
  };
}

// The roles are written through their controller, which reads the API client of its container.
using RolesCall = std::function<QCoro::Task<bool>(RolesController &, const IntentKey &)>;

// The parameters are taken by value and so live in the coroutine's frame, together with the
// container and the controller, until the call is over. The container must stay first of the two
// locals, since the controller works through its handle.
QCoro::Task<bool> callRoles(Api api, IntentKey key, RolesCall f) {
  // The override hands the row's own API client to the controller, so no workspace or store has to
  // be set up to get one.
  ProviderContainer container({overrideWithValue(apiClientProvider, api)});
  RolesController roles(container.handle());
  co_return co_await f(roles, key);
}

Call withRoles(RolesCall f) {
  // Not a coroutine itself: it passes copies to callRoles and returns that task, so nothing in the
  // running call depends on this lambda.
  return [f](const Api &api, const IntentKey &key) { return callRoles(api, key, f); };
}

// To read a row: method, path, call, who repeats, answers lost, changed content. Many calls leave
// the key parameter unnamed because their client takes none and supplies its own; the tests thus
// compare the keys found on the requests with one another, not with the key passed in. A new row
// needs the id in its path to match the one its call passes.
std::vector<BookingWrite> bookingWrites() {
  const QString id = QStringLiteral("x1");
  const QString hash = QStringLiteral("hash");
  const QString user = QStringLiteral("usr_1");
  // Each of these factories goes to both calls of a row, the first content and the changed one, so
  // both reach the same client object. That client holds the key of the unanswered press. With a
  // client apiece, the test could not show that other content is told from the kept one.
  const auto warranty = keptClient<WarrantyClient>();
  const auto products = keptClient<ProductsClient>();
  const auto labels = keptClient<LabelsClient>();
  const auto licences = keptClient<LicenseDocsClient>();
  const auto imports = keptClient<ProductImportClient>();
  const auto intakes = keptClient<VehicleIntakeClient>();
  const auto vehicles = keptClient<VehicleBulkImportClient>();
  const auto devices = keptClient<DevicesClient>();
  const auto variantStockOf = [](qint64 qty) -> Call {
    // No with<> here: the import is a free function that takes the API client itself.
    return [qty](const Api &api, const IntentKey &) {
      VariantStockImportRow row;
      row.clientRowId = QStringLiteral("vbs_1_p1");
      row.sku = QStringLiteral("TS-RED-M");
      row.name = QStringLiteral("T-shirt red M");
      // The quantity is the part that differs between the row's two contents, 7 and 8. The row's
      // own id stays the same, so a key that hung on that id alone would fail the test for changed
      // content.
      row.qty = qty;
      row.mrpPaisa = 45000;
      return ignoring(importVariantStock(api, QStringLiteral("brn_1"), {row}));
    };
  };
  const auto productOf = [](QString name) {
    return [name](ProductsClient &c, const IntentKey &) {
      CreateProductInput input;
      input.name = name;
      input.mrpMinor = 1500;
      input.sellingPriceMinor = 1400;
      return ignoring(c.createProduct(input));
    };
  };
  const auto labelOf = [](QString name) {
    return [name](LabelsClient &c, const IntentKey &) {
      LabelTemplate label;
      label.name = name;
      return ignoring(c.createTemplate(label));
    };
  };
  // A scan goes with the document: a multipart body, its boundary new on every send.
  const auto licenceOf = [](QString docId, QString number) {
    // An empty document id selects the create call and a given one the update, so one helper
    // serves both rows. Because the boundary differs on every send, the raw bytes of two equal
    // presses differ; the key has to follow the content that was put in.
    return [docId, number](LicenseDocsClient &c, const IntentKey &) {
      LicenseDocInput input;
      input.branchId = QStringLiteral("brn_1");
      input.title = QStringLiteral("Drug licence");
      input.docNumber = number;
      const LicenseDocUpload scan{QByteArrayLiteral("%PDF-1.4 licence"), QStringLiteral("licence.pdf"),
                                  QStringLiteral("application/pdf")};
      return docId.isEmpty() ? ignoring(c.create(input, scan)) : ignoring(c.update(docId, input, scan));
    };
  };
  const auto importOf = [](QString name) {
    return [name](ProductImportClient &c, const IntentKey &) {
      return ignoring(c.submit({Json{{"name", utf8FromQString(name)}, {"mrp_minor", 1500}}}));
    };
  };
  const auto intakeOf = [](QString chassis) {
    return [chassis](VehicleIntakeClient &c, const IntentKey &) {
      return ignoring(c.submitIntake(QStringLiteral("purchase"), Json{{"full_name", "Karim Mia"}},
                                     Json{{"chassis_no", utf8FromQString(chassis)}}));
    };
  };
  const auto vehiclesOf = [](QString chassis) {
    return [chassis](VehicleBulkImportClient &c, const IntentKey &) {
      return ignoring(c.submit({Json{{"chassis_no", utf8FromQString(chassis)}, {"model", "Discover 125"}}}));
    };
  };
  const auto pairingOf = [](QString branch) {
    return [branch](DevicesClient &c, const IntentKey &) { return ignoring(c.mintPairToken(branch, QStringLiteral("pos"))); };
  };
  const auto revokeOf = [hash, user](QString device) {
    // The device id is part of the path, so the changed content of this row goes to another URL.
    // This works because the route in those tests listens on the whole server and not on one path.
    return [device, hash, user](DevicesClient &c, const IntentKey &) {
      return ignoring(c.revokeDevice(device, hash, user, QStringLiteral("lost")));
    };
  };
  const auto claimOf = [](QString problem) {
    return [problem](WarrantyClient &c, const IntentKey &) {
      WarrantyCreateInput claim;
      claim.imei = QStringLiteral("352099001761481");
      claim.problemDescription = problem;
      return ignoring(c.create(claim));
    };
  };
  return {
      // Money
      {"POST", "/api/customers/x1/settle", with<CustomerSettlementClient>([=](auto &c, const IntentKey &k) {
         // The key is passed in by the caller and the API client repeats the request under it, so
         // a single press already yields both requests.
         return ignoring(c.settle(id, k, 5000, QStringLiteral("cash")));
       })},
      {"POST", "/api/cash-receipts", with<CashReceiptsClient>([](auto &c, const IntentKey &k) {
         // Unlike the settlement above, this client sends once and reports the lost answer. The
         // second request comes from the test's second press, which passes the same key as a sheet
         // does that is still open.
         CashReceiptInput input;
         input.purpose = QStringLiteral("owner_capital");
         input.amountMinor = 25000;
         input.method = QStringLiteral("cash");
         return ignoring(c.create(input, k));
       }),
       Retry::pressedAgain},
      {"PATCH", "/api/cash-receipts/x1", with<CashReceiptsClient>([=](auto &c, const IntentKey &k) {
         // The input is left empty on purpose of the row: the route accepts whatever body comes,
         // and method, path and key are what is checked.
         return ignoring(c.update(id, CashReceiptInput{}, k, hash, user));
       })},
      {"DELETE", "/api/cash-receipts/x1", with<CashReceiptsClient>([=](auto &c, const IntentKey &k) {
         return ignoring(c.deleteReceipt(id, k, hash, user));
       })},
      {"POST", "/api/supplier-payments/x1/reverse", with<SupplierPaymentReversalClient>([=](auto &c, const IntentKey &k) {
         // This client takes the key as text and as its last argument, unlike its neighbours, but
         // it must arrive in the same header.
         return ignoring(c.reverse(id, QStringLiteral("typo"), hash, user, k.text()));
       })},
      {"POST", "/api/cash-drops", with<CashDropsClient>([=](auto &c, const IntentKey &) {
         // Sent once with no second press, so the row asks for one booking, a key that is not
         // empty and no further request within the waiting time.
         CashDropAttestRequest request;
         request.dropId = QStringLiteral("cdr_1");
         request.shiftId = QStringLiteral("sh_1");
         request.amountMinor = 100000;
         request.destination = QStringLiteral("safe");
         request.droppedAt = 1'766'000'000;
         request.managerPinHash = hash;
         request.managerUserId = user;
         return ignoring(c.attest(request));
       }),
       Retry::none},
      {"POST", "/api/shifts/open", with<ShiftsClient>([](auto &c, const IntentKey &) {
         // The caller passes no key, yet the request is repeated: the key is supplied below this
         // call and must be the same on both requests, or a shift would be opened twice.
         return ignoring(c.open(QStringLiteral("brn_1"), 50000));
       })},
      {"POST", "/api/shifts/x1/close", with<ShiftsClient>([=](auto &c, const IntentKey &k) {
         // Opening and closing a shift differ here: the close takes the key of its sheet and
         // leaves the repeat to the next press.
         return ignoring(c.close(id, 120000, std::nullopt, std::nullopt, std::nullopt, k));
       }),
       Retry::pressedAgain},
      {"POST", "/api/gadget/imei-checker/checkout", with<ImeiCheckerClient>([](auto &c, const IntentKey &) {
         return ignoring(c.checkout(QStringLiteral("352099001761481"), 42));
       })},
      {"POST", "/api/gadget/imei-checker/wallet/topup", with<ImeiCheckerClient>([](auto &c, const IntentKey &) {
         // The checkout above is repeated by the API client, while this top-up is sent once,
         // although both belong to the same client. The way of repeating is a matter of the single
         // call, so it has to be stated row by row.
         return ignoring(c.startTopup(50000));
       }),
       Retry::none},
      {"POST", "/api/sms/topup", with<SmsCreditClient>([](auto &c, const IntentKey &) {
         return ignoring(c.topup(QStringLiteral("pack_500")));
       }), Retry::none},
      {"POST", "/api/sms/send", with<SmsCreditClient>([](auto &c, const IntentKey &) {
         return ignoring(c.sendTest(QStringLiteral("01711000101"), QStringLiteral("hello")));
       }), Retry::none},
      {"POST", "/api/vehicles/units/x1/sell", with<VehicleClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.sellUnit(id, VehicleSellRequest{}));
       }), Retry::none},
      {"POST", "/api/orders", with<OrdersClient>([](auto &c, const IntentKey &k) {
         return ignoring(c.createOrder(CreateOrderRequest{}, k));
       }),
       Retry::pressedAgain},
      {"POST", "/api/courier/shipments", with<OrdersClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.bookShipment(id, QStringLiteral("pathao")));
       })},
      // Stock
      {"POST", "/api/write-offs", with<WriteOffsClient>([](auto &c, const IntentKey &k) {
         return ignoring(c.createWriteOff(WriteOffRequest{QStringLiteral("b1"), QStringLiteral("p1"), 3,
                                                          WriteOffReasonCode::expired, std::nullopt,
                                                          QStringLiteral("hash"), QStringLiteral("usr_1")},
                                          k));
       })},
      {"POST", "/api/batches/x1/adjust", with<BatchesClient>([=](auto &c, const IntentKey &k) {
         return ignoring(c.adjustBatch(id, 40, std::nullopt, QStringLiteral("count"), hash, user, k));
       })},
      {"PATCH", "/api/batches/x1", with<BatchesClient>([=](auto &c, const IntentKey &) {
         // A change to a batch carries a key although it is sent once, whereas the stock
         // adjustment above is repeated by the API client under the key of its caller.
         return ignoring(c.patchBatch(id, true, std::nullopt));
       }), Retry::none},
      {"POST", "/api/distribution-orders/x1/finalize", with<DistributionClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.finalize(id, hash));
       })},
      {"POST", "/api/distribution-orders/x1/cancel", with<DistributionClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.cancel(id, hash));
       })},
      {"POST", "/api/supplier-returns/x1/finalize", with<SupplierReturnsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.finalize(id, hash, user));
       }), Retry::none},
      {"POST", "/api/supplier-returns/x1/reopen", with<SupplierReturnsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.reopen(id, hash, user));
       }), Retry::none},
      {"POST", "/api/goods-receipts/x1/cancel", with<PurchasingClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.cancelGoodsReceipt(id));
       }), Retry::none},
      {"PATCH", "/api/goods-receipts/x1", with<PurchasingEditClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.editGoodsReceipt(id, Json{{"reason", "typo"}}));
       }), Retry::none},
      {"POST", "/api/products/x1/reprice-units", with<ProductsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.repriceUnits(id));
       })},
      {"POST", "/api/products/bulk-serialize", with<ProductsClient>([](auto &c, const IntentKey &) {
         return ignoring(c.bulkSerialize());
       })},
      {"DELETE", "/api/products/x1", with<ProductsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.deleteProduct(id, hash, user));
       }), Retry::none},
      {"PATCH", "/api/expiry-alerts/x1", with<ExpiryAlertsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.updateStatus(id));
       }), Retry::none},
      // Documents, records and status
      {"PATCH", "/api/warranty/x1/transition", with<WarrantyClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.transition(id, WarrantyTransitionInput{}));
       }), Retry::none},
      {"POST", "/api/labels/assign-barcodes", with<LabelsClient>([](auto &c, const IntentKey &) {
         return ignoring(c.assignBarcodes(QStringList{QStringLiteral("p1")}));
       })},
      {"DELETE", "/api/license-docs/x1", with<LicenseDocsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.remove(id, hash, user));
       }), Retry::none},
      {"POST", "/api/prescriptions/x1/validate", [=](const Api &api, const IntentKey &) -> QCoro::Task<bool> {
         // Written out as a coroutine since this constructor takes a second argument, which with<>
         // does not supply. The client is a local of the coroutine and so lives until the awaited
         // call has ended; each press gets a new one.
         auto client = std::make_shared<PrescriptionsClient>(api, QString());
         co_return co_await ignoring(client->validate(id));
       }},
      {"POST", "/api/support/tickets/x1/messages", with<SupportClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.postMessage(id, QStringLiteral("Printer still offline")));
       }), Retry::none},
      {"POST", "/api/notifications/read-all", with<NotificationsClient>([](auto &c, const IntentKey &) {
         return ignoring(c.markAllRead());
       }), Retry::none},
      {"POST", "/api/auth/sessions/revoke-others", with<SessionsClient>([](auto &c, const IntentKey &) {
         return ignoring(c.revokeOtherSessions());
       })},
      {"POST", "/api/users/x1/pin/reset", with<UsersClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.resetPin(id));
       })},
      // Messages sent
      {"POST", "/api/customers/x1/remind", with<CustomerDueClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.remind(id));
       })},
      {"POST", "/api/customers/x1/send-statement", with<SaleShareClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.sendStatement(id, QStringLiteral("sms")));
       })},
      {"POST", "/api/sales/x1/email-receipt", with<SaleShareClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.emailReceipt(id, QStringLiteral("anwar@example.com")));
       })},
      {"POST", "/api/supplier-payments/x1/send-voucher", with<SupplierPaymentVoucherClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.sendVoucher(id, QStringLiteral("sms")));
       }), Retry::none},
      {"POST", "/api/suppliers/x1/send-statement", with<SupplierStatementClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.sendStatement(id, QStringLiteral("sms")));
       })},
      {"POST", "/api/notifications/telegram/test", with<AlertPrefsClient>([](auto &c, const IntentKey &) {
         return ignoring(c.sendTest(QStringLiteral("low_stock")));
       }), Retry::none},
      {"POST", "/api/users/x1/invite/resend", with<UsersClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.resendInvite(id));
       }), Retry::none},
      // Further writes of each kind, as the clients send them.
      {"PATCH", "/api/orders/x1/status", with<OrdersClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.updateStatus(id, OrderStatus::preparing));
       }), Retry::none},
      {"POST", "/api/distribution-orders", with<DistributionClient>([](auto &c, const IntentKey &) {
         // One line is enough for these rows, as the route does not look into the body.
         return ignoring(c.create(QStringLiteral("brn_1"), {DistributionLineInput{QStringLiteral("b1"), QStringLiteral("brn_2"), 2}}));
       })},
      {"POST", "/api/supplier-returns", with<SupplierReturnsClient>([](auto &c, const IntentKey &) {
         SupplierReturnCreateLine line;
         line.productId = QStringLiteral("p1");
         line.batchId = QStringLiteral("b1");
         line.qty = 1;
         line.costMinor = 1000;
         line.reason = QStringLiteral("expired");
         return ignoring(c.create(QStringLiteral("sup_1"), {line}));
       }), Retry::none},
      {"POST", "/api/supplier-returns/x1/credit", with<SupplierReturnsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.credit(id, 5000, hash, user));
       }), Retry::none},
      {"DELETE", "/api/supplier-returns/x1/attachments/a1", with<SupplierReturnsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.deleteAttachment(id, QStringLiteral("a1")));
       }), Retry::none},
      {"DELETE", "/api/goods-receipts/x1/attachments/a1", with<PurchasingClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.deleteGrnAttachment(id, QStringLiteral("a1")));
       }), Retry::none},
      {"PATCH", "/api/supplier-invoices/x1", with<PurchasingClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.setSupplierInvoiceDisputed(id, true, QStringLiteral("short by two cartons")));
       }), Retry::none},
      {"PATCH", "/api/purchase-orders/x1", with<PurchasingEditClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.editPurchaseOrder(id, Json{{"reason", "typo"}}));
       }), Retry::none},
      {"POST", "/api/products/x1/serialize", with<ProductsClient>([=](auto &c, const IntentKey &) {
         // A single unit makes the request; the number of units plays no part in the count of
         // bookings, which goes by key.
         SerializeUnitInput unit;
         unit.imei = QStringLiteral("352099001761481");
         return ignoring(c.serializeUnits(id, {unit}));
       })},
      {"POST", "/api/product-units/bulk", with<ProductsClient>([](auto &c, const IntentKey &) {
         return ignoring(c.bulkUnitAction(QStringLiteral("set_draft"), QStringList{QStringLiteral("u1")}));
       })},
      {"DELETE", "/api/product-units/x1", with<ProductsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.deleteUnit(id, hash, user, std::nullopt));
       }), Retry::none},
      {"POST", "/api/products/bulk-status", with<ProductsClient>([](auto &c, const IntentKey &) {
         return ignoring(c.bulkSetStatus(QStringList{QStringLiteral("p1")}));
       })},
      {"PATCH", "/api/products/bulk-prices", with<BulkPricesClient>([=](auto &c, const IntentKey &) {
         BulkPriceEditMap edits;
         // The edits are gathered in a map by product id and saved with one call, so the whole map
         // is one booking under one key.
         BulkPriceEdit edit;
         edit.unitPriceMinor = 12000;
         edits.set(QStringLiteral("p1"), edit);
         return ignoring(c.saveEdits(edits, hash, user));
       })},
      {"POST", "/api/doctors", with<DoctorsClient>([](auto &c, const IntentKey &) {
         DoctorInput doctor;
         doctor.name = QStringLiteral("Dr. Farhana Rahman");
         return ignoring(c.createDoctor(doctor));
       })},
      {"POST", "/api/promotions", with<PromotionsManagementClient>([](auto &c, const IntentKey &) {
         return ignoring(c.create(Json{{"name", "Eid"}, {"discount_type", "percent"}, {"discount_value", 10}}));
       })},
      {"POST", "/api/reorder-suggestions/draft-po", with<ReorderClient>([](auto &c, const IntentKey &) {
         return ignoring(c.createDraftPo(QStringLiteral("sup_1"), QStringLiteral("brn_1"), {DraftPoLine{QStringLiteral("p1"), 5}}));
       }), Retry::none},
      {"POST", "/api/support/tickets", with<SupportClient>([](auto &c, const IntentKey &) {
         return ignoring(c.createTicket(SupportTicketInput{QStringLiteral("Printer"), QStringLiteral("It prints blank"), QStringLiteral("hardware")}));
       }), Retry::none},
      {"POST", "/api/vehicles/verification", with<VehicleClient>([](auto &c, const IntentKey &) {
         return ignoring(c.submitVerification(QStringLiteral("nid-key"), QStringList{QStringLiteral("photo-key")}, QStringLiteral("licence-key")));
       }), Retry::none},
      {"POST", "/api/notifications/x1/read", with<NotificationsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.markRead(id));
       }), Retry::none},
      {"DELETE", "/api/notifications/cleanup", with<NotificationsClient>([](auto &c, const IntentKey &) {
         return ignoring(c.clearRead());
       }), Retry::none},
      {"POST", "/api/auth/sessions/revoke", with<SessionsClient>([](auto &c, const IntentKey &) {
         return ignoring(c.revokeSession(1'766'000'000));
       })},
      {"POST", "/api/devices/x1/repair-approve", with<DevicesClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.approveRepair(id));
       }), Retry::none},
      // A document: the same file sent again after a lost answer is one document (the part's boundary is new
      // each time); another file is another.
      {"POST", "/api/goods-receipts/x1/attachments", with<PurchasingClient>([=](auto &c, const IntentKey &) {
         // The client gets the same file on both presses, and the second must be recognised as the
         // first although its multipart body is not byte for byte the same.
         return ignoring(c.uploadGrnAttachment(QByteArrayLiteral("%PDF-1.4"), QStringLiteral("application/pdf"),
                                               QStringLiteral("invoice.pdf"), id));
       }),
       Retry::pressedAgain, 1, with<PurchasingClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.uploadGrnAttachment(QByteArrayLiteral("%PDF-1.4 second page"), QStringLiteral("application/pdf"),
                                               QStringLiteral("invoice.pdf"), id));
       })},
      {"POST", "/api/supplier-returns/x1/attachments", with<SupplierReturnsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.uploadAttachment(id, QByteArrayLiteral("%PDF-1.4"), QStringLiteral("credit-note.pdf"),
                                            QStringLiteral("application/pdf")));
       }), Retry::none},
      {"POST", "/api/invoice-scans/x1/confirm", with<InvoiceScansClient>([=](auto &c, const IntentKey &) {
         // Two ids suffice for the request to be sent; the other fields keep their defaults.
         InvoiceConfirmBody body;
         body.supplierId = QStringLiteral("sup_1");
         body.branchId = QStringLiteral("brn_1");
         return ignoring(c.confirm(id, body));
       }), Retry::none},
      {"POST", "/api/warranty", with<WarrantyClient>(claimOf(QStringLiteral("Screen flickers")), warranty),
       Retry::pressedAgain, 1, with<WarrantyClient>(claimOf(QStringLiteral("Screen flickers when warm")), warranty)},
      {"PATCH", "/api/warranty/x1", with<WarrantyClient>([=](auto &c, const IntentKey &) {
         // The correction is sent once, while the create above keeps its key for a second press.
         // Both are calls of the same client type.
         WarrantyCorrectInput correction;
         correction.reason = QStringLiteral("typo");
         correction.managerPinHash = hash;
         correction.managerUserId = user;
         correction.problemDescription = QStringLiteral("Screen flickers when warm");
         return ignoring(c.correct(id, correction));
       }), Retry::none},
      {"POST", "/api/trade-ins/phone-otp/request", with<TradeInPhoneOtpClient>([](auto &c, const IntentKey &) {
         return ignoring(c.requestCode(QStringLiteral("01711000101")));
       }), Retry::none},
      // The variant bulk stock's rows, pressed again after the API client tried them three times on its own.
      {"POST", "/api/opening-stock/import", variantStockOf(7), Retry::pressedAgain, 3, variantStockOf(8)},
      // The product form's create (its edit is queued on the device, a "product.update" row).
      {"POST", "/api/products", with<ProductsClient>(productOf(QStringLiteral("Napa Extra")), products),
       Retry::pressedAgain, 1, with<ProductsClient>(productOf(QStringLiteral("Napa Extend")), products)},
      {"POST", "/api/labels/templates", with<LabelsClient>(labelOf(QStringLiteral("Shelf 50x30")), labels),
       Retry::pressedAgain, 3, with<LabelsClient>(labelOf(QStringLiteral("Shelf 40x25")), labels)},
      {"POST", "/api/license-docs", with<LicenseDocsClient>(licenceOf(QString(), QStringLiteral("DL-1021")), licences),
       Retry::pressedAgain, 1, with<LicenseDocsClient>(licenceOf(QString(), QStringLiteral("DL-1022")), licences)},
      {"PATCH", "/api/license-docs/x1", with<LicenseDocsClient>(licenceOf(id, QStringLiteral("DL-1021")), licences),
       Retry::pressedAgain, 1, with<LicenseDocsClient>(licenceOf(id, QStringLiteral("DL-1022")), licences)},
      {"POST", "/api/products/import", with<ProductImportClient>(importOf(QStringLiteral("Napa")), imports),
       Retry::pressedAgain, 1, with<ProductImportClient>(importOf(QStringLiteral("Ace")), imports)},
      {"POST", "/api/vehicles/intake", with<VehicleIntakeClient>(intakeOf(QStringLiteral("CHS-77120")), intakes),
       Retry::pressedAgain, 1, with<VehicleIntakeClient>(intakeOf(QStringLiteral("CHS-77121")), intakes)},
      {"POST", "/api/vehicles/bulk-import", with<VehicleBulkImportClient>(vehiclesOf(QStringLiteral("CHS-88100")), vehicles),
       Retry::pressedAgain, 1, with<VehicleBulkImportClient>(vehiclesOf(QStringLiteral("CHS-88101")), vehicles)},
      {"POST", "/api/devices/pair-token", with<DevicesClient>(pairingOf(QStringLiteral("brn_1")), devices),
       Retry::pressedAgain, 1, with<DevicesClient>(pairingOf(QStringLiteral("brn_2")), devices)},
      {"POST", "/api/devices/x1/revoke", with<DevicesClient>(revokeOf(QStringLiteral("x1")), devices),
       Retry::pressedAgain, 1, with<DevicesClient>(revokeOf(QStringLiteral("x2")), devices)},
      // The role editor keeps its key for its opening.
      {"POST", "/api/roles", withRoles([](RolesController &roles, const IntentKey &k) {
         // The controller passes the editor's key down, and the API client repeats the request
         // under it. Since callRoles builds a new controller for each call, a key kept in the
         // controller would not outlast the press; it has to come from the caller.
         return ignoring(roles.create(QStringLiteral("Night"), QStringLiteral("cashier"), {}, QString(), k));
       })},
      // The deletion page keeps its key for its opening and sends it once; asking again resends it.
      {"POST", "/api/tenants/me/self-delete", [](const Api &api, const IntentKey &k) {
         // A free function that is given the key of the page, so the second press repeats the
         // first one's key without a client object that would remember it.
         return ignoring(requestAccountDeletion(api, QStringLiteral("  owner pass "), k));
       }, Retry::pressedAgain},
  };
}

// Writes that set a record to a given value or remove it, by its id: the same request again changes nothing
// more, so a press after a lost answer needs no key of its intent, only to send exactly what it sent.
struct SettingWrite {
  // No field for the repeat or for changed content: these rows are pressed twice in the same way,
  // and the requests are compared with each other instead of their keys.
  const char *method;
  const char *path;
  Call call;
};

std::vector<SettingWrite> settingWrites() {
  const QString id = QStringLiteral("x1");
  return {
      {"PATCH", "/api/products/x1", with<ProductsClient>([=](auto &c, const IntentKey &) {
         // The link holds the values to be reached and not a step towards them, which is what
         // makes sending it twice harmless to the record. A call that adds or subtracts belongs in
         // bookingWrites.
         ProductVariantLink link;
         link.variantGroupId = QStringLiteral("vg_1");
         link.variantLabel = QStringLiteral("500 mg");
         return ignoring(c.updateProduct(id, link));
       })},
      {"PATCH", "/api/labels/templates/x1", with<LabelsClient>([=](auto &c, const IntentKey &) {
         LabelTemplate label;
         label.name = QStringLiteral("Shelf 50x30");
         return ignoring(c.updateTemplate(id, label));
       })},
      {"DELETE", "/api/labels/templates/x1", with<LabelsClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.deleteTemplate(id));
       })},
      {"PATCH", "/api/devices/x1", with<DevicesClient>([=](auto &c, const IntentKey &) {
         return ignoring(c.renameDevice(id, QStringLiteral("Counter 2")));
       })},
      {"PATCH", "/api/roles/x1", withRoles([=](RolesController &roles, const IntentKey &) {
         // Name, base role, permissions and description go out together, so the second request
         // sets the same state again.
         return ignoring(roles.update(id, QStringLiteral("Night"), QStringLiteral("cashier"), {QStringLiteral("sales.view")},
                                      QStringLiteral("Evening shift")));
       })},
      {"DELETE", "/api/roles/x1", withRoles([=](RolesController &roles, const IntentKey &) {
         // Removing by id is repeatable in the same sense: after the first request there is
         // nothing more for the second to take away.
         return ignoring(roles.remove(id));
       })},
  };
}

// The tests that walk a table start a server for each row, so that counts, keys and lost answers
// begin afresh; the batch test below uses the fixture's own server.
class BookingWritesTest : public ApiClientFixture {};

TEST_F(BookingWritesTest, ALostAnswerLeavesOneBookingAndTheRetryCarriesTheFirstKey) {
  for (const BookingWrite &write : bookingWrites()) {
    SCOPED_TRACE(std::string(write.method) + " " + write.path);
    LoopbackHttpServer booking;
    // An assertion ends the whole test, so rows after a failing one are not run. The checks that
    // begin with EXPECT let the loop go on to the next row.
    ASSERT_TRUE(booking.isListening());
    // The route takes what arrives at this server, whatever its method and path, which are checked
    // further down. Each of the first lostAnswers requests is booked and then loses its
    // connection, so the client sees a failure for work that was done.
    BookingRoute route(booking, okData(Json{{"id", "x1"}, {"ok", true}}), BookingRoute::Loss::drop, write.lostAnswers);
    const auto api = makeLoopbackApiClient(booking.origin(), store, timers, QStringLiteral("shop"));
    const IntentKey key = IntentKey::fresh();
    // The result is dropped because it depends on the row: a write that is sent once ends in an
    // error here, one that the API client repeats ends well.
    run(write.call(api, key));
    // The same API client and the same key are passed again, as from a sheet still open, so with<>
    // finds the client of the first press and the key it may have kept.
    if (write.retry == Retry::pressedAgain) run(write.call(api, key));

    ASSERT_GE(booking.requestCount(), 1);
    EXPECT_EQ(booking.request(0).method, QString::fromLatin1(write.method));
    EXPECT_EQ(booking.request(0).path, QString::fromLatin1(write.path));
    // The route counts a repeat under a known key as the same booking. Had the second request a
    // key of its own, this would be 2.
    EXPECT_EQ(route.bookings(), 1);
    EXPECT_FALSE(route.keys().first().isEmpty());
    if (write.retry == Retry::none) {
      // The one request is already in; this leaves 50 ms for a repeat that should not come. The
      // wait normally runs out.
      processEventsUntil([&] { return booking.requestCount() > 1; }, 50);
      EXPECT_EQ(booking.requestCount(), 1) << "sent again";
      continue;
    }
    // Two is the lower bound for both kinds of repeat. A row that loses three answers and is
    // pressed again makes four requests: three from the first press and one from the second.
    ASSERT_GE(booking.requestCount(), 2) << "no second request";
    // Compared with the first key sent, which covers clients that were handed a key and those that
    // supplied their own.
    for (const QByteArray &sent : route.keys()) EXPECT_EQ(sent, route.keys().first());
  }
}

// A write whose client keeps the key of what it sent while no answer came: other content sent meanwhile is
// another intent under another key, the first content sent again is the first intent, and once that is
// answered the same content sent again is a new intent.
TEST_F(BookingWritesTest, OtherContentIsAnotherIntentAndAnAnswerEndsTheKeptOne) {
  for (const BookingWrite &write : bookingWrites()) {
    // An empty std::function counts as false, so rows without changed content are passed over.
    if (!write.changed) continue;
    SCOPED_TRACE(std::string(write.method) + " " + write.path);
    LoopbackHttpServer booking;
    ASSERT_TRUE(booking.isListening());
    BookingRoute route(booking, okData(Json{{"id", "x1"}, {"ok", true}}), BookingRoute::Loss::drop, write.lostAnswers);
    const auto api = makeLoopbackApiClient(booking.origin(), store, timers, QStringLiteral("shop"));
    const IntentKey key = IntentKey::fresh();
    run(write.call(api, key));
    // The first press must use up the lost answers exactly. Then it ends unanswered, its key is
    // still open, and the three presses below are answered at once with one request apiece.
    ASSERT_EQ(route.requests(), write.lostAnswers);
    // The order of these three presses is the test: other content while the first is unanswered,
    // the first content again, which is now answered, and the same content once more after that
    // answer.
    run(write.changed(api, key));
    run(write.call(api, key));
    run(write.call(api, key));

    ASSERT_EQ(route.requests(), write.lostAnswers + 3);
    const QList<QByteArray> &keys = route.keys();
    const QByteArray &first = keys.first();
    // The first press fills the places up to lostAnswers - 1, so the others follow at lostAnswers,
    // + 1 and + 2. With three lost answers the six requests carry K1, K1, K1, K2, K1, K3, and the
    // places looked at are 3, 4 and 5.
    EXPECT_NE(keys.at(write.lostAnswers), first) << "other content under the first key";
    EXPECT_EQ(keys.at(write.lostAnswers + 1), first) << "the first content sent again is a new intent";
    EXPECT_NE(keys.at(write.lostAnswers + 2), first) << "an answered intent kept its key";
    // Three different keys make three bookings: the first content, the changed one, and the first
    // content sent as a new intent.
    EXPECT_EQ(route.bookings(), 3);
  }
}

TEST_F(BookingWritesTest, ASetOrARemovalPressedAgainSendsExactlyWhatItSent) {
  for (const SettingWrite &write : settingWrites()) {
    SCOPED_TRACE(std::string(write.method) + " " + write.path);
    LoopbackHttpServer booking;
    ASSERT_TRUE(booking.isListening());
    BookingRoute route(booking, okData(Json{{"id", "x1"}, {"ok", true}, {"template", Json{{"id", "x1"}}}}));
    const auto api = makeLoopbackApiClient(booking.origin(), store, timers, QStringLiteral("shop"));
    const IntentKey key = IntentKey::fresh();
    run(write.call(api, key));
    // Pressed again whatever became of the first press, with the same arguments.
    run(write.call(api, key));

    // At least one request for each press; the API client may add repeats of its own, and the loop
    // below compares those too.
    ASSERT_GE(booking.requestCount(), 2);
    // A copy of the first request serves as the measure for the others.
    const LoopbackHttpRequest first = booking.request(0);
    EXPECT_EQ(first.method, QString::fromLatin1(write.method));
    EXPECT_EQ(first.path, QString::fromLatin1(write.path));
    for (int i = 1; i < booking.requestCount(); ++i) {
      const LoopbackHttpRequest again = booking.request(i);
      EXPECT_EQ(again.method, first.method);
      // The target is compared as well as the method, so a query that changed between presses
      // would be caught, which the path check above would miss.
      EXPECT_EQ(again.target, first.target);
      // The bodies must agree byte for byte. A time stamp or a newly made id in the body would
      // make the second press a different request.
      EXPECT_EQ(again.body, first.body);
    }
  }
}

// The batch's own client request id, made once by the sheet, is its key: the sheet's next press is the same
// intent (the client itself sends it once), a new sheet another.
TEST_F(BookingWritesTest, ANewBatchIsKeyedByItsClientRequestId) {
  // Bound to this method and path on the fixture's server, with the usual loss of the first
  // answer. The first press therefore fails after its batch was booked, which is why its result is
  // dropped.
  BookingRoute route(server, QStringLiteral("POST"), QStringLiteral("/api/batches"),
                     okData(Json{{"batch", Json{{"id", "b9"}, {"product_id", "p1"}, {"batch_no", "L1"}, {"stock_qty", 5}}}}));
  BatchesClient client(makeClient());
  BatchCreateBody body;
  body.productId = QStringLiteral("p1");
  body.batchNo = QStringLiteral("L1");
  body.stockQty = 5;
  // Set before each press, as it takes the place of an IntentKey: createBatch is given no other
  // key.
  body.clientRequestId = QStringLiteral("req-7");
  (void)run(client.createBatch(body));
  // Product, batch number and quantity stay as they were, so the second booking can come only from
  // the new id: equal content does not make two batches one intent.
  body.clientRequestId = QStringLiteral("req-8");
  (void)run(client.createBatch(body));
  EXPECT_EQ(route.bookings(), 2);
  // Two entries and no more: the lost answer to req-7 was not followed by a repeat from the
  // client, and each id went out unchanged as the key.
  EXPECT_EQ(route.keys(), (QList<QByteArray>{"req-7", "req-8"}));
}

}  // namespace booking_writes

}  // namespace retry_test
}  // namespace tavro::test::api_client_support
