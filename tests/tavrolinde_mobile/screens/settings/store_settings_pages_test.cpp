// The store settings pages driven in the real shell against a loopback server: the shared frame (role
// gate, skeleton, error body and Retry, dirty test, save and its failures, the unsaved-changes question),
// the business identity's checks and body, the receipt settings with the after-sale print section, the
// sales defaults' percentages, VAT confirmation and hours, and the store logo.
#include "tests/tavrolinde_mobile/screens/settings/store_settings_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/business_identity_screen.h"
#include "tavrolinde_mobile/src/screens/settings/sale_print_default_section.h"
#include "tavrolinde_mobile/src/screens/settings/sales_defaults_screen.h"
#include "tavrolinde_mobile/src/screens/settings/store_logo_preview.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/await_task.h"
#include "tests/support/wrapped_row.h"

#include <QBuffer>
#include <QCheckBox>
#include <QSpinBox>

#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;
using test::awaitTask;

// One row for each store page, so a test of the shared frame can loop over the pages instead of
// repeating itself. key is the prefix of the page's object names: "sales-defaults" with
// "-not-allowed" names the role refusal.
struct StorePage {
  const char *path;
  const char *key;
  const char *save;
  const char *notAllowed;
  // Expected block heights in the order shownNamed returns them. The whole list is compared, so an
  // extra, absent or reordered block fails the test.
  QList<int> skeleton;
};

// The receipt row shows why path and key are separate fields: the route ends in warranty-terms
// while the page's objects start with receipt-settings, so neither can be worked out from the
// other.
const StorePage kStorePages[] = {
    {"/home/settings/business-identity", "business-identity", "business-identity-save",
     "Only an owner or admin can change the business identity.", {24, 64, 64, 64}},
    {"/home/settings/warranty-terms", "receipt-settings", "receipt-settings-save",
     "Only an owner or admin can change the receipt settings.", {24, 220}},
    {"/home/settings/sales-defaults", "sales-defaults", "sales-defaults-save",
     "Only an owner or admin can change the sales defaults.", {24, 260, 160}},
};

// Joins a page key and a suffix into an object name or a name prefix, as "sales-defaults" and
// "-skeleton-" give "sales-defaults-skeleton-".
QString name(const char *prefix, const char *suffix) { return QString::fromLatin1(prefix) + QString::fromLatin1(suffix); }

// The refusal depends on the role alone, yet the page still asks for the settings once. Code that
// stops loading for refused roles would break the last expectation.
TEST(StoreSettingsFrame, ACashierIsRefusedWithThePagesSentenceWhileTheSettingsAreStillAsked) {
  for (const StorePage &page : kStorePages) {
    // Setup and fixture are new for each page, so the count of GETs starts from zero in each pass.
    SettingsSetup setup;
    setup.user = SettingsUser{QStringLiteral("cashier")};
    StoreSettingsFixture f(setup);
    f.openPage(page.path);
    auto *gate = f.shown<EmptyState>(name(page.key, "-not-allowed"));
    ASSERT_NE(gate, nullptr) << page.path;
    EXPECT_EQ(gate->setup().title, QStringLiteral("Not allowed"));
    EXPECT_EQ(gate->setup().message, QString::fromUtf8(page.notAllowed));
    // The refusal body carries no button, unlike the load error, whose Retry is clicked in a later
    // test.
    EXPECT_EQ(gate->actionButton(), nullptr);
    EXPECT_EQ(f.shown<QPushButton>(page.save), nullptr) << page.path;
    // The request runs asynchronously, so the count is waited for rather than read once.
    EXPECT_TRUE(f.settleUntil([&] { return f.gets() == 1; })) << page.path;
  }
}

TEST(StoreSettingsFrame, TheSettingsRowsOpenThePages) {
  const std::pair<const char *, const char *> rows[] = {{"settings-row-business-identity", "business-identity-screen"},
                                                        {"settings-row-receipt-settings", "receipt-settings-screen"},
                                                        {"settings-row-sales-defaults", "sales-defaults-screen"}};
  for (const auto &[row, page] : rows) {
    // A fresh shell for each row, so that the click starts from the settings list and not from the
    // page the previous row opened.
    StoreSettingsFixture f;
    f.open();
    f.select("business");
    f.click(row);
    // Before C++20 a lambda cannot capture a structured binding, so page is copied through an
    // init-capture.
    EXPECT_TRUE(f.settleUntil([&, page = page] { return f.shown(page) != nullptr; })) << row;
  }
}

TEST(StoreSettingsFrame, TheSkeletonHasEachPagesBlocksWhileTheFirstLoadRuns) {
  for (const StorePage &page : kStorePages) {
    StoreSettingsFixture f;
    // The gate holds back the answer until release, which keeps the page in its first load for as
    // long as the test needs. Without it the loopback answer could replace the skeleton before the
    // heights are read.
    const auto gate = LoopbackHttpGate::create();
    // The held route must be in place before openPage, because opening the page sends the request.
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), okData(storeSiteConfig()).heldBy(gate));
    f.openPage(page.path);
    QList<int> heights;
    for (QWidget *block : f.shownNamed(name(page.key, "-skeleton-"))) heights.append(block->height());
    EXPECT_EQ(heights, page.skeleton) << page.path;
    gate->release();
    // Releasing the gate lets the same request finish, and the Save button appearing shows that
    // the editor has taken over.
    EXPECT_TRUE(f.settleUntil([&] { return f.shown<QPushButton>(page.save) != nullptr; })) << page.path;
  }
}

