// The password-reset request page driven as a user would, against the loopback API.
#include "tavrolinde_mobile/src/screens/auth/forgot_password_screen_p.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

using test::LoopbackHttpResponse;

// The page talks to the loopback server, so tests queue an answer, press send, and then check both
// what the page shows and what the server received.
class ForgotPasswordTest : public ScreenTest {
 protected:
  // Builds a new window and page on each call. Tests that open a second page call window.reset()
  // first, which ends the earlier one.
  ForgotPasswordScreen *open(std::optional<QString> slug = std::nullopt, bool bengali = false) {
    openWindow({800, 760}, bengali);
    screen = new ForgotPasswordScreen(*container, *router, std::move(slug), window.get());
    screen->resize(800, 760);
    window->show();
    drainEvents();
    return screen;
  }
  // The accessors look their widget up by object name on every call, so after a reopen they reach
  // the new page's widgets and not pointers into the old one.
  QLineEdit *slug() const { return find<QLineEdit>("forgot-password-slug-field"); }
  QLineEdit *email() const { return find<QLineEdit>("forgot-password-email-field"); }
  QAbstractButton *send() const { return find<QAbstractButton>("forgot-password-send-button"); }
  QLabel *budget() const { return find<QLabel>("forgot-password-budget"); }
  // Counts over the whole test and is not reset between cases, so callers compare it with an
  // earlier count or expect a total.
  int resets() const { return requestsTo("POST", "/api/auth/forgot-password").size(); }
  void sendAndWait() {
    const int before = resets();
    send()->click();
    // Both conditions are needed: the count rises when the request reaches the server, while its
    // answer may still be on the way, and isSending() alone says nothing about a request having
    // arrived.
    test::processEventsUntil([&] { return resets() > before && !screen->isSending(); });
    drainEvents();
  }

  // Set by open() and parented to the window, so it must not be used between window.reset() and
  // the next open().
  ForgotPasswordScreen *screen = nullptr;
};

TEST_F(ForgotPasswordTest, TheRouteSlugIsTrimmedAndLowerCasedAndFiltersStripWhatASlugCannotHold) {
  // A slug from the route is normalised as a whole: the outer spaces go and "My-Shop" becomes
  // "my-shop". Typed text is treated differently, as the next steps show.
  open(QStringLiteral("  My-Shop "));
  EXPECT_EQ(slug()->text(), QStringLiteral("my-shop"));
  window.reset();
  open();
  EXPECT_TRUE(slug()->text().isEmpty());
  // The filter drops characters and does not convert them: "A", ".", "_" and the space disappear,
  // which leaves "bcd1-x". The upper-case letter is lost, not lower-cased.
  QTest::keyClicks(slug(), QStringLiteral("Ab.c_d 1-x"));
  EXPECT_EQ(slug()->text(), QStringLiteral("bcd1-x"));
  slug()->clear();
  // insert() puts the text in as one piece, as a paste does. "G", ".", "M" and "_" are dropped,
  // leaving "reenart24".
  slug()->insert(QStringLiteral("Green.Mart_24"));
  EXPECT_EQ(slug()->text(), QStringLiteral("reenart24")) << "a paste is stripped, not refused";
  QTest::keyClick(slug(), Qt::Key_Return);
  EXPECT_EQ(window->focusWidget(), email());
}

TEST_F(ForgotPasswordTest, SendIsOnlyOfferedForAWellFormedSlugAndAddress) {
  open();
  // The rows fix the limits: 63 characters pass and 64 do not, and a hyphen may stand alone
  // between other characters but not at either end or doubled. An address needs something after
  // its "@".
  const struct {
    QString slug;
    const char *email;
    bool enabled;
  } cases[] = {
      {QStringLiteral("my-shop-2"), "owner@shop.example", true},
      {QString(63, QLatin1Char('a')), "owner@shop.example", true},
      {QString(64, QLatin1Char('a')), "owner@shop.example", false},
      {QStringLiteral("-shop"), "owner@shop.example", false},
      {QStringLiteral("shop-"), "owner@shop.example", false},
      {QStringLiteral("sh--op"), "owner@shop.example", false},
      {QString(), "owner@shop.example", false},
      {QStringLiteral("my-shop"), "owner", false},
      {QStringLiteral("my-shop"), "owner@", false},
  };
  for (const auto &c : cases) {
    slug()->setText(c.slug);
    email()->setText(QString::fromLatin1(c.email));
    // The button and canSend() are checked together, so that the visible state and the page's own
    // rule cannot drift apart.
    EXPECT_EQ(send()->isEnabled(), c.enabled) << c.slug.toStdString() << " " << c.email;
    EXPECT_EQ(screen->canSend(), c.enabled);
  }
  // The slug is still the valid "my-shop" of the last row, so the address alone holds the form
  // back. Return in the e-mail field is a second way to send, which has to obey the same rule as
  // the button.
  email()->setText(QStringLiteral("owner"));
  QTest::keyClick(email(), Qt::Key_Return);
  // A request that left by mistake would arrive only while events run, so the test pumps them for
  // a short limit and expects the wait to fail. Checking the count at once would prove nothing.
  EXPECT_FALSE(test::processEventsUntil([&] { return resets() > 0; }, 20)) << "the send action waits for a form that can be sent";
  EXPECT_EQ(resets(), 0) << "the send action waits for a form that can be sent";
}

