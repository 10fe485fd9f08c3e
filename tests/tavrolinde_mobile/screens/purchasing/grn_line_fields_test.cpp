// The goods-receipt line fields as a receipt line shows them: the VAT and discount hints chosen from the
// typed amount and the owner's verdicts, the chips' labels and what they write, the MRP field's reveal, and
// the landed-cost echo and note of a received line.
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_landed_cost_p.h"
#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::grn_line_fields_test {

// A test makes its fields with new as children of the window, which owns them and deletes them
// along with the fixture.
class GrnLineFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window.resize(520, 400);
  }
  // The hint text, or empty when hidden.
  static QString shown(const QLabel *label) { return label->isHidden() ? QString() : label->text(); }

  QWidget window;
  // Counts the calls of the change callback. Each test runs on a fixture of its own, so the count
  // starts at 0.
  int changes = 0;
};

// The field does not judge the amount: the owner passes its verdict to update. The last case shows
// this, as 99 is a readable amount and still gets the refused text because invalid is true.
TEST_F(GrnLineFieldsTest, TheVatHintFollowsTheRateOfTheTypedAmount) {
  auto *vat = new GrnLineVatField([&] { ++changes; }, &window);
  window.show();
  const QString standard = QStringLiteral("The amount printed beside this line on the challan — usually 17.4%.");
  struct Case {
    qint64 goods;
    const char *text;
    bool invalid;
    QString hint;
  };
  // Goods are in paisa, so with 10000 (Tk 100) the typed taka equal the rate in percent. 18 keeps
  // the usual text and 18.01 brings the warning although it prints as 18.0%, so the limit is
  // compared before rounding. Goods of 0 give a rate of 0.0% instead of a division by zero, and a
  // typed zero gets the VAT-free text rather than the warning.
  const QList<Case> cases = {
      {10000, "17.40", false, standard},
      {10000, "18", false, standard},
      {10000, "16.80", false, standard},
      {10000, "18.01", false, QStringLiteral("That is 18.0% of the line — BD challans bill 17.4%. Check you typed the amount, not the rate.")},
      {0, "0.01", false, QStringLiteral("That is 0.0% of the line — BD challans bill 17.4%. Check you typed the amount, not the rate.")},
      {10000, "0.00", false, QStringLiteral("Marked VAT-free — this batch costs its trade price only.")},
      {10000, "", false, standard},
      {10000, "99", true, QStringLiteral("Enter a valid amount, or leave blank if the challan does not show VAT for this line.")},
  };
  for (const Case &c : cases) {
    // update receives the goods and the verdict but not the text, so the text has to be in the
    // input first.
    vat->input()->setText(QString::fromUtf8(c.text));
    vat->update(c.goods, c.invalid);
    EXPECT_EQ(shown(vat->hint()), c.hint) << c.text;
    EXPECT_EQ(shown(vat->error()), c.invalid ? QStringLiteral("Enter a valid amount or leave blank") : QString()) << c.text;
  }
}

