// The counter options and quick discounts pages driven in the real shell against a loopback server: the
// role gate and the Settings rows of all four payment pages, the switches as the document gives them and
// the body a save sends, the quick discount presets as served, typed, switched, capped, saved and reset.
#include "tests/tavrolinde_mobile/screens/settings/payment_settings_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/quick_discounts_screen.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Drives the counter options and quick discounts editors through PaymentSettingsFixture, which
// takes a setup and changes to the served site configuration. A test opens a page by path, edits
// through named controls, saves, and compares the snack, the posted body and whether Save is
// enabled. Save and the unsaved changes guard follow the difference between the rows and what is
// stored, so a save or a restored value makes the page clean again. The reading and writing of
// typed numbers is also tested directly, without a page. Answers must be routed before the step
// that triggers the request.
TEST(PaymentSettingsPages, ACashierSeesOnlyNotAllowedAndTheRowsOpenEachPage) {
  const struct {
    const char *path;
    const char *key;
    const char *row;
    const char *message;
  } pages[] = {
      {"/home/settings/counter-options", "counter-options", "settings-row-counter-options", "Only an owner or admin can change the counter options."},
      {"/home/settings/quick-discounts", "quick-discounts", "settings-row-quick-discounts", "Only an owner or admin can change the quick-discount presets."},
      {"/home/settings/payments-qr", "payments-qr", "settings-row-payments-qr", "Only an owner or admin can view payment QR config."},
      {"/home/settings/payment-gateways", "payment-gateways", "settings-row-payment-gateways", "Only an owner or admin can change payment gateways."},
  };
  for (const auto &page : pages) {
    const QString key = QString::fromLatin1(page.key);
    {
      // This fixture lives in its own block, so its window and server are gone before the second
      // one opens the same page from its Settings row.
      SettingsSetup setup;
      setup.user = SettingsUser{QStringLiteral("manager")};
      PaymentSettingsFixture f(setup);
      f.openPage(page.path);
      auto *gate = f.shown<EmptyState>(key + QStringLiteral("-not-allowed"));
      ASSERT_NE(gate, nullptr) << page.path;
      EXPECT_EQ(gate->setup().title, QStringLiteral("Not allowed"));
      EXPECT_EQ(gate->setup().message, QString::fromUtf8(page.message));
      // The gate has no action button, since a manager has nothing to retry or to open from here.
      EXPECT_EQ(gate->actionButton(), nullptr);
      // Checks that the editor is absent and not merely covered by the message.
      EXPECT_TRUE(f.shownNamed(key + QStringLiteral("-editor")).isEmpty()) << page.path;
    }
    PaymentSettingsFixture f;
    f.open();
    f.select("payments");
    f.click(page.row);
    EXPECT_TRUE(f.settleUntil([&] { return f.shown(key + QStringLiteral("-screen")) != nullptr; })) << page.row;
  }
}

// --- counter options --------------------------------------------------------------------------------------

TEST(CounterOptionsPage, TheSwitchesReadTheDocumentAsTheRulesSay) {
  // Each case lists the changes to the served document and the six switch states expected from
  // them. Cash and on account default to on, the other four to off. A value that is not a boolean
  // counts as missing: cash "no" stays on and bkash "true" stays off. A features value that is a
  // list gives the defaults for all five.
  const struct {
    const char *label;
    Json changes;
    bool cash, bkash, nagad, card, onAccount, shift;
  } cases[] = {
      {"nothing", Json::object(), true, false, false, false, true, false},
      {"cash as text", {{"features", {{"cash", "no"}}}}, true, false, false, false, true, false},
      {"bkash as text", {{"features", {{"bkash", "true"}}}}, true, false, false, false, true, false},
      {"flags", {{"features", {{"cash", false}, {"bkash", true}, {"nagad", true}, {"card", true}, {"on_account", false}}}, {"require_shift", true}},
       false, true, true, true, false, true},
      {"features not a map", {{"features", Json::array({"cash"})}, {"require_shift", "true"}}, true, false, false, false, true, false},
  };
  for (const auto &c : cases) {
    PaymentSettingsFixture f({}, c.changes);
    f.openPage("/home/settings/counter-options");
    ASSERT_NE(f.shown("counter-options-editor"), nullptr) << c.label;
    EXPECT_EQ(f.on("counter-cash-switch"), c.cash) << c.label;
    EXPECT_EQ(f.on("counter-bkash-switch"), c.bkash) << c.label;
    EXPECT_EQ(f.on("counter-nagad-switch"), c.nagad) << c.label;
    EXPECT_EQ(f.on("counter-card-switch"), c.card) << c.label;
    EXPECT_EQ(f.on("counter-on-account-switch"), c.onAccount) << c.label;
    EXPECT_EQ(f.on("counter-require-shift-switch"), c.shift) << c.label;
    // Falling back to a default is not an edit, so Save stays off even where the document holds a
    // value that the page could not use.
    EXPECT_FALSE(f.saveEnabled("counter-options-save")) << c.label;
  }
}

