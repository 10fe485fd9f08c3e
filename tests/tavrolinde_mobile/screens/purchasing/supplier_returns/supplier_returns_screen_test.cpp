// The supplier returns list against a loopback server: the search debounce on the fake timers, the status
// chips and the draft reminder, the Dhaka day bounds of the date chips, the supplier chip, paging by
// cursor, the empty state without a workspace, the status pills, and the answers of superseded loads and
// pages dropped.
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_status_pill_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_returns_screen_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/live_language_check.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_returns/supplier_returns_rig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>

namespace tavro::supplier_returns_test {

// The fixture's tests script the loopback server's answers to GET /api/supplier-returns, open the
// screen through the rig, act on widgets found by object name, then read back the requests the
// server recorded or the cards on show. summary and page build the JSON of those answers. A route
// has to be set before the screen opens, because opening already sends the first load. Debounce
// time moves when a test advances the fake timers, and an answer held at a gate stays out until it
// is released, so the order of events is decided by the test. The day-bound, draft-line and pill
// tests need no server.
Json summary(const std::string &id, const char *status, const char *supplier = "Square Pharmaceuticals Ltd.") {
  // The amount is in hundredths: 125'050 is the "Tk 1,250.50" that the paging test reads from a
  // card.
  return Json{{"id", id}, {"return_no", "SR-" + id}, {"supplier_name", supplier}, {"status", status}, {"total_minor", 125'050},
              {"created_at", 1'797'000'000}};
}

// Without a cursor the next_cursor key is left out altogether, which the paging tests take as the
// end of the list. items starts as an array, so page({}) answers with an empty list and not with
// null.
Json page(const std::vector<Json> &items, const char *cursor = nullptr) {
  Json data{{"items", Json::array()}};
  for (const Json &item : items) data["items"].push_back(item);
  if (cursor) data["next_cursor"] = cursor;
  return data;
}

// GoogleTest builds a new fixture, and so a new rig, for each TEST_F. That is why the tests can
// state absolute request counts, such as 1 right after open().
class SupplierReturnsListTest : public ::testing::Test {
 protected:
  SupplierReturnsListTest() = default;
  // Shows the screen and returns once the loading state is gone, so a caller can look at cards
  // straight away. The opening load counts as request 1 in lists().
  SupplierReturnsScreen *open(bool bengali = false) {
    screen = rig.show([&](QWidget *parent) { return new SupplierReturnsScreen(*rig.container, rig.router.get(), parent); }, {}, bengali);
    settleLoaded();
    return screen;
  }
  // Waits for the loading widget to go, then lets the event loop run a little longer so the cards
  // can be laid out. The result of the wait is not checked, so a load that hangs shows up in the
  // caller's next assertion. A caller that depends on a particular request also waits on lists().
  void settleLoaded() {
    rig.settleUntil([&] { return rig.visible(QStringLiteral("returns-loading")) == nullptr; });
    rig.settle(20);
  }
  // Matches by method and path, so the opening load, filtered loads, searches and further pages
  // are counted together and told apart by their query. A request is counted when it arrives, even
  // while its answer is held at a gate.
  QList<LoopbackHttpRequest> lists() const { return rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns")); }
  // Reads the ids back from the object names of the cards. Cards are made as the list is scrolled,
  // so this gives the ones made so far, which can be fewer than the ones loaded.
  QStringList shownIds() const {
    QStringList ids;
    for (QWidget *card : rig.visibleNamed<QWidget>(QStringLiteral("return-row-"))) {
      const QString name = card->objectName();
      // The labels inside a card share its prefix, as in "return-row-total-r1", and have to be
      // dropped or one card would count several times. An id used in these tests must therefore
      // not contain one of these infixes.
      if (!name.contains(QLatin1String("-no-")) && !name.contains(QLatin1String("-supplier-")) && !name.contains(QLatin1String("-date-")) &&
          !name.contains(QLatin1String("-total-"))) {
        // 11 is the length of "return-row-", so "return-row-r1" gives "r1". It has to change
        // together with the prefix.
        ids.append(name.mid(11));
      }
    }
    return ids;
  }

  ReturnsRig rig;
  SupplierReturnsScreen *screen = nullptr;
};

// With true the function gives the midnight that closes the picked day, which is also the one that
// opens the next day. For 7 March 2026 the two values lie exactly 86,400 seconds apart.
TEST(SupplierReturnsDayBounds, PickedDaysBecomeWholeDhakaDays) {
  // 18:00 UTC of the day before is Dhaka's midnight; the end of the day is 18:00 UTC of the day itself.
  EXPECT_EQ(supplierReturnsDhakaEpochSeconds(QDate(2026, 3, 7), false), QDateTime(QDate(2026, 3, 6), QTime(18, 0), Qt::UTC).toSecsSinceEpoch());
  EXPECT_EQ(supplierReturnsDhakaEpochSeconds(QDate(2026, 3, 7), true), QDateTime(QDate(2026, 3, 7), QTime(18, 0), Qt::UTC).toSecsSinceEpoch());
  // A plain number, so this check does not rest on the date arithmetic used above: 2024-01-01
  // 00:00 UTC is 1,704,067,200, less 21,600 seconds for Dhaka's six hours ahead.
  EXPECT_EQ(supplierReturnsDhakaEpochSeconds(QDate(2024, 1, 1), false), 1'704'045'600);
}

TEST(SupplierReturnsDraftLine, CountsInWesternDigitsWithThePluralOnlyInEnglish) {
  EXPECT_EQ(supplierReturnsDraftLine(1, false), QStringLiteral("1 return still in draft"));
  EXPECT_EQ(supplierReturnsDraftLine(2, false), QStringLiteral("2 returns still in draft"));
  // The Bengali line has one form for both counts; between 1 and 2 nothing but the digit changes.
  EXPECT_EQ(supplierReturnsDraftLine(1, true), QStringLiteral("1টি ফেরত এখনো খসড়া অবস্থায় আছে"));
  EXPECT_EQ(supplierReturnsDraftLine(2, true), QStringLiteral("2টি ফেরত এখনো খসড়া অবস্থায় আছে"));
}

// "on_hold" stands for a status the pill has no wording for: the raw status becomes the label and
// the tooltip, in the muted colour a draft also has. A status new to the app therefore still reads
// as something on the card.
TEST(SupplierReturnStatusPill, LabelsColoursAndTooltipsByStatus) {
  struct Case {
    const char *status;
    bool bn;
    const char *label;
    ColorToken fg;
  };
  for (const Case &c : {Case{"draft", false, "Draft", ColorToken::fgMuted}, Case{"finalized", false, "Finalized", ColorToken::info},
                        Case{"credited", true, "ক্রেডিটেড", ColorToken::success}, Case{"on_hold", false, "on_hold", ColorToken::fgMuted}}) {
    // The statuses are plain ASCII, while the labels hold Bengali and have to be decoded as UTF-8
    // to compare equal.
    SupplierReturnStatusPill pill(QString::fromLatin1(c.status), c.bn);
    EXPECT_EQ(pill.text(), QString::fromUtf8(c.label)) << c.status;
    EXPECT_EQ(pill.look().foreground, c.fg) << c.status;
  }
  EXPECT_EQ(SupplierReturnStatusPill(QStringLiteral("on_hold"), false).toolTip(), QStringLiteral("on_hold"));
  // Just the start is compared, so the rest of the explanation can be reworded without breaking
  // this test.
  EXPECT_TRUE(SupplierReturnStatusPill(QStringLiteral("draft"), false).toolTip().startsWith(QStringLiteral("Draft — editable")));
  // A status that looks like markup is shown as its text.
  EXPECT_FALSE(SupplierReturnStatusPill(QStringLiteral("<b>x</b>"), false).toolTip().contains(QStringLiteral("<b>")));
}

// The field ends up holding " parac ", typed in two bursts, and the query carries "parac". The
// request count goes 1 for opening, still 1 at 299 ms, 2 at 300 ms, and 3 after the field is
// cleared.
TEST_F(SupplierReturnsListTest, FiveQuickKeysSendOneTrimmedSearch300msAfterTheLastAndAClearedFieldSendsNone) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), dataAnswer(page({summary("r1", "finalized")})));
  open();
  ASSERT_EQ(lists().size(), 1);
  rig.type(QStringLiteral("returns-search"), QStringLiteral(" par"));
  rig.type(QStringLiteral("returns-search"), QStringLiteral("ac "));
  rig.timers.advance(std::chrono::milliseconds(299));
  // This wait is meant to run out. It gives a request sent too early the time to reach the server;
  // without it the count below could be read before such a request had arrived.
  EXPECT_FALSE(rig.settleUntil([&] { return lists().size() > 1; }, 20)) << "searched 299 ms after the last key";
  EXPECT_EQ(lists().size(), 1) << "nothing is sent before 300 ms have passed since the last key";
  rig.timers.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(rig.settleUntil([&] { return lists().size() == 2; }));
  EXPECT_EQ(lists().last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("parac"));
  // A search starts again at the first page, with the same parameters a fresh list would need.
  EXPECT_EQ(lists().last().query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(lists().last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
  // Clearing goes through the same 300 ms delay as typing, and the request that follows leaves q
  // out instead of sending it empty.
  rig.visible<QLineEdit>(QStringLiteral("returns-search"))->clear();
  rig.timers.advance(std::chrono::milliseconds(300));
  ASSERT_TRUE(rig.settleUntil([&] { return lists().size() == 3; }));
  EXPECT_FALSE(lists().last().query.hasQueryItem(QStringLiteral("q")));
}

TEST_F(SupplierReturnsListTest, TheDraftReminderCountsLoadedDraftsAndViewDraftsLoadsTheDraftFilter) {
  // The second draft, d2, comes back for status=draft and not in the unfiltered answer. Seeing it
  // later proves that the filter asked the server again and did not merely hide loaded cards.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), [](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("status")) == QLatin1String("draft")) {
      return dataAnswer(page({summary("d1", "draft"), summary("d2", "draft")}));
    }
    return dataAnswer(page({summary("d1", "draft"), summary("f1", "finalized"), summary("c1", "credited")}));
  });
  open();
  // One of the three loaded returns is a draft, hence the singular.
  EXPECT_EQ(rig.textOf(QStringLiteral("draft-reminder-title")), QStringLiteral("1 return still in draft"));
  rig.click(QStringLiteral("draft-reminder-view"));
  settleLoaded();
  ASSERT_TRUE(rig.settleUntil([&] { return lists().size() == 2; }));
  EXPECT_EQ(lists().last().query.queryItemValue(QStringLiteral("status")), QStringLiteral("draft"));
  // The reminder's button has to set the same filter as the chip does: the request, the screen's
  // own value and the chip's selected look must agree.
  EXPECT_EQ(screen->statusFilter(), QStringLiteral("draft"));
  EXPECT_TRUE(rig.find<FilterChip>(QStringLiteral("returns-filter-draft"))->isSelectedChip());
  EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("d1"), QStringLiteral("d2")}));
  EXPECT_EQ(rig.visible(QStringLiteral("draft-reminder-banner")), nullptr) << "every row is a draft, yet the draft filter shows no reminder";
}

