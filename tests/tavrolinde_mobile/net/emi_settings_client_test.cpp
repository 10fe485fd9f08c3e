// The instalment settings over the site configuration: only the tenures offered, a minimum never below 0,
// and a blank note left out of the save.
#include "tavrolinde_mobile/src/net/emi_settings_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

TEST(EmiSettingsReadTest, OnlyOfferedTenuresAscendingAndANonNegativeMinimum) {
  const EmiSettings read = EmiSettings::fromSiteConfigJson(Json::parse(
      R"({"emi": {"enabled": true, "months": [24, 3, 5, 6, 6, 72, 12.9], "min_minor": -1, "provider_note": " City Bank "}})"));
  EXPECT_EQ(read, (EmiSettings{true, {3, 6, 12, 24}, 0, QStringLiteral("City Bank")}));
  // An emi value that is a list instead of an object gives the default settings as a whole; the 6
  // inside it is not picked up.
  EXPECT_EQ(EmiSettings::fromSiteConfigJson(Json::parse(R"({"emi": [6]})")), EmiSettings{});
  // The switch must be a JSON boolean: the number 1 reads as off.
  EXPECT_FALSE(EmiSettings::fromSiteConfigJson(Json::parse(R"({"emi": {"enabled": 1, "months": [6]}})")).enabled);
}

class EmiSettingsClientTest : public ApiClientFixture {};

TEST_F(EmiSettingsClientTest, ASaveSendsTheWholeObjectWithoutABlankNote) {
  server.route(QStringLiteral("POST"), siteConfigPath(),
               okData(Json::parse(R"({"emi": {"enabled": true, "months": [3, 6], "min_minor": 500000}})")));
  EmiSettingsClient client(makeClient());
  const auto blank = run(client.save(EmiSettings{true, {3, 6}, 500000, QStringLiteral("   ")}));
  const auto noted = run(client.save(EmiSettings{false, {}, 0, QStringLiteral(" City Bank ")}));
  ASSERT_TRUE(blank.isOk() && noted.isOk());
  const QList<LoopbackHttpRequest> posts = server.requestsTo(QStringLiteral("POST"), siteConfigPath());
  // Comparing bytes fixes the key order and the compact form too, and shows that an empty note
  // drops its key instead of sending an empty string.
  EXPECT_EQ(posts[0].body, QByteArray(R"({"emi":{"enabled":true,"months":[3,6],"min_minor":500000}})"));
  EXPECT_EQ(posts[1].body,
            QByteArray(R"({"emi":{"enabled":false,"months":[],"min_minor":0,"provider_note":"City Bank"}})"));
  // Three spaces went in and an empty note comes back, so the returned settings can differ from
  // the ones passed to save.
  EXPECT_EQ(blank.value(), (EmiSettings{true, {3, 6}, 500000, QString()}));
}

}  // namespace
}  // namespace tavro::test::api_client_support
