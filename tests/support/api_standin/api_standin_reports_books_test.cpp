// A supermarket's two days set beside every report of them: pieces and weighed goods sold, a refund the
// same day and one the next, a void, a sale made late in the evening and pushed the next day, a goods
// receipt with VAT. The test adds each figure up from its own list of what happened and asks the
// stand-in's reports, the dashboard, the Z report and the exports (read back from the saved files by a
// reader of their own) for the same figure.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/state/exports.h"
#include "tavrolinde_mobile/src/state/sales_report_export.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/rfc4180_reader.h"
#include "tests/tavrolinde_mobile/state/report_state_test_support.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tavro::test::report_state_support {
namespace {

// Seconds in a day. The tests step whole Dhaka days with it, which holds because they treat Dhaka
// as a fixed six hours ahead of UTC.
constexpr qint64 kDay = 86'400;
constexpr const char *kBranch = "brn_uttara";
constexpr const char *kOwner = "usr_demo-supermarket_2";  // the owner's PIN attests refunds and voids
constexpr qint64 kLotCost = 700;                            // every demo lot costs 7 taka a unit (a kilogram)

// Instants stay UTC seconds throughout the tests and become text only here, in UTC with
// milliseconds, for the payload fields that carry ISO times.
std::string iso(qint64 secs) {
  return QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()).toString(Qt::ISODateWithMs).toStdString();
}

// The manager's attestation is the hex SHA-256 of the user id, a colon and the PIN. The id is part
// of the hashed text, so the hash must be sent with that same user as manager_user_id.
std::string ownerPin() {
  return QCryptographicHash::hash(QByteArray(kOwner) + ":1357", QCryptographicHash::Sha256).toHex().toStdString();
}

// One line as the test books it: pieces, or a weight in thousandths of a kilogram at a price per kilogram.
struct Line {
  const char *product;
  const char *batch;
  qint64 qty;    // pieces; 1 for a weighed line
  qint64 milli;  // 0 for pieces
  qint64 price;  // a piece's, or a kilogram's
  // A weighed line divides by 1000 and rounds halves up: 500 g at 12000 a kilogram is (500 * 12000
  // + 500) / 1000 = 6000. Pieces need no rounding. The added 500 rounds correctly for amounts of
  // zero or more, so refunds are subtracted later rather than booked as negative lines.
  qint64 revenue() const { return milli > 0 ? (milli * price + 500) / 1000 : qty * price; }
  // Follows the revenue rule with the lot's cost in place of the price: 1250 thousandths cost
  // (1250 * 700 + 500) / 1000 = 875.
  qint64 cost() const { return milli > 0 ? (milli * kLotCost + 500) / 1000 : qty * kLotCost; }
};

struct Sale {
  // A borrowed pointer: the text it points at must outlive the Sale. The literals below do; an id
  // built at run time has to be kept by its owner.
  const char *id;
  qint64 at;
  Line line;
  const char *method;
  bool voided = false;
  qint64 total() const { return line.revenue(); }
  // The price includes the VAT, so the tax is 5/105 of the total, not 5/100. For 90000 that is
  // (450000 + 52) / 105 = 4286. As 105 is odd, no exact half can occur and 52 is enough to round
  // to the nearest.
  qint64 vat() const { return (total() * 5 + 52) / 105; }  // 5% inside the price, halves up
};

// Part of a sale's one line handed back: `part` of its pieces or thousandths.
struct Refund {
  const char *sale;
  qint64 at;
  // Counted in the unit the line was sold in: 1 of rice's 2 bags, or 200 of the tomatoes' 500
  // thousandths.
  qint64 part;
  const char *method;
};

// "12.34" → 1234.
qint64 paisaOf(const QString &taka) {
  const QStringList parts = taka.trimmed().split(QLatin1Char('.'));
  const qint64 whole = parts.value(0).toLongLong();
  return whole * 100 + (parts.size() > 1 ? parts.at(1).left(2).leftJustified(2, QLatin1Char('0')).toLongLong() : 0);
}

