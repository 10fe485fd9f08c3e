// The signed-out help sheet against the loopback API: when it may send, what it sends, how it words a wait,
// and which links it opens.
#include "tavrolinde_mobile/src/widgets/auth_help_sheet_p.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"

#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"
#include "tests/support/find_named.h"
#include "tests/support/hold_still.h"
#include "tests/support/render_checks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::okData;
using auth_flow_test::parsed;
using test::LoopbackHttpResponse;

// Tests the help sheet from two sides: the free functions that turn a wait into minutes and a
// number into a link are called directly, and the sheet itself is driven through its fields and
// buttons. AuthHelpSheetTest::open builds the window, starts the sheet and keeps the pointer to it
// that the tests then read. Answers are routed before open is called, because the contact details
// are asked for without a further step by the test. What the sheet sent is read back from the
// loopback server, and the links it opened from the recording browser.
TEST(AuthHelpSheetRules, WaitsLinksAndTheDialerMend) {
  const struct {
    qint64 seconds;
    qint64 minutes;
  } waits[] = {{61, 2}, {60, 1}, {0, 1}, {3600, 60}, {1000000, 999}};
  // Part minutes round up, so 61 seconds become 2 minutes. The result stays between 1 and 999:
  // zero seconds still say 1, and 1000000 seconds, about 16667 minutes, say 999.
  for (const auto &w : waits) EXPECT_EQ(supportRetryMinutes(w.seconds), w.minutes) << w.seconds;
  // A local number with its leading zero gets the country code in front, while one that already
  // starts with a plus just loses its punctuation.
  EXPECT_EQ(supportWhatsAppUrl(QStringLiteral("01712-345678")), QUrl(QStringLiteral("https://wa.me/8801712345678")));
  EXPECT_EQ(supportWhatsAppUrl(QStringLiteral("+44 20 7946 0000")), QUrl(QStringLiteral("https://wa.me/442079460000")));
  EXPECT_EQ(supportTelUrl(QStringLiteral("+880 1712-345678")), QUrl(QStringLiteral("tel:+8801712345678")));
  // Only the number goes to the dialer: no other text the server published.
  EXPECT_EQ(supportTelUrl(QStringLiteral("0171;2345678?call=other")), QUrl(QStringLiteral("tel:01712345678")));
  // Text without a digit yields no link at all, not an empty one.
  EXPECT_EQ(supportTelUrl(QStringLiteral("call us")), std::nullopt);
}

class AuthHelpSheetTest : public ScreenTest {
 protected:
  // The width picks the form of the sheet: 1200 gives a dialog and 899 a bottom sheet. The sheet
  // pointer can be null if nothing opened, so callers assert it before use.
  void open(int width, const QString &slug = QString()) {
    openWindow({width, 860});
    window->show();
    drainEvents();
    // The task is not awaited, so the test can go on working with the sheet while it is open.
    fireAndForget(showAuthHelpSheet(*container, window.get(), QStringLiteral("virarozi"), slug), QStringLiteral("test"));
    drainEvents();
    sheet = test::findNamed<AuthHelpSheet>(window.get(), QStringLiteral("auth-help-sheet"));
  }
  // The accessors look the widget up on each call and hold no pointer, so they stay right after
  // open has built a new window.
  QLineEdit *line(const char *key) const { return find<QLineEdit>(key); }
  QPlainTextEdit *message() const { return find<QPlainTextEdit>("support-message"); }
  QAbstractButton *sendButton() const { return find<QAbstractButton>("support-submit"); }
  ModalOverlay *overlay() const { return test::findNamed<ModalOverlay>(window.get()); }
  AuthHelpSheet *sheet = nullptr;
};

