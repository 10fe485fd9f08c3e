/*
 * Checks the text that stands for a stored pack and the words that go with its units. A readable
 * hierarchy is tried first and gives strips by pieces, such as 3x10, when the strip divides the
 * pack, and otherwise a plain count. The stored pack size is used only when there is no readable
 * hierarchy. The word tests then cover the plural beside a count and the name of a single piece.
 */
#include "tavrolinde_mobile/src/pos/pack_text.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace pack_text_test {

// 3 strips of 10 make 30 pieces. One case pairs it with a matching pack size of 30 and another
// with 100, where the hierarchy has to win.
const char *kBoxOfThreeStrips =
    R"({"levels":[{"name":"box","contains_uom":"strip","conversion_factor":3},{"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})";
// 2.5 strips of 10 make a box of 25: the strip does not divide the pack.
const char *kBoxOfTwentyFive =
    R"({"levels":[{"name":"box","contains_uom":"strip","conversion_factor":2.5},{"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})";
// With no box above it the strip is the outermost level, so the pack is one strip, 1x10, even
// beside a stored size of 30.
const char *kStripOfTen = R"({"levels":[{"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})";
// A single level has no conversion factor, so the pack is one unit and the stored size of 12 plays
// no part.
const char *kOneLevel = R"({"levels":[{"name":"bottle"}]})";
// A factor of 1 makes a pack of one piece, written "1" rather than "1x1".
const char *kStripOfOne = R"({"levels":[{"name":"strip","contains_uom":"tablet","conversion_factor":1},{"name":"tablet"}]})";

TEST(PackTextFromStored, StripsWhenTheyDivideThePackElseThePieces) {
  struct Case {
    const char *name;
    qint64 packSize;
    std::optional<const char *> hierarchy;
    const char *expected;
  };
  const std::vector<Case> cases = {
      {"box of three strips of ten", 30, kBoxOfThreeStrips, "3x10"},
      {"hierarchy wins over a stale pack size", 100, kBoxOfThreeStrips, "3x10"},
      {"strip does not divide the pack", 25, kBoxOfTwentyFive, "25"},
      {"strip alone is the pack", 30, kStripOfTen, "1x10"},
      {"one level: its unit is the pack", 12, kOneLevel, "1"},
      {"one piece per strip is no strip", 5, kStripOfOne, "1"},
      {"no hierarchy", 30, std::nullopt, "30"},
      {"unreadable hierarchy", 30, "{not json", "30"},
      {"pack size 0 counts as one", 0, std::nullopt, "1"},
      {"negative pack size counts as one", -4, std::nullopt, "1"},
  };
  for (const Case &c : cases) {
    const std::optional<QString> json =
        c.hierarchy ? std::optional<QString>(QString::fromUtf8(*c.hierarchy)) : std::nullopt;
    EXPECT_EQ(packTextFromStored(c.packSize, json), QString::fromUtf8(c.expected)) << c.name;
  }
}

// The function takes no count, so its English word is plural even when the caller shows a single
// strip.
TEST(PackUnitCountWord, EnglishPluralAlwaysBengaliUnchanged) {
  struct Case {
    const char *unit;
    bool bengali;
    const char *expected;
  };
  const std::vector<Case> cases = {
      {"strip", false, "strips"},
      {"tablet", false, "tablets"},
      {"box", false, "boxs"},
      {"suppository", false, "suppositories"},
      {"Bottle", false, "bottles"},       // looked up lower-cased
      {"pieces", false, "pieces"},        // the table's singular, then the plural
      {"gizmo", false, "gizmos"},         // not in the table: the unit itself
      {"strip", true, "পাতা"},
      {"tablet", true, "ট্যাবলেট"},
      {"suppository", true, "সাপোজিটরি"},
      {"gizmo", true, "gizmo"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(packUnitCountWord(QString::fromUtf8(c.unit), c.bengali), QString::fromUtf8(c.expected))
        << c.unit << (c.bengali ? " bn" : " en");
  }
}

// A known form names the piece in lower case, the base unit serves for a syrup, and "piece"
// remains when neither is given.
TEST(PackPieceUomToken, TheWordOfOnePiece) {
  EXPECT_EQ(packPieceUomToken(QStringLiteral("Tablet"), 30), QStringLiteral("tablet"));
  EXPECT_EQ(packPieceUomToken(QStringLiteral("Syrup"), 1, QStringLiteral("bottle")), QStringLiteral("bottle"));
  EXPECT_EQ(packPieceUomToken(std::nullopt, 10), QStringLiteral("piece"));
}

}  // namespace pack_text_test
}  // namespace tavro