TEST(CounterOptionsPage, ASaveSendsTheOtherFlagsFirstAndDropsWhatIsNotAFlag) {
  // Three flags the page has no switch for: two booleans, which must survive the save, and the
  // number 3, which must not be sent back.
  PaymentSettingsFixture f({}, {{"features", {{"delivery", false}, {"x", 3}, {"pharmacist_mode", true}}}});
  f.openPage("/home/settings/counter-options");
  f.toggle("counter-card-switch");
  ASSERT_TRUE(f.saveEnabled("counter-options-save"));
  EXPECT_EQ(f.saveAndWait("counter-options-save"), QStringLiteral("Counter options saved."));
  ASSERT_EQ(f.posts().size(), 1);
  // The dumped texts are compared, with the kept flags written ahead of the page's own five. One
  // switch was toggled, yet the body carries all five and require_shift, so their defaults are
  // sent as explicit values.
  EXPECT_EQ(f.lastPost().dump(),
            Json({{"features", {{"delivery", false}, {"pharmacist_mode", true}, {"cash", true}, {"bkash", false}, {"nagad", false},
                                {"card", true}, {"on_account", true}}},
                  {"require_shift", false}})
                .dump());
  EXPECT_FALSE(f.saveEnabled("counter-options-save"));
  EXPECT_TRUE(f.on("counter-card-switch"));
}

TEST(CounterOptionsPage, OnAndOffAgainIsCleanAndTheServersAnswerIsWhatShows) {
  PaymentSettingsFixture f;
  f.openPage("/home/settings/counter-options");
  f.toggle("counter-bkash-switch");
  EXPECT_TRUE(f.saveEnabled("counter-options-save"));
  EXPECT_TRUE(UnsavedChangesGuard::pageHasUnsavedChanges(f.shown("counter-options-screen")));
  // Switching back restores the stored state, so the page is clean again: what counts is the
  // difference from the stored values and not that a switch was touched.
  f.toggle("counter-bkash-switch");
  EXPECT_FALSE(f.saveEnabled("counter-options-save"));
  EXPECT_FALSE(UnsavedChangesGuard::pageHasUnsavedChanges(f.shown("counter-options-screen")));
  // The server stored something else than was sent: its switches show, and nothing is left to save.
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"),
                 okData({{"features", {{"cash", false}, {"nagad", true}}}, {"require_shift", true}}));
  // Card is turned on and sent, but the routed answer does not contain it. It therefore reads as
  // its default, off, and the switches follow the answer rather than the edit.
  f.toggle("counter-card-switch");
  f.saveAndWait("counter-options-save");
  EXPECT_FALSE(f.on("counter-cash-switch"));
  EXPECT_TRUE(f.on("counter-nagad-switch"));
  EXPECT_FALSE(f.on("counter-card-switch"));
  EXPECT_TRUE(f.on("counter-require-shift-switch"));
  EXPECT_FALSE(f.saveEnabled("counter-options-save"));
  EXPECT_FALSE(UnsavedChangesGuard::pageHasUnsavedChanges(f.shown("counter-options-screen")));
}

