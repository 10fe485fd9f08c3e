// Renders the analytics hub per vertical and every dashboard with data, empty and failed, in English and
// Bengali, light and dark, to build/gallery for a person to look at: long Bengali names and large sums.
#include "tavrolinde_mobile/src/screens/reports/analytics/analytics_hub_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/profit_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/register_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/staff_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/stock_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/warranty_report_screen_p.h"

#include "tests/tavrolinde_mobile/screens/reports/analytics/analytics_test_support.h"

#include <functional>

#include <gtest/gtest.h>

namespace tavro::analytics_test {
namespace analytics_gallery_test {

using Make = std::function<QWidget *(AnalyticsRig &, QWidget *)>;

// Turns a screen type into the builder kept in Dashboard::page. It fits screens whose constructor
// takes the container, the router and the parent in that order; a screen that needs more, such as
// ProfitByDimensionScreen with its dimension, gets a lambda of its own in the table.
template <class Screen>
Make make() {
  // Nothing is captured, so one builder serves any number of rigs and works on whichever rig it is
  // called with. router.get() only lends the router: the rig keeps owning it and has to outlive
  // the page.
  return [](AnalyticsRig &rig, QWidget *parent) -> QWidget * { return new Screen(*rig.container, rig.router.get(), parent); };
}

// One row of the gallery table. Rows are filled by position inside braces, so moving a field here
// means moving the values in each row too.
struct Dashboard {
  // Labels a failing row in the trace and names its pictures, with "-empty" added for the empty
  // state. Two rows with the same name would ask for the same pictures. It is read as Latin-1, so
  // it has to stay plain ASCII.
  const char *name;
  // Has to be the path the page itself requests: the test registers its answer under this path,
  // and the page reaches report-data or report-empty through that answer.
  const char *path;
  Make page;
  // The payload alone; okData makes the response from it. Some rows leave out keys on purpose of
  // variety: "Mirpur" has no margin_pct, "Ace" has never_sold in place of days_since_sold, and
  // NEW_RULE_CODE comes without an actor. The page must still reach report-data with them.
  Json data;
  // What counts as empty differs by page: mostly an empty main list, but wastage sends an empty
  // totals object and warranty a total of 0. Each must lead to report-empty, not to a data page
  // full of zeros.
  Json empty;
  // Last, so that a row may leave it out. Only the warranty row does set it, because that report's
  // route is open to gadget alone.
  BusinessVertical vertical = BusinessVertical::virarozi;
};

// Builds the table that drives the gallery test. A new dashboard needs just a row here to get its
// data and empty pictures.
QList<Dashboard> dashboards() {
  // toStdString gives UTF-8, which is what the JSON library expects in its strings. The name is
  // shared by the rows that list branches, so the same long text is laid out on several pages.
  const Json longBranch = QString::fromUtf8("ধানমন্ডি সাতাশ নম্বর রোডের প্রধান শাখা ও গুদাম").toStdString();
  Json registerRows = Json::array();
  // Three days, 10 to 12 March, whose figures add up: 900'000'000 collected plus 87'654'321 due
  // given is the gross 987'654'321, and 901'000'000 collected in total less 2'000'050 expenses is
  // the cash movement 898'999'950. The middle day moves 1 instead, putting the smallest amount
  // next to very large ones, and the running cash stays negative at -5000, -4999 and -4998. The
  // register totals below are sums over these rows, such as 2 x 898'999'950 + 1 = 1'797'999'901,
  // so changing a row means changing them as well.
  for (int i = 0; i < 3; ++i)
    registerRows.push_back(Json{{"day", QDate(2026, 3, 10 + i).toString(Qt::ISODate).toStdString()}, {"sales_gross_minor", 987'654'321}, {"sales_collected_minor", 900'000'000},
                                {"due_given_minor", 87'654'321}, {"due_collected_minor", 1'000'000}, {"total_collected_minor", 901'000'000},
                                {"expenses_minor", 2'000'050}, {"cash_movement_minor", i == 1 ? 1 : 898'999'950}, {"cash_running_minor", -5000 + i},
                                {"sales_count", 1234}, {"units_sold", 5678}, {"new_customers", 9}, {"profit_minor", 123'456'789}});
  // Lists are spelled Json::array because nested braces made up of string and value pairs turn
  // into a JSON object. Totals are typed in, not computed, so keep them in step with their rows.
  // In daily profit, 123'456'789 - 900 gives the gross profit 123'455'889, and 5'000'000 of
  // expenses leaves 118'455'889. In cash position, cash, bkash and card make 989'003'371 for the
  // branch; the 300'000 of unattributed settlements brings the total to 989'303'371, while
  // on_account stays outside it.
  return {
      {"analytics-daily-profit", "/api/reports/daily-profit", make<DailyProfitScreen>(),
       Json{{"branches", Json::array({Json{{"branch_id", "b1"}, {"branch_name", longBranch}, {"sales_count", 1234}, {"revenue_paisa", 987'654'321},
                                           {"gross_profit_paisa", 123'456'789}, {"margin_pct", 12.5}, {"net_after_expenses_paisa", -4'500'000}},
                                      Json{{"branch_id", "b2"}, {"branch_name", "Mirpur"}, {"sales_count", 7}, {"revenue_paisa", 70'000}, {"gross_profit_paisa", -900}}})},
            {"totals", Json{{"revenue_paisa", 987'724'321}, {"cogs_paisa", 864'268'432}, {"gross_profit_paisa", 123'455'889}, {"margin_pct", 12.5},
                            {"operating_expenses_paisa", 5'000'000}, {"net_after_expenses_paisa", 118'455'889}, {"vat_paisa", 4'938'621},
                            {"discount_paisa", 120'000}, {"lines_without_cost", 3}}},
            {"unassigned_operating_expenses_paisa", 1'000'000},
            {"operating_expenses_by_category",
             Json::array({Json{{"category", "rent"}, {"amount_paisa", 4'000'000}}, Json{{"category", "internet"}, {"amount_paisa", 1'000'000}}})}},
       Json{{"branches", Json::array()}}},
      {"analytics-product-profit", "/api/reports/product-profit", make<ProductProfitScreen>(),
       Json{{"items", Json::array({Json{{"product_id", "p1"}, {"brand_name", QString::fromUtf8("নাপা এক্সট্রা ৫০০ মিগ্রা ট্যাবলেট দীর্ঘ নামের পণ্য").toStdString()},
                                        {"units_sold", 1200}, {"profit_paisa", 45'678'900}, {"margin_pct", 23.4}, {"movement", "fast"}, {"suggested_action", "reorder"}},
                                   Json{{"product_id", "p2"}, {"brand_name", "Seclo 20"}, {"units_sold", 3}, {"profit_paisa", -1200}, {"margin_pct", -4.2},
                                        {"suggested_action", "stop_stocking"}}})},
            {"totals", Json{{"revenue_paisa", 190'000'000}, {"cogs_paisa", 144'321'100}, {"profit_paisa", 45'677'700}, {"lines_without_cost", 1}}}},
       Json{{"items", Json::array()}}},
      {"analytics-profit-by", "/api/reports/profit-by",
       [](AnalyticsRig &rig, QWidget *parent) -> QWidget * {
         // The dimension is a constructor argument, which make cannot pass. The second item has
         // the key __unspecified__ and no label, so the page has to find a wording for it without
         // one. The totals again follow the items: 12'345'678 - 50 = 12'345'628 profit on 9000 +
         // 12 = 9012 units.
         return new ProfitByDimensionScreen(*rig.container, rig.router.get(), ProfitByDimension::dosageForm, parent);
       },
       Json{{"items", Json::array({Json{{"key", "tablet"}, {"label", "tablet"}, {"units_sold", 9000}, {"revenue_paisa", 98'765'432}, {"profit_paisa", 12'345'678},
                                        {"margin_pct", 12.5}},
                                   Json{{"key", "__unspecified__"}, {"units_sold", 12}, {"revenue_paisa", 1200}, {"profit_paisa", -50}}})},
            {"totals", Json{{"units_sold", 9012}, {"revenue_paisa", 98'766'632}, {"cogs_paisa", 86'421'004}, {"profit_paisa", 12'345'628}}}},
       Json{{"items", Json::array()}}},
      {"analytics-daily-register", "/api/reports/daily-register", make<DailyRegisterScreen>(),
       Json{{"rows", registerRows},
            {"totals", Json{{"sales_count", 3702}, {"total_collected_minor", 2'703'000'000}, {"supplier_paid_minor", 0}, {"expenses_minor", 6'000'150},
                            {"cash_movement_minor", 1'797'999'901}, {"profit_minor", 370'370'367}}},
            {"lines_without_cost", 2}},
       Json{{"rows", Json::array()}}},
      {"analytics-cash-position", "/api/reports/cash-position", make<CashPositionScreen>(),
       Json{{"branches", Json::array({Json{{"branch_id", "b1"}, {"branch_name", longBranch}, {"by_method", Json{{"cash", 987'654'321}, {"bkash", 1'250'050}, {"card", 99'000}}},
                                           {"total_paisa", 989'003'371}}})},
            {"totals", Json{{"by_method", Json{{"cash", 987'654'321}, {"bkash", 1'250'050}, {"card", 99'000}, {"on_account", 5'000'000}}}, {"total_paisa", 989'303'371}}},
            {"settlements", Json{{"by_method", Json{{"nagad", 300'000}}}, {"unattributed_paisa", 300'000}}}},
       Json{{"branches", Json::array()}}},
      {"analytics-cashier-performance", "/api/reports/cashier-performance", make<CashierPerformanceScreen>(),
       Json{{"cashiers", Json::array({Json{{"cashier_user_id", "u1"}, {"cashier_name", QString::fromUtf8("মোহাম্মদ আব্দুর রহিম চৌধুরী").toStdString()}, {"sales_count", 812},
                                           {"total_revenue_paisa", 456'789'012}, {"avg_ticket_paisa", 562'548}, {"void_count", 102}, {"void_rate", 0.125}},
                                      Json{{"cashier_user_id", "u2"}, {"cashier_name", "Karim"}, {"sales_count", 40}, {"total_revenue_paisa", 80'000},
                                           {"avg_ticket_paisa", 2000}, {"void_count", 0}, {"void_rate", 0}}})},
            {"branch_shrinkage", Json::array({Json{{"branch_id", "b1"}, {"branch_name", longBranch}, {"stock_takes_finalized", 4}, {"negative_variance_units", 37},
                                                   {"shrinkage_cost_paisa", 1'234'500}}})}},
       Json{{"cashiers", Json::array()}}},
      {"analytics-theft-signals", "/api/reports/theft-signals", make<TheftSignalsScreen>(),
       Json{{"signals", Json::array({Json{{"rule", "FAST_REFUND"}, {"severity", "critical"}, {"actor_name", QString::fromUtf8("মোহাম্মদ আব্দুর রহিম").toStdString()},
                                          {"detail_paisa", 12'345'600}, {"seconds_after_sale", 42}},
                                     Json{{"rule", "VOID_RATE_OUTLIER"}, {"severity", "warning"}, {"actor_name", "Karim"}, {"value", 0.3456}},
                                     Json{{"rule", "NEW_RULE_CODE"}, {"severity", "info"}}})},
            {"fast_refund_truncated", true}},
       Json{{"signals", Json::array()}}},
      {"analytics-stock-valuation", "/api/reports/stock-valuation", make<StockValuationScreen>(),
       Json{{"items", Json::array({Json{{"brand_name", QString::fromUtf8("সেকলো ২০ মিগ্রা ক্যাপসুল বড় প্যাক").toStdString()}, {"qty", 12'000}, {"cost_paisa_total", 987'654'321},
                                        {"mrp_paisa_total", 1'234'567'890}},
                                   Json{{"brand_name", "Napa"}, {"qty", 10}, {"cost_paisa_total", 9000}, {"mrp_paisa_total", 8000}, {"cost_exceeds_mrp", true}}})},
            {"total_cost_paisa", 987'663'321}, {"total_mrp_paisa", 1'234'575'890}, {"cost_exceeds_mrp_count", 1}, {"qty_missing_cost", 1234}},
       Json{{"items", Json::array()}}},
      {"analytics-dead-stock", "/api/reports/dead-stock", make<DeadStockScreen>(),
       Json{{"items", Json::array({Json{{"brand_name", QString::fromUtf8("অ্যামোক্সিসিলিন সাসপেনশন ১০০ মিলি").toStdString()}, {"batch_no", "B-2024-0931"}, {"qty_on_hand", 140},
                                        {"tied_up_capital_paisa", 12'345'678}, {"days_since_sold", 212}},
                                   Json{{"brand_name", "Ace"}, {"qty_on_hand", 3}, {"tied_up_capital_paisa", 900}, {"never_sold", true}}})},
            {"tied_up_capital_paisa", 12'346'578}, {"dead_count", 2}, {"qty_missing_cost", 5}},
       Json{{"items", Json::array()}}},
      {"analytics-expiry", "/api/reports/expiring-batches", make<ExpiryReportScreen>(),
       Json{{"items", Json::array({Json{{"brand_name", QString::fromUtf8("অ্যামোক্সিসিলিন সাসপেনশন ১০০ মিলি").toStdString()}, {"batch_no", "B-77"}, {"qty_on_hand", 24},
                                        {"expiry_date", 1'782'842'400}, {"days_until_expiry", 12}},
                                   Json{{"brand_name", "Napa"}, {"qty_on_hand", 300}, {"expiry_date", 1'790'000'000}, {"days_until_expiry", 88}}})}},
       Json{{"items", Json::array()}}},
      {"analytics-wastage", "/api/reports/wastage", make<WastageReportScreen>(),
       Json{{"totals", Json{{"units", 42.5}, {"value_minor", 98'765'400}}},
            {"by_reason", Json::array({Json{{"reason_code", "expired"}, {"units", 40}, {"value_minor", 98'000'000}}, Json{{"reason_code", "flood"}, {"units", 2.5}, {"value_minor", 765'400}}})},
            {"by_product", Json{{"items", Json::array({Json{{"brand_name", QString::fromUtf8("নাপা এক্সট্রা").toStdString()}, {"generic_name", "Paracetamol + Caffeine"}, {"units", 40},
                                                            {"value_minor", 98'000'000}}})}}}},
       Json{{"totals", Json::object()}}},
      {"analytics-warranty", "/api/reports/warranty/summary", make<WarrantyReportScreen>(),
       Json{{"totals", Json{{"open", 12}, {"closed", 30}, {"total", 42}, {"refund_minor", 98'765'400}}},
            {"avg_turnaround_days", 4},
            {"aging", Json{{"0_7", 5}, {"8_14", 4}, {"15_30", 2}, {"30_plus", 1}}},
            {"by_status", Json{{"requested", 3}, {"repairing", 9}, {"delivered", 30}, {"refunded", 0}}},
            {"resolution_mix", Json{{"repair", 20}, {"part_replace", 6}, {"refund", 4}}},
            {"by_warrantor", Json{{"manufacturer", Json{{"count", 30}, {"estimate_minor", 123'456'700}, {"refund_minor", 0}}},
                                  {"retailer", Json{{"count", 12}, {"estimate_minor", 900'000}, {"refund_minor", 98'765'400}}}}}},
       Json{{"totals", Json{{"total", 0}}}}, BusinessVertical::gadget},
  };
}

// Each row yields six pictures: four with data, for two languages in two brightnesses, and two
// empty ones in light only. The failed state is taken from the daily profit page alone, once per
// language, after the loop.
TEST(AnalyticsGallery, EveryDashboardWithDataEmptyAndFailed) {
  // The list returned by dashboards() lives until the loop ends, so the reference d stays valid,
  // also inside the lambdas that capture it.
  for (const Dashboard &d : dashboards()) {
    SCOPED_TRACE(d.name);
    for (bool bengali : {false, true}) {
      for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        // A new rig for each picture, so no answer, language or theme carries over from the one
        // before.
        AnalyticsRig rig({.vertical = d.vertical});
        // Registered before the page opens, so that the answer is already there when the page asks
        // for it.
        rig.server.route(QStringLiteral("GET"), QString::fromLatin1(d.path), okData(d.data));
        rig.openWith([&](QWidget *parent) { return d.page(rig, parent); }, bengali, brightness, {720, 1100});
        // The answer comes over the loopback server, so the page has to be waited for before it is
        // shot. A failed ASSERT leaves the whole test, so the rows after this one get no pictures;
        // the EXPECT on the shot lets the loop go on.
        ASSERT_TRUE(rig.waitFor(QStringLiteral("report-data")));
        // The name is the same for all four variants; language and brightness are handed over as
        // well to tell them apart.
        EXPECT_TRUE(rig.shoot(QString::fromLatin1(d.name), bengali, brightness));
      }
    }
    for (bool bengali : {false, true}) {
      AnalyticsRig rig({.vertical = d.vertical});
      // The same path now answers with the empty payload, which is a success as far as the request
      // goes; only its content makes the page show report-empty.
      rig.server.route(QStringLiteral("GET"), QString::fromLatin1(d.path), okData(d.empty));
      rig.openWith([&](QWidget *parent) { return d.page(rig, parent); }, bengali, Brightness::light, {720, 700});
      ASSERT_TRUE(rig.waitFor(QStringLiteral("report-empty")));
      EXPECT_TRUE(rig.shoot(QString::fromLatin1(d.name) + QStringLiteral("-empty"), bengali, Brightness::light));
    }
  }
  // One rig does for both languages here, since the failing answer is the same and the page is
  // opened anew on each pass.
  AnalyticsRig failed;
  // Both the status and the body say failure, and the page must turn that into report-error.
  failed.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/daily-profit"), LoopbackHttpResponse::json(500, Json{{"ok", false}}));
  for (bool bengali : {false, true}) {
    failed.openWith([&](QWidget *parent) { return new DailyProfitScreen(*failed.container, failed.router.get(), parent); }, bengali, Brightness::light, {720, 700});
    ASSERT_TRUE(failed.waitFor(QStringLiteral("report-error")));
    // Named for the state and not for the dashboard, unlike the pictures above.
    EXPECT_TRUE(failed.shoot(QStringLiteral("analytics-error"), bengali, Brightness::light));
  }
}

// Four verticals in two languages and two brightnesses make 16 pictures. No report answer is
// registered and nothing is waited for: the tiles are there once the hub is open.
TEST(AnalyticsGallery, TheHubOfEachVertical) {
  const struct {
    BusinessVertical vertical;
    const char *name;
  } verticals[] = {{BusinessVertical::virarozi, "analytics-hub-pharmacy"},
                   {BusinessVertical::supermarket, "analytics-hub-supermarket"},
                   {BusinessVertical::gadget, "analytics-hub-gadget"},
                   {BusinessVertical::motors, "analytics-hub-motors"}};
  for (const auto &v : verticals) {
    for (bool bengali : {false, true}) {
      for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        AnalyticsRig rig({.vertical = v.vertical});
        // Taller than the dashboard pictures because the hub is a long list, up to 18 tiles for
        // virarozi.
        rig.open<AnalyticsHubScreen>(bengali, brightness, {720, 1500});
        EXPECT_TRUE(rig.shoot(QString::fromLatin1(v.name), bengali, brightness));
      }
    }
  }
}

}  // namespace analytics_gallery_test
}  // namespace tavro::analytics_test
