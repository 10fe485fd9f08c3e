// The due book's clients against a loopback server: settle bodies and their error family, a settle whose
// answer never came (asked again under its key), answers of another shape, the raw automatic-reminder
// switch, reminders, the ageing report, statement times and the customer id as one path segment.
#include "tavrolinde_mobile/src/net/customer_due_client.h"
#include "tavrolinde_mobile/src/net/customer_settlement_client.h"
#include "tavrolinde_mobile/src/net/reminder_settings_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/support/booking_route.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

using Response = LoopbackHttpResponse;

// Drives the due book's clients against the loopback server: a test sets up answers for a method
// and path, runs a client call to its end, then checks the typed result and often the request the
// server recorded. Queued answers are used up in the order they were queued, while a routed answer
// stands for repeated calls. Failures come back as values in the result, so a thrown exception is
// expected just where a JSON reader or a provider is called directly. The order of calls inside a
// test therefore matters, since it decides which answer a call meets.
class CustomerDuesClientsTest : public ApiClientFixture {
 protected:
  // Takes the body of the latest settle for customer c1, so a settle must have reached the server
  // before this is called: back() on an empty list is undefined.
  Json settleBody() { return server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/customers/c1/settle")).back().bodyJson(); }
};

// The bodies are compared as dumped text, so the order of the keys counts as well as their
// presence. A plain settle must carry neither notes nor allow_advance.
TEST_F(CustomerDuesClientsTest, SettleBodiesCarryOnlyWhatWasGiven) {
  // One standing answer serves the three settles below. Its balance is negative, which shows that
  // the sign survives the reading: -2500 on the wire is -2500 in the result.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/c1/settle"),
               okData(Json::object({{"settlement_no", "ST-9"}, {"balance_after_minor", -2500}, {"amount_minor", 5000}})));
  CustomerSettlementClient client(makeClient());

  const auto one = run(client.settle(QStringLiteral("c1"), IntentKey::fresh(), 5000, QStringLiteral("cash")));
  ASSERT_TRUE(one.isOk());
  EXPECT_EQ(one.value(), (SettlementResult{QStringLiteral("ST-9"), -2500, 5000}));
  EXPECT_EQ(settleBody().dump(), R"({"amount_minor":5000,"method":"cash"})");

  // The advance flag comes before the note in the call, but notes precedes allow_advance in the
  // body. The expected text pins that order.
  ASSERT_TRUE(run(client.settle(QStringLiteral("c1"), IntentKey::fresh(), 5000, QStringLiteral("bkash"), true, QStringLiteral("paid at shop"))).isOk());
  EXPECT_EQ(settleBody().dump(), R"({"amount_minor":5000,"method":"bkash","notes":"paid at shop","allow_advance":true})");

  // A split payment sends its parts, 3000 and 2000, inside tenders. The body then has no top-level
  // method or amount_minor, and the total of 5000 is not sent.
  const QList<SettleTender> tenders{{QStringLiteral("cash"), 3000}, {QStringLiteral("nagad"), 2000}};
  ASSERT_TRUE(run(client.settle(QStringLiteral("c1"), IntentKey::fresh(), tenders)).isOk());
  EXPECT_EQ(settleBody().dump(),
            R"({"tenders":[{"method":"cash","amount_minor":3000},{"method":"nagad","amount_minor":2000}]})");
}

