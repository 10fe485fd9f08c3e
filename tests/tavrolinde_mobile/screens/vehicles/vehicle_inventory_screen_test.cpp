// The vehicle stock list driven as a dealer would: the filter chips, scrolling to the end, the cards, the
// listing switch, the rights, the alert badges, the returns from other screens and its empty and failed
// states.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"

#include <QHash>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_inventory_screen_test {

// Opens the stock list in a VehicleRig, with answers set on the rig's server, and checks what a
// dealer would see, which requests go out and which changes are queued. A typical test sets the
// answers, calls showStock, waits with settleUntil, then taps, scrolls or leaves and returns.
// Answers given with enqueue are used up in order, one a request, while route keeps giving the
// same one. Widgets are found by object name, and a unit's id is part of its card's name:
// vehicles-unit-u5 is the card of u5. Where something must not happen, the wait gets a short limit
// and is expected to run out.
const QString kUnits = QStringLiteral("/api/vehicles/units");
const QString kAlerts = QStringLiteral("/api/vehicles/alerts");

// Gives a null string when the holder is not showing or has no EmptyState in it, so a missing
// panel fails the comparison of titles instead of crashing the test.
QString emptyTitle(VehicleRig &rig, const QString &holder) {
  QWidget *panel = rig.visible(holder);
  if (!panel) return QString();
  auto *empty = panel->findChild<EmptyState *>();
  return empty ? empty->setup().title : QString();
}

// The two marker strings keep three cases apart: no card, a card without that label, and a label
// whose text is empty. The blank VIN case further down expects an empty title, which a missing
// label must not pass for.
QString cardText(VehicleRig &rig, const QString &unitId, const char *part) {
  QWidget *card = rig.visible(QStringLiteral("vehicles-unit-") + unitId);
  if (!card) return QStringLiteral("<no card>");
  auto *label = card->findChild<QLabel *>(QString::fromLatin1(part));
  return label ? label->text() : QStringLiteral("<none>");
}

// A language switched while the list is open: no English text is left where the list has a Bengali one, the
// chosen filter and the place scrolled to stay, and nothing is asked of the server again.
TEST(VehicleInventory, ALanguageSwitchTurnsTheOpenListBengali) {
  // The locale is set for the whole application, so it is put back in a destructor, which runs
  // even when an assertion leaves the test early. Being declared before the rigs, it is destroyed
  // after them, and no open screen sees the change back.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // One set of steps for all three rigs, so that their texts differ by language alone. It returns
  // a value, which is why it uses EXPECT: the ASSERT macros return from the function without one.
  const auto opened = [](VehicleRig &rig, bool bengali) {
    rig.server.route(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("u"), 9)));
    // The window is kept low so that nine cards overflow it; without a scroll range the place
    // scrolled to could not be checked.
    VehicleInventoryScreen *screen = rig.showStock(bengali, Brightness::light, {1100, 620});
    // Every unit listed; the cards below the view are made as it reaches them.
    const auto listed = [&] { return screen->shownUnitIds().size() == 9 && rig.visible(QStringLiteral("vehicles-unit-u1")); };
    EXPECT_TRUE(rig.settleUntil(listed));
    rig.click(QStringLiteral("vehicles-filter-class-car"));
    // The request count and the cards are waited for together: the count tells that the reload was
    // asked for, not that its cards are up.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) == 2 && listed(); }));
    rig.settle(60);
    return test::settledTextsIn(rig.window());
  };
  // Two rigs give the reference texts, one opened in English and one in Bengali. The third is
  // opened in English and switched while open, and its texts are held against both.
  VehicleRig english;
  const QSet<QString> englishTexts = opened(english, false);
  VehicleRig bengali;
  const QSet<QString> bengaliTexts = opened(bengali, true);
  VehicleRig rig;
  opened(rig, false);
  QScrollBar *bar = rig.visible<QScrollArea>(QStringLiteral("vehicles-list"))->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  const int scrolled = bar->value();
  EXPECT_GT(scrolled, 0) << "the list is taller than its window";
  // Taken after the first load and the chip's reload, so that only a request caused by the switch
  // could raise it.
  const int asked = rig.server.requestCount();
  setAppLocale(localeOf(AppLanguage::bn));
  const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
  EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
  // A control for the check above: given the English texts as though they were the result, the
  // helper must report some as left over. A helper that found nothing at all would otherwise pass.
  EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
  // The widgets are looked up by name again after the switch, so these checks hold whether the
  // screen keeps its widgets or builds new ones.
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("vehicles-filter-class-car"))->isSelectedChip());
  EXPECT_NE(rig.visible(QStringLiteral("vehicles-unit-u5")), nullptr) << "the card in the middle of the view";
  EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("vehicles-list"))->verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
}

