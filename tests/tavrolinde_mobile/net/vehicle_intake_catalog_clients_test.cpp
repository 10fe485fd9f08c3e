// The vehicle intake and catalogue clients against a loopback server: the intake's envelope rules (every
// status below 500 an answer, a 401 read without renewing the sign-in, waits and tries from the refusal),
// its time-outs, and the catalogue search, hit labels and candidates.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/vehicle_catalog_client.h"
#include "tavrolinde_mobile/src/net/vehicle_intake_client.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace vehicle_intake_catalog_clients_test {

using Json = nlohmann::ordered_json;

constexpr char kRequestPath[] = "/api/vehicles/intake/phone-otp/request";
constexpr char kVerifyPath[] = "/api/vehicles/intake/phone-otp/verify";
constexpr char kIntakePath[] = "/api/vehicles/intake";

class VehicleIntakeCatalogTest : public ApiClientFixture {
 protected:
  // GoogleTest builds a new fixture for each test, so clients and request counts start afresh.
  // Both clients share one api, so a count without a path covers the requests of both.
  void SetUp() override {
    ApiClientFixture::SetUp();
    api = makeClient();
    intake = std::make_shared<VehicleIntakeClient>(api);
    catalog = std::make_shared<VehicleCatalogClient>(api);
  }

  std::shared_ptr<ApiClient> api;
  std::shared_ptr<VehicleIntakeClient> intake;
  std::shared_ptr<VehicleCatalogClient> catalog;
};

LoopbackHttpResponse refusal(int status, const Json &body) { return LoopbackHttpResponse::json(status, body); }

TEST_F(VehicleIntakeCatalogTest, CodeRequestsAndChecksReadTheirAnswers) {
  // Queued answers are taken in order, one per call, so their order must match the calls below.
  // The third has no data at all and still reads as a success, with the flag false.
  server.enqueue("POST", kRequestPath,
                 {okData(Json{{"already_verified", true}, {"resend_after_seconds", 60}}),
                  okData(Json{{"already_verified", "yes"}}), LoopbackHttpResponse::json(200, Json{{"ok", true}})});
  EXPECT_TRUE(run(intake->requestPhoneOtp(QStringLiteral("8801711000000"))).value().alreadyVerified);
  EXPECT_FALSE(run(intake->requestPhoneOtp(QStringLiteral("8801711000000"))).value().alreadyVerified)
      << "only JSON true";
  EXPECT_FALSE(run(intake->requestPhoneOtp(QStringLiteral("8801711000000"))).value().alreadyVerified);
  EXPECT_EQ(server.request(0).body, QByteArray(R"({"phone":"8801711000000"})"));

  server.enqueue("POST", kVerifyPath,
                 {okData(Json{{"verified_at", 1735689600}}), okData(Json{{"verified_at", "1735689601"}}), okData(Json::object())});
  EXPECT_EQ(run(intake->verifyPhoneOtp(QStringLiteral("123456"), QStringLiteral("8801711000000"))).value(), 1735689600);
  EXPECT_EQ(run(intake->verifyPhoneOtp(QStringLiteral("123456"), QStringLiteral("8801711000000"))).value(), 1735689601);
  EXPECT_EQ(run(intake->verifyPhoneOtp(QStringLiteral("123456"), QStringLiteral("8801711000000"))).value(), 0);
  // The call takes the code first and then the phone, but the body has the phone first. Both
  // arguments are texts, so swapping them would compile; this comparison is what catches it.
  EXPECT_EQ(server.requestsTo("POST", kVerifyPath).at(0).body,
            QByteArray(R"({"phone":"8801711000000","code":"123456"})"));
}