// The same kind of settle is made four times and just the server's answer changes, so a difference
// in the error comes from the status and code of the answer. The calls must stay in the order in
// which the answers are queued.
TEST_F(CustomerDuesClientsTest, SettleFailuresMapToTheSettlementFamily) {
  const QString path = QStringLiteral("/api/customers/c1/settle");
  server.enqueue(QStringLiteral("POST"), path, errorCode(422, "overpayment", "More than the due"));
  server.enqueue(QStringLiteral("POST"), path, errorCode(422, "customer_blocked", "Blocked"));
  server.enqueue(QStringLiteral("POST"), path, LoopbackHttpResponse::empty(401));
  // A standing route rather than one more queued answer: should the client ask again after a 503,
  // it meets the same 503.
  server.route(QStringLiteral("POST"), path, errorCode(503, "unavailable", "Down"));
  CustomerSettlementClient client(makeClient());
  const auto over = run(client.settle(QStringLiteral("c1"), IntentKey::fresh(), 9000, QStringLiteral("cash")));
  ASSERT_TRUE(over.isErr());
  // The code "overpayment" gets a type of its own, while the other 422 below stays a general
  // rejection that keeps the server's code. The server's message is passed on in both.
  EXPECT_EQ(over.error().typeName(), QStringLiteral("SettlementOverpayment"));
  EXPECT_EQ(over.error().message(), QStringLiteral("More than the due"));
  const auto refused = run(client.settle(QStringLiteral("c1"), IntentKey::fresh(), 9000, QStringLiteral("cash")));
  EXPECT_EQ(refused.error(), SettlementError::rejected(QStringLiteral("Blocked"), QStringLiteral("customer_blocked")));
  const auto expired = run(client.settle(QStringLiteral("c1"), IntentKey::fresh(), 9000, QStringLiteral("cash")));
  // The 401 has an empty body, so the code "unauthenticated" checked next comes from the client's
  // own error and not from the wire.
  EXPECT_EQ(expired.error(), SettlementError::sessionExpired());
  EXPECT_EQ(expired.error().code(), QStringLiteral("unauthenticated"));
  const auto down = run(client.settle(QStringLiteral("c1"), IntentKey::fresh(), 9000, QStringLiteral("cash")));
  ASSERT_TRUE(down.isErr());
  // A 503 is an answer from the server, yet it falls under the offline type together with answers
  // that cannot be read.
  EXPECT_EQ(down.error().typeName(), QStringLiteral("SettlementOffline"));
  EXPECT_EQ(SettlementError::noClient().message(), QStringLiteral("No active workspace"));
}

// The server records the payment and its answer never comes: the client asks again under the payment's key
// and is answered from the record, so the due is paid once.
TEST_F(CustomerDuesClientsTest, ASettleWhoseAnswerNeverCameIsAskedAgainUnderItsKeyAndRecordedOnce) {
  // The route counts bookings and notes the key of the requests it gets. With the stall loss it
  // holds back the answer after booking, which leaves the client not knowing whether the payment
  // went through.
  BookingRoute route(server, QStringLiteral("POST"), QStringLiteral("/api/customers/c1/settle"),
                     okData(Json::object({{"settlement_no", "ST-9"}, {"balance_after_minor", 0}, {"amount_minor", 5000}})),
                     BookingRoute::Loss::stall);
  CustomerSettlementClient client(makeClient());
  // The key is kept in a variable, unlike the inline fresh keys elsewhere, because the two
  // requests are compared with it at the end.
  const IntentKey key = IntentKey::fresh();
  // The task is started without being run to its end, since the test has to act while the settle
  // is still waiting for its answer.
  Running<SettlementResultOf<SettlementResult>> running = startTask(client.settle(QStringLiteral("c1"), key, 5000, QStringLiteral("cash")));
  // The first request must have arrived before time moves on. Otherwise the wait could run out
  // with nothing booked, and the test would no longer cover a lost answer.
  ASSERT_TRUE(server.waitForRequests(1));
  timers.advance(9s);
  finish(running);
  ASSERT_TRUE(running.value().isOk());
  EXPECT_EQ(running.value().value().settlementNo, QStringLiteral("ST-9"));
  // One booking beside two equal keys is the point of the test: the second request did reach the
  // server, and the key made it a repeat instead of a second payment of 5000.
  EXPECT_EQ(route.bookings(), 1);
  EXPECT_EQ(route.keys(), (QList<QByteArray>{key.text().toUtf8(), key.text().toUtf8()}));
}

