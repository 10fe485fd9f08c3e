// The vehicle client against a loopback server: the query and body of each JSON read, the reading of its
// answer and failures, the media calls that answer none or false, and ids that cannot be one path segment.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tests/support/multipart_parts.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace vehicle_client_calls_test {

using Json = nlohmann::ordered_json;

// Exercises VehicleClient over real HTTP and checks both directions: what a call puts on the wire
// and what it makes of the answer. A test sets a standing route, a queue of single answers or a
// default handler, runs a call to its end and then inspects the recorded requests. JSON calls end
// in a Result whose error names its type, while the media calls reduce failures to false or an
// empty optional. The server and timers come from ApiClientFixture and belong to one test at a
// time.
class VehicleClientCallsTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<VehicleClient>(makeClient());
  }

  // The raw query of the last request.
  QByteArray lastQuery() const { return server.requests().constLast().rawQuery; }

  std::shared_ptr<VehicleClient> client;
};

// Empty texts are dropped like absent ones, but listed=false is a real filter and is sent. The
// parameters go out in a fixed order, with limit first and cursor last, whatever the order of the
// arguments: listUnits takes the cursor first, listLeads the assignee.
TEST_F(VehicleClientCallsTest, ListQueriesSendOnlyWhatIsGivenInTheirOrder) {
  // Answers whatever path is asked for, so a wrong path shows up in the path comparison below and
  // not as a failed call.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json{{"items", Json::array()}}); });
  struct Case {
    const char *name;
    std::function<QCoro::Task<bool>()> call;
    const char *path;
    QByteArray query;
  };
  // Reduces each call to a bool so that pages of different types fit one table. The task is taken
  // by value and moved into the co_await, which keeps it alive in the coroutine's own frame. The
  // lambda captures nothing, so the coroutine does not depend on the lambda object once it is
  // suspended.
  auto ok = [](auto task) -> QCoro::Task<bool> {
    const auto result = co_await std::move(task);
    co_return result.isOk();
  };
  // The calls are stored as functions and start only when the loop runs them, so the last recorded
  // request belongs to the current case. The space in "c 2" must leave as %20, not as a plus sign.
  // Test drives ask for 100 at a time, the other lists for 30.
  const QList<Case> cases = {
      {"units with nothing", [&] { return ok(client->listUnits()); }, "/api/vehicles/units", "limit=30"},
      {"units with empty texts and listed false",
       [&] { return ok(client->listUnits(QString(), false, QString(), QString())); }, "/api/vehicles/units",
       "limit=30&listed=false"},
      {"units with everything",
       [&] {
         return ok(client->listUnits(QStringLiteral("c 2"), true, QStringLiteral("booked"),
                                     QStringLiteral("motorbike")));
       },
       "/api/vehicles/units", "limit=30&status=booked&listed=true&vehicle_class=motorbike&cursor=c%202"},
      {"leads with an empty status and no assignee",
       [&] { return ok(client->listLeads(std::nullopt, std::nullopt, QString())); }, "/api/vehicles/leads",
       "limit=30"},
      {"leads with everything",
       [&] { return ok(client->listLeads(QStringLiteral("usr_1"), QStringLiteral("cur"), QStringLiteral("won"))); },
       "/api/vehicles/leads", "limit=30&status=won&assigned_user_id=usr_1&cursor=cur"},
      {"bookings with a cursor and no outcome", [&] { return ok(client->listBookings(QStringLiteral("cur"))); },
       "/api/vehicles/bookings", "limit=30&cursor=cur"},
      {"bookings with an outcome and an empty cursor",
       [&] { return ok(client->listBookings(QString(), QStringLiteral("pending"))); }, "/api/vehicles/bookings",
       "limit=30&outcome=pending"},
      {"test drives", [&] { return ok(client->listTestDrives()); }, "/api/vehicles/test-drives", "limit=100"},
      {"test drives by status", [&] { return ok(client->listTestDrives(QStringLiteral("requested"))); },
       "/api/vehicles/test-drives", "limit=100&status=requested"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(run(c.call()));
    EXPECT_EQ(server.requests().constLast().method, QStringLiteral("GET"));
    EXPECT_EQ(server.requests().constLast().path, QString::fromLatin1(c.path));
    EXPECT_EQ(lastQuery(), c.query);
  }
}

// Entries that are no objects, here 5 and "x", are skipped without failing the page, so four
// entries give two units.
TEST_F(VehicleClientCallsTest, PagesReadTheirItemsAndCursor) {
  server.route("GET", "/api/vehicles/units",
               okData(Json{{"items", Json::array({Json{{"id", "veh_1"}, {"floor_price_paisa", nullptr}},
                                                  Json{{"id", "veh_2"}, {"listed", true}}, 5, "x"})},
                           {"next_cursor", "c2"}}));
  const VehiclePage<VehicleUnitDto> units = run(client->listUnits()).value();
  ASSERT_EQ(units.items.size(), 2);
  // A floor price can be missing in two ways that must stay distinct: a key that is there with
  // null gives {true, nullopt}, while a key that is not there at all gives {false, nullopt}.
  EXPECT_EQ(units.items.at(0).floorPricePaisa, (VehiclePresentValue{true, std::nullopt}));
  EXPECT_EQ(units.items.at(1).floorPricePaisa, (VehiclePresentValue{false, std::nullopt}));
  EXPECT_TRUE(units.items.at(1).listed);
  EXPECT_EQ(units.nextCursor, QStringLiteral("c2"));

  server.route("GET", "/api/vehicles/leads",
               okData(Json{{"items", Json::array({Json{{"id", "vld_1"}, {"offer_paisa", 1500.7}}})}}));
  const VehiclePage<VehicleLeadDto> leads = run(client->listLeads(std::nullopt, std::nullopt, QString())).value();
  ASSERT_EQ(leads.items.size(), 1);
  // The fraction is cut off, not rounded: 1500.7 becomes 1500, not 1501.
  EXPECT_EQ(leads.items.at(0).offerPaisa, 1500);
  // The answer gave only an id and an offer, so type, source and status come from the reader's
  // defaults.
  EXPECT_EQ(leads.items.at(0).leadType, QStringLiteral("message"));
  EXPECT_EQ(leads.items.at(0).source, QStringLiteral("walk_in"));
  EXPECT_EQ(leads.items.at(0).status, QStringLiteral("new"));
  EXPECT_FALSE(leads.nextCursor) << "the last page";

  // Items that are no list count as an empty page, and a null cursor counts as none. The result
  // therefore equals a default page, and the call still succeeds.
  server.route("GET", "/api/vehicles/bookings", okData(Json{{"items", "none"}, {"next_cursor", nullptr}}));
  EXPECT_EQ(run(client->listBookings()).value(), VehiclePage<VehicleBookingDto>{});

  server.route("GET", "/api/vehicles/test-drives",
               okData(Json{{"items", Json::array({Json{{"id", "td_1"}}})}, {"next_cursor", "more"}}));
  const VehiclePage<TestDriveBookingDto> drives = run(client->listTestDrives()).value();
  EXPECT_EQ(drives.items.at(0).status, QStringLiteral("requested"));
  EXPECT_EQ(drives.nextCursor, QStringLiteral("more")) << "read, though no call asks for it";
}

// The answer has no unit at all, yet the read succeeds and yields a unit made of defaults. Code
// that uses a detail therefore cannot take success as proof that a unit was there, and the empty
// id is what shows the difference. In the media list the entry 5 is skipped, and the photo's two
// absent fields read as 0 and false.
TEST_F(VehicleClientCallsTest, ADetailWithoutItsUnitReadsTheDefaultsAndItsPhotos) {
  server.route("GET", "/api/vehicles/units/veh_1",
               okData(Json{{"media", Json::array({Json{{"id", "med_1"}, {"r2_key", "k1"}}, 5})},
                           {"catalog_image_url", "https://img.example/axio.jpg"}}));
  const VehicleUnitDetailDto detail = run(client->unitDetail(QStringLiteral("veh_1"))).value();
  const VehicleUnitDto &unit = detail.unit;
  EXPECT_EQ(unit.id, QString());
  EXPECT_EQ(QStringList({unit.vehicleClass, unit.regStatus, unit.conditionGrade, unit.fuelConversion,
                         unit.accidentDeclaration, unit.status, unit.emiOverride, unit.acquiredVia}),
            QStringList({"car", "brand_new", "new", "none", "none", "available", "inherit", "purchase"}));
  // The two flags default in opposite directions: without a word from the server a unit is
  // negotiable but not listed.
  EXPECT_TRUE(unit.negotiable);
  EXPECT_FALSE(unit.listed);
  EXPECT_EQ(detail.media, (QList<VehicleUnitMediaDto>{{QStringLiteral("med_1"), QStringLiteral("k1"), 0, false}}));
  EXPECT_EQ(detail.catalogImageUrl, QStringLiteral("https://img.example/axio.jpg"));
}

// The three not-found codes share one type and drop their code, while another refusal such as
// unit_sold keeps it for the caller to act on. A 401 without JSON is still an expired sign-in
// here, unlike in the bulk import, where it counts as transient. A record whose id is the number 7
// fails the whole page, although list entries that are no objects are merely skipped.
TEST_F(VehicleClientCallsTest, FailuresMapOntoTheVehicleFamily) {
  struct Case {
    const char *name;
    QList<LoopbackHttpResponse> answers;
    const char *type;
    std::optional<QString> code;
    const char *message;
  };
  const QList<Case> cases = {
      {"unit not found", {errorCode(404, "unit_not_found", "No such unit")}, "VehicleNotFoundError", std::nullopt,
       "No such unit"},
      {"lead not found", {errorCode(404, "lead_not_found", "No lead")}, "VehicleNotFoundError", std::nullopt, "No lead"},
      {"booking not found", {errorCode(404, "booking_not_found", "No booking")}, "VehicleNotFoundError", std::nullopt,
       "No booking"},
      {"another refusal", {errorCode(422, "unit_sold", "Already sold")}, "VehicleValidationError",
       QStringLiteral("unit_sold"), "Already sold"},
      {"an expired sign-in", {LoopbackHttpResponse::text(401, "no")}, "VehicleUnauthorizedError", std::nullopt,
       "Unauthorized"},
      {"a server failure", {LoopbackHttpResponse::json(500, "{}")}, "VehicleTransientError", std::nullopt, nullptr},
      {"no JSON", {LoopbackHttpResponse::text(200, "<html>")}, "VehicleTransientError", std::nullopt,
       "Response was not JSON"},
      {"a key of the wrong type", {okData(Json{{"items", Json::array({Json{{"id", 7}}})}})}, "VehicleUnknownError",
       std::nullopt, "vehicle record: \"id\" is not text"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("GET", "/api/vehicles/leads", c.answers);
    const Result<VehiclePage<VehicleLeadDto>, VehicleApiError> result =
        run(client->listLeads(std::nullopt, std::nullopt, QString()));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QString::fromLatin1(c.type));
    EXPECT_EQ(result.error().code(), c.code);
    // A null message means that the case leaves the wording open, as the server failure does; its
    // type and code are still compared.
    if (c.message) {
      EXPECT_EQ(result.error().message(), QString::fromLatin1(c.message));
    }
  }
}

TEST_F(VehicleClientCallsTest, AnIdIsOneEncodedSegmentInEveryPath) {
  // One answer serves all six calls, although it does not suit each of their readers. The results
  // are discarded, as only the request lines matter.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json{{"ok", true}}); });
  const QString id = QStringLiteral("a/b");
  (void)run(client->unitDetail(id));
  VehicleSellRequest sale;
  sale.buyerName = QStringLiteral("Rahim");
  sale.paymentMethod = QStringLiteral("cash");
  (void)run(client->sellUnit(id, sale));
  (void)run(client->uploadPhoto(QByteArray("jpg"), QStringLiteral("image/jpeg"), QStringLiteral("a.jpg"), id));
  (void)run(client->patchMedia(id, true));
  (void)run(client->deleteMedia(id));
  (void)run(client->fetchMediaContent(id));
  // Requests are recorded in the order of the calls, so the list is compared as a whole. The path
  // is kept in its encoded form: a decoded one would show a/b and hide whether the slash had split
  // the segment.
  QStringList sent;
  for (const LoopbackHttpRequest &request : server.requests()) sent.append(request.method + ' ' + request.path);
  EXPECT_EQ(sent, QStringList({"GET /api/vehicles/units/a%2Fb", "POST /api/vehicles/units/a%2Fb/sell",
                               "PUT /api/vehicles/media/upload/a%2Fb", "PATCH /api/vehicles/media/a%2Fb",
                               "DELETE /api/vehicles/media/a%2Fb", "GET /api/vehicles/media/a%2Fb/content"}));
}

// Calls that return a Result report the refusal as a validation error with the code invalid_id.
// The media calls have no room for an error, so they answer false or an empty optional, the same
// as after a failed request.
TEST_F(VehicleClientCallsTest, AnIdThatIsNoSegmentIsRefusedUnsent) {
  for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
    SCOPED_TRACE(id.toStdString());
    const Result<VehicleUnitDetailDto, VehicleApiError> detail = run(client->unitDetail(id));
    ASSERT_TRUE(detail.isErr());
    EXPECT_EQ(detail.error().typeName(), QStringLiteral("VehicleValidationError"));
    EXPECT_EQ(detail.error().code(), QStringLiteral("invalid_id"));
    const Result<VehicleSellResultDto, VehicleApiError> sold = run(client->sellUnit(id, VehicleSellRequest{}));
    ASSERT_TRUE(sold.isErr());
    EXPECT_EQ(sold.error().code(), QStringLiteral("invalid_id"));
    EXPECT_FALSE(run(client->patchMedia(id, true)));
    EXPECT_FALSE(run(client->deleteMedia(id)));
    EXPECT_FALSE(run(client->fetchMediaContent(id)));
    EXPECT_FALSE(run(client->uploadPhoto(QByteArray("x"), QStringLiteral("image/png"), QStringLiteral("x.png"), id)));
  }
  // Three ids through six calls make eighteen refusals, and none of them may reach the server. A
  // path ending in "." or ".." could otherwise be normalised into a different endpoint.
  EXPECT_EQ(server.requestCount(), 0);
}

