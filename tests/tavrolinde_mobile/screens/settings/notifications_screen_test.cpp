// The notifications page in the real shell against a loopback server: who may open it, the owner's digest
// (its form kept across reloads, the Save rule, the number field's filter, the manager PIN and exactly what
// a save sends, offline and refused saves), the receipt SMS and due reminder switches showing what the
// server kept, and the push card over scripted registration states.
#include "tests/tavrolinde_mobile/screens/settings/notifications_fixture.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/push/push_registration.h"
#include "tavrolinde_mobile/src/screens/settings/customer_receipt_sms_section_p.h"
#include "tavrolinde_mobile/src/screens/settings/push_notifications_card.h"
#include "tavrolinde_mobile/src/services/app_settings_page_provider.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/fake_app_settings_page.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

TEST(NotificationsPage, ACashierSeesOnlyNotAllowedAndNothingIsAsked) {
  SettingsSetup setup;
  setup.user = SettingsUser{QStringLiteral("cashier")};
  NotificationsFixture f(setup);
  // Tenant reads made before the page opens are not the page's, so that count is compared with
  // this starting value. The other two paths are expected at zero outright.
  const int before = f.server.requestCount(QStringLiteral("GET"), kTenant);
  f.openNotifications();
  auto *gate = f.shown<EmptyState>("notifications-not-allowed");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->setup().message, QStringLiteral("Only an owner or admin can change notification settings."));
  // A request could still arrive shortly after the page has settled, so the test watches for a
  // while for what must not come before it checks the final counts.
  EXPECT_FALSE(f.settleUntil([&] {
    return f.server.requestCount(QStringLiteral("GET"), kTenant) > before || f.server.requestCount(QStringLiteral("GET"), kReceipt) > 0 ||
           f.server.requestCount(QStringLiteral("GET"), kReminders) > 0;
  }, 100)) << "a cashier's page read the settings";
  EXPECT_EQ(f.server.requestCount(QStringLiteral("GET"), kTenant), before);
  EXPECT_EQ(f.server.requestCount(QStringLiteral("GET"), kReceipt), 0);
  EXPECT_EQ(f.server.requestCount(QStringLiteral("GET"), kReminders), 0);
}

TEST(NotificationsPage, TheDigestIsFilledOnceAndALaterReloadLeavesWhatWasTyped) {
  // The spaces around the stored number are there on purpose: the field must be filled with the
  // trimmed form.
  NotificationsFixture f({}, Json{{"daily_digest_enabled", true}, {"digest_msisdn", " 01711000000 "}});
  f.openNotifications();
  EXPECT_TRUE(f.checked("digest-enabled-switch"));
  EXPECT_EQ(f.fieldText(), QStringLiteral("01711000000"));
  f.shown<QLineEdit>("digest-msisdn-field")->clear();
  f.type("digest-msisdn-field", QStringLiteral("01811"));
  // Both values differ from what the form holds, so a refill of either the switch or the number
  // would show.
  f.server.route(QStringLiteral("GET"), kTenant, okData(Json{{"daily_digest_enabled", false}, {"digest_msisdn", "01999999999"}}));
  f.container.invalidate(tenantSettingsProvider);
  ASSERT_TRUE(f.settleUntil([&] { return f.server.requestCount(QStringLiteral("GET"), kTenant) >= 2; }));
  // The request reaching the server does not mean its answer has reached the provider. Without
  // this second wait the field could be checked before the reload had any chance to overwrite it.
  EXPECT_TRUE(f.settleUntil([&] { return !f.container.read(tenantSettingsProvider).isLoading(); })) << "the reload's answer is in";
  EXPECT_EQ(f.fieldText(), QStringLiteral("01811"));
  EXPECT_TRUE(f.checked("digest-enabled-switch"));
}

