// Velocity and trends over a loopback server: the tab and window it opens on and the requests each tab
// makes, a new window making fresh tabs, the tile's lines, the number and change rules, the totals by the
// report's own metric, the painted bars, the error panels and a failed refresh left as a breadcrumb.
#include "tavrolinde_mobile/src/screens/reports/velocity_reports_screen_p.h"

#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/tavrolinde_mobile/screens/reports/reports_area_test_support.h"

#include <QImage>
#include <QPainter>
#include <QTabBar>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace velocity_reports_screen_test {

// Checks the velocity and trends page through a ReportsAreaRig, and its number and bar rules by
// direct calls. The VelocityPage fixture makes a new rig for each of its tests and sets good
// answers for both report paths. A test that needs another answer sets the route again before the
// action that asks for it, then waits for a named widget or a recorded request. Requests are
// compared with the rig's clock, which gives the exact window.
Json velocityAnswer() {
  // The route goes by path alone, so the slow tab gets this same list. The second item has a blank
  // variant and no days_of_stock, which the tile test needs for its short title and its dash.
  return Json{{"order", "fast"},
              {"items", Json::array({Json{{"product_id", "p1"}, {"brand_name", "Napa Extra"}, {"variant_label", "500 mg"}, {"units_sold", 98},
                                          {"units_per_day", 3.26}, {"revenue_paisa", 1'234'500}, {"stock_on_hand", 40}, {"days_of_stock", 12.0}},
                                     Json{{"product_id", "p2"}, {"brand_name", "Seclo 20"}, {"variant_label", "  "}, {"units_sold", 7},
                                          {"units_per_day", 0.25}, {"revenue_paisa", 70'000}, {"stock_on_hand", 3}}})}};
}

// The metric is the one the report claims, whatever the page asked for, which lets a test make the
// two differ.
Json trendAnswer(const char *metric, Json series, std::optional<double> change, bool truncated = false) {
  Json points = Json::array();
  // The points share one date, as these tests look at the values and not at the buckets.
  for (const auto &value : series) points.push_back(Json{{"bucket", "2026-03-01"}, {"value", value}});
  Json summary = Json{{"current_period_total", 1'234'550}, {"previous_period_total", 99'900}};
  // Without a change the key is left out altogether, which is how the page gets to show a dash.
  if (change) summary["change_pct"] = *change;
  return Json{{"metric", metric}, {"granularity", "day"}, {"series", points}, {"summary", summary}, {"truncated", truncated}};
}

class VelocityPage : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so requests counted in one test never include those of
  // another.
  void SetUp() override {
    rig = std::make_unique<ReportsAreaRig>();
    rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), okData(velocityAnswer()));
    rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/trends"), okData(trendAnswer("revenue", Json::array({5, 0, 12}), 4.56)));
  }
  // Both lists use one path, so their requests are told apart by the order in the query. They keep
  // the order in which the rig lists them.
  QList<LoopbackHttpRequest> velocity(const char *order) const {
    QList<LoopbackHttpRequest> found;
    for (const LoopbackHttpRequest &request : rig->requests("GET", "/api/reports/velocity")) {
      if (request.query.queryItemValue(QStringLiteral("order")) == QLatin1String(order)) found.append(request);
    }
    return found;
  }
  FilterChip *chip(const QString &name) const { return rig->visible<FilterChip>(name); }
  std::unique_ptr<ReportsAreaRig> rig;
};

TEST_F(VelocityPage, OpensOnFastAndThirtyDaysAndEveryTabAsksForItsWindow) {
  rig->open<VelocityReportsScreen>();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("velocity-row-fast-p1")));
  // The tabs are fast at 0, slow at 1 and trends at 2, the indexes used throughout.
  EXPECT_EQ(rig->visible<QTabBar>(QStringLiteral("velocity-tabs"))->currentIndex(), 0);
  EXPECT_TRUE(chip(QStringLiteral("velocity-days-30"))->isSelectedChip());
  EXPECT_FALSE(chip(QStringLiteral("velocity-days-7"))->isSelectedChip());
  // No tab has been touched, yet slow and trends have asked too: all three load when the page
  // opens.
  ASSERT_TRUE(rig->settleUntil([&] { return !velocity("slow").isEmpty() && !rig->requests("GET", "/api/reports/trends").isEmpty(); }));
  // The raw query is compared, so the order of the parameters counts as well as their values.
  EXPECT_EQ(QString::fromLatin1(velocity("fast").at(0).rawQuery), QStringLiteral("days=30&order=fast&page=1&limit=20"));
  EXPECT_EQ(QString::fromLatin1(velocity("slow").at(0).rawQuery), QStringLiteral("days=30&order=slow&page=1&limit=20"));
  // The window ends at the rig's own time and starts 30 x 86,400 = 2,592,000 seconds earlier. A
  // page reading the system clock would not match.
  const qint64 now = rig->clock.nowUtc().toSecsSinceEpoch();
  EXPECT_EQ(QString::fromLatin1(rig->requests("GET", "/api/reports/trends").at(0).rawQuery),
            QStringLiteral("metric=revenue&granularity=day&from=%1&to=%2").arg(now - 30 * 86'400).arg(now));
  // Looked up with find and not with visible, since the two tabs behind the front one exist but
  // are not on show. The number in the name is the window in days.
  EXPECT_TRUE(rig->find(QStringLiteral("velocity-fast-30")) && rig->find(QStringLiteral("velocity-slow-30")) &&
              rig->find(QStringLiteral("velocity-trends-30")));
}

TEST_F(VelocityPage, ANewWindowMakesFreshTabsWithTrendsBackOnRevenueAndDay) {
  rig->open<VelocityReportsScreen>();
  rig->visible<QTabBar>(QStringLiteral("velocity-tabs"))->setCurrentIndex(2);
  ASSERT_TRUE(rig->waitFor(QStringLiteral("trend-body")));
  rig->click(QStringLiteral("trend-metric-units"));
  rig->click(QStringLiteral("trend-gran-week"));
  // Two chips are clicked in turn, so a request with only the first change may come between. The
  // wait is for the latest one to carry both.
  ASSERT_TRUE(rig->settleUntil([&] {
    const auto asked = rig->requests("GET", "/api/reports/trends");
    return !asked.isEmpty() && asked.last().rawQuery.startsWith("metric=units&granularity=week");
  }));
  EXPECT_TRUE(chip(QStringLiteral("trend-metric-units"))->isSelectedChip());
  EXPECT_TRUE(chip(QStringLiteral("trend-gran-week"))->isSelectedChip());

  // The fast tab has asked for 30 days already, so only a growing count shows that the new window
  // made its own request.
  const qsizetype fastBefore = velocity("fast").size();
  rig->click(QStringLiteral("velocity-days-7"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("velocity-trends-7")));
  EXPECT_FALSE(rig->shows(QStringLiteral("velocity-trends-30")));
  EXPECT_EQ(rig->visible<QTabBar>(QStringLiteral("velocity-tabs"))->currentIndex(), 2) << "the tab stays";
  // Metric and granularity belong to the trends tab that was replaced, so units and week are gone
  // with it, while the chosen tab is kept.
  EXPECT_TRUE(chip(QStringLiteral("trend-metric-revenue"))->isSelectedChip());
  EXPECT_TRUE(chip(QStringLiteral("trend-gran-day"))->isSelectedChip());
  ASSERT_TRUE(rig->settleUntil([&] { return velocity("fast").size() > fastBefore && !velocity("slow").isEmpty(); }));
  EXPECT_EQ(velocity("fast").last().query.queryItemValue(QStringLiteral("days")), QStringLiteral("7"));
  EXPECT_EQ(velocity("slow").last().query.queryItemValue(QStringLiteral("days")), QStringLiteral("7"));
  const qint64 now = rig->clock.nowUtc().toSecsSinceEpoch();
  // Seven days are 604,800 seconds, again back from the rig's clock.
  EXPECT_EQ(QString::fromLatin1(rig->requests("GET", "/api/reports/trends").last().rawQuery),
            QStringLiteral("metric=revenue&granularity=day&from=%1&to=%2").arg(now - 7 * 86'400).arg(now));
}

TEST_F(VelocityPage, TilesShowRateStockAndDaysLeft) {
  rig->open<VelocityReportsScreen>();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("velocity-row-fast-p2")));
  QWidget *first = rig->visible(QStringLiteral("velocity-row-fast-p1"));
  QWidget *second = rig->visible(QStringLiteral("velocity-row-fast-p2"));
  EXPECT_EQ(findNamed<LineCappedLabel>(first, QStringLiteral("velocity-row-title"))->text(), QStringLiteral("Napa Extra · 500 mg"));
  // 3.26 is rounded to one decimal, and 12.0 is whole and loses its decimal.
  EXPECT_EQ(findNamed<LineCappedLabel>(first, QStringLiteral("velocity-row-detail"))->text(), QStringLiteral("3.3/day • stock 40 • 12d left"));
  EXPECT_EQ(findNamed<QLabel>(first, QStringLiteral("velocity-row-rank"))->text(), QStringLiteral("1"));
  EXPECT_EQ(findNamed<QLabel>(first, QStringLiteral("velocity-row-revenue"))->text(), reportsMoney(1'234'500, false, true));
  EXPECT_EQ(findNamed<QLabel>(first, QStringLiteral("velocity-row-units"))->text(), QStringLiteral("98 units"));
  EXPECT_EQ(findNamed<LineCappedLabel>(second, QStringLiteral("velocity-row-title"))->text(), QStringLiteral("Seclo 20")) << "a blank variant";
  // 0.25 is exact in binary and so a true tie, which goes up to 0.3. Rounding to even would give
  // 0.2. The missing days of stock become a dash, not a zero.
  EXPECT_EQ(findNamed<LineCappedLabel>(second, QStringLiteral("velocity-row-detail"))->text(), QStringLiteral("0.3/day • stock 3 • — left"));

  // The Bengali line is checked by calling the function on a row with the first tile's figures.
  // The digits change along with the words.
  VelocityRow row;
  row.unitsPerDay = 3.26;
  row.stockOnHand = 40;
  row.daysOfStock = 12.0;
  EXPECT_EQ(velocityTileDetail(row, true), QStringLiteral("প্রতিদিন ৩.৩ • মজুদ ৪০ • ১২ দিন বাকি"));
}

TEST(VelocityRules, NumbersChangesAndTotals) {
  // Whole numbers have no decimal, others have one, and infinity or not-a-number becomes a dash.
  // 2.25 is another exact tie and must go up to 2.3.
  const struct {
    double value;
    const char *text;
  } numbers[] = {{12.0, "12"}, {3.26, "3.3"}, {0.05, "0.1"}, {-2.0, "-2"}, {std::numeric_limits<double>::infinity(), "—"},
                 {std::nan(""), "—"}, {2.25, "2.3"}};
  for (const auto &n : numbers) EXPECT_EQ(velocityNumber(n.value), QString::fromUtf8(n.text)) << n.value;
  // No change known is a dash, but a change of zero is a figure and takes a plus. Minus zero
  // equals zero and yet would be formatted with its own minus sign, so it has its own case.
  const struct {
    std::optional<double> change;
    const char *text;
  } deltas[] = {{std::nullopt, "—"}, {0.0, "+0.0%"}, {-12.345, "-12.3%"}, {4.56, "+4.6%"}, {-0.0, "+0.0%"}};
  for (const auto &d : deltas) EXPECT_EQ(trendDeltaText(d.change), QString::fromUtf8(d.text));
  // The same number is a plain count for units and an amount in paisa for revenue. The metric
  // decides.
  EXPECT_EQ(trendValueText(QStringLiteral("units"), 1'234'550, false), QStringLiteral("1234550"));
  EXPECT_EQ(trendValueText(QStringLiteral("revenue"), 1'234'550, false), reportsMoney(1'234'550, false, false));
}

TEST(VelocityRules, BarsStandOnTheBaselineAndTheHighestStopsFourBelowTheTop) {
  // One value has the whole 400 as its slot. 0.6 of that is 240, cut to 28, so the bar runs from
  // 186 to 214 and, with the top at 4 and the baseline at 148, is 144 high.
  const QList<QRectF> one = trendBarRects({5}, 400, 164);
  ASSERT_EQ(one.size(), 1);
  EXPECT_DOUBLE_EQ(one[0].width(), 28) << "0.6 of the slot, clamped";
  EXPECT_DOUBLE_EQ(one[0].center().x(), 200);
  EXPECT_DOUBLE_EQ(one[0].top(), 4);
  EXPECT_DOUBLE_EQ(one[0].bottom(), 164 - 16);
  // With a highest value of zero there is nothing to scale against, so no bars come back.
  EXPECT_TRUE(trendBarRects({0, 0, 0}, 400, 164).isEmpty()) << "zeros draw only the baseline";
  EXPECT_TRUE(trendBarRects({}, 400, 164).isEmpty());
  // 400 values in a width of 400 leave a slot of 1, and 0.6 of it would hardly be seen. The lower
  // limit makes each bar 2 wide, wider than its slot.
  const QList<QRectF> many = trendBarRects(QList<qint64>(400, 1), 400, 164);
  EXPECT_DOUBLE_EQ(many[0].width(), 2) << "at least 2 wide";
  // Heights are in proportion to the highest value: 10 gets the full 144 and 5 gets 72.
  const QList<QRectF> half = trendBarRects({10, 5}, 100, 164);
  EXPECT_DOUBLE_EQ(half[1].height(), half[0].height() / 2);

  // Painted: one bar in the last bar's colour, zeros leave only the baseline.
  const QColor bar(Qt::blue), last(Qt::red), base(Qt::gray);
  QImage image(400, 164, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The block ends the painter before the pixels are read and the image is filled again.
    QPainter painter(&image);
    paintTrendBars(painter, QRectF(0, 0, 400, 164), {5}, bar, last, base);
  }
  // A single bar is also the last one, so it takes the last bar's colour and not the ordinary one.
  // The point lies well inside its 186 to 214.
  EXPECT_EQ(QColor(image.pixel(200, 100)), last);
  EXPECT_EQ(QColor(image.pixel(200, 2)), QColor(Qt::white)) << "4 below the top stays empty";
  EXPECT_EQ(QColor(image.pixel(150, 100)), QColor(Qt::white)) << "28 wide, centred";
  // The first bar has to be wiped out, or it would still be there when the zeros are checked.
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    paintTrendBars(painter, QRectF(0, 0, 400, 164), {0, 0}, bar, last, base);
  }
  // The baseline lies at 164 - 16 = 148, where the bars stand, and is drawn even when there are
  // none.
  EXPECT_EQ(QColor(image.pixel(100, 148)), base);
  EXPECT_EQ(QColor(image.pixel(100, 100)), QColor(Qt::white));
}

TEST_F(VelocityPage, TrendBodyFollowsTheReportsMetricAndSaysWhenTruncated) {
  // The page opens asking for revenue and this report says units. The totals must follow the
  // report, or a count would be shown as money.
  rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/trends"), okData(trendAnswer("units", Json::array({3}), std::nullopt, true)));
  rig->open<VelocityReportsScreen>();
  rig->visible<QTabBar>(QStringLiteral("velocity-tabs"))->setCurrentIndex(2);
  ASSERT_TRUE(rig->waitFor(QStringLiteral("trend-body")));
  EXPECT_EQ(rig->textOf(QStringLiteral("trend-current-total")), QStringLiteral("1234550")) << "units are plain integers";
  EXPECT_EQ(rig->textOf(QStringLiteral("trend-previous-total")), QStringLiteral("Previous: 99900"));
  EXPECT_EQ(rig->visible<TokenPill>(QStringLiteral("trend-delta-chip"))->text(), QStringLiteral("—"));
  EXPECT_TRUE(rig->shows(QStringLiteral("trend-truncated-note")));
  EXPECT_EQ(rig->visible<TrendBarChart>(QStringLiteral("trend-bar-chart"))->series(), (QList<qint64>{3}));

  // The new answer is used only when something asks again, which the month chip below does.
  rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/trends"), okData(trendAnswer("revenue", Json::array(), 0.0)));
  rig->click(QStringLiteral("trend-gran-month"));
  ASSERT_TRUE(rig->waitFor(QStringLiteral("trend-empty")));
  // The answer still has totals in its summary, but with no points the empty state takes the place
  // of the whole body.
  EXPECT_FALSE(rig->shows(QStringLiteral("trend-summary")));
}

TEST_F(VelocityPage, ErrorsAreSessionExpiredOrCouldNotLoadAndAFailedRefreshIsABreadcrumb) {
  // A 401 is told as an expired session, while the 500 below gets the general title and not the
  // server's own words.
  rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), refusal(401, "unauthenticated", "Session expired"));
  rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/trends"), refusal(500, "server_error", "Database unavailable"));
  rig->open<VelocityReportsScreen>();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("velocity-error")));
  EXPECT_EQ(rig->visible<EmptyState>(QStringLiteral("velocity-error"))->setup().title, QStringLiteral("Session expired"));
  rig->visible<QTabBar>(QStringLiteral("velocity-tabs"))->setCurrentIndex(2);
  ASSERT_TRUE(rig->waitFor(QStringLiteral("trend-error")));
  EXPECT_EQ(rig->visible<EmptyState>(QStringLiteral("trend-error"))->setup().title, QStringLiteral("Could not load report"));

  // A shown list stays while its refresh fails; the failure goes to the crash log's breadcrumbs.
  rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), okData(velocityAnswer()));
  // The panel is looked up among visible widgets, so its tab has to be in front before its action
  // can be run. The good route is set first, as the action loads the list again.
  rig->visible<QTabBar>(QStringLiteral("velocity-tabs"))->setCurrentIndex(0);
  rig->visible<EmptyState>(QStringLiteral("velocity-error"))->setup().action();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("velocity-row-fast-p1")));
  // The breadcrumbs are static and outlive a rig. Emptied here, they can hold a matching entry
  // only from the refresh that follows.
  Breadcrumbs::clear();
  rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), refusal(422, "invalid_window", "Try later"));
  rig->click(QStringLiteral("velocity-refresh"));
  ASSERT_TRUE(rig->settleUntil([] {
    for (const QString &entry : Breadcrumbs::snapshot()) {
      if (entry.contains(QStringLiteral("reports velocity refresh failed: "))) return true;
    }
    return false;
  }));
  EXPECT_TRUE(rig->waitFor(QStringLiteral("velocity-error"))) << "the tab shows the failure";

  // Being signed out is not the same as a 401 from the server: it gets the general title, not the
  // expired session. It needs its own rig, because the sign-in is fixed by the options the rig is
  // made with.
  AreaOptions signedOut;
  signedOut.signedIn = false;
  ReportsAreaRig out(signedOut);
  out.open<VelocityReportsScreen>();
  ASSERT_TRUE(out.waitFor(QStringLiteral("velocity-error")));
  EXPECT_EQ(out.visible<EmptyState>(QStringLiteral("velocity-error"))->setup().title, QStringLiteral("Could not load report"));
}

}  // namespace velocity_reports_screen_test
}  // namespace tavro::reports_test
