// Magic sign-in links: the controller parks a link and opens the page; the page shows the workspace the
// link belongs to and redeems it only when the user presses, against the loopback API.
#include "tavrolinde_mobile/src/deeplink/magic_login_deep_link.h"
#include "tavrolinde_mobile/src/deeplink/web_app_hosts.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/screens/auth/magic_login_screen_p.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/sign_in_link_state.h"

#include "tests/support/fake_app_link_source.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::errorCode;
using auth_flow_test::okData;
using auth_flow_test::parsed;
using test::LoopbackHttpResponse;

// Holds both "_" and "-", so the tests also show that a token with these characters passes through
// links and requests unchanged.
const char *const kToken = "Tok_en-1234567890abcdef";

// The answer to a successful redeem, naming workspace alpha. Tests that need another shop, or
// none, change a copy of it.
Json alphaEnvelope() {
  return parsed(R"({"token": "jwt-alpha", "refresh_token": "refresh-alpha", "user": {"id": "usr_1", "email": "rahima@shop.example",
                  "name": "Rahima", "role": "owner"}, "virarozi": {"slug": "alpha", "name": "Alpha Pharmacy"}})");
}

// A test stores the pending slug if it needs one, queues the answers, parks a link, opens the page
// and presses. The helpers follow that order.
class MagicLoginTest : public ScreenTest {
 protected:
  // Each test starts with alpha and beta saved and beta active, since the one activated last wins.
  // A link for alpha therefore needs a real switch, and a page that wrongly used the active
  // workspace would show up as beta.
  void SetUp() override {
    ScreenTest::SetUp();
    Workspace alpha{QStringLiteral("alpha"), server.origin()};
    alpha.name = QStringLiteral("Alpha Pharmacy");
    test::activateWorkspace(*container, alpha);
    activate("beta");
  }
  // Sets the provider directly, the state the deep link controller leaves behind. Opening the page
  // takes the link out again, so each new page needs its own park().
  void park(const char *token = kToken) {
    container->set(incomingMagicLoginProvider, std::optional<MagicLoginLink>(MagicLoginLink{QString::fromLatin1(token)}));
  }
  // The page starts in the consuming phase while it works out what to show, so this returns only
  // once it has settled on another phase, such as confirm or missing.
  MagicLoginScreen *open() {
    openWindow({900, 700});
    screen = new MagicLoginScreen(*container, *router, window.get());
    screen->resize(900, 700);
    window->show();
    test::processEventsUntil([&] { return screen->phase() != MagicLoginScreen::Phase::consuming; });
    return screen;
  }
  void press() {
    find<QAbstractButton>("magic-confirm-sign-in")->click();
    waitIdle();
  }
  void waitIdle() {
    // A redeemed link ends done and stays busy while the session takes over: that is settled too.
    test::processEventsUntil([&] {
      return screen->phase() == MagicLoginScreen::Phase::done ||
             (!screen->isBusy() && screen->phase() != MagicLoginScreen::Phase::consuming);
    });
    drainEvents();
  }
  // Counts over the whole test, so loops compare it with the count from before the press.
  int consumes() const { return requestsTo("POST", "/api/auth/magic-link/consume").size(); }
  // Needs at least one consume request to have been made, because it takes the last element of the
  // list.
  Json lastConsume() const { return requestsTo("POST", "/api/auth/magic-link/consume").back().bodyJson(); }
  // Queued answers are handed out in the order they were added, which lets a test script several
  // attempts in advance.
  void answerConsume(LoopbackHttpResponse response) {
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/magic-link/consume"), std::move(response));
  }

  // Belongs to the window through its parent, so it is valid from open() until the next
  // window.reset().
  MagicLoginScreen *screen = nullptr;
};

