// Renders the inventory home's header pieces in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the filter sheet (narrow) and dialog (wide), the command menu's drop-down and sheet,
// the operation panel, and the home with its alerts strip and active filter chips.
#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_command_menu_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_adjust_sheet.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/render_checks.h"
#include "tests/support/hold_still.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::inventory_screen_test {
namespace {

// Lets the page settle and holds it still before grabbing, so that the picture is not taken
// halfway through a change. The ASSERT at the end leaves only this helper; the calling test goes
// on to its next picture.
void shootShell(InventoryRig &rig, const QString &name, bool bn, Brightness brightness, QWidget *popup = nullptr) {
  rig.settle(200);
  test::holdStill(rig.window());
  QImage image = rig.window()->grab().toImage();
  // A popup is a window of its own and is missing from the grab of the main window. It is painted
  // in by hand, its screen position mapped into the window's coordinates. The inner scope ends the
  // painter before the image is checked and saved.
  if (popup && popup->isVisible()) {
    QPainter painter(&image);
    painter.drawPixmap(rig.window()->mapFromGlobal(popup->pos()), popup->grab());
  }
  test::checkRender(rig.window(), name, bn, brightness, image);
  ASSERT_TRUE(image.save(test::galleryPath(name, bn, brightness))) << name.toStdString();
}

// Gives three products for either kind of shop. The gadget pair g1 and g2 share one
// "catalog_product_id" but differ in stock and price, while g3 has none. The pharmacy set mixes
// short class codes with one long class name, which puts label width to the test.
std::vector<Json> shellProducts(bool gadget) {
  if (gadget) {
    Json phone = productJson("g1", "Galaxy A15 128 GB", 3, 2'200'000, 2'050'000);
    phone["manufacturer"] = "Samsung";
    phone["catalog_product_id"] = "cat_a15";
    Json twin = productJson("g2", "Galaxy A15 (blue)", 2, 2'200'000, 2'100'000);
    twin["manufacturer"] = "Samsung";
    twin["catalog_product_id"] = "cat_a15";
    Json laptop = productJson("g3", "ThinkPad E14 Gen 5", 25, 9'500'000, 9'200'000);
    laptop["manufacturer"] = "Lenovo";
    return {phone, twin, laptop};
  }
  Json a = productJson("p1", "Napa Extra", 4, 1500, 1400);
  a["therapeutic_class"] = "6";
  Json b = productJson("p2", "Seclo 20", 60, 700, 650);
  b["therapeutic_class"] = "7";
  Json c = productJson("p3", "Azithrocin 500", 8, 4500, 3500);
  c["therapeutic_class"] = "Antibiotics (macrolides and long class names)";
  return {a, b, c};
}

// Has to run before the screen is opened, so that the first requests already meet these answers.
void routeShell(InventoryRig &rig, bool gadget) {
  const std::vector<Json> products = shellProducts(gadget);
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [products](const test::LoopbackHttpRequest &request) {
    // A request for one item gets an empty page with a total of 14. That differs from the three
    // products listed, so a count taken from "total" cannot be confused with the length of the
    // list.
    if (request.query.queryItemValue(QStringLiteral("limit")) == QLatin1String("1")) return pageOf({}, false, 14);
    // The filters in the request are ignored and the same products always come back. That is why
    // the card for p3 can be awaited below although the query asks for category "7" and p3 has
    // another class.
    return pageOf(products);
  });
  Json branches = Json::array();
  branches.push_back(Json{{"id", "brn_main"}, {"name", "Dhanmondi main branch"}, {"is_active", true}});
  branches.push_back(Json{{"id", "brn_uttara"}, {"name", "Uttara sector 7"}, {"is_active", true}});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", branches}}}}));
  // Replaces the empty facets the rig starts with. The "Phone" entry is the one the filter dialog
  // is later awaited on.
  if (gadget) {
    Json facets = Json{{"catalog_sources", Json::array({"mobile", "laptop", "local"})},
                       {"product_types", Json::array({"equipment", "consumable"})},
                       {"device_categories", Json::array({"Phone", "Laptop", "Accessory"})}};
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/facets"),
                     test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", facets}}));
  }
}