// A recorded payment whose answer holds a field of another type, and a statement page likewise, are errors
// of the family (the payment one an unknown outcome), never an exception thrown at the sheet.
TEST_F(CustomerDuesClientsTest, AnswersOfAnotherShapeAreErrorsOfTheFamily) {
  // The envelope is a success and the number 1042 stands where text belongs, so the failure can
  // arise just in reading the fields, after the server has accepted the payment.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/c1/settle"),
               okData(Json::object({{"settlement_no", 1042}, {"balance_after_minor", 0}, {"amount_minor", 5000}})));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/c1/statement"), okData(Json::object({{"items", Json::object()}})));
  CustomerSettlementClient client(makeClient());
  const auto settled = run(client.settle(QStringLiteral("c1"), IntentKey::fresh(), 5000, QStringLiteral("cash")));
  ASSERT_TRUE(settled.isErr());
  EXPECT_EQ(settled.error().typeName(), QStringLiteral("SettlementOffline"));
  // The prefix tells an unreadable answer apart from the other causes that share the
  // SettlementOffline type.
  EXPECT_TRUE(settled.error().message().startsWith(QStringLiteral("Unexpected answer: "))) << settled.error().message().toStdString();
  const auto page = run(client.statement(QStringLiteral("c1")));
  ASSERT_TRUE(page.isErr());
  EXPECT_EQ(page.error().typeName(), QStringLiteral("SettlementOffline"));
}

// The switch accepts its value with or without the ok/data envelope, so the test feeds it raw
// bodies instead of the okData helper.
TEST_F(CustomerDuesClientsTest, TheAutomaticReminderSwitchReadsItsRawAnswer) {
  const QString path = QStringLiteral("/api/customers/reminder-settings");
  // A case with enabled set expects success, and its three error fields stay null. Without it an
  // error is expected, and a null code then means that the error must have no code.
  struct Case {
    const char *name;
    Response answer;
    std::optional<bool> enabled;
    const char *errorType;
    const char *code;
    const char *message;
  };
  // Status 200 does not make a success: "ok":false is a refusal there too, and a bare error string
  // serves as both code and message. The text "true" is no boolean and reads as off without an
  // error, so that case yields false although the call asked for true.
  const Case cases[] = {
      {"a refusal with a bare code", Response::json(200, R"({"ok":false,"error":"forbidden"})"), std::nullopt,
       "CustomerDueRejected", "forbidden", "forbidden"},
      {"a refusal on an error status", Response::json(403, R"({"ok":false,"error":{"code":"forbidden","message":"Owners only"}})"),
       std::nullopt, "CustomerDueRejected", "forbidden", "Owners only"},
      {"not JSON", Response::text(200, "<html>proxy</html>"), std::nullopt, "CustomerDueOffline", nullptr,
       "Response was not JSON"},
      {"an envelope", Response::json(200, R"({"ok":true,"data":{"auto_reminders_enabled":true}})"), true, nullptr, nullptr, nullptr},
      {"no envelope", Response::json(200, R"({"auto_reminders_enabled":true})"), true, nullptr, nullptr, nullptr},
      {"a text true", Response::json(200, R"({"auto_reminders_enabled":"true"})"), false, nullptr, nullptr, nullptr},
  };
  CustomerDueClient client(makeClient());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // One answer is queued per call, which keeps the cases apart even though they share a client
    // and a path.
    server.enqueue(QStringLiteral("PUT"), path, c.answer);
    const auto result = run(client.setAutoReminders(true));
    // Success cases end here. The error checks further down would read null texts and an error
    // that the result does not have.
    if (c.enabled) {
      ASSERT_TRUE(result.isOk());
      EXPECT_EQ(result.value(), *c.enabled);
      continue;
    }
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QLatin1String(c.errorType));
    // A missing code is compared as an empty optional, so an empty string in its place would fail
    // the check.
    EXPECT_EQ(result.error().code(), c.code ? std::optional<QString>(QLatin1String(c.code)) : std::nullopt);
    EXPECT_EQ(result.error().message(), QLatin1String(c.message));
  }
  const auto requests = server.requestsTo(QStringLiteral("PUT"), path);
  // Six cases and six requests: neither a refusal nor an unreadable answer makes the client send
  // the switch again. The number must follow the table when a case is added.
  ASSERT_EQ(requests.size(), 6);
  EXPECT_EQ(requests[0].bodyJson().dump(), R"({"auto_reminders_enabled":true})");
}

