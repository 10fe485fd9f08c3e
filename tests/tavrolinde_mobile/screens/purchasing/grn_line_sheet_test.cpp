// The stock receipt's line sheet driven by its keys on the fake clock: what enables "Add" (quantity and
// cost bounds, refused charges, an expiry already past in Dhaka), the line it commits for a batch and for
// serial units, the pack warning's fix and the pack entry, and what a pick of another product keeps.
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_sheet_p.h"

#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::grn_line_sheet_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;

// A pack size also makes the product a tablet counted in tablets. Without one, the dosage form and
// the base unit keep their defaults.
OrderProductHit hit(const char *id, const char *name, const char *mode = "pooled", std::optional<qint64> packSize = std::nullopt) {
  OrderProductHit product;
  product.id = QString::fromLatin1(id);
  product.name = QString::fromLatin1(name);
  product.inventoryMode = QString::fromLatin1(mode);
  product.packSize = packSize;
  if (packSize) {
    product.dosageForm = QStringLiteral("tablet");
    product.baseUom = QStringLiteral("tablet");
  }
  return product;
}

// The tests act on the sheet through the rig's keys and read the result from committed, which the
// sheet's callback fills. The rig is declared first and so outlives the other members.
class GrnLineSheetTest : public ::testing::Test {
 protected:
  // Takes options so that a derived fixture can run the same helpers in another kind of shop.
  explicit GrnLineSheetTest(RigOptions options = {}) : rig(std::move(options)) {}
  GrnLineSheet *open(bool nonVirarozi = false, bool hasExpiry = true) {
    sheet = rig.show([&](QWidget *parent) {
      // The callback captures the fixture and stores the line, so committed stays empty for as
      // long as the sheet has not handed one over.
      return new GrnLineSheet(*rig.container, nonVirarozi, hasExpiry, [this](GoodsReceiptLineInput line) { committed = line; }, std::nullopt, parent);
    }, {560, 1400});
    return sheet;
  }
  void type(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    // A missing or hidden field ends the test with its key in the message instead of a null
    // dereference.
    if (!field) throw std::runtime_error("no field " + key.toStdString());
    field->setFocus();
    field->selectAll();
    // The old text is selected, so typing replaces it. Sending no keys would leave it standing,
    // which is why an empty text is entered with Backspace.
    if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
    else QTest::keyClicks(field, text);
    rig.settle(5);
  }
  // The button must be visible, since the pointer is not checked.
  bool addEnabled() const { return rig.visible<QPushButton>(QStringLiteral("grn-line-sheet-add"))->isEnabled(); }
  // The line's fields with the pack's expiry picked (a line has none until then).
  void fillBatch(const char *product = "p1") {
    // No quantity is typed: a new sheet already holds one that "Add" accepts, as the first test
    // asserts right after this helper.
    sheet->applyProduct(hit(product, "Napa 500"));
    type(QStringLiteral("grn-line-batch"), QStringLiteral("B-1"));
    type(QStringLiteral("grn-line-unit-cost"), QStringLiteral("12.50"));
    // A shop without expiry dates has no such field, so the same helper serves both fixtures.
    if (rig.visible(QStringLiteral("grn-line-expiry"))) {
      sheet->setExpiry(QDate(2027, 6, 30));
      rig.settle(5);
    }
  }

  ReceivingRig rig;
  GrnLineSheet *sheet = nullptr;
  std::optional<GoodsReceiptLineInput> committed;
};

