// The motors dealer's five reports, from the stored units, sales and bookings, and for "demo-motors" a few
// demo leads and papers: the summary of a window (counts by status now, the window's sales and their margin
// by salesman), stock ageing of the available units, the deposits of the pending bookings, lead conversion by
// salesman and the papers expiring within a window. The paged ones page by an offset cursor.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>

#include <algorithm>
#include <string>

namespace tavro::test {

namespace api_standin_vehicle_reports_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Missing, null and non-string values all read as empty text, so callers can treat "absent" and
// "empty" alike.
std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

qint64 nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

// Up to `limit` (30 unless asked for fewer, at most 100) items from the cursor's offset, and the next cursor.
Json page(const std::vector<Json> &all, const LoopbackHttpRequest &request, Json data) {
  const QUrlQuery &query = request.query;
  // The cursor is a plain index into the full list; missing, unreadable or negative input means
  // the start.
  const int offset = qMax(0, query.queryItemValue(QStringLiteral("cursor")).toInt());
  const int limit = query.hasQueryItem(QStringLiteral("limit")) ? qBound(1, query.queryItemValue(QStringLiteral("limit")).toInt(), 100) : 30;
  Json items = Json::array();
  for (int i = offset; i < int(all.size()) && int(items.size()) < limit; ++i) items.push_back(all[size_t(i)]);
  // With 45 rows and no limit, the first page holds 30 and next is 30; the page from cursor 30
  // holds 15, next is 45, and no cursor is added because nothing is left.
  const int next = offset + int(items.size());
  data["items"] = items;
  if (next < int(all.size())) data["next_cursor"] = std::to_string(next);
  return data;
}

// Counts full periods of 86400 seconds, not calendar days: 47 hours give 1. A time in the future
// or text that does not parse gives 0, which puts the unit in the youngest bucket.
int daysSince(const std::string &iso) {
  const QDateTime created = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODateWithMs);
  return created.isValid() ? int(qMax<qint64>(0, created.secsTo(QDateTime::currentDateTimeUtc()) / 86400)) : 0;
}

// Upper bounds are inclusive, so 30 days is "0-30" and 31 is "31-60". The labels must match the
// keys the stock-aging route starts with, since it reads the old count from the same key.
const char *bucketOf(int days) {
  if (days <= 30) return "0-30";
  if (days <= 60) return "31-60";
  if (days <= 90) return "61-90";
  return "90+";
}

// Only integers count; a fractional number or numeric text reads as 0.
qint64 integerAt(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<qint64>() : 0;
}

// The window's sales: how many, their margin over the units' cost (a sale without a cost is counted apart),
// and both by the user who sold.
Json salesSummary(const Json &sales, qint64 from, qint64 to) {
  qint64 sold = 0, margin = 0, withoutCost = 0;
  Json bySalesman = Json::array();
  for (const Json &sale : sales) {
    const qint64 at = integerAt(sale, "sold_at");
    // Both ends are inclusive and 0 leaves that end open. A sale without sold_at reads as 0, so it
    // falls out as soon as a start is given but stays in when there is none.
    if ((from > 0 && at < from) || (to > 0 && at > to)) continue;
    ++sold;
    const bool costed = sale.contains("cost_paisa");
    // A sale at 500 with a cost of 400 adds 100; one below cost lowers the margin. Without a cost
    // it adds 0 instead of its full price, yet still counts as sold.
    const qint64 saleMargin = costed ? integerAt(sale, "sale_price_paisa") - integerAt(sale, "cost_paisa") : 0;
    margin += saleMargin;
    if (!costed) ++withoutCost;
    Json *row = nullptr;
    for (Json &known : bySalesman) {
      // Sales without a user id all read as empty text and so share one row.
      if (textOf(known, "cashier_user_id") == textOf(sale, "cashier_user_id")) row = &known;
    }
    if (!row) {
      bySalesman.push_back(Json{{"cashier_user_id", textOf(sale, "cashier_user_id")}, {"cashier_name", textOf(sale, "cashier_name")},
                                {"units_sold", 0}, {"margin_paisa", 0}});
      // Taken after the push_back, which may move the array's elements. The pointer is used only
      // within this pass of the loop, before the next row can be added.
      row = &bySalesman.back();
    }
    (*row)["units_sold"] = integerAt(*row, "units_sold") + 1;
    (*row)["margin_paisa"] = integerAt(*row, "margin_paisa") + saleMargin;
  }
  // The summary route copies these keys to the top level of its answer, so their names are part of
  // the response.
  return Json{{"units_sold", sold}, {"gross_margin_paisa", margin}, {"lines_without_cost", withoutCost}, {"by_salesman", bySalesman}};
}

