// The website analytics page over a loopback server: which requests go out and when, each section failing
// and retrying on its own, range and sort changes, the empty bodies and the figures in both languages, and
// the geography section's selection, metric, layout and globe.
#include "tavrolinde_mobile/src/screens/reports/analytics/geo_section_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/globe/globe_geometry.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_widgets_p.h"

#include "tests/tavrolinde_mobile/screens/reports/analytics/analytics_test_support.h"

#include <QAction>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

#include <gtest/gtest.h>

namespace tavro::analytics_test {
namespace storefront_analytics_screen_test {

// Drives the page through clicks and scrolling, then checks both the requests the loopback server
// received and the widgets on show. serveAll routes a good answer for every path, a test may route
// some paths again, and openPage comes after that, because the page asks as soon as it opens.
// loaded, scrollUntilShown and openGeo wait for the answers to reach the widgets. The order of
// these paths is a contract: tests address them by index, and loops that stop at 5 leave out the
// geography, the last one, which asks later than the rest.
const char *const kPaths[] = {"/api/analytics/overview", "/api/analytics/sales", "/api/analytics/funnel", "/api/analytics/top-products",
                              "/api/analytics/search-terms", "/api/analytics/traffic"};

// The figures are chosen for the badges: sessions 1200 against 1000 give +20.0%, while the
// previous revenue of 0 allows no percentage and gives a dash. Revenue is in minor units, so
// 3'751'500 shows as 37,515.
Json overviewData() {
  return Json{{"sessions", 1200}, {"unique_visitors", 900}, {"page_views", 4000}, {"product_views", 2100}, {"searches", 300},
              {"add_to_carts", 120}, {"begin_checkouts", 60}, {"orders", 30}, {"revenue_minor", 3'751'500}, {"conversion_rate_pct", 2.5},
              {"returning_rate_pct", 27.44},
              {"previous", Json{{"sessions", 1000}, {"orders", 30}, {"revenue_minor", 0}, {"conversion_rate_pct", 2.0}, {"unique_visitors", 950}}}};
}

// The ranking depends on the metric: by count it is BD 1000, XK 4, IN 1, and by views IN 50, BD
// 10, XK 0. Selection tests rely on India moving from last to first. IN and xk leave out
// purchases, so the parser has to accept rows without it.
Json geoData() {
  return Json{{"rows", Json::array({Json{{"key", "BD"}, {"count", 1000}, {"views", 10}, {"purchases", 1}}, Json{{"key", "IN"}, {"count", 1}, {"views", 50}},
                                    Json{{"key", "xk"}, {"count", 4}, {"views", 0}}})}};
}

// Call it before routing a path differently, since the later route replaces the earlier one.
void serveAll(AnalyticsRig &rig) {
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[0]), okData(overviewData()));
  // The series adds up to the total, 500 + 0 + 1'250'050 = 1'250'550, and the average over 4
  // orders is cut to whole minor units.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[1]),
                   okData(Json{{"series", Json::array({Json{{"gross_minor", 500}}, Json{{"gross_minor", 0}}, Json{{"gross_minor", 1250050}}})},
                               {"total_gross_minor", 1'250'550}, {"orders", 4}, {"aov_minor", 312'637}}));
  // The rate for wishlist_adds differs on purpose from 20 / 200 = 10%: a shown 34% proves that the
  // page prints the rate it was sent and does not work one out. The key is also one the page has
  // no label for.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[2]),
                   okData(Json{{"steps", Json::array({Json{{"step", "sessions"}, {"value", 200}, {"rate_of_sessions_pct", 100}},
                                                      Json{{"step", "wishlist_adds"}, {"value", 20}, {"rate_of_sessions_pct", 33.5}},
                                                      Json{{"step", "purchases"}, {"value", 0}, {"rate_of_sessions_pct", 0.4}}})},
                               {"conversion_rate_pct", 1.5}}));
  // A handler, not a fixed answer, so that the second product's name follows the sort that was
  // asked for. A test can then tell from the title that the new answer reached the screen. The
  // first product has no name at all.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[3]), [](const LoopbackHttpRequest &request) {
    const bool byPurchases = request.query.queryItemValue(QStringLiteral("sort")) == QLatin1String("purchases");
    return okData(Json{{"rows", Json::array({Json{{"product_id", "prd_abcdefghijkl"}, {"views", 120}, {"purchases", 7}, {"view_to_buy_pct", 5.83}},
                                             Json{{"product_id", "p2"}, {"name", byPurchases ? "Seclo 20" : "Napa Extra"}, {"views", 3},
                                                  {"purchases", 1}, {"view_to_buy_pct", 33.3}}})}});
  });
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[4]), okData(Json{{"rows", Json::array({Json{{"term", "napa"}, {"searches", 42}}})}}));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[5]), okData(geoData()));
}

