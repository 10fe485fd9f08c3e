/*
 * Checks how a sale's print mode is chosen from two stored JSON values, the shop's default and the
 * device's own choice. Each value is first normalized, with unknown input falling back to thermal
 * for the shop and to follow for the device. The resolver then combines the two into a plan, and a
 * last check maps the mode to the receipt printer. The tests are tables of plain values and share
 * no state.
 */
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
  // The check and the reader are tested on the same value: whatever the check refuses, the reader
  // must still turn into a usable mode.
  for (const Case &c : cases) {
    EXPECT_EQ(isSalePrintDefault(c.stored), c.isMode) << c.stored.dump();
    EXPECT_EQ(readSalePrintDefault(c.stored), QString::fromLatin1(c.read)) << c.stored.dump();
  }
}

}  // namespace tavro::sale_print_plan_test

namespace tavro::sale_print_plan_test {

TEST(DeviceSalePrintChoice, KeepsFollowAndTheModesAndReadsAnythingElseAsFollow) {
  for (const char *choice : {"follow", "thermal", "a4", "ask", "none"}) {
    EXPECT_TRUE(isDeviceSalePrintChoice(Json(choice))) << choice;
    EXPECT_EQ(readDeviceSalePrintChoice(Json(choice)), QString::fromLatin1(choice));
  }
  // Unknown device values read as follow, not thermal, so a damaged setting leaves the decision to
  // the shop.
  for (const Json &other : {Json("Thermal"), Json("pdf"), Json(""), Json(nullptr), Json(1)}) {
    EXPECT_FALSE(isDeviceSalePrintChoice(other)) << other.dump();
    EXPECT_EQ(readDeviceSalePrintChoice(other), QStringLiteral("follow")) << other.dump();
  }
}

// A device mode other than follow wins and sets the override flag, even when it equals the shop's
// mode, as in thermal over thermal. The plan's last field holds the normalized shop default in
// both situations: a4 over none keeps none, and ask over null keeps thermal.
TEST(SalePrintPlanResolve, DecisionTable) {
  struct Case {
    Json device;
    Json shop;
    SalePrintPlan plan;
  };
  const auto plan = [](const char *mode, bool override, const char *shop) {
    return SalePrintPlan{QString::fromLatin1(mode), override, QString::fromLatin1(shop)};
  };
  const Case cases[] = {
      {Json(nullptr), Json(nullptr), plan("thermal", false, "thermal")},
      {Json("follow"), Json("ask"), plan("ask", false, "ask")},
      {Json("Thermal"), Json("none"), plan("none", false, "none")},
      {Json("pdf"), Json("A4"), plan("thermal", false, "thermal")},
      {Json("follow"), Json(7), plan("thermal", false, "thermal")},
      {Json("a4"), Json("none"), plan("a4", true, "none")},
      {Json("thermal"), Json("thermal"), plan("thermal", true, "thermal")},
      {Json("ask"), Json(nullptr), plan("ask", true, "thermal")},
      {Json("none"), Json("a4"), plan("none", true, "a4")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(resolveSalePrint(c.device, c.shop), c.plan) << c.device.dump() << " / " << c.shop.dump();
  }
  EXPECT_EQ(resolveSalePrint(Json("a4"), Json("ask")), resolveSalePrint(Json("a4"), Json("ask")));
  // Both plans have mode a4 and the override set. They differ only in the shop default, so
  // equality must compare that field too.
  EXPECT_FALSE(resolveSalePrint(Json("a4"), Json("ask")) == resolveSalePrint(Json("a4"), Json("none")));
}

TEST(SalePrintPlanResolve, OnlyThermalGoesToTheReceiptPrinter) {
  EXPECT_TRUE(salePrintUsesThermalTransport(QStringLiteral("thermal")));
  // The mode is matched exactly, so a value that skipped normalization, such as Thermal, does not
  // reach the receipt printer.
  for (const char *mode : {"a4", "ask", "none", "Thermal", ""}) {
    EXPECT_FALSE(salePrintUsesThermalTransport(QString::fromLatin1(mode))) << mode;
  }
}

}  // namespace tavro::sale_print_plan_test
