// The manager PIN dialog driven as an operator would: verify mode, set-up mode against a loopback server
// (the PIN set through the users endpoint, the session then knowing the user has one) and the notice for
// staff without a PIN.
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"
#include "tests/support/find_named.h"
#include "tests/support/live_language_check.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::test::api_client_support {
namespace manager_pin_dialog_test {

using Response = LoopbackHttpResponse;
using controls_test::ModalWindow;

// Looks a widget up by its object name under root. The tests count on null for a name that isn't
// there: that is how they tell set-up mode, verify mode and the notice apart.
template <class W>
W *find(QWidget *root, const char *name) {
  return test::findNamed<W>(root, QString::fromLatin1(name));
}

// A PIN is weak when its digits are all the same or when every step goes by one in the same
// direction, up (456789) or down (4321). The run doesn't wrap: 8901 breaks at 9 to 0 and 1098 at 0
// to 9, so both pass. Steps of two (1357), a run that ends in a repeat (1233) and a single digit
// pass too.
TEST(ManagerPinRulesTest, WeakPinsAndReasonMessages) {
  const std::vector<std::pair<const char *, bool>> pins{
      {"0000", true}, {"1111", true}, {"1234", true}, {"456789", true}, {"4321", true}, {"987654", true},
      {"8901", false}, {"1098", false}, {"1357", false}, {"2580", false}, {"1", false}, {"1233", false}};
  for (const auto &[pin, weak] : pins) EXPECT_EQ(isWeakManagerPin(QString::fromLatin1(pin)), weak) << pin;

  const AppLocalizationsEn en;
  const AppLocalizationsBn bn;
  const QString generic = QStringLiteral("Couldn't verify your PIN. Please try again.");
  EXPECT_EQ(managerPinReasonMessage(en, QStringLiteral("pin_mismatch")), QStringLiteral("Incorrect PIN. Please try again."));
  // Two reason codes share one message, so the two results are compared with each other and the
  // wording isn't fixed here.
  EXPECT_EQ(managerPinReasonMessage(en, QStringLiteral("manager_user_id_missing")),
            managerPinReasonMessage(en, QStringLiteral("manager_not_found")));
  // Codes match by exact case. Another casing falls back to the generic text, as a missing reason
  // does.
  EXPECT_EQ(managerPinReasonMessage(en, QStringLiteral("Pin_Mismatch")), generic);
  EXPECT_EQ(managerPinReasonMessage(en, std::nullopt), generic);
  EXPECT_EQ(managerPinReasonMessage(bn, QStringLiteral("manager_inactive")), QStringLiteral("আপনার অ্যাকাউন্ট সক্রিয় নয়।"));
}

// Each test signs a user in, opens the dialog, drives its fields and buttons by object name, and
// passes the open task to finish() once a click has closed the dialog.
class ManagerPinDialogTest : public ApiClientFixture {
 protected:
  // Writes the session straight into the container, without a login request. hasPin has three
  // states: absent opens verify mode, while false gives the set-up form to an admin or owner and
  // the notice to a cashier. A second call replaces the user, as the language test does.
  void signIn(const char *role, std::optional<bool> hasPin) {
    AuthUser user{QStringLiteral("u1"), QStringLiteral("rahima@shop.example"), QStringLiteral("Rahima")};
    user.role = QString::fromLatin1(role);
    user.hasPin = hasPin;
    Workspace workspace;
    workspace.slug = QStringLiteral("shop");
    workspace.workerUrl = server.origin();
    ownContainer->notifier(authNotifierProvider).setAuthState(Authenticated{workspace, user, false});
  }
  // The dialog's widgets exist as soon as this returns, since tests look for pin() without running
  // the event loop first. Keep the task until finish(): it carries the dialog's result.
  QCoro::Task<std::optional<ManagerPinResult>> open(ManagerPinOptions options = {}) {
    return showManagerPinDialog(window.window(), ownContainer.get(), QStringLiteral("Revoke device"), std::move(options));
  }
  // Call this only after the click that closes the dialog, as the task has no result before that.
  std::optional<ManagerPinResult> finish(QCoro::Task<std::optional<ManagerPinResult>> task) {
    ModalWindow::settle();
    return awaitTask(std::move(task));
  }
  // Looked up anew on each call, so it finds the field of whichever dialog is open in the
  // fixture's window, and gives null while the notice is shown.
  QLineEdit *pin() { return find<QLineEdit>(window.window(), "manager-pin-field"); }
  QPushButton *submit() { return find<QPushButton>(window.window(), "manager-pin-submit"); }