LoopbackHttpResponse failed() { return LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "boom"}, {"message", "down"}}}}); }

// At the default height of 600 the geography starts out of reach and sends nothing. Tests that
// need it pass a taller size or scroll.
StorefrontAnalyticsScreen *openPage(AnalyticsRig &rig, bool bn = false, QSize size = {900, 600}) {
  return rig.openWith([&](QWidget *parent) { return new StorefrontAnalyticsScreen(*rig.container, rig.router.get(), parent); }, bn,
                      Brightness::light, size);
}

bool loaded(AnalyticsRig &rig) {
  // An unreached geography counts as one section still loading, so one is allowed until
  // sa-geo-section shows, and none after that. True therefore does not promise that the geography
  // has arrived; tests that need it wait for its own widgets.
  return rig.settleUntil([&] { return rig.shown(QStringLiteral("sa-section-loading")).size() <= (rig.shows(QStringLiteral("sa-geo-section")) ? 0 : 1); });
}

void scrollToEnd(AnalyticsRig &rig) {
  auto *list = rig.visible<QScrollArea>(QStringLiteral("sa-list"));
  // Sections that load later move the maximum, so a single call may stop short of the final end.
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  rig.settle();
}

// Scrolls to the end as a reader does, again while the sections above still grow, until `name` shows.
bool scrollUntilShown(AnalyticsRig &rig, const QString &name) {
  // Twenty turns bound the wait. Running out returns false, so that the caller's ASSERT reports
  // the line that needed the widget.
  for (int turn = 0; turn < 20; ++turn) {
    scrollToEnd(rig);
    if (rig.waitFor(name, 500)) return true;
  }
  return false;
}

TEST(StorefrontAnalytics, FiveRequestsStartTogetherAndTheGeographyOnceInReach) {
  AnalyticsRig rig;
  serveAll(rig);
  openPage(rig);
  ASSERT_TRUE(loaded(rig));
  for (int i = 0; i < 5; ++i) {
    // An ASSERT, because first() below needs a list that is not empty.
    ASSERT_EQ(rig.requests(kPaths[i]).size(), 1) << kPaths[i];
    EXPECT_EQ(rig.requests(kPaths[i]).first().query.queryItemValue(QStringLiteral("range")), QStringLiteral("30d"));
  }
  EXPECT_EQ(rig.requests(kPaths[0]).first().query.queryItemValue(QStringLiteral("compare")), QStringLiteral("1"));
  EXPECT_EQ(rig.requests(kPaths[3]).first().query.queryItemValue(QStringLiteral("sort")), QStringLiteral("views"));
  // This has to be checked before the scroll, which is what triggers the sixth request.
  EXPECT_EQ(rig.requests(kPaths[5]).size(), 0);
  ASSERT_TRUE(scrollUntilShown(rig, QStringLiteral("sa-geo-row-BD")));
  ASSERT_EQ(rig.requests(kPaths[5]).size(), 1);
  EXPECT_EQ(rig.requests(kPaths[5]).first().query.queryItemValue(QStringLiteral("dimension")), QStringLiteral("geo"));
}

TEST(StorefrontAnalytics, ASectionFailsAndRetriesOnItsOwn) {
  AnalyticsRig rig;
  serveAll(rig);
  // The route keeps failing, so the retry fails as well. The test is about which requests go out,
  // not about recovery.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[2]), failed());
  openPage(rig);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("sa-section-error")));
  ASSERT_TRUE(loaded(rig));
  EXPECT_EQ(rig.shown(QStringLiteral("sa-section-error")).size(), 1);
  EXPECT_TRUE(rig.shows(QStringLiteral("sa-kpi-revenue")));
  // With one section failed there is one retry button, so the name is unambiguous.
  rig.click(QStringLiteral("sa-section-retry"));
  rig.settleUntil([&] { return rig.requests(kPaths[2]).size() == 2; });
  // Settling once more after the second request gives a surplus third one time to show up before
  // the exact count.
  rig.settle();
  EXPECT_EQ(rig.requests(kPaths[2]).size(), 2);
  for (const int other : {0, 1, 3, 4}) EXPECT_EQ(rig.requests(kPaths[other]).size(), 1) << kPaths[other];
}