TEST_F(SupplierReturnsListTest, DateChipsSendDhakaDayBoundsAndTheSupplierChipClearsOnlyWhilePicked) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), dataAnswer(page({summary("r1", "draft")})));
  open();
  screen->setDatePicker([](QWidget *, QDate, QDate first, QDate last) -> QCoro::Task<std::optional<QDate>> {
    EXPECT_EQ(first, QDate(2021, 1, 1));
    EXPECT_EQ(last, QDate(2027, 1, 1));
    co_return QDate(2026, 3, 7);
  });
  // Supplies the id that goes into the query and the name that the chip shows.
  screen->setSupplierPicker([](QWidget *) -> QCoro::Task<std::optional<SupplierPick>> {
    co_return SupplierPick{QStringLiteral("sup_square"), QStringLiteral("Square Pharmaceuticals Ltd.")};
  });
  EXPECT_EQ(rig.visible(QStringLiteral("returns-supplier-filter-clear")), nullptr);
  // Each pick sends one request, so the count climbs by one per step: 2 for From, 3 for To, 4 for
  // the supplier, 5 for clearing it.
  rig.click(QStringLiteral("returns-from-filter"));
  ASSERT_TRUE(rig.settleUntil([&] { return lists().size() == 2; }));
  EXPECT_EQ(lists().last().query.queryItemValue(QStringLiteral("from")), QString::number(QDateTime(QDate(2026, 3, 6), QTime(18, 0), Qt::UTC).toSecsSinceEpoch()));
  rig.click(QStringLiteral("returns-to-filter"));
  ASSERT_TRUE(rig.settleUntil([&] { return lists().size() == 3; }));
  EXPECT_EQ(lists().last().query.queryItemValue(QStringLiteral("to")), QString::number(QDateTime(QDate(2026, 3, 7), QTime(18, 0), Qt::UTC).toSecsSinceEpoch()));
  // The chip shows the day that was picked, although the bound sent for it is the midnight with
  // which 8 March begins in Dhaka.
  EXPECT_EQ(rig.find<FilterChip>(QStringLiteral("returns-to-filter"))->text(), QStringLiteral("Mar 7, 2026"));
  rig.click(QStringLiteral("returns-supplier-filter"));
  ASSERT_TRUE(rig.settleUntil([&] { return lists().size() == 4; }));
  EXPECT_EQ(lists().last().query.queryItemValue(QStringLiteral("supplier_id")), QStringLiteral("sup_square"));
  EXPECT_EQ(rig.find<FilterChip>(QStringLiteral("returns-supplier-filter"))->text(), QStringLiteral("Square Pharmaceuticals Ltd."));
  // The supplier's load is left to finish, so the clear button is pressed on a settled list.
  settleLoaded();
  rig.click(QStringLiteral("returns-supplier-filter-clear"));
  ASSERT_TRUE(rig.settleUntil([&] { return lists().size() == 5; }));
  // Clearing removes the parameter altogether and leaves the other filters in place.
  EXPECT_FALSE(lists().last().query.hasQueryItem(QStringLiteral("supplier_id")));
  EXPECT_TRUE(lists().last().query.hasQueryItem(QStringLiteral("from"))) << "the dates stay";
  settleLoaded();
  EXPECT_EQ(rig.visible(QStringLiteral("returns-supplier-filter-clear")), nullptr);
}