// No answer is set for the units here, and the screen comes up with its empty panel. That is
// enough, since only the queries sent matter.
TEST(VehicleInventory, TheChipsSendTheirFiltersAndReloadOnEveryTap) {
  VehicleRig rig;
  rig.showStock();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) == 1 && rig.visible(QStringLiteral("vehicles-empty")); }));
  EXPECT_EQ(emptyTitle(rig, QStringLiteral("vehicles-empty")), QStringLiteral("No vehicles yet"));
  struct Tap {
    const char *chip;
    const char *key;
    std::optional<QString> value;  // none: the key is not sent
  };
  // The rows run in order on one screen and build on each other. A second tap on the selected
  // status keeps it, while a second tap on the listed chip takes that filter off; the status goes
  // with the chip whose name ends in a bare dash.
  const QList<Tap> taps = {
      {"vehicles-filter-status-available", "status", QStringLiteral("available")},
      {"vehicles-filter-status-available", "status", QStringLiteral("available")},  // selected, tapped again: reloads
      {"vehicles-filter-class-motorbike", "vehicle_class", QStringLiteral("motorbike")},
      {"vehicles-filter-listed", "listed", QStringLiteral("true")},
      {"vehicles-filter-listed", "listed", std::nullopt},  // selected, tapped again: cleared
      {"vehicles-filter-unlisted", "listed", QStringLiteral("false")},
      {"vehicles-filter-status-", "status", std::nullopt},
  };
  // Counts the requests so far, beginning with the first load. The fifth row, which clears the
  // listed filter, therefore waits for the sixth request, and after all seven rows the count is 8.
  int expected = 1;
  for (const Tap &tap : taps) {
    SCOPED_TRACE(tap.chip);
    rig.click(QString::fromLatin1(tap.chip));
    // Waiting for the count comes before reading the query, or the query of the tap before would
    // be read. For the second row the count is also the only sign of a reload, as its query is the
    // same as the first row's.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) == expected + 1; }));
    ++expected;
    const QUrlQuery query = rig.lastRequest(QStringLiteral("GET"), kUnits).query;
    if (tap.value) {
      EXPECT_EQ(query.queryItemValue(QString::fromLatin1(tap.key)), *tap.value);
    } else {
      EXPECT_FALSE(query.hasQueryItem(QString::fromLatin1(tap.key)));
    }
  }
  // The filters of the earlier taps are kept: the class chip stays.
  EXPECT_EQ(rig.lastRequest(QStringLiteral("GET"), kUnits).query.queryItemValue(QStringLiteral("vehicle_class")), QStringLiteral("motorbike"));
}

TEST(VehicleInventory, ScrollingWithin240PixelsOfTheEndAsksForTheNextPage) {
  VehicleRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("u"), 30, "c30")));
  // This page carries no cursor, which marks it as the last: the vehicles-more widget, shown after
  // the first page, must be gone once these five units are in.
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("v"), 5, std::nullopt, 50)));
  VehicleInventoryScreen *screen = rig.showStock();
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownUnitIds().size() == 30; }));
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicles-more")));
  QScrollBar *bar = rig.find<QScrollArea>(QStringLiteral("vehicles-list"))->verticalScrollBar();
  // The scroll range grows as the list is laid out. Past 600, both places tried below lie well
  // inside it, and neither is cut off at the top of the list.
  ASSERT_TRUE(rig.settleUntil([&] { return bar->maximum() > 600; })) << bar->maximum();
  // 300 pixels from the end is still outside the 240, so after settling the count must stay at the
  // one request of the first load. The next step, at 200, is inside and brings the other five
  // units.
  bar->setValue(bar->maximum() - 300);
  rig.settle();
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kUnits), 1);
  bar->setValue(bar->maximum() - 200);
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownUnitIds().size() == 35; }));
  // The cursor goes back to the server just as the first page gave it.
  EXPECT_EQ(rig.lastRequest(QStringLiteral("GET"), kUnits).query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c30"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicles-more")));
}

