// The dashboards over a loopback server: for every page a failed answer shows the error view whose retry
// asks again for the same period only, a new period shows the loading view and then its own query, and a
// signed-out page shows the error; then, page by page, tables over fixtures of the cases that change what
// the page shows (empty periods, tones, placeholders, counts in the language, warnings).
#include "tavrolinde_mobile/src/screens/reports/analytics/profit_dashboards_p.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/register_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/staff_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/stock_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/warranty_report_screen_p.h"

#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/tavrolinde_mobile/screens/reports/analytics/analytics_test_support.h"

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include "tavrolinde_shared/src/utils/dosage_forms.h"

#include <gtest/gtest.h>

namespace tavro::analytics_test {
namespace dashboards_test {

using Make = std::function<QWidget *(AnalyticsRig &, QWidget *)>;

// Turns a screen whose constructor takes the container, the router and a parent into a Make, so
// that a table can hold pages of different types. The result holds no state and builds a new
// screen on each call, which lets one PageCase open its page in several rigs.
template <class Screen>
Make make() {
  return [](AnalyticsRig &rig, QWidget *parent) -> QWidget * { return new Screen(*rig.container, rig.router.get(), parent); };
}

// ProfitByDimensionScreen takes a dimension as well, so it can't go through make(). The dimension
// is captured by value because the returned function is called after this one has returned.
Make profitBy(ProfitByDimension dimension) {
  return [dimension](AnalyticsRig &rig, QWidget *parent) -> QWidget * {
    return new ProfitByDimensionScreen(*rig.container, rig.router.get(), dimension, parent);
  };
}

// Binds the rig to the page and shows it through openWith. The server's routes have to be set
// before this call, since the page asks for its report once it is open.
QWidget *open(AnalyticsRig &rig, const Make &page, bool bn = false) {
  return rig.openWith([&](QWidget *parent) { return page(rig, parent); }, bn);
}

// An HTTP 500 with an error body, the answer that should bring up a page's error view.
LoopbackHttpResponse failed() { return LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "boom"}, {"message", "down"}}}}); }

QString valueOf(AnalyticsRig &rig, const QString &row) {
  ReportListRow *found = rig.row(row);
  return found ? found->setup().value : QStringLiteral("<none>");
}

// --- Every page's states ----------------------------------------------------------------------------------

struct PageCase {
  const char *name;
  // Used both to register the route and to count the requests that reached it.
  const char *path;
  Make page;
  // The body of a successful answer, wrapped by okData when it is served.
  Json data;
  bool ranged;  // keyed by a date range (else by a window of days or nothing)
};

// The pages that share the same loading, error and retry behaviour. Each body is an empty object,
// so a page must take missing fields as an empty report and not as a failure; fields of the wrong
// type are a separate matter, tested below. A new page is covered by the three tests that follow
// once it has a line here.
QList<PageCase> pageCases() {
  return {
      {"daily profit", "/api/reports/daily-profit", make<DailyProfitScreen>(), Json::object(), true},
      {"profit per item", "/api/reports/product-profit", make<ProductProfitScreen>(), Json::object(), true},
      {"profit by brand", "/api/reports/profit-by", profitBy(ProfitByDimension::brand), Json::object(), true},
      {"daily register", "/api/reports/daily-register", make<DailyRegisterScreen>(), Json::object(), true},
      {"cash position", "/api/reports/cash-position", make<CashPositionScreen>(), Json::object(), true},
      {"cashiers", "/api/reports/cashier-performance", make<CashierPerformanceScreen>(), Json::object(), true},
      {"theft", "/api/reports/theft-signals", make<TheftSignalsScreen>(), Json::object(), true},
      {"wastage", "/api/reports/wastage", make<WastageReportScreen>(), Json::object(), true},
      {"warranty", "/api/reports/warranty/summary", make<WarrantyReportScreen>(), Json::object(), true},
      {"stock valuation", "/api/reports/stock-valuation", make<StockValuationScreen>(), Json::object(), false},
      {"dead stock", "/api/reports/dead-stock", make<DeadStockScreen>(), Json::object(), false},
      {"expiry", "/api/reports/expiring-batches", make<ExpiryReportScreen>(), Json::object(), false},
  };
}

// The page first meets a failing route, then the same route with a good answer, and the retry must
// bring it from the error view to its data with one more request.
TEST(AnalyticsPages, AFailureShowsTheErrorAndRetryAsksOnceMoreForTheSameKey) {
  for (const PageCase &c : pageCases()) {
    SCOPED_TRACE(c.name);
    AnalyticsRig rig;
    rig.server.route(QStringLiteral("GET"), QString::fromLatin1(c.path), failed());
    open(rig, c.page);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("report-error")));
    // Neither period control shows beside the error, so the retry is the way on from here and
    // keeps the period that failed.
    EXPECT_FALSE(rig.shows(QStringLiteral("report-date-range-filter")));
    EXPECT_FALSE(rig.shows(QStringLiteral("report-window-chips")));
    // Asserted, not just expected, because at(0) below is out of range on an empty list.
    ASSERT_EQ(rig.requests(c.path).size(), 1);
    // The raw query is kept as bytes, so the comparison after the retry covers the names, the
    // values and their order.
    const QByteArray query = rig.requests(c.path).at(0).rawQuery;
    // Registering the same route again replaces its answer, so the retry gets a good one.
    rig.server.route(QStringLiteral("GET"), QString::fromLatin1(c.path), okData(c.data));
    rig.click(QStringLiteral("report-error-retry"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("report-data")));
    ASSERT_EQ(rig.requests(c.path).size(), 2);
    EXPECT_EQ(rig.requests(c.path).at(1).rawQuery, query);
  }
}

// Two ways to reach the error view without an HTTP failure: an answer with status 200 whose fields
// have the wrong types, and a page with no workspace to ask for.
TEST(AnalyticsPages, AMalformedBodyAndASignedOutPageShowTheError) {
  for (const PageCase &c : pageCases()) {
    SCOPED_TRACE(c.name);
    AnalyticsRig rig;
    // One body serves all the pages. It puts strings and numbers where the pages look for lists or
    // objects, and each page trips over the keys it reads itself.
    rig.server.route(QStringLiteral("GET"), QString::fromLatin1(c.path), okData(Json{{"items", "nope"}, {"rows", 3}, {"branches", "x"}, {"signals", 1},
                                                                                     {"cashiers", "x"}, {"totals", "x"}, {"by_reason", "x"}}));
    open(rig, c.page);
    EXPECT_TRUE(rig.waitFor(QStringLiteral("report-error")));
    AnalyticsRig signedOut({.signedIn = false});
    open(signedOut, c.page);
    EXPECT_TRUE(signedOut.waitFor(QStringLiteral("report-error")));
    // The error must come from the missing sign-in itself and not from a request that failed, so
    // the server has seen nothing.
    EXPECT_TRUE(signedOut.requests(c.path).isEmpty());
  }
}

// Follows a change of period through its stages: the loading view, the new report, and no request
// when the same period is picked again.
TEST(AnalyticsPages, ANewRangeLoadsThenAsksForItsOwnPeriod) {
  for (const PageCase &c : pageCases()) {
    // Pages keyed by a window of days, or by nothing, have no Yesterday preset to click.
    if (!c.ranged) continue;
    SCOPED_TRACE(c.name);
    AnalyticsRig rig;
    rig.server.route(QStringLiteral("GET"), QString::fromLatin1(c.path), okData(c.data));
    open(rig, c.page);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("report-date-range-filter")));
    // The gate holds the second answer back until it is released. Without it the answer could
    // arrive before the loading view is looked for, and the check would depend on timing.
    auto gate = test::LoopbackHttpGate::create();
    LoopbackHttpResponse held = okData(c.data);
    held.heldBy(gate);
    rig.server.route(QStringLiteral("GET"), QString::fromLatin1(c.path), held);
    rig.click(QStringLiteral("report-preset-Yesterday"));
    EXPECT_TRUE(rig.shows(QStringLiteral("report-loading")));
    EXPECT_FALSE(rig.shows(QStringLiteral("report-date-range-filter")));
    gate->release();
    ASSERT_TRUE(rig.waitFor(QStringLiteral("report-date-range-filter")));
    // Worked out from the rig's own clock, the one the page's preset is compared against, so the
    // result doesn't depend on the day the test runs.
    const ReportRange yesterday = ReportRange::preset(ReportDatePreset::yesterday, rig.clock);
    ASSERT_EQ(rig.requests(c.path).size(), 2);
    EXPECT_EQ(rig.requests(c.path).at(1).query.queryItemValue(QStringLiteral("from")), QString::number(yesterday.from));
    // The same period again keeps the report it has.
    rig.click(QStringLiteral("report-preset-Yesterday"));
    // Gives a third request the time to reach the server before the count is read; without the
    // wait the check could pass too early.
    rig.settle();
    EXPECT_EQ(rig.requests(c.path).size(), 2);
  }
}

