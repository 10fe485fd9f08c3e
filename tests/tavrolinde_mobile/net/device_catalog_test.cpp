// The device catalogue searches, variants and laptop detail of the catalog client, on a loopback API origin.
#include "tavrolinde_mobile/src/net/catalog_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro {

namespace device_catalog_test {

using namespace test::api_client_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

class DeviceCatalogTest : public ApiClientFixture {
 protected:
  // The base set-up runs first because the tokens, timers and clock used here belong to the
  // fixture. The stored bearer is the one that the search test later expects in the Authorization
  // header.
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("bearer-1"), std::nullopt);
    client = std::make_shared<CatalogClient>(QStringLiteral("https://catalog.invalid"), makeClient(), timers, clock);
    signedOut = std::make_shared<CatalogClient>(QStringLiteral("https://catalog.invalid"), nullptr, timers, clock);
  }

  // Keeps the keys in the order sent, so one comparison checks their order and also that no other
  // key is present.
  static QStringList queryKeys(const LoopbackHttpRequest &request) {
    QStringList keys;
    for (const auto &item : request.query.queryItems()) keys.append(item.first);
    return keys;
  }

  std::shared_ptr<CatalogClient> client;
  // Its API client is null, which is how the catalog client learns that nobody is signed in.
  std::shared_ptr<CatalogClient> signedOut;
};

TEST_F(DeviceCatalogTest, SearchesSendQueryKindAndLimitInOrderAndNeedTwoLetters) {
  // Two of the four hits are usable: the one without an id and the bare text are skipped without
  // failing the search.
  const Json hits = Json{{"items",
                          {{{"id", "g1"}, {"name", "Galaxy A15"}, {"brand_name", "Samsung"}, {"price_minor", 2199900.6}},
                           {{"id", "g2"}, {"name", "Buds"}, {"is_accessory", true}},
                           {{"name", "no id"}},
                           "junk"}}};
  server.route("GET", "/api/mobile-catalog/search", okData(hits));
  server.route("GET", "/api/gadget-catalog/search", okData(hits));
  server.route("GET", "/api/laptop-catalog/search", okData(hits));

  // Length is judged after trimming, so "  b  " counts as one letter. The signed-out client also
  // gives an empty success here, not its sign-in error, which means that the length check comes
  // first.
  for (const char *shortQuery : {"a", "  b  ", ""}) {
    EXPECT_TRUE(run(client->searchMobileCatalog(QString::fromLatin1(shortQuery))).value().isEmpty());
    EXPECT_TRUE(run(signedOut->searchLaptopCatalog(QString::fromLatin1(shortQuery))).value().isEmpty());
  }
  EXPECT_EQ(server.requestCount(), 0);

  enum class Catalogue { mobile, gadget, laptop };
  // The number of hits of one search of " ga ".
  const auto hitCount = [this](Catalogue catalogue, std::optional<QString> kind) -> int {
    // The spaces around the query are there to be trimmed: the server must see "ga".
    const QString query = QStringLiteral(" ga ");
    switch (catalogue) {
      case Catalogue::mobile: return int(run(client->searchMobileCatalog(query, kind)).value().size());
      case Catalogue::gadget: return int(run(client->searchGadgetCatalog(query, kind)).value().size());
      case Catalogue::laptop: return int(run(client->searchLaptopCatalog(query, kind)).value().size());
    }
    // No search can return this count, so a catalogue missing from the switch fails the
    // comparison.
    return -1;
  };
  struct Case {
    const char *name;
    Catalogue catalogue;
    const char *path;
    const char *limit;
  };
  // The laptop search has a larger default limit than the other two, 24 against 12.
  const QList<Case> cases = {
      {"mobile", Catalogue::mobile, "/api/mobile-catalog/search", "12"},
      {"gadget", Catalogue::gadget, "/api/gadget-catalog/search", "12"},
      {"laptop, default limit", Catalogue::laptop, "/api/laptop-catalog/search", "24"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hitCount(c.catalogue, QStringLiteral("devices")), 2);
    const LoopbackHttpRequest &withKind = server.requests().last();
    EXPECT_EQ(withKind.path, QString::fromLatin1(c.path));
    EXPECT_EQ(queryKeys(withKind), (QStringList{"q", "limit", "kind"}));
    EXPECT_EQ(withKind.query.queryItemValue(QStringLiteral("q")), QStringLiteral("ga"));
    EXPECT_EQ(withKind.query.queryItemValue(QStringLiteral("limit")), QString::fromLatin1(c.limit));
    EXPECT_EQ(withKind.query.queryItemValue(QStringLiteral("kind")), QStringLiteral("devices"));
    EXPECT_EQ(withKind.header("Authorization"), QByteArray("Bearer bearer-1"));
    // An optional that holds an empty string is not the same as no optional, yet both must leave
    // the kind key out of the query.
    EXPECT_EQ(hitCount(c.catalogue, QString()), 2);
    EXPECT_EQ(queryKeys(server.requests().last()), (QStringList{"q", "limit"})) << "an empty kind is not sent";
  }
  (void)run(client->searchLaptopCatalog(QStringLiteral("thinkpad"), std::nullopt, 12));
  // An explicit limit replaces the laptop default of 24.
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("12"));

  const QList<GadgetCatalogSearchItem> gadgets = run(client->searchGadgetCatalog(QStringLiteral("ga"))).value();
  ASSERT_EQ(gadgets.size(), 2);
  // The price is cut to whole minor units, 2199900.6 to 2199900.
  EXPECT_EQ(gadgets[0].priceMinor, 2199900);
  EXPECT_EQ(gadgets[0].brandName, QStringLiteral("Samsung"));
  // Gadgets and laptops differ when the price is missing: a gadget hit has an empty optional, a
  // laptop hit has 0. Callers cannot treat the two alike.
  EXPECT_FALSE(gadgets[1].priceMinor) << "a gadget hit without a price has none";
  EXPECT_TRUE(gadgets[1].isAccessory);
  const QList<LaptopCatalogSearchItem> laptops = run(client->searchLaptopCatalog(QStringLiteral("ga"))).value();
  ASSERT_EQ(laptops.size(), 2);
  EXPECT_EQ(laptops[1].priceMinor, 0) << "a laptop hit without a price costs 0";
}