  void SetUp() override {
    ApiClientFixture::SetUp();
    // The container gets a users client built by makeClient(), so setting a PIN goes to the
    // loopback server, where the tests queue replies and count requests.
    ownContainer = std::make_unique<ProviderContainer>(
        std::vector<Override>{overrideWithValue(usersClientProvider, std::make_shared<UsersClient>(makeClient()))});
  }

  ModalWindow window{1200, 800};
  std::unique_ptr<ProviderContainer> ownContainer;
};

TEST_F(ManagerPinDialogTest, VerifyModeTakesUpToEightDigitsAndATrimmedReason) {
  signIn("cashier", std::nullopt);  // has-PIN absent: verify, not the notice
  ManagerPinOptions options;
  options.reasonRequired = true;
  options.reasonMaxLength = 200;
  QCoro::Task<std::optional<ManagerPinResult>> asking = open(options);
  ASSERT_NE(pin(), nullptr);
  EXPECT_EQ(find<QLineEdit>(window.window(), "manager-pin-setup-confirm"), nullptr);
  // The letter is dropped as it is typed, so four keystrokes leave three digits.
  QTest::keyClicks(pin(), "12a3");
  EXPECT_EQ(pin()->text(), QStringLiteral("123"));
  EXPECT_FALSE(submit()->isEnabled());
  // Six more digits after 123 would make nine; the field stops at 12345678 and the 9 is lost.
  QTest::keyClicks(pin(), "456789");
  EXPECT_EQ(pin()->text(), QStringLiteral("12345678")) << "no ninth digit";
  EXPECT_FALSE(submit()->isEnabled()) << "the reason is required";
  auto *reason = find<QLineEdit>(window.window(), "manager-pin-reason");
  QTest::keyClicks(reason, "   ");
  EXPECT_FALSE(submit()->isEnabled()) << "spaces are no reason";
  QTest::keyClicks(reason, "lost till  ");
  // The counter counts the untrimmed text: three spaces, the nine characters of "lost till" and
  // two trailing spaces make 14. The result below holds the trimmed reason.
  EXPECT_EQ(find<QLabel>(window.window(), "manager-pin-reason-counter")->text(), QStringLiteral("14/200"));
  ASSERT_TRUE(submit()->isEnabled());
  submit()->click();
  // 12345678 is a rising run, yet verify mode hands it back: the weak PIN rule stops a PIN only in
  // set-up.
  EXPECT_EQ(finish(std::move(asking)), (ManagerPinResult{QStringLiteral("12345678"), QStringLiteral("lost till")}));
  // Verify mode sends nothing itself; the PIN goes back to the caller.
  EXPECT_EQ(server.requestCount(), 0);

  // A typed PIN is discarded on cancel, and the caller gets no result rather than an empty one.
  QCoro::Task<std::optional<ManagerPinResult>> cancelled = open();
  QTest::keyClicks(pin(), "4821");
  find<QPushButton>(window.window(), "manager-pin-cancel")->click();
  EXPECT_EQ(finish(std::move(cancelled)), std::nullopt);
}

// The dialog's icon takes the warning colour of the brightness switched to while the dialog is open.
TEST_F(ManagerPinDialogTest, TheIconFollowsABrightnessSwitch) {
  signIn("cashier", std::nullopt);
  ManagerPinOptions options;
  options.icon = QStringLiteral("pencil");
  QCoro::Task<std::optional<ManagerPinResult>> asking = open(options);
  ModalWindow::settle();
  auto *icon = find<QLabel>(window.window(), "manager-pin-icon");
  ASSERT_NE(icon, nullptr);
  // Reads the icon's colour from its first fully opaque pixel, passing over the partly transparent
  // ones at smoothed edges. With no such pixel it returns opaque black, because rgb() drops the
  // alpha of the transparent colour.
  const auto inkOf = [&] {
    const QImage image = icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.alpha() == 255) return pixel.rgb();
      }
    }
    return QColor(Qt::transparent).rgb();
  };
  // Asks the tokens on each call, so it gives the new colour after the switch; the old one has to
  // be kept in light.
  const auto warning = [&] { return ViraroziColors::of(icon).get(ColorToken::warning).rgb(); };
  EXPECT_EQ(inkOf(), warning());
  const QRgb light = warning();
  window.tokens().setBrightness(Brightness::dark);
  ModalWindow::settle();
  // If both brightnesses had the same warning colour, an icon that never repainted would pass the
  // next check.
  ASSERT_NE(warning(), light);
  EXPECT_EQ(inkOf(), warning());
  find<QPushButton>(window.window(), "manager-pin-cancel")->click();
  EXPECT_EQ(finish(std::move(asking)), std::nullopt);
}

