// Renders the rapid receive screen, the opening stock screen with its row sheet and discard dialog, and the
// bulk price editor with its sheet, in English and Bengali, light and dark, to <build>/gallery: empty and
// filled lists, a list loading, long Bengali names, big amounts, failures and an unresolved scan.
#include "tavrolinde_mobile/src/screens/inventory/bulk_prices_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/opening_stock_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/rapid_receive_screen_p.h"
#include "tavrolinde_mobile/src/state/bulk_price_list.h"
#include "tavrolinde_mobile/src/state/opening_stock.h"
#include "tavrolinde_mobile/src/state/rapid_receive.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace tavro::stock_entry_gallery_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;

// Calls the callback four times: English light, English dark, Bengali light, Bengali dark. The
// callbacks return void because an ASSERT inside one leaves through a plain return, which ends
// that look and lets the next one run.
template <class Each>
void forEachLook(Each each) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) each(bn, brightness);
  }
}

TEST(StockEntryGallery, RendersRapidReceive) {
  forEachLook([](bool bn, Brightness brightness) {
    {
      // The inner block destroys this rig before the next is built, so the empty picture comes
      // from a container that has seen no scan.
      ReceivingRig rig;
      rig.show([&](QWidget *parent) { return new RapidReceiveScreen(*rig.container, rig.router.get(), parent); }, {900, 700}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("rapid-receive-empty"), bn, brightness));
    }
    ReceivingRig rig;
    // The products go in before any scan, because the scans below are matched against these
    // barcodes.
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend 665 mg) — ১০ পাতার বাক্স"), {{"barcode", "8941100500016"}});
    rig.addProduct(QStringLiteral("p2"), QStringLiteral("Seclo 20 mg capsule"), {{"barcode", "8941100500023"}});
    // Holding the subscription until the end of the look gives the provider a listener while lines
    // are entered, before a screen exists to watch it.
    auto keep = rig.container->listen(rapidReceiveControllerProvider, [](const auto &...) {});
    RapidReceiveController &controller = rig.container->notifier(rapidReceiveControllerProvider);
    // The result is dereferenced, so this scan has to resolve to p1. Its line id is what the three
    // edits below use to address the line.
    const QString first = controller.onScan(QStringLiteral("8941100500016"))->lineId;
    controller.editBatchNo(first, QStringLiteral("NX-2291"));
    // Seven digits show how the quantity field copes with a long number.
    controller.editQty(first, 1250000);
    // 18:00 UTC on 29 June is 00:00 on 30 June at UTC+6, so the day on screen depends on the zone
    // in which it is shown.
    controller.editExpiry(first, QDateTime(QDate(2027, 6, 29), QTime(18, 0), Qt::UTC));
    // No product carries this code. Its result is not dereferenced, and it sits between two known
    // scans so the picture shows the kinds of line side by side.
    controller.onScan(QStringLiteral("UNKNOWN-42"));
    controller.onScan(QStringLiteral("8941100500023"));
    // The screen is built after the lines are in place, so it has to draw state that was there
    // before it.
    rig.show([&](QWidget *parent) { return new RapidReceiveScreen(*rig.container, rig.router.get(), parent); }, {900, 1100}, bn, brightness);
    ASSERT_TRUE(rig.shoot(QStringLiteral("rapid-receive-lines"), bn, brightness));
    // Resizing the same window keeps the lines as they are, so the two pictures differ in width
    // alone.
    rig.window()->resize(420, 1100);
    ASSERT_TRUE(rig.shoot(QStringLiteral("rapid-receive-lines-narrow"), bn, brightness));
  });
}

