// The add-product form rendered to build/gallery: per vertical and mode, the search states, the locked card
// of a drug pick, the duplicate warning and dialog, and the created-product sheets.
#include "tests/tavrolinde_mobile/screens/product_add_test_support.h"


namespace tavro::product_add_test {
namespace {

// The tests set up the server's answers and the vertical, then give shoot the steps that bring the
// form into one state. A search or a duplicate probe follows the same path each time: type,
// advance the clock past the debounce, let the answer settle. Leaving out the middle step is how
// the loading state is caught. A vertical or route set between two shots holds for the shots after
// it, so their order matters. The created-product sheets come last, through a derived fixture that
// fills the form, queues the server's reply and saves.
class ProductAddGallery : public ProductAddFixture {
 protected:
  // The key names the search field, so one helper serves the drug and the surgical search. Without
  // the advance the request would not leave.
  void searchFor(const QString &key, const QString &text) {
    type(key, text);
    advance(ProductAddScreen::kSearchDebounceMs);
    settle(200);
  }
};

TEST_F(ProductAddGallery, PharmacyForms) {
  // Three hits for the three price cases: 250 minor units, a price of 0, and no price field.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
               okData(Json{{"items", Json::array({drugHit("cat_1", "Napa", 250), drugHit("cat_2", "Napa Extra", 0),
                                                  drugHit("cat_3", "Napa Extend", std::nullopt)})}}));
  // The detail repeats the search hit and adds what only the detail carries: pack size, base unit,
  // class and prescription flag.
  Json detail = drugHit("cat_1", "Napa", 250);
  detail["pack_size"] = 100;
  detail["base_uom"] = "tablet";
  detail["ncd_class"] = "B";
  detail["rx_required"] = true;
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"), okData(detail));
  // This list answers the duplicate probe, so a form filled with the same name finds prd_9 in the
  // shop already.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/products"),
               okData(Json{{"items", Json::array({Json{{"id", "prd_9"}, {"name", "Napa"}, {"strength", "500 mg"}, {"form", "tablet"}}})}}));

