// The pharmacy's drug-law cards and the AI reading card against the loopback API: who sees them, what
// the server's values read as, the PATCH each change sends under the signed-in user's own PIN, and what
// each failure says and leaves behind.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/compliance_business_cards.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/await_task.h"
#include "tests/support/wrapped_row.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Drives the settings window through a fresh SettingsFixture per case, each with its own loopback
// server. A test routes the GET answer first where it needs one, focuses a category, opens the
// window and waits for a named control, since loading is asynchronous. It then clicks, passes the
// PIN dialog through the shared helpers and compares three results: the snack text, the recorded
// PATCH body and the state the controls are left in. Breadcrumbs are reached through static calls
// rather than through the fixture, so tests that count them clear them just before the action.
const char *const kFiveCards[] = {"settings-license-grade-section", "settings-selling-rules-section",
                                  "settings-pharmacist-on-duty-section", "settings-compliance-mode-section",
                                  "settings-public-directory-section"};

class ComplianceCards : public ::testing::Test {
 protected:
  // Called before opening, this decides the first load. Called again later, it changes what the
  // next read gets, which is how the retry and loose sale tests move the server to a new value.
  void serve(SettingsFixture &f, const Json &settings) {
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(settings));
  }
  // The category must be set before open() so that the window comes up on the business page. The
  // default key belongs to the grade card; tests of another card pass a control of that card,
  // because the cards need not become ready together. A failed ASSERT leaves just this helper, and
  // the calling test runs on.
  void openBusiness(SettingsFixture &f, const char *ready = "license-grade-none") {
    f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::business);
    f.open();
    ASSERT_TRUE(f.settleUntil([&] { return f.shown(ready) != nullptr; })) << ready;
  }
  // The dialog's fields carry the prefix of the card that asked, so finding the field also proves
  // that the right card opened the dialog.
  bool pinShown(SettingsFixture &f, const QString &prefix) {
    return f.settleUntil([&] { return f.shown<QLineEdit>(prefix + QStringLiteral("-pin")) != nullptr; });
  }
  // Types the PIN (and a reason) into the card's dialog and confirms.
  void givePin(SettingsFixture &f, const QString &prefix, const QString &pin = QStringLiteral("1234"),
               const QString &reason = QString()) {
    ASSERT_TRUE(pinShown(f, prefix)) << prefix.toStdString();
    // The temporary byte array behind constData() lives until the end of the full expression, so
    // the pointer stays valid for the whole call. Storing it in a variable first would leave it
    // dangling.
    f.type((prefix + QStringLiteral("-pin")).toLatin1().constData(), pin);
    if (!reason.isEmpty()) f.type((prefix + QStringLiteral("-reason")).toLatin1().constData(), reason);
    f.click(prefix + QStringLiteral("-submit"));
  }
  QList<test::LoopbackHttpRequest> patches(SettingsFixture &f) { return f.requestsTo("PATCH", "/api/tenants/me"); }
  // Builds the body a change should send: the given fields plus the user id and the SHA-256 hex of
  // user id, colon and PIN, here the text "usr_owner_1:1234". The fields come by value, so the
  // caller's object is not altered.
  Json attested(Json fields, const char *pin = "1234") {
    fields["manager_pin_hash"] = sha256Hex(QStringLiteral("usr_owner_1:") + QString::fromLatin1(pin)).toStdString();
    fields["manager_user_id"] = "usr_owner_1";
    return fields;
  }
  // Returns at once if a snack is already showing. On a timeout it returns an empty text, so the
  // failure appears in the caller's comparison with the expected message.
  QString waitSnack(SettingsFixture &f) {
    f.settleUntil([&] { return !f.snack().isEmpty(); });
    return f.snack();
  }
};