TEST(StockEntryGallery, RendersOpeningStock) {
  forEachLook([](bool bn, Brightness brightness) {
    ReceivingRig rig;
    // Registered before the search text is typed. The id cb_1 becomes the end of the result's
    // object name, by which the test finds and clicks it.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
                     LoopbackHttpResponse::json(
                         200, Json{{"ok", true},
                                   {"data", {{"items", {{{"id", "cb_1"}, {"brand_name", "Napa Extra"}, {"generic_name", "Paracetamol + Caffeine"},
                                                         {"strength", "500 mg + 65 mg"}, {"manufacturer_company", "Beximco Pharmaceuticals Ltd."},
                                                         {"mrp_minor", 250}}}}}}}));
    auto keep = rig.container->listen(openingStockControllerProvider, [](const auto &...) {});
    {
      // The empty picture has to be taken before the first addRow, since this rig and its
      // container also serve the rest of the look.
      rig.show([&](QWidget *parent) { return new OpeningStockScreen(*rig.container, rig.router.get(), parent); }, {900, 700}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("opening-stock-empty"), bn, brightness));
    }
    OpeningStockController &stock = rig.container->notifier(openingStockControllerProvider);
    // One NewRow is reused for three rows, so a field that is not set again carries over: the
    // second row keeps batch NX-2291, and the third keeps quantity 30 and price 700.
    OpeningStockController::NewRow row;
    row.name = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend) — বড় বাক্স");
    row.qty = 1200;
    // 9,999,999,999 paisa is 99,999,999.99 taka, a value too large for a 32-bit integer and wide
    // enough to strain the price column.
    row.mrpPaisa = 9'999'999'999;
    row.batchNo = QStringLiteral("NX-2291");
    row.expiresAt = QDateTime(QDate(2027, 6, 29), QTime(18, 0), Qt::UTC).toSecsSinceEpoch();
    stock.addRow(row);
    row.name = QStringLiteral("Seclo 20 mg capsule");
    row.qty = 30;
    row.mrpPaisa = 700;
    row.expiresAt = QDateTime(QDate(2026, 11, 29), QTime(18, 0), Qt::UTC).toSecsSinceEpoch();
    // The returned row is kept for its clientRowId, which names the edit button clicked later.
    const OpeningStockRow expired = stock.addRow(row);
    row.name = QStringLiteral("Zinc syrup 100 ml");
    // Both optionals are cleared, or the third row would inherit the second row's expiry and
    // batch.
    row.expiresAt.reset();
    row.batchNo.reset();
    const OpeningStockRow refused = stock.addRow(row);
    // The answer is built from the request because the row ids are made by addRow. The request
    // succeeds as a whole with 200 while its rows fail in two forms: the refused row with a
    // readable message, the others with just an error code.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/opening-stock/import"), [&](const test::LoopbackHttpRequest &request) {
      Json results = Json::array();
      const Json body = request.bodyJson();
      for (const Json &r : body["rows"]) {
        const bool bad = r["client_row_id"] == refused.clientRowId.toStdString();
        results.push_back(bad ? Json{{"client_row_id", r["client_row_id"]}, {"ok", false}, {"message", "Duplicate batch for this product"}}
                              : Json{{"client_row_id", r["client_row_id"]}, {"ok", false}, {"error", "row_persistence_failed"}});
      }
      return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"results", results}}}});
    });
    // Waits for the import to finish, so the failures are already in the state when the screen is
    // built.
    test::awaitTask(stock.import());
    Q_UNUSED(expired);
    auto *screen = rig.show([&](QWidget *parent) { return new OpeningStockScreen(*rig.container, rig.router.get(), parent); }, {900, 900}, bn,
                            brightness);
    ASSERT_TRUE(rig.shoot(QStringLiteral("opening-stock-rows"), bn, brightness));
    auto *search = rig.visible<QLineEdit>(QStringLiteral("opening-stock-search"));
    QTest::keyClicks(search, QStringLiteral("napa"));
    // The search waits on the rig's own timers, so 250 ms are stepped by hand after the last key
    // instead of slept through.
    rig.timers.advance(std::chrono::milliseconds(250));
    rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-catalog-result-cb_1")) != nullptr; });
    ASSERT_TRUE(rig.shoot(QStringLiteral("opening-stock-search"), bn, brightness));
    rig.click(QStringLiteral("opening-stock-catalog-result-cb_1"));
    rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-row-sheet")) != nullptr; });
    ASSERT_TRUE(rig.shoot(QStringLiteral("opening-stock-row-sheet"), bn, brightness));
    // The new-row sheet and the edit sheet share one object name. This one has to be gone before
    // the next wait, which would otherwise be satisfied by the old sheet.
    rig.click(QStringLiteral("opening-stock-row-cancel"));
    rig.settle();
    rig.click(QStringLiteral("opening-stock-row-edit-") + expired.clientRowId);
    rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-row-sheet")) != nullptr; });
    ASSERT_TRUE(rig.shoot(QStringLiteral("opening-stock-row-sheet-expired"), bn, brightness));
    rig.click(QStringLiteral("opening-stock-row-cancel"));
    rig.settle();
    // The dialog is photographed and left unanswered, so the rows are still there when the look
    // ends.
    rig.click(QStringLiteral("opening-stock-discard"));
    rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-discard-dialog")) != nullptr; });
    ASSERT_TRUE(rig.shoot(QStringLiteral("opening-stock-discard-dialog"), bn, brightness));
    Q_UNUSED(screen);
  });
}

