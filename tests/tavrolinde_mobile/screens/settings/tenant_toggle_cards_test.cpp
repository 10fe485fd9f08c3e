// The shop-wide switches against the loopback API: a confirmation before switching on, the signed-in
// user's own PIN, the write's body, a refusal told and recorded, and who sees which switch.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/tenant_toggle_cards.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Carries the steps the switches share: open Settings on a known value, flip the switch, then
// answer the PIN dialog. Switching on puts a confirmation between the flip and the PIN, which the
// tests answer themselves. The steps wait on what is shown because answers and dialogs arrive a
// little later.
class TenantToggleTest : public ::testing::Test {
 protected:
  // The route is set before Settings opens, so the first read already gets this value. The helper
  // returns once the switch exists and shows it, which lets a test flip it at once.
  void open(SettingsFixture &f, bool marketplaceOn) {
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"),
                   okData(Json{{"marketplace_enabled", marketplaceOn}, {"trade_in_kyc_strict", false}}));
    f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::commerce);
    f.open();
    ASSERT_TRUE(f.settleUntil([&] {
      auto *box = f.shown<QCheckBox>("settings-marketplace-switch");
      return box && box->isChecked() == marketplaceOn;
    }));
  }
  void flip(SettingsFixture &f, const char *key = "settings-marketplace-switch") { f.click(key); }
  // The field's key is a parameter because the KYC switch opens a PIN dialog with keys of its own.
  bool pinDialogShown(SettingsFixture &f, const char *field = "manager-pin-field") {
    return f.settleUntil([&] { return f.shown<QLineEdit>(field) != nullptr; });
  }
  // The reason is typed exactly as given, outer spaces included, so that trimming is left to the
  // card. An empty one leaves its field untouched.
  void enterPin(SettingsFixture &f, const QString &pin, const QString &reason) {
    f.type("manager-pin-field", pin);
    if (!reason.isEmpty()) f.type("manager-pin-reason", reason);
    f.click("manager-pin-submit");
  }
};

TEST_F(TenantToggleTest, SwitchingOffAsksForThePinAtOnce) {
  SettingsFixture f;
  open(f, true);
  flip(f);
  EXPECT_TRUE(pinDialogShown(f));
  // Only switching on is confirmed first; switching off goes straight to the PIN.
  EXPECT_FALSE(f.shown("settings-confirm-dialog"));
}

TEST_F(TenantToggleTest, CancellingTheConfirmationSendsNothingAndLeavesTheSwitchOff) {
  SettingsFixture f;
  open(f, false);
  flip(f);
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-confirm-dialog") != nullptr; }));
  EXPECT_EQ(f.shown<QLabel>("settings-confirm-title")->text(), QStringLiteral("Enable public marketplace?"));
  f.click("settings-confirm-cancel");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-confirm-dialog") == nullptr; }));
  // Waits for the wrong thing with a short limit and expects to run out of time, so that a late
  // PIN dialog or request would still be caught.
  EXPECT_FALSE(f.settleUntil([&] { return f.shown("manager-pin-field") != nullptr || !f.requestsTo("PATCH", "/api/tenants/me").isEmpty(); }, 80)) << "cancel went on";
  EXPECT_FALSE(f.shown("manager-pin-field"));
  EXPECT_TRUE(f.requestsTo("PATCH", "/api/tenants/me").isEmpty());
  // The click alone does not turn the switch on: without a write that went through, it keeps
  // showing the stored value.
  EXPECT_FALSE(f.shown<QCheckBox>("settings-marketplace-switch")->isChecked());
}

TEST_F(TenantToggleTest, EnablingSendsTheValueThePinHashTheUserAndTheTrimmedReasonOnlyWhenGiven) {
  // Each reason gets a fixture of its own, so the requests of the first run do not count in the
  // second. The spaced one must arrive as "late", and the empty one must add no key at all.
  for (const QString &reason : {QStringLiteral("  late  "), QString()}) {
    SettingsFixture f;
    f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), okData(Json{{"marketplace_enabled", true}}));
    open(f, false);
    flip(f);
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-toggle-confirm") != nullptr; }));
    f.click("settings-toggle-confirm");
    ASSERT_TRUE(pinDialogShown(f));
    // The server holds it on from now on.
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(Json{{"marketplace_enabled", true}}));
    enterPin(f, QStringLiteral("2468"), reason);
    ASSERT_TRUE(f.settleUntil([&] { return !f.requestsTo("PATCH", "/api/tenants/me").isEmpty(); }));
    // The hash is taken over the user's id, a colon and the PIN, and the same id is sent beside
    // it.
    Json expected{{"marketplace_enabled", true},
                  {"manager_pin_hash", sha256Hex(QStringLiteral("usr_owner_1:2468")).toStdString()},
                  {"manager_user_id", "usr_owner_1"}};
    if (!reason.isEmpty()) expected["reason"] = "late";
    // Comparing the whole body also proves that no reason key is there when none was typed.
    EXPECT_EQ(f.requestsTo("PATCH", "/api/tenants/me").front().bodyJson(), expected);
    // The switch gives way to a busy sign while the write runs, so it may be absent on some passes
    // and is checked for null first.
    ASSERT_TRUE(f.settleUntil([&] {
      auto *box = f.shown<QCheckBox>("settings-marketplace-switch");
      return box && box->isChecked();
    }));
  }
}

