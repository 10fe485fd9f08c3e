// Renders the magic sign-in page in each of its views, the password-reset page and the phone step of
// sign-up, in English and Bengali, light and dark, to PNG files under <build>/gallery.
#include "tavrolinde_mobile/src/deeplink/magic_login_deep_link.h"
#include "tavrolinde_mobile/src/screens/auth/forgot_password_screen_p.h"
#include "tavrolinde_mobile/src/screens/auth/magic_login_screen_p.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_screen_p.h"
#include "tavrolinde_mobile/src/screens/security/active_sessions_screen_p.h"
#include "tavrolinde_mobile/src/screens/signup/signup_phone_otp_step_p.h"
#include "tavrolinde_mobile/src/screens/signup/signup_screen_p.h"
#include "tavrolinde_mobile/src/state/active_sessions.h"
#include "tavrolinde_mobile/src/state/sign_in_link_state.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include "tests/support/render_checks.h"
#include "tests/support/hold_still.h"
#include "tests/support/screen_rig.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <algorithm>
#include <cstdlib>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace tavro::sign_in_screen_test {
namespace {

using test::LoopbackHttpResponse;

// Drives real screens against the fixture's loopback server until they stand in a chosen state,
// then stores a picture of them. A test hands everyLook a lambda that opens a window, builds the
// screen as the window's child, queues the server's answers before the click that asks for them,
// waits on the screen's own state and ends in save. Container, router and server outlive a single
// shot, so provider values and unused answers carry over to the next one. The window does not:
// save destroys it together with the screen inside.
class SignInPagesGallery : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The fonts go in before a test opens its first window, so text is laid out with the bundled
    // faces from the start.
    registerBundledFonts();
  }
  // Ends a shot and must be its last call, since the window is gone afterwards. ASSERT_TRUE needs
  // a function that returns void, and on a failed write it leaves this function alone: the
  // caller's loop goes on.
  void save(const char *name, bool bengali, Brightness brightness) {
    // Work still posted by the last step is run first, so that its effect is in the picture.
    drainEvents();
    // The path serves the failure message; the render call gets the same three values and is given
    // no path.
    const QString path = test::galleryPath(QString::fromLatin1(name), bengali, brightness);
    test::holdStill(&*window);
    ASSERT_TRUE(test::saveGalleryRender(&*window, QString::fromLatin1(name), bengali, brightness)) << path.toStdString();
    // Deleting the window deletes its child widgets, so a screen pointer taken earlier in the shot
    // must not be used after this line.
    window.reset();
  }
  // Calls shoot four times: English light, English dark, Bengali light, Bengali dark. A failed
  // ASSERT inside the lambda returns from that one call, and the next look still runs.
  template <class F>
  void everyLook(F shoot) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) shoot(bengali, brightness);
    }
  }
};

