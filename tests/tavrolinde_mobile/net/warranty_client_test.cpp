// The warranty client against a loopback server: the reads and their lenient readers, the request bodies
// and queries, the raw PATCH writes with the whole mapping of their answers, the claim id as one encoded
// path segment, and a stalled opening sent only once.
#include "tavrolinde_mobile/src/net/warranty_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace warranty_client_test {

using namespace std::chrono_literals;

// The server, the timers and the helpers that run tasks come from the base fixture. Its SetUp goes
// first because makeClient() builds on what it prepares.
class WarrantyClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<WarrantyClient>(makeClient());
  }
  // Parsing throws on a body that is not JSON, which fails the test. Check the request count
  // first, since the index must name a request that has arrived.
  Json sentBody(int index) const { return Json::parse(server.request(index).body.toStdString()); }
  std::shared_ptr<WarrantyClient> client;
};

// An entry that is not an object is skipped, so "x" vanishes and one claim remains. A null status
// text counts as no status: the second query equals the first instead of ending in an empty
// "status=".
TEST_F(WarrantyClientTest, ListAsksForTheFirstFiftyAndAddsAStatusOnlyWhenGiven) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty"), okData(Json{{"items", Json::array({"x", Json{{"id", "c1"}}})}}));
  const auto all = run(client->list());
  ASSERT_TRUE(all.isOk());
  ASSERT_EQ(all.value().size(), 1);
  (void)run(client->list(QString()));
  (void)run(client->list(QStringLiteral("ready")));
  ASSERT_EQ(server.requestCount(), 3);
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("page=1&limit=50"));
  EXPECT_EQ(server.request(1).rawQuery, QByteArray("page=1&limit=50"));
  EXPECT_EQ(server.request(2).rawQuery, QByteArray("page=1&limit=50&status=ready"));

  // "items" of the wrong kind reads as an empty list, not as an error.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty"), okData(Json{{"items", "none"}}));
  EXPECT_TRUE(run(client->list()).value().isEmpty());
}

// An empty object is still a claim and shows the defaults. Money drops its fraction towards zero:
// 1250.9 becomes 1250 and -30.7 becomes -30, where rounding down would give -31. A time that is
// empty, unreadable or a number is simply absent.
TEST_F(WarrantyClientTest, ClaimsTakeTheirDefaultsAndReadMoneyAndTimesLeniently) {
  // The same instant as 10:30 at +06:00 in the third claim. The check compares milliseconds since
  // the epoch, so the time zone of the value read does not matter.
  const QDateTime opened(QDate(2026, 3, 1), QTime(4, 30), QTimeZone::utc());
  server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty"),
               okData(Json{{"items", Json::array({Json::object(),
                                                  Json{{"id", "c2"}, {"estimate_minor", 1250.9}, {"refund_minor", -30.7}, {"opened_at", ""},
                                                       {"closed_at", "x"}, {"est_ready_to", 17}},
                                                  Json{{"id", "c3"}, {"status", "ready"}, {"opened_at", "2026-03-01T10:30:00+06:00"},
                                                       {"customer_name", nullptr}}})}}));
  const auto read = run(client->list());
  ASSERT_TRUE(read.isOk());
  const QList<WarrantyClaimDto> &claims = read.value();
  ASSERT_EQ(claims.size(), 3);
  EXPECT_EQ(claims[0].id, QString());
  EXPECT_EQ(claims[0].claimNo, QString());
  EXPECT_EQ(claims[0].status, QStringLiteral("requested"));
  EXPECT_EQ(claims[0].warrantor, QStringLiteral("manufacturer"));
  EXPECT_EQ(claims[0].intakeChannel, QStringLiteral("walk_in"));
  EXPECT_FALSE(claims[0].isClosed());
  EXPECT_EQ(claims[1].estimateMinor, std::optional<qint64>(1250));
  EXPECT_EQ(claims[1].refundMinor, std::optional<qint64>(-30));
  EXPECT_FALSE(claims[1].openedAt);
  EXPECT_FALSE(claims[1].closedAt);
  EXPECT_FALSE(claims[1].estReadyTo);
  ASSERT_TRUE(claims[2].openedAt);
  EXPECT_EQ(claims[2].openedAt->toMSecsSinceEpoch(), opened.toMSecsSinceEpoch());
  // An explicit null reads like a missing key.
  EXPECT_FALSE(claims[2].customerName);
}

