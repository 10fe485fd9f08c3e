// The buyback form in the real program's window: a pharmacy is sent to its landing page, and in a gadget shop
// a quick buyback filled by keys, with a catalogue pick and a past seller, can be recorded; leaving the form
// and coming back offers the draft again.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/router/landing.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace trade_in_shell_test {

// Drives the buyback form through the program's own router and window instead of constructing the
// screen itself. The first test keeps the default settings, while gadgetShop() gives the second a
// gadget shop on real timers, so search results and the draft banner are waited for with
// settleUntil() and no fake time is moved on. Server answers are routed first, then the page is
// pushed, filled, popped and pushed again; what the second visit shows can come only from the
// stored draft.
SettingsSetup gadgetShop() {
  SettingsSetup setup;
  setup.vertical = BusinessVertical::gadget;
  setup.realTimers = true;
  setup.size = QSize(1280, 1400);
  return setup;
}

TEST(TradeInShell, APharmacyIsSentToItsLandingPage) {
  SettingsFixture shell;
  shell.router().go(QStringLiteral("/home/trade-in/new"));
  // The expected address is read from landingRouteProvider, so the test still holds if the landing
  // page for this kind of shop changes.
  shell.settleUntil([&] { return shell.router().location() == shell.container.read(landingRouteProvider); });
  EXPECT_EQ(shell.router().location(), shell.container.read(landingRouteProvider));
  EXPECT_FALSE(shell.shown<QWidget>("tradein-intake-screen"));
}

TEST(TradeInShell, AQuickBuybackByKeysThenLeaveAndComeBack) {
  SettingsFixture shell(gadgetShop());
  shell.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(Json{{"items", Json::array()}, {"has_more", false}}));
  for (const char *path : {"/api/mobile-catalog/search", "/api/laptop-catalog/search"}) {
    shell.server.route(QStringLiteral("GET"), QString::fromLatin1(path), okData(Json{{"items", Json::array()}}));
  }
  shell.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget-catalog/search"),
                     okData(Json{{"items", Json::array({Json{{"id", "gc_s21"}, {"name", "Samsung Galaxy S21"}, {"category_name_en", "Smartphone"}}})}}));
  shell.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget-catalog/product/gc_s21"), okData(Json{{"variants", Json::array()}}));
  shell.server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"),
                     okData(Json{{"items", Json::array({Json{{"seller_key", "sk_1"}, {"seller_name", "Rahim Uddin"}, {"seller_phone", "01711000001"}}})}}));
  // A page has to lie under the form, or the later pop() would have nothing to go back to.
  shell.router().go(QStringLiteral("/home/more"));
  shell.settle();
  shell.router().push(QStringLiteral("/home/trade-in/new"));
  ASSERT_TRUE(shell.settleUntil([&] { return shell.shown<QWidget>("tradein-model-field") != nullptr; }));
  shell.type("tradein-model-field", QStringLiteral("galaxy"));
  ASSERT_TRUE(shell.settleUntil([&] { return shell.shown<QWidget>("tradein-catalog-option-gc_s21") != nullptr; }));
  // The pick replaces the typed "galaxy" with the catalogue's full name, which is the text the
  // resumed draft must show further down.
  shell.click("tradein-catalog-option-gc_s21");
  shell.type("tradein-device-field", QStringLiteral("490154203237518"));
  shell.type("tradein-sell-price-field", QStringLiteral("45000"));
  shell.type("tradein-buyback-cost-field", QStringLiteral("38000"));
  shell.type("tradein-seller-search-field", QStringLiteral("rahim"));
  ASSERT_TRUE(shell.settleUntil([&] { return shell.shown<QWidget>("tradein-seller-option-sk_1") != nullptr; }));
  shell.click("tradein-seller-option-sk_1");
  auto *save = shell.shown<QPushButton>("tradein-save-button");
  ASSERT_TRUE(save);
  // Everything but the PIN is filled in by now, so the two checks around the next entry show that
  // the PIN alone holds the button back.
  EXPECT_FALSE(save->isEnabled());
  shell.type("tradein-pin-field", QStringLiteral("1357"));
  EXPECT_TRUE(save->isEnabled());

  shell.router().pop();
  shell.settle(100);
  // This push builds a new form, so the `save` pointer from the first visit must not be used from
  // here on.
  shell.router().push(QStringLiteral("/home/trade-in/new"));
  ASSERT_TRUE(shell.settleUntil([&] { return shell.shown<QWidget>("tradein-resume-draft-banner") != nullptr; }));
  shell.click("tradein-resume-draft-resume");
  EXPECT_EQ(shell.shown<QLineEdit>("tradein-model-field")->text(), QStringLiteral("Samsung Galaxy S21"));
  EXPECT_EQ(shell.shown<QLineEdit>("tradein-device-field")->text(), QStringLiteral("490154203237518"));
  EXPECT_TRUE(shell.shown<QWidget>("tradein-seller-chip"));
  EXPECT_EQ(shell.shown<QLineEdit>("tradein-pin-field")->text(), QString());  // never stored
}

}  // namespace trade_in_shell_test
}  // namespace tavro::settings_test
