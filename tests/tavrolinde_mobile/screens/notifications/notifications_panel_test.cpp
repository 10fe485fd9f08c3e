// The bell and the notification panel driven as staff use them, against a loopback server: the badge, the
// header's two actions, taps that lead somewhere or stay, the next page as the list nears its end, and the
// failed states.
#include "tests/tavrolinde_mobile/screens/notifications/notifications_test_support.h"

#include "tavrolinde_mobile/src/realtime/realtime_pos_controller.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"

#include <gtest/gtest.h>

namespace tavro::notifications_test {
namespace {

// Tests script a loopback server, open the bell and usually the panel through a BellRig, and then
// wait for a widget to show or a request to be counted. Routes must be set before openBell,
// because opening the bell already reads the unread count. rig.sent counts requests from the start
// of a rig, so expected numbers run on through a test. Where the minute timer matters, time is
// moved by hand through rig.timers. Something that must not happen cannot be waited for, so those
// checks give it a short limit and expect settleUntil to return false.
TEST(NotificationBellTest, TheBadgeShowsTheCountOrNinetyNinePlus) {
  const struct {
    // The capped flag decides, not the size of the count: 150 uncapped shows "150", while 3 capped
    // shows "99+". In Bengali the capped text uses Bengali digits and the plain count stays "150".
    Json answer;
    bool bengali;
    const char *badge;  // nullptr: no badge
    // nullptr leaves the label unchecked, as in the Bengali rows.
    const char *label;
  } cases[] = {
      {Json{{"count", 150}, {"capped", false}}, false, "150", "Notifications, 150 unread"},
      {Json{{"count", 150}, {"capped", false}}, true, "150", nullptr},
      {Json{{"count", 3}, {"capped", true}}, false, "99+", "Notifications, 99+ unread"},
      {Json{{"count", 3}, {"capped", true}}, true, "৯৯+", nullptr},
      {Json{{"count", 0}}, false, nullptr, "Open notifications"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    // A new rig for each row means no earlier count or badge can satisfy the wait.
    BellRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications/unread-count"), okData(c.answer));
    NotificationBell *bell = rig.openBell({900, 760}, c.bengali);
    auto *badge = bell->findChild<QLabel *>(QStringLiteral("notification-bell-badge"));
    if (c.badge) {
      ASSERT_TRUE(rig.settleUntil([&] { return badge->isVisibleTo(bell); }));
      EXPECT_EQ(badge->text(), QString::fromUtf8(c.badge));
    } else {
      // The badge gets a short while to turn up wrongly; running out of time is the pass.
      EXPECT_FALSE(rig.settleUntil([&] { return badge->isVisibleTo(bell); }, 200)) << "a badge for nothing unread";
      EXPECT_FALSE(badge->isVisibleTo(bell));
    }
    if (c.label) {
      EXPECT_EQ(bell->accessibleName(), QString::fromUtf8(c.label));
    }
  }
}

// The desktop has no push: an order that arrives while the program stands open shows on the bell within a
// minute, at the window's return to the front, on the live channel's word and after the panel closes; the
// triggers that fall together send one read, and the minute sends none while the device is offline.
TEST(NotificationBellTest, TheCountIsReadAgainWhileTheProgramStandsOpen) {
  BellRig rig;
  // The route's handler reads unread, hold and away by reference at each request, so changing one
  // here changes the next answer without setting the route again.
  int unread = 0;
  std::shared_ptr<test::LoopbackHttpGate> hold;
  bool away = false;  // the line is down: each request is cut off before any answer
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications/unread-count"), [&](const LoopbackHttpRequest &) {
    if (away) return LoopbackHttpResponse::connectionReset();
    LoopbackHttpResponse answer = okData(Json{{"count", unread}, {"capped", false}});
    // While hold is null the answer goes out at once. The answer takes its own share of the gate,
    // so it stays held by that gate even after hold is reset.
    answer.gate = hold;
    return answer;
  });
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"), okData(page(Json::array({note("n1", "order_created", false)}))));
  NotificationBell *bell = rig.openBell();
  auto *badge = bell->findChild<QLabel *>(QStringLiteral("notification-bell-badge"));
  // Counts every read since the bell opened: the opening is 1, the minute 2, the return to the
  // front 3 and the live order 4.
  const auto reads = [&] { return rig.sent("GET", "/api/notifications/unread-count"); };
  // A read has ended when its answer is in (the time moved below must not run into a read's time-outs).
  const auto answered = [&](int count) {
    return rig.settleUntil([&] { return reads() == count && !rig.container->read(unreadNotificationsProvider).isLoading(); });
  };
  // The opening read must be over before the clock is moved.
  ASSERT_TRUE(answered(1));