class StandinReportBooks : public ReportStateFixture {
 protected:
  void SetUp() override {
    ReportStateFixture::SetUp();
    ASSERT_TRUE(standinDir.isValid() && exportDir.isValid());
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{standinDir.path()});
    ASSERT_TRUE(standin->isListening());
    // The fixture's clock is set to the machine's time, and the tests derive their sale times and
    // report windows from it.
    clock.setNowMicros(QDateTime::currentMSecsSinceEpoch() * 1000);
    signInTo(ApiStandin::kSupermarket, "owner@demo-supermarket.test");
  }

  // Signed in with a fresh container.
  void signInTo(const char *workspace, const char *email, const char *password = "owner-pass-1") {
    const QString slug = QString::fromLatin1(workspace);
    // A first client is used for the login alone. The token it brings back is stored under the
    // workspace's slug before the second client is made with the same store and slug.
    auto preLogin = makeLoopbackApiClient(standin->origin(), store, timers, slug);
    Json body{{"email", email}, {"password", password}, {"workspace_slug", workspace}};
    const ApiResult login = run(preLogin->postJson(QStringLiteral("/api/auth/login"), std::move(body)));
    ASSERT_TRUE(login.isOk());
    storeTokens(slug, QString::fromStdString(login.value().value("token", "")), std::nullopt);
    // The export folder is overridden with the temporary directory, so the files the export
    // controllers save can be opened from there. The container is made before switchClient hands
    // it the new client.
    makeContainer(false, {overrideWithValue(exportFolderProvider, exportDir.path())});
    api = makeLoopbackApiClient(standin->origin(), store, timers, slug);
    switchClient(api);
  }

  void push(const Json &records) {
    const ApiResult answer = run(api->postJson(QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_books"}, {"records", records}}));
    ASSERT_TRUE(answer.isOk());
    // A push can succeed as a request and still refuse single rows, so the rejected list is
    // checked too; the whole answer is printed when it is not empty.
    ASSERT_TRUE(answer.value()["rejected_records"].empty()) << answer.value().dump();
  }

  // Returns a value, and a fatal ASSERT can't be used in a function that does, so a failed request
  // is recorded with EXPECT and an empty object is handed back.
  Json get(const char *path, ApiQuery query = {}) {
    ApiCallOptions options;
    options.query = std::move(query);
    const ApiResult answer = run(api->getJson(QString::fromLatin1(path), std::move(options)));
    EXPECT_TRUE(answer.isOk()) << path;
    return answer.isOk() ? answer.value() : Json::object();
  }

  // Bounds are UTC seconds. The books count from as inside and to as outside, and no sale or
  // refund of the tests sits exactly on a day's edge.
  static ApiQuery window(qint64 from, qint64 to) {
    return {{QStringLiteral("from"), QString::number(from)}, {QStringLiteral("to"), QString::number(to)}};
  }

  // The sale's header, its line and the line's stock movement, as the checkout queues them.
  static Json saleRows(const Sale &sale, bool withStock = true) {
    const std::string id = sale.id;
    Json line{{"sale_local_id", id}, {"product_id", sale.line.product}, {"batch_id", sale.line.batch}, {"qty", sale.line.qty},
              {"unit_price_minor", sale.line.price}, {"uom", sale.line.milli > 0 ? "kg" : "each"}};
    // A weighed line keeps qty at 1 and carries its weight here, with the price per kilogram. Its
    // stock movement is then -1, while two bags of rice move -2.
    if (sale.line.milli > 0) line["qty_milli"] = sale.line.milli;
    // The line travels twice, inside the header's items and as a row of its own. Building one from
    // the other keeps them equal; the copy in the header needs no reference back to its sale.
    Json item = line;
    item.erase("sale_local_id");
    return Json::array(
        {Json{{"local_id", id}, {"kind", "sales"},
              {"payload", Json{{"branch_id", kBranch}, {"total_minor", sale.total()}, {"subtotal_minor", sale.total()},
                               {"vat_minor", sale.vat()}, {"created_at_device", iso(sale.at)}, {"items", Json::array({item})},
                               {"tenders", Json::array({Json{{"kind", sale.method}, {"amount_minor", sale.total()}}})}}}},
         Json{{"local_id", id + "-line"}, {"kind", "sale_lines"}, {"payload", line}},
         withStock ? Json{{"local_id", id + "-move"}, {"kind", "stock_movements"},
                          {"payload", Json{{"sale_local_id", id}, {"product_id", sale.line.product}, {"batch_id", sale.line.batch},
                                           {"delta", -(sale.line.milli > 0 ? 1 : sale.line.qty)}, {"reason", "sale"}}}}
                   : Json()});
  }

  QTemporaryDir standinDir;
  QTemporaryDir exportDir;
  std::unique_ptr<ApiStandin> standin;
  std::shared_ptr<ApiClient> api;
};

// What the test adds up, and what the stand-in answered, for one figure: printed as the day's table.
struct Row {
  std::string figure;
  qint64 books;
  qint64 report;
};

// Prints the whole table and compares with EXPECT, so one wrong figure does not hide the others.
// The rows are gathered first and judged here; a failed ASSERT earlier in a test returns before
// the table is printed.
void expectTable(const std::vector<Row> &rows) {
  std::printf("%-58s %14s %14s\n", "figure", "books", "report");
  for (const Row &row : rows) {
    std::printf("%-58s %14lld %14lld%s\n", row.figure.c_str(), static_cast<long long>(row.books), static_cast<long long>(row.report),
                row.books == row.report ? "" : "   <-- differs");
    EXPECT_EQ(row.report, row.books) << row.figure;
  }
}

TEST_F(StandinReportBooks, EveryReportOfTwoDaysIsTheSumOfTheirBooks) {
  const qint64 now = clock.nowUtc().toSecsSinceEpoch();
  const QDate todayDate = clock.nowUtc().addSecs(6 * 3600).date();
  // The Dhaka date's midnight, as UTC seconds. At 20:00 UTC on the 4th it is 02:00 on the 5th in
  // Dhaka, so today starts at 18:00 UTC on the 4th. Taking the UTC date instead would put the
  // day's edge six hours off.
  const qint64 today = QDateTime(todayDate, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - 6 * 3600;
  const qint64 yesterday = today - kDay;
  const qint64 hour = 3600;
  // Yesterday (Dhaka): two bags of rice in cash, 500 g of tomatoes by bKash, milk voided, one bag handed
  // back at noon, oil sold at 21:36 by Nagad and pushed only today. Today: 1.25 kg of tomatoes in cash, and
  // 200 g of yesterday's tomatoes handed back by bKash.
  const std::vector<Sale> sales{
      {"rice", yesterday + 9 * hour, {"prd_000001", "bat_000001_1", 2, 0, 45000}, "cash"},
      {"tomatoes", yesterday + 10 * hour + 1800, {"prd_000042", "bat_000042_1", 1, 500, 12000}, "bkash"},
      {"milk", yesterday + 11 * hour, {"prd_000002", "bat_000002_1", 1, 0, 10000}, "cash", true},
      {"oil", yesterday + 21 * hour + 36 * 60, {"prd_000003", "bat_000003_1", 1, 0, 30000}, "nagad"},
      {"more-tomatoes", std::max(today + 1, now - 2), {"prd_000042", "bat_000042_1", 1, 1250, 12000}, "cash"}};
  // The tomato refund is clamped like today's sale. It belongs to a sale of yesterday, paid back
  // today, so the two days' books differ from a report that puts refunds on the day of the sale.
  const std::vector<Refund> refunds{{"rice", yesterday + 12 * hour, 1, "cash"}, {"tomatoes", std::max(today + 1, now - 1), 200, "bkash"}};
  // Today's goods receipt: ten bags of rice at 300 taka with 52.20 taka VAT.
  const qint64 purchaseValue = 10 * 30000, purchaseVat = 5220;

  // The drawer was opened yesterday morning with a float of 1,000 taka; today 150 taka of tea was paid
  // from it.
  const qint64 openingFloat = 100000, cashExpense = 15000;
  const ApiResult opened = run(api->postJson(QStringLiteral("/api/shifts/open"),
                                             Json{{"branch_id", kBranch}, {"opening_float_minor", openingFloat},
                                                  {"opened_at_device", yesterday + 8 * hour}}));
  ASSERT_TRUE(opened.isOk());
  Json rows = Json::array();
  // The expense is dated midnight UTC of the Dhaka date, which is 06:00 in Dhaka and so falls on
  // today's date there.
  rows.push_back(Json{{"local_id", "exp-create-tea"}, {"kind", "expense.create"},
                      {"payload", Json{{"id", "exp_tea"}, {"category", "exc_tea"}, {"amount_minor", cashExpense}, {"paid_from_method", "cash"},
                                       {"spent_at", QDateTime(todayDate, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch()}}}});
  for (const Sale &sale : sales) {
    for (const Json &row : saleRows(sale)) rows.push_back(row);
  }
  // Milk is queued as an ordinary sale and voided by this row, which comes after it and names it
  // by its local id.
  rows.push_back(Json{{"local_id", "void-milk"}, {"kind", "sale.void"},
                      {"payload", Json{{"sale_id", "milk"}, {"manager_user_id", kOwner}, {"manager_pin_hash", ownerPin()}}}});
  rows.push_back(Json{{"local_id", "grn-1"}, {"kind", "grn.create"},
                      {"payload", Json{{"id", "grn_books_1"}, {"branch_id", kBranch}, {"supplier_id", "sup_books"}, {"vat_minor", purchaseVat},
                                       {"lines", Json::array({Json{{"product_id", "prd_000001"}, {"batch_no", "RC-1"}, {"expiry_date", "2027-12-31"},
                                                                   {"qty_received", 10}, {"unit_cost_minor", 30000}, {"vat_minor", purchaseVat}}})}}}});
  // The receipt is created and then finalised by a second row with the same id. It is the
  // finalising row that carries the owner's attestation.
  rows.push_back(Json{{"local_id", "grn-1-final"}, {"kind", "grn.finalize"},
                      {"payload", Json{{"id", "grn_books_1"}, {"manager_user_id", kOwner}, {"manager_pin_hash", ownerPin()}}}});
  push(rows);
  // The refunds name the sale and its line by the server's ids.
  std::map<std::string, std::pair<std::string, std::string>> serverIds;  // local id → sale, line
  for (const Json &sale : standin->sales(QString::fromLatin1(ApiStandin::kSupermarket))) {
    serverIds[sale.value("local_id", std::string())] = {sale.value("server_id", std::string()), sale["lines"][0].value("server_id", std::string())};
  }
  // What a refund hands back: its part of the line's price.
  const auto refundAmount = [&](const Refund &refund) {
    for (const Sale &sale : sales) {
      if (std::string(sale.id) != refund.sale) continue;
      const qint64 whole = sale.line.milli > 0 ? sale.line.milli : sale.line.qty;
      return (sale.line.revenue() * refund.part + whole / 2) / whole;
    }
    // Reached for an unknown sale. The type is spelled out because a lambda's returns must all
    // deduce to the same one, and a bare 0 would be an int.
    return qint64(0);
  };
  Json refundRows = Json::array();
  for (const Refund &refund : refunds) {
    // Tomatoes are the one refunded product sold by weight. Their quantity goes out in kilograms,
    // 200 thousandths as 0.2, while rice goes out as the whole number 1.
    const bool weighed = std::string(refund.sale) == "tomatoes";
    const qint64 amount = refundAmount(refund);
    refundRows.push_back(Json{{"local_id", std::string("refund-") + refund.sale}, {"kind", "sale.refund"},
                              {"payload", Json{{"sale_id", serverIds[refund.sale].first}, {"refund_amount_paisa", amount},
                                               {"refund_method", refund.method}, {"manager_user_id", kOwner}, {"manager_pin_hash", ownerPin()},
                                               {"refunded_at", iso(refund.at)},
                                               {"lines", Json::array({Json{{"line_id", serverIds[refund.sale].second},
                                                                           {"qty", weighed ? Json(double(refund.part) / 1000.0) : Json(refund.part)}}})}}}});
  }
  push(refundRows);

  // --- The books, added up by the test ------------------------------------------------------------------
  const auto saleOf = [&](const char *id) -> const Sale & {
    for (const Sale &sale : sales) {
      if (std::string(sale.id) == id) return sale;
    }
    throw std::logic_error(id);
  };
  struct Figures {
    // revenue and cogs are net of refunds. total and vat stay gross, with refunded and refundVat
    // beside them, because some reports show the two sides apart. The maps are net, by method and
    // by product.
    qint64 revenue = 0, cogs = 0, total = 0, vat = 0, refunded = 0, refundVat = 0, count = 0, voids = 0, refundCount = 0;
    std::map<std::string, qint64> byMethod, byProduct;
  };
  // Sales are picked by the time they were made and refunds by the time they were given, each on
  // its own. A refund therefore lowers the day it was paid out, even when its sale lies outside
  // the window.
  const auto figuresOf = [&](qint64 from, qint64 to) {
    Figures f;
    for (const Sale &sale : sales) {
      if (sale.at < from || sale.at >= to) continue;
      if (sale.voided) {
        // A voided sale counts here and nowhere else: no revenue, cost, VAT or method total.
        ++f.voids;
        continue;
      }
      ++f.count;
      f.revenue += sale.line.revenue();
      f.cogs += sale.line.cost();
      f.total += sale.total();
      f.vat += sale.vat();
      f.byMethod[sale.method] += sale.total();
      f.byProduct[sale.line.product] += sale.line.revenue();
    }
    for (const Refund &refund : refunds) {
      if (refund.at < from || refund.at >= to) continue;
      const Sale &sale = saleOf(refund.sale);
      const qint64 whole = sale.line.milli > 0 ? sale.line.milli : sale.line.qty;
      const qint64 amount = refundAmount(refund);
      ++f.refundCount;
      f.revenue -= amount;
      // The goods come back, so their cost leaves the day as well: (1400 * 1 + 1) / 2 = 700 for
      // the bag of rice, (350 * 200 + 250) / 500 = 140 for the tomatoes.
      f.cogs -= (sale.line.cost() * refund.part + whole / 2) / whole;
      f.refunded += amount;
      // The refund takes back its share of the VAT booked on the sale, rounded from that booked
      // figure. For the tomatoes: (286 * 2400 + 3000) / 6000 = 114.
      f.refundVat += (sale.vat() * amount + sale.total() / 2) / sale.total();
      // The money leaves by the method the refund was paid with, so a method's total can fall
      // below zero.
      f.byMethod[refund.method] -= amount;
      f.byProduct[sale.line.product] -= amount;
    }
    return f;
  };
  // Yesterday: sales 90000 + 6000 + 30000 = 126000, less 45000 refunded leaves revenue 81000. Cost
  // is 1750, VAT 6001 with 2143 taken back; three sales, one void.
  const Figures day1 = figuresOf(yesterday, today);
  // Today: 15000 sold less 2400 refunded leaves 12600, at a cost of 735. The end lies two seconds
  // ahead so that sales and refunds clamped to today + 1 are still inside.
  const Figures day2 = figuresOf(today, now + 2);
  // The day starts at 18:00 UTC on the date before, so six hours are added before the date is
  // taken. Without them the text would name the previous day.
  const QString day1Text = QDateTime::fromSecsSinceEpoch(yesterday + 6 * hour, QTimeZone::utc()).date().toString(Qt::ISODate);

  std::vector<Row> table;
  const auto add = [&table](std::string figure, qint64 books, qint64 report) { table.push_back({std::move(figure), books, report}); };
  for (const auto &[name, from, to, books] : {std::tuple{"yesterday", yesterday, today, day1}, std::tuple{"today", today, now + 2, day2}}) {
    const std::string day = name;
    // Kept by value: the totals are a part of the temporary that get returns, and a reference to
    // them would dangle after this statement.
    const Json profit = get("/api/reports/daily-profit", window(from, to))["totals"];
    // The fallback of -1, here and below, is what a missing field reads as. It equals no figure in
    // the books, so a field that is gone cannot pass for a zero.
    add(day + " daily profit: revenue", books.revenue, profit.value("revenue_paisa", qint64(-1)));
    add(day + " daily profit: cost of goods", books.cogs, profit.value("cogs_paisa", qint64(-1)));
    add(day + " daily profit: gross profit", books.revenue - books.cogs, profit.value("gross_profit_paisa", qint64(-1)));
    add(day + " daily profit: VAT", books.vat - books.refundVat, profit.value("vat_paisa", qint64(-1)));
    const Json products = get("/api/reports/product-profit", window(from, to));
    add(day + " product profit: profit", books.revenue - books.cogs, products["totals"].value("profit_paisa", qint64(-1)));
    for (const Json &item : products["items"]) {
      // A product the books don't have makes at throw, which fails the test. One that the report
      // leaves out is not noticed in this loop but in the total profit above.
      add(day + " product profit: revenue of " + item.value("product_id", std::string()), books.byProduct.at(item.value("product_id", std::string())),
          item.value("revenue_paisa", qint64(-1)));
    }
    const Json top = get("/api/reports/top-sellers", window(from, to))["items"];
    qint64 topRevenue = 0;
    for (const Json &item : top) topRevenue += item.value("revenue_paisa", qint64(0));
    add(day + " top sellers: revenue", books.revenue, topRevenue);
    const Json byGroup = get("/api/reports/profit-by",
                             [&] { ApiQuery q = window(from, to); q.append({QStringLiteral("group_by"), QStringLiteral("brand")}); return q; }());
    add(day + " profit by brand: revenue", books.revenue, byGroup["totals"].value("revenue_paisa", qint64(-1)));
    const Json cash = get("/api/reports/cash-position", window(from, to))["totals"];
    for (const char *method : {"cash", "bkash", "nagad"}) {
      // A method without movement may be absent on either side and counts as 0. Yesterday gives
      // cash 45000, bKash 6000 and Nagad 30000; today cash 15000, bKash -2400 and Nagad 0.
      add(day + " cash position: " + method, books.byMethod.count(method) ? books.byMethod.at(method) : 0,
          cash["by_method"].value(method, qint64(0)));
    }
    const Json trend = get("/api/reports/trends", window(from, to));
    add(day + " trend: revenue", books.revenue, trend["summary"].value("current_period_total", qint64(-1)));
  }
  // The register of the two days: what was collected net of refunds, the refunds, the profit.
  const Json register_ = get("/api/reports/daily-register", window(yesterday, today + kDay));
  for (const auto &[index, books] : {std::pair{0, day1}, std::pair{1, day2}}) {
    const Json &row = register_["rows"][std::size_t(index)];
    const std::string day = index == 0 ? "yesterday" : "today";
    add(day + " register: collected", books.total - books.refunded, row.value("sales_collected_minor", qint64(-1)));
    add(day + " register: refunds", books.refunded, row.value("refunds_minor", qint64(-1)));
    add(day + " register: profit", books.revenue - books.cogs, row.value("profit_minor", qint64(-1)));
    // The register shows purchases with their VAT, 300000 + 5220 = 305220 for today, while
    // yesterday must show 0.
    add(day + " register: purchases", index == 1 ? purchaseValue + purchaseVat : 0, row.value("purchases_minor", qint64(-1)));
  }
  // The Z report of yesterday: the sales made then, though pushed today, and the refund given then.
  const Json z = get("/api/sales/z-report", {{QStringLiteral("date"), day1Text}});
  add("yesterday Z: sales", day1.total, z["sales"].value("total_minor", qint64(-1)));
  add("yesterday Z: refunds", day1.refunded, z["refunds"].value("total_minor", qint64(-1)));
  add("yesterday Z: voids", day1.voids, z["voids"].value("count", qint64(-1)));
  add("yesterday Z: net revenue", day1.total - day1.refunded, z.value("net_revenue_minor", qint64(-1)));
  add("yesterday Z: first sale at (till time)", saleOf("rice").at, z.value("first_sale_at", qint64(-1)));
  // Oil at 21:36, by the time it was sold and not the time it was pushed. The voided milk at 11:00
  // lies between the first and last sale, so it does not bear on either figure.
  add("yesterday Z: last sale at (till time)", saleOf("oil").at, z.value("last_sale_at", qint64(-1)));
  // The dashboard of today.
  const Json metrics = get("/api/today/metrics");
  add("today dashboard: revenue", day2.total - day2.refunded, metrics.value("revenue_minor", qint64(-1)));
  add("today dashboard: profit", day2.revenue - day2.cogs, metrics.value("profit_today_minor", qint64(-1)));
  // Both lookups find an entry: cash from today's sale, and bKash from the refund alone, which
  // makes it -2400.
  add("today dashboard: cash", day2.byMethod.at("cash"), metrics["money_today"]["by_method"].value("cash", qint64(-1)));
  add("today dashboard: bKash", day2.byMethod.at("bkash"), metrics["money_today"]["by_method"].value("bkash", qint64(-1)));
  add("today dashboard: expenses", cashExpense, metrics["money_today"].value("expenses_minor", qint64(-1)));
  add("today daily profit: expenses", cashExpense,
      get("/api/reports/daily-profit", window(today, now + 2))["totals"].value("operating_expenses_paisa", qint64(-1)));
  add("today register: expenses", cashExpense, register_["rows"][1].value("expenses_minor", qint64(-1)));
  // The drawer holds the float, the cash taken, less the cash handed back and paid out: the dashboard's
  // cash position and the close's expected cash alike.
  qint64 drawer = openingFloat - cashExpense;
  for (const Sale &sale : sales) drawer += !sale.voided && std::string(sale.method) == "cash" ? sale.total() : 0;
  for (const Refund &refund : refunds) drawer -= std::string(refund.method) == "cash" ? refundAmount(refund) : 0;
  add("today dashboard: cash position", drawer, metrics.value("cash_position_minor", qint64(-1)));
  qint64 expected = 0;
  const Json books = standin->books(QString::fromLatin1(ApiStandin::kSupermarket));
  // Adds up every shift in the books, so the figure matches when the shift opened above is the one
  // that holds cash.
  for (const Json &shift : books["shifts"]) {
    expected += shift.value("expected_cash_minor", qint64(0));
  }
  add("close: expected cash in the drawer", drawer, expected);
  // Closing the drawer moves no money: the day's cash position is what the drawer held when it was counted, a
  // shortfall of Tk 2.91 gone from it.
  ASSERT_FALSE(books["shifts"].empty());
  const std::string shiftId = books["shifts"][0].value("id", std::string());
  // Done after the checks of the open drawer, since it changes what the dashboard reports: 145000
  // - 291 = 144709.
  ASSERT_TRUE(run(api->postJson(QStringLiteral("/api/shifts/") + QString::fromStdString(shiftId) + QStringLiteral("/close"),
                                Json{{"closing_counted_minor", drawer - 291}}))
                  .isOk());
  add("after the close: dashboard cash position, the counted cash", drawer - 291,
      get("/api/today/metrics").value("cash_position_minor", qint64(-1)));

  // The VAT return of each month the two days touch, from its saved CSV and PDF.
  QStringList months;
  for (const qint64 monthOf : {yesterday, today}) {
    const QDate first = QDateTime::fromSecsSinceEpoch(monthOf + 6 * hour, QTimeZone::utc()).date();
    const QString month = first.toString(QStringLiteral("yyyy-MM"));
    // Usually both days share a month and one return is made. On the first of a month there are
    // two, each checked against its own part of the books.
    if (months.contains(month)) continue;
    months.append(month);
    // The month's edges are Dhaka midnights, like the days'. addMonths also carries December into
    // the next year.
    const qint64 from = QDateTime(QDate(first.year(), first.month(), 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - 6 * hour;
    const qint64 to = QDateTime(QDate(first.year(), first.month(), 1).addMonths(1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - 6 * hour;
    const Figures books = figuresOf(from, to);
    const bool purchased = today >= from && today < to;
    awaitTask(container().notifier(mushakExportControllerProvider).generateMushak(month));
    ASSERT_TRUE(container().read(mushakExportControllerProvider).hasValue());
    QFile csv(exportDir.filePath(QStringLiteral("tavrolinde_mushak_%1.csv").arg(month)));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    std::map<QString, QStringList> sections;
    // Records are found by their first cell, so the order of the rows does not matter; of two with
    // the same name the last one stays. A missing section gives empty cells, which read as 0.
    for (const QStringList &record : readRfc4180(QString::fromUtf8(csv.readAll()))) sections[record.value(0)] = record;
    const std::string m = month.toStdString();
    // Taxable value is what was kept without its VAT. With both days in one month: 141000 - 47400
    // = 93600 kept, output VAT 6715 - 2257 = 4458, so 89142 taxable.
    add(m + " Mushak CSV: taxable supplies", books.total - books.refunded - (books.vat - books.refundVat), sections["sales"].value(2).toLongLong());
    add(m + " Mushak CSV: output VAT", books.vat - books.refundVat, sections["sales"].value(3).toLongLong());
    add(m + " Mushak CSV: input VAT", purchased ? purchaseVat : 0, sections["purchases"].value(3).toLongLong());
    // Can be negative: with both days in one month, 4458 - 5220 = -762. The receipt's VAT counts
    // in the month that holds today.
    add(m + " Mushak CSV: net VAT", books.vat - books.refundVat - (purchased ? purchaseVat : 0), sections["net"].value(3).toLongLong());
    QFile pdfFile(exportDir.filePath(QStringLiteral("tavrolinde_mushak_%1.pdf").arg(month)));
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    const ReadPdf pdf = readPdf(pdfFile.readAll());
    ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
    const QRegularExpressionMatch output =
        QRegularExpression(QStringLiteral("supplies \\(5%\\): taxable (-?\\d+) VAT (-?\\d+)")).match(pdf.allText());
    // The second group is the VAT; the first, the taxable value, is matched but not compared. If
    // the wording is not found the figure becomes -1.
    add(m + " Mushak PDF: output VAT", books.vat - books.refundVat, output.hasMatch() ? output.captured(2).toLongLong() : -1);
    // Named as what it is: 5% supplies, and a PDF titled for the form the export page promises.
    EXPECT_EQ(sections["sales"].value(1), QStringLiteral("Standard rated supplies (5%)")) << m;
    EXPECT_TRUE(pdf.allText().contains(QStringLiteral("Mushak 6.3"))) << m;
  }

  // The sales report of the two days, detailed and by day, from its saved files.
  SalesReportRequest request;
  request.fromDay = day1Text;
  request.toDay = todayDate.toString(Qt::ISODate);
  request.format = SalesReportFormat::both;
  // The order matters below: the total is the third column, read at index 2 from both the CSV and
  // the PDF.
  request.columns = {QStringLiteral("sale_no"), QStringLiteral("status"), QStringLiteral("total")};
  awaitTask(container().notifier(salesReportExportControllerProvider).generate(request));
  ASSERT_TRUE(container().read(salesReportExportControllerProvider).hasValue());
  const SalesReportSummary summary = container().read(salesReportExportControllerProvider).value().bundle->summary;
  const Figures both = figuresOf(yesterday, now + 2);
  // Sales are reported with every refund given against them, whichever day.
  qint64 kept = 0;
  // 126000 + 15000 from the sales that stand, less 45000 and 2400 refunded, leaves 93600.
  for (const Sale &sale : sales) kept += sale.voided ? 0 : sale.total();
  for (const Refund &refund : refunds) kept -= refundAmount(refund);
  add("sales report: sales", both.count, summary.salesCount);
  add("sales report: voided", both.voids, summary.voidedCount);
  // Rice and tomatoes, with one refund each. This counts sales that had a refund, not refunds.
  add("sales report: refunded sales", 2, summary.refundedCount);
  add("sales report: net revenue", kept, summary.netTotalPaisa);
  QFile csvFile(container().notifier(salesReportExportControllerProvider).savedPath(false));
  ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
  const QList<QStringList> records = readRfc4180(QString::fromUtf8(csvFile.readAll()));
  ASSERT_FALSE(records.isEmpty());
  qint64 csvSum = 0;
  // The first record is the header. The voided milk has a row as well, so the sum reaches 93600
  // only if that row's total is zero.
  for (const QStringList &record : records.mid(1)) csvSum += paisaOf(record.value(2));
  add("sales report CSV: rows", qint64(sales.size()), qint64(records.size()) - 1);
  add("sales report CSV: sum of totals", kept, csvSum);
  QFile pdfFile(container().notifier(salesReportExportControllerProvider).savedPath(true));
  ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
  const ReadPdf pdf = readPdf(pdfFile.readAll());
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  qint64 pdfSum = 0, pdfRows = 0;
  for (const QString &line : pdf.allText().split(QLatin1Char('\n'))) {
    const QStringList cells = line.split(QStringLiteral(" | "));
    // A table row is known by having exactly three cells, one for each requested column. Titles
    // and other text lines are passed over, and a change in the number of columns must be made
    // here too.
    if (cells.size() != 3) continue;
    ++pdfRows;
    pdfSum += paisaOf(cells.at(2));
  }
  add("sales report PDF: rows", qint64(sales.size()), pdfRows);
  add("sales report PDF: sum of totals", kept, pdfSum);
  // The same request, now grouped. The path is asked for again after the run, and the columns read
  // below are the day, the number of sales and the total.
  request.groupBy = SalesReportGroupBy::day;
  awaitTask(container().notifier(salesReportExportControllerProvider).generate(request));
  QFile grouped(container().notifier(salesReportExportControllerProvider).savedPath(false));
  ASSERT_TRUE(grouped.open(QIODevice::ReadOnly));
  const QList<QStringList> days = readRfc4180(QString::fromUtf8(grouped.readAll()));
  // A header and one record for each day. Yesterday's count of 3 below is rice, tomatoes and oil,
  // without the voided milk.
  EXPECT_EQ(days.size(), 3);
  EXPECT_EQ(days.value(0).value(0), QStringLiteral("day"));
  EXPECT_EQ(days.value(1).value(0), day1Text);
  add("sales report by day: yesterday's sales", 3, days.value(1).value(1).toLongLong());
  add("sales report by day: both days' totals", kept, paisaOf(days.value(1).value(2)) + paisaOf(days.value(2).value(2)));

  expectTable(table);
  EXPECT_TRUE(standin->unanswered().isEmpty()) << standin->unanswered().join(u',').toStdString();
}

// The dues a customer settles in cash are in the day's cash, as the cash card's caption says, and in the
// register's and the cash position's collections.
TEST_F(StandinReportBooks, DuesCollectedInCashAreInTheDaysCash) {
  signInTo(ApiStandin::kPharmacy, "cashier@demo-pharmacy.test", "cashier-pass-1");
  const qint64 now = clock.nowUtc().toSecsSinceEpoch();
  const qint64 today = QDateTime(clock.nowUtc().addSecs(6 * 3600).date(), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - 6 * 3600;
  // One sale of 9099 in cash. With the 20000 settled below, figures that join the two must read
  // 29099.
  const Sale napa{"napa", std::max(today + 1, now - 2), {"prd_000001", "bat_000001_1", 1, 0, 9099}, "cash"};
  Json rows = saleRows(napa);
  for (Json &row : rows) {
    // saleRows writes the supermarket's branch, so it is replaced for the pharmacy. Only the
    // header carries a branch.
    if (row.value("kind", std::string()) == "sales") row["payload"]["branch_id"] = "brn_dhanmondi";
  }
  push(rows);
  const qint64 due = 20000;  // what Rahim owed
  const ApiResult settled = run(api->postJson(QStringLiteral("/api/customers/cus_rahim/settle"),
                                              Json{{"amount_minor", due}, {"method", "cash"}, {"branch_id", "brn_dhanmondi"}}));
  ASSERT_TRUE(settled.isOk());
  const Json money = get("/api/today/metrics")["money_today"];
  std::vector<Row> table;
  table.push_back({"today dashboard: cash", napa.total() + due, money["by_method"].value("cash", qint64(-1))});
  table.push_back({"today dashboard: of it due collections", due, money.value("khata_collected_minor", qint64(-1))});
  table.push_back({"today dashboard: received", napa.total() + due, money.value("received_minor", qint64(-1))});
  // The window starts today, so today is the first row here, not the second as in the two-day
  // register.
  const Json register_ = get("/api/reports/daily-register", window(today, now + 2))["rows"][0];
  table.push_back({"today register: due collected", due, register_.value("due_collected_minor", qint64(-1))});
  table.push_back({"today register: collected", napa.total() + due, register_.value("total_collected_minor", qint64(-1))});
  const Json cash = get("/api/reports/cash-position", window(today, now + 2));
  // The cash position keeps the two apart, 9099 under the sales' totals and 20000 under
  // settlements, where the dashboard's cash shows them together.
  table.push_back({"today cash position: sales in cash", napa.total(), cash["totals"]["by_method"].value("cash", qint64(-1))});
  table.push_back({"today cash position: dues settled in cash", due, cash["settlements"]["by_method"].value("cash", qint64(-1))});
  expectTable(table);
}

// A month whose supplies carried no VAT is not called standard-rated at 0: its row says exempt and
// zero-rated, with the taxable value and no VAT.
TEST_F(StandinReportBooks, AMonthWithoutVatIsExemptAndZeroRatedNotStandardRated) {
  signInTo(ApiStandin::kPharmacy, "cashier@demo-pharmacy.test", "cashier-pass-1");
  const qint64 now = clock.nowUtc().toSecsSinceEpoch();
  Json rows = saleRows(Sale{"plain", now - 2, {"prd_000001", "bat_000001_1", 1, 0, 5000}, "cash"});
  for (Json &row : rows) {
    if (row.value("kind", std::string()) != "sales") continue;
    row["payload"]["branch_id"] = "brn_dhanmondi";
    // Overwritten because saleRows always works out VAT from the total: 5000 would carry (25000 +
    // 52) / 105 = 238, and the month would then have VAT.
    row["payload"]["vat_minor"] = 0;
  }
  push(rows);
  const QString month = clock.nowUtc().addSecs(6 * 3600).date().toString(QStringLiteral("yyyy-MM"));
  const ApiResult answer = run(api->postJson(QStringLiteral("/api/exports/mushak"), Json{{"month", month.toStdString()}}));
  ASSERT_TRUE(answer.isOk());
  // This test asks the API directly and decodes the CSV from the answer, without the export
  // controller or a saved file.
  const QString csv = QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(answer.value().value("csv_b64", std::string()))));
  std::map<QString, QStringList> sections;
  for (const QStringList &record : readRfc4180(csv)) sections[record.value(0)] = record;
  EXPECT_EQ(sections["sales"].value(1), QStringLiteral("Exempt and zero-rated supplies (0%)"));
  EXPECT_EQ(sections["sales"].value(3), QStringLiteral("0"));
  // A lower bound, so other supplies in the same month do not break the check.
  EXPECT_GE(sections["sales"].value(2).toLongLong(), 5000);
}

// A long range is exported whole: 205 sales of 10 taka write 205 rows that add up to the summary.
TEST_F(StandinReportBooks, ASalesExportHoldsEverySaleOfTheRange) {
  const qint64 now = clock.nowUtc().toSecsSinceEpoch();
  Json rows = Json::array();
  for (int i = 0; i < 205; ++i) {
    // One second apart, from 60 to 264 seconds ago. The id stays null until a copy is named, and
    // must be set before saleRows, which makes a string of it.
    const Sale sale{nullptr, now - 60 - i, {"prd_000005", "bat_000005_1", 1, 0, 1000}, "cash"};
    const std::string id = "bulk-" + std::to_string(i);
    Sale named = sale;
    // The pointer is good until the end of this pass of the loop, while id lives. saleRows copies
    // the text into its rows before that.
    named.id = id.c_str();
    for (const Json &row : saleRows(named, false)) {
      // Without stock the third entry is null and is dropped, leaving two rows for each sale.
      if (!row.is_null()) rows.push_back(row);
    }
    // Pushed in batches of 100 rows, that is 50 sales. Four batches go out in the loop, and the
    // push after it sends the last 5 sales.
    if (rows.size() >= 100) {
      push(rows);
      rows = Json::array();
    }
  }
  push(rows);
  SalesReportRequest request;
  request.toDay = clock.nowUtc().addSecs(6 * 3600).date().toString(Qt::ISODate);
  // Starting two days back keeps all the sales in range when the run happens just after midnight
  // and some of them fall on the day before.
  request.fromDay = clock.nowUtc().addSecs(6 * 3600 - 2 * kDay).date().toString(Qt::ISODate);
  request.format = SalesReportFormat::csv;
  request.columns = {QStringLiteral("sale_no"), QStringLiteral("total")};
  awaitTask(container().notifier(salesReportExportControllerProvider).generate(request));
  ASSERT_TRUE(container().read(salesReportExportControllerProvider).hasValue());
  EXPECT_EQ(container().read(salesReportExportControllerProvider).value().bundle->summary.salesCount, 205);
  QFile csv(container().notifier(salesReportExportControllerProvider).savedPath(false));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QList<QStringList> records = readRfc4180(QString::fromUtf8(csv.readAll()));
  qint64 sum = 0;
  // With two columns requested, the total is at index 1. 205 rows of 1000 must give 205000.
  for (const QStringList &record : records.mid(1)) sum += paisaOf(record.value(1));
  EXPECT_EQ(records.size() - 1, 205);
  EXPECT_EQ(sum, 205'000);
}

}  // namespace
}  // namespace tavro::test::report_state_support
