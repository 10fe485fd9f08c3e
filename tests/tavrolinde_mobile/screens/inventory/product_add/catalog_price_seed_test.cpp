/*
 * Checks how a catalog pick fills the price and pack fields of the product form. Amounts go in as
 * minor units, 100 to the taka, and come out as a piece price, a reference under the field or a
 * pack text. The free functions are checked on plain numbers first, then CatalogPriceSeed, whose
 * answer also depends on whether the owner has touched the price.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace catalog_price_seed_test {

using Reference = std::optional<std::pair<PackReferenceKind, qint64>>;

TEST(CatalogPriceSeed, RetailPackPriceBecomesThePiecePriceText) {
  struct Case {
    qint64 packMrp;
    qint64 factor;
    std::optional<const char *> text;
  };
  // The pack price is divided by the factor in whole minor units: 1000 / 3 gives 333, shown as
  // "3.33". A factor of 0 counts as 1. Only the pack price decides whether there is a seed, so 5
  // over 10 pieces still gives "0.00", while a pack price of 0 or less gives none.
  const std::vector<Case> cases = {
      {1000, 3, "3.33"},  // three pieces then make 9.99, not 10.00
      {60000, 6, "100.00"},
      {500, 1, "5.00"},
      {500, 0, "5.00"},
      {1250, 1, "12.50"},
      {5, 10, "0.00"},
      {0, 3, std::nullopt},
      {-100, 1, std::nullopt},
  };
  for (const Case &c : cases) {
    const auto seed = retailCatalogSeed(c.packMrp, c.factor);
    // Must stop the test on a mismatch, because the text is dereferenced below whenever a seed
    // came back.
    ASSERT_EQ(seed.has_value(), c.text.has_value()) << c.packMrp << " at " << c.factor;
    if (seed) {
      EXPECT_EQ(seed->first, c.packMrp);
      EXPECT_EQ(seed->second, QString::fromLatin1(*c.text)) << c.packMrp << " at " << c.factor;
    }
  }
}

TEST(CatalogPriceSeed, ReferenceUnderThePriceField) {
  // A pack price is split by the factor (60000 / 6 = 10000), but a printed piece price wins over
  // it and is used undivided, so 250 stays 250 at factor 30. Zero counts as no price for either.
  EXPECT_EQ(catalogPriceReference(6, 60000, std::nullopt), (Reference{{PackReferenceKind::catalog, 10000}}));
  EXPECT_EQ(catalogPriceReference(30, 60000, 250), (Reference{{PackReferenceKind::packPrint, 250}}));
  EXPECT_EQ(catalogPriceReference(0, 900, std::nullopt), (Reference{{PackReferenceKind::catalog, 900}}));
  EXPECT_EQ(catalogPriceReference(3, 0, 0), Reference());
  EXPECT_EQ(catalogPriceReference(3, std::nullopt, std::nullopt), Reference());

  // A piece reference resolves the same at any factor and never writes the price field.
  const auto piece = CatalogPriceRef::perPiece(250);
  ASSERT_TRUE(piece);
  for (const qint64 factor : {1, 10, 30}) {
    EXPECT_EQ(piece->resolve(factor), std::pair(PackReferenceKind::packPrint, qint64(250)));
    EXPECT_EQ(piece->seedText(factor), std::nullopt);
  }
  const auto pack = CatalogPriceRef::perPack(60000);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->resolve(6), std::pair(PackReferenceKind::catalog, qint64(10000)));
  EXPECT_EQ(pack->seedText(6), QStringLiteral("100.00"));
  EXPECT_FALSE(CatalogPriceRef::perPack(0));
  EXPECT_FALSE(CatalogPriceRef::perPiece(std::nullopt));
}

TEST(CatalogPriceSeed, TouchedKeepsTheTypedPriceUntilCleared) {
  CatalogPriceSeed seed;
  // An empty answer means the price field is to be left as it is, here because nothing has been
  // picked yet.
  EXPECT_EQ(seed.textFor(1), std::nullopt);
  seed.reference = CatalogPriceRef::perPack(1000);
  EXPECT_EQ(seed.textFor(1), QStringLiteral("10.00"));
  EXPECT_EQ(seed.textFor(3), QStringLiteral("3.33"));  // the price follows the pack
  seed.touched = true;
  EXPECT_EQ(seed.textFor(4), std::nullopt);
  seed.reference = CatalogPriceRef::perPack(2000);  // a new pick does not reset touched
  EXPECT_EQ(seed.textFor(4), std::nullopt);
  // Clearing drops the reference and the touched mark together. With the mark gone the next pick
  // seeds again: 2000 over 4 pieces is 500, so "5.00".
  seed.clear();
  EXPECT_FALSE(seed.reference);
  EXPECT_FALSE(seed.touched);
  seed.reference = CatalogPriceRef::perPack(2000);
  EXPECT_EQ(seed.textFor(4), QStringLiteral("5.00"));
}

TEST(CatalogPackSeeds, DrugAndRetailPackTexts) {
  struct Case {
    std::optional<const char *> baseUom;
    std::optional<const char *> form;
    qint64 packSize;
    const char *expected;
  };
  // Tablets and capsules seed their count, capped at 10000, and the form is enough when the base
  // unit is missing. Millilitres get the unit appended unless the size is 1. Other units seed "1"
  // whatever the size, so a syrup counted by piece ignores its 60.
  const std::vector<Case> cases = {
      {"tablet", "Tablet", 20000, "10000"},
      {"tablet", "Tablet", 30, "30"},
      {std::nullopt, "Capsule", 14, "14"},
      {"ml", "Syrup", 100, "100ml"},
      {"ml", "Syrup", 1, "1"},
      {"piece", "Syrup", 60, "1"},
      {"vial", "Injection", 5, "1"},
  };
  const auto text = [](std::optional<const char *> t) {
    return t ? std::optional<QString>(QString::fromLatin1(*t)) : std::nullopt;
  };
  for (const Case &c : cases) {
    EXPECT_EQ(drugCatalogPackSeed(text(c.baseUom), text(c.form), c.packSize), QString::fromLatin1(c.expected))
        << c.form.value_or("") << " " << c.packSize;
  }
  EXPECT_EQ(retailCatalogPackSeed(6), QStringLiteral("6"));
  EXPECT_EQ(retailCatalogPackSeed(0), QStringLiteral("1"));
  EXPECT_EQ(retailCatalogPackSeed(-2), QStringLiteral("1"));
}

// Unlike the two-decimal piece price above, a rate drops its last zero but keeps at least one
// decimal: 8550 gives "85.5", 12000 gives "120.0" and 8575 needs both digits.
TEST(CatalogPackSeeds, WeighedRateAsShortestTakaWithOneDecimal) {
  EXPECT_EQ(catalogRateTakaText(8550), QStringLiteral("85.5"));
  EXPECT_EQ(catalogRateTakaText(12000), QStringLiteral("120.0"));
  EXPECT_EQ(catalogRateTakaText(12550), QStringLiteral("125.5"));
  EXPECT_EQ(catalogRateTakaText(8575), QStringLiteral("85.75"));
  EXPECT_EQ(catalogRateTakaText(5), QStringLiteral("0.05"));
}

}  // namespace catalog_price_seed_test
}  // namespace tavro
