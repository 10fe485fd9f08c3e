// The website analytics as the stand-in serves them: the overview beside its previous period, daily sales,
// the funnel, the top products (by views or purchases), the search terms and the traffic by country, made
// from a daily visit count of each demo shop and scaled to the range asked for ("7d", "30d", "90d", "365d"),
// the same on every call.
#include "tests/support/api_standin/api_standin.h"

#include <QUrlQuery>

#include <algorithm>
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

struct Shop {
  qint64 sessionsPerDay;
  qint64 orderValueMinor;
  std::vector<std::pair<const char *, const char *>> products;  // id, name (none: a removed product)
  std::vector<const char *> searches;
};

const Shop &shopOf(const QString &slug) {
  static const Shop pharmacy{140, 68'050,
                             {{"prd_napa", "Napa Extra 500mg"}, {"prd_seclo", "Seclo 20 (Omeprazole)"}, {"prd_fexo", "Fexo 120"},
                              {"prd_orsaline", "Orsaline-N"}, {"prd_9f2c41d07ab3", nullptr}},
                             {"napa", "omeprazole", "saline", "বেবি ডায়াপার", "vitamin c"}};
  static const Shop gadgets{90, 1'850'000,
                            {{"prd_a15", "Samsung Galaxy A15"}, {"prd_note13", "Redmi Note 13"}, {"prd_buds", "Galaxy Buds FE"},
                             {"prd_c20w", "Anker 20W charger"}},
                            {"a15", "redmi note 13", "earbuds", "charger 20w"}};
  static const Shop supermarket{260, 124'500,
                                {{"prd_rice", "Chashi Aromatic Rice 1kg"}, {"prd_oil", "Rupchanda Soybean Oil 1L"}, {"prd_milk", "Aarong Milk 1L"},
                                 {"prd_tea", "Ispahani Mirzapore Tea 400g"}},
                                {"rice", "oil", "মিল্ক", "tea"}};
  if (slug == QLatin1String(ApiStandin::kGadgets)) return gadgets;
  if (slug == QLatin1String(ApiStandin::kSupermarket)) return supermarket;
  return pharmacy;
}

// 70 % to 130 % of an ordinary day, the same for the same day every time.
qint64 dayShare(int day) { return 70 + (day * 37 + 11) % 61; }

Json metrics(const Shop &shop, int days, int offset) {
  qint64 sessions = 0;
  for (int d = 0; d < days; ++d) sessions += shop.sessionsPerDay * dayShare(d + offset) / 100;
  const qint64 orders = sessions * 23 / 1000;
  return Json{{"sessions", sessions},
              {"unique_visitors", sessions * 72 / 100},
              {"page_views", sessions * 31 / 10},
              {"product_views", sessions * 17 / 10},
              {"searches", sessions * 4 / 10},
              {"add_to_carts", sessions * 9 / 100},
              {"begin_checkouts", sessions * 4 / 100},
              {"orders", orders},
              {"revenue_minor", orders * shop.orderValueMinor},
              {"conversion_rate_pct", sessions > 0 ? double(orders) * 100.0 / double(sessions) : 0.0},
              {"returning_rate_pct", 27.4}};
}

Json overview(const Shop &shop, int days, bool compare) {
  Json data = metrics(shop, days, 0);
  if (compare) data["previous"] = metrics(shop, days, days);
  return data;
}

Json sales(const Shop &shop, int days) {
  Json series = Json::array();
  qint64 total = 0, orders = 0;
  for (int d = 0; d < days; ++d) {
    const qint64 dayOrders = shop.sessionsPerDay * dayShare(d) / 100 * 23 / 1000 + (d % 3 == 0 ? 1 : 0);
    const qint64 gross = d % 9 == 4 ? 0 : dayOrders * shop.orderValueMinor;
    series.push_back(Json{{"day_index", d}, {"gross_minor", gross}});
    total += gross;
    orders += gross > 0 ? dayOrders : 0;
  }
  return Json{{"series", series}, {"total_gross_minor", total}, {"orders", orders}, {"aov_minor", orders > 0 ? total / orders : 0}};
}