// Save is enabled when the digest is on in the form or on the server. The test walks through off
// and off, on and off, off and on, and back to off and off.
TEST(NotificationsPage, SaveIsOffOnlyWhileTheDigestIsOffInTheFormAndOnTheServer) {
  NotificationsFixture f;
  f.openNotifications();
  EXPECT_FALSE(f.checked("digest-enabled-switch"));
  EXPECT_EQ(f.fieldText(), QString());
  EXPECT_FALSE(f.enabled("digest-save-button"));
  EXPECT_FALSE(f.enabled("digest-msisdn-field"));
  f.click("digest-enabled-switch");
  EXPECT_TRUE(f.enabled("digest-save-button"));
  EXPECT_TRUE(f.enabled("digest-msisdn-field"));
  // Letters, spaces and dashes are dropped; the field holds at most 32.
  f.type("digest-msisdn-field", QStringLiteral("01a7-1 1+"));
  // From "01a7-1 1+" the digits 0, 1, 7, 1, 1 and the plus sign remain, six characters.
  EXPECT_EQ(f.fieldText(), QStringLiteral("01711+"));
  // Typed after those six characters, 26 of the 40 nines fit before the field is full at 32.
  f.type("digest-msisdn-field", QString(40, QLatin1Char('9')));
  EXPECT_EQ(f.fieldText().size(), 32);
  f.pressSaveAndEnter(QStringLiteral("1234"), QString());
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Notification settings saved"));
  // Saved on: switching it off keeps Save, so that off can be saved; once saved off, Save is off again.
  f.click("digest-enabled-switch");
  // The PATCH route answers with an empty object and the GET route still says off, so the "on"
  // that keeps Save enabled here can come from nothing but the value that was sent.
  EXPECT_TRUE(f.enabled("digest-save-button"));
  // Both saves give the same notice. Left showing, the first one would end the next waitSnack
  // before the second save is done.
  AppSnackBarMessenger::of(&f.window).hideCurrent();
  f.pressSaveAndEnter(QStringLiteral("1234"), QString());
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Notification settings saved"));
  // Now the form and the last saved value are both off, which closes the round.
  EXPECT_FALSE(f.enabled("digest-save-button"));
  EXPECT_EQ(f.bodies("PATCH", kTenant).size(), 2);
  EXPECT_EQ(f.bodies("PATCH", kTenant).back()["daily_digest_enabled"], false);
}

TEST(NotificationsPage, ASaveCarriesThePinHashTheUserAndTheTrimmedReasonOnlyWhenGiven) {
  // Two rounds with a fresh fixture each: a reason with spaces around it must arrive as "late",
  // and an empty one must leave the key out of the body altogether.
  for (const QString &reason : {QStringLiteral("  late "), QString()}) {
    NotificationsFixture f;
    f.openNotifications();
    f.click("digest-enabled-switch");
    f.pressSaveAndEnter(QStringLiteral("1234"), reason);
    EXPECT_EQ(f.waitSnack(), QStringLiteral("Notification settings saved"));
    // The body is compared whole, so an unexpected key fails as well. The hash is taken over the
    // user id, a colon and the PIN, here usr_owner_1:1234, and the PIN itself is not among the
    // keys. A number left blank is sent as an empty string.
    Json expected{{"daily_digest_enabled", true},
                  {"digest_msisdn", ""},
                  {"manager_pin_hash", sha256Hex(QStringLiteral("usr_owner_1:1234")).toStdString()},
                  {"manager_user_id", "usr_owner_1"}};
    if (!reason.isEmpty()) expected["reason"] = "late";
    // Has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(f.bodies("PATCH", kTenant).size(), 1);
    EXPECT_EQ(f.bodies("PATCH", kTenant).front(), expected);
  }
}

