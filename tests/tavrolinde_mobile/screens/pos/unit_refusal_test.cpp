// The words the till uses for a serialized unit it will not put on a line: the unit named as what its code
// is, an IMEI as an IMEI and anything else as a serial number, in both languages.
#include "tavrolinde_mobile/src/screens/pos/unit_refusal.h"

#include <gtest/gtest.h>

namespace tavro::unit_refusal_test {
namespace {

TEST(UnitRefusalText, NamesTheCodeAsWhatItIs) {
  const struct {
    bool bn;
    UnitLineRefusal refusal;
    std::optional<QString> code;
    QString opening;
  } cases[] = {
      {false, UnitLineRefusal::inTransit, QStringLiteral("356938035643809"), QStringLiteral("IMEI 356938035643809 is in transit")},
      {true, UnitLineRefusal::inTransit, QStringLiteral("356938035643809"), QStringLiteral("আইএমইআই 356938035643809 শাখা ট্রান্সফারে")},
      {false, UnitLineRefusal::otherBranch, QStringLiteral(" R58N12AB "), QStringLiteral("Serial R58N12AB is at another branch")},
      {true, UnitLineRefusal::alreadyInCart, QStringLiteral("R58N12AB"), QStringLiteral("সিরিয়াল R58N12AB ইতিমধ্যেই")},
      // Fifteen digits that fail the IMEI check are a serial number.
      {false, UnitLineRefusal::inTransit, QStringLiteral("356938035643808"), QStringLiteral("Serial 356938035643808 is in transit")},
      {false, UnitLineRefusal::inTransit, QStringLiteral("  "), QStringLiteral("This device is in transit")},
      {false, UnitLineRefusal::alreadyOnThisLine, std::nullopt, QStringLiteral("This device is already on this line")},
  };
  for (const auto &c : cases) {
    const std::optional<QString> text = unitRefusalMessage(c.bn, c.refusal, c.code);
    ASSERT_TRUE(text.has_value()) << c.opening.toStdString();
    EXPECT_TRUE(text->startsWith(c.opening)) << text->toStdString();
  }
  EXPECT_FALSE(unitRefusalMessage(false, UnitLineRefusal::none, QStringLiteral("356938035643809")).has_value());
}

}  // namespace
}  // namespace tavro::unit_refusal_test
