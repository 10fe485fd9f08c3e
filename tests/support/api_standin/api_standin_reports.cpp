// The analytics reports and the exports as the stand-in serves them: demo figures made from each shop's own
// list of products, the same for the same days on every call (the dashboards can be walked and compared),
// scaled to the span asked for; the reports-home reads, the velocity and trend reports, the custom sales
// report and the VAT returns with small CSV and PDF files.
#include "tests/support/api_standin/api_standin.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::test {

namespace api_standin_reports_detail {

using Json = ApiStandin::Json;

constexpr qint64 kDay = 86'400;
constexpr qint64 kDhakaOffset = 21'600;

LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", Json{{"code", code}, {"message", message}}}});
}

qint64 queryNumber(const LoopbackHttpRequest &request, const char *key, qint64 fallback) {
  bool ok = false;
  const qint64 value = request.query.queryItemValue(QString::fromLatin1(key)).toLongLong(&ok);
  return ok ? value : fallback;
}

std::string queryText(const LoopbackHttpRequest &request, const char *key) {
  return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).toStdString();
}

struct DemoProduct {
  const char *id;
  const char *brand;
  const char *generic;
  const char *maker;
  const char *supplier;
  const char *category;
  const char *form;
  qint64 price;  // paisa a unit
  qint64 cost;
  int perDay;  // units on an ordinary day; 0: dead stock
};

const std::vector<DemoProduct> &productsOf(const QString &slug) {
  static const std::vector<DemoProduct> pharmacy{
      {"prd_napa", "Napa 500", "Paracetamol", "Beximco Pharmaceuticals", "Beximco Depot Dhanmondi", "analgesic", "tablet", 120, 84, 60},
      {"prd_seclo", "Seclo 20", "Omeprazole", "Square Pharmaceuticals", "Square Depot Mirpur", "gastro", "capsule", 700, 520, 35},
      {"prd_monas", "Monas 10", "Montelukast", "ACME Laboratories", "ACME Distribution", "respiratory", "tablet", 1800, 1310, 12},
      {"prd_maxpro", "Maxpro 20", "Esomeprazole", "Renata Limited", "Renata Sales Centre", "gastro", "tablet", 1200, 900, 15},
      {"prd_zimax", "Zimax 500", "Azithromycin", "Square Pharmaceuticals", "Square Depot Mirpur", "antibiotic", "tablet", 3500, 2700, 5},
      {"prd_ceevit", "Ceevit 250", "Ascorbic acid", "Square Pharmaceuticals", "Square Depot Mirpur", "vitamin", "tablet", 150, 110, 20},
      {"prd_fexo", "Fexo 120", "Fexofenadine", "Square Pharmaceuticals", nullptr, "antihistamine", "tablet", 900, 640, 8},
      {"prd_orsaline", "Orsaline-N", "Oral rehydration salts", "SMC Enterprise", "SMC Depot", "electrolyte", "powder", 600, 480, 10},
      {"prd_sergel", "Sergel 20", "Esomeprazole", "Healthcare Pharmaceuticals", "Healthcare Depot", "gastro", "capsule", 700, 510, 0},
      {"prd_rivotril", "Rivotril 0.5", "Clonazepam", "Radiant Pharmaceuticals", "Radiant Depot", "neurology", "tablet", 1000, 700, 0},
  };
  static const std::vector<DemoProduct> gadgets{
      {"prd_a15", "Samsung Galaxy A15", "Phone 6/128", "Samsung", "Fair Distribution", "phones", "unit", 2'199'900, 1'950'000, 1},
      {"prd_note13", "Redmi Note 13", "Phone 8/256", "Xiaomi", "Solar Electro", "phones", "unit", 2'499'900, 2'200'000, 1},
      {"prd_buds", "Galaxy Buds FE", "Earbuds", "Samsung", "Fair Distribution", "audio", "unit", 899'900, 720'000, 2},
      {"prd_c20w", "Anker 20W charger", "Charger", "Anker", "Smart Technologies", "accessories", "unit", 150'000, 98'000, 5},
      {"prd_case", "Silicone case A15", "Case", "Generic", nullptr, "accessories", "unit", 45'000, 18'000, 6},
      {"prd_walton", "Walton Primo H10", "Phone 4/64", "Walton", "Walton Plaza", "phones", "unit", 1'099'900, 1'000'000, 0},
  };
  static const std::vector<DemoProduct> supermarket{
      {"prd_rice", "Chashi Aromatic Rice 1kg", "Rice", "PRAN-RFL", "PRAN Depot", "grocery", "pack", 15'500, 13'200, 40},
      {"prd_oil", "Rupchanda Soybean Oil 1L", "Edible oil", "Bangladesh Edible Oil", "City Group Depot", "grocery", "bottle", 18'900, 17'100, 30},
      {"prd_milk", "Aarong Milk 1L", "Milk", "BRAC Dairy", "Aarong Dairy", "dairy", "pack", 10'000, 8'700, 50},
      {"prd_tea", "Ispahani Mirzapore Tea 400g", "Tea", "Ispahani", "Ispahani Depot", "beverage", "pack", 23'000, 19'800, 12},
      {"prd_soap", "Lux Soap 150g", "Soap", "Unilever", "Unilever Depot", "personal care", "piece", 7'500, 6'100, 25},
      {"prd_noodles", "Mr. Noodles Masala 8-pack", "Noodles", "Nestle", nullptr, "grocery", "pack", 16'000, 13'500, 0},
  };
  if (slug == QLatin1String(ApiStandin::kGadgets)) return gadgets;
  if (slug == QLatin1String(ApiStandin::kSupermarket)) return supermarket;
  return pharmacy;
}

