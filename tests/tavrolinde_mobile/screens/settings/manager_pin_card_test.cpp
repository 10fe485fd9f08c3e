// The manager PIN card and its dialog against the loopback API: who sees it, the checks made before
// anything is sent, the bodies of a set and a change, the server's refusals and a dialog closed mid-way.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/screens/settings/manager_pin_card.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Tests here build their own fixture through openAs and then work the dialog by widget name. The
// helpers look a widget up again on every call, so no test keeps a pointer to a dialog that has
// since closed.
class ManagerPinCardTest : public ::testing::Test {
 protected:
  // The focus category is set before the page opens, so that it opens on the security settings.
  // Sending the posted DeferredDelete events then carries out pending deleteLater calls at once;
  // otherwise a widget already replaced could still be found by its name.
  std::unique_ptr<SettingsFixture> openAs(SettingsUser user) {
    auto f = std::make_unique<SettingsFixture>(SettingsSetup{.user = user});
    f->container.set(settingsFocusCategoryProvider, SettingsCategoryId::security);
    f->open();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return f;
  }
  // A failed ASSERT in here returns from this helper and not from the test that called it.
  void openDialog(SettingsFixture &f) {
    f.click("settings-manager-pin-button");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("manager-pin-dialog") != nullptr; }));
  }
  QPushButton *submit(SettingsFixture &f) { return f.shown<QPushButton>("manager-pin-submit"); }
  // Typing adds to what a field already holds, so a caller that reuses the dialog clears both
  // fields first. An empty `current` leaves the current PIN field alone, as when a first PIN is
  // set.
  void enter(SettingsFixture &f, const QString &pin, const QString &confirm, const QString &current = QString()) {
    if (!current.isEmpty()) f.type("manager-pin-current", current);
    f.type("manager-pin-new", pin);
    f.type("manager-pin-confirm", confirm);
  }
  // Gives an empty string while no error shows, so a wait can poll it without a null check.
  QString error(SettingsFixture &f) {
    auto *label = f.shown<QLabel>("manager-pin-error");
    return label ? label->text() : QString();
  }
};

TEST_F(ManagerPinCardTest, OnlyOwnersAndAdminsSeeTheCardAndWithoutAPinItAsksToSetOne) {
  for (const char *role : {"viewer", "cashier", "pharmacist"}) {
    auto f = openAs({.role = QString::fromLatin1(role)});
    EXPECT_FALSE(f->shown("settings-manager-pin-button")) << role;
  }
  // A user whose PIN state is unknown (nullopt) is offered the same "Set PIN" as one known to have
  // none.
  auto f = openAs({.hasPin = std::nullopt});
  ASSERT_TRUE(f->shown<QPushButton>("settings-manager-pin-button"));
  EXPECT_EQ(f->shown<QPushButton>("settings-manager-pin-button")->text(), QStringLiteral("Set PIN"));
  EXPECT_EQ(f->shown<QLabel>("settings-manager-pin-icon")->property("tone").toString(), QStringLiteral("warning"));
  EXPECT_EQ(f->shown<QLabel>("settings-manager-pin-icon")->property("glyph").toString(), QStringLiteral("unlock"));
  // The fixture's default user already has a PIN, so changing just the role is enough to get the
  // "Change" form of the card.
  auto set = openAs({.role = QStringLiteral("admin")});
  EXPECT_EQ(set->shown<QPushButton>("settings-manager-pin-button")->text(), QStringLiteral("Change"));
  EXPECT_EQ(set->shown<QLabel>("settings-manager-pin-icon")->property("glyph").toString(), QStringLiteral("lock"));
  EXPECT_EQ(set->shown<QLabel>("settings-manager-pin-icon")->property("tone").toString(), QStringLiteral("fgMuted"));
}

