// Renders the two-factor page while loading, after a failed load, off, enrolling with a wrong code, on, and
// busy with its first request when opened from Settings,
// in English and Bengali, light and dark, to PNG files under <build>/gallery.
#include "tavrolinde_mobile/src/screens/security/two_factor_screen_p.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include "tests/support/render_checks.h"
#include "tests/support/screen_rig.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace tavro::sign_in_screen_test {
namespace {

using test::LoopbackHttpResponse;

// Brings the two-factor page into one state after another and saves a picture of each, for both
// languages and both themes. For every shot the server's answer is queued first, then the window
// and page are built, a wait looks for the widgets that mark the state, and the render is written.
// The window is reset after each shot, because widgets are found by name. The server is shared by
// all rounds, so its request counts keep growing. The test fails when a picture cannot be saved or
// the dialog does not open; it does not compare pixels.
class TwoFactorGallery : public ScreenTest {
 protected:
  void save(const char *shot, bool bengali, Brightness brightness) {
    drainEvents();
    // The path is worked out only to be named in the failure message.
    const QString path = test::galleryPath(QString::fromLatin1(shot), bengali, brightness);
    ASSERT_TRUE(test::saveGalleryRender(&*window, QString::fromLatin1(shot), bengali, brightness)) << path.toStdString();
  }
};

TEST_F(TwoFactorGallery, RendersEveryState) {
  // Done before the first window is built, so the fonts are registered for every render.
  registerBundledFonts();
  activate("shanti");
  // Two languages, two themes and seven shots, the dialog included, give 28 pictures.
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const char *shot : {"two-factor-loading", "two-factor-error", "two-factor-off", "two-factor-enrolling", "two-factor-on",
                              "two-factor-busy"}) {
        // As a QByteArray the name is compared by content; == on two char pointers would compare
        // addresses.
        const QByteArray name(shot);
        if (name == "two-factor-loading") {
          // This answer never completes, which keeps the page in its loading state for the
          // picture.
          server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), LoopbackHttpResponse::stalled());
        } else if (name == "two-factor-error") {
          server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), auth_flow_test::errorCode(500, "down", "Server is down"));
        } else {
          // Off, enrolling and busy all start from a disabled account; the last two get further by
          // clicks below.
          server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/me"),
                         auth_flow_test::okData(auth_flow_test::parsed(name == "two-factor-on" ? R"({"two_factor_enabled": true})"
                                                                                                : R"({"two_factor_enabled": false})")));
        }
        openWindow({720, 860}, bengali, brightness);
        // Opened from Settings (with its back arrow) while the first request of an enrolment runs.
        const bool busy = name == "two-factor-busy";
        // A fresh gate for each shot. Only the busy one ties an answer to it, so the release at
        // the end does nothing for the others.
        const auto initGate = test::LoopbackHttpGate::create();
        if (busy) {
          // Settings is set as the base and the page pushed on top, so there is a place to go back
          // to.
          router->go(QStringLiteral("/home/settings"));
          router->push(QStringLiteral("/home/settings/two-factor"));
        }
        auto *page = new TwoFactorScreen(*container, window.get(), busy ? router.get() : nullptr);
        page->resize(720, 860);
        window->show();
        if (name == "two-factor-loading") {
          // The condition is never true, so this simply runs events for the full 150 ms: a page
          // that stays loading has no later widget to wait for.
          test::processEventsUntil([] { return false; }, 150);
        } else {
          // Either widget ends the load: the badge after an answer, the error after a failure.
          test::processEventsUntil([&] { return find<QLabel>("two-factor-status-badge") || find<QWidget>("two-factor-load-error"); });
        }
        if (busy) {
          // Held only while the page is drawn: a connection left open for good would hold one of the few the
          // client opens to a host.
          server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init"),
                         auth_flow_test::okData(auth_flow_test::parsed(R"({"secret": "JBSWY3DPEHPK3PXP"})")).heldBy(initGate));
          // Earlier rounds already sent this request, so the wait below looks for a count above
          // this one, not for a count above zero.
          const int inits = server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init"));
          find<QAbstractButton>("two-factor-enable-button")->click();
          test::processEventsUntil([&] {
            return find<QWidget>("two-factor-enable-button-spinner") != nullptr &&
                   server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init")) > inits;
          });
        }
        if (name == "two-factor-enrolling") {
          // Queued before the click that sends the request; the same goes for the refusal before
          // the verify button.
          server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init"),
                         auth_flow_test::okData(auth_flow_test::parsed(
                             R"({"secret": "JBSWY3DPEHPK3PXPJBSWY3DP", "otpauth_url": "otpauth://totp/Tavrolinde:rahima.begum%40shanti-pharmacy.example?secret=JBSWY3DPEHPK3PXPJBSWY3DP&issuer=Tavrolinde"})")));
          find<QAbstractButton>("two-factor-enable-button")->click();
          test::processEventsUntil([&] { return find<QLabel>("two-factor-secret") != nullptr; });
          // Any six digits would do: the code is wrong because the queued answer is a 400, not
          // because of its value.
          find<QLineEdit>("two-factor-code-field")->setText(QStringLiteral("123456"));
          server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/enable"), auth_flow_test::errorCode(400, "invalid_2fa", "Bad code"));
          find<QAbstractButton>("two-factor-verify-button")->click();
          test::processEventsUntil([&] { return find<QLabel>("two-factor-inline-error") != nullptr; });
        }
        drainEvents();
        const QString path = test::galleryPath(QString::fromLatin1(shot), bengali, brightness);
        ASSERT_TRUE(test::saveGalleryRender(&*window, QString::fromLatin1(shot), bengali, brightness)) << path.toStdString();
        // Let go only after the picture is saved, since the answer would end the busy state, and
        // before the window is destroyed.
        initGate->release();
        window.reset();
      }
      // Turning it off asks first, over the page at the size staff see it.
      server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/me"),
                     auth_flow_test::okData(auth_flow_test::parsed(R"({"two_factor_enabled": true})")));
      openWindow({1280, 720}, bengali, brightness);
      auto *page = new TwoFactorScreen(*container, window.get(), nullptr);
      page->resize(1280, 720);
      window->show();
      ASSERT_TRUE(test::processEventsUntil([&] { return find<QAbstractButton>("two-factor-disable-button") != nullptr; }));
      find<QLineEdit>("two-factor-code-field")->setText(QStringLiteral("482913"));
      find<QAbstractButton>("two-factor-disable-button")->click();
      // The confirm button is waited for but not clicked, so no answer to the disable request has
      // to be queued.
      ASSERT_TRUE(test::processEventsUntil([&] { return find<QAbstractButton>("two-factor-disable-confirm") != nullptr; }));
      save("two-factor-disable-dialog-open", bengali, brightness);
      window.reset();
    }
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