TEST(CounterOptionsPage, AFailedSaveKeepsTheEditsTellsWhyAndLeavesABreadcrumb) {
  PaymentSettingsFixture f;
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), errorCode(422, "invalid_setting"));
  f.openPage("/home/settings/counter-options");
  f.toggle("counter-require-shift-switch");
  Breadcrumbs::clear();
  EXPECT_EQ(f.saveAndWait("counter-options-save"), QStringLiteral("Couldn't save — please review the details and try again."));
  EXPECT_TRUE(f.on("counter-require-shift-switch"));
  // Save stays enabled because the edit still differs from what the server holds, so the owner can
  // try again without touching the switch.
  EXPECT_TRUE(f.saveEnabled("counter-options-save"));
  EXPECT_TRUE(f.lastBreadcrumb().endsWith(QStringLiteral("settings.fail counter-options-save AuthValidationError"))) << f.lastBreadcrumb().toStdString();
}

// --- quick discounts --------------------------------------------------------------------------------------

TEST(QuickDiscountValues, TypedTextIsReadExactlyAndWrittenBackShort) {
  const struct {
    const char *text;
    std::optional<qint64> bps, paisa;
  } cases[] = {
      {"12.5", 1250, 1250},    {"100", 10000, 10000},  {"100.01", std::nullopt, 10001}, {"0.004", std::nullopt, std::nullopt},
      {"0.005", 1, 1},         {"1.005", 101, 101},    {" 50 ", 5000, 5000},           {"", std::nullopt, std::nullopt},
      {"0", std::nullopt, std::nullopt}, {"1.2.3", std::nullopt, std::nullopt}, {".", std::nullopt, std::nullopt},
      {"100000", std::nullopt, 10'000'000}, {"100000.01", std::nullopt, std::nullopt}, {"99999999999999999999", std::nullopt, std::nullopt},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(parsePercentBps(QString::fromLatin1(c.text)), c.bps) << c.text;
    EXPECT_EQ(parseFlatPaisa(QString::fromLatin1(c.text)), c.paisa) << c.text;
  }
  // Trailing zeros are dropped but a zero inside the fraction is kept: 1250 becomes "12.5", 10
  // becomes "0.1" and 5 becomes "0.05", not "0.5".
  const std::pair<qint64, const char *> written[] = {{5000, "50"}, {1250, "12.5"}, {5, "0.05"}, {1, "0.01"}, {10, "0.1"}, {101, "1.01"}};
  for (const auto &[hundredths, text] : written) EXPECT_EQ(formatQuickDiscountNumber(hundredths), QString::fromLatin1(text));
}

// Takes a double so that a case can serve a fractional amount such as 2500.9 paisa, as a JSON
// number allows.
Json flat(double paisa) { return {{"kind", "flat"}, {"amount_paisa", paisa}}; }
Json percent(qint64 bps) { return {{"kind", "percent"}, {"bps", bps}}; }

TEST(QuickDiscountsPage, ServedPresetsShowTheFirstSixValidOnesWithTheStandardNote) {
  // Of these eleven, the zero percent, the kind with a capital letter and the amount given as text
  // are skipped. The first six left are 2500.9, 12.5%, 5000, 5%, 100 and 200 paisa. The flat 300
  // and 400 fall past the limit. The fraction of 2500.9 is cut off and shows as 25; rounding it
  // would show 25.01.
  const Json served = Json::array({flat(2500.9), percent(0), Json{{"kind", "Percent"}, {"bps", 500}}, percent(1250), flat(5000),
                                   Json{{"kind", "flat"}, {"amount_paisa", "300"}}, percent(500), flat(100), flat(200), flat(300), flat(400)});
  PaymentSettingsFixture f({}, {{"pos_quick_discounts", served}, {"pos_quick_discounts_is_custom", false}});
  f.openPage("/home/settings/quick-discounts");
  ASSERT_NE(f.shown("quick-discounts-editor"), nullptr);
  QStringList values;
  // Looks at seven positions though six rows are allowed, so a row too many would appear in the
  // list and fail the comparison.
  for (int i = 0; i < 7; ++i) {
    if (auto *field = f.shown<QLineEdit>(QStringLiteral("quick-discount-value-%1").arg(i))) values.append(field->text());
  }
  EXPECT_EQ(values, (QStringList{"25", "12.5", "50", "5", "1", "2"}));
  EXPECT_EQ(f.text("quick-discount-result-1"), QStringLiteral("12.5% off the cart"));
  EXPECT_EQ(f.text("quick-discount-result-2"), QStringLiteral("৳50 off the cart"));
  EXPECT_NE(f.shown("quick-discounts-defaults-note"), nullptr);
  EXPECT_FALSE(f.enabled(QStringLiteral("quick-discounts-add")));
  EXPECT_EQ(f.text("quick-discounts-cap-hint"), QStringLiteral("Up to 6 presets can be added."));
  EXPECT_FALSE(f.saveEnabled("quick-discounts-save"));
  // Removing a row frees a place, so Add comes back and the hint goes. The rows are numbered anew:
  // the 12.5 that was at position 1 is found at position 0 below.
  f.click("quick-discount-remove-0");
  EXPECT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("quick-discounts-add")); }));
  EXPECT_TRUE(f.enabled(QStringLiteral("quick-discounts-add")));
  EXPECT_EQ(f.shown("quick-discounts-cap-hint"), nullptr);
  EXPECT_EQ(f.shown<QLineEdit>("quick-discount-value-0")->text(), QStringLiteral("12.5"));
}

