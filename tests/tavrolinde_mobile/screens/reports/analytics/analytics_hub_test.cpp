// The analytics hub: the tiles of each vertical in order with their wordings, a tap that pushes the
// dashboard's route and back that returns, a workspace switch that redraws, and the six routes the table
// guards by vertical.
#include "tavrolinde_mobile/src/screens/reports/analytics/analytics_hub_screen_p.h"

#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/tavrolinde_mobile/screens/reports/analytics/analytics_test_support.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace tavro::analytics_test {
namespace analytics_hub_test {

// Gives the route names of the shown tiles in the order shown() returns them, by cutting the
// prefix off the object name: "analytics-tile-report-expiry" becomes "report-expiry". The labels
// inside a tile carry the same prefix, as in "analytics-tile-title", and stay out only because
// they are not buttons.
QStringList tileRoutes(const AnalyticsRig &rig) {
  QStringList routes;
  for (QAbstractButton *tile : rig.shown<QAbstractButton>(QStringLiteral("analytics-tile-")))
    routes << tile->objectName().mid(QStringLiteral("analytics-tile-").size());
  return routes;
}

QString tileTitle(const AnalyticsRig &rig, const QString &route) {
  auto *tile = rig.visible<QAbstractButton>(QStringLiteral("analytics-tile-") + route);
  if (!tile) return QStringLiteral("<none>");
  return findNamed<QLabel>(tile, QStringLiteral("analytics-tile-title"))->text();
}

TEST(AnalyticsHub, EachVerticalListsItsTilesInOrder) {
  // The count catches extra or lost tiles, last and the fixed first tile pin the ends, and present
  // and absent name the tiles that set a vertical apart.
  const struct {
    BusinessVertical vertical;
    int count;
    const char *last;
    QStringList present, absent;
  } cases[] = {
      {BusinessVertical::virarozi, 18, "report-profit-by-cashier", {"report-profit-by-dosage-form", "report-stock-valuation"}, {"report-warranty"}},
      {BusinessVertical::supermarket, 15, "report-profit-by-cashier", {"report-stock-valuation", "report-expiry", "report-wastage"},
       {"report-profit-by-category", "report-profit-by-generic", "report-profit-by-dosage-form", "report-warranty"}},
      {BusinessVertical::gadget, 12, "report-profit-by-cashier", {"report-warranty"},
       {"report-stock-valuation", "report-expiry", "report-wastage", "report-profit-by-manufacturer"}},
      {BusinessVertical::motors, 11, "report-profit-by-cashier", {"report-profit-by-manufacturer"}, {"report-profit-by-brand", "report-warranty"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(businessVerticalWireName(c.vertical).toStdString());
    AnalyticsRig rig({.vertical = c.vertical});
    rig.open<AnalyticsHubScreen>();
    const QStringList routes = tileRoutes(rig);
    EXPECT_EQ(routes.size(), c.count);
    // value() gives an empty string for an index out of range, so a hub without tiles fails here
    // (index -1) rather than crashing.
    EXPECT_EQ(routes.value(routes.size() - 1), QString::fromLatin1(c.last));
    EXPECT_EQ(routes.value(0), QStringLiteral("report-storefront-analytics"));
    for (const QString &route : c.present) EXPECT_TRUE(routes.contains(route)) << route.toStdString();
    for (const QString &route : c.absent) EXPECT_FALSE(routes.contains(route)) << route.toStdString();
    // The warranty tile has a fixed place between theft signals and profit by brand. Were it
    // missing, indexOf would give -1 and the lookups at -2 and 0 would both fail to match.
    if (c.vertical == BusinessVertical::gadget) {
      const int warranty = int(routes.indexOf(QStringLiteral("report-warranty")));
      EXPECT_EQ(routes.value(warranty - 1), QStringLiteral("report-theft-signals"));
      EXPECT_EQ(routes.value(warranty + 1), QStringLiteral("report-profit-by-brand"));
    }
  }
}

TEST(AnalyticsHub, WordingsFollowTheVertical) {
  AnalyticsRig rig({.vertical = BusinessVertical::motors});
  rig.open<AnalyticsHubScreen>();
  EXPECT_EQ(tileTitle(rig, QStringLiteral("report-cashier-performance")), QStringLiteral("Sales team performance"));
  EXPECT_EQ(tileTitle(rig, QStringLiteral("report-profit-by-manufacturer")), QStringLiteral("Profit by make"));
  EXPECT_EQ(tileTitle(rig, QStringLiteral("report-profit-by-cashier")), QStringLiteral("Profit by salesperson"));
  // Switches the vertical under the open hub, which has to rebuild its tiles by itself; settle()
  // comes before the reads so that they see the new set, 15 tiles as in the supermarket case
  // above.
  rig.setVertical(BusinessVertical::supermarket);
  rig.settle();
  EXPECT_EQ(tileRoutes(rig).size(), 15);
  auto *valuation = rig.visible<QAbstractButton>(QStringLiteral("analytics-tile-report-stock-valuation"));
  ASSERT_NE(valuation, nullptr);
  EXPECT_EQ(findNamed<LineCappedLabel>(valuation, QStringLiteral("analytics-tile-subtitle"))->text(),
            QStringLiteral("Cost vs retail value across stock on hand"));
  EXPECT_EQ(tileTitle(rig, QStringLiteral("report-cashier-performance")), QStringLiteral("Cashier performance"));
}

// The stack size of 2 shows that the tap pushed the dashboard on top of the hub and did not
// replace it, which is what lets pop() return. The second tap proves the hub still works after
// that. Its dosage form tile is among those virarozi lists, so the default rig has to be of that
// vertical.
TEST(AnalyticsHub, ATapPushesTheDashboardAndBackReturns) {
  AnalyticsRig rig;
  rig.open<AnalyticsHubScreen>();
  rig.click(QStringLiteral("analytics-tile-report-daily-register"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/reports/analytics/daily-register"));
  EXPECT_EQ(rig.router->stack().size(), 2u);
  rig.router->pop();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/reports/analytics"));
  rig.click(QStringLiteral("analytics-tile-report-profit-by-dosage-form"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/reports/analytics/profit-by-dosage-form"));
}

TEST(AnalyticsHub, AShortWindowScrollsTheTilesRatherThanSqueezingThem) {
  AnalyticsRig rig;
  rig.open<AnalyticsHubScreen>(false, Brightness::light, {900, 500});
  const QList<QAbstractButton *> tiles = rig.shown<QAbstractButton>(QStringLiteral("analytics-tile-"));
  // All 18 tiles count as shown even when the 500 pixel window cannot hold them at once, so the
  // loop also measures those scrolled out of sight.
  ASSERT_EQ(tiles.size(), 18);
  for (QAbstractButton *tile : tiles) {
    SCOPED_TRACE(tile->objectName().toStdString());
    auto *title = findNamed<QLabel>(tile, QStringLiteral("analytics-tile-title"));
    auto *subtitle = findNamed<LineCappedLabel>(tile, QStringLiteral("analytics-tile-subtitle"));
    EXPECT_GE(tile->height(), 40 + 32);
    // Guards against the texts running into each other: a title at 16 with height 20 has its
    // bottom at 35, so a subtitle starting at 36 passes and one at 30 fails.
    EXPECT_LE(title->geometry().bottom(), subtitle->geometry().top());
  }
}

// Resolves each path in each vertical without opening a page. Stock valuation is allowed in all
// four and serves as the contrast: a redirect that caught too much would show there.
TEST(AnalyticsHub, TheSixGuardedRoutesRedirectInOtherVerticals) {
  const struct {
    const char *path;
    QList<BusinessVertical> allowed;
  } guarded[] = {
      {"/home/reports/analytics/expiry", {BusinessVertical::virarozi, BusinessVertical::supermarket}},
      {"/home/reports/analytics/wastage", {BusinessVertical::virarozi, BusinessVertical::supermarket}},
      {"/home/reports/analytics/warranty", {BusinessVertical::gadget}},
      {"/home/reports/analytics/profit-by-category", {BusinessVertical::virarozi}},
      {"/home/reports/analytics/profit-by-generic", {BusinessVertical::virarozi}},
      {"/home/reports/analytics/profit-by-dosage-form", {BusinessVertical::virarozi}},
      {"/home/reports/analytics/stock-valuation", {BusinessVertical::virarozi, BusinessVertical::supermarket, BusinessVertical::gadget, BusinessVertical::motors}},
  };
  AnalyticsRig rig;
  for (BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::supermarket, BusinessVertical::gadget, BusinessVertical::motors}) {
    rig.setVertical(vertical);
    for (const auto &route : guarded) {
      SCOPED_TRACE(std::string(route.path) + " in " + businessVerticalWireName(vertical).toStdString());
      const RouteMatch match = rig.router->resolve(QString::fromLatin1(route.path));
      // A redirect shows as a match whose path is not the one asked for, so the path must be
      // unchanged exactly when the vertical is allowed. For warranty in motors both sides are
      // false, which passes.
      EXPECT_EQ(match.state.path() == QLatin1String(route.path), route.allowed.contains(vertical)) << match.state.path().toStdString();
    }
  }
}

TEST(AnalyticsHub, EveryTileRouteBuildsItsDashboard) {
  AnalyticsRig rig({.vertical = BusinessVertical::virarozi});
  for (BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget}) {
    for (const AnalyticsHubEntry &entry : analyticsHubEntries(vertical)) {
      // Looked up by name, which involves no redirect, so the rig can stay in virarozi while the
      // gadget entries are checked. The page function only has to be set; it is not called.
      const Route *route = rig.router->routeNamed(entry.routeName);
      ASSERT_NE(route, nullptr) << entry.routeName.toStdString();
      EXPECT_TRUE(bool(route->page)) << entry.routeName.toStdString();
    }
  }
}

}  // namespace analytics_hub_test
}  // namespace tavro::analytics_test
