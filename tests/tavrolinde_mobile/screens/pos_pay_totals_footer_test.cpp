// The cart totals and the cart footer on the sell screen: the discount button and its clear button, a
// line's discount from its total, the VAT label, hold and abandon, the attached customer's due and the
// receipt note's counter.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/pos_cart_footer_p.h"
#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/state/held_carts.h"

namespace tavro::pos_pay_test {
namespace {

// Checks the money rows and the footer of the sell screen against the cart state behind them. A
// test opens the screen, adds lines with addLine, then acts by clicking widgets by object name or
// by writing straight to the container's providers. Results are read from both sides: the text and
// visibility of widgets, and the cart, discount, payment and customer state. Provider writes need
// a settle before the widgets are read, since the labels follow the state. The receipt note is
// tested apart, as a field of its own placed in the rig's window.
struct ScreenRig {
  explicit ScreenRig(BusinessVertical vertical = BusinessVertical::virarozi) : rig(vertical) {
    // The screen is up before anyone signs in, so the owner's sign-in reaches a screen that is
    // already open.
    rig.openScreen();
    signInAs(rig, QStringLiteral("owner"), QStringLiteral("u-owner"));
  }
  PosSellRig rig;
};

TEST(PosPayTotals, TheDiscountInForceShowsWithItsClearButton) {
  ScreenRig s;
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Napa"), 100000);
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-cart-discount-btn")), nullptr);
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-cart-discount-btn")), QStringLiteral("Add discount"));
  EXPECT_FALSE(payVisible(s.rig, QStringLiteral("pos-cart-discount-clear")));
  // The line was added without a VAT rate, so the row stays hidden and nothing stands between
  // subtotal and total.
  EXPECT_FALSE(payVisible(s.rig, QStringLiteral("pos-totals-vat")));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-totals-subtotal-amount")), payText(s.rig, QStringLiteral("pos-totals-total-amount")));
  // The percentage is in hundredths of a percent and the amounts in minor units: 1000 is 10.00%,
  // which takes 10000 (Tk 100.00) off the line's 100000 and leaves Tk 900.00. Writing to the
  // notifier skips the discount dialog.
  s.rig.container->notifier(cartDiscountProvider)
      .setDiscount(CartDiscount{CartDiscountKind::percent, 1000, CartScope{}, QStringLiteral("u-owner")});
  s.rig.settle();
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-cart-discount-btn")), QStringLiteral("Discount: 10.00%"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-totals-discount-amount")), QStringLiteral("- Tk 100.00"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-totals-total-amount")), QStringLiteral("Tk 900.00"));
  payClick(s.rig, QStringLiteral("pos-cart-discount-clear"));
  s.rig.settle();
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-cart-discount-btn")), QStringLiteral("Add discount"));
  EXPECT_FALSE(s.rig.container->read(cartDiscountProvider).discount);
}

TEST(PosPayTotals, ALineTotalOpensTheLineDiscountAndClearingRemovesIt) {
  ScreenRig s;
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Napa"), 20000);
  addLine(s.rig, QStringLiteral("p2"), QStringLiteral("Seclo"), 30000);
  // Line numbers in widget names start at 0, so this is Seclo at Tk 300.00, not Napa.
  payClick(s.rig, QStringLiteral("pos-line-discount-1"));
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-discount-value")), nullptr);
  EXPECT_TRUE(payFind<QToolButton>(s.rig, QStringLiteral("pos-discount-scope-line"))->isChecked());
  payType(s.rig, QStringLiteral("pos-discount-value"), QStringLiteral("10"));
  payClick(s.rig, QStringLiteral("pos-discount-apply"));
  // 10% of Seclo's 30000 is 3000, shown as Tk 30.00. A discount over the whole cart would have
  // given Tk 50.00.
  s.rig.settleUntil([&] { return payVisible(s.rig, QStringLiteral("pos-totals-line-discount")); });
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-totals-line-discount-amount")), QStringLiteral("- Tk 30.00"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-cart-discount-btn")), QStringLiteral("Discount: 10.00%"));
  // The footer button names the line's discount, but its amount is counted in the line discount
  // row alone. The cart discount row stays at zero, so the same Tk 30.00 is not shown twice.
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-totals-discount-amount")), QStringLiteral("- Tk 0.00"));
  payClick(s.rig, QStringLiteral("pos-cart-discount-clear"));
  s.rig.settle();
  EXPECT_FALSE(payVisible(s.rig, QStringLiteral("pos-totals-line-discount")));
  // Clearing has to take the discount off the line itself as well. Hiding the row alone would
  // leave the line's lower price in the cart.
  EXPECT_EQ(s.rig.cart().lineDiscountTotal().minor(), 0);
}

