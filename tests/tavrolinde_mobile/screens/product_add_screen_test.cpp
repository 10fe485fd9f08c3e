// The add-product screen through its real widgets: the modes of each vertical, the form's first failing
// rule and the save button, and the bodies a save sends for each kind of product.
#include "tests/tavrolinde_mobile/screens/product_add_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_mode_p.h"

namespace tavro::product_add_test {
namespace {

// Adds nothing to the shared fixture; it gives the tests of the form's own behaviour a suite name.
// More of them follow after the save tests.
class ProductAddScreenTest : public ProductAddFixture {};

TEST_F(ProductAddScreenTest, EachVerticalOpensInItsModeWithItsPills) {
  struct Case {
    BusinessVertical vertical;
    AddMode mode;
    QStringList pills;  // empty: no selector
  };
  const QList<Case> cases = {
      {BusinessVertical::virarozi, AddMode::dgda, {"DGDA", "Surgical", "Grocery", "Custom"}},
      {BusinessVertical::gadget, AddMode::catalog, {"From catalog", "Custom"}},
      {BusinessVertical::supermarket, AddMode::grocery, {"Grocery", "Custom"}},
      {BusinessVertical::motors, AddMode::custom, {}},
  };
  for (const Case &c : cases) {
    // Names the business type in every failure of this pass, since all passes share the same
    // lines.
    SCOPED_TRACE(int(c.vertical));
    setVertical(c.vertical);
    // Opened anew on each pass, after the type is set, because the mode is chosen only at opening.
    open();
    EXPECT_EQ(screen->mode(), c.mode);
    EXPECT_EQ(shown(QStringLiteral("product-add-mode")), !c.pills.isEmpty());
    QStringList labels;
    // The labels come from the function that builds the pills, called with the screen's mode and
    // business type. The widgets themselves are asked only whether the selector is shown.
    for (const AddModePill &pill : addModePills(screen->mode(), c.vertical == BusinessVertical::gadget,
                                                c.vertical == BusinessVertical::supermarket, false)) {
      labels.append(pill.label);
      if (pill.selected) { EXPECT_TRUE(pill.mode == c.mode || pill.mode == AddMode::catalog); }
    }
    if (!c.pills.isEmpty()) { EXPECT_EQ(labels, c.pills); }
  }
}

TEST_F(ProductAddScreenTest, AnOpenFormFollowsAChangeOfTheShopsBusinessType) {
  // Finds a field's caption by going up to its parent widget and taking a label inside it. A
  // missing field gives an empty string, so the comparison fails instead of the test crashing.
  const auto label = [&](const char *key) {
    auto *edit = field(QString::fromLatin1(key));
    auto *holder = edit ? qobject_cast<QWidget *>(edit->parent()) : nullptr;
    auto *text = holder ? holder->findChild<QLabel *>() : nullptr;
    return text ? text->text() : QString();
  };
  open();
  // Typed before either change of business, so that the last check can show that the text outlived
  // both rebuilds.
  type(QStringLiteral("product-add-name"), QStringLiteral("Napa"));
  EXPECT_EQ(label("product-add-name"), QStringLiteral("Brand name"));
  EXPECT_TRUE(shown(QStringLiteral("product-add-generic")));
  EXPECT_TRUE(shown(QStringLiteral("product-add-ncd-a")));

  // Nothing is typed after the change: only the change itself can bring the form in line.
  setVertical(BusinessVertical::gadget);
  // The pills of the new business show on the next turn, as every widget added to a shown page does.
  ASSERT_TRUE(settleUntil([&] { return shown(QStringLiteral("product-add-mode-catalog")); }));
  // The form is now in a mode that has no pill in a gadget shop. Switching it automatically would
  // change the form under a user who is in the middle of filling it.
  EXPECT_EQ(screen->mode(), AddMode::dgda) << "the mode is chosen once, at opening";
  EXPECT_EQ(label("product-add-name"), QStringLiteral("Product name"));
  EXPECT_FALSE(shown(QStringLiteral("product-add-generic")));
  EXPECT_FALSE(shown(QStringLiteral("product-add-ncd-a"))) << "the compliance section of a pharmacy";
  EXPECT_FALSE(shown(QStringLiteral("product-add-manufacturer"))) << "a gadget shop is asked no manufacturer";
  EXPECT_TRUE(shown(QStringLiteral("product-add-brand")));
  EXPECT_TRUE(shown(QStringLiteral("product-add-mode-custom")));
  EXPECT_FALSE(shown(QStringLiteral("product-add-mode-dgda")));

  // A second change in the same open form: manufacturer, hidden for gadgets, has to come back, and
  // the sale-by-weight choice appears.
  setVertical(BusinessVertical::supermarket);
  ASSERT_TRUE(settleUntil([&] { return shown(QStringLiteral("product-add-mode-grocery")); }));
  EXPECT_TRUE(shown(QStringLiteral("product-add-manufacturer")));
  EXPECT_TRUE(shown(QStringLiteral("product-add-sold-by-weight"))) << "a supermarket always sells by weight too";
  EXPECT_TRUE(shown(QStringLiteral("product-add-mode-grocery")));
  EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Napa")) << "what was typed stays";
}

TEST_F(ProductAddScreenTest, SwitchingModesClearsThePickButKeepsWhatWasTyped) {
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"), okData(Json{{"items", Json::array({drugHit("cat_1", "Napa")})}}));
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"),
               okData(drugHit("cat_1", "Napa")));
  open();
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Nap"));
  // The search is sent only after typing has paused for this long. Moving the clock forward
  // triggers it without a real wait.
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-result-cat_1")); }));

