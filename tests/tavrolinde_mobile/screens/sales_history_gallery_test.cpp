// Renders the sales list in English and Bengali, light and dark, to PNG files under <build>/gallery: badged
// rows, the loading shimmer, the error panel and the three empty panels.
#include "tests/tavrolinde_mobile/screens/sales_history_screen_test_support.h"

#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::sales_history_screen_test {
namespace {

// Draws the sales list in its loaded, loading, failed and empty states and writes a picture of
// each. The sales built here fill the loaded list with one row for each kind of badge and a plain
// one. The other states come from what the server is told to do: never answer, answer with an
// error, or send sales that the range or search leaves out. Each state has its own rig, apart from
// the compact list and the empty panels, which go on from the screen before them.
std::vector<Json> gallerySales() {
  Json partly = saleJson(QStringLiteral("sal_20931"), 1'254'050, "completed", 1);
  partly["refunded_amount_minor"] = 250'000;
  partly["customer_id"] = "cus_1";
  Json voided = saleJson(QStringLiteral("sal_20930"), 89'900, "voided", 2);
  Json refunded = saleJson(QStringLiteral("sal_20929"), 45'000, "refunded", 3);
  refunded["refunded_amount_minor"] = 45'000;
  Json due = saleJson(QStringLiteral("sal_20928"), 5'299'900, "completed", 4);
  // 1,500,000 of the 5,299,900 is still owed by the customer, which makes this the row with an
  // amount due.
  due["on_account_minor"] = 1'500'000;
  due["customer_id"] = "cus_2";
  return {partly, voided, refunded, due, saleJson(QStringLiteral("sal_20927"), 12'000, "completed", 5)};
}

TEST(SalesHistoryGallery, RendersTheListItsPlaceholderAndItsPanels) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        SalesHistoryRig rig;
        rig.answer(pageJson(gallerySales()));
        rig.open({900, 760}, bn, brightness);
        // This is the last sale in the page, so its tile stands for the whole list having been
        // built.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("sale-tile-sal_20927")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sales-list"), bn, brightness));
        // Narrowing the open window reuses the loaded list, so no second reply is queued.
        rig.window()->resize(390, 760);
        ASSERT_TRUE(rig.shoot(QStringLiteral("sales-list-compact"), bn, brightness));
      }
      {
        SalesHistoryRig rig;
        // The reply never comes, so the placeholder cannot be replaced by rows before the picture
        // is taken.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::stalled());
        rig.open({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("sales-shimmer"), bn, brightness));
      }
      {
        SalesHistoryRig rig;
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::json(500, "{}"));
        rig.open({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("sales-error-state")).isEmpty(); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sales-error"), bn, brightness));
      }
      {
        SalesHistoryRig rig;
        // The server does send a sale, but it is too old for the range the list opens with, so the
        // range panel appears although the page was not empty.
        rig.answer(pageJson({saleJson(QStringLiteral("sal_1"), 10000, "completed", 30)}));
        rig.answer(pageJson({}));
        rig.open({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("sales-empty-state")).isEmpty(); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sales-empty-range"), bn, brightness));
        auto *field = rig.find<QLineEdit>(QStringLiteral("sales-search-field"));
        field->setText(QStringLiteral("7"));
        // Moves the rig's timers past the search delay. The 7 filters what is loaded and sends no
        // request, which is why the count below is 2 and not 3.
        rig.timers.advance(std::chrono::milliseconds(300));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sales-empty-filters"), bn, brightness));
        field->setText(QStringLiteral("S-99"));
        rig.timers.advance(std::chrono::milliseconds(300));
        // S-99 does go to the server and takes the empty page queued above. Both conditions are
        // needed: the second request shows that the search was sent, and the notice shows that its
        // result is on screen.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == 2 && !rig.visibleNamed(QStringLiteral("sales-search-scope-notice")).isEmpty(); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sales-empty-search"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::sales_history_screen_test
