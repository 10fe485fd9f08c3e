// The instalment (EMI) and loyalty program pages in the real shell against a loopback server: who may see
// them, the tenures and the minimum in whole taka, the worked example of the loyalty rules, what each save
// sends, and each failure told and recorded.
#include "tests/tavrolinde_mobile/screens/settings/commerce_settings_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/commerce_settings_kit.h"
#include "tavrolinde_mobile/src/screens/settings/emi_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/loyalty_settings_screen.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Checks the amount conversions and the loyalty example as plain functions, then drives the two
// settings pages through a fixture. A page test seeds the stored settings, opens the page by its
// route, edits fields by object name and saves. It then compares the message shown, the JSON sent
// and what the fields hold afterwards. Cases in a loop each build a new fixture, so edits and
// replaced server answers do not carry over. Breadcrumbs are shared by the whole process, so a
// test that reads the last one clears them just before its save.
TEST(CommerceAmounts, WholeTakaIsReadDigitByDigitAndRoundedHalfAwayFromZero) {
  // Text is rounded to whole taka first and then turned into paisa: "12.5" becomes 13 taka, so
  // 1300, while "12.49" becomes 12, so 1200. Empty, negative or malformed text gives 0. The limit
  // passed below is 100000000 paisa, or 1,000,000 taka, so "999999" stays under it and "99999999"
  // is cut to it. The thirty-digit case would not fit in a qint64, so it has to end at the limit
  // without overflowing on the way.
  const struct {
    const char *typed;
    qint64 paisa;
  } cases[] = {{"2500", 250000}, {"", 0}, {"  7 ", 700}, {"12.5", 1300}, {"12.49", 1200}, {"0.5", 100},
               {"-5", 0}, {"abc", 0}, {"1.2.3", 0}, {"99999999", 100000000}, {"1000000", 100000000},
               {"999999", 99999900}, {"123456789012345678901234567890", 100000000}};
  for (const auto &c : cases) EXPECT_EQ(takaTextToPaisa(QString::fromLatin1(c.typed), 100000000), c.paisa) << c.typed;
  // Going back to text, half a taka rounds up: 6050 paisa is 60.5 taka and shows as 61, and one
  // paisa less shows as 60. A negative amount shows as 0 and never with a minus sign.
  EXPECT_EQ(paisaToTakaText(6050), QStringLiteral("61"));
  EXPECT_EQ(paisaToTakaText(6049), QStringLiteral("60"));
  EXPECT_EQ(paisaToTakaText(250000), QStringLiteral("2500"));
  EXPECT_EQ(paisaToTakaText(0), QStringLiteral("0"));
  EXPECT_EQ(paisaToTakaText(-300), QStringLiteral("0"));
}

// Changes only the kind of shop and leaves the default user, who is allowed to edit these pages.
// The EMI page needs this setup, because the default shop is told that EMI is not available.
SettingsSetup gadgetOwner() {
  SettingsSetup setup;
  setup.vertical = BusinessVertical::gadget;
  return setup;
}

// Builds the stored settings in the shape the page reads, under an "emi" key. An empty note leaves
// "provider_note" out altogether, so a test can start from settings that never had one. The note
// is dereferenced, so it must not be null.
Json emiStored(bool enabled, Json months, qint64 minMinor, const char *note = "") {
  Json emi{{"enabled", enabled}, {"months", std::move(months)}, {"min_minor", minMinor}};
  if (*note) emi["provider_note"] = note;
  return Json{{"emi", emi}};
}

