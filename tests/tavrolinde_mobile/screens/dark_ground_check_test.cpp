// Pages and sheets in the dark theme, read from their renders: no part of the window is a light block (the
// toolkit's default ground showing through a page that forgot the theme's, under white texts).
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_sheet.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/tavrolinde_mobile/screens/cash_receipts/cash_receipts_test_support.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace tavro::dark_ground_check_test {
namespace {

using Json = nlohmann::ordered_json;

// Squares of 32 pixels in which nearly every pixel is light: text, even white text, never fills one.
QStringList lightBlocks(const QImage &shot) {
  constexpr int kSide = 32;
  QStringList found;
  for (int top = 0; top + kSide <= shot.height(); top += kSide) {
    for (int left = 0; left + kSide <= shot.width(); left += kSide) {
      int light = 0;
      for (int y = top; y < top + kSide; ++y) {
        for (int x = left; x < left + kSide; ++x) light += QColor(shot.pixel(x, y)).lightnessF() > 0.7 ? 1 : 0;
      }
      if (light >= kSide * kSide * 95 / 100) found.append(QStringLiteral("(%1, %2)").arg(left).arg(top));
    }
  }
  return found;
}

void expectNoLightBlock(QWidget *window) {
  const QStringList blocks = lightBlocks(window->grab().toImage());
  EXPECT_TRUE(blocks.isEmpty()) << blocks.size() << " light squares, the first at " << blocks.value(0).toStdString();
}

TEST(DarkGroundCheck, TheDueBookAndItsCollectSheet) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    customer_money_test::MoneyRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"),
                     test::api_client_support::okData(Json{{"total_due_minor", 0}, {"customer_count", 0}, {"items", Json::array()}}));
    rig.openDueBook({1280, 720}, bengali, Brightness::dark);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-empty")) != nullptr; }));
    rig.settle(60);
    expectNoLightBlock(rig.window());
    QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, {1280, 720}, bengali, Brightness::dark);
    fireAndForget([](QCoro::Task<std::optional<SettlementResult>> task) -> QCoro::Task<void> { co_await std::move(task); }(
                      showCollectDueSheet(host, *rig.container, QStringLiteral("cus_1"), QStringLiteral("01711000101"), 125050,
                                          QStringLiteral("anwar@example.com"))),
                  QStringLiteral("test.collect_due"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-submit")) != nullptr; }));
    rig.settle(300);
    expectNoLightBlock(rig.window());
    rig.closeWindow();
    rig.settle(30);
  }
}

TEST(DarkGroundCheck, TheCashReceiptsPageAndItsSheet) {
  cash_receipts_test::ReceiptsRig rig;
  rig.openReceipts({1280, 720}, false, Brightness::dark);
  rig.settle(200);
  expectNoLightBlock(rig.window());
  CashReceiptSheetInputs inputs;
  inputs.purposes = {QStringLiteral("owner_capital"), QStringLiteral("other")};
  fireAndForget([](QCoro::Task<std::optional<bool>> task) -> QCoro::Task<void> { co_await std::move(task); }(
                    openCashReceiptSheet(rig.window()->centralWidget(), *rig.container, inputs)),
                QStringLiteral("test.cash_receipt"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("cash-receipt-sheet-save")) != nullptr; }));
  rig.settle(300);
  expectNoLightBlock(rig.window());
}

TEST(DarkGroundCheck, EverySettingsCategory) {
  settings_test::SettingsSetup setup;
  setup.brightness = Brightness::dark;
  setup.size = {1280, 720};
  settings_test::SettingsFixture f(setup);
  f.open();
  for (const char *category : {"account", "security", "appearance", "business", "payments", "commerce", "communications",
                               "integrations", "workspace", "about"}) {
    SCOPED_TRACE(category);
    if (!f.shown(QStringLiteral("settings-category-") + QString::fromLatin1(category))) continue;
    f.select(category);
    f.settle(200);
    expectNoLightBlock(&f.window);
    EXPECT_TRUE(f.shoot(QStringLiteral("dark-check-") + QString::fromLatin1(category)));
  }
}

}  // namespace
}  // namespace tavro::dark_ground_check_test