TEST_F(MagicLoginTest, TheConsumeSlugIsThePendingThenTheActiveSavedSlug) {
  // A pending slug wins if it is saved, then the active one if that is saved too. With "beta"
  // active, pending "alpha" gives alpha and pending "gone" falls back to beta, while an active
  // "gone" gives nothing. Empty slugs count as absent.
  const QSet<QString> known{QStringLiteral("alpha"), QStringLiteral("beta")};
  const struct {
    std::optional<QString> active;
    std::optional<QString> pending;
    std::optional<QString> expected;
  } cases[] = {
      {QStringLiteral("beta"), QStringLiteral("alpha"), QStringLiteral("alpha")},
      {QStringLiteral("beta"), QStringLiteral("gone"), QStringLiteral("beta")},
      {QStringLiteral("beta"), QString(), QStringLiteral("beta")},
      {std::nullopt, QStringLiteral("alpha"), QStringLiteral("alpha")},
      {QStringLiteral("gone"), std::nullopt, std::nullopt},
      {QString(), QString(), std::nullopt},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(resolveMagicConsumeSlug(c.active, known, c.pending), c.expected)
        << c.active.value_or("-").toStdString() << " " << c.pending.value_or("-").toStdString();
  }
}

TEST_F(MagicLoginTest, LaunchAndLaterLinksOpenThePageWithoutTheTokenInAnyRouteOrCrumb) {
  // Crumbs left by earlier code would blur the search at the end, so the list starts empty.
  Breadcrumbs::clear();
  const std::shared_ptr<Router> appRouter = container->read(routerProvider);
  // The two tokens must differ, or the test could not tell whether the later link replaced the
  // first. This one is kToken with "L" in front, so a search for kToken finds either of them.
  const QString launchToken = QStringLiteral("L") + QString::fromLatin1(kToken);
  auto source = std::make_shared<FakeAppLinkSource>(QUrl(QStringLiteral("tavrolinde://magic-login?token=") + launchToken));
  MagicLoginDeepLinkController controller(*container, source, appRouter);
  controller.start();
  // No events are pumped after start(), so the launch link has to be parked and the page opened
  // before start() returns.
  EXPECT_EQ(container->read(incomingMagicLoginProvider), std::optional<MagicLoginLink>(MagicLoginLink{launchToken}));
  EXPECT_EQ(appRouter->location(), QStringLiteral("/login/magic"));

  // Leaves the magic page first, so that the location check below proves that the second link
  // opened it again.
  appRouter->go(QStringLiteral("/login"));
  const QString later = QString::fromLatin1(kToken);
  // The later link uses the web form on one of the app's hosts, while the launch link used the
  // app's own scheme. Both have to lead to the same page.
  source->arrive(QUrl(QStringLiteral("https://") + magicLinkWebHosts().front() + QStringLiteral("/login/magic?token=") + later));
  test::processEventsUntil([&] {
    const std::optional<MagicLoginLink> parked = container->read(incomingMagicLoginProvider);
    return parked && parked->token == later;
  });
  EXPECT_EQ(container->read(incomingMagicLoginProvider)->token, later);
  EXPECT_EQ(appRouter->location(), QStringLiteral("/login/magic"));

  // From /login an unwanted navigation would be visible. One link is for another action and the
  // other has a token that is too short; neither may move the page or replace the parked token.
  appRouter->go(QStringLiteral("/login"));
  source->arrive(QUrl(QStringLiteral("tavrolinde://verify-email?status=ok")));
  source->arrive(QUrl(QStringLiteral("tavrolinde://magic-login?token=short")));
  // The predicate describes the failure, any change of token or location, and the wait is expected
  // to run out without seeing it.
  EXPECT_FALSE(test::processEventsUntil([&] {
    const auto parked = container->read(incomingMagicLoginProvider);
    return !parked || parked->token != later || appRouter->location() != QStringLiteral("/login");
  }, 20)) << "other links leave the parked one";
  EXPECT_EQ(container->read(incomingMagicLoginProvider)->token, later) << "other links leave the parked one";
  EXPECT_EQ(appRouter->location(), QStringLiteral("/login"));

  controller.dispose();
  // Sends the launch token because it differs from the parked one; the same token again would
  // leave no trace even if the controller still listened.
  source->arrive(QUrl(QStringLiteral("tavrolinde://magic-login?token=") + launchToken));
  EXPECT_FALSE(test::processEventsUntil([&] {
    const auto parked = container->read(incomingMagicLoginProvider);
    return !parked || parked->token != later;
  }, 20)) << "no link after dispose";
  EXPECT_EQ(container->read(incomingMagicLoginProvider)->token, later) << "no link after dispose";

  const QString crumbs = Breadcrumbs::snapshot().join(QLatin1Char('\n'));
  EXPECT_FALSE(crumbs.contains(later) || crumbs.contains(launchToken)) << crumbs.toStdString();
  // The launch token contains the later one, so this single search covers both.
  EXPECT_FALSE(CrashLogSink::instance().currentRoute().value_or(QString()).contains(later));
}