TEST_F(GrnLineFieldsTest, VatChipsOfferTheRoundedSuggestionAndWriteOnce) {
  auto *vat = new GrnLineVatField([&] { ++changes; }, &window);
  window.show();
  struct Case {
    qint64 goods;
    bool chip;
    QString label;
  };
  // The suggestion is 17.4% of the goods rounded to a paisa: 2 gives 0.348, so nothing to offer,
  // and 3 gives 0.522, so 1 paisa. The 10000 case must stay last, because the click below writes
  // the 17.40 it leaves on the chip.
  for (const Case &c : QList<Case>{{0, false, {}}, {2, false, {}}, {3, true, QStringLiteral("Use ৳ 0.01")}, {10000, true, QStringLiteral("Use ৳ 17.40")}}) {
    vat->update(c.goods, false);
    EXPECT_EQ(!vat->suggestedChip()->isHidden(), c.chip) << c.goods;
    if (c.chip) { EXPECT_EQ(vat->suggestedChip()->text(), c.label); }
  }
  EXPECT_EQ(vat->findChild<QLineEdit *>(QStringLiteral("grn-line-vat")), vat->input());
  QTest::mouseClick(vat->suggestedChip(), Qt::LeftButton);
  EXPECT_EQ(vat->input()->text(), QStringLiteral("17.40"));
  // The chip's write is reported once; a second report for the changed text would make this 2.
  EXPECT_EQ(changes, 1);
  QTest::mouseClick(vat->freeChip(), Qt::LeftButton);
  // The chip writes 0 and not a blank: a blank says nothing about VAT, while 0 marks the line
  // VAT-free.
  EXPECT_EQ(vat->input()->text(), QStringLiteral("0"));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(vat->freeChip()->objectName(), QStringLiteral("grn-line-vat-exempt"));
  // Twelve characters of digits and the point, whatever is typed.
  vat->input()->clear();
  // Keys are sent because setText goes past a validator. The letter is refused and takes no place,
  // so twelve digits fit and the final 345 is dropped. Without the clear above, the 0 left by the
  // chip would use up a place.
  QTest::keyClicks(vat->input(), QStringLiteral("12a3456789012345"));
  EXPECT_EQ(vat->input()->text(), QStringLiteral("123456789012"));
}

// Both verdicts come from the owner. Tk 50 on goods of 0 shows no error while over is false, so
// the field does not compare the discount with the ceiling by itself.
TEST_F(GrnLineFieldsTest, TheDiscountHintAndErrorFollowTheVerdictsAndTheRate) {
  auto *discount = new GrnLineDiscountField([&] { ++changes; }, &window);
  window.show();
  const QString nothing = QStringLiteral("The discount printed against this line on the challan. There is no standard rate — it varies by product and distributor.");
  struct Case {
    qint64 goods;
    // Empty when the line has no VAT figure. The ceiling named in the texts is the goods plus this
    // amount.
    std::optional<qint64> vat;
    const char *text;
    bool invalid, over;
    QString error, hint;
  };
  // 30 keeps the neutral text and 30.01 brings the warning, though both print as 30.0%. The
  // ceiling of the seventh case is 12345 + 500 = 12845 paisa, shown as Tk 128.45; with goods of 0
  // it is the VAT alone, Tk 5.00.
  const QList<Case> cases = {
      {10000, std::nullopt, "30", false, false, {}, QStringLiteral("That is 30.0% of the line — check it against the figure printed on the challan.")},
      {10000, std::nullopt, "30.01", false, false, {},
       QStringLiteral("That is 30.0% of the line — ordinary trade discount on the measured challans runs to ~12%. Fine for free goods; otherwise check you typed the amount, not the rate.")},
      {0, std::nullopt, "50", false, false, {}, QStringLiteral("That is 0.0% of the line — check it against the figure printed on the challan.")},
      {10000, std::nullopt, "0", false, false, {}, QStringLiteral("Marked as no discount — this batch takes no share of the bill discount.")},
      {10000, std::nullopt, "", false, false, {}, nothing},
      {10000, std::nullopt, "1.234", true, false, QStringLiteral("Enter a valid amount or leave blank"),
       QStringLiteral("Enter a valid amount, or leave blank if the challan shows no discount for this line.")},
      {12345, 500, "200", false, true, QStringLiteral("At most Tk 128.45 — a discount cannot exceed the line"),
       QStringLiteral("A discount cannot exceed this line's own goods plus its own VAT (Tk 128.45) — the cost would go negative. Check the figure on the challan.")},
      {0, 500, "9", false, true, QStringLiteral("At most Tk 5.00 — a discount cannot exceed the line"),
       QStringLiteral("A discount cannot exceed this line's own goods plus its own VAT (Tk 5.00) — the cost would go negative. Check the figure on the challan.")},
  };
  for (const Case &c : cases) {
    discount->input()->setText(QString::fromUtf8(c.text));
    discount->update(c.goods, c.vat, c.invalid, c.over);
    EXPECT_EQ(shown(discount->error()), c.error) << c.text;
    EXPECT_EQ(shown(discount->hint()), c.hint) << c.text;
  }
  // 5% of 9999 is 499.95 paisa and 10% is 999.9, so both chips show that the share is rounded to
  // the nearest paisa and not cut off.
  discount->update(9999, std::nullopt, false, false);
  EXPECT_EQ(discount->percentChip(5)->text(), QStringLiteral("5% → Tk 5.00"));
  EXPECT_EQ(discount->percentChip(10)->text(), QStringLiteral("10% → Tk 10.00"));
  QTest::mouseClick(discount->percentChip(5), Qt::LeftButton);
  EXPECT_EQ(discount->input()->text(), QStringLiteral("5.00"));
  QTest::mouseClick(discount->percentChip(10), Qt::LeftButton);
  EXPECT_EQ(discount->input()->text(), QStringLiteral("10.00"));
  QTest::mouseClick(discount->findChild<QPushButton *>(QStringLiteral("grn-line-discount-none")), Qt::LeftButton);
  EXPECT_EQ(discount->input()->text(), QStringLiteral("0"));
  EXPECT_EQ(changes, 3);
  discount->update(0, std::nullopt, false, false);
  EXPECT_FALSE(discount->percentChip(5)->isVisibleTo(&window)) << "no goods, no percent chips";
}

