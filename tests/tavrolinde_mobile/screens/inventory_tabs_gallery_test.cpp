// Renders the inventory home's Batches (with its expiry counts), Manufacturers and Network tabs (the Batches and Network tabs also
// loading, empty and offline), the batches sheet (wide dialog and narrow sheet) and the network stock page,
// in English and Bengali, light and dark, to <build>/gallery.
#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/batches_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/network_stock_screen_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace tavro::inventory_screen_test {
namespace {

// Five lots over two products, one for each case the tiles draw against the rig's 15 January 2025:
// b1 ends that day, b2 has 7 days left, b3 has 26, b4 is already expired with nothing on hand, and
// b5 carries the 2100-01-01 date that reads as no expiry.
test::LoopbackHttpResponse galleryBatches() {
  const auto batch = [](const char *id, const char *product, const char *expiry, const char *brand, const char *number, qint64 qty) {
    return Json{{"id", id}, {"product_id", product}, {"batch_no", number}, {"expiry_date", expiry},
                {"stock_qty", qty}, {"brand_name", brand}, {"generic_name", "Amoxicillin Trihydrate"}};
  };
  // Both flags sit on one lot with a long brand name, so the tile has to fit two pills beside a
  // long title.
  Json recalled = batch("b1", "p1", "2025-01-15", "Moxacil 500 mg capsule with a long brand name", "MX-2024-0001", 40);
  recalled["is_recalled"] = true;
  recalled["is_cold_chain_broken"] = true;
  Json sample = batch("b2", "p1", "2025-01-22", "Moxacil 500 mg capsule with a long brand name", "MX-2024-0002", 6);
  sample["is_sample"] = true;
  Json items = Json::array({recalled, sample, batch("b3", "p1", "2025-02-10", "Moxacil 500 mg capsule with a long brand name", "MX-2025-0003", 120),
                            batch("b4", "p2", "2025-01-10", "Napa Extra", "NX-778", 0),
                            batch("b5", "p2", "2100-01-01", "Napa Extra", "NX-779", 1250)});
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}}}});
}

// The three totals cover the three tones: 42 is in stock, 14 is low and 0 is out. They are written
// by hand, not summed, so a changed row needs its total changed too: 0 + 38 + 4 = 42. One row
// names a branch that galleryBranches never lists, so its chip is labelled by the id.
test::LoopbackHttpResponse galleryNetwork() {
  const auto row = [](const char *branch, qint64 stock, qint64 transit) {
    return Json{{"branch_id", branch}, {"stock_qty", stock}, {"in_transit_qty", transit}};
  };
  Json items = Json::array({
      Json{{"product_id", "p1"}, {"brand_name", "Moxacil 500 mg capsule"}, {"generic_name", "Amoxicillin"}, {"manufacturer", "Square"},
           {"branches", Json::array({row("brn_main", 0, 12), row("brn_uttara", 38, 0), row("brn_7f3a9c2e11d04b5c", 4, 0)})},
           {"total_stock_qty", 42}, {"total_in_transit_qty", 12}},
      Json{{"product_id", "p2"}, {"brand_name", "Napa Extra"}, {"generic_name", "Paracetamol + Caffeine"}, {"manufacturer", "Beximco"},
           {"branches", Json::array({row("brn_main", 14, 0)})}, {"total_stock_qty", 14}, {"total_in_transit_qty", 0}},
      Json{{"product_id", "p3"}, {"brand_name", "Seclo 20"}, {"generic_name", "Omeprazole"}, {"manufacturer", "Square"},
           {"branches", Json::array()}, {"total_stock_qty", 0}, {"total_in_transit_qty", 0}},
  });
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}}}});
}

// One active branch is the case in which the network view shows its single-branch hint. brn_mirpur
// has no row in galleryNetwork, so its chip can come only from this list.
test::LoopbackHttpResponse galleryBranches(bool several) {
  Json items = Json::array({Json{{"id", "brn_main"}, {"name", "Dhanmondi main"}, {"is_active", true}}});
  if (several) {
    items.push_back(Json{{"id", "brn_uttara"}, {"name", "Uttara Sector 7"}, {"is_active", true}});
    items.push_back(Json{{"id", "brn_mirpur"}, {"name", "Mirpur 10"}, {"is_active", true}});
  }
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}}}});
}

// Runs before rig.open, so that the first requests find their answers. The product stocks equal
// the sums of galleryBatches: 40 + 6 + 120 = 166 for p1 and 0 + 1250 = 1250 for p2. A test may
// route a path again afterwards to replace that one answer.
void routeAll(InventoryRig &rig, bool severalBranches) {
  Json first = productJson("p1", "Moxacil 500 mg capsule with a long brand name", 166);
  first["manufacturer"] = "Square Pharmaceuticals PLC";
  Json second = productJson("p2", "Napa Extra", 1250);
  second["manufacturer"] = "Beximco Pharmaceuticals";
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({first, second}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), galleryBatches());
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"), galleryNetwork());
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), galleryBranches(severalBranches));
}

// The device's own lots, which the Batches tab's counts are read from: two expired and three expiring soon on
// the rig's 15 January.
void seedCountedLots(InventoryRig &rig) {
  SqliteDatabase &db = rig.database->connection();
  db.execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES ('p1', 'p1', 'Moxacil', 1, 1, 'x')"));
  // s1 ends on the rig's own day and still counts as expiring, with s2 at 7 days and s3 at 26. The
  // server's list holds only one expired lot, so a count of two can come only from these rows.
  for (const auto &[id, expiry] : {std::pair{"e1", "2025-01-10"}, std::pair{"e2", "2024-12-01"}, std::pair{"s1", "2025-01-15"},
                                   std::pair{"s2", "2025-01-22"}, std::pair{"s3", "2025-02-10"}}) {
    db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES (?, 'p1', ?, ?, 1, 'x')"),
               QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(expiry));
  }
}

