// The analytics report state: the reading rules over small answers (lenient on absence, strict on type),
// the derived figures the dashboards show, and the requests as the loopback server sees them (the range's
// query first, equal keys sharing one request, signed out sending nothing).
#include "tavrolinde_mobile/src/state/analytics_reports.h"

#include "tavrolinde_mobile/src/state/provider_error_kind.h"
#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"
#include "tavrolinde_mobile/src/state/velocity_reports.h"
#include "tavrolinde_mobile/src/state/wastage_warranty_reports.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/state/report_state_test_support.h"

#include <QDate>

#include <functional>
#include <utility>

namespace tavro::test::report_state_support {
namespace {

// QCoro tasks start when they are created, so both reads are already running when they arrive
// here, and awaiting them in turn does not make them sequential. The sharing tests need that
// overlap: two reads made one after the other would not show what happens while a request is still
// open. If the first fails, its exception leaves before the second is awaited.
template <class A, class B>
QCoro::Task<std::pair<A, B>> bothOf(QCoro::Task<A> first, QCoro::Task<B> second) {
  A a = co_await std::move(first);
  B b = co_await std::move(second);
  co_return std::pair<A, B>(std::move(a), std::move(b));
}

// The entries are kept as a list in the order given, so comparing against this checks the order of
// the keys as well as their amounts.
KeyedAmounts amounts(std::initializer_list<std::pair<const char *, qint64>> entries) {
  KeyedAmounts map;
  for (const auto &[key, amount] : entries) map.entries.append({QString::fromLatin1(key), amount});
  return map;
}

TEST(AnalyticsReportReading, AnEmptyDataObjectIsAnEmptyReportEverywhere) {
  const Json empty = Json::object();
  const ProfitReport profit = ProfitReport::fromJson(empty);
  EXPECT_EQ(profit, ProfitReport{});
  EXPECT_TRUE(profit.isEmpty());
  EXPECT_FALSE(profit.hasCostsButNoSales());
  // Both flags follow the presence of keys in the answer, not the amounts, so an empty object
  // leaves them false.
  EXPECT_FALSE(profit.hasExpenses || profit.hasVatAndDiscounts);

  const CashPositionReport cash = CashPositionReport::fromJson(empty);
  EXPECT_TRUE(cash.isEmpty());
  // The known methods are filled in even when the answer names none, so a dashboard has a fixed
  // set of rows to show.
  EXPECT_EQ(cash.byMethod, amounts({{"cash", 0}, {"bkash", 0}, {"nagad", 0}, {"card", 0}, {"bank", 0}, {"on_account", 0}}));
  const DailyRegisterReport reg = DailyRegisterReport::fromJson(empty);
  EXPECT_TRUE(reg.isEmpty());
  EXPECT_EQ(reg.totals.entries.size(), 16) << "every column is there, as 0";
  EXPECT_TRUE(reg.unattributed.isEmpty());
  EXPECT_TRUE(ProductProfitReport::fromJson(empty).isEmpty());
  EXPECT_TRUE(ProfitByReport::fromJson(empty).isEmpty());

  EXPECT_TRUE(WastageReport::fromJson(empty).isEmpty());
  const WarrantySummaryReport warranty = WarrantySummaryReport::fromJson(empty);
  EXPECT_EQ(warranty, WarrantySummaryReport{});
  // A missing average stays nullopt, because 0 would claim a turnaround of zero days.
  EXPECT_EQ(warranty.avgTurnaroundDays, std::nullopt);

  EXPECT_TRUE(DeadStockReport::fromJson(empty).isEmpty());
  EXPECT_EQ(DeadStockReport::fromJson(empty).deadCount, 0);
  EXPECT_TRUE(ExpiryReport::fromJson(empty).isEmpty());
  EXPECT_TRUE(StockValuationReport::fromJson(empty).isEmpty());
  EXPECT_TRUE(CashierPerformanceReport::fromJson(empty).isEmpty());
  // With no cashiers the sales count is 0, and the average is absent instead of a division by
  // zero.
  EXPECT_EQ(CashierPerformanceReport::fromJson(empty).teamAvgTicketPaisa(), std::nullopt);
  EXPECT_TRUE(TheftSignalsReport::fromJson(empty).isEmpty());
  EXPECT_FALSE(TheftSignalsReport::fromJson(empty).fastRefundTruncated);
}

TEST(AnalyticsReportReading, ProfitTotalsExpensesAndNumbers) {
  // Revenue is absent and reads as 0 while expenses are 150, which makes this costs without sales.
  // The gross profit of 900 is there to be ignored: if the net figure fell back to it, the net
  // check below would see 900.
  const ProfitReport costsOnly = ProfitReport::fromJson(
      Json::object({{"totals", Json::object({{"operating_expenses_paisa", 150}, {"gross_profit_paisa", 900}})}}));
  EXPECT_TRUE(costsOnly.hasCostsButNoSales());
  EXPECT_FALSE(costsOnly.isEmpty());
  EXPECT_TRUE(costsOnly.hasExpenses);
  EXPECT_EQ(costsOnly.netAfterExpensesPaisa, 0) << "expenses without a net figure: 0, not the gross profit";

  // operating_expenses_paisa is absent here, so the net figure falls back to the gross profit,
  // 900. The unassigned 40 is read on its own and does not count as having expenses. A fractional
  // amount is cut, not rounded: 1999.9 becomes 1999.
  const ProfitReport noExpenses = ProfitReport::fromJson(Json::object(
      {{"totals", Json::object({{"gross_profit_paisa", 900}, {"margin_pct", 12}, {"revenue_paisa", 1999.9}, {"vat_paisa", nullptr}})},
       {"unassigned_operating_expenses_paisa", 40}}));
  EXPECT_FALSE(noExpenses.hasExpenses);
  EXPECT_EQ(noExpenses.netAfterExpensesPaisa, 900);
  EXPECT_DOUBLE_EQ(noExpenses.marginPct, 12.0);
  EXPECT_EQ(noExpenses.revenuePaisa, 1999);
  EXPECT_TRUE(noExpenses.hasVatAndDiscounts) << "a key present with null still shows the tiles";
  EXPECT_EQ(noExpenses.unassignedOperatingExpensesPaisa, 40);

  // In a branch row it is the presence of the net key that decides. b1 lacks the key and takes its
  // gross profit of 500; b2 has it as null and gets 0, although its gross profit is also 500.
  const ProfitReport rows = ProfitReport::fromJson(Json::object(
      {{"branches", Json::array({7, Json::object({{"branch_id", "b1"}, {"branch_name", ""}, {"gross_profit_paisa", 500}}),
                                 Json::object({{"branch_id", "b2"}, {"gross_profit_paisa", 500}, {"net_after_expenses_paisa", nullptr}})})},
       {"operating_expenses_by_category", Json::array({Json::object({{"category", "rent"}, {"amount_paisa", 3000}})})}}));
  ASSERT_EQ(rows.branches.size(), 2) << "a number among the rows is skipped";
  EXPECT_EQ(rows.branches[0].branchName, std::nullopt) << "an empty name is no name";
  EXPECT_EQ(rows.branches[0].netAfterExpensesPaisa, 500) << "no net key: the row's gross profit";
  EXPECT_EQ(rows.branches[1].netAfterExpensesPaisa, 0) << "the key with null reads 0";
  EXPECT_EQ(rows.expensesByCategory, (QList<ProfitExpenseLine>{{QStringLiteral("rent"), std::nullopt, 3000}}));

  // Each value is present but of the wrong type: text for the row list, text for an amount, an
  // array for the totals object, and text inside one row. The last shows that one bad field in a
  // row fails the whole report, whereas a row that is not an object is only skipped.
  for (const Json &bad : {Json::object({{"branches", "b1"}}), Json::object({{"totals", Json::object({{"revenue_paisa", "10"}})}}),
                          Json::object({{"totals", Json::array()}}),
                          Json::object({{"branches", Json::array({Json::object({{"cogs_paisa", "x"}})})}})}) {
    EXPECT_THROW(ProfitReport::fromJson(bad), WireFieldTypeError) << bad.dump();
  }
}

TEST(AnalyticsReportReading, CashRegisterAndProfitByRows) {
  // The answer lists crypto before cash, yet the result starts with cash, so the order does not
  // come from the wire. With the 80 dropped, the methods add up to 500 although the answer's total
  // says 580.
  const CashPositionReport cash = CashPositionReport::fromJson(
      Json::object({{"totals", Json::object({{"by_method", Json::object({{"crypto", 80}, {"cash", 500}})}, {"total_paisa", 580}})}}));
  EXPECT_EQ(cash.byMethod, amounts({{"cash", 500}, {"bkash", 0}, {"nagad", 0}, {"card", 0}, {"bank", 0}, {"on_account", 0}}))
      << "the six methods in their order; an unknown key is dropped";
  EXPECT_TRUE(cash.isEmpty()) << "no branches, nothing unattributed: empty whatever the total";
  // An unattributed amount alone, with no branches, is enough to make the report count as not
  // empty.
  EXPECT_FALSE(CashPositionReport::fromJson(Json::object({{"settlements", Json::object({{"unattributed_paisa", 5}})}})).isEmpty());

  // The first day balances: 1,000 - 1,000 = 0, and the absent cash movement also reads 0. The
  // second has no expenses, so 1,000 is expected but the movement given is 900.
  const DailyRegisterReport reg = DailyRegisterReport::fromJson(Json::object(
      {{"rows", Json::array({Json::object({{"day", "2025-03-15"}, {"sales_collected_minor", 1000}, {"expenses_minor", 1000}}),
                             Json::object({{"day", "2025-03-16"}, {"sales_collected_minor", 1000}, {"cash_movement_minor", 900}})})},
       {"totals", Json::object({{"purchases_minor", 1}})}}));
  ASSERT_EQ(reg.rows.size(), 2);
  EXPECT_TRUE(reg.rows[0].checksOut()) << "collected 1,000 less expenses 1,000 is the missing movement, 0";
  EXPECT_FALSE(reg.rows[1].checksOut());
  EXPECT_EQ(reg.rows[1].value(u"sales_collected_minor"), 1000);
  // An unknown column name gives 0 and no error, so a misspelt name looks just like a column
  // without any amount.
  EXPECT_EQ(reg.rows[1].value(u"not_a_column"), 0);
  EXPECT_FALSE(reg.isEmpty()) << "purchases count";
  // A number is refused for this field, even 1.
  EXPECT_THROW(DailyRegisterReport::fromJson(Json::object({{"unattributed", Json::object({{"excluded_from_days", 1}})}})),
               WireFieldTypeError);

  // A row counts as unspecified when its label is blank or its key is one of the two reserved
  // ones. The reserved keys win over a label: "Someone" and "Other" change nothing. The last case
  // is the ordinary row that must not match.
  struct Case {
    Json row;
    bool unspecified;
  } cases[] = {{Json::object({{"key", "sq"}, {"label", ""}}), true},
               {Json::object({{"key", "__unassigned__"}, {"label", "Someone"}}), true},
               {Json::object({{"key", "__unspecified__"}, {"label", "Other"}}), true},
               {Json::object({{"key", "sq"}, {"label", "Square"}}), false}};
  for (const Case &c : cases) EXPECT_EQ(ProfitByRow::fromJson(c.row).isUnspecified(), c.unspecified) << c.row.dump();

  // Unknown text is tolerated and falls to slow, so the capital F is enough to lose "fast". Units
  // are whole here and cut: 4.9 becomes 4.
  const ProductProfitRow product = ProductProfitRow::fromJson(
      Json::object({{"movement", "Fast"}, {"suggested_action", "stop_stocking"}, {"units_sold", 4.9}}));
  EXPECT_EQ(product.movement, ProfitMovement::slow) << "only exactly \"fast\" is fast";
  EXPECT_EQ(product.action, ProfitAction::stopStocking);
  EXPECT_EQ(product.unitsSold, 4);
  // Tolerance covers unknown words only; a boolean where text belongs still throws.
  EXPECT_THROW(ProductProfitRow::fromJson(Json::object({{"movement", true}})), WireFieldTypeError);
}

TEST(AnalyticsReportReading, WastageAndWarranty) {
  // Units keep their fraction, since 2.5 may be a real quantity, while the money beside them is
  // cut to whole minor units: 99.9 becomes 99.
  const WastageReport wastage = WastageReport::fromJson(Json::object(
      {{"by_reason", Json::array({Json::object({{"reason_code", "expired"}, {"units", 2.5}, {"value_minor", 99.9}})})}}));
  EXPECT_FALSE(wastage.isEmpty());
  EXPECT_TRUE(wastage.byProduct.isEmpty());
  ASSERT_EQ(wastage.byReason.size(), 1);
  EXPECT_DOUBLE_EQ(wastage.byReason[0].units, 2.5);
  EXPECT_EQ(wastage.byReason[0].valueMinor, 99);
  // by_product wraps its rows in an object with items, unlike by_reason above, which is a bare
  // array.
  const WastageReport products = WastageReport::fromJson(Json::object(
      {{"by_product", Json::object({{"items", Json::array({Json::object({{"brand_name", ""}}), Json::object({{"brand_name", nullptr}})})}})}}));
  ASSERT_EQ(products.byProduct.size(), 2);
  // Qt treats a null QString and an empty one as equal, so this checks that a value is present and
  // blank, not which of the two it is. Branch names follow the other rule and turn blank into
  // nullopt.
  EXPECT_EQ(products.byProduct[0].brandName, std::optional<QString>(QString())) << "an empty brand stays empty";
  EXPECT_EQ(products.byProduct[1].brandName, std::nullopt);

  // The average is an exception to the strict typing: text reads as no average, while text in the
  // aging counts further down still throws.
  EXPECT_EQ(WarrantySummaryReport::fromJson(Json::object({{"avg_turnaround_days", "3"}})).avgTurnaroundDays, std::nullopt)
      << "text never fails the summary";
  EXPECT_EQ(WarrantySummaryReport::fromJson(Json::object({{"avg_turnaround_days", 3}})).avgTurnaroundDays, std::optional<double>(3.0));
  // Samsung's bare 2 is not an object, so that row is skipped. Walton is kept, and the 0 between
  // its count of 3 and its refund of 1,200 is a figure the answer leaves out.
  const WarrantySummaryReport warranty = WarrantySummaryReport::fromJson(Json::object(
      {{"aging", Json::object({{"0_7", 4}, {"8_30", nullptr}})},
       {"by_warrantor", Json::object({{"Samsung", 2}, {"Walton", Json::object({{"count", 3}, {"refund_minor", 1200}})}})},
       {"totals", Json::object({{"open", 3}, {"estimate_minor", 10}})}}));
  EXPECT_EQ(warranty.aging, amounts({{"0_7", 4}, {"8_30", 0}})) << "both keys, in the server's order";
  EXPECT_EQ(warranty.byWarrantor, (QList<WarrantorRow>{{QStringLiteral("Walton"), 3, 0, 1200}}));
  EXPECT_EQ(warranty.open, 3);
  // An empty array still throws: leaving the key out is fine, but a present value must have the
  // right type even when it holds nothing.
  EXPECT_THROW(WarrantySummaryReport::fromJson(Json::object({{"by_status", Json::array()}})), WireFieldTypeError);
  EXPECT_THROW(WarrantySummaryReport::fromJson(Json::object({{"aging", Json::object({{"old", "4"}})}})), WireFieldTypeError);
}

TEST(AnalyticsReportReading, StockAndStaffFigures) {
  // Of these four elements the 5 is skipped and the two empty objects count as rows, which gives
  // the 3 expected below. A null dead_count is treated like a missing one.
  const Json rows = Json::array({Json::object({{"batch_no", "B1"}, {"never_sold", true}}), Json::object(), 5, Json::object()});
  const DeadStockReport counted = DeadStockReport::fromJson(Json::object({{"items", rows}, {"dead_count", nullptr}}));
  EXPECT_EQ(counted.deadCount, 3) << "no count from the server: the rows read";
  EXPECT_EQ(counted.items[0].daysSinceSold, std::nullopt);
  EXPECT_TRUE(counted.items[0].neverSold);
  // A count from the server wins over the rows, so the figure can be larger than the list that
  // came with it.
  EXPECT_EQ(DeadStockReport::fromJson(Json::object({{"items", rows}, {"dead_count", 120}})).deadCount, 120);
  EXPECT_THROW(DeadStockRow::fromJson(Json::object({{"never_sold", "yes"}})), WireFieldTypeError);

  // This flag is lenient where never_sold is strict: only a JSON true sets it, and text, numbers,
  // null or an array read as false without an error.
  for (const Json &given : {Json("true"), Json(1), Json(nullptr), Json::array()}) {
    EXPECT_FALSE(StockValuationRow::fromJson(Json::object({{"cost_exceeds_mrp", given}})).costExceedsMrp) << given.dump();
  }
  EXPECT_TRUE(StockValuationRow::fromJson(Json::object({{"cost_exceeds_mrp", true}})).costExceedsMrp);

  // Builds a report from pairs of sales count and revenue. The avg_ticket_paisa of 999 is a decoy:
  // a team average taken from the rows' own averages would show up as 999.
  auto cashiers = [](std::initializer_list<std::pair<qint64, qint64>> salesAndRevenue) {
    Json list = Json::array();
    for (const auto &[sales, revenue] : salesAndRevenue) {
      list.push_back(Json::object({{"sales_count", sales}, {"total_revenue_paisa", revenue}, {"avg_ticket_paisa", 999}}));
    }
    return CashierPerformanceReport::fromJson(Json::object({{"cashiers", list}}));
  };
  // The sums are divided, not the averages: (1,000 + 1) / (3 + 0) = 333.67, which rounds to 334.
  // Cutting would give 333, and leaving out the cashier without sales would lose their revenue of
  // 1.
  EXPECT_EQ(cashiers({{3, 1000}, {0, 1}}).teamAvgTicketPaisa(), std::optional<qint64>(334)) << "1,001 / 3 from the rows";
  // 5 / 2 is an exact half, which separates this rounding from rounding to even, where the answer
  // would be 2.
  EXPECT_EQ(cashiers({{2, 5}}).teamAvgTicketPaisa(), std::optional<qint64>(3)) << "2.5 rounds away from zero";
  // There is revenue but no sale to divide by, so there is no average.
  EXPECT_EQ(cashiers({{0, 500}, {0, 10}}).teamAvgTicketPaisa(), std::nullopt);
  EXPECT_EQ(cashiers({{3, 1000}, {0, 1}}).totalRevenuePaisa(), 1001);

  // "urgent" is not a known severity and the last signal has none. Both count as warnings, so the
  // counts 1, 1 and 2 add up to all four signals and none disappears from the tiles.
  const TheftSignalsReport report = TheftSignalsReport::fromJson(Json::object(
      {{"signals", Json::array({Json::object({{"severity", "critical"}, {"seconds_after_sale", 40}}), Json::object({{"severity", "info"}}),
                                Json::object({{"severity", "urgent"}}), Json::object({{"rule", "FAST_REFUND"}, {"value", 2}})})},
       {"fast_refund_truncated", true}}));
  EXPECT_EQ(report.criticalCount(), 1);
  EXPECT_EQ(report.infoCount(), 1);
  EXPECT_EQ(report.warningCount(), 2);
  EXPECT_EQ(report.theftSignals[3].severity, QStringLiteral("warning"));
  EXPECT_EQ(report.theftSignals[3].value, std::optional<double>(2.0));
  EXPECT_EQ(report.theftSignals[0].secondsAfterSale, std::optional<qint64>(40));
  EXPECT_TRUE(report.fastRefundTruncated);
}

// Most tests use this one range, so the from and to values expected in the queries below can be
// checked against it.
class AnalyticsReportRequests : public ReportStateFixture {
 protected:
  // 15 March 2025 in Dhaka: from 1,741,975,200 to 1,742,061,599.
  const ReportRange day = ReportRange::dhakaDays(QDate(2025, 3, 15), QDate(2025, 3, 15));
};

TEST_F(AnalyticsReportRequests, TheQueryStartsWithTheRangeAndEqualKeysShareOneRequest) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/daily-profit"),
               okData(Json::object({{"totals", Json::object({{"revenue_paisa", 4200}})}})));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/product-profit"), okData(Json::object()));
  makeContainer();
  // The second key is built afresh from the same dates, so sharing has to rest on comparing ranges
  // by value, not on reusing one object.
  const auto [first, second] =
      run(bothOf(readFuture(container(), profitReportProvider(day)),
                 readFuture(container(), profitReportProvider(ReportRange::dhakaDays(QDate(2025, 3, 15), QDate(2025, 3, 15))))));
  EXPECT_EQ(first.revenuePaisa, 4200);
  EXPECT_EQ(first, second);
  ASSERT_EQ(server.requestCount(), 1);
  // The range's last second is 1,742,061,599, but to is sent as the second after it, so from and
  // to lie exactly 86,400 seconds apart.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("from=1741975200&to=1742061600"));

