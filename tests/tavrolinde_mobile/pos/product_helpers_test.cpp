// The prices and MRP caps of one level of a product's unit hierarchy, as the cart prices a line sold by
// the strip or the tablet and the compliance check caps it.

#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/product_helpers.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

const QString kBoxStripTablet = QStringLiteral(
    R"({"base_uom":"tablet","levels":[{"name":"box","contains_uom":"strip","conversion_factor":10},)"
    R"({"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})");

// A box of 100 tablets at 10.01 taka, MRP 12.01 taka: neither divides evenly into strips or tablets.
Product boxOfHundred(std::optional<QString> hierarchy = kBoxStripTablet, qint64 mrpMinor = 1201) {
  Product p;
  p.id = QStringLiteral("prd_box");
  p.name = QStringLiteral("Boxed tablets");
  p.uom = QStringLiteral("tablet");
  p.form = QStringLiteral("Tablet");
  p.packSize = 100;
  p.sellingPriceMinor = Money(1001);
  p.mrpMinor = Money(mrpMinor);
  p.uomHierarchyJson = std::move(hierarchy);
  return p;
}

TEST(PosProductHelpers, LevelPricesAndMrpCapsRoundUpAndRefuseWhatCannotBeWorkedOut) {
  struct Case {
    const char *name;
    Product product;
    QString unit;
    std::optional<qint64> price;    // hierarchyUnitPrice
    std::optional<qint64> cap;      // mrpCapForSoldUom
    std::optional<qint64> capOfThree;  // mrpCapTotalForSoldUom for 3 units
  };
  const Case cases[] = {
      {"the pack itself", boxOfHundred(), QStringLiteral("box"), 1001, 1201, 3603},
      // 1001 × 10 ÷ 100 = 100.1 and 1201 × 10 ÷ 100 = 120.1: a part of a paisa is never given away.
      {"a strip rounds up", boxOfHundred(), QStringLiteral("strip"), 101, 121, 361},
      {"a tablet rounds up", boxOfHundred(), QStringLiteral("tablet"), 11, 13, 37},
      {"a unit the hierarchy does not know", boxOfHundred(), QStringLiteral("bottle"), std::nullopt, std::nullopt,
       std::nullopt},
      {"no hierarchy", boxOfHundred(std::nullopt), QStringLiteral("strip"), std::nullopt, std::nullopt, std::nullopt},
      {"a hierarchy that does not parse", boxOfHundred(QStringLiteral("{levels")), QStringLiteral("strip"),
       std::nullopt, std::nullopt, std::nullopt},
      // Without an MRP there is nothing to cap by: no cap, rather than a cap of 0 that every price exceeds.
      {"no MRP", boxOfHundred(kBoxStripTablet, 0), QStringLiteral("strip"), 101, std::nullopt, std::nullopt},
      {"a blank unit name", boxOfHundred(), QStringLiteral("  "), std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Money> price = hierarchyUnitPrice(c.product, c.unit);
    EXPECT_EQ(price ? std::optional<qint64>(price->minor()) : std::nullopt, c.price);
    EXPECT_EQ(mrpCapForSoldUom(c.product, c.unit), c.cap);
    EXPECT_EQ(mrpCapTotalForSoldUom(c.product, c.unit, 3), c.capOfThree);
  }
  // The cap of a quantity is rounded once for the whole line, not per unit: 3 strips cap at 360.3 → 361,
  // where three per-strip caps would allow 363.
  EXPECT_LT(*mrpCapTotalForSoldUom(boxOfHundred(), QStringLiteral("strip"), 3),
            3 * *mrpCapForSoldUom(boxOfHundred(), QStringLiteral("strip")));
  EXPECT_EQ(mrpCapTotalForSoldUom(boxOfHundred(), QStringLiteral("strip"), 0), std::nullopt);
}

}  // namespace
}  // namespace tavro