TEST_F(ManagerPinDialogTest, StaffWithoutAPinGetTheNoticeAndNothing) {
  // An explicit false brings the notice. With hasPin absent, the same role gets verify mode.
  signIn("cashier", false);
  QCoro::Task<std::optional<ManagerPinResult>> asking = open();
  EXPECT_EQ(pin(), nullptr);
  ASSERT_NE(find<QLabel>(window.window(), "manager-pin-needed-title"), nullptr);
  find<QPushButton>(window.window(), "manager-pin-needed-close")->click();
  EXPECT_EQ(finish(std::move(asking)), std::nullopt);
}

TEST_F(ManagerPinDialogTest, AdminWithoutAPinSetsOneAndLaterOpeningsVerify) {
  signIn("admin", false);
  // The replies are used in order, a refusal and then a success. The PIN refused by the dialog
  // itself must use up neither, or the later steps would meet the wrong reply.
  server.enqueue("POST", "/api/users/me/pin", Response::json(400, R"({"ok":false,"error":"weak_pin"})"));
  server.enqueue("POST", "/api/users/me/pin", Response::json(200, R"({"ok":true,"data":{}})"));
  QCoro::Task<std::optional<ManagerPinResult>> asking = open();
  auto *confirm = find<QLineEdit>(window.window(), "manager-pin-setup-confirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(submit()->text(), QStringLiteral("Set PIN && continue")) << "the ampersand shown, not taken as a shortcut mark";
  EXPECT_TRUE(QKeySequence::mnemonic(submit()->text()).isEmpty());
  auto *error = find<QLabel>(window.window(), "manager-pin-setup-error");

  QTest::keyClicks(pin(), "1234567");
  EXPECT_EQ(pin()->text(), QStringLiteral("123456")) << "no seventh digit in set-up";
  QTest::keyClicks(confirm, "123456");
  // The button can be clicked with a weak PIN: weakness is judged on submit, not while typing.
  // 123456 is a rising run and is refused there.
  submit()->click();
  EXPECT_TRUE(error->isVisibleTo(window.window()));
  EXPECT_EQ(error->text(), QStringLiteral("Choose a less predictable PIN (avoid 0000, 1234, …)."));
  EXPECT_EQ(server.requestCount(), 0) << "a weak PIN never reaches the server";

  // A refusal leaves the typed digits in place, and with six already there the fields would take
  // no more.
  pin()->clear();
  confirm->clear();
  // 8901 passes the local rule because 9 to 0 is not a step of one, so this PIN does reach the
  // server.
  QTest::keyClicks(pin(), "8901");
  QTest::keyClicks(confirm, "890");
  EXPECT_FALSE(submit()->isEnabled()) << "the confirmation differs";
  QTest::keyClicks(confirm, "1");
  submit()->click();  // the server finds it weak after all
  // The request count alone would end the wait before the reply is handled. Waiting for the button
  // as well matters for the next submit, since a click on a disabled button does nothing.
  ASSERT_TRUE(processEventsUntil([&] { return server.requestCount() == 1 && submit()->isEnabled(); }));
  EXPECT_EQ(error->text(), QStringLiteral("Choose a less predictable PIN (avoid 0000, 1234, …)."));
  EXPECT_EQ(pin()->text(), QStringLiteral("8901")) << "the fields keep what was typed";

  submit()->click();
  // The same digits are sent again and accepted this time. The reason is an empty string because
  // the options asked for none.
  EXPECT_EQ(finish(std::move(asking)), (ManagerPinResult{QStringLiteral("8901"), QString()}));
  // Requests count from zero, so this is the second one. The comparison covers the whole body,
  // which holds the PIN and no other key.
  EXPECT_EQ(server.request(1).bodyJson(), Json({{"pin", "8901"}}));
  // The session's user is updated in place. That is why the next opening verifies without another
  // signIn().
  EXPECT_EQ(ownContainer->read(currentUserProvider)->hasPin, std::optional<bool>(true));

  QCoro::Task<std::optional<ManagerPinResult>> again = open();
  EXPECT_EQ(find<QLineEdit>(window.window(), "manager-pin-setup-confirm"), nullptr) << "verify mode now";
  find<QPushButton>(window.window(), "manager-pin-cancel")->click();
  EXPECT_EQ(finish(std::move(again)), std::nullopt);
}

TEST_F(ManagerPinDialogTest, FailedSetUpShowsTheConnectionText) {
  signIn("owner", false);
  // This reply carries no error code, unlike the weak_pin refusal, and gets the general connection
  // text.
  server.enqueue("POST", "/api/users/me/pin", Response::json(500, R"({"ok":false})"));
  QCoro::Task<std::optional<ManagerPinResult>> asking = open();
  QTest::keyClicks(pin(), "2580");
  QTest::keyClicks(find<QLineEdit>(window.window(), "manager-pin-setup-confirm"), "2580");
  submit()->click();
  auto *error = find<QLabel>(window.window(), "manager-pin-setup-error");
  // The text is set only once the reply has been handled, so it is the thing to wait for.
  ASSERT_TRUE(processEventsUntil([&] { return !error->text().isEmpty(); }));
  EXPECT_EQ(error->text(), QStringLiteral("Couldn't set your PIN. Check your connection and try again."));
  // A failed set-up must leave the session as it was; with true here, the next opening would ask
  // for a PIN that was never set.
  EXPECT_EQ(ownContainer->read(currentUserProvider)->hasPin, std::optional<bool>(false));
  find<QPushButton>(window.window(), "manager-pin-cancel")->click();
  EXPECT_EQ(finish(std::move(asking)), std::nullopt);
}

// A language switched while the dialog is open: set-up mode with a refusal shown, and the notice for staff
// without a PIN. No English text the dialog has in Bengali is left, and what was typed stays.
TEST_F(ManagerPinDialogTest, ALanguageSwitchTurnsTheOpenDialogBengaliWithWhatWasTyped) {
  // Saves the locale before the first switch and puts it back on every way out, including the
  // early return of a failed ASSERT, so later tests don't run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  signIn("admin", false);
  ManagerPinOptions options;
  // Words in both languages let an open dialog change its title and hint. They win over the plain
  // title argument, which stays English in the Bengali window below.
  options.titleWords = ManagerPinWords{QStringLiteral("Revoke device"), QStringLiteral("ডিভাইস বাতিল করুন")};
  options.hintWords = ManagerPinWords{QStringLiteral("The device signs out at once."), QStringLiteral("ডিভাইসটি সঙ্গে সঙ্গে সাইন আউট হবে।")};
  options.reasonRequired = true;
  options.reasonMaxLength = 200;
  // Brings a dialog in the given window to one fixed state: set-up mode, all fields filled, the
  // weak PIN refused. The three openings must match, because their shown texts are compared with
  // each other.
  const auto opened = [&](ModalWindow &on) {
    QCoro::Task<std::optional<ManagerPinResult>> asking =
        showManagerPinDialog(on.window(), ownContainer.get(), QStringLiteral("Revoke device"), options);
    ModalWindow::settle();
    QTest::keyClicks(find<QLineEdit>(on.window(), "manager-pin-field"), "1234");
    QTest::keyClicks(find<QLineEdit>(on.window(), "manager-pin-setup-confirm"), "1234");
    QTest::keyClicks(find<QLineEdit>(on.window(), "manager-pin-reason"), "lost till");
    find<QPushButton>(on.window(), "manager-pin-submit")->click();  // a weak PIN: the dialog's own refusal
    ModalWindow::settle();
    return asking;
  };
  // Closes the dialog and awaits its task while the window still exists; the first two windows go
  // at the end of their blocks.
  const auto cancel = [](ModalWindow &on, QCoro::Task<std::optional<ManagerPinResult>> asking) {
    find<QPushButton>(on.window(), "manager-pin-cancel")->click();
    ModalWindow::settle();
    EXPECT_EQ(awaitTask(std::move(asking)), std::nullopt);
  };
  QSet<QString> englishTexts;
  QSet<QString> bengaliTexts;
  {
    ModalWindow english(1200, 800, Brightness::light, false);
    QCoro::Task<std::optional<ManagerPinResult>> asking = opened(english);
    englishTexts = shownTextsIn(english.window());
    cancel(english, std::move(asking));
  }
  {
    ModalWindow bengali(1200, 800, Brightness::light, true);
    QCoro::Task<std::optional<ManagerPinResult>> asking = opened(bengali);
    bengaliTexts = shownTextsIn(bengali.window());
    EXPECT_EQ(find<QLabel>(bengali.window(), "manager-pin-title")->text(), QStringLiteral("ডিভাইস বাতিল করুন"));
    cancel(bengali, std::move(asking));
  }
  QCoro::Task<std::optional<ManagerPinResult>> asking = opened(window);
  // Makes sure the dialog is in English before the switch, or the checks after it would prove
  // nothing.
  ASSERT_EQ(find<QLabel>(window.window(), "manager-pin-setup-error")->text(),
            QStringLiteral("Choose a less predictable PIN (avoid 0000, 1234, …)."));
  setAppLocale(localeOf(AppLanguage::bn));
  ModalWindow::settle();
  // Taken from the same open dialog, not a new one, so texts fixed at opening would show up here.
  const QSet<QString> switched = shownTextsIn(window.window());
  const QStringList left = englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
  EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
  // Checks the check: with the English texts passed as the switched ones, leftovers must be
  // reported. Otherwise the empty list above could come from a comparison that finds nothing.
  EXPECT_FALSE(englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
  EXPECT_EQ(find<QLabel>(window.window(), "manager-pin-setup-error")->text(),
            QStringLiteral("সহজে অনুমানযোগ্য পিন এড়িয়ে চলুন (যেমন 0000, 1234)।"));
  EXPECT_EQ(pin()->text(), QStringLiteral("1234"));
  EXPECT_EQ(find<QLineEdit>(window.window(), "manager-pin-reason")->text(), QStringLiteral("lost till"));
  // "lost till" has nine characters, and the counter's digits turn Bengali along with its text.
  EXPECT_EQ(find<QLabel>(window.window(), "manager-pin-reason-counter")->text(), QStringLiteral("৯/২০০"));
  EXPECT_EQ(server.requestCount(), 0);
  cancel(window, std::move(asking));

  // The notice for staff without a PIN follows too.
  setAppLocale(localeOf(AppLanguage::en));
  // Replaces the admin with a cashier in the same container, so the next opening shows the notice.
  signIn("cashier", false);
  QCoro::Task<std::optional<ManagerPinResult>> notice = open();
  auto *title = find<QLabel>(window.window(), "manager-pin-needed-title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Manager PIN needed"));
  setAppLocale(localeOf(AppLanguage::bn));
  ModalWindow::settle();
  // The label found before the switch is read again, so the notice must change its text in place
  // and not rebuild its widgets.
  EXPECT_EQ(title->text(), QStringLiteral("ম্যানেজার পিন প্রয়োজন"));
  EXPECT_EQ(find<QPushButton>(window.window(), "manager-pin-needed-close")->text(), QStringLiteral("বন্ধ"));
  find<QPushButton>(window.window(), "manager-pin-needed-close")->click();
  EXPECT_EQ(finish(std::move(notice)), std::nullopt);
}

}  // namespace manager_pin_dialog_test
}  // namespace tavro::test::api_client_support
