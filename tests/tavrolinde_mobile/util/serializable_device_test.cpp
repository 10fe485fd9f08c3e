#include "tavrolinde_mobile/src/util/serializable_device.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace tavro {
namespace serializable_device_test {

TEST(SerializableDevice, DevicesAreNamedByKeywordAndAccessoriesAreNot) {
  struct Case {
    const char *name;
    bool device;
  };
  const std::vector<Case> cases = {
      {"Samsung Galaxy A15 Smartphone", true},
      {"Apple Watch Series 9 Smart Watch", true},
      {"Amazfit Smartwatch", true},
      {"MacBook Air M2", true},
      {"Lenovo IdeaPad Laptop", true},
      {"HP Notebook 15", true},
      {"iPad 10th Gen", true},
      {"Samsung Tab Tablet", true},
      {"  IPHONE 15  ", true},
      {"Canon Camera", false},  // not among the keywords
      {"Phone Case", false},
      {"Tablet Stand", false},
      {"Laptop Cooler", false},
      {"Wireless Earphones", false},
      {"Head Phone Pro", false},
      {"Ear\u00A0Bud phone edition", false},  // Unicode white space between the two words
      {"Phone Screen  Protector", false},
      {"iPhone Tempered\tGlass", false},
      {"Phone Charger 20W", false},
      {"USB-C Phone Adapter", false},
      {"Laptop Bag", false},
      {"Laptop Sleeve Pouch", false},
      {"Phone Skin", false},
      {"Car Phone Holder", false},
      {"Phone Mount", false},
      {"Type-C Cable for Phone", false},
      {"Laptop Caddy", false},
      {"Microphone", false},
      {"Phonecase Deluxe", true},   // "case" only as a whole word
      {"Skinny Phone", true},       // "skin" only as a whole word
      {"Laptop Cables Kit", true},  // "cable" only as a whole word
      {"Bagpipe phone", true},
      {"Laptop Padding", true},
      {"Phone Stands", true},
      {"", false},
      {"   ", false},
      {"Power Bank", false},
  };
  for (const Case &c : cases) EXPECT_EQ(isSerializableDeviceName(QString::fromUtf8(c.name)), c.device) << c.name;
}

}  // namespace serializable_device_test
}  // namespace tavro
