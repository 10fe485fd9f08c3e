/*
 * Checks the money arithmetic of a cart, from single lines up to the final total and the change
 * for a payment. Builder functions make lines and carts, cartTotalsOf reads the results into one
 * struct, and tables of worked examples compare all figures at once. Amounts are whole paisa and
 * VAT rates are basis points, where 10,000 is 100 percent, so the tests also fix where fractions
 * are cut. The chain under test runs from line totals through discounts to the taxable amount,
 * then VAT and the total.
 */
#include "tavrolinde_mobile/src/pos/cart_totals.h"

#include "tests/tavrolinde_mobile/pos/till_fixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace tavro {
namespace {

using till_fixtures::makeTillLine;

// Every amount of a cart, in paisa, to compare in one go.
struct CartTotalsFigures {
  // The order of these fields matters: cartTotalsOf and the expected figures in the tables fill
  // them by position, and all share one type, so a swap would compile unnoticed. totalDiscount
  // adds the line and flat discounts only; promoDiscount stands beside it and is not included.
  qint64 subtotal, lineDiscountTotal, discountAmount, promoDiscount, totalDiscount, taxable, vat, total;
  bool operator==(const CartTotalsFigures &) const = default;
};

// GoogleTest uses this to print named amounts when a comparison fails, rather than raw bytes.
std::ostream &operator<<(std::ostream &out, const CartTotalsFigures &f) {
  return out << "{subtotal " << f.subtotal << ", line discounts " << f.lineDiscountTotal << ", flat "
             << f.discountAmount << ", promo " << f.promoDiscount << ", total discount " << f.totalDiscount
             << ", taxable " << f.taxable << ", vat " << f.vat << ", total " << f.total << "}";
}

CartTotalsFigures cartTotalsOf(const Cart &cart) {
  return {cart.subtotal().minor(),      cart.lineDiscountTotal().minor(), cart.discountAmount().minor(),
          cart.promoDiscount().minor(), cart.totalDiscount().minor(),     cart.taxableAmount().minor(),
          cart.vat().minor(),           cart.total().minor()};
}

// A rate of nullopt, written as {} in many calls, makes the line take the cart's default rate.
// That differs from a rate of 0, which keeps the line free of VAT whatever the default is.
CartLine cartTotalsLine(qint64 price, qint64 qty, std::optional<qint64> rate = std::nullopt, qint64 lineDiscount = 0,
                        qint64 promo = 0) {
  CartLine line = makeTillLine(price, qty);
  line.vatRateBps = rate;
  line.lineDiscountPaisa = lineDiscount;
  line.promoDiscountMinor = promo;
  return line;
}

// With the default arguments the cart has no flat discount and a default rate of 0, so VAT appears
// only where a test asks for it.
Cart cartTotalsCart(QList<CartLine> lines, Discount discount = NoDiscount{}, qint64 defaultRate = 0) {
  Cart cart;
  cart.lines = std::move(lines);
  cart.discount = discount;
  cart.defaultVatRateBps = defaultRate;
  return cart;
}

TEST(CartTotalsLine, TotalDiscountAndNet) {
  struct Case {
    qint64 price, qty;
    std::optional<qint64> override;
    qint64 lineDiscount;
    qint64 total, applied, net;
  };
  const std::vector<Case> cases = {
      {1250, 3, std::nullopt, 0, 3750, 0, 3750},     // 3 × 12.50
      {1250, 3, 10000, 0, 10000, 0, 10000},          // a fixed total wins over price and quantity
      {1000, 1, std::nullopt, 1500, 1000, 1000, 0},  // the line discount goes only up to the line total
      {1000, 2, std::nullopt, 300, 2000, 300, 1700},
      {1000, 2, std::nullopt, -300, 2000, 0, 2000},  // a negative line discount gives nothing
      {0, 5, std::nullopt, 100, 0, 0, 0},
  };
  for (const Case &c : cases) {
    CartLine line = cartTotalsLine(c.price, c.qty, std::nullopt, c.lineDiscount);
    // An empty override leaves price times quantity in force.
    line.lineTotalOverrideMinor = c.override;
    EXPECT_EQ(line.lineTotal().minor(), c.total) << c.price << " x " << c.qty;
    EXPECT_EQ(line.lineDiscountApplied().minor(), c.applied) << c.price << " x " << c.qty;
    EXPECT_EQ(line.lineNet().minor(), c.net) << c.price << " x " << c.qty;
  }
}

TEST(CartTotalsCart, WorkedExamples) {
  struct Case {
    const char *what;
    Cart cart;
    CartTotalsFigures expected;
  };
  // Expected figures follow the field order of CartTotalsFigures. In the two-rate case the lines
  // carry 1500 + 1000 = 2500 of VAT, and the flat discount leaves 27000 of 30000 taxable, so the
  // VAT is 2500 × 27000 / 30000 = 2250. Discounts thus reduce the VAT in proportion over the whole
  // cart, not line by line.
  const std::vector<Case> cases = {
      {"empty cart", Cart{}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"flat 500.00 on 300.00 with 50.00 of line discounts is given as 250.00",
       cartTotalsCart({cartTotalsLine(10000, 1, {}, 5000), cartTotalsLine(20000, 1)}, FlatDiscount{Money(50000)}),
       {30000, 5000, 25000, 0, 30000, 0, 0, 0}},
      {"no discount", cartTotalsCart({cartTotalsLine(10000, 1, {}, 5000), cartTotalsLine(20000, 1)}),
       {30000, 5000, 0, 0, 5000, 25000, 0, 25000}},
      {"10.00 with a 4.00 promotion and an 8.00 line discount is taxed at 0, never below",
       cartTotalsCart({cartTotalsLine(1000, 1, {}, 800, 400)}), {1000, 800, 0, 400, 800, 0, 0, 0}},
      {"19.99 at 500 bps: 99.95 paisa of VAT cut to 99", cartTotalsCart({cartTotalsLine(1999, 1, 500)}),
       {1999, 0, 0, 0, 0, 1999, 99, 2098}},
      {"100.00 at 1500 bps and 200.00 at 500 bps less a flat 30.00: VAT 25.00 x 270 / 300",
       cartTotalsCart({cartTotalsLine(10000, 1, 1500), cartTotalsLine(20000, 1, 500)}, FlatDiscount{Money(3000)}),
       {30000, 0, 3000, 0, 3000, 27000, 2250, 29250}},
      {"lines without a rate in a cart of rate 0 carry no VAT",
       cartTotalsCart({cartTotalsLine(10000, 2), cartTotalsLine(550, 3, {}, 50)}),
       {21650, 50, 0, 0, 50, 21600, 0, 21600}},
      {"the default rate taxes lines without their own; a line's own 0 stays 0",
       cartTotalsCart({cartTotalsLine(10000, 1), cartTotalsLine(10000, 1, 0)}, NoDiscount{}, 1500),
       {20000, 0, 0, 0, 0, 20000, 1500, 21500}},
      {"a negative default counts as 0", cartTotalsCart({cartTotalsLine(10000, 1)}, NoDiscount{}, -1500),
       {10000, 0, 0, 0, 0, 10000, 0, 10000}},
      {"20,000 bps is VAT of twice the line total", cartTotalsCart({cartTotalsLine(1234, 1, 20000)}),
       {1234, 0, 0, 0, 0, 1234, 2468, 3702}},
      {"a promotion is capped at its line total and not reduced by the line discount",
       cartTotalsCart({cartTotalsLine(500, 2, 1000, 300, 1500)}), {1000, 300, 0, 1000, 300, 0, 0, 0}},
      {"all three discounts scale the VAT over the whole cart",
       cartTotalsCart({cartTotalsLine(10000, 1, 1500, 1000), cartTotalsLine(5000, 2, 0, 0, 500)},
                      FlatDiscount{Money(1500)}),
       // VAT lines 1500 and 0; discounts 1000 + 1500 + 500 = 3000; 1500 × 17000 / 20000 = 1275.
       {20000, 1000, 1500, 500, 2500, 17000, 1275, 18275}},
      {"the flat cap ignores promotions",
       cartTotalsCart({cartTotalsLine(1000, 1, {}, 0, 600)}, FlatDiscount{Money(900)}),
       {1000, 0, 900, 600, 900, 0, 0, 0}},
      {"VAT after discounts cuts toward zero",
       cartTotalsCart({cartTotalsLine(333, 1, 1500), cartTotalsLine(333, 1, 1500)}, FlatDiscount{Money(1)}),
       // VAT lines 49 + 49 = 98; 98 × 665 / 666 = 97.85 → 97.
       {666, 0, 1, 0, 1, 665, 97, 762}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(cartTotalsOf(c.cart), c.expected) << c.what;
  }
}

TEST(CartTotalsVat, LinesAreCutOneByOneAndRatesHeldInRange) {
  // The rate of five billion bps is held at 1,073,741,824, so one paisa is taxed at 1073741824 /
  // 10000 = 107374 after the cut. The last line gives 1000 × 750 / 10000 = 75.
  QList<CartLine> lines = {cartTotalsLine(1999, 1, 500),  cartTotalsLine(1999, 1, 500),
                           cartTotalsLine(-500, 1, 1500), cartTotalsLine(1, 1, 5000000000LL),
                           cartTotalsLine(1000, 1, -200), cartTotalsLine(1000, 1)};
  // Each line is cut on its own (99 + 99, not 199.9 → 199); a negative total is not taxed; the rate is held
  // at 2^30 bps; a negative own rate counts as 0; the last line takes the default.
  const QList<qint64> expected = {99, 99, 0, 107374, 0, 75};
  EXPECT_EQ(computeVatLines(lines, 750), expected);
  EXPECT_EQ(computeVatLines({}, 750), QList<qint64>{});
}

TEST(CartTotalsVat, AnOverriddenLineTotalIsTaxedAndDiscountedAsItStands) {
  // The price of 100 plays no part once the override is set. VAT on 11500 at 1500 bps is 1725, and
  // the flat 1500 leaves 10000 taxable, so 1725 × 10000 / 11500 = 1500 and the total is 11500
  // again.
  CartLine line = cartTotalsLine(100, 1, 1500);
  line.lineTotalOverrideMinor = 11500;
  const Cart cart = cartTotalsCart({line}, FlatDiscount{Money(1500)});
  EXPECT_EQ(cartTotalsOf(cart), (CartTotalsFigures{11500, 0, 1500, 0, 1500, 10000, 1500, 11500}));
}

TEST(CartTotalsVat, HugeAmountsSaturateInsteadOfWrapping) {
  // Four times half the maximum is about twice what a qint64 can hold, so the subtotal must
  // already stop at the limit.
  const qint64 big = std::numeric_limits<qint64>::max() / 2;
  const Cart cart = cartTotalsCart({cartTotalsLine(big, 4, 20000)});
  EXPECT_EQ(cart.subtotal().minor(), std::numeric_limits<qint64>::max());
  // Only the sign is checked, because a product that wrapped around could come out negative.
  EXPECT_GT(cart.vat().minor(), 0);
  // Adding VAT to a taxable amount that is already at the limit must not overflow either.
  EXPECT_EQ(cart.total().minor(), std::numeric_limits<qint64>::max());
}

TEST(CartTotalsChange, OnlyACashTenderWithTenderedAmountHasChange) {
  struct Case {
    PaymentKind kind;
    qint64 amount;
    std::optional<qint64> tendered;
    std::optional<qint64> change;
  };
  // A change of 0 and no change at all are different results: cash tendered at or below the amount
  // due gives 0, while a missing tendered amount or another payment kind gives nullopt. The first
  // case is 100000 - 87000 = 13000.
  const std::vector<Case> cases = {
      {PaymentKind::cash, 87000, 100000, 13000},
      {PaymentKind::cash, 87000, 87000, 0},
      {PaymentKind::cash, 87000, 50000, 0},
      {PaymentKind::cash, 87000, std::nullopt, std::nullopt},
      {PaymentKind::card, 87000, 100000, std::nullopt},
      {PaymentKind::bkash, 87000, 100000, std::nullopt},
      {PaymentKind::cash, 0, 5000000000LL, 2147483648LL},  // held at 2^31
  };
  for (const Case &c : cases) {
    Payment payment{c.kind, Money(c.amount), std::nullopt, std::nullopt};
    // The tendered amount is set only when the case has one, so the payment otherwise keeps its
    // nullopt.
    if (c.tendered) payment.tendered = Money(*c.tendered);
    const auto change = payment.changeDue();
    // The Money result is turned into an optional number, which lets one comparison cover both the
    // amount and its absence.
    EXPECT_EQ(change ? std::optional<qint64>(change->minor()) : std::nullopt, c.change)
        << toString(c.kind).toStdString() << " " << c.amount;
  }
}

}  // namespace
}  // namespace tavro
