/*
 * Checks the rules that connect what is sold with what is counted: base units taken from stock,
 * unit words in English and Bengali, weighed quantities held as whole numbers, and the tests for a
 * doubtful pack price or a broken pack. Nearly everything is a table of inputs and expected
 * results passed to functions that keep no state between calls. Products come from unitsProduct or
 * start out as defaults. One packaging hierarchy is shared by the decrement, pack price and loose
 * stock tests, where it takes precedence over the product's own pack size.
 */
#include "tavrolinde_mobile/src/pos/units.h"

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavro {
namespace {

// A box holds 10 strips and a strip 10 tablets, so a box is 10 × 10 = 100 base units. The tablet
// level contains nothing further and ends the chain.
const QString kUnitsBoxStripTablet = QStringLiteral(
    R"({"base_uom":"tablet","levels":[{"name":"box","contains_uom":"strip","conversion_factor":10},)"
    R"({"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})");

// Prices, selling mode and inventory mode stay at the model's defaults, so a test sets just what
// it is about. Without a hierarchy the pack size has to decide.
Product unitsProduct(const QString &form, const QString &uom, qint64 packSize,
                     std::optional<QString> hierarchy = std::nullopt) {
  Product p;
  p.id = QStringLiteral("prd_1");
  p.name = QStringLiteral("Test product");
  p.form = form;
  p.uom = uom;
  p.packSize = packSize;
  p.uomHierarchyJson = std::move(hierarchy);
  return p;
}

TEST(UnitsDecrement, PacksLoosePiecesAndSoldUnits) {
  struct Case {
    const char *what;
    std::optional<QString> baseUom;
    std::optional<QString> form;
    qint64 packSize;
    std::optional<QString> hierarchy;
    bool loose;
    std::optional<QString> soldUom;
    // Holds the number of base units taken from stock and the unit name that goes with them, which
    // is absent when no hierarchy level was used.
    LineDecrement expected;
  };
  // A pack size multiplies only when it counts pieces: 10 tablets take 10, but a 100 ml syrup
  // bottle takes 1. A usable hierarchy replaces the pack size, so the case with pack size 7 still
  // takes 100 for the box. An unknown, empty or missing sold unit falls back to the outermost
  // level. A loose line takes 1 and drops the unit name even when "strip" is asked for. JSON that
  // cannot be read counts as no hierarchy.
  const std::vector<Case> cases = {
      {"whole pack of 10 tablets", "tablet", "Tablet", 10, std::nullopt, false, std::nullopt, {10, std::nullopt}},
      {"loose tablet", "tablet", "Tablet", 10, std::nullopt, true, std::nullopt, {1, std::nullopt}},
      {"tablet product counted in ml", "ml", "Tablet", 10, std::nullopt, false, std::nullopt, {1, std::nullopt}},
      {"syrup bottle, 100 ml pack", "ml", "Syrup", 100, std::nullopt, false, std::nullopt, {1, std::nullopt}},
      {"syrup counted in bottles", "bottle", "Syrup", 100, std::nullopt, false, std::nullopt, {1, std::nullopt}},
      {"pack size 0 counts 1", "tablet", "Tablet", 0, std::nullopt, false, std::nullopt, {1, std::nullopt}},
      {"sold by the strip", "tablet", "Tablet", 100, kUnitsBoxStripTablet, false, "strip", {10, "strip"}},
      {"sold by the tablet unit", "tablet", "Tablet", 100, kUnitsBoxStripTablet, false, "tablet", {1, "tablet"}},
      {"unknown sold unit sends the box", "tablet", "Tablet", 100, kUnitsBoxStripTablet, false, "carton", {100, "box"}},
      {"empty sold unit sends the box", "tablet", "Tablet", 100, kUnitsBoxStripTablet, false, "", {100, "box"}},
      {"no sold unit sends the box", "tablet", "Tablet", 7, kUnitsBoxStripTablet, false, std::nullopt, {100, "box"}},
      {"loose line of a hierarchy", "tablet", "Tablet", 100, kUnitsBoxStripTablet, true, "strip", {1, std::nullopt}},
      {"broken hierarchy falls back to the pack", "tablet", "Tablet", 10, "{not json", false, "strip",
       {10, std::nullopt}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(resolveLineDecrement(c.baseUom, c.form, c.packSize, c.hierarchy, c.loose, c.soldUom), c.expected)
        << c.what;
  }
}

TEST(UnitsDecrement, CartLineUsesItsProduct) {
  CartLine line;
  line.product = unitsProduct(QStringLiteral("Tablet"), QStringLiteral("tablet"), 100, kUnitsBoxStripTablet);
  line.soldUom = QStringLiteral("strip");
  EXPECT_EQ(baseUnitsPerSoldUnit(line), 10);
  EXPECT_EQ(wireSoldUom(line), QStringLiteral("strip"));
  // soldUom still says strip here. Loose wins over it, and both functions must agree: one base
  // unit, and no unit name to go with it.
  line.isLoose = true;
  EXPECT_EQ(baseUnitsPerSoldUnit(line), 1);
  EXPECT_EQ(wireSoldUom(line), std::nullopt);
}

TEST(UnitsWords, SaleLineContainerAndLooseWords) {
  // The second argument chooses Bengali and the third says the line is loose. A whole pack of
  // tablets is labelled "unit", since "tablet" would name one piece of it; the loose line does say
  // tablet. The unit is matched without regard to outer spaces or capitals, as " Tab " and "Box"
  // show.
  EXPECT_EQ(saleLineUomLabel(QStringLiteral("tablet"), false, false), QStringLiteral("unit"));
  EXPECT_EQ(saleLineUomLabel(QStringLiteral(" Tab "), true, false), QStringLiteral("একক"));
  EXPECT_EQ(saleLineUomLabel(QStringLiteral("tablet"), false, true), QStringLiteral("tablet"));
  EXPECT_EQ(saleLineUomLabel(QStringLiteral("strip"), true, true), QStringLiteral("পাতা"));
  EXPECT_EQ(saleLineUomLabel(QStringLiteral("Box"), true, false), QStringLiteral("বাক্স"));
  EXPECT_EQ(saleLineUomLabel(QStringLiteral("kg"), false, false), QStringLiteral("kg"));

  struct FormCase {
    std::optional<QString> form;
    std::optional<QString> container;
    std::optional<QString> loose;
  };
  // A word inside the form is enough, in any case and in the plural, as in "Rectal Suppositories".
  // No form here has both words: a container word names what is sold whole, a loose word the
  // single piece. "Respirator Solution" gives nebule and must not be taken for a bottle.
  const std::vector<FormCase> forms = {
      {QStringLiteral("Injection"), std::nullopt, QStringLiteral("vial")},
      {QStringLiteral("IV Infusion"), std::nullopt, QStringLiteral("vial")},
      {QStringLiteral("Ampoule"), std::nullopt, QStringLiteral("ampoule")},
      {QStringLiteral("Rectal Suppositories"), std::nullopt, QStringLiteral("suppository")},
      {QStringLiteral("Oral Sachet"), std::nullopt, QStringLiteral("sachet")},
      {QStringLiteral("Insulin Pen"), std::nullopt, QStringLiteral("pen")},
      {QStringLiteral("Transdermal Patches"), std::nullopt, QStringLiteral("patch")},
      {QStringLiteral("Respirator Solution"), std::nullopt, QStringLiteral("nebule")},
      {QStringLiteral("Eye Drops"), QStringLiteral("bottle"), std::nullopt},
      {QStringLiteral("Cream"), QStringLiteral("tube"), std::nullopt},
      {QStringLiteral("Inhaler"), QStringLiteral("inhaler"), std::nullopt},
      {QStringLiteral(" ORAL SUSPENSION "), QStringLiteral("bottle"), std::nullopt},
      {QStringLiteral("Soap"), std::nullopt, std::nullopt},  // indivisible, but no container word
      {QStringLiteral("Tablet"), std::nullopt, std::nullopt},
      {QStringLiteral("Powder"), std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const FormCase &c : forms) {
    EXPECT_EQ(containerUnitLabelForForm(c.form), c.container) << c.form.value_or("none").toStdString();
    EXPECT_EQ(looseUnitLabelForForm(c.form), c.loose) << c.form.value_or("none").toStdString();
  }
  EXPECT_EQ(looseUnitLabel(unitsProduct(QStringLiteral("Injection"), QStringLiteral("vial"), 1)),
            QStringLiteral("vial"));
  EXPECT_EQ(toString(LooseBlockReason::singleUnit), QStringLiteral("LooseBlockReason.singleUnit"));
}

TEST(UnitsWeighed, QuantityInThousandths) {
  struct Case {
    std::optional<QString> weightUom;
    double entered;
    qint64 expected;
  };
  // kg and L are held in thousandths, but g and ml as they are, so 0.25 kg and 250 g would both be
  // stored as 250. Negative, NaN and infinite entries become 0. A number too large is held at the
  // largest qint64; converting such a double to an integer is undefined in C++, so the limit has
  // to be applied before the conversion.
  const std::vector<Case> cases = {
      {QStringLiteral("kg"), 0.75, 750},
      {QStringLiteral("kg"), 1.25, 1250},
      {QStringLiteral("L"), 2.0, 2000},
      {QStringLiteral("g"), 250, 250},
      {QStringLiteral("ml"), 33.5, 34},   // halves away from zero
      {QStringLiteral("ml"), 33.49, 33},
      {QStringLiteral("KG"), 1.5, 1500},  // compared exactly: any other unit counts 1000
      {QStringLiteral("G"), 1.5, 1500},
      {std::nullopt, 0.2, 200},
      {QStringLiteral("kg"), -0.5, 0},
      {QStringLiteral("kg"), std::nan(""), 0},
      {QStringLiteral("kg"), std::numeric_limits<double>::infinity(), 0},
      {QStringLiteral("kg"), 1e300, std::numeric_limits<qint64>::max()},
  };
  for (const Case &c : cases) {
    Product p = unitsProduct(QString(), QStringLiteral("kg"), 1);
    p.soldBy = QStringLiteral("weight");
    p.weightUom = c.weightUom;
    EXPECT_EQ(qtyMilliFor(p, c.entered), c.expected) << c.weightUom.value_or("none").toStdString() << " " << c.entered;
  }
}

TEST(UnitsWeighed, PriceUnitAndDisplay) {
  EXPECT_EQ(priceUomFor(QStringLiteral("ml")), QStringLiteral("L"));
  EXPECT_EQ(priceUomFor(QStringLiteral("L")), QStringLiteral("L"));
  EXPECT_EQ(priceUomFor(QStringLiteral("g")), QStringLiteral("kg"));
  // A small l is not recognised as litres here: the comparison is exact, and what is neither ml
  // nor L is priced per kg.
  EXPECT_EQ(priceUomFor(QStringLiteral("l")), QStringLiteral("kg"));

  struct Case {
    qint64 milli;
    const char *unit;
    bool bengali;
    QString expected;
  };
  // Trailing zeros go, so 1250 reads 1.25 and 2000 reads 2. Quantities in g and ml are printed
  // unscaled, while an unknown unit such as pcs is scaled like kg. The smallest qint64 has no
  // positive counterpart, so negating it to print the sign separately would overflow.
  const std::vector<Case> cases = {
      {1250, "kg", false, QStringLiteral("1.25")},
      {500, "g", false, QStringLiteral("500")},
      {2000, "kg", false, QStringLiteral("2")},
      {1, "kg", false, QStringLiteral("0.001")},
      {0, "kg", false, QStringLiteral("0")},
      {1005, "L", false, QStringLiteral("1.005")},
      {100, "ml", false, QStringLiteral("100")},
      {2500, "pcs", false, QStringLiteral("2.5")},
      {-1250, "kg", false, QStringLiteral("-1.25")},
      {1250, "kg", true, QStringLiteral("১.২৫")},
      {std::numeric_limits<qint64>::min(), "g", false, QStringLiteral("-9223372036854775808")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(formatWeightMilli(c.milli, QString::fromLatin1(c.unit), c.bengali), c.expected) << c.milli << c.unit;
  }
}

// A typed weight is read exactly, never through a binary fraction: 46.787 kg is 46,787 and not 46,786.
TEST(UnitsWeighed, TypedWeightIsReadExactlyIntoThousandths) {
  // A comma is a decimal mark, so "2,005" kg is 2.005 kg and not two thousand. A fourth decimal is
  // refused instead of rounded, and g takes whole numbers only. "0" gives 0 but empty text gives
  // no value, which lets a caller tell the two apart. The last pair lies around the qint64 limit:
  // 9223372036854775 × 1000 still fits, and one more does not.
  const struct Case {
    const char *typed;
    const char *unit;
    std::optional<qint64> milli;
  } cases[] = {
      {"46.787", "kg", 46787}, {"47.87", "kg", 47870}, {"0.125", "kg", 125}, {"50", "kg", 50000},
      {"2,005", "kg", 2005},   {".5", "L", 500},      {"3.", "L", 3000},    {" 1.2 ", "kg", 1200},
      {"0", "kg", 0},          {"1.2345", "kg", std::nullopt},            {"1.2.3", "kg", std::nullopt},
      {"", "kg", std::nullopt}, {".", "kg", std::nullopt},               {"-1", "kg", std::nullopt},
      {"1e3", "kg", std::nullopt}, {"500", "g", 500},                     {"500.5", "g", std::nullopt},
      {"9223372036854776", "kg", std::nullopt},                           {"9223372036854775", "kg", 9223372036854775000},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(weightMilliFromText(QString::fromLatin1(c.typed), QString::fromLatin1(c.unit)), c.milli) << c.typed << " " << c.unit;
  }
}

TEST(UnitsWeighed, StockOfAWeighedProductReadsAsItsWeight) {
  Product tomatoes;
  tomatoes.soldBy = QStringLiteral("weight");
  tomatoes.weightUom = QStringLiteral("kg");
  EXPECT_EQ(stockQtyText(tomatoes, 47870, false), QStringLiteral("47.87 kg"));
  // The last argument turns the digits into Bengali ones; the weight unit keeps its Latin letters.
  EXPECT_EQ(stockQtyText(tomatoes, 47870, true), QStringLiteral("৪৭.৮৭ kg"));
  tomatoes.weightUom = QStringLiteral("g");
  EXPECT_EQ(stockQtyText(tomatoes, 500, false), QStringLiteral("500 g"));
  // An untouched product is sold each and has no unit word in the text, so its stock is a grouped
  // count. With a unit such as tablet the word follows, in the plural except for 1.
  Product soap;
  EXPECT_EQ(stockQtyText(soap, 12, false), QStringLiteral("12"));
  EXPECT_EQ(stockQtyText(soap, 12, true), QStringLiteral("১২"));
  EXPECT_EQ(stockQtyText(soap, 1200, true), QStringLiteral("১,২০০"));
  Product napa;
  napa.uom = QStringLiteral("tablet");
  EXPECT_EQ(stockQtyText(napa, 5228, false), QStringLiteral("5,228 tablets"));
  EXPECT_EQ(stockQtyText(napa, 1, false), QStringLiteral("1 tablet"));
  EXPECT_EQ(stockQtyText(napa, 5228, true), QStringLiteral("৫,২২৮ ট্যাবলেট"));
}

TEST(UnitsWeighed, ReceiptUnitPriceText) {
  const auto fmt = [](const Money &m) { return QStringLiteral("Tk ") + QString::number(m.minor()); };
  CartLine line;
  line.qty = 1;
  line.qtyMilli = 1250;
  line.uom = QStringLiteral("g");
  // The rate is per kg although the line is counted in g: 30000 × 1.25 kg makes the unit price of
  // 37500. The receipt must show the rate with the unit it applies to.
  line.pricePerUomMinor = 30000;
  line.unitPrice = Money(37500);
  EXPECT_EQ(weighedReceiptUnitPriceText(line, fmt), QStringLiteral("Tk 30000/kg"));
  line.uom = QStringLiteral("ml");
  EXPECT_EQ(weighedReceiptUnitPriceText(line, fmt), QStringLiteral("Tk 30000/L"));
  line.pricePerUomMinor = 0;  // no rate: the line's unit price stands in
  EXPECT_EQ(weighedReceiptUnitPriceText(line, fmt), QStringLiteral("Tk 37500/L"));
  line.qtyMilli = 0;
  EXPECT_EQ(weighedReceiptUnitPriceText(line, fmt), std::nullopt);
  // The weight is put back before the unit is taken away, so the missing unit alone accounts for
  // the second empty result.
  line.qtyMilli = 1250;
  line.uom.reset();
  EXPECT_EQ(weighedReceiptUnitPriceText(line, fmt), std::nullopt);
}

TEST(UnitsWeighed, CatalogItemSetUp) {
  struct Case {
    const char *what;
    std::optional<qint64> min;
    std::optional<QString> packUnit;
    std::optional<qint64> price;
    std::optional<QString> sellUnit;
    std::optional<QString> soldBy;
    std::optional<qint64> step;
    std::optional<WeighedAdopt> expected;
  };
  // Sold-by only decides whether the item is weighed at all; the unit then chooses between weight
  // and volume. The sell unit is tried first, and one that is no measure, such as "box", gives way
  // to the pack unit. With neither usable, sold-by volume means L and weight means kg. Units are
  // matched in any case, but "Weight" as sold-by is refused, though outer spaces around it are
  // allowed. A minimum, price or step of 0 or less becomes absent.
  const std::vector<Case> cases = {
      {"sell unit ML turns weight into volume", 250, std::nullopt, 12000, "ML", "weight", 50,
       WeighedAdopt{"volume", "ml", 12000, 250, 50}},
      {"no sell unit, pack kg, sold by volume", std::nullopt, "kg", std::nullopt, std::nullopt, "volume", std::nullopt,
       WeighedAdopt{"volume", "L", std::nullopt, std::nullopt, std::nullopt}},
      {"sell unit kg turns volume into weight", std::nullopt, "L", 30000, " Kg ", " volume ", std::nullopt,
       WeighedAdopt{"weight", "kg", 30000, std::nullopt, std::nullopt}},
      {"pack unit l is volume in L", 0, "l", 0, "box", "weight", -5,
       WeighedAdopt{"volume", "L", std::nullopt, std::nullopt, std::nullopt}},
      {"pack unit g stays g", std::nullopt, "G", 500, std::nullopt, "weight", 100,
       WeighedAdopt{"weight", "g", 500, std::nullopt, 100}},
      {"anything else is kg", 1, "bag", 1, std::nullopt, "weight", 1, WeighedAdopt{"weight", "kg", 1, 1, 1}},
      {"sold each", std::nullopt, "kg", 100, "kg", "each", std::nullopt, std::nullopt},
      {"sold-by in capitals", std::nullopt, "kg", 100, "kg", "Weight", std::nullopt, std::nullopt},
      {"no sold-by", std::nullopt, "kg", 100, "kg", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    // Minimum, price and step share one type and the result lists them in another order, so a
    // mix-up would compile; the cases with three different numbers reveal it.
    EXPECT_EQ(catalogWeighedAdopt(c.min, c.packUnit, c.price, c.sellUnit, c.soldBy, c.step), c.expected) << c.what;
  }
  EXPECT_EQ(toString(WeighedAdopt{"weight", "kg", 30000, std::nullopt, 250}),
            QStringLiteral("WeighedAdopt(weight/kg, rate=30000, min=null, step=250)"));
}

TEST(UnitsPackPrice, PerPieceSuspect) {
  Product strip = unitsProduct(QStringLiteral("Tablet"), QStringLiteral("tablet"), 10);
  // A pack of 10 has an MRP of 10000 and the price is 1000, exactly the MRP of one piece. That
  // suggests a piece price entered where the pack price belongs.
  strip.mrpMinor = Money(10000);
  strip.sellingPriceMinor = Money(1000);
  EXPECT_TRUE(packPriceSuspect(strip));

  struct Change {
    const char *what;
    // A plain function pointer is enough because the lambdas capture nothing; the shared hierarchy
    // can be used in them since it lives at namespace scope.
    void (*apply)(Product &);
    bool expected;
  };
  // The limit is price × pieces ≤ MRP: 1000 × 10 = 10000 is suspect, 1001 × 10 = 10010 is not.
  // With the hierarchy a pack has 100 pieces, so 1000 is too high to be suspect and 100 is suspect
  // again. Multiplying the largest qint64 by 10 does not fit in 64 bits, and a wrapped product
  // could fall below the MRP and raise a false suspicion.
  const std::vector<Change> changes = {
      {"price 90.00 is a pack price", [](Product &p) { p.sellingPriceMinor = Money(9000); }, false},
      {"price just above MRP / pack", [](Product &p) { p.sellingPriceMinor = Money(1001); }, false},
      {"compare-at price set", [](Product &p) { p.compareAtPriceMinor = Money(12000); }, false},
      {"compare-at price 0 is no compare-at", [](Product &p) { p.compareAtPriceMinor = Money(0); }, true},
      {"serialized", [](Product &p) { p.inventoryMode = QStringLiteral("serialized"); }, false},
      {"sold by weight", [](Product &p) { p.soldBy = QStringLiteral("weight"); }, false},
      {"no MRP", [](Product &p) { p.mrpMinor = Money(0); }, false},
      {"no price", [](Product &p) { p.sellingPriceMinor = Money(0); }, false},
      {"one piece per pack", [](Product &p) { p.packSize = 1; }, false},
      {"syrup: pack size is not pieces", [](Product &p) { p.form = QStringLiteral("Syrup"); }, false},
      {"hierarchy box of 100 at 10.00", [](Product &p) { p.uomHierarchyJson = kUnitsBoxStripTablet; }, false},
      {"hierarchy box of 100 at 1.00",
       [](Product &p) {
         p.uomHierarchyJson = kUnitsBoxStripTablet;
         p.sellingPriceMinor = Money(100);
       },
       true},
      {"huge price does not wrap", [](Product &p) { p.sellingPriceMinor = Money(std::numeric_limits<qint64>::max()); },
       false},
  };
  for (const Change &c : changes) {
    // Each case changes a fresh copy, so the changes do not add up from one case to the next.
    Product p = strip;
    c.apply(p);
    EXPECT_EQ(packPriceSuspect(p), c.expected) << c.what;
  }
}

TEST(UnitsPackPrice, LooseOnlyStock) {
  const std::optional<QString> tablet = QStringLiteral("tablet");
  const std::optional<QString> form = QStringLiteral("Tablet");
  const QString pooled = QStringLiteral("pooled");
  const QString each = QStringLiteral("each");
  // True when there is stock but less than one full pack: 7 of 10 qualifies, 10 is a whole pack
  // and 0 is nothing to sell. Serialized and weighed products are excluded.
  EXPECT_TRUE(isLooseOnlyStock(tablet, form, pooled, 10, each, 7, std::nullopt));
  EXPECT_FALSE(isLooseOnlyStock(tablet, form, pooled, 10, each, 10, std::nullopt));
  EXPECT_FALSE(isLooseOnlyStock(tablet, form, pooled, 10, each, 0, std::nullopt));
  EXPECT_FALSE(isLooseOnlyStock(tablet, form, pooled, 1, each, 0, std::nullopt));
  EXPECT_FALSE(isLooseOnlyStock(tablet, form, QStringLiteral("serialized"), 10, each, 7, std::nullopt));
  EXPECT_FALSE(isLooseOnlyStock(tablet, form, pooled, 10, QStringLiteral("weight"), 7, std::nullopt));
  // The hierarchy overrides the pack size of 10, by which 99 tablets would be nine full packs.
  EXPECT_TRUE(isLooseOnlyStock(tablet, form, pooled, 10, each, 99, kUnitsBoxStripTablet));  // a box holds 100
}

}  // namespace
}  // namespace tavro