TEST(StockEntryGallery, RendersBulkPrices) {
  forEachLook([](bool bn, Brightness brightness) {
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    ReceivingRig rig(options);
    Json items = Json::array();
    // The margin agrees with the price and cost: (2,899,900 - 2,450,000) / 2,899,900 is about
    // 0.1551, or 1551 basis points. The compare-at price lies above the selling price.
    items.push_back(Json{{"id", "g1"}, {"sku", "SM-A155F-8-256-BLU"}, {"name", "Samsung Galaxy A15 5G 8/256 GB — নীল রঙের বিশেষ সংস্করণ"},
                         {"unit_price_minor", 2'899'900}, {"stock_on_hand", 14}, {"avg_unit_cost_minor", 2'450'000}, {"margin_bps", 1551},
                         {"brand", "Samsung"}, {"category", "Phones"}, {"warranty_days", 365}, {"listed", true}, {"status", "active"},
                         {"compare_at_price_minor", 3'100'000}});
    // Sold by weight, unlisted and a draft, with no cost or margin in the answer, so the list also
    // has to draw a row where those are missing.
    items.push_back(Json{{"id", "g2"}, {"sku", "RICE-5KG"}, {"name", "Miniket rice"}, {"sold_by", "weight"}, {"weight_uom", "kg"},
                         {"unit_price_minor", 7250}, {"stock_on_hand", 340}, {"listed", false}, {"status", "draft"}});
    // Nine more rows, g3 to g11, bring the list to eleven. Prices run from 35003 to 35011, so
    // neighbouring rows can be told apart.
    for (int n = 3; n < 12; ++n) {
      items.push_back(Json{{"id", "g" + std::to_string(n)}, {"sku", "SKU-" + std::to_string(n)}, {"name", "Type-C cable " + std::to_string(n)},
                           {"unit_price_minor", 35000 + n}, {"stock_on_hand", n}, {"margin_bps", 2550}, {"listed", true}, {"status", "active"}});
    }
    // has_more comes with a cursor, so the picture shows a list that has a further page.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/bulk-prices"),
                     LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", items}, {"can_view_cost", true}, {"has_more", true}, {"next_cursor", "x"}}}}));
    auto *screen = rig.show([&](QWidget *parent) { return new BulkPricesScreen(*rig.container, rig.router.get(), parent); }, {900, 900}, bn,
                            brightness);
    // Edits are staged by product id, so the loaded rows are awaited first.
    rig.settleUntil([&] { return !rig.container->read(bulkPriceListControllerProvider).rows.isEmpty(); });
    BulkPriceListController &controller = rig.container->notifier(bulkPriceListControllerProvider);
    // The same edit object serves both rows, with only the unit price set. g1 goes down from
    // 2,899,900 to 2,799,900 and g2 up from 7250 to 7500, giving a change in either direction.
    BulkPriceEdit edit;
    edit.unitPriceMinor = 2'799'900;
    controller.stageEdit(QStringLiteral("g1"), edit);
    edit.unitPriceMinor = 7500;
    controller.stageEdit(QStringLiteral("g2"), edit);
    ASSERT_TRUE(rig.shoot(QStringLiteral("bulk-prices"), bn, brightness));
    QTest::mouseClick(screen->revealRow(QStringLiteral("g1")), Qt::LeftButton);
    rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-price-sheet")) != nullptr; });
    ASSERT_TRUE(rig.shoot(QStringLiteral("bulk-price-sheet"), bn, brightness));
  });
  forEachLook([](bool bn, Brightness brightness) {
    ReceivingRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/bulk-prices"),
                     LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", Json::array()}, {"has_more", false}}}}));
    rig.show([&](QWidget *parent) { return new BulkPricesScreen(*rig.container, rig.router.get(), parent); }, {700, 500}, bn, brightness);
    // No row will ever arrive here, so the wait is on the loading flag and not on the rows as
    // above.
    rig.settleUntil([&] { return !rig.container->read(bulkPriceListControllerProvider).loading; });
    ASSERT_TRUE(rig.shoot(QStringLiteral("bulk-prices-empty"), bn, brightness));
  });
  forEachLook([](bool bn, Brightness brightness) {
    ReceivingRig rig;
    // The stalled answer keeps the request open, which holds the loading state still long enough
    // to be photographed.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/bulk-prices"), LoopbackHttpResponse::stalled());
    rig.show([&](QWidget *parent) { return new BulkPricesScreen(*rig.container, rig.router.get(), parent); }, {700, 500}, bn, brightness);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-prices-loading")) != nullptr; }));
    ASSERT_TRUE(rig.shoot(QStringLiteral("bulk-prices-loading"), bn, brightness));
  });
}

}  // namespace tavro::stock_entry_gallery_test
