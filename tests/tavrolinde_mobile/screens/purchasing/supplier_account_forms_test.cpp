// The new and edit supplier screens over a real outbox: the money banner and its checks, the create row
// under a temporary id, the edit form filled once, only changed fields recorded, the opening-balance PIN,
// a credit limit that is no amount refused rather than recorded as 0, and the archive PIN.
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_fields.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_screens_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_account_rig.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::supplier_account_forms_test {

using namespace supplier_account_test;

TEST(SupplierDisplayNameTest, BlankNamesFallBackToTheLastFiveOfTheIdWithoutDashes) {
  // With its dashes dropped the id reads a1b2c3d4e5f6, whose last five are 4e5f6. Cutting before
  // dropping the dashes would give -e5f6 instead.
  EXPECT_EQ(supplierDisplayName(QStringLiteral("a1b2-c3d4-e5f6"), QStringLiteral(""), false), QStringLiteral("Unnamed supplier #4e5f6"));
  // An id with fewer than five characters left is used whole, so ab-c ends as abc. A name made of
  // spaces counts as blank, just like the empty one above.
  EXPECT_EQ(supplierDisplayName(QStringLiteral("ab-c"), QStringLiteral("   "), false), QStringLiteral("Unnamed supplier #abc"));
  EXPECT_EQ(supplierDisplayName(QStringLiteral("ab-c"), QStringLiteral(""), true), QStringLiteral("নামহীন সরবরাহকারী #abc"));
  // A real name is trimmed and the id plays no part in the result.
  EXPECT_EQ(supplierDisplayName(QStringLiteral("x"), QStringLiteral("  word  "), false), QStringLiteral("word"));
}

TEST(SupplierEditCreditLimitTest, ReadsExactlyAndRefusesWhatIsNoAmount) {
  // Here std::nullopt means refused, which callers must keep apart from 0: blank text is a limit
  // of 0, while abc is no limit at all. A third decimal rounds half up, so 1.005 taka gives 101
  // paisa; multiplying it by 100 as a double lands just under 100.5 and would give 100. Commas are
  // dropped. The ceiling of 10000000000 taka is itself accepted, and one paisa more is refused.
  const std::pair<const char *, std::optional<qint64>> cases[] = {
      {"1500.5", 150050}, {"1.005", 101},      {"0", 0},          {"", 0},        {"  ", 0},
      {"1,500", 150000},  {"0.004", 0},        {"12.345", 1235},  {"1.2.3", std::nullopt},
      {"10000000000", 1'000'000'000'000},      {"10000000000.01", std::nullopt}, {"10000000000000", std::nullopt}, {"abc", std::nullopt},
  };
  for (const auto &[text, paisa] : cases) EXPECT_EQ(supplierEditCreditLimitPaisa(QString::fromLatin1(text)), paisa) << text;
  EXPECT_EQ(supplierTakaText(150000), QStringLiteral("1500.00"));
  EXPECT_EQ(supplierTakaText(-2500), QStringLiteral("-25.00"));
  // In C++ -5 / 100 is 0, which has no sign, so the minus of an amount under one taka has to be
  // written separately from the whole part. This case fails if it is taken from the quotient.
  EXPECT_EQ(supplierTakaText(-5), QStringLiteral("-0.05"));
}

TEST(SupplierMoneyBannerTest, TheCreditLimitSpeaksFirstAndBlanksNever) {
  EXPECT_EQ(supplierNewMoneyError(QStringLiteral("12.345"), QStringLiteral("0"), false),
            QStringLiteral("Credit limit / opening balance: Use at most 2 decimal places (paisa)"));
  // The arguments are the credit limit, the opening balance and whether the text is Bengali.
  EXPECT_EQ(supplierNewMoneyError(QStringLiteral("0"), QStringLiteral("-500"), false), std::nullopt) << "a negative opening balance is allowed";
  EXPECT_EQ(supplierNewMoneyError(QString(), QString(), false), std::nullopt);
  EXPECT_TRUE(supplierNewMoneyError(QStringLiteral("0"), QStringLiteral("1.234"), false).has_value());
  // The prefix names both fields, so this checks the language of the message and not which of the
  // two texts caused it.
  EXPECT_TRUE(supplierNewMoneyError(QStringLiteral("1.234"), QStringLiteral("-"), true)->startsWith(QStringLiteral("ক্রেডিট সীমা / সূচনা ব্যালেন্স: ")));
  // The same 12.345 that stops the new form passes here, and supplierEditCreditLimitPaisa turns it
  // into 1235 paisa. The two checks are therefore not interchangeable between the screens.
  EXPECT_EQ(supplierEditMoneyError(QStringLiteral("12.345"), false), std::nullopt) << "the edit screen rounds extra decimals away";
  EXPECT_TRUE(supplierEditMoneyError(QStringLiteral("1.2.3"), false)->startsWith(QStringLiteral("Credit limit / opening balance: ")));
  // Well-formed digits can still be refused: this is over the ceiling that the credit limit cases
  // above pin down.
  EXPECT_TRUE(supplierEditMoneyError(QStringLiteral("10000000000000"), false).has_value());
}

// Fixture for the new supplier form. GoogleTest builds a new fixture object per test, so the rig
// and its outbox are not shared between tests and a row count refers to one test's own actions. A
// test calls open() before the other helpers, because they look fields up in the shown screen.
class SupplierNewTest : public ::testing::Test {
 protected:
  // Goes to the purchasing page first and pushes the form on top, so that the router has a page to
  // return to once a supplier is saved. The returned pointer is a plain one that the tests never
  // delete.
  SupplierNewScreen *open() {
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/suppliers/new"));
    screen = rig.show([&](QWidget *parent) { return new SupplierNewScreen(*rig.container, rig.router.get(), parent); });
    return screen;
  }
  // Replaces a field's text through key events, as a user would. QLineEdit::setText skips the
  // validator and does not emit textEdited, so the tests about refused characters would prove
  // nothing with it. An empty text leaves the field cleared. ASSERT_NE leaves this helper alone,
  // not the calling test, and needs its void return type.
  void set(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(field, text);
    rig.settle(5);
  }
  // Dereferences the lookup directly, so the screen must be open and its save button showing.
  bool saveEnabled() const { return rig.visible<QPushButton>(QStringLiteral("supplier-new-save"))->isEnabled(); }

  AccountRig rig;
  SupplierNewScreen *screen = nullptr;
};

TEST_F(SupplierNewTest, ABlankNameKeepsSaveDisabledAndTheHintShowing) {
  open();
  EXPECT_FALSE(saveEnabled());
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-form-save-hint")), QStringLiteral("Supplier name is required"));
  set(QStringLiteral("supplier-form-name"), QStringLiteral("   "));
  EXPECT_FALSE(saveEnabled()) << "blanks are no name";
  EXPECT_NE(rig.visible(QStringLiteral("supplier-form-save-hint")), nullptr);
  set(QStringLiteral("supplier-form-name"), QStringLiteral("Square"));
  EXPECT_TRUE(saveEnabled());
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-form-save-hint")), nullptr);
  rig.click(QStringLiteral("supplier-new-save"));
  // A name is enough to record a supplier; the other fields were left as the form opened them.
  EXPECT_EQ(rig.outboxRows().size(), 1);
}

TEST_F(SupplierNewTest, TheBannerFollowsTheMoneyFieldsAndBlocksSave) {
  open();
  set(QStringLiteral("supplier-form-name"), QStringLiteral("Square"));
  set(QStringLiteral("supplier-form-credit"), QStringLiteral("12.345"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-new-money-error-text")), QStringLiteral("Credit limit / opening balance: Use at most 2 decimal places (paisa)"));
  // Readable on its subtle danger panel in both themes (the plain danger colour was not, in the dark one).
  EXPECT_TRUE(rig.paintedIn(QStringLiteral("supplier-new-money-error-text"), ColorToken::dangerStrong));
  // The check above ties the label to the dangerStrong token; this part measures whether that
  // token can be read on dangerSubtle. It covers this one preset in both brightnesses.
  const Preset &preset = presetBySlug(QStringLiteral("emerald-trust"));
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    const TokenMap &map = *preset.mapFor(brightness);
    // Relative luminance as WCAG defines it: each 0 to 255 channel is scaled to 0 to 1, its gamma
    // is undone, and the three are weighted. The weights add up to 1, so black gives 0 and white
    // gives 1.
    const auto luminance = [](QRgb rgb) {
      const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    const double text = luminance(tokenColor(map, ColorToken::dangerStrong));
    const double panel = luminance(tokenColor(map, ColorToken::dangerSubtle));
    // Taking the larger value on top makes the ratio the same whether the text is lighter or
    // darker than its panel, which may differ between themes. Black on white would give 1.05 /
    // 0.05 = 21; 4.5 is the WCAG AA minimum for normal text.
    EXPECT_GE((std::max(text, panel) + 0.05) / (std::min(text, panel) + 0.05), 4.5);
  }
  EXPECT_FALSE(saveEnabled());
  // The click on the disabled button must record nothing, so the block is tested by its effect and
  // not just by the button's state.
  rig.click(QStringLiteral("supplier-new-save"));
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  set(QStringLiteral("supplier-form-credit"), QStringLiteral("12.34"));
  // Correcting the amount alone clears the banner and enables save again; the name typed earlier
  // still counts.
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-new-money-error")), nullptr);
  EXPECT_TRUE(saveEnabled());
  // The opening balance takes one leading minus and one point: "1-2" and "1.2.3" cannot be typed.
  set(QStringLiteral("supplier-form-opening"), QStringLiteral("1-2"));
  // The keys arrive one at a time: 1 is taken, the minus is refused because it is not leading, and
  // 2 is taken. The rest of the input goes on after a refused key.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("supplier-form-opening"))->text(), QStringLiteral("12"));
  set(QStringLiteral("supplier-form-opening"), QStringLiteral("-500"));
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-new-money-error")), nullptr);
}

TEST_F(SupplierNewTest, OneCreateRowUnderATemporaryIdWithTheAmountsInPaisa) {
  // One form filling and what it must record: the typed texts first, then the expected paisa
  // amounts and days.
  struct Case {
    const char *credit;
    const char *opening;
    const char *terms;
    qint64 creditMinor;
    qint64 openingMinor;
    qint64 days;
  };
  // Taka become paisa, so 1500.50 gives 150050 and -500 gives -50000. Blank amounts and blank
  // terms are recorded as 0, not left out, and 999 is the largest value that three digits can
  // hold.
  const Case cases[] = {{"1500.50", "-500", "", 150050, -50000, 0}, {"", "", "999", 0, 0, 999}, {"0", "0", "30", 0, 0, 30}};
  for (const Case &c : cases) {
    // A rig per case keeps the outbox count at one row for each; with a shared rig the second case
    // would find the first one's row too. The fixture's own rig is not opened in this test.
    AccountRig fresh;
    fresh.router->go(QStringLiteral("/home/purchasing"));
    fresh.router->push(QStringLiteral("/home/purchasing/suppliers/new"));
    fresh.show([&](QWidget *parent) { return new SupplierNewScreen(*fresh.container, fresh.router.get(), parent); });
    fresh.type(QStringLiteral("supplier-form-name"), QStringLiteral("  Square Pharma  "));
    for (const auto &[key, text] : {std::pair{"supplier-form-credit", c.credit}, std::pair{"supplier-form-opening", c.opening},
                                    std::pair{"supplier-form-terms", c.terms}}) {
      auto *field = fresh.visible<QLineEdit>(QString::fromLatin1(key));
      // Cleared first so that a blank case is submitted blank, whatever the field holds when the
      // form opens.
      field->clear();
      if (*text) QTest::keyClicks(field, QString::fromLatin1(text));
    }
    fresh.visible<QPlainTextEdit>(QStringLiteral("supplier-form-notes"))->setPlainText(QStringLiteral("  "));
    fresh.settle(5);
    fresh.click(QStringLiteral("supplier-new-save"));
    const auto rows = fresh.outboxRows();
    ASSERT_EQ(rows.size(), 1) << c.credit;
    EXPECT_EQ(rows[0].first, QStringLiteral("supplier.create"));
    const Json &payload = rows[0].second;
    // The name was typed with two spaces on either side, so this also checks the trimming.
    EXPECT_EQ(payload["name"], "Square Pharma");
    EXPECT_EQ(payload["credit_limit_minor"], c.creditMinor) << c.credit;
    EXPECT_EQ(payload["opening_balance_minor"], c.openingMinor) << c.opening;
    EXPECT_EQ(payload["payment_terms_days"], c.days) << c.terms;
    EXPECT_FALSE(payload.contains("notes")) << "a blank note is none";
    // The temporary id is accepted under client_temp_id or, failing that, under id. If neither key
    // is there the empty string is used, which the pattern below rejects.
    const QString tempId = QString::fromStdString(payload.value("client_temp_id", payload.value("id", std::string())));
    // The prefix is followed by a lower-case version 4 UUID: the third group starts with 4 for the
    // version, and the fourth with 8, 9, a or b for the variant.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^sup_tmp_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")).match(tempId).hasMatch())
        << tempId.toStdString();
    EXPECT_EQ(fresh.snackText(), QStringLiteral("Supplier created (queued)"));
    // The result of the wait is not checked, because the comparison after it reports the location
    // actually reached.
    fresh.settleUntil([&] { return fresh.router->location() == QStringLiteral("/home/purchasing"); });
    EXPECT_EQ(fresh.router->location(), QStringLiteral("/home/purchasing"));
  }
}

TEST_F(SupplierNewTest, TermsTakeThreeDigitsAndThePhoneItsOwnCharacters) {
  open();
  set(QStringLiteral("supplier-form-terms"), QStringLiteral("12a34"));
  // The letter is skipped and the digits after it still count, so 1, 2 and 3 fill the field and
  // the 4 finds it full.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("supplier-form-terms"))->text(), QStringLiteral("123"));
  set(QStringLiteral("supplier-form-phone"), QStringLiteral("+880 (171) 1-000001x"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("supplier-form-phone"))->text(), QStringLiteral("+880 (171) 1-000001"));
}

// Fixture for the edit form, which unlike the new one has to load its supplier before it can be
// used. The route is set in SetUp because the screen sends its read when it opens; a test that
// needs another answer sets the same route again before the read it is meant for.
class SupplierEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(supplierJson("sup_square", "Square")));
  }
  // With withPageBelow the form lies on the supplier's own page, which is where a finished save
  // must land. Without it the form is the one page on the router.
  SupplierEditScreen *open(bool withPageBelow = true) {
    if (withPageBelow) {
      rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
      rig.router->push(QStringLiteral("/home/purchasing/suppliers/sup_square/edit"));
    } else {
      rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square/edit"));
    }
    screen = rig.show([&](QWidget *parent) { return new SupplierEditScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); });
    // The save button appears once the supplier has loaded, so its presence means that the fields
    // are filled. This is an EXPECT because ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-edit-save")) != nullptr; }));
    return screen;
  }
  void set(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(field, text);
    rig.settle(5);
  }
  QString fieldText(const char *key) const { return rig.visible<QLineEdit>(QString::fromLatin1(key))->text(); }
  // Allows a longer settle than typing does, so that the recording, the message and the return to
  // the page below can finish before a test looks at them.
  void save() {
    rig.click(QStringLiteral("supplier-edit-save"));
    rig.settle(20);
  }

  AccountRig rig;
  SupplierEditScreen *screen = nullptr;
};