TEST(NotificationsPage, CancellingThePinSendsNothingAndNoUserIdAsksNoPin) {
  {
    NotificationsFixture f;
    f.openNotifications();
    f.click("digest-enabled-switch");
    f.click("digest-save-button");
    // Ends on whichever part of the dialog shows first; the cancel button is then required
    // separately.
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("manager-pin-cancel") != nullptr || f.shown<QLineEdit>("digest-pin") != nullptr; }));
    QWidget *cancel = f.shown("manager-pin-cancel");
    ASSERT_NE(cancel, nullptr);
    f.click("manager-pin-cancel");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("manager-pin-cancel") == nullptr; }));
    // Gives a save that wrongly goes ahead time to reach the server or show a notice.
    EXPECT_FALSE(f.settleUntil([&] { return !f.bodies("PATCH", kTenant).isEmpty() || !f.snack().isEmpty(); }, 100)) << "a cancelled PIN saved";
    EXPECT_TRUE(f.bodies("PATCH", kTenant).isEmpty());
    EXPECT_TRUE(f.snack().isEmpty());
  }
  NotificationsFixture f;
  // The usual signed-in user with the id blanked. The id goes into both the PIN hash and the body,
  // so without it a save cannot be made up.
  AuthUser nameless = settingsUser(SettingsUser{});
  nameless.id.clear();
  // Done before the page opens and with the active workspace kept, so the missing id is the one
  // thing that differs from a normal session.
  f.container.notifier(authNotifierProvider).setAuthState(Authenticated{*f.container.notifier(workspacesProvider).active(), nameless, false});
  f.openNotifications();
  f.click("digest-enabled-switch");
  f.click("digest-save-button");
  // The refusal comes in place of the PIN dialog and not after it, which the next check confirms.
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Sign in required to change settings"));
  EXPECT_EQ(f.shown("digest-pin"), nullptr);
}

TEST(NotificationsPage, OfflineAndRefusedSavesAreToldRecordedAndKeepTheForm) {
  // A reset connection is told as being offline, with the warning that nothing was queued. A 422
  // shows the server's own message word for word. Both leave a breadcrumb that names the kind of
  // error.
  const struct {
    const char *label;
    LoopbackHttpResponse answer;
    QString told;
    const char *crumb;
  } cases[] = {
      {"offline", LoopbackHttpResponse::connectionReset(),
       QStringLiteral("You're offline — changing settings needs a connection. The change was NOT queued."), "digest-save TenantSettingsOffline"},
      {"refused", LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "invalid_manager_pin"}, {"message", "The manager PIN is not right"}}}}),
       QStringLiteral("The manager PIN is not right"), "digest-save TenantSettingsRejected"},
  };
  for (const auto &c : cases) {
    NotificationsFixture f;
    // Replaces the accepting PATCH route that the fixture set up in its constructor.
    f.server.route(QStringLiteral("PATCH"), kTenant, c.answer);
    f.openNotifications();
    f.click("digest-enabled-switch");
    f.type("digest-msisdn-field", QStringLiteral("01711000000"));
    // Cleared just before the save, so that the single settings.fail entry counted below is sure
    // to come from it.
    Breadcrumbs::clear();
    f.pressSaveAndEnter(QStringLiteral("1234"), QString());
    EXPECT_EQ(f.waitSnack(), c.told) << c.label;
    const QStringList crumbs = Breadcrumbs::snapshot().filter(QStringLiteral("settings.fail"));
    ASSERT_EQ(crumbs.size(), 1) << c.label;
    // Matched at the end, so whatever the breadcrumb carries before the category does not matter.
    EXPECT_TRUE(crumbs.front().endsWith(QStringLiteral("settings.fail ") + QString::fromLatin1(c.crumb))) << crumbs.front().toStdString();
    // The number typed and an enabled Save are what let the user try again without starting over.
    EXPECT_EQ(f.fieldText(), QStringLiteral("01711000000")) << c.label;
    EXPECT_TRUE(f.enabled("digest-save-button")) << c.label;
  }
}

TEST(NotificationsPage, TheDigestNamesExpiringBatchesOnlyWhereStockExpires) {
  // Two verticals where the phrase must appear and two where it must not; comparing contains()
  // with `expiry` checks both directions.
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::supermarket, BusinessVertical::gadget, BusinessVertical::motors}) {
    SettingsSetup setup;
    setup.vertical = vertical;
    NotificationsFixture f(setup);
    f.openNotifications();
    const bool expiry = vertical == BusinessVertical::virarozi || vertical == BusinessVertical::supermarket;
    EXPECT_EQ(f.shown<QLabel>("digest-description")->text().contains(QStringLiteral("batches expiring within 90 days")), expiry)
        << businessVerticalWireName(vertical).toStdString();
  }
}

