// The buyback form driven by its keys as a shop's staff would: device codes and their errors, amounts, the
// payout and its method, the strict identity setting, the branch drop-down, the device type, the draft kept
// in the encrypted store, the catalogue search and the picker of existing models.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_seller_picker_p.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/widgets/gadget_suggest_field.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_intake_screen_test {

using F = TradeInIntakeScreen;

// A complete quick buyback but for what a test changes.
void fillQuick(TradeInRig &rig) {
  // These five values are enough to enable the save button while the payout method and the
  // identity mode stay as the form opens them. The payout amount is not typed because it follows
  // the buyback cost. The device code is a 15-digit number that passes the IMEI checksum: doubling
  // every second digit and adding up the digits gives 60, a multiple of ten.
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("Galaxy S21"));
  rig.type(QStringLiteral("tradein-device-field"), QStringLiteral("490154203237518"));
  rig.type(QStringLiteral("tradein-sell-price-field"), QStringLiteral("45000"));
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("38000"));
  rig.type(QStringLiteral("tradein-pin-field"), QStringLiteral("1357"));
}

// Goes through the clipboard and Ctrl+V so that the field meets the text as a real paste.
// QLineEdit::setText would skip input checks that apply to a user's own input. The text goes in at
// the cursor, so after typing it is appended, and the application's clipboard is overwritten.
void paste(QLineEdit *edit, const QString &text) {
  QApplication::clipboard()->setText(text);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Covers typing and pasting in the same field, because the two can reach a line edit by different
// ways and a filter on one alone would pass half of this.
TEST(TradeInIntakeForm, WhitespaceNeverReachesTheCodeFields) {
  TradeInRig rig;
  rig.showForm();
  rig.click(QStringLiteral("tradein-payout-bkash"));  // the transaction id shows for a mobile-money payout
  for (const char *key : {"tradein-device-field", "tradein-imei2-field", "tradein-payout-txn-field"}) {
    const QString name = QString::fromLatin1(key);
    // Typing "49 01" must leave 4901. The paste then adds 5420, 3237 and 518 without its outer
    // spaces, tab and inner space, which makes the fifteen digits expected below.
    rig.type(name, QStringLiteral("49 01"));
    paste(rig.edit(name), QStringLiteral(" 5420\t3237 518 "));
    EXPECT_EQ(rig.edit(name)->text(), QStringLiteral("490154203237518")) << key;
  }
  rig.type(QStringLiteral("tradein-payout-mobile-field"), QStringLiteral("017 1100 0001"));
  EXPECT_EQ(rig.edit(QStringLiteral("tradein-payout-mobile-field"))->text(), QStringLiteral("01711000001"));
}

// Starts from a form that can be saved and changes one code at a time, so each change of the
// button can be put down to that code.
TEST(TradeInIntakeForm, ImeiChecksAndTheButton) {
  TradeInRig rig;
  auto *form = rig.showForm();
  fillQuick(rig);
  EXPECT_TRUE(rig.saveEnabled());
  QLineEdit *device = rig.edit(QStringLiteral("tradein-device-field"));
  // The length decides first: 14 and 16 digits count as an IMEI without a checksum, and 15 digits
  // count here because the checksum holds. Thirteen digits, seventeen digits and letters become a
  // serial instead, which is no error, so the button stays enabled for all six.
  const struct {
    const char *code;
    bool imei;
  } codes[] = {{"1234567890123", false}, {"12345678901234", true}, {"490154203237518", true}, {"1234567890123456", true},
               {"12345678901234567", false}, {"AB12", false}};
  for (const auto &c : codes) {
    device->clear();
    rig.type(QStringLiteral("tradein-device-field"), QString::fromLatin1(c.code));
    // A code fills exactly one of the two values, so whatever reads them can tell an IMEI from a
    // serial without looking at the text again.
    EXPECT_EQ(form->imei().has_value(), c.imei) << c.code;
    EXPECT_EQ(form->serial().has_value(), !c.imei) << c.code;
    EXPECT_TRUE(rig.saveEnabled()) << c.code;
  }
  // The last digit is 9 instead of 8, which makes the checksum total 61. A 15-digit code that
  // fails is treated as a mistyped IMEI and blocks saving; it does not fall back to a serial as 13
  // or 17 digits do.
  device->clear();
  rig.type(QStringLiteral("tradein-device-field"), QStringLiteral("490154203237519"));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-device-error")),
            QStringLiteral("Enter a valid 14–16 digit IMEI (15-digit must pass the checksum)"));
  EXPECT_FALSE(rig.saveEnabled());
  // Repairs just the last digit, as a user would. The error has to go with the edit itself,
  // without leaving the field.
  QTest::keyClick(device, Qt::Key_Backspace);
  rig.type(QStringLiteral("tradein-device-field"), QStringLiteral("8"));
  EXPECT_FALSE(rig.visible<QLabel>(QStringLiteral("tradein-device-error")));
  EXPECT_TRUE(rig.saveEnabled());

  // The second field has no serial to fall back on: a short code is accepted in the device field
  // but is an error here. Left empty, the field does not block saving, as the earlier checks show.
  rig.type(QStringLiteral("tradein-imei2-field"), QStringLiteral("12345"));
  EXPECT_TRUE(rig.visible<QLabel>(QStringLiteral("tradein-imei2-error")));
  EXPECT_FALSE(rig.saveEnabled());
  rig.edit(QStringLiteral("tradein-imei2-field"))->clear();
  // This is the same number as in the device field, and the button is still expected to be
  // enabled, so equal codes in the two fields do not block saving.
  rig.type(QStringLiteral("tradein-imei2-field"), QStringLiteral("490154203237518"));
  EXPECT_TRUE(rig.saveEnabled());
}

