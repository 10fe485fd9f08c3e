// Renders the sell screen, its gates, pickers and dialogs in English and Bengali, light and dark, wide and
// compact, to PNG files under <build>/gallery, so that a person can look at them.
#include "tests/tavrolinde_mobile/screens/pos_sell_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/cart_line_controls.h"
#include "tavrolinde_mobile/src/screens/pos/cart_line_edits.h"
#include "tavrolinde_mobile/src/screens/pos/pos_pickers.h"
#include "tavrolinde_mobile/src/screens/pos/pos_product_list.h"
#include "tavrolinde_mobile/src/screens/pos/weight_entry_dialog.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/widgets/catalog_entry_sheets.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_mobile/src/auth/pending_result.h"

#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::pos_sell_test {

// A sheet opened for its picture; its answer is not needed.
template <class T>
QCoro::Task<void> opened(QCoro::Task<T> task) {
  (void)co_await std::move(task);
}

// Fails with the picture's path when it could not be made. The assertion leaves this helper and
// not the test, so the remaining pictures are still rendered.
void shoot(PosSellRig &rig, const QString &name, bool bengali, Brightness brightness) {
  ASSERT_TRUE(rig.shoot(name, bengali, brightness)) << test::galleryPath(name, bengali, brightness).toStdString();
}

// Closes the open sheet or dialog.
void dismiss(PosSellRig &rig) {
  // Escape goes to the widget that has the focus, normally inside the open sheet, and to the
  // window when none has it. The settle lets the sheet close before the next one is opened over
  // it.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rig.window(), Qt::Key_Escape);
  rig.settle(150);
}

// Seeds the pharmacy that the pictures rely on. Seclo gets no batch and Losectil shares its
// generic and strength, so the alternatives sheet has a row to show. No other product shares
// Amoxicillin's generic, which gives the empty sheet. Run it before fillPharmacyCart.
void seedPharmacy(PosSellRig &rig) {
  Json amox = productItem(QStringLiteral("p-amox"), QStringLiteral("Amoxicillin 500 mg Capsule (Moxacil) ১০টি স্ট্রিপ"), 125050, 10);
  amox["generic_name"] = "Amoxicillin Trihydrate";
  amox["strength"] = "500 mg";
  amox["form"] = "Capsule";
  amox["is_antibiotic"] = true;
  amox["ncd_class"] = "B";
  // A box is 10 strips and a strip 10 capsules, so a box holds 100 capsules. The unit picker is
  // later opened with "strip", which must be one of the level names here.
  amox["uom_hierarchy_json"] =
      R"({"base_uom":"capsule","levels":[{"name":"box","contains_uom":"strip","conversion_factor":10},{"name":"strip","contains_uom":"capsule","conversion_factor":10},{"name":"capsule"}]})";
  Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট"), 1200, 10);
  napa["generic_name"] = "Paracetamol + Caffeine";
  napa["strength"] = "500 mg";
  napa["form"] = "Tablet";
  napa["allow_loose_sale"] = true;
  Json out = productItem(QStringLiteral("p-seclo"), QStringLiteral("Seclo 20 mg Capsule"), 700, 14);
  out["generic_name"] = "Omeprazole";
  out["strength"] = "20 mg";
  Json alt = productItem(QStringLiteral("p-losec"), QStringLiteral("Losectil 20 mg Capsule"), 650, 14);
  alt["generic_name"] = "Omeprazole";
  alt["strength"] = "20 mg";
  Json syrup = productItem(QStringLiteral("p-syrup"), QStringLiteral("Tusca Plus Syrup 100 ml"), 9000, 1);
  syrup["form"] = "Syrup";
  rig.addProducts({amox, napa, out, alt, syrup});
  rig.addBatches({batchItem(QStringLiteral("b-amox"), QStringLiteral("p-amox"), 500),
                  batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 300),
                  batchItem(QStringLiteral("b-losec"), QStringLiteral("p-losec"), 80),
                  batchItem(QStringLiteral("b-syrup"), QStringLiteral("p-syrup"), 12)});
}