// Runs four passes, two languages by two brightnesses, with seven pictures in each. Every block
// builds its own rig, so filters, routes and open windows do not carry over from one block to the
// next.
TEST(InventoryShellGallery, RendersTheFilterSheetMenusPanelAndAlerts) {
  AccessibilityFlags::instance().setReducedMotion(true);  // every panel in its place for the picture
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        InventoryRig rig;
        routeShell(rig, false);
        // Set before the screen opens, so the filters are active from the first load. The minimum
        // of 12345 paisa is 123.45 taka, an amount that is not whole, and the branch id is not one
        // of the two routed above.
        rig.container->set(inventoryQueryProvider,
                           InventoryQuery().copyWith({.category = QStringLiteral("7"), .priceMinPaisa = qint64(12345),
                                                      .branchId = QStringLiteral("brn_0123456789abcdef0123456789abcdef"),
                                                      .rxRequired = true, .ncdClass = inventory::NcdClass::B}));
        rig.open({1000, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-product-card-p3")) != nullptr; }));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-hidden-online-banner")) != nullptr; }));
        shootShell(rig, QStringLiteral("inventory-alerts"), bn, brightness);
        // The same open page is narrowed to phone width, where the filter button brings up the
        // sheet; at 1100 wide, further down, it brings up the dialog.
        rig.window()->resize(390, 780);
        rig.settle();
        QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("inventory-advanced-filters-button")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-branch-dropdown")) != nullptr; }));
        shootShell(rig, QStringLiteral("inventory-filter-sheet"), bn, brightness);
      }
      {
        // The alerts strip's "Fix all" asks before every hidden product's price becomes a pack price.
        InventoryRig rig;
        routeShell(rig, false);
        rig.open({1280, 720}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-hidden-online-convert")) != nullptr; }));
        // This click only raises the question. The confirm button is never pressed, so the picture
        // shows the dialog with nothing converted.
        QTest::mouseClick(rig.visible<QWidget>(QStringLiteral("inventory-hidden-online-convert")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-hidden-online-confirm")) != nullptr; }));
        shootShell(rig, QStringLiteral("inventory-convert-pack-prices-open"), bn, brightness);
        // The way out reads as a text button beside the filled Convert, not as a second Convert.
        const QImage shown = rig.window()->grab().toImage();
        // Reads one pixel at the button's mid height, `x` being counted from its left edge. A
        // negative `x` therefore falls outside the button, on whatever lies behind it.
        const auto colourAt = [&](const char *name, int x) {
          auto *button = rig.visible<QWidget>(QString::fromLatin1(name));
          return shown.pixelColor(button->mapTo(rig.window(), QPoint(x, button->height() / 2)));
        };
        // Compares a pixel 6 inside Cancel with one 12 to its left. Equal colours mean the button
        // has no fill of its own, and the next check makes sure Convert does not share that
        // colour.
        EXPECT_EQ(colourAt("inventory-hidden-online-cancel", 6), colourAt("inventory-hidden-online-cancel", -12)) << "Cancel is filled";
        EXPECT_NE(colourAt("inventory-hidden-online-cancel", 6), colourAt("inventory-hidden-online-confirm", 6));
      }
      {
        InventoryRig rig({.vertical = BusinessVertical::gadget});
        routeShell(rig, true);
        rig.container->set(inventoryQueryProvider, InventoryQuery().copyWith({.uncategorized = true}));
        rig.open({1100, 800}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-product-card-g3")) != nullptr; }));
        QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("inventory-advanced-filters-button")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-devicecategory-option-Phone")) != nullptr; }));
        shootShell(rig, QStringLiteral("inventory-filter-dialog"), bn, brightness);
        // The dialog is dismissed first, so it does not cover the menu in the next pictures.
        QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("inventory-filter-cancel")), Qt::LeftButton);
        rig.settle();

        auto *menu = rig.visible<InventoryCommandMenu>(QStringLiteral("inventory-actions-menu"));
        ASSERT_TRUE(menu);
        menu->openDropDown();
        shootShell(rig, QStringLiteral("inventory-actions-dropdown"), bn, brightness, menu->dropDown());
        menu->openDropDown();
        // The result is not waited for, because the panel has to be open still when the picture is
        // taken; the Escape sent to the barrier below is what dismisses it.
        fireAndForget(showStockAdjustSheet(rig.screen, *rig.container), QStringLiteral("gallery"));
        shootShell(rig, QStringLiteral("inventory-operation-panel"), bn, brightness);
        QTest::keyClick(rig.visible(QStringLiteral("inventory-operation-barrier")), Qt::Key_Escape);
        rig.window()->resize(390, 780);
        rig.settle();
        // `menu` was looked up at the wide size and is used again after the resize, so the page
        // must keep the same widget across both widths. Here a real click opens it, and no popup
        // is passed since the sheet is expected in the window's own grab.
        QTest::mouseClick(menu, Qt::LeftButton);
        shootShell(rig, QStringLiteral("inventory-actions-sheet"), bn, brightness);
      }
    }
  }
  // The flag sits in a shared instance and outlives the rigs, so it is switched off for tests that
  // run later in the same process.
  AccessibilityFlags::instance().setReducedMotion(false);
}

}  // namespace
}  // namespace tavro::inventory_screen_test