// --- Profit -----------------------------------------------------------------------------------------------

Json profitTotals(Json extra = Json::object()) {
  Json totals{{"revenue_paisa", 1'000'000}, {"cogs_paisa", 600'000}, {"gross_profit_paisa", 400'000}, {"margin_pct", 40.0}};
  for (auto it = extra.begin(); it != extra.end(); ++it) totals[it.key()] = it.value();
  return totals;
}

// Each entry is a body, the checks for it and the language to open in. An entry gets a rig of its
// own, so a click that leaves the page, as in the first one, can't affect the next.
TEST(AnalyticsProfit, DailyProfitShowsWhatItsFiguresCarry) {
  const struct {
    const char *name;
    Json data;
    std::function<void(AnalyticsRig &)> check;
    bool bengali = false;
  } cases[] = {
      {"empty goes to the point of sale", Json{{"branches", Json::array()}, {"totals", Json::object()}},
       [](AnalyticsRig &rig) {
         EXPECT_TRUE(rig.shows(QStringLiteral("report-empty")));
         // The range filter stays on an empty report, so the user can move to a period that has
         // sales.
         EXPECT_TRUE(rig.shows(QStringLiteral("report-date-range-filter")));
         rig.click(QStringLiteral("report-empty-action"));
         EXPECT_EQ(rig.router->location(), QStringLiteral("/home/pos"));
         // A single entry on the stack means the point of sale took the place of the report and
         // was not pushed on top of it.
         EXPECT_EQ(rig.router->stack().size(), 1u);
       }},
      {"costs without sales", Json{{"branches", Json::array()}, {"totals", Json{{"operating_expenses_paisa", 1}, {"net_after_expenses_paisa", -1}}}},
       [](AnalyticsRig &rig) {
         // One paisa of expenses is enough to make the report not empty, although there are no
         // branches and no sales.
         EXPECT_FALSE(rig.shows(QStringLiteral("report-empty")));
         EXPECT_TRUE(rig.shows(QStringLiteral("profit-costs-no-sales")));
         EXPECT_FALSE(rig.shows(QStringLiteral("profit-branch-card")));
         ASSERT_NE(rig.tile(QStringLiteral("Net profit")), nullptr);
         // A net of -1 paisa already counts as a loss; the tone follows the sign, not the size.
         EXPECT_EQ(rig.tile(QStringLiteral("Net profit"))->tone(), ColorToken::danger);
         EXPECT_EQ(rig.tile(QStringLiteral("Gross profit"))->tone(), ColorToken::success);  // zero is not a loss
         EXPECT_FALSE(rig.shows(QStringLiteral("profit-unassigned-note")));
       }},
      {"no expense figures, a lone discount, a zero branch",
       Json{{"branches", Json::array({Json{{"branch_id", "b1"}, {"branch_name", "Dhanmondi"}, {"sales_count", 12}, {"revenue_paisa", 150'050},
                                            {"gross_profit_paisa", 0}, {"margin_pct", 12.25}}})},
            {"totals", profitTotals(Json{{"discount_paisa", 5000}})}},
       [](AnalyticsRig &rig) {
         // The answer has no expense fields at all, and the tile is left out instead of showing a
         // zero.
         EXPECT_EQ(rig.tile(QStringLiteral("Operating expenses")), nullptr);
         // A discount alone brings up the VAT tile too, at Tk 0. With neither figure in the answer
         // the tile is missing, as the expenses case below checks.
         ASSERT_NE(rig.tile(QStringLiteral("VAT (Mushak)")), nullptr);
         EXPECT_EQ(rig.tile(QStringLiteral("VAT (Mushak)"))->value(), QStringLiteral("Tk 0"));
         EXPECT_EQ(rig.tile(QStringLiteral("Discounts given"))->value(), QStringLiteral("Tk 50"));
         ReportListRow *branch = rig.row(QStringLiteral("profit-branch-b1"));
         ASSERT_NE(branch, nullptr);
         // 12.25 is exact in binary, so 12.3 shows that a half is rounded up and not to the even
         // digit, which would give 12.2.
         EXPECT_EQ(branch->setup().subtitle, QStringLiteral("12 sales · 12.3% margin"));
         // A gross profit of exactly zero has no tone: it is neither a gain nor a loss.
         EXPECT_EQ(branch->setup().tone, std::nullopt);
         // 150,050 paisa is Tk 1,500.50. The decimals appear when there are odd paisa; whole
         // amounts such as Tk 50 above go without.
         EXPECT_EQ(branch->setup().valueCaption, QStringLiteral("Tk 1,500.50"));
         EXPECT_EQ(rig.tile(QStringLiteral("Margin"))->value(), QStringLiteral("40.0%"));
       }},
      {"expenses by category with an unassigned part",
       Json{{"branches", Json::array({Json{{"branch_id", "b1"}, {"sales_count", 3}, {"gross_profit_paisa", -500}, {"net_after_expenses_paisa", -9000}}})},
            {"totals", profitTotals(Json{{"operating_expenses_paisa", 40'000}, {"net_after_expenses_paisa", 360'000}, {"lines_without_cost", 2}})},
            {"unassigned_operating_expenses_paisa", 10'000},
            {"operating_expenses_by_category",
             Json::array({Json{{"category", "rent"}, {"category_name", "Shop rent!"}, {"amount_paisa", 30'000}},
                          Json{{"category", "cat_x"}, {"amount_paisa", 10'000}}})}},
       [](AnalyticsRig &rig) {
         // For a category the app knows, its own label wins over the server's "Shop rent!".
         EXPECT_EQ(rig.row(QStringLiteral("profit-expense-rent"))->setup().title, QStringLiteral("Rent"));
         // The share is taken of the operating expenses: 30,000 of 40,000 is 75.0%.
         EXPECT_EQ(rig.row(QStringLiteral("profit-expense-rent"))->setup().subtitle, QStringLiteral("75.0%"));
         // A category that is unknown and comes without a name falls back to a general label, so
         // the raw key doesn't reach the user.
         EXPECT_EQ(rig.row(QStringLiteral("profit-expense-cat_x"))->setup().title, QStringLiteral("Uncategorized"));
         EXPECT_EQ(rig.textOf(QStringLiteral("profit-unassigned-note")), QStringLiteral("Includes Tk 100 not tied to any branch."));
         ReportListRow *branch = rig.row(QStringLiteral("profit-branch-b1"));
         // The branch has no name in this body, so its id stands in as the title.
         EXPECT_EQ(branch->setup().title, QStringLiteral("b1"));
         // With a net figure present the subtitle shows it in place of the margin: -9000 paisa is
         // Tk -90.
         EXPECT_EQ(branch->setup().subtitle, QStringLiteral("3 sales · net Tk -90"));
         EXPECT_EQ(branch->setup().tone, ColorToken::danger);
         EXPECT_EQ(rig.textOf(QStringLiteral("profit-no-cost-note")), QStringLiteral("2 line(s) had no cost basis — profit may be overstated."));
         // Neither VAT nor a discount is in these totals, so the tile is not made.
         EXPECT_EQ(rig.tile(QStringLiteral("VAT (Mushak)")), nullptr);
       }},
      {"in Bengali the margin, the shares of the expenses and the lines without cost in Bengali digits",
       Json{{"branches", Json::array({Json{{"branch_id", "b1"}, {"sales_count", 3}, {"gross_profit_paisa", 500}, {"net_after_expenses_paisa", 900}}})},
            {"totals", profitTotals(Json{{"margin_pct", 12.5}, {"operating_expenses_paisa", 40'000}, {"net_after_expenses_paisa", 360'000},
                                         {"lines_without_cost", 3}})},
            {"operating_expenses_by_category",
             Json::array({Json{{"category", "rent"}, {"amount_paisa", 32'000}}, Json{{"category", "utilities"}, {"amount_paisa", 8'000}}})}},
       [](AnalyticsRig &rig) {
         // The tile is looked up by its Bengali label, so a label left in English fails here
         // before its value is read.
         ASSERT_NE(rig.tile(QStringLiteral("মার্জিন")), nullptr);
         EXPECT_EQ(rig.tile(QStringLiteral("মার্জিন"))->value(), QStringLiteral("১২.৫%"));
         // 32,000 of 40,000 is 80.0%, and the 8,000 below it is 20.0%, both with the decimal kept
         // and the digits in Bengali.
         EXPECT_EQ(rig.row(QStringLiteral("profit-expense-rent"))->setup().subtitle, QStringLiteral("৮০.০%"));
         EXPECT_EQ(rig.row(QStringLiteral("profit-expense-utilities"))->setup().subtitle, QStringLiteral("২০.০%"));
         // Only the start is compared, as the digits of the count are the point here and not the
         // wording of the whole note.
         EXPECT_TRUE(rig.textOf(QStringLiteral("profit-no-cost-note")).startsWith(QStringLiteral("৩টি লাইনে")))
             << rig.textOf(QStringLiteral("profit-no-cost-note")).toStdString();
         EXPECT_TRUE(rig.row(QStringLiteral("profit-branch-b1"))->setup().subtitle.startsWith(QStringLiteral("৩ বিক্রয় · নিট ")));
       },
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    AnalyticsRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/daily-profit"), okData(c.data));
    open(rig, make<DailyProfitScreen>(), c.bengali);
    // An empty report also sits inside "report-data", so this wait fits all the entries, the empty
    // one included.
    ASSERT_TRUE(rig.waitFor(QStringLiteral("report-data")));
    c.check(rig);
  }
}

// First the product rows with values outside the usual set, then the grouped page once per
// dimension, with a row that belongs to nobody.
TEST(AnalyticsProfit, ProductRowsAndGroupedRowsNameTheirPlaceholders) {
  AnalyticsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/product-profit"),
                   okData(Json{{"items", Json::array({Json{{"product_id", "p1"}, {"brand_name", "Napa"}, {"units_sold", 5}, {"profit_paisa", -100},
                                                           {"margin_pct", -2.5}, {"movement", "fast"}, {"suggested_action", "stop_stocking"}},
                                                      Json{{"product_id", "p2"}, {"brand_name", "Seclo"}, {"movement", "medium"}, {"suggested_action", "?"}}})},
                               {"totals", Json{{"profit_paisa", 0}}}}));
  open(rig, make<ProductProfitScreen>());
  ASSERT_TRUE(rig.waitFor(QStringLiteral("profit-row-p1")));
  QStringList chips;
  for (QLabel *chip : rig.visible(QStringLiteral("profit-row-p2"))->findChildren<QLabel *>(QStringLiteral("profit-chip"))) chips << chip->text();
  // The movement "medium" reads as Slow and the unknown action "?" as Monitor. The list is
  // compared whole, so an extra chip or a changed order fails as well.
  EXPECT_EQ(chips, (QStringList{QStringLiteral("Slow"), QStringLiteral("Monitor")}));
  EXPECT_EQ(findNamed<QLabel>(rig.visible(QStringLiteral("profit-row-p1")), QStringLiteral("profit-row-margin"))->text(), QStringLiteral("-2.5%"));
  // Counted from the items, since the totals in this answer hold nothing but the profit.
  EXPECT_EQ(rig.tile(QStringLiteral("Products"))->value(), QStringLiteral("2"));

  const struct {
    ProfitByDimension dimension;
    const char *placeholder;
    // The vertical changes the wording of the title: under motors a manufacturer is a make and a
    // cashier a salesperson.
    BusinessVertical vertical;
    const char *title;
  } groups[] = {{ProfitByDimension::brand, "(Unspecified)", BusinessVertical::motors, "Profit by brand"},
                {ProfitByDimension::supplier, "(Unassigned)", BusinessVertical::virarozi, "Profit by supplier"},
                {ProfitByDimension::manufacturer, "(Unspecified)", BusinessVertical::motors, "Profit by make"},
                {ProfitByDimension::cashier, "(Unassigned)", BusinessVertical::motors, "Profit by salesperson"},
                {ProfitByDimension::dosageForm, "(Unspecified)", BusinessVertical::virarozi, "Profit by dosage form"}};
  for (const auto &group : groups) {
    SCOPED_TRACE(group.title);
    AnalyticsRig grouped({.vertical = group.vertical});
    // The unassigned row carries the label "Someone" on purpose. The page has to go by the
    // reserved key and show its own placeholder, or a name would appear on sales that belong to no
    // one.
    grouped.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/profit-by"),
                         okData(Json{{"items", Json::array({Json{{"key", "__unassigned__"}, {"label", "Someone"}, {"units_sold", 2}},
                                                            Json{{"key", "k1"}, {"label", "tablet"}, {"units_sold", 1}, {"revenue_paisa", 150'000}}})}}));
    open(grouped, profitBy(group.dimension));
    ASSERT_TRUE(grouped.waitFor(QStringLiteral("profit-by-row-k1")));
    EXPECT_EQ(grouped.textOf(QStringLiteral("report-page-title")), QString::fromLatin1(group.title));
    auto *placeholder = findNamed<LineCappedLabel>(grouped.visible(QStringLiteral("profit-by-row-__unassigned__")), QStringLiteral("profit-row-title"));
    EXPECT_EQ(placeholder->text(), QString::fromLatin1(group.placeholder));
    // Italics set the placeholder apart from a real brand or supplier that happens to have the
    // same name.
    EXPECT_TRUE(placeholder->font().italic());
    auto *named = findNamed<LineCappedLabel>(grouped.visible(QStringLiteral("profit-by-row-k1")), QStringLiteral("profit-row-title"));
    // Dosage forms are codes and go through dosageFormLabel; the other dimensions show the label
    // exactly as the server sent it.
    EXPECT_EQ(named->text(), group.dimension == ProfitByDimension::dosageForm ? dosageFormLabel(QStringLiteral("tablet"), false) : QStringLiteral("tablet"));
    EXPECT_EQ(findNamed<QLabel>(grouped.visible(QStringLiteral("profit-by-row-k1")), QStringLiteral("profit-row-detail"))->text(),
              QStringLiteral("1 units · rev Tk 1,500"));
    // All the dimensions share one path, so the group_by in the query is what tells their requests
    // apart.
    const QString query = QString::fromLatin1(grouped.requests("/api/reports/profit-by").at(0).rawQuery);
    EXPECT_TRUE(query.contains(QStringLiteral("group_by=") + profitByDimensionKey(group.dimension))) << query.toStdString();
  }
}

// The Bengali profit pages write their counts and margins in Bengali digits, as the daily profit page and the
// money beside them do.
TEST(AnalyticsProfit, TheBengaliRowsAndTilesWriteBengaliDigits) {
  AnalyticsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/product-profit"),
                   okData(Json{{"items", Json::array({Json{{"product_id", "p1"}, {"brand_name", "Napa"}, {"units_sold", 5}, {"profit_paisa", -100},
                                                           {"margin_pct", -2.5}, {"movement", "fast"}, {"suggested_action", "reorder"}}})},
                               {"totals", Json{{"profit_paisa", -100}}}}));
  open(rig, make<ProductProfitScreen>(), true);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("profit-row-p1")));
  QWidget *row = rig.visible(QStringLiteral("profit-row-p1"));
  // The digits change to Bengali while the minus sign, the point and the percent sign stay as they
  // are.
  EXPECT_EQ(findNamed<QLabel>(row, QStringLiteral("profit-row-margin"))->text(), QString::fromUtf8("-২.৫%"));
  EXPECT_EQ(findNamed<QLabel>(row, QStringLiteral("profit-row-detail"))->text(), QString::fromUtf8("৫ একক বিক্রি"));
  // One item in the answer, so the tile reads one, written in Bengali.
  EXPECT_EQ(rig.tile(QString::fromUtf8("পণ্য"))->value(), QString::fromUtf8("১"));

  AnalyticsRig grouped;
  grouped.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/profit-by"),
                       okData(Json{{"items", Json::array({Json{{"key", "k1"}, {"label", "Square"}, {"units_sold", 12}, {"revenue_paisa", 150'000}}})},
                                   {"totals", Json{{"units_sold", 12}}}}));
  open(grouped, profitBy(ProfitByDimension::manufacturer), true);
  ASSERT_TRUE(grouped.waitFor(QStringLiteral("profit-by-row-k1")));
  // Compared up to the currency sign, so the check covers the count and the wording and leaves the
  // amount to other tests.
  EXPECT_TRUE(findNamed<QLabel>(grouped.visible(QStringLiteral("profit-by-row-k1")), QStringLiteral("profit-row-detail"))
                  ->text()
                  .startsWith(QString::fromUtf8("১২ একক · রাজস্ব ৳")));
  // The twelve units come from both the single row and the totals, so the tile and the row have to
  // agree.
  EXPECT_EQ(grouped.tile(QString::fromUtf8("একক"))->value(), QString::fromUtf8("১২"));
}

// --- Daily register and cash position ---------------------------------------------------------------------

Json registerDay(const char *day, qint64 collected, qint64 movement, Json extra = Json::object()) {
  Json row{{"day", day}, {"sales_collected_minor", collected}, {"cash_movement_minor", movement}};
  for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
  return row;
}

// Covers which days are reported as not adding up, which amounts make a register count as empty,
// and where each figure is shown.
TEST(AnalyticsRegister, DaysCheckOutByTheAppsOwnRule) {
  const struct {
    const char *name;
    Json data;
    std::function<void(AnalyticsRig &)> check;
  } cases[] = {
      {"a day that does not add up",
       Json{{"rows", Json::array({registerDay("2026-03-05", 5000, 5000, Json{{"due_collected_minor", 1000}, {"other_receipts_minor", 1000},
                                                                             {"supplier_paid_minor", 600}, {"expenses_minor", 400}, {"cash_running_minor", -10}}),
                                  registerDay("2026-03-06", 0, 0, Json{{"due_given_minor", 9000}})})},
            {"totals", Json{{"sales_count", 4}, {"total_collected_minor", 150'000}, {"cash_movement_minor", 150'050}, {"units_sold", 1234}}}},
       [](AnalyticsRig &rig) {
         const QString warning = rig.textOf(QStringLiteral("register-mismatch-warning"));
         // One of the two days is reported. For 5 March 5000 collected, 1000 of dues and 1000 of
         // other receipts, less 600 and 400 paid out, come to 6000 against a movement of 5000. On
         // 6 March 9000 was given on credit, which moves no cash, so that day matches its movement
         // of zero.
         EXPECT_TRUE(warning.startsWith(QStringLiteral("1 day(s) here do not match"))) << warning.toStdString();
         // Reading a dynamic property that was never set gives an invalid QVariant, so this says
         // that the running balance has no tone, even at -10.
         EXPECT_EQ(findNamed<QLabel>(rig.visible(QStringLiteral("register-day-2026-03-05")), QStringLiteral("register-day-running"))->property("tone"),
                   QVariant());
         EXPECT_EQ(valueOf(rig, QStringLiteral("total-total_collected_minor")), QStringLiteral("Tk 1,500"));
         EXPECT_EQ(valueOf(rig, QStringLiteral("total-cash_movement_minor")), QStringLiteral("Tk 1,500.50"));
         // Units are a count and not money, so 1234 has neither a currency nor a thousands
         // separator.
         EXPECT_EQ(valueOf(rig, QStringLiteral("total-units_sold")), QStringLiteral("1234"));
         EXPECT_NE(rig.row(QStringLiteral("total-cash_running_minor")), nullptr);
         auto *day = findNamed<RegisterDayRows>(rig.visible(QStringLiteral("register-day-2026-03-05")), QStringLiteral("register-day-rows"));
         ASSERT_NE(day, nullptr);
         // Within a day the running balance stands in the band at the top and is not repeated
         // among the rows, whereas the totals do have a row for it.
         EXPECT_EQ(day->row(QStringLiteral("cash_running_minor")), nullptr);
         ASSERT_NE(day->row(QStringLiteral("cash_movement_minor")), nullptr);
         EXPECT_EQ(day->row(QStringLiteral("cash_movement_minor"))->value, QStringLiteral("Tk 50"));
         EXPECT_EQ(day->row(QStringLiteral("cash_movement_minor"))->tone, ColorToken::fg);
         // The fixture gives this day seven amounts, so rows are also made for the amounts the
         // answer leaves out.
         EXPECT_EQ(day->rows().size(), 15);
         // -10 paisa is Tk -0.10: the sign comes after the currency and the paisa are padded to
         // two digits.
         EXPECT_EQ(findNamed<QLabel>(rig.visible(QStringLiteral("register-day-2026-03-05")), QStringLiteral("register-day-running"))->text(),
                   QStringLiteral("Tk -0.10"));
         EXPECT_TRUE(findNamed<QWidget>(rig.visible(QStringLiteral("register-day-2026-03-05")), QStringLiteral("register-day-band")));
         EXPECT_EQ(rig.row(QStringLiteral("total-cash_movement_minor"))->setup().tone, std::nullopt);
       }},
      {"purchases alone are not empty, and a credit-only day checks out",
       Json{{"rows", Json::array({registerDay("2026-03-05", 0, 0, Json{{"purchases_minor", 70'000}, {"due_given_minor", 500}})})},
            {"totals", Json{{"purchases_minor", 70'000}, {"cash_movement_minor", -1}}},
            {"lines_without_cost", 3},
            {"unattributed", Json{{"excluded_from_days", true}, {"new_customers", 2}}}},
       [](AnalyticsRig &rig) {
         // Stock bought without a single sale is still activity, so the empty view must not hide
         // it.
         EXPECT_FALSE(rig.shows(QStringLiteral("report-empty")));
         EXPECT_TRUE(rig.shows(QStringLiteral("register-day-2026-03-05")));
         // The day has 500 given on credit and no cash movement. Credit is left out of the sum, so
         // zero matches zero.
         EXPECT_FALSE(rig.shows(QStringLiteral("register-mismatch-warning")));
         EXPECT_TRUE(rig.shows(QStringLiteral("register-unattributed-warning")));
         // A net movement of -1 paisa is enough for the danger tone.
         EXPECT_EQ(rig.tile(QStringLiteral("Net movement"))->tone(), ColorToken::danger);
         EXPECT_TRUE(rig.textOf(QStringLiteral("register-no-cost-warning")).startsWith(QStringLiteral("3 line(s)")));
       }},
      {"nothing recorded", Json{{"rows", Json::array({registerDay("2026-03-05", 0, 0)})}, {"totals", Json{{"due_given_minor", 4}}}},
       [](AnalyticsRig &rig) { EXPECT_TRUE(rig.shows(QStringLiteral("report-empty"))); }},
  };
  // The last entry has a day of zeros and 4 paisa given on credit in its totals, and still has to
  // count as empty. Its empty view also sits inside "report-data", so the same wait works for it.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    AnalyticsRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/daily-register"), okData(c.data));
    open(rig, make<DailyRegisterScreen>());
    ASSERT_TRUE(rig.waitFor(QStringLiteral("report-data")));
    c.check(rig);
  }
}

// The day's band is the top of a rounded card: it keeps the card's corners instead of squaring them off over
// the card's outline.
TEST(AnalyticsRegister, TheDayBandKeepsTheCardsRoundedCorners) {
  // Draws the card into an image and looks at single pixels, because the shape of the corners
  // can't be read from any property of the widgets.
  AnalyticsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/daily-register"),
                   okData(Json{{"rows", Json::array({registerDay("2026-03-05", 5000, 5000)})}, {"totals", Json{{"sales_count", 1}}}}));
  open(rig, make<DailyRegisterScreen>());
  ASSERT_TRUE(rig.waitFor(QStringLiteral("register-day-2026-03-05")));
  QWidget *card = rig.visible(QStringLiteral("register-day-2026-03-05"));
  QWidget *band = findNamed<QWidget>(card, QStringLiteral("register-day-band"));
  ASSERT_NE(band, nullptr);
  QImage drawn(card->size(), QImage::Format_ARGB32_Premultiplied);
  // The image starts out fully transparent, so a pixel with an alpha of 0 afterwards is one that
  // nothing painted.
  drawn.fill(Qt::transparent);
  // DrawChildren alone leaves out the window background, which would otherwise fill the corners
  // and hide what the band does there.
  card->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
  // Outside the card's 12-pixel corner nothing is painted; inside the band, its fill.
  for (const QPoint corner : {QPoint(2, 2), QPoint(card->width() - 3, 2)}) {
    // With a radius of 12 the corner's centre is at (12, 12), and (2, 2) is about 14.1 pixels away
    // from it, so it lies outside the arc. The second point mirrors it on the right edge.
    EXPECT_EQ(qAlpha(drawn.pixel(corner)), 0) << corner.x() << "," << corner.y();
  }
  // geometry() is in the coordinates of the band's parent, so this point fits the card's image as
  // long as the band is a direct child of the card.
  const QPoint middle = band->geometry().center();
  EXPECT_EQ(QColor(drawn.pixel(middle)), ViraroziColors::of(band).get(ColorToken::surfaceSunken));
}

// These are static helpers, so the test calls them without a rig or a server.
TEST(AnalyticsRegister, DayLabelsAndCellsInBothLanguages) {
  EXPECT_EQ(DailyRegisterScreen::dayLabel(QStringLiteral("2026-03-05"), false), QStringLiteral("Mar 5"));
  // A text that is not a date comes back unchanged, as does one whose month is not a number, so an
  // odd key from the server still shows something.
  EXPECT_EQ(DailyRegisterScreen::dayLabel(QStringLiteral("week-10"), false), QStringLiteral("week-10"));
  EXPECT_EQ(DailyRegisterScreen::dayLabel(QStringLiteral("2026-x-05"), false), QStringLiteral("2026-x-05"));
  // Looks for the Latin digit instead of comparing the whole label, so the Bengali month name may
  // be worded freely.
  EXPECT_FALSE(DailyRegisterScreen::dayLabel(QStringLiteral("2026-03-05"), true).contains(QLatin1Char('5')));
  KeyedAmounts values;
  values.entries = {{QStringLiteral("new_customers"), 12}, {QStringLiteral("profit_minor"), 150'000}};
  // The key decides the format: new_customers is a plain count, while profit_minor is money, with
  // 150,000 paisa shown as Tk 1,500.
  EXPECT_EQ(DailyRegisterScreen::cell(values, QStringLiteral("new_customers"), true), QString::fromUtf8("১২"));
  EXPECT_EQ(DailyRegisterScreen::cell(values, QStringLiteral("profit_minor"), false), QStringLiteral("Tk 1,500"));
}

// A long register makes its day cards as they scroll into view. The test counts the cards made,
// first at the top and then after a jump to the end.
TEST(AnalyticsRegister, AYearOfDaysMakesOnlyTheCardsInView) {
  AnalyticsRig rig;
  Json rows = Json::array();
  // The days run from 12 March 2025 to 11 March 2026. The temporary byte array lives until the end
  // of the whole statement, long enough for registerDay to copy the text into its row.
  for (int i = 0; i < 365; ++i) rows.push_back(registerDay(QDate(2025, 3, 12).addDays(i).toString(Qt::ISODate).toLatin1().constData(), 100, 100));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/daily-register"), okData(Json{{"rows", rows}, {"totals", Json{{"sales_count", 365}}}}));
  // The cast holds because make<DailyRegisterScreen>() built this very widget and open() hands it
  // back.
  auto *page = static_cast<DailyRegisterScreen *>(open(rig, make<DailyRegisterScreen>()));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("report-data")));
  EXPECT_GT(page->dayCardsMade(), 0);
  // A loose upper bound: the number in view depends on the heights of the window and of a card,
  // but it has to stay far below 365.
  EXPECT_LT(page->dayCardsMade(), 40);
  rig.settle();
  auto *area = rig.visible<QScrollArea>(QStringLiteral("report-data"));
  // Read after settling, so cards still being made for the first view are not credited to the
  // scroll.
  const int before = page->dayCardsMade();
  // With a maximum of 0 the jump below would not move anything, and the last check would fail for
  // the wrong reason.
  ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  rig.settle();
  EXPECT_GT(page->dayCardsMade(), before);
}

// Money sold on account is not money received, so the page keeps it out of its total and explains
// it, and khata collections tied to no branch get a row of their own.
TEST(AnalyticsCash, OnAccountAndSettlementsShapeTheCards) {
  const struct {
    const char *name;
    Json data;
    std::function<void(AnalyticsRig &)> check;
  } cases[] = {
      {"no on-account money, no settlements",
       Json{{"branches", Json::array({Json{{"branch_id", "b1"}, {"branch_name", ""}, {"by_method", Json{{"cash", 0}}}, {"total_paisa", 0}}})},
            {"totals", Json{{"by_method", Json{{"cash", 150'000}, {"on_account", 0}}}, {"total_paisa", 150'000}}}},
       [](AnalyticsRig &rig) {
         // At zero the tile keeps its plain label: the dagger appears only together with the note
         // it points to.
         EXPECT_NE(rig.tile(QStringLiteral("On account")), nullptr);
         EXPECT_FALSE(rig.shows(QStringLiteral("cash-on-account-note")));
         EXPECT_EQ(rig.row(QStringLiteral("cash-total"))->setup().subtitle, QStringLiteral("All branches"));
         ReportListRow *branch = rig.row(QStringLiteral("cash-branch-b1"));
         // An empty name is treated like a missing one, and the id is shown.
         EXPECT_EQ(branch->setup().title, QStringLiteral("b1"));
         // The one method here has an amount of zero, so there is nothing to list and no subtitle
         // label is made at all.
         EXPECT_EQ(branch->subtitleLabel(), nullptr);
         // This branch is the last row of its card. In the next entry the unattributed row comes
         // after the branch, and there the divider is expected.
         EXPECT_FALSE(branch->setup().divider);
         EXPECT_FALSE(rig.shows(QStringLiteral("cash-unattributed")));
       }},
      {"on account and khata collections",
       Json{{"branches", Json::array({Json{{"branch_id", "b1"}, {"branch_name", "Mirpur"}, {"by_method", Json{{"cash", 1000}, {"bkash", 250}}}, {"total_paisa", 1250}}})},
            {"totals", Json{{"by_method", Json{{"cash", 1000}, {"on_account", 5000}}}, {"total_paisa", 1250}}},
            {"settlements", Json{{"by_method", Json{{"nagad", 300}}}, {"unattributed_paisa", 300}}}},
       [](AnalyticsRig &rig) {
         EXPECT_NE(rig.tile(QStringLiteral("On account †")), nullptr);
         // The 5000 paisa on account are Tk 50, named in the note because they are missing from
         // the total.
         EXPECT_TRUE(rig.textOf(QStringLiteral("cash-on-account-note")).startsWith(QStringLiteral("† On account (Tk 50)")));
         // Methods appear under their display names, and 250 paisa show as Tk 2.50.
         EXPECT_EQ(rig.row(QStringLiteral("cash-branch-b1"))->setup().subtitle, QStringLiteral("Cash Tk 10 · bKash Tk 2.50"));
         EXPECT_TRUE(rig.row(QStringLiteral("cash-branch-b1"))->setup().divider);
         EXPECT_EQ(rig.row(QStringLiteral("cash-unattributed"))->setup().subtitle, QStringLiteral("Nagad Tk 3"));
         // The total of 1250 is the 1000 in cash and the 250 by bKash; the 5000 on account is not
         // in it. The caption also names the Tk 3 of collections that no branch row accounts for.
         EXPECT_EQ(rig.row(QStringLiteral("cash-total"))->setup().subtitle,
                   QStringLiteral("Money received — on-account credit excluded · includes Tk 3 of khata collections tied to no branch"));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    AnalyticsRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/cash-position"), okData(c.data));
    open(rig, make<CashPositionScreen>());
    ASSERT_TRUE(rig.waitFor(QStringLiteral("report-data")));
    c.check(rig);
  }
}

// --- Cashiers and theft -----------------------------------------------------------------------------------

TEST(AnalyticsStaff, CashierRowsToneAndCountInTheLanguage) {
  // Three cashiers around the limit for voids: 0.125 is above it, 0.1 is on it and 0.1001 is just
  // over.
  AnalyticsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/cashier-performance"),
                   okData(Json{{"cashiers", Json::array({Json{{"cashier_user_id", "u1"}, {"cashier_name", "Rahim"}, {"sales_count", 8}, {"void_count", 1},
                                                              {"void_rate", 0.125}, {"total_revenue_paisa", 10'000}},
                                                         Json{{"cashier_user_id", "u2"}, {"sales_count", 10}, {"void_count", 1}, {"void_rate", 0.1}},
                                                         Json{{"cashier_user_id", "u3"}, {"void_rate", 0.1001}}})}}));
  open(rig, make<CashierPerformanceScreen>(), true);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("cashier-row-u1")));
  // One void in eight sales is 0.125, shown as 12.5% in Bengali digits.
  EXPECT_EQ(rig.row(QStringLiteral("cashier-row-u1"))->setup().subtitle, QString::fromUtf8("৮ বিক্রয় · ১ বাতিল (১২.৫%)"));
  EXPECT_EQ(rig.row(QStringLiteral("cashier-row-u1"))->setup().tone, ColorToken::danger);
  // A rate of exactly 10% is still accepted; the danger tone starts above it, as the next row
  // shows with 0.1001.
  EXPECT_EQ(rig.row(QStringLiteral("cashier-row-u2"))->setup().tone, std::nullopt);
  EXPECT_EQ(rig.row(QStringLiteral("cashier-row-u3"))->setup().tone, ColorToken::danger);
  // 8 and 10 make 18. The third cashier has no sales_count and adds nothing.
  EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("cashier-tile-sales"))->value(), QString::fromUtf8("১৮"));
  EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("cashier-tile-voids"))->tone(), ColorToken::warning);

  // No cashiers at all, but a branch with stock missing, so the page must not fall back to its
  // empty view.
  AnalyticsRig noSales;
  noSales.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/cashier-performance"),
                       okData(Json{{"cashiers", Json::array()},
                                   {"branch_shrinkage", Json::array({Json{{"branch_id", "b1"}, {"stock_takes_finalized", 2}, {"negative_variance_units", 5},
                                                                          {"shrinkage_cost_paisa", 700}}})}}));
  open(noSales, make<CashierPerformanceScreen>());
  ASSERT_TRUE(noSales.waitFor(QStringLiteral("shrinkage-row-b1")));
  // With no sales there is nothing to divide by, so the average is a dash and not a zero.
  EXPECT_EQ(noSales.visible<ReportSummaryTile>(QStringLiteral("cashier-tile-avg"))->value(), QStringLiteral("—"));
  // The tile for voids turns to a warning once there is a void; with none it stays neutral.
  EXPECT_EQ(noSales.visible<ReportSummaryTile>(QStringLiteral("cashier-tile-voids"))->tone(), std::nullopt);
  EXPECT_EQ(noSales.row(QStringLiteral("shrinkage-row-b1"))->setup().subtitle, QStringLiteral("2 stock-takes · 5 units short"));
  EXPECT_EQ(noSales.row(QStringLiteral("shrinkage-row-b1"))->setup().tone, ColorToken::danger);
  EXPECT_TRUE(noSales.shows(QStringLiteral("cashier-card")));
  EXPECT_TRUE(noSales.shows(QStringLiteral("cashier-note")));
}

// The table tests how a signal's detail line is put together, without a rig; the pages after it
// test the counts by severity and the note about a cut-off list.
TEST(AnalyticsStaff, TheftSignalsCountBySeverityAndDescribeThemselves) {
  const struct {
    const char *name;
    Json signal;
    const char *detail;
  } details[] = {
      {"seconds win over the value", Json{{"rule", "FAST_REFUND"}, {"actor_name", "Karim"}, {"seconds_after_sale", 42}, {"value", 1.5}, {"detail_paisa", 150'000}},
       "Karim · Tk 1,500 · 42s after sale"},
      {"a value alone", Json{{"rule", "VOID_RATE_OUTLIER"}, {"value", 0.256}}, "value 0.26"},
      {"a zero detail is hidden", Json{{"rule", "X"}, {"detail_paisa", 0}}, ""},
  };
  for (const auto &d : details) {
    SCOPED_TRACE(d.name);
    // 0.256 is rounded to 0.26, and an amount of zero is left out, so a signal with nothing else
    // gives an empty line.
    EXPECT_EQ(TheftSignalsScreen::signalDetail(TheftSignal::fromJson(d.signal), false), QString::fromUtf8(d.detail));
  }
  // A rule this app doesn't know yet shows its code instead of a blank, so new rules from the
  // server stay visible.
  EXPECT_EQ(TheftSignalsScreen::ruleLabel(QStringLiteral("NEW_SERVER_RULE"), false), QStringLiteral("NEW_SERVER_RULE"));
  EXPECT_EQ(TheftSignalsScreen::ruleLabel(QStringLiteral("OVERRIDE_FREQUENCY"), false), QStringLiteral("Frequent manager overrides"));

  AnalyticsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/theft-signals"),
                   okData(Json{{"signals", Json::array({Json{{"rule", "FAST_REFUND"}, {"severity", "info"}}, Json{{"rule", "X"}, {"severity", "odd"}},
                                                        Json{{"rule", "Y"}}, Json{{"rule", "Z"}, {"severity", "critical"}}})},
                               {"fast_refund_truncated", false}}));
  open(rig, make<TheftSignalsScreen>());
  ASSERT_TRUE(rig.waitFor(QStringLiteral("theft-signal-0")));
  EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("theft-tile-info"))->value(), QStringLiteral("1"));
  // Informational signals are no cause for alarm, so their tile has no tone even with a count of
  // one.
  EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("theft-tile-info"))->tone(), std::nullopt);
  // The unknown severity "odd" and the missing one both count as warnings, so neither signal drops
  // out of the tiles.
  EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("theft-tile-warning"))->value(), QStringLiteral("2"));
  EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("theft-tile-critical"))->tone(), ColorToken::danger);
  EXPECT_FALSE(rig.visible(QStringLiteral("theft-signal-0"))->property("critical").toBool());  // info in the warning colours
  // Rows keep the order of the answer, which puts the critical signal at index 3.
  EXPECT_TRUE(rig.visible(QStringLiteral("theft-signal-3"))->property("critical").toBool());
  EXPECT_FALSE(rig.shows(QStringLiteral("theft-truncated-note")));

  AnalyticsRig truncated;
  truncated.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/theft-signals"),
                         okData(Json{{"signals", Json::array()}, {"fast_refund_truncated", true}}));
  open(truncated, make<TheftSignalsScreen>());
  ASSERT_TRUE(truncated.waitFor(QStringLiteral("report-empty")));
  // The note shows even when the list is empty: a search that was cut short can't tell the user
  // that there was nothing to find.
  EXPECT_TRUE(truncated.shows(QStringLiteral("theft-truncated-note")));
}

// --- Stock ------------------------------------------------------------------------------------------------

TEST(AnalyticsStock, ValuationDeadStockExpiryAndWastage) {
  {
    // Each report has its own block, so its rig and window are gone before the next one opens.
    AnalyticsRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/stock-valuation"), okData(Json{{"items", Json::array()}, {"total_cost_paisa", 999}}));
    open(rig, make<StockValuationScreen>());
    ASSERT_TRUE(rig.waitFor(QStringLiteral("report-empty")));
    // The answer claims a total of 999 with no items; the empty report shows zero and not that
    // figure.
    EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("valuation-tile-zero"))->value(), QStringLiteral("Tk 0"));
  }
  {
    AnalyticsRig rig({.vertical = BusinessVertical::supermarket});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/stock-valuation"),
                     okData(Json{{"items", Json::array({Json{{"brand_name", "Rice"}, {"qty", 12}, {"cost_paisa_total", 900}, {"mrp_paisa_total", 800},
                                                             {"cost_exceeds_mrp", true}}})},
                                 {"cost_exceeds_mrp_count", 0},
                                 {"qty_missing_cost", 4}}));
    open(rig, make<StockValuationScreen>());
    ASSERT_TRUE(rig.waitFor(QStringLiteral("valuation-row-0")));
    // The banner goes by the server's count, which is 0 here, and not by the flag on the row.
    EXPECT_FALSE(rig.shows(QStringLiteral("cost-exceeds-mrp-banner")));
    // The row goes by its own flag and is marked with a sign and a tone, whether or not the banner
    // shows.
    EXPECT_EQ(rig.row(QStringLiteral("valuation-row-0"))->setup().title, QStringLiteral("⚠ Rice"));
    EXPECT_EQ(rig.row(QStringLiteral("valuation-row-0"))->setup().tone, ColorToken::warning);
    EXPECT_EQ(rig.row(QStringLiteral("valuation-row-0"))->setup().valueCaption, QStringLiteral("Retail Tk 8"));
    EXPECT_NE(rig.tile(QStringLiteral("Total retail")), nullptr);
    // Four units have no cost, so the total can't cover them and the caveat has to say so.
    EXPECT_TRUE(rig.shows(QStringLiteral("missing-cost-caveat")));
  }
  {
    AnalyticsRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/expiring-batches"),
                     okData(Json{{"items", Json::array({Json{{"brand_name", "Napa"}, {"batch_no", "B7"}, {"days_until_expiry", 30},
                                                             {"expiry_date", QDateTime(QDate(2026, 6, 30), QTime(18, 0), QTimeZone::utc()).toSecsSinceEpoch()}},
                                                        Json{{"days_until_expiry", 31}}, Json{{"days_until_expiry", -2}}})}}));
    open(rig, make<ExpiryReportScreen>());
    ASSERT_TRUE(rig.waitFor(QStringLiteral("expiry-row-0")));
    // The time is 18:00 UTC on 30 June, which is midnight on 1 July in Dhaka at six hours ahead.
    // The date must follow the shop's day, or batches near midnight would show a day early.
    EXPECT_EQ(rig.row(QStringLiteral("expiry-row-0"))->setup().subtitle, QStringLiteral("Jul 1, 2026 · B7"));
    // 30 days is the last value with the danger tone; the next row, at 31, has the warning tone.
    EXPECT_EQ(rig.row(QStringLiteral("expiry-row-0"))->setup().tone, ColorToken::danger);
    EXPECT_EQ(rig.row(QStringLiteral("expiry-row-1"))->setup().tone, ColorToken::warning);
    // A batch already past its date keeps a negative number of days instead of being clamped to
    // zero.
    EXPECT_EQ(rig.row(QStringLiteral("expiry-row-2"))->setup().value, QStringLiteral("-2d"));
    EXPECT_EQ(rig.row(QStringLiteral("expiry-row-1"))->setup().title, QStringLiteral("—"));
    // The 90-day window is the one chosen at the start, so picking 30 below is a real change and
    // causes a second request.
    EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("report-window-90"))->isSelectedChip());
    rig.click(QStringLiteral("report-window-30"));
    // Waits for the request itself, since at(1) on the next line needs two entries in the list.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("/api/reports/expiring-batches").size() == 2; }));
    EXPECT_EQ(rig.requests("/api/reports/expiring-batches").at(1).query.queryItemValue(QStringLiteral("days_ahead")), QStringLiteral("30"));
  }
  {
    AnalyticsRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/dead-stock"),
                     okData(Json{{"items", Json::array({Json{{"brand_name", "Napa"}, {"batch_no", "B1"}}, Json{{"never_sold", true}}})}}));
    open(rig, make<DeadStockScreen>(), true);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("dead-row-0")));
    // A missing number of days reads as zero days ago, followed by the batch number.
    EXPECT_EQ(rig.row(QStringLiteral("dead-row-0"))->setup().subtitle, QString::fromUtf8("০ দিন আগে · B1"));
    // The never_sold flag replaces the days altogether, since there is no last sale to count from.
    EXPECT_EQ(rig.row(QStringLiteral("dead-row-1"))->setup().subtitle, QString::fromUtf8("কখনো বিক্রি হয়নি"));
    EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("dead-tile-count"))->value(), QString::fromUtf8("২"));
  }
  EXPECT_EQ(WastageReportScreen::unitsText(2.5, true), QString::fromUtf8("2.5 ইউনিট"));
  // A whole amount is written without decimals, so 12.0 reads as 12.
  EXPECT_EQ(WastageReportScreen::unitsText(12.0, true), QString::fromUtf8("১২ ইউনিট"));
  EXPECT_EQ(WastageReportScreen::unitsText(12.0, false), QStringLiteral("12 units"));
  // Known codes have a label that may differ from the code, as "wastage" does with Spoiled; an
  // unknown one such as "flood" is shown as it is.
  EXPECT_EQ(WastageReportScreen::reasonLabel(QStringLiteral("wastage"), false), QStringLiteral("Spoiled"));
  EXPECT_EQ(WastageReportScreen::reasonLabel(QStringLiteral("flood"), false), QStringLiteral("flood"));
  {
    AnalyticsRig rig({.vertical = BusinessVertical::supermarket});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/wastage"),
                     okData(Json{{"totals", Json{{"units", 2.5}, {"value_minor", 1000}}},
                                 {"by_reason", Json::array({Json{{"reason_code", "expiry"}, {"units", 2.5}, {"value_minor", 1000}}})},
                                 {"by_product", Json{{"items", Json::array({Json{{"brand_name", "Milk"}, {"generic_name", "dairy"}, {"units", 2.5}}})}}}}));
    open(rig, make<WastageReportScreen>());
    ASSERT_TRUE(rig.waitFor(QStringLiteral("wastage-product-0")));
    EXPECT_EQ(rig.row(QStringLiteral("wastage-reason-expiry"))->setup().title, QStringLiteral("Expired"));
    // The item has a generic name, "dairy", but under the supermarket vertical the row shows no
    // subtitle for it.
    EXPECT_EQ(rig.row(QStringLiteral("wastage-product-0"))->subtitleLabel(), nullptr);
    EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("wastage-tile-units"))->value(), QStringLiteral("2.5 units"));
  }
}

// --- Warranty ---------------------------------------------------------------------------------------------

Json warrantyData() {
  return Json{{"totals", Json{{"open", 3}, {"closed", 2}, {"total", 5}, {"refund_minor", 120'000}}},
              {"avg_turnaround_days", 4},
              {"aging", Json{{"0_7", 2}, {"8_14", 0}, {"15_30", 0}, {"30_plus", 1}}},
              {"by_status", Json{{"requested", 2}, {"repairing", 0}, {"on_hold_new", 1}}},
              {"resolution_mix", Json{{"repair", 1}, {"refund", 0}}},
              {"by_warrantor", Json{{"manufacturer", Json{{"count", 3}, {"estimate_minor", 500'000}, {"refund_minor", -2500}}}}}};
}

// Builds the CSV straight from the parsed report and checks its framing first, then single lines
// from each section.
TEST(AnalyticsWarranty, TheCsvIsFramedAndLabelledInEnglish) {
  const QString csv = buildWarrantyReportCsv(WarrantySummaryReport::fromJson(warrantyData()));
  EXPECT_TRUE(csv.startsWith(QChar(0xFEFF)));
  // CRLF separates the lines and doesn't end the last one; a trailing one would make lines.last()
  // below an empty text.
  EXPECT_FALSE(csv.endsWith(QStringLiteral("\r\n")));
  // mid(1) drops the byte order mark, which would otherwise stick to the first heading.
  const QStringList lines = csv.mid(1).split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.value(0), QStringLiteral("section,key,count,estimate_paisa,refund_paisa"));
  // The file uses a plain hyphen in the range, whereas the screen has an en dash. The empty
  // columns for amounts are still written, so each line has five fields.
  EXPECT_TRUE(lines.contains(QStringLiteral("aging,0-7 days,2,,")));
  EXPECT_TRUE(lines.contains(QStringLiteral("aging,8-14 days,0,,")));
  // Zero counts stay in the file, although the screen leaves a status with no claims out.
  EXPECT_TRUE(lines.contains(QStringLiteral("status,Repairing,0,,")));
  EXPECT_TRUE(lines.contains(QStringLiteral("status,on_hold_new,1,,")));
  // Amounts are raw paisa without currency or separators, and a negative refund keeps its sign.
  EXPECT_TRUE(lines.contains(QStringLiteral("warrantor,Manufacturer,3,500000,-2500")));
  EXPECT_TRUE(lines.contains(QStringLiteral("resolution,Refunded,0,,")));
  EXPECT_EQ(lines.last(), QStringLiteral("turnaround,avg_days,4.0,,"));
  Json noTurnaround = warrantyData();
  noTurnaround.erase("avg_turnaround_days");
  // Without a turnaround the line is still written with an empty field, so a reader of the file
  // can tell "unknown" from 0.
  EXPECT_TRUE(buildWarrantyReportCsv(WarrantySummaryReport::fromJson(noTurnaround)).endsWith(QStringLiteral("turnaround,avg_days,,,")));
  // The days are counted with both ends included: from 1 March to 1 March is one day.
  EXPECT_EQ(warrantyReportFileName(ReportRange::dhakaDays(QDate(2026, 3, 1), QDate(2026, 3, 1))), QStringLiteral("warranty-report-last-1d.csv"));
}

// Takes the share button through its three outcomes: a file handed over, a share the user cancels,
// and a bridge that throws.
TEST(AnalyticsWarranty, TheScreenSharesAndSurvivesABrokenBridge) {
  AnalyticsRig rig({.vertical = BusinessVertical::gadget});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/warranty/summary"), okData(warrantyData()));
  open(rig, make<WarrantyReportScreen>());
  ASSERT_TRUE(rig.waitFor(QStringLiteral("warranty-report-share-csv")));
  EXPECT_EQ(rig.visible<ReportSummaryTile>(QStringLiteral("warranty-tile-turnaround"))->value(), QStringLiteral("4.0 days"));
  // A single claim in the oldest bucket is enough for the danger tone.
  EXPECT_EQ(rig.row(QStringLiteral("warranty-aging-30_plus"))->setup().tone, ColorToken::danger);
  // Ageing buckets are a fixed scale, so an empty one still has its row, unlike the status without
  // claims checked below.
  EXPECT_EQ(rig.row(QStringLiteral("warranty-aging-8_14"))->setup().value, QStringLiteral("0"));
  EXPECT_EQ(rig.row(QStringLiteral("warranty-aging-0_7"))->setup().title, QStringLiteral("0–7 days"));
  EXPECT_EQ(rig.row(QStringLiteral("warranty-status-repairing")), nullptr);
  // A status the app has no label for shows its code, so its claim isn't lost from the list.
  EXPECT_EQ(rig.row(QStringLiteral("warranty-status-on_hold_new"))->setup().title, QStringLiteral("on_hold_new"));
  EXPECT_EQ(rig.row(QStringLiteral("warranty-warrantor-manufacturer"))->setup().subtitle, QStringLiteral("3 claims"));
  rig.click(QStringLiteral("warranty-report-share-csv"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->offeredNames.size() == 1; }));
  // The name is recorded when the file is offered; settling lets the save finish before its bytes
  // are read.
  rig.settle();
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("warranty-report-last-90d.csv"));
  EXPECT_EQ(rig.dialogs->lastOfferedSubject(), QStringLiteral("Warranty report (CSV)"));
  // Compared with a CSV built here from the same body, so the file must hold exactly what the
  // builder gives, byte order mark included.
  EXPECT_EQ(rig.dialogs->savedBytes(), csvBytes(buildWarrantyReportCsv(WarrantySummaryReport::fromJson(warrantyData()))));
  // With no folder to save to, the fake dialog acts like a user who backs out, and the page
  // reports a cancellation and not a failure.
  rig.dialogs->saveFolder.reset();
  rig.click(QStringLiteral("warranty-report-share-csv"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == QStringLiteral("Sharing cancelled"); }));

  AnalyticsRig broken({.vertical = BusinessVertical::gadget, .throwingShare = true});
  broken.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/warranty/summary"), okData(warrantyData()));
  open(broken, make<WarrantyReportScreen>());
  ASSERT_TRUE(broken.waitFor(QStringLiteral("warranty-report-share-csv")));
  broken.click(QStringLiteral("warranty-report-share-csv"));
  // Only the start is compared, because the rest of the message depends on the exception.
  ASSERT_TRUE(broken.settleUntil([&] { return broken.snack().startsWith(QStringLiteral("Share failed: ")); }));
  // The exception must stop at the page: the button still shows, so the user can try again.
  EXPECT_TRUE(broken.shows(QStringLiteral("warranty-report-share-csv")));
}

// The total number of claims decides whether there is a report to share, and the number of open
// ones whether ageing has anything to show.
TEST(AnalyticsWarranty, NoClaimsNoShareAndNoOpenClaimsNoAging) {
  AnalyticsRig rig({.vertical = BusinessVertical::gadget});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/warranty/summary"),
                   okData(Json{{"totals", Json{{"open", 4}, {"total", 0}}}, {"aging", Json{{"0_7", 4}}}}));
  open(rig, make<WarrantyReportScreen>());
  ASSERT_TRUE(rig.waitFor(QStringLiteral("report-empty")));
  // The answer says 4 open but a total of 0. The total wins, so the report is empty and there is
  // nothing to share.
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-report-share-csv")));
  AnalyticsRig closed({.vertical = BusinessVertical::gadget});
  closed.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/warranty/summary"),
                      okData(Json{{"totals", Json{{"open", 0}, {"closed", 1}, {"total", 1}}}, {"aging", Json{{"0_7", 0}}}}));
  open(closed, make<WarrantyReportScreen>(), true);
  ASSERT_TRUE(closed.waitFor(QStringLiteral("warranty-report-share-csv")));
  // The one claim is closed, and ageing is about open claims, so the section is left out although
  // the answer contains a bucket for it.
  EXPECT_FALSE(closed.shows(QStringLiteral("warranty-aging")));
  // The status section stays even though this answer has no by_status at all.
  EXPECT_TRUE(closed.shows(QStringLiteral("warranty-status")));
  // No average came with the answer, so the tile shows a dash; a zero would claim that repairs
  // took no time.
  EXPECT_EQ(closed.visible<ReportSummaryTile>(QStringLiteral("warranty-tile-turnaround"))->value(), QStringLiteral("—"));
}

}  // namespace dashboards_test
}  // namespace tavro::analytics_test