  unread = 1;  // an online order arrives
  // 59 seconds and then one more test both sides of the minute: still one read at 59, the second
  // at 60.
  rig.timers.advance(std::chrono::seconds(59));
  rig.settle();
  EXPECT_EQ(reads(), 1);
  rig.timers.advance(std::chrono::seconds(1));
  ASSERT_TRUE(rig.settleUntil([&] { return badge->isVisibleTo(bell) && badge->text() == QStringLiteral("1"); }));
  ASSERT_TRUE(answered(2));

  unread = 2;
  // Passing through inactive makes resumed a real change of state, as when the window comes back
  // to the front.
  rig.container->set(appLifecycleProvider, AppLifecycleState::inactive);
  rig.container->set(appLifecycleProvider, AppLifecycleState::resumed);
  ASSERT_TRUE(rig.settleUntil([&] { return badge->text() == QStringLiteral("2"); }));
  ASSERT_TRUE(answered(3));

  // The live channel's order, the front and the channel's low-stock word while the read they start is out:
  // one read.
  unread = 3;
  // The gate has to exist before the event, or the read it starts would be answered at once and
  // there would be nothing for the later triggers to join.
  hold = test::LoopbackHttpGate::create();
  const std::shared_ptr<RealtimePosController> live = rig.container->read(realtimePosControllerProvider);
  // Events are handed straight to the controller, so no live connection is needed.
  live->applyEvent(RealtimeEvent(RealtimeEventType::orderCreated, QStringLiteral("vz_1")));
  // The request is counted although its answer is still held, which shows the read is out before
  // the next triggers come.
  ASSERT_TRUE(rig.settleUntil([&] { return reads() == 4; }));
  rig.container->set(appLifecycleProvider, AppLifecycleState::inactive);
  rig.container->set(appLifecycleProvider, AppLifecycleState::resumed);
  live->applyEvent(RealtimeEvent(RealtimeEventType::stockLow, QStringLiteral("vz_1")));
  // Gives a wrongly started fifth read time to reach the server before the count is checked.
  rig.settle();
  EXPECT_EQ(reads(), 4);
  hold->release();
  // Later reads are to be answered without a gate.
  hold.reset();
  ASSERT_TRUE(rig.settleUntil([&] { return badge->text() == QStringLiteral("3"); }));
  ASSERT_TRUE(answered(4));
  live->applyEvent(RealtimeEvent(RealtimeEventType::saleCreated, QStringLiteral("vz_1")));
  rig.settle();
  EXPECT_EQ(reads(), 4) << "a sale is no notification";

  // The panel shows them; once it closes the count is read again.
  rig.openPanel();
  ASSERT_TRUE(rig.panelShown());
  // Taken after the panel is open, so reads made up to then do not pass for the one its closing
  // causes.
  const int beforeClose = reads();
  QTest::keyClick(rig.visible(QStringLiteral("notifications-panel")), Qt::Key_Escape);
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.panelShown(); }));
  // The closed panel goes at the event loop's turn for deletions, and its list with it.
  ASSERT_TRUE(rig.settleUntil([&] {
    // Qt's processEvents does not carry out deferred deletions, so each pass sends them itself;
    // the read awaited here follows from the list being gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return reads() == beforeClose + 1;
  }));

  // Offline: once a read could not reach the server, the minute asks nothing more; the front asks again.
  ASSERT_TRUE(answered(reads()));
  away = true;
  // Reaches the next minute's read, which now meets the dead line.
  rig.timers.advance(std::chrono::seconds(60));
  ASSERT_TRUE(rig.settleUntil([&] {
    // The clock stands still unless moved, so each pass adds a second to let any waits the failing
    // read has set on it run out.
    rig.timers.advance(std::chrono::seconds(1));
    return unreadCountOffline(*rig.container) && !rig.container->read(unreadNotificationsProvider).isLoading();
  }));
  // How many requests the failing read took is not fixed, so the count now is the base for what
  // follows.
  const int offline = reads();
  // Five minutes would have brought five reads had the minute kept asking.
  rig.timers.advance(std::chrono::minutes(5));
  rig.settle();
  EXPECT_EQ(reads(), offline) << "no read on the minute while offline";
  // The line and the new count must be in place before the return to the front, because that sends
  // the read.
  away = false;
  unread = 4;
  rig.container->set(appLifecycleProvider, AppLifecycleState::inactive);
  rig.container->set(appLifecycleProvider, AppLifecycleState::resumed);
  ASSERT_TRUE(rig.settleUntil([&] { return badge->text() == QStringLiteral("4"); }));
  // A read that gets through also ends the offline state, not just the old number.
  EXPECT_FALSE(unreadCountOffline(*rig.container));
}