// An upload counts only when the status is a success, the body is JSON, ok is not false and the
// key is not empty. The fields may sit under data or in the body itself, and a missing ok is
// accepted. The 413 case carries a usable id and key on purpose: the status must outweigh them.
TEST_F(VehicleClientCallsTest, UploadsGiveTheKeyOrNone) {
  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
    std::optional<VehicleMediaUploadResultDto> photo;
  };
  const QList<Case> cases = {
      {"data object", okData(Json{{"id", "med_1"}, {"key", "r2/a"}}), VehicleMediaUploadResultDto{"med_1", "r2/a"}},
      {"the body itself, no ok", LoopbackHttpResponse::json(200, Json{{"id", "med_2"}, {"key", "r2/b"}}),
       VehicleMediaUploadResultDto{"med_2", "r2/b"}},
      {"an empty key", okData(Json{{"id", "med_3"}, {"key", ""}}), std::nullopt},
      {"ok false", LoopbackHttpResponse::json(200, Json{{"ok", false}, {"id", "med_4"}, {"key", "r2/d"}}),
       std::nullopt},
      {"too large", LoopbackHttpResponse::json(413, Json{{"id", "med_5"}, {"key", "r2/e"}}), std::nullopt},
      {"not JSON", LoopbackHttpResponse::text(200, "stored"), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The same answer is queued for both uploads, each on its own path, so one table covers the
    // two readers.
    server.enqueue("PUT", "/api/vehicles/media/upload/veh_1", c.answer);
    EXPECT_EQ(run(client->uploadPhoto(QByteArray("jpg"), QStringLiteral("image/jpeg"), QStringLiteral("a.jpg"),
                                      QStringLiteral("veh_1"))),
              c.photo);
    // The verification upload reads its key by the same rules.
    server.enqueue("PUT", "/api/vehicles/verification/upload", c.answer);
    const std::optional<QString> key = run(client->uploadVerificationDoc(
        QByteArray("pdf"), QStringLiteral("application/pdf"), QStringLiteral("licence.pdf"), QStringLiteral("trade_license")));
    // The document upload returns just the key, so the expected value is taken from the photo
    // result, or is none where the photo has none.
    EXPECT_EQ(key, c.photo ? std::optional<QString>(c.photo->key) : std::nullopt);
  }

  // The six document uploads sent the same parts, so the first stands for them all. It is copied
  // out of the temporary list that requestsTo returns, as a reference into that list would dangle.
  const LoopbackHttpRequest upload = server.requestsTo("PUT", "/api/vehicles/verification/upload").constFirst();
  const QList<FormPart> parts = formParts(upload);
  // The parts are read by position: the file comes first, with its name and type, and the kind
  // follows.
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts.at(0).name, QStringLiteral("file"));
  EXPECT_EQ(parts.at(0).fileName, QStringLiteral("licence.pdf"));
  EXPECT_EQ(parts.at(0).contentType, QByteArray("application/pdf"));
  EXPECT_EQ(parts.at(0).data, QByteArray("pdf"));
  EXPECT_EQ(parts.at(1).name, QStringLiteral("kind"));
  EXPECT_EQ(parts.at(1).data, QByteArray("trade_license"));

  // Remembers the count because the table above has already sent requests; only the difference
  // matters.
  const int before = server.requestCount();
  // A malformed media type is the one failure here that is thrown and not folded into an empty
  // optional. Callers that pass on a type from elsewhere must be ready for the exception, which
  // reaches them through the awaited task.
  EXPECT_THROW(run(client->uploadVerificationDoc(QByteArray("x"), QStringLiteral("not a type"), QStringLiteral("x"),
                                                 QStringLiteral("nid"))),
               MalformedMediaType);
  EXPECT_EQ(server.requestCount(), before) << "refused before anything is sent";
}