// The row decides how far the page is taken: with no answer it is pictured as it opened, with an
// answer the confirm button is pressed, and with a code the second step is filled in too.
TEST_F(SignInPagesGallery, RendersTheMagicSignInViews) {
  Workspace shop{QStringLiteral("shanti-pharmacy"), server.origin()};
  shop.name = QStringLiteral("শান্তি ফার্মেসি অ্যান্ড সার্জিক্যাল");
  // The active shop is what the magic-other-workspace answer is measured against. Both carry the
  // same display name and differ in the slug alone, shanti-pharmacy against shanti-pharmacy-2.
  test::activateWorkspace(*container, shop);
  const struct {
    const char *name;
    // The reply to the first consume request; nullopt means that the button is not pressed and no
    // request is expected.
    std::optional<LoopbackHttpResponse> answer;
    // The second-step code to type, or nullptr to stop after the first reply.
    const char *code;
    // When false, nothing is put into incomingMagicLoginProvider for this shot, and the provider
    // keeps what the shot before left there.
    bool link;
  } shots[] = {
      {"magic-confirm", std::nullopt, nullptr, true},
      {"magic-2fa", auth_flow_test::errorCode(400, "2fa_required"), nullptr, true},
      {"magic-2fa-wrong", auth_flow_test::errorCode(400, "2fa_required"), "111111", true},
      {"magic-invalid", auth_flow_test::errorCode(400, "invalid_or_expired_token"), nullptr, true},
      {"magic-error", auth_flow_test::errorCode(400, "tenant_suspended", "This workspace is suspended. Contact support."),
       nullptr, true},
      {"magic-other-workspace",
       auth_flow_test::okData(auth_flow_test::parsed(
           R"({"token": "jwt-m", "user": {"id": "usr_9", "email": "x@example.com", "name": "X", "role": "owner"},
               "virarozi": {"slug": "shanti-pharmacy-2", "name": "শান্তি ফার্মেসি অ্যান্ড সার্জিক্যাল"}})")),
       nullptr, true},
      {"magic-missing", std::nullopt, nullptr, false},
      {"magic-consuming", LoopbackHttpResponse::stalled(), nullptr, true},
  };
  everyLook([&](bool bengali, Brightness brightness) {
    for (const auto &s : shots) {
      // The link is set before the screen is built, so the screen finds it on opening and not as a
      // later change.
      if (s.link) container->set(incomingMagicLoginProvider, std::optional<MagicLoginLink>(MagicLoginLink{QStringLiteral("abcdefghijklmnop")}));
      openWindow({900, 640}, bengali, brightness);
      auto *screen = new MagicLoginScreen(*container, *router, window.get());
      screen->resize(900, 640);
      window->show();
      test::processEventsUntil([&] { return screen->phase() != MagicLoginScreen::Phase::consuming; });
      if (s.answer) {
        // Queued before the click, because the request may reach the server as soon as events are
        // processed.
        server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/magic-link/consume"), *s.answer);
        // The wrong-code shot makes two requests to the same path. Answers leave the queue in
        // order, so the 2fa_required reply must be queued ahead of this invalid_2fa one.
        if (s.code) {
          server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/magic-link/consume"),
                         auth_flow_test::errorCode(400, "invalid_2fa", bengali ? "কোডটি ভুল" : "That code is not right"));
        }
        find<QAbstractButton>("magic-confirm-sign-in")->click();
        // The stalled answer of magic-consuming keeps the screen busy, so there the wait runs to
        // its limit of 600 and the picture shows the request still open. The result is therefore
        // not asserted.
        test::processEventsUntil([&] { return !screen->isBusy(); }, 600);
        if (s.code) {
          // No button follows: the test counts on the filled field sending the code by itself,
          // then waits for the refusal.
          find<QLineEdit>("magic-2fa-field")->setText(QString::fromLatin1(s.code));
          test::processEventsUntil([&] { return !screen->isBusy(); });
        }
      }
      save(s.name, bengali, brightness);
    }
  });
}

// The same steps are run for both outcomes. Only the queued answer differs: an empty 404 leads to
// the error view, a 200 to the sent view.
TEST_F(SignInPagesGallery, RendersThePasswordResetPage) {
  everyLook([&](bool bengali, Brightness brightness) {
    for (const bool sent : {false, true}) {
      openWindow({900, 700}, bengali, brightness);
      auto *screen = new ForgotPasswordScreen(*container, *router, QStringLiteral("shanti-pharmacy"), window.get());
      screen->resize(900, 700);
      window->show();
      find<QLineEdit>("forgot-password-email-field")->setText(QStringLiteral("rahima.begum@shanti-pharmacy.example"));
      server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/forgot-password"),
                     sent ? LoopbackHttpResponse::json(200, R"({"ok": true, "data": {"limit": 5, "remaining": 4}})")
                          : LoopbackHttpResponse::empty(404));
      // The count is taken before the click because isSending is also false before sending starts.
      // Waiting for one more request as well keeps the wait from ending too early.
      const int before = server.requestCount();
      find<QAbstractButton>("forgot-password-send-button")->click();
      test::processEventsUntil([&] { return server.requestCount() > before && !screen->isSending(); });
      save(sent ? "forgot-password-sent" : "forgot-password-error", bengali, brightness);
    }
  });
}