TEST_F(VehicleIntakeCatalogTest, RefusalsCarryTheirCodeWaitAndTries) {
  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
    // In order: the code, the message, the seconds to wait and the tries left. The last two are
    // optional, and the comparison below covers all four fields, so a wait or count that should be
    // absent fails the case when it is set.
    VehicleIntakeError error;
  };
  const Json tooSoon{{"ok", false}, {"error", "resend_too_soon"}, {"message", "Wait a little"}};
  // A wait in the details wins over the header, so 30 beats 45. For resend_too_soon a missing
  // header or a 0 becomes 60 seconds. A mismatch without details has 0 tries left, not an absent
  // count. A missing message repeats the code, and an error that is no text becomes "unknown". For
  // the 502 the body's own code is dropped in favour of "network".
  const QList<Case> cases = {
      {"resend too soon, retry-after 45", refusal(429, tooSoon).addHeader("retry-after", "45"),
       {"resend_too_soon", "Wait a little", 45, std::nullopt}},
      {"resend too soon, no header", refusal(429, tooSoon), {"resend_too_soon", "Wait a little", 60, std::nullopt}},
      {"resend too soon, header 0", refusal(429, tooSoon).addHeader("retry-after", "0"),
       {"resend_too_soon", "Wait a little", 60, std::nullopt}},
      {"rate limited, details first",
       refusal(429, Json{{"ok", false}, {"error", "rate_limited"}, {"details", Json{{"retry_after_seconds", 30}}}})
           .addHeader("retry-after", "45"),
       {"rate_limited", "rate_limited", 30, std::nullopt}},
      {"otp mismatch, tries as text",
       refusal(400, Json{{"ok", false}, {"error", "otp_mismatch"}, {"message", "Wrong code"},
                         {"details", Json{{"tries_left", "2"}}}}),
       {"otp_mismatch", "Wrong code", std::nullopt, 2}},
      {"otp mismatch, no details", refusal(400, Json{{"ok", false}, {"error", "otp_mismatch"}}),
       {"otp_mismatch", "otp_mismatch", std::nullopt, 0}},
      {"error an object", refusal(422, Json{{"ok", false}, {"error", Json{{"code", "x"}}}}),
       {"unknown", "unknown", std::nullopt, std::nullopt}},
      {"a 200 whose ok is not true", LoopbackHttpResponse::json(200, Json{{"error", "phone_invalid"}}),
       {"phone_invalid", "phone_invalid", std::nullopt, std::nullopt}},
      {"not JSON", LoopbackHttpResponse::text(400, "bad"), {"server_error", "Response was not JSON", std::nullopt, std::nullopt}},
      {"an outage", refusal(502, Json{{"ok", false}, {"error", "upstream"}}), {"network", "HTTP 502", std::nullopt, std::nullopt}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // All the cases go through the verify call, the resend and rate-limit refusals too, so what is
    // tested is the reading of the envelope and not a rule of one path.
    server.enqueue("POST", kVerifyPath, c.answer);
    const Result<qint64, VehicleIntakeError> result =
        run(intake->verifyPhoneOtp(QStringLiteral("1"), QStringLiteral("8801711000000")));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error(), c.error) << result.error().toString().toStdString();
  }
  // The count runs over the whole loop, so a single repeated request in one case would make it
  // larger than the number of cases.
  EXPECT_EQ(server.requestCount(), int(cases.size())) << "nothing is repeated, an outage included";
  // The text form leaves out the tries, though they are set here. That is why the loop compares
  // the errors themselves and uses the text just for its failure message.
  EXPECT_EQ((VehicleIntakeError{"otp_mismatch", "Wrong code", std::nullopt, 2}).toString(),
            QStringLiteral("VehicleIntakeError(otp_mismatch: Wrong code)"));
}

TEST_F(VehicleIntakeCatalogTest, AnUnauthorizedEnvelopeIsReadWithoutRenewingTheSignIn) {
  storeTokens(QStringLiteral("shop"), QStringLiteral("bearer-1"), QStringLiteral("refresh-1"));
  // The token route would answer a renewal with success. It is there so that an unwanted renewal
  // shows up in the count below instead of being hidden by a failing request.
  server.route("POST", "/api/auth/token", okData(Json{{"access_token", "bearer-2"}, {"refresh_token", "refresh-2"}}));
  server.enqueue("POST", kRequestPath,
                 refusal(401, Json{{"ok", false}, {"error", "unauthenticated"}, {"message", "Sign in again"}}));
  const Result<VehicleOtpRequestResult, VehicleIntakeError> result =
      run(intake->requestPhoneOtp(QStringLiteral("8801711000000")));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().error, QStringLiteral("unauthenticated"));
  EXPECT_EQ(result.error().message, QStringLiteral("Sign in again"));
  EXPECT_EQ(server.requestCount("POST", "/api/auth/token"), 0);
  // One request in total also rules out a second try of the code request with the same bearer.
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.request(0).header("Authorization"), QByteArray("Bearer bearer-1"));
  // A 401 here must leave the stored sign-in alone, since the refusal is handed to the caller as
  // an ordinary intake error.
  EXPECT_EQ(stored(QStringLiteral("jwt_shop")), QStringLiteral("bearer-1")) << "not signed out";
}