TEST_F(SupplierReturnsListTest, ACursorOffersLoadMoreWhichAppendsAndAFailedPageIsSilent) {
  // Counts the requests that carry a cursor, not the opening load: the first of them is refused,
  // the second gets the last page.
  int pages = 0;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), [&](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    if (cursor.isEmpty()) return dataAnswer(page({summary("r1", "finalized"), summary("r2", "credited")}, "c2"));
    if (++pages == 1) return refusedAnswer(400, "bad_cursor", "That page is gone");
    return dataAnswer(page({summary("r3", "finalized")}));
  });
  open();
  EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("r1"), QStringLiteral("r2")}));
  rig.click(QStringLiteral("returns-load-more"));
  // Both conditions are needed. The button was visible before the click too, so only the count
  // shows that the server has refused the page, and only the button shows that it is offered
  // again.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("returns-load-more")) != nullptr && pages == 1; }));
  EXPECT_EQ(shownIds().size(), 2);
  EXPECT_EQ(rig.visible(QStringLiteral("returns-error")), nullptr) << "a failed further page shows no error";
  rig.click(QStringLiteral("returns-load-more"));
  ASSERT_TRUE(rig.settleUntil([&] { return shownIds().size() == 3; }));
  // The refused page did not use up the cursor: the second attempt asks with the same "c2".
  EXPECT_EQ(lists().last().query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c2"));
  EXPECT_EQ(rig.visible(QStringLiteral("returns-load-more")), nullptr) << "no further cursor ends the paging";
  EXPECT_EQ(rig.textOf(QStringLiteral("return-row-total-r1")), QStringLiteral("Tk 1,250.50"));
  rig.click(QStringLiteral("return-row-r3"));
  // The result is not checked here because the comparison below fails with the actual location in
  // its message.
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/purchasing/supplier-returns/r3"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/supplier-returns/r3"));
}

