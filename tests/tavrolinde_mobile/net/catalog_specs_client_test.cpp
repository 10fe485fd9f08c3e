// The specifications client on a loopback API origin, and its provider family in a container whose active
// workspace talks to that origin.
#include "tavrolinde_mobile/src/net/catalog_specs_client.h"
#include "tavrolinde_mobile/src/state/catalog_specs.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/branches_test_support.h"

namespace tavro {
namespace catalog_specs_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

TEST(CatalogSpecsPathTest, TheSourceChoosesFirstThenTheVertical) {
  // One id with a slash is used for all cases, so each path also shows that the id is encoded into
  // a single segment.
  struct Case {
    std::optional<QString> source;
    BusinessVertical vertical;
    const char *path;
  };
  // A source with a catalogue of its own decides alone: "gadget" wins even in the virarozi
  // vertical, and "supershop" leads to the grocery catalogue in both verticals tried. Without a
  // source the vertical decides. "drug" has no path of its own here, so it falls through to the
  // vertical, and supermarket gives grocery.
  const QList<Case> cases = {
      {QStringLiteral("gadget"), BusinessVertical::virarozi, "/api/gadget-catalog/product/c%2F1"},
      {QStringLiteral("mobile"), BusinessVertical::supermarket, "/api/mobile-catalog/product/c%2F1"},
      {QStringLiteral("laptop"), BusinessVertical::gadget, "/api/laptop-catalog/product/c%2F1"},
      {QStringLiteral("supershop"), BusinessVertical::virarozi, "/api/grocery-catalog/product/c%2F1"},
      {QStringLiteral("supershop"), BusinessVertical::gadget, "/api/grocery-catalog/product/c%2F1"},
      {QStringLiteral("surgical"), BusinessVertical::gadget, "/api/surgical-catalog/product/c%2F1"},
      {std::nullopt, BusinessVertical::virarozi, "/api/catalog/specs/c%2F1"},
      {std::nullopt, BusinessVertical::motors, "/api/catalog/specs/c%2F1"},
      {std::nullopt, BusinessVertical::gadget, "/api/gadget-catalog/product/c%2F1"},
      {QStringLiteral("drug"), BusinessVertical::supermarket, "/api/grocery-catalog/product/c%2F1"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(specsPathFor(c.source, QStringLiteral("c/1"), c.vertical).value(), QString::fromLatin1(c.path))
        << c.source.value_or(QStringLiteral("none")).toStdString() << " " << int(c.vertical);
  }
}

TEST(CatalogSpecsReadTest, ACatalogueProductIsReadIntoOneModel) {
  // Mixes good entries with blanks, wrong types and empty groups, so that every list in the model
  // has something to drop.
  const Json product = {
      {"key_features", {"  5000 mAh battery", "   ", 7, "AMOLED"}},
      {"specifications",
       {{{"section", "Display"}, {"rows", {{{"label", "Size"}, {"value", "6.5\""}}, Json::object(), "junk"}}},
        {{"section", "Empty"}, {"rows", Json::array()}},
        {{"rows", {{{"label", " "}, {"value", "A long paragraph."}}}}},
        "junk"}},
      {"faq", {{{"q", " Waterproof? "}, {"a", " No. "}}, {{"q", "Charger?"}, {"a", "  "}}}},
      {"description", "   "},
      {"warranty", " 1 year "}};
  const CatalogSpecs specs = CatalogSpecs::fromProductJson(product);
  // Blank and non-text features are dropped, but the ones kept are not trimmed, unlike the FAQ and
  // warranty texts further down.
  EXPECT_EQ(specs.keyFeatures, (QStringList{"  5000 mAh battery", "AMOLED"}));
  // Of four sections two remain: the one with an empty row list and the plain text are dropped,
  // while the one without a title stays.
  ASSERT_EQ(specs.sections.size(), 2);
  // An empty object still makes a row, with both texts empty, whereas an entry that is no object
  // is dropped.
  EXPECT_EQ(specs.sections[0].rows, (QList<CatalogSpecRow>{{"Size", "6.5\""}, {"", ""}}));
  EXPECT_FALSE(specs.sections[0].isProse());
  EXPECT_EQ(specs.sections[1].title, QString());
  // This section's single row has a blank label, which makes it prose. The unlabelled row under
  // Display does not have that effect, because it sits beside a labelled one.
  EXPECT_TRUE(specs.sections[1].isProse());
  // A question whose answer is blank after trimming is left out.
  EXPECT_EQ(specs.faq, (QList<CatalogFaqEntry>{{"Waterproof?", "No."}}));
  EXPECT_EQ(specs.description, std::nullopt);
  EXPECT_EQ(specs.warranty, QStringLiteral("1 year"));
  EXPECT_TRUE(specs.fromCatalog);
  EXPECT_FALSE(specs.isEmpty());
  // Specifications holding nothing but a FAQ count as empty, so a caller that checks isEmpty()
  // will pass over them.
  EXPECT_TRUE(CatalogSpecs::fromProductJson(Json{{"faq", {{{"q", "Q"}, {"a", "A"}}}}}).isEmpty()) << "FAQ alone";

  struct Case {
    const char *name;
    Json detail;
    bool some;
  };
  // specs_json is a text that holds JSON, so it is parsed a second time. It gives a value when it
  // is a list with at least one section that has rows. Every other shape here, broken JSON
  // included, gives nothing and raises no error.
  const QList<Case> cases = {
      {"a list of sections", Json{{"specs_json", R"([{"section":"Size","rows":[{"label":"Chest","value":"40"}]}])"}}, true},
      {"an empty list", Json{{"specs_json", "[]"}}, false},
      {"an object", Json{{"specs_json", R"({"section":"Size"})"}}, false},
      {"not JSON", Json{{"specs_json", "[{"}}, false},
      {"blank", Json{{"specs_json", "  "}}, false},
      {"sections without rows", Json{{"specs_json", R"([{"section":"Size","rows":[]}])"}}, false},
      {"absent", Json::object(), false},
  };
  for (const Case &c : cases) {
    const std::optional<CatalogSpecs> own = tenantSpecsFromDetailJson(c.detail);
    EXPECT_EQ(own.has_value(), c.some) << c.name;
    // The product's own rows must not be marked as coming from the catalogue.
    if (own) { EXPECT_FALSE(own->fromCatalog); }
  }
}

class CatalogSpecsClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<CatalogSpecsClient>(makeClient());
  }
  std::shared_ptr<CatalogSpecsClient> client;
};