  // The current mode's pill does nothing: the search text stays.
  click(QStringLiteral("product-add-mode-dgda"));
  EXPECT_EQ(screen->searchField()->text(), QStringLiteral("Nap"));

  click(QStringLiteral("product-add-result-cat_1"));
  ASSERT_TRUE(settleUntil([&] { return screen->pickedCatalogId().has_value() && !screen->isSearching(); }));
  EXPECT_TRUE(screen->isLocked());
  EXPECT_TRUE(screen->priceSeed().reference.has_value());
  // Typed after the pick, so it is the user's own price and must outlast the mode switch, unlike
  // the reference price that the pick brought.
  type(QStringLiteral("product-add-price"), QStringLiteral("3"));

  // Leaving the catalog mode drops all that ties the form to the picked product: its id, the lock
  // on the fields, the reference price and the search text. A link left behind would send a custom
  // product as a catalog one.
  click(QStringLiteral("product-add-mode-custom"));
  EXPECT_EQ(screen->mode(), AddMode::custom);
  EXPECT_FALSE(screen->pickedCatalogId());
  EXPECT_FALSE(screen->isLocked());
  EXPECT_FALSE(screen->priceSeed().reference);
  EXPECT_TRUE(screen->searchField()->text().isEmpty());
  // This name came from the pick, not from the keyboard, yet it stays too and becomes editable, so
  // the user can go on from it.
  EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Napa"));
  EXPECT_EQ(field(QStringLiteral("product-add-price"))->text(), QStringLiteral("3"));
  EXPECT_TRUE(field(QStringLiteral("product-add-name"))->isEnabled());
}

// A unit is replaced only when it does not fit the new kind of sale. The unit runs L, kg, L, stays
// L under "each", then kg, g by hand, and L again.
TEST_F(ProductAddScreenTest, SellingLooseResetsAUnitOfTheOtherKind) {
  setVertical(BusinessVertical::supermarket);
  open();
  screen->setSoldBy(QStringLiteral("volume"));
  EXPECT_EQ(screen->saleUnit(), QStringLiteral("L"));
  screen->setSoldBy(QStringLiteral("weight"));
  EXPECT_EQ(screen->saleUnit(), QStringLiteral("kg")) << "L is not a weight";
  // The same change made through the button, to show that it follows the same rule as the setter.
  click(QStringLiteral("product-add-sold-by-volume"));
  EXPECT_EQ(screen->saleUnit(), QStringLiteral("L"));
  screen->setSoldBy(QStringLiteral("each"));
  EXPECT_EQ(screen->saleUnit(), QStringLiteral("L")) << "each keeps the unit";
  auto *uom = find<QComboBox>(QStringLiteral("product-add-sold-by-uom"));
  screen->setSoldBy(QStringLiteral("weight"));
  uom->setCurrentText(QStringLiteral("g"));
  EXPECT_EQ(screen->saleUnit(), QStringLiteral("g"));
  screen->setSoldBy(QStringLiteral("volume"));
  EXPECT_EQ(screen->saleUnit(), QStringLiteral("L")) << "g is not a volume";
}

TEST_F(ProductAddScreenTest, TheFormShowsItsFirstFailingRuleAndLosesNothingTyped) {
  setVertical(BusinessVertical::motors);
  open();
  // The rules are checked from the moment the form opens, and only the first failure is shown: the
  // missing name hides the missing price.
  EXPECT_EQ(errorText(), QStringLiteral("Name is required."));
  ASSERT_TRUE(saveButton());
  EXPECT_FALSE(saveButton()->isEnabled());
  EXPECT_EQ(saveButton()->text(), QStringLiteral("Create product"));

  type(QStringLiteral("product-add-name"), QStringLiteral("Helmet"));
  EXPECT_EQ(errorText(), QStringLiteral("Price is required."));
  // The field accepts the second decimal point while typing; the rule rejects the text as a whole
  // and leaves it in place for correction.
  type(QStringLiteral("product-add-price"), QStringLiteral("12.5.0"));
  EXPECT_EQ(errorText(), QStringLiteral("Price must be a non-negative number."));
  EXPECT_FALSE(saveButton()->isEnabled());
  EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Helmet"));
  EXPECT_EQ(field(QStringLiteral("product-add-price"))->text(), QStringLiteral("12.5.0"));

  QLineEdit *price = field(QStringLiteral("product-add-price"));
  price->setFocus();
  // Two backspaces take off "0" and then ".", turning "12.5.0" into "12.5", which passes. Each key
  // changes the error state, so the same field must survive with its focus for the second one to
  // land.
  QTest::keyClick(price, Qt::Key_Backspace);
  QTest::keyClick(price, Qt::Key_Backspace);
  EXPECT_EQ(errorText(), QString());
  EXPECT_TRUE(saveButton()->isEnabled());
  EXPECT_TRUE(price->hasFocus()) << "the field kept its focus through the rebuilds";
}

}  // namespace
}  // namespace tavro::product_add_test

