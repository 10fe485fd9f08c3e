// The shifts client against a loopback server: the requests it makes (paths, queries, bodies), what it reads
// from the answers, and how refusals and failures come back.
#include "tavrolinde_mobile/src/net/shifts_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

namespace tavro::test::api_client_support {
namespace shifts_client_test {

using Response = LoopbackHttpResponse;

// Meant for the well-formed JSON literals of these tests: the parse result is dereferenced without
// a check, so the text has to parse.
Json parsedJson(const char *text) { return *parseJson(std::string_view(text)); }

// Fills just the slug and the worker address and leaves the rest at its defaults. With the
// loopback server's origin as the address, a client built for this workspace talks to the test
// server.
Workspace workspaceAt(const char *slug, const QString &origin) {
  Workspace workspace;
  workspace.slug = QString::fromUtf8(slug);
  workspace.workerUrl = origin;
  return workspace;
}

// Tests call client() anew for each request while the server's log lives on, so the request counts
// below add up over several clients within one test.
class ShiftsClientTest : public ApiClientFixture {
 protected:
  ShiftsClient client() { return ShiftsClient(makeClient()); }

  // A complete open shift for tests to alter key by key. Its status is "open", so a test about a
  // closed shift has to overwrite that key.
  static Json shiftJson(const char *id) {
    Json shift = Json::object();
    shift["id"] = id;
    shift["branch_id"] = "br-1";
    shift["opened_at"] = 1735689600;
    shift["opening_float_minor"] = 50000;
    shift["status"] = "open";
    return shift;
  }
};

// Both optional figures follow one rule: absent, zero and negative values are left out of the
// body, and 1 is the smallest value that is sent. The branch id goes out in every case.
TEST_F(ShiftsClientTest, OpenSendsOnlyTheFieldsAboveZero) {
  struct Case {
    std::optional<qint64> openingFloat;
    std::optional<qint64> deviceTime;
    const char *expectedBody;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, R"({"branch_id":"br-1"})"},
      {0, 0, R"({"branch_id":"br-1"})"},
      {-500, -1, R"({"branch_id":"br-1"})"},
      {1, std::nullopt, R"({"branch_id":"br-1","opening_float_minor":1})"},
      {std::nullopt, 1735689600, R"({"branch_id":"br-1","opened_at_device":1735689600})"},
      {250000, 1735689601, R"({"branch_id":"br-1","opening_float_minor":250000,"opened_at_device":1735689601})"},
  };
  server.route("POST", "/api/shifts/open", okData(shiftJson("shf_9")));
  int index = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expectedBody);
    const ShiftResult<Shift> opened = run(client().open(QStringLiteral("br-1"), c.openingFloat, c.deviceTime));
    // An assert, not an expectation: reading value() below makes sense only for a result that is
    // ok.
    ASSERT_TRUE(opened.isOk()) << opened.error().typeName().toStdString();
    EXPECT_EQ(opened.value().id, QStringLiteral("shf_9"));
    // The server keeps the requests of earlier cases, so the third case (index 2) must bring the
    // count to 3. That proves one request per call and makes request(index) the request of this
    // case.
    ASSERT_EQ(server.requestCount(), index + 1);
    // Both sides are compared as parsed JSON, so spacing does not matter, but a left-out figure
    // sent as null or 0 would still make them differ.
    EXPECT_EQ(server.request(index).bodyJson(), parsedJson(c.expectedBody));
    ++index;
  }
}

// The id sits in the middle of the path, so its reserved characters must be escaped. A raw "a/b"
// would add a segment, and in "x?y=1#z" the raw marks would start a query and a fragment. Letters
// outside ASCII are escaped byte by byte from UTF-8, and a space becomes %20.
TEST_F(ShiftsClientTest, CloseEncodesTheShiftIdAsOneSegment) {
  struct Case {
    const char *shiftId;
    const char *expectedPath;
  };
  const Case cases[] = {
      {"shf_1", "/api/shifts/shf_1/close"},
      {"a/b", "/api/shifts/a%2Fb/close"},
      {"x?y=1#z", "/api/shifts/x%3Fy%3D1%23z/close"},
      {"দোকান 1", "/api/shifts/%E0%A6%A6%E0%A7%8B%E0%A6%95%E0%A6%BE%E0%A6%A8%201/close"},
  };
  // One handler answers any path, because the path is what differs from case to case and is
  // checked afterwards. An empty object is enough for a close to succeed.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json::object()); });
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shiftId);
    const ShiftResult<ShiftCloseResult> closed = run(client().close(QString::fromUtf8(c.shiftId), 100));
    EXPECT_TRUE(closed.isOk());
    ASSERT_GE(server.requestCount(), 1);
    // The newest entry belongs to this case. The assert above keeps last() from being called on an
    // empty list.
    const LoopbackHttpRequest &sent = server.requests().last();
    EXPECT_EQ(sent.method, QStringLiteral("POST"));
    EXPECT_EQ(sent.path, QString::fromUtf8(c.expectedPath));
  }
  // The total equals the number of cases, so no close was sent twice.
  EXPECT_EQ(server.requestCount(), int(std::size(cases)));
}

