// The tender rows at the window widths a counter runs at, in both languages, as a centred dialog and as a
// bottom sheet: every method's label is shown whole and the quick cash amounts stay inside their row.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/pos_payment_sheet.h"
#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"

#include <QStyle>
#include <QStyleOptionComboBox>

namespace tavro::pos_pay_test {
namespace {

// Opens the payment sheet in a fresh rig for each language and width and measures its widgets
// instead of picturing them. The quick cash amounts are checked first, while there is one tender
// row; then a second row is added and each method is selected in turn in both boxes. The helper
// here asks the style for the room a box leaves for its label, because the box's full width also
// counts the frame and arrow.
int shownTextWidth(QComboBox *box) {
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = false;
  option.currentText = box->currentText();
  return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
}

TEST(PosPayRowWidth, MethodLabelsAndQuickAmountsFitAtEachWidth) {
  for (const bool bn : {false, true}) {
    for (const int width : {1200, 960, 899, 640, 480, 360}) {
      SCOPED_TRACE(std::to_string(width) + (bn ? " bn" : " en"));
      PosSellRig rig;
      rig.openScreen({width, 760}, bn);
      signInAs(rig, QStringLiteral("cashier"));
      addLine(rig, QStringLiteral("p1"), QStringLiteral("Napa"), 34750);
      Customer customer;
      customer.id = QStringLiteral("c-1");
      customer.name = QStringLiteral("Rahim");
      customer.onAccountLimitMinor = 5'000'000;
      applyAttachedCustomer(*rig.container, customer, true, bn);
      Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
      ASSERT_NE(payWait(rig, QStringLiteral("pos-payment-confirm")), nullptr);
      QList<QAbstractButton *> chips;
      ASSERT_TRUE(rig.settleUntil([&] {
        // Emptied on each try, or buttons found earlier would be counted twice. The sale of Tk
        // 347.50 is expected to offer exactly four amounts.
        chips.clear();
        for (QAbstractButton *chip : rig.window()->findChildren<QAbstractButton *>()) {
          if (chip->isVisible() && chip->objectName().startsWith(QStringLiteral("cash-quick-amount-"))) chips.push_back(chip);
        }
        return chips.size() == 4;
      }));
      for (QAbstractButton *chip : chips) {
        QWidget *row = chip->parentWidget();
        while (row && !row->objectName().startsWith(QStringLiteral("pos-tender-row-"))) row = row->parentWidget();
        ASSERT_NE(row, nullptr);
        // In the row's own coordinates: in a row 300 wide, a button 80 wide at x = 220 ends at 299
        // and fits, while one pixel more would not.
        const QRect inRow(chip->mapTo(row, QPoint(0, 0)), chip->size());
        EXPECT_TRUE(row->rect().contains(inRow)) << chip->text().toStdString() << " at " << inRow.right() << " of " << row->width();
        // Catches a button squeezed below its natural width, which would still lie inside the row.
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString();
        // A row could itself run past the window's edge, so being inside the row is not enough.
        const QRect inWindow(chip->mapTo(rig.window(), QPoint(0, 0)), chip->size());
        EXPECT_TRUE(rig.window()->rect().contains(inWindow)) << chip->text().toStdString() << " at " << inWindow.right();
      }
      payClick(rig, QStringLiteral("pos-add-tender"));
      QList<QComboBox *> boxes;
      ASSERT_TRUE(rig.settleUntil([&] {
        boxes.clear();
        for (QComboBox *box : rig.window()->findChildren<QComboBox *>()) {
          if (box->isVisible() && box->objectName().startsWith(QStringLiteral("tender-kind-"))) boxes.push_back(box);
        }
        return boxes.size() == 2;
      }));
      for (QComboBox *box : boxes) {
        for (int i = 0; i < box->count(); ++i) {
          // Selecting each method makes its label the current text, so the longest is measured
          // too, whichever it is in this language.
          box->setCurrentIndex(i);
          rig.settle(5);
          const int need = box->fontMetrics().horizontalAdvance(box->currentText());
          EXPECT_GE(shownTextWidth(box), need) << box->currentText().toStdString() << " in " << box->width();
        }
      }
      QTest::keyClick(boxes.front(), Qt::Key_Escape);
      rig.settle(100);
    }
  }
}

}  // namespace
}  // namespace tavro::pos_pay_test