  value(productProfitReportProvider(day));
  EXPECT_EQ(server.request(1).rawQuery, QByteArray("from=1741975200&to=1742061600&order=profit&limit=50"));
}

TEST_F(AnalyticsReportRequests, OneRangeUnderTwoDimensionsIsTwoRequests) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/profit-by"), okData(Json::object({{"items", Json::array()}})));
  makeContainer();
  // The two keys differ only in their third field, "x". Three reads giving two requests in all
  // shows that this field takes no part in comparing keys; were it included, dosage_form would be
  // asked for twice.
  run(bothOf(readFuture(container(), profitByReportProvider(ProfitByArgs{ProfitByDimension::dosageForm, day})),
             readFuture(container(), profitByReportProvider(ProfitByArgs{ProfitByDimension::dosageForm, day, QStringLiteral("x")}))));
  run(readFuture(container(), profitByReportProvider(ProfitByArgs{ProfitByDimension::cashier, day})));
  ASSERT_EQ(server.requestCount(), 2);
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("group_by")), QStringLiteral("dosage_form"));
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("order")), QStringLiteral("profit"));
  EXPECT_EQ(server.request(1).query.queryItemValue(QStringLiteral("group_by")), QStringLiteral("cashier"));
}

TEST_F(AnalyticsReportRequests, DayWindowsShareByTheirCountAndSendNoDates) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/expiring-batches"),
               okData(Json::object({{"items", Json::array({Json::object({{"batch_no", "N-1"}, {"expiry_date", 1750000000}})})}})));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/dead-stock"), okData(Json::object()));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/stock-valuation"), okData(Json::object({{"total_cost_paisa", 9}})));
  makeContainer();
  const auto [a, b] = run(bothOf(readFuture(container(), expiryReportProvider(ReportDayWindow{30})),
                                 readFuture(container(), expiryReportProvider(ReportDayWindow{30}))));
  EXPECT_EQ(a.items.size(), 1);
  EXPECT_EQ(server.requestCount(), 1);
  value(expiryReportProvider(ReportDayWindow{60}));
  value(deadStockReportProvider(ReportDayWindow{90}));
  EXPECT_EQ(value(stockValuationReportProvider).totalCostPaisa, 9);
  // Four requests from five reads: the two 30-day reads share one, then come the 60-day window,
  // dead stock and the valuation, which takes no key at all.
  ASSERT_EQ(server.requestCount(), 4);
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("days_ahead=30&limit=200"));
  EXPECT_EQ(server.request(1).rawQuery, QByteArray("days_ahead=60&limit=200"));
  EXPECT_EQ(server.request(2).rawQuery, QByteArray("days_threshold=90&limit=200"));
  EXPECT_EQ(server.request(3).rawQuery, QByteArray("limit=200"));
}