TEST(PosPayTotals, TheVatLabelNamesARateOnlyWhenTheLinesShareIt) {
  // Rates are in hundredths of a percent, and a whole rate drops its decimals: 1500 reads 15%, 750
  // reads 7.50%. A line without a rate does not count as a different one, so 750 beside none still
  // names 7.50%. Two real rates leave the bare word.
  const struct {
    std::optional<qint64> first;
    std::optional<qint64> second;
    const char *label;
  } cases[] = {{1500, 1500, "VAT 15%"}, {750, std::nullopt, "VAT 7.50%"}, {750, 1500, "VAT"}};
  for (const auto &c : cases) {
    // A new rig for each case keeps the lines of the case before out of the comparison of rates.
    ScreenRig s;
    addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Soap"), 10000, 1, c.first);
    addLine(s.rig, QStringLiteral("p2"), QStringLiteral("Shampoo"), 20000, 1, c.second);
    s.rig.settle();
    QWidget *row = payWait(s.rig, QStringLiteral("pos-totals-vat"));
    ASSERT_NE(row, nullptr) << c.label;
    QStringList texts;
    // The row's labels are gathered together and the wanted text is looked for among them, so the
    // test does not depend on which child holds it.
    for (QLabel *label : row->findChildren<QLabel *>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains(QString::fromLatin1(c.label))) << texts.join('|').toStdString();
  }
}

TEST(PosPayFooter, HoldParksTheSaleAndAbandonThrowsItAwayOnceAsked) {
  ScreenRig s;
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Napa"), 20000);
  // Hold acts at once, with no question, and leaves an empty cart for the next sale.
  payClick(s.rig, QStringLiteral("pos-hold-cart"));
  EXPECT_EQ(s.rig.snackText(), QStringLiteral("Sale held — start the next customer."));
  EXPECT_TRUE(s.rig.cart().lines.isEmpty());

  addLine(s.rig, QStringLiteral("p2"), QStringLiteral("Seclo"), 30000);
  // The second sale is given a customer, a payment, a validated prescription and a discount, so
  // that abandoning it has something to clear in each of these places.
  Customer customer;
  customer.id = QStringLiteral("c-9");
  customer.phone = QStringLiteral("01700000000");
  customer.name = QStringLiteral("Rahima Begum");
  // A negative balance is what the customer owes: -25000 shows as Due Tk 250, without decimals.
  // The next test uses the opposite sign.
  customer.onAccountBalanceMinor = -25000;
  applyAttachedCustomer(*s.rig.container, customer, true, false);
  s.rig.container->notifier(posPaymentsProvider).add(Payment{PaymentKind::cash, Money(100), std::nullopt, std::nullopt});
  s.rig.container->set(hasValidatedRxProvider, true);
  s.rig.container->notifier(cartDiscountProvider)
      .setDiscount(CartDiscount{CartDiscountKind::percent, 500, CartScope{}, QStringLiteral("u-owner")});
  s.rig.settle();
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-attached-customer-text")), QStringLiteral("Rahima Begum · Due Tk 250"));
  // Abandon asks first, in its own words: Cancel keeps the sale as it was, Abandon throws it away.
  payClick(s.rig, QStringLiteral("pos-abandon-cart"));
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-void-confirm")), nullptr);
  QStringList asked;
  for (QLabel *label : payFind(s.rig, QStringLiteral("pos-void-confirm"))->findChildren<QLabel *>()) asked << label->text();
  EXPECT_TRUE(asked.contains(QStringLiteral("Abandon this sale?"))) << asked.join(QStringLiteral(" | ")).toStdString();
  // The texts are joined before the search, so the word is caught inside a longer sentence too.
  // The widget names do say void, but the cashier does not see them.
  EXPECT_FALSE(asked.join(QLatin1Char(' ')).contains(QStringLiteral("Void"))) << "Abandon is no void";
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-void-confirm-ok")), QStringLiteral("Abandon"));
  payClick(s.rig, QStringLiteral("pos-void-confirm-cancel"));
  s.rig.settle();
  EXPECT_EQ(s.rig.cart().lines.size(), 1);
  EXPECT_TRUE(s.rig.container->read(posAttachedCustomerProvider));
  payClick(s.rig, QStringLiteral("pos-abandon-cart"));
  payClick(s.rig, QStringLiteral("pos-void-confirm-ok"));
  s.rig.settle();
  // The sale is spread over several providers, not held in the cart alone. Any one left uncleared
  // would carry this customer, payment, prescription or discount into the next sale.
  EXPECT_TRUE(s.rig.cart().lines.isEmpty());
  EXPECT_EQ(s.rig.cart().customerId, std::nullopt);
  EXPECT_TRUE(s.rig.container->read(posPaymentsProvider).isEmpty());
  EXPECT_FALSE(s.rig.container->read(posAttachedCustomerProvider));
  EXPECT_FALSE(s.rig.container->read(hasValidatedRxProvider));
  EXPECT_FALSE(s.rig.container->read(cartDiscountProvider).discount);
}