// A booking's hold date as epoch seconds; none when it has none.
std::optional<qint64> holdSeconds(const Json &booking) {
  // Bookings store the hold as ISO text while the report sends epoch seconds, hence the
  // conversion.
  const QDateTime until = QDateTime::fromString(QString::fromStdString(textOf(booking, "hold_until")), Qt::ISODateWithMs);
  if (!until.isValid()) return std::nullopt;
  return until.toSecsSinceEpoch();
}

Json demoDocuments() {
  const qint64 day = 86400;
  const qint64 now = nowSeconds();
  const auto row = [&](const char *id, const char *type, int days, const char *reg, const char *vin, const char *status, bool listed) {
    Json doc{{"id", id}, {"doc_type", type}, {"expires_at", now + days * day}, {"days_to_expiry", days}, {"unit_status", status}, {"listed", listed}};
    // The first match decides: -4 is "expired", 0 and 12 are "within_30", 45 is "within_60". The
    // expiring-papers route uses this text as the key of its counters.
    doc["band"] = days < 0 ? "expired" : days <= 30 ? "within_30" : "within_60";
    // A null argument leaves the key out, so a paper may carry only a registration number or only
    // a VIN.
    if (reg) doc["registration_no"] = reg;
    if (vin) doc["vin_chassis"] = vin;
    return doc;
  };
  return Json::array({
      row("doc_demo_1", "tax_token", -4, "DHAKA METRO GA 27-1234", nullptr, "available", true),
      row("doc_demo_2", "fitness", 0, nullptr, "NZT260-7012211", "booked", false),
      row("doc_demo_3", "tax_token", 12, "DHAKA METRO HA 11-9876", nullptr, "available", false),
      row("doc_demo_4", "fitness", 45, nullptr, "ZSU60-0023456", "available", true),
      row("doc_demo_5", "fitness", 75, "CHATTO METRO LA 15-2222", nullptr, "available", false),
  });
}

}  // namespace api_standin_vehicle_reports_detail