TEST(QuickDiscountsPage, EachKeystrokeDecidesTheRowsErrorOrResultAndSave) {
  const struct {
    bool percentRow;
    const char *text;
    const char *result;  // nullptr: the error shows
  } cases[] = {
      {true, "12.5", "12.5% off the cart"}, {true, "100", "100% off the cart"}, {true, "100.01", nullptr},
      {false, "0.004", nullptr},            {false, "0.005", "৳0.01 off the cart"}, {false, "1.005", "৳1.01 off the cart"},
      {false, "", nullptr},
  };
  for (const auto &c : cases) {
    // Each case starts from a flat preset of 50 taka, so the percent cases must switch the kind
    // before typing.
    PaymentSettingsFixture f({}, {{"pos_quick_discounts", Json::array({flat(5000)})}, {"pos_quick_discounts_is_custom", true}});
    f.openPage("/home/settings/quick-discounts");
    if (c.percentRow) f.click("quick-discount-type-0-percent");
    f.retype("quick-discount-value-0", QString::fromLatin1(c.text));
    if (c.result) {
      EXPECT_EQ(f.text("quick-discount-result-0"), QString::fromUtf8(c.result)) << c.text;
      EXPECT_EQ(f.shown("quick-discount-error-0"), nullptr) << c.text;
      EXPECT_TRUE(f.saveEnabled("quick-discounts-save")) << c.text;
    } else {
      // The message speaks of at least 1, but the rule applied is the one of the parser: "0.005"
      // is accepted above as ৳0.01. An empty field gets the same message as a value that rounds to
      // 0.
      EXPECT_EQ(f.text("quick-discount-error-0"), QStringLiteral("Enter a value of at least 1 — blank or 0 is not allowed.")) << c.text;
      EXPECT_EQ(f.shown("quick-discount-result-0"), nullptr) << c.text;
      EXPECT_FALSE(f.saveEnabled("quick-discounts-save")) << c.text;
    }
  }
  // What is saved is the exact reading: 1.005 taka is 101 paisa.
  PaymentSettingsFixture f({}, {{"pos_quick_discounts", Json::array({flat(5000)})}});
  f.openPage("/home/settings/quick-discounts");
  f.retype("quick-discount-value-0", QStringLiteral("1.005"));
  EXPECT_EQ(f.saveAndWait("quick-discounts-save"), QStringLiteral("Quick discounts saved."));
  EXPECT_EQ(f.lastPost(), Json({{"pos_quick_discounts", Json::array({Json{{"kind", "flat"}, {"amount_paisa", 101}}})}}));
}