TEST_F(MagicLoginTest, ThePendingWorkspaceIsShownAndOnlyThePressSwitchesAndRedeems) {
  // The pending slug points at alpha while beta is active, so the page has to prefer the stored
  // slug to the active workspace.
  putSecret(QString::fromLatin1(kMagicPendingSlugKey), QStringLiteral("alpha"));
  answerConsume(okData(alphaEnvelope()));
  park();
  open();
  ASSERT_EQ(screen->phase(), MagicLoginScreen::Phase::confirm);
  EXPECT_EQ(find<QLabel>("magic-confirm-name")->text(), QStringLiteral("Alpha Pharmacy"));
  EXPECT_EQ(find<QLabel>("magic-confirm-slug")->text(), QStringLiteral("alpha"));
  EXPECT_EQ(activeSlug(), QStringLiteral("beta")) << "nothing switches before the press";
  EXPECT_EQ(consumes(), 0);
  // The link leaves the provider when the page opens and not when the user presses, so a second
  // page cannot pick up the same token.
  EXPECT_FALSE(container->read(incomingMagicLoginProvider)) << "the page took the link";

  press();
  // The fixture's router has no location until something navigates, so a non-empty one marks the
  // end of the sign-in.
  ASSERT_TRUE(test::processEventsUntil([&] { return !router->location().isEmpty(); }));
  ASSERT_EQ(consumes(), 1);
  EXPECT_EQ(lastConsume()["token"], kToken);
  EXPECT_EQ(lastConsume()["virarozi"], "alpha");
  // The first attempt leaves the field out altogether; it is sent only once the user has entered a
  // code.
  EXPECT_FALSE(lastConsume().contains("totp"));
  EXPECT_EQ(activeSlug(), QStringLiteral("alpha"));
  EXPECT_TRUE(std::holds_alternative<Authenticated>(state()));
  EXPECT_EQ(router->location(), container->read(landingRouteProvider));
  EXPECT_EQ(stored(QString::fromLatin1(kMagicPendingSlugKey)), std::nullopt) << "cleared after the success";
  // Closing the page without a session puts the earlier workspace back. Here there is a session,
  // so alpha has to stay active even after events have had time to run.
  window.reset();
  EXPECT_FALSE(test::processEventsUntil([&] { return activeSlug() != QStringLiteral("alpha"); }, 20)) << "a session keeps its workspace";
  EXPECT_EQ(activeSlug(), QStringLiteral("alpha")) << "a session keeps its workspace";
}

TEST_F(MagicLoginTest, APendingSlugThatIsNotSavedRedeemsForTheActiveWorkspace) {
  putSecret(QString::fromLatin1(kMagicPendingSlugKey), QStringLiteral("gone"));
  // The outcome doesn't matter in this test: a request for a code is enough to let the press
  // finish, and the check is on the slug that was sent.
  answerConsume(errorCode(400, "2fa_required", "Code"));
  park();
  open();
  ASSERT_EQ(screen->phase(), MagicLoginScreen::Phase::confirm);
  EXPECT_EQ(find<QLabel>("magic-confirm-slug")->text(), QStringLiteral("beta"));
  press();
  EXPECT_EQ(lastConsume()["virarozi"], "beta");
}