TEST_F(VehicleIntakeCatalogTest, AnIntakeSendsItsObjectsAsBuiltAndNeedsTheNewId) {
  // Json is the ordered kind in this file, so keys keep the order they were written in. The
  // "extra" object has z before a on purpose: the plain nlohmann::json sorts its keys and would
  // send a first.
  const Json unit{{"vin_chassis", "NZE141-1234"}, {"price_paisa", 185000000}, {"extra", Json{{"z", 1}, {"a", 2}}}};
  const Json kyc{{"name", "Rahim"}, {"nid", "1990123456789"}};
  // The first answer has an id, the second has none and the third has an empty one. The first call
  // takes the good answer, and the loop at the end takes the other two.
  server.enqueue("POST", kIntakePath,
                 {okData(Json{{"id", "veh_9"}, {"seller_kyc_id", "kyc_1"}}), okData(Json{{"seller_kyc_id", "kyc_1"}}),
                  okData(Json{{"id", ""}})});
  EXPECT_EQ(run(intake->submitIntake(QStringLiteral("purchase"), kyc, unit)).value(), VehicleIntakeResult{"veh_9"});
  // The whole body is compared as text, so key order counts. The unit is sent before the kyc
  // object although the call takes them the other way round, and fields the client doesn't know
  // are passed on unchanged.
  EXPECT_EQ(server.request(0).body.toStdString(),
            R"({"acquired_via":"purchase","unit":{"vin_chassis":"NZE141-1234","price_paisa":185000000,"extra":{"z":1,"a":2}},)"
            R"("kyc":{"name":"Rahim","nid":"1990123456789"}})");
  // A missing id and an empty id give the same error even though the server said ok, so a
  // successful result has an id that is not empty.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(run(intake->submitIntake(QStringLiteral("purchase"), kyc, unit)).error(),
              (VehicleIntakeError{"server_error", "Missing unit id", std::nullopt, std::nullopt}));
  }
}

TEST_F(VehicleIntakeCatalogTest, IntakeTimeOutsAreTwentySecondsAndNetworkErrors) {
  server.route("POST", kIntakePath, LoopbackHttpResponse::stalled());
  // The task is started and not run to its end, because the stalled server never answers and the
  // test has to move the clock while the call is still open.
  Running<Result<VehicleIntakeResult, VehicleIntakeError>> slow =
      startTask(intake->submitIntake(QStringLiteral("purchase"), Json::object(), Json::object()));
  // The request must have arrived and its wait must be armed before the clock moves. Otherwise the
  // 19 seconds could pass before the time-out starts to count, and the check below would prove
  // nothing.
  ASSERT_TRUE(server.waitForRequests(1));
  ASSERT_TRUE(answerWaitArmed(std::chrono::seconds(19)));
  timers.advance(std::chrono::seconds(19));
  // The result is ignored because the call should still be open. The short round of events gives a
  // time-out that fired too early the chance to show itself.
  processEventsUntil([&] { return slow.done(); }, 50);
  EXPECT_FALSE(slow.done()) << "20 seconds, not the usual 8";
  // 19 and 2 make 21 seconds, just past the limit of 20.
  timers.advance(std::chrono::seconds(2));
  ASSERT_TRUE(processEventsUntil([&] { return slow.done(); }));
  EXPECT_EQ(slow.value().error().error, QStringLiteral("network"));
  EXPECT_FALSE(slow.value().error().message.isEmpty());
  // The time-out ends the call and no second request follows, so a slow intake is not submitted
  // twice by the client.
  EXPECT_EQ(server.requestCount(), 1);

  // A dropped connection takes the same "network" code as the time-out and the 502, so callers
  // have one case for all three.
  server.route("POST", kRequestPath, LoopbackHttpResponse::connectionReset());
  const Result<VehicleOtpRequestResult, VehicleIntakeError> reset =
      run(intake->requestPhoneOtp(QStringLiteral("8801711000000")));
  EXPECT_EQ(reset.error().error, QStringLiteral("network"));
}

