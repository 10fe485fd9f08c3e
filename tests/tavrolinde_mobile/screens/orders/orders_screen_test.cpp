// The online orders list driven as staff use it, against a loopback server: the next page asked once as
// the list nears its end, the footer, the status chips, the empty and failed states, and a slow page of a
// filter already left.
#include "tests/tavrolinde_mobile/screens/orders/orders_test_support.h"

#include "tavrolinde_mobile/src/screens/orders/order_badges_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tavro::orders_test {
namespace {

// `count` orders whose ids start with `prefix`; "has_more" only when given.
Json rows(const std::string &prefix, int count, std::optional<bool> hasMore = std::nullopt) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) {
    // Prefix "a" gives ids a0, a1 and so on, with phones from 01711000100 up and totals from
    // 125050, shown as Tk 1,250.50. Each row is ten minutes older than the one before.
    items.push_back(Json{{"id", prefix + std::to_string(i)}, {"order_no", "WEB-" + prefix + std::to_string(i)},
                         {"customer_phone", "01711000" + std::to_string(100 + i)}, {"total_minor", 125050 + i},
                         {"order_status", "placed"}, {"payment_status", "pending"}, {"placed_at", 1736920000 - i * 600}});
  }
  Json data{{"items", items}};
  // A missing key differs from false: without it the screen judges by the row count, where 20 rows
  // mean more and 19 mean the end.
  if (hasMore) data["has_more"] = *hasMore;
  return data;
}

// The marker tells a parameter that was not sent from one sent empty. Tests also build row ids
// from it, such as orders-row-<absent>-0.
QString query(const LoopbackHttpRequest &request, const char *key) {
  return request.query.hasQueryItem(QString::fromLatin1(key)) ? request.query.queryItemValue(QString::fromLatin1(key))
                                                              : QStringLiteral("<absent>");
}

// Scrolls to the end until every row is made and the list rests at its bottom.
void scrollToEnd(OrdersRig &rig, OrdersScreen *screen) {
  QScrollBar *bar = screen->list()->verticalScrollBar();
  // Rows made during a settle raise the maximum, so the value falls short of it and another round
  // is needed. After 40 rounds the loop gives up silently; callers check the result themselves.
  for (int i = 0; i < 40; ++i) {
    bar->setValue(bar->maximum());
    rig.settle(20);
    if (bar->value() == bar->maximum() && bar->maximum() > 0 && !rig.shows(QStringLiteral("orders-loading"))) break;
  }
}

TEST(OrdersScreenTest, NearTheEndThePageAfterIsAskedOnceAndTheFooterFollowsHasMore) {
  OrdersRig rig;
  // Holds back the second page, so the scrolling below happens while that request is still open.
  auto gate = test::LoopbackHttpGate::create();
  int lists = 0;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), [&](const LoopbackHttpRequest &request) {
    ++lists;
    if (query(request, "page") == QLatin1String("1")) return okData(rows("a", 20));  // 20 without "has_more": more
    return okData(rows("b", 19)).heldBy(gate);                                       // 19 without it: the last
  });
  OrdersScreen *screen = rig.openList({900, 600});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-a0")); }));
  EXPECT_FALSE(rig.shows(QStringLiteral("orders-no-more"))) << "twenty rows without has_more count as more";
  scrollToEnd(rig, screen);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-load-more-spinner")); }));
  QScrollBar *bar = screen->list()->verticalScrollBar();
  // Each turn steps off the end and back, by one to ten. Setting the bar to the value it already
  // has would signal no change and so test nothing.
  for (int i = 0; i < 10; ++i) {
    bar->setValue(bar->maximum() - 1 - i);
    bar->setValue(bar->maximum());
  }
  // This wait is meant to run out: it gives a third request time to arrive before the count is
  // checked.
  EXPECT_FALSE(rig.settleUntil([&] { return lists > 2; }, 50)) << "a page asked for twice";
  ASSERT_EQ(lists, 2);
  EXPECT_EQ(query(rig.requests("GET", "/api/orders")[1], "page"), QStringLiteral("2"));
  EXPECT_EQ(query(rig.requests("GET", "/api/orders")[1], "limit"), QStringLiteral("20"));
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-no-more")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("orders-no-more")), QStringLiteral("No more orders"));
  scrollToEnd(rig, screen);
  // 20 rows of the first page and 19 of the second.
  EXPECT_EQ(screen->madeRows(), 39);
  EXPECT_EQ(lists, 2) << "no page after the last";
}