TEST_F(SupplierEditTest, FilledOnceAndAReloadKeepsWhatWasTyped) {
  open();
  // These match what supplierTakaText gives for 150000 and -2500 paisa.
  EXPECT_EQ(fieldText("supplier-form-credit"), QStringLiteral("1500.00"));
  EXPECT_EQ(fieldText("supplier-form-opening"), QStringLiteral("-25.00"));
  EXPECT_EQ(fieldText("supplier-form-terms"), QStringLiteral("30"));
  EXPECT_EQ(fieldText("supplier-form-name"), QStringLiteral("Square"));
  set(QStringLiteral("supplier-form-name"), QStringLiteral("Square Pharmaceuticals"));
  // The changed answer must be in place before the bump below starts the reload. In the other
  // order the reload could bring the old name and the test would pass without proving anything.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(supplierJson("sup_square", "Renamed elsewhere")));
  rig.container->update(purchasingCacheBumpProvider, [](int v) { return v + 1; });
  // The first request was the opening load and the second is the reload. Waiting for it shows that
  // the bump did lead to a new read.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("/api/suppliers/sup_square")).size() == 2; }));
  // This wait is expected to run out. The second request having been sent does not mean that its
  // answer has been applied, so a single look at the field could come too early to notice an
  // overwrite.
  EXPECT_FALSE(rig.settleUntil([&] {
    auto *name = rig.visible<QLineEdit>(QStringLiteral("supplier-form-name"));
    return name && name->text() != QStringLiteral("Square Pharmaceuticals");
  }, 40)) << "the reload overwrote the typed name";
  EXPECT_EQ(fieldText("supplier-form-name"), QStringLiteral("Square Pharmaceuticals"));
}