// Two answers are set in turn for the same route: a 500 that brings up the error body, then a held
// success. While the second is held, the error has to stay and no skeleton may appear.
TEST(StoreSettingsFrame, RetryKeepsTheErrorBodyUntilTheAnswerThenShowsTheEditor) {
  StoreSettingsFixture f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), errorCode(500, "internal"));
  f.openPage("/home/settings/sales-defaults");
  auto *error = f.shown<EmptyState>("sales-defaults-error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->setup().message, QStringLiteral("Loading the sales defaults needs an internet connection."));
  const auto gate = LoopbackHttpGate::create();
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), okData(storeSiteConfig()).heldBy(gate));
  f.click("sales-defaults-retry");
  // The count reaches two while the answer is still held, so from here on the page is known to be
  // in the middle of its retry.
  ASSERT_TRUE(f.settleUntil([&] { return f.gets() == 2; }));
  // This waits for the unwanted state and expects the wait to run out. A single look could pass
  // just before the error vanished, while polling up to the limit of 60 also catches a short
  // flicker.
  EXPECT_FALSE(f.settleUntil([&] {
    return f.shown<EmptyState>("sales-defaults-error") == nullptr || !f.shownNamed(QStringLiteral("sales-defaults-skeleton-")).isEmpty();
  }, 60)) << "the retry hid the error";
  EXPECT_NE(f.shown<EmptyState>("sales-defaults-error"), nullptr);
  EXPECT_TRUE(f.shownNamed(QStringLiteral("sales-defaults-skeleton-")).isEmpty());
  gate->release();
  EXPECT_TRUE(f.settleUntil([&] { return f.shown<QLineEdit>("sales-vat-pct") != nullptr; }));
  EXPECT_EQ(f.shown<EmptyState>("sales-defaults-error"), nullptr);
}

// Dirty means different from the loaded text, not touched: one character more turns Save on, and
// removing it turns Save off again.
TEST(StoreSettingsFrame, TypingACharacterAndDeletingItLeavesSaveOff) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/business-identity");
  ASSERT_FALSE(f.saveEnabled("business-identity-save"));
  f.type("business-identity-name-field", QStringLiteral("x"));
  EXPECT_TRUE(f.saveEnabled("business-identity-save"));
  // A real key event, which deletes the x because typing left the cursor behind it.
  QTest::keyClick(f.shown<QLineEdit>("business-identity-name-field"), Qt::Key_Backspace);
  f.settle();
  EXPECT_FALSE(f.saveEnabled("business-identity-save"));
}

// A language switched while an edit is unsaved: the page turns Bengali and the edit stays, still to save.
TEST(StoreSettingsFrame, ALanguageSwitchKeepsAnUnsavedEdit) {
  // Puts the locale back in a destructor, so it also happens when an ASSERT leaves the test early.
  // Otherwise later tests in the same process would find Bengali texts. It is declared before the
  // fixture and so destroyed after it, which means the locale changes back once the shell is gone.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  StoreSettingsFixture f;
  f.openPage("/home/settings/business-identity");
  const QString before = f.shown<QLineEdit>("business-identity-name-field")->text();
  f.type("business-identity-name-field", QStringLiteral("x"));
  ASSERT_TRUE(f.saveEnabled("business-identity-save"));
  setAppLocale(localeOf(AppLanguage::bn));
  f.settle(60);
  // The field is looked up again after the switch instead of reusing a pointer from before, as a
  // page that rebuilds its widgets would leave such a pointer dangling.
  auto *field = f.shown<QLineEdit>("business-identity-name-field");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), before + QStringLiteral("x"));
  EXPECT_TRUE(f.saveEnabled("business-identity-save"));
  auto *save = f.shown<QPushButton>("business-identity-save");
  ASSERT_NE(save, nullptr);
  QStringList texts;
  // The button's caption is read from its child labels, so the test collects their texts rather
  // than asking the button for its own.
  for (QLabel *label : save->findChildren<QLabel *>()) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("সংরক্ষণ করুন"))) << texts.join(QLatin1Char('|')).toStdString();
  // Back to the loaded text, the page has nothing to save again.
  QTest::keyClick(field, Qt::Key_Backspace);
  f.settle();
  EXPECT_FALSE(f.saveEnabled("business-identity-save"));
}

// After a save the page loads the settings again. The typed text must survive that reload and
// become the new baseline, which is what turns Save off.
TEST(StoreSettingsFrame, ASaveReloadsTheProviderKeepsTheTextsAndTurnsSaveOff) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/business-identity");
  f.retype("business-identity-address-field", QStringLiteral("Shop 4, Mirpur 10, Dhaka"));
  // The server's settings are changed before the save, so the reload that follows brings the new
  // address. With the old one served, the field would differ from the loaded value.
  f.serve({{"address", "Shop 4, Mirpur 10, Dhaka"}});
  EXPECT_EQ(f.saveAndWait("business-identity-save"), QStringLiteral("Business details saved."));
  // The first GET is the one from opening the page, the second is the reload after the save.
  EXPECT_TRUE(f.settleUntil([&] { return f.gets() == 2; }));
  // The count above tells that the request arrived, not that its answer was taken in. Waiting for
  // the provider makes the next two checks look at the page after the reload.
  EXPECT_TRUE(f.settleUntil([&] { return !f.container.read(siteConfigProvider).isLoading(); })) << "the reload's answer is in";
  EXPECT_EQ(f.shown<QPlainTextEdit>("business-identity-address-field")->toPlainText(), QStringLiteral("Shop 4, Mirpur 10, Dhaka"));
  EXPECT_FALSE(f.saveEnabled("business-identity-save"));
}

// One way for a save to fail, with the sentence the user sees and the error type that ends the
// breadcrumb. label is there to tell the rows apart in failure messages.
struct SaveFailure {
  const char *label;
  test::LoopbackHttpResponse answer;
  const char *text;
  const char *typeName;
};

