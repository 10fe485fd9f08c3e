/*
 * Checks that the current category, the learned ones and the built-in ones merge into one list
 * sorted without regard to case. Names that differ only in case share an entry, spelled as in the
 * current category first, then the learned list, then the built-in one. The expected lists start
 * from one sorted copy of the built-in names, so each row shows just what its input changes.
 */
#include "tavrolinde_mobile/src/util/device_category_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavro {
namespace device_category_test {

TEST(DeviceCategoryOptions, CurrentLearnedAndBuiltInSortedWithoutCase) {
  ASSERT_EQ(builtInDeviceCategories().size(), 17);
  EXPECT_EQ(builtInDeviceCategories().front(), u"Phones");
  EXPECT_EQ(builtInDeviceCategories().back(), u"Accessories");

  struct Case {
    const char *name;
    std::optional<QString> current;
    std::optional<QStringList> learned;
    QStringList expected;
  };
  const QStringList builtInSorted = {"Accessories", "Cable",   "Camera",  "Case & Cover", "Charger",    "Desktops",
                                     "Earbuds",     "Gaming",  "Headphone", "Laptops",    "Monitor",    "Phones",
                                     "Power Bank",  "Router",  "Smart Watch", "Speaker",  "Tablets"};
  // A change of case must not move an entry: phones stays between Monitor and Power Bank.
  QStringList withSpellings = builtInSorted;
  withSpellings.replace(withSpellings.indexOf("Phones"), "phones");
  withSpellings.replace(withSpellings.indexOf("Tablets"), "tablets");
  QStringList withNew = builtInSorted;
  withNew.insert(withNew.indexOf("Monitor"), "Mobile Parts");  // trimmed, between Laptops and Monitor
  const std::vector<Case> cases = {
      {"the built-in ones alone", std::nullopt, std::nullopt, builtInSorted},
      {"current and learned spellings win", QString("tablets"), QStringList{"phones"}, withSpellings},
      {"a new category sorts in", QString("  Mobile Parts "), QStringList{"", "   "}, withNew},
      {"current before learned", QString("ROUTER"), QStringList{"router"},
       [&] {
         QStringList l = builtInSorted;
         l[l.indexOf("Router")] = "ROUTER";
         return l;
       }()},
      {"lower case sorts with upper case", std::nullopt, QStringList{"zebra", "apple"},
       [&] {
         // A case-sensitive sort would put apple behind Tablets, because lower-case letters have
         // higher codes.
         QStringList l = builtInSorted;
         l.insert(1, "apple");  // before "Cable", after "Accessories"
         l.append("zebra");
         return l;
       }()},
  };
  for (const Case &c : cases) EXPECT_EQ(deviceCategoryOptions(c.current, c.learned), c.expected) << c.name;
  // Both names only respell built-in ones, so the count stays 17 and does not grow to 19.
  EXPECT_EQ(deviceCategoryOptions(QString("tablets"), QStringList{"phones"}).size(), 17);
}

}  // namespace device_category_test
}  // namespace tavro