// Forty cards make the list longer than its view. The second page is held at a gate, so the scroll
// position can be checked twice: while the page is loading and after it has been added.
TEST_F(SupplierReturnsListTest, TappingLoadMoreAtTheEndOfTheListKeepsTheViewThere) {
  std::vector<Json> first;
  for (int i = 0; i < 40; ++i) first.push_back(summary("a" + std::to_string(i), "finalized"));
  const std::shared_ptr<test::LoopbackHttpGate> held = test::LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), [&](const LoopbackHttpRequest &request) {
    if (request.query.hasQueryItem(QStringLiteral("cursor"))) return dataAnswer(page({summary("b0", "credited")})).heldBy(held);
    return dataAnswer(page(first, "c2"));
  });
  open();
  QScrollBar *bar = rig.find<QScrollArea>(QStringLiteral("returns-list"))->verticalScrollBar();
  // Cards are made as the view reaches them, and new cards move the scroll bar's maximum, so a
  // single jump to the end is not enough. The loop repeats the jump until the last card exists and
  // the bar rests at its maximum; the limit of 100 turns makes a broken list fail instead of hang.
  for (int turn = 0; turn < 100 && (rig.find<QWidget>(QStringLiteral("return-row-a39")) == nullptr || bar->value() < bar->maximum()); ++turn) {
    bar->setValue(bar->maximum());
    rig.settle(5);
  }
  // If the list fitted into the view, the position would be 0 throughout and the checks below
  // would pass without testing anything.
  ASSERT_GT(bar->value(), 0);
  const int atEnd = bar->value();
  auto *more = rig.visible<QPushButton>(QStringLiteral("returns-load-more"));
  ASSERT_NE(more, nullptr);
  QTest::mouseClick(more, Qt::LeftButton);
  // The spinner shows that the page is being asked for while the gate still holds its answer, the
  // moment at which a changed end of the list could move the view.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("returns-load-more-spinner")) != nullptr; }));
  EXPECT_EQ(bar->value(), atEnd) << "the view stays while the page loads";
  held->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("return-row-b0")) != nullptr; }));
  auto *list = rig.find<QScrollArea>(QStringLiteral("returns-list"));
  // The card's rectangle in viewport coordinates, where (0, 0) is the top left corner of what is
  // visible. The scroll value is not compared this time, since the list has grown; it is enough
  // that part of card a39 is still inside.
  const QRect lastSeen(rig.find<QWidget>(QStringLiteral("return-row-a39"))->mapTo(list->viewport(), QPoint(0, 0)),
                       rig.find<QWidget>(QStringLiteral("return-row-a39"))->size());
  EXPECT_TRUE(list->viewport()->rect().intersects(lastSeen)) << "and when it has come, the last card seen is still in view";
}