// Mark all needs at least one unread row and clear needs at least one read row, so a mixed list
// enables both. The third argument of note is the row's read flag.
TEST(NotificationsPanelTest, TheHeaderActionsApplyOnlyWhenThereIsSomethingToDo) {
  const struct {
    const char *name;
    Json items;
    bool markAll;
    bool clear;
  } cases[] = {
      {"all read", Json::array({note("a", "stock_digest", true), note("b", "stock_digest", true)}), false, true},
      {"none read", Json::array({note("a", "stock_digest", false)}), true, false},
      {"mixed", Json::array({note("a", "stock_digest", false), note("b", "stock_digest", true)}), true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    BellRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"), okData(page(c.items)));
    rig.openBell();
    rig.openPanel();
    // The buttons follow from the loaded rows, so their state means nothing until a row is
    // showing.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-a")); }));
    EXPECT_EQ(rig.visible<QToolButton>(QStringLiteral("notifications-mark-all-read"))->isEnabled(), c.markAll);
    EXPECT_EQ(rig.visible<QToolButton>(QStringLiteral("notifications-clear-read"))->isEnabled(), c.clear);
  }
}

TEST(NotificationsPanelTest, MarkAllAndClearChangeTheRows) {
  BellRig rig;
  // This route would give the same two rows on a new load, with "a" unread. The row turning read
  // and the list emptying therefore come from the panel's own change, not from fetching again.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"),
                   okData(page(Json::array({note("a", "stock_digest", false), note("b", "shift_closed", true)}))));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/notifications/read-all"), okData(Json{{"marked", 1}}));
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/notifications/cleanup"), okData(Json{{"removed", 2}}));
  rig.openBell();
  rig.openPanel();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-a")); }));
  // Makes sure the row starts unread, or the wait after the click would pass without any change.
  EXPECT_FALSE(rig.visible(QStringLiteral("notifications-row-a"))->property("read").toBool());
  rig.click(QStringLiteral("notifications-mark-all-read"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("notifications-row-a"))->property("read").toBool(); }));
  // The row's look and the request are awaited apart, since one does not prove the other.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.sent("POST", "/api/notifications/read-all") == 1; }));
  // Clearing empties the list because both rows are read by now: "b" from the start and "a"
  // through mark all.
  rig.click(QStringLiteral("notifications-clear-read"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-empty")); }));
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("notifications-empty"))->setup().title, QStringLiteral("Nothing to catch up on"));
}

// The two rows share one panel: the shift row must leave it open, so that the prescription row can
// then be tapped in it.
TEST(NotificationsPanelTest, ATapMarksReadAndOnlyAKindWithAPageLeaves) {
  BellRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"),
                   okData(page(Json::array({note("s1", "shift_closed", false, Json{{"drift_minor", -2500}}), note("r1", "rx_uploaded", false)}))));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/notifications/s1/read"), okData(Json::object()));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/notifications/r1/read"), okData(Json::object()));
  rig.openBell();
  rig.openPanel();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-s1")); }));
  auto *shift = qobject_cast<NotificationTile *>(rig.visible(QStringLiteral("notifications-row-s1")));
  // The cast gives null if the row is another kind of widget; stopping here avoids using it below.
  ASSERT_NE(shift, nullptr);
  EXPECT_EQ(shift->title(), QStringLiteral("Shift closed"));
  EXPECT_EQ(shift->body(), QStringLiteral("Drawer short Tk 25"));
  EXPECT_EQ(shift->age(), QStringLiteral("10m ago"));
  rig.click(QStringLiteral("notifications-row-s1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.sent("POST", "/api/notifications/s1/read") == 1; }));
  ASSERT_TRUE(rig.settleUntil([&] {
    QWidget *row = rig.visible(QStringLiteral("notifications-row-s1"));
    // The row is looked up again on each pass and may be missing for a moment, hence the null
    // check.
    return row && row->property("read").toBool();
  }));
  // the panel would close or the page change within this time
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.panelShown() || rig.router->location() != QStringLiteral("/home/today"); }, 100))
      << "reading a notice with no link moved away";
  EXPECT_TRUE(rig.panelShown());
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/today"));
  EXPECT_TRUE(rig.visible(QStringLiteral("notifications-row-s1"))->property("read").toBool());

  rig.click(QStringLiteral("notifications-row-r1"));
  // rx_uploaded has the route /home/rx, so this tap changes the page and closes the panel as well.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/rx"); }));
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.panelShown(); }));
  // Leaving the panel must neither drop the mark-read request nor send it twice.
  EXPECT_EQ(rig.sent("POST", "/api/notifications/r1/read"), 1);
}