  // No steps: the form as it opens.
  shoot(QStringLiteral("product-add-empty"), [] {});
  shoot(QStringLiteral("product-add-search-results"), [&] { searchFor(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa")); }, {960, 900});
  shoot(QStringLiteral("product-add-search-loading"), [&] {
    // Typed but not advanced, so the debounce is still running when the render is taken.
    type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Nap"));
  }, {960, 700});
  shoot(QStringLiteral("product-add-locked-drug"), [&] {
    searchFor(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
    click(QStringLiteral("product-add-result-cat_1"));
    // The details have to arrive and fill the form before the clock moves on, since the duplicate
    // probe works from the filled fields and has a debounce of its own.
    settle(200);
    advance(ProductAddScreen::kProbeDebounceMs);
    settle(200);
    type(QStringLiteral("product-add-price"), QStringLiteral("2.80"));
  });
  shoot(QStringLiteral("product-add-custom-bengali-name"), [&] {
    click(QStringLiteral("product-add-mode-custom"));
    type(QStringLiteral("product-add-name"), QStringLiteral("Ace Plus Syrup 100ml for children"));
    // QTest key clicks carry Latin-1 characters only, so Bengali text goes in through its own
    // helper.
    typeBengali(QStringLiteral("product-add-name-bn"), QStringLiteral("এইস প্লাস সিরাপ শিশুদের জন্য"));
    type(QStringLiteral("product-add-pack"), QStringLiteral("3x10"));
    // Letters and a second decimal point on purpose: the shot shows what the price field makes of
    // such typing.
    type(QStringLiteral("product-add-price"), QStringLiteral("abc12.5.0"));
  });
}

// The probe returns the very name typed, long enough to run out of room at a width of 480.
TEST_F(ProductAddGallery, ALongDuplicateNameIsCutWithAnEllipsis) {
  const char *name = "Napa Extend Paracetamol Modified Release Caplets for Adults";
  http().route(QStringLiteral("GET"), QStringLiteral("/api/products"),
               okData(Json{{"items", Json::array({Json{{"id", "prd_7"}, {"name", name}, {"strength", "665 mg"}, {"form", "tablet"}}})}}));
  shoot(QStringLiteral("product-add-duplicate-long-name"), [&] {
    // Custom mode lets the name be typed by hand, with no catalogue pick behind it.
    click(QStringLiteral("product-add-mode-custom"));
    type(QStringLiteral("product-add-name"), QString::fromLatin1(name));
    // The warning comes from the probe, which is sent only after its debounce.
    advance(ProductAddScreen::kProbeDebounceMs);
    settle(200);
  }, {480, 1100});
}

TEST_F(ProductAddGallery, SearchErrors) {
  // The refusal gives the cap but no scope, as this search asks a single catalogue. It is a
  // standing route, so each render meets it.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
               LoopbackHttpResponse::json(400, Json{{"ok", false},
                                                    {"error", {{"code", "catalog_daily_browse_limit"}, {"message", "Limit"}}},
                                                    {"details", {{"cap", 2500}}}}));
  shoot(QStringLiteral("product-add-search-cap"), [&] { searchFor(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa")); }, {960, 700});
  // The surgical search returns its rows under "results", where the drug search uses "items".
  http().route(QStringLiteral("GET"), QStringLiteral("/api/surgical-catalog/search"), okData(Json{{"results", Json::array()}}));
  shoot(QStringLiteral("product-add-search-no-match"), [&] {
    // The surgical field belongs to its own mode, so the mode is changed before typing.
    click(QStringLiteral("product-add-mode-surgical"));
    searchFor(QStringLiteral("product-add-surgical-search"), QStringLiteral("Zzz"));
  }, {960, 700});
  // A pick whose catalogue details do not come: the form keeps the pick and the notice offers to ask again.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"), okData(Json{{"items", Json::array({drugHit("cat_1", "Napa", 250)})}}));
  // Only the detail fails. The search route was put back to a good answer just above, because the
  // pick needs a row to click.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"), errorCode(503, "unavailable", "Down"));
  shoot(QStringLiteral("product-add-detail-failed"), [&] {
    searchFor(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
    click(QStringLiteral("product-add-result-cat_1"));
    // The notice appears only after the failed request has come back, so it is waited for. A
    // failure here leaves the lambda, not the test.
    ASSERT_TRUE(runUntil([&] { return shown(QStringLiteral("product-add-detail-failed")); }));
  }, {960, 1000});
}

// A product saved while the server cannot be reached: the form closes and the notice says it waits on the device.
TEST_F(ProductAddGallery, SavedOffline) {
  setVertical(BusinessVertical::motors);
  // No answer is routed for the save: it must end in the offline notice without the server.
  goOffline();
  // Each render saves a product of its own: one device holds all four, and a second of a name is a duplicate.
  int saved = 0;
  shoot(QStringLiteral("product-add-saved-offline"), [&] {
    // The counter lives outside the lambda and is captured by reference, so it survives from
    // render to render: the names end in 1, 2, 3 and 4.
    type(QStringLiteral("product-add-name"), QStringLiteral("Scooter Rain Cover XL %1").arg(++saved));
    type(QStringLiteral("product-add-price"), QStringLiteral("650"));
    click(QStringLiteral("product-add-save"));
    ASSERT_TRUE(runUntil([&] { return shown(QStringLiteral("product-saved-offline")); }));
  }, {960, 700});
}

TEST_F(ProductAddGallery, OtherVerticals) {
  setVertical(BusinessVertical::supermarket);
  shoot(QStringLiteral("product-add-supermarket-weight"), [&] {
    type(QStringLiteral("product-add-name"), QStringLiteral("Miniket Rice (loose)"));
    // Set on the screen directly, without going through the form's control, before the price is
    // typed.
    screen->setSoldBy(QStringLiteral("weight"));
    type(QStringLiteral("product-add-price"), QStringLiteral("85"));
  });
  // Switching the vertical replaces the one above for the shots that follow; there is no reset
  // between them.
  setVertical(BusinessVertical::gadget);
  shoot(QStringLiteral("product-add-gadget-custom"), [&] {
    click(QStringLiteral("product-add-mode-custom"));
    type(QStringLiteral("product-add-name"), QStringLiteral("Samsung Galaxy A15 8/256"));
    type(QStringLiteral("product-add-price"), QStringLiteral("18500"));
    // Opens the premium details, so the shot has the form at its longest for this mode.
    click(QStringLiteral("premium-details-toggle"));
  });
  setVertical(BusinessVertical::motors);
  shoot(QStringLiteral("product-add-motors"), [] {}, {600, 1300});
}

}  // namespace
}  // namespace tavro::product_add_test

namespace tavro::product_add_test {
namespace {

// Takes a custom product from an empty form to its created sheet. The server's reply decides which
// sheet appears, through inventory_mode.
class ProductAddSheetGallery : public ProductAddGallery {
 protected:
  // The mode goes only into the server's reply, not into the form: "serialized" brings the sheet
  // for serialized stock even though nothing was switched on while filling in.
  void fillAndSave(const char *id, const char *name, const char *mode = "pooled", const QString &bengaliTail = {}) {
    click(QStringLiteral("product-add-mode-custom"));
    type(QStringLiteral("product-add-name"), QString::fromUtf8(name));
    // The tail is typed after the Latin part into the same field; the default is an empty string,
    // which skips the step.
    if (!bengaliTail.isEmpty()) typeBengali(QStringLiteral("product-add-name"), bengaliTail);
    type(QStringLiteral("product-add-price"), QStringLiteral("18500"));
    // Queued before the click, so the reply is there when the save asks. Each call queues one,
    // matching its one save.
    http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), okData(Json{{"id", id}, {"name", name}, {"inventory_mode", mode}}));
    click(QStringLiteral("product-add-save"));
    runUntil([&] { return shown(QStringLiteral("product-created-sheet")); });
    settle(300);
  }
};

TEST_F(ProductAddSheetGallery, CreatedSheetsAndTheDuplicateDialog) {
  shoot(QStringLiteral("product-created-sheet-pharmacy"), [&] {
    // The space at the end of the name keeps it apart from the Bengali tail typed after it.
    fillAndSave("prd_1", "Napa Extra 500 mg Tablet ", "pooled", QStringLiteral("(বেক্সিমকো ফার্মাসিউটিক্যালস লিমিটেড)"));
  }, {960, 900});
  // The same product without the tail, at phone width.
  shoot(QStringLiteral("product-created-sheet-pharmacy-narrow"), [&] { fillAndSave("prd_1", "Napa Extra 500 mg Tablet"); }, {420, 860});
  setVertical(BusinessVertical::gadget);
  // A gadget with serialized stock, in the vertical set on the line above.
  shoot(QStringLiteral("product-created-sheet-serialized"), [&] { fillAndSave("prd_2", "iPhone 15 Pro Max 256GB", "serialized"); }, {960, 900});
  setVertical(BusinessVertical::motors);
  shoot(QStringLiteral("product-add-duplicate-dialog"), [&] {
    // Typed straight away: the motors form needs no change to custom mode first.
    type(QStringLiteral("product-add-name"), QStringLiteral("Helmet Pro"));
    type(QStringLiteral("product-add-price"), QStringLiteral("1200"));
    // A 409 with reason "name" turns the save into the dialog. The existing product's name is
    // longer than the typed one, so the two can be told apart in the picture. Queued inside the
    // lambda, so each render has its own refusal.
    http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"),
                   LoopbackHttpResponse::json(409, Json{{"ok", false}, {"error", {{"code", "duplicate_product"}}},
                                                        {"details", {{"reason", "name"}, {"existing_product_id", "prd_77"},
                                                                     {"existing_product_name", "Helmet Pro (Studds, black)"}}}}));
    click(QStringLiteral("product-add-save"));
    runUntil([&] { return shown(QStringLiteral("duplicate-product-dialog")); });
    settle(300);
  }, {960, 800});
}

}  // namespace
}  // namespace tavro::product_add_test