TEST(NotificationsPage, TheTwoSwitchesSendTheirValueAndShowWhatTheServerKept) {
  NotificationsFixture f;
  // Answers "off" whatever is sent, unlike the fixture's route, which echoes the channel. A switch
  // that showed its own value instead of the answer would stay on and be caught.
  f.server.route(QStringLiteral("PUT"), kReceipt, okData(Json{{"channel", "off"}, {"default_channel", "off"}}));
  f.openNotifications();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("customer-receipt-sms-switch") && f.shown("auto-reminders-switch"); }));
  // This line follows default_channel, not the channel in use.
  EXPECT_EQ(f.shown<QLabel>("customer-receipt-sms-section-default")->text(), QStringLiteral("Off by default."));
  f.click("customer-receipt-sms-switch");
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Setting saved"));
  // Comparing the full list checks two things at once: a single request went out, and it held
  // nothing but the channel.
  EXPECT_EQ(f.bodies("PUT", kReceipt), (QList<Json>{Json{{"channel", "sms"}}}));
  // The server kept it off.
  EXPECT_FALSE(f.checked("customer-receipt-sms-switch"));
  // The next save gives the same text, so the first notice is hidden to tell them apart.
  AppSnackBarMessenger::of(&f.window).hideCurrent();
  // The reminders route is still the fixture's echo, so the value sent comes back as stored and
  // this switch ends up on.
  f.click("auto-reminders-switch");
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Setting saved"));
  EXPECT_EQ(f.bodies("PUT", kReminders), (QList<Json>{Json{{"auto_reminders_enabled", true}}}));
  // The snack may still be the first save's on a busy machine: wait for the switch itself.
  EXPECT_TRUE(f.settleUntil([&] { return f.checked("auto-reminders-switch"); }));
}

// Runs the same course for both cards: the save is held at the server, the saving state is looked
// at, then the failure is let through.
TEST(NotificationsPage, TwoQuickFlipsSendOneRequestAndAFailedSaveIsToldRecordedAndUndone) {
  const struct {
    const char *section;
    const char *switchKey;
    QString path;
    const char *crumb;
  } cards[] = {
      {"customer-receipt-sms-section", "customer-receipt-sms-switch", kReceipt, "customer-receipt-sms-save AuthServerError"},
      {"auto-reminders-section", "auto-reminders-switch", kReminders, "due-reminders-save AuthServerError"},
  };
  for (const auto &card : cards) {
    NotificationsFixture f;
    // The gate holds back the 500 until release(), so the saving state lasts as long as the checks
    // need and does not depend on speed.
    auto gate = test::LoopbackHttpGate::create();
    LoopbackHttpResponse held = errorCode(500, "boom");
    held.gate = gate;
    f.server.route(QStringLiteral("PUT"), card.path, held);
    f.openNotifications();
    ASSERT_TRUE(f.settleUntil([&] { return f.shown(card.switchKey) != nullptr; }));
    f.click(card.switchKey);
    // With the request at the server and its answer held, the card is certain to be in the middle
    // of saving.
    ASSERT_TRUE(f.settleUntil([&] { return f.server.requestCount(QStringLiteral("PUT"), card.path) == 1; }));
    // While it saves the switch is a progress ring: there is nothing to flip again.
    EXPECT_EQ(f.shown(card.switchKey), nullptr) << card.section;
    // The ring's name is the section's name with a suffix, for example
    // auto-reminders-section-saving.
    EXPECT_NE(f.shown(QString::fromLatin1(card.section) + QStringLiteral("-saving")), nullptr) << card.section;
    // Cleared while the answer is still held, so the failure's own breadcrumb is the one counted.
    Breadcrumbs::clear();
    gate->release();
    EXPECT_EQ(f.waitSnack(), QStringLiteral("Could not save the setting")) << card.section;
    // The flip to on is undone, since the server did not take it.
    EXPECT_FALSE(f.checked(card.switchKey)) << card.section;
    EXPECT_EQ(f.server.requestCount(QStringLiteral("PUT"), card.path), 1);
    const QStringList crumbs = Breadcrumbs::snapshot().filter(QStringLiteral("settings.fail"));
    ASSERT_EQ(crumbs.size(), 1) << card.section;
    EXPECT_TRUE(crumbs.front().endsWith(QStringLiteral("settings.fail ") + QString::fromLatin1(card.crumb))) << crumbs.front().toStdString();
  }
}