// Seeds the gadget shop. The two phones share a variant group for the variant picker, and both
// devices belong to the first phone, for the unit picker. Phones are counted by device and the
// charger by batch, so the cart can show both kinds of line.
void seedGadget(PosSellRig &rig) {
  Json phone = productItem(QStringLiteral("p-phone"), QStringLiteral("Samsung Galaxy A55 5G 8/256 GB Awesome Iceblue"), 5'299'900);
  phone["inventory_mode"] = "serialized";
  phone["warranty_days"] = 365;
  phone["variant_group_id"] = "vg-a55";
  phone["variant_label"] = "8/256 Iceblue";
  Json sibling = productItem(QStringLiteral("p-phone-2"), QStringLiteral("Samsung Galaxy A55 5G"), 4'899'900);
  sibling["inventory_mode"] = "serialized";
  sibling["variant_group_id"] = "vg-a55";
  sibling["variant_label"] = "8/128 Navy";
  Json charger = productItem(QStringLiteral("p-charger"), QStringLiteral("ওরিজিনাল ২৫ ওয়াট ফাস্ট চার্জার"), 250000);
  // The charger sells at Tk 2,500, above its MRP of Tk 2,400.
  charger["mrp_minor"] = 240000;
  charger["mrp_source"] = "tenant";
  charger["warranty_days"] = 180;
  rig.addProducts({phone, sibling, charger});
  rig.addBatches({batchItem(QStringLiteral("b-charger"), QStringLiteral("p-charger"), 40)});
  Json unit = unitItem(QStringLiteral("u-1"), QStringLiteral("p-phone"), QStringLiteral("R58W123ABC"), QStringLiteral("356938035643809"));
  unit["condition_grade"] = "like_new";
  unit["battery_health_pct"] = 94;
  unit["warranty_days"] = 365;
  unit["color"] = "Iceblue";
  unit["storage"] = "256 GB";
  Json unit2 = unitItem(QStringLiteral("u-2"), QStringLiteral("p-phone"), QStringLiteral("R58W123XYZ"), QStringLiteral("356938035643817"));
  unit2["condition_grade"] = "brand_new";
  rig.addUnits({unit, unit2});
}

// Needs seedPharmacy first: the products and batches are dereferenced without a check. It writes
// through the cart notifier and needs no open screen, so the callers fill the cart before they
// open one.
void fillPharmacyCart(PosSellRig &rig) {
  auto repo = rig.container->read(productRepositoryProvider);
  auto lookups = rig.container->read(counterLookupsProvider);
  PosCartNotifier &cart = rig.container->notifier(posCartProvider);
  // The order of the ids fixes the line numbers used below: 0 is Amoxicillin, 1 is Napa, 2 is the
  // syrup. Changing the order would put the quantity, the loose sale and the discount on other
  // products.
  for (const char *id : {"p-amox", "p-napa", "p-syrup"}) {
    const Product product = *repo->findById(QString::fromLatin1(id));
    const Batch batch = *lookups->pickDefaultBatch(product.id);
    cart.addLine(product, batch, {batch.stockQty});
  }
  cart.setQty(0, 3);
  cart.toggleLoose(1, true);
  cart.setLineDiscount(2, 1500);
  // Rice is seeded here and not with the other products. The weight dialog in the gallery looks it
  // up, so it depends on this function having run. Its own price is 0 because it is priced per kg.
  Json rice = productItem(QStringLiteral("p-rice"), QStringLiteral("মিনিকেট চাল (প্রিমিয়াম)"), 0);
  rice["sold_by"] = "weight";
  rice["weight_uom"] = "kg";
  rice["price_per_uom_minor"] = 7800;
  rig.addProduct(rice);
  rig.addBatches({batchItem(QStringLiteral("b-rice"), QStringLiteral("p-rice"), 100000)});
  const Product weighed = *repo->findById(QStringLiteral("p-rice"));
  cart.addWeightLine(weighed, *lookups->pickDefaultBatch(weighed.id), 1500);
}

