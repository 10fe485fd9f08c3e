// Renders the product page's actions and gadget cards in English and Bengali, light and dark, to PNG files
// under <build>/gallery: a variant with its group's list and a selection, a plain phone with the quick stock
// entry open and the per-unit and variant offers, the codes dialog, the bulk price and archive dialogs, and
// the narrow app bar.
#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen_p.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::product_detail_cards_gallery_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Waits for the body only. Lists fetched from the server may come later, so callers wait for the
// row or state they want in the picture.
ProductDetailScreen *showCardsPage(ReceivingRig &rig, const QString &id, QSize size, bool bn, Brightness brightness) {
  auto *page = rig.show([&](QWidget *parent) { return new ProductDetailScreen(*rig.container, rig.router.get(), id, parent); }, size, bn,
                        brightness);
  rig.settleUntil([&] { return rig.find(QStringLiteral("product-detail-body")) != nullptr; });
  return page;
}

// The vertical has to be set before the rig is built; the gadget cards in the first three scenes
// depend on it.
RigOptions gadgetGallery() {
  RigOptions options;
  options.vertical = BusinessVertical::gadget;
  return options;
}

// Makes seven pictures in each of the four mixes of language and brightness, 28 in all. Each scene
// has its own block and rig, so neither data nor an open dialog carries over. A failed ASSERT ends
// the whole test, and the pictures after it are not made.
TEST(ProductDetailCardsGallery, RendersTheActionsAndGadgetCards) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        ReceivingRig rig(gadgetGallery());
        rig.addProduct(QStringLiteral("v1"), QStringLiteral("Samsung Galaxy S24 Ultra 12/512 GB — টাইটানিয়াম কালো"),
                       {{"variant_group_id", "grp_s24"}, {"variant_label", "Titanium Black · 12/512"}, {"selling_price_minor", 18'999'900}});
        rig.addBatch(QStringLiteral("b1"), QStringLiteral("v1"), 4);
        // Four rows with different states: v1 is the product on the page, v2 has no stock, is
        // unlisted and has a Bengali label, v3 is serialized with a very long price, and v4 is
        // archived with an empty label and no "listed" value.
        const Json items = Json::array(
            {{{"id", "v1"}, {"variant_label", "Titanium Black · 12/512"}, {"stock_on_hand", 4}, {"selling_price_minor", 18'999'900}, {"listed", true}},
             {{"id", "v2"}, {"variant_label", "টাইটানিয়াম ভায়োলেট · ১২/২৫৬ জিবি"}, {"stock_on_hand", 0}, {"selling_price_minor", 16'499'900},
              {"listed", false}},
             {{"id", "v3"}, {"variant_label", "Titanium Yellow · 12/1TB"}, {"stock_on_hand", 2}, {"selling_price_minor", 1'234'567'890},
              {"listed", true}, {"inventory_mode", "serialized"}},
             {{"id", "v4"}, {"variant_label", ""}, {"stock_on_hand", 1}, {"selling_price_minor", 9'900}, {"status", "archived"}}});
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                         LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", items}}}}));
        showCardsPage(rig, QStringLiteral("v1"), {1240, 1400}, bn, brightness);
        // The group's list is fetched apart from the page, so the last row is waited for before
        // the rows are clicked.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variant-row-v4")) != nullptr; }));
        // Puts several states into one picture: two rows selected, the price of v1 clicked and the
        // stock entry of v2 opened. The two selected rows are also what the bulk price dialog
        // below works on.
        rig.click(QStringLiteral("variant-select-v2"));
        rig.click(QStringLiteral("variant-select-v3"));
        rig.click(QStringLiteral("variant-price-v1"));
        rig.click(QStringLiteral("quick-add-stock-v2"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-variants"), bn, brightness));
        rig.click(QStringLiteral("variants-bulk-set-price"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variants-bulk-price-field")) != nullptr; }));
        // Typed but not confirmed, so the dialog is drawn with a filled field and no price is
        // changed.
        QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("variants-bulk-price-field")), QStringLiteral("189999.50"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-variants-bulk-price"), bn, brightness));
      }
      {
        // The group's list held unanswered: the card says it is loading while the rest of the page is shown.
        ReceivingRig rig(gadgetGallery());
        // The same product and lot as in the scene before, so the two pictures differ by the state
        // of the list and not by the product.
        rig.addProduct(QStringLiteral("v1"), QStringLiteral("Samsung Galaxy S24 Ultra 12/512 GB — টাইটানিয়াম কালো"),
                       {{"variant_group_id", "grp_s24"}, {"variant_label", "Titanium Black · 12/512"}, {"selling_price_minor", 18'999'900}});
        rig.addBatch(QStringLiteral("b1"), QStringLiteral("v1"), 4);
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), LoopbackHttpResponse::stalled());
        showCardsPage(rig, QStringLiteral("v1"), {1240, 1100}, bn, brightness);
        // Since the reply never comes, the loading state cannot pass before the picture is taken.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variants-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-variants-loading"), bn, brightness));
      }
      {
        ReceivingRig rig(gadgetGallery());
        // Has neither a variant group nor serialized mode, which is what brings up the offers to
        // change the product to one of them.
        rig.addProduct(QStringLiteral("p1"), QStringLiteral("Xiaomi Redmi Note 13 Pro+ 5G — মিডনাইট ব্ল্যাক"), {{"selling_price_minor", 4'299'900}});
        rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 3);
        showCardsPage(rig, QStringLiteral("p1"), {1240, 1100}, bn, brightness);
        rig.click(QStringLiteral("quick-add-stock-p1"));
        // Left unconfirmed, so the entry is drawn open with its number and the stock stays at 3.
        QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("quick-add-stock-qty-p1")), QStringLiteral("12"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-gadget-plain"), bn, brightness));
        rig.click(QStringLiteral("product-detail-serialize-toggle"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("serialize-codes-field")) != nullptr; }));
        // One code per line: two of fifteen digits that differ only in the last one, and one with
        // letters. The text is set as a whole, line breaks included.
        rig.visible<QPlainTextEdit>(QStringLiteral("serialize-codes-field"))->setPlainText(QStringLiteral("490154203237518\n490154203237519\nR58W1234ABC"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-serialize-codes"), bn, brightness));
      }
      {
        // Uses the rig's default options, so this scene shows the page without the gadget setup of
        // the others, in a narrow window where the app bar has less room.
        ReceivingRig rig;
        rig.addProduct(QStringLiteral("p1"), QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট"));
        showCardsPage(rig, QStringLiteral("p1"), {640, 900}, bn, brightness);
        auto *more = rig.visible<QToolButton>(QStringLiteral("product-detail-overflow"));
        // Stops here if the button is missing, as the loop below uses its menu.
        ASSERT_NE(more, nullptr);
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-app-bar-narrow"), bn, brightness));
        // Fires the archive action without opening the menu, so no menu covers the dialog in the
        // picture. The match on the object name holds for both languages.
        for (QAction *action : more->menu()->actions()) {
          if (action->objectName() == QLatin1String("product-detail-archive")) action->trigger();
        }
        // The dialog is drawn but never confirmed, so the product is not archived.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-archive-confirm")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-archive-dialog"), bn, brightness));
      }
    }
  }
}

}  // namespace tavro::product_detail_cards_gallery_test
