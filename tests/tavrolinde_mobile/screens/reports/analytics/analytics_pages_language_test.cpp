// The analytics hub, the website analytics and the warranty report opened in English and switched to
// Bengali while they show, over a loopback server as the cloud API: the hub scrolled, the website analytics
// on a range and an order chosen with its geography in reach, and with a section failed; the warranty
// report loaded and scrolled, and failed. None of them may keep an English text the page has in Bengali,
// lose what the user chose or scrolled, or ask the server again.
#include "tavrolinde_mobile/src/screens/reports/analytics/analytics_hub_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/warranty_report_screen_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/reports/analytics/analytics_test_support.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::analytics_test {
namespace analytics_pages_language_test {

// Each page case runs through three rigs. One is opened in English and one in Bengali to collect
// the texts of both languages, and the third is opened in English and switched while its page
// shows. The texts of the switched page are then compared with the two sets, and its server's
// request count with the count before the switch. The routes must be set before a page opens, and
// the user's choices must be made before the count is taken, or their own requests would look like
// reloads.
const char *const kStorefrontPaths[] = {"/api/analytics/overview", "/api/analytics/sales", "/api/analytics/funnel",
                                        "/api/analytics/top-products", "/api/analytics/search-terms", "/api/analytics/traffic"};

// Bodies are tied to paths by index, so reordering kStorefrontPaths would serve the wrong body to
// a section. Just the funnel can fail; the other five paths answer 200 either way.
void serveStorefront(AnalyticsRig &rig, bool funnelFails) {
  // The previous period gives three comparisons: sessions up from 1000 to 1200 (20%), orders level
  // at 30, and revenue against a base of zero, which has no percentage.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kStorefrontPaths[0]),
                   okData(Json{{"sessions", 1200}, {"unique_visitors", 900}, {"page_views", 4000}, {"product_views", 2100}, {"searches", 300},
                               {"add_to_carts", 120}, {"begin_checkouts", 60}, {"orders", 30}, {"revenue_minor", 3'751'500},
                               {"conversion_rate_pct", 2.5}, {"returning_rate_pct", 27.44},
                               {"previous", Json{{"sessions", 1000}, {"orders", 30}, {"revenue_minor", 0}}}}));
  // The figures agree with each other: 500 + 1,250,050 is 1,250,550, and over 4 orders that is
  // 312,637 with the half dropped.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kStorefrontPaths[1]),
                   okData(Json{{"series", Json::array({Json{{"gross_minor", 500}}, Json{{"gross_minor", 1250050}}})},
                               {"total_gross_minor", 1'250'550}, {"orders", 4}, {"aov_minor", 312'637}}));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kStorefrontPaths[2]),
                   funnelFails ? LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "boom"}, {"message", "down"}}}})
                               : okData(Json{{"steps", Json::array({Json{{"step", "sessions"}, {"value", 200}, {"rate_of_sessions_pct", 100}},
                                                                    Json{{"step", "purchases"}, {"value", 3}, {"rate_of_sessions_pct", 1.5}}})},
                                             {"conversion_rate_pct", 1.5}}));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kStorefrontPaths[3]),
                   okData(Json{{"rows", Json::array({Json{{"product_id", "p2"}, {"name", "Napa Extra"}, {"views", 3}, {"purchases", 1},
                                                          {"view_to_buy_pct", 33.3}}})}}));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kStorefrontPaths[4]),
                   okData(Json{{"rows", Json::array({Json{{"term", "napa"}, {"searches", 42}}})}}));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kStorefrontPaths[5]),
                   okData(Json{{"rows", Json::array({Json{{"key", "BD"}, {"count", 1000}, {"views", 10}, {"purchases", 1}},
                                                     Json{{"key", "IN"}, {"count", 1}, {"views", 50}}})}}));
}

// The counts add up: 12 open and 30 closed make 42, the ageing buckets 5 + 4 + 2 + 1 make the 12
// open, and the statuses 3 + 9 + 30 make 42 again.
Json warrantyAnswer() {
  return Json{{"totals", Json{{"open", 12}, {"closed", 30}, {"total", 42}, {"refund_minor", 98'765'400}}},
              {"avg_turnaround_days", 4},
              {"aging", Json{{"0_7", 5}, {"8_14", 4}, {"15_30", 2}, {"30_plus", 1}}},
              {"by_status", Json{{"requested", 3}, {"repairing", 9}, {"delivered", 30}}},
              {"resolution_mix", Json{{"repair", 20}, {"refund", 4}}},
              {"by_warrantor", Json{{"manufacturer", Json{{"count", 30}, {"estimate_minor", 123'456'700}, {"refund_minor", 0}}}}}};
}

struct PageCase {
  const char *page;
  std::function<void(AnalyticsRig &rig, bool bengali)> open;
  // What shows once the page is ready.
  const char *shown;
  // Runs in all three rigs, so both reference sets are read from a page in the same state as the
  // one that is switched.
  std::function<void(AnalyticsRig &rig)> change;
  // Runs in the switched rig alone, after the switch, to check that what `change` did is still
  // there.
  std::function<void(AnalyticsRig &rig)> kept;
  BusinessVertical vertical = BusinessVertical::virarozi;
};

// The wait for the range matters because a scroll bar clamps its value: asking for 150 with a
// maximum of 0 would leave it at 0. A failed ASSERT leaves this helper but not the calling test.
void scrollTo(AnalyticsRig &rig, const char *key, int place) {
  rig.flushDeletes();
  QScrollArea *area = nullptr;
  // The page's content is laid out a turn after it is shown: on a busy machine the range was still empty here.
  ASSERT_TRUE(rig.settleUntil([&] {
    area = rig.visible<QScrollArea>(QString::fromLatin1(key));
    return area && area->verticalScrollBar()->maximum() >= place;
  })) << key << " scrolls";
  area->verticalScrollBar()->setValue(place);
}

