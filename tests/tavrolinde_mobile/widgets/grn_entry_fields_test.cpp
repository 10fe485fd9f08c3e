// The goods-receipt field groups typed into as a receiver would, inside a small host that does what the
// receipt line sheet does with them: the pack group's echo, result line and the results its host copies,
// the pack warning and its correction, and the bill VAT and discount with the 2 % example.
#include "tavrolinde_mobile/src/pos/grn_pack_math.h"
#include "tavrolinde_mobile/src/widgets/grn_bill_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/grn_pack_entry_fields.h"
#include "tavrolinde_mobile/src/widgets/grn_qty_pack_warning.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include "tests/support/screen_rig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <limits>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::grn_entry_fields_test {

// What the receipt line sheet does with the groups: its own quantity and unit-cost fields, the pack group
// made anew per product, the results copied in, and the warning under the quantity with the correction.
class LineHost final : public QWidget {
 public:
  // The order counts: inputs() reads qty_, so that field exists before the warning is made, and
  // pickProduct() uses both layout_ and warning_, so it comes last.
  explicit LineHost(QWidget *parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    qty_ = new QLineEdit(this);
    qty_->setObjectName(QStringLiteral("host-qty"));
    cost_ = new QLineEdit(this);
    cost_->setObjectName(QStringLiteral("host-cost"));
    layout_->addWidget(qty_);
    warning_ = new GrnQtyPackWarning(inputs(), [this] { applyPackTrapFix(); }, this);
    layout_->addWidget(warning_);
    layout_->addWidget(cost_);
    // textChanged, unlike textEdited, also fires for setText(), so quantities written by the pack
    // group or the correction refresh the warning as typed ones do.
    connect(qty_, &QLineEdit::textChanged, this, [this] { warning_->setInputs(inputs()); });
    pickProduct(std::nullopt, QStringLiteral("tablet"));
  }

  // Replaces the pack group, which drops its typed texts, while the host's own quantity and cost
  // stay. The warning is told by hand, because a new pack size changes its answer without any
  // change of the quantity.
  void pickProduct(std::optional<qint64> packSize, std::optional<QString> form) {
    packSize_ = packSize;
    form_ = std::move(form);
    // The old group goes first, as both carry the same object names and the tests look fields up
    // by name. On the first call the pointer is null and nothing is deleted.
    delete pack_;
    pack_ = new GrnPackEntryFields(packSize_, form_, [this](const GrnPackComputation &c) { applyPackComputation(c); }, this);
    layout_->addWidget(pack_);
    warning_->setInputs(inputs());
  }
  void setFixEnabled(bool on) {
    fixEnabled_ = on;
    warning_->setInputs(inputs());
  }

  // Each computation the pack group reports, in order, so a test can count the calls as well as
  // read the values.
  QList<GrnPackComputation> results;
  int fixes = 0;

 private:
  // Empty text, text that is not a whole number and a number too large for qint64 all count as 0,
  // for which no warning shows.
  qint64 quantity() const {
    bool ok = false;
    const qint64 q = qty_->text().toLongLong(&ok);
    return ok ? q : 0;
  }
  // An unknown pack size is passed as 1, where each quantity is a whole number of packs and
  // nothing is warned about. A stored 0 goes through as 0.
  GrnQtyPackWarningInputs inputs() const { return {quantity(), packSize_.value_or(1), form_, fixEnabled_}; }
  void applyPackComputation(const GrnPackComputation &c) {
    results.append(c);
    qty_->setText(QString::number(c.pieces));
    // Minor units become a decimal text: 450 gives 4 and 50, so "4.50". The remainder is padded to
    // two digits, so 405 reads "4.05" and not "4.5".
    cost_->setText(QStringLiteral("%1.%2").arg(c.costPerPieceMinor / 100).arg(c.costPerPieceMinor % 100, 2, 10, QLatin1Char('0')));
  }
  void applyPackTrapFix() {
    ++fixes;
    // Worked out from both fields before either is written. After the first setText() quantity()
    // would already return the corrected number, and the cost would be divided on a wrong basis.
    const PackTrapFix fix = packTrapFix(packSize_.value_or(1), quantity(), cost_->text());
    qty_->setText(QString::number(fix.quantity));
    cost_->setText(fix.costText);
  }

