// An online order's page opened in English and switched to Bengali while it shows, over a loopback server as
// the cloud API: an order with its courier card scrolled, a gadget shop's order with an instalment plan, and an
// order that failed to load. None may keep an English text the page has in Bengali, lose its place, or ask the
// server again.
#include "tests/tavrolinde_mobile/screens/orders/orders_test_support.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::orders_pages_language_test {

using namespace orders_test;

// Each case is opened on three rigs: one in English and one in Bengali for reference texts, and
// one that starts in English and is switched while open. The texts left after the switch are
// compared with both references, and the server's request count must not move. The reference texts
// and the count are taken before the switch, since the locale is shared by the whole process.
// PageCase carries what differs between the pages: their replies, what the user does first and
// what must survive.
Json orderJson(bool emi) {
  Json items = Json::array();
  for (int n = 1; n <= 4; ++n) {
    // The lines add up to the order's sums: 2500 + 5000 + 7500 + 10000 = 25000, and the fee of
    // 6000 makes 31000.
    items.push_back(Json{{"name", QStringLiteral("Napa Extend %1").arg(n).toStdString()}, {"sku", "NAPA-665"}, {"qty", n},
                         {"unit_price_minor", 2500}, {"line_total_minor", 2500 * n}});
  }
  Json order{{"id", "ord_1"},          {"order_no", "WEB-1042"},          {"order_status", "placed"},
             {"payment_status", "pending"}, {"payment_method", "cod"},     {"customer_name", "Rahim Uddin"},
             {"customer_phone", "+880 1711-223344"}, {"delivery_address", "House 12, Road 5, Dhanmondi"},
             {"items", items},           {"subtotal_minor", 25000},         {"delivery_fee_minor", 6000},
             {"vat_minor", 0},           {"total_minor", 31000},            {"placed_at", 1736920000}};
  // The plan covers the whole total: 1000 down and 6 x 5000 make 31000.
  if (emi) order["emi"] = Json{{"months", 6}, {"monthly_minor", 5000}, {"down_payment_minor", 1000}, {"provider", "bKash"}};
  return order;
}

// serve runs before the page opens, and shown names the widget that tells it is ready. change runs
// on all three rigs, so the reference texts come from a page in the same state; kept runs only on
// the switched one. Both may be null.
struct PageCase {
  const char *page;
  std::function<void(OrdersRig &rig)> serve;
  OrdersRig::Options options;
  const char *shown;
  std::function<void(OrdersRig &rig)> change;
  std::function<void(OrdersRig &rig)> kept;
};

void serveCourier(OrdersRig &rig) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), okData(Json{{"items", Json::array()}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"), okData(Json{{"providers", Json::array()}}));
}

// Looks the scroll area up anew at each call, so no pointer to it is held across the language
// switch.
QScrollArea *body(OrdersRig &rig) { return rig.visible<QScrollArea>(QStringLiteral("order-detail-body")); }

TEST(OrdersPagesLanguageTest, AnOpenOrderTurnsBengaliWhereItWasScrolled) {
  // The destructor puts the locale back even when the test ends early, so later tests in the
  // process do not run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const PageCase cases[] = {
      {"order with its courier card, scrolled",
       [](OrdersRig &rig) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), okData(orderJson(false)));
         serveCourier(rig);
       },
       {}, "courier-card",
       [](OrdersRig &rig) {
         // A scroll bar clamps its value to its range, so the page must be tall enough before 120
         // is set. A failed ASSERT here leaves only this lambda, not the test.
         ASSERT_TRUE(rig.settleUntil([&] { return body(rig)->verticalScrollBar()->maximum() >= 120; }));
         body(rig)->verticalScrollBar()->setValue(120);
       },
       [](OrdersRig &rig) {
         EXPECT_EQ(body(rig)->verticalScrollBar()->value(), 120) << "where it was scrolled";
         EXPECT_TRUE(rig.shows(QStringLiteral("courier-card")));
       }},
      {"a gadget shop's order with an instalment plan",
       [](OrdersRig &rig) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), okData(orderJson(true)));
         serveCourier(rig);
       },
       {.vertical = BusinessVertical::gadget}, "order-emi-print-a4", nullptr,
       [](OrdersRig &rig) {
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("order-emi-print-a4"))->text(), QStringLiteral("ইএমআই ইনভয়েস প্রিন্ট (A4)"));
       }},
      {"order that failed to load",
       [](OrdersRig &rig) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), refusal(500, "server_error", "Down"));
       },
       {}, "order-detail-error", nullptr, nullptr},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    const auto opened = [&](OrdersRig &rig, bool bengali) {
      c.serve(rig);
      rig.openDetail(QStringLiteral("ord_1"), {700, 600}, bengali);
      // EXPECT is used because ASSERT cannot stand in a function that returns a value.
      EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QString::fromLatin1(c.shown)); })) << c.shown;
      // What the user changes is changed on the page drawn whole: an answer drawn later rebuilds what it holds.
      test::settledTextsIn(rig.window());
      if (c.change) c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    OrdersRig english(c.options);
    const QSet<QString> englishTexts = opened(english, false);
    OrdersRig bengali(c.options);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    OrdersRig rig(c.options);
    opened(rig, false);
    // Counted once the page has settled, so its own opening requests are not taken for the
    // switch's.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A control for the check above: English texts passed off as the switched page must be
    // reported. Without it, a comparison that finds nothing to compare would pass unnoticed.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    if (c.kept) c.kept(rig);
    // The next case opens its pages from English again.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::orders_pages_language_test
