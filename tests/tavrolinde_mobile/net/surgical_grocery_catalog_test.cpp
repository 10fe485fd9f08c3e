// The surgical search of the catalog client and the grocery catalogue client, on a loopback API origin.
#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tavrolinde_mobile/src/net/grocery_catalog_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro {
namespace surgical_grocery_catalog_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

// Tests the surgical search of the catalog client and the grocery client, both of which send
// through one signed-in API client to the loopback server. Each test sets a route, runs a call and
// checks the parsed items and the query that arrived. The surgical search reports failures as a
// CatalogError, while the grocery calls turn them into an empty list or no product. Calls that
// must not reach the network are proved by an unchanged request count.
class SurgicalGroceryCatalogTest : public ApiClientFixture {
 protected:
  // The base set-up runs first because the server, timers and clock used here belong to it, and
  // the tokens are stored before the API client is made. The catalog origin ends in .invalid, a
  // name reserved to not resolve, so a surgical search that reached for it instead of `api` would
  // fail.
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("bearer-1"), std::nullopt);
    api = makeClient();
    catalog = std::make_shared<CatalogClient>(QStringLiteral("https://catalog.invalid"), api, timers, clock);
    // The trailing slash is deliberate input: the picture URL expected below has a single slash
    // after the host.
    catalog->setSurgicalImageOrigin(QStringLiteral("https://surgical.invalid/"));
    grocery = std::make_shared<GroceryCatalogClient>(api);
  }
  std::shared_ptr<ApiClient> api;
  std::shared_ptr<CatalogClient> catalog;
  std::shared_ptr<GroceryCatalogClient> grocery;
};

TEST_F(SurgicalGroceryCatalogTest, SurgicalHitsComeUnderResultsWithTheirTypeAndPicture) {
  // Four entries go in and three come out, since the one without an id is dropped and the others
  // stay. An unknown or missing product type becomes "consumable".
  server.route("GET", "/api/surgical-catalog/search",
               okData(Json{{"results",
                            {{{"id", "s1"}, {"product_type", "ppe"}, {"name", "N95 mask"}, {"image_r2_key", "s/1.webp"},
                              {"mrp_minor", 4500.5}},
                             {{"id", "s2"}, {"product_type", "robot"}},
                             {{"id", "s3"}, {"image_r2_key", ""}},
                             {{"name", "no id"}}}}}));
  const QList<SurgicalCatalogSearchItem> hits = run(catalog->searchSurgicalCatalog(QStringLiteral(" mask "))).value();
  ASSERT_EQ(hits.size(), 3);
  EXPECT_EQ(hits[0].productType, QStringLiteral("ppe"));
  // The fraction is cut off: 4500.5 gives 4500.
  EXPECT_EQ(hits[0].mrpMinor, 4500);
  EXPECT_EQ(hits[0].imageUrl, QStringLiteral("https://surgical.invalid/api/catalog/image/s/1.webp"));
  EXPECT_EQ(hits[1].productType, QStringLiteral("consumable")) << "an unknown type";
  EXPECT_EQ(hits[1].name, QString());
  EXPECT_EQ(hits[2].productType, QStringLiteral("consumable"));
  // An empty picture key counts as no picture, so no URL is built that ends after the image path.
  EXPECT_EQ(hits[2].imageUrl, std::nullopt);
  const auto &sent = server.requests().last();
  // The spaces of " mask " are gone from the query, and the limit of 12 is sent although the
  // caller gave none.
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("q")), QStringLiteral("mask"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("12"));

  // The answer is a success by its status, but the list is under the wrong key. That is reported
  // as a server error with code 500, not as an empty result.
  server.route("GET", "/api/surgical-catalog/search", okData(Json{{"items", Json::array()}}));
  EXPECT_EQ(run(catalog->searchSurgicalCatalog(QStringLiteral("mask"))).error(),
            CatalogError::server(QStringLiteral("surgical search results not a list"), 500));
  // Neither of the next two calls may send anything. " m " is one character once trimmed and gives
  // an empty success, while a client without an API client makes its 401 error itself.
  const int before = server.requestCount();
  EXPECT_TRUE(run(catalog->searchSurgicalCatalog(QStringLiteral(" m "))).value().isEmpty());
  CatalogClient signedOut(QStringLiteral("https://catalog.invalid"), nullptr, timers, clock);
  EXPECT_EQ(run(signedOut.searchSurgicalCatalog(QStringLiteral("mask"))).error(),
            CatalogError::server(QStringLiteral("surgical catalog search requires a signed-in workspace"), 401));
  EXPECT_EQ(server.requestCount(), before);
}