// The next page's cards go below the cards shown, which stay the same cards in their order; a reload
// then shows its own page alone, in its order, the cards of units still listed moved to their new places.
TEST(VehicleInventory, ANextPageGoesBelowTheCardsShownAndAReloadLeavesOnlyItsOwn) {
  VehicleRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("u"), 30, "c30")));
  // The list shows the loaded units newest first, so the units of the second page must be older
  // than those of the first for their cards to come below.
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("v"), 5, std::nullopt, 50)));
  // The larger the number, the older the unit. The ages 6, 4 and 3 come from the server oldest
  // first and must be shown as u2, w1, u5, so the list's own sorting is checked along with the
  // reload.
  Json reloaded = Json::array({serverUnit(QStringLiteral("u5"), 6), serverUnit(QStringLiteral("w1"), 4), serverUnit(QStringLiteral("u2"), 3)});
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(Json{{"items", reloaded}}));
  VehicleInventoryScreen *screen = rig.showStock();
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownUnitIds().size() == 30; }));
  QStringList expected;
  for (int i = 1; i <= 30; ++i) expected.append(QStringLiteral("u%1").arg(i));
  ASSERT_EQ(screen->shownUnitIds(), expected);
  // The pointers are kept to compare later: finding the same address under the same name shows
  // that the card was moved or left alone, not made again.
  QWidget *first = rig.visible(QStringLiteral("vehicles-unit-u1"));
  QWidget *fifth = rig.visible(QStringLiteral("vehicles-unit-u5"));
  QScrollBar *bar = rig.find<QScrollArea>(QStringLiteral("vehicles-list"))->verticalScrollBar();
  ASSERT_TRUE(rig.settleUntil([&] { return bar->maximum() > 600; })) << bar->maximum();
  bar->setValue(bar->maximum());
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownUnitIds().size() == 35; }));
  for (int i = 1; i <= 5; ++i) expected.append(QStringLiteral("v%1").arg(i));
  EXPECT_EQ(screen->shownUnitIds(), expected);
  QWidget *lastBefore = rig.visible(QStringLiteral("vehicles-unit-u30"));
  // The ids are in before the new cards have their places, so the position is waited for instead
  // of being read once.
  ASSERT_TRUE(rig.settleUntil([&] {
    QWidget *firstAdded = rig.visible(QStringLiteral("vehicles-unit-v1"));
    return firstAdded && firstAdded->geometry().y() > lastBefore->geometry().y();
  })) << "the added cards are laid out below the last one shown";
  // The view is at the far end of the list by now, so this also shows that a card made earlier is
  // not dropped when it is scrolled out of view.
  EXPECT_EQ(rig.visible(QStringLiteral("vehicles-unit-u1")), first) << "the cards shown are kept";
  EXPECT_EQ(rig.visible(QStringLiteral("vehicles-unit-u5")), fifth);

  // A filter tap starts again from the first page and takes the third queued answer. The count has
  // to fall from 35 to 3, which it would not do if the answer were added to the cards already
  // there.
  rig.click(QStringLiteral("vehicles-filter-status-available"));
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownUnitIds().size() == 3; })) << screen->shownUnitIds().join(u',').toStdString();
  EXPECT_EQ(screen->shownUnitIds(), (QStringList{QStringLiteral("u2"), QStringLiteral("w1"), QStringLiteral("u5")}));
  EXPECT_EQ(rig.visible(QStringLiteral("vehicles-unit-u5")), fifth) << "the card of a unit still listed is kept";
  EXPECT_EQ(rig.visible(QStringLiteral("vehicles-unit-u1")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("vehicles-unit-v1")), nullptr);
  // The list makes the cards of a reload as it lays them out, after the units are in.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-unit-u2")) && rig.visible(QStringLiteral("vehicles-unit-w1")); }));
  QWidget *second = rig.visible(QStringLiteral("vehicles-unit-u2"));
  QWidget *added = rig.visible(QStringLiteral("vehicles-unit-w1"));
  EXPECT_TRUE(rig.settleUntil([&] { return second->geometry().y() < added->geometry().y() && added->geometry().y() < fifth->geometry().y(); }))
      << "laid out in the reload's order: " << second->geometry().y() << ", " << added->geometry().y() << ", " << fifth->geometry().y();
}

