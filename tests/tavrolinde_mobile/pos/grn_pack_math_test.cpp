/*
 * Checks how a received pack is turned into pieces, repriced, and given a unit word and a price
 * label. Most tests walk a table whose rows hold C strings or nothing; maybeText converts them at
 * the call, so absent and empty input stay distinct. The two JSON hierarchies are shared by the
 * count, unit and label tests, so changing a level name or factor shifts expected values in
 * several tables. Failure messages stream the row's name or inputs, because the loop gives every
 * row the same source position.
 */
#include "tavrolinde_mobile/src/pos/grn_pack_math.h"
#include "tavrolinde_mobile/src/pos/pack_piece_label.h"
#include "tavrolinde_mobile/src/pos/pack_piece_uom.h"

#include "tavrolinde_shared/src/utils/money.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace grn_pack_math_test {

// An absent value stays absent, while an empty string becomes a present, empty QString. Decoding
// as UTF-8 matters for the Bengali labels, which are not Latin-1.
std::optional<QString> maybeText(std::optional<const char *> text) {
  return text ? std::optional<QString>(QString::fromUtf8(*text)) : std::nullopt;
}

// Levels run from the outermost pack inwards and the factors multiply: 1 box = 10 strips x 10
// tablets = 100 tablets. The innermost level carries no factor.
const char *kBoxStripTablet =
    R"({"levels":[{"name":"box","contains_uom":"strip","conversion_factor":10},{"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})";
const char *kStripOfTen = R"({"levels":[{"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})";

// Both functions get the same inputs but differ when no piece count applies: the hint is absent,
// while the line factor falls back to 1 so that multiplying by it leaves a quantity unchanged.
TEST(GrnPackMath, PiecesPerReceivedPack) {
  struct Case {
    const char *name;
    std::optional<const char *> baseUom;
    std::optional<const char *> form;
    std::optional<qint64> packSize;
    std::optional<const char *> hierarchy;
    std::optional<qint64> hint;
    qint64 lineFactor;
  };
  // A declared hierarchy outranks the pack size: size 5 with a strip of ten gives 10, even for a
  // base unit of ml. A negative size still blocks it, so -10 with the box hierarchy yields no hint
  // and a factor of 1.
  const std::vector<Case> cases = {
      {"tablets by ten", "piece", "Tablet", 10, std::nullopt, 10, 10},
      {"no pack size", "piece", "Tablet", std::nullopt, std::nullopt, std::nullopt, 1},
      {"pack size 0", "piece", "Tablet", 0, std::nullopt, std::nullopt, 1},
      {"negative pack size", "piece", "Tablet", -10, kBoxStripTablet, std::nullopt, 1},
      {"a measure, not pieces", "ml", "Syrup", 100, std::nullopt, std::nullopt, 1},
      {"indivisible form", "piece", "Oral Suspension", 60, std::nullopt, std::nullopt, 1},
      {"hierarchy pack", "tablet", "Tablet", 10, kBoxStripTablet, 100, 100},
      {"hierarchy counts even in ml", "ml", "Syrup", 5, kStripOfTen, 10, 10},
      {"vials", "vial", "Injection", 5, std::nullopt, 5, 5},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(packSizeHint(maybeText(c.baseUom), maybeText(c.form), c.packSize, maybeText(c.hierarchy)), c.hint)
        << c.name;
    EXPECT_EQ(linePieceFactor(maybeText(c.baseUom), maybeText(c.form), c.packSize, maybeText(c.hierarchy)),
              c.lineFactor)
        << c.name;
  }
}

