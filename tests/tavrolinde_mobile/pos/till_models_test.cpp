/*
 * Pins the rules that the counter's model types work out from their own fields: labels with
 * fallbacks, flags, lot value and margin, instalments, and the texts of enum values. Most tests
 * walk a table of cases or change one object step by step, so a later check can depend on the
 * assignments before it. The copy tests cover the other half, where copyWith takes a set of
 * changes and must keep what it was not given. Products, batches and lines come from the till
 * fixtures and are then adjusted.
 */
#include "tavrolinde_mobile/src/pos/till_models.h"

#include "tests/tavrolinde_mobile/pos/till_fixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace {

using till_fixtures::makeTillBatch;
using till_fixtures::makeTillLine;
using till_fixtures::makeTillProduct;

// Gives a generic name that is present even when it is blank; a case writes std::nullopt for one
// that is missing. Both have to be skipped by the label.
std::optional<QString> tillText(const char *text) { return QString::fromUtf8(text); }

TEST(TillModelsProduct, DisplayLabelFallsBackFromNameToGenericToSkuToId) {
  struct Case {
    const char *name;
    std::optional<QString> generic;
    const char *sku;
    const char *expected;
  };
  // The name keeps its outer spaces, while the fallbacks come back trimmed: with a blank name, "
  // Paracetamol " is shown as "Paracetamol". When name, generic name and SKU are all blank, the id
  // is left.
  const std::vector<Case> cases = {
      {"  Napa  ", tillText("Paracetamol"), "SKU1", "  Napa  "},  // a name that is not blank is shown as stored
      {"   ", tillText("  Paracetamol "), "SKU1", "Paracetamol"},
      {"", tillText("   "), "  SKU1 ", "SKU1"},
      {"", std::nullopt, " ", "P9"},
      {"\xEF\xBB\xBF", std::nullopt, "", "P9"},  // a lone byte-order mark is blank too
  };
  for (const Case &c : cases) {
    Product p = makeTillProduct(QStringLiteral("P9"), 100);
    p.name = QString::fromUtf8(c.name);
    p.genericName = c.generic;
    p.sku = QString::fromUtf8(c.sku);
    EXPECT_EQ(p.displayLabel(), QString::fromUtf8(c.expected)) << c.name;
  }
}

TEST(TillModelsProduct, DerivedFlagsAndGallery) {
  Product p = makeTillProduct(QStringLiteral("P1"), 100);
  EXPECT_FALSE(p.isSerialized());
  EXPECT_FALSE(p.isWeightSold());
  EXPECT_FALSE(p.hasVariantGroup());
  // Volume counts as sold by weight too, and a variant group id made of spaces counts as no group.
  p.inventoryMode = QStringLiteral("serialized");
  p.soldBy = QStringLiteral("volume");
  p.variantGroupId = QStringLiteral("  ");
  EXPECT_TRUE(p.isSerialized());
  EXPECT_TRUE(p.isWeightSold());
  EXPECT_FALSE(p.hasVariantGroup());
  p.soldBy = QStringLiteral("weight");
  p.variantGroupId = QStringLiteral("vg1");
  EXPECT_TRUE(p.isWeightSold());
  EXPECT_TRUE(p.hasVariantGroup());
  p.soldBy = QStringLiteral("Weight");  // compared exactly
  EXPECT_FALSE(p.isWeightSold());

  EXPECT_TRUE(p.galleryImages().isEmpty());
  p.imageUrl = QStringLiteral("https://img/a.png");
  EXPECT_EQ(p.galleryImages(), QStringList{QStringLiteral("https://img/a.png")});
  // The list replaces the single image and is not joined with it: a.png is still set here but no
  // longer appears in the gallery.
  p.imageUrls = {QStringLiteral("https://img/b.png"), QStringLiteral("https://img/c.png")};
  EXPECT_EQ(p.galleryImages(), p.imageUrls);
}

