// Pages and sheets in the dark theme, read from their renders: no part of the window is a light block (the
// toolkit's default ground showing through a page that forgot the theme's, under white texts), and every
// label's and button's text stands out from what is behind it at 4.5:1.
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_sheet_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tests/support/dark_render_check.h"
#include "tests/support/hold_still.h"
#include "tests/support/screen_rig.h"
#include "tests/tavrolinde_mobile/screens/cash_receipts/cash_receipts_test_support.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"
#include "tests/tavrolinde_mobile/screens/settings/custom_domains_fixture.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"
#include "tests/tavrolinde_mobile/screens/notifications/notifications_test_support.h"
#include "tests/tavrolinde_mobile/screens/orders/orders_test_support.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_account_rig.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_screens_p.h"
#include "tavrolinde_mobile/src/screens/security/active_sessions_screen_p.h"
#include "tavrolinde_mobile/src/state/active_sessions.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace tavro::dark_ground_check_test {
namespace {

using Json = nlohmann::ordered_json;

using test::clippedComboArrowsIn;
using test::lightBlocksIn;
using test::lowContrastTextsIn;
using test::thinLightLinesIn;

// No light block and no thin light line in the window's render, every text below `root` (the window when none)
// at 4.5:1, and every drop-down's arrow whole inside its box.
void expectNoLightBlock(QWidget *window, QWidget *root = nullptr) {
  // One grab feeds all four checks, so they judge the same pixels. The checks are EXPECTs, so a
  // page with several faults reports them together.
  const QImage shot = window->grab().toImage();
  const QStringList blocks = lightBlocksIn(shot);
  EXPECT_TRUE(blocks.isEmpty()) << blocks.size() << " light squares, the first at " << blocks.value(0).toStdString();
  const QStringList lines = thinLightLinesIn(shot);
  // The message gives the full count but lists at most twelve lines, since one stray outline can
  // produce many findings.
  EXPECT_TRUE(lines.isEmpty()) << lines.size() << " thin light lines:\n" << lines.mid(0, 12).join(QLatin1Char('\n')).toStdString();
  // `root` narrows the text and arrow checks to one sheet or dialog, so texts of the page beneath
  // it are not judged. The block and line checks above still cover the whole window.
  const QStringList low = lowContrastTextsIn(window, root ? root : window, shot);
  EXPECT_TRUE(low.isEmpty()) << low.size() << " texts below 4.5:1:\n" << low.join(QLatin1Char('\n')).toStdString();
  const QStringList arrows = clippedComboArrowsIn(window, root ? root : window, shot);
  EXPECT_TRUE(arrows.isEmpty()) << arrows.join(QLatin1Char('\n')).toStdString();
}

// The check itself, on small dark pages that show each fault and its look-alikes: a light outline or rule is
// found, the theme's border, an accent focus ring and a line of light text are not.
TEST(DarkRenderCheck, FindsThinLightLinesButNotTheThemesBorderARingOrText) {
  test::ScreenRig rig;
  QWidget *page = rig.show([](QWidget *parent) { return new QWidget(parent); }, {480, 240}, false, Brightness::dark);
  // Read from the page once it stands in the dark window, so the border and ring cases below
  // follow the theme's own values and need no change when a token does.
  const ViraroziColors &colors = ViraroziColors::of(page);
  const struct {
    const char *name;
    QString style;  // of a 300 x 80 frame, or of a 300 x 2 rule when it names no border
    bool found;
  } cases[] = {
      {"an outline in the toolkit's light grey", QStringLiteral("border: 1px solid #d4d4d4;"), true},
      {"a two-pixel light rule", QStringLiteral("background: #cfcfcf;"), true},
      {"the theme's border", QStringLiteral("border: 1px solid %1;").arg(colors.get(ColorToken::border).name()), false},
      {"an accent focus ring", QStringLiteral("border: 2px solid %1;").arg(colors.get(ColorToken::focusRing).name()), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto *probe = new QWidget(page);
    probe->setObjectName(QStringLiteral("line-probe"));
    // This has the style draw the sheet's background and border on a bare QWidget. The object name
    // set above is what the sheet's selector matches.
    probe->setAttribute(Qt::WA_StyledBackground);
    probe->setStyleSheet(QStringLiteral("#line-probe { ") + c.style + QStringLiteral(" }"));
    // The height follows from the style: the "background" case becomes a 300 x 2 rule, since the
    // same fill 80 pixels high would be a light block and not a line.
    probe->setGeometry(40, 60, 300, c.style.startsWith(QLatin1String("border")) ? 80 : 2);
    probe->show();
    rig.settle(30);
    const QStringList lines = thinLightLinesIn(rig.window()->grab().toImage());
    // Compares "something was found" with the expectation, so one loop proves both that faults are
    // caught and that look-alikes are let through.
    EXPECT_EQ(!lines.isEmpty(), c.found) << lines.join(QLatin1Char('\n')).toStdString();
    // Deleted at once and not with deleteLater, so the next case's render, and the text render
    // after the loop, hold no earlier probe.
    delete probe;
  }
  // Near-white letters have thin light strokes too, but broken ones. This guards the line check
  // against reporting ordinary text on a dark page.
  auto *text = new QLabel(QStringLiteral("Sale S-1042 recorded for Tk 1,250.50, thank you for shopping with us"), page);
  text->setStyleSheet(QStringLiteral("color: #f4f4f5;"));
  text->setGeometry(20, 100, 460, 30);
  text->show();
  rig.settle(30);
  EXPECT_TRUE(thinLightLinesIn(rig.window()->grab().toImage()).isEmpty()) << "text is no line";
}

// A drop-down whose arrow sits in the style's own box over the field's corner, or is pushed past its edge, is
// found; the theme's drop-down, focused or not, is not.
TEST(DarkRenderCheck, FindsADropDownArrowCutOrBoxedAtTheEdge) {
  test::ScreenRig rig;
  // An empty style leaves the theme's drop-down as it is. In the last case a 16 pixel arrow is put
  // in a 6 pixel box at the right edge, so 10 pixels of it have no room.
  const struct {
    const char *name;
    const char *style;
    bool focused;
    bool found;
  } cases[] = {
      {"the theme's drop-down", "", false, false},
      {"the theme's drop-down, focused", "", true, false},
      {"the style's own arrow box", "QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: top right; width: 24px;"
                                   " border: 1px solid #d4d4d4; background: #e4e4e7; }", false, true},
      {"an arrow wider than its box, at the edge", "QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: center right;"
                                                  " width: 6px; border: none; } QComboBox::down-arrow { width: 16px; height: 16px; }",
       false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Set inside the builder that show runs below, and used afterwards to give focus. It stays
    // valid while the page is in the window.
    QComboBox *combo = nullptr;
    rig.show([&](QWidget *parent) {
      auto *page = new QWidget(parent);
      auto *column = new QVBoxLayout(page);
      column->setContentsMargins(24, 24, 24, 24);
      combo = new QComboBox(page);
      combo->setObjectName(QStringLiteral("arrow-probe"));
      combo->addItems({QStringLiteral("Pathao"), QStringLiteral("Steadfast")});
      combo->setMinimumHeight(40);
      combo->setStyleSheet(QString::fromLatin1(c.style));
      column->addWidget(combo);
      column->addStretch(1);
      return page;
    }, {480, 160}, false, Brightness::dark);
    // The focused case differs from the first in nothing but this, so a failure there points at
    // the focus style. The settling that follows gives the box time to repaint.
    if (c.focused) combo->setFocus();
    rig.settle(60);
    const QStringList clipped = clippedComboArrowsIn(rig.window(), rig.window(), rig.window()->grab().toImage());
    EXPECT_EQ(!clipped.isEmpty(), c.found) << clipped.join(QLatin1Char('\n')).toStdString();
  }
}

TEST(DarkGroundCheck, TheDueBookAndItsCollectSheet) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    customer_money_test::MoneyRig rig;
    // A report with no customers and nothing due brings up the book's empty state, which the wait
    // below looks for. The route has to be in place before the page opens and asks.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"),
                     test::api_client_support::okData(Json{{"total_due_minor", 0}, {"customer_count", 0}, {"items", Json::array()}}));
    rig.openDueBook({1280, 720}, bengali, Brightness::dark);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-empty")) != nullptr; }));
    rig.settle(60);
    expectNoLightBlock(rig.window());
    // A bare page takes the due book's place in the window, so the sheet is checked over plain
    // ground and not over the book.
    QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, {1280, 720}, bengali, Brightness::dark);
    // The task is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, while a capture would die with this temporary lambda. The wrapper drops the
    // settlement result, giving the Task<void> that is started here without being waited for.
    fireAndForget([](QCoro::Task<std::optional<SettlementResult>> task) -> QCoro::Task<void> { co_await std::move(task); }(
                      showCollectDueSheet(host, *rig.container, QStringLiteral("cus_1"), QStringLiteral("01711000101"), 125050,
                                          QStringLiteral("anwar@example.com"))),
                  QStringLiteral("test.collect_due"));
    // The submit button's appearance is the sign that the sheet is open. ASSERT ends the test
    // here, as the next lines look up the same button to find its sheet.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-submit")) != nullptr; }));
    rig.settle(300);
    expectNoLightBlock(rig.window(), test::sheetHolding(rig.window(), rig.visible(QStringLiteral("collect-due-submit"))));
    // The sheet was never answered. Closing the window and running events now lets the open task
    // wind down while the rig and its container still exist, before the next language begins with
    // a new rig.
    rig.closeWindow();
    rig.settle(30);
  }
}