TEST(StoreSettingsFrame, FailedSavesGiveTheSharedTextsKeepTheValuesAndLeaveABreadcrumb) {
  // The 403 and 422 rows share an error type but not a sentence, so the text cannot be chosen from
  // the type alone.
  const SaveFailure failures[] = {
      {"401", test::LoopbackHttpResponse::text(401, "no"), "You don't have permission to change this, or please sign in again.", "AuthUnauthorizedError"},
      {"reset", test::LoopbackHttpResponse::connectionReset(), "No internet connection. Check your network and try again.", "AuthNetworkError"},
      {"403", errorCode(403, "forbidden"), "You don't have permission to change these settings. Ask the shop owner.", "AuthValidationError"},
      {"422", errorCode(422, "invalid_bin"), "Couldn't save — please review the details and try again.", "AuthValidationError"},
      {"500", test::LoopbackHttpResponse::text(500, "boom"), "Something went wrong on our side. Please try again in a moment.", "AuthServerError"},
  };
  for (const SaveFailure &failure : failures) {
    // Each failure runs on two pages, ten combinations in all, to hold the shared texts and
    // breadcrumbs equal across pages.
    for (const bool identity : {true, false}) {
      StoreSettingsFixture f;
      f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), failure.answer);
      const char *field = identity ? "business-identity-name-field" : "sales-cashier-max-discount";
      const char *save = identity ? "business-identity-save" : "sales-defaults-save";
      f.openPage(identity ? "/home/settings/business-identity" : "/home/settings/sales-defaults");
      // "12" is valid both as a business name and as a percentage, so one value serves both pages
      // and no check of the page's own stops the save.
      f.retype(field, QStringLiteral("12"));
      // Cleared after the page has opened and the field is filled, so the last crumb read below
      // comes from the save.
      Breadcrumbs::clear();
      EXPECT_EQ(f.saveAndWait(save), QString::fromUtf8(failure.text)) << failure.label;
      EXPECT_EQ(f.shown<QLineEdit>(field)->text(), QStringLiteral("12")) << failure.label;
      // The edit is still unsaved after a failure, so Save stays on and the user can try again
      // without retyping.
      EXPECT_TRUE(f.saveEnabled(save)) << failure.label;
      const QStringList crumbs = Breadcrumbs::snapshot();
      ASSERT_FALSE(crumbs.isEmpty()) << failure.label;
      // The ending is compared, which leaves room for whatever the log puts in front. For the 500
      // on the sales page it is "settings.fail sales-defaults-save AuthServerError".
      EXPECT_TRUE(crumbs.last().endsWith(QStringLiteral("settings.fail ") + QString::fromLatin1(save) + QLatin1Char(' ') +
                                         QString::fromLatin1(failure.typeName)))
          << crumbs.last().toStdString();
    }
  }
}

// Calls the text function directly for two errors that the table of server answers does not
// produce. A cancelled request reads the same as a lost connection, while a timeout has its own
// sentence.
TEST(StoreSettingsFrame, TheSharedTextsTellTimeoutsAndCancelsToo) {
  EXPECT_EQ(settingsSaveFailureText(AuthApiError::timeout(QString()), false),
            QStringLiteral("The server took too long to respond. Check your connection and try again."));
  EXPECT_EQ(settingsSaveFailureText(AuthApiError::cancelled(QString()), false),
            QStringLiteral("No internet connection. Check your network and try again."));
  // The second argument picks Bengali. With false, the same server error gives the English
  // sentence expected for a 500 in the table above.
  EXPECT_EQ(settingsSaveFailureText(AuthApiError::server(500, std::nullopt, QString()), true),
            QStringLiteral("আমাদের দিকে কিছু সমস্যা হয়েছে। একটু পরে আবার চেষ্টা করুন।"));
}

// The editor opens and takes an edit even without a client; the refusal comes when Save is
// pressed.
TEST(StoreSettingsFrame, WithoutAClientSaveAsksToSignInAndSendsNothing) {
  SettingsSetup setup;
  setup.client = false;
  StoreSettingsFixture f(setup);
  f.openPage("/home/settings/sales-defaults");
  f.retype("sales-cashier-max-discount", QStringLiteral("9"));
  EXPECT_EQ(f.saveAndWait("sales-defaults-save"), QStringLiteral("Please sign in."));
  // Called without a method or path, the count covers the whole server, so this rules out the load
  // as well as the POST.
  EXPECT_EQ(f.server.requestCount(), 0);
}

// Goes through both answers to the question in one run: keep editing closes the dialog and leaves
// the page, then a second Back and a confirmation leave the page.
TEST(StoreSettingsFrame, BackFromADirtyEditorAsksAndKeepEditingStays) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/sales-defaults");
  // The edit is what brings up the question, since the page must differ from its loaded values
  // when Back is pressed.
  f.retype("sales-manager-max-discount", QStringLiteral("20"));
  f.click("sales-defaults-back");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("discard-changes-dialog") != nullptr; }));
  ASSERT_NE(f.shown("discard-changes-dialog"), nullptr);
  f.click("discard-keep-editing");
  EXPECT_TRUE(f.settleUntil([&] {
    return f.shown("discard-changes-dialog") == nullptr && f.shown<QLineEdit>("sales-manager-max-discount") != nullptr;
  }));
  EXPECT_NE(f.shown<QLineEdit>("sales-manager-max-discount"), nullptr);
  f.click("sales-defaults-back");
  // Gives the second dialog time to open before its confirm button is clicked.
  f.settle(120);
  f.click("discard-confirm");
  EXPECT_TRUE(f.settleUntil([&] { return f.shown<QLineEdit>("sales-manager-max-discount") == nullptr; }));
}

// --- Business identity ---