TEST_F(AnalyticsReportRequests, EveryRangeReportAsksItsOwnPathWithTheRangeFirstThenItsOwnKeys) {
  // An empty object is a valid answer for each of these reports, so one handler can serve all the
  // paths and only the requests matter.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json::object()); });
  makeContainer();
  const QByteArray range = "from=1741975200&to=1742061600";
  // The reads are stored as functions so that none of them runs while the table is being built.
  // Each is sent from the loop, where its request can be matched to its row.
  const struct {
    const char *path;
    QByteArray query;
    std::function<void()> read;
  } cases[] = {
      {"/api/reports/daily-profit", range, [&] { value(profitReportProvider(day)); }},
      {"/api/reports/product-profit", range + "&order=profit&limit=50", [&] { value(productProfitReportProvider(day)); }},
      {"/api/reports/profit-by", range + "&group_by=brand&order=profit&limit=50",
       [&] { value(profitByReportProvider(ProfitByArgs{ProfitByDimension::brand, day})); }},
      {"/api/reports/cash-position", range, [&] { value(cashPositionReportProvider(day)); }},
      {"/api/reports/daily-register", range, [&] { value(dailyRegisterReportProvider(day)); }},
      {"/api/reports/cashier-performance", range, [&] { value(cashierPerformanceReportProvider(day)); }},
      {"/api/reports/theft-signals", range, [&] { value(theftSignalsReportProvider(day)); }},
      {"/api/reports/wastage", range, [&] { value(wastageReportProvider(day)); }},
      {"/api/reports/warranty/summary", range, [&] { value(warrantySummaryReportProvider(day)); }},
  };
  // Serves as both the count before a read and the index of the request that read sends. If a
  // report sent none or two, the assert would stop the test before a wrong request is compared.
  int asked = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    c.read();
    ASSERT_EQ(server.requestCount(), asked + 1);
    EXPECT_EQ(server.request(asked).path, QString::fromLatin1(c.path));
    EXPECT_EQ(server.request(asked).rawQuery, c.query);
    ++asked;
  }
}