// Escaping cannot help these ids. An empty one leaves an empty segment, and "." and ".." are dot
// segments that URL handling resolves away: "/api/shifts/../close" would become "/api/close". The
// client therefore answers with its own rejected error, code invalid_id.
TEST_F(ShiftsClientTest, CloseIdThatCannotBeASegmentIsRefusedWithoutARequest) {
  for (const char *id : {"", ".", ".."}) {
    SCOPED_TRACE(id);
    const ShiftResult<ShiftCloseResult> closed = run(client().close(QString::fromUtf8(id), 100));
    ASSERT_TRUE(closed.isErr());
    EXPECT_EQ(closed.error().kind(), ShiftErrorKind::rejected);
    EXPECT_EQ(closed.error().code(), QStringLiteral("invalid_id"));
  }
  // Checked after the loop, so one zero covers all three ids.
  EXPECT_EQ(server.requestCount(), 0);
}

// Unlike the opening float, a counted amount of 0 is a real answer and must reach the server. The
// three attestation fields are sent when they hold text and leave no key behind otherwise.
TEST_F(ShiftsClientTest, CloseBodyCarriesTheCountAlwaysAndTheAttestationWhenGiven) {
  server.route("POST", "/api/shifts/shf_1/close", okData(Json::object()));
  // A null string passed explicitly must give the same body as leaving the arguments out, which
  // the first two closes compare.
  const QString none;
  ASSERT_TRUE(run(client().close(QStringLiteral("shf_1"), 0)).isOk());
  ASSERT_TRUE(run(client().close(QStringLiteral("shf_1"), 0, none, none, none)).isOk());
  ASSERT_TRUE(run(client().close(QStringLiteral("shf_1"), 123450, QStringLiteral("ab12"), QStringLiteral("usr_m"),
                                 QStringLiteral("float miscounted")))
                  .isOk());
  ASSERT_EQ(server.requestCount(), 3);
  EXPECT_EQ(server.request(0).bodyJson(), parsedJson(R"({"closing_counted_minor":0})"));
  EXPECT_EQ(server.request(1).bodyJson(), parsedJson(R"({"closing_counted_minor":0})"));
  EXPECT_EQ(server.request(2).bodyJson(),
            parsedJson(R"({"closing_counted_minor":123450,"manager_pin_hash":"ab12","manager_user_id":"usr_m",)"
                       R"("reason":"float miscounted"})"));
}

