// The gadget variant rules: tables of inputs and outputs.
#include "tavrolinde_mobile/src/net/gadget_variants.h"

#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tavro {
namespace gadget_variants_test {

// Builds a variant with the fixed id cv1 and up to three label and value pairs; a pair left out
// stays without a value, which the rules treat differently from a label they don't know.
GadgetCatalogVariant catalogVariant(std::optional<QString> l1, std::optional<QString> v1, std::optional<QString> l2 = {},
                                    std::optional<QString> v2 = {}, std::optional<QString> l3 = {},
                                    std::optional<QString> v3 = {}) {
  GadgetCatalogVariant variant;
  variant.id = QStringLiteral("cv1");
  variant.option1Label = std::move(l1);
  variant.option1Value = std::move(v1);
  variant.option2Label = std::move(l2);
  variant.option2Value = std::move(v2);
  variant.option3Label = std::move(l3);
  variant.option3Value = std::move(v3);
  return variant;
}

TEST(GadgetVariantRulesTest, CatalogueLabelsAreClassifiedByTheFirstMatchingRule) {
  struct Case {
    const char *label;
    std::optional<QString> axis;
  };
  // The order of the rules shows in labels that fit several. ROM/RAM and Memory/Storage are
  // storage, so that rule comes before the ram one. Frame color contains the letters "ram" and
  // still is a colour, so colour comes before ram too. Program is ram because the letters match
  // inside a word.
  const Case cases[] = {
      {"Colour", QStringLiteral("color")},       {"Frame color", QStringLiteral("color")},
      {"ROM/RAM", QStringLiteral("storage")},    {"Memory/Storage", QStringLiteral("storage")},
      {"SSD", QStringLiteral("storage")},        {"Market", QStringLiteral("region")},
      {"RAM", QStringLiteral("ram")},            {"Program", QStringLiteral("ram")},
      {"Edition", QStringLiteral("type")},       {"Version", QStringLiteral("type")},
      {"Connectivity", QStringLiteral("type")},  {"Finish", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(classifyGadgetAxis(QString::fromLatin1(c.label)), c.axis) << c.label;
  }
  // A missing label is accepted like a blank one and names no axis.
  EXPECT_EQ(classifyGadgetAxis(std::nullopt), std::nullopt);

  // An unclassified label falls back by position: Finish on option 2 is the storage value.
  const GadgetVariantAxes finish = gadgetVariantAxes(
      catalogVariant(QStringLiteral("Colour"), QStringLiteral("Blue"), QStringLiteral("Finish"), QStringLiteral("Matte")));
  EXPECT_EQ(finish.color, QStringLiteral("Blue"));
  EXPECT_EQ(finish.storage, QStringLiteral("Matte"));

  // Two options of one axis keep the first value.
  const GadgetVariantAxes twice = gadgetVariantAxes(catalogVariant(QStringLiteral("Colour"), QStringLiteral("Red"),
                                                                   QStringLiteral("Color"), QStringLiteral("Green"),
                                                                   QStringLiteral("Edition"), QStringLiteral(" Pro ")));
  EXPECT_EQ(twice.color, QStringLiteral("Red"));
  // Option 2 is labelled Color, so its Green belongs to the colour axis and is dropped there. It
  // does not move to storage by position: that fallback is for labels that no rule matches.
  EXPECT_EQ(twice.storage, std::nullopt);
  EXPECT_EQ(twice.type, QStringLiteral("Pro"));
}

TEST(GadgetVariantRulesTest, TheCatalogueWorkedExampleByteForByte) {
  const GadgetCatalogVariant variant =
      catalogVariant(QStringLiteral("Colour"), QStringLiteral("  Midnight Black  "), QStringLiteral("Storage"),
                     QStringLiteral("256 GB"), QStringLiteral("RAM"), QStringLiteral("8GB"));
  const GadgetVariantAxes axes = gadgetVariantAxes(variant);
  // Values lose their outer spaces but keep the inner one, so "256 GB" stays as the catalogue
  // spells it.
  EXPECT_EQ(axes, (GadgetVariantAxes{QStringLiteral("Midnight Black"), QStringLiteral("256 GB"), QStringLiteral("8GB"),
                                     std::nullopt, std::nullopt}));
  EXPECT_EQ(deriveGadgetVariantLabel(axes), QStringLiteral("Midnight Black / 256 GB / 8GB"));
  // The attributes are stored as text, so the key order and the absence of empty axes are part of
  // the expected value.
  EXPECT_EQ(frozenGadgetVariantAttrsJson(axes),
            QStringLiteral(R"({"color":"Midnight Black","storage":"256 GB","ram":"8GB"})"));
  // Each value is put in upper case and loses its inner spaces, and hyphens then join the values:
  // "256 GB" becomes 256GB.
  EXPECT_EQ(gadgetAxisSkuSuffix(axes), QStringLiteral("MIDNIGHTBLACK-256GB-8GB"));
  EXPECT_EQ(buildGadgetVariantSku(variant, axes, QStringLiteral(" PH-A15 ")),
            QStringLiteral("PH-A15-MIDNIGHTBLACK-256GB-8GB"));

  GadgetCatalogVariant finish = variant;
  finish.option1Label = QStringLiteral("Finish");
  EXPECT_EQ(gadgetVariantAxes(finish).color, QStringLiteral("Midnight Black")) << "option 1 defaults to colour";

  GadgetCatalogVariant coded = variant;
  // A code that comes with the variant replaces the whole computed SKU, after trimming; neither
  // the base nor the axes are added to it.
  coded.sourceVariantCode = QStringLiteral(" A15-MB-256 ");
  EXPECT_EQ(buildGadgetVariantSku(coded, axes, QStringLiteral("PH-A15")), QStringLiteral("A15-MB-256"));

  GadgetVariantBase base;
  base.catalogProductId = QStringLiteral("cat_a15");
  base.catalogSource = QStringLiteral("mobile");
  base.name = QStringLiteral("  Galaxy A15 ");
  base.nameBn = QStringLiteral("  ");
  base.brand = QStringLiteral(" Samsung ");
  base.skuBase = QStringLiteral("PH-A15");
  base.reorderLevel = 2;
  // The two amounts land in selling_price_minor (2199900) and mrp_minor (0). The blank text is
  // left out of the JSON, as is the blank Bengali name of the base, while the zero is still sent.
  GadgetVariantSelection selection{variant, 2199900, 0, QStringLiteral("  "), false};
  const QList<CreateProductInput> inputs = buildGadgetVariantCreateInputs(base, {selection}, QStringLiteral("vgrp_x"));
  ASSERT_EQ(inputs.size(), 1);
  // The attributes travel as a string that itself holds JSON, hence the escaped quotes. Catalogue
  // variants are marked is_local false and keep the product and variant ids they came from.
  EXPECT_EQ(dumpJson(inputs[0].toJson()),
            QStringLiteral(R"({"name":"Galaxy A15","mrp_minor":0,"selling_price_minor":2199900,"brand":"Samsung",)"
                           R"("sku":"PH-A15-MIDNIGHTBLACK-256GB-8GB","reorder_level":2,"listed":false,)"
                           R"("catalog_product_id":"cat_a15","is_local":false,"catalog_source":"mobile",)"
                           R"("variant_attrs_json":"{\"color\":\"Midnight Black\",\"storage\":\"256 GB\",\"ram\":\"8GB\"}",)"
                           R"("variant_label":"Midnight Black / 256 GB / 8GB","catalog_variant_id":"cv1",)"
                           R"("variant_group_id":"vgrp_x"})"));
}

TEST(GadgetVariantRulesTest, BlankAndNonLatinValues) {
  // Covers both ways to have no value: a blank one for colour and a missing one for storage.
  const GadgetCatalogVariant blank =
      catalogVariant(QStringLiteral("Colour"), QStringLiteral("  "), QStringLiteral("Storage"), std::nullopt);
  const GadgetVariantAxes none = gadgetVariantAxes(blank);
  EXPECT_EQ(deriveGadgetVariantLabel(none), std::nullopt);
  EXPECT_EQ(frozenGadgetVariantAttrsJson(none), std::nullopt);
  // With no axis values there is no suffix, and the trimmed base stands alone without a trailing
  // hyphen; with no base either, the next case gives no SKU at all.
  EXPECT_EQ(buildGadgetVariantSku(blank, none, QStringLiteral(" PH ")), QStringLiteral("PH"));
  EXPECT_EQ(buildGadgetVariantSku(blank, none, std::nullopt), std::nullopt);

  // Bengali colour names: the label and attributes keep them, the SKU cannot.
  const QString black = QStringLiteral("কালো");
  const GadgetCatalogVariant bengali = catalogVariant(QStringLiteral("Colour"), black);
  const GadgetVariantAxes axes = gadgetVariantAxes(bengali);
  EXPECT_EQ(deriveGadgetVariantLabel(axes), black);
  EXPECT_EQ(frozenGadgetVariantAttrsJson(axes), QStringLiteral("{\"color\":\"") + black + QStringLiteral("\"}"));
  // None of the Bengali letters survive in the suffix, so this catalogue variant falls back to the
  // bare base.
  EXPECT_EQ(buildGadgetVariantSku(bengali, axes, QStringLiteral("PH")), QStringLiteral("PH"));
  const FreeformVariantPairs pairs = {{QStringLiteral("color"), black}};
  OwnerGadgetVariantBase owner;
  owner.name = QStringLiteral("Tee");
  owner.skuBase = QStringLiteral("TEE");
  const QList<CreateProductInput> inputs = buildFreeformVariantCreateInputs(owner, {FreeformVariantCombo{pairs}}, {});
  EXPECT_EQ(inputs[0].sku, std::nullopt) << "no fallback to the bare base for owner variants";
}

TEST(GadgetVariantRulesTest, OwnerOptionKeys) {
  struct Case {
    const char *label;
    const char *key;
  };
  // Owner labels are matched as a whole, not by the letters inside them: SSD becomes storage, but
  // "SSD size" and "RAM size" stay the owner's own keys. Such a key is trimmed and keeps its case,
  // so " Size " gives Size, and a blank label gives an empty key.
  const Case cases[] = {
      {" Colour ", "color"}, {"SSD", "storage"},     {"SSD size", "SSD size"}, {"Hard disk", "storage"},
      {"HDD", "HDD"},        {"ROM", "storage"},     {"ram", "ram"},           {"RAM size", "RAM size"},
      {"Memory", "ram"},     {"Country", "region"},  {" Size ", "Size"},       {"  ", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(variantOptionKey(QString::fromLatin1(c.label)), QString::fromLatin1(c.key)) << c.label;
}

TEST(GadgetVariantRulesTest, TheOwnerWorkedExampleByteForByte) {
  // Cleaning leaves two colours, since "  black " repeats Black and the empty value goes. The
  // third option has the same key as the second apart from case, so it is dropped whole and its L
  // appears nowhere.
  const QList<VariantOption> options = {
      {QStringLiteral("Colour"), {QStringLiteral("Black"), QStringLiteral("  black "), QStringLiteral("Blue"), QString()}},
      {QStringLiteral("Size"), {QStringLiteral("S"), QStringLiteral("M")}},
      {QStringLiteral("size"), {QStringLiteral("L")}},
  };
  const auto combos = buildFreeformVariantCombos(options);
  ASSERT_TRUE(combos.isOk());
  // The last option changes fastest, and the order of the options and of their values is kept.
  const QList<FreeformVariantPairs> expected = {
      {{"color", "Black"}, {"Size", "S"}},
      {{"color", "Black"}, {"Size", "M"}},
      {{"color", "Blue"}, {"Size", "S"}},
      {{"color", "Blue"}, {"Size", "M"}},
  };
  EXPECT_EQ(combos.value(), expected);
  // The count follows the same cleaning as the build: 2 x 2 = 4, where the raw lists would give 4
  // x 2 x 1 = 8.
  EXPECT_EQ(freeformVariantComboCount(options), 4);

  const FreeformVariantPairs &first = combos.value().first();
  EXPECT_EQ(freeformVariantLabel(first), QStringLiteral("Black / S"));
  EXPECT_EQ(frozenFreeformAttrsJson(first), QStringLiteral(R"({"color":"Black","Size":"S"})"));
  OwnerGadgetVariantBase base;
  base.name = QStringLiteral(" Tee ");
  base.skuBase = QStringLiteral(" TEE ");
  // A pack size of 0 is raised to 1 and a negative reorder level to 0, so neither reaches the
  // server out of range.
  base.packSize = 0;
  base.reorderLevel = -3;
  base.deviceCategory = QStringLiteral(" apparel ");
  // After the pairs come the selling price and the compare-at price, then the barcode and the
  // catalogue variant id, both trimmed. The last text is blank and leaves no key in the JSON.
  FreeformVariantCombo combo{first, 50000, 60000, QStringLiteral(" 123 "), QStringLiteral(" cv9 "), QStringLiteral(" ")};
  const QList<CreateProductInput> inputs = buildFreeformVariantCreateInputs(base, {combo}, QStringLiteral("vgrp_1"));
  ASSERT_EQ(inputs.size(), 1);
  EXPECT_EQ(inputs[0].sku, QStringLiteral("TEE-BLACK-S"));
  EXPECT_EQ(inputs[0].packSize, 1);
  EXPECT_EQ(inputs[0].reorderLevel, 0);
  // Owner variants are marked is_local true. The label and the attributes both come from the same
  // pairs, so they cannot name different values.
  EXPECT_EQ(dumpJson(inputs[0].toJson()),
            QStringLiteral(R"({"name":"Tee","mrp_minor":0,"selling_price_minor":50000,"compare_at_price_minor":60000,)"
                           R"("sku":"TEE-BLACK-S","barcode":"123","pack_size":1,"reorder_level":0,)"
                           R"("device_category":"apparel","is_local":true,)"
                           R"("variant_attrs_json":"{\"color\":\"Black\",\"Size\":\"S\"}","variant_label":"Black / S",)"
                           R"("variant_group_id":"vgrp_1","catalog_variant_id":"cv9"})"));
  // A level that was never given stays absent: the lower limit of 0 applies to a number, and does
  // not invent one.
  base.reorderLevel = std::nullopt;
  EXPECT_EQ(buildFreeformVariantCreateInputs(base, {combo}, {}).first().reorderLevel, std::nullopt);

  // A lone value such as S says little, so a label made of one pair puts the key before it. Colour
  // is the exception, as the next case shows, and with two or more pairs the values stand without
  // keys.
  const auto sizeOnly = buildFreeformVariantCombos({options[1]});
  EXPECT_EQ(freeformVariantLabel(sizeOnly.value().first()), QStringLiteral("Size: S"));
  const auto colourOnly = buildFreeformVariantCombos({options[0]});
  EXPECT_EQ(freeformVariantLabel(colourOnly.value().first()), QStringLiteral("Black"));
}

TEST(GadgetVariantRulesTest, AxesWithoutValuesAndRepeatedKeys) {
  // An option whose values all clean away does not take its key.
  const QList<VariantOption> options = {{QStringLiteral("Size"), {QStringLiteral(" "), QString()}},
                                        {QStringLiteral("size"), {QStringLiteral("XL")}},
                                        {QStringLiteral("  "), {QStringLiteral("ignored")}}};
  // The surviving key is spelled size, as in the second option, because the first one never
  // claimed it. The third has a blank label, hence no key, and is dropped with its value.
  EXPECT_EQ(buildFreeformVariantCombos(options).value(), (QList<FreeformVariantPairs>{{{"size", "XL"}}}));
  EXPECT_TRUE(buildFreeformVariantCombos({}).value().isEmpty());
  // An option without values gives an empty list, not one combination without pairs, so a caller
  // never creates a nameless variant from it.
  EXPECT_TRUE(buildFreeformVariantCombos({{QStringLiteral("Colour"), {}}}).value().isEmpty());
  // Zero, although a plain product over no factors would be 1.
  EXPECT_EQ(freeformVariantComboCount({}), 0);

  // Values are compared after trimming and without regard to case, and the first spelling stays.
  EXPECT_EQ(cleanGadgetAxisValues({QStringLiteral(" Red "), QStringLiteral("RED"), QStringLiteral(""), QStringLiteral("Blue")}),
            (QStringList{QStringLiteral("Red"), QStringLiteral("Blue")}));
  // A repeated key takes the later value; an empty key or value is left out.
  EXPECT_EQ(frozenFreeformAttrsJson({{"color", "Red"}, {"", "x"}, {"Size", " "}, {"color", " Blue "}}),
            QStringLiteral(R"({"color":"Blue"})"));
  // The blank colour is removed before the pairs are counted, so the label is treated as having
  // one pair and gets its key.
  EXPECT_EQ(freeformVariantLabel({{"color", " "}, {" Size ", " M "}}), QStringLiteral("Size: M"));
  // With no key to show, the value stands alone, without a leading colon.
  EXPECT_EQ(freeformVariantLabel({{"", "M"}}), QStringLiteral("M"));
  EXPECT_EQ(freeformVariantLabel({{"color", "  "}}), std::nullopt);
}

TEST(GadgetVariantRulesTest, CombinationsAboveTheLimitAreRefusedWithTheirCount) {
  QStringList hundred;
  for (int i = 0; i < 100; ++i) hundred.append(QStringLiteral("v%1").arg(i));
  // 100 x 10 = 1000 combinations, exactly the limit, so this proves that the comparison includes
  // the limit.
  QList<VariantOption> options = {{QStringLiteral("Colour"), hundred}, {QStringLiteral("Size"), hundred.mid(0, 10)}};
  EXPECT_EQ(buildFreeformVariantCombos(options).value().size(), kMaxFreeformVariantCombos) << "the limit itself builds";
  options.append({QStringLiteral("Region"), hundred.mid(0, 2)});
  // Two regions double the number to 2000. The error holds that count and the limit, so a message
  // can name both.
  EXPECT_EQ(buildFreeformVariantCombos(options).error(), (TooManyVariantCombos{2000, kMaxFreeformVariantCombos}));

  // Ten options of a hundred values each would be 10^20 combinations: counted without overflow, never built.
  QList<VariantOption> huge;
  for (int i = 0; i < 10; ++i) huge.append({QStringLiteral("Option %1").arg(i), hundred});
  // 10^20 does not fit in a signed 64-bit number, whose largest value is about 9.2 x 10^18, so the
  // count stops at that value instead of wrapping round to a small number that would pass the
  // limit.
  EXPECT_EQ(freeformVariantComboCount(huge), std::numeric_limits<qint64>::max());
  // The refusal has to come from the count, before any combination is stored; building first would
  // use up the memory.
  EXPECT_EQ(buildFreeformVariantCombos(huge).error().count, std::numeric_limits<qint64>::max());
}

TEST(GadgetVariantRulesTest, GroupIdsAreThirtySevenCharactersOfRandomHex) {
  QSet<QString> seen;
  for (int i = 0; i < 1000; ++i) {
    const QString id = newGadgetVariantGroupId();
    // Five characters of prefix and 32 hex digits make 37. ASSERT ends the test at the first bad
    // id instead of reporting up to a thousand.
    ASSERT_EQ(id.size(), 37);
    ASSERT_TRUE(matchesWhole(id, QStringLiteral("vgrp_[0-9a-f]{32}"))) << id.toStdString();
    seen.insert(id);
  }
  // A repeated id would leave the set smaller than the number of rounds.
  EXPECT_EQ(seen.size(), 1000);
}

TEST(GadgetVariantRulesTest, IdentityFieldsFromTheForm) {
  // The typed name is blank, so the second argument takes its place. The empty brand stays absent
  // and is not filled from the manufacturer next to it.
  const VariantIdentityFields typed = VariantIdentityFields::fromTyped(
      QStringLiteral("  "), QStringLiteral("Galaxy A15"), QStringLiteral(" গ্যালাক্সি "), QString(), QStringLiteral(" Samsung "),
      QStringLiteral(" PH-A15 "), QStringLiteral(" 5 "));
  EXPECT_EQ(typed.name, QStringLiteral("Galaxy A15"));
  EXPECT_EQ(typed.nameBn, QStringLiteral("গ্যালাক্সি"));
  EXPECT_EQ(typed.brand, std::nullopt);
  EXPECT_EQ(typed.manufacturer, QStringLiteral("Samsung"));
  EXPECT_EQ(typed.sku, QStringLiteral("PH-A15"));
  EXPECT_EQ(typed.reorderLevel, 5);
  // Text that is not a number gives no reorder level, not 0, so a typing slip does not set one.
  EXPECT_EQ(VariantIdentityFields::fromTyped({}, {}, {}, {}, {}, {}, QStringLiteral("five")).reorderLevel, std::nullopt);
}

}  // namespace gadget_variants_test
}  // namespace tavro