// The button is the measure throughout: each step breaks or completes one requirement while the
// others stay met by fillQuick.
TEST(TradeInIntakeForm, AmountsPinAndPayoutDetails) {
  TradeInRig rig;
  rig.showForm();
  fillQuick(rig);
  QLineEdit *sell = rig.edit(QStringLiteral("tradein-sell-price-field"));
  // For "-5" the minus must not simply be dropped, since the remaining 5 would be a valid price.
  // The empty string comes last on purpose: it leaves the field empty for the amount typed after
  // the loop.
  for (const char *bad : {"abc", "-5", ""}) {
    sell->clear();
    rig.type(QStringLiteral("tradein-sell-price-field"), QString::fromLatin1(bad));
    EXPECT_FALSE(rig.saveEnabled()) << bad;
  }
  // Three decimals do not block saving. The check is on the button alone and does not say how many
  // decimals are kept.
  rig.type(QStringLiteral("tradein-sell-price-field"), QStringLiteral("12.345"));
  EXPECT_TRUE(rig.saveEnabled());

  QLineEdit *pin = rig.edit(QStringLiteral("tradein-pin-field"));
  // Removing the last character of 1357 leaves 135, one short of the four needed. Typing 7 brings
  // it back to four.
  QTest::keyClick(pin, Qt::Key_Backspace);
  EXPECT_FALSE(rig.saveEnabled());  // 3 characters
  rig.type(QStringLiteral("tradein-pin-field"), QStringLiteral("7"));
  EXPECT_TRUE(rig.saveEnabled());

  // Choosing another payout method changes which fields are required, so a form that could be
  // saved a moment ago is blocked until the number is given.
  rig.click(QStringLiteral("tradein-payout-bkash"));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-payout-mobile-label")), QStringLiteral("bKash number"));
  EXPECT_FALSE(rig.saveEnabled());
  rig.type(QStringLiteral("tradein-payout-mobile-field"), QStringLiteral("01711000001"));
  EXPECT_TRUE(rig.saveEnabled());  // the transaction ID may stay empty

  // The mobile number typed for the previous method no longer helps. Account number, account name
  // and bank name are all needed, and the button is checked with two of the three present to show
  // that two are not enough.
  rig.click(QStringLiteral("tradein-payout-bank_transfer"));
  EXPECT_FALSE(rig.visible<QLineEdit>(QStringLiteral("tradein-payout-mobile-field")));
  rig.type(QStringLiteral("tradein-bank-account-no-field"), QStringLiteral("0123456789"));
  rig.type(QStringLiteral("tradein-bank-account-name-field"), QStringLiteral("Rahim Uddin"));
  EXPECT_FALSE(rig.saveEnabled());
  rig.type(QStringLiteral("tradein-bank-name-field"), QStringLiteral("BRAC Bank"));
  EXPECT_TRUE(rig.saveEnabled());  // the branch is optional
}