  QVBoxLayout *layout_;
  QLineEdit *qty_;
  QLineEdit *cost_;
  GrnQtyPackWarning *warning_;
  // Clears itself when the group is destroyed, so it never points at a deleted one.
  QPointer<GrnPackEntryFields> pack_;
  std::optional<qint64> packSize_;
  std::optional<QString> form_;
  bool fixEnabled_ = true;
};

// The helpers look widgets up by name at each call instead of keeping pointers, since
// pickProduct() replaces the pack group in the middle of a test.
class GrnEntryFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override { registerBundledFonts(); }
  LineHost *open(bool bengali = false) {
    return rig.show([](QWidget *parent) { return new LineHost(parent); }, {560, 900}, bengali);
  }
  // Null when no visible field has the name; the tests read null as "not shown".
  QLineEdit *field(const QString &key) { return rig.visible<QLineEdit>(key); }
  // Appends at the end of the present text through key events, so the field's own filtering
  // applies: "54" in the field and "0" typed gives "540".
  void type(const QString &key, const QString &text) {
    QLineEdit *edit = field(key);
    ASSERT_NE(edit, nullptr) << key.toStdString();
    edit->setFocus();
    // false moves the cursor without selecting; a selection would be overwritten by the first key.
    edit->end(false);
    QTest::keyClicks(edit, text);
  }
  // Empties the field by keyboard, as a user would. In an already empty field the key changes
  // nothing.
  void clear(const QString &key) {
    QLineEdit *edit = field(key);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  LineCappedLabel *echo() { return rig.find<LineCappedLabel>(QStringLiteral("grn-pack-units-echo")); }
  QLabel *math() { return rig.visible<QLabel>(QStringLiteral("grn-pack-math")); }
  QLabel *warningText() { return rig.visible<QLabel>(QStringLiteral("grn-line-qty-pack-warning")); }
  QPushButton *fixButton() { return rig.visible<QPushButton>(QStringLiteral("grn-line-qty-pack-fix")); }

  test::ScreenRig rig;
};

TEST_F(GrnEntryFieldsTest, PackFieldsEchoComputeAndHandTheHostEachResult) {
  struct Case {
    const char *units, *packs, *cost;
    // Decides which field receives the final key, and so which one is filled beforehand.
    bool packsLast;  // the packs field is typed last (else the cost)
    const char *echo;
    std::optional<GrnPackComputation> result;  // what the last key handed the host; none: nothing
    const char *math;                          // empty: no result line
  };
  // Cost is per pack: 8 × 15 = 120 pieces and 540 / 120 = 4.50, so two boxes give 240 pieces at
  // 450 minor units. 100 / 3 is cut to 3333, and 100ML counts as one unit. No result comes from 11
  // × 99999 = 1,099,989 pieces, unreadable units, a cost with three decimals, a cost of 0 or no
  // packs.
  const Case cases[] = {
      {"8X15's", "2", "540", false, "8 strips × 15 = 120 tablets per box", GrnPackComputation{240, 450}, "240 pcs @ Tk 4.50"},
      {"3", "1", "100", false, "3 tablets per pack", GrnPackComputation{3, 3333}, "3 pcs @ Tk 33.33"},
      {"11", "99999", "540", true, "11 tablets per pack", std::nullopt, ""},
      {"100ML", "4", "50", false, "1 tablets per pack", GrnPackComputation{4, 5000}, "4 pcs @ Tk 50.00"},
      {"abc", "2", "540", false, nullptr, std::nullopt, ""},
      {"10", "2", "540.505", false, "10 tablets per pack", std::nullopt, ""},
      {"10", "2", "0", false, "10 tablets per pack", std::nullopt, ""},
      {"10", "", "540", true, "10 tablets per pack", std::nullopt, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.units) + " / " + c.packs + " / " + c.cost);
    LineHost *host = open();
    const QString packs = QString::fromUtf8(c.packs);
    const QString cost = QString::fromUtf8(c.cost);
    type(QStringLiteral("grn-pack-units-per-pack"), QString::fromUtf8(c.units));
    // All but the last character first: the last key alone decides what reaches the host.
    const QString last = c.packsLast ? packs : cost;
    // An expected empty text cannot be typed, so a "2" goes in first and is removed by the
    // Backspace below.
    const QString first = last.isEmpty() ? QStringLiteral("2") : last.left(last.size() - 1);
    if (c.packsLast) {
      type(QStringLiteral("grn-pack-cost"), cost);
      type(QStringLiteral("grn-pack-packs"), first);
    } else {
      type(QStringLiteral("grn-pack-packs"), packs);
      type(QStringLiteral("grn-pack-cost"), first);
    }
    // Earlier keys may have given results already, as "5" and "54" do on the way to "540", so only
    // the growth from here counts.
    const qsizetype before = host->results.size();
    const QString key = c.packsLast ? QStringLiteral("grn-pack-packs") : QStringLiteral("grn-pack-cost");
    if (last.isEmpty()) {
      QTest::keyClick(field(key), Qt::Key_Backspace);
    } else {
      type(key, last.right(1));
    }
    // Shows that the field took the last key. For "540.505" the missing result is then due to the
    // computation and not to a refused character.
    EXPECT_EQ(field(key)->text(), last);
    if (c.result) {
      ASSERT_EQ(host->results.size(), before + 1) << "one call for the change";
      EXPECT_EQ(host->results.last(), *c.result);
    } else {
      EXPECT_EQ(host->results.size(), before) << "no result, no call";
    }
    ASSERT_NE(echo(), nullptr);
    // No expected echo means the units could not be read: the hint comes back, now in the warning
    // colour.
    if (c.echo) {
      EXPECT_EQ(echo()->text(), QString::fromUtf8(c.echo));
      EXPECT_EQ(echo()->color(), ColorToken::fgMuted);
    } else {
      EXPECT_EQ(echo()->text(), QStringLiteral("Type it the way the challan prints it — 8X15's, 3x10, 30's, 100ML."));
      EXPECT_EQ(echo()->color(), ColorToken::warning);
    }
    if (*c.math) {
      ASSERT_NE(math(), nullptr);
      EXPECT_EQ(math()->text(), QString::fromUtf8(c.math));
    } else {
      EXPECT_EQ(math(), nullptr) << "the result line is gone";
    }
    // Each case opens its own host; closing this one keeps its fields out of the next case's
    // lookups by name.
    rig.closeWindow();
  }
}

