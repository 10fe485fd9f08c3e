// The discount dialog as a cashier, a manager and an owner use it: what needs approval, the approval's
// hash, the refusals, the presets, and applying the answer to the cart.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/pos_discount_dialog.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::pos_pay_test {
namespace {

// A cart of Tk 600 and Tk 400, Tk 1,000 together, with a user of the given role. These sums are
// what the tests' percentages and limits are worked out from, so changing a price moves the
// expected results.
struct DiscountRig {
  explicit DiscountRig(const QString &role = QStringLiteral("cashier"), bool managers = true, bool bengali = false) {
    rig.openScreen({1200, 760}, bengali);
    signInAs(rig, role);
    rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                            [managers](const LoopbackHttpRequest &) {
                              // Without managers the route still answers 200, with an empty list.
                              // That stands for a shop where nobody is listed to approve, not for
                              // a request that failed.
                              Json list = Json::array();
                              if (managers) {
                                Json karim = Json::object();
                                karim["id"] = "m-1";
                                karim["name"] = "Karim Uddin";
                                karim["role"] = "manager";
                                list.push_back(karim);
                              }
                              Json data = Json::object();
                              data["managers"] = list;
                              return LoopbackHttpResponse::json(200, okData(data));
                            });
    addLine(rig, QStringLiteral("p1"), QStringLiteral("Insulin pen"), 60000);
    addLine(rig, QStringLiteral("p2"), QStringLiteral("Test strips"), 40000);
  }
  // Without a line the dialog starts on the whole cart. A number opens it on that line, counted
  // from 0, so 1 is the test strips.
  Opened<PosDiscountDialogResult> openDialog(std::optional<qsizetype> line = std::nullopt) {
    Opened<PosDiscountDialogResult> dialog = payOpen(showPosDiscountDialog(rig.window(), *rig.container, line));
    rig.settleUntil([&] { return payVisible(rig, QStringLiteral("pos-discount-apply")); });
    rig.settle(100);  // the manager list arrives
    return dialog;
  }
  // Looks the button up anew and reads its present state, so it can be asked after each change to
  // the form.
  bool applyEnabled() { return payFind<QPushButton>(rig, QStringLiteral("pos-discount-apply"))->isEnabled(); }
  // Clicks Apply and waits for the dialog to close. The result is empty if the dialog stays open,
  // so callers assert it before reading the discount.
  std::optional<PosDiscountDialogResult> apply(Opened<PosDiscountDialogResult> &dialog) {
    payClick(rig, QStringLiteral("pos-discount-apply"));
    rig.settleUntil([&] { return dialog.done(); });
    return dialog.done() ? dialog.answer() : std::nullopt;
  }
  PosSellRig rig;
};

TEST(PosPayDiscount, AFlatAmountAboveTheCapNeedsAManagersPinHashedWithTheManagersId) {
  DiscountRig d;
  Opened<PosDiscountDialogResult> dialog = d.openDialog();
  // The dialog starts with an empty value, and Apply stays disabled until there is something to
  // apply.
  EXPECT_EQ(payText(d.rig, QStringLiteral("pos-discount-value")), QString());
  EXPECT_FALSE(d.applyEnabled());
  // The kind is chosen before typing, so that 100 is read as taka and not as 100 %.
  payClick(d.rig, QStringLiteral("pos-discount-kind-fixed"));
  payType(d.rig, QStringLiteral("pos-discount-value"), QStringLiteral("100"));
  // 100 taka of 1,000 is 10 %, above the 5 % a cashier gives alone.
  ASSERT_TRUE(payVisible(d.rig, QStringLiteral("pos-discount-approval")));
  // The error line may put a warning sign before its words, so this looks for the sentence inside
  // the text.
  EXPECT_TRUE(payText(d.rig, QStringLiteral("pos-discount-error")).contains(QStringLiteral("Manager PIN is required for this override.")));
  // Three digits are too few for a PIN and Apply stays disabled; the fourth digit enables it. The
  // test never picks a manager, so the one listed manager has to be chosen by the dialog itself.
  payType(d.rig, QStringLiteral("discount-pin-field"), QStringLiteral("432"));
  EXPECT_FALSE(d.applyEnabled());
  payType(d.rig, QStringLiteral("discount-pin-field"), QStringLiteral("4321"));
  payType(d.rig, QStringLiteral("pos-discount-reason"), QStringLiteral(" regular customer "));
  ASSERT_TRUE(d.applyEnabled());
  const std::optional<PosDiscountDialogResult> result = d.apply(dialog);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->discount.kind, CartDiscountKind::fixed);
  // For a fixed discount the value is in minor units, so 100 taka become 10000. A percentage uses
  // another scale, as the owner's test at the end shows.
  EXPECT_EQ(result->discount.value, 10000);
  EXPECT_TRUE(result->discount.overrideLogged);
  // The cashier stays the one who applied the discount; the manager is recorded separately as the
  // one who approved it.
  EXPECT_EQ(result->discount.appliedBy, QStringLiteral("u-cashier"));
  EXPECT_EQ(result->discount.managerUserId, QStringLiteral("m-1"));
  // SHA-256 of "m-1:4321", worked out apart from the program.
  EXPECT_EQ(result->discount.managerPinHash, QStringLiteral("bf6d4b6046a009aa559f3ee37cae8a008241b59d38a7764e76231e756e4210df"));
  // The reason was typed with a space at each end, and both are removed.
  EXPECT_EQ(result->discount.reason, QStringLiteral("regular customer"));
  // The PIN as typed is returned beside the discount, which holds only the hash. Applying the
  // result puts it, with the manager's id, into the provider checked below.
  EXPECT_EQ(result->managerPin, QStringLiteral("4321"));

  applyPosDiscountResult(*d.rig.container, *result);
  EXPECT_EQ(d.rig.cart().discountAmount().minor(), 10000);
  EXPECT_EQ(d.rig.container->read(posDiscountOverrideCredsProvider),
            (DiscountOverrideCreds{QStringLiteral("4321"), QStringLiteral("m-1")}));
}