void ApiStandin::routeVehicleReports() {
  using namespace api_standin_vehicle_reports_detail;
  const auto isDemo = [](const Caller &caller) { return caller.slug == QLatin1String(kMotors); };
  const auto listOf = [this](const Caller &caller, const char *key) {
    const Json &list = state_["workspaces"][caller.slug.toStdString()][key];
    return list.is_array() ? list : Json::array();
  };
  // Captured by value, as in the handlers below: these lambdas are locals, and the routes are
  // called after this function has returned.
  const auto unitsOf = [listOf](const Caller &caller) { return listOf(caller, "vehicle_units"); };
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/reports/summary"), [listOf, unitsOf](const Caller &caller,
                                                                                                       const LoopbackHttpRequest &request) {
    // A missing or unreadable bound becomes 0, which salesSummary takes as open.
    const qint64 from = request.query.queryItemValue(QStringLiteral("from")).toLongLong();
    const qint64 to = request.query.queryItemValue(QStringLiteral("to")).toLongLong();
    const qint64 windowDays = to > from ? (to - from) / 86400 : 0;
    // Counted over all units as they stand now; from and to affect only the sales part.
    Json counts{{"available", 0}, {"booked", 0}, {"sold", 0}, {"listed", 0}};
    for (const Json &unit : unitsOf(caller)) {
      const std::string status = textOf(unit, "status");
      if (status == "available" || status == "booked" || status == "sold") counts[status] = counts[status].get<qint64>() + 1;
      // "listed" overlaps the status counts: a listed available unit raises both. A sold unit is
      // not counted as listed even if its flag is still set.
      if (unit.value("listed", false) && status != "sold") counts["listed"] = counts["listed"].get<qint64>() + 1;
    }
    Json data{{"window_days", windowDays}, {"counts", counts}};
    const Json sales = salesSummary(listOf(caller, "vehicle_sales"), from, to);
    for (const auto &item : sales.items()) data[item.key()] = item.value();
    return okData(data);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/reports/stock-aging"), [unitsOf](const Caller &caller,
                                                                                                   const LoopbackHttpRequest &request) {
    std::vector<Json> rows;
    // Starting every bucket at 0 keeps empty ones in the answer, in this order, and gives the
    // increment below a number to read.
    Json buckets{{"0-30", 0}, {"31-60", 0}, {"61-90", 0}, {"90+", 0}};
    for (const Json &unit : unitsOf(caller)) {
      if (textOf(unit, "status") != "available") continue;
      const int days = daysSince(textOf(unit, "created_at"));
      const char *bucket = bucketOf(days);
      buckets[bucket] = buckets[bucket].get<qint64>() + 1;
      Json row{{"id", unit.value("id", "")}, {"vehicle_class", unit.value("vehicle_class", "car")}, {"price_paisa", unit.value("price_paisa", 0)},
               {"days_in_stock", days}, {"bucket", bucket}};
      // Empty or missing texts are left out of the row rather than sent as "".
      for (const char *key : {"branch_id", "vin_chassis", "registration_no"}) {
        if (!textOf(unit, key).empty()) row[key] = textOf(unit, key);
      }
      rows.push_back(std::move(row));
    }
    // Oldest first.
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) { return a["days_in_stock"] > b["days_in_stock"]; });
    return okData(page(rows, request, Json{{"buckets", buckets}}));
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/reports/deposits-held"), [listOf](const Caller &caller,
                                                                                                    const LoopbackHttpRequest &request) {
    // The deposits of the bookings still pending: a completed sale or a released booking holds none.
    std::vector<Json> rows;
    qint64 total = 0;
    for (const Json &booking : listOf(caller, "vehicle_bookings")) {
      if (textOf(booking, "outcome") != "pending") continue;
      Json row{{"id", textOf(booking, "id")}, {"vehicle_unit_id", textOf(booking, "vehicle_unit_id")}, {"buyer_name", textOf(booking, "buyer_name")},
               {"buyer_phone", textOf(booking, "buyer_phone")}, {"deposit_paisa", integerAt(booking, "deposit_paisa")}};
      // The key is absent when the booking has no readable hold date, so 0 is never sent in its
      // place.
      if (const std::optional<qint64> until = holdSeconds(booking)) row["hold_until"] = *until;
      total += integerAt(booking, "deposit_paisa");
      rows.push_back(std::move(row));
    }
    // The total and the count cover all pending bookings, not just the page returned, so they stay
    // the same from page to page.
    return okData(page(rows, request, Json{{"total_deposit_paisa", total}, {"count", qint64(rows.size())}}));
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/reports/lead-conversion"), [isDemo](const Caller &caller,
                                                                                                      const LoopbackHttpRequest &request) {
    const qint64 from = request.query.queryItemValue(QStringLiteral("from")).toLongLong();
    const qint64 to = request.query.queryItemValue(QStringLiteral("to")).toLongLong();
    // Answering early also keeps the demo figures from reaching other workspaces.
    if (!isDemo(caller)) return okData(Json{{"leads", 0}, {"won", 0}, {"conversion_rate", 0}, {"by_assignee", Json::array()}});
    // Makes the demo figures grow with the window: 90 days or more triples them, 30 or more
    // doubles them, and a shorter or missing window leaves them as they are.
    const qint64 scale = (to - from) >= 90 * 86400 ? 3 : (to - from) >= 30 * 86400 ? 2 : 1;
    const auto row = [](const char *id, const char *name, qint64 leads, qint64 won) {
      // Two won of five gives 40.0; the check avoids dividing by zero for a row without leads.
      Json entry{{"leads", leads}, {"won", won}, {"conversion_rate", leads > 0 ? double(won) * 100.0 / double(leads) : 0.0}};
      if (id) entry["assigned_user_id"] = id;
      if (name) entry["assigned_user_name"] = name;
      return entry;
    };
    // The last row has neither id nor name and stands for leads nobody is assigned to.
    Json rows = Json::array({row("usr_demo_owner", "Owner", 5 * scale, 2 * scale), row("usr_demo_sales", "Rahim, Jr.", 3 * scale, scale),
                             row(nullptr, nullptr, 2 * scale, 0)});
    // These must stay the sums of the rows above: 5 + 3 + 2 leads and 2 + 1 + 0 won, each times
    // the scale, so the overall rate is 30 percent for any window.
    const qint64 leads = 10 * scale, won = 3 * scale;
    return okData(Json{{"leads", leads}, {"won", won}, {"conversion_rate", double(won) * 100.0 / double(leads)}, {"by_assignee", rows}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/reports/documents-expiring"), [isDemo](const Caller &caller,
                                                                                                         const LoopbackHttpRequest &request) {
    // Missing or unreadable, this is 0, which lets through only papers already expired or expiring
    // today.
    const int within = request.query.queryItemValue(QStringLiteral("within_days")).toInt();
    const std::string type = request.query.queryItemValue(QStringLiteral("doc_type")).toStdString();
    std::vector<Json> rows;
    Json counts{{"expired", 0}, {"within_30", 0}, {"within_60", 0}, {"total", 0}};
    if (isDemo(caller)) {
      for (const Json &doc : demoDocuments()) {
        // Raised before both filters, so it counts all of the demo papers, while the band counters
        // cover only those that pass.
        counts["total"] = counts["total"].get<qint64>() + 1;
        if (!type.empty() && textOf(doc, "doc_type") != type) continue;
        // Expired papers have negative days and so pass for any window of 0 or more. With 30 and
        // no type, -4, 0 and 12 pass, giving one "expired" and two "within_30".
        if (doc["days_to_expiry"].get<qint64>() > within) continue;
        const std::string band = textOf(doc, "band");
        counts[band] = counts[band].get<qint64>() + 1;
        rows.push_back(doc);
      }
    }
    return okData(page(rows, request, Json{{"counts", counts}}));
  });
}

}  // namespace tavro::test
