// The reports home over a loopback server: the week it opens on and the bounds of each period on UTC
// days, the three reads starting together, the sales paged and added up until the server says stop (and
// the 2,000-sale cap said on the page), a failed later page as the error panel, the sides that may fail
// alone, the sample when signed out, the payment bars, Bengali digits, and the links each shop sees.
#include "tavrolinde_mobile/src/screens/reports/reports_screen_p.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/screens/reports/reports_home_sections_p.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/screens/reports/sales_report_export_screen_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/tavrolinde_mobile/screens/reports/reports_area_test_support.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace {

// Drives the reports home through a loopback server and reads the result back from its named
// widgets. A test routes the sales pages and the two side reads, opens the screen, waits for the
// state it expects and then compares figures, requests and links. Routes have to be in place
// before the screen opens or a period is chosen, since both start the reads. Routing a path again
// replaces its earlier answer, which some tests use to hold a page back or to let a retry succeed.
// Expected figures follow from the small answers built by the helpers.
qint64 utc(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch(); }

// Builds one page of sales, each of the same amount, so totals are easy to work out. The flag for
// more and the cursor are set apart, which lets a test make them disagree; without a cursor the
// key is left out and not sent as null.
Json salesPage(int count, bool hasMore, const std::optional<std::string> &next, qint64 each = 1000) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) items.push_back(Json{{"id", "s" + std::to_string(i)}, {"total_minor", each}});
  Json page = Json{{"items", items}, {"has_more", hasMore}};
  if (next) page["next_cursor"] = *next;
  return page;
}

// The first product sold fewer units for less money than the second, yet the tests expect it as
// the top product. The page therefore has to keep the server's order and not sort again. The
// second has no manufacturer, for the shops that show one under the name.
Json sellers() {
  return Json{{"items", Json::array({Json{{"brand_name", "Napa Extra"}, {"generic_name", "Paracetamol + Caffeine"}, {"manufacturer", "Beximco"},
                                          {"units_sold", 3}, {"revenue_paisa", 45000}},
                                     Json{{"brand_name", "Seclo 20"}, {"generic_name", "Omeprazole"}, {"units_sold", 12}, {"revenue_paisa", 84000}}})}};
}

Json cash(const Json &byMethod) { return Json{{"totals", Json{{"by_method", byMethod}}}}; }

// Holds only static helpers and no state; each test builds its own rig and hands it in.
class ReportsHome : public ::testing::Test {
 protected:
  // Pages answered by their cursor ("c1", "c2", ...); the first has none.
  static void servePages(ReportsAreaRig &rig, std::vector<LoopbackHttpResponse> pages) {
    // The pages are captured by value because the handler is called long after this function has
    // returned.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), [pages](const LoopbackHttpRequest &request) {
      const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
      // The number after the letter is the index: no cursor gives page 0, and "c2" gives page 2. A
      // cursor past the end is answered with a 404, so reading too far shows up as an error.
      const std::size_t index = cursor.isEmpty() ? 0 : std::size_t(cursor.mid(1).toInt());
      return index < pages.size() ? pages[index] : refusal(404, "not_found", "no page");
    });
  }
  static void serveSides(ReportsAreaRig &rig, LoopbackHttpResponse top, LoopbackHttpResponse mix) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/top-sellers"), std::move(top));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/cash-position"), std::move(mix));
  }
  // The figures many tests rely on: 200 + 200 + 37 = 437 sales over three requests, and takings of
  // 700 + 150 + 50 + 100 = 1000, which makes each share easy to read as a percentage.
  static void serveUsual(ReportsAreaRig &rig) {
    servePages(rig, {okData(salesPage(200, true, "c1")), okData(salesPage(200, true, "c2")), okData(salesPage(37, false, std::nullopt))});
    serveSides(rig, okData(sellers()), okData(cash(Json{{"cash", 700}, {"bkash", 150}, {"bkash_stub", 50}, {"bank", 100}})));
  }
  static QString kpi(ReportsAreaRig &rig, const char *name) {
    // KpiCard has no meta-object of its own: found by name, then by its C++ type.
    auto *card = dynamic_cast<KpiCard *>(rig.visible<QWidget>(QString::fromLatin1(name)));
    // A missing card gives a text no card would show, so the comparison fails with a readable
    // message instead of a crash.
    return card ? card->setup().value : QStringLiteral("<none>");
  }
  static QString lineText(ReportsAreaRig &rig, const QString &name) {
    // Labels already replaced but still waiting for deletion are removed first, so that an old one
    // is not found under the same name.
    rig.flushDeletes();
    auto *label = rig.visible<LineCappedLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
};