TEST_F(GrnEntryFieldsTest, TheHostGetsPiecesAndCostPerPieceAndANewProductResetsTheTexts) {
  LineHost *host = open();
  EXPECT_EQ(echo()->text(), QStringLiteral("Type it the way the challan prints it — 8X15's, 3x10, 30's, 100ML."));
  EXPECT_EQ(echo()->color(), ColorToken::fgMuted) << "an empty field is only a hint";
  // With the packs at 2, each accepted cost key reaches the host through the callback, so its two
  // fields end at the values for the full 540.
  type(QStringLiteral("grn-pack-units-per-pack"), QStringLiteral("8X15's"));
  type(QStringLiteral("grn-pack-packs"), QStringLiteral("2"));
  type(QStringLiteral("grn-pack-cost"), QStringLiteral("540"));
  EXPECT_EQ(field(QStringLiteral("host-qty"))->text(), QStringLiteral("240"));
  EXPECT_EQ(field(QStringLiteral("host-cost"))->text(), QStringLiteral("4.50"));

  // Typed characters a field does not take are stripped.
  type(QStringLiteral("grn-pack-cost"), QStringLiteral("x,-"));
  EXPECT_EQ(field(QStringLiteral("grn-pack-cost"))->text(), QStringLiteral("540"));
  // The field still holds "2": the "a" is dropped, 1, 2, 3 and 4 fill it up to "21234", and the 5
  // no longer fits.
  type(QStringLiteral("grn-pack-packs"), QStringLiteral("a12345"));
  EXPECT_EQ(field(QStringLiteral("grn-pack-packs"))->text(), QStringLiteral("21234")) << "five digits at most";

  host->pickProduct(10, QStringLiteral("capsule"));
  // The new group shows once the layout has taken it in, on a later turn of the event loop.
  EXPECT_TRUE(rig.settleUntil([&] {
    QLineEdit *units = field(QStringLiteral("grn-pack-units-per-pack"));
    return units && units->text() == QStringLiteral("10");
  }));
  EXPECT_EQ(field(QStringLiteral("grn-pack-units-per-pack"))->text(), QStringLiteral("10"));
  EXPECT_EQ(field(QStringLiteral("grn-pack-packs"))->text(), QString());
  EXPECT_EQ(field(QStringLiteral("grn-pack-cost"))->text(), QString());
  // The echo comes from the seeded 10 alone, with no key typed, and its noun follows the new form.
  EXPECT_EQ(echo()->text(), QStringLiteral("10 capsules per pack"));
  // Units are known, but packs and cost are empty again, so there is nothing to compute.
  EXPECT_EQ(math(), nullptr);
  // A pack size of 0 is treated like none at all: the units field starts empty rather than with
  // "0".
  host->pickProduct(0, QStringLiteral("tablet"));
  EXPECT_TRUE(rig.settleUntil([&] {
    QLineEdit *units = field(QStringLiteral("grn-pack-units-per-pack"));
    return units && units->text().isEmpty();
  }));
  EXPECT_EQ(field(QStringLiteral("grn-pack-units-per-pack"))->text(), QString()) << "no pack size, nothing seeded";
}