TEST_F(GrnLineSheetTest, QuantityAndCostBoundsDecideAdd) {
  open();
  fillBatch();
  ASSERT_TRUE(addEnabled());
  struct Case {
    const char *key;
    const char *text;
    bool enabled;
  };
  // The cases build on each other, since each one changes a single field and leaves the others as
  // they were. A refused value is therefore followed by an accepted one before the next field is
  // tried. The discount of 0.06 fails because the line is then 5 pieces at 0.01 without VAT, a
  // ceiling of 0.05.
  const QList<Case> cases = {
      {"grn-line-qty", "1000000", true}, {"grn-line-qty", "1000001", false}, {"grn-line-qty", "0", false}, {"grn-line-qty", "5", true},
      {"grn-line-unit-cost", "0", false}, {"grn-line-unit-cost", "0.00", false}, {"grn-line-unit-cost", "0.001", false},
      {"grn-line-unit-cost", "0.01", true}, {"grn-line-vat", "0", true}, {"grn-line-vat", "1.234", false}, {"grn-line-vat", "", true},
      {"grn-line-discount", "0", true}, {"grn-line-discount", "0.06", false}, {"grn-line-discount", "", true},
  };
  for (const Case &c : cases) {
    type(QString::fromLatin1(c.key), QString::fromLatin1(c.text));
    EXPECT_EQ(addEnabled(), c.enabled) << c.key << " = " << c.text;
  }
  // The MRP input is hidden until its button is pressed, and type would throw on it.
  rig.click(QStringLiteral("grn-line-mrp-reveal"));
  type(QStringLiteral("grn-line-mrp"), QStringLiteral("0"));
  EXPECT_FALSE(addEnabled()) << "an MRP of 0 is refused";
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-line-mrp-error")), QStringLiteral("Enter a valid MRP or leave blank"));
  type(QStringLiteral("grn-line-mrp"), QStringLiteral("15"));
  // The cases left VAT and discount blank. Typing 0 must reach the line as the value 0 and not as
  // a missing figure.
  type(QStringLiteral("grn-line-vat"), QStringLiteral("0"));
  type(QStringLiteral("grn-line-discount"), QStringLiteral("0"));
  rig.click(QStringLiteral("grn-line-sheet-add"));
  ASSERT_TRUE(committed.has_value());
  EXPECT_EQ(committed->productId, QStringLiteral("p1"));
  EXPECT_EQ(committed->batchNo, QStringLiteral("B-1"));
  EXPECT_EQ(committed->qtyReceived, 5);
  EXPECT_EQ(committed->unitCostMinor, 1);
  EXPECT_EQ(committed->mrpMinor, 1500);
  EXPECT_EQ(committed->vatMinor, 0) << "marked VAT-free";
  EXPECT_EQ(committed->discountMinor, 0) << "marked without discount";
  // The picked day is stored as the seconds of the instant that pickedExpiryInstant derives from
  // it, not as a plain date.
  EXPECT_EQ(committed->expiryDate, pickedExpiryInstant(QDate(2027, 6, 30)).toSecsSinceEpoch());
}

TEST_F(GrnLineSheetTest, ANewLinesExpiryIsEmptyAndRequiredUntilPicked) {
  open();
  sheet->applyProduct(hit("p1", "Napa 500"));
  type(QStringLiteral("grn-line-batch"), QStringLiteral("B-1"));
  type(QStringLiteral("grn-line-unit-cost"), QStringLiteral("12.50"));
  EXPECT_FALSE(addEnabled()) << "no expiry is guessed for the cashier";
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("grn-line-expiry"))->text(), QStringLiteral("Pick the expiry date"));
  // The click on the disabled button must not commit; batch and cost are already valid, so the
  // expiry is the one thing holding the line back.
  rig.click(QStringLiteral("grn-line-sheet-add"));
  EXPECT_FALSE(committed.has_value());
  sheet->setExpiry(QDate(2027, 3, 31));
  // The wait's result is not checked here, so a timeout shows up in the expectation that follows.
  rig.settleUntil([&] { return addEnabled(); });
  EXPECT_TRUE(addEnabled());
  rig.click(QStringLiteral("grn-line-sheet-add"));
  ASSERT_TRUE(committed.has_value());
  EXPECT_EQ(committed->expiryDate, pickedExpiryInstant(QDate(2027, 3, 31)).toSecsSinceEpoch());
}