TEST_F(MagicLoginTest, NoSavedWorkspaceOrNoLinkShowsTheSameDeviceNoticeAndSendsNothing) {
  // No workspace is active and no pending slug is stored, so the parked link has nothing to be
  // redeemed for.
  test::awaitTask(workspaces().deactivate());
  park();
  open();
  EXPECT_EQ(screen->phase(), MagicLoginScreen::Phase::missing);
  EXPECT_TRUE(find<QWidget>("magic-missing")->isVisibleTo(window.get()));
  window.reset();
  // Nothing is parked this time. The first page took the link even though it could not use it, so
  // the second finds none.
  open();
  EXPECT_EQ(screen->phase(), MagicLoginScreen::Phase::missing) << "the link was used once";
  EXPECT_EQ(consumes(), 0);
  find<QAbstractButton>("magic-missing-button")->click();
  EXPECT_EQ(router->location(), QStringLiteral("/login"));
}

TEST_F(MagicLoginTest, TheSixthDigitSendsTheCodeAndAWrongCodeClearsTheField) {
  putSecret(QString::fromLatin1(kMagicPendingSlugKey), QStringLiteral("alpha"));
  // The three answers belong to the press, the first code and the second code, in that order.
  answerConsume(errorCode(400, "2fa_required", "Code"));
  answerConsume(errorCode(400, "invalid_totp", "That code is wrong"));
  answerConsume(okData(alphaEnvelope()));
  park();
  open();
  press();
  ASSERT_EQ(screen->phase(), MagicLoginScreen::Phase::twoFactor);
  QLineEdit *code = find<QLineEdit>("magic-2fa-field");
  EXPECT_TRUE(code->text().isEmpty());
  // Being asked for a code is the next step and not a failure, so the field appears without an
  // error.
  EXPECT_FALSE(find<QLabel>("magic-2fa-error")->isVisibleTo(window.get()));
  // The letter is dropped, which leaves five digits. The request count stays at 1, as a code goes
  // out only when it is complete.
  QTest::keyClicks(code, QStringLiteral("12a345"));
  EXPECT_EQ(code->text(), QStringLiteral("12345"));
  EXPECT_EQ(consumes(), 1);
  // No button is pressed: the sixth digit alone sends "123456".
  QTest::keyClicks(code, QStringLiteral("6"));
  waitIdle();
  ASSERT_EQ(consumes(), 2);
  EXPECT_EQ(lastConsume()["totp"], "123456");
  EXPECT_EQ(screen->phase(), MagicLoginScreen::Phase::twoFactor);
  EXPECT_EQ(find<QLabel>("magic-2fa-error")->text(), QStringLiteral("That code is wrong"));
  EXPECT_TRUE(code->text().isEmpty());
  EXPECT_EQ(activeSlug(), QStringLiteral("alpha")) << "the code goes to the link's workspace";
  // Fills in all six digits at once, as a paste would, and that has to send the code too. It works
  // without clearing anything by hand, since the wrong code has already been removed.
  code->setText(QStringLiteral("654321"));
  ASSERT_TRUE(test::processEventsUntil([&] { return screen->phase() == MagicLoginScreen::Phase::done; }));
  EXPECT_EQ(lastConsume()["totp"], "654321");
}