TEST_F(ShiftsClientTest, CloseReadsTheReconciliation) {
  Json data = shiftJson("shf_1");
  data["status"] = "closed";
  data["closed_at"] = 1735700000;
  data["opening_float_minor"] = 50000;
  data["cash_sales_minor"] = 120000;
  // The figures agree with each other: 50000 opening + 120000 sales − 10000 dropped = 160000
  // expected, and 159500 counted − 160000 = −500 variance.
  data["expected_cash_minor"] = 160000;
  data["counted_cash_minor"] = 159500;
  data["variance_minor"] = -500;
  data["cash_drop_minor"] = 10000;
  data["drawer_expense_minor"] = 0;
  data["unattributed_drawer_expense_minor"] = 0;
  data["outflow_attribution"] = "drawer";
  server.route("POST", "/api/shifts/shf_1/close", okData(data));
  const ShiftResult<ShiftCloseResult> closed = run(client().close(QStringLiteral("shf_1"), 159500));
  ASSERT_TRUE(closed.isOk());
  // Only the reconciliation figures are set here. The answer also carries the shift's own fields
  // and the attribution keys, and the comparison below holds without them.
  ShiftCloseResult expected;
  expected.openingFloatMinor = 50000;
  expected.cashSalesMinor = 120000;
  expected.cashDropMinor = 10000;
  expected.drawerExpenseMinor = 0;
  expected.expectedCashMinor = 160000;
  expected.countedCashMinor = 159500;
  expected.varianceMinor = -500;
  EXPECT_EQ(closed.value(), expected);

  // A close that answers with no figures is still a success. The result equals a default one, and
  // the counted amount stays without a value instead of taking the 10 that was sent.
  server.route("POST", "/api/shifts/shf_2/close", okData(Json::object()));
  const ShiftResult<ShiftCloseResult> bare = run(client().close(QStringLiteral("shf_2"), 10));
  ASSERT_TRUE(bare.isOk());
  EXPECT_EQ(bare.value(), ShiftCloseResult{});
  EXPECT_FALSE(bare.value().countedCashMinor.has_value());

  // Each part of the drawer's cash has a key of its own; an answer without the expected figure gets the
  // parts' sum: opening + cash sales − cash refunds + cash taken in − drops − cash paid out.
  server.route("POST", "/api/shifts/shf_3/close",
               okData(Json{{"opening_float_minor", 100000}, {"cash_sales_minor", 250050}, {"cash_refunds_minor", 10000},
                           {"cash_dues_minor", 20000}, {"cash_receipts_minor", 11424}, {"cash_drop_minor", 50000}, {"drawer_expense_minor", 2500}}));
  // Worked through: 100000 + 250050 − 10000 + 31424 − 50000 − 2500 = 318974, where the 31424 taken
  // in is 20000 + 11424.
  const ShiftResult<ShiftCloseResult> parts = run(client().close(QStringLiteral("shf_3"), 318974));
  ASSERT_TRUE(parts.isOk());
  EXPECT_EQ(parts.value().cashRefundMinor, 10000);
  EXPECT_EQ(parts.value().cashInMinor, 31424) << "the due and the receipt together";
  EXPECT_EQ(parts.value().expectedCashMinor, 318974);
  // The sum of the parts can also be asked for directly and must match the figure that was filled
  // in for the missing one.
  EXPECT_EQ(parts.value().expectedFromParts(), 318974);
}

TEST_F(ShiftsClientTest, CurrentAsksForTheBranchAndReadsTheShift) {
  Json withShift = Json::object();
  Json shift = Json::object();
  shift["id"] = "shf_7";
  // The space and the ampersand test the query's escaping: a raw "&" would cut the branch id short
  // and start another parameter.
  shift["branch_id"] = "br 1&x";
  shift["opened_at"] = 100.9;
  // An explicit null counts as absent, not as a wrong type, so the expected shift below leaves
  // this field and the opener at their defaults.
  shift["closing_counted_minor"] = nullptr;
  shift["opened_by_user_id"] = nullptr;
  withShift["shift"] = shift;
  server.enqueue("GET", "/api/shifts/current", okData(withShift));
  const ShiftResult<std::optional<Shift>> found = run(client().current(QStringLiteral("br 1&x")));
  ASSERT_TRUE(found.isOk());
  ASSERT_TRUE(found.value().has_value());
  Shift expected;
  expected.id = QStringLiteral("shf_7");
  expected.branchId = QStringLiteral("br 1&x");
  expected.openedAt = 100;  // truncated toward zero
  expected.status = QStringLiteral("open");  // no status: open
  EXPECT_EQ(*found.value(), expected);
  EXPECT_TRUE(found.value()->isOpen());
  ASSERT_EQ(server.requestCount(), 1);
  // The value is compared after full decoding, so the test fixes what the server understands and
  // not which escapes the client picks.
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("branch_id"), QUrl::FullyDecoded),
            QStringLiteral("br 1&x"));

  // Having no current shift is a normal answer, not an error. A null, a missing key, a list and a
  // bare string all give an ok result with an empty optional.
  for (const char *answer : {R"({"shift":null})", R"({})", R"({"shift":[1]})", R"({"shift":"shf_7"})"}) {
    SCOPED_TRACE(answer);
    server.enqueue("GET", "/api/shifts/current", okData(parsedJson(answer)));
    const ShiftResult<std::optional<Shift>> none = run(client().current(QStringLiteral("br-1")));
    ASSERT_TRUE(none.isOk());
    EXPECT_FALSE(none.value().has_value());
  }
}