TEST_F(GrnLineSheetTest, SerialsAreDedupedExactlyAndFifteenDigitsAreAnImei) {
  open();
  sheet->applyProduct(hit("ph1", "Phone X", "serialized"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-line-serials")) != nullptr; });
  EXPECT_EQ(rig.visible(QStringLiteral("grn-line-expiry")), nullptr) << "no expiry for units";
  EXPECT_EQ(rig.visible(QStringLiteral("grn-line-mrp-reveal")), nullptr);
  auto *serials = rig.visible<QPlainTextEdit>(QStringLiteral("grn-line-serials"));
  // Lines are trimmed and blank ones dropped, then compared with their case kept. A1, a1 and the
  // two numbers remain, which makes 4 units, and the second A1 is the one duplicate.
  serials->setPlainText(QStringLiteral("A1\n a1\nA1\n\n356938035643809\n3569380356438"));
  rig.settleUntil([&] { return rig.textOf(QStringLiteral("grn-line-unit-count")) == QStringLiteral("4 unit(s)"); });
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-line-unit-count")), QStringLiteral("4 unit(s)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-line-duplicates")), QStringLiteral("1 duplicate(s) removed"));
  type(QStringLiteral("grn-line-unit-color"), QStringLiteral(" Black "));
  type(QStringLiteral("grn-line-unit-cost"), QStringLiteral("20000"));
  rig.click(QStringLiteral("grn-line-sheet-add"));
  ASSERT_TRUE(committed.has_value());
  // The quantity of a serialized line is the number of its units; nothing is typed for it.
  EXPECT_EQ(committed->qtyReceived, 4);
  // Units carry no expiry and no batch number, so both keep their empty values.
  EXPECT_EQ(committed->expiryDate, 0);
  EXPECT_EQ(committed->batchNo, QString());
  ASSERT_EQ(committed->units.size(), 4);
  EXPECT_EQ(committed->units[0].serialNo, QStringLiteral("A1"));
  EXPECT_EQ(committed->units[1].serialNo, QStringLiteral("a1"));
  EXPECT_EQ(committed->units[2].imei, QStringLiteral("356938035643809"));
  // A 15-digit entry fills imei and leaves serialNo unset; the other entries go into serialNo.
  EXPECT_EQ(committed->units[2].serialNo, std::nullopt);
  EXPECT_EQ(committed->units[3].serialNo, QStringLiteral("3569380356438")) << "13 digits are a serial number";
  // The colour typed once for the line is trimmed and put on the unit. The storage was left blank
  // and stays unset instead of becoming an empty string.
  EXPECT_EQ(committed->units[0].color, QStringLiteral("Black"));
  EXPECT_EQ(committed->units[0].storage, std::nullopt);
}

TEST_F(GrnLineSheetTest, ThePackWarningFixAndThePackEntryWritePiecesAndTheirCost) {
  open();
  sheet->applyProduct(hit("p10", "Seclo 20", "pooled", 10));
  rig.settleUntil([&] { return sheet->piecesPerPack() == 10 && rig.visible(QStringLiteral("grn-pack-entry-p10")) != nullptr; });
  ASSERT_EQ(sheet->piecesPerPack(), 10);
  EXPECT_NE(rig.visible(QStringLiteral("grn-pack-entry-p10")), nullptr) << "pack mode starts on for a pack product";
  // Pack entry is switched off so that the quantity and cost typed next count as pieces.
  rig.click(QStringLiteral("grn-line-pack-toggle"));
  EXPECT_EQ(rig.visible(QStringLiteral("grn-pack-entry-p10")), nullptr);
  type(QStringLiteral("grn-line-qty"), QStringLiteral("3"));
  type(QStringLiteral("grn-line-unit-cost"), QStringLiteral("55.00"));
  ASSERT_NE(rig.visible(QStringLiteral("grn-line-qty-pack-warning")), nullptr);
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("grn-line-qty-pack-fix"))->text(), QStringLiteral("It's 3 boxes → 30"));
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-line-unit-cost-echo")), QStringLiteral("= Tk 550.00 per box of 10"));
  // The fix multiplies the quantity by 10 and divides the cost by 10: 3 at 55.00 becomes 30 at
  // 5.50. The line's goods stay at Tk 165.00.
  rig.click(QStringLiteral("grn-line-qty-pack-fix"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-qty"))->text(), QStringLiteral("30"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-unit-cost"))->text(), QStringLiteral("5.50"));
  rig.click(QStringLiteral("grn-line-pack-toggle"));
  type(QStringLiteral("grn-pack-packs"), QStringLiteral("2"));
  type(QStringLiteral("grn-pack-cost"), QStringLiteral("540"));
  // The pack text is read as a product, 8 × 15 = 120 pieces. Two packs then make 240 pieces, and
  // 540 / 120 gives 4.50 each. It is typed last, so the sheet has to recompute both fields from
  // the packs and cost entered before it.
  type(QStringLiteral("grn-pack-units-per-pack"), QStringLiteral("8X15's"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-qty"))->text(), QStringLiteral("240"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-unit-cost"))->text(), QStringLiteral("4.50"));
  type(QStringLiteral("grn-line-batch"), QStringLiteral("LOT-7"));
  // The new product has no pack size. The pack entry goes away, but the quantity and cost it
  // worked out remain as plain text in their fields.
  sheet->applyProduct(hit("p11", "Other"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-pack-entry-p10")) == nullptr; });
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-batch"))->text(), QStringLiteral("LOT-7")) << "another product keeps the typing";
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-qty"))->text(), QStringLiteral("240"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-unit-cost"))->text(), QStringLiteral("4.50"));
  EXPECT_EQ(rig.visible(QStringLiteral("grn-pack-entry-p10")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("grn-line-unit-cost-echo")), nullptr) << "a product without packs has no echo";
}