TEST(QuickDiscountsPage, SwitchingTheKindReplacesTheTextAndARestoredValueIsClean) {
  PaymentSettingsFixture f({}, {{"pos_quick_discounts", Json::array({flat(7500)})}, {"pos_quick_discounts_is_custom", true}});
  f.openPage("/home/settings/quick-discounts");
  // The pointer is kept across the kind switches below, so the row has to update this same field
  // in place. Building a new field on a switch would leave the pointer dangling.
  auto *field = f.shown<QLineEdit>("quick-discount-value-0");
  ASSERT_NE(field, nullptr);
  // The amount is not converted: 75 taka does not become 75 percent, but is replaced by the
  // starting value of the new kind, 5 for percent and 50 for flat.
  f.click("quick-discount-type-0-percent");
  EXPECT_EQ(field->text(), QStringLiteral("5"));
  EXPECT_EQ(f.texts(QStringLiteral("quick-discount-row-0")).contains(QStringLiteral("Percent (%)")), true);
  f.retype("quick-discount-value-0", QStringLiteral("9"));
  f.click("quick-discount-type-0-percent");  // the kind it has: nothing changes
  EXPECT_EQ(field->text(), QStringLiteral("9"));
  f.click("quick-discount-type-0-flat");
  EXPECT_EQ(field->text(), QStringLiteral("50"));
  // The row is flat and 75 again, equal to the stored 7500 paisa. It counts as clean although the
  // kind was switched twice and the text retyped.
  f.retype("quick-discount-value-0", QStringLiteral("75"));
  EXPECT_FALSE(f.saveEnabled("quick-discounts-save"));
  EXPECT_FALSE(UnsavedChangesGuard::pageHasUnsavedChanges(f.shown("quick-discounts-screen")));
}

TEST(QuickDiscountsPage, RemovingEveryRowSendsAnEmptyListAndTheSavedListIsTheShopsOwn) {
  PaymentSettingsFixture f({}, {{"pos_quick_discounts", Json::array({flat(5000), percent(500)})}, {"pos_quick_discounts_is_custom", false}});
  f.openPage("/home/settings/quick-discounts");
  // Removes the last row first, because the rows behind a removed one move up and take new
  // numbers. The short pause lets the page settle before the next click.
  f.click("quick-discount-remove-1");
  f.settle(40);
  f.click("quick-discount-remove-0");
  EXPECT_TRUE(f.settleUntil([&] { return f.shown("quick-discounts-empty") != nullptr; }));
  EXPECT_NE(f.shown("quick-discounts-empty"), nullptr);
  EXPECT_EQ(f.saveAndWait("quick-discounts-save"), QStringLiteral("Quick discounts saved."));
  // An empty list means that the shop wants no presets. It must not be sent as null, which is the
  // body a reset uses to ask for the standard ones.
  EXPECT_EQ(f.lastPost(), Json({{"pos_quick_discounts", Json::array()}}));
  EXPECT_NE(f.shown("quick-discounts-empty"), nullptr);
  // The document was served as not custom, and no GET route was changed, so the page must drop the
  // note because of the save itself.
  EXPECT_EQ(f.shown("quick-discounts-defaults-note"), nullptr);
  // A saved list that equals the standard presets still counts as the shop's own.
  PaymentSettingsFixture g({}, {{"pos_quick_discounts", Json::array({flat(5000)})}, {"pos_quick_discounts_is_custom", false}});
  // The answer carries one preset and no word on whether the list is custom. The page has to treat
  // a saved list as the shop's own without being told.
  g.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), okData({{"pos_quick_discounts", Json::array({flat(5000)})}}));
  g.openPage("/home/settings/quick-discounts");
  g.click("quick-discounts-add");
  g.saveAndWait("quick-discounts-save");
  EXPECT_EQ(g.shown("quick-discounts-defaults-note"), nullptr);
  // Two rows were on the page when it was saved, but the answer holds one, so the added row
  // disappears.
  EXPECT_EQ(g.shown("quick-discount-row-1"), nullptr);
}