TEST(StorefrontAnalytics, RangeSortAndRefresh) {
  AnalyticsRig rig;
  serveAll(rig);
  StorefrontAnalyticsScreen *page = openPage(rig);
  ASSERT_TRUE(loaded(rig));
  rig.click(QStringLiteral("sa-range-30d"));
  rig.settle();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.requests(kPaths[i]).size(), 1) << "the chip already shown asks nothing";
  rig.click(QStringLiteral("sa-sort-purchases"));
  // The count says that the request went out; loaded below then waits for its answer to replace
  // the rows before the title is read.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests(kPaths[3]).size() == 2; }));
  EXPECT_EQ(rig.requests(kPaths[3]).last().query.queryItemValue(QStringLiteral("sort")), QStringLiteral("purchases"));
  ASSERT_TRUE(loaded(rig));
  EXPECT_EQ(findNamed<SaRankedRow>(rig.window(), QStringLiteral("sa-product-row-1"))->title(), QStringLiteral("Seclo 20"));
  for (const int other : {0, 1, 2, 4}) EXPECT_EQ(rig.requests(kPaths[other]).size(), 1) << kPaths[other];
  rig.click(QStringLiteral("sa-range-7d"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests(kPaths[0]).size() == 2; }));
  ASSERT_TRUE(loaded(rig));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rig.requests(kPaths[i]).last().query.queryItemValue(QStringLiteral("range")), QStringLiteral("7d")) << kPaths[i];
  }
  // The range change must keep the chosen sort instead of falling back to views.
  EXPECT_EQ(rig.requests(kPaths[3]).last().query.queryItemValue(QStringLiteral("sort")), QStringLiteral("purchases"));
  ASSERT_TRUE(scrollUntilShown(rig, QStringLiteral("sa-geo-row-BD")));
  // The counts differ by now: the top products were asked for at opening, on the sort and on the
  // range, 3 times, while the overview was asked for twice. The refresh is therefore measured as
  // one more than before on every path.
  const int before[] = {int(rig.requests(kPaths[0]).size()), int(rig.requests(kPaths[1]).size()), int(rig.requests(kPaths[2]).size()),
                        int(rig.requests(kPaths[3]).size()), int(rig.requests(kPaths[4]).size()), int(rig.requests(kPaths[5]).size())};
  page->refreshAction()->trigger();
  // Waiting for the geography's new request first keeps loaded from passing on the state before
  // the refresh.
  rig.settleUntil([&] { return rig.requests(kPaths[5]).size() > before[5]; });
  ASSERT_TRUE(loaded(rig));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rig.requests(kPaths[i]).size(), before[i] + 1) << kPaths[i];
}

