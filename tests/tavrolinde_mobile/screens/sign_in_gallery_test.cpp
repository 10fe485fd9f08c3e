// Renders the sign-in screen's steps in English and Bengali, light and dark, to PNG files under
// <build>/gallery, so that a person can look at them.
#include "tavrolinde_mobile/src/auth/last_login_method.h"
#include "tavrolinde_mobile/src/deeplink/verify_deep_link.h"
#include "tavrolinde_mobile/src/screens/login/login_oauth_signup_form_p.h"
#include "tavrolinde_mobile/src/screens/login/login_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_style.h"

#include "tests/support/await_task.h"
#include "tests/support/render_checks.h"
#include "tests/support/hold_still.h"
#include "tests/support/screen_rig.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

// Adds nothing to ScreenTest. The tests share its window, container, router, server and oauth
// members, and each pass opens a window, puts a LoginScreen in it, drives it to a state, saves the
// picture and drops the window.
class SignInGallery : public ScreenTest {};

TEST_F(SignInGallery, RendersTheSignInSteps) {
  // Done before the first window opens, so that the text of every render is laid out with the
  // bundled fonts.
  registerBundledFonts();
  // The two credentials shots have no branch of their own below: they differ only in window size
  // and show the form as first filled in.
  enum class Shot { credentialsWide, credentialsNarrow, totp, oauthForm, rateLimited, verifyBanner };
  const struct {
    const char *name;
    Shot shot;
    QSize size;
  } shots[] = {
      {"login-wide", Shot::credentialsWide, {1280, 800}},
      {"login-narrow", Shot::credentialsNarrow, {720, 900}},
      {"login-totp", Shot::totp, {1280, 800}},
      {"login-oauth-signup", Shot::oauthForm, {1100, 1000}},
      {"login-rate-limited", Shot::rateLimited, {1280, 800}},
      {"login-verify-expired", Shot::verifyBanner, {1280, 900}},
  };
  // Two languages, two brightnesses and six shots give 24 renders.
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const auto &s : shots) {
        openWindow(s.size, bengali, brightness);
        // Written on each pass, before the screen is built. Shots other than the banner one set
        // nullopt, so the expired status of the last shot in the table is not left standing for
        // the first shot of the next round.
        container->set(verifyDeepLinkStatusProvider,
                       s.shot == Shot::verifyBanner ? std::optional<VerifyStatus>(VerifyStatus::expired) : std::nullopt);
        // Each render starts from a shop that last signed in with Google, so every one shows the badge alike: the
        // Google attempt of one shot would otherwise bring it only into the renders made after it.
        test::awaitTask(LastLoginMethodStore(container->read(secureStoreProvider)).write(LastLoginMethod::google));
        // The window is handed over as the parent, so the screen goes when the window is reset and
        // must not be deleted here.
        auto *screen = new LoginScreen(*container, *router, std::nullopt, window.get());
        screen->resize(s.size);
        window->show();
        find<QLineEdit>("login-email-field")->setText(QStringLiteral("rahima.begum@shanti-pharmacy.example"));
        find<QLineEdit>("login-password-field")->setText(QStringLiteral("secret"));
        if (s.shot == Shot::totp) {
          // The answer is queued before the click, so that it is ready when the request arrives.
          // The 2fa_required code moves the screen on to its totp step, and the code field is
          // filled only after that step is reached.
          server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), auth_flow_test::errorCode(400, "2fa_required", "Code"));
          find<QAbstractButton>("login-submit")->click();
          test::processEventsUntil([&] { return screen->step() == LoginScreen::Step::totp; });
          find<QLineEdit>("login-totp-field")->setText(QStringLiteral("1234"));
        } else if (s.shot == Shot::rateLimited) {
          // The 429 answer carries 42 seconds in its details. The wait ends as soon as the screen
          // holds a retry time, so the picture is taken with the limit in force.
          server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"),
                         test::LoopbackHttpResponse::json(429, R"({"ok": false, "error": {"code": "rate_limited", "message": "Slow"}, "details": {"retry_after_seconds": 42}})"));
          find<QAbstractButton>("login-submit")->click();
          test::processEventsUntil([&] { return screen->retryAfterSeconds().has_value(); });
        } else if (s.shot == Shot::oauthForm) {
          // Two answers are needed before the click: the provider's outcome, an id token, and the
          // server's 404 to that token. The oauth_no_account code is what brings up the signup
          // form.
          server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/oauth/google/token"),
                         auth_flow_test::errorCode(404, "oauth_no_account", "None"));
          oauth->outcomes.push_back(OAuthIdToken{QStringLiteral("id"), std::nullopt});
          find<QAbstractButton>("login-google-button")->click();
          auto *form = find<LoginOAuthSignupForm>("login-oauth-signup-form");
          // The form can be found before it is shown, so finding it is not enough: the fields are
          // filled once it is visible in the window.
          test::processEventsUntil([&] { return form->isVisibleTo(window.get()); });
          form->nameInput()->setText(QStringLiteral("শান্তি ফার্মেসি অ্যান্ড সার্জিক্যাল"));
          form->slugInput()->setText(QStringLiteral("sh"));
          // No server reply is queued for this click, which follows a name in Bengali and a slug
          // of only two letters.
          form->createButton()->click();
        }
        drainEvents();
        // Used only in the failure message; saveGalleryRender gets the name, language and
        // brightness themselves.
        const QString path = test::galleryPath(QString::fromLatin1(s.name), bengali, brightness);
        test::holdStill(&*window);
        ASSERT_TRUE(test::saveGalleryRender(&*window, QString::fromLatin1(s.name), bengali, brightness)) << path.toStdString();
        // Destroys the screen too, so the next pass starts without widgets of this one that find
        // could pick up.
        window.reset();
      }
    }
  }
  // Reads two of the saved files back. QImage is null when a file can't be loaded, and equal
  // pictures would mean that the brightness had no effect on the render.
  const QImage light(test::galleryPath(QStringLiteral("login-wide"), false, Brightness::light));
  const QImage dark(test::galleryPath(QStringLiteral("login-wide"), false, Brightness::dark));
  ASSERT_FALSE(light.isNull());
  EXPECT_NE(light, dark);
}