TEST(QuickDiscountsPage, ResetAsksThenPostsNullAndReadsTheStandardPresetsAgain) {
  PaymentSettingsFixture f({}, {{"pos_quick_discounts", Json::array({flat(1500)})}, {"pos_quick_discounts_is_custom", true}});
  f.openPage("/home/settings/quick-discounts");
  EXPECT_EQ(f.shown("quick-discounts-defaults-note"), nullptr);
  f.retype("quick-discount-value-0", QStringLiteral("20"));
  f.click("quick-discounts-reset");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("quick-discounts-reset-confirm") != nullptr; }));
  f.click("settings-confirm-cancel");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("quick-discounts-reset-confirm") == nullptr; }));
  // The wait should time out, as a cancelled question must not post. The typed 20 must also still
  // be there, so asking alone does not discard an edit.
  EXPECT_FALSE(f.settleUntil([&] { return !f.posts().isEmpty(); }, 60)) << "cancel reset";
  EXPECT_TRUE(f.posts().isEmpty());
  EXPECT_EQ(f.shown<QLineEdit>("quick-discount-value-0")->text(), QStringLiteral("20"));
  // Sets what the read after the reset will find. It must come before the confirmation, or that
  // read could still return the old preset of 15 taka.
  f.serve({{"pos_quick_discounts", Json::array({flat(1000), percent(500)})}, {"pos_quick_discounts_is_custom", false}});
  const int getsBefore = f.gets();
  f.click("quick-discounts-reset");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("quick-discounts-reset-confirm") != nullptr; }));
  f.click("quick-discounts-reset-confirm");
  ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
  EXPECT_EQ(f.snack(), QStringLiteral("Standard presets restored."));
  ASSERT_EQ(f.posts().size(), 1);
  // Comparing the dumped text makes the null explicit: the key must be sent with null, not left
  // out and not sent as an empty list.
  EXPECT_EQ(f.lastPost().dump(), Json({{"pos_quick_discounts", nullptr}}).dump());
  // The snack may come before the presets read again are on screen.
  const auto valueOf = [&](const char *name) {
    const QLineEdit *field = f.shown<QLineEdit>(name);
    // A missing field gives an empty text, so the polling below can go on while the rows are being
    // replaced.
    return field ? field->text() : QString();
  };
  f.settleUntil([&] {
    return f.shown("quick-discounts-defaults-note") && valueOf("quick-discount-value-0") == QLatin1String("10") &&
           valueOf("quick-discount-value-1") == QLatin1String("5");
  });
  // The presets shown must come from a new request, since the body that was posted holds no values
  // to display.
  EXPECT_GT(f.gets(), getsBefore);
  EXPECT_NE(f.shown("quick-discounts-defaults-note"), nullptr);
  EXPECT_EQ(valueOf("quick-discount-value-0"), QStringLiteral("10"));
  EXPECT_EQ(valueOf("quick-discount-value-1"), QStringLiteral("5"));
  EXPECT_FALSE(f.saveEnabled("quick-discounts-save"));
}

TEST(QuickDiscountsPage, AResetWhoseReadFailsAndARefusedSaveTellTheirTexts) {
  PaymentSettingsFixture f({}, {{"pos_quick_discounts", Json::array({flat(1500)})}, {"pos_quick_discounts_is_custom", true}});
  f.openPage("/home/settings/quick-discounts");
  // Changed after the page has loaded, so the reset's POST still goes through and the read that
  // follows it fails.
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), errorCode(500, "internal"));
  Breadcrumbs::clear();
  f.click("quick-discounts-reset");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("quick-discounts-reset-confirm") != nullptr; }));
  f.click("quick-discounts-reset-confirm");
  ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
  EXPECT_EQ(f.snack(), QStringLiteral("Something went wrong on our side. Please try again in a moment."));
  // The reset had reached the server once even though the page reports an error, and the row keeps
  // showing the old 15 because no new presets were read.
  EXPECT_EQ(f.posts().size(), 1);
  EXPECT_TRUE(f.lastBreadcrumb().contains(QStringLiteral("settings.fail quick-discounts-reset"))) << f.lastBreadcrumb().toStdString();
  EXPECT_EQ(f.shown<QLineEdit>("quick-discount-value-0")->text(), QStringLiteral("15"));
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), errorCode(422, "invalid_setting"));
  f.retype("quick-discount-value-0", QStringLiteral("30"));
  // The snack of the failed reset may still be showing. Without clearing it, the wait for the
  // save's message could end on the old text.
  f.clearSnack();
  EXPECT_EQ(f.saveAndWait("quick-discounts-save"), QStringLiteral("Couldn't save — please review each preset's value and try again."));
  EXPECT_TRUE(f.lastBreadcrumb().contains(QStringLiteral("settings.fail quick-discounts-save AuthValidationError")));
  // A refused save leaves the typed value in the row, so it can be corrected instead of entered
  // again.
  EXPECT_EQ(f.shown<QLineEdit>("quick-discount-value-0")->text(), QStringLiteral("30"));
}

}  // namespace
}  // namespace tavro::settings_test
