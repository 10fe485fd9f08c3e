// The pack and price model alone: what a stored pack seeds, how a typed pack re-derives the price of one
// piece, and which of pack size, selling price and hierarchy a save then sends.
#include "tavrolinde_mobile/src/pos/pack_price_edit.h"

#include "tavrolinde_shared/src/utils/uom.h"

#include <gtest/gtest.h>

namespace tavro::pack_price_edit_test {

TEST(PackPriceEditTest, TypedTakaBecomesPaisaExactlyAndRoundsHalvesAway) {
  struct Case {
    const char *text;
    std::optional<qint64> paisa;
    bool overCap = false;
  };
  const std::vector<Case> cases = {
      {"1,234.5", 123450},
      {"0.125", 13},
      {"0.124", 12},
      {"1.005", 101},  // read from the digits, not from a binary double (100.49999…)
      {" 12 ", 1200},
      {".5", 50},
      {"7.", 700},
      {"10000000000", 1'000'000'000'000},
      {"10000000000.01", std::nullopt, true},
      {"99999999999999999999999", std::nullopt, true},
      {"-1", std::nullopt},
      {"12a", std::nullopt},
      {"1.2.3", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseEditPaisa(QString::fromUtf8(c.text)), c.paisa);
    EXPECT_EQ(editPaisaOverCap(QString::fromUtf8(c.text)), c.overCap);
  }
  EXPECT_EQ(paisaAsTakaText(150), QStringLiteral("1.50"));
  EXPECT_EQ(paisaAsTakaText(333), QStringLiteral("3.33"));
  EXPECT_EQ(paisaAsTakaText(0), QStringLiteral("0.00"));
}

TEST(PackPriceEditTest, AStoredPackSeedsItsTextAndFactorAndSendsNothingUntouched) {
  struct Case {
    qint64 packSize;
    std::optional<QString> hierarchy;
    QString text;
    qint64 factor;
  };
  const std::optional<QString> boxOfStrips = buildPackHierarchyJson(10, 10);
  const std::vector<Case> cases = {
      {3, std::nullopt, QStringLiteral("3"), 3},
      {30, std::nullopt, QStringLiteral("30"), 30},
      {100, boxOfStrips, QStringLiteral("10x10"), 100},
      {0, std::nullopt, QStringLiteral("1"), 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const PackPriceEdit edit = PackPriceEdit::hydrated(StoredPack(c.packSize, c.hierarchy));
    EXPECT_EQ(edit.stored().packText, c.text);
    EXPECT_EQ(edit.factor(), c.factor);
    EXPECT_FALSE(edit.packTouched());
    EXPECT_EQ(edit.packSizeToSend(true), std::nullopt);
    EXPECT_FALSE(edit.hierarchyToSend(true).changed);
    EXPECT_EQ(edit.rederivedPerPiece(1000), std::nullopt);
  }
  // 3 at Tk 10.00: a piece shows 3.33, and an untouched price sends nothing (not 9.99).
  const PackPriceEdit three = PackPriceEdit::hydrated(StoredPack(3, std::nullopt));
  EXPECT_EQ(1000 / three.factor(), 333);
  EXPECT_EQ(three.sellingPriceToSend(333, 1000), std::nullopt);
  EXPECT_EQ(three.withPriceTouched(true).sellingPriceToSend(333, 1000), 999);
  EXPECT_EQ(three.withPriceTouched(true).sellingPriceToSend(400, 1000), 1200);
  EXPECT_EQ(three.withPriceTouched(true).sellingPriceToSend(std::nullopt, 1000), std::nullopt);
}

TEST(PackPriceEditTest, ATypedPackRederivesThePieceAndSendsItsSizeAndHierarchy) {
  const PackPriceEdit ten = PackPriceEdit::hydrated(StoredPack(10, std::nullopt));
  const PackPriceEdit twenty = ten.withPackText(QStringLiteral("20"));
  EXPECT_EQ(twenty.factor(), 20);
  EXPECT_EQ(twenty.rederivedPerPiece(4000), 200);  // the pack price stays 40.00
  EXPECT_EQ(twenty.packSizeToSend(true), 20);
  EXPECT_EQ(twenty.packSizeToSend(false), std::nullopt);
  // A typed piece price times the new factor.
  EXPECT_EQ(twenty.withPriceTouched(true).sellingPriceToSend(250, 4000), 5000);
  // A strip pack under a pharmacy's writable hierarchy: the JSON of 3 strips of 10; not where it may not be written.
  const PackPriceEdit strips = ten.withPackText(QStringLiteral("3x10"));
  EXPECT_EQ(strips.factor(), 30);
  const HierarchyChange written = strips.hierarchyToSend(true);
  EXPECT_TRUE(written.changed);
  EXPECT_EQ(written.json, buildPackHierarchyJson(10, 3));
  EXPECT_FALSE(strips.hierarchyToSend(false).changed);
  // Back to a flat pack from a stored box clears the stored hierarchy.
  const PackPriceEdit box = PackPriceEdit::hydrated(StoredPack(100, buildPackHierarchyJson(10, 10)));
  const HierarchyChange cleared = box.withPackText(QStringLiteral("100")).hierarchyToSend(true);
  EXPECT_TRUE(cleared.changed);
  EXPECT_EQ(cleared.json, std::nullopt);
  EXPECT_EQ(box.withPackText(QStringLiteral("100")).packSizeToSend(true), std::nullopt);  // same size
  // Cleared text: the stored factor again, nothing pack-related sent, no note.
  const PackPriceEdit blank = twenty.withPackText(QStringLiteral("  "));
  EXPECT_EQ(blank.factor(), 10);
  EXPECT_EQ(blank.packSizeToSend(true), std::nullopt);
  EXPECT_FALSE(blank.hierarchyToSend(true).changed);
  EXPECT_EQ(blank.rederivedPerPiece(4000), std::nullopt);
  // An unreadable text keeps the last readable pack, marked.
  const PackPriceEdit unreadable = twenty.withPackText(QStringLiteral("lots"));
  EXPECT_TRUE(unreadable.entry().invalid());
  EXPECT_EQ(unreadable.factor(), 20);
  EXPECT_EQ(unreadable.packSizeToSend(true), 20);
}

}  // namespace tavro::pack_price_edit_test
