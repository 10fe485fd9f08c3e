// What the add-product screen does with each answer of a save: stored on the device when the request could
// not be sent, refused locally or by the server as a duplicate, failed, adopted, or created with the sheet
// that follows.
#include "tests/tavrolinde_mobile/screens/product_add_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_outcome.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_created_sheet.h"

#include <QLineEdit>

namespace tavro::product_add_test {
namespace {

// Drives the real form by widget keys and reads the result from closedWith, the route stack, the
// snack bar, the error box and the local tables. The server's answer is queued, or the network
// cut, before pressSave, because the press itself starts the request.
class ProductAddOutcomeTest : public ProductAddFixture {
 protected:
  // A custom motors product, ready to save.
  void fillCustom(const QString &name, const QString &price = QStringLiteral("120")) {
    // Typing adds to whatever the field already holds, so this suits a form with empty name and
    // price fields. The default price of 120 becomes 12000 in minor units.
    type(QStringLiteral("product-add-name"), name);
    type(QStringLiteral("product-add-price"), price);
  }
  void pressSave() { click(QStringLiteral("product-add-save")); }
  bool dialogShown() const { return shown(QStringLiteral("duplicate-product-dialog")); }
  // The existing product travels in details, beside the error code. The reason selects the wording
  // of the dialog, and an empty id stands for a duplicate whose product the server does not name.
  Json duplicateAnswer(const char *reason, const char *id, const char *name) {
    return Json{{"ok", false},
                {"error", {{"code", "duplicate_product"}}},
                {"details", {{"reason", reason}, {"existing_product_id", id}, {"existing_product_name", name}}}};
  }
};

TEST_F(ProductAddOutcomeTest, AProductThatCouldNotBeSentIsStoredWithOneOutboxRowAndTheFormCloses) {
  // A motors shop opens straight in custom mode with no mode selector, so the fields can be filled
  // without choosing a pill first.
  setVertical(BusinessVertical::motors);
  open();
  fillCustom(QStringLiteral("Helmet Pro"));
  goOffline();
  pressSave();
  ASSERT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
  // No server answered, so this id was made on the device. The page closes with it just as it
  // would with an id from the server.
  EXPECT_TRUE(closedWith.first().startsWith(QStringLiteral("prd_")));
  EXPECT_EQ(stack(), QStringList{QStringLiteral("/home/inventory")});
  EXPECT_EQ(snackText(), QStringLiteral("Saved offline: Helmet Pro — will sync when back online."));
  EXPECT_NE(find(QStringLiteral("product-saved-offline")), nullptr);
  EXPECT_EQ(find(QStringLiteral("product-created-sheet")), nullptr) << "no created sheet after an offline save";
  EXPECT_EQ(localProducts(QStringLiteral("Helmet Pro")), 1);
  const QList<Json> rows = createRows();
  // Stops the test here if the outbox is empty, since rows[0] below needs a row to read.
  ASSERT_EQ(rows.size(), 1);
  CreateProductInput expected;
  expected.name = QStringLiteral("Helmet Pro");
  // The typed 120 is 120 x 100 = 12000 minor units. With no pack entered, the one price serves as
  // both MRP and selling price. The reorder level of 10 is what the form sends when nobody touches
  // it.
  expected.mrpMinor = 12000;
  expected.sellingPriceMinor = 12000;
  expected.reorderLevel = 10;
  EXPECT_EQ(rows[0]["fields"], expected.toJson()) << "the same body the server would have got";
}

TEST_F(ProductAddOutcomeTest, AFailedLocalSaveStoresNothingAndKeepsTheForm) {
  setVertical(BusinessVertical::motors);
  // RAISE(ABORT) undoes only the refused outbox insert and leaves earlier statements of the
  // transaction standing. Finding no product at the end therefore shows that a product row does
  // not survive without its outbox row, which would leave it on the device and never sent.
  db().exec(QStringLiteral("CREATE TRIGGER refuse_outbox BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
  open();
  fillCustom(QStringLiteral("Helmet Pro"));
  goOffline();
  pressSave();
  // A correctly filled form shows no rule error, so any text in the error box comes from the save.
  // Waiting for isSaving to end as well lets the button checks below see the form at rest.
  ASSERT_TRUE(runUntil([&] { return !errorText().isEmpty() && !screen->isSaving(); }));
  // The text is built in layers: the general create prefix, then the offline step that failed,
  // then the database's own message, checked on the next line.
  EXPECT_TRUE(errorText().startsWith(QStringLiteral("Create failed: Offline save failed: "))) << errorText().toStdString();
  EXPECT_TRUE(errorText().contains(QStringLiteral("disk full")));
  EXPECT_EQ(localProducts(QStringLiteral("Helmet Pro")), 0);
  EXPECT_TRUE(createRows().isEmpty());
  EXPECT_TRUE(closedWith.isEmpty());
  EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Helmet Pro"));
  EXPECT_TRUE(saveButton()->isEnabled()) << "the user can correct and save again";
}

TEST_F(ProductAddOutcomeTest, ARequestThatMayHaveArrivedIsNeverStoredLocally) {
  setVertical(BusinessVertical::motors);
  open();
  fillCustom(QStringLiteral("Helmet Pro"));
  // The request reaches the server but gets no answer, so the app cannot tell whether the product
  // was created. Storing it locally as well could create it a second time at the next sync.
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), LoopbackHttpResponse::stalled());
  pressSave();
  // The save begins inside the click, so isSaving is already true when this wait starts and the
  // condition cannot hold before the save has ended.
  ASSERT_TRUE(runUntil([&] { return !screen->isSaving(); }, http().requestCount() + 1));
  EXPECT_TRUE(errorText().startsWith(QStringLiteral("Create failed: create not confirmed (timeout): "))) << errorText().toStdString();
  EXPECT_EQ(localProducts(QStringLiteral("Helmet Pro")), 0);
  EXPECT_TRUE(createRows().isEmpty());
}

TEST_F(ProductAddOutcomeTest, ASecondProductOfTheSameNameOfflineAsksAndCreateAnywayStoresIt) {
  setVertical(BusinessVertical::motors);
  // Written straight into the table, so it has no outbox row of its own. The form then types
  // "HELMET pro" against the stored "Helmet Pro", which makes the offline duplicate check find it
  // regardless of letter case.
  db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, updated_at) "
                              "VALUES ('prd_old', 'prd_old', 'Helmet Pro', 100, 100, 'x')"));
  open();
  fillCustom(QStringLiteral("HELMET pro"));
  goOffline();
  pressSave();
  ASSERT_TRUE(runUntil([&] { return dialogShown(); }));
  // The dialog quotes the name as stored, not as typed, so the user sees which product is meant.
  EXPECT_EQ(findShown<QLabel>(QStringLiteral("duplicate-product-body"))->text(),
            QStringLiteral("A product with this name already exists: \"Helmet Pro\". Creating it again makes a second, separate product."));
  click(QStringLiteral("duplicate-product-create-anyway"));
  ASSERT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
  // The old row is spelled "Helmet Pro", so the single match for this spelling is the newly stored
  // product.
  EXPECT_EQ(localProducts(QStringLiteral("HELMET pro")), 1);
  EXPECT_EQ(createRows().size(), 1);
}

