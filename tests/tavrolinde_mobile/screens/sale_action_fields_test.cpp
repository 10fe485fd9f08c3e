// The pieces the refund and void pages are built from: the void window, the refund line displays and the
// money of part of a line, one line's entry row as the user types, the reason chips and the PIN field.
#include "tavrolinde_mobile/src/pos/void_window.h"
#include "tavrolinde_mobile/src/screens/sales/refund_line_display.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_widgets_p.h"

#include "tests/support/fake_clock.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Checks pure functions and small widgets without a server or a database. The functions are
// compared with worked paisa amounts on lines made by lineOf, while the widgets are driven by key
// and mouse events and judged by what their fields show and what their callbacks last heard.
// RowRig joins the two: its row asks netRefundLineMoneyMinor for the money, so the amounts the row
// fills in follow the same rounding that is tested directly on the function.
SaleItem lineOf(const QString &id, double qty, qint64 unitPrice, qint64 total) {
  SaleItem item;
  item.id = id;
  item.name = QStringLiteral("Napa 500");
  item.quantity = qty;
  item.unitPriceMinor = unitPrice;
  item.lineTotalMinor = total;
  return item;
}

// Both edges of the window count: an age of exactly kVoidWindowMicros is still open and one
// microsecond more is closed. An age of minus one minute, a sale stamped ahead of the clock, is
// open as well.
TEST(VoidWindow, OpensForTwentyFourHoursToTheMicrosecond) {
  test::FakeClock clock;
  const QDateTime made = QDateTime::fromMSecsSinceEpoch(1'736'000'000'000, Qt::UTC);
  const struct {
    qint64 nowMinusMadeMicros;
    bool open;
  } cases[] = {{kVoidWindowMicros, true}, {kVoidWindowMicros + 1, false}, {-60'000'000, true}, {0, true}};
  for (const auto &c : cases) {
    clock.setNowMicros(made.toMSecsSinceEpoch() * 1000 + c.nowMinusMadeMicros);
    EXPECT_EQ(isWithinVoidWindow(made, clock), c.open) << c.nowMinusMadeMicros;
  }
  // The last case left the clock at `made`, in January 2025, so a time read as 1970 lies decades
  // outside the window.
  EXPECT_FALSE(isWithinVoidWindow(QDateTime(), clock)) << "an unreadable time is the start of 1970";
}

TEST(RefundLineDisplays, OrdinalsShowOnlyForLinesThatReadAlike) {
  QList<SaleItem> items = {lineOf(QStringLiteral("a"), 1, 100, 100), lineOf(QStringLiteral("b"), 1, 100, 100),
                           lineOf(QStringLiteral("c"), 1, 100, 100)};
  items[0].batchNo = QStringLiteral("B1");
  items[1].batchNo = QStringLiteral("B2");
  // The spaces do not tell the batches apart: " B1 " reads as "B1", so the first and third lines
  // look alike while B2 stands on its own.
  items[2].batchNo = QStringLiteral(" B1 ");
  QList<RefundLineDisplay> displays = refundLineDisplays(items, false, false, false);
  EXPECT_TRUE(displays[0].showsOrdinal);
  EXPECT_FALSE(displays[1].showsOrdinal);
  EXPECT_TRUE(displays[2].showsOrdinal);
  EXPECT_EQ(refundLineOrdinalLabel(displays[2].ordinal, false), QStringLiteral("Line 3"));
  EXPECT_EQ(refundLineOrdinalLabel(displays[0].ordinal, true), QStringLiteral("লাইন ১"));

  // The same two lines as phones with their own IMEIs in a gadget shop are told apart by the identity.
  items[2].batchNo = QStringLiteral("B1");
  items[0].imei = QStringLiteral("356938035643809");
  items[2].imei = QStringLiteral("356938035643817");
  // The last argument brings the IMEI in. With it the two B1 lines differ and need no ordinal; the
  // final check repeats the call without it, and the same items then carry no identity text.
  displays = refundLineDisplays(items, false, false, true);
  EXPECT_FALSE(displays[0].showsOrdinal);
  EXPECT_FALSE(displays[2].showsOrdinal);
  EXPECT_EQ(displays[0].identityText, QStringLiteral("IMEI: 356938035643809"));
  EXPECT_TRUE(refundLineDisplays(items, false, false, false)[0].identityText.isEmpty());
}