TEST_F(VehicleIntakeCatalogTest, SearchSendsATrimmedQueryOnceAndReadsHits) {
  EXPECT_TRUE(run(catalog->search(QStringLiteral(" a "), QString())).value().isEmpty());
  // U+FEFF is not a space to QString::trimmed(), so the client has to strip it in some other way.
  // If it stayed, the query would count as more than one character and be sent.
  EXPECT_TRUE(run(catalog->search(QChar(0xFEFF) + QStringLiteral("  x\t"), QStringLiteral("car"))).value().isEmpty());
  // The car sign is one character but two UTF-16 units, so QString::size() gives 2. The minimum
  // length therefore has to be counted in code points.
  EXPECT_TRUE(run(catalog->search(QStringLiteral(" \U0001F697 "), QString())).value().isEmpty()) << "one character";
  // A query that is too short is an empty success and not an error, so a search box can pass on
  // what is typed without a check of its own.
  EXPECT_EQ(server.requestCount(), 0) << "under two characters nothing is sent";

  // Four of the eight entries survive. The others lack a level, have an empty id, lack a name or
  // are no object, and each is dropped without failing the list. An empty make name is no reason
  // to drop a hit.
  const Json hits = Json::array({
      Json{{"id", "mk_1"}, {"level", "make"}, {"name", "Toyota"}, {"make_name", "Toyota Motor"}},
      Json{{"id", "md_1"}, {"level", "model"}, {"name", "Axio"}, {"make_name", "Toyota"}, {"make_id", "mk_1"}},
      Json{{"id", "tr_1"}, {"level", "trim"}, {"name", "G"}, {"make_name", "Toyota"}, {"model_name", "Axio"},
           {"image_url", "https://img.example/axio.jpg"}},
      Json{{"id", "md_2"}, {"level", "model"}, {"name", "Civic"}, {"make_name", ""}},
      Json{{"id", "x_1"}, {"name", "No level"}},
      Json{{"id", ""}, {"level", "make"}, {"name", "No id"}},
      Json{{"id", "x_2"}, {"level", "make"}},
      "junk",
  });
  // The first answer has both lists and "results" wins. The next two fall back to "items" because
  // "results" is missing or null. In the last, "results" is a text, which gives an empty list.
  server.enqueue("GET", "/api/vehicles/catalog/search",
                 {okData(Json{{"results", hits}, {"items", Json::array({Json{{"id", "i"}, {"level", "make"}, {"name", "I"}}})}}),
                  okData(Json{{"items", Json::array({Json{{"id", "i"}, {"level", "make"}, {"name", "I"}}})}}),
                  okData(Json{{"results", nullptr}, {"items", Json::array({Json{{"id", "i"}, {"level", "make"}, {"name", "I"}}})}}),
                  okData(Json{{"results", "none"}})});
  const QList<VehicleCatalogHit> found = run(catalog->search(QStringLiteral("  ab "), QStringLiteral("car"))).value();
  QStringList labels;
  for (const VehicleCatalogHit &hit : found) labels.append(hit.label());
  // A make shows its name alone, so "Toyota Motor" does not appear. A model puts the make in
  // front, and a trim the make and the model. The empty make name of Civic adds no leading space.
  EXPECT_EQ(labels, QStringList({"Toyota", "Toyota Axio", "Toyota Axio G", "Civic"}));
  EXPECT_EQ(found.at(2).imageUrl, QStringLiteral("https://img.example/axio.jpg"));
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("q=ab&limit=20&vehicle_class=car"));

  EXPECT_EQ(run(catalog->search(QStringLiteral("ab"), QString())).value().size(), 1) << "items alone";
  // An empty class leaves the key out of the query instead of sending it without a value.
  EXPECT_EQ(server.request(1).rawQuery, QByteArray("q=ab&limit=20"));
  EXPECT_EQ(run(catalog->search(QStringLiteral("ab"), QString())).value().size(), 1) << "items when results is null";
  EXPECT_TRUE(run(catalog->search(QStringLiteral("ab"), QString())).value().isEmpty()) << "results not a list";

  server.enqueue("GET", "/api/vehicles/catalog/search", LoopbackHttpResponse::json(503, Json{{"ok", false}}));
  const Result<QList<VehicleCatalogHit>, VehicleCatalogError> down = run(catalog->search(QStringLiteral("ab"), QString()));
  EXPECT_EQ(down.error().typeName(), QStringLiteral("VehicleCatalogTransientError"));
  // Four searches above and this one make five. The short queries at the start added none.
  EXPECT_EQ(server.requestCount("GET", "/api/vehicles/catalog/search"), 5) << "one attempt on an outage";
  EXPECT_TRUE(backOffWaits.empty());
}