namespace tavro::product_add_test {
namespace {

// Compares whole request bodies byte by byte, so key order and the absence of unset keys count as
// much as the values. The forms open in adopt mode, where the page closes on the answer itself
// with no created sheet in between.
class ProductAddSaveTest : public ProductAddFixture {
 protected:
  void answerCreate(const char *id, const char *name, const char *inventoryMode = "pooled") {
    http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"),
                   okData(Json{{"id", id}, {"name", name}, {"inventory_mode", inventoryMode}}));
  }
  // Presses "Create product" and waits for the create request to be answered and the page to close.
  QByteArray saveAndTakeBody() {
    // Counted before the click so that only the new request is taken. Should the save send none,
    // or more than one, the empty result fails the caller's comparison.
    const int before = posts().size();
    EXPECT_TRUE(saveButton()->isEnabled()) << errorText().toStdString();
    click(QStringLiteral("product-add-save"));
    EXPECT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
    const QList<test::LoopbackHttpRequest> sent = posts();
    if (sent.size() != before + 1) return {};
    return sent.last().body;
  }
  // Follows a user's path to a pick: type, let the search delay pass, wait for the row, click it.
  // It returns right after the click, so a caller that needs details loaded later has to wait for
  // them itself.
  void searchAndPick(const QString &searchKey, const QString &text, const QString &rowKey) {
    type(searchKey, text);
    advance(ProductAddScreen::kSearchDebounceMs);
    ASSERT_TRUE(settleUntil([&] { return find(rowKey) != nullptr; })) << rowKey.toStdString();
    click(rowKey);
  }
};

// "3x10" means 3 strips of 10, so 30 pieces. The price is typed per piece: 2.50 is 250 minor
// units, and 250 x 30 = 7500 for the pack. The hierarchy's product_id is empty because the product
// has no id yet.
TEST_F(ProductAddSaveTest, ACustomPharmacyPackIsSentAsItsHierarchyPricedPerPack) {
  open({.adopt = true});
  click(QStringLiteral("product-add-mode-custom"));
  type(QStringLiteral("product-add-name"), QStringLiteral("Ace Plus"));
  type(QStringLiteral("product-add-pack"), QStringLiteral("3x10"));
  type(QStringLiteral("product-add-price"), QStringLiteral("2.50"));
  answerCreate("prd_1", "Ace Plus");
  EXPECT_EQ(saveAndTakeBody(),
            QByteArray(R"({"name":"Ace Plus","mrp_minor":7500,"selling_price_minor":7500,"pack_size":30,"reorder_level":10,)"
                       R"("uom_hierarchy_json":"{\"product_id\":\"\",\"base_uom\":\"piece\",\"levels\":[{\"name\":\"box\",)"
                       R"(\"contains_uom\":\"strip\",\"conversion_factor\":3},{\"name\":\"strip\",\"contains_uom\":\"piece\",)"
                       R"(\"conversion_factor\":10},{\"name\":\"piece\"}]}","is_local":true})"));
  EXPECT_EQ(closedWith, QStringList{QStringLiteral("prd_1")});
}

TEST_F(ProductAddSaveTest, ADrugPickSendsTheCatalogLinkAndTheFlagsOfItsDetail) {
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
               okData(Json{{"items", Json::array({drugHit("cat_napa", "Napa", 250)})}}));
  // The detail differs from the search hit and carries the flags. Neither 250 nor 300 reaches the
  // body: mrp_minor is sent as 0, and the selling price is the typed one, 3 x 100 x 30 = 9000.
  Json detail = drugHit("cat_napa", "Napa", 300);
  detail["pack_size"] = 30;
  detail["base_uom"] = "tablet";
  detail["ncd_class"] = "B";
  detail["is_antibiotic"] = true;
  detail["rx_required"] = true;
  detail["min_license_grade"] = "A";
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_napa"), okData(detail));
  open({.adopt = true});
  searchAndPick(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"), QStringLiteral("product-add-result-cat_napa"));
  // The pack size of 30 is set on the detail, so its appearance in the field shows that the detail
  // has been applied. Saving before that could send the product without its flags.
  ASSERT_TRUE(settleUntil([&] { return field(QStringLiteral("product-add-pack"))->text() == QLatin1String("30"); }));
  EXPECT_FALSE(field(QStringLiteral("product-add-name"))->isEnabled());
  EXPECT_TRUE(shown(QStringLiteral("product-add-unpriced-hint"))) << "a drug pick never writes the price";
  type(QStringLiteral("product-add-price"), QStringLiteral("3"));
  EXPECT_FALSE(shown(QStringLiteral("product-add-unpriced-hint")));
  answerCreate("prd_2", "Napa");
  EXPECT_EQ(saveAndTakeBody(),
            QByteArray(R"({"name":"Napa","mrp_minor":0,"selling_price_minor":9000,"generic_name":"Paracetamol",)"
                       R"("manufacturer":"Beximco","strength":"500 mg","dosage_form":"tablet","pack_size":30,"reorder_level":10,)"
                       R"("ncd_class":"B","is_antibiotic":true,"rx_required":true,"min_license_grade":"A",)"
                       R"("catalog_product_id":"cat_napa","is_local":false})"));
}

TEST_F(ProductAddSaveTest, ASurgicalPickSendsItsSourceTypeAndTheMrpOfItsPack) {
  // This catalog returns its rows under "results", where the drug and grocery searches use
  // "items". The model number of the row becomes the sku of the product.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/surgical-catalog/search"),
               okData(Json{{"results", Json::array({Json{{"id", "sg_7"}, {"name", "Nitrile Gloves"}, {"product_type", "ppe"},
                                                           {"model_no", "NG-100"}, {"mrp_minor", 2500}}})}}));
  open({.adopt = true});
  click(QStringLiteral("product-add-mode-surgical"));
  searchAndPick(QStringLiteral("product-add-surgical-search"), QStringLiteral("Glov"), QStringLiteral("product-add-surgical-result-sg_7"));
  // The catalog price of 2500 is for the whole pack. With no pack entered yet it shows as 25.00; a
  // pack of 10 turns it into 250 per piece, or 2.50, and the save multiplies back to 2500.
  EXPECT_EQ(field(QStringLiteral("product-add-price"))->text(), QStringLiteral("25.00"));
  type(QStringLiteral("product-add-pack"), QStringLiteral("10"));
  EXPECT_EQ(field(QStringLiteral("product-add-price"))->text(), QStringLiteral("2.50")) << "the per-piece price follows the pack";
  answerCreate("prd_3", "Nitrile Gloves");
  EXPECT_EQ(saveAndTakeBody(),
            QByteArray(R"({"name":"Nitrile Gloves","mrp_minor":2500,"selling_price_minor":2500,"sku":"NG-100","pack_size":10,)"
                       R"("reorder_level":10,"catalog_product_id":"sg_7","is_local":false,"catalog_source":"surgical",)"
                       R"("product_type":"ppe"})"));
}

TEST_F(ProductAddSaveTest, AGroceryPickSoldByWeightSendsThePerUnitTrio) {
  setVertical(BusinessVertical::supermarket);
  http().route(QStringLiteral("GET"), QStringLiteral("/api/grocery-catalog/search"),
               okData(Json{{"items", Json::array({Json{{"id", "gr_1"}, {"name", "Miniket Rice"}, {"brand_name", "Teer"},
                                                        {"sold_by", "weight"}, {"sell_uom", "kg"}, {"price_per_uom_minor", 8550},
                                                        {"mrp_minor", 8550}}})}}));
  open({.adopt = true});
  searchAndPick(QStringLiteral("product-add-grocery-search"), QStringLiteral("Rice"), QStringLiteral("product-add-grocery-result-gr_1"));
  EXPECT_EQ(screen->soldBy(), QStringLiteral("weight"));
  // The price per kilo, 8550 minor units, is shown as 85.5 without a trailing zero, and it goes
  // out again as 8550 in both the pack prices and price_per_uom_minor.
  EXPECT_EQ(field(QStringLiteral("product-add-sold-by-price"))->text(), QStringLiteral("85.5"));
  answerCreate("prd_4", "Miniket Rice");
  // A grocery pick names its catalog as "supershop", while a drug pick sends no catalog_source at
  // all.
  EXPECT_EQ(saveAndTakeBody(),
            QByteArray(R"({"name":"Miniket Rice","mrp_minor":8550,"selling_price_minor":8550,"brand":"Teer","pack_size":1,)"
                       R"("reorder_level":10,"sold_by":"weight","price_per_uom_minor":8550,"weight_uom":"kg",)"
                       R"("catalog_product_id":"gr_1","is_local":false,"catalog_source":"supershop"})"));
}

TEST_F(ProductAddSaveTest, ACustomGadgetSendsItsCategoryWarrantyAndSerialTracking) {
  setVertical(BusinessVertical::gadget);
  open({.adopt = true});
  click(QStringLiteral("product-add-mode-custom"));
  type(QStringLiteral("product-add-name"), QStringLiteral("Galaxy A15"));
  click(QStringLiteral("product-add-device-category"));
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("selection-picker-option-Phones")) != nullptr; }));
  click(QStringLiteral("selection-picker-option-Phones"));
  // The save must wait for this, because inventory_mode in the body follows the switch.
  ASSERT_TRUE(settleUntil([&] { return screen->serialized(); })) << "a phone is tracked unit by unit";
  // The warranty field sits in a collapsed section, which has to be opened before it can be typed
  // in.
  click(QStringLiteral("premium-details-toggle"));
  type(QStringLiteral("product-add-warranty-days"), QStringLiteral("36500"));
  EXPECT_EQ(field(QStringLiteral("product-add-warranty-days"))->text(), QStringLiteral("3650")) << "no fifth digit";
  type(QStringLiteral("product-add-price"), QStringLiteral("18500"));
  answerCreate("prd_5", "Galaxy A15", "serialized");
  // No pack was entered, so pack_size is left out instead of being sent as 1. The price of 18500
  // becomes 1850000 minor units.
  EXPECT_EQ(saveAndTakeBody(),
            QByteArray(R"({"name":"Galaxy A15","mrp_minor":1850000,"selling_price_minor":1850000,"reorder_level":10,)"
                       R"("inventory_mode":"serialized","device_category":"Phones","warranty_days":3650,"is_local":true})"));
}

}  // namespace
}  // namespace tavro::product_add_test