// isOpen() follows the status text: the same record turns from open to not open when that one key
// changes.
TEST_F(ShiftsClientTest, ShiftStatusOtherThanOpenIsNotOpen) {
  Json closed = shiftJson("shf_1");
  closed["status"] = "closed";
  EXPECT_FALSE(Shift::fromJson(closed).isOpen());
  EXPECT_TRUE(Shift::fromJson(shiftJson("shf_1")).isOpen());
}

// A value that is present with the wrong type throws, and nothing is converted: the string "100"
// is not taken as a number, nor true as a time. This differs from null, which reads as absent.
TEST_F(ShiftsClientTest, AValueOfTheWrongTypeIsAFaultOfTheAnswer) {
  for (const char *shift : {R"({"id":7})", R"({"opened_at":"100"})", R"({"opened_by_user_id":5})",
                            R"({"closed_at":true})"}) {
    SCOPED_TRACE(shift);
    EXPECT_THROW(Shift::fromJson(parsedJson(shift)), ShiftDecodeError);
  }
  // Through the client, the fault ends the call instead of becoming an error value.
  server.route("POST", "/api/shifts/open", okData(parsedJson(R"({"id":"shf_1","status":1})")));
  EXPECT_THROW(awaitTask(client().open(QStringLiteral("br-1"))), ShiftDecodeError);
  server.route("POST", "/api/shifts/shf_1/close", okData(parsedJson(R"({"variance_minor":"-5"})")));
  EXPECT_THROW(awaitTask(client().close(QStringLiteral("shf_1"), 5)), ShiftDecodeError);
}

// Three server codes have a kind of their own, and their code() is then empty because the kind
// already says it. Other refusals become rejected and keep the server's code. Both the 500 and the
// 503 count as offline, even when the body carries a code. A 401 gets one fixed code and text
// whatever its body says.
TEST_F(ShiftsClientTest, RefusalsAndFailuresMapOntoTheShiftErrors) {
  struct Case {
    const char *label;
    Response response;
    ShiftErrorKind kind;
    std::optional<QString> code;
    QString message;
  };
  const std::vector<Case> cases = {
      {"already open", errorCode(409, "shift_already_open", "A shift is open"), ShiftErrorKind::alreadyOpen,
       std::nullopt, QStringLiteral("A shift is open")},
      {"already closed", errorCode(409, "shift_already_closed", "Closed"), ShiftErrorKind::alreadyClosed,
       std::nullopt, QStringLiteral("Closed")},
      {"drift", errorCode(422, "cash_drift_unattested", "Drift needs a manager"),
       ShiftErrorKind::closeDriftUnattested, std::nullopt, QStringLiteral("Drift needs a manager")},
      {"other code", errorCode(400, "branch_inactive", "Branch is inactive"), ShiftErrorKind::rejected,
       QStringLiteral("branch_inactive"), QStringLiteral("Branch is inactive")},
      {"ok false", errorCode(200, "float_too_large", "Too much"), ShiftErrorKind::rejected,
       QStringLiteral("float_too_large"), QStringLiteral("Too much")},
      {"server error", errorCode(500, "internal", "Boom"), ShiftErrorKind::offline, std::nullopt,
       QStringLiteral("Boom")},
      {"outage", Response::text(503, "down"), ShiftErrorKind::offline, std::nullopt, QString()},
      {"401 page", Response::text(401, "no"), ShiftErrorKind::rejected, QStringLiteral("unauthenticated"),
       QStringLiteral("Session expired")},
      {"401 coded", errorCode(401, "session_expired", "Your session ended"), ShiftErrorKind::rejected,
       QStringLiteral("unauthenticated"), QStringLiteral("Session expired")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // Each pass replaces the answer on the same path, so the request stays the same and only the
    // answer decides the result.
    server.route("POST", "/api/shifts/open", c.response);
    const ShiftResult<Shift> opened = run(client().open(QStringLiteral("br-1"), 100));
    ASSERT_TRUE(opened.isErr());
    EXPECT_EQ(opened.error().kind(), c.kind) << opened.error().typeName().toStdString();
    EXPECT_EQ(opened.error().code(), c.code);
    // An empty expected message means the case leaves the text open, as the plain-text 503 does.
    if (!c.message.isEmpty()) {
      EXPECT_EQ(opened.error().message(), c.message);
    }
  }
}

TEST_F(ShiftsClientTest, UnreachableServerAndTimeOutAreOffline) {
  // Built by hand, because the fixture's client points at the running server and this one needs an
  // origin that refuses connections.
  ShiftsClient unreachable(makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  const ShiftResult<std::optional<Shift>> refused = run(unreachable.current(QStringLiteral("br-1")));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().kind(), ShiftErrorKind::offline);
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("ShiftOffline"));

  server.route("POST", "/api/shifts/shf_1/close", Response::stalled());
  // Started without waiting for its end: the stalled answer would not finish the call until the
  // timers are moved further down.
  Running<ShiftResult<ShiftCloseResult>> running = startTask(client().close(QStringLiteral("shf_1"), 100));
  // The request must have arrived before time moves, so that the time-out falls on the wait for an
  // answer.
  ASSERT_TRUE(server.waitForRequests(1));
  timers.advance(std::chrono::seconds(8));
  ASSERT_TRUE(processEventsUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.value().isErr());
  EXPECT_EQ(running.value().error().kind(), ShiftErrorKind::offline);
  EXPECT_EQ(server.requestCount(), 1);  // a close that may have reached the server is not sent twice
}

