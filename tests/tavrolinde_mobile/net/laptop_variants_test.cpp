// The laptop variant rules: tables of inputs and outputs.
#include "tavrolinde_mobile/src/net/laptop_variants.h"

#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <gtest/gtest.h>

namespace tavro {
namespace laptop_variants_test {

// Checks the laptop variant rules from option labels to product inputs, calling them directly with
// no server. A catalogue variant holds up to five label and value pairs, which laptopVariant
// fills; pairs past the fifth are dropped and slots not given keep their defaults. The rules sort
// those pairs into axes, and the display label, the frozen JSON and the SKU are all derived from
// the axes. The last test runs the whole chain through the builder of create inputs.
LaptopCatalogVariant laptopVariant(const QList<QPair<QString, QString>> &options) {
  LaptopCatalogVariant variant;
  variant.id = QStringLiteral("lv1");
  for (int i = 0; i < options.size() && i < 5; ++i) {
    variant.optionLabels[i] = options[i].first;
    variant.optionValues[i] = options[i].second;
  }
  return variant;
}

// Labels may hold words of two axes, so the order of the checks matters: "GPU RAM" and "Graphics
// memory" must be gpu, while "Memory" alone is ram. An unknown or blank label gives no axis.
TEST(LaptopVariantRulesTest, LabelsAreClassifiedByTheFirstMatchingWord) {
  struct Case {
    const char *label;
    std::optional<QString> axis;
  };
  const Case cases[] = {
      {"GPU RAM", QStringLiteral("gpu")},      {"Graphics memory", QStringLiteral("gpu")},
      {"Processor chip", QStringLiteral("cpu")}, {"Chipset", QStringLiteral("cpu")},
      {"Colour", QStringLiteral("color")},     {"SSD storage", QStringLiteral("storage")},
      {"HDD", QStringLiteral("storage")},      {"Memory", QStringLiteral("ram")},
      {"Display", std::nullopt},               {"  ", std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(classifyLaptopAxis(QString::fromLatin1(c.label)), c.axis) << c.label;
}

TEST(LaptopVariantRulesTest, TheWorkedExampleAndItsPositionalTwin) {
  const LaptopCatalogVariant labelled = laptopVariant({{"Processor", "i5-1235U"},
                                                       {"RAM", "16 GB"},
                                                       {"Storage", " 512 GB SSD "},
                                                       {"Graphics", "Iris Xe"},
                                                       {"Colour", "Silver"}});
  const LaptopVariantAxes axes = laptopVariantAxes(labelled);
  // The axes are listed here as cpu, ram, storage, gpu, colour, while the label, JSON and SKU
  // below run colour, storage, ram, cpu, gpu. The stored value has lost the spaces around " 512 GB
  // SSD ".
  EXPECT_EQ(axes, (LaptopVariantAxes{QStringLiteral("i5-1235U"), QStringLiteral("16 GB"), QStringLiteral("512 GB SSD"),
                                     QStringLiteral("Iris Xe"), QStringLiteral("Silver")}));
  EXPECT_EQ(deriveLaptopVariantLabel(axes), QStringLiteral("Silver / 512 GB SSD / 16 GB / i5-1235U / Iris Xe"));
  EXPECT_EQ(frozenLaptopVariantAttrsJson(axes),
            QStringLiteral(R"({"color":"Silver","storage":"512 GB SSD","ram":"16 GB","cpu":"i5-1235U","gpu":"Iris Xe"})"));
  // Within a value everything but letters and digits goes, so "i5-1235U" becomes I51235U and a
  // hyphen only ever separates two axes.
  EXPECT_EQ(laptopAxisSkuSuffix(axes), QStringLiteral("SILVER-512GBSSD-16GB-I51235U-IRISXE"));
  // The base is trimmed but keeps its own hyphen: " LT-14 " leads the SKU as LT-14.
  EXPECT_EQ(buildLaptopVariantSku(axes, QStringLiteral(" LT-14 ")),
            QStringLiteral("LT-14-SILVER-512GBSSD-16GB-I51235U-IRISXE"));

  const LaptopCatalogVariant blankLabels =
      laptopVariant({{"", "i5-1235U"}, {" ", "16 GB"}, {"", "512 GB SSD"}, {"", "Iris Xe"}, {"", "Silver"}});
  EXPECT_EQ(laptopVariantAxes(blankLabels), axes) << "blank labels are placed by position";

  // Two options of one axis keep the first; an unlabelled fifth option is the colour.
  const LaptopVariantAxes twice = laptopVariantAxes(
      laptopVariant({{"CPU", "i7"}, {"Chip", "M2"}, {"", ""}, {"", ""}, {"", "Space Grey"}}));
  EXPECT_EQ(twice.cpu, QStringLiteral("i7"));
  // "Chip" in the second slot is a cpu label, so its "M2" loses to "i7" and must not fall back to
  // the slot's position, which would make it the RAM.
  EXPECT_EQ(twice.ram, std::nullopt);
  EXPECT_EQ(twice.color, QStringLiteral("Space Grey"));

  // A value of spaces counts as no value even under a known label, so no axis is set and there is
  // nothing to derive a label or JSON from.
  const LaptopVariantAxes none = laptopVariantAxes(laptopVariant({{"Colour", "  "}}));
  EXPECT_EQ(deriveLaptopVariantLabel(none), std::nullopt);
  EXPECT_EQ(frozenLaptopVariantAttrsJson(none), std::nullopt);
  // With no axes the SKU is the bare base, without a trailing hyphen; with no base either there is
  // no SKU.
  EXPECT_EQ(buildLaptopVariantSku(none, QStringLiteral("LT-14")), QStringLiteral("LT-14"));
  EXPECT_EQ(buildLaptopVariantSku(none, std::nullopt), std::nullopt);
}

TEST(LaptopVariantRulesTest, CreateInputsAreCatalogueLinkedToTheLaptopSource) {
  LaptopVariantBase base;
  base.catalogProductId = QStringLiteral("lap_e14");
  base.name = QStringLiteral(" ThinkPad E14 ");
  base.brand = QStringLiteral("Lenovo");
  base.skuBase = QStringLiteral("LT-14");
  LaptopVariantSelection first{laptopVariant({{"Processor", "i5"}, {"RAM", "8 GB"}}), 8500000, 9000000,
                               QStringLiteral(" 8901 "), std::nullopt};
  // A compare-at price of 0 means none and must not reach the input as a zero price.
  LaptopVariantSelection second{laptopVariant({{"Processor", "i7"}}), 9900000, 0, std::nullopt, false};
  // laptopVariant gives every variant the id "lv1", so the second needs its own to show that ids
  // are not mixed up.
  second.variant.id = QStringLiteral("lv2");
  const QString group = newLaptopVariantGroupId();
  EXPECT_TRUE(matchesWhole(group, QStringLiteral("vgrp_[0-9a-f]{32}")));
  const QList<CreateProductInput> inputs = buildLaptopVariantCreateInputs(base, {first, second}, group);
  ASSERT_EQ(inputs.size(), 2);
  // The text is compared whole, so it fixes the key order and also that an unset listed flag is
  // left out. Name and barcode arrive trimmed, and the attributes travel as a JSON string inside
  // the JSON, hence the escaped quotes.
  EXPECT_EQ(dumpJson(inputs[0].toJson()),
            QStringLiteral(R"({"name":"ThinkPad E14","mrp_minor":0,"selling_price_minor":8500000,)"
                           R"("compare_at_price_minor":9000000,"brand":"Lenovo","sku":"LT-14-8GB-I5","barcode":"8901",)"
                           R"("catalog_product_id":"lap_e14","is_local":false,"catalog_source":"laptop",)"
                           R"("variant_attrs_json":"{\"ram\":\"8 GB\",\"cpu\":\"i5\"}","variant_label":"8 GB / i5",)"
                           R"("catalog_variant_id":"lv1","variant_group_id":")") +
                group + QStringLiteral("\"}"));
  EXPECT_EQ(inputs[1].compareAtPriceMinor, std::nullopt);
  EXPECT_EQ(inputs[1].listed, false);
  EXPECT_EQ(inputs[1].catalogVariantId, QStringLiteral("lv2"));
  EXPECT_EQ(inputs[1].variantGroupId, group);
}

}  // namespace laptop_variants_test
}  // namespace tavro
