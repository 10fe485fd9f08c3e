// Adopting a phone, gadget or laptop from the gadget shop's catalogue search: the fields a pick fills, its
// variants or configurations and their sheets, the picked cards and the form in variant-group mode.
#include "tests/tavrolinde_mobile/screens/product_add_gadget_test_support.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro::product_add_test {
namespace {

// Picks are made by handing the screen a hit built in the test, so most tests skip the search and
// start at the adoption itself. A pick fills the form at once and then asks the server for
// details, which decide whether a sheet opens; the tests therefore wait on the screen's state and
// do not check straight after the call. Where nothing should happen, they watch for a stretch of
// time and expect the wait to fail. What would be sent to the server is read from
// buildCreateInput, without saving.
class ProductAddPickTest : public GadgetProductAddFixture {
 protected:
  // Category and accessory flag keep their defaults; a test that needs them sets them on the
  // result. The brand is fixed, and the tests expect it in the brand field.
  FederatedCatalogItem hit(const char *id, FederatedCatalogSource source, QString name, std::optional<QString> model = std::nullopt) {
    FederatedCatalogItem item;
    item.id = QString::fromLatin1(id);
    item.source = source;
    item.name = std::move(name);
    item.modelNo = std::move(model);
    item.brandName = QStringLiteral("Orbit");
    return item;
  }
  // Starts the pick without awaiting it. The short settle covers the fields filled from the hit
  // itself; for anything that comes from the details, wait with settleUntil.
  void pick(const FederatedCatalogItem &item) {
    fireAndForget(screen->pickFederated(item), QStringLiteral("test"));
    settle(20);
  }
  // Gives an empty string when the card is not on screen, so a missing card fails the comparison
  // and does not crash.
  QString chipLine(const char *chip) const {
    auto *card = findShown<CatalogPickedCard>(QString::fromLatin1(chip));
    return card ? card->variantLineText() : QString();
  }
  // A hidden button reads as empty, so comparing with its label also proves that it can be seen.
  QString buttonText(const char *key) const {
    auto *button = findShown<QPushButton>(QString::fromLatin1(key));
    return button && button->isVisibleTo(window()) ? button->text() : QString();
  }
};

// A SKU is taken from the model only if it says more than the name. In the third case the blank
// name is filled from the model, trimmed to X-200, and the SKU stays empty because it would repeat
// it.
TEST_F(ProductAddPickTest, APhoneOrGadgetPickFillsTheIdentityFields) {
  struct Case {
    const char *name;
    FederatedCatalogItem item;
    const char *wantName;
    const char *wantSku;
    bool serialized;
    AddMode mode;
  };
  FederatedCatalogItem accessory = hit("acc", FederatedCatalogSource::gadget, QStringLiteral("Phone Case"), QStringLiteral("PC-2"));
  // The accessory flag must win over the category: this item has the same phone category as p2,
  // yet it is expected to be pooled.
  accessory.isAccessory = true;
  accessory.categoryNameEn = QStringLiteral("Smartphone");
  FederatedCatalogItem phone = hit("p2", FederatedCatalogSource::mobile, QStringLiteral("Galaxy A15"), QStringLiteral("SM-A155"));
  // The category is what turns serial tracking on. p1 is also from the mobile catalogue but has no
  // category, and is expected to stay off.
  phone.categoryNameEn = QStringLiteral("Smartphone");
  const QList<Case> cases{
      {"model equal to the name in another case", hit("p1", FederatedCatalogSource::mobile, QStringLiteral("Nova 5"), QStringLiteral("NOVA 5")),
       "Nova 5", "", false, AddMode::mobile},
      {"model differing from the name", phone, "Galaxy A15", "SM-A155", true, AddMode::mobile},
      {"blank name", hit("p3", FederatedCatalogSource::gadget, QStringLiteral("  "), QStringLiteral(" X-200 ")), "X-200", "", false,
       AddMode::gadget},
      {"accessory of a phone category", accessory, "Phone Case", "PC-2", false, AddMode::gadget},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form for each case, so no pick or typed text carries over.
    open();
    // Something to overwrite: without it, the cases that want an empty SKU would pass even if the
    // pick never touched the field.
    field(QStringLiteral("product-add-sku"))->setText(QStringLiteral("OLD"));
    pick(c.item);
    EXPECT_EQ(screen->mode(), c.mode);
    EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QString::fromLatin1(c.wantName));
    EXPECT_EQ(field(QStringLiteral("product-add-sku"))->text(), QString::fromLatin1(c.wantSku)) << "the old SKU is replaced";
    EXPECT_EQ(field(QStringLiteral("product-add-brand"))->text(), QStringLiteral("Orbit"));
    EXPECT_EQ(screen->serialized(), c.serialized);
    // The switch is on screen in each case, also where serial tracking is off, so the shop can
    // still change it.
    EXPECT_TRUE(shown(QStringLiteral("product-add-serialized")));
    EXPECT_FALSE(shown(QStringLiteral("product-add-catalog-search"))) << "the search hides behind the pick";
    // The same choices as the request would carry them: the link to the catalogue item, its source
    // and the inventory mode.
    const CreateProductInput input = screen->buildCreateInput();
    EXPECT_EQ(input.catalogProductId, c.item.id);
    EXPECT_FALSE(input.isLocal);
    EXPECT_EQ(input.catalogSource, c.mode == AddMode::mobile ? QStringLiteral("mobile") : QStringLiteral("gadget"));
    EXPECT_EQ(input.inventoryMode, c.serialized ? QStringLiteral("serialized") : QStringLiteral("pooled"));
  }
}