TEST_F(SupplierEditTest, OnlyThePhoneChangedRecordsOnlyThePhoneWithoutAPin) {
  open();
  set(QStringLiteral("supplier-form-phone"), QStringLiteral("01811000009"));
  save();
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-edit-opening-pin")), nullptr) << "no PIN asked";
  const auto rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("supplier.update"));
  ASSERT_TRUE(rows[0].second.contains("fields"));
  // Comparing the whole key list catches extra fields as well as a missing one. An unchanged
  // amount sent along could overwrite a newer value with the one this form loaded.
  EXPECT_EQ(keysOf(rows[0].second["fields"]), (std::vector<std::string>{"phone"}));
  EXPECT_EQ(rows[0].second["fields"]["phone"], "01811000009");
  EXPECT_EQ(rig.snackText(), QStringLiteral("Supplier updated (queued)"));
}

TEST_F(SupplierEditTest, NothingChangedStillConfirmsAndRecordsNothing) {
  open();
  // Saving untouched relies on the shown texts reading back as the stored amounts: -25.00 must
  // give -2500 again, or the form would see a changed opening balance and ask for the PIN.
  save();
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  EXPECT_EQ(rig.snackText(), QStringLiteral("Supplier updated (queued)"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/suppliers/sup_square"));
}

TEST_F(SupplierEditTest, TheCreditLimitConvertsAndWhatIsNoAmountIsRefused) {
  const std::pair<const char *, std::optional<qint64>> cases[] = {{"1500.5", 150050}, {"1.005", 101}, {"0", 0}, {"1.2.3", std::nullopt},
                                                                  {"10000000000000", std::nullopt}};
  for (const auto &[text, paisa] : cases) {
    AccountRig fresh;
    // SetUp prepared the fixture's rig alone, so a rig made here needs the supplier route of its
    // own.
    fresh.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(supplierJson("sup_square", "Square")));
    fresh.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square/edit"));
    fresh.show([&](QWidget *parent) { return new SupplierEditScreen(*fresh.container, fresh.router.get(), QStringLiteral("sup_square"), parent); });
    ASSERT_TRUE(fresh.settleUntil([&] { return fresh.visible(QStringLiteral("supplier-edit-save")) != nullptr; }));
    auto *credit = fresh.visible<QLineEdit>(QStringLiteral("supplier-form-credit"));
    credit->clear();
    // The credit field lets 1.2.3 be typed, while the opening balance of the new form does not, so
    // here the money check has to stop it.
    QTest::keyClicks(credit, QString::fromLatin1(text));
    fresh.settle(5);
    auto *saveButton = fresh.visible<QPushButton>(QStringLiteral("supplier-edit-save"));
    if (!paisa) {
      EXPECT_TRUE(fresh.textOf(QStringLiteral("supplier-edit-money-error-text")).startsWith(QStringLiteral("Credit limit / opening balance: "))) << text;
      EXPECT_FALSE(saveButton->isEnabled()) << text;
      // Calls submit() past the disabled button, to show that the method refuses by itself. The
      // cast holds because the screen is the central widget of the rig's window.
      test::awaitTask(static_cast<SupplierEditScreen *>(fresh.window()->centralWidget())->submit());
      EXPECT_TRUE(fresh.outboxRows().isEmpty()) << text << ": the stored limit is never replaced by 0";
      continue;
    }
    EXPECT_EQ(fresh.visible(QStringLiteral("supplier-edit-money-error")), nullptr) << text;
    fresh.click(QStringLiteral("supplier-edit-save"));
    const auto rows = fresh.outboxRows();
    ASSERT_EQ(rows.size(), 1) << text;
    // A typed 0 is a real limit and is recorded, in contrast to the refused texts above, which
    // leave no row.
    EXPECT_EQ(rows[0].second["fields"]["credit_limit_minor"], *paisa) << text;
  }
}

TEST_F(SupplierEditTest, AChangedOpeningBalanceAsksForThePinAndACancelRecordsNothing) {
  open();
  set(QStringLiteral("supplier-form-opening"), QStringLiteral("100"));
  rig.click(QStringLiteral("supplier-edit-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-edit-opening-pin")) != nullptr; }));
  rig.click(QStringLiteral("manager-pin-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("manager-pin-cancel")) == nullptr; }));
  // Another wait that should run out: the dialog is already gone, and this gives a wrongly
  // continued save time to show itself.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty() || !rig.snackText().isEmpty(); }, 40)) << "a cancelled PIN recorded or said something";
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  EXPECT_TRUE(rig.snackText().isEmpty()) << "a cancel shows nothing";
  // Confirmed with a PIN: the change goes with the manager's hash.
  rig.click(QStringLiteral("supplier-edit-save"));
  // The form kept the typed 100 after the cancel, so the second save finds the same change and
  // asks again.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-edit-opening-pin")) != nullptr; }));
  QTest::keyClicks(rig.visible(QStringLiteral("supplier-edit-opening-pin")), QStringLiteral("1234"));
  rig.click(QStringLiteral("supplier-edit-opening-pin-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty(); }));
  const Json payload = rig.outboxRows()[0].second;
  // 100 taka are 10000 paisa. The PIN check below looks for the presence of the hash, not for its
  // value.
  EXPECT_EQ(payload["fields"]["opening_balance_minor"], 10000);
  EXPECT_TRUE(payload.contains("manager_pin_hash"));
}

TEST_F(SupplierEditTest, ArchiveTakesThePinUntrimmedAndTheControllerRefusesBlanks) {
  open();
  QString answer = QStringLiteral("  ");
  // Stands in for the dialog. It captures answer by reference, so the later assignment changes
  // what the same asker returns. Two spaces are an answer and not a cancel, which would be
  // std::nullopt, so they travel on untrimmed until the controller refuses them.
  screen->setArchivePinAsker([&answer](QWidget *, bool) -> QCoro::Task<std::optional<QString>> { co_return answer; });
  test::awaitTask(screen->archive());
  rig.settleUntil([&] { return !rig.snackText().isEmpty(); });
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  // The controller's refusal, through humanErrorText.
  EXPECT_EQ(rig.snackText(), humanErrorText(ErrorValue(purchasingMissingPin()), false));
  answer = QStringLiteral("1234");
  test::awaitTask(screen->archive());
  const auto rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("supplier.archive"));
  EXPECT_TRUE(rows[0].second.contains("manager_pin_hash"));
  EXPECT_FALSE(rows[0].second.contains("manager_user_id"));
  // The refusal of the first attempt must have given way to this message.
  EXPECT_EQ(rig.snackText(), QStringLiteral("Supplier archived (queued)"));
}

TEST_F(SupplierEditTest, TheArchiveDialogAnswersWhatWasTyped) {
  open();
  rig.click(QStringLiteral("supplier-edit-archive"));
  // No asker is set in this test, so the button opens the real dialog.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-archive-pin")) != nullptr; }));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("supplier-archive-pin"))->echoMode(), QLineEdit::Password);
  rig.click(QStringLiteral("supplier-archive-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-archive-cancel")) == nullptr; }));
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty(); }, 40)) << "a cancelled dialog queued an archive";
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  rig.click(QStringLiteral("supplier-edit-archive"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-archive-pin")) != nullptr; }));
  QTest::keyClicks(rig.visible(QStringLiteral("supplier-archive-pin")), QStringLiteral("4321"));
  rig.click(QStringLiteral("supplier-archive-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty(); }));
  EXPECT_EQ(rig.outboxRows()[0].first, QStringLiteral("supplier.archive"));
}

TEST_F(SupplierEditTest, ALoadFailureShowsTheErrorPanelWithoutAButton) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), refusedAnswer(404, "not_found", "No such supplier"));
  rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square/edit"));
  // Shown directly instead of through open(), which waits for a save button that does not appear
  // after a failed load.
  rig.show([&](QWidget *parent) { return new SupplierEditScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-edit-error")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-edit-save")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-edit-archive")), nullptr);
}

// A language switched while a supplier form is open: no English text is left where the form has a Bengali one
// (captions, hints, the money banner, the title and the buttons), and what was typed stays.
TEST(SupplierFormLanguageTest, ALanguageSwitchTurnsAnOpenFormBengali) {
  // The application locale outlives a test, so it is put back in a destructor. That also runs when
  // a failed ASSERT leaves the test early, and later tests do not inherit Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edit" : "new");
    // Opens the form in the given language, types a limit that is no amount so that the banner
    // appears, and returns the texts found in the window. The rig comes from the caller because
    // its window is needed after this returns.
    const auto opened = [&](AccountRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(supplierJson("sup_square", "Square")));
      rig.router->go(QStringLiteral("/home/purchasing"));
      rig.router->push(edit ? QStringLiteral("/home/purchasing/suppliers/sup_square/edit") : QStringLiteral("/home/purchasing/suppliers/new"));
      rig.show(
          [&](QWidget *parent) -> QWidget * {
            if (edit) return new SupplierEditScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent);
            return new SupplierNewScreen(*rig.container, rig.router.get(), parent);
          },
          {}, bengali);
      const QString credit = QStringLiteral("supplier-form-credit");
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible<QLineEdit>(credit) != nullptr; }));
      auto *field = rig.visible<QLineEdit>(credit);
      field->selectAll();
      QTest::keyClick(field, Qt::Key_Backspace);
      QTest::keyClicks(field, QStringLiteral("1.2.3"));
      return test::settledTextsIn(rig.window());
    };
    AccountRig english;
    const QSet<QString> inEnglish = opened(english, false);
    AccountRig bengali;
    const QSet<QString> inBengali = opened(bengali, true);
    // Without a visible banner its text would be missing from the collected sets, and the
    // comparison would say nothing about it.
    ASSERT_NE(english.visible(edit ? QStringLiteral("supplier-edit-money-error") : QStringLiteral("supplier-new-money-error")), nullptr);

    setAppLocale(localeOf(AppLanguage::bn));
    // Reads the same window again after the switch. The form opened in Bengali from the start
    // supplies the texts that the switched one is held against.
    const QSet<QString> switched = test::settledTextsIn(english.window());
    EXPECT_EQ(test::englishLeftAfterSwitch(inEnglish, inBengali, switched), QStringList());
    EXPECT_EQ(english.visible<QLineEdit>(QStringLiteral("supplier-form-credit"))->text(), QStringLiteral("1.2.3"));
    if (edit) {
      EXPECT_EQ(english.visible<QLineEdit>(QStringLiteral("supplier-form-name"))->text(), QStringLiteral("Square"));
    }
    // The second round opens its first form in English again, and the restoring destructor does
    // not run until the whole test ends.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::supplier_account_forms_test