TEST(DarkGroundCheck, TheCashReceiptsPageAndItsSheet) {
  cash_receipts_test::ReceiptsRig rig;
  rig.openReceipts({1280, 720}, false, Brightness::dark);
  rig.settle(200);
  // The page is checked before the sheet opens, because the later text check is confined to the
  // sheet.
  expectNoLightBlock(rig.window());
  CashReceiptSheetInputs inputs;
  // The purposes are handed in directly, so the sheet's choices do not depend on anything the page
  // loaded.
  inputs.purposes = {QStringLiteral("owner_capital"), QStringLiteral("other")};
  // Started like the collect sheet above: the parameter keeps the task alive in the coroutine's
  // frame, and the answer is discarded.
  fireAndForget([](QCoro::Task<std::optional<bool>> task) -> QCoro::Task<void> { co_await std::move(task); }(
                    openCashReceiptSheet(rig.window()->centralWidget(), *rig.container, inputs)),
                QStringLiteral("test.cash_receipt"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("cash-receipt-sheet-save")) != nullptr; }));
  rig.settle(300);
  expectNoLightBlock(rig.window(), test::sheetHolding(rig.window(), rig.visible(QStringLiteral("cash-receipt-sheet-save"))));
}

TEST(DarkGroundCheck, EverySettingsCategory) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    settings_test::SettingsSetup setup;
    setup.brightness = Brightness::dark;
    setup.bengali = bengali;
    setup.size = {1280, 720};
    // A new fixture for each language, since brightness, language and size are given to it at
    // construction. The categories are then walked within that one window.
    settings_test::SettingsFixture f(setup);
    f.open();
    for (const char *category : {"account", "security", "appearance", "business", "payments", "commerce", "communications",
                                 "integrations", "workspace", "about"}) {
      SCOPED_TRACE(category);
      // A category whose entry is not on show is passed over and not failed, so the list above may
      // name more categories than this setup offers.
      if (!f.shown(QStringLiteral("settings-category-") + QString::fromLatin1(category))) continue;
      f.select(category);
      f.settle(200);
      expectNoLightBlock(&f.window);
      // The picture is saved under the category's name, for example dark-check-security, after the
      // check, so a reported fault can be looked at.
      EXPECT_TRUE(f.shoot(QStringLiteral("dark-check-") + QString::fromLatin1(category)));
    }
  }
}