// 80 % to 120 % of an ordinary day, the same for the same day and product every time.
qint64 dayShare(qint64 dayIndex, int salt) { return 80 + ((dayIndex * 37 + salt * 11) % 41); }

struct Window {
  qint64 from = 0;
  qint64 to = 0;  // exclusive
  qint64 days = 1;
};

// The span asked for ("from", "to" exclusive); the last seven days when none is given.
Window windowOf(const LoopbackHttpRequest &request) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  Window window;
  window.to = queryNumber(request, "to", now);
  window.from = queryNumber(request, "from", window.to - 7 * kDay);
  window.days = std::clamp<qint64>((window.to - window.from + kDay - 1) / kDay, 1, 400);
  return window;
}

struct Sold {
  qint64 units = 0;
  qint64 revenue = 0;
  qint64 cogs = 0;
};

Sold soldOver(const DemoProduct &product, const Window &window, int salt) {
  Sold sold;
  const qint64 firstDay = window.from / kDay;
  for (qint64 day = 0; day < window.days; ++day) {
    const qint64 units = product.perDay * dayShare(firstDay + day, salt) / 100;
    sold.units += units;
    sold.revenue += units * product.price;
    sold.cogs += units * product.cost;
  }
  return sold;
}

struct Branch {
  const char *id;
  const char *name;
  int percent;  // of the shop's sales
};

std::vector<Branch> branchesOf(const QString &slug) {
  if (slug == QLatin1String(ApiStandin::kPharmacy)) return {{"brn_dhanmondi", "Dhanmondi", 62}, {"brn_mirpur", "Mirpur", 38}};
  return {{"brn_main", "Main branch", 100}};
}

Json money(const Sold &sold) {
  return Json{{"revenue_paisa", sold.revenue}, {"cogs_paisa", sold.cogs}, {"gross_profit_paisa", sold.revenue - sold.cogs},
              {"margin_pct", sold.revenue > 0 ? double((sold.revenue - sold.cogs) * 1000 / sold.revenue) / 10.0 : 0.0}};
}

Sold shopSold(const QString &slug, const Window &window) {
  Sold all;
  int salt = 0;
  for (const DemoProduct &product : productsOf(slug)) {
    const Sold sold = soldOver(product, window, ++salt);
    all.units += sold.units;
    all.revenue += sold.revenue;
    all.cogs += sold.cogs;
  }
  return all;
}

qint64 ticketOf(const QString &slug) {
  if (slug == QLatin1String(ApiStandin::kGadgets)) return 950'000;
  if (slug == QLatin1String(ApiStandin::kSupermarket)) return 62'000;
  return 39'000;
}