TEST_F(TenantToggleTest, ARefusalIsToldAndRecordedAndTheSwitchStays) {
  SettingsFixture f;
  // The server answers here, unlike with a lost connection, and the crumb has to tell the two
  // apart: it ends in TenantSettingsRejected, not TenantSettingsOffline.
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), errorCode(422, "invalid_manager_pin"));
  // Starting from on leads straight to the PIN dialog, with no confirmation to answer on the way.
  open(f, true);
  Breadcrumbs::clear();
  flip(f);
  ASSERT_TRUE(pinDialogShown(f));
  enterPin(f, QStringLiteral("2468"), QString());
  ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
  EXPECT_EQ(f.snack(), QStringLiteral("Could not update marketplace."));
  // Other crumbs may be recorded during the save, so only the failures are kept, and there must be
  // exactly one.
  const QStringList crumbs = Breadcrumbs::snapshot().filter(QStringLiteral("settings.fail"));
  ASSERT_EQ(crumbs.size(), 1);
  EXPECT_TRUE(crumbs.front().endsWith(QStringLiteral("settings.fail marketplace-toggle TenantSettingsRejected")))
      << crumbs.front().toStdString();
  // A refused write changes nothing, so the switch shows the stored value again.
  EXPECT_TRUE(f.shown<QCheckBox>("settings-marketplace-switch")->isChecked());
}

TEST_F(TenantToggleTest, SettingsThatFailedToLoadReadOffAndSwitchingOnSendsTrue) {
  SettingsFixture f;
  // The shared open helper is not used because it would replace this failing route with a good
  // one. The route stays in place, so a read after the save fails too.
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), errorCode(500, "server_error"));
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), okData(Json::object()));
  f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::commerce);
  f.open();
  // The settings' read has failed when it was asked for and no longer loads.
  ASSERT_TRUE(f.settleUntil([&] {
    return !f.requestsTo("GET", "/api/tenants/me").isEmpty() && f.container.read(tenantSettingsProvider).hasError() &&
           f.shown<QCheckBox>("settings-marketplace-switch") != nullptr;
  }));
  ASSERT_TRUE(f.shown<QCheckBox>("settings-marketplace-switch"));
  EXPECT_FALSE(f.shown<QCheckBox>("settings-marketplace-switch")->isChecked());
  // With no settings read, the switch counts as off. The flip therefore asks for the confirmation
  // and sends true.
  flip(f);
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-toggle-confirm") != nullptr; }));
  f.click("settings-toggle-confirm");
  ASSERT_TRUE(pinDialogShown(f));
  enterPin(f, QStringLiteral("2468"), QString());
  ASSERT_TRUE(f.settleUntil([&] { return !f.requestsTo("PATCH", "/api/tenants/me").isEmpty(); }));
  EXPECT_EQ(f.requestsTo("PATCH", "/api/tenants/me").front().bodyJson()["marketplace_enabled"], true);
  // The save ends and the switch is back: a test that ended with the answer still on its way had the next test
  // deliver it to this one's container, already gone.
  EXPECT_TRUE(f.settleUntil([&] {
    return !f.shown("settings-marketplace-card-busy") && f.shown<QCheckBox>("settings-marketplace-switch") != nullptr;
  }));
}