void fillGadgetCart(PosSellRig &rig) {
  auto repo = rig.container->read(productRepositoryProvider);
  auto units = rig.container->read(productUnitRepositoryProvider);
  PosCartNotifier &cart = rig.container->notifier(posCartProvider);
  const Product phone = *repo->findById(QStringLiteral("p-phone"));
  // The line is tied to one device, found by its IMEI, where the charger's line is tied to a
  // batch.
  cart.addUnitLine(phone, *units->findByImeiOrSerial(QStringLiteral("356938035643809")));
  const Product charger = *repo->findById(QStringLiteral("p-charger"));
  const Batch batch = *rig.container->read(counterLookupsProvider)->pickDefaultBatch(charger.id);
  cart.addLine(charger, batch, {batch.stockQty});
  // Zero days on the line stands against the 180 days of the product, so the cart shows a line
  // whose warranty differs from the catalogue's.
  cart.setLineWarrantyDays(1, 0);
}

// The cart column of the narrowest two-pane till: the customer's button keeps its words (the sale actions fold
// to icons that still say theirs), a line's batch and rate stand above its controls instead of in a sliver
// beside them; a wide till keeps both in one row.
TEST(PosSellCartColumn, AtItsNarrowestKeepsTheCustomerButtonWholeAndALinesBatchReadable) {
  // Both languages are measured, because the words on the buttons differ in width and a column
  // that fits one may cut the other.
  for (const bool bn : {false, true}) {
    PosSellRig rig;
    seedPharmacy(rig);
    fillPharmacyCart(rig);
    // The width is the screen's own threshold and not a number, so the test stays at the narrowest
    // two-pane layout if the threshold moves.
    rig.openScreen({PosScreen::kTwoPaneFrom, 780}, bn, Brightness::light);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("pos-line-subtitle-0")) && rig.visible(QStringLiteral("pos-attach-customer")); }));
    auto *add = rig.visible<QToolButton>(QStringLiteral("pos-attach-customer"));
    auto *hold = rig.visible<QToolButton>(QStringLiteral("pos-hold-cart"));
    auto *abandon = rig.visible<QToolButton>(QStringLiteral("pos-abandon-cart"));
    QWidget *subtitle = rig.visible(QStringLiteral("pos-line-subtitle-0"));
    QWidget *line = rig.visible(QStringLiteral("pos-cart-line-0"));
    ASSERT_TRUE(add && hold && abandon && subtitle && line);
    // A button narrower than its size hint has no room for its whole text.
    EXPECT_GE(add->width(), add->sizeHint().width()) << bn << ": the customer's button is cut";
    EXPECT_EQ(hold->toolButtonStyle(), Qt::ToolButtonIconOnly) << bn;
    // With the words gone from the button, the accessible name is where they remain for a screen
    // reader.
    EXPECT_EQ(hold->accessibleName(), bn ? QStringLiteral("রাখুন") : QStringLiteral("Hold"));
    EXPECT_EQ(abandon->toolButtonStyle(), Qt::ToolButtonIconOnly) << bn;
    EXPECT_EQ(abandon->accessibleName(), bn ? QStringLiteral("বাতিল") : QStringLiteral("Abandon"));
    // Beside the controls the batch text would get the space they leave. More than half of the
    // line's width means it has a row to itself.
    EXPECT_GT(subtitle->width(), line->width() / 2) << bn << ": the batch was squeezed beside the controls";

    // The same window is widened, so this also checks that a layout already folded opens out
    // again. The wait watches the hold button until its words are back.
    rig.window()->resize(1280, 800);
    ASSERT_TRUE(rig.settleUntil([&] { return hold->toolButtonStyle() == Qt::ToolButtonTextBesideIcon; })) << bn;
    // The subtitle is looked up again, since the new layout may have replaced the widget found
    // before.
    QWidget *wideSubtitle = rig.visible(QStringLiteral("pos-line-subtitle-0"));
    QWidget *stepper = rig.visible(QStringLiteral("pos-line-minus-0"));
    ASSERT_TRUE(wideSubtitle && stepper);
    {
      const QWidget *window = rig.window();
      // Both points are mapped into the window, because the widgets may have different parents.
      // The subtitle's right edge must lie left of the minus button. On a row of its own it would
      // stretch past that point.
      EXPECT_LT(wideSubtitle->mapTo(window, QPoint(wideSubtitle->width(), 0)).x(), stepper->mapTo(window, QPoint(0, 0)).x())
          << bn << ": a wide cart keeps the batch beside the controls";
    }
  }
}

