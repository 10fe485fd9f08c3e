// Renders the online order pages in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the list (rows, filtered, empty, failed), the order page (placed, delivered, a gadget
// shop's instalment plan), the cancel question and the courier card's states (also loading).
#include "tests/tavrolinde_mobile/screens/orders/orders_test_support.h"

#include <QScrollArea>
#include <gtest/gtest.h>

namespace tavro::orders_test {
namespace {

// Each test gives a fresh OrdersRig its canned replies, opens a page, waits until a named widget
// shows, and only then has the rig shoot it under a name, language and brightness. Replies are set
// before the page is opened, so they are in place when it asks. The JSON builders supply the data:
// listRows for the list, detailJson for the order page, with serveDetail routing the order's three
// reads together. The tests check that a state is reached and that the shot succeeds, not what the
// picture looks like. A failed ASSERT ends its test, so the combinations after it are not drawn.
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// Twelve rows cycle through seven order statuses and four payment statuses, so the first seven
// rows show each order status once and the pairs keep changing. Row 8, for example, is validated
// (8 % 7 = 1) and pending (8 % 4 = 0).
Json listRows() {
  const char *statuses[] = {"placed", "validated", "preparing", "out_for_delivery", "delivered", "cancelled", "refunded"};
  const char *payments[] = {"pending", "paid", "failed", "refunded"};
  Json items = Json::array();
  for (int i = 0; i < 12; ++i) {
    // Row 0 has a very long order number and row 3 a zero total, to put both extremes in the
    // picture. The other totals grow quickly to widen the amounts: row 1 is 125050 + 9876543 =
    // 10001593 minor units. Each row is 5400 seconds, or 90 minutes, older than the one before.
    Json row{{"id", "ord_" + std::to_string(i)},
             {"order_no", i == 0 ? "WEB-2025-000123456789-DHANMONDI-BRANCH" : "WEB-" + std::to_string(2001 + i)},
             {"total_minor", i == 3 ? 0 : 125050 + i * 9876543},
             {"order_status", statuses[i % 7]},
             {"payment_status", payments[i % 4]},
             {"placed_at", 1736920000 - i * 5400}};
    // Rows 2, 6 and 10 have no phone key at all, rather than an empty one. Odd rows carry the
    // spaced international form, and rows 0, 4 and 8 the plain local form.
    if (i % 4 != 2) row["customer_phone"] = i % 2 ? "+880 1711-223344" : "01819556677";
    items.push_back(row);
  }
  // With no further page the footer can settle, and no second request changes the list while it is
  // drawn.
  return Json{{"items", items}, {"has_more", false}};
}

// One order in the given status, paid when delivered and pending otherwise. The sums agree: 1200 x
// 2500 = 3000000, plus 9000 gives the subtotal 3009000, and the fee of 6000 brings the total to
// 3015000. Code that replaces the items must replace the sums too. The second item has no sku, so
// both kinds of line are drawn.
Json detailJson(const char *status) {
  return Json{{"id", "ord_1"},
              {"order_no", "WEB-1042"},
              {"order_status", status},
              {"payment_status", std::string(status) == "delivered" ? "paid" : "pending"},
              {"payment_method", "cod"},
              {"payment_txn_ref", "TXN88420019"},
              {"customer_name", "মোহাম্মদ আবদুল্লাহ আল মামুন চৌধুরী"},
              {"customer_phone", "+880 1711-223344"},
              {"delivery_address", "বাড়ি ১২, রোড ৫, ধানমন্ডি আবাসিক এলাকা, ঢাকা ১২০৫ (গেটের পাশে নীল দরজা)"},
              {"delivery_slot", "today"},
              {"delivery_area", "Dhanmondi"},
              {"fulfillment_type", "delivery"},
              {"source", "storefront"},
              {"prescription_id", "rx_srv_0003"},
              {"notes", "Please call before delivery; the gate is locked after 9 PM. Leave with the guard if nobody answers."},
              {"items", Json::array({Json{{"name", "Napa Extend 665 mg (Paracetamol) — 10 tablet strip"}, {"sku", "NAPA-665"}, {"qty", 1200},
                                          {"unit_price_minor", 2500}, {"line_total_minor", 3000000}},
                                     Json{{"name", "সেকলো ২০ মি.গ্রা. (ওমিপ্রাজল)"}, {"qty", 1}, {"unit_price_minor", 9000}, {"line_total_minor", 9000}}})},
              {"subtotal_minor", 3009000},
              {"delivery_fee_minor", 6000},
              {"vat_minor", 0},
              {"total_minor", 3015000},
              {"placed_at", 1736920000}};
}

// The order is sent as the data itself, while the shipments array is wrapped under "items". The
// providers come as a finished response, so a caller could pass a refusal there as well.
void serveDetail(OrdersRig &rig, const Json &order, const Json &shipments, const LoopbackHttpResponse &providers) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), okData(order));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), okData(Json{{"items", shipments}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"), providers);
}

LoopbackHttpResponse someProviders() {
  return okData(Json{{"providers", Json::array({Json{{"provider", "stub"}, {"enabled", true}}, Json{{"provider", "pathao"}, {"enabled", true}},
                                                Json{{"provider", "steadfast"}, {"enabled", true}}})}});
}

TEST(OrdersGallery, RendersTheList) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        // The braces end each rig before the next one starts, so no page or server of one state is
        // alive while another is drawn.
        OrdersRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), okData(listRows()));
        rig.openList({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-ord_0")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("orders-list"), bn, brightness));
        // The route gives the same twelve rows whatever the query says, so this picture is about
        // the selected chip and not about filtering. The row names do not change either, which
        // leaves nothing distinct to wait for; hence the fixed settle.
        rig.click(QStringLiteral("orders-filter-out_for_delivery"));
        rig.settle(200);
        ASSERT_TRUE(rig.shoot(QStringLiteral("orders-list-filtered"), bn, brightness));
      }
      {
        OrdersRig rig;
        // The stalled reply keeps the list waiting, so the loading view is still there when the
        // shot is taken.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), LoopbackHttpResponse::stalled());
        rig.openList({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-loading")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("orders-list-loading"), bn, brightness));
      }
      {
        OrdersRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), okData(Json{{"items", Json::array()}}));
        rig.openList({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-empty")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("orders-list-empty"), bn, brightness));
      }
      {
        OrdersRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), refusal(500, "boom", "Broken"));
        rig.openList({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-error")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("orders-list-error"), bn, brightness));
      }
    }
  }
}