TEST_F(CustomerDuesClientsTest, AnUnreachableSwitchSaysPutFailedAndIsSentOnce) {
  // This client is built by hand because its origin has to refuse connections, while makeClient is
  // used where the loopback server should answer.
  CustomerDueClient client(makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  const auto result = run(client.setAutoReminders(false));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("CustomerDueOffline"));
  EXPECT_TRUE(result.error().message().startsWith(QStringLiteral("PUT failed: "))) << result.error().message().toStdString();
  // A second attempt would come after a back-off wait, so an empty list of waits stands for a
  // single sending. The server's request count cannot show this, as the request goes to another
  // origin.
  EXPECT_TRUE(backOffWaits.empty()) << "the switch is sent once";
}

TEST_F(CustomerDuesClientsTest, RemindersAndTheLatestOne) {
  // Four answers for four reads in turn: a time with a fraction, a time of 0, a null list, and a
  // list whose entry is not an object.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/customers/c1/reminders"),
                 QList<Response>{okData(Json::object({{"items", Json::array({Json::object({{"sent_at", 1700000000.5}})})}})),
                                 okData(Json::object({{"items", Json::array({Json::object({{"sent_at", 0}})})}})),
                                 okData(Json::object({{"items", nullptr}})),
                                 okData(Json::object({{"items", Json::array({"not an object"})}}))});
  CustomerDueClient client(makeClient());
  // The fraction is dropped: 1700000000.5 becomes 1700000000 whole seconds.
  EXPECT_EQ(run(client.lastRemindedAt(QStringLiteral("c1"))).value(), std::optional<qint64>(1'700'000'000));
  // The three remaining answers all mean that no reminder is known. A sent_at of 0 counts as no
  // time, so it must not come back as the start of 1970.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run(client.lastRemindedAt(QStringLiteral("c1"))).value(), std::nullopt);
  // The client asks for a single entry, because it needs no more than the latest reminder.
  EXPECT_EQ(server.requests().back().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("1"));

  // The id travels as one segment: it can neither climb nor add a query.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/a%2Fb%3Fc/remind"),
               okData(Json::object({{"log_only", "true"}, {"remaining_credits", 41}})));
  // The slash and the question mark arrive as %2F and %3F. Left bare, the slash would split the
  // path and the question mark would start a query, and the route above would not match.
  const auto reminded = run(client.remind(QStringLiteral("a/b?c")));
  ASSERT_TRUE(reminded.isOk());
  // The answer has two keys for four fields. The two absent ones fall back to "sent" and 0, the
  // text "true" is not taken as a boolean and gives false, and the 41 credits are read as sent.
  EXPECT_EQ(reminded.value(), (RemindResult{QStringLiteral("sent"), false, 0, 41}));
  EXPECT_TRUE(server.requests().back().body.isEmpty());
  // The count is taken before the refused ids, so the later comparison covers those calls alone.
  const int sent = server.requestCount();
  // An empty id would leave an empty segment, and "." and ".." are dot segments that URL
  // resolution removes. Percent encoding cannot help with these, so they are refused by code
  // before a request is made.
  for (const char *bad : {"", ".", ".."}) {
    const auto refused = run(client.remind(QString::fromLatin1(bad)));
    ASSERT_TRUE(refused.isErr());
    EXPECT_EQ(refused.error().code(), QStringLiteral("invalid_id"));
  }
  EXPECT_EQ(server.requestCount(), sent) << "refused ids are never sent";
}

