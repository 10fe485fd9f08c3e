// The settings pages' parts of the site configuration as the state saves them against a loopback server:
// nothing is sent signed out, the server's stored answer comes back, and only a stored location makes the
// page's location load again.
#include "tavrolinde_mobile/src/state/site_config_saves.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// Reads and saves of the site configuration share one path and differ only in the method. The
// fixture therefore counts the GETs alone, which lets a test tell a page loading again from a save
// being posted.
class SiteConfigSavesTest : public AuthFlowTest {
 protected:
  int siteConfigReads() const { return int(requestsTo("GET", "/api/site-config").size()); }
  // This waits for the provider's current load. While the provider is kept alive and not
  // invalidated, it gives the value already held and sends no further GET.
  StorefrontLocation loadedLocation() { return run(container->future(storefrontLocationProvider)); }
};

// No workspace is activated, so every save and the reset must end in an unauthorized error by
// themselves. The count of zero at the end shows that the error was not a server's answer.
TEST_F(SiteConfigSavesTest, SignedOutNothingIsSent) {
  // The lambda is generic because the saves return different result types. It checks isErr first,
  // so error() is only asked of a result that holds one.
  const auto refused = [](const auto &result) { return result.isErr() && result.error().isUnauthorized(); };
  EXPECT_TRUE(refused(run(saveStorefrontLocation(*container, StorefrontLocation{"House 12", "", "", std::nullopt, std::nullopt}))));
  EXPECT_TRUE(refused(run(saveDeliverySettings(*container, DeliverySettings{}))));
  EXPECT_TRUE(refused(run(saveEmiSettings(*container, EmiSettings{}))));
  EXPECT_TRUE(refused(run(saveCounterOptions(*container, CounterOptions{}))));
  EXPECT_TRUE(refused(run(saveSalesDefaults(*container, SalesDefaults{}, false))));
  EXPECT_TRUE(refused(run(saveQuickDiscounts(*container, {}))));
  EXPECT_TRUE(refused(run(resetQuickDiscounts(*container))));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(SiteConfigSavesTest, AStoredLocationIsLoadedAgainAndARefusedOneIsNot) {
  activate("shop");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"),
               okData(parsed(R"({"location": {"address": "Old Road", "lat": 23.7, "lng": 90.4}})")));
  // Keep the page's location alive, as the page watching it does.
  const auto keep = container->listen(storefrontLocationProvider, [](const auto &, const auto &) {});
  EXPECT_EQ(loadedLocation().address, QStringLiteral("Old Road"));
  // One read is the baseline for the counts that follow.
  ASSERT_EQ(siteConfigReads(), 1);

  server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), errorCode(422, "invalid_location", "No"));
  const SiteConfigResult<StorefrontLocation> refused =
      run(saveStorefrontLocation(*container, StorefrontLocation{"House 12", "", "Dhaka", 23.75, 90.5}));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), std::optional<QString>(QStringLiteral("invalid_location")));
  // The wait is expected to run out. A wrongly triggered reload would only reach the server
  // through the event loop, so checking the count straight after the save could pass too early.
  EXPECT_FALSE(test::processEventsUntil([&] { return siteConfigReads() > 1; }, 20)) << "nothing was stored";
  EXPECT_EQ(siteConfigReads(), 1) << "nothing was stored";

  // Both routes change together: the POST answer becomes the save's result, while the reload it
  // causes asks the GET route, which would otherwise still serve Old Road.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"),
               okData(parsed(R"({"location": {"address": "House 12", "city": "Dhaka", "lat": 23.75, "lng": 90.5}})")));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"),
               okData(parsed(R"({"location": {"address": "House 12", "city": "Dhaka", "lat": 23.75, "lng": 90.5}})")));
  // The address is sent with outer spaces and the answer has none, so the equality below holds for
  // the stored form and not for the typed one.
  const SiteConfigResult<StorefrontLocation> stored =
      run(saveStorefrontLocation(*container, StorefrontLocation{" House 12 ", "", "Dhaka", 23.75, 90.5}));
  ASSERT_TRUE(stored.isOk());
  EXPECT_EQ(stored.value(), (StorefrontLocation{"House 12", "", "Dhaka", 23.75, 90.5}));
  // Had the save not made the provider load again, this would still be Old Road. The count of 2 is
  // the first load plus exactly one more.
  EXPECT_EQ(loadedLocation(), stored.value());
  EXPECT_EQ(siteConfigReads(), 2);
}

// Because the route echoes the body, each value makes a round trip: written by toSaveJson, read
// back from the answer and compared with what was passed in. A field that is written under one key
// and read under another would show up here.
TEST_F(SiteConfigSavesTest, EachPartIsPostedAndComesBackAsStored) {
  activate("shop");
  // The server stores what it is sent and answers with it.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), [](const test::LoopbackHttpRequest &request) {
    return okData(request.bodyJson());
  });
  DeliverySettings delivery;
  delivery.deliveryFeeMinor = 6000;
  delivery.freeShippingThresholdMinor = 150000;
  delivery.sameDayDeliveryEnabled = true;
  delivery.zones = {DeliveryZone{QStringLiteral("zone_1"), QStringLiteral("Dhanmondi"), QStringLiteral("ধানমন্ডি"), 8000}};
  EXPECT_EQ(run(saveDeliverySettings(*container, delivery)).value(), delivery);
  const EmiSettings emi{true, {3, 6, 12}, 500000, QStringLiteral("City Bank")};
  EXPECT_EQ(run(saveEmiSettings(*container, emi)).value(), emi);
  CounterOptions options;
  options.bkash = true;
  options.onAccount = false;
  options.requireShift = true;
  EXPECT_EQ(run(saveCounterOptions(*container, options)).value(), options);
  const SalesDefaults defaults(7.5, 5, 20, QStringLiteral("09:00"), QStringLiteral("21:30"));
  EXPECT_EQ(run(saveSalesDefaults(*container, defaults, true)).value(), defaults);

  // The posts are recorded in the order of the saves above, and the size is asserted first because
  // each is then picked by index.
  const QList<test::LoopbackHttpRequest> posts = requestsTo("POST", "/api/site-config");
  ASSERT_EQ(posts.size(), 4);
  EXPECT_EQ(posts[0].bodyJson(), delivery.toSaveJson());
  EXPECT_EQ(posts[1].bodyJson(), emi.toSaveJson());
  EXPECT_EQ(posts[2].bodyJson(), options.toSaveJson());
  // The true given to saveSalesDefaults has to reach the body, so the expected JSON is built with
  // the same argument.
  EXPECT_EQ(posts[3].bodyJson(), defaults.toSaveJson(true)) << "the VAT change goes acknowledged";
}

TEST_F(SiteConfigSavesTest, AQuickDiscountsResetDropsTheShopsOwnAndReadsWhatIsServedNow) {
  activate("shop");
  // The POST answer carries no discounts at all; the list and its custom flag are served by the
  // GET route.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), okData(Json::object()));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"),
               okData(parsed(R"({"pos_quick_discounts": [], "pos_quick_discounts_is_custom": false})")));
  const SiteConfigResult<QuickDiscountsSettings> reset = run(resetQuickDiscounts(*container));
  ASSERT_TRUE(reset.isOk()) << reset.error().message().toStdString();
  EXPECT_FALSE(reset.value().isCustom);
  // The key must go out as an explicit null, which is neither an empty list nor a missing key.
  EXPECT_EQ(requestsTo("POST", "/api/site-config").last().bodyJson(), parsed(R"({"pos_quick_discounts": null})"));
}

}  // namespace
}  // namespace tavro::auth_flow_test