TEST(TillModelsProduct, DefaultsAreThoseOfACatalogRowWithoutValues) {
  const Product p;
  EXPECT_EQ(p.mrpSource, QStringLiteral("tenant"));
  EXPECT_EQ(p.status, QStringLiteral("active"));
  EXPECT_TRUE(p.listed);
  EXPECT_EQ(p.soldBy, QStringLiteral("each"));
  EXPECT_EQ(p.inventoryMode, QStringLiteral("pooled"));
  EXPECT_TRUE(p.stockTracked);
  // Loose sale has three states. Unset is not the same as false, so this checks that no value is
  // present.
  EXPECT_FALSE(p.allowLooseSale.has_value());
}

TEST(TillModelsBatch, LotValueAndMarginNeedARecordedCost) {
  struct Case {
    qint64 stock, cost, price;
    std::optional<qint64> lotValue, margin;
    std::optional<double> pct;
  };
  // Stock 12 at cost 200 is worth 2400; sold at 300 the margin is 100, and 100 ÷ 300 gives 33.3 %.
  // Negative stock is valued as 0, not as a negative amount. A price of 0 leaves no margin, as the
  // percentage divides by the price, but the lot value stays known. A cost above the price gives a
  // negative margin: (300 - 500) ÷ 300 is -66.7 %.
  const std::vector<Case> cases = {
      {40, 0, 300, std::nullopt, std::nullopt, std::nullopt},  // cost 0 is "not recorded"
      {0, 200, 300, 0, 100, 33.3},
      {-3, 200, 300, 0, 100, 33.3},
      {12, 200, 300, 2400, 100, 33.3},
      {5, 200, 0, 1000, std::nullopt, std::nullopt},
      {5, 500, 300, 2500, -200, -66.7},
      // 201 ÷ 400 is exactly 50.25 %: the half goes away from zero (a double quotient would give 50.2).
      {1, 199, 400, 199, 201, 50.3},
      {1, 601, 400, 601, -201, -50.3},
      {1, 1, 3, 1, 2, 66.7},
  };
  for (const Case &c : cases) {
    Batch b = makeTillBatch(QStringLiteral("B"), QStringLiteral("P"), c.stock);
    b.costMinor = c.cost;
    EXPECT_EQ(b.lotValueMinor(), c.lotValue) << c.stock << " x " << c.cost;
    EXPECT_EQ(b.marginMinorAt(c.price), c.margin) << c.cost << " at " << c.price;
    // The doubles are compared exactly, without a tolerance, so the result has to be the very
    // double that the one-decimal literal denotes.
    EXPECT_EQ(b.marginPctAt(c.price), c.pct) << c.cost << " at " << c.price;
  }
}

TEST(TillModelsUnit, LabelPriceAndSellability) {
  ProductUnit u;
  u.id = QStringLiteral("unit_1");
  EXPECT_TRUE(u.isSellable());
  EXPECT_EQ(u.displayLabel(), QStringLiteral("unit_1"));
  EXPECT_FALSE(u.sellingPrice().has_value());

  // A blank variant label is passed over, and colour and storage are joined in its place. With the
  // colour gone the separator goes as well, and a real variant label, trimmed, beats both.
  u.variantLabel = QStringLiteral("   ");
  u.color = QStringLiteral("Black");
  u.storage = QStringLiteral("128GB");
  EXPECT_EQ(u.displayLabel(), QStringLiteral("Black / 128GB"));
  u.color = QString();
  EXPECT_EQ(u.displayLabel(), QStringLiteral("128GB"));
  u.variantLabel = QStringLiteral("  Pro Max ");
  EXPECT_EQ(u.displayLabel(), QStringLiteral("Pro Max"));

  u.sellingPriceMinor = 8500000;
  EXPECT_EQ(u.sellingPrice(), Money(8500000));
  u.status = QStringLiteral("sold");
  EXPECT_FALSE(u.isSellable());
}

