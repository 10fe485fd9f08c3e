// The catalogue colourway prefill: the pure distillation as tables, the product read on a loopback origin.
#include "tavrolinde_mobile/src/net/gadget_colourway_prefill.h"

#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro {
namespace gadget_colourway_prefill_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

// Pads the image key with spaces on purpose, so a test that expects img/v1 also proves the
// trimming. Without a sort order the variant counts as unsorted.
GadgetCatalogVariant colourVariant(const char *id, const char *colour, std::optional<qint64> sortOrder = std::nullopt,
                                   const char *label = "Colour") {
  GadgetCatalogVariant variant;
  variant.id = QString::fromLatin1(id);
  variant.option1Label = QString::fromLatin1(label);
  variant.option1Value = QString::fromLatin1(colour);
  variant.sortOrder = sortOrder;
  variant.imageR2Key = QStringLiteral(" img/") + variant.id + QStringLiteral(" ");
  return variant;
}

TEST(CatalogColourwayPrefillTest, SortsStablyAndKeepsTheFirstSpellingOfAColour) {
  // Ordered by number this gives Black (1), Blue (2), BLACK (3), then Green and Red, which have no
  // number and stay in input order at the end. BLACK then falls away, because it differs from
  // Black by case alone.
  const std::optional<CatalogColourwayPrefill> prefill = buildCatalogColourwayPrefill(
      {colourVariant("v2", " Blue ", 2), colourVariant("vx", "Green"), colourVariant("v1", "Black", 1),
       colourVariant("vy", "Red"), colourVariant("v3", "BLACK", 3)});
  ASSERT_TRUE(prefill);
  EXPECT_EQ(prefill->axisLabel, QStringLiteral("Colour"));
  EXPECT_EQ(prefill->values(), (QStringList{"Black", "Blue", "Green", "Red"}));
  // The kept colour brings the id and image of its own variant, v1, not those of the dropped v3.
  EXPECT_EQ(prefill->colourways[0], (CatalogColourway{"Black", "v1", QStringLiteral("img/v1")}));
  // The value looked up is trimmed but, unlike the merging of duplicates, not folded to one case.
  EXPECT_EQ(prefill->forValue(QStringLiteral(" Black ")), prefill->colourways[0]);
  EXPECT_EQ(prefill->forValue(QStringLiteral("black")), std::nullopt) << "the lookup is case-sensitive";
  // The Size pair is passed over although its value is a known colour: the key decides. Colour
  // then comes before color, so Blue gives v2 and Red is not looked at.
  EXPECT_EQ(prefill->forPairs({{"Size", "Blue"}, {"Colour", "Blue"}, {"color", "Red"}})->catalogVariantId,
            QStringLiteral("v2"));
  // Purple is unknown, and the search ends there instead of trying the later Blue.
  EXPECT_EQ(prefill->forPairs({{"color", "Purple"}, {"Colour", "Blue"}}), std::nullopt) << "only the first colour pair";
  EXPECT_EQ(prefill->forPairs({{"Size", "M"}}), std::nullopt);
}