TEST_F(ReportsHome, OpensOnTheWeekWithItsThreeReadsTogetherAndAddsUpThePages) {
  ReportsAreaRig rig;
  serveUsual(rig);
  // The first page of sales waits until the other two reads are in: they do not wait for the sales.
  auto gate = LoopbackHttpGate::create();
  LoopbackHttpResponse firstPage = okData(salesPage(200, true, "c1"));
  firstPage.heldBy(gate);
  servePages(rig, {firstPage, okData(salesPage(200, true, "c2")), okData(salesPage(37, false, std::nullopt))});
  rig.open<ReportsScreen>();
  ASSERT_TRUE(rig.settleUntil([&] {
    return rig.requests("GET", "/api/reports/top-sellers").size() == 1 && rig.requests("GET", "/api/reports/cash-position").size() == 1 &&
           rig.requests("GET", "/api/sales").size() == 1;
  }));
  // The page stays in its loading state as long as the sales are held, whatever the two side reads
  // have brought.
  EXPECT_TRUE(rig.shows(QStringLiteral("reports-loading")));
  ASSERT_NE(rig.visible<FilterChip>(QStringLiteral("reports-range-week")), nullptr);
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("reports-range-week"))->isSelectedChip());
  EXPECT_FALSE(rig.visible<FilterChip>(QStringLiteral("reports-range-today"))->isSelectedChip());
  const LoopbackHttpRequest first = rig.requests("GET", "/api/sales").at(0);
  // Dhaka days: the clock is past six in the evening UTC, already the 12th in Dhaka.
  EXPECT_EQ(first.query.queryItemValue(QStringLiteral("from")), QString::number(utc(2026, 3, 6) - 6 * 3600));
  // The end is the first moment after the last day: midnight on the 13th in Dhaka, six hours ahead
  // of UTC, is 18:00 UTC on the 12th. With the start at midnight on the 6th, the week covers seven
  // days, the 6th to the 12th.
  EXPECT_EQ(first.query.queryItemValue(QStringLiteral("to")), QString::number(utc(2026, 3, 13) - 6 * 3600));
  gate->release();

  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-kpi-grid")));
  EXPECT_EQ(kpi(rig, "reports-kpi-sales"), QStringLiteral("437"));
  // 437 sales of 1000 each make 437,000, and dividing by the count gives the average of 1000 on
  // the next card.
  EXPECT_EQ(kpi(rig, "reports-kpi-revenue"), reportsMoney(437'000, false, false));
  EXPECT_EQ(kpi(rig, "reports-kpi-avg-ticket"), reportsMoney(1000, false, false));
  EXPECT_EQ(kpi(rig, "reports-kpi-top-product"), QStringLiteral("Napa Extra"));
  EXPECT_EQ(rig.requests("GET", "/api/sales").size(), 3);
  EXPECT_FALSE(rig.shows(QStringLiteral("reports-sales-cap-note")));
  EXPECT_FALSE(rig.shows(QStringLiteral("reports-mock-pill")));
  // A pharmacy reads each best seller's generic name under it.
  EXPECT_EQ(lineText(rig, QStringLiteral("reports-top-seller-detail")), QStringLiteral("Paracetamol + Caffeine"));
  EXPECT_EQ(rig.textOf(QStringLiteral("reports-top-seller-units")), QStringLiteral("3 sold"));
}

TEST_F(ReportsHome, EachPeriodAsksForItsOwnDhakaDays) {
  ReportsAreaRig rig;
  serveUsual(rig);
  rig.open<ReportsScreen>();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-kpi-grid")));
  // The page opens on the week, so the week comes last here; each click then really changes the
  // period. All three end at the same moment and differ only in where they start.
  const struct {
    const char *chip;
    qint64 from;
  } cases[] = {{"reports-range-today", utc(2026, 3, 12) - 6 * 3600},
               {"reports-range-month", utc(2026, 3, 1) - 6 * 3600},
               {"reports-range-week", utc(2026, 3, 6) - 6 * 3600}};
  for (const auto &period : cases) {
    const qsizetype before = rig.requests("GET", "/api/sales").size();
    rig.click(QString::fromLatin1(period.chip));
    // A period takes three requests, one for each page served. Waiting for all of them keeps late
    // pages of this period from being counted as the next one's.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/sales").size() >= before + 3 && rig.shows(QStringLiteral("reports-kpi-grid")); }))
        << period.chip;
    // The count taken before the click is also the index of the first request made after it.
    const LoopbackHttpRequest asked = rig.requests("GET", "/api/sales").at(before);
    EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("from")), QString::number(period.from)) << period.chip;
    EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("to")), QString::number(utc(2026, 3, 13) - 6 * 3600)) << period.chip;
    EXPECT_TRUE(rig.visible<FilterChip>(QString::fromLatin1(period.chip))->isSelectedChip());
  }
}