// The leniency has a limit. Unlike a bad time, an id given as a number, money given as text or a
// flag given as text fails the whole answer, so a single bad claim costs the entire list. The
// server did answer, and the failure is reported as unknown rather than as an outage.
TEST_F(WarrantyClientTest, AKeyOfAnotherKindMakesTheAnswerUnreadable) {
  const Json answers[] = {
      Json{{"items", Json::array({Json{{"id", 7}}})}},
      Json{{"items", Json::array({Json{{"estimate_minor", "1250"}}})}},
      Json{{"items", Json::array({Json{{"customer_id", 12}}})}},
  };
  for (const Json &answer : answers) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty"), okData(answer));
    const auto read = run(client->list());
    ASSERT_TRUE(read.isErr());
    EXPECT_EQ(read.error().typeName(), QStringLiteral("WarrantyUnknownError"));
  }
  // The events are well formed here; the claim alone spoils the detail.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/c1"),
                 okData(Json{{"claim", Json{{"box_present", "yes"}}}, {"events", Json::array()}}));
  EXPECT_EQ(run(client->detail(QStringLiteral("c1"))).error().typeName(), QStringLiteral("WarrantyUnknownError"));
}

// A count given as text is left out and then reads as 0, while 4.8 is cut to 4. The total comes
// from the answer alone: without one it stays 0 and is not added up from the counts, which would
// give 7.
TEST_F(WarrantyClientTest, SummaryCountsOnlyNumbersAndDefaultsItsTotal) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty/summary"), okData(Json{{"counts", Json{{"ready", 3}, {"x", "2"}, {"repairing", 4.8}}}}));
  const auto read = run(client->summary());
  ASSERT_TRUE(read.isOk());
  EXPECT_EQ(read.value().countFor(QStringLiteral("ready")), 3);
  EXPECT_EQ(read.value().countFor(QStringLiteral("x")), 0);
  EXPECT_EQ(read.value().countFor(QStringLiteral("repairing")), 4);
  EXPECT_EQ(read.value().total, 0);
}

// A missing claim leaves a default one instead of failing the read. The stray 5 among the events
// is skipped, and the two real events keep the server's order.
TEST_F(WarrantyClientTest, DetailWithoutAClaimKeepsItsEventsInOrder) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty/c9"),
               okData(Json{{"events", Json::array({Json{{"id", "e1"}, {"to_status", "requested"}}, 5,
                                                   Json{{"id", "e2"}, {"from_status", "requested"}, {"to_status", "inspecting"},
                                                        {"note", "bench"}, {"at", "2026-03-02T08:00:00Z"}}})}}));
  const auto read = run(client->detail(QStringLiteral("c9")));
  ASSERT_TRUE(read.isOk());
  EXPECT_EQ(read.value().claim, WarrantyClaimDto());
  ASSERT_EQ(read.value().events.size(), 2);
  EXPECT_EQ(read.value().events[0].id, QStringLiteral("e1"));
  // The first event of a claim has no status to come from, so this field has to stay absent rather
  // than become an empty text.
  EXPECT_FALSE(read.value().events[0].fromStatus);
  EXPECT_EQ(read.value().events[1].fromStatus, std::optional<QString>(QStringLiteral("requested")));
  EXPECT_EQ(read.value().events[1].note, std::optional<QString>(QStringLiteral("bench")));
  EXPECT_TRUE(read.value().events[1].at);
}

