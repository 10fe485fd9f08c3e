/*
 * Feeds tables of dosage forms, base units, pack sizes and stored hierarchies to the pack rules
 * and compares the answers with fixed expectations. The form and the base unit decide whether a
 * pack size counts pieces, and that count then becomes the sellable factor; a readable hierarchy
 * overrides both and supplies the factor itself. Floor conversion and the unit words are checked
 * on their own. The tests share only a text helper and one hierarchy string, so they can run in
 * any order.
 */
#include "tavrolinde_mobile/src/pos/pack_rules.h"

#include <QString>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace tavro {
namespace pack_rules_test {

// Keeps an absent value apart from an empty one: nullopt stays nullopt, while "" becomes a present
// QString of length 0. The form table lists both.
std::optional<QString> optText(std::optional<const char *> text) {
  return text ? std::optional<QString>(QString::fromUtf8(*text)) : std::nullopt;
}

// 10 strips of 10 tablets make 100 pieces. The cases that use it pass a pack size of 10, so an
// answer of 100 can only come from the hierarchy.
const char *kBoxStripTablet =
    R"({"levels":[{"name":"box","contains_uom":"strip","conversion_factor":10},{"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})";

TEST(PackRulesLooseSemantics, FirstMatchingWholeWordDecides) {
  struct Case {
    std::optional<const char *> form;
    LooseSemantics expected;
  };
  // Case is ignored and punctuation ends a word: "film-coated tablets" gives film, coated and
  // tablets, and the last one decides. "Tabletop" shows that a matching beginning is not enough.
  const std::vector<Case> cases = {
      {std::nullopt, LooseSemantics::unknown},
      {"", LooseSemantics::unknown},
      {" \t ", LooseSemantics::unknown},
      {"Tablet", LooseSemantics::strip},
      {"  film-coated tablets  ", LooseSemantics::strip},
      {"Capsule (Hard)", LooseSemantics::strip},
      {"Boluses", LooseSemantics::strip},
      {"LOZENGE", LooseSemantics::strip},
      {"Inj.", LooseSemantics::unknown},  // no whole word
      {"Vial", LooseSemantics::unit},
      {"Injection", LooseSemantics::unit},
      {"Suppositories", LooseSemantics::unit},
      {"Nebulizer Solution", LooseSemantics::unit},  // unit words are tried before indivisible ones
      {"Resperitory Solution", LooseSemantics::unit},
      {"Transdermal Patches", LooseSemantics::unit},
      {"Oral Suspension", LooseSemantics::indivisible},
      {"Eye Drops", LooseSemantics::indivisible},
      {"Mouthwashes", LooseSemantics::indivisible},
      {"Tablet in a bottle", LooseSemantics::strip},  // strip words first
      {"Powder", LooseSemantics::unknown},
      {"Tabletop", LooseSemantics::unknown},
      {"Syrups2", LooseSemantics::unknown},  // a digit joins the word
  };
  for (const Case &c : cases) {
    EXPECT_EQ(looseSemanticsForForm(optText(c.form)), c.expected) << c.form.value_or("<none>");
  }
  EXPECT_EQ(looseSemanticsName(LooseSemantics::strip), QStringLiteral("strip"));
  EXPECT_EQ(looseSemanticsName(LooseSemantics::unit), QStringLiteral("unit"));
  EXPECT_EQ(looseSemanticsName(LooseSemantics::indivisible), QStringLiteral("indivisible"));
  EXPECT_EQ(looseSemanticsName(LooseSemantics::unknown), QStringLiteral("unknown"));
}