// The language switched while the list is open: its title, chips and rows turn Bengali at once, the
// filter kept and nothing asked of the server again.
TEST(OrdersScreenTest, ALiveLanguageSwitchTurnsTheListBengali) {
  // Puts the process-wide locale back however the test ends.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  OrdersRig rig;
  // has_more is false, so no request for a next page can blur the count taken below.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), okData(rows("a", 3, false)));
  rig.openList({900, 760});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-a0")); }));
  // The English text is pinned first, so the Bengali one after the switch is proven to be a
  // change.
  ASSERT_EQ(rig.visible(QStringLiteral("orders-row-a0"))->property("total").toString(), QStringLiteral("Tk 1,250.50"));
  const qsizetype asked = rig.requests("GET", "/api/orders").size();

  setAppLocale(localeOf(AppLanguage::bn));
  // The result is not checked here; if the title does not turn, the comparison below fails and
  // prints the text it found.
  rig.settleUntil([&] { return rig.textOf(QStringLiteral("business-page-header-title")) == QStringLiteral("অর্ডার"); });
  // a request the switch made would arrive within this time
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("GET", "/api/orders").size() > asked; }, 60)) << "the language switch reloaded";
  EXPECT_EQ(rig.textOf(QStringLiteral("business-page-header-title")), QStringLiteral("অর্ডার"));
  auto *all = rig.visible<FilterChip>(QStringLiteral("orders-filter-all"));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->text(), QStringLiteral("সব"));
  EXPECT_TRUE(all->isSelectedChip());
  EXPECT_EQ(rig.visible<FilterChip>(QStringLiteral("orders-filter-placed"))->text(), orderStatusLabel(OrderStatus::placed, true));
  ASSERT_TRUE(rig.shows(QStringLiteral("orders-row-a0")));
  EXPECT_EQ(rig.visible(QStringLiteral("orders-row-a0"))->property("total").toString(), QStringLiteral("৳১,২৫০.৫০"));
  EXPECT_EQ(rig.requests("GET", "/api/orders").size(), asked);
}

// The server says there is more, but the page is short. The screen must neither ask for page 2 by
// itself nor claim that the list has ended.
TEST(OrdersScreenTest, AShortFirstPageAsksForNothingMoreUntilTheListMoves) {
  OrdersRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), okData(rows("a", 3, true)));
  rig.openList({900, 760});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-a2")); }));
  // Either event would end the wait early and fail the test.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("GET", "/api/orders").size() > 1 || rig.shows(QStringLiteral("orders-no-more")); }, 200))
      << "a short first page asked for more";
  EXPECT_EQ(rig.requests("GET", "/api/orders").size(), 1);
  EXPECT_FALSE(rig.shows(QStringLiteral("orders-no-more")));
}