// Another page pushed over Settings while the write is on its way: the card takes the answer though it does not
// show, so Settings shown again has the switch back, not a spinner for good.
TEST_F(TenantToggleTest, AnAnswerThatArrivesWhileAnotherPageCoversSettingsEndsTheSpinner) {
  SettingsFixture f;
  open(f, true);
  // The route is a function so that its steps run when the write arrives. It first prepares the
  // new stored value for the reload, then covers Settings with another page, and only then
  // answers, so the answer cannot come before the page is covered.
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), [&](const test::LoopbackHttpRequest &) {
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"),
                   okData(Json{{"marketplace_enabled", false}, {"trade_in_kyc_strict", false}}));
    f.router().push(QStringLiteral("/home/today"));
    return okData(Json{{"marketplace_enabled", false}});
  });
  flip(f);
  ASSERT_TRUE(pinDialogShown(f));
  enterPin(f, QStringLiteral("2468"), QStringLiteral("closing the shop page"));
  // canPop turns true once the other page lies over Settings, which shows that the route's
  // function has done its push.
  ASSERT_TRUE(f.settleUntil([&] { return !f.requestsTo("PATCH", "/api/tenants/me").isEmpty() && f.router().canPop(); }));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-marketplace-switch") == nullptr; })) << "Settings still shows";
  // The answer has come back and been read while Today covered Settings.
  ASSERT_TRUE(f.settleUntil([&] { return f.requestsTo("GET", "/api/tenants/me").size() >= 2; }));
  // Two reads have arrived by now, one from opening Settings and one after the write, so going
  // back tests a card that was hidden when its answer came.
  f.router().pop();
  EXPECT_TRUE(f.settleUntil([&] {
    auto *box = f.shown<QCheckBox>("settings-marketplace-switch");
    // The switch has to be back and off. A missing busy sign alone would also be true of a card
    // that is not shown.
    return !f.shown("settings-marketplace-card-busy") && box && !box->isChecked();
  })) << "the card still waits";
}

TEST_F(TenantToggleTest, SignedOutAfterThePinDialogNothingIsSentOrShown) {
  SettingsFixture f;
  open(f, true);
  flip(f);
  ASSERT_TRUE(pinDialogShown(f));
  f.type("manager-pin-field", QStringLiteral("2468"));
  // Signing out falls between the dialog's opening and its submit. The user must be the one signed
  // in at the submit, not one remembered from when the dialog opened, since the hash and the body
  // carry that user's id.
  f.container.notifier(authNotifierProvider).setAuthState(Unauthenticated{});
  f.click("manager-pin-submit");
  EXPECT_FALSE(f.settleUntil([&] { return !f.requestsTo("PATCH", "/api/tenants/me").isEmpty() || !f.snack().isEmpty(); }, 150)) << "signed out, it saved";
  EXPECT_TRUE(f.requestsTo("PATCH", "/api/tenants/me").isEmpty());
  EXPECT_TRUE(f.snack().isEmpty());
}

TEST_F(TenantToggleTest, OnlyOwnersAndAdminsSeeTheSwitchesAndTheKycSwitchCarriesItsKeys) {
  // The capitalised "Owner" belongs here because roles are compared by their exact spelling.
  for (const char *role : {"cashier", "supervisor", "pharmacist", "viewer", "Owner"}) {
    // The shop's vertical is the same as for the admin below, who does see the KYC switch, so the
    // role makes the difference.
    SettingsFixture f({.vertical = BusinessVertical::gadget, .user = SettingsUser{.role = QString::fromLatin1(role)}});
    f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::integrations);
    f.open();
    for (const char *card : {"settings-marketplace-card", "settings-trade-in-kyc-card", "settings-gpt-writes-card"}) {
      EXPECT_FALSE(f.shown(card)) << role << " " << card;
    }
  }
  SettingsFixture f({.vertical = BusinessVertical::gadget, .user = SettingsUser{.role = QStringLiteral("admin")}});
  f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::commerce);
  f.open();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown<QCheckBox>("trade-in-kyc-strict-switch") != nullptr; }));
  f.click("trade-in-kyc-strict-switch");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("trade-in-kyc-confirm") != nullptr; }));
  EXPECT_EQ(f.shown<QLabel>("settings-confirm-title")->text(), QStringLiteral("Require seller KYC?"));
  f.click("trade-in-kyc-confirm");
  // This dialog answers to its own keys for the PIN, the reason and the submit button, so the
  // default field name would not find it.
  ASSERT_TRUE(pinDialogShown(f, "trade-in-kyc-pin"));
  EXPECT_TRUE(f.shown("trade-in-kyc-reason"));
  EXPECT_TRUE(f.shown("trade-in-kyc-submit"));
  // The GPT switch sits in another category than the two before it, so that one is selected first.
  f.select("integrations");
  EXPECT_TRUE(f.shown<QCheckBox>("gpt-writes-enabled-switch"));
  // The server's settings lack the field: off.
  EXPECT_FALSE(f.shown<QCheckBox>("gpt-writes-enabled-switch")->isChecked());
}

}  // namespace
}  // namespace tavro::settings_test