// The IMEI is the first argument and the serial number the second. Only the JSON value true counts
// as found; the text "true" does not. Each part is read on its own: a sale that is not an object
// is absent, yet the customer beside it is still there.
TEST_F(WarrantyClientTest, LookupSendsTheGivenIdentifierAndFoundMustBeTrue) {
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/lookup"),
                 okData(Json{{"found", "true"}, {"sale", "s"}, {"customer", Json{{"name", "Rakib"}}}}));
  const auto text = run(client->lookup(std::nullopt, QStringLiteral("AB-12")));
  ASSERT_TRUE(text.isOk());
  EXPECT_FALSE(text.value().found);
  EXPECT_FALSE(text.value().sale);
  EXPECT_EQ(text.value().customer->name, std::optional<QString>(QStringLiteral("Rakib")));
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("serial")), QStringLiteral("AB-12"));
  EXPECT_FALSE(server.request(0).query.hasQueryItem(QStringLiteral("imei")));

  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/lookup"),
                 okData(Json{{"found", true}, {"sale", Json{{"sale_id", "s1"}, {"branch_id", "B"}, {"line_total_minor", 5}}},
                             {"open_claim", Json{{"claim_no", "WC-1"}, {"status", "repairing"}}}}));
  const auto found = run(client->lookup(QStringLiteral("356938035643809"), QString()));
  ASSERT_TRUE(found.isOk());
  EXPECT_TRUE(found.value().found);
  EXPECT_EQ(found.value().sale->branchId, std::optional<QString>(QStringLiteral("B")));
  EXPECT_EQ(found.value().openClaim->claimNo, std::optional<QString>(QStringLiteral("WC-1")));
  // Comparing the whole raw query proves that the empty serial number was not sent as a blank
  // parameter.
  EXPECT_EQ(server.request(1).rawQuery, QByteArray("imei=356938035643809"));
}

// Empty texts are not treated alike. When opening a claim, an empty serial number or service
// branch is left out, but an empty customer id is sent as "". The channel, the warrantor and both
// box flags go out even when the caller never set them. The expected texts pin the key order as
// well as the content.
TEST_F(WarrantyClientTest, RequestBodiesKeepTheirOrderAndLeaveOutWhatIsNotGiven) {
  WarrantyCreateInput create;
  create.serialNo = QStringLiteral("");
  create.imei = QStringLiteral("356938035643809");
  create.saleId = QStringLiteral("s1");
  create.customerId = QStringLiteral("");
  create.serviceBranchId = QStringLiteral("");
  create.requiresBox = true;
  EXPECT_EQ(dumpJson(warrantyCreateBody(create)),
            QStringLiteral(R"({"imei":"356938035643809","sale_id":"s1","customer_id":"","intake_channel":"walk_in",)"
                           R"("warrantor":"manufacturer","requires_box":true,"box_present":false})"));
  create.problemDescription = QStringLiteral("No sound");
  create.serviceBranchId = QStringLiteral("B");
  // With both fields now filled in, the problem description must still come last, after the
  // service branch.
  EXPECT_EQ(warrantyCreateBody(create).back(), Json("No sound"));
  EXPECT_EQ(warrantyCreateBody(create)["service_branch_id"], Json("B"));

  WarrantyTransitionInput move;
  move.toStatus = QStringLiteral("refunded");
  // A note that is set but empty is dropped from a transition.
  move.note = QString();
  move.refundMinor = 1250;
  move.refundMethod = QStringLiteral("bkash");
  // The time goes out as the plain number of milliseconds, not as a date text like those in the
  // answers.
  move.estReadyToMs = 1700000000000;
  move.managerPinHash = QStringLiteral("h");
  move.managerUserId = QStringLiteral("u1");
  EXPECT_EQ(dumpJson(warrantyTransitionBody(move)),
            QStringLiteral(R"({"to_status":"refunded","refund_minor":1250,"refund_method":"bkash","est_ready_to":1700000000000,)"
                           R"("manager_pin_hash":"h","manager_user_id":"u1"})"));

  WarrantyCorrectInput fix;
  fix.reason = QStringLiteral("typo");
  // In a correction an empty text that was set is itself a value and goes out as "", unlike the
  // note above. The serial number was never set, so its key is missing altogether.
  fix.imei = QString();
  fix.managerPinHash = QStringLiteral("h");
  fix.managerUserId = QStringLiteral("u1");
  EXPECT_EQ(dumpJson(warrantyCorrectBody(fix)), QStringLiteral(R"({"reason":"typo","imei":"","manager_pin_hash":"h","manager_user_id":"u1"})"));
}