TEST(BusinessIdentity, TheChecksCountOnlyAsciiDigitsAndNeedANonZeroDigitOnAnInvoice) {
  // Off is a hint about length, usable decides whether the number counts on an invoice, and the
  // two are independent. "12345-6789" has nine digits once the hyphen is skipped and passes both.
  // "000000000" has the right length but no non-zero digit. "12345678" is one digit short, so it
  // looks off yet stays usable. Nine Bengali digits count as none, so they look off and are
  // unusable. Empty or blank text is unusable but does not look off.
  struct Row {
    const char *bin, *tin;
    bool binOff, tinOff, binUsable, tinUsable;
  } rows[] = {
      {"12345-6789", "123456789012", false, false, true, true},
      {"000000000", "", false, false, false, false},
      {"১২৩৪৫৬৭৮৯", "12345678901", true, true, false, true},
      {"12345678", "1234567890123", true, true, true, true},
      {"", "  ", false, false, false, false},
  };
  for (const Row &row : rows) {
    // Name and address stay filled and fixed, so the results vary with the two numbers alone.
    const BusinessIdentityCheck c = checkBusinessIdentity(QStringLiteral("Shop"), QString::fromUtf8(row.bin), QString::fromUtf8(row.tin), QStringLiteral("Dhaka"));
    EXPECT_EQ(c.binLooksOff, row.binOff) << row.bin;
    EXPECT_EQ(c.tinLooksOff, row.tinOff) << row.tin;
    EXPECT_EQ(c.binUsable, row.binUsable) << row.bin;
    EXPECT_EQ(c.tinUsable, row.tinUsable) << row.tin;
  }
}

TEST(BusinessIdentity, TheBodySendsAllFiveTrimmedKeysAndAnEmptyLegalEntityAsTheName) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/business-identity");
  f.retype("business-identity-legal-field", QString());
  // The outer spaces are trimmed in the body while the hyphen stays, so the number is sent as the
  // user writes it.
  f.retype("business-identity-bin-field", QStringLiteral("  12345-6789 "));
  // Eleven digits, one short of twelve: the help line warns, but the save below still goes
  // through.
  f.retype("business-identity-tin-field", QStringLiteral("12345678901"));
  EXPECT_EQ(f.shown<QLabel>("business-identity-tin-help")->text(), QStringLiteral("A BD TIN is 12 digits — double-check this number."));
  // The hyphenated number counts as nine digits, inside the usual 9 to 13, so its help keeps the
  // neutral wording.
  EXPECT_TRUE(f.shown<QLabel>("business-identity-bin-help")->text().startsWith(QStringLiteral("Needed for compliant VAT receipts")));
  EXPECT_EQ(f.saveAndWait("business-identity-save"), QStringLiteral("Business details saved."));
  const Json body = f.lastPost();
  // The whole object is compared, so an additional key fails just as a wrong value would. Name and
  // address were not touched and are sent all the same.
  EXPECT_EQ(body, Json({{"business_name", "Shanti Pharmacy"}, {"legal_entity", "Shanti Pharmacy"}, {"bin", "12345-6789"},
                        {"tin", "12345678901"}, {"address", "House 12, Road 5, Dhanmondi, Dhaka"}}));
  // The name stands in for the legal entity in the body alone. The field stays empty, so the user
  // does not see a text they did not enter.
  EXPECT_EQ(f.shown<QLineEdit>("business-identity-legal-field")->text(), QString());
}

// The address is written on two or three lines, as it prints, and is saved with its line breaks.
TEST(BusinessIdentity, TheAddressIsAFieldOfSeveralLines) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/business-identity");
  auto *address = f.shown<QPlainTextEdit>("business-identity-address-field");
  ASSERT_NE(address, nullptr) << "the address is a one-line field";
  // Measured against the font's line spacing instead of a fixed number of pixels, so the check
  // holds at other font sizes.
  EXPECT_GE(address->viewport()->height(), 2 * address->fontMetrics().lineSpacing());
  f.retype("business-identity-address-field", QStringLiteral("House 12, Road 5\nDhanmondi, Dhaka 1205"));
  EXPECT_EQ(address->toPlainText(), QStringLiteral("House 12, Road 5\nDhanmondi, Dhaka 1205"));
  EXPECT_EQ(f.saveAndWait("business-identity-save"), QStringLiteral("Business details saved."));
  // Trimming must not reach inside the text: the line break arrives at the server unchanged.
  EXPECT_EQ(f.lastPost()["address"], "House 12, Road 5\nDhanmondi, Dhaka 1205");
}

TEST(BusinessIdentity, TheInvoiceBannerListsUnusableNumbersAndBengaliDigitsLookOff) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/business-identity");
  EXPECT_EQ(f.shown("business-identity-receipt-banner"), nullptr);
  // Nine zeros have a plausible length but are not usable, so the banner treats the BIN as absent
  // and lists it alone, the loaded TIN being fine.
  f.retype("business-identity-bin-field", QStringLiteral("000000000"));
  EXPECT_EQ(f.shown<QLabel>("business-identity-receipt-banner-text")->text(),
            QStringLiteral("Missing from every receipt you print: BIN. NBR Mushak 6.3 requires these on a VAT invoice. If this shop is not VAT-registered, BIN and TIN do not apply."));
  f.retype("business-identity-bin-field", QString());
  f.retype("business-identity-tin-field", QString());
  EXPECT_TRUE(f.shown<QLabel>("business-identity-receipt-banner-text")->text().startsWith(QStringLiteral("Missing from every receipt you print: BIN, TIN.")));
  // The two banners are separate. Empty tax numbers belong to the receipt banner and do not count
  // as required details, so they do not block a save.
  EXPECT_EQ(f.shown("business-identity-missing-banner"), nullptr);
  f.retype("business-identity-bin-field", QString::fromUtf8("১২৩৪৫৬৭৮৯"));
  EXPECT_EQ(f.shown<QLabel>("business-identity-bin-help")->text(), QStringLiteral("BD BINs are usually 9–13 digits — double-check this number."));
  EXPECT_EQ(f.saveAndWait("business-identity-save"), QStringLiteral("Business details saved."));
  // The digits are sent as typed, neither converted to ASCII nor refused: looking off is advice
  // and not a check that stops the save.
  EXPECT_EQ(f.lastPost()["bin"], Json("১২৩৪৫৬৭৮৯"));
}