TEST(CommerceSettingsRows, TheSettingsRowsOpenThePages) {
  const struct {
    const char *category;
    const char *row;
    const char *page;
  } rows[] = {{"payments", "settings-row-emi", "emi-settings-screen"},
              {"commerce", "settings-row-loyalty", "loyalty-settings-screen"},
              {"commerce", "settings-row-courier", "courier-settings-screen"},
              {"commerce", "settings-row-delivery", "delivery-settings-screen"},
              {"commerce", "settings-row-storefront-contact", "storefront-contact-screen"}};
  for (const auto &r : rows) {
    // Each row gets its own shell, since the click leaves the settings page. The gadget shop is
    // needed for the EMI row.
    CommerceSettingsFixture f(gadgetOwner());
    f.open();
    f.select(r.category);
    f.click(r.row);
    EXPECT_TRUE(f.settleUntil([&] { return f.shown(r.page) != nullptr; })) << r.row;
  }
}

TEST(EmiSettingsPage, APharmacyOwnerIsToldItIsNotAvailableAndAGadgetCashierIsRefused) {
  {
    // The host is declared after the fixture, so it and the screen it owns are destroyed first,
    // while the container handed to the screen still exists.
    CommerceSettingsFixture f;
    QWidget host;
    // The screen is built here without the shell, so the host is given the language and theme
    // itself. The English texts compared below depend on that locale.
    host.setLocale(QLocale(QLocale::English));
    applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    new EmiSettingsScreen(f.container, nullptr, &host);
    host.resize(900, 700);
    host.show();
    f.settle(80);
    auto *panel = test::findNamed<EmptyState>(&host, QStringLiteral("emi-settings-not-available"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->setup().title, QStringLiteral("Not available"));
    EXPECT_EQ(panel->setup().message, QStringLiteral("EMI (instalment) settings are only available for gadget (Brindexa) shops."));
    // The refusal panel exists but must stay hidden, because this user has the right role and only
    // the kind of shop is wrong.
    EXPECT_FALSE(test::findNamed<QWidget>(&host, QStringLiteral("emi-settings-not-allowed"))->isVisible());
    QWidget *save = test::findNamed<QWidget>(&host, QStringLiteral("emi-settings-save"));
    // Either outcome is accepted: no save button at all, or one that is not visible.
    EXPECT_TRUE(!save || !save->isVisible());
  }
  // Here the shop is the right kind and only the role is wrong, so the refusal must appear and the
  // "not available" panel must not.
  SettingsSetup cashier = gadgetOwner();
  cashier.user = SettingsUser{QStringLiteral("cashier")};
  CommerceSettingsFixture f(cashier);
  f.openPage("/home/settings/emi");
  auto *gate = f.shown<EmptyState>("emi-settings-not-allowed");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->setup().message, QStringLiteral("Only an owner or admin can change the EMI settings."));
  EXPECT_EQ(f.shown("emi-settings-not-available"), nullptr);
}

TEST(EmiSettingsPage, TenuresArePickedInAnyOrderSentAscendingAndAStoredOneOutsideTheListIsDropped) {
  // 36 is not among the offered tenures, so dropping it leaves none picked. That is why the page
  // opens with the error showing and saving disabled, although EMI is on and the minimum is valid.
  CommerceSettingsFixture f(gadgetOwner(), emiStored(true, Json::array({36}), 250000));
  f.openAndWait("/home/settings/emi", "emi-settings-save");
  // The names come back without the prefix, so the last entry, "error", is the emi-tenure-error
  // label and not a seventh tenure.
  EXPECT_EQ(f.shownNames(QStringLiteral("emi-tenure-")), (QStringList{"3", "6", "9", "12", "18", "24", "error"}));
  EXPECT_EQ(f.text("emi-min-amount"), QStringLiteral("2500"));
  EXPECT_EQ(f.text("emi-tenure-error"), QStringLiteral("Pick at least one tenure."));
  EXPECT_FALSE(f.saveEnabled("emi-settings-save"));
  // Clicked as 24, 6, 12 and expected in the request as 6, 12, 24, so the order of clicks must not
  // reach the server.
  for (const char *chip : {"emi-tenure-24", "emi-tenure-6", "emi-tenure-12"}) f.click(chip);
  EXPECT_EQ(f.shown("emi-tenure-error"), nullptr);
  EXPECT_TRUE(f.shown<FilterChip>("emi-tenure-12")->isSelectedChip());
  EXPECT_FALSE(f.shown<FilterChip>("emi-tenure-9")->isSelectedChip());
  Breadcrumbs::clear();
  EXPECT_EQ(f.saveAndWait("emi-settings-save"), QStringLiteral("EMI settings saved."));
  // The whole body is compared, so this also shows that 36 is gone and that no "provider_note" key
  // is sent when there is no note.
  EXPECT_EQ(f.lastPost(), (Json{{"emi", {{"enabled", true}, {"months", {6, 12, 24}}, {"min_minor", 250000}}}}));
  // Once saved, the fields match the stored settings again, so there is nothing left to save.
  EXPECT_FALSE(f.saveEnabled("emi-settings-save"));
  // Taking one off again is a change.
  f.click("emi-tenure-12");
  EXPECT_TRUE(f.saveEnabled("emi-settings-save"));
}