TEST_F(ComplianceCards, OnlyAPharmacyOwnerOrAdminSeesTheFiveAndEveryOwnerTheAiCard) {
  for (const char *role : {"owner", "admin", "manager", "cashier"}) {
    SettingsFixture f({.user = SettingsUser{.role = QString::fromLatin1(role)}});
    f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::business);
    f.open();
    const bool sees = QLatin1String(role) == QLatin1String("owner") || QLatin1String(role) == QLatin1String("admin");
    // Who sees the cards waits for them; who does not gets a short look that finds none.
    const auto cards = [&] { return f.shown("license-grade-none") != nullptr; };
    // The result of the wait is dropped on purpose, as the expectations below decide. The shorter
    // limit keeps the manager and cashier rounds from using up the full default wait for something
    // that should not come.
    sees ? f.settleUntil(cards) : f.settleUntil(cards, 1500);
    for (const char *card : kFiveCards) EXPECT_EQ(f.shown(card) != nullptr, sees) << role << " " << card;
    // Another role is not offered the page it would find empty.
    EXPECT_EQ(f.shown("settings-category-business") != nullptr, sees) << role;
  }
  // The same category is asked for in a shop of another vertical. None of the five cards may
  // appear, while the AI card is still offered under integrations.
  SettingsFixture gadget({.vertical = BusinessVertical::gadget});
  gadget.container.set(settingsFocusCategoryProvider, SettingsCategoryId::business);
  gadget.open();
  // There is no control to wait for when the cards should be absent, so a fixed pause gives them a
  // chance to appear before they are looked for.
  gadget.settle(150);
  for (const char *card : kFiveCards) EXPECT_FALSE(gadget.shown(card)) << card;
  gadget.select("integrations");
  ASSERT_TRUE(gadget.settleUntil([&] { return gadget.shown<QCheckBox>("external-ai-switch") != nullptr; }));
  EXPECT_FALSE(gadget.shown<QCheckBox>("external-ai-switch")->isChecked());
}

TEST_F(ComplianceCards, AGradeOutsideABCReadsAsNone) {
  // The lower-case "a" shows that the match is exact: it is not taken for grade A. An unknown
  // letter, an empty text and null all fall back to the none chip in the same way.
  for (const Json &grade : {Json("a"), Json("D"), Json(""), Json(nullptr)}) {
    SettingsFixture f;
    serve(f, Json{{"license_grade", grade}});
    openBusiness(f);
    EXPECT_TRUE(f.shown<FilterChip>("license-grade-none")->isSelectedChip()) << grade.dump();
    for (const char *chip : {"license-grade-a", "license-grade-b", "license-grade-c"}) {
      EXPECT_FALSE(f.shown<FilterChip>(chip)->isSelectedChip()) << grade.dump() << chip;
    }
  }
}

TEST_F(ComplianceCards, TheGradeChipsWrapOntoAFurtherRowWhereThePageIsNarrow) {
  SettingsFixture f;
  serve(f, Json{{"license_grade", "B"}});
  openBusiness(f);
  QWidget *first = f.shown("license-grade-none");
  ASSERT_NE(first, nullptr);
  QLayout *row = test::layoutHolding(first);
  ASSERT_NE(row, nullptr);
  // Without height-for-width the layout could not report a different height for a narrow width,
  // and the comparison below would say nothing about wrapping.
  ASSERT_TRUE(row->hasHeightForWidth());
  // Asks the layout directly instead of resizing the window. The narrow width holds the first chip
  // and 8 pixels more, which leaves no room for a second chip beside it, so the row must grow
  // taller than it is at 2000 pixels.
  EXPECT_GT(row->heightForWidth(first->sizeHint().width() + 8), row->heightForWidth(2000));
}

TEST_F(ComplianceCards, AGradeIsSentUnderThePinTheSelectedOneAgainAndNoneAsNull) {
  const struct {
    const char *chip;
    Json grade;
    QString reason;
  } cases[] = {{"license-grade-b", "B", QStringLiteral("  late ")}, {"license-grade-none", nullptr, QString()}};
  for (const auto &c : cases) {
    SettingsFixture f;
    serve(f, Json{{"license_grade", "B"}});
    f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), okData(Json::object()));
    openBusiness(f);
    ASSERT_TRUE(f.shown<FilterChip>("license-grade-b")->isSelectedChip());
    f.click(c.chip);
    givePin(f, QStringLiteral("license-grade"), QStringLiteral("1234"), c.reason);
    EXPECT_EQ(waitSnack(f), QStringLiteral("License grade saved")) << c.chip;
    ASSERT_EQ(patches(f).size(), 1) << c.chip;
    Json expected = attested(Json{{"license_grade", c.grade}});
    // The typed "  late " is expected without its outer spaces. With no reason typed, the expected
    // body has no reason key at all, so an empty text being sent would fail the comparison.
    if (!c.reason.isEmpty()) expected["reason"] = "late";
    EXPECT_EQ(patches(f).front().bodyJson(), expected) << c.chip;
  }
}

