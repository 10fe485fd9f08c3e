/*
 * Checks cart discounts on two levels. The value tests call CartDiscount directly: how it spreads
 * over line totals, what amount it books, which refusal wins, and how it is written as text and
 * JSON. The notifier tests run a till container in which CartDiscountNotifier books into the
 * PosCartNotifier state, either as a cart-wide flat amount or on a single line. Removing lines
 * from the cart then makes the notifier measure, move, withdraw or drop the discount.
 */
#include "tavrolinde_mobile/src/state/cart_discount.h"

#include <gtest/gtest.h>

#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

namespace tavro::cart_discount_test {

CartDiscount fixedCart(qint64 paisa) { return CartDiscount{CartDiscountKind::fixed, paisa, CartScope{}}; }
// Percentages are whole hundredths of a percent, so 1250 means 12.50 %.
CartDiscount percentCart(qint64 hundredths) { return CartDiscount{CartDiscountKind::percent, hundredths, CartScope{}}; }

// Shares follow the line totals and are rounded per line: 10 over 7, 5 and 3 gives 4.67, 3.33 and
// 2, so 5, 3 and 2. A fixed discount stops at the total it covers, so 99999 over 500 takes 500.
// Exact halves go to the even number: 5 % of 10 is 0.5 and gives 0, 5 % of 30 is 1.5 and gives 2.
// A line index outside the list takes nothing.
TEST(CartDiscountValue, Spreading) {
  struct Case {
    CartDiscount discount;
    QList<qint64> totals;
    QList<qint64> shares;
    // For percentages this can be less than the sum of the shares, because it ends on a whole
    // hundred: 125 + 125 is 250 but books 200, and 123 books 100. Fixed amounts are booked as they
    // are, such as 10.
    qint64 booked;
  };
  const Case cases[] = {
      {fixedCart(10), {7, 5, 3}, {5, 3, 2}, 10},
      {fixedCart(1000), {3000, 2000, 0}, {600, 400, 0}, 1000},
      {fixedCart(99999), {300, 200}, {300, 200}, 500},
      {percentCart(1250), {999, 1001}, {125, 125}, 200},
      {percentCart(500), {10}, {0}, 0},
      {percentCart(500), {30}, {2}, 0},
      {CartDiscount{CartDiscountKind::percent, 1000, LineScope{0}}, {1234}, {123}, 100},
      {CartDiscount{CartDiscountKind::fixed, 5000, LineScope{1}}, {100, 3000}, {0, 3000}, 3000},
      {CartDiscount{CartDiscountKind::fixed, 50, LineScope{5}}, {100}, {0}, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.discount.apply(c.totals), c.shares) << c.discount.value;
    EXPECT_EQ(c.discount.appliedAmountPaisa(c.totals), c.booked) << c.discount.value;
  }
}

TEST(CartDiscountValue, ValidationAndTexts) {
  // The discount's own value is checked too: 10001 is refused although the measured percentage
  // passed in is 0.
  EXPECT_EQ(percentCart(10001).validate(0, 500, 0)->kind, CartDiscountErrorKind::percentExceedsHundred);
  const std::optional<CartDiscountError> capped = percentCart(1500).validate(1500, 1000, 10000);
  ASSERT_TRUE(capped);
  EXPECT_EQ(capped->message, "Discount of 15.00% exceeds cashier cap of 10.00%. Manager PIN required.");
  CartDiscount override = percentCart(1500);
  override.overrideLogged = true;
  override.managerPinHash = QString();
  // The override flag alone does not lift the cap; a manager PIN hash must come with it.
  EXPECT_EQ(override.validate(1500, 1000, 10000)->kind, CartDiscountErrorKind::overrideRequiresPin);
  override.managerPinHash = QStringLiteral("abc");
  EXPECT_FALSE(override.validate(1500, 1000, 10000));
  // The measured 99999 is also far over a cap of 0, so this pins that the negative value is
  // reported first.
  EXPECT_EQ(percentCart(-1).validate(99999, 0, 0)->kind, CartDiscountErrorKind::negativeValue);
  EXPECT_EQ(fixedCart(501).validate(0, 500, 500)->kind, CartDiscountErrorKind::fixedExceedsScopeTotal);

  EXPECT_EQ(percentCart(1250).formatForDisplay(), "12.50%");
  CartDiscount line{CartDiscountKind::fixed, 700, LineScope{2}, QStringLiteral("usr-1")};
  line.reason = QStringLiteral("regular");
  // The JSON is compared as text, so the order of the keys counts as well as their values.
  EXPECT_EQ(line.toJson().dump(),
            R"({"kind":"fixed","value":700,"scope":"line:2","applied_by":"usr-1","override_logged":false,"reason":"regular"})");
  EXPECT_EQ(percentCart(1).toJson()["applied_by"], nullptr);
}

Product item(const QString &id, qint64 price) {
  Product product;
  product.id = id;
  product.name = id;
  product.sellingPriceMinor = Money(price);
  product.packSize = 1;
  product.uom = QStringLiteral("piece");
  return product;
}

// Every test starts with lines of 60,000, 30,000 and 10,000, a total of 100,000. The discount
// provider is read before the first line is added, so its notifier is already there when the cart
// changes.
class CartDiscountNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)till_.container->read(cartDiscountProvider);
    for (const auto &[id, price] : {std::pair{"a", 60000}, std::pair{"b", 30000}, std::pair{"c", 10000}}) {
      const Product product = item(QString::fromUtf8(id), price);
      Batch batch;
      batch.id = QStringLiteral("b-") + product.id;
      batch.productId = product.id;
      ASSERT_TRUE(cart().addLine(product, batch, {100}));
    }
  }
  PosCartNotifier &cart() { return till_.container->notifier(posCartProvider); }
  CartDiscountNotifier &discount() { return till_.container->notifier(cartDiscountProvider); }

  test::TillFixture till_;  // cashier cap 10 %
};

