// The unit picker's filter: a handset is found by any part of its serial, either of its IMEIs, its colour or
// its storage, whatever the letter case.
#include "tavrolinde_mobile/src/screens/pos/pos_pickers.h"

#include <gtest/gtest.h>

namespace tavro::unit_picker_filter_test {
namespace {

TEST(UnitPickerFilter, FindsAHandsetByEitherImeiAndItsOtherMarks) {
  ProductUnit dual;
  dual.id = QStringLiteral("u-dual");
  dual.serialNo = QStringLiteral("R58N12AB");
  dual.imei = QStringLiteral("356938035643809");
  dual.imei2 = QStringLiteral("356938035643817");
  dual.color = QStringLiteral("Midnight Blue");
  dual.storage = QStringLiteral("256 GB");
  const struct {
    const char *filter;
    bool matches;
  } cases[] = {{"", true},          {"643809", true}, {"643817", true}, {" r58n ", true}, {"midnight", true},
               {"256", true},       {"643818", false}, {"R58X", false}};
  for (const auto &c : cases) EXPECT_EQ(unitMatchesPickerFilter(dual, QString::fromLatin1(c.filter)), c.matches) << c.filter;
}

}  // namespace
}  // namespace tavro::unit_picker_filter_test
