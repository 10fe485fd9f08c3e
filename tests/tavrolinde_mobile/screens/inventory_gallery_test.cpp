// Renders the inventory home in English and Bengali, light and dark, to PNG files under <build>/gallery:
// the product cards per vertical (wide and narrow), selection mode, the loading placeholder, the error
// panel and the empty list.
#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab_p.h"


#include <gtest/gtest.h>

namespace tavro::inventory_screen_test {
namespace {

// The five rows differ in what a card has to draw: a promotion of 1200 under the 1400 and 1500
// given for p1, a name too long for its line, a hidden row at zero stock, a service whose zero
// stock is not tracked, and a serialized phone. The same rows go to both verticals, so paired
// pictures differ only by the vertical.
std::vector<Json> galleryProducts() {
  Json promo = productJson("p1", "Napa Extra", 240, 1500, 1400);
  promo["promo_price_minor"] = 1200;
  promo["promo_name"] = "Winter deal";
  Json drug = productJson("p2", "Azithrocin 500 with a rather long brand name that will not fit", 12, 4500, 3500);
  drug["is_antibiotic"] = true;
  drug["rx_required"] = true;
  drug["ncd_class"] = "B";
  Json empty = productJson("p3", "Seclo 20", 0, 700, 650);
  empty["hidden_online"] = true;
  Json service = productJson("p4", "Blood pressure check", 0, 5000, 5000);
  service["stock_tracked"] = false;
  Json phone = productJson("p5", "Galaxy A15 128 GB", 3, 2'200'000, 2'050'000);
  phone["inventory_mode"] = "serialized";
  phone["manufacturer"] = "Samsung";
  return {promo, drug, empty, service, phone};
}

TEST(InventoryGallery, RendersTheHomeItsCardsAndItsPanels) {
  // Each language and brightness gives eight pictures: two verticals at two widths, one selection,
  // and three panels. Four combinations make 32 in all.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget}) {
        InventoryRig rig({.vertical = vertical});
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf(galleryProducts()));
        rig.open({1000, 760}, bn, brightness);
        // The p5 card belongs to the last row, so waiting for it keeps the loading placeholder out
        // of the picture.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p5")) != nullptr; }));
        const QString name = vertical == BusinessVertical::virarozi ? QStringLiteral("inventory-home-pharmacy") : QStringLiteral("inventory-home-gadget");
        ASSERT_TRUE(rig.shoot(name, bn, brightness));
        // The open window is resized instead of a new one being made, so the compact picture also
        // shows the cards laid out again from 1000 to 390 pixels.
        rig.window()->resize(390, 760);
        ASSERT_TRUE(rig.shoot(name + QStringLiteral("-compact"), bn, brightness));
        if (vertical == BusinessVertical::virarozi) {
          // Selection comes last because the mode stays on and would show in the other two
          // pictures. This one is therefore 390 pixels wide.
          rig.screen->productsTab()->enterSelection(QStringLiteral("p2"));
          ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-selection"), bn, brightness));
        }
      }
      {
        InventoryRig rig;
        // A stalled answer holds the page in its loading state, so no wait is needed before the
        // picture.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), test::LoopbackHttpResponse::stalled());
        rig.open({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-loading"), bn, brightness));
      }
      {
        InventoryRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                         test::LoopbackHttpResponse::json(403, Json{{"ok", false}, {"error", Json{{"code", "forbidden"}}}}));
        rig.open({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-error-state")).isEmpty(); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-error"), bn, brightness));
      }
      {
        InventoryRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
        rig.open({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-empty-state")).isEmpty(); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-empty"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::inventory_screen_test