TEST_F(AuthHelpSheetTest, SendingNeedsAMessageAndAWayBackAndCtrlEnterSends) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/public/support-requests"), okData(parsed("{}")));
  open(1200, QStringLiteral("shanti"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(overlay()->presentation(), ModalPresentation::dialog);
  EXPECT_EQ(line("support-slug")->text(), QStringLiteral("shanti"));
  EXPECT_FALSE(sendButton()->isEnabled());
  message()->setPlainText(QStringLiteral("   "));
  line("support-phone")->setText(QStringLiteral("01712345678"));
  EXPECT_FALSE(sendButton()->isEnabled()) << "a message of spaces";
  // The key goes around the disabled button, so sending by keyboard needs its own refusal of a
  // blank message.
  QTest::keyClick(message(), Qt::Key_Return, Qt::ControlModifier);
  // A wait that is meant to run out: it gives a wrongly sent request the time to arrive before the
  // count is checked.
  EXPECT_FALSE(test::processEventsUntil([&] {
    return server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/public/support-requests")) > 0;
  }, 20)) << "a message of spaces was sent";
  EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/public/support-requests")), 0);
  message()->setPlainText(QStringLiteral("  Cannot sign in since morning  "));
  EXPECT_TRUE(sendButton()->isEnabled()) << "a phone alone is a way back";
  line("support-phone")->clear();
  EXPECT_FALSE(sendButton()->isEnabled());
  // The spaces around the address and the message are there to be trimmed; the body below is
  // expected without them.
  line("support-email")->setText(QStringLiteral(" rahima@shop.example "));
  EXPECT_TRUE(sendButton()->isEnabled());
  find<QPushButton>("support-reason-other")->click();
  QTest::keyClick(message(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(test::processEventsUntil([&] { return sheet->isSubmitted(); }));
  const Json body = server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/public/support-requests")).front().bodyJson();
  EXPECT_EQ(body["kind"], "other");
  EXPECT_EQ(body["slug"], "shanti");
  EXPECT_EQ(body["contact_email"], "rahima@shop.example");
  // A cleared phone is left out of the body and not sent as an empty string.
  EXPECT_FALSE(body.contains("contact_phone"));
  EXPECT_EQ(body["message"], "Cannot sign in since morning");
  EXPECT_EQ(body["business_type"], "virarozi");
  find<QAbstractButton>("support-close-success")->click();
  // The overlay may be closed but still present, or already deleted; either counts as gone.
  ASSERT_TRUE(test::processEventsUntil([&] { return !overlay() || overlay()->isClosed(); }));
}

// The address preview under the workspace field has a line's room, with the example line (opened without a
// slug), with a prefilled slug, and after the slug is typed or cleared, in the dialog and in the bottom sheet.
TEST_F(AuthHelpSheetTest, TheAddressPreviewUnderTheWorkspaceFieldIsShown) {
  for (const int width : {1200, 600}) {
    for (const QString &slug : {QString(), QStringLiteral("shanti")}) {
      open(width, slug);
      ASSERT_NE(sheet, nullptr);
      auto *preview = find<QWidget>("workspace-domain-preview");
      ASSERT_NE(preview, nullptr);
      // Measured from the preview's own font, so the check holds for whatever size that font has.
      const int oneLine = preview->fontMetrics().lineSpacing();
      EXPECT_GE(preview->height(), oneLine) << width << " slug=" << slug.toStdString();
      // A prefilled workspace still says what it holds: its label floats above the text. An empty one floats its
      // label only while it holds the keys, as the sheet opens with them in its first empty field.
      PremiumAuthField *workspace = nullptr;
      for (QWidget *up = line("support-slug"); up && !workspace; up = up->parentWidget()) {
        workspace = qobject_cast<PremiumAuthField *>(up);
      }
      ASSERT_NE(workspace, nullptr);
      EXPECT_EQ(workspace->isLabelFloating(), !slug.isEmpty() || line("support-slug")->hasFocus()) << width;
      // Turns the case round: an empty field gets a slug and a prefilled one is cleared, so the
      // preview's room is checked after a change in both directions.
      line("support-slug")->setText(slug.isEmpty() ? QStringLiteral("rahima-store") : QString());
      EXPECT_TRUE(test::processEventsUntil([&] { return preview->height() >= oneLine; })) << width << " after editing slug=" << slug.toStdString();
      window.reset();
    }
  }
}

TEST_F(AuthHelpSheetTest, TheCounterWarnsAndStopsAtTheCap) {
  open(899);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(overlay()->presentation(), ModalPresentation::bottomSheet);
  auto *counter = find<QLabel>("support-counter");
  // One character below the warning point. The warning starts at 3600, which is nine tenths of the
  // 4000 allowed.
  message()->setPlainText(QString(3599, QLatin1Char('a')));
  EXPECT_EQ(counter->text(), QStringLiteral("3599/4000"));
  EXPECT_FALSE(counter->property("warning").toBool());
  message()->setPlainText(QString(3600, QLatin1Char('a')));
  EXPECT_TRUE(counter->property("warning").toBool());
  message()->setPlainText(QString(4100, QLatin1Char('b')));
  // Text over the cap is cut, not refused: 4100 characters leave 4000 in the field.
  EXPECT_EQ(message()->toPlainText().size(), 4000);
  EXPECT_EQ(counter->text(), QStringLiteral("4000/4000"));
}

TEST_F(AuthHelpSheetTest, AWaitIsWordedInMinutesAndTheContactCardOpensItsLinks) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/support-contact"),
               okData(parsed(R"({"phone": " +880 9612-345678 ", "whatsapp": "01712345678", "hours_en": "9am–9pm"})")));
  // The 61 seconds in Retry-After are what the error below words as 2 minutes.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/public/support-requests"),
               LoopbackHttpResponse::json(429, R"({"ok": false})").addHeader("Retry-After", "61"));
  open(1200);
  ASSERT_TRUE(test::processEventsUntil([&] { return sheet->contact().phone.has_value(); }));
  drainEvents();
  find<QPushButton>("support-call")->click();
  find<QPushButton>("support-whatsapp")->click();
  // The browser keeps the links in the order of the clicks, the call first and the chat second.
  ASSERT_EQ(browser->launched.size(), 2);
  EXPECT_EQ(browser->launched.at(0), QUrl(QStringLiteral("tel:+8809612345678")));
  EXPECT_EQ(browser->launched.at(1), QUrl(QStringLiteral("https://wa.me/8801712345678")));
  line("support-email")->setText(QStringLiteral("a@shop.example"));
  message()->setPlainText(QStringLiteral("Help"));
  sendButton()->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return sheet->error().has_value(); }));
  EXPECT_EQ(sheet->error(), QStringLiteral("You've already sent a request. Please try again in 2 min."));
  EXPECT_EQ(message()->toPlainText(), QStringLiteral("Help")) << "typed texts survive";
}