// A dealer's cars at the desktop's 1280 × 720, a page that fits and one that scrolls: the list ends below
// its last card with room for the floating button and nothing more, so scrolling to the end never shows an
// empty page, and a list that fits has nothing to scroll to.
TEST(VehicleInventory, TheListEndsBelowItsLastCardWithRoomOnlyForTheButton) {
  for (const int count : {3, 10}) {
    SCOPED_TRACE(count);
    VehicleRig rig;
    // Without a cursor there is no next page to ask for when the list is scrolled to its end, so
    // the height being measured does not change under the test.
    rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("u"), count, std::nullopt)));
    VehicleInventoryScreen *screen = rig.showStock(false, Brightness::light, QSize(1280, 720));
    ASSERT_TRUE(rig.settleUntil([&] { return screen->shownUnitIds().size() == count; }));
    rig.settle();
    auto *list = rig.find<QScrollArea>(QStringLiteral("vehicles-list"));
    // The last card is made once the list is scrolled to it.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    rig.settle();
    QWidget *card = rig.visible(QStringLiteral("vehicles-unit-") + screen->shownUnitIds().constLast());
    ASSERT_NE(card, nullptr);
    // The card's lower edge is taken in the coordinates of the scrolled content, not of the
    // window, so the result does not depend on how far the list is scrolled.
    const int lastBottom = card->mapTo(list->widget(), QPoint(0, card->height())).y();
    const int viewport = list->viewport()->height();
    // With a view 600 high, cards ending at 500 need 588 with the button's room, and the list must
    // not scroll at all. Cards ending at 520 need 608, and the content must then be exactly that
    // high.
    if (lastBottom + 88 <= viewport) {
      EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "the cards end at " << lastBottom << " of " << viewport;
    } else {
      EXPECT_EQ(list->widget()->height(), lastBottom + 88) << "the room below the last card";
    }
  }
}

// The list lays itself out from its cards' measures and makes only the cards near its view, so each measure
// must be the height its card takes: in either language, wrapped or not, with or without the featured badge,
// whatever the unit measured before it (one hidden card measures every unit in turn).
TEST(VehicleInventory, ACardsMeasureIsTheHeightItsCardTakes) {
  VehicleRig rig;
  VehicleInventoryScreen *screen = rig.showStock();
  // A fixed time, from which the creation date and the end of the featured period are both
  // counted, so the cards come out the same on any day the test runs.
  const QDateTime now(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);
  struct Case {
    const char *name;
    QString title;
    bool bn;
    bool featured;
    const char *status;
    // In paisa, a hundredth of a taka: 98765432100 stands for Tk 987,654,321 and is already too
    // large for a 32-bit int.
    qint64 price;
  };
  const QString longBengali = QStringLiteral("টয়োটা ল্যান্ড ক্রুজার প্রাডো টিএক্স-এল প্যাকেজ হাইব্রিড সানরুফ ২০২০ (রিকন্ডিশন্ড) সাদা মুক্তা রঙ");
  // The order of the rows is part of the test. A short title without a badge follows a long
  // featured one, so a badge or a wrapped line left over in the measuring card would show up as
  // too great a height.
  const Case cases[] = {
      {"short", QStringLiteral("Toyota Axio X 2018"), false, false, "available", 185000000},
      {"long Bengali, featured", longBengali, true, true, "booked", 98765432100LL},
      {"short after long", QStringLiteral("Yamaha FZS"), true, false, "sold", 0},
      {"long English", QStringLiteral("Toyota Land Cruiser Prado TX-L Package Hybrid Sunroof 2020 Reconditioned Pearl White"), false, true,
       "returned", 695000000},
      {"empty title", QString(), false, false, "scrapped", 125000000},
  };
  QHash<QString, int> heightsAt560;
  // One measure serves all widths and cases on purpose. Made anew for each case, it could not show
  // anything carried over from the unit before.
  VehicleUnitCardMeasure measure(screen);
  for (const int width : {320, 560, 900, 1100}) {
    for (const Case &c : cases) {
      VehicleUnitCard::Setup setup;
      setup.unit.id = QString::fromLatin1(c.name);
      setup.unit.vinChassis = QStringLiteral("ME1RG0749K0012345");
      setup.unit.yearMfg = 2020;
      setup.unit.mileageKm = 18250;
      setup.unit.pricePaisa = c.price;
      setup.unit.status = QString::fromLatin1(c.status);
      setup.unit.createdAt = now.addDays(-20);
      if (c.featured) setup.unit.featuredUntil = now.addDays(3);
      setup.title = c.title;
      setup.now = now;
      setup.bn = c.bn;
      // A new card from the same setup is the reference. It has held no other unit, so a
      // difference can only come from the measure.
      VehicleUnitCard card(setup, screen);
      const int measured = measure.heightFor(setup, width);
      EXPECT_EQ(measured, card.heightForWidth(width)) << c.name << " at " << width;
      if (width == 560) heightsAt560.insert(QString::fromLatin1(c.name), measured);
    }
  }
  // The equality above would also hold if the measure and the card both ignored the title. This
  // shows that the heights do follow the contents.
  EXPECT_GT(heightsAt560.value(QStringLiteral("long English")), heightsAt560.value(QStringLiteral("short"))) << "a wrapped title is measured";
}