// A patch carries only the arguments that were given. With none it still sends an empty object as
// JSON, not an empty body. The values false and 3 in the second call must both appear, so a given
// false is not mistaken for an absent one.
TEST_F(VehicleClientCallsTest, PatchDeleteAndContentAnswerTrueFalseOrNone) {
  (void)run(client->patchMedia(QStringLiteral("med_1")));
  (void)run(client->patchMedia(QStringLiteral("med_1"), false, 3));
  const QList<LoopbackHttpRequest> patches = server.requestsTo("PATCH", "/api/vehicles/media/med_1");
  ASSERT_EQ(patches.size(), 2);
  EXPECT_EQ(patches.at(0).body, QByteArray("{}"));
  EXPECT_EQ(patches.at(0).header("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(patches.at(1).body, QByteArray(R"({"is_cover":false,"sort_order":3})"));

  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
    bool acknowledged;
  };
  // Only an explicit ok:false turns a successful JSON answer into a refusal; a missing ok counts
  // as agreement. With a 503 the status decides, even though the body says ok:true.
  const QList<Case> cases = {
      {"ok true", LoopbackHttpResponse::json(200, Json{{"ok", true}}), true},
      {"no ok", LoopbackHttpResponse::json(200, Json::object()), true},
      {"ok false", LoopbackHttpResponse::json(200, Json{{"ok", false}}), false},
      {"not JSON", LoopbackHttpResponse::text(200, "done"), false},
      {"an outage, sent once", LoopbackHttpResponse::json(503, Json{{"ok", true}}), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("PATCH", "/api/vehicles/media/med_2", c.answer);
    EXPECT_EQ(run(client->patchMedia(QStringLiteral("med_2"), true)), c.acknowledged);
    server.enqueue("DELETE", "/api/vehicles/media/med_2", c.answer);
    EXPECT_EQ(run(client->deleteMedia(QStringLiteral("med_2"))), c.acknowledged);
  }
  // Five cases and five requests for each method: the 503 brought no second attempt, which would
  // also have used up an answer that was never queued.
  EXPECT_EQ(server.requestCount("PATCH", "/api/vehicles/media/med_2"), int(cases.size()));
  EXPECT_EQ(server.requestCount("DELETE", "/api/vehicles/media/med_2"), int(cases.size()));

  // The three answers are used up in order, one per read below. The first body is binary: 0xff and
  // 0xd8 followed by "jpeg" make six bytes, and they have to come back unchanged, without being
  // decoded as text. An empty image is treated like a missing one, so callers never receive zero
  // bytes as content.
  server.enqueue("GET", "/api/vehicles/media/med_1/content",
                 {LoopbackHttpResponse::text(200, QByteArray("\xff\xd8jpeg", 6), "image/jpeg"),
                  LoopbackHttpResponse::text(200, QByteArray(), "image/jpeg"), LoopbackHttpResponse::empty(404)});
  EXPECT_EQ(run(client->fetchMediaContent(QStringLiteral("med_1"))), QByteArray("\xff\xd8jpeg", 6));
  EXPECT_EQ(run(client->fetchMediaContent(QStringLiteral("med_1"))), std::nullopt) << "empty";
  EXPECT_EQ(run(client->fetchMediaContent(QStringLiteral("med_1"))), std::nullopt) << "404";
}

// A missing status means different things in the two calls: on reading it is "none", as nothing
// was handed in, and after a submission it is "pending". The reason is kept when reading the
// status but dropped from the answer to a submission.
TEST_F(VehicleClientCallsTest, VerificationStatusAndSubmission) {
  server.enqueue("GET", "/api/vehicles/verification",
                 {okData(Json::object()), okData(Json{{"status", "rejected"}, {"reason", "Blurred licence"}})});
  EXPECT_EQ(run(client->verificationStatus()).value(), (VehicleVerificationStatusDto{"none", std::nullopt}));
  EXPECT_EQ(run(client->verificationStatus()).value(),
            (VehicleVerificationStatusDto{"rejected", QStringLiteral("Blurred licence")}));

  server.enqueue("POST", "/api/vehicles/verification",
                 {okData(Json{{"reason", "ignored"}}), okData(Json{{"status", "verified"}})});
  // The arguments run from the owner's NID through the showroom photos to the trade licence, while
  // the body puts the trade licence first. All the keys are strings, so swapping two of them would
  // still compile; the body check below catches it.
  EXPECT_EQ(run(client->submitVerification(QStringLiteral("r2/nid"), {"r2/s1", "r2/s2"}, QStringLiteral("r2/tl")))
                .value(),
            (VehicleVerificationStatusDto{"pending", std::nullopt}));
  EXPECT_EQ(run(client->submitVerification(QStringLiteral("r2/nid"), {}, QStringLiteral("r2/tl"))).value().status,
            QStringLiteral("verified"));
  const QList<LoopbackHttpRequest> sent = server.requestsTo("POST", "/api/vehicles/verification");
  EXPECT_EQ(sent.at(0).body,
            QByteArray(R"({"trade_license_r2_key":"r2/tl","owner_nid_r2_key":"r2/nid","showroom_photo_r2_keys":["r2/s1","r2/s2"]})"));
  // Without photos the key is still sent, as an empty array.
  EXPECT_EQ(sent.at(1).bodyJson()["showroom_photo_r2_keys"], Json::array());
}

// Optional fields are left out when unset, and tenders change the shape of the body. Once at least
// one tender is given, payment_method disappears, even though the copied request still holds
// "cash". The three requests build on one another, so each differs from the first only in the
// fields set here.
TEST_F(VehicleClientCallsTest, TheSaleBodyHasItsKeysInOrder) {
  VehicleSellRequest cash;
  cash.buyerName = QStringLiteral("Rahim Uddin");
  cash.salePricePaisa = 185000000;
  cash.paymentMethod = QStringLiteral("cash");
  // Zero is a given value, not an absent one, so the first body must contain deposit_adjust_paisa
  // as 0. Only the reset further down removes the key.
  cash.depositAdjustPaisa = 0;

  VehicleSellRequest financed = cash;
  financed.buyerPhone = QStringLiteral("01711000000");
  financed.bookingId = QStringLiteral("bk_1");
  financed.customerId = QStringLiteral("cus_1");
  financed.financingBank = QStringLiteral("City Bank");
  financed.depositAdjustPaisa = -5000;
  // The second tender has no amount, and its object must then hold the method alone, with no null
  // in place of amount_paisa.
  financed.tenders = {{QStringLiteral("cash"), 50000000}, {QStringLiteral("bank"), std::nullopt}};

  VehicleSellRequest oneTender = cash;
  oneTender.depositAdjustPaisa.reset();
  oneTender.tenders = {{QStringLiteral("bkash"), std::nullopt}};

  // Bodies are compared byte for byte, so the order of the keys is part of the check. The deposit
  // adjustment may be negative, and -5000 goes out with its sign.
  const QList<std::pair<VehicleSellRequest, QByteArray>> cases = {
      {cash, R"({"buyer_name":"Rahim Uddin","sale_price_paisa":185000000,"payment_method":"cash","deposit_adjust_paisa":0})"},
      {financed,
       R"({"buyer_name":"Rahim Uddin","buyer_phone":"01711000000","sale_price_paisa":185000000,"booking_id":"bk_1",)"
       R"("tenders":[{"method":"cash","amount_paisa":50000000},{"method":"bank"}],"customer_id":"cus_1",)"
       R"("financing_bank":"City Bank","deposit_adjust_paisa":-5000})"},
      {oneTender, R"({"buyer_name":"Rahim Uddin","sale_price_paisa":185000000,"tenders":[{"method":"bkash"}]})"},
  };
  // The answer holds a sale_id but no sale_no. The sale still succeeds, with an empty number,
  // because reporting an error for a sale already booked could lead to its being entered again.
  server.route("POST", "/api/vehicles/units/veh_1/sell", okData(Json{{"sale_id", "sal_1"}}));
  for (const auto &[sale, body] : cases) {
    SCOPED_TRACE(body.toStdString());
    EXPECT_EQ(run(client->sellUnit(QStringLiteral("veh_1"), sale)).value(), VehicleSellResultDto{QString()})
        << "no sale_no: the empty number";
    EXPECT_EQ(server.requests().constLast().body, body);
  }
  // The standing route for this path is still in place, so the queued answer has to take
  // precedence over it.
  server.enqueue("POST", "/api/vehicles/units/veh_1/sell", okData(Json{{"sale_no", "VS-0042"}}));
  EXPECT_EQ(run(client->sellUnit(QStringLiteral("veh_1"), cash)).value().saleNo, QStringLiteral("VS-0042"));
}

// The request reached the server, so the client cannot know whether the sale was booked. It must
// give up with a transient error and leave the decision to repeat to the caller.
TEST_F(VehicleClientCallsTest, ASaleWhoseAnswerStallsIsSentOnce) {
  server.route("POST", "/api/vehicles/units/veh_1/sell", LoopbackHttpResponse::stalled());
  VehicleSellRequest sale;
  sale.buyerName = QStringLiteral("Rahim");
  sale.salePricePaisa = 100;
  sale.paymentMethod = QStringLiteral("cash");
  Running<Result<VehicleSellResultDto, VehicleApiError>> selling = startTask(client->sellUnit(QStringLiteral("veh_1"), sale));
  ASSERT_TRUE(server.waitForRequests(1));
  // A time-out has to be armed before the timers move; advanced too early, they would have nothing
  // to fire and the sale would go on waiting.
  ASSERT_TRUE(processEventsUntil([&] { return timers.nextDueMicros().has_value(); }));
  timers.advance(std::chrono::seconds(9));
  // Waiting for either outcome keeps the test from hanging on a client that plans a retry: a
  // pending back-off ends the wait, and the next line then fails at once.
  ASSERT_TRUE(processEventsUntil([&] { return selling.done() || backOffPending(); }));
  ASSERT_TRUE(selling.done()) << "a write that may have arrived is not sent again";
  EXPECT_EQ(selling.value().error().typeName(), QStringLiteral("VehicleTransientError"));
  EXPECT_EQ(server.requestCount(), 1);
}

// Stands between the test and apiClientProvider: the override watches it, so container.set acts
// like a change of workspace. It begins as null, meaning that no workspace is open.
inline const StateProvider<std::shared_ptr<ApiClient>> vehicleTestApiProvider{
    QStringLiteral("vehicleTestApiProvider"), [](Ref &) { return std::shared_ptr<ApiClient>(); }};

TEST_F(VehicleClientCallsTest, TheProviderFollowsTheWorkspacesClient) {
  ProviderContainer container(std::vector<Override>{
      overrideWith(apiClientProvider, [](Ref &ref) { return ref.watch(vehicleTestApiProvider); })});
  // With no ApiClient the provider yields null instead of a client that could not send anything.
  EXPECT_EQ(container.read(vehicleClientProvider), nullptr);
  container.set(vehicleTestApiProvider, makeClient());
  const std::shared_ptr<VehicleClient> first = container.read(vehicleClientProvider);
  ASSERT_NE(first, nullptr);
  // Setting another ApiClient must invalidate the vehicle client, which was built on the old one.
  // The variable first keeps the old object alive, so its address cannot be reused and the
  // comparison of pointers stays meaningful.
  container.set(vehicleTestApiProvider, makeClient(QStringLiteral("other")));
  const std::shared_ptr<VehicleClient> second = container.read(vehicleClientProvider);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "a new client per workspace";
}

}  // namespace vehicle_client_calls_test
}  // namespace tavro::test::api_client_support