TEST_F(ComplianceCards, ACancelledPinSendsNothingAndFailuresAreToldAndRecorded) {
  {
    SettingsFixture f;
    openBusiness(f);
    f.click("license-grade-a");
    ASSERT_TRUE(pinShown(f, QStringLiteral("license-grade")));
    f.click("manager-pin-cancel");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("license-grade-pin") == nullptr; }));
    // This wait is meant to time out: it watches for 100 ms for a PATCH or a snack that would show
    // the cancel had gone on to save.
    EXPECT_FALSE(f.settleUntil([&] { return !patches(f).isEmpty() || !f.snack().isEmpty(); }, 100)) << "cancel saved";
    EXPECT_TRUE(patches(f).isEmpty());
    EXPECT_TRUE(f.snack().isEmpty());
    // The chip must be usable again after the cancel, or the owner could not make a second
    // attempt.
    EXPECT_TRUE(f.shown("license-grade-a")->isEnabled());
  }
  // A dropped connection gives the page's own offline text, while a refusal with status 422 shows
  // the message the server sent. The last column is the error type expected at the end of the
  // breadcrumb.
  const struct {
    LoopbackHttpResponse answer;
    QString text;
    const char *type;
  } cases[] = {
      {LoopbackHttpResponse::connectionReset(),
       QStringLiteral("You're offline — changing this setting needs a connection. The change was NOT queued."),
       "TenantSettingsOffline"},
      {LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "invalid_manager_pin"}, {"message", "The manager PIN is not right"}}}}),
       QStringLiteral("The manager PIN is not right"), "TenantSettingsRejected"},
  };
  for (const auto &c : cases) {
    SettingsFixture f;
    f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), c.answer);
    openBusiness(f);
    // Cleared after the page has loaded, so the single settings.fail entry counted below can come
    // from the save alone.
    Breadcrumbs::clear();
    f.click("license-grade-a");
    givePin(f, QStringLiteral("license-grade"));
    EXPECT_EQ(waitSnack(f), c.text);
    const QStringList crumbs = Breadcrumbs::snapshot().filter(QStringLiteral("settings.fail"));
    ASSERT_EQ(crumbs.size(), 1);
    EXPECT_TRUE(crumbs.front().endsWith(QStringLiteral("license-grade-save ") + QString::fromLatin1(c.type))) << crumbs.front().toStdString();
    // The page loaded with no grade, and a failed save must leave that selection: the chip that
    // was clicked does not become selected.
    EXPECT_TRUE(f.shown<FilterChip>("license-grade-none")->isSelectedChip());
    EXPECT_TRUE(f.shown("license-grade-a")->isEnabled());
  }
}

TEST_F(ComplianceCards, SettingsThatFailToLoadOfferRetry) {
  SettingsFixture f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), errorCode(500, "server_error"));
  f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::business);
  f.open();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("license-grade-retry") != nullptr; }));
  // The grade and loose sale cards each show a retry of their own when the shared settings read
  // fails.
  EXPECT_TRUE(f.shown("allow-loose-sale-retry"));
  bool said = false;
  // The message is searched for among all labels of the window by its text, as no single card's
  // label is asked for by name.
  for (QLabel *label : test::findAllNamed<QLabel>(&f.window)) said = said || label->text() == QStringLiteral("Could not load the setting.");
  EXPECT_TRUE(said);
  EXPECT_TRUE(f.shown("compliance-mode-rx-switch")) << "the compliance mode reads this device's flags";
  // The good answer has to be in place before the retry is clicked, since that click starts the
  // new read.
  serve(f, Json{{"license_grade", "C"}});
  f.click("license-grade-retry");
  ASSERT_TRUE(f.settleUntil([&] {
    auto *chip = f.shown<FilterChip>("license-grade-c");
    return chip && chip->isSelectedChip();
  }));
}

