// The launcher and the workspace switcher over the real saved workspaces, sign-in state and loopback API.
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/screens/launcher/launcher_screen_p.h"
#include "tavrolinde_mobile/src/screens/launcher/workspace_panel_p.h"
#include "tavrolinde_mobile/src/screens/launcher/workspace_switcher_screen_p.h"
#include "tavrolinde_mobile/src/update/update_state.h"

#include "tests/support/fake_auto_update.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::errorCode;
using auth_flow_test::okData;
using auth_flow_test::parsed;
using test::LoopbackHttpResponse;

// Checks where the launcher and the switcher send the user, what they list and which tokens they
// keep or delete. A test first saves workspaces, secrets and server answers, then opens a screen,
// acts on its widgets and reads the router, the cards and the secret store. Ages come from the
// fake clock through nowOf, which cuts its microseconds to milliseconds, and long waits are
// stepped on manual timers. Network answers arrive through the event loop, so their effects are
// polled for. The switcher's fixture builds on the launcher's and shares its way of saving
// workspaces.
QDateTime nowOf(const test::FakeClock &clock) { return QDateTime::fromMSecsSinceEpoch(clock.nowMicros() / 1000, Qt::UTC); }

TEST(WorkspaceAges, BothViewsWordTheSameAgesTheirOwnWay) {
  // One fixed moment for all rows, so the wording depends on secondsAgo alone.
  const QDateTime now = QDateTime::fromSecsSinceEpoch(1735689600, Qt::UTC);
  // The card and the switcher part ways at the longer ages: at 24 hours the card says "yesterday"
  // and the switcher "1d ago", and at 30 days the card drops the number while the switcher goes on
  // counting.
  const struct {
    qint64 secondsAgo;
    const char *card;
    const char *cardBn;
    const char *switcher;
  } ages[] = {
      {-30, "Opened just now", "এইমাত্র খোলা হয়েছে", "just now"},
      {59, "Opened just now", "এইমাত্র খোলা হয়েছে", "just now"},
      {5 * 60, "Opened 5 min ago", "৫ মিনিট আগে খোলা হয়েছে", "5m ago"},
      {60 * 60, "Opened 1h ago", "১ ঘণ্টা আগে খোলা হয়েছে", "1h ago"},
      {24 * 3600, "Opened yesterday", "গতকাল খোলা হয়েছে", "1d ago"},
      {48 * 3600, "Opened 2 days ago", "২ দিন আগে খোলা হয়েছে", "2d ago"},
      {30 * 86400, "Opened a while ago", "বেশ কিছুদিন আগে খোলা হয়েছে", "30d ago"},
  };
  for (const auto &a : ages) {
    // A negative age gives a stamp in the future: -30 puts it 30 seconds after now, as when a
    // clock was set back, and it still has to read as "just now".
    const QDateTime then = now.addSecs(-a.secondsAgo);
    EXPECT_EQ(relativeLastOpened(false, then, now), QString::fromUtf8(a.card)) << a.secondsAgo;
    EXPECT_EQ(relativeLastOpened(true, then, now), QString::fromUtf8(a.cardBn)) << a.secondsAgo;
    // The switcher's age takes no language flag, so each row holds a single text for it.
    EXPECT_EQ(switcherAge(then, now), QString::fromUtf8(a.switcher)) << a.secondsAgo;
  }
}