TEST(StorefrontAnalytics, FiguresInBothLanguages) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    AnalyticsRig rig;
    serveAll(rig);
    openPage(rig, bn, {900, 2400});
    ASSERT_TRUE(loaded(rig));
    auto *revenue = findNamed<SaKpiPrimaryTile>(rig.window(), QStringLiteral("sa-kpi-revenue"));
    ASSERT_NE(revenue, nullptr);
    // Money takes Bengali digits in Bengali, while the counts and percentages below keep Latin
    // digits in both languages.
    EXPECT_EQ(revenue->value(), bn ? QString::fromUtf8("৳৩৭,৫১৫") : QStringLiteral("Tk 37,515"));
    ASSERT_NE(revenue->badge(), nullptr);
    // A previous value of 0 still has a badge, with a dash. A missing previous value has no badge,
    // which a later test covers.
    EXPECT_EQ(revenue->badge()->delta()->text, QStringLiteral("—")) << "previous revenue 0";
    auto *sessions = findNamed<SaKpiPrimaryTile>(rig.window(), QStringLiteral("sa-kpi-sessions"));
    EXPECT_EQ(sessions->value(), QStringLiteral("1200"));
    EXPECT_EQ(sessions->badge()->delta()->text, QStringLiteral("+20.0%"));
    EXPECT_EQ(findNamed<SaKpiPrimaryTile>(rig.window(), QStringLiteral("sa-kpi-conversion"))->value(), QStringLiteral("2.50%"));
    EXPECT_TRUE(rig.shows(QStringLiteral("sa-vs-previous")));
    auto *product = findNamed<SaRankedRow>(rig.window(), QStringLiteral("sa-product-row-0"));
    // A product without a name is titled by its id: the prd_ prefix goes and eight characters
    // stay, so prd_abcdefghijkl gives abcdefgh.
    EXPECT_EQ(product->title(), (bn ? QString::fromUtf8("মুছে ফেলা পণ্য · ") : QStringLiteral("Removed product · ")) + QStringLiteral("abcdefgh"));
    EXPECT_EQ(product->subtitle(), bn ? QString::fromUtf8("120 ভিউ · 7 কেনা") : QStringLiteral("120 views · 7 bought"));
    EXPECT_EQ(product->trailing(), QStringLiteral("5.8%"));
    EXPECT_TRUE(product->hasDivider());
    // Dividers stand between rows, so the last row has none; the single search row below is also a
    // last row.
    EXPECT_FALSE(findNamed<SaRankedRow>(rig.window(), QStringLiteral("sa-product-row-1"))->hasDivider());
    auto *search = findNamed<SaRankedRow>(rig.window(), QStringLiteral("sa-search-row-0"));
    EXPECT_FALSE(search->hasDivider());
    EXPECT_FALSE(search->showsSubtitle());
    EXPECT_EQ(search->trailing(), bn ? QString::fromUtf8("42 অনুসন্ধান") : QStringLiteral("42 searches"));
    const QList<QLabel *> labels = rig.shown<QLabel>(QStringLiteral("sa-funnel-label"));
    ASSERT_EQ(labels.size(), 3);
    // A step key without a translation is shown as it came, in either language.
    EXPECT_EQ(labels[1]->text(), QStringLiteral("wishlist_adds"));
    const QList<QLabel *> rates = rig.shown<QLabel>(QStringLiteral("sa-funnel-rate"));
    EXPECT_EQ(rates[1]->text(), QStringLiteral("34%"));
    EXPECT_EQ(rates[2]->text(), QStringLiteral("0%"));
    EXPECT_EQ(rig.textOf(QStringLiteral("sa-funnel-overall")), QStringLiteral("1.50%"));
  }
}

TEST(StorefrontAnalytics, EmptyBodies) {
  AnalyticsRig rig;
  serveAll(rig);
  // Product views and searches above zero do not keep the tiles: with sessions, orders and page
  // views at 0 the overview still counts as empty.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[0]),
                   okData(Json{{"sessions", 0}, {"orders", 0}, {"page_views", 0}, {"product_views", 40}, {"searches", 3}}));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[1]),
                   okData(Json{{"series", Json::array({Json{{"gross_minor", 0}}, Json{{"gross_minor", 0}}})}, {"orders", 3}}));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[2]), okData(Json{{"steps", Json::array({Json{{"step", "sessions"}, {"value", 0}}})}}));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[3]), okData(Json{{"rows", Json::array()}}));
  // The rows key is missing altogether here, unlike the empty array above, and has to read as no
  // searches.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[4]), okData(Json::object()));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[5]), okData(Json{{"rows", Json::array()}}));
  openPage(rig, false, {900, 2000});
  ASSERT_TRUE(loaded(rig));
  EXPECT_TRUE(rig.shows(QStringLiteral("sa-overview-empty")));
  QStringList lines;
  for (QLabel *line : rig.shown<QLabel>(QStringLiteral("sa-empty-line"))) lines << line->text();
  // The comparison covers order and number too, so an extra empty line from another section would
  // fail it. The geography's empty body has its own name and is checked separately.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Metrics will appear here after visitors browse your website."),
                                QStringLiteral("No funnel activity in this window."), QStringLiteral("No product views in this window yet."),
                                QStringLiteral("No searches in this window yet.")}));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("sa-geo-empty")));
}

TEST(StorefrontAnalytics, WithoutPreviousMetricsNoBadgeAndAZeroOrderValue) {
  AnalyticsRig rig;
  serveAll(rig);
  // Three sessions are enough for the tiles to show, although orders and revenue are 0. The answer
  // has no previous object at all.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[0]), okData(Json{{"sessions", 3}, {"orders", 0}, {"revenue_minor", 0}}));
  openPage(rig);
  ASSERT_TRUE(loaded(rig));
  EXPECT_FALSE(rig.shows(QStringLiteral("sa-vs-previous")));
  for (const char *name : {"sa-kpi-revenue", "sa-kpi-orders", "sa-kpi-sessions"}) {
    EXPECT_EQ(findNamed<SaKpiPrimaryTile>(rig.window(), QString::fromLatin1(name))->badge(), nullptr) << name;
  }
  // Zero orders must not lead to a division. The sales answer still carries an average of 312'637,
  // so Tk 0 also shows that the tile does not take its figure from there.
  EXPECT_EQ(findNamed<SaKpiCompactTile>(rig.window(), QStringLiteral("sa-kpi-aov"))->value(), QStringLiteral("Tk 0"));
}