TEST_F(GrnLineFieldsTest, BengaliChipsUseBengaliDigitsAndTheTakaSuffix) {
  // Child widgets inherit the window's locale, so it is set before the fields build their labels.
  window.setLocale(QLocale(QStringLiteral("bn_BD")));
  auto *vat = new GrnLineVatField({}, &window);
  auto *discount = new GrnLineDiscountField({}, &window);
  vat->update(10000, false);
  discount->update(10000, std::nullopt, false, false);
  // The amount keeps its Latin digits here; on the discount chip below it is the percentage that
  // is written in Bengali digits.
  EXPECT_EQ(vat->suggestedChip()->text(), QStringLiteral("17.40 টাকা বসান"));
  EXPECT_EQ(vat->freeChip()->text(), QStringLiteral("ভ্যাট নেই"));
  EXPECT_TRUE(discount->percentChip(5)->text().startsWith(QStringLiteral("৫% → ৳"))) << discount->percentChip(5)->text().toStdString();
  // This window is never shown. shown() can still tell the hint's state because isHidden stays
  // false for a child of an unshown window until the child itself is hidden, whereas isVisible
  // would be false for every child.
  EXPECT_EQ(shown(vat->hint()), QStringLiteral("চালানে এই লাইনের পাশে যে অঙ্কটি ছাপা আছে — সাধারণত 17.4%।"));
}

TEST_F(GrnLineFieldsTest, TheMrpFieldShowsOnlyItsButtonUntilAskedAndThenStays) {
  auto *fresh = new GrnLineMrpField({}, &window);
  auto *edited = new GrnLineMrpField({}, &window);
  // Text that is in the input when update runs opens the field, without a press of the button.
  edited->input()->setText(QStringLiteral("120.00"));
  edited->update(false);
  window.show();
  // Both fields hold a button of this name, so the search starts at the field and not at the
  // window.
  const auto reveal = [](GrnLineMrpField *field) { return field->findChild<QPushButton *>(QStringLiteral("grn-line-mrp-reveal")); };
  EXPECT_TRUE(reveal(fresh)->isVisible());
  EXPECT_FALSE(fresh->input()->isVisible());
  EXPECT_FALSE(reveal(edited)->isVisible()) << "a line opened with an MRP shows the field";
  EXPECT_TRUE(edited->input()->isVisible());
  QTest::mouseClick(reveal(fresh), Qt::LeftButton);
  EXPECT_TRUE(fresh->input()->isVisible());
  EXPECT_EQ(fresh->input()->text(), QString());
  fresh->update(true);
  EXPECT_EQ(fresh->findChild<QLabel *>(QStringLiteral("grn-line-mrp-error"))->text(), QStringLiteral("Enter a valid MRP or leave blank"));
  EXPECT_EQ(fresh->findChild<QLabel *>(QStringLiteral("grn-line-mrp-hint"))->text(),
            QStringLiteral("Corrects the catalog's MRP for this pack. Informational only — it does not cap your selling price."));
  edited->input()->clear();
  edited->update(false);
  EXPECT_TRUE(edited->input()->isVisible()) << "clearing the text keeps the field";
}