TEST(PosPayFooter, TheCustomerChipAndThePrescriptionButton) {
  ScreenRig s;
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Napa"), 20000);
  Customer customer;
  customer.id = QStringLiteral("c-1");
  customer.phone = QStringLiteral("01811111111");
  customer.onAccountBalanceMinor = 10000;
  applyAttachedCustomer(*s.rig.container, customer, false, false);
  // No name: the phone stands in; a credit balance owes nothing.
  EXPECT_TRUE(s.rig.settleUntil([&] { return payText(s.rig, QStringLiteral("pos-attached-customer-text")) == QStringLiteral("01811111111 · Due Tk 0"); }))
      << payText(s.rig, QStringLiteral("pos-attached-customer-text")).toStdString();
  // Detaching takes away the customer but leaves the sale's line in the cart.
  payClick(s.rig, QStringLiteral("pos-detach-customer"));
  s.rig.settle();
  EXPECT_TRUE(payVisible(s.rig, QStringLiteral("pos-attach-customer")));
  EXPECT_EQ(s.rig.cart().customerId, std::nullopt);
  EXPECT_EQ(s.rig.cart().lines.size(), 1);

  // One button has two roles. With a validated prescription a click clears the flag; without one,
  // the next click opens the sheet to attach it.
  s.rig.container->set(hasValidatedRxProvider, true);
  s.rig.settle();
  payClick(s.rig, QStringLiteral("pos-attach-rx"));
  EXPECT_FALSE(s.rig.container->read(hasValidatedRxProvider));
  payClick(s.rig, QStringLiteral("pos-attach-rx"));
  EXPECT_NE(payWait(s.rig, QStringLiteral("pos-rx-attach")), nullptr);
  payClick(s.rig, QStringLiteral("pos-rx-cancel"));

  ScreenRig shop(BusinessVertical::supermarket);
  addLine(shop.rig, QStringLiteral("p1"), QStringLiteral("Rice 5 kg"), 50000);
  // Waiting for the hold button shows that the footer has been built, so the missing prescription
  // button below is a matter of the shop's kind and not of timing.
  ASSERT_NE(payWait(shop.rig, QStringLiteral("pos-hold-cart")), nullptr);
  EXPECT_FALSE(payVisible(shop.rig, QStringLiteral("pos-attach-rx")));
}

TEST(PosPayFooter, TheNoteCounterCountsDownToTheReceiptsLimit) {
  // The first argument is the length already used and the second picks Bengali: 200 - 7 leaves
  // 193. There is no singular form, and at 200 the countdown gives way to a sentence.
  EXPECT_EQ(SaleNoteField::counterText(0, false), QStringLiteral("200 characters left"));
  EXPECT_EQ(SaleNoteField::counterText(199, false), QStringLiteral("1 characters left"));
  EXPECT_EQ(SaleNoteField::counterText(7, true), QStringLiteral("আর 193 অক্ষর লেখা যাবে"));
  EXPECT_TRUE(SaleNoteField::counterText(200, false).startsWith(QStringLiteral("That is the full 200 characters")));

  PosSellRig rig;
  // The screen is opened for its window, which the note fields below are placed in.
  rig.openScreen();
  auto *field = new SaleNoteField(QString(), rig.window());
  field->show();
  EXPECT_FALSE(field->isOpen());
  QTest::mouseClick(field->findChild<QPushButton *>(QStringLiteral("pos-sale-note-open")), Qt::LeftButton);
  auto *input = field->findChild<QLineEdit *>(QStringLiteral("pos-sale-note-input"));
  // 205 keys are five more than fit. The extra ones are dropped and the first 200 characters stay.
  QTest::keyClicks(input, QString(205, QLatin1Char('a')));
  EXPECT_EQ(field->text().size(), 200);
  EXPECT_TRUE(field->findChild<QLabel *>(QStringLiteral("pos-sale-note-counter"))->text().startsWith(QStringLiteral("That is the full")));
  QTest::mouseClick(field->findChild<QPushButton *>(QStringLiteral("pos-sale-note-clear")), Qt::LeftButton);
  // Clear does two things: it empties the note and folds the field back to its opening button.
  EXPECT_FALSE(field->isOpen());
  EXPECT_TRUE(field->text().isEmpty());
  // A note already there opens the field at once.
  SaleNoteField reopened(QStringLiteral("Deliver at 6"), rig.window());
  EXPECT_TRUE(reopened.isOpen());
  // The heap field is deleted here and the stack one goes at the end of the scope, both before the
  // rig, declared first, takes its window down.
  delete field;
}

}  // namespace
}  // namespace tavro::pos_pay_test
