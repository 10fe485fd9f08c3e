// Renders the reports home (figures for a pharmacy, a supermarket, a gadget shop and a dealer; no sales;
// failed; the sample when signed out), the Mushak and NBR pages with a result and with an error, the sales
// export detailed and grouped with a result, and the three velocity tabs, in English and Bengali, light
// and dark, to PNG files under <build>/gallery.
#include "tavrolinde_mobile/src/screens/reports/reports_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/sales_report_export_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/vat_export_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/velocity_reports_screen_p.h"
#include "tests/tavrolinde_mobile/screens/reports/reports_area_test_support.h"

#include <QScrollArea>
#include <QTabBar>

#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace reports_area_gallery_test {

// Puts each screen into a chosen state with fixed server answers, waits for the widget that marks
// that state and saves a picture of it. Every state is repeated for both languages and both
// brightnesses. The tests check that the state came up and that the picture was saved; how it
// looks is left to whoever opens it. Routes are set before the screen opens, because opening it
// may start its reads.
template <class F>
void eachLook(F shoot) {
  // The order is English light, English dark, Bengali light, Bengali dark. A failed ASSERT inside
  // the callback ends that look only, and the remaining ones are still shot.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) shoot(bn, brightness);
  }
}

// The number of sales picks the state: 437 fills the page and 0 brings up the empty one, even
// though the top sellers and the cash position are still served.
void serveHome(ReportsAreaRig &rig, int sales) {
  Json items = Json::array();
  // Totals rise by 1,000 from 1,234,567, so sale 0 has 1,234,567 and sale 436 has 1,670,567.
  // Nothing is random, so the figures are equal in every run.
  for (int i = 0; i < sales; ++i) items.push_back(Json{{"id", "s" + std::to_string(i)}, {"total_minor", 1'234'567 + i * 1'000}});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), okData(Json{{"items", items}, {"has_more", false}}));
  // The first seller has a very long name in two scripts and a large revenue to strain the layout;
  // the second has no manufacturer, which shows the line without one.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/top-sellers"),
                   okData(Json{{"items", Json::array({Json{{"brand_name", "Napa Extra 500 mg (ট্যাবলেট) — Family Pack of Thirty Strips"},
                                                           {"generic_name", "প্যারাসিটামল + ক্যাফেইন"}, {"manufacturer", "Beximco Pharmaceuticals Ltd."},
                                                           {"units_sold", 1240}, {"revenue_paisa", 998'765'400}},
                                                      Json{{"brand_name", "Seclo 20"}, {"generic_name", "Omeprazole"}, {"units_sold", 312},
                                                           {"revenue_paisa", 2'184'000}},
                                                      Json{{"brand_name", "Ace Plus"}, {"generic_name", "Paracetamol"}, {"manufacturer", "Square"},
                                                           {"units_sold", 97}, {"revenue_paisa", 184'300}}})}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/cash-position"),
                   okData(Json{{"totals", Json{{"by_method", Json{{"cash", 612'000}, {"bkash", 231'000}, {"bkash_stub", 9'000},
                                                                  {"nagad", 88'000}, {"card", 40'000}, {"bank", 20'000}}}}}}));
}

// The name is the picture's file name, serve sets the routes and waitFor is the widget that shows
// the wanted state was reached. Options are taken by value and used for each of the four rigs.
void shootHome(const char *name, AreaOptions options, const std::function<void(ReportsAreaRig &)> &serve, const char *waitFor) {
  eachLook([&](bool bn, Brightness brightness) {
    // Each look gets its own rig, so no data or page state carries over from the look before.
    ReportsAreaRig rig(options);
    serve(rig);
    rig.open<ReportsScreen>(bn, brightness, {1000, 1500});
    // The name is added to the message because seven sets of pictures come through this one
    // helper.
    ASSERT_TRUE(rig.waitFor(QString::fromLatin1(waitFor))) << name;
    ASSERT_TRUE(rig.shoot(QString::fromLatin1(name), bn, brightness, 300));
  });
}

TEST(ReportsAreaGallery, HomeInItsStates) {
  const struct {
    const char *name;
    BusinessVertical vertical;
  } shops[] = {{"reports-home-pharmacy", BusinessVertical::virarozi},
               {"reports-home-supermarket", BusinessVertical::supermarket},
               {"reports-home-gadget", BusinessVertical::gadget},
               {"reports-home-motors", BusinessVertical::motors}};
  // All four shops get the same sales, sellers and payments, so differences between their pictures
  // come from the vertical alone.
  for (const auto &shop : shops) {
    AreaOptions options;
    options.vertical = shop.vertical;
    shootHome(shop.name, options, [](ReportsAreaRig &rig) { serveHome(rig, 437); }, "reports-payment-mix");
  }
  shootHome("reports-home-empty", {}, [](ReportsAreaRig &rig) { serveHome(rig, 0); }, "reports-empty");
  // Refusing the sales read is enough to bring the home page to its error state, so no other route
  // is set here.
  shootHome("reports-home-error", {}, [](ReportsAreaRig &rig) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), refusal(500, "server_error", "Database unavailable"));
  }, "reports-error");
  AreaOptions signedOut;
  signedOut.signedIn = false;
  // Signed out, no route is served; the page shows its sample figures, and the pill that marks
  // them as such is what the wait looks for.
  shootHome("reports-home-mock", signedOut, [](ReportsAreaRig &) {}, "reports-mock-pill");
}

// The two files are tiny stand-alone contents, as only the summary matters to the picture. Its
// amounts are in paisa and large on purpose: 98,765,432,100 is 987,654,321.00 taka, which tests
// the width of the figures.
Json vatAnswer(bool nbr) {
  Json summary = Json{{"sales_count", 18'240}, {"total_revenue_paisa", 98'765'432'100}, {"total_vat_paisa", 14'814'814'800},
                      {"generated_at_iso", "2026-01-05T09:04:00Z"}, {"fiscal_year", "2025-26"}};
  if (nbr) {
    summary["branch_id"] = "brn_dhanmondi_27";
    // A negative amount, minus 1,250.50 taka, so that the picture also shows how a minus sign is
    // set.
    summary["vat_reconciliation_paisa"] = -125'050;
  }
  return Json{{"csv_b64", base64Of("a,b\r\n")}, {"pdf_b64", base64Of("%PDF-1.4\n%%EOF\n")}, {"summary", summary}};
}

// The prefix must match the screen's widget names, as every name is built from it: "mushak" clicks
// mushak-generate, waits for mushak-result or mushak-error and saves mushak-export-result or
// mushak-export-error.
template <class Screen>
void shootVat(const char *prefix, const char *path, bool nbr) {
  eachLook([&](bool bn, Brightness brightness) {
    for (const bool failed : {false, true}) {
      AreaOptions options;
      // A fixed date keeps whatever the page derives from today the same in each run.
      options.now = QDateTime(QDate(2026, 2, 10), QTime(12, 0), QTimeZone::utc());
      ReportsAreaRig rig(options);
      // The failing answer carries a long sentence, so the error picture shows how a message of
      // real length wraps.
      rig.server.route(QStringLiteral("POST"), QString::fromLatin1(path),
                       failed ? refusal(422, "no_sales", "No completed sales were found for this period; nothing to export.")
                              : okData(vatAnswer(nbr)));
      rig.open<Screen>(bn, brightness, {760, 900});
      rig.click(QString::fromLatin1(prefix) + QStringLiteral("-generate"));
      ASSERT_TRUE(rig.waitFor(QString::fromLatin1(prefix) + (failed ? QStringLiteral("-error") : QStringLiteral("-result"))));
      ASSERT_TRUE(rig.shoot(QString::fromLatin1(prefix) + (failed ? QStringLiteral("-export-error") : QStringLiteral("-export-result")), bn, brightness));
    }
  });
}

TEST(ReportsAreaGallery, VatExports) {
  shootVat<MushakExportScreen>("mushak", "/api/exports/mushak", false);
  shootVat<NbrExportScreen>("nbr", "/api/exports/nbr", true);
}

TEST(ReportsAreaGallery, SalesExportDetailedAndGrouped) {
  eachLook([](bool bn, Brightness brightness) {
    for (const bool grouped : {false, true}) {
      AreaOptions options;
      // 06:00 UTC is noon in Bangladesh, the same calendar day in both zones, so the date does not
      // depend on which one is used. It is also the last day of the range in the summary below.
      options.now = QDateTime(QDate(2026, 3, 20), QTime(6, 0), QTimeZone::utc());
      ReportsAreaRig rig(options);
      // The branch has a long Bengali name with a bracketed part, to show how the branch choice
      // copes with it.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                       okData(Json{{"items", Json::array({Json{{"id", "brn_1"}, {"name", "ধানমন্ডি ২৭ নম্বর রোড শাখা (প্রধান কার্যালয়)"}, {"is_active", true}}})}}));
      // The summary adds up: subtotal 98,765,432,100 less discount 1,234,500 is net
      // 98,764,197,600, and with VAT 14,814,814,800 that gives gross 113,579,012,400. Keep it so
      // when changing a figure, or the picture will show a sum that does not fit.
      rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"),
                       okData(Json{{"csv_b64", base64Of("a\r\n")},
                                   {"pdf_b64", base64Of("%PDF-1.4\n%%EOF\n")},
                                   {"summary", Json{{"sales_count", 18'240}, {"voided_count", 14}, {"refunded_count", 62},
                                                    {"subtotal_paisa", 98'765'432'100}, {"discount_paisa", 1'234'500}, {"vat_paisa", 14'814'814'800},
                                                    {"net_total_paisa", 98'764'197'600}, {"gross_total_paisa", 113'579'012'400},
                                                    {"from", "2026-03-13"}, {"to", "2026-03-20"}, {"generated_at", "2026-03-20 14:05 +06:00"}}}}));
      rig.open<SalesReportExportScreen>(bn, brightness, {760, 1500});
      // The detailed picture keeps the page's own default; only the grouped one changes the
      // choice, by position, so reordering the entries would change what is shot.
      if (grouped) rig.chooseIndex(QStringLiteral("sales-export-group-by"), 3);
      // The watermark is switched on before its text is typed, so both pictures show that part of
      // the form filled in.
      rig.click(QStringLiteral("sales-export-watermark-toggle"));
      rig.type(QStringLiteral("sales-export-watermark-text"), QStringLiteral("COPY"));
      rig.click(QStringLiteral("sales-export-generate"));
      ASSERT_TRUE(rig.waitFor(QStringLiteral("sales-export-result")));
      ASSERT_TRUE(rig.shoot(grouped ? QStringLiteral("sales-export-grouped") : QStringLiteral("sales-export-detail"), bn, brightness, 300));
    }
  });
}

TEST(ReportsAreaGallery, VelocityTabs) {
  eachLook([](bool bn, Brightness brightness) {
    ReportsAreaRig rig;
    Json items = Json::array();
    const char *names[] = {"Napa Extra 500 mg (ট্যাবলেট) — Family Pack of Thirty Strips", "Seclo 20", "Sergel 20 mg", "Ace Plus", "Fexo 120"};
    for (int i = 0; i < 5; ++i) {
      // Figures fall from row to row: p0 has 980 sold at 32.66 a day, p4 has 300 at 10.66.
      Json row = Json{{"product_id", "p" + std::to_string(i)}, {"brand_name", names[i]}, {"units_sold", 980 - i * 170},
                      {"units_per_day", 32.66 - i * 5.5}, {"revenue_paisa", 123'456'700 - i * 9'000'000}, {"stock_on_hand", 40 + i}};
      // Rows 0, 2 and 4 get 12, 14 and 16 days of stock and rows 1 and 3 get none, so one picture
      // shows the value both present and missing.
      if (i % 2 == 0) row["days_of_stock"] = 12.0 + i;
      // The variant goes to the row that already has the longest name, which makes it the hardest
      // one to fit.
      if (i == 0) row["variant_label"] = "৫০০ মি.গ্রা.";
      items.push_back(row);
    }
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), okData(Json{{"items", items}}));
    Json series = Json::array();
    // The remainder makes an uneven but repeatable line between 40,000 and 129,999: day 11 gives
    // 127,109 and day 12 drops to 45,028.
    for (int i = 0; i < 30; ++i) series.push_back(Json{{"bucket", "d"}, {"value", 40'000 + (i * 7'919) % 90'000}});
    // The change agrees with the totals: 2,345,678,900 is 235,802,400 above 2,109,876,500, which
    // is 11.18 percent. The truncated flag is set here and absent from the empty trend in the next
    // test.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/trends"),
                     okData(Json{{"metric", "revenue"}, {"series", series},
                                 {"summary", Json{{"current_period_total", 2'345'678'900}, {"previous_period_total", 2'109'876'500}, {"change_pct", 11.18}}},
                                 {"truncated", true}}));
    rig.open<VelocityReportsScreen>(bn, brightness, {900, 900});
    ASSERT_TRUE(rig.waitFor(QStringLiteral("velocity-row-fast-p0")));
    ASSERT_TRUE(rig.shoot(QStringLiteral("velocity-fast"), bn, brightness));
    // One rig serves all three tabs, and the fast and slow tabs read the same route and so get the
    // same five products. The row names differ by "fast" and "slow", so the wait cannot be met by
    // the tab just left.
    rig.visible<QTabBar>(QStringLiteral("velocity-tabs"))->setCurrentIndex(1);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("velocity-row-slow-p0")));
    ASSERT_TRUE(rig.shoot(QStringLiteral("velocity-slow"), bn, brightness));
    rig.visible<QTabBar>(QStringLiteral("velocity-tabs"))->setCurrentIndex(2);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("trend-body")));
    ASSERT_TRUE(rig.shoot(QStringLiteral("velocity-trends"), bn, brightness));
  });
}

// The velocity page while its read is held, then with no sales in the window and the trend with no sales.
TEST(ReportsAreaGallery, VelocityLoadingAndEmpty) {
  eachLook([](bool bn, Brightness brightness) {
    {
      // The stalled answer holds the page in its loading state, so the picture does not race with
      // a reply. The inner block ends this rig, with its read still open, before the next one is
      // built.
      ReportsAreaRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), test::LoopbackHttpResponse::stalled());
      rig.open<VelocityReportsScreen>(bn, brightness, {900, 760});
      ASSERT_TRUE(rig.waitFor(QStringLiteral("velocity-loading")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("velocity-loading"), bn, brightness));
    }
    ReportsAreaRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), okData(Json{{"items", Json::array()}}));
    // Both totals are zero, so the change is given as 0 and no percentage of nothing is asked for;
    // the empty series is what leads to trend-empty.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/trends"),
                     okData(Json{{"metric", "revenue"}, {"series", Json::array()},
                                 {"summary", Json{{"current_period_total", 0}, {"previous_period_total", 0}, {"change_pct", 0}}}}));
    rig.open<VelocityReportsScreen>(bn, brightness, {900, 760});
    ASSERT_TRUE(rig.waitFor(QStringLiteral("velocity-empty")));
    ASSERT_TRUE(rig.shoot(QStringLiteral("velocity-empty"), bn, brightness));
    rig.visible<QTabBar>(QStringLiteral("velocity-tabs"))->setCurrentIndex(2);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("trend-empty")));
    ASSERT_TRUE(rig.shoot(QStringLiteral("velocity-trends-empty"), bn, brightness));
  });
}

}  // namespace reports_area_gallery_test
}  // namespace tavro::reports_test