// A long list makes the cards near its view only, and is as long as all of them: scrolled to its end, the last
// card is made and ends where the room for the floating button begins, right below the card before it.
TEST(VehicleInventory, ALongListMakesOnlyTheCardsNearItsViewAndScrollsOverAllOfThem) {
  VehicleRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("u"), 30, std::nullopt)));
  VehicleInventoryScreen *screen = rig.showStock();
  // The ids alone are not enough to wait for, as the cards are made later, when the list is laid
  // out.
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownUnitIds().size() == 30 && rig.visible(QStringLiteral("vehicles-unit-u1")); }));
  rig.settle();
  EXPECT_EQ(rig.find(QStringLiteral("vehicles-unit-u30")), nullptr) << "a card far below the view is not made";
  QWidget *first = rig.visible(QStringLiteral("vehicles-unit-u1"));
  auto *list = rig.find<QScrollArea>(QStringLiteral("vehicles-list"));
  QScrollBar *bar = list->verticalScrollBar();
  ASSERT_TRUE(rig.settleUntil([&] { return bar->maximum() > 600; })) << bar->maximum();
  bar->setValue(bar->maximum());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-unit-u30")) != nullptr; }));
  rig.settle();
  QWidget *last = rig.visible(QStringLiteral("vehicles-unit-u30"));
  QWidget *before = rig.visible(QStringLiteral("vehicles-unit-u29"));
  ASSERT_NE(before, nullptr);
  // QRect::bottom() is the last row inside the rectangle, hence the one added: a card from 100
  // with a height of 50 has its bottom at 149, and the next card must start at 150.
  EXPECT_EQ(before->geometry().bottom() + 1, last->geometry().top());
  const int lastBottom = last->mapTo(list->widget(), QPoint(0, last->height())).y();
  EXPECT_EQ(list->widget()->height(), lastBottom + 88);
  // Tests a point in the card's lowest row, at height - 1, since height itself would already be
  // below the card. If that row is in the viewport, the end of the list can really be reached.
  EXPECT_TRUE(list->viewport()->rect().contains(last->mapTo(list->viewport(), QPoint(8, last->height() - 1)))) << "the last card shows";
  EXPECT_EQ(rig.find(QStringLiteral("vehicles-unit-u1")), first) << "a card made stays while its unit does";
}