TEST_F(GrnEntryFieldsTest, BengaliNumbersUseBengaliDigitsAndTheMoneyStaysEnBd) {
  open(true);
  // The captions (the fields' spoken names) and hints in Bengali; the challan's own notation stays as printed.
  const struct {
    const char *key;
    const char *caption;
    const char *hint;
  } words[] = {{"grn-pack-packs", "প্যাক সংখ্যা", nullptr},
               {"grn-pack-cost", "প্রতি প্যাকের দাম", "যেমন ৫৪০"},
               {"grn-pack-units-per-pack", "প্রতি প্যাকে ইউনিট — চালানে যেভাবে ছাপা", "যেমন 8X15's"}};
  for (const auto &w : words) {
    QLineEdit *edit = field(QString::fromLatin1(w.key));
    ASSERT_NE(edit, nullptr) << w.key;
    EXPECT_EQ(edit->accessibleName(), QString::fromUtf8(w.caption)) << w.key;
    if (w.hint) {
      EXPECT_EQ(edit->placeholderText(), QString::fromUtf8(w.hint)) << w.key;
    }
  }
  // The units are typed in Latin notation in both languages; only what the group writes about them
  // is translated.
  type(QStringLiteral("grn-pack-units-per-pack"), QStringLiteral("8X15's"));
  type(QStringLiteral("grn-pack-packs"), QStringLiteral("2"));
  type(QStringLiteral("grn-pack-cost"), QStringLiteral("540"));
  const QString echoText = echo()->text();
  // Only the start is compared, so the wording of the unit after the number stays free.
  EXPECT_TRUE(echoText.startsWith(QStringLiteral("৮ পাতা × ১৫ = প্রতি বাক্সে ১২০ "))) << echoText.toStdString();
  EXPECT_FALSE(echoText.contains(QRegularExpression(QStringLiteral("[0-9]"))));
  // One line mixes both: the piece count in Bengali digits, the price as "Tk 4.50" in Latin ones.
  EXPECT_EQ(math()->text(), QStringLiteral("২৪০ পিস @ Tk 4.50"));
  // type() appends, so without this the field would be asked to hold "8X15's30".
  clear(QStringLiteral("grn-pack-units-per-pack"));
  type(QStringLiteral("grn-pack-units-per-pack"), QStringLiteral("30"));
  EXPECT_TRUE(echo()->text().startsWith(QStringLiteral("প্রতি প্যাকে ৩০ ")));
}

TEST_F(GrnEntryFieldsTest, ThePackWarningShowsForQuantitiesThatAreNotWholeBoxes) {
  struct Case {
    qint64 pack;
    const char *qty;
    const char *button;  // none: no warning
  };
  // A warning needs a pack above 1 and a quantity above 0 that is no multiple of it. The button
  // offers quantity × pack: 5 gives 50 and 25 gives 250, while 10 and 20 are already whole boxes
  // of 10.
  const Case cases[] = {
      {10, "5", "It's 5 boxes → 50"}, {10, "25", "It's 25 boxes → 250"}, {10, "10", nullptr},
      {10, "20", nullptr},           {10, "0", nullptr},                {1, "5", nullptr},
      {0, "7", nullptr},
  };
  LineHost *host = open();
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.qty) + " of " + std::to_string(c.pack));
    host->pickProduct(c.pack, QStringLiteral("tablet"));
    // Choosing a product leaves the host's quantity alone, so the number from the previous case
    // must go before the next is typed.
    clear(QStringLiteral("host-qty"));
    type(QStringLiteral("host-qty"), QString::fromUtf8(c.qty));
    // Waits for the exact button text, as the button of the previous case may still be up: both 5
    // and 25 show one. For cases without a warning, text and button must both be gone.
    EXPECT_TRUE(rig.settleUntil([&] {
      return c.button ? fixButton() && fixButton()->text() == QString::fromUtf8(c.button) : !warningText() && !fixButton();
    }));
    if (!c.button) {
      EXPECT_EQ(warningText(), nullptr);
      EXPECT_EQ(fixButton(), nullptr);
      continue;
    }
    ASSERT_NE(fixButton(), nullptr);
    EXPECT_EQ(fixButton()->text(), QString::fromUtf8(c.button));
    EXPECT_EQ(fixButton()->height(), 48);
  }
  // The last case left a pack size of 0, for which no warning can show.
  host->pickProduct(10, QStringLiteral("tablet"));
  clear(QStringLiteral("host-qty"));
  type(QStringLiteral("host-qty"), QStringLiteral("5"));
  EXPECT_TRUE(rig.settleUntil([&] { return warningText() != nullptr; }));
  EXPECT_EQ(warningText()->text(),
            QStringLiteral("This item comes 10 to a box. You entered 5 — that's 5 tablets, not 5 boxes. "
                           "If the challan says 5 boxes, tap:"));
}