// The three shots share one path and leave it at different points: after the number is typed,
// after a code is refused, and after a code is accepted.
TEST_F(SignInPagesGallery, RendersThePhoneStep) {
  everyLook([&](bool bengali, Brightness brightness) {
    for (const char *shot : {"signup-phone-entry", "signup-phone-code", "signup-phone-verified"}) {
      openWindow({560, 420}, bengali, brightness);
      auto *holder = new QWidget(window.get());
      holder->resize(560, 420);
      auto *layout = new QVBoxLayout(holder);
      layout->setContentsMargins(24, 24, 24, 24);
      auto *step = new SignupPhoneOtpStep(*container, {}, holder);
      layout->addWidget(step);
      // The stretch takes the spare height, so the step keeps its place at the top of the holder.
      layout->addStretch(1);
      window->show();
      find<QLineEdit>("signup-phone")->setText(QStringLiteral("01712 345678"));
      // QByteArray makes this a comparison of text; comparing the const char pointers directly
      // would compare addresses.
      if (QByteArray(shot) != "signup-phone-entry") {
        server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup/phone-otp/request"),
                       LoopbackHttpResponse::json(200, R"({"ok": true, "resend_after_seconds": 45, "delivery": "log_only"})"));
        find<QAbstractButton>("signup-otp-send")->click();
        test::processEventsUntil([&] { return step->isCodeSent() && !step->isBusy(); });
        find<QLineEdit>("signup-otp-code")->setText(QStringLiteral("123456"));
        // The signup-phone-code shot gets the 400, so it shows the code field together with its
        // error.
        server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup/phone-otp/verify"),
                       QByteArray(shot) == "signup-phone-verified"
                           ? LoopbackHttpResponse::json(200, R"({"ok": true, "verify_ticket": "t", "phone_e164": "+8801712345678"})")
                           : LoopbackHttpResponse::json(400, R"({"ok": false, "code": "invalid_code"})"));
        find<QAbstractButton>("signup-otp-verify")->click();
        // Either outcome ends the wait, since one shot expects a verified number and the other an
        // error.
        test::processEventsUntil([&] { return !step->isBusy() && (step->isVerified() || step->error()); });
      }
      save(shot, bengali, brightness);
    }
  });
}