TEST(NotificationsPanelTest, NearTheEndTheNextPageIsAskedOnceAndAFailureKeepsTheRows) {
  BellRig rig;
  Json first = Json::array();
  for (int i = 0; i < 20; ++i) first.push_back(note("a" + std::to_string(i), "stock_digest", true));
  auto gate = test::LoopbackHttpGate::create();
  // Answers by cursor: none gives the twenty rows and the cursor c1, c1 gives a refusal held at
  // the gate, and anything else an empty page.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"), [&](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    if (cursor.isEmpty()) return okData(page(first, "c1"));
    // Holding the refusal keeps the second request out while the bar is moved, so any further
    // request would be a duplicate.
    if (cursor == QLatin1String("c1")) return refusal(400, "bad_cursor", "Bad cursor").heldBy(gate);
    return okData(page(Json::array()));
  });
  rig.openBell({900, 700});
  rig.openPanel();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-a0")); }));
  // The progress row stands at the end as long as a further page exists.
  EXPECT_TRUE(rig.shows(QStringLiteral("notifications-more")));
  auto *list = rig.visible<QScrollArea>(QStringLiteral("notifications-list"));
  QScrollBar *bar = list->verticalScrollBar();
  // The bar's maximum can grow while the rows are being laid out, so the end is sought afresh on
  // each pass, up to 40 times, until the second request is out.
  for (int i = 0; i < 40 && !(rig.sent("GET", "/api/notifications") > 1); ++i) {
    bar->setValue(bar->maximum());
    rig.settle(20);
  }
  // A scroll bar reports a change only when its value differs, so stepping one back and returning
  // makes it signal each time; setting the maximum again would do nothing.
  for (int i = 0; i < 10; ++i) {
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
  }
  EXPECT_FALSE(rig.settleUntil([&] { return rig.sent("GET", "/api/notifications") > 2; }, 50)) << "a page asked for twice";
  // One request for the first page and one for c1.
  EXPECT_EQ(rig.sent("GET", "/api/notifications"), 2);
  gate->release();
  // This wait is not checked itself; the two lines after it decide.
  rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-a19")); });
  EXPECT_TRUE(rig.shows(QStringLiteral("notifications-row-a19")));
  // The error state belongs to a failed first load. A failed later page must leave the rows
  // already there.
  EXPECT_FALSE(rig.shows(QStringLiteral("notifications-error")));
}

TEST(NotificationsPanelTest, TheProgressRowGoesWhenNoMorePagesExist) {
  BellRig rig;
  // The queued answers are used in order, one per request: row "a" with a cursor for more, then
  // row "b" with none.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/notifications"),
                     {okData(page(Json::array({note("a", "rx_uploaded", false)}), "c1")), okData(page(Json::array({note("b", "rx_uploaded", false)})))});
  rig.openBell();
  rig.openPanel();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-a")); }));
  EXPECT_TRUE(rig.shows(QStringLiteral("notifications-more")));
  // A short list cannot scroll: the page after comes with the controller's own call.
  fireAndForget(rig.container->notifier(notificationsControllerProvider).loadMore(), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-b")); }));
  // The second page carries no cursor, so nothing is left for the progress row to stand for.
  EXPECT_FALSE(rig.shows(QStringLiteral("notifications-more")));
}

