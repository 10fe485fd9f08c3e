// The gadget shop's add-product form rendered to build/gallery: the federated search in its states, the
// picked cards, the form in variant-group mode, and the two catalogue variant sheets.
#include "tests/tavrolinde_mobile/screens/product_add_gadget_test_support.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro::product_add_test {
namespace {

// Each test hands shoot a key, a lambda that drives the screen into one state and, for some, a
// size to render at. SetUp installs standing answers for the three searches and for the details of
// one phone and one laptop; a test then lays refusals or empty lists over them where its state
// needs them. A pick goes through a real search first, because item reads the hit back from the
// screen's last outcome. The pick itself runs unawaited, so pickAndWait watches for the widget
// that proves it has landed.
class ProductAddGadgetGallery : public GadgetProductAddFixture {
 protected:
  // The base runs first: it routes empty lists to the same three search paths, and the routes
  // below take their place.
  void SetUp() override {
    GadgetProductAddFixture::SetUp();
    // Prices are in minor units, a hundred to one: 18999900 stands for 189,999.00.
    Json phone = deviceHit("m1", "Samsung Galaxy S24 Ultra 5G (12GB RAM, 512GB, Titanium Violet)", 18999900);
    phone["model_no"] = "SM-S928B";
    phone["name_bn"] = "স্যামসাং গ্যালাক্সি এস২৪ আল্ট্রা ৫জি টাইটানিয়াম ভায়োলেট";
    http().route(QStringLiteral("GET"), QString::fromLatin1(kMobileSearchPath),
                 okData(Json{{"items", Json::array({phone, deviceHit("m2", "Galaxy Buds FE", 850000, true)})}}));
    // A price of 0 is still written into the hit; only a missing argument leaves price_minor out.
    http().route(QStringLiteral("GET"), QString::fromLatin1(kGadgetSearchPath),
                 okData(Json{{"items", Json::array({deviceHit("g1", "Orbit Smart Watch 2", 0)})}}));
    http().route(QStringLiteral("GET"), QString::fromLatin1(kLaptopSearchPath),
                 okData(Json{{"items", Json::array({deviceHit("l1", "Orbit Book 14 Pro", 8500000)})}}));
    Json variants = Json::array();
    const char *colours[] = {"Titanium Black", "Titanium Gray", "Titanium Violet", "Titanium Yellow"};
    const char *swatches[] = {"#1c1c1e", "#8e8e93", "#6b5b95", "#f4d35e"};
    for (int i = 0; i < 4; ++i) {
      // The index spreads the cases: v1 256GB at 18999900, v2 512GB at 19999900, v3 256GB at
      // 20999900, v4 512GB at 0. The temporary string lives until the call returns, and by then
      // the Json holds its own copy.
      Json variant = gadgetVariant(("v" + std::to_string(i + 1)).c_str(), colours[i], i % 2 ? "512GB" : "256GB", i == 3 ? 0 : 18999900 + i * 1000000);
      variant["swatch_hex"] = swatches[i];
      if (i == 2) variant["in_stock"] = false;
      // v1 gets a regular price 2000000 above its selling price, so one row has both prices to
      // show.
      if (i == 0) variant["regular_price_minor"] = 20999900;
      variants.push_back(variant);
    }
    answerVariants("mobile", "m1", variants);
    Json configurations = Json::array({laptopConfiguration("c1", "Intel Core i5-1335U", "16GB", 8500000),
                                       laptopConfiguration("c2", "Intel Core i7-1355U", "16GB", 10500000),
                                       laptopConfiguration("c3", "Intel Core i7-1355U", "32GB")});
    // Routed and not queued, so the laptop's detail can be asked for in one render after another.
    // c3 keeps the default price of 0.
    http().route(QStringLiteral("GET"), QStringLiteral("/api/laptop-catalog/product/l1"),
                 okData(Json{{"product", {{"id", "l1"}, {"name", "Orbit Book 14 Pro"}, {"brand_name", "Orbit"}}},
                             {"variants", configurations}}));
  }
  // Adds to whatever the field already holds. The debounce has to be passed before the wait, or
  // the search would still be pending.
  void runSearch(const QString &text) {
    typeQuery(text);
    advance(ProductAddScreen::kFederatedDebounceMs);
    settleUntil([&] { return !screen->federatedLoading(); });
  }
  // Matches on id and source together, since each catalogue numbers its own items. Gives a default
  // item when the last outcome has no such hit, so a search must have finished before.
  FederatedCatalogItem item(const char *id, FederatedCatalogSource source) {
    for (const FederatedCatalogItem &found : screen->federatedOutcome().items) {
      if (found.id == QString::fromLatin1(id) && found.source == source) return found;
    }
    return {};
  }
  // The search text does not matter: the server answers by path, so "orbit" brings m1 as well as
  // l1. The last argument is the key of any widget that marks the end of the pick, a sheet or a
  // notice.
  void pickAndWait(const char *id, FederatedCatalogSource source, const char *sheet) {
    runSearch(QStringLiteral("orbit"));
    fireAndForget(screen->pickFederated(item(id, source)), QStringLiteral("gallery"));
    settleUntil([&] { return shown(QString::fromLatin1(sheet)); });
    settle(100);
  }
};

TEST_F(ProductAddGadgetGallery, FederatedSearch) {
  shoot(QStringLiteral("product-add-gadget-results"), [&] { runSearch(QStringLiteral("galaxy")); }, {960, 1100});
  // The clock is not advanced, so the render falls between the typing and the end of the debounce.
  shoot(QStringLiteral("product-add-gadget-loading"), [&] { typeQuery(QStringLiteral("gal")); }, {960, 700});
  shoot(QStringLiteral("product-add-gadget-error"), [&] {
    // All three catalogues must refuse here; one that answered would put rows on the screen.
    for (const char *path : {kGadgetSearchPath, kMobileSearchPath, kLaptopSearchPath}) refuse(path, errorCode(503, "unavailable", "Down"));
    runSearch(QStringLiteral("galaxy"));
  }, {960, 700});
  shoot(QStringLiteral("product-add-gadget-closed-banner"), [&] {
    // Only the laptop catalogue refuses. The other two still give their standing hits, so the
    // banner appears together with results.
    refuse(kLaptopSearchPath, capRefusal("laptop"));
    runSearch(QStringLiteral("galaxy"));
  }, {960, 1100});
  shoot(QStringLiteral("product-add-gadget-cap"), [&] {
    // With the other two catalogues empty, the laptop's refusal is all the search has to report.
    answer(kGadgetSearchPath, Json::array());
    answer(kMobileSearchPath, Json::array());
    refuse(kLaptopSearchPath, capRefusal("laptop"));
    runSearch(QStringLiteral("zzzz"));
  }, {960, 700});
}

TEST_F(ProductAddGadgetGallery, PickedCardsAndVariantGroupMode) {
  shoot(QStringLiteral("product-add-gadget-picked"), [&] {
    pickAndWait("m1", FederatedCatalogSource::mobile, "gadget-adopt-sheet");
    // The pick opens the sheet by itself; it is closed to bring the picked card and the form into
    // view.
    click(QStringLiteral("gadget-adopt-close"));
  });
  shoot(QStringLiteral("product-add-gadget-variant-group"), [&] {
    pickAndWait("m1", FederatedCatalogSource::mobile, "gadget-adopt-sheet");
    // v4 is the variant without a catalogue price. It gets a selling price before its tick is
    // flipped, and the submit is what moves the form into variant-group mode.
    QTest::keyClicks(findShown<QLineEdit>(QStringLiteral("gadget-adopt-selling-v4")), QStringLiteral("1"));
    click(QStringLiteral("gadget-adopt-toggle-v4"));
    click(QStringLiteral("gadget-adopt-submit"));
    settle(100);
  });
  shoot(QStringLiteral("product-add-laptop-picked"), [&] {
    pickAndWait("l1", FederatedCatalogSource::laptop, "laptop-variant-picker");
    click(QStringLiteral("laptop-variant-picker-close"));
  });
  // An accessory from the gadget catalogue: the form in its gadget mode.
  shoot(QStringLiteral("product-add-gadget-accessory-picked"), [&] {
    // With no variants there is no sheet to wait for, so this shot waits for the picked id and the
    // mode and does not use pickAndWait.
    answerVariants("gadget", "g1", Json::array());
    runSearch(QStringLiteral("orbit"));
    fireAndForget(screen->pickFederated(item("g1", FederatedCatalogSource::gadget)), QStringLiteral("gallery"));
    // A failed ASSERT returns from the lambda only; the test function goes on after shoot.
    ASSERT_TRUE(settleUntil([&] { return screen->pickedGadgetId().has_value() && screen->mode() == AddMode::gadget; }));
  });
}

// A laptop pick whose catalogue details do not come: the pick stays and the notice offers to ask again.
TEST_F(ProductAddGadgetGallery, ALaptopPickWhoseDetailFails) {
  // Replaces the detail answer of SetUp. As a standing route it fails the request of each render,
  // where a queued refusal would serve one.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/laptop-catalog/product/l1"), errorCode(503, "unavailable", "Down"));
  shoot(QStringLiteral("product-add-laptop-detail-failed"), [&] {
    // The key waited for is the failure notice, since no picker opens without the details.
    pickAndWait("l1", FederatedCatalogSource::laptop, "product-add-laptop-detail-failed");
    ASSERT_TRUE(shown(QStringLiteral("product-add-laptop-detail-failed")));
  }, {960, 1000});
}

TEST_F(ProductAddGadgetGallery, VariantSheets) {
  shoot(QStringLiteral("gadget-adopt-sheet"), [&] {
    pickAndWait("m1", FederatedCatalogSource::mobile, "gadget-adopt-sheet");
    // An MRP of 100 typed on v2, whose selling price is 199,999.00.
    QTest::keyClicks(findShown<QLineEdit>(QStringLiteral("gadget-adopt-mrp-v2")), QStringLiteral("100"));
    // Two flips take v1's tick away and back, so the sheet is rendered after a change but with the
    // tick as it was.
    click(QStringLiteral("gadget-adopt-toggle-v1"));
    click(QStringLiteral("gadget-adopt-toggle-v1"));
  }, {960, 1200});
  shoot(QStringLiteral("gadget-adopt-sheet-narrow"), [&] {
    pickAndWait("m1", FederatedCatalogSource::mobile, "gadget-adopt-sheet");
  }, {420, 900});
  shoot(QStringLiteral("laptop-variant-picker"), [&] {
    pickAndWait("l1", FederatedCatalogSource::laptop, "laptop-variant-picker");
    click(QStringLiteral("laptop-variant-show-list-price"));
  }, {960, 1200});
}

}  // namespace
}  // namespace tavro::product_add_test