// The banner appears as soon as the name is blank, but the error at the field waits for an attempt
// to save and goes away with the next valid text.
TEST(BusinessIdentity, ANameOfSpacesIsMissingAndStopsTheSaveWithTheFieldError) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/business-identity");
  // Three spaces are trimmed to nothing, so the name counts as empty even though the field holds
  // characters.
  f.retype("business-identity-name-field", QStringLiteral("   "));
  EXPECT_EQ(f.shown<QLabel>("business-identity-missing-banner-text")->text(),
            QStringLiteral("Please fill in: Business name. They print on every receipt and are needed to ring up sales."));
  EXPECT_EQ(f.shown("business-identity-name-error"), nullptr);
  EXPECT_EQ(f.saveAndWait("business-identity-save"), QStringLiteral("Please complete the required business details before saving."));
  EXPECT_TRUE(f.posts().isEmpty());
  EXPECT_NE(f.shown("business-identity-name-error"), nullptr);
  // Typing adds to the text, so the field now holds the three spaces followed by the word, which
  // is enough to clear the error.
  f.type("business-identity-name-field", QStringLiteral("Shanti"));
  EXPECT_EQ(f.shown("business-identity-name-error"), nullptr);
}

// A lost connection is not handled like the 500 on the sales page: instead of an error body with
// Retry, the editor appears read-only with a note.
TEST(BusinessIdentity, OfflineShowsTheFallbackReadOnlyAndTheServersTextsOnceItIsBack) {
  StoreSettingsFixture f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), test::LoopbackHttpResponse::connectionReset());
  f.openPage("/home/settings/business-identity");
  // The editor's object name ends in its read-only state, so waiting for "true" here and "false"
  // below tells the two editors apart.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("business-identity-editor-true") != nullptr; }));
  EXPECT_FALSE(f.shown<QLineEdit>("business-identity-name-field")->isEnabled());
  EXPECT_FALSE(f.saveEnabled("business-identity-save"));
  EXPECT_NE(f.shown("business-identity-offline-note"), nullptr);
  EXPECT_NE(f.shown("business-identity-missing-banner"), nullptr);
  // The fallback holds no business details, so the banner lists all four of them, and the loaded
  // texts are not confused with an empty shop.
  EXPECT_TRUE(f.shown<QLabel>("business-identity-receipt-banner-text")->text().startsWith(
      QStringLiteral("Missing from every receipt you print: Business name, Address, BIN, TIN.")));
  EXPECT_EQ(f.shown("business-identity-error"), nullptr);
  // An object without overrides puts the fixture's usual settings back on the route in place of
  // the reset connection.
  f.serve(Json::object());
  // Stands for the reload once the connection is back. The open page has to move from the
  // read-only editor to the usable one without being entered again.
  f.container.invalidate(siteConfigProvider);
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("business-identity-editor-false") != nullptr; }));
  EXPECT_EQ(f.shown<QLineEdit>("business-identity-name-field")->text(), QStringLiteral("Shanti Pharmacy"));
  EXPECT_TRUE(f.shown<QLineEdit>("business-identity-name-field")->isEnabled());
}

// --- Receipt settings ---

TEST(ReceiptSettings, AnOddWidthLoadsAs58mmCleanAndTheBodyCarriesTheTextsAsTyped) {
  // A stored width that the page has no chip for. It falls back to 58mm, and the loaded baseline
  // is taken after that fallback, so opening the page does not count as an edit.
  StoreSettingsFixture f({}, {{"receipt_width", "76mm"}});
  f.openPage("/home/settings/warranty-terms");
  EXPECT_TRUE(f.shown<FilterChip>("receipt-width-58mm")->isSelectedChip());
  EXPECT_FALSE(f.saveEnabled("receipt-settings-save"));
  // Three spaces count as a change here and are sent untrimmed, unlike the business identity
  // texts, so a receipt can keep deliberate spacing.
  f.retype("receipt-header-field", QStringLiteral("   "));
  EXPECT_EQ(f.saveAndWait("receipt-settings-save"), QStringLiteral("Receipt settings saved."));
  // The body carries all the settings and not just the edited one, so saving a header also
  // replaces the stored 76mm with 58mm.
  EXPECT_EQ(f.lastPost(), Json({{"receipt_header", "   "}, {"receipt_footer", "Thank you."}, {"receipt_width", "58mm"},
                                {"receipt_warranty_terms", ""}, {"sale_print_default", "thermal"}}));
}

TEST(ReceiptSettings, TheHeaderStopsAt256AndTheTermsAt4000WithTheCounter) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/warranty-terms");
  EXPECT_EQ(f.shown<QLineEdit>("receipt-header-field")->maxLength(), 256);
  auto *terms = f.shown<QPlainTextEdit>("warranty-terms-field");
  // Fills the field to exactly the limit from code, so the next two keys are the first that would
  // go over it.
  terms->setPlainText(QString(4000, QLatin1Char('w')));
  f.settle();
  // Without this the keys would be typed at the start of the text, since setPlainText leaves the
  // cursor there.
  terms->moveCursor(QTextCursor::End);
  // QPlainTextEdit has no maximum length of its own, unlike QLineEdit, so the limit is the page's
  // work and is tried with real key events.
  QTest::keyClicks(terms, QStringLiteral("xy"));
  f.settle();
  EXPECT_EQ(terms->toPlainText(), QString(4000, QLatin1Char('w')));
  EXPECT_EQ(f.shown<QLabel>("warranty-terms-counter")->text(), QStringLiteral("4000/4000"));
}

