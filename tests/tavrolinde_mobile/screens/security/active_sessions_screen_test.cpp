// The sessions page and its controller against the loopback API: the list as it is shown, signing out one
// session or all others through the confirmation, and the passkeys notice.
#include "tavrolinde_mobile/src/screens/security/active_sessions_screen_p.h"
#include "tavrolinde_mobile/src/state/active_sessions.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QImage>
#include <QScrollArea>
#include <QTest>
#include <QTimeZone>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::errorCode;
using auth_flow_test::okData;
using auth_flow_test::parsed;
using test::LoopbackHttpResponse;

// Runs the sessions page and its controller against a loopback server whose answers a test sets up
// in advance. A test queues the list with listWith, then calls open, which builds the window and
// waits in settle until the controller is idle. It then clicks widgets whose object names often
// end in a session's issue time. The checks compare what the widgets show, what the controller's
// state holds and which requests reached the server. Answers must be in place before open or a
// click, because those are what send the requests.
const char *const kChromeOnWindows =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36";

class ActiveSessionsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The controller needs an active workspace: without one a load ends in "No active workspace"
    // and sends nothing.
    activate("shanti");
  }
  // Times are counted back from the rig's clock, so the relative labels on the page come out the
  // same on every run.
  QString ago(qint64 seconds) const {
    return clock.nowUtc().addSecs(-seconds).toString(Qt::ISODateWithMs);
  }
  // Creation is fixed at three hours ago and the last refresh defaults to 120 seconds ago, which
  // the page shows as "Signed in 3 hr ago" and "Last active 2 min ago". Passing nullopt leaves the
  // refreshed_at key out of the JSON altogether instead of sending a null.
  Json session(qint64 iat, const char *agent, bool current, std::optional<qint64> refreshedAgo = 120) const {
    Json item = Json::object();
    item["iat"] = iat;
    item["ip"] = "103.15.42.7";
    item["user_agent"] = agent;
    item["created_at"] = ago(3 * 3600).toStdString();
    if (refreshedAgo) item["refreshed_at"] = ago(*refreshedAgo).toStdString();
    item["current"] = current;
    return item;
  }
  // Queues the answer to one list request. A test that expects a reload calls this twice, and the
  // answers are used in the order they were queued.
  void listWith(std::vector<Json> items) {
    Json data = Json::object();
    data["sessions"] = Json::array();
    for (Json &item : items) data["sessions"].push_back(std::move(item));
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/sessions"), okData(data));
  }
  ActiveSessionsScreen *open(bool bengali = false, Brightness brightness = Brightness::light) {
    openWindow({900, 700}, bengali, brightness);
    // The window is the parent and owns the screen, so resetting the window also destroys the
    // screen and leaves this pointer dangling until the next open.
    screen = new ActiveSessionsScreen(*container, *router, window.get());
    screen->resize(900, 700);
    window->show();
    settle();
    return screen;
  }
  void settle() {
    test::processEventsUntil([&] {
      // Idle means a first load has finished, whether it succeeded or failed, and no load or
      // sign-out is running. Without loadedOnce the wait could end before the page has even
      // started its first load.
      const ActiveSessionsState &s = controller().state();
      return s.loadedOnce && !s.loading && !s.revokingIat && !s.revokingOthers;
    });
    // The state may change before the widgets have caught up, so the remaining events run before a
    // test looks at the page.
    drainEvents();
  }
  ActiveSessionsController &controller() { return container->notifier(activeSessionsControllerProvider); }
  // Counts list requests since the test began, not since the last open, so tests with several
  // rounds compare against a count taken beforehand.
  int lists() const { return requestsTo("GET", "/api/auth/sessions").size(); }
  // Returns the first label with text in the notice now on show, or an empty string when there is
  // none.
  QString notice() const {
    QWidget *current = AppSnackBarMessenger::of(window.get()).currentNotice();
    if (!current) return QString();
    for (QLabel *label : current->findChildren<QLabel *>()) {
      if (!label->text().isEmpty()) return label->text();
    }
    return QString();
  }
  // Confirms the open dialog with the button of that name.
  void confirm(const char *key) {
    // The dialog appears some events after the click that asks for it. ASSERT_TRUE leaves this
    // function on failure, so the null button is never clicked; it also requires the function to
    // return void.
    ASSERT_TRUE(test::processEventsUntil([&] { return shownButton(key) != nullptr; }));
    shownButton(key)->click();
    drainEvents();
    // Waits out the request the button may have started, so callers see the finished state. A test
    // that wants to look at a sign-out in progress has to click the button itself.
    settle();
  }
  // A closed dialog may linger hidden: the button of the one showing.
  QAbstractButton *shownButton(const char *key) const {
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>(QString::fromLatin1(key))) {
      if (button->isVisible()) return button;
    }
    return nullptr;
  }

  ActiveSessionsScreen *screen = nullptr;
};