// The id must stay one path segment. Unencoded, the slash in "a/b?c" would add a segment, the
// question mark would start a query, and the "#" in "a#1" would cut off the rest as a fragment.
TEST_F(WarrantyClientTest, WritesArePatchesToTheClaimAsOneEncodedSegment) {
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return LoopbackHttpResponse::json(200, R"({"ok":true})"); });
  WarrantyTransitionInput move;
  move.toStatus = QStringLiteral("inspecting");
  ASSERT_TRUE(run(client->transition(QStringLiteral("a/b?c"), move)).isOk());
  WarrantyCorrectInput fix;
  fix.reason = QStringLiteral("typo");
  ASSERT_TRUE(run(client->correct(QStringLiteral("a#1"), fix)).isOk());
  ASSERT_EQ(server.requestCount(), 2);
  EXPECT_EQ(server.request(0).method, QStringLiteral("PATCH"));
  EXPECT_EQ(server.request(0).path, QStringLiteral("/api/warranty/a%2Fb%3Fc/transition"));
  EXPECT_EQ(sentBody(0), (Json{{"to_status", "inspecting"}}));
  // A correction goes to the claim itself; only a transition adds a further segment.
  EXPECT_EQ(server.request(1).path, QStringLiteral("/api/warranty/a%231"));

  // Encoding cannot help these: an empty id leaves no segment, and "." and ".." are path steps
  // that URL handling may resolve to another address. They are refused before anything is sent,
  // which is why the request count below is still 2.
  for (const char *id : {"", ".", ".."}) {
    const auto refused = run(client->transition(QString::fromLatin1(id), move));
    ASSERT_TRUE(refused.isErr()) << id;
    EXPECT_EQ(refused.error().typeName(), QStringLiteral("WarrantyValidationError"));
    EXPECT_TRUE(run(client->detail(QString::fromLatin1(id))).isErr());
  }
  EXPECT_EQ(server.requestCount(), 2);
}

// A readable body decides first, so a 200 with "ok" false is still a failure. Without one the
// status decides, and any 2xx in the table counts as done.
TEST_F(WarrantyClientTest, PatchAnswersMapByBodyThenByStatus) {
  using Response = LoopbackHttpResponse;
  struct Case {
    const char *name;
    Response response;
    // Null marks a row that must succeed; its message and code are then not looked at.
    const char *type;
    const char *message;
    // In this table only validation errors carry a code. An error given as bare text is itself the
    // code and also serves as the message when none is beside it. An object without a code yields
    // "unknown", and a refusal known only by its status yields "http_error".
    const char *code;
  } cases[] = {
      {"200 ok", Response::json(200, R"({"ok":true})"), nullptr, nullptr, nullptr},
      {"200 not JSON", Response::text(200, "done"), nullptr, nullptr, nullptr},
      {"204 empty", Response::empty(204), nullptr, nullptr, nullptr},
      {"200 not found", Response::json(200, R"({"ok":false,"error":{"code":"not_found","message":"m"}})"), "WarrantyNotFoundError", "m", ""},
      {"bare code with message", Response::json(200, R"({"ok":false,"error":"claim_closed","message":"Closed"})"),
       "WarrantyValidationError", "Closed", "claim_closed"},
      {"bare code alone", Response::json(200, R"({"ok":false,"error":"no_op"})"), "WarrantyValidationError", "no_op", "no_op"},
      {"object without a code", Response::json(200, R"({"ok":false,"error":{"message":"x"}})"), "WarrantyValidationError", "x", "unknown"},
      {"session expired", Response::json(200, R"({"ok":false,"error":{"code":"session_expired","message":"Sign in"}})"),
       "WarrantyUnauthorizedError", "Sign in", ""},
      {"409 JSON", Response::json(409, R"({"ok":false,"error":{"code":"invalid_transition","message":"Not from here"}})"),
       "WarrantyValidationError", "Not from here", "invalid_transition"},
      {"409 not JSON", Response::text(409, "<html>conflict</html>"), "WarrantyValidationError", "Request failed: HTTP 409", "http_error"},
      {"503 not JSON", Response::text(503, "busy"), "WarrantyTransientError", "Request failed: HTTP 503", ""},
      {"401 not JSON", Response::text(401, "nope"), "WarrantyUnauthorizedError", "Unauthorized", ""},
      {"404 not JSON", Response::text(404, "nope"), "WarrantyNotFoundError", "Not found", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The answer is queued for this one request, so each row meets its own response on the same
    // path.
    server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/warranty/c1/transition"), c.response);
    WarrantyTransitionInput move;
    move.toStatus = QStringLiteral("approved");
    const auto result = run(client->transition(QStringLiteral("c1"), move));
    if (!c.type) {
      EXPECT_TRUE(result.isOk());
      continue;
    }
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QString::fromLatin1(c.type));
    EXPECT_EQ(result.error().message(), QString::fromUtf8(c.message));
    EXPECT_EQ(result.error().code(), QString::fromLatin1(c.code));
  }
  // Each write went out once: no retry of a refused or failed PATCH.
  EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/warranty/c1/transition")), int(std::size(cases)));
}