TEST(NotificationsPage, ADefaultOfSmsSaysOnByDefaultAndAFailedLoadOffersRetry) {
  NotificationsFixture f;
  // Channel and default differ on purpose: the line must follow the default (sms, on) while the
  // switch follows the channel (off).
  f.server.route(QStringLiteral("GET"), kReceipt, okData(Json{{"channel", "off"}, {"default_channel", "sms"}}));
  // Just the reminders fail to load, which shows that the receipt card does not depend on them.
  f.server.route(QStringLiteral("GET"), kReminders, errorCode(500, "boom"));
  f.openNotifications();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("customer-receipt-sms-switch") && f.shown("auto-reminders-retry"); }));
  EXPECT_EQ(f.shown<QLabel>("customer-receipt-sms-section-default")->text(), QStringLiteral("On by default."));
  EXPECT_FALSE(f.checked("customer-receipt-sms-switch"));
  // The route has to be changed before the press, or the retry would meet the same 500.
  f.server.route(QStringLiteral("GET"), kReminders, okData(Json{{"auto_reminders_enabled", true}}));
  f.click("auto-reminders-retry");
  // `checked` is false while the switch is not shown, so this wait covers both its return and its
  // value.
  ASSERT_TRUE(f.settleUntil([&] { return f.checked("auto-reminders-switch"); }));
}

TEST(NotificationsPage, WithoutAWorkspaceClientThePageCannotLoadAndTheReceiptCardAsksToSignIn) {
  SettingsSetup setup;
  setup.client = false;
  NotificationsFixture f(setup);
  f.openNotifications();
  // Without a client the page ends in its error state, which is why the receipt card is built on
  // its own below.
  ASSERT_NE(f.shown<EmptyState>("notifications-error"), nullptr);
  // The card alone, as it stands with no client: off by the provider's fallback, and a flip asks to sign in.
  auto *card = new CustomerReceiptSmsSection(f.container, f.app);
  card->resize(600, 200);
  card->show();
  // Searched for under the card itself, so that the switch found belongs to this card.
  ASSERT_TRUE(f.settleUntil([&] { return test::findNamed<QCheckBox>(card, QStringLiteral("customer-receipt-sms-switch")) != nullptr; }));
  QCheckBox *box = test::findNamed<QCheckBox>(card, QStringLiteral("customer-receipt-sms-switch"));
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Please sign in."));
  // With nobody to save for, the flip does not stay.
  EXPECT_FALSE(box->isChecked());
  // Deleted while the fixture, whose container the card was given, is still alive. `box` is part
  // of the card and must not be used after this.
  delete card;
}