TEST_F(ManagerPinCardTest, WeakPinsAreRefusedHereAndOthersAreSent) {
  auto f = openAs({.hasPin = false});
  // The 500 keeps the dialog open after each PIN that is sent, so one dialog serves both loops.
  f->server.route(QStringLiteral("POST"), QStringLiteral("/api/users/me/pin"), errorCode(500, "server_error"));
  openDialog(*f);
  const QString weak = AppLocalizations::of(&f->window).managerPinSetupWeak();
  // One digit repeated (0000, 777777), a run rising by one (1234, 0123, 456789) or a run falling
  // by one (4321, 9876, 543210).
  for (const char *pin : {"0000", "777777", "1234", "0123", "456789", "4321", "9876", "543210"}) {
    // Without clearing, 777777 typed after 0000 would leave 000077 in a field that holds six
    // digits, and that is no longer the PIN under test.
    f->shown<QLineEdit>("manager-pin-new")->clear();
    f->shown<QLineEdit>("manager-pin-confirm")->clear();
    enter(*f, QString::fromLatin1(pin), QString::fromLatin1(pin));
    // Weakness is judged on the press and not while typing: the button is enabled for a weak PIN
    // and the press brings the error.
    ASSERT_TRUE(submit(*f)->isEnabled()) << pin;
    submit(*f)->click();
    f->settle();
    EXPECT_EQ(error(*f), weak) << pin;
  }
  // Has to stand before the next loop, which does send.
  EXPECT_TRUE(f->requestsTo("POST", "/api/users/me/pin").isEmpty());
  int sent = 0;
  // Near misses that must pass: 8901 and 2109 step between 9 and 0, which does not count as a run,
  // and 1235 breaks its run at the last digit.
  for (const char *pin : {"8901", "2109", "1212", "1122", "1235", "2580"}) {
    f->shown<QLineEdit>("manager-pin-new")->clear();
    f->shown<QLineEdit>("manager-pin-confirm")->clear();
    enter(*f, QString::fromLatin1(pin), QString::fromLatin1(pin));
    submit(*f)->click();
    ++sent;
    // Waits for the button as well as the request, because click() on a disabled button does
    // nothing and the next PIN would go unsent.
    ASSERT_TRUE(f->settleUntil([&] { return f->requestsTo("POST", "/api/users/me/pin").size() == sent && submit(*f)->isEnabled(); }))
        << pin;
    // The whole body is compared, so a current_pin key sent while setting a first PIN would fail
    // here.
    EXPECT_EQ(f->requestsTo("POST", "/api/users/me/pin").last().bodyJson(), (Json{{"pin", pin}}));
  }
}

TEST_F(ManagerPinCardTest, SubmitWaitsForMatchingFourToSixDigits) {
  auto f = openAs({.hasPin = false});
  openDialog(*f);
  // Both lengths are allowed, so the mismatch alone keeps Submit off.
  enter(*f, QStringLiteral("12345"), QStringLiteral("1234"));
  EXPECT_FALSE(submit(*f)->isEnabled());
  f->shown<QLineEdit>("manager-pin-new")->clear();
  f->shown<QLineEdit>("manager-pin-confirm")->clear();
  // These match but are one digit short.
  enter(*f, QStringLiteral("890"), QStringLiteral("890"));
  EXPECT_FALSE(submit(*f)->isEnabled());
  // Typed after the 890 already there: 1, 2 and 3 fill the field to six, 4 no longer fits and x is
  // not a digit. The confirmation still reads 890, so Submit stays off.
  f->type("manager-pin-new", QStringLiteral("1234x"));
  EXPECT_EQ(f->shown<QLineEdit>("manager-pin-new")->text(), QStringLiteral("890123"));
  EXPECT_FALSE(submit(*f)->isEnabled());
}