TEST_F(ReportsHome, PagingStopsWhereTheServerSaysAndTheCapIsSaid) {
  std::vector<LoopbackHttpResponse> ten;
  // Eleven full pages that all promise more. The page has to stop by itself after ten, at 10 x 200
  // = 2000 sales; without the cap it would go on and ask for the eleventh.
  for (int i = 0; i < 11; ++i) ten.push_back(okData(salesPage(200, true, "c" + std::to_string(i + 1))));
  // Each way to stop, with its count: has_more false after 200 + 5 = 205; a page that promises
  // more but gives no cursor, after one request; an empty page that promises more, after two, so
  // the 9 sales behind it are not read; and the cap.
  const struct {
    const char *name;
    std::vector<LoopbackHttpResponse> pages;
    int requests;
    const char *count;
    bool capped;
  } cases[] = {
      {"has_more false", {okData(salesPage(200, true, "c1")), okData(salesPage(5, false, "c2"))}, 2, "205", false},
      {"no next cursor", {okData(salesPage(200, true, std::nullopt)), okData(salesPage(200, false, std::nullopt))}, 1, "200", false},
      {"an empty page", {okData(salesPage(200, true, "c1")), okData(salesPage(0, true, "c2")), okData(salesPage(9, false, std::nullopt))}, 2, "200", false},
      {"ten pages", ten, 10, "2000", true},
  };
  for (const auto &scenario : cases) {
    // A new rig for each scenario, so its requests are counted from zero.
    ReportsAreaRig rig;
    servePages(rig, scenario.pages);
    serveSides(rig, okData(sellers()), okData(cash(Json{{"cash", 100}})));
    rig.open<ReportsScreen>();
    ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-kpi-grid"))) << scenario.name;
    EXPECT_EQ(rig.requests("GET", "/api/sales").size(), scenario.requests) << scenario.name;
    EXPECT_EQ(kpi(rig, "reports-kpi-sales"), QString::fromLatin1(scenario.count)) << scenario.name;
    EXPECT_EQ(rig.shows(QStringLiteral("reports-sales-cap-note")), scenario.capped) << scenario.name;
    if (scenario.capped) { EXPECT_EQ(rig.textOf(QStringLiteral("reports-sales-cap-note")), QStringLiteral("Showing the first 2,000 sales")); }
  }
}