TEST_F(ActiveSessionsTest, RelativeTimesCountWholeUnitsInBothLanguages) {
  const QDateTime now = QDateTime::fromSecsSinceEpoch(1'765'000'000, QTimeZone::utc());
  const struct {
    std::optional<qint64> age;
    bool bengali;
    const char *text;
  } cases[] = {
      {std::nullopt, false, "—"},
      {-30, false, "just now"},
      {59, false, "just now"},
      {60, false, "1 min ago"},
      {23 * 3600 + 59 * 60, false, "23 hr ago"},
      {24 * 3600, false, "1 day ago"},
      {48 * 3600, false, "2 days ago"},
      {48 * 3600, true, "২ দিন আগে"},
      {24 * 3600, true, "১ দিন আগে"},
      {59, true, "এইমাত্র"},
      {15 * 60, true, "১৫ মিনিট আগে"},
  };
  for (const auto &c : cases) {
    const std::optional<QDateTime> time = c.age ? std::optional<QDateTime>(now.addSecs(-*c.age)) : std::nullopt;
    // The -1 only labels the case without a time in a failure message.
    EXPECT_EQ(relativeTimeLabel(time, now, c.bengali), QString::fromUtf8(c.text)) << c.age.value_or(-1);
  }
}

TEST_F(ActiveSessionsTest, RowsNameTheDeviceAndMarkThisOne) {
  // A session with as little as possible: no agent, address, creation time or refresh time. Its
  // row must still appear, with placeholder texts.
  Json noCreated = session(1'700'000'300, "", false, std::nullopt);
  noCreated.erase("created_at");
  noCreated.erase("ip");
  listWith({session(1'700'000'100, kChromeOnWindows, true), session(1'700'000'200, "Tavrolinde/1.0.11 (Windows NT 10.0) Qt/6.4.2", false),
            noCreated});
  open();
  // The agent string also contains "Safari", so the browser name must not be taken from that part.
  EXPECT_EQ(find<QLabel>("session-title-1700000100")->text(), QStringLiteral("Chrome · Windows"));
  EXPECT_EQ(find<QLabel>("session-icon-1700000100")->property("glyph").toString(), QStringLiteral("globe"));
  // This agent names Windows too, yet the app's own name wins over the platform.
  EXPECT_EQ(find<QLabel>("session-title-1700000200")->text(), QStringLiteral("This app"));
  EXPECT_EQ(find<QLabel>("session-title-1700000300")->text(), QStringLiteral("Unknown device"));
  EXPECT_EQ(find<QLabel>("session-icon-1700000300")->property("glyph").toString(), QStringLiteral("laptop"));
  // One chip in the whole window, and inside the current session's row: together these two checks
  // rule out a chip on either of the others.
  EXPECT_EQ(window->findChildren<QLabel *>(QStringLiteral("session-current-chip")).size(), 1);
  EXPECT_TRUE(find<QWidget>("session-row-1700000100")->isAncestorOf(find<QLabel>("session-current-chip")));
  EXPECT_EQ(find<QLabel>("session-detail-1700000100")->text(),
            QStringLiteral("103.15.42.7\nSigned in 3 hr ago\nLast active 2 min ago"));
  // Only the start and the end are compared, which leaves open what follows "Signed in" when the
  // creation time is absent.
  EXPECT_TRUE(find<QLabel>("session-detail-1700000300")->text().startsWith(QStringLiteral("IP unknown\nSigned in ")));
  EXPECT_TRUE(find<QLabel>("session-detail-1700000300")->text().endsWith(QStringLiteral("Last active —")));
  EXPECT_TRUE(find<QWidget>("sessions-revoke-others")->isVisibleTo(window.get()));
}

// The list is the page's own background in both themes and its device icons take the theme's muted colour:
// in the dark theme a platform-grey list behind white titles could not be read, and the icons were black.
TEST_F(ActiveSessionsTest, TheListAndItsIconsFollowTheTheme) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
    listWith({session(1'700'000'100, kChromeOnWindows, true)});
    open(false, brightness);
    const ViraroziColors &colors = ViraroziColors::of(window.get());
    auto *list = find<QScrollArea>("sessions-list");
    ASSERT_NE(list, nullptr);
    // With a single row the bottom of the viewport is empty, so the pixels sampled there show the
    // list's background and not a row.
    const QImage shown = list->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 4).rgb(), colors.get(ColorToken::bg).rgb());
    // To its very edges: no blended outline between the list and the page.
    EXPECT_EQ(shown.pixelColor(0, shown.height() - 1).rgb(), colors.get(ColorToken::bg).rgb());
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1).rgb(), colors.get(ColorToken::bg).rgb());
    const QImage icon = find<QLabel>("session-icon-1700000100")->pixmap().toImage();
    QColor inked;
    // Looks for the first fully opaque pixel. Pixels on the smoothed edges of the glyph are partly
    // transparent and are passed over. The break leaves only the inner loop; the outer one stops
    // because inked has become valid.
    for (int y = 0; y < icon.height() && !inked.isValid(); ++y) {
      for (int x = 0; x < icon.width(); ++x) {
        if (icon.pixelColor(x, y).alpha() == 255) {
          inked = icon.pixelColor(x, y);
          break;
        }
      }
    }
    ASSERT_TRUE(inked.isValid());
    EXPECT_EQ(inked.rgb(), colors.get(ColorToken::fgMuted).rgb());
    screen->deleteLater();
    drainEvents();
  }
}