TEST_F(ManagerPinCardTest, ChangingSendsTheCurrentPinAndTheServersRefusalsAreNamed) {
  auto f = openAs({});
  openDialog(*f);
  // The new PIN is complete and confirmed, so the three-digit current PIN is what holds Submit
  // back.
  enter(*f, QStringLiteral("8901"), QStringLiteral("8901"), QStringLiteral("135"));
  EXPECT_FALSE(submit(*f)->isEnabled());
  const QString failed = AppLocalizations::of(&f->window).managerPinSetupFailed();
  // Two codes have their own text, weak_pin shares the text of the local check, and a code with no
  // text of its own falls back to the general failure.
  const struct {
    LoopbackHttpResponse answer;
    QString text;
  } cases[] = {
      {errorCode(422, "current_pin_invalid"), QStringLiteral("Current PIN is incorrect.")},
      {errorCode(422, "current_pin_required"), QStringLiteral("Enter your current PIN.")},
      {errorCode(422, "weak_pin"), AppLocalizations::of(&f->window).managerPinSetupWeak()},
      {errorCode(500, "server_error"), failed},
  };
  // Added to the 135 already in the field, this makes 1357, the current_pin expected in the body
  // below.
  f->type("manager-pin-current", QStringLiteral("7"));
  ASSERT_TRUE(submit(*f)->isEnabled());
  int sent = 0;
  for (const auto &c : cases) {
    f->server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/users/me/pin"), c.answer);
    submit(*f)->click();
    ++sent;
    // The wait is for this case's own text, since the error of the case before may still be
    // showing.
    ASSERT_TRUE(f->settleUntil([&] { return error(*f) == c.text; })) << c.text.toStdString();
    EXPECT_TRUE(f->shown("manager-pin-dialog"));
    // A refusal keeps what was typed, which is why the loop can press again without filling the
    // fields anew.
    EXPECT_EQ(f->shown<QLineEdit>("manager-pin-new")->text(), QStringLiteral("8901"));
  }
  EXPECT_EQ(f->requestsTo("POST", "/api/users/me/pin").last().bodyJson(), (Json{{"pin", "8901"}, {"current_pin", "1357"}}));
  EXPECT_EQ(f->requestsTo("POST", "/api/users/me/pin").size(), sent);
}

TEST_F(ManagerPinCardTest, ASavedPinIsToldAndTheCardOffersAChange) {
  auto f = openAs({.hasPin = false});
  f->server.route(QStringLiteral("POST"), QStringLiteral("/api/users/me/pin"), okData(Json{{"has_pin", true}}));
  openDialog(*f);
  enter(*f, QStringLiteral("8901"), QStringLiteral("8901"));
  submit(*f)->click();
  // The checks below read at once after the notice, so by then the dialog must be closed and the
  // user updated.
  ASSERT_TRUE(f->settleUntil([&] { return !f->snack().isEmpty(); }));
  EXPECT_EQ(f->snack(), QStringLiteral("Manager PIN updated."));
  EXPECT_FALSE(f->shown("manager-pin-dialog"));
  // The shared user state must change too, not just the card's label.
  EXPECT_EQ(f->container.read(currentUserProvider)->hasPin, true);
  EXPECT_EQ(f->shown<QPushButton>("settings-manager-pin-button")->text(), QStringLiteral("Change"));
}

TEST_F(ManagerPinCardTest, ADialogClosedWhileTheRequestRunsIgnoresTheAnswer) {
  auto f = openAs({.hasPin = false});
  // The handler runs when the request has come in and its answer has not yet gone out, so pressing
  // Escape in it puts the close between the two without relying on timing.
  f->server.route(QStringLiteral("POST"), QStringLiteral("/api/users/me/pin"), [&](const test::LoopbackHttpRequest &) {
    // Closed before the answer arrives.
    QTest::keyClick(f->shown("manager-pin-dialog"), Qt::Key_Escape);
    return okData(Json{{"has_pin", true}});
  });
  openDialog(*f);
  enter(*f, QStringLiteral("8901"), QStringLiteral("8901"));
  submit(*f)->click();
  ASSERT_TRUE(f->settleUntil([&] { return !f->requestsTo("POST", "/api/users/me/pin").isEmpty(); }));
  // This wait is meant to run out: it gives a late answer time to show itself as a notice or a
  // changed user.
  EXPECT_FALSE(f->settleUntil([&] { return !f->snack().isEmpty() || f->container.read(currentUserProvider)->hasPin == true; }, 200))
      << "the answer to a closed dialog was taken";
  EXPECT_FALSE(f->shown("manager-pin-dialog"));
  EXPECT_TRUE(f->snack().isEmpty());
  // Compared with true because hasPin is optional: both false and no value pass.
  EXPECT_NE(f->container.read(currentUserProvider)->hasPin, true);
}

}  // namespace
}  // namespace tavro::settings_test