// The sign-in screen with the keyboard's focus on the language switch: its ring must show whole, in the
// theme's colour, beside the other controls.
TEST_F(SignInGallery, RendersTheFocusRing) {
  registerBundledFonts();
  installThemeStyle();
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      openWindow({1280, 800}, bengali, brightness);
      auto *screen = new LoginScreen(*container, *router, std::nullopt, window.get());
      screen->resize(1280, 800);
      window->show();
      window->activateWindow();
      // Qt gives a widget the keyboard focus only in an active window, so without this wait the
      // hasFocus check below could fail.
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
      find<QLineEdit>("login-email-field")->setText(QStringLiteral("rahima.begum@shanti-pharmacy.example"));
      PillSegmentButton *segment = nullptr;
      for (PillSegmentButton *button : test::findAllNamed<PillSegmentButton>(window.get(), QStringLiteral("gateway-segment-bn"))) {
        // More than one button may carry this name; only one that is really on screen can take the
        // focus and appear in the picture.
        if (button->isVisible()) segment = button;
      }
      ASSERT_NE(segment, nullptr);
      // The Tab reason makes this count as focus from the keyboard, the case in which a focus ring
      // is wanted, rather than focus from a mouse click.
      segment->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(test::processEventsUntil([&] { return segment->hasFocus(); }));
      const QString path = test::galleryPath(QStringLiteral("login-focus"), bengali, brightness);
      test::holdStill(&*window);
      ASSERT_TRUE(window->grab().toImage().save(path)) << path.toStdString();
      window.reset();
    }
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