// The approver's drop-down has its whole height from the moment the approval appears, whenever the manager
// list arrives, also when the dialog is taller than the window (it scrolls), and choosing in it moves
// nothing under the pointer.
TEST(PosPayDiscount, TheApproversFieldHasItsHeightFromTheStartAndChoosingMovesNothing) {
  // Runs the same steps twice: once with time for the manager list to arrive before typing, once
  // with the value typed straight away.
  for (const bool typedAtOnce : {false, true}) {
    SCOPED_TRACE(typedAtOnce ? "typed before the list arrived" : "typed after the list arrived");
    DiscountRig d;
    // A laptop's short window: the dialog with its approval is taller than the window lets it grow.
    d.rig.window()->resize(1280, 560);
    d.rig.settle();
    // The dialog is shown directly and not through openDialog(), which waits for the manager list
    // and would make both passes the same.
    Opened<PosDiscountDialogResult> dialog = payOpen(showPosDiscountDialog(d.rig.window(), *d.rig.container, std::nullopt));
    ASSERT_TRUE(d.rig.settleUntil([&] { return payVisible(d.rig, QStringLiteral("pos-discount-value")); }));
    if (!typedAtOnce) d.rig.settle(100);
    // 15 is read as a percentage, the kind the dialog starts with, and lies above the cap of 5, so
    // the approval part appears.
    payType(d.rig, QStringLiteral("pos-discount-value"), QStringLiteral("15"));
    auto *picker = payFind<QComboBox>(d.rig, QStringLiteral("discount-manager-picker"));
    auto *pin = payFind<QLineEdit>(d.rig, QStringLiteral("discount-pin-field"));
    ASSERT_NE(pin, nullptr);
    // The position is taken relative to the window, so a shift caused by any parent, by layout or
    // by scrolling, shows up as a change.
    const auto pinTop = [&] { return pin->mapTo(pin->window(), QPoint(0, 0)).y(); };
    std::vector<std::pair<int, int>> seen;  // the picker's height and the PIN field's top, as drawn
    // Samples the layout several times while events are handled, so that a jump on the arrival of
    // the list is caught between two samples.
    for (int turn = 0; turn < 6; ++turn) {
      d.rig.settle(20);
      // The picker is looked up again on each turn, because the pointer taken right after typing
      // may be null or out of date.
      picker = payFind<QComboBox>(d.rig, QStringLiteral("discount-manager-picker"));
      if (picker && picker->isVisible()) seen.emplace_back(picker->height(), pinTop());
    }
    ASSERT_NE(picker, nullptr);
    // Without this check an empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(pin->height(), pin->sizeHint().height()) << "the PIN field is drawn whole";
    for (const auto &[height, top] : seen) {
      EXPECT_GE(height, picker->sizeHint().height()) << "the approver's field is drawn whole";
      // Each sample is compared with the last one, so a single different position at any turn
      // fails.
      EXPECT_EQ(top, seen.back().second) << "the PIN field never moved";
    }
    const int before = pinTop();
    picker->setCurrentIndex(0);
    // In Qt, setCurrentIndex does not send activated(), which belongs to a choice made by the
    // user. It is sent by hand so that the dialog reacts as it would to a real choice.
    emit picker->activated(0);
    // The wait is used the other way round: it returns true if something moved in the given time,
    // so false is the good result.
    EXPECT_FALSE(d.rig.settleUntil([&] { return pinTop() != before || picker->height() != seen.back().first; }, 50))
        << "choosing moved the PIN field";
    payClick(d.rig, QStringLiteral("pos-discount-cancel"));
    d.rig.settleUntil([&] { return dialog.done(); });
  }
}