TEST_F(ComplianceCards, AGateBeingSavedDisablesAllThreeAndTheDeviceKeepsTheAnswer) {
  SettingsFixture f;
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(Json{{"arc_strict_mode", true}});
  // The gate holds the answer back, so the saving state stays on screen for as long as the checks
  // need it. Without it the PATCH could finish before the busy mark is seen.
  held.gate = gate;
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), held);
  // The compliance switches show from this device's flags before the shop's settings arrive: count the reads only
  // once the settings have loaded, or a read still on its way is taken for one the save made.
  openBusiness(f);
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("compliance-mode-arc-switch") != nullptr; }));
  const int configReads = f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/site-config"));
  const int settingsReads = f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"));
  f.click("compliance-mode-arc-switch");
  givePin(f, QStringLiteral("compliance-mode"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("compliance-mode-arc-busy") != nullptr; }));
  EXPECT_FALSE(f.shown("compliance-mode-rx-busy"));
  EXPECT_FALSE(f.shown("compliance-mode-ncd-busy"));
  // All three switches are locked while one is saving, though just the clicked one shows busy.
  // They also stay unchecked: the new value appears after the server's answer, not at the click.
  for (const char *key : {"compliance-mode-rx-switch", "compliance-mode-arc-switch", "compliance-mode-ncd-switch"}) {
    EXPECT_FALSE(f.shown<QCheckBox>(key)->isEnabled()) << key;
    EXPECT_FALSE(f.shown<QCheckBox>(key)->isChecked()) << key;
  }
  gate->release();
  EXPECT_EQ(waitSnack(f), QStringLiteral("Compliance mode updated"));
  EXPECT_TRUE(f.shown<QCheckBox>("compliance-mode-arc-switch")->isChecked());
  EXPECT_TRUE(f.shown<QCheckBox>("compliance-mode-rx-switch")->isEnabled());
  EXPECT_EQ(patches(f).front().bodyJson(), attested(Json{{"arc_strict_mode", true}}));
  // The flags reach the device's store by a write in the background: wait for it, not for a fixed time.
  EXPECT_TRUE(f.settleUntil([&] {
    // Reads the stored text back and parses it, so the check covers what a later start could load
    // and not just the flags held in memory. The key ends with the shop's name, here shanti.
    const std::optional<QString> stored =
        test::awaitTask(f.secrets.store->read(QStringLiteral("compliance_flags_v1:shanti")));
    const std::optional<TenantComplianceFlags> flags = stored ? TenantComplianceFlags::fromStoredText(*stored) : std::nullopt;
    return flags && flags->arcStrictMode;
  })) << "the device keeps the answer";
  // Another wait that should time out. The PATCH answer already holds the new flag, so neither the
  // configuration nor the settings may be fetched again after the save.
  EXPECT_FALSE(f.settleUntil([&] {
    return f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/site-config")) > configReads ||
           f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/tenants/me")) > settingsReads;
  }, 100)) << "read again";
  EXPECT_EQ(f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/site-config")), configReads);
  EXPECT_EQ(f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/tenants/me")), settingsReads);
}

TEST_F(ComplianceCards, ComplianceModeOfflineSaysSoAndKeepsTheSwitch) {
  SettingsFixture f;
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), LoopbackHttpResponse::connectionReset());
  // Waits for the strict prescription switch itself, because this card reads the device's flags
  // and does not need the grade card to be loaded.
  openBusiness(f, "compliance-mode-rx-switch");
  f.click("compliance-mode-rx-switch");
  givePin(f, QStringLiteral("compliance-mode"));
  EXPECT_EQ(waitSnack(f), QStringLiteral("You're offline — changing compliance mode needs a connection. The change was NOT queued."));
  EXPECT_FALSE(f.shown<QCheckBox>("compliance-mode-rx-switch")->isChecked());
  // The provider is checked besides the switch, as other screens could read the flag from there
  // even if the switch looked right.
  EXPECT_FALSE(f.container.read(complianceFlagsProvider).rxStrictMode);
}

TEST_F(ComplianceCards, SwitchesReadTheServersValuesWithTheirDefaults) {
  const struct {
    Json settings;
    bool loose, pharmacist;
  } cases[] = {{Json::object(), true, false}, {Json{{"allow_loose_sale", "false"}, {"pharmacist_on_duty", "true"}}, true, false},
               {Json{{"allow_loose_sale", false}, {"pharmacist_on_duty", true}}, false, true}};
  for (const auto &c : cases) {
    SettingsFixture f;
    serve(f, c.settings);
    openBusiness(f, "allow-loose-sale-switch");
    EXPECT_EQ(f.shown<QCheckBox>("allow-loose-sale-switch")->isChecked(), c.loose) << c.settings.dump();
    EXPECT_EQ(f.shown<QCheckBox>("pharmacist-on-duty-switch")->isChecked(), c.pharmacist) << c.settings.dump();
    if (!c.pharmacist) {
      EXPECT_EQ(f.shown<QLabel>("pharmacist-on-duty-description")->text(),
                QStringLiteral("Default off. Keep off unless a registered pharmacist is on duty."));
    }
  }
}

