// The prescription review client against a loopback server: the lenient reading of a prescription and its
// derived tests, the validate and reject bodies and answers, the id as one segment and the error mapping.
#include "tavrolinde_mobile/src/net/prescriptions_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"

#include "tests/tavrolinde_mobile/net/timed_api_fixture.h"

namespace tavro::test::api_client_support {
namespace {

// Feeds the prescription client chosen JSON through a loopback server and compares what it makes
// of the answer. The reading tests share one helper that routes a GET for rx1, fetches it and
// returns the parsed detail, so they differ only in their data. The request tests look into the
// server's log, where index 0 is the first request of that test, which ties those checks to the
// order of the calls. The last test goes through the providers, where an error arrives as a thrown
// RxFailure and not as an error result.
class PrescriptionsClientTest : public TimedApiClientFixture {
 protected:
  PrescriptionsClient client() { return PrescriptionsClient(makeClient(), server.origin()); }
  // Uses EXPECT and not ASSERT because the function returns a value, and a fatal assertion can
  // only return void. A failed fetch hands back a default RxDetail, so the caller's checks still
  // run and value() is not called on an error. Calls in a loop register the same path again and
  // count on the newest data being answered.
  RxDetail read(const Json &data) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx1"), okData(data));
    const Result<RxDetail, RxError> detail = run(client().fetchDetail(QStringLiteral("rx1")));
    EXPECT_TRUE(detail.isOk());
    return detail.isOk() ? detail.value() : RxDetail{};
  }
};

TEST_F(PrescriptionsClientTest, StatusesDecideWhatTheReviewMayDo) {
  struct Case {
    Json status;
    const char *reads;
    bool pending;
    bool order;
  } cases[] = {{nullptr, "pending_review", true, false},   {"validated", "validated", false, true},
               {"dispensed", "dispensed", false, true},    {"voided", "voided", false, false},
               {"pending_review", "pending_review", true, false}, {7, "pending_review", true, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status.dump());
    Json data = Json::object({{"id", "rx1"}});
    // The null row leaves the key out and does not send a null. It shows that a missing status
    // reads as pending_review, just as the number 7 does in the last row.
    if (!c.status.is_null()) data["status"] = c.status;
    const RxDetail rx = read(data);
    EXPECT_EQ(rx.status, QLatin1String(c.reads));
    EXPECT_EQ(rx.isPendingReview(), c.pending);
    EXPECT_EQ(rx.canCreateOrder(), c.order);
  }
}

TEST_F(PrescriptionsClientTest, WarningsTellControlledDrugsFromAntibiotics) {
  // The flag ab expects a warning of class A or B, in capitals. The third row gives false for
  // three reasons: "a" is lower case, the bare string "A" is no warning object, and the last class
  // is null. In the fourth row a valid warning stands alone and not in a list, so it counts for
  // nothing.
  struct Case {
    Json warnings;
    bool ab;
    bool antibiotic;
  } cases[] = {
      {Json::array({Json::object({{"prescription_item_id", "i1"}, {"ncd_class", "C"}, {"is_antibiotic", true}})}), false, true},
      {Json::array({Json::object({{"ncd_class", "B"}})}), true, false},
      {Json::array({Json::object({{"ncd_class", "a"}}), "A", Json::object({{"ncd_class", nullptr}})}), false, false},
      {Json::object({{"ncd_class", "A"}}), false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.warnings.dump());
    const RxDetail rx = read(Json::object({{"id", "rx1"}, {"ncd_warnings", c.warnings}}));
    EXPECT_EQ(rx.hasNcdAB(), c.ab);
    EXPECT_EQ(rx.hasAntibiotic(), c.antibiotic);
  }
}

TEST_F(PrescriptionsClientTest, ListsKeepTheirStringsAndObjectsInOrder) {
  // Wrong entries are dropped without failing the whole read: 5 and null leave t1 and t2, and a
  // string in place of a list gives an empty list. Without "junk" the item i2 moves up to index 1.
  const RxDetail rx = read(Json::object({
      {"id", "rx1"},
      {"image_tokens", Json::array({"t1", 5, nullptr, "t2"})},
      {"image_r2_keys", "k1"},
      {"items", Json::array({Json::object({{"id", "i1"}, {"generic_text", "Paracetamol"}}), "junk",
                             Json::object({{"id", "i2"}, {"qty_text", 10}})})},
  }));
  EXPECT_EQ(rx.imageTokens, QStringList({QStringLiteral("t1"), QStringLiteral("t2")}));
  EXPECT_TRUE(rx.imageR2Keys.isEmpty());
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(rx.items.size(), 2);
  EXPECT_EQ(rx.items[0].genericText, QStringLiteral("Paracetamol"));
  EXPECT_EQ(rx.items[1].id, QStringLiteral("i2"));
  EXPECT_EQ(rx.items[1].qtyText, std::nullopt) << "a number where text belongs reads as missing";
}

TEST_F(PrescriptionsClientTest, EpochsArePositiveWholeNumbersOrNone) {
  // The two optional dates take only values above 0, while created_at falls back to 0 and keeps a
  // negative number: -5 gives no date but a created time of -5. The text "123" is parsed to 123,
  // and 1.9 loses its fraction and becomes 1.
  struct Case {
    Json value;
    std::optional<qint64> date;
    qint64 created;
  } cases[] = {{0, std::nullopt, 0},     {-5, std::nullopt, -5}, {"abc", std::nullopt, 0},
               {"123", 123, 123},        {1.9, 1, 1},            {nullptr, std::nullopt, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value.dump());
    const RxDetail rx = read(Json::object({{"rx_date", c.value}, {"validated_at", c.value}, {"created_at", c.value}}));
    EXPECT_EQ(rx.rxDate, c.date);
    EXPECT_EQ(rx.validatedAt, c.date);
    EXPECT_EQ(rx.createdAt, c.created);
    EXPECT_EQ(rx.id, QString()) << "no id reads as empty";
  }
}

TEST_F(PrescriptionsClientTest, RejectSendsTheTrimmedReasonOrNothingAndValidateTakesTheAnswersStatus) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx1/reject"), okData(Json::object()));
  // A reason of three spaces trims to nothing, so the first body below is an empty object without
  // a reason key. The answer names no status, yet the result is "voided".
  EXPECT_EQ(run(client().reject(QStringLiteral("rx1"), QStringLiteral("   "))).value(), QStringLiteral("voided"));
  EXPECT_EQ(run(client().reject(QStringLiteral("rx1"), QStringLiteral("  wrong patient \n"))).value(), QStringLiteral("voided"));
  EXPECT_EQ(server.request(0).bodyJson(), Json::object());
  EXPECT_EQ(server.request(1).bodyJson(), Json::object({{"reason", "wrong patient"}}));