// Entries that are not objects are skipped without failing the page: of the four items, 7 and "x"
// drop out and two shifts remain. An "items" value that is itself no list gives an empty page, not
// an error.
TEST_F(ShiftsClientTest, HistoryPagesWithTheCursorAndKeepsOnlyShiftObjects) {
  server.enqueue("GET", "/api/shifts",
                 okData(parsedJson(R"({"items":[{"id":"shf_3","status":"closed"},7,"x",{"id":"shf_2"}],)"
                                   R"("next_cursor":"c2"})")));
  server.enqueue("GET", "/api/shifts", okData(parsedJson(R"({"items":{"id":"shf_1"}})")));
  server.enqueue("GET", "/api/shifts", okData(parsedJson(R"({"items":[]})")));

  const ShiftResult<ShiftHistoryPage> first = run(client().history());
  ASSERT_TRUE(first.isOk());
  ASSERT_EQ(first.value().items.size(), 2);
  EXPECT_EQ(first.value().items[0].id, QStringLiteral("shf_3"));
  EXPECT_FALSE(first.value().items[0].isOpen());
  EXPECT_EQ(first.value().items[1].id, QStringLiteral("shf_2"));
  EXPECT_EQ(first.value().nextCursor, QStringLiteral("c2"));

  const ShiftResult<ShiftHistoryPage> second = run(client().history(QStringLiteral("c2")));
  ASSERT_TRUE(second.isOk());
  EXPECT_TRUE(second.value().items.isEmpty());  // "items" not a list
  EXPECT_FALSE(second.value().nextCursor.has_value());

  ASSERT_TRUE(run(client().history(QString())).isOk());

  ASSERT_EQ(server.requestCount(), 3);
  // The raw query is compared, which fixes the default page size of 25 and the order of the
  // parameters: limit first, then the cursor.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("limit=25"));
  EXPECT_EQ(server.request(1).rawQuery, QByteArray("limit=25&cursor=c2"));
  EXPECT_EQ(server.request(2).rawQuery, QByteArray("limit=25"));  // an empty cursor is not sent
}

// The client exists only while a workspace is active. It is null before the first activation and
// is replaced by another object when the workspace changes.
TEST_F(ShiftsClientTest, ProviderFollowsTheActiveWorkspace) {
  ProviderContainer container({overrideWithValue(secureStoreProvider, store),
                               overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
  EXPECT_EQ(container.read(shiftsClientProvider), nullptr);
  activateWorkspace(container, workspaceAt("shop", server.origin()));
  const std::shared_ptr<ShiftsClient> first = container.read(shiftsClientProvider);
  ASSERT_NE(first, nullptr);
  // The client uses the very API client that the provider hands out, not a second one of its own.
  EXPECT_EQ(first->api(), container.read(apiClientProvider));
  activateWorkspace(container, workspaceAt("other", server.origin()));
  const std::shared_ptr<ShiftsClient> second = container.read(shiftsClientProvider);
  ASSERT_NE(second, nullptr);
  // The first pointer is still held here, so the two addresses differ only if a new client was
  // really made.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->api()->slug(), QStringLiteral("other"));
}

}  // namespace shifts_client_test
}  // namespace tavro::test::api_client_support