TEST_F(SignInPagesGallery, RendersTheSessionsAndPasskeysPages) {
  activate("shanti");
  // Times are counted back from the fixture's clock and not the machine's, so the ages in the list
  // come out the same on each run.
  const auto iso = [&](qint64 secondsAgo) { return clock.nowUtc().addSecs(-secondsAgo).toString(Qt::ISODateWithMs).toStdString(); };
  Json list = Json::object();
  list["sessions"] = Json::array();
  const struct {
    // Also the key of a row on the page: the button session-revoke-1700000200 used below belongs
    // to the second row.
    qint64 iat;
    const char *agent;
    bool current;
    // Seconds before now, with a negative value meaning that refreshed_at is left out of the item.
    qint64 refreshed;
  } rows[] = {
      {1700000100, "Tavrolinde/1.0.11 (Windows NT 10.0) Qt/6.4.2", true, 30},
      {1700000200, "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36", false, 5400},
      {1700000300, "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Version/17.0 Mobile/15E148 Safari/604.1", false, 3 * 86400},
      {1700000400, "", false, -1},
  };
  for (const auto &r : rows) {
    Json item = Json::object();
    item["iat"] = r.iat;
    // The last row has no address, an empty agent and no refresh time, so the page is also drawn
    // with a session it knows little about.
    if (r.iat != 1700000400) item["ip"] = "103.15.42.7";
    item["user_agent"] = r.agent;
    item["created_at"] = iso(10 * 86400);
    if (r.refreshed >= 0) item["refreshed_at"] = iso(r.refreshed);
    item["current"] = r.current;
    list["sessions"].push_back(item);
  }
  everyLook([&](bool bengali, Brightness brightness) {
    // The loading shot goes last: its held request stays open until the look ends.
    for (const char *shot : {"active-sessions", "active-sessions-error", "active-sessions-empty", "passkeys", "active-sessions-loading"}) {
      const QByteArray name(shot);
      container->invalidate(activeSessionsControllerProvider);  // each shot starts from nothing listed
      openWindow({900, 640}, bengali, brightness);
      QWidget *page = nullptr;
      // The passkeys shot queues no answer, and the wait below lets it through at once.
      if (name == "passkeys") {
        page = new PasskeysScreen(*container, window.get());
      } else {
        server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/sessions"),
                       name == "active-sessions"          ? auth_flow_test::okData(list)
                       : name == "active-sessions-empty"   ? auth_flow_test::okData(Json{{"sessions", Json::array()}})
                       : name == "active-sessions-loading" ? test::LoopbackHttpResponse::stalled()
                                                           : auth_flow_test::errorCode(500, "down", "Server is down"));
        page = new ActiveSessionsScreen(*container, *router, window.get());
      }
      page->resize(900, 640);
      window->show();
      // The loading shot waits for its placeholders while the state is still loading; the session
      // list shots that get an answer wait for the load to be over.
      test::processEventsUntil([&] {
        const ActiveSessionsState &s = container->notifier(activeSessionsControllerProvider).state();
        if (name == "active-sessions-loading") return find<QWidget>("sessions-loading") != nullptr && s.loading;
        return name == "passkeys" || (s.loadedOnce && !s.loading);
      });
      if (name == "active-sessions-loading") {
        // The placeholders stand out from the page's ground in either brightness.
        QWidget *shown = find<QWidget>("sessions-loading");
        // The area is cut out of the window's own picture, so whatever lies behind the
        // placeholders is included.
        const QImage picture = window->grab(QRect(shown->mapTo(window.get(), QPoint()), shown->size())).toImage();
        const QColor ground = ViraroziColors::of(shown).get(ColorToken::bg);
        // The largest difference in one colour channel over a grid of every second pixel. On a
        // ground of 20, 20, 20 a pixel of 20, 35, 22 gives 15, which passes the bound of 12.
        int contrast = 0;
        for (int y = 0; y < picture.height(); y += 2) {
          for (int x = 0; x < picture.width(); x += 2) {
            const QColor c = picture.pixelColor(x, y);
            contrast = std::max({contrast, std::abs(c.red() - ground.red()), std::abs(c.green() - ground.green()),
                                 std::abs(c.blue() - ground.blue())});
          }
        }
        EXPECT_GE(contrast, 12) << (brightness == Brightness::dark ? "dark" : "light");
      }
      save(shot, bengali, brightness);
    }
    // Signing another device out asks first, over the list at the size staff see it.
    container->invalidate(activeSessionsControllerProvider);
    openWindow({1280, 720}, bengali, brightness);
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/sessions"), auth_flow_test::okData(list));
    auto *sessions = new ActiveSessionsScreen(*container, *router, window.get());
    sessions->resize(1280, 720);
    window->show();
    // The button appears after the list has loaded. Without this assertion the click below would
    // go through a null pointer.
    ASSERT_TRUE(test::processEventsUntil([&] { return find<QAbstractButton>("session-revoke-1700000200") != nullptr; }));
    find<QAbstractButton>("session-revoke-1700000200")->click();
    ASSERT_TRUE(test::processEventsUntil([&] { return find<QAbstractButton>("session-revoke-confirm") != nullptr; }));
    // The confirm button is left alone, so no revoke request is made and no answer for one is
    // queued.
    save("session-sign-out-dialog-open", bengali, brightness);
  });
}