TEST(RefundLineDisplays, ListPriceDiscountAndMoneyOfPartOfALine) {
  // Three at 1000 make a list amount of 3000; less the 2500 billed, that leaves a discount of 500.
  const RefundLineDisplay discounted = refundLineDisplays({lineOf(QStringLiteral("a"), 3, 1000, 2500)}, false, false, false).first();
  EXPECT_EQ(discounted.listMinor, 3000);
  EXPECT_EQ(discounted.discountMinor, 500);
  EXPECT_EQ(discounted.billedMinor, 2500);
  EXPECT_EQ(refundLineDisplays({lineOf(QStringLiteral("a"), 3, 1000, 3000)}, false, false, false).first().discountMinor, 0);

  // The share is taken from the billed total, not from the unit price of 400: 1000 / 3 rounds to
  // 333 and 2000 / 3 to 667. A quantity above the 3 sold stops at 1000, and zero or less gives 0.
  const SaleItem thirds = lineOf(QStringLiteral("t"), 3, 400, 1000);
  const struct {
    qint64 quantity;
    qint64 money;
  } cases[] = {{1, 333}, {2, 667}, {3, 1000}, {4, 1000}, {0, 0}, {-1, 0}};
  for (const auto &c : cases) EXPECT_EQ(netRefundLineMoneyMinor(thirds, c.quantity), c.money) << c.quantity;
  // A fractional quantity is a measure: the whole of it, or more, is what was billed.
  EXPECT_EQ(netRefundLineMoneyMinor(lineOf(QStringLiteral("w"), 0.5, 400, 200), 1), 200);
  // A quarter is half of the 0.5 sold, so half of the 200 billed.
  EXPECT_EQ(netRefundLineMoneyMinor(lineOf(QStringLiteral("w"), 0.5, 400, 200), 0.25), 100);
}

// The row's amount field is filled in this form, which is why the cases below expect "150" for
// 15000 but "33.33" for 3333. Amounts under one taka keep a leading zero and two digits.
TEST(RefundAmountEditText, WholeTakaWithoutDecimalsElseTwo) {
  EXPECT_EQ(refundAmountEditText(15000), QStringLiteral("150"));
  EXPECT_EQ(refundAmountEditText(15050), QStringLiteral("150.50"));
  EXPECT_EQ(refundAmountEditText(3333), QStringLiteral("33.33"));
  EXPECT_EQ(refundAmountEditText(5), QStringLiteral("0.05"));
}

// One entry row, as the refund page gives it, with the last entry it reported.
struct RowRig {
  // The divisor is held to at least 1, because qint64(sold) cuts a quantity below one to 0 and the
  // division would fail.
  RowRig(double sold, qint64 billed) {
    const SaleItem item = lineOf(QStringLiteral("ln_1"), sold, billed / std::max<qint64>(1, qint64(sold)), billed);
    LineRefundRow::Setup setup;
    setup.lineId = item.id;
    setup.name = item.name;
    setup.soldQuantity = sold;
    setup.lineTotalMinor = billed;
    setup.numberLocale = QStringLiteral("en_BD");
    setup.money = [item](double quantity) { return netRefundLineMoneyMinor(item, quantity); };
    // The callback keeps `this`, so a rig has to stay where it was built for as long as its row
    // can report.
    setup.onChanged = [this](const std::optional<LineRefundEntry> &entry) {
      last = entry;
      ++reports;
    };
    row = std::make_unique<LineRefundRow>(std::move(setup));
  }
  // Selecting first makes the typed keys replace the old text. An empty string sends no keys at
  // all, so Backspace has to remove the selection. Key events are used because setText skips the
  // field's validator and does not emit textEdited.
  void typeQuantity(const QString &text) {
    row->quantityField()->selectAll();
    QTest::keyClicks(row->quantityField(), text);
    if (text.isEmpty()) QTest::keyClick(row->quantityField(), Qt::Key_Backspace);
  }
  void typeAmount(const QString &text) {
    row->amountField()->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(row->amountField(), Qt::Key_Backspace);
    } else {
      QTest::keyClicks(row->amountField(), text);
    }
  }
  QString amount() const { return row->amountField()->text(); }
  // Empty both when there is no entry and when the entry has no error; a test that needs to tell
  // these apart looks at `last`.
  QString error() const { return last && last->error ? *last->error : QString(); }

  std::unique_ptr<LineRefundRow> row;
  // Unset before the first report, and again once the row reports that both fields are blank.
  std::optional<LineRefundEntry> last;
  int reports = 0;
};

// Of a line sold in whole numbers, part of a unit adds no money: 1.5 of 2 fills the share of one,
// 150, and 0.5 of 1 fills 0, which breaks the amount rule. Asking for 3 of 2 fills no more than
// the 300 billed. Text that is no number counts as quantity 0 with a blank amount; both rules are
// then broken, and the quantity's message is the one reported.
TEST(LineRefundRow, QuantityFillsTheBilledShareAndReportsTheFirstBrokenRule) {
  const struct {
    double sold;
    qint64 billed;
    const char *quantity;
    const char *amount;
    double reportedQuantity;
    qint64 reportedMinor;
    const char *error;
  } cases[] = {
      {2, 30000, "1", "150", 1, 15000, ""},
      {2, 30000, "2", "300", 2, 30000, ""},
      {2, 30000, "3", "300", 3, 30000, "Max qty is 2"},
      {2, 30000, "1.5", "150", 1.5, 15000, ""},
      {3, 10000, "1", "33.33", 1, 3333, ""},
      {3, 10000, "2", "66.67", 2, 6667, ""},
      {1, 5000, "0.5", "0", 0.5, 0, "Amount must be > 0"},
      {1, 5000, ".", "", 0, 0, "Qty must be > 0"},
      {1, 5000, "1..2", "", 0, 0, "Qty must be > 0"},
  };
  for (const auto &c : cases) {
    RowRig rig(c.sold, c.billed);
    rig.typeQuantity(QString::fromLatin1(c.quantity));
    EXPECT_EQ(rig.amount(), QString::fromLatin1(c.amount)) << c.quantity;
    ASSERT_TRUE(rig.last.has_value()) << c.quantity;
    EXPECT_DOUBLE_EQ(rig.last->quantity, c.reportedQuantity) << c.quantity;
    EXPECT_EQ(rig.last->amountMinor, c.reportedMinor) << c.quantity;
    EXPECT_EQ(rig.error(), QString::fromLatin1(c.error)) << c.quantity;
  }
}