class LauncherTest : public ScreenTest {
 protected:
  void SetUp() override {
    // The override is added ahead of the base SetUp so that it is there when the base prepares the
    // test. The pointer is cast to the service's base type, while the fixture keeps the fake's own
    // type to set its flags and read its calls.
    extraOverrides.push_back(overrideWithValue(autoUpdateProvider, std::shared_ptr<AutoUpdateService>(updater)));
    ScreenTest::SetUp();
  }
  // Without a value the stamp stays unset, which means never used. With 5 the stamp lies 300
  // seconds before the fake clock's time.
  void save(const QString &slug, const QString &name, std::optional<qint64> usedMinutesAgo) {
    Workspace workspace{slug, server.origin(), name};
    if (usedMinutesAgo) workspace.lastUsedAt = nowOf(clock).addSecs(-60 * *usedMinutesAgo);
    test::awaitTask(workspaces().upsert(workspace));
  }
  // The returned screen lives in the window, so the pointer and the launcher field are no longer
  // valid after window.reset(), until the next call. Events are drained on both sides of the
  // frames: first for the work that opening starts, then for what the timers set off.
  LauncherScreen *openLauncher(QSize size = {1200, 800}) {
    openWindow(size);
    launcher = new LauncherScreen(*container, *router, window.get());
    launcher->resize(size);
    window->show();
    drainEvents();
    // The frames of the wait for the saved list.
    for (int i = 0; i < 3; ++i) timers.advance(std::chrono::milliseconds(16));
    drainEvents();
    return launcher;
  }
  // Takes the slugs from the cards' object names, cutting the fixed prefix, and keeps the panel's
  // order, so a test can check the sorting with it as well as the filter.
  QStringList cardSlugs() const {
    QStringList slugs;
    for (SavedWorkspaceCard *card : launcher->panel()->cards()) slugs << card->objectName().mid(QStringLiteral("launcher-workspace-").size());
    return slugs;
  }

  // Created with the fixture, so it exists before SetUp hands it out. One fake serves every
  // launcher a test opens, and its flags can be changed between two of them.
  std::shared_ptr<FakeAutoUpdateService> updater = std::make_shared<FakeAutoUpdateService>();
  LauncherScreen *launcher = nullptr;
};

TEST_F(LauncherTest, WithNothingSavedItGoesToTheLandingPageOnceAndStartsTheUpdater) {
  openLauncher();
  ASSERT_TRUE(test::processEventsUntil([&] { return router->location() == QStringLiteral("/welcome"); }));
  // The launcher still shows its progress sign, not an empty list, while the landing page takes
  // over.
  EXPECT_NE(launcher->findChild<QWidget *>(QStringLiteral("launcher-progress")), nullptr);
  EXPECT_EQ(updater->initChannels, QStringList{QStringLiteral("stable")});
  router->go(QStringLiteral("/pair"));
  // Loading again yields the same empty list that caused the first move, so a launcher that
  // reacted to each load would leave /pair here.
  test::awaitTask(workspaces().load());
  // The wait is expected to run out: it gives an unwanted move a short time to happen.
  EXPECT_FALSE(test::processEventsUntil([&] { return router->location() != QStringLiteral("/pair"); }, 20)) << "moved to the landing page again";
  EXPECT_EQ(router->location(), QStringLiteral("/pair")) << "the move to the landing page is made once";
}

TEST_F(LauncherTest, AnUpdaterThatIsUnsupportedIsLeftAloneAndOneThatFailsIsRecorded) {
  updater->supported = false;
  openLauncher();
  EXPECT_TRUE(updater->initChannels.isEmpty());
  // The first launcher goes before the flags change, so that only the second one meets the failing
  // updater.
  window.reset();
  updater->supported = true;
  updater->failInit = true;
  openLauncher();
  ASSERT_TRUE(test::processEventsUntil([&] { return !reports.empty(); })) << "the failed start is recorded";
  // Only the ending is compared, which leaves the text of the error itself free.
  EXPECT_TRUE(reports.back().text.endsWith(QStringLiteral("[context: auto_update.init]"))) << reports.back().text.toStdString();
}

TEST_F(LauncherTest, ARestoredSessionLandsAndALateOneLandsAfterTheList) {
  activate("shanti");
  // The secret's key is the prefix jwt_ followed by the slug, so it has to match the workspace
  // activated above.
  putSecret(QStringLiteral("jwt_shanti"), QStringLiteral("jwt-1"));
  const Json me = parsed(R"({"user": {"id": "usr_1", "email": "a@shop.example", "role": "owner"}})");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), okData(me));
  openLauncher();
  ASSERT_TRUE(test::processEventsUntil([&] { return router->location() == container->read(landingRouteProvider); }));
  window.reset();
  // The container outlives the window and would still hold the signed-in state, so it is put back
  // to signed out before the second launcher opens.
  auth().setAuthState(Unauthenticated{});

  // A restore that outlasts the 8 seconds: the list shows, and its success still lands.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), LoopbackHttpResponse::stalled());
  openLauncher();
  EXPECT_TRUE(launcher->isRestoring());
  // Opening may already have used 48 ms of the limit, so this step ends between 7900 and 7948 ms,
  // before the 8 seconds either way. The 100 ms further down bring it to at least 8000.
  timers.advance(std::chrono::milliseconds(7900));
  EXPECT_FALSE(test::processEventsUntil([&] { return !launcher->isRestoring(); }, 20)) << "the restore ended before its 8 seconds";
  EXPECT_TRUE(launcher->isRestoring());
  timers.advance(std::chrono::milliseconds(100));
  EXPECT_TRUE(test::processEventsUntil([&] { return !launcher->isRestoring(); }));
  EXPECT_EQ(cardSlugs(), QStringList{QStringLiteral("shanti")});
  EXPECT_TRUE(router->location().isEmpty());
  AuthUser user;
  user.id = QStringLiteral("usr_1");
  user.role = QStringLiteral("owner");
  // The stalled request never answers, so the late success is played by setting the state
  // directly. The launcher has to react to the state itself, not only to the end of its own
  // restore.
  auth().setAuthState(Authenticated{*workspaces().active(), user, false});
  ASSERT_TRUE(test::processEventsUntil([&] { return router->location() == container->read(landingRouteProvider); }));
}