// Making cards lazily must lose, repeat or reorder none of them. The test loads 120 cards and then
// 60 more, scrolls until they have been made, and compares ids as well as positions.
TEST_F(SupplierReturnsListTest, ALongListShowsEveryCardInOrderOnceScrolledAndLoadMoreOnlyAfterTheLast) {
  std::vector<Json> first;
  std::vector<Json> second;
  for (int i = 0; i < 120; ++i) first.push_back(summary("a" + std::to_string(i), "finalized"));
  for (int i = 0; i < 60; ++i) second.push_back(summary("b" + std::to_string(i), "credited"));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), [&](const LoopbackHttpRequest &request) {
    return dataAnswer(request.query.hasQueryItem(QStringLiteral("cursor")) ? page(second) : page(first, "c2"));
  });
  open();
  auto *list = rig.find<QScrollArea>(QStringLiteral("returns-list"));
  ASSERT_NE(list, nullptr);
  EXPECT_LT(shownIds().size(), 120) << "the cards far below the view are not made yet";
  EXPECT_EQ(rig.visible(QStringLiteral("returns-load-more")), nullptr) << "Load more follows the last loaded card";
  // To the very end, where a cashier taps "Load more".
  const auto scrollToEnd = [&](int cards) {
    QScrollBar *bar = list->verticalScrollBar();
    // Ends when the expected number of cards exists and the bar is at its maximum, or after 400
    // turns, in which case the assertions that follow fail.
    for (int turn = 0; turn < 400 && (shownIds().size() < cards || bar->value() < bar->maximum()); ++turn) {
      bar->setValue(bar->maximum());
      rig.settle(5);
    }
  };
  scrollToEnd(120);
  ASSERT_NE(rig.visible(QStringLiteral("returns-load-more")), nullptr);
  rig.click(QStringLiteral("returns-load-more"));
  // Waits for more than 120 and not for 180, because the appended cards further down are made only
  // when scrolled to.
  ASSERT_TRUE(rig.settleUntil([&] { return shownIds().size() > 120; }));
  scrollToEnd(180);
  QStringList expected;
  for (int i = 0; i < 120; ++i) expected.append(QStringLiteral("a%1").arg(i));
  for (int i = 0; i < 60; ++i) expected.append(QStringLiteral("b%1").arg(i));
  // An exact comparison, so a missing, doubled or misplaced card fails: a0 to a119, then b0 to
  // b59.
  ASSERT_EQ(shownIds(), expected);
  // One below the other, none overlapping, the appended ones after the last of the first page.
  int bottom = -1;
  for (const QString &id : expected) {
    QWidget *card = rig.find<QWidget>(QStringLiteral("return-row-") + id);
    // Measured against the list's content widget and not the viewport, so the result does not
    // depend on where the list is scrolled.
    const int top = card->mapTo(list->widget(), QPoint(0, 0)).y();
    ASSERT_GT(top, bottom) << id.toStdString();
    // A card must not be squeezed below the height its content needs, which would also keep the
    // cards from overlapping.
    ASSERT_GE(card->height(), card->minimumSizeHint().height()) << id.toStdString();
    // The last pixel row of the card: top 0 and height 80 give 79, so the next card has to start
    // at 80 or lower. Starting from -1 lets the first card sit at 0.
    bottom = top + card->height() - 1;
  }
  EXPECT_EQ(rig.visible(QStringLiteral("returns-load-more")), nullptr) << "no further cursor";
}