// Widgets already waiting for deletion are flushed first, so a scroll area that was replaced can't
// be found in place of the one that shows.
void scrolledTo(AnalyticsRig &rig, const char *key, int place) {
  rig.flushDeletes();
  auto *area = rig.visible<QScrollArea>(QString::fromLatin1(key));
  ASSERT_NE(area, nullptr) << key;
  EXPECT_EQ(area->verticalScrollBar()->value(), place) << "where it was scrolled";
}

void choose(AnalyticsRig &rig, const char *chip) {
  rig.flushDeletes();
  auto *shown = rig.visible<FilterChip>(QString::fromLatin1(chip));
  ASSERT_NE(shown, nullptr) << chip;
  shown->click();
  rig.settle(40);
}

// False means either that the chip is not selected or that no such chip shows.
bool chosen(AnalyticsRig &rig, const char *chip) {
  rig.flushDeletes();
  auto *shown = rig.visible<FilterChip>(QString::fromLatin1(chip));
  return shown && shown->isSelectedChip();
}

TEST(AnalyticsPagesLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWithWhatWasChosen) {
  // The destructor puts the locale back even when the test body is left early, so later tests
  // don't inherit Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // A real function that does nothing, because calling an empty std::function throws.
  const auto nothing = [](AnalyticsRig &) {};
  const auto openStorefront = [](bool funnelFails) {
    return [funnelFails](AnalyticsRig &rig, bool bengali) {
      serveStorefront(rig, funnelFails);
      // The window is 2400 high to bring the lower sections into view, while the scrolled pages
      // get 500 so that their content overflows.
      rig.openWith([&](QWidget *parent) { return new StorefrontAnalyticsScreen(*rig.container, rig.router.get(), parent); }, bengali,
                   Brightness::light, {900, 2400});
    };
  };
  const auto openWarranty = [](const LoopbackHttpResponse &answer) {
    // The answer is captured by value, as the temporary it was passed as is gone by the time the
    // case opens its page.
    return [answer](AnalyticsRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/warranty/summary"), answer);
      rig.openWith([&](QWidget *parent) { return new WarrantyReportScreen(*rig.container, rig.router.get(), parent); }, bengali,
                   Brightness::light, {900, 500});
    };
  };
  const PageCase cases[] = {
      {"analytics hub scrolled",
       [](AnalyticsRig &rig, bool bengali) {
         rig.openWith([&](QWidget *parent) { return new AnalyticsHubScreen(*rig.container, rig.router.get(), parent); }, bengali,
                      Brightness::light, {900, 500});
       },
       "analytics-tile-report-profit-by-cashier", [](AnalyticsRig &rig) { scrollTo(rig, "analytics-hub-list", 150); },
       [](AnalyticsRig &rig) {
         scrolledTo(rig, "analytics-hub-list", 150);
         // A rebuild that left the old tiles beside the new ones would double this count.
         EXPECT_EQ(rig.shown(QStringLiteral("analytics-tile-title")).size(), 18) << "every tile, once";
       }},
      {"website analytics on a range and an order chosen",
       openStorefront(false), "sa-geo-data",
       [](AnalyticsRig &rig) {
         choose(rig, "sa-range-7d");
         choose(rig, "sa-sort-purchases");
         // Choosing a range or an order may send sections back to loading, so the geography has to
         // be back before its own chip is looked up.
         EXPECT_TRUE(rig.settleUntil([&] { return rig.shown(QStringLiteral("sa-section-loading")).isEmpty() && rig.shows(QStringLiteral("sa-geo-data")); }));
         choose(rig, "sa-geo-metric-views");
       },
       [](AnalyticsRig &rig) {
         EXPECT_TRUE(chosen(rig, "sa-range-7d"));
         EXPECT_FALSE(chosen(rig, "sa-range-30d"));
         EXPECT_TRUE(chosen(rig, "sa-sort-purchases"));
         EXPECT_TRUE(chosen(rig, "sa-geo-metric-views"));
         EXPECT_TRUE(rig.shows(QStringLiteral("sa-product-row-0")));
       }},
      {"website analytics with a section failed", openStorefront(true), "sa-geo-data", nothing,
       [](AnalyticsRig &rig) { EXPECT_TRUE(rig.shows(QStringLiteral("sa-kpi-revenue"))); }},
      {"warranty report scrolled", openWarranty(okData(warrantyAnswer())), "warranty-report-share-csv",
       [](AnalyticsRig &rig) { scrollTo(rig, "report-data", 120); },
       [](AnalyticsRig &rig) {
         scrolledTo(rig, "report-data", 120);
         EXPECT_TRUE(rig.shows(QStringLiteral("warranty-aging-30_plus")));
       },
       BusinessVertical::gadget},
      {"warranty report that failed",
       openWarranty(LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "boom"}, {"message", "down"}}}})), "report-error",
       nothing, nothing, BusinessVertical::gadget},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    AnalyticsOptions options;
    options.vertical = c.vertical;
    // This lambda returns a value, and the ASSERT macros work only in functions returning void,
    // hence EXPECT.
    const auto opened = [&](AnalyticsRig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.waitFor(QString::fromLatin1(c.shown))) << c.shown;
      c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    AnalyticsRig english(options);
    const QSet<QString> englishTexts = opened(english, false);
    AnalyticsRig bengali(options);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    AnalyticsRig rig(options);
    opened(rig, false);
    // Taken after the page has settled, so that whatever is asked later comes from the switch.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // The control for the check above: the English texts passed off as the switched page must be
    // reported, otherwise an empty list would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    c.kept(rig);
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace analytics_pages_language_test
}  // namespace tavro::analytics_test
