// The landing page's sections from their figures: which key figures show and how they read, the money of
// the day by method, and the top sellers and cashiers; and where the cards lead.
#include "tests/tavrolinde_mobile/screens/today/today_test_support.h"

#include "tavrolinde_mobile/src/screens/today/today_kpi_grid.h"
#include "tavrolinde_mobile/src/screens/today/today_money_section.h"
#include "tavrolinde_mobile/src/widgets/today_parts_p.h"
#include "tavrolinde_mobile/src/screens/today/today_top_lists.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/widgets/one_line_label.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tavro::today_test {
namespace {

// Labels come out in display order, so comparing the result with an expected list checks both
// which cards exist and how they are ordered.
QStringList titles(const QList<TodayKpi> &cards) {
  QStringList out;
  for (const TodayKpi &card : cards) out << card.setup.label;
  return out;
}

// The pointer reaches into the list passed in, so it is good only while that list lives. With a
// list built inside the call it may be used until the end of the full expression and no longer,
// which is why tests that keep a pointer or a reference give the list a name first. The label must
// match exactly, and null means no such card.
const TodayKpi *cardTitled(const QList<TodayKpi> &cards, const char *title) {
  for (const TodayKpi &card : cards) {
    if (card.setup.label == QString::fromUtf8(title)) return &card;
  }
  return nullptr;
}

// Returns a new value on every call, so a test can change its own day without touching another's.
TodayMetrics liveDay() { return TodayMetrics::fromTodayMetrics(liveMetrics()); }

// The braces after the metrics are read by position: language (true gives Bengali), then expiry
// tracking, then pharmacy. An empty pair of braces leaves the last two on, since the expiry,
// licence and Rx cards all appear with it.
TEST(TodayKpiCardsTest, EachBusinessTypeShowsItsCards) {
  const struct {
    bool hasExpiry, pharmacy;
    QStringList expected;
  } cases[] = {
      {true, true, {"Sales today", "Profit today", "Cash position", "Low stock", "Expiring soon", "Pending Rx"}},
      {true, false, {"Sales today", "Profit today", "Cash position", "Low stock", "Expiring soon"}},  // supermarket
      {false, false, {"Sales today", "Profit today", "Cash position", "Low stock"}},                  // gadget, motors
  };
  for (const auto &c : cases) {
    EXPECT_EQ(titles(todayKpiCards(liveDay(), {false, c.hasExpiry, c.pharmacy}, {})), c.expected) << c.pharmacy << c.hasExpiry;
  }
  // Named because the pointers from cardTitled refer to its elements.
  const QList<TodayKpi> cards = todayKpiCards(liveDay(), {}, {});
  EXPECT_EQ(cardTitled(cards, "Profit today")->key, QStringLiteral("today-kpi-profit"));
  EXPECT_EQ(cardTitled(cards, "Expiring soon")->key, QStringLiteral("today-expiring-soon-tile"));
  EXPECT_TRUE(cardTitled(cards, "Sales today")->key.isEmpty());

  TodayMetrics noProfit = liveDay();
  // An absent profit is not a zero profit: without a figure the card goes and cash moves up to
  // index 1, while a profit of 0 still gives a card, as the margin cases below show.
  noProfit.profitTodayMinor.reset();
  EXPECT_EQ(titles(todayKpiCards(noProfit, {}, {})).at(1), QStringLiteral("Cash position"));
}

TEST(TodayKpiCardsTest, TheLicenceCardShowsOnlyAFigureTheMetricsCarry) {
  // The live document and the device's figures say nothing of the licence: no card, not "0 days left".
  EXPECT_EQ(cardTitled(todayKpiCards(liveDay(), {}, {}), "License expiry"), nullptr);
  EXPECT_EQ(cardTitled(todayKpiCards(TodayMetrics{.isCached = true}, {}, {}), "License expiry"), nullptr);
  // The days sit in pairs on either side of each step: below 30 is danger, 30 to 89 is warning,
  // and 90 or more is success. So 29 and 30 differ in tone, and so do 89 and 90, while 0 is a real
  // figure that shows its card.
  const struct {
    qint64 days;
    ColorToken tone;
  } cases[] = {{0, ColorToken::danger}, {29, ColorToken::danger}, {30, ColorToken::warning}, {89, ColorToken::warning},
               {90, ColorToken::success}};
  for (const auto &c : cases) {
    TodayMetrics metrics = liveDay();
    metrics.licenseExpiresInDays = c.days;
    const QList<TodayKpi> cards = todayKpiCards(metrics, {}, {});
    const TodayKpi *card = cardTitled(cards, "License expiry");
    // Stops here when the card is missing, since the lines below go through the pointer.
    ASSERT_NE(card, nullptr) << c.days;
    EXPECT_EQ(card->setup.value, QString::number(c.days) + QStringLiteral(" days left"));
    EXPECT_EQ(card->setup.tone, c.tone) << c.days;
  }
  EXPECT_EQ(cardTitled(todayKpiCards(TodayMetrics::sample(), {}, {}), "License expiry")->setup.value, QStringLiteral("47 days left"));
  TodayMetrics gadget = liveDay();
  // The metrics do carry a figure here, so the missing card can only come from the shop's flags:
  // the figure is needed for the card but is not enough by itself.
  gadget.licenseExpiresInDays = 10;
  EXPECT_EQ(cardTitled(todayKpiCards(gadget, {false, false, false}, {}), "License expiry"), nullptr);
}

TEST(TodayKpiCardsTest, SalesProfitAndCashReadTheirFigures) {
  // Redacted: the sales figure hidden, no hint, chip or tap; the cash still shown.
  TodayMetrics redacted = liveDay();
  redacted.financialsRedacted = true;
  bool opened = false;
  TodayKpiActions actions;
  // A handler is supplied so that the empty action on the redacted card comes from the redaction
  // and not from a page that offered no tap. The same actions on the unredacted day do give the
  // sales card its tap, as the last check of this block shows.
  actions.openSales = [&] { opened = true; };
  QList<TodayKpi> cards = todayKpiCards(redacted, {}, actions);
  // A reference into cards, so that list must stay as it is while the hidden setup is being read.
  const KpiCard::Setup &hidden = cardTitled(cards, "Sales today")->setup;
  EXPECT_EQ(hidden.value, QStringLiteral("— — —"));
  EXPECT_FALSE(hidden.caption.has_value());
  EXPECT_FALSE(hidden.trendLabel.has_value());
  EXPECT_FALSE(static_cast<bool>(hidden.action));
  EXPECT_EQ(cardTitled(cards, "Cash position")->setup.value, QStringLiteral("Tk 42,250"));
  EXPECT_TRUE(static_cast<bool>(cardTitled(todayKpiCards(liveDay(), {}, actions), "Sales today")->setup.action));

  // The margin is profit over sales: -500 of 10,000 is -5.0%, and 2,500 of 10,000 is 25.0%. With
  // no sales there is nothing to divide by, so the hint is words instead of a percentage. Only a
  // loss turns the card to danger; breaking even at 0 stays success.
  const struct {
    qint64 sales, profit;
    const char *hint;
    ColorToken tone;
  } profits[] = {{10'000, -500, "-5.0% margin", ColorToken::danger}, {0, 0, "No sales yet", ColorToken::success},
                 {10'000, 2'500, "25.0% margin", ColorToken::success}};
  for (const auto &p : profits) {
    // Starts from empty metrics, so the two figures set here are the only ones behind the card.
    TodayMetrics metrics;
    metrics.sales.totalMinor = p.sales;
    metrics.profitTodayMinor = p.profit;
    const QList<TodayKpi> cards = todayKpiCards(metrics, {}, {});
    const KpiCard::Setup &card = cardTitled(cards, "Profit today")->setup;
    EXPECT_EQ(card.caption, QString::fromLatin1(p.hint));
    EXPECT_EQ(card.tone, p.tone);
    EXPECT_EQ(card.semanticLabel, QStringLiteral("Profit today: ") + card.value);
  }

  // The chip shows when there are transactions or a change, and goes only when both are zero: 12
  // sales with 0.0 still read "0.0%", and no sales with -3.1 still read "-3.1%". A change that is
  // not a number reads as a flat 0.0%, so "nan" never reaches the page. The hint follows the count
  // alone, with its own forms for 0 and 1.
  const struct {
    qint64 transactions;
    double change;
    std::optional<QString> chip;
    KpiTrend trend;
    const char *hint;
  } chips[] = {{12, 0.0, QStringLiteral("0.0%"), KpiTrend::flat, "12 transactions"},
               {0, 0.0, std::nullopt, KpiTrend::flat, "No transactions"},
               {1, 12.4, QStringLiteral("+12.4%"), KpiTrend::up, "1 transaction"},
               {0, -3.1, QStringLiteral("-3.1%"), KpiTrend::down, "No transactions"},
               {5, std::nan(""), QStringLiteral("0.0%"), KpiTrend::flat, "5 transactions"}};
  for (const auto &c : chips) {
    TodayMetrics metrics;
    metrics.sales.transactionCount = c.transactions;
    metrics.sales.changePct = c.change;
    const QList<TodayKpi> cards = todayKpiCards(metrics, {}, {});
    const KpiCard::Setup &card = cardTitled(cards, "Sales today")->setup;
    // Both sides are optionals, so this compares presence as well as text: an expected nullopt
    // fails against an empty chip.
    EXPECT_EQ(card.trendLabel, c.chip) << c.transactions << " " << c.change;
    EXPECT_EQ(card.trend, c.trend);
    EXPECT_EQ(card.caption, QString::fromLatin1(c.hint));
  }
  TodayMetrics still;
  EXPECT_FALSE(cardTitled(todayKpiCards(still, {}, {}), "Cash position")->setup.trendLabel.has_value()) << "0 and 0: no chip";
}

TEST(TodayKpiCardsTest, CountsReadInTheLanguagesDigitsAndTones) {
  // The three counts cover the forms of the caption: 1 is singular, 12 is plural and 0 is spelled
  // out as "No items".
  TodayMetrics metrics;
  metrics.lowStockCount = 1;
  metrics.expiringSoonCount = 12;
  metrics.pendingRx = 0;
  QList<TodayKpi> english = todayKpiCards(metrics, {}, {});
  EXPECT_EQ(cardTitled(english, "Low stock")->setup.caption, QStringLiteral("1 item"));
  // The tone depends on the count as well as the card: low stock warns at 1 and falls back to
  // accent at 0, and expiring stock goes straight to danger.
  EXPECT_EQ(cardTitled(english, "Low stock")->setup.tone, ColorToken::warning);
  EXPECT_EQ(cardTitled(english, "Expiring soon")->setup.caption, QStringLiteral("12 items"));
  EXPECT_EQ(cardTitled(english, "Expiring soon")->setup.tone, ColorToken::danger);
  EXPECT_EQ(cardTitled(english, "Pending Rx")->setup.tone, ColorToken::accent);
  // The English list above was built from the earlier value, so a new list is made for each check
  // from here on.
  metrics.lowStockCount = 0;
  EXPECT_EQ(cardTitled(todayKpiCards(metrics, {}, {}), "Low stock")->setup.caption, QStringLiteral("No items"));
  EXPECT_EQ(cardTitled(todayKpiCards(metrics, {}, {}), "Low stock")->setup.tone, ColorToken::accent);
  // Bengali titles cannot be found by their English labels, so these cards are reached by
  // position. The metrics carry no profit and no licence figure, which leaves sales, cash, low
  // stock, expiring and Rx: five cards, with expiring at index 3.
  const QList<TodayKpi> bengali = todayKpiCards(metrics, {true, true, true}, {});
  ASSERT_EQ(bengali.size(), 5);
  EXPECT_EQ(bengali.at(3).key, QStringLiteral("today-expiring-soon-tile"));
  EXPECT_EQ(bengali.at(3).setup.value, QStringLiteral("১২"));
  EXPECT_EQ(bengali.at(3).setup.caption, QStringLiteral("১২টি আইটেম"));
  // Only the digits change script; the plus sign, the decimal point and the percent sign stay as
  // they are in English.
  EXPECT_EQ(todayChangeText(12.4, true), QStringLiteral("+১২.৪%"));
}

TEST(TodayKpiCardsTest, TheCardsLeadWhereTheFigureIsWorkedOn) {
  TodayRig rig;
  rig.open();
  // The cards are looked up by title below, so the page must have its figures first; going on
  // without them would leave nothing to click.
  ASSERT_TRUE(rig.settleLoaded());
  const QString grid = QStringLiteral("today-kpi-grid");
  const struct {
    const char *title;
    const char *location;
  } taps[] = {{"Sales today", "/home/sales"}, {"Expiring soon", "/home/inventory/expiring-soon"}, {"Pending Rx", "/home/rx"}};
  for (const auto &t : taps) {
    // Each tap leaves the page, so the route is put back before the next one, and the card is
    // looked up again inside the click instead of being kept from the page before.
    rig.router->go(QStringLiteral("/home/today"));
    EXPECT_EQ(rig.locationAfter([&] { QTest::mouseClick(rig.card(grid, QString::fromLatin1(t.title)), Qt::LeftButton); }),
              QString::fromLatin1(t.location));
  }
  rig.router->go(QStringLiteral("/home/today"));
  // Checked before the tap so that the low-stock filter afterwards can only be the tap's work. It
  // also shows that the three taps above left the filter alone.
  EXPECT_EQ(rig.container->read(inventoryFilterProvider), InventoryFilter::all);
  EXPECT_EQ(rig.locationAfter([&] { QTest::mouseClick(rig.card(grid, QStringLiteral("Low stock")), Qt::LeftButton); }),
            QStringLiteral("/home/inventory"));
  EXPECT_EQ(rig.container->read(inventoryFilterProvider), InventoryFilter::lowStock) << "the list opens filtered";
}

TEST(TodayKpiCardsTest, TheGadgetShopsPageHasNoPharmacyCards) {
  // Drives the whole page from the shop's kind, where the tests above hand the flags to
  // todayKpiCards directly.
  TodayRig rig(TodayRigOptions{.vertical = "gadget"});
  rig.open();
  ASSERT_TRUE(rig.settleLoaded());
  EXPECT_EQ(rig.titlesOf(QStringLiteral("today-kpi-grid")),
            (QStringList{"Sales today", "Profit today", "Cash position", "Low stock"}));
  EXPECT_EQ(rig.visibleNamed<OneLineLabel>(QStringLiteral("today-top-seller-generic")).size(), 0) << "no generic names either";
}

TEST(TodayTileGridTest, ColumnsAreAtMost340WideAndTheGridRelaysOnResize) {
  // The 32 is the two side insets of 16, and the gaps are 12. A width of 372 leaves 340, which is
  // one column; one pixel more needs two. Three full columns take 3 × 340 plus two gaps of 12,
  // which is 1,044, or 1,076 with the insets.
  EXPECT_EQ(TodayTileGrid::columnsFor(32 + 340), 1);
  EXPECT_EQ(TodayTileGrid::columnsFor(32 + 341), 2);
  EXPECT_EQ(TodayTileGrid::columnsFor(32 + 340 * 3 + 24), 3);
  QList<QWidget *> tiles;
  // Plain widgets have no shadow room, so a tile's geometry here is just the cell the grid gives
  // it.
  for (int i = 0; i < 5; ++i) tiles.append(new QWidget);
  TodayTileGrid grid(tiles);
  // Shown first because Qt holds back the resize event of a hidden widget until it is shown; on a
  // visible grid each resize lays the tiles out at once.
  grid.show();
  grid.resize(1100, grid.heightForWidth(1100));
  // 1,100 less 32 is 1,068, too wide for three columns of at most 340 with their gaps (1,044).
  // Four columns share what three gaps leave: (1,068 - 36) / 4 = 258 each.
  EXPECT_EQ(grid.columns(), 4);
  for (QWidget *tile : tiles) {
    EXPECT_LE(tile->width(), TodayTileGrid::kMaxColumnWidth);
    EXPECT_EQ(tile->height(), TodayTileGrid::kTileHeight);
  }
  EXPECT_EQ(tiles.at(4)->y(), TodayTileGrid::kTileHeight + TodayTileGrid::kSpacing) << "the fifth wraps";
  // The same tiles are laid out again on the same grid, so a position left over from the
  // four-column layout would show up here.
  grid.resize(372, grid.heightForWidth(372));
  EXPECT_EQ(tiles.at(1)->x(), TodayTileGrid::kSideInset) << "one column of 340";
  EXPECT_EQ(tiles.at(1)->width(), 340);
  // Five rows with four gaps between them and nothing above or below: 840 + 48 = 888.
  EXPECT_EQ(grid.heightForWidth(372), 5 * 168 + 4 * 12);
  // 400 leaves 368 inside the insets, over the 340 limit, so the grid goes to two columns of (368
  // - 12) / 2 = 178.
  grid.resize(400, grid.heightForWidth(400));
  EXPECT_EQ(grid.columns(), 2) << "one would be wider than 340";
}

// The cards sit 16 in from the grid's sides, nearer than the room their shadow takes: each tile stays inside
// the grid with its card where the grid puts it, and a card away from the sides keeps its full room.
TEST(TodayTileGridTest, TilesKeepTheirShadowRoomInsideTheGrid) {
  // One kind of tile to try: how to make it, where its card's outline lies in the tile's own
  // coordinates, and the shadow margins it should have when no side of the grid is near. The tile
  // is a factory because each grid position needs a widget of its own.
  struct Case {
    const char *what;
    std::function<QWidget *()> tile;
    std::function<QRect(QWidget *)> card;  // the card's outline in the tile
    QMargins full;
  };
  // Reaches the card whether the tile is the card itself or the entering wrapper around it, so
  // both kinds share the same geometry checks.
  const auto kpiCard = [](QWidget *tile) -> KpiCard * {
    if (auto *staggered = dynamic_cast<TodayStaggeredTile *>(tile)) return dynamic_cast<KpiCard *>(staggered->child());
    return dynamic_cast<KpiCard *>(tile);
  };
  const auto figure = [](const char *label, const char *value) {
    KpiCard::Setup setup;
    setup.label = QString::fromUtf8(label);
    setup.value = QString::fromUtf8(value);
    return new KpiCard(setup);
  };
  const Case cases[] = {
      {"key-figure cards", [&] { return figure("Sales today", "Tk 1,200"); }, [&](QWidget *t) { return kpiCard(t)->surfaceRect(); },
       KpiCard::shadowRoom()},
      {"entering cards", [&] { return new TodayStaggeredTile(figure("Profit", "Tk 300"), 0, 4, nullptr); },
       [&](QWidget *t) { return kpiCard(t)->surfaceRect(); }, KpiCard::shadowRoom()},
      {"placeholders", [] { return new KpiCardSkeleton; }, [](QWidget *t) { return static_cast<KpiCardSkeleton *>(t)->surfaceRect(); },
       KpiCardSkeleton::shadowRoom()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // If the shadow were narrower than the inset, no tile would need trimming at the sides and the
    // checks below would hold without testing anything.
    ASSERT_GT(c.full.right(), TodayTileGrid::kSideInset) << "the room reaches past the sides, or the case shows nothing";
    QList<QWidget *> tiles;
    // Six tiles give a full row of four and a part row of two at the wide size, and six rows of
    // one at the narrow size.
    for (int i = 0; i < 6; ++i) tiles.append(c.tile());
    TodayTileGrid grid(tiles);
    grid.show();
    // Wide (four columns), narrow (one), and wide again: the room comes back where the card moves off the side.
    for (const int width : {1100, 372, 1100}) {
      SCOPED_TRACE(width);
      grid.resize(width, grid.heightForWidth(width));
      for (int i = 0; i < tiles.size(); ++i) {
        QWidget *tile = tiles.at(i);
        EXPECT_GE(tile->x(), 0) << i;
        // QRect's right() is the last pixel inside the rectangle, x + width - 1, which is why the
        // grid's edge is width - 1 here and below.
        EXPECT_LE(tile->geometry().right(), grid.width() - 1) << i;
        // Moves the outline from the tile's coordinates to the grid's, where the insets are
        // measured.
        const QRect card = c.card(tile).translated(tile->pos());
        EXPECT_EQ(card.height(), TodayTileGrid::kTileHeight) << i;
        // With four columns tile 5 falls in column 1. With one column every tile is both first and
        // last, so both side checks run on it: at a width of 372 the card spans 16 to 355, which
        // is 340 pixels.
        const int column = i % grid.columns();
        if (column == 0) {
          EXPECT_EQ(card.left(), TodayTileGrid::kSideInset) << i;
        }
        if (column == grid.columns() - 1) {
          EXPECT_EQ(card.right(), grid.width() - 1 - TodayTileGrid::kSideInset) << i;
        }
      }
      // The tile at index 1 lies between two others only from three columns up; at the narrow
      // width this check is skipped.
      if (grid.columns() > 2) {
        const QRect inner = c.card(tiles.at(1)).translated(tiles.at(1)->pos());
        EXPECT_EQ(tiles.at(1)->geometry(), inner.marginsAdded(c.full)) << "a card between others keeps its full room";
      }
    }
  }
}

// The arguments are the overall progress from 0 to 1, the card's index and the number of cards. A
// card starts at index / count × 0.5, so with four cards the second starts at 0.125 and the last
// at 0.375. At 0.25 the first is half-way through its time and the second has only begun, hence
// the last comparison.
TEST(TodayTileGridTest, CardsEnterOneAfterAnother) {
  EXPECT_DOUBLE_EQ(todayStaggeredProgress(0.0, 0, 4), 0.0);
  EXPECT_DOUBLE_EQ(todayStaggeredProgress(0.5, 0, 4), 1.0) << "the first runs over [0, 0.5]";
  EXPECT_DOUBLE_EQ(todayStaggeredProgress(0.375, 3, 4), 0.0) << "the last starts at 3/4 × 0.5";
  EXPECT_DOUBLE_EQ(todayStaggeredProgress(1.0, 3, 4), 1.0);
  EXPECT_GT(todayStaggeredProgress(0.25, 0, 4), 0.5) << "decelerating: past half-way at half its time";
  EXPECT_LT(todayStaggeredProgress(0.25, 1, 4), todayStaggeredProgress(0.25, 0, 4));
}

// --- Money in today ----------------------------------------------------------------------------------------

Json moneyJson() { return liveMetrics()["money_today"]; }

// Sends the document through the real parser and wraps it as loaded figures. The rest of the
// metrics stays empty, and metrics without money give no section, so whatever the section shows
// comes from this document.
AsyncValue<TodayMetrics> withMoney(const Json &money) {
  TodayMetrics metrics;
  metrics.moneyToday = MoneyToday::tryParse(&money);
  return AsyncValue<TodayMetrics>::data(metrics);
}

// Looks only at the direct children of the named holder and skips those that are not cards,
// keeping the order in which the holder has them; the tests read that order as the order of the
// methods. A missing holder gives an empty list, which the size checks then catch.
QList<KpiCard *> cardsIn(QWidget *section, const char *grid) {
  QList<KpiCard *> cards;
  QWidget *holder = section->findChild<QWidget *>(QString::fromLatin1(grid));
  if (!holder) return cards;
  for (QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    if (auto *card = dynamic_cast<KpiCard *>(child)) cards.append(card);
  }
  return cards;
}

TEST(TodayMoneySectionTest, LoadingFailedAndMoneylessFiguresShowWhatTheyShould) {
  // Made without a parent, so the returned widget belongs to the caller and the unique_ptr deletes
  // it.
  std::unique_ptr<QWidget> loading(todayMoneySection(AsyncValue<TodayMetrics>::loading(), false, {}, nullptr));
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->objectName(), QStringLiteral("today-money-skeleton"));
  // A failure gives no widget at all, neither a placeholder nor an error panel; figures without
  // money, as in the two checks below, do the same.
  EXPECT_EQ(todayMoneySection(AsyncValue<TodayMetrics>::failure(std::make_exception_ptr(std::runtime_error("x"))), false, {}, nullptr),
            nullptr);
  EXPECT_EQ(todayMoneySection(AsyncValue<TodayMetrics>::data(TodayMetrics::sample()), false, {}, nullptr), nullptr);
  EXPECT_EQ(todayMoneySection(AsyncValue<TodayMetrics>::data(TodayMetrics{.isCached = true}), false, {}, nullptr), nullptr);
}

TEST(TodayMoneySectionTest, MethodsReadInTheirOrderWithCreditApart) {
  int reports = 0, dueBook = 0, expenses = 0;
  // Filled by position: reports, due book, expenses. The separate counters tell which handler a
  // card really got.
  TodayMoneyActions actions{[&] { ++reports; }, [&] { ++dueBook; }, [&] { ++expenses; }};
  std::unique_ptr<QWidget> section(todayMoneySection(withMoney(moneyJson()), false, actions, nullptr));
  ASSERT_NE(section, nullptr);
  const QList<KpiCard *> cards = cardsIn(section.get(), "today-money-methods");
  // An assertion and not an expectation, because the reads by index below need all three cards.
  ASSERT_EQ(cards.size(), 3);
  EXPECT_EQ(cards.at(0)->objectName(), QStringLiteral("today-money-cash"));
  EXPECT_EQ(cards.at(0)->setup().caption, QStringLiteral("Incl. Tk 450 due collections"));
  EXPECT_EQ(cards.at(1)->setup().label, QStringLiteral("bKash"));
  EXPECT_EQ(cards.at(1)->setup().caption, QStringLiteral("Received today"));
  EXPECT_EQ(cards.at(2)->setup().label, QStringLiteral("On account"));
  EXPECT_EQ(cards.at(2)->setup().caption, QStringLiteral("Credit given · not received"));
  EXPECT_EQ(cards.at(2)->toneToken(), ColorToken::warning);
  // The handlers are called directly, so the section needs no layout, window or mouse event.
  cards.at(2)->setup().action();
  cards.at(1)->setup().action();
  EXPECT_EQ(dueBook, 1) << "credit leads to the due book";
  EXPECT_EQ(reports, 1) << "money received to the reports";
  auto *header = section->findChild<SectionHeader *>(QStringLiteral("today-money-header"));
  EXPECT_EQ(header->subtitleLabel()->text(), QStringLiteral("Tk 18,300 received"));

  const QList<KpiCard *> out = cardsIn(section.get(), "today-money-out");
  // Expenses come first and the dues second; the checks below rely on those places.
  ASSERT_EQ(out.size(), 2);
  EXPECT_EQ(out.at(0)->setup().caption, QStringLiteral("3 entries"));
  EXPECT_EQ(out.at(1)->setup().caption, QStringLiteral("9 customers · all branches"));
  EXPECT_EQ(out.at(1)->toneToken(), ColorToken::info);
  out.at(0)->setup().action();
  EXPECT_EQ(expenses, 1);
}

TEST(TodayMoneySectionTest, UnknownCodesOtherMethodsAndTheSingularForms) {
  Json money = moneyJson();
  // This list decides which method cards show and in what order. "BKASH" is not the known code
  // "bkash", so it gets a neutral card of its own between cash and bKash. Replacing the live list
  // also takes away the On account card.
  money["methods"] = Json::array({"cash", "BKASH", "bkash", "rocket"});
  // Zero and negative amounts do not hide a listed method: cash and bKash keep their cards at 0
  // and Rocket keeps its card at -2000.
  money["by_method"] = Json{{"cash", 0}, {"bkash", 0}, {"rocket", -2000}};
  money["received_minor"] = 0;
  // Money with no method adds the last card, "Other methods", for a negative amount too; only zero
  // removes it, as the second half of this test shows.
  money["unclassified_minor"] = -500;
  money["expenses_count"] = 1;
  money["dues_customer_count"] = 1;
  std::unique_ptr<QWidget> section(todayMoneySection(withMoney(money), false, {}, nullptr));
  QStringList labels;
  for (KpiCard *card : cardsIn(section.get(), "today-money-methods")) labels << card->setup().label;
  EXPECT_EQ(labels, (QStringList{"Cash", "Other method", "bKash", "Rocket", "Other methods"}))
      << "codes compared exactly, an unknown one read as a neutral word, never as written; other methods when negative";
  // In this order bKash is at index 2 and Rocket at index 3.
  EXPECT_EQ(cardsIn(section.get(), "today-money-methods").at(2)->setup().caption, QStringLiteral("Nothing yet today"));
  EXPECT_EQ(cardsIn(section.get(), "today-money-methods").at(3)->setup().icon, todayMoneyMethodIcon(QString()));
  EXPECT_EQ(section->findChild<SectionHeader *>(QStringLiteral("today-money-header"))->subtitleLabel()->text(),
            QStringLiteral("Nothing yet today"));
  EXPECT_EQ(cardsIn(section.get(), "today-money-out").at(0)->setup().caption, QStringLiteral("1 entry"));
  EXPECT_EQ(cardsIn(section.get(), "today-money-out").at(1)->setup().caption, QStringLiteral("1 customer · all branches"));

  // The first section was built from the earlier values, so the changed document needs a second
  // section of its own.
  money["unclassified_minor"] = 0;
  money["dues_customer_count"] = 0;
  money["dues_outstanding_minor"] = 0;
  std::unique_ptr<QWidget> plain(todayMoneySection(withMoney(money), false, {}, nullptr));
  EXPECT_EQ(plain->findChild<QWidget *>(QStringLiteral("today-money-unclassified")), nullptr);
  // With no dues the second card stays in place: its caption turns to words and its tone drops
  // from info to accent.
  EXPECT_EQ(cardsIn(plain.get(), "today-money-out").at(1)->setup().caption, QStringLiteral("No dues outstanding"));
  EXPECT_EQ(cardsIn(plain.get(), "today-money-out").at(1)->toneToken(), ColorToken::accent);
}

// --- Top sellers and cashiers ----------------------------------------------------------------------------

TEST(TodayTopListsTest, SellersShowTheirPlaceholdersEmptyPanelAndGenericLines) {
  std::unique_ptr<QWidget> loading(todayTopSellersSection(AsyncValue<TodayMetrics>::loading(), false, true, nullptr));
  auto *row = loading->findChild<QWidget *>(QStringLiteral("today-top-sellers-skeleton"));
  ASSERT_NE(row, nullptr);
  // Three placeholder rows stand in for the sellers while the figures load.
  EXPECT_EQ(row->findChildren<QWidget *>(QStringLiteral("today-top-seller-placeholder")).size(), 3);
  EXPECT_EQ(todayTopSellersSection(AsyncValue<TodayMetrics>::failure(std::make_exception_ptr(std::runtime_error("x"))), false, true,
                                   nullptr),
            nullptr);
  // Loaded figures with no sellers give a panel that says so, unlike a failure, which gives
  // nothing, and unlike the cashiers below, whose block is left out.
  std::unique_ptr<QWidget> none(todayTopSellersSection(AsyncValue<TodayMetrics>::data(TodayMetrics{}), false, true, nullptr));
  EXPECT_EQ(none->objectName(), QStringLiteral("today-top-sellers-empty"));
  EXPECT_EQ(static_cast<EmptyState *>(none.get())->setup().title, QStringLiteral("No sales yet today"));

  TodayMetrics metrics;
  metrics.topSellers = {TopSeller{QStringLiteral("Napa 500"), QString(), 12, 14880}, TopSeller{QStringLiteral("Seclo 20"), QStringLiteral("Omeprazole"), 3, 600}};
  // The same sellers are shown both ways, so the difference in generic lines comes from the flag
  // alone.
  for (const bool pharmacy : {true, false}) {
    std::unique_ptr<QWidget> section(todayTopSellersSection(AsyncValue<TodayMetrics>::data(metrics), false, pharmacy, nullptr));
    EXPECT_EQ(section->findChildren<OneLineLabel *>(QStringLiteral("today-top-seller-generic")).size(), pharmacy ? 2 : 0)
        << "a pharmacy keeps the line even when it is empty";
    const QList<OneLineLabel *> sold = section->findChildren<OneLineLabel *>(QStringLiteral("today-top-seller-sold"));
    ASSERT_EQ(sold.size(), 2);
    EXPECT_EQ(sold.at(0)->text(), QStringLiteral("12 sold"));
  }
}

TEST(TodayTopListsTest, CashiersTellVoidsInDangerAndUnknownNames) {
  // The cashiers have no loading placeholder, unlike the sellers: there is no block until there is
  // someone to show.
  EXPECT_EQ(todayTopCashiersSection(AsyncValue<TodayMetrics>::loading(), false, nullptr), nullptr);
  EXPECT_EQ(todayTopCashiersSection(AsyncValue<TodayMetrics>::data(TodayMetrics{}), false, nullptr), nullptr) << "no panel, no block";
  // The last three figures are revenue, transactions and voids. The line text uses only the last
  // two: 5 and 1 read "5 transactions  ·  1 void".
  const TopCashier voided{QStringLiteral("usr_1"), QStringLiteral("Karim"), 500, 5, 1};
  EXPECT_EQ(todayCashierLine(voided, false), QStringLiteral("5 transactions  ·  1 void"));
  EXPECT_EQ(todayCashierLine(TopCashier{QString(), std::nullopt, 0, 1, 3}, false), QStringLiteral("1 transaction  ·  3 voids"));
  // With no voids the second half of the line goes, separator included.
  EXPECT_EQ(todayCashierLine(TopCashier{QString(), std::nullopt, 0, 0, 0}, false), QStringLiteral("No transactions"));
  // A name of spaces only counts as no name, the same as one that is absent.
  EXPECT_EQ(todayCashierName(TopCashier{QString(), QStringLiteral("   "), 0, 0, 0}, false), QStringLiteral("Unknown cashier"));
  EXPECT_EQ(todayCashierName(TopCashier{}, false), QStringLiteral("Unknown cashier"));

  TodayMetrics metrics;
  // The first row has an id and a void; the other two have neither, and their names are missing or
  // blank. One section thus covers the row key, both tones and the rows that cannot be keyed.
  metrics.topCashiers = {voided, TopCashier{QString(), std::nullopt, 100, 2, 0}, TopCashier{QString(), QStringLiteral(" "), 90, 1, 0}};
  std::unique_ptr<QWidget> section(todayTopCashiersSection(AsyncValue<TodayMetrics>::data(metrics), false, nullptr));
  ASSERT_NE(section, nullptr);
  EXPECT_NE(section->findChild<QWidget *>(QStringLiteral("today-cashier-usr_1")), nullptr);
  // Every row's line has the same object name, so this finds one per row, in row order.
  const QList<OneLineLabel *> lines = section->findChildren<OneLineLabel *>(QStringLiteral("today-cashier-line"));
  ASSERT_EQ(lines.size(), 3) << "rows without ids still show";
  // The tone is read from the label's dynamic property: one void is enough for danger, and none
  // leaves the line muted.
  EXPECT_EQ(lines.at(0)->property("tone").toString(), QStringLiteral("danger"));
  EXPECT_EQ(lines.at(1)->property("tone").toString(), QStringLiteral("muted"));
  int keyed = 0;
  // Counts every widget whose name starts with the row prefix, leaving out the three parts inside
  // a row that share it. Each match adds 1, so only row keys are counted, and a row keyed with the
  // bare prefix and no id would be caught as well.
  for (QWidget *child : section->findChildren<QWidget *>()) keyed += child->objectName().startsWith(QLatin1String("today-cashier-")) &&
                                                                      child->objectName() != QLatin1String("today-cashier-name") &&
                                                                      child->objectName() != QLatin1String("today-cashier-line") &&
                                                                      child->objectName() != QLatin1String("today-cashier-revenue");
  EXPECT_EQ(keyed, 1) << "rows with empty ids carry no key";
}

}  // namespace
}  // namespace tavro::today_test