// The payout follows each keystroke of the cost until the payout field itself is edited. From then
// on the two are independent, even though the payout began as a copy.
TEST(TradeInIntakeForm, PayoutMirrorsTheBuybackCostUntilEdited) {
  TradeInRig rig;
  rig.showForm();
  QLineEdit *payout = rig.edit(QStringLiteral("tradein-payout-field"));
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("3"));
  EXPECT_EQ(payout->text(), QStringLiteral("3"));
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("80"));
  EXPECT_EQ(payout->text(), QStringLiteral("380"));
  // Typing 5 at the end of the mirrored 380 gives 3805. The cost then becomes 3800, so the two
  // values differ and a mirror that was still working would show up as 3800 in the payout.
  rig.type(QStringLiteral("tradein-payout-field"), QStringLiteral("5"));
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("0"));
  EXPECT_EQ(rig.edit(QStringLiteral("tradein-buyback-cost-field"))->text(), QStringLiteral("3800"));
  EXPECT_EQ(payout->text(), QStringLiteral("3805"));  // edited once, it keeps its own
}

// The setting changes while the form is open and already complete for a quick buyback, so the form
// has to react to it in place and not just read it when it opens.
TEST(TradeInIntakeForm, StrictIdentityNeedsTheFullCheck) {
  TradeInRig rig;
  auto *form = rig.showForm();
  fillQuick(rig);
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kycmode-false")));
  EXPECT_TRUE(form->sellerPicker());
  EXPECT_TRUE(rig.saveEnabled());
  rig.container->notifier(tradeInKycStrictStoreProvider).updateFromSiteConfig(true);
  rig.settle();
  // Both ways round the full check have to go: the switch to the quick mode and the search for an
  // existing seller, together with its picker object.
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-kycmode-false")));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-seller-search-field")));
  EXPECT_FALSE(form->sellerPicker());
  EXPECT_TRUE(form->effectiveFullKyc());
  // The same values were enough a few lines above. The button is disabled now because the identity
  // fields, which have become required, are empty.
  EXPECT_FALSE(rig.saveEnabled());
}

// A bound branch that is not in the list must leave nothing selected. Falling back to the first
// entry would record the buyback under a branch that nobody chose.
TEST(TradeInIntakeForm, BranchDropDown) {
  TradeInRig rig;
  rig.bindBranch(QStringLiteral("brn_9"));  // not among the active ones
  auto *form = rig.showForm();
  // The list comes from the server, so the drop-down appears some time after the form. Its pointer
  // is fetched after this wait for that reason.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QComboBox>(QStringLiteral("tradein-branch-dropdown")) != nullptr; }));
  auto *combo = rig.visible<QComboBox>(QStringLiteral("tradein-branch-dropdown"));
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(form->branchSelection(), std::nullopt);
  // Binding a listed branch while the form is open moves the selection, as no branch has been
  // picked by hand.
  rig.bindBranch(QStringLiteral("brn_2"));
  rig.settle();
  EXPECT_EQ(form->branchSelection(), std::optional<QString>(QStringLiteral("brn_2")));
}

// The refusal is queued before the form opens because opening it starts the request. The delay of
// 400 keeps the loading state up long enough to be seen.
TEST(TradeInIntakeForm, BranchListLoadingAndFailing) {
  TradeInRig rig;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                     refusedAnswer(403, "forbidden", "No branches for you").withDelay(400));
  rig.showForm();
  // Waiting for the loading sign to appear must come before waiting for it to go. The second wait
  // alone would succeed at once if the sign had not yet been shown.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-branch-loading")) != nullptr; }));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-branch-loading")) == nullptr; }));
  EXPECT_FALSE(rig.visible<QComboBox>(QStringLiteral("tradein-branch-dropdown")));
}