// Three saves of one form, each refused as a duplicate: cancelled, answered by opening the
// existing product, and refused without an id. It relies on the form staying alive and able to
// save after each refusal.
TEST_F(ProductAddOutcomeTest, AServerDuplicateOffersTheExistingProductOrCancel) {
  setVertical(BusinessVertical::motors);
  open();
  fillCustom(QStringLiteral("Helmet Pro"));
  // The form is in custom mode, yet the dialog speaks of a catalog product: the wording follows
  // the reason in the answer, not the mode of the form.
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"),
                 LoopbackHttpResponse::json(409, duplicateAnswer("catalog_product_id", "prd_77", "Helmet Pro X")));
  pressSave();
  ASSERT_TRUE(runUntil([&] { return dialogShown(); }));
  EXPECT_TRUE(findShown<QLabel>(QStringLiteral("duplicate-product-body"))->text().startsWith(
      QStringLiteral("This catalog product is already in your inventory: \"Helmet Pro X\"")));
  click(QStringLiteral("duplicate-product-cancel"));
  ASSERT_TRUE(settleUntil([&] { return !dialogShown(); }));
  EXPECT_TRUE(saveButton()->isEnabled());
  // The duplicate was reported by the dialog alone, so cancelling leaves no message in the error
  // box.
  EXPECT_EQ(errorText(), QString());

  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"),
                 LoopbackHttpResponse::json(409, duplicateAnswer("name", "prd_77", "Helmet Pro")));
  pressSave();
  ASSERT_TRUE(runUntil([&] { return dialogShown(); }));
  click(QStringLiteral("duplicate-product-open-existing"));
  // Three entries: the inventory list, the form and the product page on top.
  ASSERT_TRUE(settleUntil([&] { return stack().size() == 3; }));
  EXPECT_EQ(stack().last(), QStringLiteral("/home/inventory/products/prd_77")) << "pushed over the form, which stays";
  EXPECT_TRUE(closedWith.isEmpty());

  // The form beneath the product page is still able to save. This answer carries no id, so there
  // is no page to open and the button for it must be disabled.
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"),
                 LoopbackHttpResponse::json(409, duplicateAnswer("name", "", "")));
  pressSave();
  ASSERT_TRUE(runUntil([&] { return dialogShown(); }));
  EXPECT_FALSE(findShown<QPushButton>(QStringLiteral("duplicate-product-open-existing"))->isEnabled());
}