Json dailyProfit(const QString &slug, const Window &window) {
  const Sold all = shopSold(slug, window);
  const qint64 expenses = 250'000 * window.days;  // rent, salaries and power, a day's share
  Json branches = Json::array();
  for (const Branch &branch : branchesOf(slug)) {
    Sold part{all.units * branch.percent / 100, all.revenue * branch.percent / 100, all.cogs * branch.percent / 100};
    Json row = money(part);
    row["branch_id"] = branch.id;
    row["branch_name"] = branch.name;
    row["sales_count"] = std::max<qint64>(1, part.revenue / ticketOf(slug));
    row["operating_expenses_paisa"] = expenses * branch.percent / 100;
    row["net_after_expenses_paisa"] = part.revenue - part.cogs - expenses * branch.percent / 100;
    branches.push_back(std::move(row));
  }
  Json totals = money(all);
  totals["lines_without_cost"] = slug == QLatin1String(ApiStandin::kPharmacy) ? 3 : 0;
  totals["operating_expenses_paisa"] = expenses;
  totals["net_after_expenses_paisa"] = all.revenue - all.cogs - expenses;
  totals["vat_paisa"] = all.revenue * 5 / 105;
  totals["discount_paisa"] = all.revenue / 50;
  return Json{{"branches", branches},
              {"totals", totals},
              {"unassigned_operating_expenses_paisa", 40'000 * window.days / 7},
              {"operating_expenses_by_category",
               Json::array({Json{{"category", "rent"}, {"amount_paisa", expenses * 50 / 100}},
                            Json{{"category", "salary"}, {"amount_paisa", expenses * 35 / 100}},
                            Json{{"category", "custom_generator"}, {"category_name", "জেনারেটর ও বিদ্যুৎ"}, {"amount_paisa", expenses * 15 / 100}}})}};
}

Json productProfit(const QString &slug, const Window &window) {
  Json items = Json::array();
  Sold all;
  int salt = 0;
  for (const DemoProduct &product : productsOf(slug)) {
    const Sold sold = soldOver(product, window, ++salt);
    all.units += sold.units;
    all.revenue += sold.revenue;
    all.cogs += sold.cogs;
    const bool fast = product.perDay >= 15;
    items.push_back(Json{{"product_id", product.id}, {"brand_name", product.brand}, {"generic_name", product.generic},
                         {"units_sold", sold.units}, {"revenue_paisa", sold.revenue}, {"cogs_paisa", sold.cogs},
                         {"profit_paisa", sold.revenue - sold.cogs}, {"margin_pct", money(sold)["margin_pct"]},
                         {"movement", fast ? "fast" : "slow"},
                         {"suggested_action", product.perDay == 0 ? "stop_stocking" : fast ? "reorder" : "monitor"}});
  }
  std::sort(items.begin(), items.end(), [](const Json &a, const Json &b) {
    return a["profit_paisa"].get<qint64>() > b["profit_paisa"].get<qint64>();
  });
  return Json{{"items", items},
              {"totals", Json{{"revenue_paisa", all.revenue}, {"cogs_paisa", all.cogs}, {"profit_paisa", all.revenue - all.cogs},
                              {"units_sold", all.units}, {"lines_without_cost", 0}}}};
}

Json profitBy(const QString &slug, const Window &window, const std::string &groupBy) {
  std::map<std::string, std::pair<std::string, Sold>> groups;  // key → label, figures
  int salt = 0;
  for (const DemoProduct &product : productsOf(slug)) {
    const Sold sold = soldOver(product, window, ++salt);
    const char *label = groupBy == "brand"         ? product.brand
                        : groupBy == "supplier"    ? product.supplier
                        : groupBy == "category"    ? product.category
                        : groupBy == "generic"     ? product.generic
                        : groupBy == "dosage_form" ? product.form
                                                   : product.maker;
    if (groupBy == "cashier") label = salt % 3 == 0 ? "রাকিবুল হাসান" : salt % 3 == 1 ? "Sadia Islam" : nullptr;
    const std::string key = label ? label : (groupBy == "supplier" || groupBy == "cashier" ? "__unassigned__" : "__unspecified__");
    auto &group = groups[key];
    group.first = label ? label : "";
    group.second.units += sold.units;
    group.second.revenue += sold.revenue;
    group.second.cogs += sold.cogs;
  }
  Json items = Json::array();
  Sold all;
  for (const auto &[key, group] : groups) {
    const Sold &sold = group.second;
    all.units += sold.units;
    all.revenue += sold.revenue;
    all.cogs += sold.cogs;
    items.push_back(Json{{"key", key}, {"label", group.first}, {"units_sold", sold.units}, {"revenue_paisa", sold.revenue},
                         {"cogs_paisa", sold.cogs}, {"profit_paisa", sold.revenue - sold.cogs}, {"margin_pct", money(sold)["margin_pct"]}});
  }
  std::sort(items.begin(), items.end(), [](const Json &a, const Json &b) {
    return a["profit_paisa"].get<qint64>() > b["profit_paisa"].get<qint64>();
  });
  return Json{{"items", items},
              {"totals", Json{{"units_sold", all.units}, {"revenue_paisa", all.revenue}, {"cogs_paisa", all.cogs},
                              {"profit_paisa", all.revenue - all.cogs}, {"lines_without_cost", 0}}},
              {"total", items.size()},
              {"has_more", false}};
}

// The six methods' shares of the money taken, in percent.
Json methodsOf(qint64 amount, bool gadgets) {
  const int shares[] = {gadgets ? 40 : 58, gadgets ? 15 : 22, gadgets ? 5 : 9, gadgets ? 30 : 6, gadgets ? 10 : 2, gadgets ? 0 : 3};
  const char *methods[] = {"cash", "bkash", "nagad", "card", "bank", "on_account"};
  Json byMethod = Json::object();
  for (int i = 0; i < 6; ++i) byMethod[methods[i]] = amount * shares[i] / 100;
  return byMethod;
}

Json cashPosition(const QString &slug, const Window &window) {
  const qint64 taken = shopSold(slug, window).revenue;
  const bool gadgets = slug == QLatin1String(ApiStandin::kGadgets);
  Json branches = Json::array();
  for (const Branch &branch : branchesOf(slug)) {
    const qint64 part = taken * branch.percent / 100;
    branches.push_back(Json{{"branch_id", branch.id}, {"branch_name", branch.name}, {"by_method", methodsOf(part, gadgets)}, {"total_paisa", part}});
  }
  return Json{{"branches", branches},
              {"totals", Json{{"by_method", methodsOf(taken, gadgets)}, {"total_paisa", taken}}},
              {"settlements", Json{{"by_method", methodsOf(taken / 20, gadgets)}, {"unattributed_paisa", taken / 200}}}};
}

Json dailyRegister(const QString &slug, const Window &window) {
  static const char *columns[] = {"sales_gross_minor", "sales_collected_minor", "due_given_minor", "due_collected_minor",
                                  "other_receipts_minor", "total_collected_minor", "purchases_minor", "supplier_paid_minor",
                                  "expenses_minor", "refunds_minor", "cash_movement_minor", "cash_running_minor",
                                  "sales_count", "units_sold", "new_customers", "profit_minor"};
  Json rows = Json::array();
  Json totals = Json::object();
  for (const char *column : columns) totals[column] = 0;
  qint64 running = 1'500'000;
  const qint64 shown = std::min<qint64>(window.days, 92);
  for (qint64 i = window.days - shown; i < window.days; ++i) {
    const qint64 dayStart = window.from + i * kDay;
    const Window one{dayStart, dayStart + kDay, 1};
    const Sold sold = shopSold(slug, one);
    const qint64 dueGiven = sold.revenue * 4 / 100;
    Json row = Json::object();
    row["day"] = QDateTime::fromSecsSinceEpoch(dayStart + kDhakaOffset, QTimeZone::utc()).date().toString(Qt::ISODate).toStdString();
    row["sales_gross_minor"] = sold.revenue;
    row["sales_collected_minor"] = sold.revenue - dueGiven;
    row["due_given_minor"] = dueGiven;
    row["due_collected_minor"] = dueGiven * 3 / 4;
    row["other_receipts_minor"] = i % 5 == 0 ? 50'000 : 0;
    row["total_collected_minor"] = sold.revenue - dueGiven + dueGiven * 3 / 4 + (i % 5 == 0 ? 50'000 : 0);
    row["purchases_minor"] = i % 3 == 0 ? sold.cogs * 2 : 0;
    row["supplier_paid_minor"] = i % 3 == 0 ? sold.cogs : 0;
    row["expenses_minor"] = 250'000;
    row["refunds_minor"] = i % 4 == 0 ? 12'000 : 0;
    const qint64 movement = row["total_collected_minor"].get<qint64>() - row["supplier_paid_minor"].get<qint64>() - 250'000;
    // Every eleventh day the drawer count was off: the dashboard flags that row.
    row["cash_movement_minor"] = movement + (i % 11 == 10 ? -5'000 : 0);
    running += movement;
    row["cash_running_minor"] = running;
    row["sales_count"] = std::max<qint64>(1, sold.revenue / ticketOf(slug));
    row["units_sold"] = sold.units;
    row["new_customers"] = (i * 7) % 4;
    row["profit_minor"] = sold.revenue - sold.cogs;
    for (const char *column : columns) {
      if (std::string(column) != "cash_running_minor") totals[column] = totals[column].get<qint64>() + row[column].get<qint64>();
    }
    rows.push_back(std::move(row));
  }
  totals["cash_running_minor"] = running;
  return Json{{"rows", rows},
              {"totals", totals},
              {"lines_without_cost", 0},
              {"unattributed", Json{{"excluded_from_days", true}, {"due_collected_minor", 35'000}, {"other_receipts_minor", 0},
                                    {"expenses_minor", 18'000}, {"supplier_paid_minor", 0}, {"new_customers", 1}}}};
}

Json wastage(const QString &slug, const Window &window) {
  const auto &products = productsOf(slug);
  const DemoProduct &first = products.at(0);
  const DemoProduct &second = products.at(products.size() > 5 ? 5 : 1);
  const double scale = double(window.days) / 30.0;
  const double expiredUnits = std::max(1.0, std::round(24 * scale));
  const double damagedUnits = std::max(1.0, std::round(6.5 * scale * 2) / 2);
  const qint64 expiredValue = qint64(expiredUnits) * second.cost;
  const qint64 damagedValue = qint64(damagedUnits * double(first.cost));
  return Json{{"totals", Json{{"units", expiredUnits + damagedUnits}, {"value_minor", expiredValue + damagedValue}}},
              {"by_reason", Json::array({Json{{"reason_code", "expired"}, {"units", expiredUnits}, {"value_minor", expiredValue}},
                                         Json{{"reason_code", "damaged"}, {"units", damagedUnits}, {"value_minor", damagedValue}}})},
              {"by_product", Json{{"items", Json::array({Json{{"product_id", second.id}, {"brand_name", second.brand},
                                                              {"generic_name", second.generic}, {"units", expiredUnits},
                                                              {"value_minor", expiredValue}},
                                                         Json{{"product_id", first.id}, {"brand_name", first.brand},
                                                              {"generic_name", first.generic}, {"units", damagedUnits},
                                                              {"value_minor", damagedValue}}})}}}};
}

Json warrantySummary(const QString &slug, const Window &window) {
  if (slug != QLatin1String(ApiStandin::kGadgets)) {
    return Json{{"totals", Json{{"open", 0}, {"closed", 0}, {"total", 0}, {"refund_minor", 0}, {"estimate_minor", 0}}},
                {"avg_turnaround_days", nullptr}, {"aging", Json::object()}, {"by_status", Json::object()},
                {"by_warrantor", Json::object()}, {"resolution_mix", Json::object()}};
  }
  const qint64 scale = std::max<qint64>(1, window.days / 7);
  return Json{{"totals", Json{{"open", 3 * scale}, {"closed", 5 * scale}, {"total", 8 * scale}, {"refund_minor", 2'199'900},
                              {"estimate_minor", 640'000 * scale}}},
              {"avg_turnaround_days", 6.4},
              {"aging", Json{{"0_7", 2 * scale}, {"8_14", scale}, {"15_30", 0}, {"30_plus", 0}}},
              {"by_status", Json{{"received", scale}, {"sent_to_service", 2 * scale}, {"repaired", 4 * scale}, {"replaced", scale}}},
              {"by_warrantor", Json{{"Samsung", Json{{"count", 5 * scale}, {"estimate_minor", 420'000 * scale}, {"refund_minor", 2'199'900}}},
                                    {"Xiaomi", Json{{"count", 3 * scale}, {"estimate_minor", 220'000 * scale}, {"refund_minor", 0}}}}},
              {"resolution_mix", Json{{"repaired", 4 * scale}, {"replaced", scale}, {"refunded", 1}}}};
}

Json topSellers(const QString &slug, const Window &window, qint64 limit) {
  std::vector<std::pair<const DemoProduct *, Sold>> sold;
  int salt = 0;
  for (const DemoProduct &product : productsOf(slug)) sold.push_back({&product, soldOver(product, window, ++salt)});
  std::sort(sold.begin(), sold.end(), [](const auto &a, const auto &b) { return a.second.revenue > b.second.revenue; });
  Json items = Json::array();
  for (const auto &[product, figures] : sold) {
    if (qint64(items.size()) >= limit || figures.units == 0) break;
    items.push_back(Json{{"product_id", product->id}, {"brand_name", product->brand}, {"generic_name", product->generic},
                         {"manufacturer", product->maker}, {"units_sold", figures.units}, {"revenue_paisa", figures.revenue}});
  }
  return Json{{"items", items}};
}

Json deadStock(const QString &slug, qint64 threshold) {
  Json items = Json::array();
  qint64 capital = 0;
  int lot = 0;
  for (const DemoProduct &product : productsOf(slug)) {
    ++lot;
    if (product.perDay > 5) continue;
    const qint64 qty = product.perDay == 0 ? 40 : 12;
    const qint64 days = product.perDay == 0 ? threshold + 64 : threshold + 9;
    Json row{{"batch_id", "bat_dead_" + std::to_string(lot)}, {"batch_no", "DS-" + std::to_string(2400 + lot)}, {"brand_name", product.brand},
             {"generic_name", product.generic}, {"qty_on_hand", qty}, {"tied_up_capital_paisa", qty * product.cost}};
    if (product.perDay == 0) {
      row["never_sold"] = true;
    } else {
      row["days_since_sold"] = days;
    }
    capital += qty * product.cost;
    items.push_back(std::move(row));
  }
  return Json{{"items", items}, {"tied_up_capital_paisa", capital}, {"dead_count", items.size()}, {"qty_missing_cost", 0}};
}

Json expiringBatches(const QString &slug, qint64 daysAhead) {
  Json items = Json::array();
  if (slug == QLatin1String(ApiStandin::kGadgets)) return Json{{"items", items}, {"days_ahead", daysAhead}};
  const qint64 today = (QDateTime::currentSecsSinceEpoch() + kDhakaOffset) / kDay * kDay;
  int lot = 0;
  for (const DemoProduct &product : productsOf(slug)) {
    const qint64 left = 4 + (++lot * 13) % 85;
    if (left > daysAhead) continue;
    items.push_back(Json{{"batch_id", "bat_exp_" + std::to_string(lot)}, {"batch_no", "EX-" + std::to_string(3100 + lot)},
                         {"brand_name", product.brand}, {"generic_name", product.generic}, {"qty_on_hand", 10 + lot * 6},
                         {"expiry_date", today + left * kDay}, {"days_until_expiry", left}});
  }
  std::sort(items.begin(), items.end(), [](const Json &a, const Json &b) {
    return a["days_until_expiry"].get<qint64>() < b["days_until_expiry"].get<qint64>();
  });
  return Json{{"items", items}, {"days_ahead", daysAhead}};
}

Json stockValuation(const QString &slug) {
  Json items = Json::array();
  qint64 cost = 0;
  qint64 mrp = 0;
  qint64 exceeds = 0;
  for (const DemoProduct &product : productsOf(slug)) {
    const qint64 qty = 30 + product.perDay * 9;
    // One line was bought above its printed price: the dashboard marks it.
    const bool above = std::string(product.id) == "prd_orsaline" || std::string(product.id) == "prd_case";
    const qint64 unitCost = above ? product.price + product.price / 10 : product.cost;
    items.push_back(Json{{"product_id", product.id}, {"brand_name", product.brand}, {"generic_name", product.generic},
                         {"qty", qty}, {"cost_paisa_total", qty * unitCost}, {"mrp_paisa_total", qty * product.price},
                         {"cost_exceeds_mrp", above}, {"qty_missing_cost", 0}});
    cost += qty * unitCost;
    mrp += qty * product.price;
    exceeds += above ? 1 : 0;
  }
  return Json{{"items", items}, {"total_cost_paisa", cost}, {"total_mrp_paisa", mrp}, {"cost_exceeds_mrp_count", exceeds},
              {"qty_missing_cost", 0}, {"product_count", items.size()}};
}

Json cashierPerformance(const QString &slug, const Window &window) {
  const Sold all = shopSold(slug, window);
  const qint64 sales = std::max<qint64>(1, all.revenue / ticketOf(slug));
  const struct {
    const char *id;
    const char *name;
    int percent;
    int voids;
  } staff[] = {{"usr_cashier", "Sadia Islam", 55, 2}, {"usr_owner", "রাকিবুল হাসান", 30, 0}, {"usr_night", "Tanvir Ahmed", 15, 4}};
  Json cashiers = Json::array();
  for (const auto &person : staff) {
    const qint64 count = std::max<qint64>(1, sales * person.percent / 100);
    const qint64 revenue = all.revenue * person.percent / 100;
    const qint64 voids = person.voids * std::max<qint64>(1, window.days / 7);
    cashiers.push_back(Json{{"cashier_user_id", person.id}, {"cashier_name", person.name}, {"sales_count", count},
                            {"total_revenue_paisa", revenue}, {"avg_ticket_paisa", revenue / count}, {"void_count", voids},
                            {"void_rate", double(voids) / double(count + voids)}, {"items_per_sale", 2.4}});
  }
  Json shrinkage = Json::array();
  for (const Branch &branch : branchesOf(slug)) {
    shrinkage.push_back(Json{{"branch_id", branch.id}, {"branch_name", branch.name}, {"stock_takes_finalized", 1},
                             {"negative_variance_units", branch.percent / 10}, {"shrinkage_cost_paisa", branch.percent * 1'150}});
  }
  return Json{{"cashiers", cashiers}, {"branch_shrinkage", shrinkage}};
}

Json theftSignals(const QString &slug) {
  if (slug == QLatin1String(ApiStandin::kSupermarket)) return Json{{"signals", Json::array()}, {"fast_refund_truncated", false}};
  return Json{{"signals", Json::array({Json{{"rule", "VOID_RATE_OUTLIER"}, {"severity", "critical"}, {"actor_name", "Tanvir Ahmed"},
                                            {"value", 0.18}, {"sample_count", 22}},
                                       Json{{"rule", "FAST_REFUND"}, {"severity", "warning"}, {"actor_name", "Sadia Islam"},
                                            {"detail_paisa", 84'000}, {"seconds_after_sale", 95}},
                                       Json{{"rule", "OVERRIDE_FREQUENCY"}, {"severity", "info"}, {"actor_name", "রাকিবুল হাসান"},
                                            {"value", 6}}})},
              {"fast_refund_truncated", false}};
}

Json velocity(const QString &slug, qint64 days, bool fast) {
  std::vector<const DemoProduct *> products;
  for (const DemoProduct &product : productsOf(slug)) products.push_back(&product);
  std::stable_sort(products.begin(), products.end(), [fast](const DemoProduct *a, const DemoProduct *b) {
    return fast ? a->perDay > b->perDay : a->perDay < b->perDay;
  });
  Json items = Json::array();
  for (const DemoProduct *product : products) {
    if (items.size() >= 20) break;
    const qint64 units = qint64(product->perDay) * days;
    const qint64 onHand = 30 + product->perDay * 9;
    Json row{{"product_id", product->id}, {"brand_name", product->brand}, {"units_sold", units},
             {"units_per_day", double(product->perDay)}, {"revenue_paisa", units * product->price}, {"stock_on_hand", onHand}};
    row["days_of_stock"] = product->perDay > 0 ? Json(double(onHand) / double(product->perDay)) : Json(nullptr);
    items.push_back(std::move(row));
  }
  return Json{{"items", items}};
}

Json trends(const QString &slug, const LoopbackHttpRequest &request) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const qint64 to = queryNumber(request, "to", now);
  const qint64 from = queryNumber(request, "from", to - 30 * kDay);
  const std::string metric = queryText(request, "metric").empty() ? "revenue" : queryText(request, "metric");
  const std::string granularity = queryText(request, "granularity");
  const qint64 bucket = granularity == "week" ? 7 * kDay : granularity == "month" ? 30 * kDay : kDay;
  Json series = Json::array();
  qint64 current = 0;
  qint64 previous = 0;
  for (qint64 start = from; start < to && series.size() < 120; start += bucket) {
    const Window one{start, std::min(start + bucket, to), std::max<qint64>(1, (std::min(start + bucket, to) - start) / kDay)};
    const Sold sold = shopSold(slug, one);
    const qint64 value = metric == "units" ? sold.units : sold.revenue;
    current += value;
    const QDate day = QDateTime::fromSecsSinceEpoch(start + kDhakaOffset, QTimeZone::utc()).date();
    series.push_back(Json{{"bucket", day.toString(Qt::ISODate).toStdString()}, {"value", value}});
  }
  const Window before{2 * from - to, from, std::max<qint64>(1, (to - from) / kDay)};
  const Sold earlier = shopSold(slug, before);
  previous = (metric == "units" ? earlier.units : earlier.revenue) * 94 / 100;
  return Json{{"metric", metric},
              {"granularity", granularity.empty() ? "day" : granularity},
              {"series", series},
              {"summary", Json{{"current_period_total", current},
                               {"previous_period_total", previous},
                               {"change_pct", previous > 0 ? Json(double((current - previous) * 1000 / previous) / 10.0) : Json(nullptr)}}},
              {"truncated", false}};
}

// A one-page PDF that says what the file is; enough for a viewer to open.
QByteArray tinyPdf(const std::string &title) {
  std::string text;
  for (const char c : title) {
    if (c == '(' || c == ')' || c == '\\') text += '\\';
    text += c;
  }
  const std::string stream = "BT /F1 18 Tf 72 760 Td (" + text + ") Tj ET";
  std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return QByteArray::fromStdString(pdf);
}

std::string base64(const QByteArray &bytes) { return bytes.toBase64().toStdString(); }

// The Dhaka days of a VAT period: a month "YYYY-MM" or a quarter "YYYY-Qn"; none for another form.
std::optional<std::pair<QDate, QDate>> periodDays(const std::string &period, bool quarter) {
  const QString text = QString::fromStdString(period);
  if (quarter) {
    if (text.size() != 7 || text.mid(4, 2) != QLatin1String("-Q")) return std::nullopt;
    const int year = text.left(4).toInt();
    const int q = text.mid(6).toInt();
    if (year < 2000 || q < 1 || q > 4) return std::nullopt;
    const QDate first(year, (q - 1) * 3 + 1, 1);
    return std::pair{first, first.addMonths(3).addDays(-1)};
  }
  const QDate first = QDate::fromString(text + QStringLiteral("-01"), Qt::ISODate);
  if (!first.isValid() || text.size() != 7) return std::nullopt;
  return std::pair{first, first.addMonths(1).addDays(-1)};
}

Window dhakaDays(QDate first, QDate last) {
  const qint64 from = QDateTime(first, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - kDhakaOffset;
  const qint64 to = QDateTime(last, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - kDhakaOffset + kDay;
  return Window{from, to, (to - from) / kDay};
}

LoopbackHttpResponse vatExport(const QString &slug, const Json &body, bool quarter) {
  const char *key = quarter ? "period" : "month";
  const std::string period = body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : "";
  const std::optional<std::pair<QDate, QDate>> days = periodDays(period, quarter);
  if (!days) {
    return quarter ? refusal(422, "invalid_period", "Period must be YYYY-Q[1-4]") : refusal(422, "invalid_month", "Month must be YYYY-MM");
  }
  const Window window = dhakaDays(days->first, days->second);
  const Sold sold = shopSold(slug, window);
  const qint64 vat = sold.revenue * 5 / 105;
  const qint64 count = std::max<qint64>(1, sold.revenue / ticketOf(slug));
  std::string csv = "\xEF\xBB\xBFsection,description,taxable_value_paisa,vat_paisa\n";
  csv += "sales,Standard rated supplies (5%)," + std::to_string(sold.revenue - vat) + "," + std::to_string(vat) + "\n";
  csv += "purchases,Input tax on local purchases," + std::to_string(sold.cogs) + "," + std::to_string(sold.cogs * 5 / 105) + "\n";
  csv += "net,Net VAT payable,," + std::to_string(vat - sold.cogs * 5 / 105) + "\n";
  const std::string title = std::string(quarter ? "NBR quarterly return " : "Mushak-9.1 VAT return ") + period;
  const int year = days->first.month() >= 7 ? days->first.year() : days->first.year() - 1;
  Json summary{{"sales_count", count},
               {"total_revenue_paisa", sold.revenue},
               {"total_vat_paisa", vat},
               {"generated_at_iso", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
               {"fiscal_year", std::to_string(year) + "-" + std::to_string((year + 1) % 100)},
               {"branch_id", nullptr},
               {"vat_reconciliation_paisa", 0}};
  return okData(Json{{"csv_b64", base64(QByteArray::fromStdString(csv))}, {"pdf_b64", base64(tinyPdf(title))}, {"summary", summary}});
}

LoopbackHttpResponse salesExport(const QString &slug, const Json &body) {
  if (!body.is_object() || !body.contains("from") || !body.contains("to") || !body["from"].is_string() || !body["to"].is_string()) {
    return refusal(400, "invalid_range", "Dates must be YYYY-MM-DD");
  }
  const QDate first = QDate::fromString(QString::fromStdString(body["from"].get<std::string>()), Qt::ISODate);
  const QDate last = QDate::fromString(QString::fromStdString(body["to"].get<std::string>()), Qt::ISODate);
  if (!first.isValid() || !last.isValid() || first > last) return refusal(400, "invalid_range", "Dates must be real days, from before to");
  const std::string format = body.value("format", "csv");
  const std::string groupBy = body.value("group_by", "none");
  const Window window = dhakaDays(first, last);
  const Sold sold = shopSold(slug, window);
  const qint64 count = std::max<qint64>(1, sold.revenue / ticketOf(slug));
  const qint64 vat = sold.revenue * 5 / 105;
  const qint64 discount = sold.revenue / 50;
  std::string csv = "\xEF\xBB\xBF";
  if (groupBy == "none") {
    std::vector<std::string> columns;
    for (const Json &column : body.value("columns", Json::array())) {
      if (column.is_string()) columns.push_back(column.get<std::string>());
    }
    for (std::size_t i = 0; i < columns.size(); ++i) csv += (i ? "," : "") + columns[i];
    csv += "\n";
    const qint64 shown = std::min<qint64>(count, 200);
    for (qint64 i = 0; i < shown; ++i) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string &column = columns[c];
        std::string cell = column == "sale_no"          ? "S-" + std::to_string(24'000 + i)
                           : column == "total"          ? std::to_string(sold.revenue / count / 100) + ".00"
                           : column == "status"         ? "completed"
                           : column == "payment_method" ? (i % 3 ? "cash" : "bkash")
                           : column == "branch"         ? branchesOf(slug).front().name
                           : column == "cashier"        ? "Sadia Islam"
                                                        : first.addDays(i % std::max<qint64>(1, window.days)).toString(Qt::ISODate).toStdString();
        csv += (c ? "," : "") + cell;
      }
      csv += "\n";
    }
  } else {
    csv += groupBy + ",sales_count,total\n";
    for (const Branch &branch : branchesOf(slug)) {
      csv += std::string(branch.name) + "," + std::to_string(count * branch.percent / 100) + "," +
             std::to_string(sold.revenue * branch.percent / 100 / 100) + ".00\n";
    }
  }
  Json data{{"summary", Json{{"sales_count", count},
                             {"voided_count", std::max<qint64>(0, count / 90)},
                             {"refunded_count", std::max<qint64>(0, count / 60)},
                             {"subtotal_paisa", sold.revenue - vat + discount},
                             {"discount_paisa", discount},
                             {"vat_paisa", vat},
                             {"net_total_paisa", sold.revenue},
                             {"gross_total_paisa", sold.revenue + discount},
                             {"from", body["from"]},
                             {"to", body["to"]},
                             {"generated_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
                             {"group_by", groupBy},
                             {"branch_id", body.value("branch_id", Json())}}}};
  data["csv_b64"] = format == "pdf" ? Json(nullptr) : Json(base64(QByteArray::fromStdString(csv)));
  data["pdf_b64"] = format == "csv" ? Json(nullptr) : Json(base64(tinyPdf("Sales report " + body["from"].get<std::string>() + " to " +
                                                                          body["to"].get<std::string>())));
  return okData(data);
}

}  // namespace api_standin_reports_detail

void ApiStandin::routeReports() {
  using namespace api_standin_reports_detail;
  const auto get = [this](const char *path, std::function<Json(const QString &, const LoopbackHttpRequest &)> answer) {
    routeSignedIn(QStringLiteral("GET"), QString::fromLatin1(path), [answer = std::move(answer)](const Caller &caller, const LoopbackHttpRequest &request) {
      return okData(answer(caller.slug, request));
    });
  };
  get("/api/reports/daily-profit", [](const QString &slug, const LoopbackHttpRequest &r) { return dailyProfit(slug, windowOf(r)); });
  get("/api/reports/product-profit", [](const QString &slug, const LoopbackHttpRequest &r) { return productProfit(slug, windowOf(r)); });
  get("/api/reports/profit-by", [](const QString &slug, const LoopbackHttpRequest &r) {
    return profitBy(slug, windowOf(r), queryText(r, "group_by"));
  });
  get("/api/reports/cash-position", [](const QString &slug, const LoopbackHttpRequest &r) { return cashPosition(slug, windowOf(r)); });
  get("/api/reports/daily-register", [](const QString &slug, const LoopbackHttpRequest &r) { return dailyRegister(slug, windowOf(r)); });
  get("/api/reports/wastage", [](const QString &slug, const LoopbackHttpRequest &r) { return wastage(slug, windowOf(r)); });
  get("/api/reports/warranty/summary", [](const QString &slug, const LoopbackHttpRequest &r) { return warrantySummary(slug, windowOf(r)); });
  get("/api/reports/top-sellers", [](const QString &slug, const LoopbackHttpRequest &r) {
    return topSellers(slug, windowOf(r), queryNumber(r, "limit", 5));
  });
  get("/api/reports/dead-stock", [](const QString &slug, const LoopbackHttpRequest &r) {
    return deadStock(slug, queryNumber(r, "days_threshold", 90));
  });
  get("/api/reports/expiring-batches", [](const QString &slug, const LoopbackHttpRequest &r) {
    return expiringBatches(slug, queryNumber(r, "days_ahead", 30));
  });
  get("/api/reports/stock-valuation", [](const QString &slug, const LoopbackHttpRequest &) { return stockValuation(slug); });
  get("/api/reports/cashier-performance",
      [](const QString &slug, const LoopbackHttpRequest &r) { return cashierPerformance(slug, windowOf(r)); });
  get("/api/reports/theft-signals", [](const QString &slug, const LoopbackHttpRequest &) { return theftSignals(slug); });
  get("/api/reports/velocity", [](const QString &slug, const LoopbackHttpRequest &r) {
    return velocity(slug, queryNumber(r, "days", 30), queryText(r, "order") != "slow");
  });
  get("/api/reports/trends", [](const QString &slug, const LoopbackHttpRequest &r) { return trends(slug, r); });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"),
                [](const Caller &caller, const LoopbackHttpRequest &request) { return salesExport(caller.slug, request.bodyJson()); });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"),
                [](const Caller &caller, const LoopbackHttpRequest &request) { return vatExport(caller.slug, request.bodyJson(), false); });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/exports/nbr"),
                [](const Caller &caller, const LoopbackHttpRequest &request) { return vatExport(caller.slug, request.bodyJson(), true); });
}

}  // namespace tavro::test