// Switching the device type hides fields without clearing them, so a wrong tap on the type costs
// the user nothing.
TEST(TradeInIntakeForm, PhoneAndLaptopKeepTheirTexts) {
  TradeInRig rig;
  auto *form = rig.showForm();
  rig.type(QStringLiteral("tradein-color-field"), QStringLiteral("Phantom Black"));
  rig.type(QStringLiteral("tradein-ram-phone-field"), QStringLiteral("8GB"));
  rig.click(QStringLiteral("tradein-formfactor-_FormFactor.laptop"));
  EXPECT_FALSE(rig.visible<QLineEdit>(QStringLiteral("tradein-color-field")));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-region-field")));
  EXPECT_TRUE(rig.visible<QLineEdit>(QStringLiteral("tradein-cpu-field")));
  // The phone and laptop layouts have their own memory fields under different keys, and both show
  // the same text: 8GB typed in one is found in the other.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("tradein-ram-field"))->text(), QStringLiteral("8GB"));
  // The colour is hidden for a laptop, yet its text stays in the field and still goes into the
  // draft. Whoever reads the draft must not take its presence as a sign that the field is on
  // screen.
  EXPECT_EQ(form->field(F::color)->text(), QStringLiteral("Phantom Black"));
  EXPECT_EQ(form->currentDraft().color, QStringLiteral("Phantom Black"));
  rig.click(QStringLiteral("tradein-formfactor-_FormFactor.phone"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("tradein-ram-phone-field"))->text(), QStringLiteral("8GB"));
}

TEST(TradeInIntakeDraftOnScreen, QuietWriteAtOnceOnPauseAndNoSecrets) {
  TradeInRig rig;
  rig.showForm();
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("iPhone 12"));
  rig.type(QStringLiteral("tradein-pin-field"), QStringLiteral("9753"));
  // The full check has not been chosen, so the field is fetched with find and filled directly
  // instead of being typed into.
  rig.find<QLineEdit>(QStringLiteral("tradein-kyc-id-number-field"))->setText(QStringLiteral("1990123456789"));
  // The write comes after 500 ms without an edit. Stopping at 499 and then adding 1 pins the limit
  // from both sides.
  rig.advance(499);
  EXPECT_EQ(rig.storedDraft(), std::nullopt);
  rig.advance(1);
  const std::optional<QString> stored = rig.storedDraft();
  ASSERT_TRUE(stored);
  const Json envelope = Json::parse(stored->toStdString());
  EXPECT_EQ(envelope["version"], 2);
  EXPECT_EQ(envelope["savedAt"].get<qint64>(), rig.clock.nowMillis());
  // The order of the keys is part of the stored format that this pins: the mode flag comes first.
  EXPECT_EQ(envelope["data"].begin().key(), "full_kyc_mode");
  EXPECT_EQ(envelope["data"]["model_name"], "iPhone 12");
  // The raw text is searched, not particular keys, so the PIN and the identity number would be
  // found under whatever name they had been stored.
  EXPECT_FALSE(stored->contains(QStringLiteral("9753")));
  EXPECT_FALSE(stored->contains(QStringLiteral("1990123456789")));

  rig.type(QStringLiteral("tradein-battery-field"), QStringLiteral("91"));
  rig.clock.advance(std::chrono::seconds(5));
  // The pause itself has to write the new battery value, because the quiet time is not run through
  // after this edit. An app in the background may not get another chance to save.
  rig.container->set(appLifecycleProvider, AppLifecycleState::paused);
  rig.settle();
  EXPECT_EQ(Json::parse(rig.storedDraft()->toStdString())["data"]["battery"], "91");
}

