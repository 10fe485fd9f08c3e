/*
 * Checks how a StorefrontCategory is read from JSON and how category labels are normalised. Both
 * tests are tables: each row gives an input with the expected result, and the loop below prints
 * the row's JSON or name on a mismatch. Reading is lenient, so a field of the wrong kind falls
 * back to an empty label or a count of 0 and does not reject the object.
 */
#include "tavrolinde_shared/src/utils/storefront_category.h"

#include <QString>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace tavro {
namespace storefront_category_test {

QString u8(const char *text) { return QString::fromUtf8(text); }

TEST(StorefrontCategory, ReadsLabelsAndLenientCounts) {
  struct Case {
    const char *json;
    StorefrontCategory expected;
  };
  // Numbers are truncated toward zero, so 3.9 gives 3 and -3.9 gives -3. Text must be a whole
  // integer once surrounding spaces are removed: " 42 " gives 42, but "1.5" and "12abc" give 0.
  // Even a top-level array yields the defaults.
  const std::vector<Case> cases = {
      {R"({"product_count":"12","listed_count":3.9})", {u8(""), 12, 3}},
      {R"({"value":"Phones","product_count":40,"listed_count":12})", {u8("Phones"), 40, 12}},
      {R"({"value":null,"product_count":-3.9,"listed_count":"-7"})", {u8(""), -3, -7}},
      {R"({"value":5,"product_count":null,"listed_count":true})", {u8(""), 0, 0}},
      {R"({"value":"ফোন","product_count":"12abc","listed_count":"1.5"})", {u8("ফোন"), 0, 0}},
      {R"({"product_count":" 42 ","listed_count":"+8"})", {u8(""), 42, 8}},
      {R"({"product_count":"99999999999999999999","listed_count":1e30})", {u8(""), 0, 0}},  // overflow reads as 0
      {R"({"product_count":"-9223372036854775808","listed_count":"9223372036854775807"})",
       {u8(""), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}},
      {R"({"product_count":"9223372036854775808","listed_count":""})", {u8(""), 0, 0}},
      {R"({"product_count":[1],"listed_count":{"n":1}})", {u8(""), 0, 0}},
      {R"({"product_count":"١٢"})", {u8(""), 0, 0}},  // Arabic-Indic digits are not decimal digits here
      {R"([1,2])", {u8(""), 0, 0}},
  };
  for (const Case &c : cases) {
    const std::optional<Json> json = parseJson(std::string_view(c.json));
    ASSERT_TRUE(json) << c.json;
    const StorefrontCategory got = StorefrontCategory::fromJson(*json);
    // QString compares null and empty as equal, so this does not tell the two apart.
    EXPECT_EQ(got.value, c.expected.value) << c.json;
    EXPECT_EQ(got.productCount, c.expected.productCount) << c.json;
    EXPECT_EQ(got.listedCount, c.expected.listedCount) << c.json;
  }
}

TEST(StorefrontCategory, LabelsCollapseSpacesAndCutAtSixtyFour) {
  const QString sixtyFour(64, u'a');
  struct Case {
    const char *name;
    QString label;
    std::optional<QString> expected;
  };
  // Order matters: runs collapse first, then the cut, then another trim. "A", 100 spaces and "B"
  // would shrink to "A" if cut first. With 63 letters and a space, the cut at 64 keeps the space,
  // and the last trim brings it to 63.
  const std::vector<Case> cases = {
      {"spaces only", u8("     "), std::nullopt},
      {"empty", u8(""), std::nullopt},
      {"tab and three spaces", u8("Phone\t   Cases"), u8("Phone Cases")},
      {"ends trimmed, inner runs collapsed", u8("  Power \n\n Banks  "), u8("Power Banks")},
      {"Unicode white space and a byte-order mark", u8("\xEF\xBB\xBF" "Smart\u00A0\u3000Watch\u2028"), u8("Smart Watch")},
      {"exactly 64", sixtyFour, sixtyFour},
      {"70 cut to 64", QString(70, u'b'), QString(64, u'b')},
      {"a cut ending in a space is trimmed again", QString(63, u'c') + u8(" dddddd"), QString(63, u'c')},
      {"a long run collapses before the cut", u8("A") + QString(100, u' ') + u8("B"), u8("A B")},
      {"never half a surrogate pair", QString(63, u'e') + u8("\xF0\x9F\x98\x80 tail"), QString(63, u'e')},
      {"Bengali kept", u8("মোবাইল   ফোন"), u8("মোবাইল ফোন")},
  };
  for (const Case &c : cases) EXPECT_EQ(normalizeCategoryLabel(c.label), c.expected) << c.name;
}

}  // namespace storefront_category_test
}  // namespace tavro