TEST(EmiSettingsPage, TheMinimumIsSentAsPaisaAndABlankNoteIsLeftOut) {
  const struct {
    const char *typed;
    qint64 sent;
  } cases[] = {{"2500", 250000}, {"", 0}, {"99999999", 100000000}};
  for (const auto &c : cases) {
    // The stored minimum is 100 paisa, shown as 1 taka, and the stored note is "old". Every typed
    // amount and the blanked note therefore differ from what is stored, which makes each case a
    // real edit.
    CommerceSettingsFixture f(gadgetOwner(), emiStored(true, Json::array({6}), 100, "old"));
    f.openAndWait("/home/settings/emi", "emi-settings-save");
    EXPECT_EQ(f.text("emi-min-amount"), QStringLiteral("1")) << c.typed;
    f.retype("emi-min-amount", QString::fromLatin1(c.typed));
    // A note of spaces only counts as no note: the key is missing from the request, not sent as an
    // empty string.
    f.retype("emi-provider-note", QStringLiteral("   "));
    EXPECT_EQ(f.saveAndWait("emi-settings-save"), QStringLiteral("EMI settings saved.")) << c.typed;
    const Json emi = f.lastPost()["emi"];
    EXPECT_EQ(emi["min_minor"], c.sent) << c.typed;
    EXPECT_FALSE(emi.contains("provider_note")) << c.typed;
    // The field is rewritten from the amount that was saved. For "99999999" the request carries
    // 100000000 paisa and the field then reads 1000000, not the text that was typed.
    EXPECT_EQ(f.text("emi-min-amount"), paisaToTakaText(c.sent)) << c.typed;
  }
}

TEST(EmiSettingsPage, ANoteTakesTwoHundredCharactersAndAStoredZeroShowsAsZero) {
  CommerceSettingsFixture f(gadgetOwner(), emiStored(true, Json::array({6}), 0));
  f.openAndWait("/home/settings/emi", "emi-settings-save");
  // A stored zero is written out as "0" and does not leave the field empty.
  EXPECT_EQ(f.text("emi-min-amount"), QStringLiteral("0"));
  // One character more than the limit is entered, and the field keeps the first 200.
  f.type("emi-provider-note", QString(201, QLatin1Char('n')));
  EXPECT_EQ(f.text("emi-provider-note").size(), 200);
}

TEST(EmiSettingsPage, TurningItOffKeepsTheTenuresMinimumAndNoteInTheRequest) {
  CommerceSettingsFixture f(gadgetOwner(), emiStored(true, Json::array({6, 12}), 250000, "0% on EBL cards"));
  f.openAndWait("/home/settings/emi", "emi-settings-save");
  f.click("emi-enabled-switch");
  EXPECT_FALSE(f.enabled("emi-min-amount"));
  EXPECT_FALSE(f.enabled("emi-provider-note"));
  EXPECT_FALSE(f.enabled("emi-tenure-6"));
  f.click("emi-tenure-18");  // off: the chips do not react
  EXPECT_EQ(f.saveAndWait("emi-settings-save"), QStringLiteral("EMI settings saved."));
  // Only "enabled" differs from what was stored. 18 is absent because the click on the disabled
  // chip had no effect, and the minimum and note are still sent so that switching off does not
  // erase them.
  EXPECT_EQ(f.lastPost(), (Json{{"emi", {{"enabled", false}, {"months", {6, 12}}, {"min_minor", 250000}, {"provider_note", "0% on EBL cards"}}}}));
}