TEST(VehicleInventory, CardsShowTitleDaysBadgesAndPrice) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "Bengali" : "English");
    VehicleRig rig;
    rig.addProduct(QStringLiteral("prd_axio"), QStringLiteral("Toyota Axio X 2018"));
    // The time the rig runs at has to lie between these two dates: the first leaves a unit
    // featured, the second is a featured period that has run out and must show no badge.
    const QString future = QDateTime(QDate(2026, 12, 20), QTime(0, 0), Qt::UTC).toString(Qt::ISODate);
    const QString past = QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC).toString(Qt::ISODate);
    // The four units walk through the choice of title: the product's name, then the VIN when the
    // product is not known. A VIN that is empty is still taken and gives an empty title, while a
    // null one gives the text for an unknown vehicle.
    Json items = Json::array({
        serverUnit(QStringLiteral("named"), 47, {{"product_id", "prd_axio"}, {"year_mfg", 2018}, {"mileage_km", 42000}, {"listed", true},
                                                 {"featured_until", future.toStdString()}}),
        serverUnit(QStringLiteral("vin"), 30, {{"product_id", "prd_missing"}, {"status", "sold"}, {"featured_until", past.toStdString()}}),
        serverUnit(QStringLiteral("blank"), 20, {{"vin_chassis", ""}, {"status", "returned"}}),
        serverUnit(QStringLiteral("none"), 10, {{"vin_chassis", nullptr}, {"vehicle_class", "motorbike"}, {"status", "scrapped"}}),
    });
    rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(Json{{"items", items}}));
    rig.showStock(bn);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-unit-none")) != nullptr; }));
    EXPECT_EQ(cardText(rig, QStringLiteral("named"), "vehicles-unit-title"), QStringLiteral("Toyota Axio X 2018"));
    // The unit is 47 hours old and shows one day, as only full days count: 47 / 24 is 1 with the
    // rest dropped. The digits here stay Latin in Bengali too, unlike those of the price below.
    EXPECT_EQ(cardText(rig, QStringLiteral("named"), "vehicles-unit-subtitle"),
              bn ? QStringLiteral("2018 · VIN-named · 42000 km · 1 দিন মজুদে") : QStringLiteral("2018 · VIN-named · 42000 km · 1d in stock"));
    EXPECT_EQ(cardText(rig, QStringLiteral("named"), "vehicles-unit-price"), bn ? QStringLiteral("৳১,২৫০,০০০") : QStringLiteral("Tk 1,250,000"));
    EXPECT_EQ(cardText(rig, QStringLiteral("vin"), "vehicles-unit-title"), QStringLiteral("VIN-vin"));
    // A sold unit shows no days in stock, and a part that is left out takes its separator with it.
    EXPECT_EQ(cardText(rig, QStringLiteral("vin"), "vehicles-unit-subtitle"), QStringLiteral("VIN-vin · 0 km"));
    EXPECT_EQ(cardText(rig, QStringLiteral("blank"), "vehicles-unit-title"), QString());
    EXPECT_EQ(cardText(rig, QStringLiteral("none"), "vehicles-unit-title"), bn ? QStringLiteral("অজানা গাড়ি") : QStringLiteral("Unknown vehicle"));
    QWidget *named = rig.visible(QStringLiteral("vehicles-unit-named"));
    EXPECT_TRUE(named->findChild<VehicleBadge *>(QStringLiteral("vehicles-unit-featured")));
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicles-unit-vin"))->findChild<VehicleBadge *>(QStringLiteral("vehicles-unit-featured")));
    auto *status = rig.visible(QStringLiteral("vehicles-unit-none"))->findChild<VehicleBadge *>(QStringLiteral("vehicles-unit-status"));
    // The status is shown as the server's own word in both languages, so this expectation does not
    // depend on bn.
    EXPECT_EQ(status->text(), QStringLiteral("scrapped"));
    EXPECT_EQ(status->tone(), ColorToken::danger);
    EXPECT_TRUE(rig.visible(QStringLiteral("vehicles-unit-none"))->findChild<QWidget *>(QStringLiteral("vehicles-unit-icon-motorbike")));
  }
}

TEST(VehicleInventory, TheSortSwitchReordersTheLoadedCardsWithoutARequest) {
  VehicleRig rig;
  // The server's order is neither of the two sorts.
  Json items = Json::array({serverUnit(QStringLiteral("middle"), 30), serverUnit(QStringLiteral("new"), 1), serverUnit(QStringLiteral("old"), 90)});
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(Json{{"items", items}}));
  VehicleInventoryScreen *screen = rig.showStock();
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownUnitIds().size() == 3; }));
  EXPECT_EQ(screen->shownUnitIds(), (QStringList{QStringLiteral("new"), QStringLiteral("middle"), QStringLiteral("old")}));
  // The tooltip names the order a tap would change to, not the one in use: while the newest come
  // first it offers the oldest first, and the other way round after the tap.
  EXPECT_EQ(rig.find<QToolButton>(QStringLiteral("vehicles-sort-toggle"))->toolTip(), QStringLiteral("Oldest first (stock aging)"));
  QWidget *card = rig.visible(QStringLiteral("vehicles-unit-old"));
  rig.click(QStringLiteral("vehicles-sort-toggle"));
  EXPECT_EQ(screen->shownUnitIds(), (QStringList{QStringLiteral("old"), QStringLiteral("middle"), QStringLiteral("new")}));
  EXPECT_EQ(rig.find<QToolButton>(QStringLiteral("vehicles-sort-toggle"))->toolTip(), QStringLiteral("Newest first"));
  // The same cards, moved.
  EXPECT_EQ(rig.visible(QStringLiteral("vehicles-unit-old")), card);
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kUnits), 1);
}