TEST_F(ProductAddPickTest, OneCatalogueVariantOpensNoSheetAndThreeOpenItAtOnce) {
  answerVariants("mobile", "one", Json::array({gadgetVariant("v1", "Black", "128GB")}));
  open();
  pick(hit("one", FederatedCatalogSource::mobile, QStringLiteral("Nova")));
  ASSERT_TRUE(settleUntil([&] { return screen->gadgetVariants().size() == 1; }));
  // Expected to time out: for 50 ms neither the sheet nor the choose button may appear. A single
  // check right after the pick could pass before a sheet had time to open.
  EXPECT_FALSE(settleUntil([&] { return sheetShown("gadget-adopt-sheet") || shown(QStringLiteral("product-add-gadget-choose-variants")); }, 50))
      << "one variant opened a sheet";
  EXPECT_FALSE(sheetShown("gadget-adopt-sheet"));
  EXPECT_FALSE(shown(QStringLiteral("product-add-gadget-choose-variants")));
  EXPECT_EQ(findShown<CatalogPickedCard>(QStringLiteral("product-add-gadget-picked"))->firstLine(), QStringLiteral("Phone · Nova"));

  // The first pick is dropped before the next, which brings a different catalogue and three
  // variants.
  click(QStringLiteral("product-add-gadget-clear-pick"));
  // Only v1 has a price, 150000 minor units, which the sheet shows as 1500.00.
  answerVariants("gadget", "three", Json::array({gadgetVariant("v1", "Black", "128GB", 150000), gadgetVariant("v2", "White", "128GB"),
                                                 gadgetVariant("v3", "Black", "256GB")}));
  // Typed before the pick, because the sheet takes its default price when it opens. v2 has no
  // catalogue price and is expected at 1200.00, while v1 keeps its own.
  type(QStringLiteral("product-add-price"), QStringLiteral("1200"));
  pick(hit("three", FederatedCatalogSource::gadget, QStringLiteral("Orbit Watch")));
  ASSERT_TRUE(settleUntil([&] { return sheetShown("gadget-adopt-sheet"); }));
  // One pick asks for the details once.
  EXPECT_EQ(http().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/gadget-catalog/product/three")).size(), 1);
  // The typed price prices the variants the catalogue has none for.
  EXPECT_EQ(findShown<QLineEdit>(QStringLiteral("gadget-adopt-selling-v1"))->text(), QStringLiteral("1500.00"));
  EXPECT_EQ(findShown<QLineEdit>(QStringLiteral("gadget-adopt-selling-v2"))->text(), QStringLiteral("1200.00"));

  click(QStringLiteral("gadget-adopt-close"));
  ASSERT_TRUE(settleUntil([&] { return !sheetShown("gadget-adopt-sheet"); }));
  // Closing is not choosing: the selection stays unset, so the card counts what is available and
  // the form still describes a single product.
  EXPECT_FALSE(screen->gadgetSelections().has_value());
  EXPECT_EQ(chipLine("product-add-gadget-picked"), QStringLiteral("3 variants available"));
  EXPECT_EQ(buttonText("product-add-gadget-choose-variants"), QStringLiteral("Choose"));
  EXPECT_FALSE(screen->variantGroupMode());

  click(QStringLiteral("product-add-gadget-choose-variants"));
  ASSERT_TRUE(settleUntil([&] { return sheetShown("gadget-adopt-sheet"); }));
  // All three start ticked, so flipping v3 leaves v1 and v2. The card, the save button and the
  // selection must all say two.
  click(QStringLiteral("gadget-adopt-toggle-v3"));
  click(QStringLiteral("gadget-adopt-submit"));
  ASSERT_TRUE(settleUntil([&] { return screen->gadgetSelections().has_value(); }));
  EXPECT_EQ(chipLine("product-add-gadget-picked"), QStringLiteral("2 variants selected"));
  EXPECT_EQ(buttonText("product-add-gadget-choose-variants"), QStringLiteral("Edit"));

  // Variant-group mode: the single product's controls go, the save counts the variants even without a price.
  field(QStringLiteral("product-add-price"))->clear();
  // The price was emptied just above to show that the group does not depend on it: its variants
  // carry their own.
  EXPECT_TRUE(settleUntil([&] { return screen->variantGroupMode(); }));
  // These belong to one product and have no meaning for a group, so none of them may stay on
  // screen.
  for (const char *hidden : {"product-add-barcode", "product-add-price", "product-add-warranty-days", "product-add-serialized",
                             "product-add-listed"}) {
    EXPECT_FALSE(shown(QString::fromLatin1(hidden))) << hidden;
  }
  EXPECT_EQ(saveButton()->text(), QStringLiteral("Create 2 variants"));
  EXPECT_TRUE(saveButton()->isEnabled());
  EXPECT_EQ(errorText(), QString());

  // Edit opens the sheet afresh: every variant ticked again.
  click(QStringLiteral("product-add-gadget-choose-variants"));
  ASSERT_TRUE(settleUntil([&] { return sheetShown("gadget-adopt-sheet"); }));
  EXPECT_TRUE(findShown<QCheckBox>(QStringLiteral("gadget-adopt-check-v3"))->isChecked());
  click(QStringLiteral("gadget-adopt-close"));
  ASSERT_TRUE(settleUntil([&] { return !sheetShown("gadget-adopt-sheet"); }));
  // The reopened sheet had v3 ticked again, which would make three; only a submit may write that
  // back.
  EXPECT_EQ(screen->gadgetSelections()->size(), 2) << "a closed sheet changes nothing";
}

TEST_F(ProductAddPickTest, ALaptopWithOneConfigurationKeepsItsAttributesWithoutAPicker) {
  // The detail's name differs from the name on the hit below, so the name field tells which of the
  // two was used last.
  answerLaptop("lp1", "Orbit Book 14", Json::array({laptopConfiguration("c1", "Core i5", "16GB", 9500000)}));
  open();
  FederatedCatalogItem laptop = hit("lp1", FederatedCatalogSource::laptop, QStringLiteral("Orbit Book"));
  pick(laptop);
  ASSERT_TRUE(settleUntil([&] { return screen->laptopConfigurations().size() == 1; }));
  // Watches for 50 ms that the form neither leaves laptop mode nor opens the picker.
  EXPECT_FALSE(settleUntil([&] { return screen->mode() != AddMode::laptop || sheetShown("laptop-variant-picker"); }, 50))
      << "one configuration opened a picker";
  EXPECT_EQ(screen->mode(), AddMode::laptop);
  EXPECT_FALSE(sheetShown("laptop-variant-picker"));
  EXPECT_FALSE(shown(QStringLiteral("product-add-laptop-choose-variants")));
  EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Orbit Book 14")) << "the detail's name";
  // The hit had no model, so this SKU can only come from the details.
  EXPECT_EQ(field(QStringLiteral("product-add-sku"))->text(), QStringLiteral("OB-14"));
  EXPECT_FALSE(shown(QStringLiteral("product-add-serialized"))) << "a laptop pick leaves serial tracking out";
  const CreateProductInput input = screen->buildCreateInput();
  EXPECT_EQ(input.catalogSource, QStringLiteral("laptop"));
  EXPECT_EQ(input.catalogProductId, QStringLiteral("lp1"));
  // With a single configuration there is nothing to choose, so its attributes go along by
  // themselves. The next check looks for the processor alone and leaves the layout of the JSON
  // free.
  ASSERT_TRUE(input.variantAttrsJson.has_value());
  EXPECT_TRUE(input.variantAttrsJson->contains(QStringLiteral("Core i5")));
}

TEST_F(ProductAddPickTest, AFailedLaptopDetailOffersRetryUntilAnotherLaptopIsPicked) {
  // One refusal is queued, for the first request only; the retry later meets the answer queued for
  // it below.
  http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/laptop-catalog/product/lp1"), errorCode(503, "unavailable", "Down"));
  open();
  pick(hit("lp1", FederatedCatalogSource::laptop, QStringLiteral("Book One")));
  ASSERT_TRUE(runUntil([&] { return shown(QStringLiteral("product-add-laptop-detail-retry")); }));
  EXPECT_EQ(snackText(), QStringLiteral("Couldn't load catalog details — you can still add the product."));
  // A failed detail costs only the extra fields: the laptop remains picked and can still be saved.
  EXPECT_EQ(screen->pickedLaptopId(), QStringLiteral("lp1")) << "the pick stays";
  // The wait runs 200 ms past the snack bar's display time, so a notice that was tied to the snack
  // bar would be gone by its end.
  EXPECT_FALSE(settleUntil([&] { return !shown(QStringLiteral("product-add-laptop-detail-retry")); }, AppSnackBarMessenger::kDisplayMs + 200))
      << "the notice went by itself";
  EXPECT_TRUE(shown(QStringLiteral("product-add-laptop-detail-retry"))) << "the notice stays until acted on";

  // Another laptop is picked; the Retry of the first then answers for a laptop no longer picked.
  answerLaptop("lp2", "Book Two Detail", Json::array());
  // The delay of 100 ms makes the old laptop's answer come in well after the new pick has settled.
  answerLaptop("lp1", "Book One Detail", Json::array(), 100);
  // The button is fetched while its notice is on screen. After the clear it can no longer be
  // looked up as shown, but the test still has to press it.
  QPushButton *retry = findShown<QPushButton>(QStringLiteral("product-add-laptop-detail-retry"));
  click(QStringLiteral("product-add-laptop-clear-pick"));
  pick(hit("lp2", FederatedCatalogSource::laptop, QStringLiteral("Book Two")));
  ASSERT_TRUE(settleUntil([&] { return field(QStringLiteral("product-add-name"))->text() == QStringLiteral("Book Two Detail"); }));
  ASSERT_TRUE(retry);
  QTest::mouseClick(retry, Qt::LeftButton);
  // The failed request and the retry make two. Without this check the test below would also pass
  // if the press had sent nothing.
  ASSERT_TRUE(settleUntil([&] { return http().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/laptop-catalog/product/lp1")).size() == 2; }));
  // 300 ms is longer than the 100 ms delay, so the late answer has arrived by the end of the watch
  // and had its chance to overwrite the name or the picked id.
  EXPECT_FALSE(settleUntil([&] {
    return field(QStringLiteral("product-add-name"))->text() != QStringLiteral("Book Two Detail") || screen->pickedLaptopId() != QStringLiteral("lp2");
  }, 300)) << "the old laptop's retry replaced the new pick";
  EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Book Two Detail"));
  EXPECT_EQ(screen->pickedLaptopId(), QStringLiteral("lp2"));
}

TEST_F(ProductAddPickTest, AnUnpricedLaptopAsksForAPriceWhereAPhoneOrGadgetDoesNot) {
  struct Case {
    const char *name;
    FederatedCatalogItem item;
    bool hint;
  };
  // No configurations, so no picker covers the form. One answer is enough, as only the first case
  // asks for this laptop.
  answerLaptop("lp1", "Orbit Book 14", Json::array());
  const QList<Case> cases{
      {"laptop", hit("lp1", FederatedCatalogSource::laptop, QStringLiteral("Orbit Book")), true},
      {"phone", hit("p1", FederatedCatalogSource::mobile, QStringLiteral("Nova 5")), false},
      {"gadget", hit("g1", FederatedCatalogSource::gadget, QStringLiteral("Orbit Watch")), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    open();
    EXPECT_FALSE(shown(QStringLiteral("product-add-unpriced-hint"))) << "nothing picked yet";
    pick(c.item);
    // Which id gets set depends on the source, so either one marks the pick as done.
    ASSERT_TRUE(settleUntil([&] { return screen->pickedLaptopId() || screen->pickedGadgetId(); }));
    // The hint is about an empty price, so the comparison below would mean nothing if the pick had
    // filled one in.
    ASSERT_TRUE(field(QStringLiteral("product-add-price"))->text().isEmpty());
    EXPECT_EQ(shown(QStringLiteral("product-add-unpriced-hint")), c.hint);
    type(QStringLiteral("product-add-price"), QStringLiteral("85000"));
    EXPECT_FALSE(shown(QStringLiteral("product-add-unpriced-hint"))) << "a typed price ends the hint";
  }
}

TEST_F(ProductAddPickTest, ClearGoesBackToTheSearchAndKeepsTheTypedFields) {
  open();
  // Leaves text in the search field; otherwise the check that a pick empties it would hold from
  // the start. The search finds nothing, and the hit is built by hand.
  search(QStringLiteral("nova"));
  pick(hit("p1", FederatedCatalogSource::mobile, QStringLiteral("Nova 5"), QStringLiteral("N5")));
  EXPECT_TRUE(query()->text().isEmpty()) << "a pick empties the search without searching";
  // Counted after the pick and before the clear, so any search that the clear starts shows up as a
  // difference.
  const int sent = allSearches();
  click(QStringLiteral("product-add-gadget-clear-pick"));
  EXPECT_EQ(screen->mode(), AddMode::catalog);
  EXPECT_FALSE(screen->pickedGadgetId().has_value());
  EXPECT_TRUE(shown(QStringLiteral("product-add-catalog-search")));
  EXPECT_TRUE(query()->text().isEmpty());
  EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Nova 5"));
  EXPECT_EQ(field(QStringLiteral("product-add-brand"))->text(), QStringLiteral("Orbit"));
  EXPECT_EQ(field(QStringLiteral("product-add-sku"))->text(), QStringLiteral("N5"));
  // The texts stay, but the link to the catalogue item must go, or the product would be saved as
  // that item.
  EXPECT_FALSE(screen->buildCreateInput().catalogProductId.has_value());
  // A search started by emptying the field would still be waiting in its debounce. Passing that
  // time lets it out before the requests are counted.
  advance(ProductAddScreen::kFederatedDebounceMs);
  EXPECT_EQ(allSearches(), sent);
}

TEST_F(ProductAddPickTest, AddAsVariantsAsksForANameFirstAndOpensTheOwnerSheet) {
  open();
  EXPECT_FALSE(shown(QStringLiteral("product-add-define-variants"))) << "only for a custom product";
  click(QStringLiteral("product-add-mode-custom"));
  ASSERT_TRUE(shown(QStringLiteral("product-add-define-variants")));
  // Pressed with the name still empty: the form must give its message and open no sheet.
  click(QStringLiteral("product-add-define-variants"));
  EXPECT_EQ(errorText(), QStringLiteral("Enter a product name first."));
  EXPECT_FALSE(shown(QStringLiteral("gadget-define-close")));
  type(QStringLiteral("product-add-name"), QStringLiteral("Orbit Case"));
  click(QStringLiteral("product-add-define-variants"));
  ASSERT_TRUE(settleUntil([&] { return shown(QStringLiteral("gadget-define-close")); }));
  // Only this one message is ruled out, since the form may still have something else to ask for,
  // such as a price.
  EXPECT_NE(errorText(), QStringLiteral("Enter a product name first.")) << "the name is there now";
  click(QStringLiteral("gadget-define-close"));
  ASSERT_TRUE(settleUntil([&] { return !shown(QStringLiteral("gadget-define-close")); }));
  // Opening and closing the sheet must send nothing to the server.
  EXPECT_TRUE(posts().isEmpty());
  EXPECT_EQ(stack().last(), QStringLiteral("/home/inventory/products/new")) << "nothing made: the form stays";
}

}  // namespace
}  // namespace tavro::product_add_test