// Fills the same form at three window sizes, with the workspace address reported as taken so that
// the suggestions have something to show.
TEST_F(SignInPagesGallery, RendersTheSignUpPageAtThreeWidths) {
  const struct {
    const char *name;
    QSize size;
  } shots[] = {{"signup-wide", {1280, 1400}}, {"signup-medium", {800, 1500}}, {"signup-narrow", {480, 1500}}};
  everyLook([&](bool bengali, Brightness brightness) {
    for (const auto &s : shots) {
      openWindow(s.size, bengali, brightness);
      auto *screen = new SignupScreen(*container, *router, window.get());
      screen->resize(s.size);
      window->show();
      find<QLineEdit>("signup-name")->setText(QStringLiteral("Shanti Pharmacy & Surgical"));
      Json data = Json::object();
      data["hostname"] = "shantipharmacysurgical.example.com";
      data["available"] = false;
      data["reason"] = "taken";
      data["suggestions"] = Json::array({"shanti-pharmacy-bd", "shanti-surgical"});
      server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/signup/check-slug"), auth_flow_test::okData(data));
      // Moves the fixture's timers forward by 450 ms to start the delayed slug check. The answer
      // must be queued by then.
      timers.advance(std::chrono::milliseconds(450));
      test::processEventsUntil([&] { return !screen->isCheckingSlug(); });
      find<QLineEdit>("signup-email")->setText(QStringLiteral("rahima.begum@gmial.com"));
      find<QLineEdit>("signup-phone")->setText(QStringLiteral("01712 345678"));
      find<QLineEdit>("signup-password")->setText(QStringLiteral("secret12"));
      find<QLineEdit>("signup-confirm")->setText(QStringLiteral("secret12"));
      // Looked up as a plain QWidget, which has no click(), so a mouse click is sent instead.
      QTest::mouseClick(find<QWidget>("signup-optional-toggle"), Qt::LeftButton);
      save(s.name, bengali, brightness);
    }
  });
}

// The two dialogs a sign-up answer opens over the page: the server asks for the e-mail to be confirmed first,
// or the e-mail already has an account and the owner is offered the sign-in.
TEST_F(SignInPagesGallery, RendersTheDialogsASignUpAnswerOpensOverThePage) {
  const struct {
    const char *name;
    // The reply to the final sign-up request, the one thing that decides which dialog opens.
    LoopbackHttpResponse answer;
    // A button found in that dialog; seeing it visible is the proof that the dialog is open.
    const char *button;
  } shots[] = {
      {"signup-verify-dialog-open", LoopbackHttpResponse::json(200, R"({"ok": true, "data": {"verification_required": true}})"),
       "signup-verify-go-signin"},
      {"signup-email-taken-dialog-open", auth_flow_test::errorCode(409, "email_taken", "Taken"), "signup-go-signin"},
  };
  everyLook([&](bool bengali, Brightness brightness) {
    for (const auto &s : shots) {
      openWindow({1280, 720}, bengali, brightness);
      auto *screen = new SignupScreen(*container, *router, window.get());
      screen->resize(1280, 720);
      window->show();
      find<QLineEdit>("signup-name")->setText(QStringLiteral("Shanti Pharmacy & Surgical"));
      find<QLineEdit>("signup-slug")->setText(QStringLiteral("shanti-pharmacy"));
      find<QLineEdit>("signup-email")->setText(QStringLiteral("rahima.begum@shanti-pharmacy.example"));
      find<QLineEdit>("signup-password")->setText(QStringLiteral("secret12"));
      find<QLineEdit>("signup-confirm")->setText(QStringLiteral("secret12"));
      // The phone must be verified before the form is sent, so both phone answers are queued ahead
      // of the first click.
      server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup/phone-otp/request"),
                     LoopbackHttpResponse::json(200, R"({"ok": true, "resend_after_seconds": 60})"));
      server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup/phone-otp/verify"),
                     LoopbackHttpResponse::json(200, R"({"ok": true, "verify_ticket": "vt_1", "phone_e164": "+8801712345678"})"));
      find<QLineEdit>("signup-phone")->setText(QStringLiteral("01712345678"));
      find<QAbstractButton>("signup-otp-send")->click();
      ASSERT_TRUE(test::processEventsUntil([&] { return find<QLineEdit>("signup-otp-code")->isVisibleTo(window.get()) && find<QLineEdit>("signup-otp-code")->isEnabled(); }));
      find<QLineEdit>("signup-otp-code")->setText(QStringLiteral("123456"));
      find<QAbstractButton>("signup-otp-verify")->click();
      // Submitting waits for the ticket from the verify answer, not just for the click that asked
      // for it.
      ASSERT_TRUE(test::processEventsUntil([&] { return screen->hasPhoneTicket(); }));
      server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup"), s.answer);
      find<QAbstractButton>("signup-submit")->click();
      ASSERT_TRUE(test::processEventsUntil([&] {
        // The lookup gives null until the dialog has been built, hence the check before isVisible.
        QAbstractButton *b = find<QAbstractButton>(s.button);
        return b && b->isVisible();
      }));
      save(s.name, bengali, brightness);
    }
  });
}