TEST(OrdersScreenTest, ChipsFilterTheListAndTheSelectedOneDoesNotReload) {
  OrdersRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), [&](const LoopbackHttpRequest &request) {
    // The reply puts the requested status into its row ids, so the row on show tells which
    // filter's answer the list holds. "All" sends no status and gives <absent>-0.
    return okData(rows(query(request, "status").toStdString() + "-", 2, false));
  });
  rig.openList();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-<absent>-0")); }));
  rig.click(QStringLiteral("orders-filter-all"));  // already selected
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("GET", "/api/orders").size() > 1; }, 100)) << "the selected chip reloaded";
  EXPECT_EQ(rig.requests("GET", "/api/orders").size(), 1);

  rig.click(QStringLiteral("orders-filter-refunded"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-refunded-0")); }));
  EXPECT_TRUE(rig.find<FilterChip>(QStringLiteral("orders-filter-refunded"))->isSelectedChip());
  EXPECT_FALSE(rig.find<FilterChip>(QStringLiteral("orders-filter-all"))->isSelectedChip());
  rig.click(QStringLiteral("orders-filter-out_for_delivery"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-out_for_delivery-0")); }));
  rig.click(QStringLiteral("orders-filter-all"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-<absent>-0")); }));
  const auto sent = rig.requests("GET", "/api/orders");
  // The first load and three changes of filter. The click on the selected chip adds none, and
  // going back to "All" asks the server again from page 1.
  ASSERT_EQ(sent.size(), 4);
  EXPECT_EQ(query(sent[1], "status"), QStringLiteral("refunded"));
  EXPECT_EQ(query(sent[2], "status"), QStringLiteral("out_for_delivery"));
  EXPECT_EQ(query(sent[3], "status"), QStringLiteral("<absent>"));
  EXPECT_EQ(query(sent[3], "page"), QStringLiteral("1"));
}

TEST(OrdersScreenTest, EmptyListsSayWhyAndOnlyTheUnfilteredOneOffersTheWebsite) {
  OrdersRig rig;
  // The reply is empty whatever the filter, so the difference in wording below comes from the
  // screen alone.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), okData(rows("a", 0, false)));
  rig.openList();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("orders-empty")) != nullptr; }));
  EmptyState *empty = rig.emptyState(QStringLiteral("orders-empty"));
  EXPECT_EQ(empty->setup().title, QStringLiteral("No orders yet"));
  EXPECT_EQ(empty->setup().message, QStringLiteral("Orders placed via the website will appear here."));
  ASSERT_NE(empty->actionButton(), nullptr);
  EXPECT_EQ(empty->actionButton()->text(), QStringLiteral("Set up your website"));
  QTest::mouseClick(empty->actionButton(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QLatin1String("/home/settings/domains"); }));
  // Returns from the settings page, so the chips of the list can be clicked again.
  rig.router->pop();

  rig.click(QStringLiteral("orders-filter-delivered"));
  // The title is part of the condition because the unfiltered empty state has the same name and
  // could end the wait before the filter took effect.
  ASSERT_TRUE(rig.settleUntil([&] {
    EmptyState *filtered = rig.emptyState(QStringLiteral("orders-empty"));
    return filtered && filtered->setup().title == QLatin1String("No orders in this status");
  }));
  EmptyState *filtered = rig.emptyState(QStringLiteral("orders-empty"));
  EXPECT_EQ(filtered->setup().message, QStringLiteral("Try a different status filter."));
  EXPECT_EQ(filtered->actionButton(), nullptr);
}

// No route is set, and the total request count must be zero: a request that was sent and refused
// would fail here too.
TEST(OrdersScreenTest, SignedOutTheListIsEmptyWithoutARequest) {
  OrdersRig rig(OrdersRig::Options{.signedIn = false});
  rig.openList();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("orders-empty")) != nullptr; }));
  EXPECT_EQ(rig.emptyState(QStringLiteral("orders-empty"))->setup().title, QStringLiteral("No orders yet"));
  EXPECT_EQ(rig.server.requestCount(), 0);
}

TEST(OrdersScreenTest, AFailedFirstPageOffersRetryAndAFailedLaterPageKeepsTheRows) {
  OrdersRig rig;
  // The replies are used up in order, one per request. The first 500 is shown without a repeat by
  // the client, and Retry gets the twenty rows. The three 503 replies go to the client's tries for
  // page 2, and the last reply answers the footer's Retry. A change in the client's number of
  // tries shifts this sequence.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/orders"),
                     {refusal(500, "boom", "Broken"), okData(rows("a", 20, true)), refusal(503, "busy", "Busy"),
                      refusal(503, "busy", "Busy"), refusal(503, "busy", "Busy"), okData(rows("b", 5, false))});
  OrdersScreen *screen = rig.openList({900, 600});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("orders-error")) != nullptr; }));
  EmptyState *failed = rig.emptyState(QStringLiteral("orders-error"));
  EXPECT_EQ(failed->setup().title, QStringLiteral("Could not load orders"));
  ASSERT_NE(failed->actionButton(), nullptr);
  EXPECT_EQ(failed->actionButton()->text(), QStringLiteral("Retry"));
  QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-a0")); }));

  // The next page fails (after the client's own retries): the rows stay, the footer offers Retry.
  scrollToEnd(rig, screen);
  ASSERT_TRUE(rig.settleUntil([&] {
    // Moves the rig's timers on at each poll, so the waits between the client's tries pass without
    // real time.
    rig.timers.advance(std::chrono::milliseconds(400));
    return rig.shows(QStringLiteral("orders-load-more-retry"));
  }));
  // The last row of the first page must outlive the failure of the second.
  EXPECT_TRUE(rig.shows(QStringLiteral("orders-row-a19")));
  rig.press(QStringLiteral("orders-load-more-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-no-more")); }));
  const auto sent = rig.requests("GET", "/api/orders");
  // Retry asks for the page that failed, neither starting over nor skipping ahead.
  EXPECT_EQ(query(sent.back(), "page"), QStringLiteral("2"));
  // Rows are made as the list scrolls, so b4, the last one, has to be scrolled to.
  scrollToEnd(rig, screen);
  EXPECT_TRUE(rig.shows(QStringLiteral("orders-row-b4")));
}