// The custom domains page with a domain in each state, its status chips among them: SSL active, pending
// validation, failed, claim released.
TEST(DarkGroundCheck, TheCustomDomainsPageWithEveryStatusChip) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    settings_test::SettingsSetup setup;
    setup.brightness = Brightness::dark;
    setup.bengali = bengali;
    setup.size = {1280, 720};
    // One host for each state a chip can be in here. The released claim is the one whose
    // ssl_status is "displaced"; the pending host comes from the fixture's own helper.
    const Json hosts = Json::array({Json{{"hostname", "shop.example.com"}, {"ssl_status", "active"}, {"cf_hostname_id", "cf_1"}},
                                    settings_test::pendingHost("www.example.com"),
                                    Json{{"hostname", "old.example.com"}, {"ssl_status", "failed"}, {"cf_hostname_id", "cf_3"}},
                                    Json{{"hostname", "gone.example.com"}, {"ssl_status", "displaced"}, {"cf_hostname_id", "cf_4"}}});
    settings_test::CustomDomainsFixture f(setup, hosts);
    f.openDomains();
    f.settle(200);
    // This first check covers the top of the page as it opens. A render holds just what is in
    // view, so the lower rows need the scrolling below.
    expectNoLightBlock(&f.window);
    // The failed domain's chip and its note, then the released domain, each scrolled into view as a person
    // would before reading them.
    for (const char *below : {"domain-status-old.example.com", "domain-dns-failed-note", "domain-status-gone.example.com"}) {
      SCOPED_TRACE(below);
      QWidget *shown = f.shown(below);
      ASSERT_NE(shown, nullptr);
      // Scrolls each area that contains the widget, so nested areas work as well. The 60 pixels of
      // vertical margin keep some of the surroundings in the render along with the chip or note.
      for (QScrollArea *scroll : f.window.findChildren<QScrollArea *>()) {
        if (scroll->isAncestorOf(shown)) scroll->ensureWidgetVisible(shown, 0, 60);
      }
      f.settle(200);
      expectNoLightBlock(&f.window);
    }
    // Taken after the last scroll, so the picture shows the page at the released domain.
    EXPECT_TRUE(f.shoot(QStringLiteral("dark-check-domains")));
  }
}

