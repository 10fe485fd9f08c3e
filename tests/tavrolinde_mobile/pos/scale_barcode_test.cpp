/*
 * Checks the path from a scanned scale label to a quantity on a cart line. A 13-digit label is
 * parsed into a PLU, a mode and a value, the PLU gives the keys for finding the product, and the
 * parse together with that product gives a quantity in thousandths of the unit. Fixed tables cover
 * each step, and a seeded random test compares the price division with floating-point arithmetic.
 */
#include "tavrolinde_mobile/src/pos/scale_barcode.h"

#include "tavrolinde_mobile/src/labels/label_code.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tavro {
namespace {

// A scale label with the right check digit for its first twelve digits.
QString scaleLabelWithCheck(const QString &twelve) { return twelve + QString::number(ean13CheckDigit(twelve)); }

// A label is two prefix digits, five of PLU, five of value and a check digit: 2000042012342 splits
// into 20, 00042, 01234 and 2. The last case shows that blanks around the text are trimmed.
TEST(ScaleBarcodeParse, WorkedLabels) {
  struct Case {
    QString text;
    ScaleBarcodeParse expected;
    QStringList keys;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("2000042012342"), {QStringLiteral("00042"), ScaleValueMode::price, 1234}, {"00042", "42"}},
      {QStringLiteral("2500042015003"), {QStringLiteral("00042"), ScaleValueMode::weight, 1500}, {"00042", "42"}},
      {QStringLiteral("2100007050003"), {QStringLiteral("00007"), ScaleValueMode::price, 5000}, {"00007", "7"}},
      {QStringLiteral("2900123002500"), {QStringLiteral("00123"), ScaleValueMode::weight, 250}, {"00123", "123"}},
      {QStringLiteral("  2000042012342\t"), {QStringLiteral("00042"), ScaleValueMode::price, 1234}, {"00042", "42"}},
  };
  for (const Case &c : cases) {
    const auto parsed = parseScaleBarcode(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text.toStdString();
    EXPECT_EQ(*parsed, c.expected) << c.text.toStdString();
    // The padded PLU comes first, then the form without leading zeros.
    EXPECT_EQ(pluLookupKeys(parsed->plu), c.keys) << c.text.toStdString();
  }
}

TEST(ScaleBarcodeParse, EveryPrefixOfTheInStoreRangeAndNoOther) {
  for (int prefix = 0; prefix <= 99; ++prefix) {
    const QString twelve = QStringLiteral("%1%2").arg(prefix, 2, 10, QLatin1Char('0')).arg("0004201234");
    // The check digit is computed for each prefix, so a refusal can only come from the prefix
    // itself.
    const auto parsed = parseScaleBarcode(scaleLabelWithCheck(twelve));
    if (prefix >= 20 && prefix <= 24) {
      ASSERT_TRUE(parsed) << prefix;
      EXPECT_EQ(parsed->mode, ScaleValueMode::price) << prefix;
    } else if (prefix >= 25 && prefix <= 29) {
      ASSERT_TRUE(parsed) << prefix;
      EXPECT_EQ(parsed->mode, ScaleValueMode::weight) << prefix;
    } else {
      EXPECT_FALSE(parsed) << prefix;
    }
  }
  // The prefix must be exactly two digits; a valid start such as 20 in 200 is not enough.
  EXPECT_FALSE(modeForScalePrefix(u"2"));
  EXPECT_FALSE(modeForScalePrefix(u"2a"));
  EXPECT_FALSE(modeForScalePrefix(u"200"));
}

TEST(ScaleBarcodeParse, RefusesWhatIsNoScaleLabel) {
  // The entries built with scaleLabelWithCheck have a correct check digit, so they fail for their
  // prefix or zero value alone.
  const std::vector<QString> refused = {
      QStringLiteral("2000042012343"),   // wrong check digit
      QStringLiteral("200004201234"),    // twelve digits
      QStringLiteral("20000420123420"),  // fourteen
      QStringLiteral("20000420a2342"),   // a letter
      QStringLiteral("2000042 012342"),  // a blank inside
      QStringLiteral("০২000042012342"),  // a Bengali digit
      scaleLabelWithCheck(QStringLiteral("020004201234")),  // prefix 02
      scaleLabelWithCheck(QStringLiteral("300004201234")),  // prefix 30
      scaleLabelWithCheck(QStringLiteral("200004200000")),  // value 00000
      QString(),
  };
  for (const QString &text : refused) EXPECT_FALSE(parseScaleBarcode(text)) << text.toStdString();
}

TEST(ScaleBarcodeParse, ZeroPluHasOnlyItself) {
  const auto parsed = parseScaleBarcode(scaleLabelWithCheck(QStringLiteral("250000000250")));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->plu, QStringLiteral("00000"));
  EXPECT_EQ(parsed->value, 250);
  // Stripping the zeros from 00000 would leave an empty key, so just the padded form is returned.
  // In 12345 there is nothing to strip, and the key is not listed twice.
  EXPECT_EQ(pluLookupKeys(parsed->plu), QStringList{QStringLiteral("00000")});
  EXPECT_EQ(pluLookupKeys(QStringLiteral("12345")), QStringList{QStringLiteral("12345")});
}