TEST_F(LauncherTest, ARefusedTokenShowsTheListAndKeepsTheToken) {
  activate("shanti");
  putSecret(QStringLiteral("jwt_shanti"), QStringLiteral("jwt-1"));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), errorCode(401, "reauth_required", "Again"));
  openLauncher();
  // No timer is stepped here: a refusal ends the restore by itself, without the 8-second limit.
  ASSERT_TRUE(test::processEventsUntil([&] { return !launcher->isRestoring(); }));
  EXPECT_EQ(cardSlugs(), QStringList{QStringLiteral("shanti")});
  // The launcher leaves a refused token in the store, whereas the switcher deletes it, as its own
  // test below checks.
  EXPECT_EQ(stored(QStringLiteral("jwt_shanti")), QStringLiteral("jwt-1"));
}

TEST_F(LauncherTest, SevenWorkspacesOfferSearchAndItsShortcutsSixDoNot) {
  // Shops 1 to 5 were used 10 to 50 minutes ago and shop 6 never, so the expected order is that of
  // the numbers.
  for (int i = 1; i <= 6; ++i) save(QStringLiteral("shop-%1").arg(i), QStringLiteral("Shop %1").arg(i), i == 6 ? std::nullopt : std::optional<qint64>(i * 10));
  openLauncher();
  EXPECT_EQ(cardSlugs().first(), QStringLiteral("shop-1"));
  EXPECT_EQ(cardSlugs().last(), QStringLiteral("shop-6")) << "never used goes last";
  EXPECT_TRUE(launcher->panel()->cards().first()->isMostRecent());
  EXPECT_EQ(find<QLineEdit>("launcher-workspace-search"), nullptr);
  window.reset();

  save(QStringLiteral("karim-traders"), QStringLiteral("Karim Medicine Corner"), 1);
  openLauncher();
  auto *search = find<QLineEdit>("launcher-workspace-search");
  ASSERT_NE(search, nullptr);
  // Once there are seven the mark is gone, even though karim-traders was used a minute ago and is
  // the newest.
  EXPECT_FALSE(launcher->panel()->cards().first()->isMostRecent());
  // The shortcut is sent to the launcher and not to the field, since it has to work from outside
  // the field.
  QTest::keyClick(launcher, Qt::Key_F, Qt::ControlModifier);
  // A test window may not be the active one, and then hasFocus() is false even for the right
  // widget. The window's own focus widget covers that case.
  EXPECT_TRUE(search->hasFocus() || window->focusWidget() == search);
  // The spaces and the capitals have to be ignored. The word occurs in the name only, as the slug
  // is karim-traders.
  search->setText(QStringLiteral("  MEDICINE "));
  test::processEventsUntil([&] { return cardSlugs() == QStringList{QStringLiteral("karim-traders")}; });
  EXPECT_EQ(cardSlugs(), QStringList{QStringLiteral("karim-traders")});
  // This can match the slug only, because the name is written "Shop 3" with a space.
  search->setText(QStringLiteral("SHOP-3"));
  test::processEventsUntil([&] { return cardSlugs() == QStringList{QStringLiteral("shop-3")}; });
  EXPECT_EQ(cardSlugs(), QStringList{QStringLiteral("shop-3")});
  search->setText(QStringLiteral("nothing"));
  EXPECT_TRUE(test::processEventsUntil([&] { return find<QWidget>("launcher-no-match") != nullptr; }));
}