TEST_F(AnalyticsReportRequests, FailuresAreTheProvidersErrorWithNoPartialReport) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/cash-position"), errorCode(403, "forbidden", "Not allowed"));
  // The HTTP answer succeeds here; it is the reading that fails. An unknown severity word would
  // have passed as a warning, but the number 3 is the wrong type.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/theft-signals"),
               okData(Json::object({{"signals", Json::array({Json::object({{"severity", 3}})})}})));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/wastage"), okData(Json::object({{"by_product", "none"}})));
  makeContainer();
  const std::optional<AuthApiError> refused = apiFailure(cashPositionReportProvider(day));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->code(), QStringLiteral("forbidden"));
  EXPECT_TRUE(isProviderErrorOf<WireFieldTypeError>(failure(theftSignalsReportProvider(day))));
  EXPECT_TRUE(isProviderErrorOf<WireFieldTypeError>(failure(wastageReportProvider(day))));
}

TEST_F(AnalyticsReportRequests, SignedOutEveryReportFailsWithNoActiveWorkspaceAndSendsNothing) {
  makeContainer(false);
  // The list mixes the ways a report is keyed: by range, by day window and with no key.
  const std::optional<AuthApiError> errors[] = {
      apiFailure(profitReportProvider(day)),        apiFailure(dailyRegisterReportProvider(day)),
      apiFailure(warrantySummaryReportProvider(day)), apiFailure(cashierPerformanceReportProvider(day)),
      apiFailure(stockValuationReportProvider),     apiFailure(deadStockReportProvider(ReportDayWindow{30}))};
  for (const std::optional<AuthApiError> &error : errors) {
    ASSERT_TRUE(error.has_value());
    // The error counts as unauthorized although no server refused anything: the request count of 0
    // below shows that it is raised before a request is made.
    EXPECT_TRUE(error->isUnauthorized());
    EXPECT_EQ(error->message(), QStringLiteral("No active workspace"));
  }
  EXPECT_EQ(server.requestCount(), 0);
}