TEST_F(MagicLoginTest, ARefusalPutsTheEarlierWorkspaceBackAndKeepsThePendingSlug) {
  // The two token refusals show the page's own text and not the server's "Gone" or "No". For a
  // suspended shop the server's message is passed on, because only the server knows the reason.
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    MagicLoginScreen::Phase phase;
    const char *view;
    QString body;
  } cases[] = {
      {"expired", errorCode(400, "invalid_or_expired_token", "Gone"), MagicLoginScreen::Phase::invalid, "magic-invalid",
       QStringLiteral("This sign-in link is no longer valid. Request a new one from the sign-in screen.")},
      {"unknown", errorCode(400, "not_found", "No"), MagicLoginScreen::Phase::invalid, "magic-invalid",
       QStringLiteral("This sign-in link is no longer valid. Request a new one from the sign-in screen.")},
      {"closed", errorCode(400, "tenant_suspended", "This shop is suspended"), MagicLoginScreen::Phase::error,
       "magic-error", QStringLiteral("This shop is suspended")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the same start in place for each row: beta active, alpha pending. The press moves to
    // alpha, so finding beta afterwards shows that the refusal undid the switch.
    test::awaitTask(workspaces().switchWorkspace(QStringLiteral("beta")));
    putSecret(QString::fromLatin1(kMagicPendingSlugKey), QStringLiteral("alpha"));
    answerConsume(c.answer);
    park();
    open();
    press();
    EXPECT_EQ(screen->phase(), c.phase);
    EXPECT_TRUE(find<QWidget>(c.view)->isVisibleTo(window.get()));
    // The body label is named after its view, so "magic-invalid" gives "magic-invalid-body".
    EXPECT_EQ(find<QLabel>((std::string(c.view) + "-body").c_str())->text(), c.body);
    EXPECT_EQ(activeSlug(), QStringLiteral("beta"));
    // The pending slug outlives a refusal, so the next link the user opens is still matched to
    // alpha.
    EXPECT_EQ(stored(QString::fromLatin1(kMagicPendingSlugKey)), QStringLiteral("alpha"));
    EXPECT_FALSE(std::holds_alternative<Authenticated>(state()));
    window.reset();
  }
}