// Integers are read leniently, but id and name are strict: a product lacking either is no product
// at all.
TEST_F(SurgicalGroceryCatalogTest, GroceryProductsAreReadWithLenientIntegers) {
  struct Case {
    const char *name;
    Json item;
    std::optional<qint64> packQty;
    qint64 mrp;
    const char *soldBy;
  };
  const Json base = {{"id", "g1"}, {"name", "Pran Mango Juice 250ml"}};
  // Works on a copy of `base`, so rows do not affect each other. Keys in `extra` replace those of
  // the base, which is how the id and name are spoiled further down.
  const auto with = [&base](Json extra) {
    Json item = base;
    for (auto it = extra.begin(); it != extra.end(); ++it) item[it.key()] = it.value();
    return item;
  };
  // Numbers are cut to whole ones, 6.9 to 6 and 120.9 to 120, and digit texts are accepted.
  // "25.00" is not an integer text and gives 0, not 25 or 2500. A missing or unreadable pack
  // quantity stays absent, whereas the MRP falls back to 0, so 0 can also mean that no price was
  // given.
  const QList<Case> cases = {
      {"MRP as integer text", with({{"mrp_minor", "2500"}, {"pack_qty", 6.9}}), 6, 2500, "each"},
      {"MRP with a decimal point", with({{"mrp_minor", "25.00"}, {"pack_qty", "six"}}), std::nullopt, 0, "each"},
      {"nothing given", base, std::nullopt, 0, "each"},
      {"empty sold_by", with({{"sold_by", ""}, {"pack_qty", "12"}}), 12, 0, "each"},
      {"sold by weight", with({{"sold_by", "weight"}, {"mrp_minor", 120.9}}), std::nullopt, 120, "weight"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<GroceryCatalogProduct> product = GroceryCatalogProduct::fromJson(c.item);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->packQty, c.packQty);
    EXPECT_EQ(product->mrpMinor, c.mrp);
    EXPECT_EQ(product->soldBy, QString::fromLatin1(c.soldBy));
  }
  EXPECT_FALSE(GroceryCatalogProduct::fromJson(with({{"id", ""}})));
  EXPECT_FALSE(GroceryCatalogProduct::fromJson(Json{{"id", "g1"}}));
  EXPECT_FALSE(GroceryCatalogProduct::fromJson(with({{"name", 7}})));

  // A Bangla name of spaces only counts as missing for display, so the plain name is shown
  // instead.
  GroceryCatalogProduct named = *GroceryCatalogProduct::fromJson(with({{"name_bn", "   "}, {"brand_name", 3}}));
  EXPECT_EQ(named.displayName(QStringLiteral("bn")), QStringLiteral("Pran Mango Juice 250ml"));
  EXPECT_EQ(named.brandName, std::nullopt) << "another JSON type counts as absent";
  named.nameBn = QStringLiteral(" প্রাণ ম্যাঙ্গো জুস ");
  EXPECT_EQ(named.displayName(QStringLiteral("bn")), QStringLiteral(" প্রাণ ম্যাঙ্গো জুস ")) << "returned untrimmed";
  EXPECT_EQ(named.displayName(QStringLiteral("en")), QStringLiteral("Pran Mango Juice 250ml"));
}

// Both grocery calls give the caller no reason for a failure: not found, server error and
// malformed data look alike.
TEST_F(SurgicalGroceryCatalogTest, GrocerySearchAndLookupTurnEveryFailureIntoNothing) {
  // Bad entries are skipped one at a time: the empty id and the bare text go, and the good product
  // stays.
  server.route("GET", "/api/grocery-catalog/search",
               okData(Json{{"items", {{{"id", "g1"}, {"name", "Juice"}}, {{"id", ""}, {"name", "x"}}, "junk"}}}));
  const QList<GroceryCatalogProduct> found = run(grocery->search(QStringLiteral(" juice ")));
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("juice"));
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("12"));

  server.route("GET", "/api/grocery-catalog/lookup",
               okData(Json{{"id", "g9"}, {"name", "Cocola noodles"}, {"barcode", "8941000012346"}}));
  const std::optional<GroceryCatalogProduct> hit = run(grocery->lookup(QStringLiteral(" 8941000012346 ")));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, QStringLiteral("g9"));
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("barcode")), QStringLiteral("8941000012346"));

  // Setting the same path again replaces its earlier answer, so the order of routes and calls
  // matters from here on.
  server.route("GET", "/api/grocery-catalog/lookup", okData(Json{{"name", "no id"}}));
  EXPECT_EQ(run(grocery->lookup(QStringLiteral("1"))), std::nullopt);
  server.route("GET", "/api/grocery-catalog/lookup", errorCode(404, "not_found"));
  EXPECT_EQ(run(grocery->lookup(QStringLiteral("1"))), std::nullopt);
  server.route("GET", "/api/grocery-catalog/search", LoopbackHttpResponse::text(500, "<html>boom</html>"));
  EXPECT_TRUE(run(grocery->search(QStringLiteral("juice"))).isEmpty());
  // The envelope is fine but `items` is a text, which gives an empty list as the 500 does.
  server.route("GET", "/api/grocery-catalog/search", okData(Json{{"items", "none"}}));
  EXPECT_TRUE(run(grocery->search(QStringLiteral("juice"))).isEmpty());

  // Blank input ends before the network, so no request with an empty query or barcode is sent.
  const int before = server.requestCount();
  EXPECT_EQ(run(grocery->lookup(QStringLiteral("   "))), std::nullopt);
  EXPECT_TRUE(run(grocery->search(QStringLiteral("  "))).isEmpty());
  EXPECT_EQ(server.requestCount(), before);
}

}  // namespace surgical_grocery_catalog_test
}  // namespace tavro