TEST_F(GrnEntryFieldsTest, TheCorrectionRunsOnlyWhileTheHostAllowsIt) {
  LineHost *host = open();
  host->pickProduct(10, QStringLiteral("tablet"));
  // Entered as the price of a box; the correction has to turn it into a price per piece.
  type(QStringLiteral("host-cost"), QStringLiteral("45"));
  type(QStringLiteral("host-qty"), QStringLiteral("5"));
  host->setFixEnabled(false);
  EXPECT_TRUE(rig.settleUntil([&] { return fixButton() != nullptr; }));
  ASSERT_NE(fixButton(), nullptr);
  EXPECT_FALSE(fixButton()->isEnabled());
  // Qt does not let a disabled button react to clicks, so the host's count stays at 0.
  QTest::mouseClick(fixButton(), Qt::LeftButton);
  EXPECT_EQ(host->fixes, 0);
  host->setFixEnabled(true);
  // No wait comes between enabling and clicking, so setInputs() has to enable the button at once.
  QTest::mouseClick(fixButton(), Qt::LeftButton);
  EXPECT_TRUE(rig.settleUntil([&] { return host->fixes == 1; }));
  EXPECT_EQ(host->fixes, 1);
  // Five boxes of 10 are 50 pieces, and 45 a box is 45 / 10 = 4.50 a piece; quantity and cost
  // change together, which keeps the line total at 225.
  EXPECT_EQ(field(QStringLiteral("host-qty"))->text(), QStringLiteral("50"));
  EXPECT_EQ(field(QStringLiteral("host-cost"))->text(), QStringLiteral("4.50"));
  EXPECT_EQ(fixButton(), nullptr) << "50 is five whole boxes";
}

TEST_F(GrnEntryFieldsTest, TheBengaliWarningWritesItsNumbersInBengaliDigits) {
  LineHost *host = open(true);
  host->pickProduct(10, QStringLiteral("tablet"));
  type(QStringLiteral("host-qty"), QStringLiteral("25"));
  EXPECT_TRUE(rig.settleUntil([&] { return fixButton() != nullptr; }));
  ASSERT_NE(fixButton(), nullptr);
  EXPECT_EQ(fixButton()->text(), QStringLiteral("এটি ২৫ বাক্স → ২৫০"));
  EXPECT_TRUE(warningText()->text().startsWith(QStringLiteral("এই পণ্যটি বাক্সে ১০টি করে আসে। আপনি লিখেছেন ২৫ — এটি ২৫ ")));
  // Covers the pack size as well as the entered quantity, wherever they stand in the sentence.
  EXPECT_FALSE(warningText()->text().contains(QRegularExpression(QStringLiteral("[0-9]"))));
}

TEST(GrnBillChargesRules, TwoPercentRoundsHalvesAwayFromZero) {
  // 2 % is amount / 50: 24 gives 0.48 and so 0, 25 gives 0.5 and so 1, 74 gives 1.48 and so 1, 75
  // gives 1.5 and so 2, and 61'725 gives 1234.5 and so 1'235. A negative amount gives 0. Doubling
  // the largest qint64 before dividing would overflow; its remainder by 50 is 7, below half, so
  // the plain quotient is expected.
  const std::pair<qint64, qint64> cases[] = {{0, 0}, {-500, 0}, {24, 0}, {25, 1}, {74, 1}, {75, 2}, {61'725, 1'235},
                                             {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() / 50}};
  for (const auto &[amount, expected] : cases) EXPECT_EQ(grnPercentAmountMinor(amount), expected) << amount;
}