TEST(ScaleBarcodeCheckDigit, DoesNotTrim) {
  EXPECT_TRUE(ean13CheckDigitValid(u"2000042012342"));
  // parseScaleBarcode accepts the same label with blanks around it, so trimming has to happen
  // before the check digit is tested.
  EXPECT_FALSE(ean13CheckDigitValid(u" 2000042012342"));
  EXPECT_FALSE(ean13CheckDigitValid(u"2000042012341"));
  EXPECT_EQ(toString(ScaleValueMode::price), QStringLiteral("ScaleValueMode.price"));
}

// The price is in minor units per kilogram; nullopt stands for a product without a rate.
Product scaleWeighedProduct(std::optional<qint64> pricePerUomMinor, const QString &soldBy = QStringLiteral("weight")) {
  Product p;
  p.id = QStringLiteral("prd_veg");
  p.name = QStringLiteral("Potato");
  p.uom = QStringLiteral("kg");
  p.soldBy = soldBy;
  p.weightUom = QStringLiteral("kg");
  p.pricePerUomMinor = pricePerUomMinor;
  return p;
}

// A weight label's value is already the quantity, so the price is ignored. A price label gives
// value × 1000 / price: 5000 × 1000 / 20000 = 250, a quarter of a kilogram. No quantity comes back
// for a missing, zero or negative price, for a result that rounds to 0, or for a product sold by
// piece.
TEST(ScaleBarcodeQuantity, WorkedLabelsAndPrices) {
  struct Case {
    const char *what;
    ScaleBarcodeParse parse;
    Product product;
    std::optional<qint64> expected;
  };
  // Dereferenced without a check, which relies on both labels parsing; they are also cases in
  // WorkedLabels.
  const ScaleBarcodeParse weight1500 = *parseScaleBarcode(u"2500042015003");
  const ScaleBarcodeParse price5000 = *parseScaleBarcode(u"2100007050003");
  const auto price = [](qint64 value) { return ScaleBarcodeParse{QStringLiteral("00042"), ScaleValueMode::price, value}; };
  const std::vector<Case> cases = {
      {"weight label, whatever the price", weight1500, scaleWeighedProduct(123), 1500},
      {"weight label, no price", weight1500, scaleWeighedProduct(std::nullopt), 1500},
      {"weight label, volume product", weight1500, scaleWeighedProduct(100, QStringLiteral("volume")), 1500},
      {"50.00 at 200.00/kg", price5000, scaleWeighedProduct(20000), 250},
      {"price per unit 0", price5000, scaleWeighedProduct(0), std::nullopt},
      {"no price per unit", price5000, scaleWeighedProduct(std::nullopt), std::nullopt},
      {"negative price per unit", price5000, scaleWeighedProduct(-20000), std::nullopt},
      {"10.00 at 30.00", price(1000), scaleWeighedProduct(3000), 333},
      {"5.00 at 30.00: 166.67", price(500), scaleWeighedProduct(3000), 167},
      {"10.00 at 5.00: two kilograms", price(1000), scaleWeighedProduct(500), 2000},
      {"10.00 at 6.00: 1666.67", price(1000), scaleWeighedProduct(600), 1667},
      {"1 paisa at 20.00: 0.5 rounds up", price(1), scaleWeighedProduct(2000), 1},
      {"1 paisa at 30.00: 0.33 rounds to none", price(1), scaleWeighedProduct(3000), std::nullopt},
      {"sold by piece", *parseScaleBarcode(u"2900123002500"), scaleWeighedProduct(100, QStringLiteral("each")),
       std::nullopt},
      {"sold by piece, price label", price5000, scaleWeighedProduct(20000, QStringLiteral("each")), std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(scaleQtyMilliFor(c.parse, c.product), c.expected) << c.what;
}

// The quantity of a price label is the floating quotient rounded half away from zero; the integer version
// must agree on every label value and price.
TEST(ScaleBarcodeQuantity, IntegerQuotientEqualsFloatingQuotient) {
  // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937_64 rng(0x5CA1EB0DULL);
  // The value field has five digits, and 00000 is refused by the parser, hence 1 to 99999.
  std::uniform_int_distribution<qint64> valueDist(1, 99999);
  std::uniform_int_distribution<int> magnitudeDist(0, 62);
  const Product base = scaleWeighedProduct(1);
  for (int i = 0; i < 1'000'000; ++i) {
    const qint64 value = valueDist(rng);
    // Prices of every magnitude, most of them in the range of real rates, and exact halves now and then.
    qint64 pricePerUnit = 0;
    switch (i % 4) {
      case 0:
        pricePerUnit = std::uniform_int_distribution<qint64>(1, 200'000)(rng);
        break;
      case 1: {
        const int bits = magnitudeDist(rng);
        // Picking the bit count first spreads the upper bounds over all magnitudes instead of
        // crowding them near the top. With at most 62 bits the shift stays within qint64.
        pricePerUnit = std::uniform_int_distribution<qint64>(1, (qint64(1) << bits) | 1)(rng);
        break;
      }
      case 2: {
        // value × 1000 ÷ p = n + 0.5 exactly when p divides 2000 × value an odd number of times.
        const qint64 twice = 2000 * value;
        pricePerUnit = twice / std::uniform_int_distribution<qint64>(1, 2000)(rng) | 1;
        if (pricePerUnit <= 0) pricePerUnit = 1;
        break;
      }
      default:
        // Prices up to the largest qint64 expose arithmetic that would overflow, for instance by
        // doubling the price. Above 199,998,000 even the value 99999 gives less than 0.5, so no
        // quantity is expected.
        pricePerUnit = std::uniform_int_distribution<qint64>(1, std::numeric_limits<qint64>::max())(rng);
        break;
    }
    Product product = base;
    product.pricePerUomMinor = pricePerUnit;
    // The double is a sound reference here: value × 1000 stays below 100,000,000, and any price
    // small enough to give a nonzero result is also exact in a double. llround then rounds halves
    // away from zero.
    const double quotient = double(value * 1000) / double(pricePerUnit);
    const qint64 rounded = std::llround(quotient);
    const std::optional<qint64> expected = rounded > 0 ? std::optional<qint64>(rounded) : std::nullopt;
    const auto got = scaleQtyMilliFor(ScaleBarcodeParse{QStringLiteral("00001"), ScaleValueMode::price, value}, product);
    // ASSERT stops at the first mismatch, where EXPECT could report up to a million.
    ASSERT_EQ(got, expected) << "value " << value << " price " << pricePerUnit;
  }
}

}  // namespace
}  // namespace tavro