TEST_F(ActiveSessionsTest, SigningOutThisDevicesOnlySessionEndsTheSignInAndOpensTheLauncher) {
  listWith({session(1'700'000'100, kChromeOnWindows, true)});
  // A route answers however many requests come, unlike a queued answer, which serves one.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/sessions/revoke"),
               okData(parsed(R"({"revoked": true, "current": true})")));
  open();
  EXPECT_FALSE(find<QWidget>("sessions-revoke-others")->isVisibleTo(window.get())) << "no other session: no bottom bar";
  find<QAbstractButton>("session-revoke-1700000100")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return find<QAbstractButton>("session-revoke-confirm") != nullptr; }));
  // The warning is searched for by its text among all labels in the window, since the dialog's
  // label is not looked up by name.
  bool warned = false;
  for (QLabel *label : window->findChildren<QLabel *>()) {
    warned = warned || label->text() == QStringLiteral("This is your current session — you will be signed out on this device.");
  }
  EXPECT_TRUE(warned);
  confirm("session-revoke-confirm");
  // The move to the launcher follows the sign-out and may come after the controller is idle, so it
  // is waited for separately.
  ASSERT_TRUE(test::processEventsUntil([&] { return router->location() == QStringLiteral("/launcher"); }));
  EXPECT_EQ(requestsTo("POST", "/api/auth/sessions/revoke").front().bodyJson()["iat"], 1'700'000'100);
  EXPECT_FALSE(std::holds_alternative<Authenticated>(state()));
  EXPECT_EQ(controller().state().sessions.size(), 1) << "the own session stays listed";
}