// The manager PIN dialog over Settings, with its refusal under the fields.
TEST(DarkGroundCheck, TheManagerPinDialogAndItsRefusal) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    settings_test::SettingsSetup setup;
    setup.brightness = Brightness::dark;
    setup.bengali = bengali;
    setup.size = {1280, 720};
    settings_test::SettingsFixture f(setup);
    f.open();
    f.select("security");
    f.click("settings-manager-pin-button");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("manager-pin-dialog") != nullptr; }));
    // Routed once the dialog is open and before the submit, so the PIN change meets the 422
    // refusal.
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/users/me/pin"), settings_test::errorCode(422, "current_pin_invalid"));
    // The new PIN and its confirmation are the same, 8901, which leaves the current PIN as the
    // entry to be refused.
    f.type("manager-pin-current", QStringLiteral("1111"));
    f.type("manager-pin-new", QStringLiteral("8901"));
    f.type("manager-pin-confirm", QStringLiteral("8901"));
    f.click("manager-pin-submit");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("manager-pin-error") != nullptr; }));
    f.settle(200);
    // Texts are checked within the dialog alone; the Settings page under it was checked on its own
    // by the category test.
    expectNoLightBlock(&f.window, f.shown("manager-pin-dialog"));
  }
}

// The online orders list with its status chips, all and one chosen, and an order page with its courier card
// and dropdown, in both languages.
TEST(DarkGroundCheck, TheOrdersListAndAnOrderWithItsCourier) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    {
      // The braces end this rig, with its window and server, before the order page gets one of its
      // own.
      orders_test::OrdersRig rig;
      Json items = Json::array();
      const char *statuses[] = {"placed", "preparing", "out_for_delivery", "delivered", "cancelled"};
      for (int i = 0; i < 5; ++i) {
        // The values vary by row to give chips and amounts of different widths. Row 0 is WEB-2001,
        // pending, 125050; row 4 is WEB-2005, pending, 125050 + 4 * 9876543 = 39631222, placed 4 *
        // 5400 seconds, or six hours, before row 0. Odd rows are paid.
        items.push_back(Json{{"id", "ord_" + std::to_string(i)}, {"order_no", "WEB-" + std::to_string(2001 + i)}, {"total_minor", 125050 + i * 9876543},
                             {"order_status", statuses[i]}, {"payment_status", i % 2 ? "paid" : "pending"}, {"placed_at", 1736920000 - i * 5400},
                             {"customer_phone", "01819556677"}});
      }
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), orders_test::okData(Json{{"items", items}, {"has_more", false}}));
      rig.openList({1280, 720}, bengali, Brightness::dark);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-ord_0")); }));
      rig.settle(150);
      expectNoLightBlock(rig.window());
      // A chosen filter chip has colours of its own, so the list is checked again with one
      // selected.
      rig.click(QStringLiteral("orders-filter-out_for_delivery"));
      rig.settle(200);
      expectNoLightBlock(rig.window());
    }
    {
      orders_test::OrdersRig rig;
      // The amounts agree with one another: 2 * 2500 = 5000 for the line, and 5000 + 6000 delivery
      // + 0 VAT = 11000 in total. The long Bengali name and address are there to fill the page in
      // both languages.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"),
                       orders_test::okData(Json{{"id", "ord_1"}, {"order_no", "WEB-1042"}, {"order_status", "out_for_delivery"}, {"payment_status", "pending"},
                                                {"payment_method", "cod"}, {"customer_name", "মোহাম্মদ আবদুল্লাহ আল মামুন চৌধুরী"},
                                                {"customer_phone", "+880 1711-223344"}, {"delivery_address", "বাড়ি ১২, রোড ৫, ধানমন্ডি, ঢাকা ১২০৫"},
                                                {"delivery_slot", "today"}, {"delivery_area", "Dhanmondi"}, {"fulfillment_type", "delivery"},
                                                {"source", "storefront"},
                                                {"items", Json::array({Json{{"name", "Napa Extend 665 mg"}, {"sku", "NAPA-665"}, {"qty", 2}, {"unit_price_minor", 2500},
                                                                            {"line_total_minor", 5000}}})},
                                                {"subtotal_minor", 5000}, {"delivery_fee_minor", 6000}, {"vat_minor", 0}, {"total_minor", 11000},
                                                {"placed_at", 1736920000}}));
      // The one shipment on record has failed, and its provider is not among the two enabled ones
      // below. With these answers the page offers the courier drop-down that the test waits for.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"),
                       orders_test::okData(Json{{"items", Json::array({Json{{"id", "s1"}, {"provider", "redx"}, {"status", "failed"}, {"created_at", 100}}})}}));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"),
                       orders_test::okData(Json{{"providers", Json::array({Json{{"provider", "pathao"}, {"enabled", true}},
                                                                           Json{{"provider", "steadfast"}, {"enabled", true}}})}}));
      rig.openDetail(QStringLiteral("ord_1"), {1280, 720}, bengali, Brightness::dark);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-provider-select")); }));
      // Focus puts the drop-down in its highlighted state, so the contrast, line and arrow checks
      // all see it that way.
      rig.visible(QStringLiteral("courier-provider-select"))->setFocus();
      rig.settle(150);
      // The card is scrolled into view as a person would before reading it.
      if (auto *scroll = rig.window()->findChild<QScrollArea *>()) scroll->ensureWidgetVisible(rig.visible(QStringLiteral("courier-card")));
      rig.settle(100);
      expectNoLightBlock(rig.window());
      EXPECT_TRUE(rig.shoot(QStringLiteral("dark-check-order-courier"), bengali, Brightness::dark));
    }
  }
}