TEST_F(SupplierReturnsListTest, AFailedLoadShowsItsMessageWithRetry) {
  int calls = 0;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), [&](const LoopbackHttpRequest &) {
    // The first call is refused, and the retry succeeds with a status the pill does not know, so
    // the last check also shows that such a return is still listed, with its raw status as the
    // label.
    return ++calls == 1 ? refusedAnswer(403, "forbidden", "You may not see returns") : dataAnswer(page({summary("r1", "weird")}));
  });
  open();
  EXPECT_EQ(rig.textOf(QStringLiteral("returns-error")), QStringLiteral("You may not see returns"));
  rig.click(QStringLiteral("returns-retry"));
  settleLoaded();
  ASSERT_TRUE(rig.settleUntil([&] { return shownIds().size() == 1; }));
  EXPECT_EQ(rig.find<SupplierReturnStatusPill>(QStringLiteral("supplier-return-status"))->text(), QStringLiteral("weird"));
}

TEST_F(SupplierReturnsListTest, AnOlderSearchAnsweringLateIsDroppedAndSoIsALatePageOfTheFilterBefore) {
  // One gate holds the answer to the search "par", the other a further page of the unfiltered
  // list. Releasing them late makes answers arrive in a different order from their requests.
  const std::shared_ptr<test::LoopbackHttpGate> slow = test::LoopbackHttpGate::create();
  const std::shared_ptr<test::LoopbackHttpGate> slowPage = test::LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), [&](const LoopbackHttpRequest &request) {
    const QString q = request.query.queryItemValue(QStringLiteral("q"));
    if (q == QLatin1String("par")) return dataAnswer(page({summary("old", "draft")})).heldBy(slow);
    if (q == QLatin1String("parac")) return dataAnswer(page({summary("new", "finalized")}));
    if (request.query.hasQueryItem(QStringLiteral("cursor"))) return dataAnswer(page({summary("late", "draft")})).heldBy(slowPage);
    if (request.query.queryItemValue(QStringLiteral("status")) == QLatin1String("credited")) return dataAnswer(page({summary("cr", "credited")}));
    // The unfiltered answer carries a cursor, without which there would be no Load more button to
    // begin the first half of the test.
    return dataAnswer(page({summary("all1", "finalized")}, "c1"));
  });
  open();
  // A page of the "all" filter is asked and held; the filter changes before it answers.
  rig.click(QStringLiteral("returns-load-more"));
  // The page request has to have reached the server before the filter changes; otherwise no answer
  // of the earlier filter would be under way.
  ASSERT_TRUE(rig.settleUntil([&] { return lists().size() == 2; }));
  rig.click(QStringLiteral("returns-filter-credited"));
  ASSERT_TRUE(rig.settleUntil([&] { return shownIds() == QStringList{QStringLiteral("cr")}; }));
  slowPage->release();
  // Expected to run out: the wait gives the released page time to arrive and be added wrongly.
  // Checking at once would pass even if it were added a moment later.
  EXPECT_FALSE(rig.settleUntil([&] { return shownIds() != QStringList{QStringLiteral("cr")}; }, 200)) << "a page of the earlier filter was appended";
  EXPECT_EQ(shownIds(), QStringList{QStringLiteral("cr")}) << "a page of the earlier filter is not appended";
  rig.click(QStringLiteral("returns-filter-all"));
  settleLoaded();
  rig.type(QStringLiteral("returns-search"), QStringLiteral("par"));
  // The delay has to pass after "par" and again after "ac", so that two searches are sent. With a
  // single advance at the end, "parac" alone would be asked and nothing could be superseded.
  rig.timers.advance(std::chrono::milliseconds(300));
  ASSERT_TRUE(rig.settleUntil([&] { return lists().last().query.queryItemValue(QStringLiteral("q")) == QLatin1String("par"); }));
  rig.type(QStringLiteral("returns-search"), QStringLiteral("ac"));
  rig.timers.advance(std::chrono::milliseconds(300));
  // The newer search is answered and shown while "par" is still held, so the release below brings
  // in the older answer last.
  ASSERT_TRUE(rig.settleUntil([&] { return shownIds() == QStringList{QStringLiteral("new")}; }));
  slow->release();
  EXPECT_FALSE(rig.settleUntil([&] { return shownIds() != QStringList{QStringLiteral("new")}; }, 200)) << "the late answer for \"par\" was shown";
  EXPECT_EQ(shownIds(), QStringList{QStringLiteral("new")}) << "the late answer for \"par\" is dropped";
}