TEST(TillModelsUnit, IdentifierShapedTerms) {
  struct Case {
    const char *term;
    bool expected;
  };
  // The pairs mark the limits. With a digit, four characters pass (A1B2) and three do not (A1B);
  // without one, ABCDE passes and ABCD does not. Hyphens count towards the length, so "-1--"
  // passes, but "----" has no digit. Outer whitespace is ignored, including a trailing newline,
  // while a space or an underscore inside the term rejects it.
  const std::vector<Case> cases = {
      {"A1B2", true},       {"X-12345", true},  {"ABCD", false},  {"AB 12345", false},
      {"  A1B2  ", true},   {"12345", true},    {"ABCDE", true},  {"A1B", false},
      {"----", false},      {"-1--", true},     {"", false},      {"35209011234567\n", true},
      {"A1B2\xE0\xA7\xA7", false},  // a Bengali digit is not an identifier character
      {"a_1b2", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isIdentifierShapedTerm(QString::fromUtf8(c.term)), c.expected) << c.term;
  }
}

TEST(TillModelsBranch, OnlyARealBranchIdCounts) {
  EXPECT_FALSE(isRealBranch(std::nullopt));
  BranchContext ctx;
  EXPECT_FALSE(isRealBranch(ctx));
  // This id is filled in and still does not count as a branch, so testing for a non-empty id would
  // not be enough.
  ctx.branchId = QStringLiteral("brn_local_dev");
  EXPECT_FALSE(isRealBranch(ctx));
  ctx.branchId = QStringLiteral("brn_01HX");
  EXPECT_TRUE(isRealBranch(ctx));
}

TEST(TillModelsEmi, MonthlyInstalmentRoundsTheFinancedRestUp) {
  struct Case {
    qint64 total, down, months, expected;
  };
  // The down payment comes off first and the rest is divided upwards: 10001 over 3 months is
  // 3333.67, so 3334, and three instalments cover the total. 10002 divides evenly and gains
  // nothing. A down payment at or above the total leaves 0, and a negative one adds to the debt:
  // 10500 ÷ 4 = 2625.
  const std::vector<Case> cases = {
      {10000, 2500, 3, 2500}, {10000, 12000, 3, 0}, {10001, 0, 3, 3334}, {10002, 0, 3, 3334},
      {9999, 0, 3, 3333},     {10000, 10000, 6, 0}, {1, 0, 12, 1},       {10000, -500, 4, 2625},
      {10000, 0, 0, 0},  // a stored plan without months has no instalment (it would divide by zero)
  };
  for (const Case &c : cases) {
    // The plan is filled by position, months first and then the down payment.
    const EmiPlan plan{c.months, c.down};
    EXPECT_EQ(plan.monthlyMinor(c.total), c.expected) << c.total << " - " << c.down << " / " << c.months;
  }
}

