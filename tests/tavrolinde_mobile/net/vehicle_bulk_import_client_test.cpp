// The vehicle bulk import: how spreadsheet cells become import rows, the time-outs that grow with the rows,
// and the one request's answers and failures against a loopback server.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/vehicle_bulk_import_client.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <limits>

namespace tavro::test::api_client_support {
namespace vehicle_bulk_import_client_test {

using Json = nlohmann::ordered_json;
using std::chrono::milliseconds;

// Follows a spreadsheet row from its cells to the request that carries it. The first tests need no
// server: they check the coercion of cells, the serialised body and the time-out rule as plain
// functions. The fixture's tests then submit coerced rows through a VehicleBulkImportClient and
// compare the parsed success or the mapped error. Time-outs run on the fixture's own timers, so a
// test must wait until the request has arrived before it moves them on.
constexpr char kPath[] = "/api/vehicles/bulk-import";

// Rows are compared as dumped text, so the order of keys counts as well as their values;
// ordered_json keeps the order of insertion. Six keys from branch_id to acquired_via are present
// even without a cell, empty except for acquired_via, which falls back to existing_stock. The
// remaining columns appear only when a cell gives them a usable value.
TEST(VehicleBulkImportRowTest, CellsBecomeTheImportRow) {
  struct Case {
    const char *name;
    VehicleBulkImportCells cells;
    const char *row;
  };
  // Text and numbers treat white space differently: " 185000000 " is trimmed to the number
  // 185000000, while the registration number keeps its outer spaces and a colour of three spaces
  // stays as it is. A number that cannot be read, such as "1,000", "12.5", Bengali digits or
  // twenty nines, drops its key instead of sending 0. For negotiable, a blank cell drops the key,
  // but any other word that is no yes, such as " no ", sends false.
  const QList<Case> cases = {
      {"only a branch", {{"branch_id", QStringLiteral("br_1")}},
       R"({"branch_id":"br_1","vehicle_class":"","vin_chassis":"","reg_status":"","condition_grade":"","acquired_via":"existing_stock"})"},
      {"null cells count as missing",
       {{"branch_id", std::nullopt}, {"acquired_via", std::nullopt}, {"make", std::nullopt}, {"negotiable", std::nullopt}},
       R"({"branch_id":"","vehicle_class":"","vin_chassis":"","reg_status":"","condition_grade":"","acquired_via":"existing_stock"})"},
      {"every column, keys in their order",
       {{"negotiable", QStringLiteral("YES")},
        {"acquisition_cost_paisa", QStringLiteral("150000000")},
        {"floor_price_paisa", QStringLiteral("-5")},
        {"mileage_km", QStringLiteral("42000")},
        {"year_reg", QStringLiteral("2019")},
        {"price_paisa", QStringLiteral(" 185000000 ")},
        {"year_mfg", QStringLiteral("2017")},
        {"emi_override", QStringLiteral("on")},
        {"fuel_conversion", QStringLiteral("cng")},
        {"color", QStringLiteral("   ")},
        {"engine_no", QStringLiteral("1NZ-999")},
        {"registration_no", QStringLiteral(" Dhaka Metro Ga 11-2233 ")},
        {"trim", QStringLiteral("G")},
        {"model", QStringLiteral("Axio")},
        {"make", QStringLiteral("Toyota")},
        {"product_id", QStringLiteral("prd_1")},
        {"acquired_via", QStringLiteral("trade_in")},
        {"condition_grade", QStringLiteral("good")},
        {"reg_status", QStringLiteral("registered")},
        {"vin_chassis", QStringLiteral("NZE141-1234")},
        {"vehicle_class", QStringLiteral("car")},
        {"branch_id", QStringLiteral("br_1")},
        {"unknown_column", QStringLiteral("dropped")}},
       R"({"branch_id":"br_1","vehicle_class":"car","vin_chassis":"NZE141-1234","reg_status":"registered",)"
       R"("condition_grade":"good","acquired_via":"trade_in","product_id":"prd_1","make":"Toyota","model":"Axio",)"
       R"("trim":"G","registration_no":" Dhaka Metro Ga 11-2233 ","engine_no":"1NZ-999","color":"   ",)"
       R"("fuel_conversion":"cng","emi_override":"on","year_mfg":2017,"price_paisa":185000000,"year_reg":2019,)"
       R"("mileage_km":42000,"floor_price_paisa":-5,"acquisition_cost_paisa":150000000,"negotiable":true})"},
      {"numbers that are no integers are left out",
       {{"price_paisa", QStringLiteral("1,000")}, {"mileage_km", QStringLiteral("12.5")}, {"year_mfg", QStringLiteral("  ")},
        {"negotiable", QStringLiteral(" no ")}},
       R"({"branch_id":"","vehicle_class":"","vin_chassis":"","reg_status":"","condition_grade":"","acquired_via":"existing_stock","negotiable":false})"},
      {"negotiable words",
       {{"negotiable", QStringLiteral("1")}},
       R"({"branch_id":"","vehicle_class":"","vin_chassis":"","reg_status":"","condition_grade":"","acquired_via":"existing_stock","negotiable":true})"},
      {"texts past ASCII kept, an unpaired surrogate mended; numbers trimmed of any white space, signs, overflow",
       {{"make", QStringLiteral("টয়োটা")},
        {"model", QString(QChar(0xD800)) + QStringLiteral("x")},
        {"year_mfg", QStringLiteral("\uFEFF2017\u00A0")},
        {"price_paisa", QStringLiteral("+185")},
        {"mileage_km", QStringLiteral("99999999999999999999")},
        {"floor_price_paisa", QStringLiteral("১২০")},
        {"negotiable", QStringLiteral("\u3000TRUE ")}},
       R"({"branch_id":"","vehicle_class":"","vin_chassis":"","reg_status":"","condition_grade":"","acquired_via":"existing_stock",)"
       R"("make":"টয়োটা","model":"�x","year_mfg":2017,"price_paisa":185,"negotiable":true})"},
      {"a yes in wide letters is no yes",
       {{"negotiable", QStringLiteral("ＹＥＳ")}},
       R"({"branch_id":"","vehicle_class":"","vin_chassis":"","reg_status":"","condition_grade":"","acquired_via":"existing_stock","negotiable":false})"},
      {"an empty negotiable cell is left out",
       {{"negotiable", QStringLiteral("  ")}, {"make", QString()}},
       R"({"branch_id":"","vehicle_class":"","vin_chassis":"","reg_status":"","condition_grade":"","acquired_via":"existing_stock"})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(coerceVehicleBulkImportRow(c.cells).dump(), std::string(c.row));
  }
}

// The body is written row by row: it must stay the bytes of the whole document dumped at once.
TEST(VehicleBulkImportRowTest, TheBodyIsTheRowsDocumentToTheByte) {
  // The empty sheet matters too: with no rows the body must still be an object holding an empty
  // rows array. Strings with a NUL or a cut-off sequence are built with an explicit length, as a
  // plain literal would end at the NUL: std::string("\0z", 2) keeps both bytes.
  const QList<QList<Json>> sheets = {
      {},
      {Json{{"branch_id", "br_1"}, {"price_paisa", 185000000}, {"negotiable", true}}},
      {Json{{"make", "টয়োটা \"Axio\""}}, Json::object(), Json{{"color", "Pearl\nWhite"}, {"year_mfg", 2017}}},
      // Every escape of an ASCII text, in keys as in values, and DEL, which is not escaped.
      {Json{{"trim", "a\\b/\b\f\r\t\x01\x1f\x7f"}, {"tab\there", std::string("\0z", 2)}}},
      // Other values a caller may hand over: nesting, signs, the largest whole numbers, fractions, null.
      {Json{{"nested", Json{{"list", Json::array({1, -2, Json::array(), Json::object(), nullptr, false})}}},
            {"lowest", std::numeric_limits<qint64>::min()},
            {"unsigned", std::numeric_limits<quint64>::max()},
            {"fraction", 12.5},
            {"tiny", 1e-7}},
       Json::array({"a row that is a list"}), Json(nullptr)},
      // Texts past ASCII: a key in Bengali, a broken UTF-8 sequence the dump mends, and a lone byte.
      {Json{{"রং", "সাদা"}, {"broken", std::string("ab\xe0\xa6", 4)}, {"lone", std::string("\xff")}}},
  };
  for (const QList<Json> &rows : sheets) {
    // The reference is built as one document and dumped in a single call, so a comma, escape or
    // mended byte that the row-by-row writer handles differently shows up as a mismatch.
    Json whole = Json::object();
    whole["rows"] = Json::array();
    for (const Json &row : rows) whole["rows"].push_back(row);
    EXPECT_EQ(VehicleBulkImportClient::requestBody(rows), dumpJsonBytes(whole)) << rows.size() << " rows";
  }
}

// The allowance is 30 seconds plus 200 milliseconds a row, capped at 120 seconds. Ten rows give
// 30000 + 10 * 200 = 32000, 449 give 119800, and 450 reach the cap exactly. A thousand rows would
// come to 230000 without it.
TEST(VehicleBulkImportRowTest, TimeOutsGrowWithTheRowsUpToTwoMinutes) {
  const QList<std::pair<qsizetype, milliseconds>> cases = {
      {0, milliseconds(30000)},  {10, milliseconds(32000)},   {449, milliseconds(119800)},
      {450, milliseconds(120000)}, {1000, milliseconds(120000)},
  };
  for (const auto &[rows, timeout] : cases) EXPECT_EQ(VehicleBulkImportClient::timeoutFor(rows), timeout) << rows;
}

class VehicleBulkImportClientTest : public ApiClientFixture {
 protected:
  // The base set-up runs first because makeClient belongs to the fixture it prepares. The
  // ApiClient is kept in a member of its own so that the provider test can hand the same one to
  // its container.
  void SetUp() override {
    ApiClientFixture::SetUp();
    api = makeClient();
    imports = std::make_shared<VehicleBulkImportClient>(api);
  }

  // Builds rows through the real coercion, so they carry the six standing keys as well as the VIN.
  // The VINs count from VIN-0 and differ from row to row. Equal counts give equal rows, which lets
  // a test call this again to work out the body it expects.
  static QList<Json> rowsOf(int count) {
    QList<Json> rows;
    for (int i = 0; i < count; ++i) {
      VehicleBulkImportCells cells;
      cells.insert(QStringLiteral("vin_chassis"), QStringLiteral("VIN-%1").arg(i));
      rows.append(coerceVehicleBulkImportRow(cells));
    }
    return rows;
  }

  std::shared_ptr<ApiClient> api;
  std::shared_ptr<VehicleBulkImportClient> imports;
};

// Row results are read leniently. The third entry has no index and reads as -1, and its "ok" is
// the text "true", not a boolean, so it counts as false. The bare string "junk" is no object and
// is left out, which is why four entries give three results.
TEST_F(VehicleBulkImportClientTest, ASuccessReadsTotalsAndRowResults) {
  server.enqueue("POST", kPath,
                 okData(Json{{"created", 1},
                             {"duplicates", 1},
                             {"failed", 1},
                             {"total", 3},
                             {"results", Json::array({Json{{"index", 0}, {"ok", true}, {"id", "veh_1"}},
                                                      Json{{"index", 1}, {"duplicate", true}, {"vin_chassis", "VIN-1"}},
                                                      Json{{"ok", "true"}, {"error", "bad_year"}, {"message", "Year?"}},
                                                      "junk"})}}));
  const VehicleBulkImportSuccess success = run(imports->submit(rowsOf(3))).value();
  EXPECT_EQ(QList<qint64>({success.created, success.duplicates, success.failed}), QList<qint64>({1, 1, 1}));
  EXPECT_EQ(success.results,
            (QList<VehicleBulkImportRowResult>{{0, true, QStringLiteral("veh_1"), false, std::nullopt, std::nullopt},
                                               {1, false, std::nullopt, true, std::nullopt, std::nullopt},
                                               {-1, false, std::nullopt, false, QStringLiteral("bad_year"),
                                                QStringLiteral("Year?")}}));
  const LoopbackHttpRequest &sent = server.request(0);
  EXPECT_EQ(sent.method, QStringLiteral("POST"));
  EXPECT_EQ(sent.header("Content-Type"), QByteArray("application/json"));
  // The expected body comes from a second rowsOf(3), which ties the bytes on the wire to
  // requestBody, the function checked against a full dump above.
  EXPECT_EQ(sent.body, VehicleBulkImportClient::requestBody(rowsOf(3)));
  EXPECT_EQ(sent.bodyJson()["rows"].size(), 3u);

  // An import without rows is still sent, and an empty data object reads as a success with default
  // totals and no results. Missing totals are therefore no error, unlike data that is not an
  // object.
  server.enqueue("POST", kPath, okData(Json::object()));
  EXPECT_EQ(run(imports->submit({})).value(), VehicleBulkImportSuccess{}) << "absent totals and results";
}

// Where a refusal has no message, its error text serves as both message and code: "dup" fills the
// two. An error that is an object is not looked into, so its code "x" is lost and both become
// "unknown". A 401 counts as unauthorized only when its body is JSON; with plain text it is
// transient.
TEST_F(VehicleBulkImportClientTest, RefusalsAndFailuresMapByStatusAndBody) {
  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
    VehicleBulkImportError error;
  };
  using Kind = VehicleBulkImportErrorKind;
  const QList<Case> cases = {
      {"ok missing", LoopbackHttpResponse::json(200, Json{{"data", Json::object()}}),
       {Kind::unknown, "Unexpected response from server"}},
      {"data no object", LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json::array()}}),
       {Kind::unknown, "Unexpected response from server"}},
      {"a 200 that is no JSON", LoopbackHttpResponse::text(200, "done"), {Kind::unknown, "Unexpected response from server"}},
      {"a refusal with a text error", LoopbackHttpResponse::json(422, Json{{"error", "dup"}}),
       {Kind::validation, "dup", QStringLiteral("dup")}},
      {"a refusal with a message", LoopbackHttpResponse::json(400, Json{{"error", "too_many"}, {"message", "At most 1000 rows"}}),
       {Kind::validation, "At most 1000 rows", QStringLiteral("too_many")}},
      {"an error object", LoopbackHttpResponse::json(422, Json{{"error", Json{{"code", "x"}}}}),
       {Kind::validation, "unknown", QStringLiteral("unknown")}},
      {"401 not JSON", LoopbackHttpResponse::text(401, "no"), {Kind::transient, "Server error (HTTP 401)"}},
      {"401 JSON", LoopbackHttpResponse::json(401, Json{{"error", "unauthenticated"}, {"message", "Sign in"}}),
       {Kind::unauthorized, "Sign in"}},
      {"503 JSON", LoopbackHttpResponse::json(503, Json{{"error", "busy"}, {"message", "Try later"}}),
       {Kind::transient, "Try later"}},
      {"a reset", LoopbackHttpResponse::connectionReset(), {Kind::transient, ""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("POST", kPath, c.answer);
    const Result<VehicleBulkImportSuccess, VehicleBulkImportError> result = run(imports->submit(rowsOf(1)));
    ASSERT_TRUE(result.isErr());
    // An empty expected message marks the reset, whose wording comes from the network layer. There
    // only the kind is compared, along with the fact that some message exists.
    if (c.error.message().isEmpty()) {
      EXPECT_EQ(result.error().kind(), c.error.kind());
      EXPECT_FALSE(result.error().message().isEmpty());
    } else {
      EXPECT_EQ(result.error(), c.error) << result.error().message().toStdString();
    }
  }
  // One answer was queued for each of the ten cases, so ten requests mean that neither the 503 nor
  // the reset led to a second attempt. A repeated import could create its rows twice.
  EXPECT_EQ(server.requestCount("POST", kPath), int(cases.size())) << "never repeated";
}

// Ten rows are allowed 32 seconds. The timers move to 31, where the task must still be waiting,
// and then to 33, where it must have ended.
TEST_F(VehicleBulkImportClientTest, AStallTimesOutAfterTheRowsAllowanceAndACancelEndsIt) {
  server.route("POST", kPath, LoopbackHttpResponse::stalled());
  Running<Result<VehicleBulkImportSuccess, VehicleBulkImportError>> slow = startTask(imports->submit(rowsOf(10)));
  ASSERT_TRUE(server.waitForRequests(1));
  // The clock may move only once the wait for the answer is armed. A timer started after the jump
  // would count its 32 seconds from the later moment, and the second step would no longer reach
  // it.
  ASSERT_TRUE(answerWaitArmed(std::chrono::seconds(31)));
  timers.advance(std::chrono::seconds(31));
  // This wait is expected to run out, so its result is not used. It only gives a premature
  // time-out the chance to surface before the check.
  processEventsUntil([&] { return slow.done(); }, 50);
  EXPECT_FALSE(slow.done()) << "10 rows wait 32 seconds";
  timers.advance(std::chrono::seconds(2));
  ASSERT_TRUE(processEventsUntil([&] { return slow.done(); }));
  EXPECT_EQ(slow.value().error(), VehicleBulkImportError(VehicleBulkImportErrorKind::transient, "Request timed out"));
  EXPECT_EQ(server.requestCount(), 1);

  const std::shared_ptr<HttpCancelToken> cancel = HttpCancelToken::create();
  Running<Result<VehicleBulkImportSuccess, VehicleBulkImportError>> cancelled =
      startTask(imports->submit(rowsOf(1), cancel));
  // The count includes the timed-out import, so the second request is the one to be cancelled.
  // Cancelling after it has arrived tests a request in flight, not one that was never sent. No
  // timer is moved here, so the cancel alone has to end the task.
  ASSERT_TRUE(server.waitForRequests(2));
  cancel->cancel();
  ASSERT_TRUE(processEventsUntil([&] { return cancelled.done(); }));
  EXPECT_EQ(cancelled.value().error(), VehicleBulkImportError(VehicleBulkImportErrorKind::transient, "Request cancelled"));
}

// Holds the client that the overridden apiClientProvider passes on. It starts as null, which is
// the state without a workspace, and the test changes it with container.set.
inline const StateProvider<std::shared_ptr<ApiClient>> bulkImportTestApiProvider{
    QStringLiteral("bulkImportTestApiProvider"), [](Ref &) { return std::shared_ptr<ApiClient>(); }};

TEST_F(VehicleBulkImportClientTest, TheProviderFollowsTheWorkspacesClient) {
  ProviderContainer container(std::vector<Override>{
      overrideWith(apiClientProvider, [](Ref &ref) { return ref.watch(bulkImportTestApiProvider); })});
  // Without an ApiClient there is no import client either, so callers of the provider have to
  // expect null.
  EXPECT_EQ(container.read(vehicleBulkImportClientProvider), nullptr);
  container.set(bulkImportTestApiProvider, api);
  const auto first = container.read(vehicleBulkImportClientProvider);
  ASSERT_NE(first, nullptr);
  // Replacing the ApiClient must rebuild the import client; otherwise imports would go on through
  // the previous workspace's connection. The variable first still holds the old one, so the two
  // can be compared by address.
  container.set(bulkImportTestApiProvider, makeClient(QStringLiteral("other")));
  EXPECT_NE(container.read(vehicleBulkImportClientProvider), first);
}

}  // namespace vehicle_bulk_import_client_test
}  // namespace tavro::test::api_client_support