TEST(EmiSettingsPage, AFailedSaveKeepsTheEditsTellsWhyAndLeavesItsBreadcrumb) {
  CommerceSettingsFixture f(gadgetOwner(), emiStored(false, Json::array({6}), 0));
  // Only the save is made to fail; loading the page still gets its usual answer.
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), errorCode(422, "invalid_emi"));
  f.openAndWait("/home/settings/emi", "emi-settings-save");
  // EMI is stored as off, which disables the inputs, so it has to be switched on before the
  // minimum can be retyped.
  f.click("emi-enabled-switch");
  f.retype("emi-min-amount", QStringLiteral("5000"));
  Breadcrumbs::clear();
  EXPECT_EQ(f.saveAndWait("emi-settings-save"), QStringLiteral("Couldn't save — please review the details and try again."));
  EXPECT_EQ(f.text("emi-min-amount"), QStringLiteral("5000"));
  EXPECT_TRUE(f.saveEnabled("emi-settings-save"));
  ASSERT_FALSE(Breadcrumbs::snapshot().isEmpty());
  // Only the end of the breadcrumb is compared: the action that failed and the type of the error.
  EXPECT_TRUE(Breadcrumbs::snapshot().last().endsWith(QStringLiteral("settings.fail emi-save AuthValidationError")));
}

TEST(LoyaltyExample, TheNumbersAreWorkedInWholePaisaAndWrittenInTheLanguagesDigits) {
  // The arguments are points per 100 taka, paisa per point, the least points to redeem, the
  // currency sign and whether to write Bengali. A 1,000 taka sale holds ten hundreds, so 2 points
  // each gives 20, and 100 points at 50 paisa are 5000 paisa, or ৳50.
  EXPECT_EQ(loyaltyExampleLine(2, 50, 100, QStringLiteral("৳"), false),
            QStringLiteral("Example: a ৳1,000 sale earns 20 points; 100 points redeem as a ৳50 discount."));
  // 10 points at 25 paisa make 250 paisa, written as 2.5 without a trailing zero. The next case is
  // 125 paisa, which needs both decimals.
  EXPECT_TRUE(loyaltyExampleLine(2, 25, 10, QStringLiteral("৳"), false).contains(QStringLiteral("as a ৳2.5 discount")));
  EXPECT_TRUE(loyaltyExampleLine(1, 125, 1, QStringLiteral("৳"), false).contains(QStringLiteral("as a ৳1.25 discount")));
  // Below the least values: no negative points, at least one point, at least one paisa.
  EXPECT_EQ(loyaltyExampleLine(-4, 0, 0, QStringLiteral("৳"), false),
            QStringLiteral("Example: a ৳1,000 sale earns 0 points; 1 points redeem as a ৳0.01 discount."));
  EXPECT_EQ(loyaltyExampleLine(2, 50, 100, QStringLiteral("৳"), true),
            QStringLiteral("উদাহরণ: ৳১,০০০ বিক্রয়ে ২০ পয়েন্ট অর্জিত হয়; ১০০ পয়েন্ট ৳৫০ ছাড় হিসেবে ব্যবহার করা যায়।"));
}