TEST_F(SignInPagesGallery, RendersTheLandingPageAtThreeWidths) {
  const struct {
    const char *name;
    int width;
  } shots[] = {{"landing-expanded", 1280}, {"landing-medium", 760}, {"landing-compact", 420}};
  everyLook([&](bool bengali, Brightness brightness) {
    for (const auto &s : shots) {
      openWindow({s.width, 900}, bengali, brightness);
      auto *screen = new MarketingScreen(*container, *router, window.get());
      screen->resize(s.width, 900);
      window->show();
      // Layout has to finish first, because the image below takes its size from the page.
      drainEvents();
      // The whole page, not only its first screen: the scroll content rendered at its full height.
      QWidget *page = screen->scrollArea()->widget();
      // The page itself is transparent: draw it over the screen's background colour.
      QImage image(page->size(), QImage::Format_ARGB32);
      // A new QImage holds undefined pixels, and DrawChildren leaves out the page's own
      // background, so the fill must come before the render.
      image.fill(ViraroziColors::of(screen).get(ColorToken::bg));
      page->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
      const QString path = test::galleryPath(QString::fromLatin1(s.name), bengali, brightness);
      ASSERT_TRUE(image.save(path)) << path.toStdString();
      // A second picture under its own name, such as landing-compact-top, shows the window as it
      // opens at 900 high. The temporary string lives until the call returns, so its c_str stays
      // valid.
      save((std::string(s.name) + "-top").c_str(), bengali, brightness);
    }
  });
}

// The compact landing page's menu sheet, opened from its header as a visitor on a phone opens it.
TEST_F(SignInPagesGallery, RendersTheLandingMenuOverTheCompactPage) {
  everyLook([&](bool bengali, Brightness brightness) {
    openWindow({420, 900}, bengali, brightness);
    auto *screen = new MarketingScreen(*container, *router, window.get());
    screen->resize(420, 900);
    window->show();
    drainEvents();
    QTest::mouseClick(find<QWidget>("marketing-menu"), Qt::LeftButton);
    ASSERT_TRUE(test::processEventsUntil([&] { return window->findChild<QWidget *>(QStringLiteral("marketing-sheet-features")) != nullptr; }));
    // Three frames of 16 ms and then a full second bring the fixture's timers 1048 ms on, so that
    // timed movement of the opening sheet is over before the picture.
    for (int i = 0; i < 3; ++i) timers.advance(std::chrono::milliseconds(16));
    timers.advance(std::chrono::seconds(1));
    save("landing-menu-open", bengali, brightness);
  });
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