TEST_F(ActiveSessionsTest, SigningOutAnotherSessionDropsItAndSaysSoAndCancelSendsNothing) {
  // Two rows share the issue time 1'700'000'200. A sign-out names a session by that time alone, so
  // one request removes both and the three rows become one.
  listWith({session(1'700'000'100, kChromeOnWindows, true), session(1'700'000'200, "", false),
            session(1'700'000'200, "", false)});
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/sessions/revoke"), okData(parsed(R"({"revoked": true})")));
  open();
  find<QAbstractButton>("session-revoke-1700000200")->click();
  // confirm clicks whichever button it is given, here the one that cancels. The closed dialog may
  // still exist when the second one opens, which is why the lookup wants a visible button.
  confirm("session-revoke-cancel");
  EXPECT_EQ(requestsTo("POST", "/api/auth/sessions/revoke").size(), 0);
  find<QAbstractButton>("session-revoke-1700000200")->click();
  confirm("session-revoke-confirm");
  EXPECT_EQ(controller().state().sessions.size(), 1) << "both rows of that issue time go";
  EXPECT_FALSE(find<QWidget>("session-row-1700000200"));
  EXPECT_EQ(notice(), QStringLiteral("Session signed out"));
  EXPECT_FALSE(find<QWidget>("sessions-revoke-others")->isVisibleTo(window.get()));
}

TEST_F(ActiveSessionsTest, SigningOutAllOthersCountsThemAndReloads) {
  const struct {
    qint64 count;
    bool bengali;
    const char *text;
  } cases[] = {
      {1, false, "1 other session signed out"},
      {3, false, "3 other sessions signed out"},
      {3, true, "৩ টি অন্য সেশন সাইন আউট হয়েছে"},
  };
  for (const auto &c : cases) {
    // The first list answers the load on opening, the second the reload after the sign-out, where
    // only this device is left.
    listWith({session(1'700'000'100, kChromeOnWindows, true), session(1'700'000'200, "", false)});
    listWith({session(1'700'000'100, kChromeOnWindows, true)});
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/sessions/revoke-others"),
                   okData(parsed(("{\"revoked_count\": " + std::to_string(c.count) + "}").c_str())));
    // Requests add up over the cases, so each one measures from its own start: one load for
    // opening and one for the reload make two.
    const int before = lists();
    open(c.bengali);
    find<QAbstractButton>("sessions-revoke-others")->click();
    confirm("sessions-revoke-others-confirm");
    EXPECT_EQ(notice(), QString::fromUtf8(c.text));
    EXPECT_EQ(lists(), before + 2) << "the list is loaded again after the sign-out";
    EXPECT_FALSE(find<QWidget>("sessions-revoke-others")->isVisibleTo(window.get()));
    // Destroys this round's page so that the next round's lookups by name cannot find its widgets.
    window.reset();
  }
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/sessions/revoke-others"), errorCode(500, "boom", "Server exploded"));
  // One list is enough here, because a failed sign-out must not load again.
  listWith({session(1'700'000'100, kChromeOnWindows, true), session(1'700'000'200, "", false)});
  const int before = lists();
  open();
  find<QAbstractButton>("sessions-revoke-others")->click();
  confirm("sessions-revoke-others-confirm");
  EXPECT_TRUE(notice().startsWith(QStringLiteral("Could not sign out other sessions: "))) << notice().toStdString();
  EXPECT_EQ(lists(), before + 1) << "a failure does not reload";
}

TEST_F(ActiveSessionsTest, OneSignOutAtATime) {
  listWith({session(1'700'000'100, kChromeOnWindows, true), session(1'700'000'200, "", false),
            session(1'700'000'300, "", false)});
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/sessions/revoke"),
               okData(parsed(R"({"revoked": true})")).withDelay(400));
  open();
  find<QAbstractButton>("session-revoke-1700000200")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return shownButton("session-revoke-confirm") != nullptr; }));
  // Clicked directly, because confirm would wait until the sign-out is over.
  shownButton("session-revoke-confirm")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return controller().state().revokingIat.has_value(); }));
  test::processEventsUntil([&] { return find<QWidget>("session-revoking-1700000200") != nullptr; });
  EXPECT_TRUE(find<QWidget>("session-revoking-1700000200"));
  EXPECT_FALSE(find<QAbstractButton>("session-revoke-1700000300")->isEnabled());
  EXPECT_FALSE(find<QAbstractButton>("sessions-revoke-others")->isEnabled());
  // These calls go past the disabled buttons and show that the controller itself refuses a second
  // sign-out: it returns no value, and the counts below prove that no request was sent.
  EXPECT_FALSE(test::awaitTask(controller().revoke(1'700'000'300)).has_value());
  EXPECT_FALSE(test::awaitTask(controller().revokeOthers()).has_value());
  settle();
  EXPECT_EQ(requestsTo("POST", "/api/auth/sessions/revoke").size(), 1);
  EXPECT_EQ(requestsTo("POST", "/api/auth/sessions/revoke-others").size(), 0);
  EXPECT_TRUE(find<QAbstractButton>("session-revoke-1700000300")->isEnabled());
}

TEST_F(ActiveSessionsTest, LoadsOnceAtATimeF5ReloadsAndAFailureWithoutAListOffersRetry) {
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/sessions"), errorCode(500, "down", "Server is down"));
  open();
  EXPECT_EQ(lists(), 1);
  EXPECT_TRUE(find<QWidget>("sessions-error"));
  listWith({session(1'700'000'100, kChromeOnWindows, true)});
  // Both loads are started before events are processed again, so the second finds the first still
  // running. Only one answer is queued for the two.
  fireAndForget(controller().load(), QStringLiteral("test"));
  fireAndForget(controller().load(), QStringLiteral("test"));
  settle();
  EXPECT_EQ(lists(), 2) << "a second load while one runs sends nothing";
  EXPECT_TRUE(find<QWidget>("session-row-1700000100"));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/sessions"), errorCode(500, "down", "Server is down"));
  // The key goes to the screen itself, so the test does not depend on which widget has the focus.
  QTest::keyClick(screen, Qt::Key_F5);
  settle();
  EXPECT_EQ(lists(), 3);
  EXPECT_TRUE(find<QWidget>("session-row-1700000100")) << "a failure keeps the list shown";
  // An error can therefore be set while rows are on show; the error view in the first part of this
  // test appeared when there was no list to keep.
  EXPECT_EQ(controller().state().error, QStringLiteral("Server is down"));
}

TEST_F(ActiveSessionsTest, WithoutAWorkspaceTheLoadFailsAtOnceAndSignOutsAreSkipped) {
  // Undoes the activation from SetUp. No window is opened, so the controller is tested without a
  // page that loads by itself.
  test::awaitTask(workspaces().deactivate());
  test::awaitTask(controller().load());
  EXPECT_TRUE(controller().state().loadedOnce);
  EXPECT_EQ(controller().state().error, QStringLiteral("No active workspace"));
  EXPECT_FALSE(test::awaitTask(controller().revoke(1)).has_value());
  EXPECT_FALSE(test::awaitTask(controller().revokeOthers()).has_value());
  // Counts requests of every kind, so a refused load or sign-out may not reach the server by any
  // path.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ActiveSessionsTest, ThePasskeysPageSaysTheyAreNotAvailable) {
  openWindow({900, 700});
  auto *page = new PasskeysScreen(*container, window.get());
  page->resize(900, 700);
  window->show();
  test::processEventsUntil([&] { return find<QWidget>("passkey-unsupported") != nullptr; });
  ASSERT_TRUE(find<QWidget>("passkey-unsupported"));
  bool said = false;
  for (QLabel *label : find<QWidget>("passkey-unsupported")->findChildren<QLabel *>()) {
    said = said || label->text() == QStringLiteral("Passkeys not available here");
  }
  EXPECT_TRUE(said);
  // The page only shows its notice, so no answer is queued and no request may arrive.
  EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