TEST(DarkGroundCheck, TheNotificationList) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    notifications_test::BellRig rig;
    Json items = Json::array();
    // The first entry is unread and 30 seconds old, the second read, critical and 90 seconds old,
    // so both looks of a row are rendered. The ages are counted from the fixed kNow and do not
    // drift with the day of the run.
    items.push_back(Json{{"id", "n1"}, {"kind", "order_placed"}, {"payload", Json{{"order_no", "WEB-2001"}, {"total_minor", 125050}, {"item_count", 3}}},
                         {"severity", "info"}, {"created_at", notifications_test::kNow - 30}, {"read", false}});
    items.push_back(Json{{"id", "n2"}, {"kind", "expiry_warning"}, {"payload", Json{{"item_count", 12}, {"window_days", 30}}}, {"severity", "critical"},
                         {"created_at", notifications_test::kNow - 90}, {"read", true}});
    // The count of 1 matches the single unread entry in the list, so the badge and the panel tell
    // the same story.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications/unread-count"), notifications_test::okData(Json{{"count", 1}, {"capped", false}}));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"), notifications_test::okData(Json{{"items", items}, {"has_more", false}}));
    rig.openBell({1280, 720}, bengali, Brightness::dark);
    rig.openPanel();
    // Waits for the second row, so the render is taken with the list loaded and not with the panel
    // still empty.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-n2")); }));
    rig.settle(400);
    expectNoLightBlock(rig.window(), rig.visible(QStringLiteral("notifications-panel")));
    EXPECT_TRUE(rig.shoot(QStringLiteral("dark-check-notifications"), bengali, Brightness::dark));
  }
}