TEST_F(LauncherTest, OnlyTheFirstOpenGoesAndTheCardReadsItsLabel) {
  save(QStringLiteral("shanti"), QStringLiteral("Shanti Pharmacy"), 5);
  save(QStringLiteral("karim"), QStringLiteral("Karim Store"), 50);
  openLauncher();
  SavedWorkspaceCard *first = launcher->panel()->cards().first();
  EXPECT_EQ(first->accessibleLabel(), QStringLiteral("Shanti Pharmacy, shanti, most recent, Opened 5 min ago"));
  SavedWorkspaceCard *second = launcher->panel()->cards().last();
  // Both clicks come before the event loop runs again, so the second one reaches a launcher that
  // is already opening the first workspace.
  first->click();
  second->click();
  test::processEventsUntil([&] { return !router->location().isEmpty(); });
  // No token was saved for shanti, so opening it leads to the sign-in page with its slug.
  EXPECT_EQ(router->location(), QStringLiteral("/login?slug=shanti"));
  EXPECT_EQ(launcher->openingSlug(), QStringLiteral("shanti"));
  EXPECT_EQ(workspaces().active()->slug, QStringLiteral("shanti"));
}

TEST_F(LauncherTest, TheTwoColumnsStartAtAThousandPixels) {
  save(QStringLiteral("shanti"), QStringLiteral("Shanti Pharmacy"), 5);
  openLauncher({999, 800});
  EXPECT_FALSE(launcher->isWide());
  window.reset();
  openLauncher({1000, 800});
  EXPECT_TRUE(launcher->isWide());
  EXPECT_NE(launcher->preview(), nullptr);
  // The width stays at 1000, so only the lower height can take the preview away. The window and
  // the screen are both resized, as openLauncher does.
  window->resize(1000, 699);
  launcher->resize(1000, 699);
  EXPECT_TRUE(test::processEventsUntil([&] { return launcher->preview() == nullptr; })) << "too short for the preview";
}

// In both columns nothing is cut: the brand panel's two-line lead is as tall as its lines, and the panel of
// workspaces ends inside the window at every wide width, the full 1440 and under it.
TEST_F(LauncherTest, TheWideColumnsHoldWhatTheyShow) {
  save(QStringLiteral("shanti"), QStringLiteral("Shanti Pharmacy"), 5);
  for (const int width : {1000, 1280, 1440, 1600}) {
    openLauncher({width, 800});
    ASSERT_TRUE(launcher->isWide());
    QLabel *lead = nullptr;
    for (QLabel *label : launcher->findChildren<QLabel *>()) {
      // The label is found by its opening words in English; if that text changes, the assertion
      // below fails before anything is measured.
      if (label->text().startsWith(QStringLiteral("Open one of your saved workspaces"))) lead = label;
    }
    ASSERT_NE(lead, nullptr);
    // heightForWidth gives the height the wrapped text needs at the label's present width. A
    // smaller label would cut its last line.
    EXPECT_GE(lead->height(), lead->heightForWidth(lead->width())) << width << ": the lead's last line is cut";
    auto *scroll = launcher->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    // QRect::right() is the last column inside the rectangle, so at a width of 1280 the greatest
    // value allowed is 1279.
    EXPECT_LE(scroll->geometry().right(), launcher->width() - 1) << width << ": the panel runs past the window";
    window.reset();
  }
}

// --- switcher ---------------------------------------------------------------------------------------------

class SwitcherTest : public LauncherTest {
 protected:
  WorkspaceSwitcherScreen *openSwitcher() {
    openWindow({900, 700});
    switcher = new WorkspaceSwitcherScreen(*container, *router, window.get());
    switcher->resize(900, 700);
    window->show();
    drainEvents();
    return switcher;
  }
  // Waits for the switch to end, stepping over the client's back-off waits.
  bool waitForLocation() {
    // Each round first lets real network events in and then moves the timers by 500 ms. Forty
    // rounds cover 20 seconds of timer time, after which the result is false. The location must be
    // empty at the start, or the wait ends at once.
    for (int i = 0; i < 40 && router->location().isEmpty(); ++i) {
      test::processEventsUntil([&] { return !router->location().isEmpty(); }, 100);
      timers.advance(std::chrono::milliseconds(500));
    }
    return !router->location().isEmpty();
  }
  WorkspaceSwitcherScreen *switcher = nullptr;
};

