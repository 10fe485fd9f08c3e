// The shop's online orders, their courier shipments and the notification centre as the stand-in keeps
// them: "/api/orders" pages the orders (with a status filter), "/api/orders/<id>" reads one and its
// "/status" moves it along the allowed transitions; "/api/courier/providers" names the couriers,
// "/api/courier/shipments" lists and books an order's parcels and a shipment's "/refresh" moves it one step;
// "/api/notifications" pages the notifications by cursor, with the unread count, read marks and the cleanup
// of the read ones. Every demo shop starts with orders and notifications of its own (the gadget shop's
// carry instalment plans); orders made from prescriptions join the list.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <map>
#include <vector>

namespace tavro::test {

namespace api_standin_orders_detail {

using Json = ApiStandin::Json;

// Success envelope of the order, courier and notification answers, with the payload under "data".
LoopbackHttpResponse ordersOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Refusals carry a code for the program to act on and a message in words, both under "error".
LoopbackHttpResponse ordersRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Gives an empty string for a missing key, a null or a value of another type, so bodies and stored
// rows can be read without checking them first.
std::string ordersText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Gives 0 for a missing or non-numeric value.
qint64 ordersNumber(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

// One product line of a demo order, with the price per unit in minor units. It holds bare
// pointers, so the texts have to outlive it; the seeds pass string literals.
struct DemoLine {
  const char *name;
  const char *sku;
  qint64 qty;
  qint64 price;
};

// Everything numbered comes from n: 1 gives "ord_2001", "WEB-2001" and lines "oi_1_1", "oi_1_2".
// Other seeds refer to orders by these ids, so changing the scheme means changing them too. A null
// address makes the order a pickup: no delivery fields, and the fee is dropped even if one is
// passed.
Json demoOrder(int n, const char *status, const char *payment, const char *method, const char *name, const char *phone,
               const char *address, std::initializer_list<DemoLine> lines, qint64 placedAt, qint64 deliveryFee = 6000) {
  Json items = Json::array();
  qint64 subtotal = 0;
  int line = 0;
  for (const DemoLine &l : lines) {
    items.push_back(Json{{"id", "oi_" + std::to_string(n) + "_" + std::to_string(++line)}, {"name", l.name}, {"sku", l.sku},
                         {"qty", l.qty}, {"unit_price_minor", l.price}, {"line_total_minor", l.qty * l.price}});
    // The sums come from the lines, so they cannot drift apart. The pharmacy's first order is 2 *
    // 2500 + 9000 + 16000 = 30,000, and 36,000 with the delivery fee of 6000.
    subtotal += l.qty * l.price;
  }
  const bool delivery = address != nullptr;
  Json order{{"id", "ord_" + std::to_string(2000 + n)},
             {"order_no", "WEB-" + std::to_string(2000 + n)},
             {"order_status", status},
             {"payment_status", payment},
             {"payment_method", method},
             {"customer_name", name},
             {"customer_phone", phone},
             {"items", items},
             {"subtotal_minor", subtotal},
             {"delivery_fee_minor", delivery ? deliveryFee : 0},
             {"vat_minor", 0},
             {"total_minor", subtotal + (delivery ? deliveryFee : 0)},
             {"fulfillment_type", delivery ? "delivery" : "pickup"},
             {"source", n % 3 == 0 ? "app" : "storefront"},
             {"placed_at", placedAt}};
  if (delivery) {
    order["delivery_address"] = address;
    order["delivery_area"] = "Dhanmondi";
    // Odd numbers are due today, even ones tomorrow.
    order["delivery_slot"] = n % 2 ? "today" : "tomorrow";
  }
  // Wrapped in std::string so that the text is compared; two char pointers would compare their
  // addresses. Cash on delivery has no transaction yet and gets no reference.
  if (std::string(method) != "cod") order["payment_txn_ref"] = "TXN" + std::to_string(884200 + n);
  return order;
}

// Builds the rows newest first. The order list is served in stored order without sorting, so each
// loop has to step further back in time.
Json seedOrders(const QString &slug, qint64 now) {
  Json orders = Json::array();
  // The loops walk through these with i % 7, so any seven orders in a row show each status once.
  const char *statuses[] = {"placed", "validated", "preparing", "out_for_delivery", "delivered", "cancelled", "refunded"};
  if (slug == QLatin1String(ApiStandin::kGadgets)) {
    const struct {
      const char *phone;
      qint64 price;
      int months;
    } phones[] = {{"Samsung Galaxy A55 5G 8/256 GB", 5'299'900, 12}, {"Xiaomi Redmi Note 13 Pro 8/256", 3'499'900, 6},
                  {"iPhone 15 128 GB", 11'999'900, 1},               {"realme C67 8/128", 2'199'900, 3}};
    // Eight orders over four phones, so each phone appears twice. The numbers start at 100, giving
    // "ord_2100" to "ord_2107".
    for (int i = 0; i < 8; ++i) {
      const auto &p = phones[i % 4];
      Json order = demoOrder(100 + i, statuses[i % 7], i % 2 ? "paid" : "pending", i % 2 ? "bkash" : "cod",
                             i % 2 ? "মোহাম্মদ আবদুল্লাহ আল মামুন" : "Farhana Akter", i % 2 ? "+880 1711-223344" : "01819-556677",
                             "House 12, Road 5, Dhanmondi, Dhaka 1205", {{p.phone, "PH-A55", 1, p.price}}, now - 3600 * (i * 7 + 1), 12000);
      // A fifth is paid down and the rest is split over the months in whole minor units. For i = 4
      // the price is 5,299,900: 1,059,980 down, 4,239,920 left, and 353,326 a month over 12
      // months, with the remainder of 8 dropped by the integer division.
      order["emi"] = Json{{"months", p.months},
                          {"monthly_minor", (p.price - p.price / 5) / p.months},
                          {"down_payment_minor", i % 3 == 0 ? 0 : p.price / 5},
                          {"provider", i % 2 ? "in_house" : "city_bank"}};
      orders.push_back(order);
    }
    return orders;
  }
  if (slug == QLatin1String(ApiStandin::kPharmacy)) {
    // The phone numbers are written in several ways on purpose of display, with a country code, a
    // dash, spaces or none of these, and the names come in two scripts.
    const struct {
      const char *name;
      const char *phone;
    } customers[] = {{"রহিম উদ্দিন আহমেদ", "+880 1711-223344"}, {"Nusrat Jahan", "01819556677"}, {"Kamal Hossain", "01912-334455"},
                     {"শিরিন আক্তার বেগম", "01555 667788"}};
    // With 26 orders, any limit up to 25 gives more than one page. The customer and the payment
    // method both follow i % 4, so each customer keeps one method.
    for (int i = 0; i < 26; ++i) {
      const auto &c = customers[i % 4];
      // Each fifth order has no address and is a pickup. The first was placed 2400 seconds (40
      // minutes) ago, the second 9600 seconds ago, and so on backwards.
      Json order = demoOrder(i + 1, statuses[i % 7], i % 4 == 1 ? "paid" : i % 7 == 6 ? "refunded" : "pending",
                             i % 4 == 1 ? "bkash" : i % 4 == 2 ? "nagad" : "cod", c.name, c.phone,
                             i % 5 == 4 ? nullptr : "Flat 4B, 27 Satmasjid Road, Dhanmondi, Dhaka",
                             {{"Napa Extend 665 mg (Paracetamol)", "NAPA-665", 2 + i % 3, 2500},
                              {"Seclo 20 mg (Omeprazole)", "SEC-20", 1, 9000},
                              {"Monas 10 mg (Montelukast)", "MON-10", 1 + i % 2, 16000}},
                             now - 2400 * (i * 3 + 1));
      // Only the newest order carries a note and a link to a prescription; readers of the other
      // rows find these keys absent.
      if (i == 0) {
        order["notes"] = "Please call before delivery; the gate is locked after 9 PM.";
        order["prescription_id"] = "rx_srv_0003";
      }
      orders.push_back(order);
    }
    return orders;
  }
  // The supermarket's few; a shop without a website (the motor dealer) has none.
  if (slug != QLatin1String(ApiStandin::kSupermarket)) return orders;
  // These take the first three statuses. Each totals 92,000 + 2 * 42,000 + 6000 = 182,000.
  for (int i = 0; i < 3; ++i) {
    orders.push_back(demoOrder(300 + i, statuses[i], "pending", "cod", "Tania Sultana", "01711000222", "Mirpur 10, Dhaka",
                               {{"Teer Soybean Oil 5 L", "TEER-5L", 1, 92000}, {"Miniket Rice 5 kg", "RICE-5", 2, 42000}},
                               now - 5400 * (i + 1)));
  }
  return orders;
}

// Also built newest first, because paging and cursors follow the stored order. A new entry belongs
// where its age fits.
Json seedNotifications(const QString &slug, qint64 now) {
  Json items = Json::array();
  int n = 0;
  // Ids are numbered by the order of the calls. The pharmacy has one entry more near the top, so
  // the same notice has a different id there: the first digest is "ntf_3" for the pharmacy and
  // "ntf_2" elsewhere.
  const auto add = [&](const char *kind, const Json &payload, qint64 ago, bool read, const char *severity = "info") {
    items.push_back(Json{{"id", "ntf_" + std::to_string(++n)}, {"kind", kind}, {"payload", payload}, {"severity", severity},
                         {"created_at", now - ago}, {"read", read}, {"branch_id", nullptr}});
  };
  // The figures agree with the pharmacy's first demo order: three lines, cash on delivery, 36,000
  // in total. A change to that order's lines has to be repeated here.
  add("order_placed", Json{{"order_no", "WEB-2001"}, {"total_minor", 36000}, {"item_count", 3}, {"payment_method", "cod"}}, 240, false);
  if (slug == QLatin1String(ApiStandin::kPharmacy)) add("rx_uploaded", Json::object(), 900, false, "warning");
  add("stock_digest", Json{{"low_stock_count", 7}, {"near_expiry_count", 12}}, 3600 * 2, false, "warning");
  add("shift_closed", Json{{"drift_minor", -2500}, {"cashier_name", "Rahim"}}, 3600 * 5, true);
  add("payment_received", Json{{"amount_minor", 125050}, {"provider", "bkash"}}, 3600 * 8, true);
  add("expiry_warning", Json{{"item_count", 4}, {"window_days", 30}}, 86400, false, "critical");
  add("void_refund", Json{{"action", "refund"}, {"amount_minor", 45000}, {"sale_no", "S-1042"}, {"actor_name", "Karim"}}, 86400 + 3600, true);
  add("device_offline", Json{{"device_label", "Front counter"}, {"hours_offline", 6}}, 86400 * 2, true, "warning");
  add("domain_expiring", Json{{"hostnames", Json::array({"demo-shop.example.com"})}, {"days_left", 7}}, 86400 * 3, true);
  add("platform_announcement",
      Json{{"title", "Scheduled maintenance"}, {"title_bn", "নির্ধারিত রক্ষণাবেক্ষণ"}, {"body", "Sync pauses tonight from 2 to 3 AM."},
           {"body_bn", "আজ রাত ২টা থেকে ৩টা পর্যন্ত সিঙ্ক বন্ধ থাকবে।"}},
      86400 * 4, true);
  // Older digests, so that the list has a second page.
  for (int day = 5; day < 5 + 18; ++day) {
    // Eighteen read digests, from 5 to 22 days old, bring the list to 28 for the pharmacy and 27
    // for the other shops. The remainders vary the counts and include zeros: day 9 reports no low
    // stock and 4 items near expiry.
    add("stock_digest", Json{{"low_stock_count", day % 9}, {"near_expiry_count", day % 5}}, 86400 * day, true);
  }
  return items;
}

// The shipments' next step when the courier is asked again.
const char *nextShipmentStatus(const std::string &status) {
  if (status == "created") return "picked_up";
  if (status == "picked_up") return "in_transit";
  if (status == "in_transit") return "delivered";
  // A delivered or failed shipment, or an unknown status, has no next step; the caller then leaves
  // it as it is.
  return nullptr;
}

// Steps may be skipped forward, as from "placed" to "preparing", but not taken back. "delivered"
// is reached only from "out_for_delivery". "refunded" is not a key of the table, so nothing leads
// out of it.
bool allowedTransition(const std::string &from, const std::string &to) {
  static const std::map<std::string, std::vector<std::string>> allowed{
      {"placed", {"validated", "preparing", "cancelled", "refunded"}},
      {"validated", {"preparing", "out_for_delivery", "cancelled", "refunded"}},
      {"preparing", {"out_for_delivery", "cancelled", "refunded"}},
      {"out_for_delivery", {"delivered", "cancelled", "refunded"}},
      {"delivered", {"refunded"}},
      {"cancelled", {"refunded"}},
  };
  // The end check comes first, as the list of an unknown status must not be read.
  const auto found = allowed.find(from);
  return found != allowed.end() && std::find(found->second.begin(), found->second.end(), to) != found->second.end();
}

// An order made from a prescription in the shape the order page reads.
Json fromCreated(const Json &created) {
  // The fallbacks cover an order without a customer or items. The id and the order number have no
  // fallback, so the created order must hold both.
  const Json customer = created.value("customer", Json::object());
  Json items = Json::array();
  qint64 subtotal = 0;
  int line = 0;
  for (const Json &item : created.value("items", Json::array())) {
    // The price is already in minor units and only changes its key, from "price_paisa" to
    // "unit_price_minor". The created line gives a product id and no name, so the id is shown as
    // the name.
    const qint64 qty = ordersNumber(item, "qty");
    const qint64 price = ordersNumber(item, "price_paisa");
    items.push_back(Json{{"id", ordersText(created, "id") + "_" + std::to_string(++line)}, {"name", ordersText(item, "product_id")},
                         {"qty", qty}, {"unit_price_minor", price}, {"line_total_minor", qty * price}});
    subtotal += qty * price;
  }
  // Such an order starts as placed and unpaid. Fee and VAT are zero, so the total equals the
  // subtotal, and the source "pos" tells it from the seeded web and app orders.
  Json order{{"id", created["id"]}, {"order_no", created["order_no"]}, {"order_status", "placed"}, {"payment_status", "pending"},
             {"payment_method", ordersText(created, "payment_method")}, {"customer_name", ordersText(customer, "name")},
             {"customer_phone", ordersText(customer, "phone")}, {"items", items}, {"subtotal_minor", subtotal},
             {"delivery_fee_minor", 0}, {"vat_minor", 0}, {"total_minor", subtotal},
             {"fulfillment_type", ordersText(created, "fulfillment")}, {"source", "pos"},
             {"placed_at", ordersNumber(created, "placed_at")}};
  // Left out rather than sent blank, just as the seeded orders omit the keys they have no value
  // for.
  if (!ordersText(customer, "address").empty()) order["delivery_address"] = ordersText(customer, "address");
  if (!ordersText(created, "prescription_id").empty()) order["prescription_id"] = ordersText(created, "prescription_id");
  return order;
}

}  // namespace api_standin_orders_detail

// Handlers here get the shop's orders, shipments and notifications through this, which seeds them
// once and then brings in orders made from prescriptions. It returns a reference into the live
// state, so changes made through it need a save().
ApiStandin::Json &ApiStandin::ordersStateOf(const QString &slug) {
  using namespace api_standin_orders_detail;
  Json &workspace = state_["workspaces"][slug.toStdString()];
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The three lists are seeded together, so the orders key speaks for all of them.
  if (!workspace.contains("orders")) {
    workspace["orders"] = seedOrders(slug, now);
    workspace["shipments"] = Json::array();
    workspace["notifications"] = seedNotifications(slug, now);
    // The ids point at seeded orders, and the amounts follow from them. "ord_2004" is cash on
    // delivery: 5000 + 9000 + 32,000 plus the fee of 6000 makes the 52,000 to collect. "ord_2002"
    // is paid already, so nothing is collected.
    if (slug == QLatin1String(kPharmacy)) {
      // The fourth order is on its way with the test courier; the second one's booking with Pathao failed.
      workspace["shipments"].push_back(Json{{"id", "shp_1"}, {"order_id", "ord_2004"}, {"provider", "stub"}, {"tracking_code", "STUB-88231"},
                                            {"status", "in_transit"}, {"cod_amount_minor", 52000}, {"fee_minor", 6000},
                                            {"created_at", now - 7200}});
      // The failed booking has neither a tracking code nor a fee, so readers must cope with both
      // keys missing.
      workspace["shipments"].push_back(Json{{"id", "shp_2"}, {"order_id", "ord_2002"}, {"provider", "pathao"}, {"status", "failed"},
                                            {"cod_amount_minor", 0}, {"created_at", now - 5000}});
    }
    // Starts above the seeded "shp_1" and "shp_2", so the first booked shipment is "shp_10" and
    // clashes with neither.
    workspace["next_shipment"] = 10;
    save();
  }
  // Orders made from prescriptions since.
  for (const Json &created : workspace.value("online_orders", Json::array())) {
    const std::string id = ordersText(created, "id");
    Json &orders = workspace["orders"];
    // Runs on every call, so an order is added only while its id is absent. One already in the
    // list is left alone and keeps the status it has been moved to since.
    if (std::none_of(orders.begin(), orders.end(), [&](const Json &o) { return ordersText(o, "id") == id; })) {
      // Goes to the front, where the newest orders are expected.
      orders.insert(orders.begin(), fromCreated(created));
    }
  }
  return workspace;
}

// Registers the fixed paths; those with an id inside are matched by answerOrdersPath. The handlers
// that touch data begin with ordersStateOf, and those that change it end with save().
void ApiStandin::routeOrders() {
  using namespace api_standin_orders_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/orders"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json &orders = ordersStateOf(caller.slug)["orders"];
    const std::string status = request.query.queryItemValue(QStringLiteral("status")).toStdString();
    // A missing or non-numeric page parses as 0 and becomes page 1. A missing limit likewise
    // becomes 1, and larger ones stop at 100.
    const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 100);
    // Pointers spare copying whole orders just to count and skip them. They stay valid because
    // nothing changes the list while the handler runs.
    std::vector<const Json *> matching;
    for (const Json &order : orders) {
      if (status.empty() || ordersText(order, "order_status") == status) matching.push_back(&order);
    }
    Json items = Json::array();
    // With 26 orders and a limit of 10, page 2 covers indexes 10 to 19, page 3 the last six, and
    // page 4 is an empty list rather than an error.
    for (size_t i = size_t((page - 1) * limit); i < matching.size() && int(items.size()) < limit; ++i) {
      const Json &o = *matching[i];
      // The list carries a summary only; lines, name and address come with the single order. The
      // phone falls back to null if the order has none.
      items.push_back(Json{{"id", o["id"]}, {"order_no", o["order_no"]}, {"customer_phone", o.value("customer_phone", Json())},
                           {"total_minor", o["total_minor"]}, {"payment_status", o["payment_status"]},
                           {"order_status", o["order_status"]}, {"placed_at", o["placed_at"]}});
    }
    // Compares the end of this page with the number of matches: 20 < 26 after page 2 means more,
    // 30 < 26 after page 3 does not.
    return ordersOk(Json{{"items", items}, {"page", page}, {"has_more", size_t(page * limit) < matching.size()}});
  });
  // Fixed answers that need no shop state. "redx" is off for every shop, in line with the booking
  // below, which refuses it.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"), [](const Caller &caller, const LoopbackHttpRequest &) {
    const bool pharmacy = caller.slug == QLatin1String(kPharmacy);
    return ordersOk(Json{{"providers", Json::array({Json{{"provider", "stub"}, {"enabled", true}, {"configured", true}},
                                                   Json{{"provider", "pathao"}, {"enabled", pharmacy}, {"configured", pharmacy}},
                                                   Json{{"provider", "steadfast"}, {"enabled", pharmacy}, {"configured", pharmacy}},
                                                   Json{{"provider", "redx"}, {"enabled", false}, {"configured", false}}})}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string orderId = request.query.queryItemValue(QStringLiteral("order_id"), QUrl::FullyDecoded).toStdString();
    Json items = Json::array();
    for (const Json &shipment : ordersStateOf(caller.slug)["shipments"]) {
      if (ordersText(shipment, "order_id") == orderId) items.push_back(shipment);
    }
    return ordersOk(Json{{"items", items}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/courier/shipments"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    Json &workspace = ordersStateOf(caller.slug);
    const std::string orderId = ordersText(body, "order_id");
    const std::string provider = ordersText(body, "provider");
    // Points into the stored orders. It remains valid through the writes below, which touch the
    // counter and the shipments but not the orders.
    const Json *order = nullptr;
    for (const Json &o : workspace["orders"]) {
      if (ordersText(o, "id") == orderId) order = &o;
    }
    // Both refusals come before the counter is raised, so a failed booking leaves no gap in the
    // numbers and nothing to save.
    if (!order) return ordersRefused(404, "not_found", "Order not found");
    if (provider == "redx") return ordersRefused(409, "provider_disabled", "RedX is not enabled for this shop");
    const qint64 n = workspace.value("next_shipment", 10);
    workspace["next_shipment"] = n + 1;
    // The courier collects the full total for cash on delivery and nothing otherwise: booking
    // "ord_2001" gives 36,000.
    const bool cod = ordersText(*order, "payment_method") == "cod";
    // Shipment 10 gets the id "shp_10" and the code "STUB-90010", or "TRK-90010" with another
    // courier. The test courier charges no fee.
    Json shipment{{"id", "shp_" + std::to_string(n)}, {"order_id", orderId}, {"provider", provider},
                  {"tracking_code", (provider == "stub" ? "STUB-" : "TRK-") + std::to_string(90000 + n)}, {"status", "created"},
                  {"cod_amount_minor", cod ? ordersNumber(*order, "total_minor") : 0}, {"fee_minor", provider == "stub" ? 0 : 6000},
                  {"created_at", QDateTime::currentSecsSinceEpoch()}};
    workspace["shipments"].push_back(shipment);
    save();
    return ordersOk(shipment);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/notifications"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json &items = ordersStateOf(caller.slug)["notifications"];
    // A cursor looks like "c_20", and the part after the underscore is the position to go on from.
    // No cursor, or one without a number, starts at the top, and a negative number is raised to 0.
    const int offset = std::max(0, request.query.queryItemValue(QStringLiteral("cursor")).section(QLatin1Char('_'), 1).toInt());
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 50);
    Json page = Json::array();
    // A cursor past the end simply gives an empty page.
    for (size_t i = size_t(offset); i < items.size() && int(page.size()) < limit; ++i) page.push_back(items[i]);
    const bool more = size_t(offset) + page.size() < items.size();
    Json data{{"items", page}, {"has_more", more}};
    // For 28 notifications and a limit of 20, the first page hands out "c_20"; the second holds
    // the last 8, and its cursor is null. The cursor counts positions, not ids, so it refers to
    // the list as it stands when it is used.
    data["next_cursor"] = more ? Json("c_" + std::to_string(offset + int(page.size()))) : Json();
    return ordersOk(data);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/notifications/unread-count"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const Json &items = ordersStateOf(caller.slug)["notifications"];
    // An entry without a read mark counts as unread. Marking and cleanup use the same default, so
    // the three agree on what is unread. A fresh pharmacy has 4 unread, the other shops 3.
    const auto unread = std::count_if(items.begin(), items.end(), [](const Json &n) { return !n.value("read", false); });
    return ordersOk(Json{{"count", unread}, {"capped", false}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/notifications/read-all"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    int marked = 0;
    for (Json &n : ordersStateOf(caller.slug)["notifications"]) {
      // Counted before the mark is set, so the answer gives only the newly read ones and a second
      // call answers 0.
      if (!n.value("read", false)) ++marked;
      n["read"] = true;
    }
    save();
    return ordersOk(Json{{"marked", marked}});
  });
  routeSignedIn(QStringLiteral("DELETE"), QStringLiteral("/api/notifications/cleanup"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // "read" is the one accepted mode. Anything else, a missing mode included, is refused before
    // the list is touched.
    if (request.query.queryItemValue(QStringLiteral("mode")) != QLatin1String("read")) return ordersRefused(400, "invalid_mode", "Unknown mode");
    Json &items = ordersStateOf(caller.slug)["notifications"];
    const size_t before = items.size();
    // The unread ones are collected in their old order, so the list stays newest first. On a fresh
    // pharmacy 4 of 28 are kept and 24 are reported as removed.
    Json kept = Json::array();
    for (const Json &n : items) {
      if (!n.value("read", false)) kept.push_back(n);
    }
    // Copied rather than moved, because the size of the kept list is still needed for the answer.
    items = kept;
    save();
    return ordersOk(Json{{"removed", before - kept.size()}});
  });
}

// Handles the paths with an id in them. An empty result means that the path or method is not one
// of these.
std::optional<LoopbackHttpResponse> ApiStandin::answerOrdersPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_orders_detail;
  // Split before percent-decoding, so an encoded slash inside an id does not start a new segment;
  // the id alone is decoded further down.
  const QStringList segments = request.path.split(QLatin1Char('/'));
  // "", "api", area, id[, action]
  if (segments.size() < 4 || segments.at(1) != QLatin1String("api")) return std::nullopt;
  const QString area = segments.at(2);
  // "/api/orders/ord_2001" has four segments and its "/status" five. A fifth segment of another
  // name also gets this far and is sorted out below.
  const bool order = area == QLatin1String("orders") && segments.size() <= 5;
  const bool shipment = area == QLatin1String("courier") && segments.size() == 6 && segments.at(3) == QLatin1String("shipments") &&
                        segments.at(5) == QLatin1String("refresh");
  // Needs five segments, so "/api/notifications/read-all" with its four is not taken for an id.
  const bool notification = area == QLatin1String("notifications") && segments.size() == 5 && segments.at(4) == QLatin1String("read");
  // Decided before the session check, so that paths belonging elsewhere are passed on and not
  // answered with 401.
  if (!order && !shipment && !notification) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return ordersRefused(401, "unauthenticated", "Session expired");
  Json &workspace = ordersStateOf(caller->slug);
  // The shipment's id sits one segment further on, behind "shipments".
  const QString rawId = shipment ? segments.at(4) : segments.at(3);
  const std::string id = QUrl::fromPercentEncoding(rawId.toUtf8()).toStdString();
  if (order) {
    for (Json &o : workspace["orders"]) {
      if (ordersText(o, "id") != id) continue;
      // The whole stored order, unlike the short rows of the list.
      if (segments.size() == 4 && request.method == QLatin1String("GET")) return ordersOk(o);
      if (segments.size() == 5 && segments.at(4) == QLatin1String("status") && request.method == QLatin1String("PATCH")) {
        const std::string to = ordersText(request.bodyJson(), "status");
        const std::string from = ordersText(o, "order_status");
        // Tested before the transitions. No status lists itself as a target, so the table alone
        // would report a repeated status as an invalid transition.
        if (to == from) return ordersRefused(409, "no_op", "Order is already in that state");
        if (!allowedTransition(from, to)) return ordersRefused(409, "invalid_transition", "Transition not allowed");
        o["order_status"] = to;
        // The payment follows the order: a refund marks it refunded, and delivering a cash order
        // marks it paid, since the courier has collected the money. Other moves leave the payment
        // as it was.
        if (to == "refunded") o["payment_status"] = "refunded";
        if (to == "delivered" && ordersText(o, "payment_method") == "cod") o["payment_status"] = "paid";
        save();
        return ordersOk(Json{{"id", id}, {"order_status", to}});
      }
      // The order exists but the method or action is not one handled here; an unknown id gives 404
      // whatever the method.
      return std::nullopt;
    }
    return ordersRefused(404, "not_found", "Order not found");
  }
  if (shipment && request.method == QLatin1String("POST")) {
    for (Json &s : workspace["shipments"]) {
      if (ordersText(s, "id") != id) continue;
      // One step for each call: "shp_1" goes from "in_transit" to "delivered" and stays there on
      // the next call, while the failed "shp_2" does not move. Either way the shipment is answered
      // as it now stands. The order's own status is not changed with it.
      if (const char *next = nextShipmentStatus(ordersText(s, "status"))) s["status"] = next;
      save();
      return ordersOk(s);
    }
    return ordersRefused(404, "not_found", "Shipment not found");
  }
  if (notification && request.method == QLatin1String("POST")) {
    for (Json &n : workspace["notifications"]) {
      if (ordersText(n, "id") != id) continue;
      // Marking one that is already read changes nothing and still succeeds.
      n["read"] = true;
      save();
      return ordersOk(Json{{"id", id}, {"read", true}});
    }
    return ordersRefused(404, "not_found", "Notification not found");
  }
  // Reached by a shipment or notification path with a method other than POST; the order branch has
  // returned by now.
  return std::nullopt;
}

}  // namespace tavro::test