TEST_F(ReportsHome, ALaterPageFailingIsTheErrorPanelWithoutLinks) {
  ReportsAreaRig rig;
  // The first 200 sales arrive and the second page fails. The whole period then counts as failed,
  // and the partial total is not shown.
  servePages(rig, {okData(salesPage(200, true, "c1")), refusal(500, "server_error", "Database unavailable")});
  serveSides(rig, okData(sellers()), okData(cash(Json{{"cash", 100}})));
  rig.open<ReportsScreen>();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-error")));
  auto *panel = rig.visible<EmptyState>(QStringLiteral("reports-error"));
  EXPECT_EQ(panel->setup().tone, EmptyTone::danger);
  EXPECT_EQ(panel->setup().title, QStringLiteral("Retry"));
  EXPECT_EQ(panel->setup().message, QStringLiteral("Network unreachable. Showing cached data."));
  EXPECT_FALSE(rig.shows(QStringLiteral("reports-links")));
  EXPECT_FALSE(rig.shows(QStringLiteral("reports-kpi-grid")));

  // Retry reads the period again; the chips stay usable meanwhile.
  servePages(rig, {okData(salesPage(4, false, std::nullopt))});
  // The panel's action is called directly, after the new answer has been routed, because it starts
  // the read at once. The side answers from above are still in place.
  panel->setup().action();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-kpi-grid")));
  EXPECT_EQ(kpi(rig, "reports-kpi-sales"), QStringLiteral("4"));
  EXPECT_TRUE(rig.shows(QStringLiteral("reports-links")));
}

TEST_F(ReportsHome, SidesThatFailAreLeftOutAndTheTopProductIsADash) {
  ReportsAreaRig rig;
  servePages(rig, {okData(salesPage(3, false, std::nullopt))});
  // Both side reads are refused with different codes. Only the sales decide whether the page
  // fails; a refused side just loses its section.
  serveSides(rig, refusal(500, "server_error", "no"), refusal(422, "no_cash_position", "no"));
  rig.open<ReportsScreen>();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-kpi-grid")));
  EXPECT_EQ(kpi(rig, "reports-kpi-top-product"), QStringLiteral("—"));
  EXPECT_FALSE(rig.shows(QStringLiteral("reports-top-sellers")));
  EXPECT_FALSE(rig.shows(QStringLiteral("reports-payment-mix")));
  EXPECT_TRUE(rig.shows(QStringLiteral("reports-links")));
}

TEST_F(ReportsHome, SignedOutShowsTheWeeksSampleMarkedAsMockData) {
  AreaOptions options;
  options.signedIn = false;
  ReportsAreaRig rig(options);
  rig.open<ReportsScreen>();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-kpi-grid")));
  // The sample's revenue is 1,842,500 x 6 = 11,055,000 minor units, passed through the same
  // formatter as the page uses for real sales.
  EXPECT_EQ(kpi(rig, "reports-kpi-revenue"), reportsMoney(1'842'500LL * 6, false, false));
  EXPECT_EQ(kpi(rig, "reports-kpi-sales"), QStringLiteral("282"));
  ASSERT_TRUE(rig.shows(QStringLiteral("reports-mock-pill")));
  // No request for sales has been made, so the sample is not what is left after a failed read.
  EXPECT_TRUE(rig.requests("GET", "/api/sales").isEmpty());
}

TEST_F(ReportsHome, NoSalesIsTheEmptyStateWithTheLinksBelow) {
  ReportsAreaRig rig;
  servePages(rig, {okData(salesPage(0, false, std::nullopt))});
  serveSides(rig, okData(Json{{"items", Json::array()}}), okData(cash(Json::object())));
  rig.open<ReportsScreen>();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-empty")));
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("reports-empty"))->setup().title, QStringLiteral("No reports yet"));
  // An empty period keeps its links, unlike the error panel, which hides them.
  EXPECT_TRUE(rig.shows(QStringLiteral("reports-links")));
  EXPECT_TRUE(rig.shows(QStringLiteral("reports-mushak-button")));
}