struct NoWorkspaceCase {
  BusinessVertical vertical;
  const char *message;
};

// Holds no rig of its own, because the vertical is one of the options a rig is built from and
// differs from case to case.
class SupplierReturnsNoWorkspaceTest : public ::testing::TestWithParam<NoWorkspaceCase> {};

TEST_P(SupplierReturnsNoWorkspaceTest, ShowsNoReturnsYetWithTheBusinessTypesMessage) {
  ReturnsRigOptions options;
  // Without the API the screen has to settle on its empty state by itself. The server is still
  // there to count requests, and the count must stay 0.
  options.withApi = false;
  options.vertical = GetParam().vertical;
  ReturnsRig rig(std::move(options));
  rig.show([&](QWidget *parent) { return new SupplierReturnsScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("returns-empty")) != nullptr; }));
  auto *empty = rig.visible<EmptyState>(QStringLiteral("returns-empty"));
  EXPECT_EQ(empty->setup().title, QStringLiteral("No returns yet"));
  EXPECT_EQ(empty->setup().message, QString::fromUtf8(GetParam().message));
  EXPECT_EQ(rig.server.requestCount(), 0);
}

// No name generator is given, so GoogleTest numbers the cases in this order: a failure ending in
// /0 is the virarozi row, /3 the motors row.
INSTANTIATE_TEST_SUITE_P(
    Verticals, SupplierReturnsNoWorkspaceTest,
    ::testing::Values(NoWorkspaceCase{BusinessVertical::virarozi, "Send near-expiry stock back to the company"},
                      NoWorkspaceCase{BusinessVertical::supermarket, "Send near-expiry or damaged stock back to the supplier"},
                      NoWorkspaceCase{BusinessVertical::gadget, "Return defective or overstock units to the supplier"},
                      NoWorkspaceCase{BusinessVertical::motors, "Send a defective unit back to the supplier"}));

