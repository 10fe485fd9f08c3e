// The quick keys over the site configuration: identifiers as they stand, repeats kept.
#include "tavrolinde_mobile/src/net/quick_keys_settings_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Fixed answers stand behind the site configuration path while the client fetches and saves a list
// of texts, and the parser is also called directly on a malformed document.
class QuickKeysSettingsClientTest : public ApiClientFixture {};

TEST_F(QuickKeysSettingsClientTest, TextsAreKeptAsTheyStandAndTheSavedListIsReadBack) {
  // The empty text, the 7 and the null are dropped. The single space stays because nothing is
  // trimmed, and so does the second "prd_1".
  server.route(QStringLiteral("GET"), siteConfigPath(),
               okData(Json::parse(R"({"pos_quick_keys": ["prd_1", "", 7, " ", null, "prd_1"]})")));
  server.route(QStringLiteral("POST"), siteConfigPath(), okData(Json::parse(R"({"pos_quick_keys": ["prd_2"]})")));
  QuickKeysSettingsClient client(makeClient());
  const auto read = run(client.fetch());
  ASSERT_TRUE(read.isOk());
  EXPECT_EQ(read.value(), (QStringList{"prd_1", " ", "prd_1"}));
  const auto saved = run(client.save({"prd_2", "prd_9"}));
  ASSERT_TRUE(saved.isOk());
  // Two keys were sent but one came back, so the result is the server's list.
  EXPECT_EQ(saved.value(), QStringList{"prd_2"});
  EXPECT_EQ(server.requestsTo(QStringLiteral("POST"), siteConfigPath())[0].body,
            QByteArray(R"({"pos_quick_keys":["prd_2","prd_9"]})"));
  // A bare text in place of the list reads as no keys, not as one key.
  EXPECT_TRUE(parseQuickKeysFromSiteConfig(Json::parse(R"({"pos_quick_keys": "prd_1"})")).isEmpty());
}

}  // namespace
}  // namespace tavro::test::api_client_support