// When a caller only wants a product id, an existing product serves as well as a new one, so no
// dialog asks. Without an id there is nothing to hand back, and the refusal is shown as an error
// instead.
TEST_F(ProductAddOutcomeTest, InAdoptModeADuplicateWithAKnownIdIsAdoptedSilently) {
  setVertical(BusinessVertical::motors);
  open({.adopt = true});
  fillCustom(QStringLiteral("Helmet Pro"));
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"),
                 LoopbackHttpResponse::json(409, duplicateAnswer("name", "", "")));
  pressSave();
  ASSERT_TRUE(runUntil([&] { return !screen->isSaving(); }));
  // The sentence leaves out the quoted name because the answer had none; with a name it would read
  // like the "Napa" case of the error table below.
  EXPECT_EQ(errorText(), QStringLiteral("This product already exists."));
  EXPECT_FALSE(dialogShown());

  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"),
                 LoopbackHttpResponse::json(409, duplicateAnswer("name", "prd_77", "Helmet Pro")));
  pressSave();
  ASSERT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
  // The page closes with the id of the existing product, so the caller cannot tell it from a
  // freshly created one.
  EXPECT_EQ(closedWith, QStringList{QStringLiteral("prd_77")});
  EXPECT_FALSE(dialogShown());
}

// An embedded form belongs to its host: it reports the id through onAdopted and shows neither an
// app bar nor the created sheet.
TEST_F(ProductAddOutcomeTest, EmbeddedAdoptionHandsTheNewIdToTheCaller) {
  setVertical(BusinessVertical::motors);
  QStringList adopted;
  // The spaces around the initial name are trimmed before it reaches the field: "  Helmet Pro "
  // becomes "Helmet Pro".
  open({.initialName = QStringLiteral("  Helmet Pro "), .adopt = true, .embedded = true,
        .onAdopted = [&](const QString &id) { adopted.append(id); }});
  EXPECT_EQ(find(QStringLiteral("product-add-header")), nullptr) << "no app bar when embedded";
  ASSERT_TRUE(settleUntil([&] { return field(QStringLiteral("product-add-name"))->text() == QLatin1String("Helmet Pro"); }));
  // Only the price is typed. The name is already filled in, and typing it again would add to it.
  type(QStringLiteral("product-add-price"), QStringLiteral("99"));
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), okData(Json{{"id", "prd_new"}, {"name", "Helmet Pro"}}));
  pressSave();
  ASSERT_TRUE(runUntil([&] { return !adopted.isEmpty(); }));
  EXPECT_EQ(adopted, QStringList{QStringLiteral("prd_new")});
  EXPECT_EQ(find(QStringLiteral("product-created-sheet")), nullptr);
}