// Follows a draft through its whole life: written on leaving, offered on return, restored, then
// saved again after a further edit. The stored time and the edited payout are what tie the steps
// together.
TEST(TradeInIntakeDraftOnScreen, LeaveReturnResumeAndItsAutosave) {
  TradeInRig rig;
  rig.showForm();
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("Pixel 7"));
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("30000"));
  // The payout already shows the mirrored 30000, so typing 1 makes 300001 and marks the field as
  // the user's own.
  rig.type(QStringLiteral("tradein-payout-field"), QStringLiteral("1"));  // edited: 300001
  rig.click(QStringLiteral("tradein-accessory-charger"));
  rig.click(QStringLiteral("tradein-accessory-box"));
  rig.closeWindow();  // leaving saves at once
  ASSERT_TRUE(rig.storedDraft());
  {
    // A region the form knows by another spelling, and one it does not know, in the stored draft.
    Json envelope = Json::parse(rig.storedDraft()->toStdString());
    // The lower-case spelling has to be matched to the form's own entry, which is why USA is
    // expected after the resume.
    envelope["data"]["region"] = "usa";
    test::awaitTask(rig.store->write(tradeInIntakeDraftKey(QStringLiteral("shop")), QString::fromStdString(envelope.dump())));
  }
  // Moving the clock between closing and reopening is what the "3 min ago" in the banner is worked
  // out from.
  rig.clock.advance(std::chrono::minutes(3));
  auto *form = rig.showForm();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-resume-draft-banner")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-resume-draft-title")), QStringLiteral("Resume your saved trade-in draft? (3 min ago)"));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-discard-draft-action")));
  // Read before the resume, so that the last check can tell a new write from the old one.
  const qint64 savedBefore = Json::parse(rig.storedDraft()->toStdString())["savedAt"].get<qint64>();
  rig.click(QStringLiteral("tradein-resume-draft-resume"));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-resume-draft-banner")));
  EXPECT_EQ(form->field(F::modelName)->text(), QStringLiteral("Pixel 7"));
  EXPECT_EQ(form->field(F::payout)->text(), QStringLiteral("300001"));
  EXPECT_EQ(form->region(), std::optional<QString>(QStringLiteral("USA")));
  EXPECT_EQ(form->currentDraft().accessories, (QStringList{QStringLiteral("charger"), QStringLiteral("box")}));
  // The cost becomes 300009. A form that restored the payout text but forgot that it had been
  // edited would overwrite 300001 here.
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("9"));
  EXPECT_EQ(form->field(F::payout)->text(), QStringLiteral("300001"));  // still the user's own
  rig.advance(500);
  EXPECT_GT(Json::parse(rig.storedDraft()->toStdString())["savedAt"].get<qint64>(), savedBefore);
}

// The draft is written straight through the draft store, with the rig's own store and clock,
// before the form opens. That makes it possible to hold values that the form would not produce
// itself.
TEST(TradeInIntakeDraftOnScreen, UnknownRegionAndNoCatalogueLinkComeBack) {
  TradeInRig rig;
  TradeInIntakeDraft draft;
  draft.modelName = QStringLiteral("Galaxy S21");
  draft.region = QStringLiteral("Mars");
  draft.catalogProductId = QStringLiteral("gc_s21");
  draft.catalogSource = QStringLiteral("gadget");
  test::awaitTask(TradeInIntakeDraftStore(rig.store, &rig.clock).save(QStringLiteral("shop"), draft));
  auto *form = rig.showForm();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-resume-draft-resume")) != nullptr; }));
  rig.click(QStringLiteral("tradein-resume-draft-resume"));
  // A region that matches no entry comes back as no choice, and the catalogue link is dropped
  // while the model text is kept. The user has to pick the device again to link it.
  EXPECT_EQ(form->region(), std::nullopt);
  EXPECT_EQ(form->linkedCatalogDevice(), std::nullopt);
  EXPECT_EQ(form->field(F::modelName)->text(), QStringLiteral("Galaxy S21"));
}