TEST(LineRefundRow, AnAmountOfOnesOwnStaysUntilCleared) {
  RowRig rig(2, 30000);
  rig.typeQuantity(QStringLiteral("1"));
  rig.typeAmount(QStringLiteral("120"));
  EXPECT_EQ(rig.last->amountMinor, 12000);
  // The share of 2 would be 300, but the 120 typed by hand is kept. Clearing the amount gives the
  // field back to automatic filling, which happens when the quantity is next typed.
  rig.typeQuantity(QStringLiteral("2"));
  EXPECT_EQ(rig.amount(), QStringLiteral("120"));
  rig.typeAmount(QString());
  rig.typeQuantity(QStringLiteral("2"));
  EXPECT_EQ(rig.amount(), QStringLiteral("300"));

  // 30001 paisa against 30000 billed: one paisa over is already refused.
  rig.typeAmount(QStringLiteral("300.01"));
  EXPECT_EQ(rig.error(), QStringLiteral("Max amount is Tk 300"));
  // The double nearest to 1.005 lies just below it, so multiplying by 100 and rounding would give
  // 100 instead of 101.
  rig.typeAmount(QStringLiteral("1.005"));
  EXPECT_EQ(rig.last->amountMinor, 101) << "read from the decimal text, then rounded half away from zero";
  rig.typeAmount(QStringLiteral("ab1x2"));
  EXPECT_EQ(rig.amount(), QStringLiteral("12")) << "only digits and the point are kept";

  rig.typeAmount(QString());
  rig.typeQuantity(QString());
  EXPECT_FALSE(rig.last.has_value()) << "both fields blank is no entry, not an entry with an error";
}

TEST(ReasonPicker, ChipsMatchTheTrimmedLowerCaseReasonAndReplaceIt) {
  QLineEdit *field = new QLineEdit;
  QStringList heard;
  ReasonPicker picker(field, [&](const QString &text) { heard.append(text); }, true);
  auto *chip = picker.findChild<QPushButton *>(QStringLiteral("sale-reason-chip-wrong-batch"));
  ASSERT_NE(chip, nullptr);
  // Capitals and the trailing space do not keep the chip from being selected. The click then puts
  // the chip's own wording in the field, with the cursor after its 11 characters, and the callback
  // hears that change just as it hears typing.
  QTest::keyClicks(field, QStringLiteral("Wrong Batch "));
  EXPECT_TRUE(chip->property("selected").toBool());
  QTest::mouseClick(chip, Qt::LeftButton);
  EXPECT_EQ(field->text(), QStringLiteral("wrong batch"));
  EXPECT_EQ(field->cursorPosition(), 11);
  EXPECT_EQ(heard.last(), QStringLiteral("wrong batch"));
  EXPECT_EQ(field->maxLength(), 500);
}

// A batch and a compliance hold are a pharmacy's reasons; another shop is offered its own.
TEST(ReasonPicker, OnlyAPharmacyIsOfferedTheBatchAndComplianceReasons) {
  for (const bool pharmacy : {true, false}) {
    ReasonPicker picker(new QLineEdit, [](const QString &) {}, pharmacy);
    QStringList chips;
    for (const QPushButton *chip : picker.findChildren<QPushButton *>()) chips << chip->text();
    EXPECT_EQ(chips.contains(QStringLiteral("wrong batch")), pharmacy) << chips.join(", ").toStdString();
    EXPECT_EQ(chips.contains(QStringLiteral("compliance hold")), pharmacy);
    // Offered to both kinds of shop, so the two sets of chips overlap.
    EXPECT_TRUE(chips.contains(QStringLiteral("customer returned")));
    EXPECT_EQ(chips.contains(QStringLiteral("faulty item")), !pharmacy);
  }
}

TEST(PinEntryField, TakesDigitsOnlyAndAtMostThirtyTwo) {
  QLineEdit *field = new QLineEdit;
  QString heard;
  PinEntryField pin(field, [&](const QString &text) { heard = text; });
  QTest::keyClicks(field, QStringLiteral("12ab34"));
  EXPECT_EQ(field->text(), QStringLiteral("1234"));
  EXPECT_EQ(heard, QStringLiteral("1234"));
  field->clear();
  // The 33rd digit is refused and the first 32 stay. text() returns the real digits even though
  // the Password echo mode masks them on screen.
  QTest::keyClicks(field, QString(33, QLatin1Char('7')));
  EXPECT_EQ(field->text(), QString(32, QLatin1Char('7')));
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
}

}  // namespace
}  // namespace tavro