// Shows where the report is lenient and where it is strict: absent keys get defaults and a junk
// entry is skipped, but a present field of the wrong type throws.
TEST_F(CustomerDuesClientsTest, TheAgeingReportAndItsBuckets) {
  // Seven entries make six rows, since the bare 7 is skipped. The customer with the bucket "later"
  // and the one with no bucket stay in the report, because dropping them would hide a due.
  Json items = Json::array({Json::object({{"id", "c1"}, {"name", "Rahim"}, {"due_minor", 120000.7}, {"days_outstanding", 45}, {"bucket", "d31_60"}}),
                            Json::object({{"id", "c2"}, {"bucket", "d61_90"}}), Json::object({{"id", "c3"}, {"bucket", "d90_plus"}}),
                            Json::object({{"id", "c4"}, {"bucket", "d0_30"}}), Json::object({{"id", "c5"}, {"bucket", "later"}}),
                            Json::object({{"id", "c6"}}), 7});
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"),
                 QList<Response>{okData(Json::object({{"buckets", Json::object({{"d0_30", 10}, {"d31_60", 20}, {"d61_90", 30}, {"d90_plus", 40}})},
                                                      {"total_due_minor", 100}, {"customer_count", 6}, {"items", items}})),
                                 okData(Json::object({{"total_due_minor", 55}}))});
  CustomerDueClient client(makeClient());
  const DueAgingReport report = run(client.dueAging()).value();
  EXPECT_EQ(server.requests().back().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("200"));
  // The same figures can be read by bucket or by named field, and the test uses both ways so that
  // they cannot drift apart unnoticed.
  EXPECT_EQ(report.bucketMinor(DueBucket::days90plus), 40);
  EXPECT_EQ(report.days31to60Minor, 20);
  ASSERT_EQ(report.rows.size(), 6);
  // Fractions of a minor unit are cut, not rounded: 120000.7 becomes 120000.
  EXPECT_EQ(report.rows[0].dueMinor, 120000);
  EXPECT_EQ(report.rows[0].name, QStringLiteral("Rahim"));
  // In the order of the items. The last two are the unknown and the missing bucket, which both
  // land in the youngest one, days0to30.
  const DueBucket expected[] = {DueBucket::days31to60, DueBucket::days61to90, DueBucket::days90plus,
                                DueBucket::days0to30, DueBucket::days0to30, DueBucket::days0to30};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(report.rows[i].bucket, expected[i]) << i;
  // The second queued answer has no buckets and no items, which read as zeros, while its total of
  // 55 is still taken as given.
  const DueAgingReport bare = run(client.dueAging()).value();
  EXPECT_EQ(bare.bucketMinor(DueBucket::days0to30) + bare.days90plusMinor, 0);
  EXPECT_EQ(bare.totalDueMinor, 55);
  // The reader is called directly here, so the exception itself can be seen. A client call would
  // be expected to hand back a result instead.
  EXPECT_THROW(DueAgingReport::fromJson(Json::object({{"items", Json::object()}})), WireFieldTypeError)
      << "an object where the list belongs";
  EXPECT_THROW(DueAgingReport::fromJson(Json::object({{"items", Json::array({Json::object({{"due_minor", "5"}})})}})),
               WireFieldTypeError);
}