// --- Velocity and trends ---------------------------------------------------------------------------------------

class VelocityTrendReports : public ReportStateFixture {
 protected:
  std::optional<ReorderError> reorderFailure(const FutureProvider<VelocityReport> &provider) {
    return reorderErrorOf(failure(provider));
  }
  std::optional<ReorderError> reorderFailure(const FutureProvider<TrendReport> &provider) {
    return reorderErrorOf(failure(provider));
  }
  // Rethrowing is the way to reach the typed error inside an exception_ptr. No error, or an
  // exception of another type, gives nullopt, so the caller's has_value() assert fails instead of
  // the test ending on a stray exception.
  static std::optional<ReorderError> reorderErrorOf(std::exception_ptr error) {
    try {
      // std::rethrow_exception must not be given a null pointer, so a read that succeeded has to
      // be filtered out first.
      if (error) std::rethrow_exception(error);
    } catch (const ReorderFailure &failure) {
      return failure.error();
    } catch (...) {
    }
    return std::nullopt;
  }
};

TEST_F(VelocityTrendReports, TabsAreMembersOfTheirOwnAndATrendWindowEndsNow) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"),
               okData(Json::object({{"items", Json::array({Json::object({{"product_id", "p1"}, {"units_sold", 12}})})}})));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/trends"), okData(Json::object({{"metric", "units"}})));
  clock.setNowMicros(1'742'000'000'500'000);  // half a second past a whole second
  makeContainer();
  // Both queries cover 14 days and differ only in the tab, so each needs a request of its own.
  const auto [fast, slow] = run(bothOf(readFuture(container(), velocityReportProvider(VelocityQuery{14, QStringLiteral("fast")})),
                                       readFuture(container(), velocityReportProvider(VelocityQuery{14, QStringLiteral("slow")}))));
  EXPECT_EQ(fast.items.size(), 1);
  ASSERT_EQ(server.requestCount(), 2);
  // The two reads run at once and may arrive in either order, hence the sort before comparing. The
  // days check below can use either request, since both send 14.
  QStringList orders{server.request(0).query.queryItemValue(QStringLiteral("order")),
                     server.request(1).query.queryItemValue(QStringLiteral("order"))};
  orders.sort();
  EXPECT_EQ(orders, (QStringList{QStringLiteral("fast"), QStringLiteral("slow")}));
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("days")), QStringLiteral("14"));

  // The query asks for revenue and the answer says units; the report shows what the answer says.
  EXPECT_EQ(value(trendReportProvider(TrendQuery{QStringLiteral("revenue"), QStringLiteral("day"), 30})).metric, QStringLiteral("units"));
  const LoopbackHttpRequest trend = server.request(2);
  // Thirty days are 30 x 86,400 = 2,592,000 seconds, counted back from the whole second: the
  // clock's extra half second is cut, so to is 1,742,000,000.
  EXPECT_EQ(trend.query.queryItemValue(QStringLiteral("from")), QString::number(1'742'000'000 - 2'592'000));
  EXPECT_EQ(trend.query.queryItemValue(QStringLiteral("to")), QStringLiteral("1742000000"));
  EXPECT_EQ(trend.query.queryItemValue(QStringLiteral("granularity")), QStringLiteral("day"));

  // An hour adds 3,600 seconds, and the next to is 1,742,003,600. The window is therefore taken
  // from the clock when a request is made, not fixed at the first read.
  clock.advance(std::chrono::hours(1));
  value(trendReportProvider(TrendQuery{QStringLiteral("revenue"), QStringLiteral("week"), 30}));
  ASSERT_EQ(server.requestCount(), 4) << "only the granularity changed: a new request";
  EXPECT_EQ(server.request(3).query.queryItemValue(QStringLiteral("to")), QStringLiteral("1742003600"));
  EXPECT_EQ(server.request(3).query.queryItemValue(QStringLiteral("granularity")), QStringLiteral("week"));
}

TEST_F(VelocityTrendReports, SignedOutBothFailWithTheMissingWorkspaceAndAFailureIsTheClients) {
  makeContainer(false);
  const std::optional<ReorderError> velocity = reorderFailure(velocityReportProvider(VelocityQuery{}));
  const std::optional<ReorderError> trend = reorderFailure(trendReportProvider(TrendQuery{}));
  for (const std::optional<ReorderError> &error : {velocity, trend}) {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->typeName(), QStringLiteral("ReorderMissingWorkspaceError"));
    EXPECT_EQ(error->message(), QStringLiteral("No active workspace"));
  }
  EXPECT_EQ(server.requestCount(), 0);

  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), errorCode(422, "bad_days", "Days out of range"));
  // From here on there is a working client. The same default velocity query that failed before now
  // reaches the server, so the earlier failure is not handed out again.
  switchClient(makeClient());
  const std::optional<ReorderError> refused = reorderFailure(velocityReportProvider(VelocityQuery{}));
  ASSERT_TRUE(refused.has_value());
  // The 422 is sorted into the validation kind, while the server's own code is passed on unchanged
  // beside it.
  EXPECT_EQ(refused->kind(), ReorderErrorKind::validation);
  EXPECT_EQ(refused->code(), QStringLiteral("bad_days"));
}

}  // namespace
}  // namespace tavro::test::report_state_support