// The pieces are packs times factor, and the pack cost is divided by the same factor: 3 packs of
// 10 at 120 become 30 pieces at 12.00.
TEST(GrnPackMath, QuantityTypedInPacksBecomesPieces) {
  struct Case {
    qint64 factor;
    qint64 packs;
    // Cost is text because input that cannot be converted has to come back character for
    // character.
    const char *cost;
    PackTrapFix expected;
  };
  // Division happens in whole paisa: 10 taka is 1000, and 1000 / 3 = 333 gives "3.33". An accepted
  // cost is rewritten with two decimals even at factor 1, as "7.5" shows. A refused cost does not
  // stop the quantity from being converted.
  const std::vector<Case> cases = {
      {10, 3, "120", {30, "12.00"}},
      {10, 3, "125", {30, "12.50"}},
      {10, 3, "", {30, ""}},
      {10, 3, "99.99", {30, "9.99"}},     // 9.999 taka: the remainder paisa is dropped
      {3, 2, "10", {6, "3.33"}},
      {0, 4, "7.5", {4, "7.50"}},         // a factor below 1 counts as 1
      {10, -2, "120", {0, "12.00"}},      // a negative quantity is no pieces
      {10, 3, "0", {30, "0"}},            // a zero cost is handed back as typed
      {10, 3, "abc", {30, "abc"}},        // unreadable: 0, as typed
      {10, 3, "-120", {30, "-120"}},      // negatives are refused by the validator
      {10, 3, "12.345", {30, "12.345"}},  // three decimals are refused
      {10, 3, "1,200", {30, "1,200"}},
      {10, 1, "10000000000.01", {10, "10000000000.01"}},  // above the cap of 10^12 paisa
      {1, 1, "10000000000", {1, "10000000000.00"}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(packTrapFix(c.factor, c.packs, QString::fromUtf8(c.cost)), c.expected)
        << c.factor << " " << c.packs << " " << c.cost;
  }
}

TEST(GrnPackMath, DeclaredPackUnit) {
  // The name comes from the outermost level. The size of 10 differs from the 100 tablets in a box,
  // yet the box is still named, so the two need not match.
  EXPECT_EQ(declaredPackUom(QString::fromUtf8(kBoxStripTablet), 10), QStringLiteral("box"));
  EXPECT_EQ(declaredPackUom(QString::fromUtf8(kStripOfTen), 1), QStringLiteral("strip"));
  // Without a positive pack size there is no unit, even though the hierarchy itself reads well.
  EXPECT_EQ(declaredPackUom(QString::fromUtf8(kBoxStripTablet), 0), std::nullopt);
  EXPECT_EQ(declaredPackUom(QString::fromUtf8(kBoxStripTablet), std::nullopt), std::nullopt);
  EXPECT_EQ(declaredPackUom(std::nullopt, 10), std::nullopt);
  // Truncated JSON counts as no hierarchy and gives an empty result, not an exception.
  EXPECT_EQ(declaredPackUom(QStringLiteral("{\"levels\":"), 10), std::nullopt);
}

// The dosage form is tried first, so a tablet packed in a bottle is still counted in tablets. The
// flag in the expected pair tells a recognised word from the fallback "piece".
TEST(GrnPackPieceWord, FormFirstThenContainer) {
  struct Case {
    std::optional<const char *> form;
    qint64 count;
    std::optional<const char *> container;
    PackPieceUom expected;
  };
  // Matching ignores case and finds a word inside a longer form, as in "Film coated tabs". The
  // container helps at counts 1 and 0 but not at 10, and "box" is not accepted as a piece word
  // even for a count of 1.
  const std::vector<Case> cases = {
      {"Injection", 10, std::nullopt, {true, "vial"}},
      {"Ampoule", 5, std::nullopt, {true, "ampoule"}},
      {"Vaginal Pessary", 7, std::nullopt, {true, "pessary"}},
      {"Tablet", 10, "bottle", {true, "tablet"}},
      {"Film coated tabs", 30, std::nullopt, {true, "tablet"}},
      {"CAPS", 30, std::nullopt, {true, "capsule"}},
      {"Capsule (Hard)", 30, std::nullopt, {true, "capsule"}},
      {"Eye Drops", 1, std::nullopt, {true, "bottle"}},
      {"Cream", 1, std::nullopt, {true, "tube"}},
      {"Inhaler", 1, std::nullopt, {true, "inhaler"}},
      {"Soap", 1, " Bottle ", {true, "bottle"}},  // indivisible without a container word: the typed one
      {"Soap", 10, "bottle", {false, "piece"}},   // only for a single-piece pack
      {"Powder", 1, "sachet", {true, "sachet"}},
      {"Powder", 0, "jar", {true, "jar"}},
      {"Powder", 1, "box", {false, "piece"}},
      {std::nullopt, 1, "unit", {true, "unit"}},
      {std::nullopt, 1, std::nullopt, {false, "piece"}},
      {"Lozenge", 10, std::nullopt, {false, "piece"}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(packPieceUom(maybeText(c.form), c.count, maybeText(c.container)), c.expected)
        << c.form.value_or("<none>") << " " << c.count;
  }
}

TEST(GrnPackMrpLabel, PerPackAndPerPieceInBothLanguages) {
  // The expected texts contain Tk and ৳, so the currency has to be set before the first label is
  // built.
  Money::setDisplayCurrency(Currency::bdt);
  struct Case {
    const char *name;
    std::optional<const char *> baseUom;
    std::optional<const char *> form;
    // In paisa: 12000 is printed as 120 and 4550 as 45.50.
    std::optional<qint64> mrp;
    std::optional<qint64> packSize;
    std::optional<const char *> hierarchy;
    std::optional<const char *> english;
    std::optional<const char *> bengali;
  };
  // The second price is the MRP divided by the pieces, cut to whole paisa: 1000 / 3 = 333, shown
  // as 3.33. It is left out for syrup, where 100 is a measure, and for a single vial. A missing,
  // zero or negative MRP gives no label at all.
  const std::vector<Case> cases = {
      {"box of a hierarchy", "tablet", "Tablet", 12000, 100, kBoxStripTablet, "MRP Tk 120/box · Tk 1.20/tablet",
       "এমআরপি ৳১২০/বাক্স · ৳১.২০/ট্যাবলেট"},
      {"strip of ten", "tablet", "Tablet", 12000, 10, kStripOfTen, "MRP Tk 120/strip · Tk 12/tablet",
       "এমআরপি ৳১২০/পাতা · ৳১২/ট্যাবলেট"},
      {"no declared pack", "piece", "Tablet", 12000, 10, std::nullopt, "MRP Tk 120/pack · Tk 12/tablet",
       "এমআরপি ৳১২০/প্যাক · ৳১২/ট্যাবলেট"},
      {"per piece toward zero", "piece", "Capsule", 1000, 3, std::nullopt, "MRP Tk 10/pack · Tk 3.33/capsule",
       "এমআরপি ৳১০/প্যাক · ৳৩.৩৩/ক্যাপসুল"},
      {"bottle of syrup", "ml", "Syrup", 12000, 100, std::nullopt, "MRP Tk 120/bottle", "এমআরপি ৳১২০/বোতল"},
      {"vial", "vial", "Injection", 4550, 1, std::nullopt, "MRP Tk 45.50/vial", "এমআরপি ৳৪৫.৫০/ভায়াল"},
      {"nothing recognised", std::nullopt, "Powder", 12000, 1, std::nullopt, "MRP Tk 120", "এমআরপি ৳১২০"},
      {"a sealed unit form", "piece", "Suppository", 6000, 6, std::nullopt,
       "MRP Tk 60/pack · Tk 10/suppository", "এমআরপি ৳৬০/প্যাক · ৳১০/সাপোজিটরি"},
      {"no MRP", "piece", "Tablet", std::nullopt, 10, std::nullopt, std::nullopt, std::nullopt},
      {"MRP 0", "piece", "Tablet", 0, 10, std::nullopt, std::nullopt, std::nullopt},
      {"MRP negative", "piece", "Tablet", -100, 10, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(mrpUnitLabel(maybeText(c.baseUom), maybeText(c.form), false, c.mrp, c.packSize, maybeText(c.hierarchy)),
              maybeText(c.english))
        << c.name;
    // The same row runs again with the language flag set, so the Bengali text must carry the same
    // amounts in Bengali digits.
    EXPECT_EQ(mrpUnitLabel(maybeText(c.baseUom), maybeText(c.form), true, c.mrp, c.packSize, maybeText(c.hierarchy)),
              maybeText(c.bengali))
        << c.name;
  }
}

}  // namespace grn_pack_math_test
}  // namespace tavro