TEST_F(SwitcherTest, ARefusedTokenIsDeletedButAnUnreachableServerKeepsTheSignIn) {
  save(QStringLiteral("karim"), QStringLiteral("Karim Store"), 50);
  putSecret(QStringLiteral("jwt_karim"), QStringLiteral("jwt-karim"));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), errorCode(401, "reauth_required", "Again"));
  openSwitcher();
  find<QPushButton>("workspace-row-karim")->click();
  ASSERT_TRUE(waitForLocation());
  EXPECT_EQ(router->location(), QStringLiteral("/login?slug=karim"));
  // A 401 shows that the server no longer takes the token, so the switcher removes it before
  // asking for a new sign-in.
  EXPECT_FALSE(stored(QStringLiteral("jwt_karim")).has_value());
  window.reset();

  // Offline: the token stays and the till works from it.
  Json claims = parsed(R"({"sub": "usr_1", "role": "owner", "email": "a@shop.example", "virarozi_id": "ten_1"})");
  // The claim counts seconds and the clock microseconds. The token is made to last one more day by
  // the fake clock, so that it has not expired when it is used offline.
  claims["exp"] = clock.nowMicros() / 1000000 + 86400;
  putSecret(QStringLiteral("jwt_karim"), auth_flow_test::jwtWith(claims));
  // A reset connection is no verdict on the token, unlike the 401 above, and so must not cost the
  // user the sign-in.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), LoopbackHttpResponse::connectionReset());
  openSwitcher();
  find<QPushButton>("workspace-row-karim")->click();
  ASSERT_TRUE(waitForLocation());
  EXPECT_TRUE(stored(QStringLiteral("jwt_karim")).has_value());
  EXPECT_NE(router->location(), QStringLiteral("/login?slug=karim"));
  EXPECT_EQ(router->location(), container->read(landingRouteProvider));
}

TEST_F(SwitcherTest, ForgettingAnotherWorkspaceLeavesNoKeyOfItAndTheSessionAlone) {
  activate("shanti");
  putSecret(QStringLiteral("jwt_shanti"), QStringLiteral("jwt-1"));
  save(QStringLiteral("karim"), QStringLiteral("Karim Store"), 50);
  putSecret(QStringLiteral("jwt_karim"), QStringLiteral("jwt-k"));
  putSecret(QStringLiteral("refresh_token_karim"), QStringLiteral("r-k"));
  openSwitcher();
  EXPECT_NE(find<QWidget>("workspace-row-shanti")->findChild<QWidget *>(QStringLiteral("workspace-row-active")), nullptr);
  // The entry is taken by its position, so "Forget" has to stay first in the row's menu.
  find<QToolButton>("workspace-row-menu-karim")->menu()->actions().first()->trigger();
  auto *confirm = find<QPushButton>("workspace-forget-confirm");
  // The question appears through the event loop, so the pointer is fetched anew on each try and
  // holds the button once the wait succeeds.
  ASSERT_TRUE(test::processEventsUntil([&] { return (confirm = find<QPushButton>("workspace-forget-confirm")) != nullptr; }));
  confirm->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return workspaces().state().size() == 1; }));
  // The list can shrink before both secrets are gone, so they get a wait of their own. Its result
  // is ignored because the checks below tell which key was left.
  test::processEventsUntil([&] { return !stored(QStringLiteral("jwt_karim")) && !stored(QStringLiteral("refresh_token_karim")); });
  EXPECT_FALSE(stored(QStringLiteral("jwt_karim")).has_value());
  EXPECT_FALSE(stored(QStringLiteral("refresh_token_karim")).has_value());
  // The active workspace's token and the active choice must outlast the removal of another
  // workspace.
  EXPECT_EQ(stored(QStringLiteral("jwt_shanti")), QStringLiteral("jwt-1"));
  EXPECT_EQ(workspaces().active()->slug, QStringLiteral("shanti"));
  EXPECT_EQ(find<QWidget>("workspace-row-karim"), nullptr);
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