TEST(TillModelsCopy, LineCopyCarriesOverWhatIsNotGiven) {
  CartLine line = makeTillLine(1250, 2);
  line.serialNo = QStringLiteral("SN1");
  line.imei = QStringLiteral("356938035643809");
  line.warrantyDaysOverride = 365;
  line.vatRateBps = 1500;
  line.lineTotalOverrideMinor = 9999;
  line.unitId = QStringLiteral("unit_1");
  line.pricePerUomMinor = 300;
  line.uom = QStringLiteral("kg");
  line.stockLotsBase = QList<qint64>{5, 8};
  line.promoName = QStringLiteral("Eid");

  // The changes are named with designated initializers, and what is not named stays unset. C++
  // requires the names in the order of their declaration, so reordering the fields of that struct
  // can stop these calls from compiling.
  const CartLine copy = line.copyWith({.qty = 5});
  EXPECT_EQ(copy.qty, 5);
  EXPECT_EQ(copy.serialNo, line.serialNo);
  EXPECT_EQ(copy.imei, line.imei);
  EXPECT_EQ(copy.warrantyDaysOverride, 365);
  EXPECT_EQ(copy.vatRateBps, 1500);
  EXPECT_EQ(copy.unitId, line.unitId);
  EXPECT_EQ(copy.pricePerUomMinor, 300);
  EXPECT_EQ(copy.uom, line.uom);
  EXPECT_EQ(copy.stockLotsBase, line.stockLotsBase);
  EXPECT_EQ(copy.promoName, line.promoName);
  EXPECT_EQ(copy.product, line.product);
  EXPECT_EQ(copy.batch, line.batch);
  // The overridden total is dropped, unlike the fields above: 9999 was set while the quantity was
  // 2, and the copy has 5.
  EXPECT_FALSE(copy.lineTotalOverrideMinor.has_value());

  // Without the clear flag a serial number given is ignored and only the IMEI is replaced.
  const CartLine imeiOnly = line.copyWith({.serialNo = QStringLiteral("SN2"), .imei = QStringLiteral("111")});
  EXPECT_EQ(imeiOnly.serialNo, QStringLiteral("SN1"));
  EXPECT_EQ(imeiOnly.imei, QStringLiteral("111"));

  // With it both become exactly what is given; left out means none.
  const CartLine cleared = line.copyWith({.serialNo = QStringLiteral("SN2"), .clearSerialImei = true});
  EXPECT_EQ(cleared.serialNo, QStringLiteral("SN2"));
  EXPECT_FALSE(cleared.imei.has_value());

  EXPECT_EQ(line.copyWith({.warrantyDaysOverride = 30}).warrantyDaysOverride, 30);
  // Here the clear flag beats the value given with it, whereas clearSerialImei takes the values
  // given. The check is on the optional itself: no override is present, which is not the same as 0
  // days.
  EXPECT_FALSE(line.copyWith({.warrantyDaysOverride = 30, .clearWarrantyOverride = true}).warrantyDaysOverride);
  // The original is untouched.
  EXPECT_EQ(line.qty, 2);
  EXPECT_EQ(line.lineTotalOverrideMinor, 9999);
}

TEST(TillModelsCopy, CartCopyKeepsTheDefaultVatRate) {
  Cart cart;
  cart.defaultVatRateBps = 750;
  cart.customerId = QStringLiteral("cus_1");
  cart.lines = {makeTillLine(100, 1)};
  // An empty list that is given differs from a list left out: it empties the cart, while the
  // customer and the VAT rate are carried over.
  const Cart next = cart.copyWith({.lines = QList<CartLine>{}, .discount = Discount(FlatDiscount{Money(500)})});
  EXPECT_EQ(next.defaultVatRateBps, 750);
  EXPECT_EQ(next.customerId, cart.customerId);
  EXPECT_EQ(next.lineCount(), 0);
  // std::get throws when the variant holds another kind of discount, so this also checks the kind.
  EXPECT_EQ(std::get<FlatDiscount>(next.discount).amount, Money(500));
  EXPECT_EQ(cart.lineCount(), 1);
  const Cart empty;
  EXPECT_TRUE(std::holds_alternative<NoDiscount>(empty.discount));
  EXPECT_EQ(empty.defaultVatRateBps, 0);
}

TEST(TillModelsEnums, RenderAsTypeAndValueName) {
  // The text is the type name, a dot and the value's name exactly as spelled in code, so renaming
  // a value changes the text.
  EXPECT_EQ(toString(PaymentKind::cash), QStringLiteral("PaymentKind.cash"));
  EXPECT_EQ(toString(PaymentKind::onAccount), QStringLiteral("PaymentKind.onAccount"));
  EXPECT_EQ(toString(UnitLineRefusal::alreadyOnThisLine), QStringLiteral("UnitLineRefusal.alreadyOnThisLine"));
  EXPECT_EQ(toString(LicenseGrade::b), QStringLiteral("LicenseGrade.b"));
  EXPECT_EQ(toString(NcdClass::c), QStringLiteral("NcdClass.c"));
}

}  // namespace
}  // namespace tavro