// The two ways of discarding differ: the banner acts at once, as its draft has not been loaded
// into the form, while the app bar action asks first because it also empties what is on screen.
TEST(TradeInIntakeDraftOnScreen, DiscardFromTheBannerAndFromTheAppBar) {
  TradeInRig rig;
  TradeInIntakeDraft draft;
  draft.modelName = QStringLiteral("Galaxy S21");
  test::awaitTask(TradeInIntakeDraftStore(rig.store, &rig.clock).save(QStringLiteral("shop"), draft));
  auto *form = rig.showForm();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-resume-draft-discard")) != nullptr; }));
  rig.click(QStringLiteral("tradein-resume-draft-discard"));  // no question asked
  EXPECT_EQ(rig.storedDraft(), std::nullopt);
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-resume-draft-banner")));

  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("Pixel 7"));
  rig.advance(500);
  ASSERT_TRUE(rig.storedDraft());
  rig.click(QStringLiteral("tradein-discard-draft-action"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-discard-cancel")) != nullptr; }));
  // Cancelling must leave both sides alone, the text in the form and the draft in the store.
  rig.click(QStringLiteral("tradein-discard-cancel"));
  EXPECT_EQ(form->field(F::modelName)->text(), QStringLiteral("Pixel 7"));
  EXPECT_TRUE(rig.storedDraft());
  rig.click(QStringLiteral("tradein-discard-draft-action"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-discard-confirm")) != nullptr; }));
  rig.click(QStringLiteral("tradein-discard-confirm"));
  EXPECT_EQ(form->field(F::modelName)->text(), QString());
  EXPECT_EQ(rig.storedDraft(), std::nullopt);
  // Longer than the 500 ms quiet time, so an autosave started by emptying the fields would have
  // shown itself by now.
  rig.advance(600);
  EXPECT_EQ(rig.storedDraft(), std::nullopt);  // the emptied form writes nothing
}

// The strict setting is on before the form opens, and the draft comes from a quick buyback.
// Resuming it must not bring the quick mode back into force.
TEST(TradeInIntakeDraftOnScreen, StrictFlagOverAResumedQuickDraft) {
  TradeInRig rig;
  rig.container->notifier(tradeInKycStrictStoreProvider).updateFromSiteConfig(true);
  TradeInIntakeDraft draft;
  draft.modelName = QStringLiteral("Galaxy S21");
  draft.device = QStringLiteral("490154203237518");
  draft.sellPrice = QStringLiteral("45000");
  draft.buybackCost = QStringLiteral("38000");
  test::awaitTask(TradeInIntakeDraftStore(rig.store, &rig.clock).save(QStringLiteral("shop"), draft));
  auto *form = rig.showForm();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-resume-draft-resume")) != nullptr; }));
  rig.click(QStringLiteral("tradein-resume-draft-resume"));
  // The PIN is not kept in drafts, so it has to be typed again. Without it the button would be
  // disabled for the missing PIN and the last check would prove nothing about identity.
  rig.type(QStringLiteral("tradein-pin-field"), QStringLiteral("1357"));
  // The draft keeps the mode that was chosen, while the effective mode also takes the setting into
  // account. Code that decides what is required has to ask for the effective one.
  EXPECT_FALSE(form->currentDraft().fullKycMode);
  EXPECT_TRUE(form->effectiveFullKyc());
  EXPECT_FALSE(rig.saveEnabled());
}

// Both forms work on one store, so the workspace slug in the key is all that keeps the drafts
// apart.
TEST(TradeInIntakeDraftOnScreen, TwoWorkspacesKeepTheirOwn) {
  TradeInRig shop;
  shop.showForm();
  shop.type(QStringLiteral("tradein-model-field"), QStringLiteral("iPhone 12"));
  shop.closeWindow();
  TradeInRigOptions otherOptions;
  otherOptions.slug = QStringLiteral("branch-two");
  TradeInRig other(otherOptions);
  other.store = shop.store;
  // The container is made again after the store is swapped, so that the second form is built on
  // the shared store and not on the one its rig began with.
  other.makeContainer();
  other.showForm();
  // This wait is expected to run out, hence the short limit. It gives a wrongly offered draft time
  // to appear, which a single look straight after opening would miss.
  EXPECT_FALSE(other.settleUntil([&] { return other.visible(QStringLiteral("tradein-resume-draft-banner")) != nullptr; }, 100))
      << "the other workspace offered this one's draft";
  EXPECT_FALSE(other.visible(QStringLiteral("tradein-resume-draft-banner")));
  other.type(QStringLiteral("tradein-model-field"), QStringLiteral("Pixel 7"));
  other.closeWindow();
  // Both drafts are read at the end through the first rig, which shows that the second save
  // neither replaced nor removed the first.
  EXPECT_EQ(Json::parse(shop.storedDraft(QStringLiteral("shop"))->toStdString())["data"]["model_name"], "iPhone 12");
  EXPECT_EQ(Json::parse(shop.storedDraft(QStringLiteral("branch-two"))->toStdString())["data"]["model_name"], "Pixel 7");
}

}  // namespace trade_in_intake_screen_test
}  // namespace tavro::trade_in_test