TEST(StorefrontAnalytics, SignedOutEverySectionFails) {
  AnalyticsRig rig(AnalyticsOptions{.signedIn = false});
  serveAll(rig);
  openPage(rig, false, {900, 2000});
  // The tall window brings the geography into reach, so all six sections try and fail.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shown(QStringLiteral("sa-section-error")).size() == 6; }));
  // The sections fail before anything is sent. Checked after the sixth error, the empty list
  // cannot hide a request still to come.
  EXPECT_TRUE(rig.server.requests().isEmpty());
}

// --- The geography section ------------------------------------------------------------------------------

GeoSection *openGeo(AnalyticsRig &rig, QSize size = {900, 2000}) {
  openPage(rig, false, size);
  // Waiting for a row, not just the section, means the traffic answer is in. If it does not come,
  // the lookup below may give null, so callers check the pointer.
  rig.settleUntil([&] { return rig.shows(QStringLiteral("sa-geo-row-BD")); });
  return findNamed<GeoSection>(rig.window(), QStringLiteral("sa-geo-section"));
}

TEST(StorefrontGeo, SelectionFromTheListAndTheGlobeAndThroughMetricAndRange) {
  AnalyticsRig rig;
  serveAll(rig);
  GeoSection *geo = openGeo(rig);
  ASSERT_NE(geo, nullptr);
  // A flag is two regional indicator letters, here X and K, built from the code; the row exists
  // although the code has no country name and was served in lower case.
  EXPECT_EQ(findNamed<GeoCountryRow>(rig.window(), QStringLiteral("sa-geo-row-XK"))->flagText(), QString::fromUtf8("\U0001F1FD\U0001F1F0"));
  EXPECT_EQ(findNamed<GeoCountryRow>(rig.window(), QStringLiteral("sa-geo-row-XK"))->nameText(), QStringLiteral("XK"));
  rig.click(QStringLiteral("sa-geo-row-IN"));
  EXPECT_EQ(geo->selectedCode(), QStringLiteral("IN"));
  EXPECT_TRUE(rig.visible<GeoCountryRow>(QStringLiteral("sa-geo-row-IN"))->isSelected());
  rig.click(QStringLiteral("sa-geo-row-IN"));
  EXPECT_EQ(geo->selectedCode(), std::nullopt) << "a second tap clears";
  // The second tap cleared the selection, so India is picked again before the metric changes.
  rig.click(QStringLiteral("sa-geo-row-IN"));
  rig.click(QStringLiteral("sa-geo-metric-views"));
  EXPECT_EQ(geo->metric(), GeoMetric::pageViews);
  EXPECT_EQ(geo->selectedCode(), QStringLiteral("IN"));
  // Page views rank India first now.
  const QList<GeoCountryRow *> rows = rig.shown<GeoCountryRow>(QStringLiteral("sa-geo-row-"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows.first()->objectName(), QStringLiteral("sa-geo-row-IN"));
  EXPECT_TRUE(rows.first()->isSelected());
  ASSERT_NE(geo->globe(), nullptr);
  // A range without India: nothing shows selected; back again, India is.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kPaths[5]), [](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("range")) == QLatin1String("7d")) {
      return okData(Json{{"rows", Json::array({Json{{"key", "BD"}, {"count", 5}, {"views", 5}}})}});
    }
    return okData(geoData());
  });
  rig.click(QStringLiteral("sa-range-7d"));
  // Bangladesh is in both answers, so its row alone proves nothing; India's row being gone shows
  // that the 7d answer is on screen.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("sa-geo-row-BD")) && !rig.shows(QStringLiteral("sa-geo-row-IN")); }));
  EXPECT_FALSE(rig.visible<GeoCountryRow>(QStringLiteral("sa-geo-row-BD"))->isSelected());
  rig.click(QStringLiteral("sa-range-30d"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("sa-geo-row-IN")));
  // The section remembers the code while its country is missing from the rows, and marks the row
  // again when it returns.
  EXPECT_TRUE(rig.visible<GeoCountryRow>(QStringLiteral("sa-geo-row-IN"))->isSelected());
  // A tap on Bangladesh on the globe selects it; the globe's reset clears the selection.
  rig.settleUntil([&] { return geo->globe() != nullptr; });
  // The globe is fetched again after the two range changes, not kept from before them, because the
  // wait above allows for its absence in between.
  RotatingGlobe *globe = geo->globe();
  ASSERT_NE(globe, nullptr);
  rig.settle();
  // The tap is aimed with the start angles, so any turn the globe made for the earlier selection
  // has to be undone first.
  globe->resetView();
  // This repeats the globe's own projection: centre of the widget, start angles, and a radius of
  // half the width less 4. If the widget draws with other values, the tap lands beside the
  // country.
  const Orthographic view(QPointF(globe->width() / 2.0, globe->height() / 2.0), RotatingGlobe::kStartLambda, RotatingGlobe::kStartPhi,
                          globe->width() / 2.0 - 4);
  // Longitude comes first, then latitude. The result is empty for a point on the far side, hence
  // the ASSERT before it is used.
  const std::optional<QPointF> dhaka = view.project(90.4, 23.8);
  ASSERT_TRUE(dhaka);
  QTest::mouseClick(globe, Qt::LeftButton, {}, dhaka->toPoint());
  rig.settle();
  EXPECT_EQ(geo->selectedCode(), QStringLiteral("BD"));
  rig.settleUntil([&] { return rig.visible<GeoCountryRow>(QStringLiteral("sa-geo-row-BD"))->isSelected(); });
  EXPECT_TRUE(rig.visible<GeoCountryRow>(QStringLiteral("sa-geo-row-BD"))->isSelected());
  QTest::mouseClick(static_cast<QWidget *>(globe->resetButton()), Qt::LeftButton);
  rig.settle();
  EXPECT_EQ(geo->selectedCode(), std::nullopt);
}