TEST_F(DeviceCatalogTest, SearchFailuresCarryTheCatalogueOwnMessages) {
  // Taken first so that the later check proves the signed-out calls never reached the server. The
  // 401 in their errors is therefore set by the client itself.
  const int before = server.requestCount();
  EXPECT_EQ(run(signedOut->searchMobileCatalog(QStringLiteral("ga"))).error(),
            CatalogError::server(QStringLiteral("mobile catalog search requires a signed-in workspace"), 401));
  EXPECT_EQ(run(signedOut->searchGadgetCatalog(QStringLiteral("ga"))).error(),
            CatalogError::server(QStringLiteral("gadget catalog search requires a signed-in workspace"), 401));
  EXPECT_EQ(run(signedOut->searchLaptopCatalog(QStringLiteral("ga"))).error(),
            CatalogError::server(QStringLiteral("laptop catalog search requires a signed-in workspace"), 401));
  EXPECT_EQ(run(signedOut->fetchLaptopProduct(QStringLiteral("lp1"))).error(),
            CatalogError::server(QStringLiteral("laptop catalog detail requires a signed-in workspace"), 401));
  EXPECT_EQ(server.requestCount(), before);

  // The server answers with success here, and the 500 in the error is the client's own mark for a
  // list of the wrong shape.
  server.route("GET", "/api/gadget-catalog/search", okData(Json{{"items", Json::object()}}));
  EXPECT_EQ(run(client->searchGadgetCatalog(QStringLiteral("ga"))).error(),
            CatalogError::server(QStringLiteral("gadget search items not a list"), 500));
  server.route("GET", "/api/laptop-catalog/search", LoopbackHttpResponse::text(503, "down"));
  const CatalogResult<QList<LaptopCatalogSearchItem>> down = run(client->searchLaptopCatalog(QStringLiteral("ga")));
  ASSERT_TRUE(down.isErr());
  // For a real failure the server's status is kept, so 503 arrives as 503.
  EXPECT_EQ(down.error().status(), 503);
  EXPECT_EQ(server.requestCount("GET", "/api/laptop-catalog/search"), 1) << "typing-time reads are not retried";
}

