// The delivery settings over the site configuration: money read leniently, bad zones skipped, at most 40
// zones, and a blank Bengali label left out of the save.
#include "tavrolinde_mobile/src/net/delivery_settings_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Reads delivery settings from site configuration JSON, first through this shortcut to the reader
// and then through a client that saves them to the loopback server. The reader replaces or skips
// bad values instead of failing, whereas the save is checked byte for byte.
DeliverySettings deliveryOf(const Json &document) { return DeliverySettings::fromSiteConfigJson(document); }

TEST(DeliverySettingsReadTest, MoneyKeysAreWholeNonNegativePaisa) {
  struct Case {
    const char *document;
    qint64 fee;
    qint64 threshold;
  };
  // Fractions are cut, so 4999.7 is 4999, and anything below zero becomes 0. The text "50" is not
  // parsed as a number and gives 0 as well.
  const Case cases[] = {
      {R"({"delivery_fee_minor": 4999.7, "free_shipping_threshold_minor": 100000})", 4999, 100000},
      {R"({"delivery_fee_minor": -100, "free_shipping_threshold_minor": -0.5})", 0, 0},
      {R"({"delivery_fee_minor": "50", "free_shipping_threshold_minor": null})", 0, 0},
  };
  for (const Case &c : cases) {
    const DeliverySettings read = deliveryOf(Json::parse(c.document));
    EXPECT_EQ(read.deliveryFeeMinor, c.fee) << c.document;
    EXPECT_EQ(read.freeShippingThresholdMinor, c.threshold) << c.document;
  }
  EXPECT_FALSE(deliveryOf(Json::parse(R"({"same_day_delivery_enabled": "true"})")).sameDayDeliveryEnabled);
  EXPECT_EQ(deliveryOf(Json::object()), DeliverySettings{});
}

TEST(DeliverySettingsReadTest, ZonesNeedAnIdAndALabelAndStopAtForty) {
  // Two of the six entries survive: one has no id, two have a blank id or label, and one is a
  // number. A kept zone is repaired instead of dropped, so z2 has its fee of -5 raised to 0 and
  // its numeric label_bn emptied, while the spaces in its label stay.
  const DeliverySettings read = deliveryOf(Json::parse(R"({"delivery_zones": [
    {"label": "Dhanmondi", "fee_minor": 6000}, {"id": "z1", "label": ""}, {"id": "", "label": "Gulshan"}, 7,
    {"id": "z2", "label": " Mirpur ", "fee_minor": -5, "label_bn": 12},
    {"id": "z3", "label": "Uttara", "label_bn": "উত্তরা", "fee_minor": 8000.9}]})"));
  EXPECT_EQ(read.zones, (QList<DeliveryZone>{{"z2", " Mirpur ", "", 0}, {"z3", "Uttara", "উত্তরা", 8000}}));

  Json many = Json::array();
  // The ids run from z0 to z44, so a last id of z39 shows that the first forty are kept in order
  // and the tail is cut.
  for (int i = 0; i < 45; ++i) many.push_back(Json{{"id", "z" + std::to_string(i)}, {"label", "Zone"}, {"fee_minor", i}});
  const DeliverySettings capped = deliveryOf(Json{{"delivery_zones", many}});
  ASSERT_EQ(capped.zones.size(), 40);
  EXPECT_EQ(capped.zones.last().id, QStringLiteral("z39"));
}

class DeliverySettingsClientTest : public ApiClientFixture {};

TEST_F(DeliverySettingsClientTest, ASaveSendsTheWholeZoneListWithoutBlankBengaliLabels) {
  server.route("POST", siteConfigPath(), okData(Json::parse(R"({"delivery_fee_minor": 6000, "same_day_delivery_enabled": true})")));
  DeliverySettingsClient client(makeClient());
  // Both sides of the label rule: the two spaces of z1 count as blank and its label_bn key is left
  // out, while the label of z2 is trimmed before it is sent.
  const DeliverySettings settings{6000, 150000, true,
                                  {{"z1", "Dhanmondi", "  ", 6000}, {"z2", "Mirpur", " মিরপুর ", 8000}}};
  const auto saved = run(client.save(settings));
  ASSERT_TRUE(saved.isOk());
  EXPECT_EQ(server.request(0).body,
            QByteArray(R"({"delivery_fee_minor":6000,"free_shipping_threshold_minor":150000,"same_day_delivery_enabled":true,)"
                       R"("delivery_zones":[{"id":"z1","label":"Dhanmondi","fee_minor":6000},)"
                       R"({"id":"z2","label":"Mirpur","label_bn":"মিরপুর","fee_minor":8000}]})"));
  // A threshold of 150000 and two zones were sent, but the reply names neither, so the result has
  // 0 and no zones. Nothing of the sent settings is merged in.
  EXPECT_EQ(saved.value(), (DeliverySettings{6000, 0, true, {}})) << "the reply is what the result shows";
}

}  // namespace
}  // namespace tavro::test::api_client_support
