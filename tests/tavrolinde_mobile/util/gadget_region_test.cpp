/*
 * Checks the fixed region list, the matching of free text against it, and the labels in both
 * languages. Matching ignores case and outer blanks but returns the spelling of the list.
 */
#include "tavrolinde_mobile/src/util/gadget_region.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavro {
namespace gadget_region_test {

TEST(GadgetRegion, CanonicalRegionsAndTheirLabels) {
  EXPECT_EQ(gadgetRegions(), QStringList({"USA", "JPN", "UAE", "HK", "CN", "IN", "UK", "EU", "SG", "Global"}));

  struct Case {
    std::optional<QString> text;
    std::optional<QString> expected;
  };
  // The whole name must match, so "US" does not find USA, and the inner blank in "U SA" is not
  // removed.
  const std::vector<Case> cases = {
      {QString("usa"), QString("USA")},     {QString("  jpn "), QString("JPN")}, {QString("GLOBAL"), QString("Global")},
      {QString("Hk"), QString("HK")},       {QString("US"), std::nullopt},       {QString("Bangladesh"), std::nullopt},
      {QString(""), std::nullopt},          {std::nullopt, std::nullopt},        {QString("U SA"), std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(canonicalGadgetRegionOrNull(c.text), c.expected) << (c.text ? c.text->toStdString() : "(none)");
  }

  EXPECT_EQ(gadgetRegionLabel(u"Global", true), QString::fromUtf8("গ্লোবাল"));
  EXPECT_EQ(gadgetRegionLabel(u"Global", false), u"Global");
  for (const QString &region : gadgetRegions()) {
    // Global is left out because its Bengali label differs from its code, while the other regions
    // read the same in both languages.
    if (region == u"Global") continue;
    EXPECT_EQ(gadgetRegionLabel(region, true), region);
    EXPECT_EQ(gadgetRegionLabel(region, false), region);
  }
}

}  // namespace gadget_region_test
}  // namespace tavro
