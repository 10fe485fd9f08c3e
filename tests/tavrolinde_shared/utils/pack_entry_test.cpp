/*
 * Pins how typed pack notations become a PackSpec and what PackEntry then derives from it. Text
 * goes through parsePackSpec to give a size, optional strip and piece counts and a container word,
 * or nothing when unreadable. PackEntry::read wraps that result and falls back on the entry passed
 * in, so the field tests chain one entry into the next. The factor, hierarchy JSON, stored price
 * and echo shape all follow from the parsed spec, while catalogPackNotation goes the other way,
 * from catalogue values to text.
 */
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace tavro {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// PackSpec itself and not in the nested test namespace. Without it a failed comparison would print
// raw bytes instead of the field values.
static void PrintTo(const PackSpec &spec, std::ostream *out) { *out << spec.toString().toStdString(); }

namespace pack_entry_test {

// Builds an expected value field by field with no parsing or checking, so the expectations stay
// independent of parsePackSpec. An argument left out stays null, which differs from a count of 1.
// The size is passed in, not multiplied out of the two counts.
PackSpec spec(qint64 packSize, std::optional<qint64> stripsPerBox = std::nullopt,
              std::optional<qint64> piecesPerStrip = std::nullopt, std::optional<const char *> word = std::nullopt) {
  PackSpec s;
  s.packSize = packSize;
  s.stripsPerBox = stripsPerBox;
  s.piecesPerStrip = piecesPerStrip;
  if (word) s.containerWord = QString::fromUtf8(*word);
  return s;
}

TEST(PackNotation, ReadsWhatInvoicesPrint) {
  struct Case {
    const char *text;
    std::optional<PackSpec> expected;
  };
  // Serves two roles in the table: inside spec(...) it is an absent count or word, and as a whole
  // expectation it means that the text must not read as a pack.
  const auto none = std::nullopt;
  // The size is the product of the two counts: 8 × 15 = 120. A strip count of 1 is dropped, so
  // 1x10 keeps only its 10 pieces, and a piece count of 1 drops both, so 10x1 is a flat 10. A
  // measure after a single number does not count pieces, hence size 1 for 100ML, yet 2x100ml still
  // multiplies to 200. Sizes run from 1 to 10000 inclusive: 100x100 passes, while 100x101 = 10100
  // does not.
  const std::vector<Case> cases = {
      // The worked notations.
      {"8X15's", spec(120, 8, 15)},
      {"3x10", spec(30, 3, 10)},
      {"10 x 10 tabs", spec(100, 10, 10, "tablet")},
      {"1x10", spec(10, none, 10)},
      {"10x1", spec(10)},
      {"30's", spec(30)},
      {"30s", spec(30)},
      {"100ML", spec(1, none, none, "ml")},
      {"2x100ml", spec(200, 2, 100, "ml")},
      {"1 bottle", spec(1, none, none, "bottle")},
      {"2 amber bottles", spec(2, none, none, "bottle")},
      {"bottle", spec(1, none, none, "bottle")},
      {"১০x১০", spec(100, 10, 10)},
      {"1,000", spec(1000)},
      // Signs, apostrophes and spacing folded before reading.
      {"8×15", spec(120, 8, 15)},
      {"3✕10", spec(30, 3, 10)},
      {"3✖10", spec(30, 3, 10)},
      {"3*10", spec(30, 3, 10)},
      {"30’s", spec(30)},
      {"30 's", spec(30)},
      {"30`s", spec(30)},
      {"  3\u00A0 x\t10  ", spec(30, 3, 10)},
      {"\uFEFF30s", spec(30)},
      {"30 strips", spec(30, none, none, "strip")},  // the s of a word is kept
      {"10's strip", spec(10, none, none, "strip")},
      {"3 caps tabs", spec(3, none, none, "tablet")},  // tablet spellings come first
      {"3x10 foil", spec(30, 3, 10)},                  // neither a container nor a measure
      {"3x10 mg tabs", spec(30, 3, 10, "tablet")},
      {"2x100 ML", spec(200, 2, 100, "ml")},
      {"2.5 kg", spec(1, none, none, "kg")},
      {"10000", spec(10000)},
      {"100x100", spec(10000, 100, 100)},
      {"1x1", spec(1)},
      {"2 pcs", spec(2, none, none, "piece")},
      {"1 can", spec(1, none, none, "can")},
      {"amp", spec(1, none, none, "ampoule")},
      {"glass bottle", spec(1, none, none, "bottle")},
      // Out of range, not whole, not a container, not a number.
      {"0", none},
      {"10001", none},
      {"100x101", none},
      {"0x10", none},
      {"10x0", none},
      {"2.5 bottles", none},
      {"box", none},
      {"2 boxes", none},
      {"2 boxes 3 tabs", spec(1, none, none, "tablet")},  // not a number and words: only the word counts
      {"99999999999999999999", none},
      {"99999999999999999999x1", none},
      {"1x99999999999999999999", none},
      {"99999999999999999999 bottles", none},
      {"", none},
      {"   ", none},
      {"'s", none},
      {"tk 120", none},
      {"-3x10", none},
      {"٣٠", none},  // only Bengali digits are folded into ASCII
  };
  // EXPECT rather than ASSERT lets the remaining notations run after a mismatch, and the streamed
  // text names the row that failed.
  for (const Case &c : cases) {
    EXPECT_EQ(parsePackSpec(QString::fromUtf8(c.text)), c.expected) << c.text;
  }
}

TEST(PackNotation, ContainerWordsAreRunsOfAsciiLowerCaseLetters) {
  // Anything but ASCII a–z (accented or full-width letters, Bengali, digits) separates words, so "tabsé"
  // still holds the word "tabs" while full-width "ｔａｂｓ" holds no word at all.
  EXPECT_EQ(parsePackSpec(QStringLiteral("3x10 tabsé")), spec(30, 3, 10, "tablet"));
  // The unrecognised word costs only the container: the count by count before it still reads, so
  // the result is a pack of 30 and not a failure.
  EXPECT_EQ(parsePackSpec(QStringLiteral("3x10 ｔａｂｓ")), spec(30, 3, 10));
  // The digit is joined to Bengali letters, so it gives no count of 3. Only the container word is
  // left, and a word alone means size 1.
  EXPECT_EQ(parsePackSpec(QStringLiteral("৩টি bottle")), spec(1, std::nullopt, std::nullopt, "bottle"));
  // A plain number followed by text with no ASCII word is refused as a whole; it does not fall
  // back to a flat 30.
  EXPECT_EQ(parsePackSpec(QStringLiteral("30 ট্যাবলেট")), std::nullopt);
  EXPECT_EQ(parsePackSpec(QStringLiteral("bottle-pack")), spec(1, std::nullopt, std::nullopt, "bottle"));
}

TEST(PackNotation, MeasureUnitsAndSpecValue) {
  // The last two entries show that case and surrounding blanks are ignored. In the next list "m l"
  // fails, because a blank inside the unit is not removed, and "mls" fails because the whole text
  // must match.
  for (const char *unit : {"mcg", "md", "mg", "ml", "gm", "gr", "iu", "cc", "kg", "ltr", "l", "g", " ML ", "Kg"}) {
    EXPECT_TRUE(isMeasureUom(QString::fromUtf8(unit))) << unit;
  }
  for (const char *unit : {"", "litre", "bottle", "mls", "m l"}) EXPECT_FALSE(isMeasureUom(QString::fromUtf8(unit))) << unit;

  EXPECT_EQ(spec(30, 3, 10).toString(),
            QStringLiteral("PackSpec(packSize: 30, stripsPerBox: 3, piecesPerStrip: 10, containerWord: null)"));
  EXPECT_EQ(spec(1, std::nullopt, std::nullopt, "ml").toString(),
            QStringLiteral("PackSpec(packSize: 1, stripsPerBox: null, piecesPerStrip: null, containerWord: ml)"));
  // Four specs go in and three remain, since the built and the parsed 3x10 are equal. The flat 30
  // and the 30 tablets stay apart: equality looks at the counts and the word, not only at the
  // size.
  const QSet<PackSpec> specs = {spec(30, 3, 10), *parsePackSpec(QStringLiteral("3x10")), spec(30),
                                spec(30, std::nullopt, std::nullopt, "tablet")};
  EXPECT_EQ(specs.size(), 3);
  // Equal specs must hash alike under the same seed, or QSet could hold both. The differing
  // spelling shows that the typed text leaves no trace in the value.
  EXPECT_EQ(qHash(spec(30, 3, 10), 7), qHash(*parsePackSpec(QStringLiteral("3 X 10")), 7));
}

TEST(PackEntryField, KeepsTheLastGoodPackWhileTheTextIsUnreadable) {
  // A previous pack of 30 is passed in to show that blank text does not keep it: clearing the
  // field means a single piece, and that counts as valid input.
  const PackEntry blank = PackEntry::read(QStringLiteral("   "), PackEntry(spec(30, 3, 10), false));
  EXPECT_EQ(blank, PackEntry::singlePiece());
  EXPECT_EQ(blank.spec(), spec(1));
  EXPECT_FALSE(blank.invalid());

  const PackEntry good = PackEntry::read(QStringLiteral("3x10"), PackEntry::singlePiece());
  EXPECT_EQ(good.spec(), spec(30, 3, 10));
  EXPECT_FALSE(good.invalid());

  const PackEntry typing = PackEntry::read(QStringLiteral("3x10x"), good);
  EXPECT_EQ(typing.spec(), spec(30, 3, 10));  // 3x10x still reads: the count by count begins the text
  // Unreadable text keeps the previous spec and only raises the flag, so a caller must check
  // invalid() to know that the 30 does not come from the current text.
  const PackEntry bad = PackEntry::read(QStringLiteral("3 boxes"), good);
  EXPECT_EQ(bad.spec(), spec(30, 3, 10));
  EXPECT_TRUE(bad.invalid());
  // The previous entry is the flagged one here. A readable text replaces both its spec and its
  // flag, so an error does not stick.
  const PackEntry mended = PackEntry::read(QStringLiteral("30s"), bad);
  EXPECT_EQ(mended.spec(), spec(30));
  EXPECT_FALSE(mended.invalid());
}

TEST(PackEntryField, FactorHierarchyAndPackPrice) {
  struct Case {
    const char *typed;
    qint64 factor;
    std::optional<const char *> hierarchy;
  };
  // The JSON is compared as exact text, so key order and compact form matter. Levels run from the
  // outermost to the piece, each factor counting the next level: 3 strips × 10 pieces gives the
  // factor 30. 1x10 has no strip count and so starts at the strip. Packs with no piece count, such
  // as 30s, have a factor but no hierarchy.
  const std::vector<Case> cases = {
      {"3x10", 30, R"({"product_id":"","base_uom":"piece","levels":[{"name":"box","contains_uom":"strip","conversion_factor":3},{"name":"strip","contains_uom":"piece","conversion_factor":10},{"name":"piece"}]})"},
      {"1x10", 10, R"({"product_id":"","base_uom":"piece","levels":[{"name":"strip","contains_uom":"piece","conversion_factor":10},{"name":"piece"}]})"},
      {"10x1", 10, std::nullopt},
      {"30s", 30, std::nullopt},
      {"100ML", 1, std::nullopt},
      {"", 1, std::nullopt},
  };
  for (const Case &c : cases) {
    const PackEntry entry = PackEntry::read(QString::fromUtf8(c.typed), PackEntry::singlePiece());
    EXPECT_EQ(entry.factor(), c.factor) << c.typed;
    EXPECT_EQ(entry.hierarchyJson(true), c.hierarchy ? std::optional<QString>(QString::fromUtf8(*c.hierarchy)) : std::nullopt)
        << c.typed;
    // With false there is no hierarchy for any of these rows, not even for 3x10, which has one
    // with true.
    EXPECT_EQ(entry.hierarchyJson(false), std::nullopt) << c.typed;
  }

  const PackEntry threeByTen = PackEntry::read(QStringLiteral("3x10"), PackEntry::singlePiece());
  // The price given is per piece and the stored one per pack: 250 × 30 = 7500. Zero and negative
  // prices both store 0.
  EXPECT_EQ(threeByTen.storedPackPrice(250), 7500);
  EXPECT_EQ(threeByTen.storedPackPrice(0), 0);
  EXPECT_EQ(threeByTen.storedPackPrice(-1), 0);
  EXPECT_EQ(PackEntry::singlePiece().storedPackPrice(250), 250);
  // Half the maximum times 30 does not fit in qint64; the result is held at the maximum instead of
  // wrapping to a wrong or negative price.
  EXPECT_EQ(threeByTen.storedPackPrice(std::numeric_limits<qint64>::max() / 2), std::numeric_limits<qint64>::max());
}

TEST(PackNotation, CatalogueNotation) {
  struct Case {
    std::optional<const char *> unit;
    qint64 packSize;
    const char *semantics;
    const char *expected;
  };
  // The unit is trimmed and lower-cased first. For ml the size is written with its unit whatever
  // the semantics, but only above 1, so sizes 1 and 0 give "1". Other units use their size only
  // with "strip", kept within 1 to 10000: 20000 becomes 10000 and 0 becomes 1. Any other semantics
  // here gives "1".
  const std::vector<Case> cases = {
      {"tablet", 10, "strip", "10"},
      {std::nullopt, 10, "strip", "10"},
      {" Capsule ", 14, "strip", "14"},
      {"unit", 20000, "strip", "10000"},
      {"ml", 100, "indivisible", "100ml"},
      {" ML ", 100, "strip", "100ml"},
      {"ml", 1, "indivisible", "1"},
      {"ml", 0, "indivisible", "1"},
      {"tablet", 0, "strip", "1"},
      {"tablet", 10, "unit", "1"},
      {"bottle", 10, "indivisible", "1"},
      {std::nullopt, 10, "unknown", "1"},
  };
  for (const Case &c : cases) {
    const std::optional<QString> unit = c.unit ? std::optional<QString>(QString::fromUtf8(*c.unit)) : std::nullopt;
    EXPECT_EQ(catalogPackNotation(unit, c.packSize, QString::fromUtf8(c.semantics)), QString::fromUtf8(c.expected))
        << c.unit.value_or("<none>") << " " << c.packSize << " " << c.semantics;
  }
}

TEST(PackNotation, EchoShapes) {
  // Wrapping the expectation in PackEchoShape gives both sides one type, so the comparison covers
  // which shape was chosen as well as its numbers.
  EXPECT_EQ(packEchoShape(spec(30, 3, 10), false), PackEchoShape(PackEchoStripInBox{3, 10, 30}));
  EXPECT_EQ(packEchoShape(spec(10, std::nullopt, 10), true), PackEchoShape(PackEchoStripOnly{10}));
  EXPECT_EQ(packEchoShape(spec(30), true), PackEchoShape(PackEchoFlat{30, true}));
  EXPECT_EQ(packEchoShape(spec(30), false), PackEchoShape(PackEchoFlat{30, false}));
  // A bare size of 1 is still a flat echo; the single shape below appears when a size of 1 comes
  // with a container word.
  EXPECT_EQ(packEchoShape(spec(1), true), PackEchoShape(PackEchoFlat{1, true}));
  EXPECT_EQ(packEchoShape(spec(1, std::nullopt, std::nullopt, "bottle"), false), PackEchoShape(PackEchoSingle{}));
}

}  // namespace pack_entry_test
}  // namespace tavro