// When the pack size is not a piece count the sellable factor is 1: a syrup of 100 sells as one
// bottle, not as 100 pieces. A pack size of 0 still counts pieces, but its factor is raised to 1.
TEST(PackRulesPackFactor, CountsPiecesAndSellablePacks) {
  struct Case {
    const char *name;
    std::optional<const char *> baseUom;
    std::optional<const char *> form;
    qint64 packSize;
    std::optional<const char *> hierarchy;
    bool countsPieces;
    qint64 sellable;
  };
  // The base unit can overrule the form: a tablet measured in ml does not count pieces, although
  // the same form with "piece" does.
  const std::vector<Case> cases = {
      {"tablets by ten", "piece", "Tablet", 10, std::nullopt, true, 10},
      {"measured in ml", "ml", "Tablet", 10, std::nullopt, false, 1},
      {"base unit trimmed and folded", " ML ", "Tablet", 10, std::nullopt, false, 1},
      {"syrup in bottles", "bottle", "Syrup", 100, std::nullopt, false, 1},
      {"syrup counted in pieces", "piece", "Syrup", 100, std::nullopt, false, 1},
      {"unknown form counts", std::nullopt, "Powder", 12, std::nullopt, true, 12},
      {"no form counts", std::nullopt, std::nullopt, 12, std::nullopt, true, 12},
      {"vials", "vial", "Injection", 5, std::nullopt, true, 5},
      {"pack size 0", "piece", "Tablet", 0, std::nullopt, true, 1},
      {"hierarchy wins over ml", "ml", "Syrup", 10, kBoxStripTablet, true, 100},
      {"hierarchy wins over pack size", "tablet", "Tablet", 10, kBoxStripTablet, true, 100},
      {"broken hierarchy ignored", "ml", "Syrup", 10, "{\"levels\":[]}", false, 1},
      {"base unit not a piece", "Puffs", "Inhaler", 200, std::nullopt, false, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(packFactorIsPieceCount(optText(c.baseUom), optText(c.form), optText(c.hierarchy)), c.countsPieces)
        << c.name;
    // A hierarchy without levels is treated like none at all, so ml and Syrup decide again and the
    // factor is 1.
    EXPECT_EQ(sellablePackFactor(optText(c.baseUom), optText(c.form), c.packSize, optText(c.hierarchy)), c.sellable)
        << c.name;
  }
  // A unit dropped from the rule would let its measure pass as a count, turning 200 puffs into 200
  // sellable pieces.
  for (const char *unit : {"ml", "mls", "millilitre", "milliliter", "l", "ltr", "litre", "liter", "cc", "mg", "mcg",
                           "g", "gm", "gms", "gram", "grams", "kg", "bottle", "tube", "jar", "pot", "canister",
                           "inhaler", "dose", "doses", "puff", "puffs", "spray", "sprays", "drop", "drops"}) {
    EXPECT_TRUE(isNonPieceBaseUom(QString::fromLatin1(unit))) << unit;
  }
  // An absent base unit does not rule out pieces, which is why the row with neither unit nor form
  // still expects 12.
  EXPECT_FALSE(isNonPieceBaseUom(std::nullopt));
  EXPECT_FALSE(isNonPieceBaseUom(QStringLiteral("tablet")));
  EXPECT_FALSE(isNonPieceBaseUom(QStringLiteral("box")));
}

TEST(PackRulesFloorConversion, PacksIntoPiecesDroppingThePaisaRemainder) {
  struct Case {
    qint64 factor, packs, cost;
    FloorPackConversion expected;  // pieces, cost per piece, factor used
  };
  // The cost is divided by the factor and cut: 12555 / 10 gives 1255 and the last 5 paisa are
  // dropped. A factor below 1 is used as 1, and negative packs or costs become 0. In the last row
  // twice the largest factor stops at the qint64 maximum instead of wrapping.
  const std::vector<Case> cases = {
      {10, 3, 12000, {30, 1200, 10}},
      {10, 3, 12555, {30, 1255, 10}},
      {3, 2, 100, {6, 33, 3}},
      {0, 4, 999, {4, 999, 1}},
      {-5, 4, 999, {4, 999, 1}},
      {10, -2, 500, {0, 50, 10}},
      {10, 2, -500, {20, 0, 10}},
      {10, 0, 0, {0, 0, 10}},
      {std::numeric_limits<qint64>::max(), 2, 7, {std::numeric_limits<qint64>::max(), 0, std::numeric_limits<qint64>::max()}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(floorPackConversion(c.factor, c.packs, c.cost), c.expected) << c.factor << " " << c.packs << " " << c.cost;
  }
}

TEST(PackRulesUnitWords, EnglishAndBengaliWordsFromTheTable) {
  struct Case {
    const char *unit;
    const char *english;
    const char *bengali;
  };
  // The lookup folds case and brings plurals and spelling variants to one word, so "CAPSULES"
  // gives capsule. A miss returns the input with its own case in both languages. Spaces count as
  // part of the word, so a caller has to trim first.
  const std::vector<Case> cases = {
      {"Box", "box", "বাক্স"},
      {"strip", "strip", "পাতা"},
      {"pieces", "piece", "পিস"},
      {"CAPSULES", "capsule", "ক্যাপসুল"},
      {"ampule", "ampoule", "অ্যাম্পুল"},
      {"ml", "ml", "মিলি"},
      {"vial", "vial", "ভায়াল"},
      {"nebule", "nebule", "নেবুল"},
      {"Tablets", "Tablets", "Tablets"},  // not in the table: unchanged
      {" box", " box", " box"},           // not trimmed
      {"", "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(uomWordLocalized(QString::fromUtf8(c.unit), false), QString::fromUtf8(c.english)) << c.unit;
    EXPECT_EQ(uomWordLocalized(QString::fromUtf8(c.unit), true), QString::fromUtf8(c.bengali)) << c.unit;
  }
}

}  // namespace pack_rules_test
}  // namespace tavro