TEST(VehicleInventory, TheListingSwitchChecksThePhotosAndQueuesTheFlag) {
  VehicleRig rig;
  Json items = Json::array({serverUnit(QStringLiteral("two")), serverUnit(QStringLiteral("three")),
                            serverUnit(QStringLiteral("listed"), 24, {{"listed", true}})});
  rig.server.route(QStringLiteral("GET"), kUnits, dataAnswer(Json{{"items", items}}));
  rig.showStock();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-unit-listed")) != nullptr; }));
  // The photos are added after the cards are up, so the switch has to count them at the time of
  // the tap. Two are one short of the limit, and three meet it exactly.
  rig.addPhotos(QStringLiteral("two"), 2, true);
  rig.addPhotos(QStringLiteral("three"), 3, true);

  rig.click(QStringLiteral("vehicles-unit-listed-toggle-two"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Needed before listing on Zephorn: at least 3 photos."));
  EXPECT_TRUE(rig.queued().isEmpty());

  rig.click(QStringLiteral("vehicles-unit-listed-toggle-three"));
  // Checked with ASSERT because the entries are read by index right after it.
  ASSERT_EQ(rig.queued().size(), 1);
  EXPECT_EQ(rig.queued()[0].first, QStringLiteral("vehicle_unit.set_listed"));
  EXPECT_EQ(rig.queued()[0].second, (Json{{"vehicle_unit_id", "three"}, {"fields", {{"listed", true}}}}));
  // The badge already reads as listed while the change is still waiting in the queue, with no
  // answer from the server needed.
  auto *badge = rig.visible<VehicleBadge>(QStringLiteral("vehicles-unit-listed-toggle-three"));
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->text(), QStringLiteral("Listed"));
  EXPECT_TRUE(badge->isFilled());

  // Turning off needs no photos.
  rig.click(QStringLiteral("vehicles-unit-listed-toggle-listed"));
  ASSERT_EQ(rig.queued().size(), 2);
  EXPECT_EQ(rig.queued()[1].second, (Json{{"vehicle_unit_id", "listed"}, {"fields", {{"listed", false}}}}));
  EXPECT_EQ(rig.visible<VehicleBadge>(QStringLiteral("vehicles-unit-listed-toggle-listed"))->text(), QStringLiteral("Not listed"));

  // A refresh whose answer predates the switch leaves it as switched while its row waits.
  rig.click(QStringLiteral("vehicles-refresh"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) == 2; }));
  // Here the wait must run out: during it the badge may neither vanish nor change its text. The
  // routed answer still has this unit as not listed, so taking it over as it stands would turn the
  // switch back.
  EXPECT_FALSE(rig.settleUntil([&] {
    const VehicleBadge *listed = rig.visible<VehicleBadge>(QStringLiteral("vehicles-unit-listed-toggle-three"));
    return !listed || listed->text() != QStringLiteral("Listed");
  }, 200)) << "the older refresh undid the switch";
  EXPECT_EQ(rig.visible<VehicleBadge>(QStringLiteral("vehicles-unit-listed-toggle-three"))->text(), QStringLiteral("Listed"));
}

TEST(VehicleInventory, WithoutTheStockRightNothingChangesStock) {
  VehicleRigOptions options;
  options.role = QStringLiteral("cashier");
  // A right that has nothing to do with stock, so the user is not simply one without any rights.
  options.permissions = QStringList{QStringLiteral("sales.create")};
  VehicleRig rig(options);
  rig.server.route(QStringLiteral("GET"), kUnits, dataAnswer(Json{{"items", Json::array({serverUnit(QStringLiteral("u1"))})}}));
  rig.showStock();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-unit-u1")) != nullptr; }));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicles-fab-new-unit")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicles-nav-bulk-import")));
  EXPECT_FALSE(rig.find(QStringLiteral("vehicles-unit-listed-toggle-u1")));
  // A tap on the listing badge lands on the card: the unit opens, nothing is queued.
  QWidget *card = rig.visible(QStringLiteral("vehicles-unit-u1"));
  QWidget *badge = rig.visible(QStringLiteral("vehicles-unit-listed"));
  ASSERT_TRUE(card && badge);
  // The position given to mouseClick is relative to the widget it is called on, so the centre of
  // the badge is first turned into the card's coordinates.
  QTest::mouseClick(card, Qt::LeftButton, {}, badge->mapTo(card, badge->rect().center()));
  rig.settle();
  EXPECT_TRUE(rig.queued().isEmpty());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/u1"); }));
}