// This page prefers the message sent by the server to the shared sentences. An empty expected text
// in the table means that some message must appear, whatever its wording.
TEST(ReceiptSettings, AFailureShowsTheErrorsOwnMessageOrCouldNotSave) {
  for (const auto &[answer, text] : {std::pair{test::api_client_support::errorCode(422, "invalid", "Header too long"), QStringLiteral("Header too long")},
                                     std::pair{test::LoopbackHttpResponse::text(500, ""), QString()}}) {
    StoreSettingsFixture f;
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), answer);
    f.openPage("/home/settings/warranty-terms");
    f.retype("receipt-footer-field", QStringLiteral("Come again"));
    Breadcrumbs::clear();
    const QString shown = f.saveAndWait("receipt-settings-save");
    if (text.isEmpty()) {
      EXPECT_FALSE(shown.isEmpty());
    } else {
      EXPECT_EQ(shown, text);
    }
    ASSERT_FALSE(Breadcrumbs::snapshot().isEmpty());
    // The breadcrumb's name differs from the button's: it says receipt-warranty-terms-save
    // although the button is receipt-settings-save. Searching the log by the button's name would
    // not find it.
    EXPECT_TRUE(Breadcrumbs::snapshot().last().contains(QStringLiteral("settings.fail receipt-warranty-terms-save")));
  }
}

TEST(ReceiptSettings, TheDeviceChipsWrapOntoAFurtherRowWhereThePageIsNarrow) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/warranty-terms");
  QWidget *first = f.shown("sale-print-device-follow");
  ASSERT_NE(first, nullptr);
  QLayout *row = test::layoutHolding(first);
  ASSERT_NE(row, nullptr);
  // A layout without height for width reports -1 from heightForWidth, which would make the
  // comparison below meaningless.
  ASSERT_TRUE(row->hasHeightForWidth());
  // Asks the layout directly instead of resizing the window. At one chip's width plus 8 the chips
  // need more rows than at 2000, so the height has to be larger.
  EXPECT_GT(row->heightForWidth(first->sizeHint().width() + 8), row->heightForWidth(2000));
}

// Covers two choices that look alike but are kept apart: the shop's default is part of the page's
// unsaved edit, while the device's choice is stored at once on this device.
TEST(ReceiptSettings, ChoosingA4ShowsTheWidthNoteAndADeviceChipIsStoredWithoutDirtying) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/warranty-terms");
  EXPECT_EQ(f.shown("receipt-width-not-default-note"), nullptr);
  f.click("sale-print-option-a4");
  EXPECT_NE(f.shown("receipt-width-not-default-note"), nullptr);
  EXPECT_TRUE(f.saveEnabled("receipt-settings-save"));
  // Back on the loaded option, the page is clean again, which also leaves Save off before the
  // device chip is tried.
  f.click("sale-print-option-thermal");
  EXPECT_FALSE(f.saveEnabled("receipt-settings-save"));
  f.click("sale-print-device-a4");
  EXPECT_TRUE(f.settleUntil([&] { return f.shown<FilterChip>("sale-print-device-a4")->isSelectedChip(); }));
  EXPECT_FALSE(f.saveEnabled("receipt-settings-save"));
  // With both set, the device wins over the shop, and the sentence names where the value came
  // from.
  EXPECT_EQ(f.shown<QLabel>("sale-print-in-effect")->text(),
            QStringLiteral("In effect on this device: A4 invoice (set on this device, overriding the shop)"));
  // The key under which the choice outlives the app. Under another key, choices already stored on
  // devices would no longer be found.
  const QString key = QStringLiteral("pos_sale_print_device_choice_v1");
  EXPECT_TRUE(f.settleUntil([&] { return awaitTask(f.secrets.store->read(key)) == std::optional<QString>(QStringLiteral("a4")); }));
  // A new container over the same store stands for a restart.
  {
    ProviderContainer restarted({f.secrets.override()});
    restarted.read(salePrintDeviceChoiceProvider);
    // The stored value may arrive after the first read, so the provider is polled until it has it.
    EXPECT_TRUE(f.settleUntil([&] { return restarted.read(salePrintDeviceChoiceProvider) == QStringLiteral("a4"); }));
  }
  f.click("sale-print-device-follow");
  // Following the shop is stored as the absence of the key, so the entry has to be removed rather
  // than overwritten with another value.
  EXPECT_TRUE(f.settleUntil([&] { return !awaitTask(f.secrets.store->containsKey(key)); }));
}

// --- Sales defaults ---

TEST(SalesDefaults, PercentagesParseClampAndFormat) {
  // Text and the percentage it becomes: 150 is cut to 100, outer spaces are ignored, and an empty
  // text, a lone point or "1.2.3" gives 0 instead of an error.
  struct Row {
    const char *text;
    double value;
  } rows[] = {{"150", 100}, {"", 0}, {" 7.5 ", 7.5}, {"1.2.3", 0}, {".", 0}, {"5.0", 5}};
  // Comparing doubles exactly works here because the expected values, 7.5 included, have exact
  // binary forms.
  for (const Row &row : rows) EXPECT_EQ(parseSalesPct(QString::fromLatin1(row.text)), row.value) << row.text;
  EXPECT_EQ(formatSalesPct(5.0), QStringLiteral("5"));
  EXPECT_EQ(formatSalesPct(7.5), QStringLiteral("7.5"));
}