Json funnel(const Shop &shop, int days) {
  const Json m = metrics(shop, days, 0);
  const qint64 sessions = m["sessions"].get<qint64>();
  Json steps = Json::array();
  for (const char *key : {"sessions", "product_views", "add_to_carts", "begin_checkouts", "orders"}) {
    const qint64 value = m[key].get<qint64>();
    const std::string step = std::string(key) == "orders" ? "purchases" : key;
    steps.push_back(Json{{"step", step}, {"value", value}, {"rate_of_sessions_pct", sessions > 0 ? double(value) * 100.0 / double(sessions) : 0.0}});
  }
  return Json{{"steps", steps}, {"conversion_rate_pct", m["conversion_rate_pct"]}};
}

Json topProducts(const Shop &shop, int days, const std::string &sort) {
  Json rows = Json::array();
  for (std::size_t i = 0; i < shop.products.size(); ++i) {
    const qint64 views = shop.sessionsPerDay * days * 6 / qint64(10 + 7 * i);
    const qint64 purchases = views * qint64(3 + (i * 5) % 7) / 100;
    Json row{{"product_id", shop.products[i].first}, {"views", views}, {"purchases", purchases},
             {"view_to_buy_pct", views > 0 ? double(purchases) * 100.0 / double(views) : 0.0}};
    if (shop.products[i].second) row["name"] = shop.products[i].second;
    rows.push_back(row);
  }
  const char *order = sort == "purchases" ? "purchases" : "views";
  std::stable_sort(rows.begin(), rows.end(), [order](const Json &a, const Json &b) { return a[order].get<qint64>() > b[order].get<qint64>(); });
  return Json{{"rows", rows}};
}

Json searchTerms(const Shop &shop, int days) {
  Json rows = Json::array();
  for (std::size_t i = 0; i < shop.searches.size(); ++i) {
    rows.push_back(Json{{"term", shop.searches[i]}, {"searches", shop.sessionsPerDay * days / qint64(12 + 9 * i)}});
  }
  return Json{{"rows", rows}};
}

Json traffic(const Shop &shop, int days) {
  // Share of sessions in tenths of a percent by country; "xk" arrives in lower case, as some servers send it.
  static const std::vector<std::pair<const char *, int>> countries{{"BD", 780}, {"IN", 64}, {"AE", 41}, {"SA", 33}, {"US", 27},
                                                                    {"GB", 19},  {"MY", 14}, {"xk", 3}};
  const qint64 sessions = metrics(shop, days, 0)["sessions"].get<qint64>();
  Json rows = Json::array();
  for (const auto &[code, share] : countries) {
    const qint64 count = sessions * share / 1000;
    rows.push_back(Json{{"key", code}, {"count", count}, {"views", count * 3}, {"add_to_carts", count * 9 / 100}, {"purchases", count * 23 / 1000}});
  }
  return Json{{"dimension", "geo"}, {"rows", rows}};
}

}  // namespace api_standin_storefront_detail

void ApiStandin::routeStorefrontAnalytics() {
  using namespace api_standin_storefront_detail;
  const auto get = [this](const char *path, std::function<Json(const Shop &, const LoopbackHttpRequest &)> answer) {
    routeSignedIn(QStringLiteral("GET"), QString::fromLatin1(path), [answer = std::move(answer)](const Caller &caller, const LoopbackHttpRequest &request) {
      return okData(answer(shopOf(caller.slug), request));
    });
  };
  get("/api/analytics/overview", [](const Shop &shop, const LoopbackHttpRequest &r) { return api_standin_storefront_detail::overview(shop, daysOf(r), queryOf(r, "compare") == "1"); });
  get("/api/analytics/sales", [](const Shop &shop, const LoopbackHttpRequest &r) { return api_standin_storefront_detail::sales(shop, daysOf(r)); });
  get("/api/analytics/funnel", [](const Shop &shop, const LoopbackHttpRequest &r) { return api_standin_storefront_detail::funnel(shop, daysOf(r)); });
  get("/api/analytics/top-products", [](const Shop &shop, const LoopbackHttpRequest &r) { return api_standin_storefront_detail::topProducts(shop, daysOf(r), queryOf(r, "sort")); });
  get("/api/analytics/search-terms", [](const Shop &shop, const LoopbackHttpRequest &r) { return api_standin_storefront_detail::searchTerms(shop, daysOf(r)); });
  get("/api/analytics/traffic", [](const Shop &shop, const LoopbackHttpRequest &r) { return api_standin_storefront_detail::traffic(shop, daysOf(r)); });
}

}  // namespace tavro::test