TEST_F(DeviceCatalogTest, VariantsKeepOnlyThoseWithAnAxisAndReadTheKindsPath) {
  // A variant needs an id and at least one option value that is not blank. v2 has labels but just
  // spaces for a value, so it goes; v3 has a value in its third option and no label, and it stays.
  const Json variants = {
      {{"id", "v1"}, {"option1_label", "Colour"}, {"option1_value", "Black"}, {"price_minor", 1500.9},
       {"sort_order", 2}, {"in_stock", true}},
      {{"id", "v2"}, {"option1_label", "Colour"}, {"option1_value", "  "}, {"option2_label", "Storage"}},
      {{"option1_value", "no id"}},
      {{"id", "v3"}, {"option3_value", "8GB"}}};
  // The id m/1 must arrive as the single segment m%2F1.
  server.route("GET", "/api/mobile-catalog/product/m%2F1", okData(Json{{"variants", variants}}));
  server.route("GET", "/api/gadget-catalog/product/g1", okData(Json{{"variants", variants}}));

  // The call gives a plain list instead of a result, so a failure can show itself only as an empty
  // list.
  const QList<GadgetCatalogVariant> mobile = run(client->fetchGadgetVariants(QStringLiteral("m/1"), QStringLiteral("mobile")));
  ASSERT_EQ(mobile.size(), 2);
  EXPECT_EQ(mobile[0].id, QStringLiteral("v1"));
  // The price is cut from 1500.9 to 1500, and v3 below, which has no price, gets 0.
  EXPECT_EQ(mobile[0].priceMinor, 1500);
  EXPECT_EQ(mobile[0].sortOrder, 2);
  EXPECT_EQ(mobile[1].id, QStringLiteral("v3"));
  EXPECT_EQ(mobile[1].priceMinor, 0);

  // Just "mobile" has its own path in this call. Any of these other kinds, "laptop" and the empty
  // text included, reads the gadget catalogue.
  for (const char *kind : {"laptop", "gadget", ""}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(run(client->fetchGadgetVariants(QStringLiteral("g1"), QString::fromLatin1(kind))).size(), 2);
    EXPECT_EQ(server.requests().last().path, QStringLiteral("/api/gadget-catalog/product/g1"));
  }

  // A variants value that is not a list and a 404 both end as an empty list, so a caller cannot
  // tell them from a product without variants.
  server.route("GET", "/api/gadget-catalog/product/bad", okData(Json{{"variants", "none"}}));
  EXPECT_TRUE(run(client->fetchGadgetVariants(QStringLiteral("bad"), QStringLiteral("gadget"))).isEmpty());
  server.route("GET", "/api/gadget-catalog/product/gone", errorCode(404, "not_found"));
  EXPECT_TRUE(run(client->fetchGadgetVariants(QStringLiteral("gone"), QStringLiteral("gadget"))).isEmpty());
  const int before = server.requestCount();
  EXPECT_TRUE(run(signedOut->fetchGadgetVariants(QStringLiteral("g1"), QStringLiteral("gadget"))).isEmpty());
  // Signed out, the axis options are empty too, and no request is made for either call.
  EXPECT_EQ(run(signedOut->fetchDeviceAxisOptions(QStringLiteral("g1"), QStringLiteral("gadget"))), DeviceAxisOptions{});
  EXPECT_EQ(server.requestCount(), before);
}