TEST_F(ProductAddOutcomeTest, CreateErrorsReadInBothLanguages) {
  struct Case {
    ProductsError error;
    const char *en;
    const char *bn;
  };
  // Known codes get a fixed sentence and drop the server's text, here "x". An unknown code such as
  // bad_price falls back to the general prefix followed by the server's message, and only the
  // prefix is translated. A duplicate quotes the existing name, its last argument.
  const QList<Case> cases = {
      {ProductsError::validation(QStringLiteral("barcode_conflict"), QStringLiteral("x")), "Barcode already used by another product.",
       "এই বারকোড অন্য পণ্যে ব্যবহৃত হয়েছে।"},
      {ProductsError::validation(QStringLiteral("sku_already_exists"), QStringLiteral("x")), "A product with this SKU already exists.",
       "এই এসকেইউ ইতিমধ্যে আছে।"},
      {ProductsError::validation(QStringLiteral("bad_price"), QStringLiteral("Price invalid")), "Create failed: Price invalid",
       "পণ্য তৈরি ব্যর্থ: Price invalid"},
      {ProductsError::unauthorized(QStringLiteral("Unauthorized")), "Not authorised.", "অনুমতি নেই।"},
      {ProductsError::duplicate(QStringLiteral("m"), QStringLiteral("name"), QStringLiteral("p"), QStringLiteral("Napa")),
       "This product already exists (\"Napa\").", "এই পণ্যটি ইতিমধ্যে আছে (\"Napa\")।"},
      {ProductsError::missingWorkspace(), "Create failed: No active workspace", "পণ্য তৈরি ব্যর্থ: No active workspace"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(describeProductCreateError(c.error, false), QString::fromUtf8(c.en));
    EXPECT_EQ(describeProductCreateError(c.error, true), QString::fromUtf8(c.bn));
  }
  // Through the form: the server's refusal shows in the error box and keeps everything typed.
  setVertical(BusinessVertical::motors);
  open();
  fillCustom(QStringLiteral("Helmet Pro"));
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), errorCode(409, "barcode_conflict", "Barcode taken"));
  pressSave();
  ASSERT_TRUE(runUntil([&] { return !screen->isSaving() && !errorText().isEmpty(); }));
  EXPECT_EQ(errorText(), QStringLiteral("Barcode already used by another product."));
  EXPECT_EQ(field(QStringLiteral("product-add-price"))->text(), QStringLiteral("120"));
}

}  // namespace
}  // namespace tavro::product_add_test

