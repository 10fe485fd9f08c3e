// The lenient integer of the storefront, courier and analytics answers: numbers cut toward zero, texts
// holding a whole decimal number, 0 for everything else.
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(ToEpochOrZeroTest, ReadsNumbersAndWholeNumberTexts) {
  struct Case {
    const char *json;  // the value of "v"
    qint64 expected;
  };
  const Case cases[] = {
      {"125", 125},         {"125.9", 125},          {"-125.9", -125},       {"\"125\"", 125},
      {"\"-7\"", -7},       {"\"12.5\"", 0},          {"\" 12\"", 0},         {"\"\"", 0},
      {"true", 0},          {"null", 0},              {"[1]", 0},             {"{\"a\":1}", 0},
      {"1e300", 0},         {"9223372036854775807", 9223372036854775807LL}, {"\"99999999999999999999\"", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    const Json object = *parseJson(std::string("{\"v\":") + c.json + "}");
    EXPECT_EQ(toEpochOrZero(object, "v"), c.expected);
    EXPECT_EQ(toEpochOrZero(&object["v"]), c.expected);
  }
  EXPECT_EQ(toEpochOrZero(Json::object(), "v"), 0);
  EXPECT_EQ(toEpochOrZero(nullptr), 0);
}

}  // namespace
}  // namespace tavro
