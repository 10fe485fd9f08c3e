// The owner-defined variants sheet rendered to build/gallery: a new group being priced, the convert mode
// with this product's row chosen, and the sheet after a run in which one create failed.
#include "tests/tavrolinde_mobile/screens/inventory/product_add/gadget_define_sheet_test_support.h"
#include "tests/support/focus_for_picture.h"


namespace tavro::gadget_define_test {
namespace {

// Drives the variants sheet into four states and photographs each one in English and Bengali,
// light and dark. Every picture is described by a factory for the sheet's options and a fill
// callback that works the open sheet the way an owner would. shoot() opens, fills, settles, drops
// the focus, takes the picture and closes, in that order, before the next combination begins. The
// only check made is that ScreenRig::shoot reports success.
class GadgetDefineGallery : public DefineSheetFixture {
 protected:
  using Fill = std::function<void()>;
  // The options come from a factory because the sheet is opened four times for one picture, and
  // each opening gets an object of its own.
  void shoot(const QString &name, const std::function<GadgetDefineVariantsOptions()> &options, const Fill &fill,
             QSize size = {960, 1100}) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        OwnerGadgetVariantBase base = baseNamed(bengali ? QStringLiteral("স্যামসাং গ্যালাক্সি এ১৫ ৮/২৫৬ জিবি (অফিসিয়াল ওয়ারেন্টি)")
                                                        : QStringLiteral("Samsung Galaxy A15 8/256GB (official warranty)"),
                                                QStringLiteral("SGA15"));
        openSheet(base, options(), bengali, size, brightness);
        fill();
        settle(120);
        // Typing and clicking in fill() can leave a field focused, so the focus is dropped once
        // the sheet has settled and just before the picture.
        test::clearFocusForPicture(window());
        ASSERT_TRUE(test::ScreenRig::shoot(name, bengali, brightness, 20)) << name.toStdString();
        closeWindow();
        settle(20);
      }
    }
  }
  void twoOptions() {
    nameOption(0, QStringLiteral("Colour"));
    addValues(0, {QStringLiteral("Black"), QStringLiteral("Mint")});
    click(QStringLiteral("gadget-define-add-option"));
    nameOption(1, QStringLiteral("Storage"));
    addValues(1, {QStringLiteral("128GB"), QStringLiteral("256GB")});
  }
};

TEST_F(GadgetDefineGallery, NewGroupConvertAndPartialRun) {
  shoot(QStringLiteral("gadget-define-new"), [] { return GadgetDefineVariantsOptions{}; }, [&] {
    twoOptions();
    typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("21500"));
    click(QStringLiteral("gadget-define-show-list-price"));
    // Row fields are named by the row's key, a JSON object in which "Colour" becomes color. This
    // row's price differs from the base price of 21500.
    typeInto(QStringLiteral(R"(gadget-define-selling-{"color":"Mint","storage":"256GB"})"), QStringLiteral("23500"));
    // 20000 is below the 21500 this row takes from the base price, so the picture includes a row
    // with a list price error.
    typeInto(QStringLiteral(R"(gadget-define-listprice-{"color":"Black","storage":"128GB"})"), QStringLiteral("20000"));
    typeInto(QStringLiteral(R"(gadget-define-barcode-{"color":"Black","storage":"256GB"})"), QStringLiteral("8801"));
  });
  shoot(QStringLiteral("gadget-define-empty"), [] { return GadgetDefineVariantsOptions{}; }, [] {}, {960, 700});
  shoot(QStringLiteral("gadget-define-convert"), [] {
    GadgetDefineVariantsOptions options;
    // Minor units, two decimals: 2'150'000 is a price of 21500.00.
    options.convertCurrentPriceMinor = 2'150'000;
    options.convertCurrentStock = 7;
    // Has to be set for the options to be complete, but this picture is taken without a submit, so
    // the body does not run.
    options.onConvertCurrent = [](QString, FreeformVariantPairs, std::optional<CatalogColourway>) -> QCoro::Task<ProductsResult<void>> {
      co_return Ok();
    };
    return options;
  }, [&] {
    twoOptions();
    click(QStringLiteral(R"(gadget-define-current-{"color":"Black","storage":"128GB"})"));
  });
  shoot(QStringLiteral("gadget-define-partial"), [] { return GadgetDefineVariantsOptions{}; }, [&] {
    nameOption(0, QStringLiteral("Type"));
    addValues(0, {QStringLiteral("ANC"), QStringLiteral("Regular"), QStringLiteral("Pro")});
    typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("3500"));
    const QString path = QStringLiteral("/api/products");
    // Replies are used up in row order: ANC is created, Regular is refused as a conflict, Pro is
    // created. They are queued inside the fill because each of the four passes submits again.
    http().enqueue(QStringLiteral("POST"), path, okData(Json{{"id", "prd_1"}}));
    http().enqueue(QStringLiteral("POST"), path, errorCode(409, "barcode_conflict", "Barcode already used by another product."));
    http().enqueue(QStringLiteral("POST"), path, okData(Json{{"id", "prd_3"}}));
    submit();
  }, {960, 900});
}

}  // namespace
}  // namespace tavro::gadget_define_test