TEST(SalesDefaults, ThePercentFieldsTakeOnlyDigitsAndPointsAndTheBodyKeepsWholeNumbersWhole) {
  SettingsSetup setup;
  // This kind of shop may start charging VAT without ticking the confirmation that a pharmacy
  // needs, so the body can be checked without it.
  setup.vertical = BusinessVertical::supermarket;
  StoreSettingsFixture f(setup);
  f.openPage("/home/settings/sales-defaults");
  // The letter and the percent sign are dropped key by key, leaving "150". The upper limit is not
  // applied while typing, so the field may hold a number above 100 until the save.
  f.retype("sales-cashier-max-discount", QStringLiteral("1a5%0"));
  EXPECT_EQ(f.shown<QLineEdit>("sales-cashier-max-discount")->text(), QStringLiteral("150"));
  f.retype("sales-manager-max-discount", QStringLiteral("7.5"));
  f.retype("sales-vat-pct", QStringLiteral("8"));
  EXPECT_EQ(f.shown("sales-vat-ack"), nullptr);
  EXPECT_EQ(f.saveAndWait("sales-defaults-save"), QStringLiteral("Sales defaults saved."));
  const Json body = f.lastPost();
  // The type is checked as well as the value, because a JSON comparison of numbers would accept
  // 100.0 for 100.
  EXPECT_TRUE(body["cashier_max_discount_pct"].is_number_integer());
  EXPECT_EQ(body["cashier_max_discount_pct"], 100);
  EXPECT_TRUE(body["vat_pct"].is_number_integer());
  EXPECT_EQ(body["vat_pct"], 8);
  EXPECT_EQ(body["manager_max_discount_pct"], 7.5);
  EXPECT_FALSE(body.contains("vat_pct_ack"));
  // After the save the field shows what was sent, 100, and no longer the 150 that was typed.
  EXPECT_EQ(f.shown<QLineEdit>("sales-cashier-max-discount")->text(), QStringLiteral("100"));
}

// Dirtiness is judged on parsed numbers and not on text, so an empty VAT equals the loaded 0 and
// "5.0" equals the loaded 5.
TEST(SalesDefaults, AClearedVatIsZeroAndFiveDotZeroIsNoChangeShownAsFive) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/sales-defaults");
  f.retype("sales-vat-pct", QString());
  EXPECT_FALSE(f.saveEnabled("sales-defaults-save"));
  f.retype("sales-cashier-max-discount", QStringLiteral("5.0"));
  EXPECT_FALSE(f.saveEnabled("sales-defaults-save"));
  // The one real change, needed to turn Save on. The checks that follow show that the
  // untouched-in-value fields are rewritten in their tidy form too.
  f.retype("sales-manager-max-discount", QStringLiteral("16"));
  EXPECT_EQ(f.saveAndWait("sales-defaults-save"), QStringLiteral("Sales defaults saved."));
  EXPECT_EQ(f.shown<QLineEdit>("sales-cashier-max-discount")->text(), QStringLiteral("5"));
  EXPECT_EQ(f.shown<QLineEdit>("sales-vat-pct")->text(), QStringLiteral("0"));
}

// The confirmation belongs to the step from no VAT to some VAT. It holds Save back although the
// page is dirty, and goes away when the field returns to zero.
TEST(SalesDefaults, APharmacyStartingVatMustTickTheConfirmation) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/sales-defaults");
  f.retype("sales-vat-pct", QStringLiteral("5"));
  ASSERT_NE(f.shown<QCheckBox>("sales-vat-ack"), nullptr);
  EXPECT_FALSE(f.saveEnabled("sales-defaults-save"));
  f.retype("sales-vat-pct", QString());
  EXPECT_EQ(f.shown("sales-vat-ack"), nullptr);
  f.retype("sales-vat-pct", QStringLiteral("5"));
  // click toggles the box, so this relies on it coming back unticked after the VAT was cleared and
  // entered again.
  f.shown<QCheckBox>("sales-vat-ack")->click();
  f.settle();
  EXPECT_TRUE(f.saveEnabled("sales-defaults-save"));
  // Set before the save so that the reload reports 5 as the stored VAT, which is the baseline for
  // the check on 7.5 below.
  f.serve({{"vat_pct", 5}});
  EXPECT_EQ(f.saveAndWait("sales-defaults-save"), QStringLiteral("Sales defaults saved."));
  EXPECT_EQ(f.lastPost()["vat_pct_ack"], true);
  // Once 5 % is saved, 7.5 needs no confirmation.
  f.retype("sales-vat-pct", QStringLiteral("7.5"));
  EXPECT_EQ(f.shown("sales-vat-ack"), nullptr);
  EXPECT_TRUE(f.saveEnabled("sales-defaults-save"));
}

TEST(SalesDefaults, HoursPickedInTheKitPickerAndTheOvernightNote) {
  StoreSettingsFixture f;
  f.openPage("/home/settings/sales-defaults");
  EXPECT_EQ(f.shown("sales-hours-overnight-note"), nullptr);
  // Opens the picker from a row, sets both boxes and confirms. An ASSERT inside a lambda leaves
  // the lambda and not the test, so the checks after a failed pick still run.
  const auto pick = [&](const char *row, int hour, int minute) {
    f.click(row);
    ASSERT_TRUE(f.settleUntil([&] { return f.shown<QSpinBox>("time-picker-hour") != nullptr; }));
    f.shown<QSpinBox>("time-picker-hour")->setValue(hour);
    f.shown<QSpinBox>("time-picker-minute")->setValue(minute);
    f.click("time-picker-ok");
    // Lets the picker close before the next row is clicked.
    f.settle(120);
  };
  pick("sales-hours-close", 2, 0);
  EXPECT_EQ(f.shown<QPushButton>("sales-hours-close")->text(), QStringLiteral("02:00"));
  EXPECT_NE(f.shown("sales-hours-overnight-note"), nullptr);
  // 09:00 is still not later than the loaded opening time, so the hours keep counting as
  // overnight.
  pick("sales-hours-close", 9, 0);
  EXPECT_NE(f.shown("sales-hours-overnight-note"), nullptr);
  // Opening at 07:05 puts it before the 09:00 close, so the note goes. The single-digit hour and
  // minute also show that both are padded with a zero.
  pick("sales-hours-open", 7, 5);
  EXPECT_EQ(f.shown<QPushButton>("sales-hours-open")->text(), QStringLiteral("07:05"));
  EXPECT_EQ(f.shown("sales-hours-overnight-note"), nullptr);
  EXPECT_EQ(f.saveAndWait("sales-defaults-save"), QStringLiteral("Sales defaults saved."));
  EXPECT_EQ(f.lastPost()["working_hours"], Json({{"open", "07:05"}, {"close", "09:00"}}));
}