TEST(PosPayDiscount, RefusalsAndTheCapLabel) {
  DiscountRig d;
  Opened<PosDiscountDialogResult> dialog = d.openDialog();
  EXPECT_EQ(payText(d.rig, QStringLiteral("pos-discount-value")), QString());
  bool found = false;
  // The label is found by its full text, which also checks that the cap of 5 is written into it.
  for (QLabel *label : d.rig.window()->findChildren<QLabel *>()) found = found || label->text() == QStringLiteral("Discount % (max 5 without PIN)");
  EXPECT_TRUE(found);
  // One hundredth above the limit, so the check must not round the value to 100 before comparing.
  payType(d.rig, QStringLiteral("pos-discount-value"), QStringLiteral("100.01"));
  EXPECT_EQ(payText(d.rig, QStringLiteral("pos-discount-error")), QStringLiteral("⚠ Discount cannot exceed 100%."));
  // 4 is below the cap of 5: the earlier error must not hold Apply back, and no approval is asked
  // for.
  payType(d.rig, QStringLiteral("pos-discount-value"), QStringLiteral("4"));
  EXPECT_FALSE(payVisible(d.rig, QStringLiteral("pos-discount-approval")));
  EXPECT_TRUE(d.applyEnabled());
  // A fixed amount above the chosen line's total.
  payClick(d.rig, QStringLiteral("pos-discount-scope-line"));
  payChoose(d.rig, QStringLiteral("pos-discount-line-picker"), QStringLiteral("2. Test strips"));
  payClick(d.rig, QStringLiteral("pos-discount-kind-fixed"));
  // One minor unit more than the Tk 400 of the chosen line, yet far below the Tk 1,000 of the
  // cart. The refusal thus shows that the limit is the line's total once a line is chosen.
  payType(d.rig, QStringLiteral("pos-discount-value"), QStringLiteral("400.01"));
  EXPECT_EQ(payText(d.rig, QStringLiteral("pos-discount-error")), QStringLiteral("⚠ Fixed discount exceeds the line/cart total."));
  QTest::keyClick(payFind<QLineEdit>(d.rig, QStringLiteral("pos-discount-value")), Qt::Key_Escape);
  d.rig.settleUntil([&] { return dialog.done(); });
  // Closing with Escape gives an empty answer, so nothing is applied to the cart.
  EXPECT_FALSE(dialog.answer());
}

TEST(PosPayDiscount, TheBengaliCapLabelWritesTheCapInBengaliDigits) {
  // The third argument opens the screen in Bengali; the role and the manager list are the
  // defaults.
  DiscountRig d(QStringLiteral("cashier"), true, true);
  Opened<PosDiscountDialogResult> dialog = d.openDialog();
  bool found = false;
  for (QLabel *label : d.rig.window()->findChildren<QLabel *>()) found = found || label->text() == QStringLiteral("ছাড় % (পিন ছাড়া সর্বোচ্চ ৫)");
  EXPECT_TRUE(found);
  QTest::keyClick(payFind<QLineEdit>(d.rig, QStringLiteral("pos-discount-value")), Qt::Key_Escape);
  d.rig.settleUntil([&] { return dialog.done(); });
}