// The supplier form with its refusal banner: the danger text on the danger ground.
TEST(DarkGroundCheck, TheSupplierFormsBanner) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    supplier_account_test::AccountRig rig;
    // The purchasing page goes underneath the form, so the form is opened on the same stack as in
    // the app.
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/suppliers/new"));
    rig.show([&](QWidget *parent) { return new SupplierNewScreen(*rig.container, rig.router.get(), parent); }, {1280, 720}, bengali, Brightness::dark);
    rig.visible<QLineEdit>(QStringLiteral("supplier-form-name"))->setText(QStringLiteral("Square Pharmaceuticals"));
    // Two decimal points make this no amount. Nothing is saved here: the entry alone brings up the
    // money error that is looked up below.
    rig.visible<QLineEdit>(QStringLiteral("supplier-form-credit"))->setText(QStringLiteral("1.2.3"));
    rig.settle(150);
    // Checked once at the top of the form, before the scrolling that may move the upper fields out
    // of the render.
    expectNoLightBlock(rig.window());
    QWidget *banner = rig.visible(QStringLiteral("supplier-new-money-error"));
    ASSERT_NE(banner, nullptr);
    // The banner has to be in view to be in the render, so each scroll area holding it is moved to
    // it.
    for (QScrollArea *scroll : rig.window()->findChildren<QScrollArea *>()) {
      if (scroll->isAncestorOf(banner)) scroll->ensureWidgetVisible(banner);
    }
    rig.settle(150);
    expectNoLightBlock(rig.window());
    EXPECT_TRUE(rig.shoot(QStringLiteral("dark-check-supplier-banner"), bengali, Brightness::dark));
  }
}

// Adds nothing to the sign-in fixture; it just gives this test a suite name of its own.
class DarkSessionsCheck : public sign_in_screen_test::ScreenTest {};

TEST_F(DarkSessionsCheck, TheSessionsList) {
  activate("shanti");
  Json list = Json::object();
  list["sessions"] = Json::array();
  // One entry is the session in use and the other a browser's, so both kinds of row are rendered
  // from a single answer.
  for (const bool current : {true, false}) {
    Json item = Json::object();
    item["iat"] = current ? 1700000100 : 1700000200;
    item["ip"] = "103.15.42.7";
    item["user_agent"] = current ? "Tavrolinde/1.0.11 (Windows NT 10.0) Qt/6.4.2" : "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/120.0 Safari/537.36";
    // One day, 86400 seconds, before the fixture's clock and not the real one, so the age on the
    // page is the same in each run.
    item["created_at"] = clock.nowUtc().addSecs(-86400).toString(Qt::ISODateWithMs).toStdString();
    item["current"] = current;
    list["sessions"].push_back(item);
  }
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    // The controller lives in the container, which both languages share. Without a reset the
    // second pass would start with `loadedOnce` already true, and the wait below could end before
    // its own answer arrived.
    container->invalidate(activeSessionsControllerProvider);
    openWindow({1280, 720}, bengali, Brightness::dark);
    // Queued once per pass and before the screen is built, so the answer is ready when the screen
    // asks.
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/sessions"), auth_flow_test::okData(list));
    auto *page = new ActiveSessionsScreen(*container, *router, window.get());
    // The page is a plain child of the window with no layout around it, so it has to be given the
    // window's size by hand.
    page->resize(1280, 720);
    window->show();
    ASSERT_TRUE(test::processEventsUntil([&] {
      const ActiveSessionsState &s = container->notifier(activeSessionsControllerProvider).state();
      return s.loadedOnce && !s.loading;
    }));
    // The condition never holds, so this simply runs events for 150 ms and lets the loaded rows be
    // laid out and painted.
    test::processEventsUntil([] { return false; }, 150);
    expectNoLightBlock(window.get());
    test::holdStill(&*window);
    EXPECT_TRUE(window->grab().save(test::galleryPath(QStringLiteral("dark-check-sessions"), bengali, Brightness::dark)));
  }
}

}  // namespace
}  // namespace tavro::dark_ground_check_test