TEST(StorefrontGeo, SideBySideFrom640) {
  // The two widths lie on either side of the limit: 639 stacks the list and the globe, 640 sets
  // them side by side.
  for (const int width : {639, 640}) {
    SCOPED_TRACE(width);
    AnalyticsRig rig;
    serveAll(rig);
    GeoSection *geo = openGeo(rig, {1000, 2000});
    ASSERT_NE(geo, nullptr);
    // The width is fixed on the section itself, in a window wide enough for it, because the
    // section's own width decides the layout.
    geo->setFixedWidth(width);
    rig.settle();
    EXPECT_EQ(geo->sideBySide(), width >= 640);
  }
}

TEST(StorefrontGeo, WithoutGeometryTheListWorksAndNoGlobeShows) {
  AnalyticsRig rig;
  serveAll(rig);
  // The process's outlines stand replaced by a failing load in this container.
  ProviderContainer failing({overrideWithValue(clockProvider, static_cast<Clock *>(&rig.clock)),
                             overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&rig.timers)),
                             overrideWith(apiClientProvider, [&rig](Ref &) { return rig.api; }),
                             overrideWith(globeGeometryProvider, [](Ref) -> QCoro::Task<std::shared_ptr<const GlobeGeometry>> {
                               // Thrown inside a coroutine, the exception ends up in the task, as
                               // a failed load would. The unreachable co_return is what makes this
                               // lambda a coroutine; without it the throw would leave the call
                               // directly.
                               throw std::runtime_error("the outline data cannot be read");
                               co_return std::shared_ptr<const GlobeGeometry>();
                             })});
  // The page goes before the container it reads.
  struct CloseFirst {
    AnalyticsRig &rig;
    // Locals are destroyed in reverse order, so this runs before failing goes away, even when an
    // ASSERT leaves the test early. Declaring closeFirst above the container would break that.
    ~CloseFirst() { rig.closeWindow(); }
  } closeFirst{rig};
  // openPage cannot serve here, as it hands the page the rig's own container.
  rig.openWith([&](QWidget *parent) { return new StorefrontAnalyticsScreen(failing, rig.router.get(), parent); }, false, Brightness::light, {900, 2000});
  ASSERT_TRUE(rig.waitFor(QStringLiteral("sa-geo-row-BD")));
  // Gives the failed load time to arrive, so that the missing globe is a result and not just a
  // globe still on its way.
  rig.settle();
  auto *geo = findNamed<GeoSection>(rig.window(), QStringLiteral("sa-geo-section"));
  EXPECT_EQ(geo->globe(), nullptr);
  EXPECT_FALSE(rig.shows(QStringLiteral("sa-globe")));
  rig.click(QStringLiteral("sa-geo-row-IN"));
  EXPECT_EQ(geo->selectedCode(), QStringLiteral("IN"));
}

}  // namespace storefront_analytics_screen_test
}  // namespace tavro::analytics_test