TEST_F(VehicleIntakeCatalogTest, CandidatesSendOnlyTheirNamesAndMapFailures) {
  // A standing route answers any number of requests, so both calls below get the same answer and
  // just their bodies differ.
  server.route("POST", "/api/vehicles/catalog/candidates",
               okData(Json{{"candidate_id", "cand_1"}, {"status", "pending"}, {"created", true}}));
  EXPECT_TRUE(run(catalog->submitCandidate(QStringLiteral("make"), QStringLiteral("Haval"))).isOk());
  EXPECT_TRUE(run(catalog->submitCandidate(QStringLiteral("trim"), QStringLiteral("Toyota"), QStringLiteral("Axio"),
                                           QStringLiteral("G"), QStringLiteral("car")))
                  .isOk());
  const QList<LoopbackHttpRequest> sent = server.requestsTo("POST", "/api/vehicles/catalog/candidates");
  // Arguments that are left out give no key at all, neither null nor an empty text.
  EXPECT_EQ(sent.at(0).body, QByteArray(R"({"kind":"make","make_name":"Haval"})"));
  // The call takes the trim before the class, but the body has vehicle_class before trim_name.
  EXPECT_EQ(sent.at(1).body,
            QByteArray(R"({"kind":"trim","make_name":"Toyota","model_name":"Axio","vehicle_class":"car","trim_name":"G"})"));

  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
    const char *type;
    std::optional<QString> code;
  };
  // The server's code is kept for a refusal alone; signed-out and server failures carry none, so
  // callers must tell those by their type.
  const QList<Case> cases = {
      {"refused", errorCode(409, "candidate_exists", "Already proposed"), "VehicleCatalogValidationError",
       QStringLiteral("candidate_exists")},
      {"not found is a refusal too", errorCode(404, "not_found"), "VehicleCatalogValidationError",
       QStringLiteral("not_found")},
      {"signed out", LoopbackHttpResponse::text(401, "no"), "VehicleCatalogUnauthorizedError", std::nullopt},
      {"server", LoopbackHttpResponse::json(500, "{}"), "VehicleCatalogTransientError", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The queued answer is used ahead of the standing route set above. Without it the call would
    // succeed and the case would fail at isErr.
    server.enqueue("POST", "/api/vehicles/catalog/candidates", c.answer);
    const Result<VehicleCatalogCandidateResult, VehicleCatalogError> result =
        run(catalog->submitCandidate(QStringLiteral("model"), QStringLiteral("Toyota"), QStringLiteral("Premio")));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QString::fromLatin1(c.type));
    EXPECT_EQ(result.error().code(), c.code);
  }
}

// Stands in for the workspace's client and starts out null, so the test can go from no client to
// one and then to another.
inline const StateProvider<std::shared_ptr<ApiClient>> intakeTestApiProvider{
    QStringLiteral("intakeTestApiProvider"), [](Ref &) { return std::shared_ptr<ApiClient>(); }};

TEST_F(VehicleIntakeCatalogTest, ProvidersFollowTheWorkspacesClient) {
  // The override watches the test provider, so setting that one passes through apiClientProvider
  // to both vehicle clients. With a plain read in place of the watch, the later sets would not
  // reach them.
  ProviderContainer container(std::vector<Override>{
      overrideWith(apiClientProvider, [](Ref &ref) { return ref.watch(intakeTestApiProvider); })});
  // Without an api client the providers give null and not a client that fails on use, so code that
  // reads them has to check.
  EXPECT_EQ(container.read(vehicleIntakeClientProvider), nullptr);
  EXPECT_EQ(container.read(vehicleCatalogClientProvider), nullptr);
  container.set(intakeTestApiProvider, api);
  const auto intakeFirst = container.read(vehicleIntakeClientProvider);
  const auto catalogFirst = container.read(vehicleCatalogClientProvider);
  ASSERT_NE(intakeFirst, nullptr);
  ASSERT_NE(catalogFirst, nullptr);
  container.set(intakeTestApiProvider, makeClient(QStringLiteral("other")));
  // intakeFirst and catalogFirst still hold the old clients, so their addresses can't be used
  // again and a different pointer really means a new client.
  EXPECT_NE(container.read(vehicleIntakeClientProvider), intakeFirst);
  EXPECT_NE(container.read(vehicleCatalogClientProvider), catalogFirst);
}

}  // namespace vehicle_intake_catalog_clients_test
}  // namespace tavro::test::api_client_support