// Times may come in seconds or in milliseconds, and pages may keep their rows under either of two
// keys. Both forms must give the same kind of entry.
TEST_F(CustomerDuesClientsTest, StatementPagesAndTheirTimes) {
  // The second answer has a null items beside a filled entries list, so the reader has to move on
  // to entries when items holds nothing.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/customers/c1/statement"),
                 QList<Response>{okData(Json::object({{"items", Json::array({Json::object({{"id", "e1"}, {"at", 1700000000}}),
                                                                             Json::object({{"id", "e2"}, {"at", 1700000000000LL}, {"kind", "settlement"}, {"method", "cash"}}),
                                                                             Json::object({{"id", "e3"}}), "x"})},
                                                      {"next_cursor", "cur-2"}})),
                                 okData(Json::object({{"items", nullptr}, {"entries", Json::array({Json::object({{"id", "e4"}})})}}))});
  CustomerSettlementClient client(makeClient());
  const StatementPage first = run(client.statement(QStringLiteral("c1"))).value();
  // The first page has four entries on the wire and the text "x" is skipped, which leaves three.
  ASSERT_EQ(first.entries.size(), 3);
  // 1700000000 and 1700000000000 are the same moment, the first in seconds and the second in
  // milliseconds. Without telling the units apart, one of them would be wrong by a factor of 1000.
  EXPECT_EQ(first.entries[0].at, first.entries[1].at);
  EXPECT_EQ(first.entries[0].at.toSecsSinceEpoch(), 1'700'000'000);
  EXPECT_EQ(first.entries[1].method, QStringLiteral("cash"));
  EXPECT_TRUE(first.entries[1].isSettlement());
  // An entry without a time is kept and gets the epoch, so code that shows times has to expect 0
  // here.
  EXPECT_EQ(first.entries[2].at.toMSecsSinceEpoch(), 0);
  EXPECT_EQ(first.nextCursor, QStringLiteral("cur-2"));
  // The first page is asked for with no cursor key at all, not with an empty one.
  EXPECT_FALSE(server.requests().back().query.hasQueryItem(QStringLiteral("cursor")));
  const StatementPage older = run(client.statement(QStringLiteral("c1"), QStringLiteral("cur-2"))).value();
  ASSERT_EQ(older.entries.size(), 1);
  EXPECT_EQ(older.entries[0].id, QStringLiteral("e4"));
  // No next_cursor in the answer gives an empty optional, which tells the caller that there is no
  // older page to ask for.
  EXPECT_EQ(older.nextCursor, std::nullopt);
  EXPECT_EQ(server.requests().back().query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("cur-2"));
  EXPECT_EQ(server.requests().back().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("30"));
}

// This client uses the same path as the automatic-reminder switch but keeps the general API error:
// a 403 is an AuthValidationError here and a CustomerDueRejected there. Code that handles one
// cannot stand in for the other.
TEST_F(CustomerDuesClientsTest, TheSettingsClientPassesApiErrorsOn) {
  const QString path = QStringLiteral("/api/customers/reminder-settings");
  server.enqueue(QStringLiteral("GET"), path, okData(Json::object({{"auto_reminders_enabled", true}})));
  server.enqueue(QStringLiteral("PUT"), path, errorCode(403, "forbidden", "Owners only"));
  ReminderSettingsClient client(makeClient());
  EXPECT_TRUE(run(client.fetch()).value());
  const auto refused = run(client.save(false));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("AuthValidationError"));
  EXPECT_EQ(refused.error().code(), QStringLiteral("forbidden"));
}

// Two providers share a short name in different namespaces. They need different provider names and
// fail with different exceptions, so a mix-up shows.
TEST_F(CustomerDuesClientsTest, TheTwoSwitchProvidersAreApart) {
  // A standing route, because both providers read this path and both must meet the 500.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/reminder-settings"), errorCode(500, "boom", "Broken"));
  ProviderContainer container({overrideWithValue(apiClientProvider, makeClient())});
  EXPECT_THROW(run(container.future(autoReminderEnabledProvider)), ErrorValue);
  EXPECT_THROW(run(container.future(reminder_settings::autoReminderEnabledProvider)), std::exception);
  EXPECT_NE(autoReminderEnabledProvider.name(), reminder_settings::autoReminderEnabledProvider.name());
  // A null client stands for nobody signed in. The providers then give plain defaults, off and an
  // empty report, instead of failing.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  EXPECT_FALSE(awaitTask(signedOut.future(autoReminderEnabledProvider)));
  EXPECT_FALSE(awaitTask(signedOut.future(reminder_settings::autoReminderEnabledProvider)));
  EXPECT_EQ(awaitTask(signedOut.future(dueAgingProvider)), DueAgingReport{});
}

}  // namespace
}  // namespace tavro::test::api_client_support
