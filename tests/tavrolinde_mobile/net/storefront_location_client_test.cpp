// The storefront location over the site configuration: trimmed texts, coordinates only within range,
// and a save that always states both coordinates.
#include "tavrolinde_mobile/src/net/storefront_location_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Covers the storefront location as read from the site configuration and as saved back through its
// client. This helper feeds a whole configuration document to the reader, and the save test
// compares the exact bytes posted. Both sides trim texts, and a coordinate is optional throughout.
StorefrontLocation locationOf(const char *document) {
  return StorefrontLocation::fromSiteConfigJson(Json::parse(document));
}

// Latitude and longitude are judged separately: 91 is dropped while 90.4 beside it is kept. The
// limits themselves are valid, as -90 and 180 show, and a number given as text is not accepted.
TEST(StorefrontLocationReadTest, TextsAreTrimmedAndCoordinatesKeptOnlyInRange) {
  EXPECT_EQ(locationOf(R"({"location": {"address": "  House 12, Road 5 ", "city": "Dhaka", "lat": 91, "lng": 90.4}})"),
            (StorefrontLocation{"House 12, Road 5", "", "Dhaka", std::nullopt, 90.4}));
  EXPECT_EQ(locationOf(R"({"location": {"area": 5, "lat": -90, "lng": 180}})"),
            (StorefrontLocation{"", "", "", -90.0, 180.0}));
  EXPECT_EQ(locationOf(R"({"location": {"lat": "23.8", "lng": -180.5}})"), StorefrontLocation{});
  EXPECT_EQ(locationOf(R"({"location": "House 12, Dhaka"})"), StorefrontLocation{});
  EXPECT_EQ(locationOf(R"({})"), StorefrontLocation{});
}

class StorefrontLocationClientTest : public ApiClientFixture {};

TEST_F(StorefrontLocationClientTest, ASaveReplacesTheWholeLocationAndClearsAbsentCoordinates) {
  server.route("POST", siteConfigPath(), okData(Json::parse(R"({"location": {"address": "House 12", "lat": 23.75}})")));
  StorefrontLocationClient client(makeClient());
  const auto cleared = run(client.save(StorefrontLocation{" House 12 ", "  ", " Dhaka ", std::nullopt, std::nullopt}));
  const auto placed = run(client.save(StorefrontLocation{"", "Dhanmondi", "", 23.75, 90.5}));
  ASSERT_TRUE(cleared.isOk() && placed.isOk());
  // A blank area is left out, while the address is stated even when empty, as the second body
  // shows. Absent coordinates go out as null.
  EXPECT_EQ(server.request(0).body, QByteArray(R"({"location":{"address":"House 12","city":"Dhaka","lat":null,"lng":null}})"));
  EXPECT_EQ(server.request(1).body, QByteArray(R"({"location":{"address":"","area":"Dhanmondi","lat":23.75,"lng":90.5}})"));
  // The returned location comes from the server's answer, not from what was sent: it has a
  // latitude although null was saved.
  EXPECT_EQ(cleared.value(), (StorefrontLocation{"House 12", "", "", 23.75, std::nullopt}));

  ProviderContainer signedOut({overrideWithValue(apiClientProvider, nullptr)});
  EXPECT_EQ(signedOut.read(storefrontLocationClientProvider), nullptr);
  EXPECT_EQ(awaitTask(signedOut.future(storefrontLocationProvider)), StorefrontLocation{});
}

}  // namespace
}  // namespace tavro::test::api_client_support