TEST(GrnLandedCostTest, TheEchoSaysWhatTheLotCostsAgainstTheTypedCost) {
  // Builds a line typed at Tk 120.00 whose lot cost and mode are the only things that vary.
  const auto line = [](std::optional<qint64> batchCost, bool serialized = false) {
    GoodsReceiptLineDto dto;
    dto.id = QStringLiteral("ln_1");
    dto.unitCostMinor = 12000;
    dto.batchCostMinor = batchCost;
    if (serialized) dto.inventoryMode = QStringLiteral("serialized");
    return dto;
  };
  struct Case {
    GoodsReceiptLineDto line;
    bool finalized;
    GrnLandedCostState state;
    QString text;
  };
  // Without a lot cost, an unfinalized line is not costed yet, a finalized serialized one is
  // costed per unit and another finalized one shows a dash. With a lot cost the typed cost is
  // subtracted: 12550 − 12000 = 550 reads + Tk 5.50, and 11450 gives the same amount with a minus
  // sign.
  const QList<Case> cases = {
      {line(std::nullopt), false, GrnLandedCostState::notCosted, QStringLiteral("Lot cost now: not costed yet")},
      {line(std::nullopt, true), true, GrnLandedCostState::perUnit, QStringLiteral("Lot cost now: per unit")},
      {line(std::nullopt), true, GrnLandedCostState::unknown, QStringLiteral("Lot cost now: —")},
      {line(12000), true, GrnLandedCostState::equal, QStringLiteral("Lot cost now: same as typed")},
      {line(12550), true, GrnLandedCostState::differs, QStringLiteral("Lot cost now: Tk 125.50 (+ Tk 5.50 vs typed)")},
      {line(11450), true, GrnLandedCostState::differs, QStringLiteral("Lot cost now: Tk 114.50 (− Tk 5.50 vs typed)")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(grnLandedCostState(c.line, c.finalized), c.state) << c.text.toStdString();
    EXPECT_EQ(grnLandedCostText(c.line, c.finalized, false), c.text);
  }
  EXPECT_EQ(grnLandedCostText(line(12550), true, true), QStringLiteral("লটের বর্তমান খরচ: Tk 125.50 (টাইপের চেয়ে + Tk 5.50)"));
  EXPECT_FALSE(showGrnLandedCost({line(12000), line(std::nullopt)})) << "all equal or uncosted: no echo, no note";
  // One line that is a single paisa off is enough to show the echo.
  EXPECT_TRUE(showGrnLandedCost({line(12000), line(12001)}));
  // host is declared before its two children on the stack, so they are destroyed first and detach
  // from it. In the opposite order host would delete them and they would be destroyed a second
  // time.
  QWidget host;
  GrnLineLandedCost echo(line(12550), true, &host);
  EXPECT_EQ(echo.objectName(), QStringLiteral("grn-line-landed-cost-ln_1"));
  GrnLandedCostNote note(&host);
  EXPECT_TRUE(note.text().contains(QStringLiteral("this line’s share")));
}

}  // namespace tavro::grn_line_fields_test