// A language switched while the list is open, with a draft (its reminder showing) and a further page, and with
// none: no English text is left where the list has a Bengali one, the search stays as typed, and nothing is
// asked of the server again.
TEST(SupplierReturnsLanguage, ALanguageSwitchTurnsTheOpenListBengali) {
  // Puts the locale found on entry back on leaving the test, so that tests run later in the same
  // process do not start in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // The first pass covers the cards, the reminder and Load more, the second the empty list, whose
  // texts do not appear together with the others.
  for (const bool returns : {true, false}) {
    SCOPED_TRACE(returns ? "returns" : "none");
    const auto opened = [&](ReturnsRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"),
                       dataAnswer(returns ? page({summary("r1", "draft"), summary("r2", "credited")}, "c2") : page({})));
      rig.show([&](QWidget *parent) { return new SupplierReturnsScreen(*rig.container, rig.router.get(), parent); }, {}, bengali);
      // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and this
      // lambda has to return the texts.
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("returns-loading")) == nullptr; }));
      return test::settledTextsIn(rig.window());
    };
    // Two lists serve as references, one opened in English and one in Bengali. The third is opened
    // in English and switched while open, and its texts are then held against both.
    ReturnsRig english;
    const QSet<QString> englishTexts = opened(english, false);
    ReturnsRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ReturnsRig rig;
    opened(rig, false);
    // Taken after the opening load and before the switch, so a reload caused by the switch would
    // raise it.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // The counter-check: given the untranslated texts as the result of a switch, the comparison
    // must report some. Otherwise the empty result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    // Confirms that the reminder was there to be translated in the pass with a draft, and absent
    // in the empty one.
    EXPECT_EQ(rig.visible(QStringLiteral("draft-reminder-banner")) != nullptr, returns);
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The next pass begins with its English reference, so the locale is set back first.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::supplier_returns_test