namespace tavro::product_add_test {
namespace {

// Covers saves outside adopt mode, where a created product brings up a sheet before the page
// closes. Tests that set no business type run as a pharmacy, which opens in catalog mode and so
// needs the custom pill clicked before a free name is typed.
class ProductCreatedSheetTest : public ProductAddOutcomeTest {
 protected:
  // Catalogue pulls, counted by their batch lists: the inventory list and the probe read products too.
  int pulls() { return server.requestCount(test::CatalogServer::List::batches); }
  // The inventory mode in the answer decides what the sheet offers: "pooled" gives the add-stock
  // button, "serialized" the unit-by-unit intake. The helper returns once the sheet is visible, so
  // callers can click it at once.
  void saveOnline(const char *id, const char *name, const char *inventoryMode = "pooled") {
    http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"),
                   okData(Json{{"id", id}, {"name", name}, {"inventory_mode", inventoryMode}}));
    pressSave();
    ASSERT_TRUE(runUntil([&] { return shown(QStringLiteral("product-created-sheet")); }));
  }
};

TEST_F(ProductCreatedSheetTest, AddStockNowOpensTheBatchSheetAndThenClosesThePageQuietly) {
  open();
  click(QStringLiteral("product-add-mode-custom"));
  fillCustom(QStringLiteral("Ace Plus"));
  saveOnline("prd_10", "Ace Plus");
  EXPECT_EQ(findShown<QLabel>(QStringLiteral("product-created-note"))->text(),
            QStringLiteral("Product created. Add photos now if you like."));
  EXPECT_TRUE(shown(QStringLiteral("product-image-gallery")));
  EXPECT_FALSE(shown(QStringLiteral("website-page-nudge"))) << "no website page editor in a pharmacy";
  // Taken after the save, so that pulls made while opening the page do not count towards the one
  // expected below.
  const int pullsBefore = pulls();
  click(QStringLiteral("product-created-add-stock"));
  ASSERT_TRUE(runUntil([&] { return shown(QStringLiteral("add-batch-sheet")); }));
  EXPECT_EQ(findShown(QStringLiteral("add-batch-sheet"))->property("productId").toString(), QStringLiteral("prd_10"));
  EXPECT_EQ(findShown<QLineEdit>(QStringLiteral("add-batch-qty"))->accessibleName(), QStringLiteral("Quantity *"))
      << "the quantity names no unit the new product was not given";
  EXPECT_TRUE(closedWith.isEmpty()) << "the page waits for the batch sheet";
  // Leaving the batch sheet without entering a batch still completes the flow: the page closes
  // with the new id.
  QTest::keyClick(findShown(QStringLiteral("add-batch-sheet")), Qt::Key_Escape);
  ASSERT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
  EXPECT_EQ(closedWith, QStringList{QStringLiteral("prd_10")});
  EXPECT_EQ(snackText(), QString()) << "no snack bar after adding stock";
  ASSERT_TRUE(runUntil([&] { return pulls() > pullsBefore; }));
  // This wait is meant to run out. Checking the count right after the first pull would pass before
  // a late second one had time to arrive.
  EXPECT_FALSE(settleUntil([&] { return pulls() > pullsBefore + 1; }, 100)) << "a second forced pull";
  EXPECT_EQ(pulls(), pullsBefore + 1) << "one forced pull";
}

TEST_F(ProductCreatedSheetTest, AddLaterSaysSoAndClosesThePage) {
  open();
  click(QStringLiteral("product-add-mode-custom"));
  fillCustom(QStringLiteral("Ace Plus"));
  saveOnline("prd_11", "Ace Plus");
  click(QStringLiteral("product-created-add-later"));
  ASSERT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
  EXPECT_EQ(snackText(), QStringLiteral("Product created: Ace Plus"));
  EXPECT_EQ(stack(), QStringList{QStringLiteral("/home/inventory")});
}

TEST_F(ProductCreatedSheetTest, ADismissedSheetSaysTheProductWasCreated) {
  open();
  click(QStringLiteral("product-add-mode-custom"));
  fillCustom(QStringLiteral("Ace Plus"));
  saveOnline("prd_14", "Ace Plus");
  // Escape makes no choice on the sheet, but the product already exists on the server, so the page
  // must still close with its id and report it.
  QTest::keyClick(findShown(QStringLiteral("product-created-sheet")), Qt::Key_Escape);
  ASSERT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
  EXPECT_EQ(closedWith, QStringList{QStringLiteral("prd_14")});
  EXPECT_EQ(snackText(), QStringLiteral("Product created: Ace Plus")) << "no choice reads as Add later";
}

TEST_F(ProductCreatedSheetTest, ASerializedProductLeftForLaterClosesWithoutANotice) {
  setVertical(BusinessVertical::gadget);
  open();
  click(QStringLiteral("product-add-mode-custom"));
  fillCustom(QStringLiteral("iPhone 15 Pro"), QStringLiteral("95000"));
  // Serial tracking is switched on by the name shortly after typing. The save has to wait for it,
  // or the request could go out before the switch is set.
  ASSERT_TRUE(settleUntil([&] { return screen->serialized(); }));
  saveOnline("prd_15", "iPhone 15 Pro", "serialized");
  click(QStringLiteral("product-created-add-later"));
  ASSERT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
  EXPECT_EQ(closedWith, QStringList{QStringLiteral("prd_15")});
  EXPECT_EQ(stack(), QStringList{QStringLiteral("/home/inventory")}) << "no intake opened";
  // A pooled product left for later gets a "Product created" notice; a serialized one does not.
  EXPECT_EQ(snackText(), QString());
}

TEST_F(ProductCreatedSheetTest, ASerializedPhoneIsReceivedUnitByUnit) {
  setVertical(BusinessVertical::gadget);
  open();
  click(QStringLiteral("product-add-mode-custom"));
  // The ampersand tests the escaping of the intake link. Unescaped, it would end the model_name
  // parameter early and leave "iPhone 15 " without the rest.
  fillCustom(QStringLiteral("iPhone 15 & Co"), QStringLiteral("18500"));
  ASSERT_TRUE(settleUntil([&] { return screen->serialized(); }));
  saveOnline("prd_12", "iPhone 15 & Co", "serialized");
  EXPECT_TRUE(findShown<QLabel>(QStringLiteral("product-created-note"))->text().startsWith(QStringLiteral("This product is serialized")));
  EXPECT_TRUE(shown(QStringLiteral("website-page-nudge"))) << "a listed gadget product can get its website page";
  EXPECT_FALSE(shown(QStringLiteral("product-created-add-stock")));
  click(QStringLiteral("product-created-receive-units"));
  // Two entries mean the intake took the place of the form, so going back from it leads to the
  // inventory list.
  ASSERT_TRUE(runUntil([&] { return stack().size() == 2 && stack().last().startsWith(QStringLiteral("/home/inventory/serialized-intake")); }));
  const RouteMatch &intake = router->stack().back();
  EXPECT_EQ(intake.state.queryParameter(QStringLiteral("model_id")), QStringLiteral("prd_12"));
  EXPECT_EQ(intake.state.queryParameter(QStringLiteral("model_name")), QStringLiteral("iPhone 15 & Co"));
  EXPECT_EQ(closedWith, QStringList{QStringLiteral("prd_12")});
  EXPECT_EQ(snackText(), QString());
}

TEST_F(ProductCreatedSheetTest, TheWebsiteNoteOpensTheEditPageOverTheClosedForm) {
  setVertical(BusinessVertical::supermarket);
  open();
  click(QStringLiteral("product-add-mode-custom"));
  fillCustom(QStringLiteral("Dove Soap"));
  saveOnline("prd_13", "Dove Soap");
  click(QStringLiteral("product-created-website-page"));
  ASSERT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
  // The form is gone from between the two entries: the edit page lies directly over the inventory
  // list.
  EXPECT_EQ(stack(), (QStringList{QStringLiteral("/home/inventory"), QStringLiteral("/home/inventory/products/prd_13/edit")}));
}

// Checks the order in which the sources of the answer are consulted: a mode that is already set
// wins, then the catalog source or device category, and the name comes last.
TEST(CreatedProductIsSerialized, FollowsTheModeThenTheCatalogThenTheName) {
  struct Case {
    const char *name;
    bool gadget;
    const char *createdMode;  // "" none
    std::optional<QString> inputMode;
    std::optional<QString> source;
    std::optional<QString> category;
    bool serialized;
  };
  // The first two rows share a phone's name, yet neither is serialized: one shop sells no gadgets,
  // the other product was created as pooled. "Anything" shows a pooled input beating a laptop
  // source. "iPhone charger" is an accessory despite the phone in its name, while "Gift box" is
  // serialized by its category alone.
  const QList<Case> cases = {
      {"Galaxy A15", false, "", std::nullopt, std::nullopt, std::nullopt, false},
      {"Galaxy A15", true, "pooled", std::nullopt, std::nullopt, std::nullopt, false},
      {"USB cable", true, "serialized", std::nullopt, std::nullopt, std::nullopt, true},
      {"Anything", true, "", QStringLiteral("pooled"), QStringLiteral("laptop"), std::nullopt, false},
      {"ThinkPad E14", true, "", std::nullopt, QStringLiteral("laptop"), std::nullopt, true},
      {"iPhone charger", true, "", std::nullopt, std::nullopt, std::nullopt, false},
      {"Gift box", true, "", std::nullopt, std::nullopt, QStringLiteral("Phones"), true},
  };
  for (const Case &c : cases) {
    CreatedProduct created{QStringLiteral("prd_1"), QString::fromUtf8(c.name), QString::fromUtf8(c.createdMode)};
    CreateProductInput input;
    input.name = created.name;
    input.inventoryMode = c.inputMode;
    input.catalogSource = c.source;
    input.deviceCategory = c.category;
    EXPECT_EQ(createdProductIsSerialized(created, input, c.gadget), c.serialized) << c.name;
  }
}

}  // namespace
}  // namespace tavro::product_add_test