namespace tavro::product_add_test {
namespace {

TEST_F(ProductAddScreenTest, SerialTrackingFollowsTheNameUntilTheSwitchIsFlipped) {
  setVertical(BusinessVertical::gadget);
  open();
  click(QStringLiteral("product-add-mode-custom"));
  type(QStringLiteral("product-add-name"), QStringLiteral("iPhone 15"));
  ASSERT_TRUE(settleUntil([&] { return screen->serialized(); }));
  // Added to the text already there, giving "iPhone 15 Charger".
  type(QStringLiteral("product-add-name"), QStringLiteral(" Charger"));
  ASSERT_TRUE(settleUntil([&] { return !screen->serialized(); })) << "an accessory name turns it off again";
  QLineEdit *name = field(QStringLiteral("product-add-name"));
  // Selecting everything makes the next typing replace the name; otherwise it would be added after
  // "Charger".
  name->selectAll();
  type(QStringLiteral("product-add-name"), QStringLiteral("iPhone 15"));
  ASSERT_TRUE(settleUntil([&] { return screen->serialized(); }));
  click(QStringLiteral("product-add-serialized"));
  EXPECT_FALSE(screen->serialized());
  type(QStringLiteral("product-add-name"), QStringLiteral(" Pro"));
  // "iPhone 15 Pro" would switch tracking on if the name still had a say, so this wait has to run
  // out without the switch moving.
  EXPECT_FALSE(settleUntil([&] { return screen->serialized(); }, 50)) << "the name flipped the switch back";
  EXPECT_FALSE(screen->serialized()) << "a hand-flipped switch stays as set";
}

TEST_F(ProductAddScreenTest, LeavingWhileASaveRunsDropsItsAnswer) {
  setVertical(BusinessVertical::motors);
  open();
  type(QStringLiteral("product-add-name"), QStringLiteral("Helmet"));
  type(QStringLiteral("product-add-price"), QStringLiteral("10"));
  // The delay holds the answer back, so the window is closed while the save is still under way.
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), okData(Json{{"id", "prd_1"}, {"name", "Helmet"}}).withDelay(200));
  click(QStringLiteral("product-add-save"));
  ASSERT_TRUE(screen->isSaving());
  closeWindow();
  // The request itself still reaches the server, so it is the answer that is dropped, not the
  // save.
  ASSERT_TRUE(runUntil([&] { return posts().size() == 1; }));
  // The wait of 400 outlasts the answer's delay of 200, which gives a late answer time to do harm.
  // The stack keeps its two entries because the window was closed and no route was popped.
  EXPECT_FALSE(settleUntil([&] { return !closedWith.isEmpty() || stack().size() != 2; }, 400)) << "the closed screen navigated";
  EXPECT_TRUE(closedWith.isEmpty());
  EXPECT_EQ(stack().size(), 2) << "nothing navigated for the closed screen";
}

}  // namespace
}  // namespace tavro::product_add_test
