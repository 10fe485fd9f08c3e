// Verification links from the app-link source, the banner they leave on the sign-in card, and the resend
// button with the server's cooldown.
#include "tavrolinde_mobile/src/deeplink/verify_deep_link.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/screens/login/login_screen_p.h"
#include "tavrolinde_mobile/src/widgets/verify_email_banner.h"

#include "tests/support/fake_app_link_source.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::errorCode;

// Runs the sign-in tests with a fake source of links. The source is held here as well, so that a
// test can send further links while the app runs.
class VerifyEmailTest : public ScreenTest {
 protected:
  void SetUp() override {
    // Pushed ahead of the base SetUp, so the override is in the list before the tests have a
    // container to read from. The cast gives the provider the interface type it is declared with.
    extraOverrides.push_back(overrideWithValue(appLinkSourceProvider, std::shared_ptr<AppLinkSource>(links)));
    ScreenTest::SetUp();
  }
  std::shared_ptr<FakeAppLinkSource> links =
      std::make_shared<FakeAppLinkSource>(QUrl(QStringLiteral("tavrolinde://verify-email?status=expired")));
};

TEST_F(VerifyEmailTest, TheLaunchLinkAndLaterLinksSetTheStatusAndOpenTheSignInPage) {
  container->read(verifyDeepLinkControllerProvider);
  std::shared_ptr<Router> appRouter = container->read(routerProvider);
  // Nothing has been sent through arrive() yet, so expired can only come from the link the fake
  // source was built with.
  EXPECT_EQ(container->read(verifyDeepLinkStatusProvider), VerifyStatus::expired);
  EXPECT_EQ(appRouter->location(), QStringLiteral("/login"));
  // The web address and the program's own scheme are both accepted. The status is matched by exact
  // case: "ok" is ok, while "OK" and a link without a status both end as error.
  const struct {
    const char *link;
    std::optional<VerifyStatus> status;
  } cases[] = {
      {"https://app.example/auth/verify-email?status=ok", VerifyStatus::ok},
      {"tavrolinde://verify-email?status=OK", VerifyStatus::error},
      {"tavrolinde://verify-email", VerifyStatus::error},
  };
  for (const auto &c : cases) {
    // Leaves the sign-in page before each link, so that finding /login afterwards proves the link
    // opened it.
    appRouter->go(QStringLiteral("/pair"));
    links->arrive(QUrl(QString::fromLatin1(c.link)));
    EXPECT_EQ(container->read(verifyDeepLinkStatusProvider), c.status) << c.link;
    EXPECT_EQ(appRouter->location(), QStringLiteral("/login")) << c.link;
  }
  // The last case left an error behind. It is cleared so that a status set by the foreign path
  // below would show, even though that link carries status=ok.
  container->set(verifyDeepLinkStatusProvider, std::nullopt);
  appRouter->go(QStringLiteral("/pair"));
  links->arrive(QUrl(QStringLiteral("https://app.example/other?status=ok")));
  EXPECT_FALSE(container->read(verifyDeepLinkStatusProvider));
  EXPECT_EQ(appRouter->location(), QStringLiteral("/pair"));
}

TEST_F(VerifyEmailTest, TheCardShowsTheOutcomeUntilDismissedOrEscaped) {
  // Set before the screen exists, as with a link that launched the app: the banner must pick up a
  // status that is already there.
  container->set(verifyDeepLinkStatusProvider, VerifyStatus::ok);
  openWindow();
  auto *screen = new LoginScreen(*container, *router, std::nullopt, window.get());
  screen->resize(1200, 820);
  window->show();
  drainEvents();
  auto *banner = find<VerifyEmailBanner>("login-verify-banner");
  ASSERT_TRUE(banner && banner->isVisibleTo(window.get()));
  EXPECT_EQ(banner->text(), QStringLiteral("Email confirmed. You can sign in now."));
  find<QToolButton>("login-verify-banner-dismiss")->click();
  // Dismissing empties the shared status and does not just hide the banner, so the old outcome is
  // not left for another screen to show.
  EXPECT_FALSE(container->read(verifyDeepLinkStatusProvider));
  EXPECT_FALSE(banner->isVisibleTo(window.get()));
  // The screen is not built again. The same banner object follows the provider and takes the new
  // text.
  container->set(verifyDeepLinkStatusProvider, VerifyStatus::expired);
  EXPECT_EQ(banner->text(), QStringLiteral("That confirmation link expired. Request a new one."));
  // The key goes to the email field, so Escape has to dismiss the banner even while the focus is
  // in a text field.
  QTest::keyClick(find<QLineEdit>("login-email-field"), Qt::Key_Escape);
  EXPECT_FALSE(container->read(verifyDeepLinkStatusProvider));
}

TEST_F(VerifyEmailTest, AnUnverifiedAddressOffersTheResendWhichWaitsAsTheServerSays) {
  // The value activated here is the one the resend request must carry under its virarozi key.
  activate("shanti");
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(403, "email_not_verified", "Verify"));
  // The first press is already refused. The wait comes from retry_after_seconds (30), and the
  // budget line from remaining and limit, as "0 of 5 left".
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/resend-verification"),
               test::LoopbackHttpResponse::json(429, R"({"error": "rate_limited", "retry_after_seconds": 30, "limit": 5, "remaining": 0})"));
  openWindow();
  auto *screen = new LoginScreen(*container, *router, std::nullopt, window.get());
  screen->resize(1200, 820);
  window->show();
  find<QLineEdit>("login-email-field")->setText(QStringLiteral("rahima@shop.example"));
  find<QLineEdit>("login-password-field")->setText(QStringLiteral("pw"));
  find<QAbstractButton>("login-submit")->click();
  QPushButton *resend = nullptr;
  // The button is looked up on each pass because it appears only after the login has been refused.
  // The assignment inside the condition keeps the pointer for the steps below.
  ASSERT_TRUE(test::processEventsUntil([&] { return (resend = find<QPushButton>("login-resend-verification-button")) != nullptr; }));
  EXPECT_EQ(resend->text(), QStringLiteral("Resend verification email"));
  resend->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return resend->text().startsWith(QStringLiteral("Try again")); }));
  EXPECT_EQ(resend->text(), QStringLiteral("Try again in 30s"));
  EXPECT_FALSE(resend->isEnabled());
  EXPECT_EQ(find<QLabel>("login-resend-verification-budget")->text(), QStringLiteral("0 of 5 left"));
  EXPECT_EQ(requestsTo("POST", "/api/auth/resend-verification").front().bodyJson()["virarozi"], "shanti");
  // The countdown runs on the test's own timers, so no real time has to pass: 1 second leaves 29,
  // and 29 more complete the 30.
  timers.advance(std::chrono::seconds(1));
  EXPECT_EQ(resend->text(), QStringLiteral("Try again in 29s"));
  timers.advance(std::chrono::seconds(29));
  EXPECT_EQ(resend->text(), QStringLiteral("Resend verification email"));
  // The end of the wait alone enables the button, although the server's answer had 0 tries
  // remaining.
  EXPECT_TRUE(resend->isEnabled());
  // A change of the address withdraws the offer.
  find<QLineEdit>("login-email-field")->setText(QStringLiteral("other@shop.example"));
  drainEvents();
  // Looked up afresh, since the earlier pointer may be gone by now. Either a removed button or a
  // hidden one counts as withdrawn.
  QPushButton *left = find<QPushButton>("login-resend-verification-button");
  EXPECT_TRUE(!left || !left->isVisibleTo(window.get()));
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