TEST(PushCard, EachRegistrationStateHasItsLineExplanationAndAction) {
  using A = PushAvailability;
  using P = PushPermission;
  // The rows show which condition wins. An unavailable platform or missing setup outranks a
  // granted permission and both flags being true; a denied permission outranks the flags; then the
  // first flag decides between "not registered" and registered, and the second between "Push is
  // on" and "server not ready". The last row also shows that a provisional permission is not
  // treated as denied.
  const struct {
    PushRegistrationState state;
    const char *status;
    PushAction action;
  } rows[] = {
      {{A::unsupportedPlatform, P::granted, true, true}, "Push is not available on this device", PushAction::none},
      {{A::unconfigured, P::granted, true, true}, "Push is not set up yet", PushAction::none},
      {{A::ready, P::denied, true, true}, "Notifications are turned off", PushAction::openSettings},
      {{A::ready, P::granted, false, true}, "This device is not registered yet", PushAction::enable},
      {{A::ready, P::granted, true, true}, "Push is on", PushAction::disable},
      {{A::ready, P::provisional, true, false}, "Device registered, server not ready", PushAction::disable},
  };
  for (const auto &row : rows) {
    const PushDescription en = describePushState(row.state, false);
    EXPECT_EQ(en.status, QString::fromUtf8(row.status));
    EXPECT_EQ(en.action, row.action) << row.status;
    EXPECT_FALSE(en.explanation.isEmpty());
    // The second argument picks the language: the status text must differ from the English one
    // while the action stays the same.
    const PushDescription bn = describePushState(row.state, true);
    EXPECT_NE(bn.status, en.status) << row.status;
    EXPECT_EQ(bn.action, row.action);
  }
}

TEST(PushCard, ThisBuildShowsNoButtonAndADeniedDeviceOpensItsSettingsAfterAskingAgain) {
  {
    NotificationsFixture f;
    f.openNotifications();
    // The root view has started registration: this build has no push service.
    ASSERT_TRUE(f.settleUntil([&] { return f.shown<QLabel>("push-status")->text() == QStringLiteral("Push is not available on this device"); }));
    EXPECT_EQ(f.shown("push-enable-button"), nullptr);
    EXPECT_EQ(f.shown("push-disable-button"), nullptr);
  }
  // Shared between the test and the app, so the test can count calls and change the permission
  // while the page is open.
  auto push = std::make_shared<ScriptedPushService>();
  auto opener = std::make_shared<FakeAppSettingsPage>();
  SettingsSetup setup;
  // The overrides go into the setup because they must be in place before the fixture builds the
  // app. The casts give each one the interface type its provider holds.
  setup.extra = {overrideWithValue(pushServiceProvider, std::static_pointer_cast<PushService>(push)),
                 overrideWithValue(appSettingsPageProvider, std::static_pointer_cast<AppSettingsPage>(opener))};
  NotificationsFixture f(setup);
  f.openNotifications();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown<QPushButton>("push-enable-button") != nullptr; }));
  // The scripted service is ready but denied by default, so the button under the "enable" name
  // carries the openSettings action.
  EXPECT_EQ(f.shown<QPushButton>("push-enable-button")->text(), QStringLiteral("Open device settings"));
  // Opening the page may already have initialized the service, so the press is measured against
  // this count and not against zero.
  const int before = push->initializeCalls;
  f.click("push-enable-button");
  ASSERT_TRUE(f.settleUntil([&] { return opener->opened == 1; }));
  // The press asks the service again before it sends the user to the device settings, because the
  // permission may have changed outside the app.
  EXPECT_GT(push->initializeCalls, before);
  // The button must be enabled again before the second press below, as a disabled one would ignore
  // it.
  EXPECT_TRUE(f.settleUntil([&] {
    QWidget *enable = f.shown("push-enable-button");
    return enable && enable->isEnabled();
  }));
  EXPECT_TRUE(f.shown("push-enable-button")->isEnabled());
  // Allowed meanwhile: asked again, nothing is opened.
  push->permission = PushPermission::granted;
  const int asked = push->initializeCalls;
  f.click("push-enable-button");
  // Shows that the press was handled, so the unchanged count of openings below is not just a press
  // that did nothing.
  ASSERT_TRUE(f.settleUntil([&] { return push->initializeCalls > asked; }));
  // Watches for a late second opening, which must not come now that the permission is granted.
  EXPECT_FALSE(f.settleUntil([&] { return opener->opened > 1; }, 100)) << "allowed, the settings were opened again";
  EXPECT_EQ(opener->opened, 1);
}

}  // namespace
}  // namespace tavro::settings_test