TEST_F(GrnLineSheetTest, TodaysExpiryHoldsUntilDhakaMidnightAndAnEarlierOneIsRefused) {
  open();
  fillBatch();
  // Dhaka is six hours ahead of UTC, so this is the last minute of the expiry day there, and one
  // minute later the day is over.
  rig.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(17, 59), Qt::UTC));  // 23:59 in Dhaka
  sheet->setExpiry(QDate(2026, 12, 14));
  rig.settleUntil([&] { return addEnabled(); });
  EXPECT_TRUE(addEnabled());
  EXPECT_EQ(rig.visible(QStringLiteral("grn-line-expiry-expired")), nullptr);
  rig.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(18, 0), Qt::UTC));
  // The same day is set again after the clock moved, which makes the sheet judge it against the
  // new time.
  sheet->setExpiry(QDate(2026, 12, 14));
  rig.settleUntil([&] { return !addEnabled(); });
  EXPECT_FALSE(addEnabled());
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-line-expiry-expired")),
            QStringLiteral("This expiry date is already past — expired stock cannot be received. Check the date on the pack."));
  sheet->setExpiry(QDate(2027, 6, 30));
  rig.settleUntil([&] { return addEnabled(); });
  EXPECT_TRUE(addEnabled());
  rig.click(QStringLiteral("grn-line-sheet-add"));
  ASSERT_TRUE(committed.has_value());
  EXPECT_EQ(committed->expiryDate, pickedExpiryInstant(QDate(2027, 6, 30)).toSecsSinceEpoch());
}

class GrnLineSheetGadgetTest : public GrnLineSheetTest {
 protected:
  // Static because it is called to build the base class, before this object's own part exists.
  static RigOptions gadget() {
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    return options;
  }
  GrnLineSheetGadgetTest() : GrnLineSheetTest(gadget()) {}
};

TEST_F(GrnLineSheetGadgetTest, OutsideAPharmacyThereAreNoChargesAndNoExpiry) {
  open(true, false);
  fillBatch();
  for (const char *key : {"grn-line-mrp-reveal", "grn-line-mrp", "grn-line-vat", "grn-line-discount", "grn-line-expiry"}) {
    EXPECT_EQ(rig.visible(QString::fromLatin1(key)), nullptr) << key;
  }
  rig.click(QStringLiteral("grn-line-sheet-add"));
  ASSERT_TRUE(committed.has_value());
  // A batch without an expiry carries the sentinel and not 0, the value that the serialized line
  // above has.
  EXPECT_EQ(committed->expiryDate, kNoExpirySentinelSeconds);
  // The charges are unset rather than 0, because 0 would mean that the line was marked as free of
  // them.
  EXPECT_EQ(committed->mrpMinor, std::nullopt);
  EXPECT_EQ(committed->vatMinor, std::nullopt);
  EXPECT_EQ(committed->discountMinor, std::nullopt);
}

// One cost text serves both kinds of line: what was typed stays when another pick turns the line from
// batches to units or back, and "Add" follows it without typing the cost again.
TEST_F(GrnLineSheetGadgetTest, TheTypedCostStaysWhenTheLineSwitchesBetweenBatchAndUnits) {
  open(true, false);
  fillBatch();
  ASSERT_TRUE(addEnabled());
  sheet->applyProduct(hit("ph1", "Phone X", "serialized"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-line-serials")) != nullptr; });
  // Two units, one an IMEI and one a serial number, give the serialized line what it needs besides
  // the cost.
  rig.visible<QPlainTextEdit>(QStringLiteral("grn-line-serials"))->setPlainText(QStringLiteral("356938035643809\nSN-2"));
  rig.settleUntil([&] { return rig.textOf(QStringLiteral("grn-line-unit-count")) == QStringLiteral("2 unit(s)"); });
  ASSERT_NE(rig.visible<QLineEdit>(QStringLiteral("grn-line-unit-cost")), nullptr);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-unit-cost"))->text(), QStringLiteral("12.50"));
  EXPECT_TRUE(addEnabled()) << "the cost typed for the batch is the cost of the units";
  // The cost is changed while the line holds units, so the way back to a batch is tested with a
  // value the batch never had.
  type(QStringLiteral("grn-line-unit-cost"), QStringLiteral("20000"));
  sheet->applyProduct(hit("p2", "Napa 500"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-line-batch")) != nullptr; });
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-unit-cost"))->text(), QStringLiteral("20000"));
  // The batch number was typed before the switch to units and survived while its field was not
  // shown.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-batch"))->text(), QStringLiteral("B-1"));
  ASSERT_TRUE(addEnabled());
  rig.click(QStringLiteral("grn-line-sheet-add"));
  ASSERT_TRUE(committed.has_value());
  EXPECT_EQ(committed->productId, QStringLiteral("p2"));
  EXPECT_EQ(committed->unitCostMinor, 2000000);
  // The serials entered in between are not sent with a batch line.
  EXPECT_TRUE(committed->units.isEmpty());
}

}  // namespace tavro::grn_line_sheet_test
