// The website analytics as the stand-in serves them, from the shop's online orders (those placed on its
// website or app) over the range asked for ("7d", "30d", "90d", "365d"): the overview beside its previous
// period, daily sales, the funnel, the products bought. The stand-in sees no visits: sessions, views,
// searches and carts are 0, the search terms and countries empty, and a shop without online orders answers
// empty figures.
#include "tests/support/api_standin/api_standin.h"

#include <QDate>
#include <QDateTime>
#include <QUrlQuery>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tavro::test {

namespace api_standin_storefront_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

std::string queryOf(const LoopbackHttpRequest &request, const char *key) {
  return request.query.queryItemValue(QString::fromLatin1(key)).toStdString();
}

int daysOf(const LoopbackHttpRequest &request) {
  const std::string range = queryOf(request, "range");
  if (range == "7d") return 7;
  if (range == "90d") return 90;
  if (range == "365d") return 365;
  return 30;
}

bool onlineOrder(const Json &order) {
  const std::string source = order.value("source", std::string());
  return source == "storefront" || source == "app";
}

bool ordersCounted(const Json &order) { return order.value("order_status", std::string()) != "cancelled"; }

bool revenueCounted(const Json &order) {
  const std::string status = order.value("order_status", std::string());
  return status != "cancelled" && status != "refunded";
}

// The online orders placed in a window of seconds [from, to).
std::vector<const Json *> placedIn(const Json &orders, qint64 from, qint64 to) {
  std::vector<const Json *> kept;
  for (const Json &order : orders) {
    const qint64 at = order.value("placed_at", qint64(0));
    if (onlineOrder(order) && at >= from && at < to) kept.push_back(&order);
  }
  return kept;
}

// What the orders tell of a period. The stand-in sees no visits, searches or carts, only the orders placed:
// those figures are 0 rather than made up.
Json metrics(const Json &orders, qint64 from, qint64 to) {
  qint64 count = 0, revenue = 0, returning = 0;
  for (const Json *order : placedIn(orders, from, to)) {
    if (!ordersCounted(*order)) continue;
    ++count;
    if (revenueCounted(*order)) revenue += order->value("total_minor", qint64(0));
    // A customer who had ordered online before this order.
    const std::string phone = order->value("customer_phone", std::string());
    for (const Json &earlier : orders) {
      if (!phone.empty() && onlineOrder(earlier) && earlier.value("customer_phone", std::string()) == phone &&
          earlier.value("placed_at", qint64(0)) < order->value("placed_at", qint64(0))) {
        ++returning;
        break;
      }
    }
  }
  return Json{{"sessions", 0},      {"unique_visitors", 0}, {"page_views", 0}, {"product_views", 0},  {"searches", 0},
              {"add_to_carts", 0},  {"begin_checkouts", 0}, {"orders", count}, {"revenue_minor", revenue},
              {"conversion_rate_pct", 0.0},
              {"returning_rate_pct", count > 0 ? double(returning) * 100.0 / double(count) : 0.0}};
}

struct OrdersWindow {
  qint64 from;
  qint64 to;
  int days;
};