TEST(LoyaltySettingsPage, TheExampleFollowsTheFieldsAndAnEmptiedFieldCountsAsTheSavedValue) {
  CommerceSettingsFixture f;
  f.openAndWait("/home/settings/loyalty", "loyalty-settings-save");
  EXPECT_EQ(f.text("loyalty-settings-example"), QStringLiteral("Example: a ৳1,000 sale earns 20 points; 100 points redeem as a ৳50 discount."));
  // An emptied field stands for the saved 2 points, so emptying it alone is not a change and
  // saving stays disabled.
  f.retype("loyalty-settings-earn-field", QString());
  EXPECT_FALSE(f.saveEnabled("loyalty-settings-save"));
  f.retype("loyalty-settings-redeem-field", QStringLiteral("25"));
  f.retype("loyalty-settings-min-redeem-field", QStringLiteral("10"));
  EXPECT_TRUE(f.text("loyalty-settings-example").contains(QStringLiteral("10 points redeem as a ৳2.5 discount.")));
  EXPECT_EQ(f.saveAndWait("loyalty-settings-save"), QStringLiteral("Loyalty program saved"));
  // The emptied earn field goes out as the saved 2, not as zero or a missing key, and after the
  // save the field is filled with 2 again.
  EXPECT_EQ(f.lastBody("PUT", QStringLiteral("/api/loyalty/program")),
            (Json{{"enabled", true}, {"earn_points_per_100", 2}, {"redeem_paisa_per_point", 25}, {"min_redeem_points", 10}}));
  EXPECT_EQ(f.text("loyalty-settings-earn-field"), QStringLiteral("2"));
  EXPECT_FALSE(f.saveEnabled("loyalty-settings-save"));
}

TEST(LoyaltySettingsPage, NumbersOutsideTheBoundsAreSentAtTheBoundAndTheFieldsShowTheAnswer) {
  CommerceSettingsFixture f;
  f.openAndWait("/home/settings/loyalty", "loyalty-settings-save");
  // 0 is below the least rate of 1 paisa per point, and the 5000 below is above the most points
  // per 100 taka, 1000. Neither blocks the save: each is moved to its bound, sent, and then shown
  // in its field.
  f.retype("loyalty-settings-redeem-field", QStringLiteral("0"));
  f.retype("loyalty-settings-earn-field", QStringLiteral("5000"));
  EXPECT_EQ(f.saveAndWait("loyalty-settings-save"), QStringLiteral("Loyalty program saved"));
  const Json sent = f.lastBody("PUT", QStringLiteral("/api/loyalty/program"));
  EXPECT_EQ(sent["redeem_paisa_per_point"], 1);
  EXPECT_EQ(sent["earn_points_per_100"], 1000);
  EXPECT_EQ(f.text("loyalty-settings-redeem-field"), QStringLiteral("1"));
  EXPECT_EQ(f.text("loyalty-settings-earn-field"), QStringLiteral("1000"));
}

TEST(LoyaltySettingsPage, SwitchedOffTheInputsRestTheExampleHidesAndTheNumbersStillGo) {
  CommerceSettingsFixture f;
  f.openAndWait("/home/settings/loyalty", "loyalty-settings-save");
  f.click("loyalty-settings-enabled-switch");
  EXPECT_FALSE(f.enabled("loyalty-settings-earn-field"));
  EXPECT_FALSE(f.enabled("loyalty-settings-min-redeem-field"));
  EXPECT_EQ(f.shown("loyalty-settings-example"), nullptr);
  EXPECT_EQ(f.saveAndWait("loyalty-settings-save"), QStringLiteral("Loyalty program saved"));
  // All three numbers still go out with "enabled" false, so switching the program off does not
  // lose its rates.
  EXPECT_EQ(f.lastBody("PUT", QStringLiteral("/api/loyalty/program")),
            (Json{{"enabled", false}, {"earn_points_per_100", 2}, {"redeem_paisa_per_point", 50}, {"min_redeem_points", 100}}));
}

