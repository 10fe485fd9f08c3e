#include "tavrolinde_mobile/src/pos/sale_print_plan.h"

#include <gtest/gtest.h>

namespace tavro::sale_print_plan_test {

TEST(SalePrintDefault, KeepsTheFourModesAndReadsAnythingElseAsThermal) {
  struct Case {
    Json stored;
    bool isMode;
    const char *read;
  };
  const Case cases[] = {
      {Json("thermal"), true, "thermal"},
      {Json("a4"), true, "a4"},
      {Json("ask"), true, "ask"},
      {Json("none"), true, "none"},
      // Compared exactly: no case folding, no trimming.
      {Json("A4"), false, "thermal"},
      {Json(" ask"), false, "thermal"},
      // The device's own "follow" is no shop default.
      {Json("follow"), false, "thermal"},
      {Json(""), false, "thermal"},
      {Json(nullptr), false, "thermal"},
      {Json(4), false, "thermal"},
      {Json(true), false, "thermal"},
      {Json::array({"a4"}), false, "thermal"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isSalePrintDefault(c.stored), c.isMode) << c.stored.dump();
    EXPECT_EQ(readSalePrintDefault(c.stored), QString::fromLatin1(c.read)) << c.stored.dump();
  }
}

}  // namespace tavro::sale_print_plan_test