TEST(ReportsHomeParts, SharesArePercentagesAndClampedTracks) {
  // The text keeps shares outside the range, but the bar is clamped: 1.3 reads 130% and fills all
  // 200 pixels, -0.2 reads -20% and fills none. 0.705 rounds up to 71% and fills 141 pixels, while
  // 0.004 of 200 is 0.8 of a pixel and must give 0.
  const struct {
    double share;
    const char *en, *bn;
    int fill;  // of a 200-pixel track
  } cases[] = {{0.004, "0%", "০%", 0}, {0.5, "50%", "৫০%", 100}, {1.3, "130%", "১৩০%", 200}, {-0.2, "-20%", "-২০%", 0}, {0.705, "71%", "৭১%", 141}};
  for (const auto &c : cases) {
    EXPECT_EQ(reportsShareText(c.share, false), QString::fromUtf8(c.en)) << c.share;
    EXPECT_EQ(reportsShareText(c.share, true), QString::fromUtf8(c.bn)) << c.share;
    EXPECT_EQ(ReportsPaymentTrack::fillWidth(c.share, 200), c.fill) << c.share;
  }
  // The last entry has no label of its own: the key comes back unchanged, in the accent tone.
  const struct {
    const char *key, *label;
    ColorToken tone;
  } looks[] = {{"cash", "Cash", ColorToken::success}, {"bkash", "bKash", ColorToken::danger}, {"nagad", "Nagad", ColorToken::warning},
               {"card", "Card", ColorToken::info}, {"bank", "bank", ColorToken::accent}};
  for (const auto &look : looks) {
    EXPECT_EQ(reportsMethodLook(QString::fromLatin1(look.key), false).label, QString::fromLatin1(look.label));
    EXPECT_EQ(reportsMethodLook(QString::fromLatin1(look.key), false).tone, look.tone);
  }
  // The brand name stays in Latin letters in Bengali, while cash is translated.
  EXPECT_EQ(reportsMethodLook(QStringLiteral("bkash"), true).label, QStringLiteral("bKash"));
  EXPECT_EQ(reportsMethodLook(QStringLiteral("cash"), true).label, QStringLiteral("নগদ"));
}

TEST_F(ReportsHome, TheTracksPaintTheirShare) {
  ReportsAreaRig rig;
  servePages(rig, {okData(salesPage(3, false, std::nullopt))});
  // Cash is 4 of 1,000 paisa (0.004), card the rest.
  serveSides(rig, okData(sellers()), okData(cash(Json{{"cash", 4}, {"card", 996}})));
  rig.open<ReportsScreen>();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-payment-mix")));
  int width = 0;
  // Draws the track into an image and counts the pixels of its middle row that have exactly the
  // method's fill colour. It also stores the track's width, so the limits below may only be worked
  // out after a call.
  const auto painted = [&](const char *method) {
    QWidget *bar = rig.visible(QStringLiteral("reports-payment-") + QString::fromLatin1(method));
    auto *track = bar ? findNamed<ReportsPaymentTrack>(bar, QStringLiteral("reports-payment-track")) : nullptr;
    if (!track) return -1;
    width = track->width();
    QImage image(track->size(), QImage::Format_ARGB32);
    // Starts from a transparent image, so that pixels the track does not paint are not left with
    // random contents.
    image.fill(Qt::transparent);
    track->render(&image);
    const QColor fill = ViraroziColors::of(track).get(method == std::string("cash") ? ColorToken::success : ColorToken::info);
    int filled = 0;
    for (int x = 0; x < image.width(); ++x) filled += QColor(image.pixel(x, ReportsPaymentTrack::kHeight / 2)) == fill ? 1 : 0;
    return filled;
  };
  const int cashFill = painted("cash");
  // On a track 300 pixels wide, 0.4% is about one pixel, below the limit of 3; 99.6% is about 298,
  // above the limit of 297. The margin leaves room for edge pixels blended into another colour.
  EXPECT_LT(cashFill, width / 100) << "0.4% leaves the track all but empty";
  const int cardFill = painted("card");
  EXPECT_GT(cardFill, width * 99 / 100) << "99.6% fills it";
  QWidget *cashBar = rig.visible(QStringLiteral("reports-payment-cash"));
  ASSERT_NE(cashBar, nullptr);
  EXPECT_EQ(findNamed<QLabel>(cashBar, QStringLiteral("reports-payment-percent"))->text(), QStringLiteral("0%"));
}