TEST(PosPayDiscount, PresetsFillTheValueOnTheWholeCart) {
  DiscountRig d;
  SiteConfig config = fallbackSiteConfig();
  // Each preset uses the figure of its own kind and leaves the other at 0. Percentages count
  // hundredths of a percent, so 1000 is 10 %, and flat amounts count minor units, so 12550 is Tk
  // 125.50.
  config.posQuickDiscounts = {QuickDiscountPreset{QuickDiscountPreset::Kind::percent, 0, 1000},
                              QuickDiscountPreset{QuickDiscountPreset::Kind::flat, 12550, 0}};
  // The presets are set before the dialog opens, so they are there when it builds its buttons.
  d.rig.container->set(pos_sell_test::rigSiteConfigProvider, config);
  // The dialog is opened on the second line on purpose: otherwise the switch to the whole cart by
  // a preset could not be seen.
  Opened<PosDiscountDialogResult> dialog = d.openDialog(1);
  EXPECT_TRUE(payFind<QToolButton>(d.rig, QStringLiteral("pos-discount-scope-line"))->isChecked());
  EXPECT_EQ(payText(d.rig, QStringLiteral("pos-discount-preset-0")), QStringLiteral("10%"));
  // The last zero of 125.50 is dropped, on the button and in the value field alike.
  EXPECT_EQ(payText(d.rig, QStringLiteral("pos-discount-preset-1")), QStringLiteral("Tk125.5"));
  payClick(d.rig, QStringLiteral("pos-discount-preset-0"));
  EXPECT_EQ(payText(d.rig, QStringLiteral("pos-discount-value")), QStringLiteral("10"));
  EXPECT_TRUE(payFind<QToolButton>(d.rig, QStringLiteral("pos-discount-scope-cart"))->isChecked());
  payClick(d.rig, QStringLiteral("pos-discount-preset-1"));
  EXPECT_EQ(payText(d.rig, QStringLiteral("pos-discount-value")), QStringLiteral("125.5"));
  // The flat preset also changes the kind from percent to fixed; without that, 125.5 would be read
  // as a percentage.
  EXPECT_TRUE(payFind<QToolButton>(d.rig, QStringLiteral("pos-discount-kind-fixed"))->isChecked());
  QTest::keyClick(payFind<QLineEdit>(d.rig, QStringLiteral("pos-discount-value")), Qt::Key_Escape);
  d.rig.settleUntil([&] { return dialog.done(); });
}

TEST(PosPayDiscount, WithoutAListedManagerNoCashierApprovesTheirOwnDiscount) {
  DiscountRig d(QStringLiteral("cashier"), false);
  Opened<PosDiscountDialogResult> dialog = d.openDialog();
  payType(d.rig, QStringLiteral("pos-discount-value"), QStringLiteral("12"));
  // The PIN has its four digits, so the missing manager is the one thing that keeps Apply
  // disabled.
  payType(d.rig, QStringLiteral("discount-pin-field"), QStringLiteral("1234"));
  EXPECT_TRUE(payVisible(d.rig, QStringLiteral("pos-discount-no-manager")));
  EXPECT_FALSE(payVisible(d.rig, QStringLiteral("discount-manager-picker")));
  EXPECT_FALSE(d.applyEnabled());
  // Return is tried as well, because the keyboard must not get past the disabled button.
  QTest::keyClick(payFind<QLineEdit>(d.rig, QStringLiteral("discount-pin-field")), Qt::Key_Return);
  // Waits a short while for the dialog to close and expects that it does not; checking at once
  // could miss a close that comes a moment later.
  EXPECT_FALSE(d.rig.settleUntil([&] { return dialog.done(); }, 50)) << "applied without a manager";
  EXPECT_FALSE(dialog.done());
  QTest::keyClick(payFind<QLineEdit>(d.rig, QStringLiteral("pos-discount-value")), Qt::Key_Escape);
  d.rig.settleUntil([&] { return dialog.done(); });
}

TEST(PosPayDiscount, AnOwnerGivesMoreThanTheCapWithoutApproval) {
  // No manager is listed here either, so an approval could not have been given if the dialog had
  // asked for one.
  DiscountRig d(QStringLiteral("owner"), false);
  Opened<PosDiscountDialogResult> dialog = d.openDialog();
  payType(d.rig, QStringLiteral("pos-discount-value"), QStringLiteral("40"));
  EXPECT_FALSE(payVisible(d.rig, QStringLiteral("pos-discount-approval")));
  const std::optional<PosDiscountDialogResult> result = d.apply(dialog);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->discount.overrideLogged);
  // No PIN at all, rather than an empty one, tells that no approval took place.
  EXPECT_EQ(result->managerPin, std::nullopt);
  // The percentage is kept in hundredths of a percent: 40 × 100 = 4000.
  EXPECT_EQ(result->discount.value, 4000);
}

}  // namespace
}  // namespace tavro::pos_pay_test