// Four passes, two languages by two brightnesses, with seven renders each. Every rig lives in its
// own block and is gone before the next one opens. A failed ASSERT here leaves the whole test, so
// the renders after it are not made.
TEST(InventoryTabsGallery, RendersBatchesManufacturersNetworkAndTheSheet) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        InventoryRig rig;
        routeAll(rig, true);
        seedCountedLots(rig);
        InventoryScreen *screen = rig.open({1000, 760}, bn, brightness);
        // The index is looked up because the set of tabs depends on the vertical.
        screen->tabWidget()->setCurrentIndex(int(screen->tabs().indexOf(InventoryTab::batches)));
        // The lots come from the server and the counts from the device, so each needs its own wait
        // before the shot.
        ASSERT_TRUE(rig.settleUntil([&] { return screen->batchesTab()->shownIds().size() == 5; }));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-batches-expiring-count")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-batches"), bn, brightness));
        screen->tabWidget()->setCurrentIndex(int(screen->tabs().indexOf(InventoryTab::manufacturers)));
        ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-manufacturers"), bn, brightness));
        screen->tabWidget()->setCurrentIndex(int(screen->tabs().indexOf(InventoryTab::network)));
        // This chip needs both answers: the stock gives the p1 row and the branch list gives
        // brn_mirpur. Waiting for the row alone could shoot before the branch names are in.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-network-chip-p1-brn_mirpur")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-network"), bn, brightness));

        screen->tabWidget()->setCurrentIndex(0);
        inventory::Product product = screen->productsTab()->shownProducts().value(0);
        // The task is not awaited. The test goes on at once and waits for b3, the last of p1's
        // lots, whose row shows that the sheet has been filled.
        fireAndForget(openBatchesSheet(screen, *rig.container, product), QStringLiteral("gallery"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-batch-row-b3")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-batches-sheet"), bn, brightness));
      }
      {
        InventoryRig rig;
        routeAll(rig, false);
        InventoryScreen *screen = rig.open({390, 760}, bn, brightness);
        // The sheet further down takes the first shown product, so the list must be loaded by
        // then; value(0) on an empty list would give a default product instead.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
        screen->tabWidget()->setCurrentIndex(int(screen->tabs().indexOf(InventoryTab::batches)));
        ASSERT_TRUE(rig.settleUntil([&] { return screen->batchesTab()->shownIds().size() == 5; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-batches-compact"), bn, brightness));
        screen->tabWidget()->setCurrentIndex(0);
        fireAndForget(openBatchesSheet(screen, *rig.container, screen->productsTab()->shownProducts().value(0)), QStringLiteral("gallery"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-batch-row-b3")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("inventory-batches-sheet-compact"), bn, brightness));
      }
      {
        InventoryRig rig;
        routeAll(rig, false);
        rig.open({390, 760}, bn, brightness);
        // The page is built directly instead of being reached through a route; open comes first
        // because it sets up the window, the language and the brightness.
        auto *page = new NetworkStockScreen(*rig.container, rig.router.get(), rig.window());
        rig.window()->setCentralWidget(page);
        // p3 is the last item of the answer and has no branch rows, so this also waits for a
        // product with no stock anywhere to be listed.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-network-row-p3")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("network-stock-compact"), bn, brightness));
      }
    }
  }
}

// The Batches and Network tabs while their reads are held and with nothing to list, and the Network tab
// signed out.
TEST(InventoryTabsGallery, RendersTheTabsLoadingEmptyAndOffline) {
  // Each render is named after the state it shows.
  const auto show = [](InventoryRig &rig, InventoryScreen *screen, InventoryTab tab, const char *state, bool bn, Brightness brightness) {
    // The state string names both the widget waited for and the render. An ASSERT in this lambda
    // leaves only the lambda, so a state that fails does not stop the ones after it.
    screen->tabWidget()->setCurrentIndex(int(screen->tabs().indexOf(tab)));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(state)) != nullptr; })) << state;
    ASSERT_TRUE(rig.shoot(QString::fromLatin1(state), bn, brightness));
  };
  const test::LoopbackHttpResponse none = test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", Json::array()}}}});
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        InventoryRig rig;
        routeAll(rig, true);
        // Routed after routeAll, so these replace its answers. A stalled answer keeps the read
        // open, and with it the loading state through the wait and the shot.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), test::LoopbackHttpResponse::stalled());
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"), test::LoopbackHttpResponse::stalled());
        InventoryScreen *screen = rig.open({1000, 760}, bn, brightness);
        show(rig, screen, InventoryTab::batches, "inventory-batches-loading", bn, brightness);
        show(rig, screen, InventoryTab::network, "inventory-network-loading", bn, brightness);
      }
      {
        InventoryRig rig;
        routeAll(rig, true);
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), none);
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"), none);
        InventoryScreen *screen = rig.open({1000, 760}, bn, brightness);
        show(rig, screen, InventoryTab::batches, "inventory-batches-empty", bn, brightness);
        show(rig, screen, InventoryTab::network, "inventory-network-empty", bn, brightness);
      }
      {
        // No routes are set: signed out, the network tab reaches its offline state without a
        // request.
        InventoryRig rig(RigOptions{.signedIn = false});
        InventoryScreen *screen = rig.open({1000, 760}, bn, brightness);
        show(rig, screen, InventoryTab::network, "inventory-network-offline", bn, brightness);
      }
    }
  }
}

}  // namespace
}  // namespace tavro::inventory_screen_test
