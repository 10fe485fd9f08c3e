// The stand-in's intake paths through the program's own transport, as the demo showroom: catalogue hits by
// class, the phone code, a seller intake that joins the stock list (and a second one with the same VIN
// refused), and a bulk import that tells new rows from ones already in stock.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinVehicleIntakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion in SetUp keeps the test body from running, so the tests may rely on a
    // listening server and a completed login. The login itself goes out while token is still
    // empty.
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"), Json{{"email", "owner@demo-motors.test"}, {"password", "owner-pass-1"}});
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  HttpResult send(const char *method, const QString &path, const std::optional<Json> &body) {
    return awaitTask(transport.send(standinRequest(*standin, method, path, body, token)));
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(send(method, path, body));
  }
  // The status and the whole envelope.
  std::pair<int, Json> raw(const char *method, const QString &path, const Json &body) {
    const HttpResult result = send(method, path, body);
    // A transport failure yields status 0, which no HTTP answer has, so a status check fails
    // plainly. A body that is not JSON parses to a discarded value instead of throwing.
    if (result.isErr()) return {0, Json()};
    return {result.value().status, Json::parse(result.value().body.toStdString(), nullptr, false)};
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

TEST_F(ApiStandinVehicleIntakeTest, TheCatalogueAnswersHitsOfTheClassAsked) {
  const ApiResult cars = call("GET", QStringLiteral("/api/vehicles/catalog/search?q=axio&limit=20&vehicle_class=car"));
  ASSERT_TRUE(cars.isOk());
  ASSERT_GE(cars.value()["results"].size(), 2u);
  EXPECT_EQ(cars.value()["results"][0]["level"], "model");
  // The same query text for another class must succeed with an empty list, not fail, so the class
  // filter alone makes the difference.
  const ApiResult bikes = call("GET", QStringLiteral("/api/vehicles/catalog/search?q=axio&limit=20&vehicle_class=motorbike"));
  ASSERT_TRUE(bikes.isOk());
  EXPECT_TRUE(bikes.value()["results"].empty());
  EXPECT_TRUE(call("POST", QStringLiteral("/api/vehicles/catalog/candidates"), Json{{"kind", "make"}, {"make_name", "Tata"}}).isOk());
}

TEST_F(ApiStandinVehicleIntakeTest, TheDemoCodeVerifiesAndAnIntakeJoinsTheStock) {
  EXPECT_EQ(call("POST", QStringLiteral("/api/vehicles/intake/phone-otp/request"), Json{{"phone", "01712345678"}}).value()["already_verified"], false);
  EXPECT_EQ(call("POST", QStringLiteral("/api/vehicles/intake/phone-otp/request"), Json{{"phone", "01711000000"}}).value()["already_verified"], true);
  // Sent through raw because the test needs the 400 and the error code next to each other.
  const auto [wrongStatus, wrong] = raw("POST", QStringLiteral("/api/vehicles/intake/phone-otp/verify"), Json{{"phone", "01712345678"}, {"code", "000000"}});
  EXPECT_EQ(wrongStatus, 400);
  EXPECT_EQ(wrong["error"], "otp_mismatch");
  EXPECT_TRUE(call("POST", QStringLiteral("/api/vehicles/intake/phone-otp/verify"), Json{{"phone", "01712345678"}, {"code", "123456"}}).isOk());

  const Json intake{{"acquired_via", "trade_in"},
                    {"unit", {{"branch_id", ""}, {"product_id", "prd_000001"}, {"vehicle_class", "car"}, {"vin_chassis", "NEW-VIN-1"}, {"price_paisa", 1}}},
                    {"kyc", {{"seller_name", "Rahim"}, {"seller_phone", "01712345678"}}}};
  const ApiResult created = call("POST", QStringLiteral("/api/vehicles/intake"), intake);
  ASSERT_TRUE(created.isOk());
  const std::string id = created.value().value("id", "");
  ASSERT_FALSE(id.empty());
  const ApiResult page = call("GET", QStringLiteral("/api/vehicles/units"));
  ASSERT_TRUE(page.isOk());
  // The new unit is expected at index 0, ahead of the demo stock.
  EXPECT_EQ(page.value()["items"][0]["id"], id);
  EXPECT_EQ(page.value()["items"][0]["acquired_via"], "trade_in");
  // The identical body is posted again, so its VIN now matches the unit created above.
  const auto [again, refused] = raw("POST", QStringLiteral("/api/vehicles/intake"), intake);
  EXPECT_EQ(again, 409);
  EXPECT_EQ(refused["error"], "vin_duplicate");
}

TEST_F(ApiStandinVehicleIntakeTest, ABulkImportAddsNewVinsAndReportsKnownOnes) {
  // One row for each outcome: a VIN the demo stock already holds, a new VIN with year and price,
  // and a new VIN lacking both. The three counters below are each 1 and add up to the three rows;
  // results keeps the order of the rows, so index 1 is the new one and index 2 the failed one.
  const Json rows{{"rows", Json::array({{{"vin_chassis", "NZE161-3012345"}, {"year_mfg", 2018}, {"price_paisa", 1}},
                                        {{"vin_chassis", "BULK-1"}, {"year_mfg", 2020}, {"price_paisa", 1}, {"make", "Toyota"}},
                                        {{"vin_chassis", "BULK-2"}}})}};
  const ApiResult answer = call("POST", QStringLiteral("/api/vehicles/bulk-import"), rows);
  ASSERT_TRUE(answer.isOk());
  EXPECT_EQ(answer.value()["created"], 1);
  EXPECT_EQ(answer.value()["duplicates"], 1);
  EXPECT_EQ(answer.value()["failed"], 1);
  EXPECT_EQ(answer.value()["results"][1]["ok"], true);
  EXPECT_EQ(answer.value()["results"][2]["ok"], false);
}

}  // namespace
}  // namespace tavro::test