TEST(OrdersGallery, RendersTheOrderPageAndItsQuestion) {
  // The amount to collect equals the total of detailJson, 3015000, and the fee its delivery fee,
  // 6000, so the card and the order agree in the picture.
  const Json transit = Json::array({Json{{"id", "s1"}, {"provider", "pathao"}, {"tracking_code", "PTH-7781-2291"}, {"status", "in_transit"},
                                         {"cod_amount_minor", 3015000}, {"fee_minor", 6000}, {"created_at", 100}}});
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        OrdersRig rig;
        // With no shipment the courier card offers booking, so waiting for courier-book also means
        // that the shipments have been answered.
        serveDetail(rig, detailJson("placed"), Json::array(), someProviders());
        rig.openDetail(QStringLiteral("ord_1"), {900, 1500}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-book")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("order-detail-placed"), bn, brightness));
        // Choosing the cancelled status opens a question first. The test does not answer it, so no
        // route for a status change is needed.
        rig.click(QStringLiteral("order-detail-status-cancelled"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("order-detail-confirm")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("order-cancel-dialog"), bn, brightness, 400));
      }
      {
        OrdersRig rig;
        serveDetail(rig, detailJson("delivered"), transit, someProviders());
        rig.openDetail(QStringLiteral("ord_1"), {900, 1500}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-timeline")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("order-detail-delivered"), bn, brightness));
      }
      {
        OrdersRig rig(OrdersRig::Options{.vertical = BusinessVertical::gadget});
        // Starts from the shared order and overwrites what differs for this shop; the customer and
        // address stay as they are.
        Json order = detailJson("preparing");
        order["items"] = Json::array({Json{{"name", "Samsung Galaxy A55 5G 8/256 GB (Awesome Iceblue)"}, {"sku", "SM-A556E"}, {"qty", 1},
                                           {"unit_price_minor", 5299900}, {"line_total_minor", 5299900}}});
        order["subtotal_minor"] = 5299900;
        order["total_minor"] = 5311900;
        order["payment_method"] = "bkash";
        // The down payment is a fifth of the phone's price: 5299900 / 5 = 1059980. The remaining
        // 4239920 over 12 months is 353326.67 a month, rounded to 353327.
        order["emi"] = Json{{"months", 12}, {"monthly_minor", 353327}, {"down_payment_minor", 1059980}, {"provider", "in_house"}};
        serveDetail(rig, order, Json::array(), someProviders());
        rig.openDetail(QStringLiteral("ord_1"), {900, 1700}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("order-emi-card")); }));
        // The instalment card comes with the order, while the courier card waits for replies of
        // its own, so the page gets a little longer to finish.
        rig.settle(200);
        ASSERT_TRUE(rig.shoot(QStringLiteral("order-detail-gadget-emi"), bn, brightness));
      }
    }
  }
}