TEST_F(DeviceCatalogTest, AxisOptionsPickTheCatalogueBySource) {
  // The labels decide where a value goes: Colour fills colors and Storage fills storages.
  const Json variants = {{{"id", "v1"}, {"option1_label", "Colour"}, {"option1_value", "Silver"},
                          {"option2_label", "Storage"}, {"option2_value", "512GB"}}};
  // The three paths give the same answer, so the options cannot reveal a wrong choice of
  // catalogue; the check on the last request's path does that.
  for (const char *path : {"/api/laptop-catalog/product/p1", "/api/mobile-catalog/product/p1",
                           "/api/gadget-catalog/product/p1"}) {
    server.route("GET", QString::fromLatin1(path), okData(Json{{"variants", variants}}));
  }
  struct Case {
    const char *source;
    const char *path;
  };
  // Here "laptop" has its own catalogue, unlike in fetchGadgetVariants. An unlisted source such as
  // "supershop" falls back to gadgets.
  for (const Case &c : {Case{"laptop", "/api/laptop-catalog/product/p1"}, Case{"mobile", "/api/mobile-catalog/product/p1"},
                        Case{"supershop", "/api/gadget-catalog/product/p1"}}) {
    SCOPED_TRACE(c.source);
    const DeviceAxisOptions options = run(client->fetchDeviceAxisOptions(QStringLiteral("p1"), QString::fromLatin1(c.source)));
    EXPECT_EQ(server.requests().last().path, QString::fromLatin1(c.path));
    EXPECT_EQ(options.colors, QStringList{QStringLiteral("Silver")});
    EXPECT_EQ(options.storages, QStringList{QStringLiteral("512GB")});
  }
  // A server failure leaves the options empty and gives the caller no error.
  server.route("GET", "/api/gadget-catalog/product/p2", LoopbackHttpResponse::text(500, "boom"));
  EXPECT_EQ(run(client->fetchDeviceAxisOptions(QStringLiteral("p2"), QStringLiteral("gadget"))), DeviceAxisOptions{});
}

TEST_F(DeviceCatalogTest, LaptopDetailReadsVariantsBesideTheProduct) {
  // The variants sit next to the product object, not inside it. Of the three entries, the one
  // without an id and the bare 7 are skipped.
  server.route("GET", "/api/laptop-catalog/product/lp1",
               okData(Json{{"product", {{"id", "lp1"}, {"name", "ThinkPad E14"}, {"brand_name", "Lenovo"}}},
                           {"variants",
                            {{{"id", "lv1"}, {"option1_label", "Processor"}, {"option1_value", "i5-1235U"},
                              {"option5_label", "Colour"}, {"option5_value", "Silver"}, {"price_minor", 8500000}},
                             {{"option1_value", "no id"}},
                             7}}}));
  const LaptopCatalogProductDetail detail = run(client->fetchLaptopProduct(QStringLiteral("lp1"))).value();
  EXPECT_EQ(detail.name, QStringLiteral("ThinkPad E14"));
  EXPECT_EQ(detail.brandName, QStringLiteral("Lenovo"));
  ASSERT_EQ(detail.variants.size(), 1);
  // Options are numbered from 1 on the wire and from 0 in the lists, so option1_value is at index
  // 0 and option5_label at index 4.
  EXPECT_EQ(detail.variants[0].optionValues[0], QStringLiteral("i5-1235U"));
  EXPECT_EQ(detail.variants[0].optionLabels[4], QStringLiteral("Colour"));
  EXPECT_EQ(detail.variants[0].priceMinor, 8500000);

  // A product without a variants key is still a valid product with an empty list, in contrast to
  // the malformed ones below.
  server.route("GET", "/api/laptop-catalog/product/lp2", okData(Json{{"product", {{"id", "lp2"}, {"name", "X1"}}}}));
  EXPECT_TRUE(run(client->fetchLaptopProduct(QStringLiteral("lp2"))).value().variants.isEmpty());
  // These lack the product, lack its name, or have text in its place. A product needs both id and
  // name, and each fault gives the same error with the client's own 500.
  const Json malformed[] = {Json{{"variants", Json::array()}}, Json{{"product", {{"id", "lp3"}}}},
                            Json{{"product", "lp3"}}};
  for (const Json &data : malformed) {
    server.route("GET", "/api/laptop-catalog/product/lp3", okData(data));
    EXPECT_EQ(run(client->fetchLaptopProduct(QStringLiteral("lp3"))).error(),
              CatalogError::server(QStringLiteral("laptop product detail malformed"), 500));
  }
}

}  // namespace device_catalog_test

}  // namespace tavro