OrdersWindow windowOf(const LoopbackHttpRequest &request) {
  const int days = daysOf(request);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  return OrdersWindow{now - qint64(days) * 86'400, now + 1, days};
}

Json overview(const Json &orders, const OrdersWindow &window, bool compare) {
  Json data = metrics(orders, window.from, window.to);
  if (compare) data["previous"] = metrics(orders, window.from - qint64(window.days) * 86'400, window.from);
  return data;
}

// One row a day, oldest first, of the orders placed that day (Dhaka calendar).
Json sales(const Json &orders, const OrdersWindow &window) {
  const QDate last = QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date();
  std::map<QDate, std::pair<qint64, qint64>> byDay;  // orders, gross
  qint64 total = 0, count = 0;
  for (const Json *order : placedIn(orders, window.from, window.to)) {
    if (!ordersCounted(*order)) continue;
    const QDate day = QDateTime::fromSecsSinceEpoch(order->value("placed_at", qint64(0)), Qt::UTC).addSecs(6 * 3600).date();
    const qint64 gross = revenueCounted(*order) ? order->value("total_minor", qint64(0)) : 0;
    byDay[day].first += 1;
    byDay[day].second += gross;
    total += gross;
    ++count;
  }
  Json series = Json::array();
  for (int d = window.days - 1; d >= 0; --d) {
    const QDate day = last.addDays(-d);
    const auto found = byDay.find(day);
    series.push_back(Json{{"day", day.toString(Qt::ISODate).toStdString()},
                          {"sales_count", found == byDay.end() ? 0 : found->second.first},
                          {"gross_minor", found == byDay.end() ? 0 : found->second.second}});
  }
  return Json{{"series", series}, {"total_gross_minor", total}, {"orders", count}, {"aov_minor", count > 0 ? (total + count / 2) / count : 0}};
}

Json funnel(const Json &orders, const OrdersWindow &window) {
  const Json m = metrics(orders, window.from, window.to);
  Json steps = Json::array();
  for (const char *key : {"sessions", "product_views", "add_to_carts", "begin_checkouts", "orders"}) {
    const std::string step = std::string(key) == "orders" ? "purchases" : key;
    steps.push_back(Json{{"step", step}, {"value", m[key]}, {"rate_of_sessions_pct", 0.0}});
  }
  return Json{{"steps", steps}, {"conversion_rate_pct", m["conversion_rate_pct"]}};
}

// The products the orders bought, by units: each order line named by the catalogue's product of its SKU
// when there is one. Views are not seen.
Json topProducts(const Json &orders, const OrdersWindow &window, const std::vector<ApiStandin::Json> &catalogue) {
  std::vector<std::string> order;
  std::map<std::string, Json> rows;
  for (const Json *placed : placedIn(orders, window.from, window.to)) {
    if (!revenueCounted(*placed)) continue;
    for (const Json &item : placed->value("items", Json::array())) {
      const std::string sku = item.value("sku", std::string());
      std::string productId;
      for (const Json &product : catalogue) {
        if (!sku.empty() && product.value("sku", std::string()) == sku) productId = product.value("id", std::string());
      }
      const std::string key = productId.empty() ? "sku:" + sku : productId;
      if (!rows.count(key)) {
        order.push_back(key);
        rows[key] = Json{{"product_id", productId}, {"name", item.value("name", Json())}, {"views", 0}, {"purchases", 0},
                         {"add_to_carts", 0}, {"view_to_buy_pct", 0.0}};
      }
      rows[key]["purchases"] = rows[key]["purchases"].get<qint64>() + item.value("qty", qint64(0));
    }
  }
  Json answer = Json::array();
  for (const std::string &key : order) answer.push_back(rows[key]);
  std::stable_sort(answer.begin(), answer.end(), [](const Json &a, const Json &b) { return a["purchases"].get<qint64>() > b["purchases"].get<qint64>(); });
  return Json{{"rows", answer}};
}

}  // namespace api_standin_storefront_detail

void ApiStandin::routeStorefrontAnalytics() {
  using namespace api_standin_storefront_detail;
  const auto get = [this](const char *path, std::function<Json(const Caller &, const Json &, const OrdersWindow &, const LoopbackHttpRequest &)> answer) {
    routeSignedIn(QStringLiteral("GET"), QString::fromLatin1(path), [this, answer = std::move(answer)](const Caller &caller, const LoopbackHttpRequest &request) {
      const Json orders = ordersStateOf(caller.slug)["orders"];
      return okData(answer(caller, orders, windowOf(request), request));
    });
  };
  get("/api/analytics/overview", [](const Caller &, const Json &orders, const OrdersWindow &w, const LoopbackHttpRequest &r) {
    return api_standin_storefront_detail::overview(orders, w, queryOf(r, "compare") == "1");
  });
  get("/api/analytics/sales", [](const Caller &, const Json &orders, const OrdersWindow &w, const LoopbackHttpRequest &) { return api_standin_storefront_detail::sales(orders, w); });
  get("/api/analytics/funnel", [](const Caller &, const Json &orders, const OrdersWindow &w, const LoopbackHttpRequest &) { return api_standin_storefront_detail::funnel(orders, w); });
  get("/api/analytics/top-products", [this](const Caller &caller, const Json &orders, const OrdersWindow &w, const LoopbackHttpRequest &) {
    return api_standin_storefront_detail::topProducts(orders, w, productsOf(caller.slug));
  });
  // No visit is seen here: no search terms, no countries.
  get("/api/analytics/search-terms", [](const Caller &, const Json &, const OrdersWindow &, const LoopbackHttpRequest &) {
    return Json{{"rows", Json::array()}};
  });
  get("/api/analytics/traffic", [](const Caller &, const Json &, const OrdersWindow &, const LoopbackHttpRequest &) {
    return Json{{"dimension", "geo"}, {"rows", Json::array()}};
  });
}

}  // namespace tavro::test