TEST(CatalogColourwayPrefillTest, OnlyProductsThatVaryByColourAloneGiveAPrefill) {
  // One variant with a value on a second axis is enough to refuse the whole product, since a
  // colour alone would no longer name a single variant.
  GadgetCatalogVariant withStorage = colourVariant("v2", "Blue");
  withStorage.option2Label = QStringLiteral("Storage");
  withStorage.option2Value = QStringLiteral("128GB");
  GadgetCatalogVariant blankStorage = colourVariant("v2", "Blue");
  // A second axis counts by its trimmed value, so two spaces leave the product varying by colour
  // alone.
  blankStorage.option2Value = QStringLiteral("  ");
  struct Case {
    const char *name;
    QList<GadgetCatalogVariant> variants;
    bool prefill;
  };
  // A prefill needs at least two different colours after cleaning. Black and BLACK merge into one,
  // and in the "one usable" row a blank id and a blank value each remove their variant. The labels
  // need not be equal, as Colour beside Frame colour shows, but each must name a colour.
  const QList<Case> cases = {
      {"two colours", {colourVariant("v1", "Black"), colourVariant("v2", "Blue", std::nullopt, "Frame colour")}, true},
      {"a blank second axis", {colourVariant("v1", "Black"), blankStorage}, true},
      {"Black and BLACK", {colourVariant("v1", "Black"), colourVariant("v2", "BLACK")}, false},
      {"Finish", {colourVariant("v1", "Black", 1, "Finish"), colourVariant("v2", "Blue", 2, "Finish")}, false},
      {"colour with storage", {colourVariant("v1", "Black"), withStorage}, false},
      {"one usable", {colourVariant("v1", "Black"), colourVariant(" ", "Blue"), colourVariant("v3", " ")}, false},
      {"none", {}, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(buildCatalogColourwayPrefill(c.variants).has_value(), c.prefill) << c.name;
  }
}

class ColourwayPrefillClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("bearer-1"), std::nullopt);
    const std::shared_ptr<ApiClient> api = makeClient();
    // The .invalid domain is reserved and never resolves, so the catalogue reads below succeed
    // only because they go through the API client to the loopback server.
    client = std::make_shared<GadgetColourwayPrefillClient>(
        api, std::make_shared<CatalogClient>(QStringLiteral("https://catalog.invalid"), api, timers, clock));
  }
  std::shared_ptr<GadgetColourwayPrefillClient> client;
};

TEST_F(ColourwayPrefillClientTest, ReadsTheCatalogueLinkThenTheVariantsOfItsSource) {
  // The sort orders run against the list order, so Blue before Black in the result proves that
  // fetched variants are sorted too.
  const Json variants = {{{"id", "v1"}, {"option1_label", "Colour"}, {"option1_value", "Black"}, {"sort_order", 2}},
                         {{"id", "v2"}, {"option1_label", "Colour"}, {"option1_value", "Blue"}, {"sort_order", 1}}};
  // The spaces around cat9 must be gone before the id goes into the path, or the catalogue route
  // below would not match.
  server.route("GET", "/api/products/p1/detail",
               okData(Json{{"catalog_product_id", " cat9 "}, {"catalog_source", "mobile"}}));
  server.route("GET", "/api/mobile-catalog/product/cat9", okData(Json{{"variants", variants}}));
  const std::optional<CatalogColourwayPrefill> prefill = run(client->fetchForProduct(QStringLiteral("p1")));
  ASSERT_TRUE(prefill);
  EXPECT_EQ(prefill->values(), (QStringList{"Blue", "Black"}));

  server.route("GET", "/api/products/p2/detail", okData(Json{{"catalog_product_id", "cat9"}, {"catalog_source", " "}}));
  // A product found without variants gives no prefill, the same result as a product without a
  // link.
  server.route("GET", "/api/gadget-catalog/product/cat9", okData(Json{{"variants", Json::array()}}));
  EXPECT_EQ(run(client->fetchForProduct(QStringLiteral("p2"))), std::nullopt);
  EXPECT_EQ(server.requests().last().path, QStringLiteral("/api/gadget-catalog/product/cat9"))
      << "no source reads the gadget catalogue";

  server.route("GET", "/api/products/p3/detail", okData(Json{{"catalog_product_id", "  "}}));
  server.route("GET", "/api/products/p4/detail", okData(Json{{"name", "Local tee"}}));
  // A failed product read also ends as an empty result: the caller gets no error to handle, just a
  // form without a prefill.
  server.route("GET", "/api/products/p5/detail", LoopbackHttpResponse::text(503, "down"));
  const int before = server.requestCount();
  for (const char *id : {"p3", "p4", "p5"}) EXPECT_EQ(run(client->fetchForProduct(QString::fromLatin1(id))), std::nullopt);
  EXPECT_EQ(server.requestCount(), before + 3) << "no catalogue request without a link, one attempt each";

  // Without its two clients the object must answer before it uses either pointer, and the
  // unchanged request count confirms that nothing was sent.
  GadgetColourwayPrefillClient signedOut(nullptr, nullptr);
  EXPECT_EQ(run(signedOut.fetchForProduct(QStringLiteral("p1"))), std::nullopt);
  EXPECT_EQ(server.requestCount(), before + 3);
}

}  // namespace gadget_colourway_prefill_test
}  // namespace tavro