// --- Store logo ---

TEST(StoreLogo, TheAddressJoinsTheOriginWithOneSlashAndEncodesTheSlug) {
  // The origin's trailing slash is dropped, so the address has one slash where the two parts meet.
  EXPECT_EQ(storeLogoUrl(QStringLiteral("https://api.example/"), QStringLiteral("shanti")),
            QStringLiteral("https://api.example/api/tenants/me/logo/image?ws=shanti"));
  // The slug is a query value, so a slash inside it is encoded too: the space becomes %20, the
  // slash %2F and ç its two UTF-8 bytes, %C3%A7.
  EXPECT_EQ(storeLogoUrl(QStringLiteral("https://api.example"), QStringLiteral("a b/ç")),
            QStringLiteral("https://api.example/api/tenants/me/logo/image?ws=a%20b%2F%C3%A7"));
  // An empty origin and slug still give a well-formed relative address, not an empty string.
  EXPECT_EQ(storeLogoUrl(QString(), QString()), QStringLiteral("/api/tenants/me/logo/image?ws="));
}

// Makes a real PNG in memory, so the decoder accepts it and the tests need no picture file.
// QBuffer writes straight into bytes, which is therefore complete once save returns.
QByteArray tinyPng() {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(StoreLogo, TheLogoCarriesTheTokenOnlyWhenOneIsStoredAndIsAskedAgainOnReentry) {
  StoreSettingsFixture f;
  const QString path = QStringLiteral("/api/tenants/me/logo/image");
  f.server.route(QStringLiteral("GET"), path, test::LoopbackHttpResponse::text(200, tinyPng(), "image/png"));
  // Saves an empty token for the slug, which has to count as having none: the request below must
  // carry no Authorization header at all, not one with an empty value.
  awaitTask(f.container.read(apiClientProvider)->saveJwtForSlug(QStringLiteral("shanti"), QString()));
  f.openPage("/home/settings/business-identity");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("store-logo-network-image") != nullptr; }));
  ASSERT_EQ(f.server.requestCount(QStringLiteral("GET"), path), 1);
  EXPECT_FALSE(f.server.requestsTo(QStringLiteral("GET"), path)[0].headers.contains("Authorization"));
  EXPECT_EQ(f.server.requestsTo(QStringLiteral("GET"), path)[0].rawQuery, QByteArray("ws=shanti"));
  f.router().pop();
  f.settle(60);
  // The token is stored between the two visits, so the second request shows that it is read at
  // request time and not kept from the first.
  awaitTask(f.container.read(apiClientProvider)->saveJwtForSlug(QStringLiteral("shanti"), QStringLiteral("tok-1")));
  f.router().push(QStringLiteral("/home/settings/business-identity"));
  // A second GET means that entering the page again asks the server and does not reuse the picture
  // from the first visit.
  ASSERT_TRUE(f.settleUntil([&] { return f.server.requestCount(QStringLiteral("GET"), path) == 2; }));
  EXPECT_EQ(f.server.requestsTo(QStringLiteral("GET"), path)[1].header("Authorization"), QByteArray("Bearer tok-1"));
}

// A 404 is the ordinary answer of a shop without a logo, so the page shows a placeholder with its
// title and hint.
TEST(StoreLogo, NoLogoShowsThePlaceholderWithTheTitleAndHint) {
  StoreSettingsFixture f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me/logo/image"), errorCode(404, "not_found"));
  f.openPage("/home/settings/business-identity");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("store-logo-empty") != nullptr; }));
  EXPECT_EQ(f.shown<QLabel>("store-logo-title")->text(), QStringLiteral("Store logo"));
  EXPECT_NE(f.shown("store-logo-hint"), nullptr);
}

TEST(StoreLogo, ATokenReadThatFailsAsksForThePictureWithoutOne) {
  test::LoopbackHttpServer server;
  server.route(QStringLiteral("GET"), QStringLiteral("/logo.png"), test::LoopbackHttpResponse::text(200, tinyPng(), "image/png"));
  ImageLoader::Config config;
  // The loader is given the picture's own origin, so the lack of a token in the request comes from
  // the failed read and not from a foreign address.
  config.authorizedOrigin = server.origin();
  config.token = []() -> QCoro::Task<std::optional<QString>> {
    // The co_return after the throw is not reached, but it makes the lambda a coroutine. The
    // exception then travels in the task and surfaces when the loader awaits it, as with a real
    // failed read.
    throw std::runtime_error("keychain locked");
    co_return std::nullopt;
  };
  ImageLoader loader(config);
  const QString logo = server.url(QStringLiteral("/logo.png")).toString();
  const std::optional<QImage> image = awaitTask(loader.load(logo));
  EXPECT_TRUE(image.has_value());
  // One request in total: the picture is asked for straight away without a token, with no attempt
  // before it.
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_FALSE(server.request(0).headers.contains("Authorization"));
  // Evicted, the picture is fetched again rather than served from memory.
  loader.evict(logo);
  EXPECT_FALSE(loader.cached(logo).has_value());
  awaitTask(loader.load(logo));
  // The first load and the one after the eviction make two, so the second did reach the server.
  EXPECT_EQ(server.requestCount(), 2);
}

}  // namespace
}  // namespace tavro::settings_test