TEST(OrdersScreenTest, AFailedRefreshOfTheLastPageIsRetriedByTheFootersRetry) {
  OrdersRig rig;
  // One reply each for the first load, the refresh and the footer's Retry.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/orders"),
                     {okData(rows("a", 5, false)), refusal(500, "boom", "Broken"), okData(rows("c", 3, false))});
  rig.openList({900, 600});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-no-more")); }));

  // The refresh fails with every page already loaded: the rows stay and the footer offers Retry.
  rig.press(QStringLiteral("orders-refresh"));
  ASSERT_TRUE(rig.settleUntil([&] {
    rig.timers.advance(std::chrono::milliseconds(400));
    return rig.shows(QStringLiteral("orders-load-more-retry"));
  }));
  EXPECT_TRUE(rig.shows(QStringLiteral("orders-row-a4")));
  // Counted after the failed refresh, so the single request added later is the one from Retry.
  const qsizetype asked = rig.requests("GET", "/api/orders").size();

  // There is no page after the last one to ask for: Retry asks for the list again.
  rig.press(QStringLiteral("orders-load-more-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-c2")); }));
  const auto sent = rig.requests("GET", "/api/orders");
  ASSERT_EQ(sent.size(), asked + 1);
  EXPECT_EQ(query(sent.back(), "page"), QStringLiteral("1"));
  // The new answer replaces the five old rows and is not added below them.
  EXPECT_FALSE(rig.shows(QStringLiteral("orders-row-a4")));
  EXPECT_TRUE(rig.shows(QStringLiteral("orders-no-more")));
}

TEST(OrdersScreenTest, APageOfTheFilterLeftBehindIsDropped) {
  OrdersRig rig;
  auto gate = test::LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), [&](const LoopbackHttpRequest &request) {
    const QString status = query(request, "status");
    // Only the "placed" answer is held, so the filter chosen after it can overtake it.
    if (status == QLatin1String("placed")) return okData(rows("old", 3, false)).heldBy(gate);
    return okData(rows(status.toStdString() + "-", 2, false));
  });
  rig.openList();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-<absent>-0")); }));
  rig.click(QStringLiteral("orders-filter-placed"));
  // The request must have reached the server before the filter changes; otherwise there might be
  // no late answer to drop.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/orders").size() == 2; }));
  rig.click(QStringLiteral("orders-filter-delivered"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-delivered-0")); }));
  // Released only when the newer list is on show, which makes this answer the late one.
  gate->release();
  EXPECT_FALSE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-old0")); }, 300)) << "the older list's late answer was shown";
  EXPECT_FALSE(rig.shows(QStringLiteral("orders-row-old0")));
  EXPECT_TRUE(rig.shows(QStringLiteral("orders-row-delivered-1")));
}

TEST(OrdersScreenTest, ARowShowsItsOrderAndOpensIt) {
  OrdersRig rig;
  Json data = rows("a", 2, false);
  // The second row has no phone and a zero total, while the first has a slash in its id; the
  // checks below cover each of these.
  data["items"][1].erase("customer_phone");
  data["items"][1]["total_minor"] = 0;
  data["items"][0]["id"] = "ord/1";
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders"), okData(data));
  rig.openList();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("orders-row-a1")); }));
  QWidget *second = rig.visible(QStringLiteral("orders-row-a1"));
  // Without a phone the property is not set at all, which differs from an empty text.
  EXPECT_FALSE(second->property("phone").isValid());
  // A zero total is written without decimals, unlike Tk 1,250.50 in the first row.
  EXPECT_EQ(second->property("total").toString(), QStringLiteral("Tk 0"));
  QWidget *first = rig.visible(QStringLiteral("orders-row-ord/1"));
  EXPECT_EQ(first->property("total").toString(), QStringLiteral("Tk 1,250.50"));
  EXPECT_EQ(first->property("phone").toString(), QStringLiteral("01711000100"));
  rig.press(QStringLiteral("orders-row-ord/1"));
  // The slash is encoded as %2F, so the id stays one segment of the path; left bare it would read
  // as two.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QLatin1String("/home/orders/ord%2F1"); })) << rig.location().toStdString();
}

}  // namespace
}  // namespace tavro::orders_test