TEST(VehicleInventory, BadgesShowTheAlertCountsAndRefreshOnReturn) {
  VehicleRig rig;
  // The three counts cover the badge's cases: 7 marked as a floor reads 7+, 150 is cut to 99+, and
  // a count of 0 gets no badge at all.
  rig.server.route(QStringLiteral("GET"), kAlerts,
                   dataAnswer(Json{{"new_leads", 7}, {"new_leads_is_floor", true}, {"pending_bookings", 0},
                                   {"requested_test_drives", 150}, {"requested_test_drives_is_floor", true}}));
  rig.showStock();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-nav-leads-badge")) != nullptr; }));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kAlerts), 1);
  EXPECT_EQ(rig.visible<VehicleBadge>(QStringLiteral("vehicles-nav-leads-badge"))->text(), QStringLiteral("7+"));
  EXPECT_EQ(rig.visible<VehicleBadge>(QStringLiteral("vehicles-nav-test-drives-badge"))->text(), QStringLiteral("99+"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicles-nav-bookings-badge")));
  int alerts = 1;
  for (const char *nav : {"vehicles-nav-bookings", "vehicles-nav-leads", "vehicles-nav-test-drives"}) {
    SCOPED_TRACE(nav);
    rig.click(QString::fromLatin1(nav));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/vehicles"); }));
    // Checked before going back, which ties the new request to the return and not to opening the
    // other screen. Over the three screens the count goes from 1 to 4.
    EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kAlerts), alerts);
    rig.router->pop();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kAlerts) == alerts + 1; }));
    ++alerts;
  }
  // The reports do not ask for the counts again.
  rig.click(QStringLiteral("vehicles-nav-reports"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/reports"); }));
  rig.router->pop();
  // Nothing can be waited for when no request is expected, so the count is watched for a short
  // while and the wait has to run out.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kAlerts) > alerts; }, 200)) << "the reports asked for the counts";
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kAlerts), alerts);
}

TEST(VehicleInventory, AnIntakeResultAndTheBulkImportsReturnReloadTheFirstPage) {
  VehicleRig rig;
  rig.showStock();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) == 1; }));
  // Closed without a result: nothing.
  rig.click(QStringLiteral("vehicles-fab-new-unit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/intake"); }));
  rig.router->pop();
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) > 1; }, 200))
      << "an intake closed without a result reloaded";
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kUnits), 1);
  // Closed with the new unit's id: the list reloads and the unit's page opens.
  rig.click(QStringLiteral("vehicles-fab-new-unit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/intake"); }));
  // Plays the part of the intake screen, which hands over the new unit's id through this provider.
  // It must be set before the pop, since the list looks for it on the return.
  rig.container->set(vehicleIntakeResultProvider, std::optional<QString>(QStringLiteral("veh_new")));
  rig.router->pop();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) == 2; }));
  // The result is used up once read. Left in place, it would open the same unit again on a later
  // return from the intake.
  EXPECT_EQ(rig.container->read(vehicleIntakeResultProvider), std::nullopt);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/veh_new"); }));
  rig.router->pop();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles"); }));
  rig.click(QStringLiteral("vehicles-nav-bulk-import"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/bulk-import"); }));
  // No result is set here, unlike for the intake: coming back from the bulk import is enough to
  // reload the list.
  rig.router->pop();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) == 3; }));
}

TEST(VehicleInventory, WithoutTheLocalStoreEveryFirstLoadFailsWhateverTheServerHolds) {
  VehicleRigOptions options;
  options.unitsRepository = false;
  VehicleRig rig(options);
  // The server does have a unit to give, so a load that got through would show its card, and the
  // failure can only come from the store that is left out.
  rig.server.route(QStringLiteral("GET"), kUnits, dataAnswer(Json{{"items", Json::array({serverUnit(QStringLiteral("u1"))})}}));
  rig.showStock();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-failed")) != nullptr; }));
  EXPECT_EQ(emptyTitle(rig, QStringLiteral("vehicles-failed")), QStringLiteral("Could not load"));
  rig.click(QStringLiteral("vehicles-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-failed")) != nullptr; }));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicles-unit-u1")));
  // Still none after the retry: both loads fail before anything is sent, so the server's answer
  // never comes into play.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kUnits), 0);
}

TEST(VehicleInventory, OutsideMotorsOnlyTheNoticeShows) {
  VehicleRigOptions options;
  options.vertical = BusinessVertical::gadget;
  VehicleRig rig(options);
  rig.showStock();
  // Read straight after showStock without a wait, as the notice depends on the kind of business
  // and not on an answer from the server.
  EXPECT_EQ(emptyTitle(rig, QStringLiteral("vehicles-not-motors")), QStringLiteral("Motors-vertical feature"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicles-filter-bar")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicles-fab-new-unit")));
}

}  // namespace vehicle_inventory_screen_test
}  // namespace tavro::vehicles_test