TEST_F(CatalogSpecsClientTest, AProductReadsItsCatalogueEntryOrItsOwnRows) {
  // Takes two requests: the detail gives the catalogue id and source, and these choose the second
  // path. The source "gadget" beats the virarozi vertical passed in.
  server.route("GET", "/api/products/p1/detail", okData(Json{{"catalog_product_id", "g7"}, {"catalog_source", "gadget"}}));
  server.route("GET", "/api/gadget-catalog/product/g7",
               okData(Json{{"product", {{"key_features", {"Fast charging"}}}}}));
  const std::optional<CatalogSpecs> adopted = run(client->fetchForProduct(QStringLiteral("p1"), BusinessVertical::virarozi));
  ASSERT_TRUE(adopted);
  EXPECT_EQ(adopted->keyFeatures, QStringList{"Fast charging"});
  EXPECT_TRUE(adopted->fromCatalog);

  // An empty catalogue id counts as no pointer, so the product's own rows are read in place of a
  // catalogue entry.
  server.route("GET", "/api/products/p2/detail",
               okData(Json{{"catalog_product_id", ""},
                           {"specs_json", R"([{"section":"Fabric","rows":[{"label":"Cotton","value":"100%"}]}])"}}));
  const std::optional<CatalogSpecs> own = run(client->fetchForProduct(QStringLiteral("p2"), BusinessVertical::gadget));
  ASSERT_TRUE(own);
  EXPECT_FALSE(own->fromCatalog);
  EXPECT_EQ(own->sections[0].title, QStringLiteral("Fabric"));

  // An answer without a "product" object gives no value at all, not an empty set of
  // specifications.
  server.route("GET", "/api/catalog/specs/m1", okData(Json{{"name", "no product object"}}));
  EXPECT_EQ(run(client->fetchForCatalogPointer(QStringLiteral("m1"), std::nullopt, BusinessVertical::virarozi)),
            std::nullopt);
  // A failed request also ends as no value, so the caller cannot tell an outage from a product
  // without specifications.
  server.route("GET", "/api/products/p3/detail", LoopbackHttpResponse::text(503, "down"));
  EXPECT_EQ(run(client->fetchForProduct(QStringLiteral("p3"), BusinessVertical::virarozi)), std::nullopt);
  EXPECT_EQ(server.requestCount("GET", "/api/products/p3/detail"), 1) << "a single attempt";

  const int before = server.requestCount();
  // Without an API client the lookup gives no value and sends nothing, as the unchanged count
  // shows.
  CatalogSpecsClient signedOut(nullptr);
  EXPECT_EQ(run(signedOut.fetchForProduct(QStringLiteral("p1"), BusinessVertical::gadget)), std::nullopt);
  EXPECT_EQ(server.requestCount(), before);
}

TEST(CatalogSpecsProviderTest, ThePointerFamilyReadsTheActiveVerticalsCatalogue) {
  branches_test::BranchesServer f;
  Workspace gadgetShop{QStringLiteral("shop"), f.server.origin()};
  // The pointer below has no source, so the catalogue has to come from this business type. That is
  // what sends the request to the gadget path.
  gadgetShop.businessType = QStringLiteral("gadget");
  test::activateWorkspace(f.container, gadgetShop);
  // The route must stand before the provider is read, because reading its future is what starts
  // the request.
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget-catalog/product/g7"),
                 okData(Json{{"product", {{"warranty", "2 years"}}}}));
  const std::optional<CatalogSpecs> specs =
      test::awaitTask(f.container.future(catalogSpecsForPointerProvider(CatalogPointer{QStringLiteral("g7"), std::nullopt})));
  ASSERT_TRUE(specs);
  EXPECT_EQ(specs->warranty, QStringLiteral("2 years"));
}

}  // namespace catalog_specs_client_test
}  // namespace tavro
