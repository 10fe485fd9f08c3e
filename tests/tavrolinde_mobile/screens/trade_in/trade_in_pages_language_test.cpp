// The buyback pages opened in English and switched to Bengali while they show, over a loopback server as the
// cloud API: the quick buyback filled in (a catalogue search without a match, a bad IMEI, a mobile-money
// payout, an accessory, a seller search without a match, scrolled down), the full identity check of a
// laptop paid by bank, the resume banner of a saved draft, a device linked from the catalogue, the phone
// check over the full form, and the payout voucher. None of them may keep an English text the page has in
// Bengali, lose what was typed, chosen or scrolled, or ask the server again.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_mobile/src/screens/trade_in/buyback_voucher_dialog.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/live_language_check.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::trade_in_test {
namespace trade_in_pages_language_test {

const QString kOtpRequest = QStringLiteral("/api/trade-ins/phone-otp/request");

// One page under test. Its open step runs three times, each on a new rig: in English, in Bengali,
// and in English again for the switch. It must therefore find controls by key and never by their
// text.
struct PageCase {
  const char *page;
  // Serves and opens the page, and brings it to the state under test.
  std::function<void(TradeInRig &rig, bool bengali)> open;
  // What must still hold after the switch.
  std::function<void(TradeInRig &rig)> kept;
};

// A chip that isn't on show counts as not checked, so a page that lost the control in the switch
// fails as well.
bool checked(TradeInRig &rig, const char *key) {
  auto *chip = rig.visible<QAbstractButton>(QString::fromLatin1(key));
  return chip && chip->isChecked();
}

// Like the other open steps it returns nothing, because a failed ASSERT leaves only the function
// it stands in.
void openQuickFilled(TradeInRig &rig, bool bengali) {
  // The branch is bound before the form opens, and the wait below makes sure its dropdown is there
  // before anything is typed.
  rig.bindBranch(QStringLiteral("brn_1"));
  rig.showForm(bengali, Brightness::light, {1000, 700});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-branch-dropdown")) != nullptr; }));
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("Nokia 3310"));
  // The catalogue search starts only after a pause in typing, so the clock has to be moved past
  // that delay.
  rig.advance(TradeInIntakeScreen::kModelSearchDelayMs);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-catalog-empty")) != nullptr; }));
  // The last digit is one too high: the Luhn sum is 61 instead of 60, so the form reports a bad
  // IMEI.
  rig.type(QStringLiteral("tradein-device-field"), QStringLiteral("490154203237519"));
  rig.type(QStringLiteral("tradein-sell-price-field"), QStringLiteral("45000"));
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("38000"));
  rig.click(QStringLiteral("tradein-payout-bkash"));
  rig.click(QStringLiteral("tradein-accessory-charger"));
  rig.type(QStringLiteral("tradein-seller-search-field"), QStringLiteral("Rahim"));
  // The seller search waits for a pause too, and its empty result has to be on the page before the
  // texts are collected.
  rig.advance(300);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-seller-empty")) != nullptr; }));
  // Scrolled last, so that no later click or typing can move the page. A scroll bar limits its
  // value to its range, so the window must be small enough for the form to overflow by at least
  // 240.
  rig.visible<QScrollArea>(QStringLiteral("tradein-scroll"))->verticalScrollBar()->setValue(240);
}

// Choosing the laptop form factor comes before typing in the processor field, which belongs to
// that kind of device.
void openFullLaptop(TradeInRig &rig, bool bengali) {
  rig.showForm(bengali);
  rig.click(QStringLiteral("tradein-kycmode-true"));
  rig.click(QStringLiteral("tradein-formfactor-_FormFactor.laptop"));
  rig.click(QStringLiteral("tradein-grade-grade_b"));
  rig.click(QStringLiteral("tradein-payout-bank_transfer"));
  rig.click(QStringLiteral("tradein-kyc-nominee-relation-parent"));
  rig.type(QStringLiteral("tradein-kyc-seller-name-field"), QStringLiteral("Rahim Uddin"));
  // Left without anything after the @, so that the error text is also on the page when the
  // language changes.
  rig.type(QStringLiteral("tradein-kyc-seller-email-field"), QStringLiteral("rahim@"));
  rig.type(QStringLiteral("tradein-cpu-field"), QStringLiteral("i5-1135G7"));
  ASSERT_TRUE(rig.visible(QStringLiteral("tradein-kyc-seller-email-error")));
}