TEST_F(ComplianceCards, BlockingLooseSaleReachesThisCounterAtOnceEvenWhenTheConfigurationCannotBeRead) {
  SettingsFixture f;
  // The PATCH answers with an empty object and the configuration read fails, so neither of them
  // can bring the new value to the flags.
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), okData(Json::object()));
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), errorCode(503, "unavailable"));
  openBusiness(f, "allow-loose-sale-switch");
  ASSERT_TRUE(f.container.read(complianceFlagsProvider).allowLooseSale);
  // Changed after the page has loaded with loose sale allowed and before the click, so a settings
  // read that follows the save finds it blocked.
  serve(f, Json{{"allow_loose_sale", false}});
  f.click("allow-loose-sale-switch");
  givePin(f, QStringLiteral("allow-loose-sale"));
  EXPECT_EQ(waitSnack(f), QStringLiteral("Loose sale is now blocked"));
  EXPECT_EQ(patches(f).front().bodyJson(), attested(Json{{"allow_loose_sale", false}}));
  EXPECT_FALSE(f.container.read(complianceFlagsProvider).allowLooseSale);
  ASSERT_TRUE(f.settleUntil([&] {
    // The switch may be absent for a moment while the card loads again, so the pointer is tested
    // before it is used.
    auto *box = f.shown<QCheckBox>("allow-loose-sale-switch");
    return box && !box->isChecked();
  }));
  EXPECT_EQ(f.shown<QLabel>("allow-loose-sale-description")->text(),
            QStringLiteral("Only whole-pack sale is allowed; a loose line is hard-blocked at the counter."));
}

TEST_F(ComplianceCards, ListingPubliclyAsksFirstAndUnlistingGoesStraightToThePin) {
  {
    SettingsFixture f;
    openBusiness(f, "public-listing-switch");
    f.click("public-listing-switch");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("public-listing-confirm") != nullptr; }));
    EXPECT_EQ(f.shown<QLabel>("settings-confirm-title")->text(), QStringLiteral("List your pharmacy publicly?"));
    f.click("settings-confirm-cancel");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("public-listing-confirm") == nullptr; }));
    // Neither the PIN dialog nor a PATCH may follow a cancelled question, so this wait should run
    // out its 100 ms.
    EXPECT_FALSE(f.settleUntil([&] { return f.shown("public-listing-pin") != nullptr || !patches(f).isEmpty(); }, 100)) << "cancel went on";
    EXPECT_FALSE(f.shown("public-listing-pin"));
    EXPECT_TRUE(patches(f).isEmpty());
    EXPECT_TRUE(f.snack().isEmpty());
    EXPECT_FALSE(f.shown<QCheckBox>("public-listing-switch")->isChecked());
    // The PATCH route is added for the second attempt, which is the one that goes through the
    // question and the PIN to a save.
    f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), okData(Json::object()));
    f.click("public-listing-switch");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("public-listing-confirm") != nullptr; }));
    EXPECT_EQ(f.shown<QPushButton>("public-listing-confirm")->text(), QStringLiteral("List my pharmacy"));
    f.click("public-listing-confirm");
    givePin(f, QStringLiteral("public-listing"));
    EXPECT_EQ(waitSnack(f), QStringLiteral("Your pharmacy will start appearing in the public medicines directory."));
    EXPECT_EQ(patches(f).front().bodyJson(), attested(Json{{"public_listing_opt_in", true}}));
  }
  SettingsFixture f;
  serve(f, Json{{"public_listing_opt_in", true}});
  openBusiness(f, "public-listing-switch");
  // The switch exists before its value is known to be on. Clicking it while still off would ask
  // the listing question and test the wrong direction.
  ASSERT_TRUE(f.settleUntil([&] {
    auto *box = f.shown<QCheckBox>("public-listing-switch");
    return box && box->isChecked();
  }));
  f.click("public-listing-switch");
  EXPECT_TRUE(pinShown(f, QStringLiteral("public-listing")));
  EXPECT_FALSE(f.shown("public-listing-confirm"));
}

TEST_F(ComplianceCards, TheAiReadingOfflineLeavesItsBreadcrumbAndTheOfflineText) {
  SettingsFixture f;
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), LoopbackHttpResponse::connectionReset());
  f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::integrations);
  f.open();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown<QCheckBox>("external-ai-switch") != nullptr; }));
  // Clearing here, after the card is shown, keeps entries left by loading out of the count of one
  // below.
  Breadcrumbs::clear();
  f.click("external-ai-switch");
  // Turning the AI reading on takes two steps, the confirmation and then the PIN, and the PATCH
  // goes out after both.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("external-ai-confirm") != nullptr; }));
  f.click("external-ai-confirm");
  givePin(f, QStringLiteral("external-ai"));
  EXPECT_EQ(waitSnack(f), QStringLiteral("You're offline — changing this setting needs a connection. The change was NOT queued."));
  const QStringList crumbs = Breadcrumbs::snapshot().filter(QStringLiteral("settings.fail"));
  ASSERT_EQ(crumbs.size(), 1);
  EXPECT_TRUE(crumbs.front().endsWith(QStringLiteral("settings.fail external-ai-save TenantSettingsOffline"))) << crumbs.front().toStdString();
  EXPECT_FALSE(f.shown<QCheckBox>("external-ai-switch")->isChecked());
}

}  // namespace
}  // namespace tavro::settings_test