// A 401 cannot be cured by asking again, so it offers signing in; the 400 offers another try.
TEST(NotificationsPanelTest, AFailedFirstLoadOffersSignInOrRetryByItsKind) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    const char *message;
    const char *action;
  } cases[] = {
      {"unauthorised", refusal(401, "session_expired", "Expired"), "Your session has ended. Sign in again to continue.", "Sign in again"},
      {"refused", refusal(400, "bad_request", "Bad request"),
       "Something went wrong. Please try again.\nIf this keeps happening, contact support.", "Try again"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    BellRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"), c.answer);
    rig.openBell();
    rig.openPanel();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-error")); }));
    EmptyState *failed = rig.visible<EmptyState>(QStringLiteral("notifications-error"));
    EXPECT_EQ(failed->setup().title, QStringLiteral("Could not load notifications"));
    // The message is the app's own wording; the server's "Expired" or "Bad request" is not shown.
    EXPECT_EQ(failed->setup().message, QString::fromUtf8(c.message));
    ASSERT_NE(failed->actionButton(), nullptr);
    EXPECT_EQ(failed->actionButton()->text(), QString::fromLatin1(c.action));
  }
  // A rig of its own, where the first load is refused and the second succeeds, so the row can come
  // only from the button's new request.
  BellRig retry;
  retry.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/notifications"),
                       {refusal(400, "bad_request", "Bad request"), okData(page(Json::array({note("a", "rx_uploaded", false)})))});
  retry.openBell();
  retry.openPanel();
  ASSERT_TRUE(retry.settleUntil([&] { return retry.shows(QStringLiteral("notifications-error")); }));
  QTest::mouseClick(retry.visible<EmptyState>(QStringLiteral("notifications-error"))->actionButton(), Qt::LeftButton);
  EXPECT_TRUE(retry.settleUntil([&] { return retry.shows(QStringLiteral("notifications-row-a")); }));
}

// The body keeps to two lines at the row's width: whole when it fits, its second line cut with "…" when
// more is left, in English and in Bengali.
TEST(NotificationsPanelTest, ABodyShowsAtMostTwoLinesCutWithAnEllipsis) {
  const QString shortBody = QStringLiteral("Stock count tomorrow");
  QString longBody;
  // Forty times nine characters make 360, far more than two lines hold. The table trims the last
  // space.
  for (int i = 0; i < 40; ++i) longBody += QStringLiteral("delivery ");
  QString longBengali;
  for (int i = 0; i < 40; ++i) longBengali += QStringLiteral("ডেলিভারি ");
  const struct {
    const char *name;
    QString body;
    bool bengali;
    int lines;
    bool cut;
  } cases[] = {
      {"short", shortBody, false, 1, false},
      {"long", longBody.trimmed(), false, 2, true},
      {"long Bengali", longBengali.trimmed(), true, 2, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    BellRig rig;
    // body and body_bn hold the same text, so whichever language is shown, the result can be
    // compared with c.body.
    const Json payload{{"title", "Notice"}, {"body", c.body.toStdString()}, {"body_bn", c.body.toStdString()}};
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"),
                     okData(page(Json::array({note("a", "platform_announcement", false, payload)}))));
    rig.openBell({900, 760}, c.bengali);
    rig.openPanel();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("notifications-row-a")); }));
    // Where the lines break depends on the row's width, so the layout has to come to rest before
    // the text is read.
    rig.settle(50);
    auto *tile = qobject_cast<NotificationTile *>(rig.visible(QStringLiteral("notifications-row-a")));
    ASSERT_NE(tile, nullptr);
    const QString shown = tile->shownBody();
    // shownBody joins the lines it draws with line breaks, so the split gives the number of lines.
    const QStringList lines = shown.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), c.lines) << shown.toStdString();
    EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut) << shown.toStdString();
    const QFontMetrics metrics(tile->bodyFont());
    const QRect box = tile->bodyRect();
    // Measured in the tile's own body font, since another font would give other widths; a line
    // wider than the box would be clipped.
    for (const QString &line : lines) EXPECT_LE(metrics.horizontalAdvance(line), box.width()) << line.toStdString();
    // The box grows with the lines actually shown, plus 2: at a line spacing of 18, one line gives
    // 20 and two give 38.
    EXPECT_EQ(box.height(), metrics.lineSpacing() * c.lines + 2);
    EXPECT_LE(box.bottom(), tile->height()) << "the body fits in the tile";
    // A body that fits must come through unchanged, with no word lost and no line break added.
    if (!c.cut) { EXPECT_EQ(shown, c.body); }
  }
}

}  // namespace
}  // namespace tavro::notifications_test