// When the connection drops, the client cannot tell whether the server already applied the write,
// so sending it again could apply it twice. The reset is a standing route, so a repeat would reach
// the server and be counted.
TEST_F(WarrantyClientTest, ADroppedPatchIsAnOutageAndIsNotSentAgain) {
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/warranty/c1"), LoopbackHttpResponse::connectionReset());
  WarrantyCorrectInput fix;
  fix.reason = QStringLiteral("typo");
  fix.serialNo = QStringLiteral("SN1");
  const auto result = run(client->correct(QStringLiteral("c1"), fix));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("WarrantyTransientError"));
  // Only the fixed beginning is compared, since the rest comes from the network layer.
  EXPECT_TRUE(result.error().message().startsWith(QStringLiteral("Request failed: "))) << result.error().message().toStdString();
  // Gives a late repeat 100 ms to arrive. The result is not used, because the count on the next
  // line is the verdict.
  processEventsUntil([&] { return server.requestCount() > 1; }, 100);
  EXPECT_EQ(server.requestCount(), 1);
}

// The error code can outweigh the status: a 400 with "not_found" is a missing claim, not a
// validation failure. A 200 that is not JSON counts as an outage for a read, whereas the same
// answer to a PATCH counts as success, since a write needs nothing from the body.
TEST_F(WarrantyClientTest, ReadFailuresMapIntoTheFamily) {
  struct Case {
    LoopbackHttpResponse response;
    const char *type;
  } cases[] = {
      {errorCode(400, "not_found", "Gone"), "WarrantyNotFoundError"},
      {errorCode(422, "bad_status", "Bad"), "WarrantyValidationError"},
      {errorCode(401, "unauthenticated", "Sign in"), "WarrantyUnauthorizedError"},
      {LoopbackHttpResponse::text(200, "<html>"), "WarrantyTransientError"},
  };
  for (const Case &c : cases) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/summary"), c.response);
    const auto result = run(client->summary());
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QString::fromLatin1(c.type));
  }
}

// Opening a claim creates something, so a repeat after a lost answer could create a second claim.
TEST_F(WarrantyClientTest, AStalledOpeningIsNotSentTwice) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/warranty"), LoopbackHttpResponse::stalled());
  WarrantyCreateInput create;
  create.imei = QStringLiteral("356938035643809");
  Running<Result<WarrantyCreateResultDto, WarrantyError>> running = startTask(client->create(create));
  // The request has to be at the server before time moves, or the advance would not be measuring a
  // stalled answer.
  ASSERT_TRUE(server.waitForRequests(1));
  timers.advance(8s);
  // Two outcomes are allowed once the time-out has struck: the call has ended, or it is waiting in
  // a back-off. In the second case the extra second lets that wait run out, and the call must then
  // end without a second POST.
  ASSERT_TRUE(processEventsUntil([&] { return running.done() || backOffPending(); }));
  if (backOffPending()) timers.advance(1s);
  ASSERT_TRUE(processEventsUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.value().isErr());
  EXPECT_EQ(running.value().error().typeName(), QStringLiteral("WarrantyTransientError"));
  processEventsUntil([&] { return server.requestCount() > 1; }, 100);
  EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/warranty")), 1);
}

// The flag selects Bangla over English. An unknown resolution comes back unchanged in either
// language, so a new code from the server shows as itself rather than as a blank.
TEST(WarrantyResolutionLabel, NamesTheKnownResolutionsAndPassesOthersThrough) {
  EXPECT_EQ(warrantyResolutionLabel(QStringLiteral("part_replace"), false), QStringLiteral("Part replaced"));
  EXPECT_EQ(warrantyResolutionLabel(QStringLiteral("refund"), true), QStringLiteral("রিফান্ড করা হয়েছে"));
  EXPECT_EQ(warrantyResolutionLabel(QStringLiteral("swap_x"), true), QStringLiteral("swap_x"));
}

}  // namespace warranty_client_test
}  // namespace tavro::test::api_client_support