TEST_F(ReportsHome, BengaliDigitsInRanksCountsPercentsAndUnitsSold) {
  ReportsAreaRig rig;
  serveUsual(rig);
  rig.open<ReportsScreen>(true);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-kpi-grid")));
  EXPECT_EQ(kpi(rig, "reports-kpi-sales"), QStringLiteral("৪৩৭"));
  EXPECT_EQ(rig.textOf(QStringLiteral("reports-top-seller-rank")), QStringLiteral("১"));
  EXPECT_EQ(rig.textOf(QStringLiteral("reports-top-seller-units")), QStringLiteral("৩টি বিক্রি"));
  QWidget *bkash = rig.visible(QStringLiteral("reports-payment-bkash"));
  ASSERT_NE(bkash, nullptr);
  // bKash counts its "_stub" takings too: 150 + 50 of 1000.
  EXPECT_EQ(findNamed<QLabel>(bkash, QStringLiteral("reports-payment-percent"))->text(), QStringLiteral("২০%"));
  EXPECT_TRUE(kpi(rig, "reports-kpi-revenue").startsWith(QStringLiteral("৳")));
}

// The language switched while the page is open: the title, the period chips and the figures turn Bengali
// at once, on the period chosen and without asking the server again.
TEST_F(ReportsHome, ALiveLanguageSwitchTurnsThePageBengaliOnTheSamePeriod) {
  // The locale is shared by the whole process; the destructor puts it back even when an ASSERT
  // leaves the test early, so later tests are not run in Bengali.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  ReportsAreaRig rig;
  serveUsual(rig);
  rig.open<ReportsScreen>();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-kpi-grid")));
  ASSERT_EQ(kpi(rig, "reports-kpi-sales"), QStringLiteral("437"));
  const qsizetype asked = rig.requests("GET", "/api/sales").size();

  setAppLocale(localeOf(AppLanguage::bn));
  rig.settle(60);
  // The lookups of the chip and the figures below do not clear deleted widgets themselves, so this
  // is done once here; otherwise they could find the English ones.
  rig.flushDeletes();
  EXPECT_EQ(rig.textOf(QStringLiteral("business-page-header-title")), QStringLiteral("প্রতিবেদন"));
  auto *week = rig.visible<FilterChip>(QStringLiteral("reports-range-week"));
  ASSERT_NE(week, nullptr);
  EXPECT_EQ(week->text(), QStringLiteral("এই সপ্তাহ"));
  EXPECT_TRUE(week->isSelectedChip());
  EXPECT_EQ(kpi(rig, "reports-kpi-sales"), QStringLiteral("৪৩৭"));
  EXPECT_EQ(rig.textOf(QStringLiteral("reports-top-seller-units")), QStringLiteral("৩টি বিক্রি"));
  EXPECT_EQ(rig.requests("GET", "/api/sales").size(), asked);
}