// Sets the goods total alone; the other inputs keep their defaults.
GrnBillChargeInputs goods(qint64 minor) {
  GrnBillChargeInputs inputs;
  inputs.goodsTotalMinor = minor;
  return inputs;
}

class GrnBillChargesTest : public ::testing::Test {
 protected:
  void SetUp() override { registerBundledFonts(); }
  GrnBillChargeFields *open(const GrnBillChargeInputs &inputs, bool bengali = false) {
    return rig.show([&](QWidget *parent) { return new GrnBillChargeFields(inputs, parent); }, {640, 600}, bengali);
  }
  QWidget *shown(const QString &key) { return rig.visible(key); }
  // Gives an empty string when no visible label has the name, so comparing with a non-empty text
  // also proves that the label is shown.
  QString text(const QString &key) {
    auto *label = rig.visible<QLabel>(key);
    return label ? label->text() : QString();
  }
  test::ScreenRig rig;
};

TEST_F(GrnBillChargesTest, TheExampleOffersTwoPercentAndApplyingReplacesTheDiscount) {
  GrnBillChargeFields *fields = open(goods(61'725));
  EXPECT_EQ(text(QStringLiteral("grn-new-discount-percent-example")), QStringLiteral("The challan's 2% of Tk 617.25 is Tk 12.35."));
  EXPECT_EQ(text(QStringLiteral("grn-new-discount-hint")), QStringLiteral("Enter the Taka amount, not the percent."));
  int changes = 0;
  // Connected once the fields are open, so only changes made by the test are counted.
  QObject::connect(fields->discountInput(), &QLineEdit::textChanged, [&] { ++changes; });
  auto *apply = rig.visible<QPushButton>(QStringLiteral("grn-new-discount-percent-apply"));
  ASSERT_NE(apply, nullptr);
  EXPECT_EQ(apply->text(), QStringLiteral("2% → Tk 12.35"));
  EXPECT_EQ(apply->height(), 48);
  QTest::keyClicks(fields->discountInput(), QStringLiteral("5"));
  QTest::mouseClick(apply, Qt::LeftButton);
  EXPECT_EQ(fields->discountInput()->text(), QStringLiteral("12.35"));
  // The field already reads "12.35", and QLineEdit emits no textChanged when the text stays the
  // same, so the count remains 2.
  QTest::mouseClick(apply, Qt::LeftButton);
  EXPECT_EQ(fields->discountInput()->text(), QStringLiteral("12.35")) << "it replaces, never adds";
  EXPECT_EQ(changes, 2) << "the host hears the typed key and the one replacement";
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-new-discount")), fields->discountInput());
  // The VAT field takes digits and a point only.
  QTest::keyClicks(fields->vatInput(), QStringLiteral("1a2.5%"));
  EXPECT_EQ(fields->vatInput()->text(), QStringLiteral("12.5"));

  // 2 % of 24 is 0.48 and rounds to 0, and an offer of nothing is hidden together with its button.
  fields->setInputs(goods(24));
  EXPECT_EQ(shown(QStringLiteral("grn-new-discount-percent-example")), nullptr) << "2 % of 24 paisa is 0";
  EXPECT_EQ(shown(QStringLiteral("grn-new-discount-percent-apply")), nullptr);
}

TEST_F(GrnBillChargesTest, WhileSubmittingTheFieldsAreOffButTheExampleStays) {
  GrnBillChargeInputs inputs = goods(61'725);
  inputs.enabled = false;
  GrnBillChargeFields *fields = open(inputs);
  EXPECT_FALSE(fields->vatInput()->isEnabled());
  EXPECT_FALSE(fields->discountInput()->isEnabled());
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("grn-new-discount-percent-apply"))->isEnabled());
  EXPECT_NE(shown(QStringLiteral("grn-new-discount-percent-example")), nullptr);
  inputs.enabled = true;
  // The host decides that the discount is too large; the fields show the error text and set the
  // input's "error" property, and both must follow the flag in either direction.
  inputs.discountExceedsTotal = true;
  fields->setInputs(inputs);
  EXPECT_TRUE(fields->discountInput()->isEnabled());
  EXPECT_EQ(text(QStringLiteral("grn-new-discount-error")), QStringLiteral("Discount cannot exceed the receipt total"));
  EXPECT_TRUE(fields->discountInput()->property("error").toBool());
  inputs.discountExceedsTotal = false;
  fields->setInputs(inputs);
  EXPECT_EQ(shown(QStringLiteral("grn-new-discount-error")), nullptr);
}

TEST_F(GrnBillChargesTest, ChargesFromTheLinesShowTheirSumsAndKeepTheTypedText) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    GrnBillChargeInputs inputs = goods(61'725);
    GrnBillChargeFields *fields = open(inputs, bn);
    // Typed before the lines supply a discount, so that the end of the loop can show the text
    // outlived the switch.
    QTest::keyClicks(fields->discountInput(), QStringLiteral("20"));
    // 123'450 minor units read "1234.50"; the expected text is the same in both languages.
    inputs.vatFromLinesMinor = 123'450;
    inputs.discountFromLinesMinor = 123'450;
    fields->setInputs(inputs);
    EXPECT_EQ(shown(QStringLiteral("grn-new-vat")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("grn-new-discount")), nullptr);
    EXPECT_NE(shown(QStringLiteral("grn-new-vat-from-lines")), nullptr);
    EXPECT_EQ(text(QStringLiteral("grn-new-vat-from-lines-value")), QStringLiteral("৳ 1234.50"));
    EXPECT_EQ(text(QStringLiteral("grn-new-discount-from-lines-value")), QStringLiteral("৳ 1234.50"));
    for (const char *gone : {"grn-new-discount-hint", "grn-new-discount-percent-example", "grn-new-discount-percent-apply"}) {
      EXPECT_EQ(shown(QString::fromLatin1(gone)), nullptr) << gone;
    }
    // Only the discount returns to manual entry. Finding "20" again means the input was hidden and
    // not cleared or made anew.
    inputs.discountFromLinesMinor.reset();
    fields->setInputs(inputs);
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-new-discount"))->text(), QStringLiteral("20"));
    rig.closeWindow();
  }
}

