// Renders the inventory home in English and Bengali, light and dark, to PNG files under <build>/gallery:
// the product cards per vertical (wide and narrow), selection mode, the loading placeholder, the error
// panel and the empty list; the Batches tab with its counts, flags and long names.
#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/batches_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab_p.h"


#include <gtest/gtest.h>

namespace tavro::inventory_screen_test {
namespace {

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
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget}) {
        InventoryRig rig({.vertical = vertical});
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf(galleryProducts()));
        rig.open({1000, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p5")) != nullptr; }));
        const QString name = vertical == BusinessVertical::virarozi ? QStringLiteral("inventory-home-pharmacy") : QStringLiteral("inventory-home-gadget");
        ASSERT_TRUE(rig.shoot(name, bn, brightness));
        rig.window()->resize(390, 760);
        ASSERT_TRUE(rig.shoot(name + QStringLiteral("-compact"), bn, brightness));
        if (vertical == BusinessVertical::virarozi) {
          rig.screen->productsTab()->enterSelection(QStringLiteral("p2"));
          ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-selection"), bn, brightness));
        }
      }
      {
        InventoryRig rig;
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

std::vector<Json> galleryLots() {
  const auto lot = [](const char *id, const char *name, const char *number, const char *expiry, qint64 qty) {
    return Json{{"id", id}, {"product_id", "p1"}, {"batch_no", number}, {"expiry_date", expiry}, {"stock_qty", qty},
                {"brand_name", name}, {"generic_name", "Paracetamol"}};
  };
  Json recalled = lot("b1", "Napa Extra", "NX-2291", "2025-01-18", 40);
  recalled["is_recalled"] = true;
  recalled["is_cold_chain_broken"] = true;
  Json sample = lot("b2", "Azithrocin 500 with a rather long brand name that will not fit", "AZ-77", "2025-02-01", 5);
  sample["is_sample"] = true;
  return {lot("b0", "Seclo 20", "SC-1", "2025-01-02", 0), recalled, sample, lot("b3", "নাপা এক্সট্রা ৫০০ মিলিগ্রাম ট্যাবলেট", "NP-7", "2025-09-30", 1'250'000),
          lot("b4", "Moxacil", "MX-02", "2100-01-01", 120)};
}

TEST(InventoryGallery, RendersTheBatchesTabWithItsCounts) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      InventoryRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf(galleryProducts()));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), batchesServedFrom(galleryLots()));
      // The device's own lots, which the counts are read from.
      SqliteDatabase &db = rig.database->connection();
      db.execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES ('p1', 'p1', 'Napa', 1, 1, 'x')"));
      for (const auto &[id, expiry] : {std::pair{"e1", "2025-01-02"}, std::pair{"e2", "2024-12-01"}, std::pair{"s1", "2025-01-18"},
                                       std::pair{"s2", "2025-02-01"}, std::pair{"s3", "2025-02-10"}}) {
        db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES (?, 'p1', ?, ?, 1, 'x')"),
                   QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(expiry));
      }
      InventoryScreen *screen = rig.open({1000, 760}, bn, brightness);
      screen->tabWidget()->setCurrentIndex(int(screen->tabs().indexOf(InventoryTab::batches)));
      ASSERT_TRUE(rig.settleUntil([&] { return screen->batchesTab() && screen->batchesTab()->shownIds().size() == 5; }));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-batches-expiring-count")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-batches"), bn, brightness));
      rig.window()->resize(390, 760);
      rig.settle();
      ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-batches-compact"), bn, brightness));
    }
  }
}

}  // namespace
}  // namespace tavro::inventory_screen_test