  // The two answers are used up in order. The first carries a status, which is passed on even
  // though it is not "validated"; the second has none, so the result falls back to "validated".
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx1/validate"),
                 {okData(Json::object({{"status", "needs_pharmacist"}})), okData(Json::object())});
  EXPECT_EQ(run(client().validate(QStringLiteral("rx1"))).value(), QStringLiteral("needs_pharmacist"));
  EXPECT_EQ(run(client().validate(QStringLiteral("rx1"))).value(), QStringLiteral("validated"));
  EXPECT_EQ(server.request(2).bodyJson(), Json::object());
}

TEST_F(PrescriptionsClientTest, TheIdIsOneSegment) {
  // The slash must travel as %2F and the question mark as %3F. Sent raw, the slash would split the
  // id into two segments and the question mark would start a query, which the empty rawQuery below
  // rules out.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/a%2Fb%3Fc"), okData(Json::object({{"id", "a/b?c"}})));
  const Result<RxDetail, RxError> detail = run(client().fetchDetail(QStringLiteral("a/b?c")));
  ASSERT_TRUE(detail.isOk());
  EXPECT_EQ(detail.value().id, QStringLiteral("a/b?c"));
  EXPECT_TRUE(server.request(0).rawQuery.isEmpty());
}

TEST_F(PrescriptionsClientTest, ErrorsKeepTheirClassCodeAndMessage) {
  // The message survives in each row, but the code does not: 422 keeps already_validated, while
  // "boom" becomes server_error and session_expired becomes unauthenticated.
  struct Case {
    const char *what;
    LoopbackHttpResponse response;
    const char *text;
  } cases[] = {
      {"refusal", errorCode(422, "already_validated", "Already validated"), "RxRequestError(already_validated: Already validated)"},
      {"server", errorCode(500, "boom", "Database down"), "RxServerError(server_error: Database down)"},
      {"session", errorCode(401, "session_expired", "Signed out"), "RxUnauthorizedError(unauthenticated: Signed out)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx1/validate"), c.response);
    const Result<QString, RxError> result = run(client().validate(QStringLiteral("rx1")));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().toString(), QLatin1String(c.text));
  }
}

TEST_F(PrescriptionsClientTest, ATimeOutIsANetworkError) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx1"), LoopbackHttpResponse::stalled());
  const std::optional<Result<RxDetail, RxError>> result = runPastTimeouts(client().fetchDetail(QStringLiteral("rx1")), 3);
  // The optional is tested first, since reading the result through an empty one is undefined.
  ASSERT_TRUE(result && result->isErr());
  EXPECT_EQ(result->error().kind, RxErrorKind::network);
  EXPECT_EQ(result->error().code, QStringLiteral("network"));
  EXPECT_EQ(result->error().typeName(), QStringLiteral("RxNetworkError"));
}

TEST_F(PrescriptionsClientTest, TheDetailProviderNeedsAWorkspaceAndFailsWithTheClientsError) {
  // A null ApiClient plays the part of being signed out, and the client provider then gives null
  // too.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  EXPECT_EQ(signedOut.read(prescriptionsClientProvider), nullptr);
  try {
    (void)awaitTask(signedOut.future(rxDetailProvider(QStringLiteral("rx1"))));
    // Awaiting a failed future throws, so this line is reached only if something loaded. FAIL
    // returns from the test and does not throw, so the catch below cannot swallow it.
    FAIL() << "signed out, nothing loads";
  } catch (const RxFailure &failure) {
    EXPECT_EQ(failure.error().toString(), QStringLiteral("RxUnauthorizedError(unauthenticated: No active workspace)"));
  }
  server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx1"), okData(Json::object({{"id", "rx1"}})));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/gone"), errorCode(404, "not_found", "No such prescription"));
  // Both ids are read from this one container: rx1 loads, and the failure of "gone" stays with its
  // own id. Its 404 counts as a request error and keeps the server's code.
  ProviderContainer signedIn({overrideWithValue(apiClientProvider, makeClient())});
  EXPECT_EQ(signedIn.read(prescriptionsClientProvider)->baseUrl(), server.origin());
  EXPECT_EQ(awaitTask(signedIn.future(rxDetailProvider(QStringLiteral("rx1")))).id, QStringLiteral("rx1"));
  try {
    (void)awaitTask(signedIn.future(rxDetailProvider(QStringLiteral("gone"))));
    FAIL() << "a refusal fails the provider";
  } catch (const RxFailure &failure) {
    EXPECT_EQ(failure.error().kind, RxErrorKind::request);
    EXPECT_EQ(failure.error().code, QStringLiteral("not_found"));
  }
}

}  // namespace
}  // namespace tavro::test::api_client_support