TEST_F(ForgotPasswordTest, EachRefusalHasItsOwnText) {
  // The texts are the page's own: the 404 carries the message "No such workspace", yet the user
  // reads other words. The last row has no HTTP status at all, because the connection is reset.
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    QString text;
  } cases[] = {
      {"unknown workspace", LoopbackHttpResponse::json(404, R"({"message": "No such workspace"})"),
       QStringLiteral("Workspace not found. Double-check the slug.")},
      {"asked to wait", LoopbackHttpResponse::empty(429),
       QStringLiteral("Too many attempts. Please wait a moment and try again.")},
      {"server down", LoopbackHttpResponse::empty(503), QStringLiteral("Server error. Please try again in a moment.")},
      {"offline", LoopbackHttpResponse::connectionReset(),
       QStringLiteral("Could not reach the worker. Check your connection.")},
  };
  // One page serves all the rows, so each refusal also has to replace the text of the one before
  // and leave the form ready to send.
  open(QStringLiteral("my-shop"));
  email()->setText(QStringLiteral("Owner@Shop.example "));
  for (const auto &c : cases) {
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/forgot-password"), c.answer);
    sendAndWait();
    EXPECT_EQ(screen->errorText(), std::optional<QString>(c.text)) << c.name;
    EXPECT_FALSE(budget()->isVisibleTo(window.get())) << c.name;
    EXPECT_TRUE(send()->isEnabled()) << c.name;
  }
  // The fields don't change between the rows, so looking at the first request is enough.
  const Json body = requestsTo("POST", "/api/auth/forgot-password").front().bodyJson();
  EXPECT_EQ(body["slug"], "my-shop");
  EXPECT_EQ(body["email"], "owner@shop.example");
}

TEST_F(ForgotPasswordTest, ASuccessShowsTheNoticeKeepsTheFieldsAndTheBudgetOnlyWithBothNumbers) {
  // A budget of nullopt means the label must stay hidden, as in the last row, where the limit
  // comes without a remaining count. The Bengali text names the limit before the remaining count,
  // the reverse of "2 of 5 left".
  const struct {
    bool bengali;
    const char *answer;
    std::optional<QString> budget;
  } cases[] = {
      {false, R"({"ok": true, "data": {"accepted": true, "limit": 5, "remaining": 2}})", QStringLiteral("2 of 5 left")},
      {true, R"({"ok": true, "data": {"accepted": true, "limit": 5, "remaining": 2}})",
       QStringLiteral("৫-এর মধ্যে ২ বার বাকি")},
      {false, R"({"ok": true, "data": {"accepted": true, "limit": 5}})", std::nullopt},
  };
  for (const auto &c : cases) {
    // The language is chosen when the window is opened, so each row needs a window of its own.
    open(QStringLiteral("my-shop"), c.bengali);
    email()->setText(QStringLiteral("owner@shop.example"));
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/forgot-password"), LoopbackHttpResponse::json(200, c.answer));
    sendAndWait();
    EXPECT_FALSE(screen->errorText());
    EXPECT_EQ(budget()->isVisibleTo(window.get()), c.budget.has_value()) << c.answer;
    if (c.budget) { EXPECT_EQ(budget()->text(), *c.budget); }
    QWidget *notice = AppSnackBarMessenger::of(screen).currentNotice();
    // Asserted because the next line dereferences the notice.
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->objectName(), QStringLiteral("forgot-password-sent"));
    EXPECT_EQ(slug()->text(), QStringLiteral("my-shop"));
    EXPECT_EQ(email()->text(), QStringLiteral("owner@shop.example"));
    EXPECT_TRUE(send()->isEnabled()) << "the form can be sent again";
    window.reset();
  }
}

TEST_F(ForgotPasswordTest, WhileSendingNothingCanSendAgainAndBackWithoutAPreviousPageOpensTheLauncher) {
  // The delay keeps the answer back long enough for the checks below to run while the request is
  // still under way.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/forgot-password"),
                 LoopbackHttpResponse::json(200, R"({"ok": true})").withDelay(300));
  open(QStringLiteral("my-shop"));
  email()->setText(QStringLiteral("owner@shop.example"));
  send()->click();
  // No events are pumped between the click and this check, so the page has to enter its sending
  // state within the click itself.
  ASSERT_TRUE(screen->isSending());
  EXPECT_FALSE(send()->isEnabled());
  EXPECT_FALSE(slug()->isEnabled());
  EXPECT_FALSE(find<QAbstractButton>("forgot-password-back-link")->isEnabled());
  // Return could get round the disabled button, so it is pressed while the first request is still
  // open. The total of one request below shows that it sent nothing.
  QTest::keyClick(email(), Qt::Key_Return);
  ASSERT_TRUE(test::processEventsUntil([&] { return !screen->isSending(); }));
  EXPECT_EQ(resets(), 1);
  // This is a different control from the "forgot-password-back-link" checked above. The router has
  // no earlier page to return to here, so it goes to the launcher.
  find<QAbstractButton>("forgot-password-back")->click();
  EXPECT_EQ(router->location(), QStringLiteral("/launcher"));
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