TEST_F(CartDiscountNotifierTest, BookingAndReplacing) {
  discount().setDiscount(fixedCart(5000));
  EXPECT_EQ(cart().state().discount, Discount(FlatDiscount{Money(5000)}));
  // A line discount replaces the cart-wide one: the flat amount must go as the line amount is
  // booked, or both would be taken off.
  discount().setDiscount(CartDiscount{CartDiscountKind::fixed, 2000, LineScope{1}});
  EXPECT_EQ(cart().state().discount, Discount(NoDiscount{}));
  EXPECT_EQ(cart().state().lines[1].lineDiscountPaisa, 2000);
  till_.container->set(posDiscountOverrideCredsProvider, DiscountOverrideCreds{QStringLiteral("1234"), QStringLiteral("m")});
  // Later lines move down, so removing index 0 three times empties the cart. The discount and the
  // manager credentials entered for it must both be gone by then.
  for (int i = 0; i < 3; ++i) cart().removeLine(0);
  EXPECT_FALSE(discount().state().discount);
  EXPECT_FALSE(till_.container->read(posDiscountOverrideCredsProvider));
}

TEST_F(CartDiscountNotifierTest, AFixedDiscountIsCappedAndMeasuredAgainWhenLinesGo) {
  // 8,000 of 100,000 (8 %) is within the 10 % cap; after the 60,000 line goes it would be 20 % of 40,000.
  discount().setDiscount(fixedCart(8000));
  cart().removeLine(0);
  EXPECT_FALSE(discount().state().discount);
  // The withdrawn error records why the discount went, which sets this case apart from a discount
  // that simply ended.
  ASSERT_TRUE(discount().state().withdrawn);
  EXPECT_EQ(discount().state().withdrawn->kind, CartDiscountErrorKind::exceedsCashierMax);
  EXPECT_EQ(cart().state().discount, Discount(NoDiscount{}));
}

// The approved 8,000 becomes 20 % of the remaining 40,000 and still stays, because the override
// and PIN hash travel with it. A percentage keeps its rate when the total shrinks, so only the
// booked amount has to change.
TEST_F(CartDiscountNotifierTest, AnApprovedDiscountStaysAndAPercentageFollowsTheTotals) {
  CartDiscount approved = fixedCart(8000);
  approved.overrideLogged = true;
  approved.managerPinHash = QStringLiteral("hash");
  discount().setDiscount(approved);
  cart().removeLine(0);
  EXPECT_TRUE(discount().state().discount);
  EXPECT_EQ(cart().state().discount, Discount(FlatDiscount{Money(8000)}));

  discount().setDiscount(percentCart(500));  // 5 % of 40,000
  EXPECT_EQ(cart().state().discount, Discount(FlatDiscount{Money(2000)}));
  cart().removeLine(0);  // 5 % of 10,000
  EXPECT_EQ(cart().state().discount, Discount(FlatDiscount{Money(500)}));
}

TEST_F(CartDiscountNotifierTest, ALineDiscountFollowsItsLineAndEndsWithIt) {
  // Even against its own line of 10,000 this is exactly 10 %, which does not exceed the cap.
  discount().setDiscount(CartDiscount{CartDiscountKind::fixed, 1000, LineScope{2}});
  cart().removeLine(0);
  ASSERT_TRUE(discount().state().discount);
  // The discounted line moved from index 2 to 1, so the scope must move too; an unchanged index
  // would point past the end of the two remaining lines.
  EXPECT_EQ(std::get<LineScope>(discount().state().discount->scope).index, 1);
  EXPECT_EQ(cart().state().lines[1].lineDiscountPaisa, 1000);
  EXPECT_EQ(cart().state().lines[0].lineDiscountPaisa, 0);
  cart().removeLine(1);
  EXPECT_FALSE(discount().state().discount);
  // Losing its line ends the discount without a refusal, so no error is left behind.
  EXPECT_FALSE(discount().state().withdrawn);
  EXPECT_EQ(cart().state().lines[0].lineDiscountPaisa, 0);
}

TEST_F(CartDiscountNotifierTest, OwnersAreNotMeasuredAgainstTheCap) {
  AuthUser owner;
  owner.id = QStringLiteral("usr-owner");
  owner.role = QStringLiteral("owner");
  // The owner signs in before the discount is set. The same 8,000 and the same removal lead to a
  // withdrawal for the cashier in the test above.
  till_.container->set(test::tillTestUser, owner);
  discount().setDiscount(fixedCart(8000));
  cart().removeLine(0);
  EXPECT_TRUE(discount().state().discount);
}

}  // namespace tavro::cart_discount_test