// Goes through both languages and both brightnesses, with new rigs for each pairing, so no sheet,
// cart or term of one picture carries over to the next pairing. Within a rig the order matters: a
// sheet is opened, photographed and dismissed before the next one, and the window is resized last.
TEST(PosSellGallery, RendersTheSellScreenItsGatesPickersAndDialogs) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        PosSellRig rig;
        seedPharmacy(rig);
        fillPharmacyCart(rig);
        rig.openScreen({1280, 800}, bn, brightness);
        rig.container->set(productSearchTermProvider, QStringLiteral("amox"));
        rig.settle(100);
        shoot(rig, QStringLiteral("pos-sell-wide"), bn, brightness);
        // The cart by keyboard: the line the keys act on is marked while the list has the focus.
        if (QWidget *cart = rig.find<QWidget>(QStringLiteral("pos-cart-list"))) {
          cart->setFocus(Qt::TabFocusReason);
          QTest::keyClick(cart, Qt::Key_Down);
          shoot(rig, QStringLiteral("pos-sell-cart-keys"), bn, brightness);
          // The focus goes back to the search field, so the pictures after this one are taken
          // without the cart list in keyboard use.
          rig.search()->setFocus();
        }
        // Without a term the pane goes back to its tiles. The settle gives the list time to change
        // before the picture.
        rig.container->set(productSearchTermProvider, QString());
        rig.settle(100);
        shoot(rig, QStringLiteral("pos-sell-tiles"), bn, brightness);
        const Product amox = *rig.container->read(productRepositoryProvider)->findById(QStringLiteral("p-amox"));
        // The sheet's task ends when the sheet is answered, so waiting for it here would stop the
        // test before the picture. It is started and left running, and the dismiss after the
        // picture brings it to its end.
        fireAndForget(opened(showUomPickerSheet(rig.screen, amox, QStringLiteral("strip"))), QStringLiteral("gallery"));
        shoot(rig, QStringLiteral("pos-uom-picker"), bn, brightness);
        dismiss(rig);
        const Product seclo = *rig.container->read(productRepositoryProvider)->findById(QStringLiteral("p-seclo"));
        fireAndForget(showAlternativesSheet(rig.screen, *rig.container, seclo), QStringLiteral("gallery"));
        shoot(rig, QStringLiteral("pos-alternatives-sheet"), bn, brightness);
        dismiss(rig);
        // No other product in stock shares the capsule's generic.
        fireAndForget(showAlternativesSheet(rig.screen, *rig.container, amox), QStringLiteral("gallery"));
        shoot(rig, QStringLiteral("pos-alternatives-sheet-empty"), bn, brightness);
        dismiss(rig);
        fireAndForget(opened(showQtyEntryDialog(rig.screen, 3)), QStringLiteral("gallery"));
        rig.settle(100);
        // 2.5 is entered and OK is pressed before the picture, so it shows the dialog after a
        // fraction was tried and not as it first opened.
        if (auto *field = rig.find<QLineEdit>(QStringLiteral("pos-line-qty-field"))) field->setText(QStringLiteral("2.5"));
        if (auto *ok = rig.find<QPushButton>(QStringLiteral("pos-line-qty-ok"))) ok->click();
        shoot(rig, QStringLiteral("pos-qty-dialog"), bn, brightness);
        dismiss(rig);
        // Found because fillPharmacyCart added it; seedPharmacy alone does not.
        const Product rice = *rig.container->read(productRepositoryProvider)->findById(QStringLiteral("p-rice"));
        fireAndForget(opened(showWeightEntryDialog(rig.screen, rice)), QStringLiteral("gallery"));
        rig.settle(100);
        // setText puts the number in without any key press, which will do for a valid one. The
        // refused letter further down is sent as a real key, since the refusal is an answer to
        // typing.
        if (auto *field = rig.find<QLineEdit>(QStringLiteral("pos-weight-field"))) field->setText(QStringLiteral("1.25"));
        shoot(rig, QStringLiteral("pos-weight-dialog"), bn, brightness);
        // A letter typed after the number is refused, with the word that says what goes there.
        if (auto *field = rig.find<QLineEdit>(QStringLiteral("pos-weight-field"))) QTest::keyClick(field, 'x');
        shoot(rig, QStringLiteral("pos-weight-dialog-refused"), bn, brightness);
        dismiss(rig);
        fireAndForget(opened(showLearnBarcodeSheet(rig.screen, *rig.container, QStringLiteral("8941000012346"))), QStringLiteral("gallery"));
        shoot(rig, QStringLiteral("pos-learn-barcode-sheet"), bn, brightness);
        dismiss(rig);
        // The catalogue item is built by hand and not stored. It has a name in each language, so
        // the sheet has one to show in both sets of pictures.
        GroceryCatalogProduct item;
        item.id = QStringLiteral("gc_8941000012346");
        item.name = QStringLiteral("Cocola Egg Noodles Family Pack 496 g");
        item.nameBn = QStringLiteral("কোকোলা এগ নুডলস ফ্যামিলি প্যাক ৪৯৬ গ্রাম");
        item.brandName = QStringLiteral("Cocola");
        item.mrpMinor = 16000;
        fireAndForget(opened(showCatalogQuickAddSheet(rig.screen, *rig.container, QStringLiteral("8941000012346"), item)),
                      QStringLiteral("gallery"));
        shoot(rig, QStringLiteral("pos-catalog-quick-add"), bn, brightness);
        dismiss(rig);
        // The narrowest window that still keeps the cart beside the products: the cart column at its narrowest.
        rig.window()->resize(PosScreen::kTwoPaneFrom, 780);
        // Both signs are awaited: the right pane is there and the tab bar is gone. Either one
        // alone could be true halfway through the change of layout.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("pos-right-pane")) != nullptr && rig.visible(QStringLiteral("pos-tab-bar")) == nullptr; }));
        shoot(rig, QStringLiteral("pos-sell-two-panes-narrowest"), bn, brightness);
        // At 420 the two panes no longer fit, so this is the compact layout, reached by shrinking
        // the window in use and not by opening a new one.
        rig.window()->resize(420, 780);
        shoot(rig, QStringLiteral("pos-sell-compact"), bn, brightness);
      }
      {
        PosSellRig rig(BusinessVertical::gadget);
        seedGadget(rig);
        // The cart is filled before the screen opens, so the first picture already shows the phone
        // and the charger.
        fillGadgetCart(rig);
        rig.openScreen({1280, 800}, bn, brightness);
        shoot(rig, QStringLiteral("pos-sell-gadget"), bn, brightness);
        auto repo = rig.container->read(productRepositoryProvider);
        const Product phone = *repo->findById(QStringLiteral("p-phone"));
        // The picker is given the list of devices by its caller. Both seeded units belong to this
        // phone, so there are two to choose from.
        fireAndForget(opened(showUnitPickerSheet(rig.screen, *rig.container, phone,
                                          rig.container->read(productUnitRepositoryProvider)->inStockUnitsFor(phone.id))),
                      QStringLiteral("gallery"));
        shoot(rig, QStringLiteral("pos-unit-picker"), bn, brightness);
        dismiss(rig);
        // The siblings are read by the group id that seedGadget gave both phones; a change of that
        // id there must be made here too.
        const QList<Product> siblings = rig.container->read(counterLookupsProvider)->siblingsInVariantGroup(QStringLiteral("vg-a55"));
        fireAndForget(opened(showVariantPickerSheet(rig.screen, *rig.container, {QStringLiteral("p-phone")}, siblings)), QStringLiteral("gallery"));
        shoot(rig, QStringLiteral("pos-variant-picker"), bn, brightness);
        dismiss(rig);
        const CartLine charger = rig.cart().lines.at(1);
        fireAndForget(opened(showLinePriceDialog(rig.screen, *rig.container, 1, charger, QStringLiteral("gadget"))), QStringLiteral("gallery"));
        rig.settle(100);
        // 2399.99 is one minor unit below the charger's MRP of 2400.00, where its list price is
        // above it.
        if (auto *field = rig.find<QLineEdit>(QStringLiteral("pos-line-price-field"))) field->setText(QStringLiteral("2399.99"));
        shoot(rig, QStringLiteral("pos-line-price-dialog"), bn, brightness);
        dismiss(rig);
        fireAndForget(opened(showLineWarrantyDialog(rig.screen, charger)), QStringLiteral("gallery"));
        rig.settle(100);
        if (auto *field = rig.find<QLineEdit>(QStringLiteral("pos-line-warranty-field"))) field->setText(QStringLiteral("3651"));
        shoot(rig, QStringLiteral("pos-line-warranty-dialog"), bn, brightness);
        dismiss(rig);
      }
      {
        PosSellRig rig;
        seedPharmacy(rig);
        rig.setHealthOffset(-372);
        rig.openScreen({1000, 640}, bn, brightness);
        // The picture has to wait for the gate by name, or it could catch the screen before the
        // clock check has closed it.
        rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("clock"); });
        shoot(rig, QStringLiteral("pos-gate-clock"), bn, brightness);
      }
      {
        // The counter opened while the device's database is still being opened.
        const PendingResult<std::shared_ptr<AppDatabase>> held;
        // The override makes the database provider wait on held, which keeps the loading gate up
        // for as long as the test wants. The lambda has its own copy of held, yet completing the
        // outer one ends the wait, so the copies share one result. It is declared before the rig
        // and so outlives it.
        PosSellRig rig(BusinessVertical::virarozi, {},
                       {overrideWith(appDatabaseProvider, [held](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> { co_return co_await held; })});
        rig.openScreen({1000, 640}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("loading"); }));
        shoot(rig, QStringLiteral("pos-gate-loading"), bn, brightness);
        // Opened before the rig goes, so the wait ends with it.
        held.complete(rig.TestWorld::database);
        rig.settle(50);
      }
      for (const bool failed : {false, true}) {
        PosSellRig rig;
        // The server leaves its requests unanswered, so no real sync can finish and overwrite the
        // status that is set by hand below.
        rig.server.setHook([](const auto &) -> std::optional<test::LoopbackHttpResponse> { return test::LoopbackHttpResponse::stalled(); });
        if (failed) {
          rig.container->set(tenantCatalogSyncStatusProvider,
                             TenantCatalogSyncFailed{QStringLiteral("HTTP 503 from /api/products?page=3&limit=500 (upstream timed out)"),
                                                     QStringLiteral("server")});
        } else {
          rig.container->set(tenantCatalogSyncStatusProvider, TenantCatalogSyncRunning{12500, 48210});
        }
        // The status is in place before the screen opens, so the gate is there from the first
        // frame.
        rig.openScreen({1000, 640}, bn, brightness);
        shoot(rig, failed ? QStringLiteral("pos-gate-catalog-failed") : QStringLiteral("pos-gate-catalog"), bn, brightness);
      }
    }
  }
  // Two files written above are read back to see that the brightness reached the drawing: had it
  // been ignored, the light and dark pictures would be the same.
  const QImage light(test::galleryPath(QStringLiteral("pos-sell-wide"), false, Brightness::light));
  const QImage dark(test::galleryPath(QStringLiteral("pos-sell-wide"), false, Brightness::dark));
  // A picture that failed to load would also differ from the dark one, and the comparison below
  // would pass for the wrong reason.
  ASSERT_FALSE(light.isNull());
  EXPECT_NE(light, dark);
}

}  // namespace tavro::pos_sell_test
