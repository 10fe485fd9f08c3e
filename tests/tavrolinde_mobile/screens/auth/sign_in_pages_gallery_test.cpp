// Renders the magic sign-in page in each of its views, the password-reset page and the phone step of
// sign-up, in English and Bengali, light and dark, to PNG files under <build>/gallery.
#include "tavrolinde_mobile/src/deeplink/magic_login_deep_link.h"
#include "tavrolinde_mobile/src/screens/auth/forgot_password_screen.h"
#include "tavrolinde_mobile/src/screens/auth/magic_login_screen.h"
#include "tavrolinde_mobile/src/screens/signup/signup_phone_otp_step.h"
#include "tavrolinde_mobile/src/state/sign_in_link_state.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavro::sign_in_screen_test {
namespace {

using test::LoopbackHttpResponse;

QString pagesGalleryFile(const QString &name, bool bengali, Brightness brightness) {
  return QCoreApplication::applicationDirPath() +
         QStringLiteral("/gallery/%1-%2-%3.png")
             .arg(name, bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                  brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

class SignInPagesGallery : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerBundledFonts();
    ASSERT_TRUE(QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/gallery")));
  }
  void save(const char *name, bool bengali, Brightness brightness) {
    drainEvents();
    const QString path = pagesGalleryFile(QString::fromLatin1(name), bengali, brightness);
    ASSERT_TRUE(window->grab().toImage().save(path)) << path.toStdString();
    window.reset();
  }
  template <class F>
  void everyLook(F shoot) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) shoot(bengali, brightness);
    }
  }
};

TEST_F(SignInPagesGallery, RendersTheMagicSignInViews) {
  Workspace shop{QStringLiteral("shanti-pharmacy"), server.origin()};
  shop.name = QStringLiteral("শান্তি ফার্মেসি অ্যান্ড সার্জিক্যাল");
  test::activateWorkspace(*container, shop);
  const struct {
    const char *name;
    std::optional<LoopbackHttpResponse> answer;
    const char *code;
    bool link;
  } shots[] = {
      {"magic-confirm", std::nullopt, nullptr, true},
      {"magic-2fa", auth_flow_test::errorCode(400, "2fa_required"), nullptr, true},
      {"magic-2fa-wrong", auth_flow_test::errorCode(400, "2fa_required"), "111111", true},
      {"magic-invalid", auth_flow_test::errorCode(400, "invalid_or_expired_token"), nullptr, true},
      {"magic-error", auth_flow_test::errorCode(400, "tenant_suspended", "This workspace is suspended. Contact support."),
       nullptr, true},
      {"magic-missing", std::nullopt, nullptr, false},
      {"magic-consuming", LoopbackHttpResponse::stalled(), nullptr, true},
  };
  everyLook([&](bool bengali, Brightness brightness) {
    for (const auto &s : shots) {
      if (s.link) container->set(incomingMagicLoginProvider, std::optional<MagicLoginLink>(MagicLoginLink{QStringLiteral("abcdefghijklmnop")}));
      openWindow({900, 640}, bengali, brightness);
      auto *screen = new MagicLoginScreen(*container, *router, window.get());
      screen->resize(900, 640);
      window->show();
      test::processEventsUntil([&] { return screen->phase() != MagicLoginScreen::Phase::consuming; });
      if (s.answer) {
        server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/magic-link/consume"), *s.answer);
        if (s.code) {
          server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/magic-link/consume"),
                         auth_flow_test::errorCode(400, "invalid_2fa", bengali ? "কোডটি ভুল" : "That code is not right"));
        }
        find<QAbstractButton>("magic-confirm-sign-in")->click();
        test::processEventsUntil([&] { return !screen->isBusy(); }, 600);
        if (s.code) {
          find<QLineEdit>("magic-2fa-field")->setText(QString::fromLatin1(s.code));
          test::processEventsUntil([&] { return !screen->isBusy(); });
        }
      }
      save(s.name, bengali, brightness);
    }
  });
}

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
      const int before = server.requestCount();
      find<QAbstractButton>("forgot-password-send-button")->click();
      test::processEventsUntil([&] { return server.requestCount() > before && !screen->isSending(); });
      save(sent ? "forgot-password-sent" : "forgot-password-error", bengali, brightness);
    }
  });
}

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
      layout->addStretch(1);
      window->show();
      find<QLineEdit>("signup-phone")->setText(QStringLiteral("01712 345678"));
      if (QByteArray(shot) != "signup-phone-entry") {
        server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup/phone-otp/request"),
                       LoopbackHttpResponse::json(200, R"({"ok": true, "resend_after_seconds": 45, "delivery": "log_only"})"));
        find<QAbstractButton>("signup-otp-send")->click();
        test::processEventsUntil([&] { return step->isCodeSent() && !step->isBusy(); });
        find<QLineEdit>("signup-otp-code")->setText(QStringLiteral("123456"));
        server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup/phone-otp/verify"),
                       QByteArray(shot) == "signup-phone-verified"
                           ? LoopbackHttpResponse::json(200, R"({"ok": true, "verify_ticket": "t", "phone_e164": "+8801712345678"})")
                           : LoopbackHttpResponse::json(400, R"({"ok": false, "code": "invalid_code"})"));
        find<QAbstractButton>("signup-otp-verify")->click();
        test::processEventsUntil([&] { return !step->isBusy() && (step->isVerified() || step->error()); });
      }
      save(shot, bengali, brightness);
    }
  });
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