// The page confirmed "beta"; an answer for any other shop (even under beta's own name) must not sign the till
// into it: nothing of that shop is saved, no token is stored, and beta stays the active workspace.
TEST_F(MagicLoginTest, AnAnswerForAnotherWorkspaceThanTheConfirmedOneIsRefused) {
  // No pending slug is stored, so the page confirms the active beta. An empty slug is refused like
  // a foreign one, whereas an answer without any workspace object is accepted, as the next test
  // shows.
  const struct {
    const char *name;
    const char *tenant;
  } cases[] = {
      {"look-alike", R"({"slug": "mallory", "name": "Beta Pharmacy"})"},
      {"case and spaces", R"({"slug": " Mallory ", "name": "Beta Pharmacy"})"},
      {"no valid slug", R"({"slug": "", "name": "Beta Pharmacy"})"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Json envelope = alphaEnvelope();
    // These tokens appear nowhere else in the test.
    envelope["token"] = "jwt-mallory";
    envelope["refresh_token"] = "refresh-mallory";
    envelope["virarozi"] = parsed(c.tenant);
    answerConsume(okData(envelope));
    const int before = consumes();
    park();
    open();
    ASSERT_EQ(screen->phase(), MagicLoginScreen::Phase::confirm);
    ASSERT_EQ(find<QLabel>("magic-confirm-slug")->text(), QStringLiteral("beta"));
    press();
    ASSERT_EQ(consumes(), before + 1);
    EXPECT_EQ(lastConsume()["virarozi"], "beta");
    EXPECT_EQ(screen->phase(), MagicLoginScreen::Phase::error);
    EXPECT_TRUE(find<QWidget>("magic-error")->isVisibleTo(window.get()));
    EXPECT_EQ(find<QLabel>("magic-error-body")->text(),
              QStringLiteral("This sign-in link belongs to another workspace, not beta."));
    EXPECT_FALSE(std::holds_alternative<Authenticated>(state()));
    EXPECT_EQ(activeSlug(), QStringLiteral("beta"));
    QStringList saved;
    for (const Workspace &workspace : workspaces().state()) saved << workspace.slug;
    // The list is the one SetUp made, so the answering shop has not been added as a third entry.
    EXPECT_EQ(saved, (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    // Both slugs are searched, since the tokens could have been stored under the shop that
    // answered or under the one that was confirmed.
    for (const char *slug : {"mallory", "beta"}) {
      EXPECT_EQ(stored(jwtStorageKey(QString::fromLatin1(slug))), std::nullopt) << slug;
      EXPECT_EQ(stored(refreshTokenStorageKey(QString::fromLatin1(slug))), std::nullopt) << slug;
    }
    window.reset();
    drainEvents();
  }
}

TEST_F(MagicLoginTest, AnAnswerNamingNoWorkspaceSignsIntoTheConfirmedOne) {
  Json envelope = alphaEnvelope();
  // The key is removed and not emptied, so the answer says nothing about the workspace and the
  // confirmed beta stands.
  envelope.erase("virarozi");
  answerConsume(okData(envelope));
  park();
  open();
  press();
  ASSERT_TRUE(test::processEventsUntil([&] { return screen->phase() == MagicLoginScreen::Phase::done; }));
  EXPECT_EQ(activeSlug(), QStringLiteral("beta"));
  // The token is stored under the confirmed slug: "jwt-alpha" is just the value in the shared
  // answer, and the key belongs to beta.
  EXPECT_EQ(stored(jwtStorageKey(QStringLiteral("beta"))), QStringLiteral("jwt-alpha"));
}

TEST_F(MagicLoginTest, TryAgainRedeemsTheSameTokenForTheLinksWorkspace) {
  putSecret(QString::fromLatin1(kMagicPendingSlugKey), QStringLiteral("alpha"));
  answerConsume(errorCode(500, "server_error", "Down"));
  answerConsume(okData(alphaEnvelope()));
  park();
  open();
  press();
  ASSERT_EQ(screen->phase(), MagicLoginScreen::Phase::error);
  // After the failure beta is active again, so the retry has to go by the link's own workspace.
  // Going by the active one would send "beta" in the second request.
  EXPECT_EQ(activeSlug(), QStringLiteral("beta"));
  // The provider no longer holds the link at this point, so the page itself has to keep the token
  // for another attempt.
  find<QAbstractButton>("magic-error-button")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return screen->phase() == MagicLoginScreen::Phase::done; }));
  EXPECT_EQ(consumes(), 2);
  EXPECT_EQ(lastConsume()["token"], kToken);
  EXPECT_EQ(lastConsume()["virarozi"], "alpha");
}

TEST_F(MagicLoginTest, LeavingWithoutASessionRestoresTheEarlierWorkspaceOrNone) {
  // The second round starts with no active workspace, so restoring has to mean going back to none
  // and not to some saved one.
  for (const bool earlierActive : {true, false}) {
    SCOPED_TRACE(earlierActive);
    if (earlierActive) {
      test::awaitTask(workspaces().switchWorkspace(QStringLiteral("beta")));
    } else {
      test::awaitTask(workspaces().deactivate());
    }
    putSecret(QString::fromLatin1(kMagicPendingSlugKey), QStringLiteral("alpha"));
    // Stopping at the code step leaves the page between two states: alpha is already active, but
    // there is no session yet.
    answerConsume(errorCode(400, "2fa_required", "Code"));
    park();
    open();
    press();
    ASSERT_EQ(screen->phase(), MagicLoginScreen::Phase::twoFactor);
    EXPECT_EQ(activeSlug(), QStringLiteral("alpha"));
    find<QAbstractButton>("magic-close")->click();
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
    // The earlier workspace is checked after the page is destroyed, and the wait below gives the
    // restore time to finish in the event loop.
    window.reset();
    const std::optional<QString> restored = earlierActive ? std::optional<QString>(QStringLiteral("beta")) : std::nullopt;
    test::processEventsUntil([&] { return activeSlug() == restored; });
    EXPECT_EQ(activeSlug(), restored);
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