TEST(OrdersGallery, RendersTheOrderPageLoading) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      OrdersRig rig;
      // Only the order's own read is routed, and it stalls, so the page stays in its first loading
      // state.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), LoopbackHttpResponse::stalled());
      rig.openDetail(QStringLiteral("ord_1"), {900, 760}, bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("order-detail-loading")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("order-detail-loading"), bn, brightness));
    }
  }
}

TEST(OrdersGallery, RendersTheCourierCardStates) {
  // The name is also the picture's name. When fails is set the shipments read is refused and the
  // shipments value goes unused.
  const struct {
    const char *name;
    Json shipments;
    bool fails;
  } states[] = {
      {"courier-card-failed", Json::array({Json{{"id", "s1"}, {"provider", "redx"}, {"status", "failed"}, {"created_at", 100}}}), false},
      {"courier-card-cancelled", Json::array({Json{{"id", "s1"}, {"provider", "ecourier"}, {"status", "cancelled"}, {"tracking_code", "EC-1"},
                                                   {"created_at", 100}}}),
       false},
      {"courier-card-error", Json::array(), true},
  };
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      for (const auto &state : states) {
        OrdersRig rig;
        Json order = detailJson("out_for_delivery");
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), okData(order));
        if (state.fails) {
          // Only this read fails while the order itself loads, so the error appears inside the
          // courier card and not in place of the page.
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), refusal(404, "not_found", "Shipments could not be read"));
        } else {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), okData(Json{{"items", state.shipments}}));
        }
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"), someProviders());
        rig.openDetail(QStringLiteral("ord_1"), {700, 1200}, bn, brightness);
        // Either widget ends the wait, because the table holds both shipments and a refusal.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-shipment")) || rig.shows(QStringLiteral("courier-error")); }));
        rig.settle(150);
        ASSERT_TRUE(rig.shoot(QString::fromLatin1(state.name), bn, brightness));
      }
      // The loading state stands outside the table: a stalled read brings neither the shipment nor
      // the error that the loop waits for.
      OrdersRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), okData(detailJson("out_for_delivery")));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), LoopbackHttpResponse::stalled());
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"), someProviders());
      rig.openDetail(QStringLiteral("ord_1"), {700, 1200}, bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-loading")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("courier-card-loading"), bn, brightness));
    }
  }
}

}  // namespace
}  // namespace tavro::orders_test