TEST_F(GrnBillChargesTest, TheShareLineFollowsWhereEachChargeComesFrom) {
  GrnBillChargeInputs inputs = goods(10'000);
  GrnBillChargeFields *fields = open(inputs);
  QStringList texts;
  for (const bool vat : {false, true}) {
    for (const bool discount : {false, true}) {
      // The two sums are present or absent independently, and the sentence is expected to depend
      // on that alone.
      inputs.vatFromLinesMinor = vat ? std::optional<qint64>(100) : std::nullopt;
      inputs.discountFromLinesMinor = discount ? std::optional<qint64>(100) : std::nullopt;
      fields->setInputs(inputs);
      texts.append(text(QStringLiteral("grn-new-bill-share-hint")));
      EXPECT_EQ(texts.last(), grnBillShareText(vat, discount, false));
    }
  }
  // The discount is the inner loop, so index 0 has neither charge from the lines, 1 the discount
  // only, 2 the VAT only and 3 both.
  EXPECT_EQ(texts[0], QStringLiteral("VAT and discount apply to the whole bill. When you finalize they are shared across "
                                     "the lines by value, so each batch's cost includes its share."));
  EXPECT_EQ(texts[1], QStringLiteral("The discount comes from the lines. VAT applies to the whole bill — when you "
                                     "finalize it is shared across the lines by value."));
  // This alters the list, so it comes after the checks by index. Four texts left means that no two
  // combinations share a sentence.
  texts.removeDuplicates();
  EXPECT_EQ(texts.size(), 4);
}

TEST_F(GrnBillChargesTest, TheBengaliExampleUsesBengaliDigitsAndMoney) {
  open(goods(61'725), true);
  const QString example = text(QStringLiteral("grn-new-discount-percent-example"));
  EXPECT_TRUE(example.startsWith(QStringLiteral("চালানের ২% মানে ৳"))) << example.toStdString();
  // Here the money takes Bengali digits too, unlike the pack group's result line, which keeps "Tk
  // 4.50".
  EXPECT_FALSE(example.contains(QRegularExpression(QStringLiteral("[0-9]"))));
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("grn-new-discount-percent-apply"))->text().startsWith(QStringLiteral("২% → ৳")));
}

}  // namespace tavro::grn_entry_fields_test
