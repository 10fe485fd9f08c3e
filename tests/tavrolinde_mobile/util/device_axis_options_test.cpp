/*
 * Folds JSON variant lists into colours, storages and RAMs and compares the three lists with a
 * table of expectations. Each row is parsed first, then handed over whole to
 * DeviceAxisOptions::fromVariants, so several variants in a row share one result. The lists are
 * compared in order, which means values must stand in the order they are first met.
 */
#include "tavrolinde_mobile/src/util/device_axis_options.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace tavro {
namespace device_axis_options_test {

TEST(DeviceAxisOptions, VariantsFoldIntoDistinctAxes) {
  struct Case {
    const char *name;
    const char *json;
    // The braces in the rows fill colours, storages and RAMs in that order, so {{}, {"64GB"}, {}}
    // expects a single storage.
    DeviceAxisOptions expected;
  };
  // An absent, empty or non-text label leaves the choice to the slot: 1 is colour, 2 storage, 3
  // RAM. A text label that fits no axis does not fall back, so "XL" under "Size" is dropped
  // although it sits in slot 1.
  const std::vector<Case> cases = {
      {"labelled axes",
       R"j([{"option1_label":"Colour","option1_value":"Black","option2_label":"Internal Storage","option2_value":"128GB","option3_label":"Memory (RAM)","option3_value":"8GB"}])j",
       {{"Black"}, {"128GB"}, {"8GB"}}},
      {"labels decide, not slots",
       R"j([{"option1_label":"RAM","option1_value":"6GB","option2_label":"COLOR","option2_value":"Blue","option3_label":"SSD","option3_value":"512GB"}])j",
       {{"Blue"}, {"512GB"}, {"6GB"}}},
      {"a label of no axis puts its value nowhere",
       R"j([{"option1_label":"Size","option1_value":"XL","option2_label":"Storage","option2_value":"64GB"}])j",
       {{}, {"64GB"}, {}}},
      {"empty or missing labels fall back by slot",
       R"j([{"option1_label":"","option1_value":"Red","option2_value":"256GB","option3_label":null,"option3_value":"12GB"}])j",
       {{"Red"}, {"256GB"}, {"12GB"}}},
      {"case-insensitive duplicates keep the first spelling",
       R"j([{"option1_value":"Black"},{"option1_value":"black"},{"option1_value":" BLACK "},{"option1_value":"White"}])j",
       {{"Black", "White"}, {}, {}}},
      {"substring labels", R"j([{"option1_label":"Chrome","option1_value":"X"},{"option1_label":"Program","option1_value":"Y"}])j",
       {{}, {"X"}, {"Y"}}},  // Chrome contains "rom", Program contains "ram"
      {"ROM and HDD count as storage",
       R"j([{"option2_label":"rom","option2_value":"32GB"},{"option1_label":"HDD","option1_value":"1TB"}])j",
       {{}, {"32GB", "1TB"}, {}}},
      {"values trimmed, blanks and non-texts skipped",
       R"j([{"option1_value":"  Green  ","option2_value":"  ","option3_value":8}])j", {{"Green"}, {}, {}}},
      {"non-objects skipped", R"j([1,"x",null,[],{"option1_value":"Gold"}])j", {{"Gold"}, {}, {}}},
      {"a non-text label counts as missing", R"j([{"option2_label":5,"option2_value":"64GB"}])j", {{}, {"64GB"}, {}}},
      {"not a list", R"j({"option1_value":"Black"})j", {}},
      {"null", "null", {}},
      {"empty list", "[]", {}},
  };
  for (const Case &c : cases) {
    const std::optional<Json> json = parseJson(std::string_view(c.json));
    // Asserted because *json is read next. A failure leaves the whole test, so later rows do not
    // run.
    ASSERT_TRUE(json) << c.name;
    const DeviceAxisOptions got = DeviceAxisOptions::fromVariants(*json);
    EXPECT_EQ(got.colors, c.expected.colors) << c.name;
    EXPECT_EQ(got.storages, c.expected.storages) << c.name;
    EXPECT_EQ(got.rams, c.expected.rams) << c.name;
  }
}

}  // namespace device_axis_options_test
}  // namespace tavro