// Needs two forms on one rig: the first leaves a draft in the rig's storage, and the second finds
// it and shows the banner. A new rig would have no draft to offer.
void openResumeBanner(TradeInRig &rig, bool bengali) {
  rig.showForm();
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("Pixel 7"));
  rig.closeWindow();  // leaving saves the draft at once
  ASSERT_TRUE(rig.settleUntil([&] { return rig.storedDraft().has_value(); }));
  // Gives the draft an age of three minutes by the time the form opens again.
  rig.clock.advance(std::chrono::minutes(3));
  rig.showForm(bengali);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-resume-draft-banner")) != nullptr; }));
}

void openLinkedDevice(TradeInRig &rig, bool bengali) {
  // The route is set before typing, so that the delayed search finds one match to choose from.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/mobile-catalog/search"),
                   dataAnswer(Json{{"items", Json::array({catalogItem("mob_1", "Galaxy S21")})}}));
  rig.showForm(bengali);
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("Galaxy"));
  rig.advance(TradeInIntakeScreen::kModelSearchDelayMs);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-catalog-option-mob_1")) != nullptr; }));
  rig.click(QStringLiteral("tradein-catalog-option-mob_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-catalog-linked")) != nullptr; }));
}

void openPhoneCheck(TradeInRig &rig, bool bengali) {
  // A delivery of log_only makes the dialog show an extra note. Waiting for that note also proves
  // that the answer has arrived, and only then does the code field take typing.
  rig.server.route(QStringLiteral("POST"), kOtpRequest, dataAnswer(Json{{"resend_after_seconds", 60}, {"delivery", "log_only"}}));
  rig.showForm(bengali);
  rig.click(QStringLiteral("tradein-kycmode-true"));
  rig.type(QStringLiteral("tradein-kyc-seller-phone-field"), QStringLiteral("01711000001"));
  rig.click(QStringLiteral("tradein-kyc-seller-phone-verify"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-otp-logonly-note")) != nullptr; }));
  // Three digits are an unfinished code: it is not sent, and it must still be there after the
  // switch.
  rig.type(QStringLiteral("tradein-otp-code-field"), QStringLiteral("123"));
}

void openVoucher(TradeInRig &rig, bool bengali) {
  QWidget *page = rig.show([](QWidget *parent) { return new QWidget(parent); }, {900, 800}, bengali);
  BuybackVoucherData data;
  data.recordId = QStringLiteral("pun_abc");
  data.deviceName = QStringLiteral("Samsung Galaxy S21 Ultra");
  data.amountMinor = 3800000;
  data.payoutMethod = QStringLiteral("bkash");
  data.conditionGrade = QStringLiteral("grade_a");
  data.sellerName = QStringLiteral("Rahim Uddin");
  // Started without waiting for its end, since the steps below work on the dialog while it is
  // open.
  fireAndForget(showBuybackVoucherDialog(page, *rig.container, std::move(data), BuybackVoucherShop{QStringLiteral("Brindexa")}),
                QStringLiteral("test.voucher"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-preview")) != nullptr; }));
  rig.click(QStringLiteral("buyback-voucher-width-58"));
  rig.click(QStringLiteral("buyback-voucher-print-thermal"));  // no printer: told in the message line
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-message")) != nullptr; }));
}

TEST(TradeInPagesLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWithWhatTheUserChanged) {
  // Puts back the locale found at the start however the test ends. The locale is shared by the
  // whole application, so a change left behind would reach other tests.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const PageCase cases[] = {
      {"a quick buyback filled in", openQuickFilled,
       [](TradeInRig &rig) {
         EXPECT_EQ(rig.edit(QStringLiteral("tradein-model-field"))->text(), QStringLiteral("Nokia 3310"));
         // Nobody typed in this field: the form filled it from the buyback cost of 38000, and the
         // switch must not lose that.
         EXPECT_EQ(rig.edit(QStringLiteral("tradein-payout-field"))->text(), QStringLiteral("38000"));
         EXPECT_EQ(rig.edit(QStringLiteral("tradein-seller-search-field"))->text(), QStringLiteral("Rahim"));
         EXPECT_TRUE(checked(rig, "tradein-payout-bkash"));
         EXPECT_TRUE(rig.visible(QStringLiteral("tradein-device-error"))) << "the bad IMEI is told again";
         EXPECT_TRUE(rig.visible(QStringLiteral("tradein-catalog-empty")));
         EXPECT_TRUE(rig.visible(QStringLiteral("tradein-seller-empty")));
         // The label follows both the payout chosen and the new language, so it proves that the
         // two were combined again.
         EXPECT_EQ(rig.labelText(QStringLiteral("tradein-payout-mobile-label")), QStringLiteral("বিকাশ নম্বর"));
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("tradein-scroll"))->verticalScrollBar()->value(), 240) << "where it was scrolled";
       }},
      {"the full identity check of a laptop paid by bank", openFullLaptop,
       [](TradeInRig &rig) {
         EXPECT_TRUE(checked(rig, "tradein-kycmode-true"));
         EXPECT_TRUE(checked(rig, "tradein-formfactor-_FormFactor.laptop"));
         EXPECT_TRUE(checked(rig, "tradein-grade-grade_b"));
         EXPECT_TRUE(checked(rig, "tradein-payout-bank_transfer"));
         EXPECT_TRUE(checked(rig, "tradein-kyc-nominee-relation-parent"));
         EXPECT_EQ(rig.edit(QStringLiteral("tradein-kyc-seller-name-field"))->text(), QStringLiteral("Rahim Uddin"));
         EXPECT_EQ(rig.edit(QStringLiteral("tradein-cpu-field"))->text(), QStringLiteral("i5-1135G7"));
         EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-seller-email-error")));
       }},
      {"the resume banner of a saved draft", openResumeBanner,
       [](TradeInRig &rig) { EXPECT_TRUE(rig.visible(QStringLiteral("tradein-resume-draft-banner"))); }},
      {"a device linked from the catalogue", openLinkedDevice,
       [](TradeInRig &rig) {
         // The device's name is data from the catalogue, so it reads the same in both languages.
         EXPECT_EQ(rig.labelText(QStringLiteral("tradein-catalog-linked-name")), QStringLiteral("Galaxy S21"));
         // Putting the page into Bengali must not count as typing in the model field, which would
         // open the search results again.
         EXPECT_FALSE(rig.visible(QStringLiteral("tradein-catalog-results")));
       }},
      {"the phone check over the full form", openPhoneCheck,
       [](TradeInRig &rig) {
         EXPECT_EQ(rig.edit(QStringLiteral("tradein-otp-code-field"))->text(), QStringLiteral("123"));
         // The clock hasn't moved since the code was sent, so the countdown must still show the
         // full 60 seconds rather than be lost or restarted.
         EXPECT_EQ(rig.button(QStringLiteral("tradein-otp-resend"))->text(), QStringLiteral("আবার পাঠান (60s)"));
       }},
      {"the payout voucher", openVoucher,
       [](TradeInRig &rig) {
         EXPECT_TRUE(rig.button(QStringLiteral("buyback-voucher-width-58"))->isChecked()) << "the width picked stays";
         EXPECT_TRUE(rig.visible(QStringLiteral("buyback-voucher-message")));
       }},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    // Opens the page in one language and collects its texts once they have settled. A failed
    // ASSERT in the open step doesn't stop the loop; it is reported with the case's name from the
    // trace.
    const auto opened = [&](TradeInRig &rig, bool bengali) {
      c.open(rig, bengali);
      return test::settledTextsIn(rig.window());
    };
    // Reference texts of the same page opened directly in each language. Each of the two rigs
    // lives in its own block, so it is gone before the next one opens.
    QSet<QString> englishTexts;
    QSet<QString> bengaliTexts;
    {
      TradeInRig english;
      englishTexts = opened(english, false);
    }
    {
      TradeInRig bengali;
      bengaliTexts = opened(bengali, true);
    }
    TradeInRig rig;
    opened(rig, false);
    // Counted once the page has settled, so the requests made by opening it are not blamed on the
    // switch.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    // The page is compared with both references, as a text that is the same in English and
    // Bengali, such as a name typed in, is no sign of a missed translation.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the check itself: given the English page as if it were the result, it must find
    // something. Otherwise an empty list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    // Runs while the page is still Bengali, which is why some of these checks expect Bengali
    // labels.
    c.kept(rig);
    // Back to English before the next case opens its English reference.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace trade_in_pages_language_test
}  // namespace tavro::trade_in_test