TEST_F(ReportsHome, EachShopSeesItsLinksAndOnlyTheSalesExportIsPushed) {
  // The links that each of the four shops must show, whatever its vertical.
  const char *const always[] = {"reports-analytics-button", "reports-sales-export-button", "reports-shift-button", "reports-shift-history-button",
                                "reports-z-report-button",  "reports-mushak-button",       "reports-nbr-button"};
  // Only motors has the vehicle links, and only the pharmacy and the supermarket have supplier
  // returns. The pharmacy shows the generic name under a best seller, the others the manufacturer.
  const struct {
    BusinessVertical vertical;
    bool vehicles, returns;
    const char *detail;  // the line under the first best seller
  } shops[] = {{BusinessVertical::motors, true, false, "Beximco"},
               {BusinessVertical::virarozi, false, true, "Paracetamol + Caffeine"},
               {BusinessVertical::supermarket, false, true, "Beximco"},
               {BusinessVertical::gadget, false, false, "Beximco"}};
  for (const auto &shop : shops) {
    AreaOptions options;
    options.vertical = shop.vertical;
    ReportsAreaRig rig(options);
    serveUsual(rig);
    rig.open<ReportsScreen>();
    ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-links")));
    for (const char *key : always) EXPECT_TRUE(rig.shows(QString::fromLatin1(key))) << key;
    EXPECT_EQ(rig.shows(QStringLiteral("reports-vehicle-reports-button")), shop.vehicles);
    EXPECT_EQ(rig.shows(QStringLiteral("reports-links-vehicles")), shop.vehicles);
    EXPECT_EQ(rig.shows(QStringLiteral("reports-supplier-returns-button")), shop.returns);
    EXPECT_EQ(lineText(rig, QStringLiteral("reports-top-seller-detail")), QString::fromLatin1(shop.detail));
    // The second seller has no manufacturer: other shops see no line under it.
    if (shop.vertical != BusinessVertical::virarozi) {
      QWidget *second = rig.visible(QStringLiteral("reports-top-seller-2"));
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(findNamed<LineCappedLabel>(second, QStringLiteral("reports-top-seller-detail")), nullptr);
    }
  }

  AreaOptions motors;
  // Motors is used because it also shows the link to the vehicle reports, so one rig can follow
  // all the links in the table.
  motors.vertical = BusinessVertical::motors;
  ReportsAreaRig rig(motors);
  serveUsual(rig);
  rig.open<ReportsScreen>();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("reports-links")));
  const struct {
    const char *key, *location;
  } goes[] = {{"reports-analytics-button", "/home/reports/analytics"},
              {"reports-vehicle-reports-button", "/home/vehicles/reports"},
              {"reports-shift-button", "/home/reports/shift"},
              {"reports-shift-history-button", "/home/reports/shift/history"},
              {"reports-z-report-button", "/home/reports/z-report"},
              {"reports-mushak-button", "/home/reports/mushak"},
              {"reports-nbr-button", "/home/reports/nbr"}};
  for (const auto &link : goes) {
    // Back to the home first, so that each link starts from the same location and the stack size
    // says what this one click did.
    rig.router->go(QStringLiteral("/home/reports"));
    rig.click(QString::fromLatin1(link.key));
    EXPECT_EQ(rig.router->location(), QString::fromLatin1(link.location)) << link.key;
    EXPECT_EQ(rig.router->stack().size(), 1u) << link.key << " replaces the location";
  }
  rig.router->go(QStringLiteral("/home/reports"));
  rig.click(QStringLiteral("reports-sales-export-button"));
  // The export is pushed, so the home stays underneath and the location does not change. The page
  // on top is recognised by the object it carries, since the rig has no named route for it.
  ASSERT_EQ(rig.router->stack().size(), 2u) << "pushed on top of the home";
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/reports"));
  EXPECT_TRUE(rig.router->current()->state.extraAs<SalesReportExportPage>().has_value());

  // The supplier returns link is not shown for motors, so it needs a second rig with the default
  // vertical, the pharmacy.
  AreaOptions pharmacy;
  ReportsAreaRig returns(pharmacy);
  serveUsual(returns);
  returns.open<ReportsScreen>();
  ASSERT_TRUE(returns.waitFor(QStringLiteral("reports-supplier-returns-button")));
  returns.click(QStringLiteral("reports-supplier-returns-button"));
  EXPECT_EQ(returns.router->location(), QStringLiteral("/home/purchasing/supplier-returns/new"));
}

}  // namespace
}  // namespace tavro::reports_test
