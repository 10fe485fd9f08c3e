// The website analytics' controls by their rules: the badge against the previous period, the sales strip's
// gaps and bars, the funnel's bar widths and rates, the country names and flags, and the geography's
// shares and bars.
#include "tavrolinde_mobile/src/screens/reports/analytics/country_names.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/geo_section.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_widgets_p.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tavro {
namespace storefront_analytics_widgets_test {

// Checks the page's calculations mostly as plain functions, without a server or an opened page.
// The expected values pin the rules that the widgets draw by: rounding, minimum sizes, clamping,
// and the results for missing or zero input. traffic builds reports for geoView, whose rows then
// pass through geoShareText and saBarWidth to the text and width a row shows. The badge and the
// font checks still need a running application.
TEST(StorefrontControls, TheBadgeAgainstThePreviousPeriod) {
  const struct {
    double current;
    std::optional<double> previous;
    bool shown;
    SaDeltaDir dir;
    const char *text;
  } cases[] = {
      {5, std::nullopt, false, SaDeltaDir::flat, ""},
      {5, 0.0, true, SaDeltaDir::flat, "—"},
      {120, 100.0, true, SaDeltaDir::up, "+20.0%"},
      {90, 100.0, true, SaDeltaDir::down, "-10.0%"},
      {1000, 1000.4, true, SaDeltaDir::flat, "0.0%"},
      {100.04, 100.0, true, SaDeltaDir::flat, "0.0%"},
      {99.96, 100.0, true, SaDeltaDir::flat, "0.0%"},
      {100.06, 100.0, true, SaDeltaDir::up, "+0.1%"},
      {2.5, 2.0, true, SaDeltaDir::up, "+25.0%"},
      {0, 100.0, true, SaDeltaDir::down, "-100.0%"},
  };
  for (const auto &c : cases) {
    // The -1 stands for a missing previous figure in the trace and takes no part in the check.
    SCOPED_TRACE(testing::Message() << c.current << " against " << c.previous.value_or(-1));
    const std::optional<SaDelta> delta = saDelta(c.current, c.previous);
    ASSERT_EQ(delta.has_value(), c.shown);
    if (!delta) continue;
    EXPECT_EQ(delta->text, QString::fromUtf8(c.text));
    // The direction follows the rounded figure: 100.04 against 100 is +0.04%, which rounds to 0.0%
    // and is flat, while 100.06 rounds to +0.1% and is up. A dash has no direction to compare.
    if (!delta->dash) { EXPECT_EQ(delta->dir, c.dir); }
    EXPECT_EQ(delta->dash, c.previous == 0.0);
  }
  // Without a previous figure the badge takes no room at all.
  SaDeltaBadge none(5, std::nullopt);
  EXPECT_EQ(none.maximumSize(), QSize(0, 0));
}

TEST(StorefrontControls, TheSalesStrip) {
  EXPECT_EQ(saTrendGap(14), 4);
  EXPECT_EQ(saTrendGap(15), 2);
  EXPECT_EQ(saTrendGap(60), 2);
  EXPECT_EQ(saTrendGap(61), 1);
  // The tallest bar gets 72 - 4 = 68. In proportion the day of 1 would be 0.00068 high, so it is
  // raised to 2, while a day of 0 stays empty.
  const QList<QRectF> small = saTrendBars({1, 100'000, 0}, 300, 72);
  ASSERT_EQ(small.size(), 3);
  EXPECT_DOUBLE_EQ(small[0].height(), 2) << "a day of 1 beside 100000 still shows";
  EXPECT_DOUBLE_EQ(small[1].height(), 68);
  EXPECT_DOUBLE_EQ(small[1].bottom(), 72);
  EXPECT_TRUE(small[2].isEmpty());
  // Three bars share 300 less two gaps of 4, about 97.3 each, and the second starts one gap after
  // the first.
  EXPECT_DOUBLE_EQ(small[1].left(), small[0].width() + 4);
  const QList<QRectF> one = saTrendBars({5}, 300, 72);
  EXPECT_EQ(one[0], QRectF(0, 4, 300, 68));
  // A series of zeros has no maximum to divide by and must still give one empty bar a day.
  for (const QRectF &bar : saTrendBars({0, 0, 0}, 300, 72)) EXPECT_TRUE(bar.isEmpty());
  EXPECT_TRUE(saTrendBars({}, 300, 72).isEmpty());
  // A year in a narrow strip keeps bars of 1, which run on past the edge (the strip clips them).
  const QList<qint64> year(365, 7);
  // The 364 gaps of 1 alone exceed the 300 available, so the width left for bars is negative and
  // the minimum of 1 applies.
  EXPECT_DOUBLE_EQ(saTrendBars(year, 300, 72).last().width(), 1);
}

TEST(StorefrontControls, BarsAndRates) {
  // A share of 0.001 would be 0.2 wide and is raised to 3 to stay visible. Exactly 0 stays 0, and
  // shares above 1 stop at the full width.
  EXPECT_DOUBLE_EQ(saBarWidth(0.001, 200), 3);
  EXPECT_DOUBLE_EQ(saBarWidth(0, 200), 0);
  EXPECT_DOUBLE_EQ(saBarWidth(1.7, 200), 200);
  EXPECT_DOUBLE_EQ(saBarWidth(0.5, 200), 100);
  EXPECT_EQ(saWholePercent(33.5), QStringLiteral("34%"));
  EXPECT_EQ(saWholePercent(0.4), QStringLiteral("0%"));
  EXPECT_EQ(saPercent(2.5, 2), QStringLiteral("2.50%"));
}

TEST(StorefrontGeography, CountryNamesAndFlags) {
  EXPECT_EQ(countryName(QStringLiteral(" bd "), false), QStringLiteral("Bangladesh"));
  EXPECT_EQ(countryName(QStringLiteral(" bd "), true), QString::fromUtf8("বাংলাদেশ"));
  EXPECT_EQ(countryName(QStringLiteral("ZZ"), false), QStringLiteral("ZZ"));
  EXPECT_EQ(countryName(QStringLiteral("xk"), true), QStringLiteral("XK"));
  EXPECT_EQ(countryName(QString(), false), QString());
  // Spaces around a known code are ignored, but a blank code comes back unchanged.
  EXPECT_EQ(countryName(QStringLiteral("   "), false), QStringLiteral("   "));
  EXPECT_EQ(countryFlagEmoji(QStringLiteral("bd")), QString::fromUtf8("\U0001F1E7\U0001F1E9"));
  EXPECT_EQ(countryFlagEmoji(QStringLiteral("xk")), QString::fromUtf8("\U0001F1FD\U0001F1F0"));
  for (const char *bad : {"B", "BGD", "B1", "", "  "}) EXPECT_EQ(countryFlagEmoji(QString::fromLatin1(bad)), QString()) << bad;
}

GeoTrafficReport traffic(std::initializer_list<std::pair<const char *, qint64>> counts) {
  GeoTrafficReport report;
  // The rows keep the order given here, so a sorted view proves that geoView did the sorting. The
  // constant 0 feeds the add-to-cart case below.
  for (const auto &[code, count] : counts) report.rows << GeoRow{QString::fromLatin1(code).toUpper(), count, count * 2, 0, count};
  return report;
}

TEST(StorefrontGeography, AFlagShowsOnlyWhereAFontDrawsIt) {
  const QFont font = QApplication::font();
  EXPECT_TRUE(geoFlagDrawable(QStringLiteral("BD"), font)) << "letters every font has";
  // Private-use code points no installed font has: their glyphs are the empty box.
  EXPECT_FALSE(geoFlagDrawable(QString::fromUtf8("\U000F0000\U000F0001"), font));
}

TEST(StorefrontGeography, SharesBarsAndWhatGoesOnTheGlobe) {
  {
    // The share is of the sum, the bar's fraction of the largest row: India has 1 / 1006, shown as
    // 0%, and 1 / 1000 of 300, which is 0.3 and is raised to 3.
    const GeoView view = geoView(traffic({{"IN", 1}, {"BD", 1000}, {"XK", 5}}), GeoMetric::sessions, QStringLiteral("IN"));
    ASSERT_EQ(view.rows.size(), 3);
    EXPECT_EQ(view.rows[0].row.key, QStringLiteral("BD"));
    EXPECT_EQ(geoShareText(view.rows[0].share), QStringLiteral("99%"));
    EXPECT_EQ(view.rows[2].row.key, QStringLiteral("IN"));
    EXPECT_EQ(geoShareText(view.rows[2].share), QStringLiteral("0%"));
    EXPECT_DOUBLE_EQ(saBarWidth(view.rows[2].fraction, 300), 3);
    EXPECT_TRUE(view.rows[2].selected);
    // XK is listed but has no outline to shade.
    ASSERT_EQ(view.globe.size(), 2);
    EXPECT_EQ(view.globe[0], (GlobeDatum{QStringLiteral("BD"), QStringLiteral("050"), 1000}));
    EXPECT_EQ(view.top, 1000);
  }
  {
    const GeoView view = geoView(traffic({{"BD", 7}}), GeoMetric::sessions, std::nullopt);
    EXPECT_EQ(geoShareText(view.rows[0].share), QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(view.rows[0].fraction, 1);
  }
  {
    // No row has any add-to-carts, so the sum is 0: the share becomes a dash instead of a division
    // by zero, and the bars have no width.
    const GeoView view = geoView(traffic({{"BD", 7}, {"IN", 3}}), GeoMetric::addToCart, QStringLiteral("US"));
    for (const GeoListRow &row : view.rows) {
      EXPECT_EQ(geoShareText(row.share), QStringLiteral("—"));
      EXPECT_DOUBLE_EQ(saBarWidth(row.fraction, 300), 0);
      EXPECT_FALSE(row.selected);
    }
    EXPECT_EQ(view.selection, std::nullopt) << "a country missing from the rows is not selected here";
  }
  EXPECT_TRUE(geoView(GeoTrafficReport{}, GeoMetric::orders, std::nullopt).rows.isEmpty());
}

}  // namespace storefront_analytics_widgets_test
}  // namespace tavro