TEST_F(AuthHelpSheetTest, NoContactCardWithoutANumber) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/support-contact"), okData(parsed(R"({"hours_en": "9am–9pm"})")));
  open(1200);
  // Waiting for the hours proves that the answer has arrived. Without it the card could be hidden
  // merely because nothing was loaded yet.
  ASSERT_TRUE(test::processEventsUntil([&] { return sheet->contact().hoursEn.has_value(); }));
  EXPECT_FALSE(find<QWidget>("support-contact-card")->isVisibleTo(window.get()));
}

}  // namespace
}  // namespace tavro::sign_in_screen_test

namespace tavro::sign_in_screen_test {
namespace {

TEST_F(AuthHelpSheetTest, RendersTheHelpSheetToTheGallery) {
  registerBundledFonts();
  server.route(QStringLiteral("GET"), QStringLiteral("/api/support-contact"),
               okData(parsed(R"({"phone": "+880 9612-345678", "whatsapp": "01712345678", "hours_en": "Sat–Thu, 9am–9pm", "hours_bn": "শনি–বৃহস্পতি, সকাল ৯টা–রাত ৯টা"})")));
  // Sending is made to fail so that the pictures show the sheet with its error. One routed answer
  // serves the eight windows below.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/public/support-requests"), LoopbackHttpResponse::json(503, R"({"ok": false})"));
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // One width on either side of the change of form, 1280 for the dialog and 800 for the bottom
      // sheet.
      for (const int width : {1280, 800}) {
        openWindow({width, 720}, bengali, brightness);
        window->show();
        drainEvents();
        fireAndForget(showAuthHelpSheet(*container, window.get(), QStringLiteral("virarozi"), QStringLiteral("shanti-pharmacy")),
                      QStringLiteral("gallery"));
        drainEvents();
        sheet = test::findNamed<AuthHelpSheet>(window.get(), QStringLiteral("auth-help-sheet"));
        test::processEventsUntil([&] { return sheet->contact().phone.has_value(); });
        line("support-email")->setText(QStringLiteral("rahima.begum@shanti-pharmacy.example"));
        message()->setPlainText(QStringLiteral("আজ সকাল থেকে সাইন ইন করতে পারছি না, পাসওয়ার্ড ঠিক আছে।"));
        sendButton()->click();
        test::processEventsUntil([&] { return sheet->error().has_value(); });
        drainEvents();
        test::holdStill(&*window);
        ASSERT_TRUE(test::saveGalleryRender(window.get(), width >= 900 ? QStringLiteral("help-dialog") : QStringLiteral("help-sheet"),
                                            bengali, brightness));
        // The window goes before the next one opens, and the sheet pointer is not valid again
        // until it has been looked up anew.
        window.reset();
      }
    }
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
