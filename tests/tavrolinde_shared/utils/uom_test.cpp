/*
 * Covers packaging hierarchies from reading to writing: JSON is parsed into levels, each naming
 * the unit it contains and how many of them. Counts in base units come from multiplying factors
 * down the chain to the base unit. Sellable units, the pack unit, prices and caps all build on
 * those counts. The write tests go the other way, building JSON from pack counts and reading
 * stored JSON back into the fields of an editor.
 */
#include "tavrolinde_shared/src/utils/uom.h"

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace uom_test {

// A box holds 10 strips of 10 pieces, so the counts are 100, 10 and 1. No "base_uom" is given:
// "piece" becomes the base because it contains nothing.
const QString kBoxStripPiece = QStringLiteral(
    R"({"product_id":"p1","levels":[{"name":"box","contains_uom":"strip","conversion_factor":10},)"
    R"({"name":"strip","contains_uom":"piece","conversion_factor":10},{"name":"piece"}]})");

// Uses a non-fatal check because a fatal gtest assertion cannot be used in a function that returns
// a value. After a failure the test carries on with an empty hierarchy.
UomHierarchy parsed(const QString &json) {
  std::optional<UomHierarchy> hierarchy = parseUomHierarchy(json);
  EXPECT_TRUE(hierarchy.has_value()) << json.toStdString();
  return hierarchy.value_or(UomHierarchy{});
}

TEST(UomHierarchyRead, RefusesEveryMalformedDocumentWhole) {
  // Refusal is all or nothing: a missing document, blank text, a wrong root type, no levels, or a
  // single bad level each give no hierarchy, not a partial one. A factor must be a JSON number, so
  // "10" in quotes is refused.
  const std::vector<std::optional<QString>> refused = {
      std::nullopt,
      QString(),
      QStringLiteral(" \t\n"),
      QStringLiteral("{not json"),
      QStringLiteral(R"([{"name":"piece"}])"),
      QStringLiteral(R"({"base_uom":"piece"})"),
      QStringLiteral(R"({"levels":[]})"),
      QStringLiteral(R"({"levels":{"name":"piece"}})"),
      QStringLiteral(R"({"levels":[{"name":"piece"},"strip"]})"),
      QStringLiteral(R"({"levels":[{"name":"  "}]})"),
      QStringLiteral(R"({"levels":[{"name":7}]})"),
      QStringLiteral(R"({"levels":[{"contains_uom":"piece"}]})"),
      // One bad level spoils the hierarchy even when the others are fine.
      QStringLiteral(R"({"levels":[{"name":"strip","contains_uom":5,"conversion_factor":10},{"name":"piece"}]})"),
      QStringLiteral(R"({"levels":[{"name":"strip","contains_uom":"piece","conversion_factor":"10"},{"name":"piece"}]})"),
      QStringLiteral(R"({"levels":[{"name":"strip","contains_uom":"piece","conversion_factor":true},{"name":"piece"}]})"),
      // The base unit must name a level; without "base_uom" some level must contain nothing.
      QStringLiteral(R"({"base_uom":"tablet","levels":[{"name":"piece"}]})"),
      QStringLiteral(R"({"levels":[{"name":"strip","contains_uom":"box"},{"name":"box","contains_uom":"strip"}]})"),
  };
  for (const std::optional<QString> &json : refused) {
    EXPECT_FALSE(parseUomHierarchy(json).has_value()) << json.value_or(QStringLiteral("<none>")).toStdString();
  }
}

TEST(UomHierarchyRead, KeepsNamesAsWrittenAndFindsTheBaseUnit) {
  const UomHierarchy boxes = parsed(kBoxStripPiece);
  EXPECT_EQ(boxes.productId, QStringLiteral("p1"));
  EXPECT_EQ(boxes.baseUom, QStringLiteral("piece"));
  // Fatal, because the lines below index into `levels`.
  ASSERT_EQ(boxes.levels.size(), 3);
  EXPECT_EQ(boxes.levels[0], (UomLevel{QStringLiteral("box"), QStringLiteral("strip"), 10.0}));
  EXPECT_EQ(boxes.levels[2], (UomLevel{QStringLiteral("piece"), std::nullopt, std::nullopt}));

  // Untrimmed names, null fields, a non-text product id and an explicit base unit.
  const UomHierarchy odd = parsed(QStringLiteral(
      R"({"product_id":12,"base_uom":" tab ","levels":[{"name":"Strip","contains_uom":" tab ","conversion_factor":2.5},)"
      R"({"name":" tab ","contains_uom":null,"conversion_factor":null}]})"));
  EXPECT_EQ(odd.productId, QString());
  EXPECT_EQ(odd.baseUom, QStringLiteral(" tab "));
  EXPECT_EQ(odd.levels[0].name, QStringLiteral("Strip"));
  EXPECT_EQ(odd.levels[0].conversionFactor, 2.5);
  EXPECT_FALSE(odd.levels[1].containsUom.has_value());
}

TEST(UomHierarchyArithmetic, BaseUnitsSellableUnitsAndPack) {
  const UomHierarchy boxes = parsed(kBoxStripPiece);
  EXPECT_EQ(baseUnitsPerUom(boxes, QStringLiteral("box")), 100);
  EXPECT_EQ(baseUnitsPerUom(boxes, QStringLiteral("strip")), 10);
  EXPECT_EQ(baseUnitsPerUom(boxes, QStringLiteral("piece")), 1);
  EXPECT_EQ(baseUnitsPerUom(boxes, QStringLiteral("Box")), std::nullopt);  // names compare exactly
  EXPECT_EQ(sellableUoms(boxes), (QStringList{"box", "strip", "piece"}));
  EXPECT_EQ(packUomOf(boxes), QStringLiteral("box"));
  // The hierarchy takes priority over the pack size passed in: 10 x 10 gives 100 although the
  // first argument is 1.
  EXPECT_EQ(packFactorWithUom(1, kBoxStripPiece), 100);

  struct Case {
    const char *name;
    const char *json;
    const char *uom;
    std::optional<qint64> expected;
  };
  // Only the final product has to be whole: 2.5 x 2 = 5 is accepted, while 0.5 x 3 = 1.5 is not. A
  // chain that loops or names an unknown unit does not reach the base and has no count. The walk
  // stops at the base, so the base's own factor of -9 is not used. 1e10 x 1e10 = 1e20 exceeds
  // qint64 and also gives no count.
  const std::vector<Case> cases = {
      {"2.5 x 2 is whole", R"({"levels":[{"name":"a","contains_uom":"b","conversion_factor":2.5},{"name":"b","contains_uom":"c","conversion_factor":2},{"name":"c"}]})", "a", 5},
      {"2.5 alone is not", R"({"levels":[{"name":"b","contains_uom":"c","conversion_factor":2.5},{"name":"c"}]})", "b", std::nullopt},
      {"0.5 over 3 is 1.5", R"({"levels":[{"name":"a","contains_uom":"b","conversion_factor":0.5},{"name":"b","contains_uom":"c","conversion_factor":3},{"name":"c"}]})", "a", std::nullopt},
      {"factor 0", R"({"levels":[{"name":"a","contains_uom":"c","conversion_factor":0},{"name":"c"}]})", "a", std::nullopt},
      {"negative factor", R"({"levels":[{"name":"a","contains_uom":"c","conversion_factor":-4},{"name":"c"}]})", "a", std::nullopt},
      {"missing factor", R"({"levels":[{"name":"a","contains_uom":"c"},{"name":"c"}]})", "a", std::nullopt},
      {"unknown smaller unit", R"({"levels":[{"name":"a","contains_uom":"b","conversion_factor":2},{"name":"b","contains_uom":"zz","conversion_factor":3},{"name":"c"}]})", "a", std::nullopt},
      {"cycle, upper", R"({"base_uom":"piece","levels":[{"name":"strip","contains_uom":"box","conversion_factor":2},{"name":"box","contains_uom":"strip","conversion_factor":3},{"name":"piece"}]})", "strip", std::nullopt},
      {"cycle, other", R"({"base_uom":"piece","levels":[{"name":"strip","contains_uom":"box","conversion_factor":2},{"name":"box","contains_uom":"strip","conversion_factor":3},{"name":"piece"}]})", "box", std::nullopt},
      {"self cycle", R"({"base_uom":"c","levels":[{"name":"a","contains_uom":"a","conversion_factor":1},{"name":"c"}]})", "a", std::nullopt},
      {"base factor never read", R"({"levels":[{"name":"a","contains_uom":"c","conversion_factor":4},{"name":"c","conversion_factor":-9}]})", "a", 4},
      {"later duplicate wins", R"({"levels":[{"name":"a","contains_uom":"c","conversion_factor":4},{"name":"a","contains_uom":"c","conversion_factor":6},{"name":"c"}]})", "a", 6},
      {"beyond qint64", R"({"levels":[{"name":"a","contains_uom":"b","conversion_factor":1e10},{"name":"b","contains_uom":"c","conversion_factor":1e10},{"name":"c"}]})", "a", std::nullopt},
      {"unknown unit", R"({"levels":[{"name":"c"}]})", "box", std::nullopt},
  };
  for (const Case &c : cases) {
    const UomHierarchy hierarchy = parsed(QString::fromUtf8(c.json));
    EXPECT_EQ(baseUnitsPerUom(hierarchy, QString::fromUtf8(c.uom)), c.expected) << c.name;
  }

  // The cycle leaves only the base unit sellable, so the base unit is the pack.
  const UomHierarchy cycle = parsed(QString::fromUtf8(cases[7].json));
  EXPECT_EQ(sellableUoms(cycle), QStringList{"piece"});
  EXPECT_EQ(packUomOf(cycle), QStringLiteral("piece"));
}

TEST(UomHierarchyArithmetic, SellableUnitsSortByCountAndKeepJsonOrderOnTies) {
  const UomHierarchy hierarchy = parsed(QStringLiteral(
      R"({"levels":[{"name":"piece"},{"name":"pair","contains_uom":"piece","conversion_factor":2},)"
      R"({"name":"strip","contains_uom":"piece","conversion_factor":10},{"name":"blister","contains_uom":"piece","conversion_factor":10},)"
      R"({"name":"broken","contains_uom":"nowhere","conversion_factor":10}]})"));
  // The counts are strip 10, blister 10, pair 2 and piece 1, listed largest first. Strip precedes
  // blister because it comes first in the JSON, and "broken" is left out because it has no count.
  EXPECT_EQ(sellableUoms(hierarchy), (QStringList{"strip", "blister", "pair", "piece"}));
}

TEST(UomHierarchyArithmetic, PackFactorFallsBackToPackSize) {
  // Without a usable hierarchy the pack size decides, and anything below 1 is raised to 1 so that
  // the factor stays usable as a divisor.
  EXPECT_EQ(packFactorWithUom(0, std::nullopt), 1);
  EXPECT_EQ(packFactorWithUom(-3, std::nullopt), 1);
  EXPECT_EQ(packFactorWithUom(12, std::nullopt), 12);
  EXPECT_EQ(packFactorWithUom(12, QStringLiteral("not json")), 12);
  // A hierarchy that holds only its base unit has a pack of 1 base unit, which is above 0.
  EXPECT_EQ(packFactorWithUom(12, QStringLiteral(R"({"levels":[{"name":"piece"}]})")), 1);
}

TEST(UomHierarchyPrices, PerUnitPriceAndMrpCapsRoundUp) {
  const UomHierarchy boxes = parsed(kBoxStripPiece);
  const QString box = QStringLiteral("box"), strip = QStringLiteral("strip"), piece = QStringLiteral("piece");
  // The price is pack price x units in the target / units in the pack, rounded up. For 1001 per
  // box, a strip is 1001 x 10 / 100 = 100.1, so 101, and a piece is 10.01, so 11.
  EXPECT_EQ(perUomPriceFromPack(boxes, 1000, box, strip), 100);
  EXPECT_EQ(perUomPriceFromPack(boxes, 1001, box, strip), 101);
  EXPECT_EQ(perUomPriceFromPack(boxes, 1001, box, piece), 11);
  EXPECT_EQ(perUomPriceFromPack(boxes, 1000, box, box), 1000);
  EXPECT_EQ(perUomPriceFromPack(boxes, 1000, strip, box), std::nullopt);  // larger than the pack
  EXPECT_EQ(perUomPriceFromPack(boxes, 1000, box, QStringLiteral("tube")), std::nullopt);
  // Rounding up means toward positive infinity, so -100.1 becomes -100 and not -101.
  EXPECT_EQ(perUomPriceFromPack(boxes, -1001, box, strip), -100);  // up, toward +infinity
  // Exact where a double would already have lost the last paisa.
  EXPECT_EQ(perUomPriceFromPack(boxes, 900719925474099301, box, strip), 90071992547409931);

  EXPECT_EQ(mrpCapForUom(boxes, 1000, box, strip), 100);
  EXPECT_EQ(mrpCapForUom(boxes, 0, box, strip), 0);
  // A price of zero or less gives a cap of 0 before the units are looked up, so even an unknown
  // unit yields 0 here. With a positive price an unknown unit gives no cap.
  EXPECT_EQ(mrpCapForUom(boxes, -5, box, QStringLiteral("tube")), 0);
  EXPECT_EQ(mrpCapForUom(boxes, 1000, QStringLiteral("tube"), strip), std::nullopt);

  EXPECT_EQ(mrpCapTotalForUom(boxes, 1000, box, strip, 3), 300);
  // Rounds once, on the total: 1001 x 1 x 7 / 100 = 70.07 gives 71. Rounding each piece to 11
  // first would give 77.
  EXPECT_EQ(mrpCapTotalForUom(boxes, 1001, box, piece, 7), 71);  // 70.07 up
  // A quantity of 0 has no cap at all, which differs from the cap of 0 that a zero price gives.
  EXPECT_EQ(mrpCapTotalForUom(boxes, 1000, box, strip, 0), std::nullopt);
  EXPECT_EQ(mrpCapTotalForUom(boxes, 0, box, strip, 3), 0);
  EXPECT_EQ(mrpCapTotalForUom(boxes, 1000, strip, box, 3), std::nullopt);
  EXPECT_EQ(mrpCapTotalForUom(boxes, 1000, box, QStringLiteral("tube"), 3), std::nullopt);
  EXPECT_EQ(mrpCapTotalForUom(boxes, 4000000000000000000, box, box, 4), std::nullopt);  // beyond qint64, not wrapped
}

TEST(UomHierarchyWrite, BuildsBoxStripPieceAndReadsItBack) {
  struct Case {
    // The inner count comes first. The row {10, 3} therefore writes 3 on the box level and 10 on
    // the strip level.
    std::optional<qint64> piecesPerStrip;
    std::optional<qint64> stripsPerBox;
    // Ordered box, strip, piece; an empty set of names takes those three words as defaults.
    PackHierarchyNames names;
    std::optional<const char *> expected;
  };
  // A count that is absent or below 2 adds no level. With 1 piece per strip the strip vanishes and
  // the box holds 30 pieces directly; with 1 strip per box only the strip remains. When neither
  // level is left there is nothing to store, so no JSON results.
  const std::vector<Case> cases = {
      {10, 10, {}, R"({"product_id":"","base_uom":"piece","levels":[{"name":"box","contains_uom":"strip","conversion_factor":10},{"name":"strip","contains_uom":"piece","conversion_factor":10},{"name":"piece"}]})"},
      {10, 3, {}, R"({"product_id":"","base_uom":"piece","levels":[{"name":"box","contains_uom":"strip","conversion_factor":3},{"name":"strip","contains_uom":"piece","conversion_factor":10},{"name":"piece"}]})"},
      {1, 30, {}, R"({"product_id":"","base_uom":"piece","levels":[{"name":"box","contains_uom":"piece","conversion_factor":30},{"name":"piece"}]})"},
      {std::nullopt, 30, {}, R"({"product_id":"","base_uom":"piece","levels":[{"name":"box","contains_uom":"piece","conversion_factor":30},{"name":"piece"}]})"},
      {15, 1, {}, R"({"product_id":"","base_uom":"piece","levels":[{"name":"strip","contains_uom":"piece","conversion_factor":15},{"name":"piece"}]})"},
      {1, 1, {}, std::nullopt},
      {std::nullopt, std::nullopt, {}, std::nullopt},
      {-4, 0, {}, std::nullopt},
      // A strip named like the piece folds its count into the box.
      {10, 3, {QStringLiteral("box"), QStringLiteral("tab"), QStringLiteral("tab")}, R"({"product_id":"","base_uom":"tab","levels":[{"name":"box","contains_uom":"tab","conversion_factor":30},{"name":"tab"}]})"},
      // A box named like the strip is dropped.
      {10, 3, {QStringLiteral("strip"), QStringLiteral("strip"), QStringLiteral("piece")}, R"({"product_id":"","base_uom":"piece","levels":[{"name":"strip","contains_uom":"piece","conversion_factor":10},{"name":"piece"}]})"},
      // Names are trimmed and blank names take their defaults; other scripts pass through.
      {10, 2, {QStringLiteral("  "), QStringLiteral(" পাতা "), QString()}, R"({"product_id":"","base_uom":"piece","levels":[{"name":"box","contains_uom":"পাতা","conversion_factor":2},{"name":"পাতা","contains_uom":"piece","conversion_factor":10},{"name":"piece"}]})"},
  };
  for (const Case &c : cases) {
    const std::optional<QString> json = buildPackHierarchyJson(c.piecesPerStrip, c.stripsPerBox, c.names);
    if (!c.expected) {
      EXPECT_FALSE(json.has_value()) << json.value_or(QString()).toStdString();
      continue;
    }
    ASSERT_TRUE(json.has_value()) << *c.expected;
    // Compared as text, so the order of keys and the way numbers are written are part of the
    // expectation.
    EXPECT_EQ(*json, QString::fromUtf8(*c.expected));
    // What the builder writes must also be accepted by the strict reader.
    EXPECT_TRUE(parseUomHierarchy(*json).has_value());
  }
  const std::optional<QString> big = buildPackHierarchyJson(10, 3);
  // 3 strips of 10 pieces make 30, so the written factors multiply back to the whole pack.
  EXPECT_EQ(packFactorWithUom(1, big), 30);
}

TEST(UomHierarchyWrite, PackEditorReadsStoredHierarchiesBack) {
  struct Case {
    const char *name;
    std::optional<QString> json;
    PackHierarchyEditor expected;
  };
  // The expected values are three names, then the box count, then the strip count. With two
  // sellable units the larger one takes the strip place, as the bottle does, leaving the box name
  // empty and its count unset. A factor of 2.5 is shown as 2. With fewer than two sellable units,
  // or no readable hierarchy, the editor keeps its default state.
  const std::vector<Case> cases = {
      {"three levels", kBoxStripPiece, {"box", "strip", "piece", 10, 10}},
      {"bottle of 30", QStringLiteral(R"({"levels":[{"name":"bottle","contains_uom":"piece","conversion_factor":30},{"name":"piece"}]})"), {"", "bottle", "piece", std::nullopt, 30}},
      {"four levels drop the middle", QStringLiteral(R"({"levels":[{"name":"carton","contains_uom":"box","conversion_factor":5},{"name":"box","contains_uom":"strip","conversion_factor":10},{"name":"strip","contains_uom":"piece","conversion_factor":10},{"name":"piece"}]})"), {"carton", "strip", "piece", 5, 10}},
      {"fraction truncated", QStringLiteral(R"({"levels":[{"name":"box","contains_uom":"strip","conversion_factor":2.5},{"name":"strip","contains_uom":"piece","conversion_factor":2},{"name":"piece"}]})"), {"box", "strip", "piece", 2, 2}},
      {"one sellable unit", QStringLiteral(R"({"levels":[{"name":"piece"}]})"), {}},
      {"no hierarchy", std::nullopt, {}},
      {"broken", QStringLiteral("{"), {}},
  };
  for (const Case &c : cases) EXPECT_EQ(parsePackHierarchyEditor(c.json), c.expected) << c.name;
}

}  // namespace uom_test
}  // namespace tavro