TEST(LoyaltySettingsPage, BengaliShowsTheExampleInBengaliDigits) {
  SettingsSetup setup;
  setup.bengali = true;
  CommerceSettingsFixture f(setup);
  f.openAndWait("/home/settings/loyalty", "loyalty-settings-save");
  const QString example = f.text("loyalty-settings-example");
  // 20, 100 and 50 are the points earned, the points redeemed and the discount of the default
  // program. The digits are outside Latin-1, so they are read as UTF-8.
  for (const char *digits : {"২০", "১০০", "৫০"}) EXPECT_TRUE(example.contains(QString::fromUtf8(digits))) << example.toStdString();
}

TEST(LoyaltySettingsPage, WithoutAWorkspaceTheErrorPanelShowsAndACashierIsRefused) {
  {
    SettingsSetup setup;
    // Without a client the program cannot be loaded, so the page shows its error panel and not a
    // form filled with defaults.
    setup.client = false;
    CommerceSettingsFixture f(setup);
    f.openPage("/home/settings/loyalty");
    auto *error = f.shown<EmptyState>("loyalty-settings-error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->setup().message, QStringLiteral("Loading the loyalty program needs an internet connection. Retry before making changes."));
  }
  SettingsSetup setup;
  setup.user = SettingsUser{QStringLiteral("cashier")};
  CommerceSettingsFixture f(setup);
  f.openPage("/home/settings/loyalty");
  ASSERT_NE(f.shown<EmptyState>("loyalty-settings-not-allowed"), nullptr);
  EXPECT_EQ(f.shown<EmptyState>("loyalty-settings-not-allowed")->setup().message, QStringLiteral("Only an owner or admin can change the loyalty program."));
}

TEST(LoyaltySettingsPage, FailedSavesGiveThePagesOwnTextsAndLeaveABreadcrumb) {
  // 403 and 422 are recorded as the same error type but shown with different texts, so the message
  // cannot be chosen from the type alone. The reset case has no status at all and must read as a
  // connection problem.
  const struct {
    const char *label;
    LoopbackHttpResponse answer;
    const char *text;
    const char *typeName;
  } failures[] = {
      {"403", errorCode(403, "forbidden"), "You don't have permission to change these settings. Ask the shop owner.", "LoyaltyValidationError"},
      {"422", errorCode(422, "invalid_rate"), "Could not save the loyalty program — please review the details and try again.", "LoyaltyValidationError"},
      {"500", LoopbackHttpResponse::text(500, "boom"), "Something went wrong on our side. Please try again in a moment.", "LoyaltyServerError"},
      {"401", LoopbackHttpResponse::text(401, "no"), "You don't have permission to change this, or please sign in again.", "LoyaltyUnauthorizedError"},
      {"reset", LoopbackHttpResponse::connectionReset(), "No internet connection. Check your network and try again.", "LoyaltyNetworkError"},
  };
  for (const auto &failure : failures) {
    CommerceSettingsFixture f;
    // Replaces only the answer to PUT, so the page loads normally and the failure comes from the
    // save.
    f.server.route(QStringLiteral("PUT"), QStringLiteral("/api/loyalty/program"), failure.answer);
    f.openAndWait("/home/settings/loyalty", "loyalty-settings-save");
    f.retype("loyalty-settings-min-redeem-field", QStringLiteral("40"));
    Breadcrumbs::clear();
    EXPECT_EQ(f.saveAndWait("loyalty-settings-save"), QString::fromUtf8(failure.text)) << failure.label;
    // A failed save must leave the typed 40 in place and not put the stored value back.
    EXPECT_EQ(f.text("loyalty-settings-min-redeem-field"), QStringLiteral("40")) << failure.label;
    ASSERT_FALSE(Breadcrumbs::snapshot().isEmpty()) << failure.label;
    EXPECT_TRUE(Breadcrumbs::snapshot().last().endsWith(QStringLiteral("settings.fail loyalty-save ") + QString::fromLatin1(failure.typeName)))
        << Breadcrumbs::snapshot().last().toStdString();
  }
}

}  // namespace
}  // namespace tavro::settings_test
