/*
 * Pins how a device category selects the fields shown for a serialized unit and how their values
 * are read and written. A category text maps to a family, the family lists registry fields by
 * tier, and a unit's stored columns and attribute JSON then decide which further fields are shown
 * and which extra ones are added. mergeUnitAttrs writes the JSON that parseUnitAttrs reads back.
 * The field lists are compared as short summaries, so a failure shows order, tier and visibility
 * at once.
 */
#include "tavrolinde_shared/src/utils/serialized_unit_fields.h"

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace unit_fields_test {

// Decodes the literals explicitly as UTF-8, which the Bengali texts below need.
QString u8(const char *text) { return QString::fromUtf8(text); }

// "key:tier" for each field, "+" after the tier when it is shown.
QStringList fieldSummary(const QList<SerializedUnitField> &fields) {
  QStringList out;
  for (const auto &field : fields) out.append(field.def.key + u':' + field.tier + (field.shown ? QStringLiteral("+") : QString()));
  return out;
}

// Writes the same "key:tier" form as fieldSummary, without the mark for shown fields, because
// entries only describe a family and have no visibility.
QStringList entrySummary(const QList<UnitFieldEntry> &entries) {
  QStringList out;
  for (const auto &entry : entries) out.append(entry.key + u':' + entry.tier);
  return out;
}

// Leaves attrsJson unset when no text is given, so a unit with no attributes can be told from one
// with an empty object, "{}". Columns are taken by value and moved into the result.
UnitFieldValues unitValues(std::optional<const char *> attrs, QHash<QString, QVariant> columns = {}) {
  UnitFieldValues values;
  if (attrs) values.attrsJson = u8(*attrs);
  values.columns = std::move(columns);
  return values;
}

// Matching lower-cases the category, turns other characters than a–z and 0–9 into spaces and takes
// the first rule that fits. Rule order therefore decides categories that fit several: "Laptop
// Charger" contains a laptop word but is power. Moving a rule can change the family of existing
// categories without any error.
TEST(SerializedUnitFields, CategoriesFallIntoTheirFamiliesInRuleOrder) {
  struct Case {
    std::optional<const char *> category;
    const char *family;
  };
  const std::vector<Case> cases = {
      {"Mobile Phone", "phone"},
      {"Phone Case", "generic"},  // the accessory rule is tried first
      {"Bluetooth Speaker", "audio"},
      {"RAM", "pc_component"},
      {"Wi-Fi Router", "networking"},  // "wi fi" once the hyphen is a space
      {"Pocket Router", "mifi"},       // tried before networking
      {"4G router", "mifi"},
      {"", "generic"},
      {std::nullopt, "generic"},
      {"  ---  ", "generic"},
      {"Something Else", "generic"},
      {"Tempered-Glass", "generic"},
      {"EarBuds (TWS)", "audio"},
      {"SSD/NVMe", "pc_component"},
      {"Laptop Charger", "power"},  // power is tried before laptop
      {"GPON ONU", "onu"},
      {"DSLR Camera", "camera_pro"},  // camera_pro before camera
      {"CCTV", "camera"},
      {"Laser Printer", "printer"},
      {"Barcode Scanner", "scanner"},
      {"LED Monitor", "display"},
      {"Smart Watch", "watch"},
      {"iPad", "tablet"},
      {"MacBook Air", "laptop"},
      {"All-in-One PC", "desktop"},
      {"Handset", "phone"},
      {"Smartphone", "phone"},
      {"Phones\u00A0&\u00A0Tablets", "tablet"},  // non-ASCII separators become spaces; tablet is tried before phone
      {"Ramp", "generic"},                      // "ram" only as a word
      {"MOBILE৳PHONE", "phone"},                 // any character outside a–z0–9 separates words
  };
  for (const Case &c : cases) {
    // Keeps an absent category apart from an empty one; both must end in generic.
    const std::optional<QString> category = c.category ? std::optional<QString>(u8(*c.category)) : std::nullopt;
    EXPECT_EQ(matchDeviceFamily(category), u8(c.family)) << (c.category ? *c.category : "(none)");
  }
}

TEST(SerializedUnitFields, FamiliesListCoreThenNotesThenMoreThenTheCommonAxesOnce) {
  struct Case {
    const char *family;
    QStringList expected;
  };
  // Common axes already listed are not repeated: watch has color as a core field, so only storage,
  // ram, region and type follow its own further fields. A family with few core fields, such as
  // generic, gets the axes as further fields instead. An unknown family name gets the same list as
  // generic and is not an error.
  const std::vector<Case> cases = {
      {"phone",
       {"color:core", "storage:core", "ram:core", "region:core", "cosmetic_notes:core", "battery_health_pct:more",
        "type:more"}},
      {"generic", {"cosmetic_notes:core", "color:more", "storage:more", "ram:more", "region:more", "type:more"}},
      {"tablet",
       {"color:core", "storage:core", "ram:core", "region:core", "cosmetic_notes:core", "connectivity:more",
        "battery_health_pct:more", "type:more"}},
      {"watch",
       {"color:core", "case_size_mm:core", "cosmetic_notes:core", "strap:more", "connectivity:more", "storage:more",
        "ram:more", "region:more", "type:more"}},
      {"pc_component",
       {"cosmetic_notes:core", "sticker_no:more", "life_remaining_pct:more", "cable_set:more", "color:more",
        "storage:more", "ram:more", "region:more", "type:more"}},
      {"camera_pro",
       {"shutter_count:core", "kit_lens:core", "cosmetic_notes:core", "sticker_no:more", "color:more",
        "storage:more", "ram:more", "region:more", "type:more"}},
      {"no_such_family", {"cosmetic_notes:core", "color:more", "storage:more", "ram:more", "region:more", "type:more"}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(entrySummary(familyFieldEntries(u8(c.family))), c.expected) << c.family;
    // The fields carry the registry definitions, none of them shown yet.
    const QList<SerializedUnitField> fields = fieldsForFamily(u8(c.family));
    // Stops the test on a size mismatch, so the checks below do not run on a list already known to
    // be wrong.
    ASSERT_EQ(fields.size(), c.expected.size()) << c.family;
    for (const SerializedUnitField &field : fields) {
      EXPECT_FALSE(field.shown);
      // The lookup returns a null pointer for an unknown key, so this has to stop the test before
      // the next line dereferences it.
      ASSERT_NE(findUnitFieldDef(field.def.key), nullptr);
      EXPECT_EQ(field.def, *findUnitFieldDef(field.def.key));
    }
  }
  // The category cases above reach 17 distinct families, the same number as listed here, so a
  // family added to the list also calls for a category case. List order is separate from rule
  // order: phone is first here, though several rules are tried before it.
  EXPECT_EQ(deviceFamilies().size(), 17);
  EXPECT_EQ(deviceFamilies().front(), u"phone");
  EXPECT_EQ(deviceFamilies().back(), u"generic");
  // Going through the category or straight to its family must give the same fields in the same
  // order, and neither marks any as shown.
  EXPECT_EQ(fieldSummary(serializedUnitFields(u8("Mobile Phone"))), fieldSummary(fieldsForFamily(u"phone")));

  // Only the core fields and those marked shown are visible.
  QList<SerializedUnitField> phone = fieldsForFamily(u"phone");
  // Index 6 is the last of the seven phone fields. forcedVisible() returns a changed copy, so the
  // result has to be assigned back into the list. The battery field at index 5 stays unmarked and
  // so drops out of the visible list below.
  phone[6] = phone[6].forcedVisible();  // type
  EXPECT_EQ(fieldSummary(visibleUnitFields(phone)),
            QStringList({"color:core", "storage:core", "ram:core", "region:core", "cosmetic_notes:core", "type:more+"}));
}

TEST(SerializedUnitFields, RegistryHoldsTheFieldsAsTabled) {
  const QList<UnitFieldDef> &registry = unitFieldRegistry();
  ASSERT_EQ(registry.size(), 18);
  QStringList keys;
  for (const UnitFieldDef &def : registry) keys.append(def.key);
  // Compares the keys in order, so inserting or moving a registry entry fails here even when the
  // count still fits.
  EXPECT_EQ(keys, QStringList({"cosmetic_notes", "color", "storage", "ram", "region", "type", "battery_health_pct",
                               "life_remaining_pct", "sticker_no", "cable_set", "gpon_serial", "battery_warranty_days",
                               "carrier_lock", "shutter_count", "kit_lens", "case_size_mm", "strap", "connectivity"}));

  // Only these are stored as columns; region is an attribute that falls back to its column.
  QStringList columns;
  for (const UnitFieldDef &def : registry) {
    if (def.persist.isColumn) columns.append(def.key);
    EXPECT_EQ(def.persist.key, def.key);
    // The first flag is set for each definition and the second for each but battery_health_pct, so
    // that field is writable in only one of the two ways.
    EXPECT_EQ(def.writeSupport, (UnitFieldWriteSupport{true, def.key != u"battery_health_pct"})) << def.key.toStdString();
  }
  EXPECT_EQ(columns, QStringList({"cosmetic_notes", "color", "storage", "battery_health_pct"}));

  const UnitFieldDef *region = findUnitFieldDef(u"region");
  ASSERT_NE(region, nullptr);
  // The fallback names a column although region itself is not stored as one; the value tests below
  // show when it is read.
  EXPECT_EQ(region->persist.fallbackColumn, u8("region"));
  EXPECT_EQ(region->inputKind, UnitFieldInputKind::select);
  EXPECT_EQ(region->labelKey, u8("serializedIntakeRegionLabel"));
  EXPECT_EQ(region->intakeKey, u8("region"));
  EXPECT_EQ(region->normalizer, u"region");
  EXPECT_EQ(region->hintBn, u8("যেমন USA · A2651"));

  const UnitFieldDef *ram = findUnitFieldDef(u"ram");
  ASSERT_NE(ram, nullptr);
  EXPECT_EQ(ram->intakeKey, std::nullopt);  // RAM is an axis but not an intake key
  EXPECT_EQ(ram->variantAxis, u8("ram"));
  // The choices for ram come from a named source, with no list of their own. Connectivity below is
  // the opposite: a fixed list and no source.
  EXPECT_EQ(ram->optionSource, (UnitFieldOptionSource{u8("ram"), std::nullopt}));

  const UnitFieldDef *warranty = findUnitFieldDef(u"battery_warranty_days");
  ASSERT_NE(warranty, nullptr);
  EXPECT_EQ(warranty->min, 0);
  // The maximum 3650 has four digits, which agrees with the maxLength of 4 checked next; changing
  // one limit calls for a look at the other.
  EXPECT_EQ(warranty->max, 3650);
  EXPECT_EQ(warranty->maxLength, 4);
  EXPECT_EQ(warranty->suffixBn, u8("দিন"));
  EXPECT_EQ(findUnitFieldDef(u"shutter_count")->max, 2000000);
  EXPECT_EQ(findUnitFieldDef(u"cosmetic_notes")->maxLength, 2000);
  EXPECT_EQ(findUnitFieldDef(u"type")->normalizer, u"trim");
  EXPECT_EQ(findUnitFieldDef(u"nothing"), nullptr);

  const UnitFieldDef *connectivity = findUnitFieldDef(u"connectivity");
  ASSERT_NE(connectivity, nullptr);
  // Both the option source and its list are optional. Testing them together, outer first, keeps
  // the dereference below from reading an empty optional.
  ASSERT_TRUE(connectivity->optionSource && connectivity->optionSource->options);
  EXPECT_EQ(connectivity->optionSource->source, std::nullopt);
  const QList<UnitFieldOption> &options = *connectivity->optionSource->options;
  ASSERT_EQ(options.size(), 5);
  // Each option holds a short text and two longer ones, in English and Bengali. The short and the
  // English text can differ, as here, so they are not interchangeable.
  EXPECT_EQ(options[0], (UnitFieldOption{u8("Wi-Fi"), u8("Wi-Fi only"), u8("শুধু ওয়াই-ফাই")}));
  EXPECT_EQ(options[1], (UnitFieldOption{u8("Cellular"), u8("Cellular / SIM"), u8("সেলুলার / সিম")}));
  EXPECT_EQ(options[4], (UnitFieldOption{u8("Wired"), u8("Wired"), u8("তারযুক্ত")}));
}

TEST(SerializedUnitFields, AttributeJsonReadsAsTexts) {
  struct Case {
    std::optional<const char *> json;
    QMap<QString, QString> expected;
  };
  // Only a JSON object yields attributes; arrays, bare strings and broken text give an empty map,
  // not an error. Within an object, numbers and booleans become text, so 3.5 reads as "3.5" and
  // false as "false", while null, lists and nested objects are dropped. A key holding one of those
  // looks the same to callers as a key that is absent.
  const std::vector<Case> cases = {
      {std::nullopt, {}},
      {"", {}},
      {"   ", {}},
      {"not json", {}},
      {"[1,2]", {}},
      {"\"text\"", {}},
      {"{\"ram\":8}", {{"ram", "8"}}},
      {"{\"a\":\"x\",\"b\":true,\"c\":3.5,\"d\":null,\"e\":[1],\"f\":{\"g\":1},\"h\":-2,\"i\":false}",
       {{"a", "x"}, {"b", "true"}, {"c", "3.5"}, {"h", "-2"}, {"i", "false"}}},
      {"{\"note\":\"  spaced  \"}", {{"note", "  spaced  "}}},  // kept as it is; readers trim
      {"{\"ram\":8", {}},                                       // cut short
  };
  for (const Case &c : cases) {
    const std::optional<QString> json = c.json ? std::optional<QString>(u8(*c.json)) : std::nullopt;
    EXPECT_EQ(parseUnitAttrs(json), c.expected) << (c.json ? *c.json : "(none)");
  }
}

TEST(SerializedUnitFields, FieldValuesComeFromColumnsAttributesAndFallbacks) {
  // The four definitions stand for the storage kinds: color is a text column, region an attribute
  // with a fallback column, ram an attribute without one, and battery_health_pct a column that may
  // hold a number.
  const UnitFieldDef &color = *findUnitFieldDef(u"color");
  const UnitFieldDef &region = *findUnitFieldDef(u"region");
  const UnitFieldDef &ram = *findUnitFieldDef(u"ram");
  const UnitFieldDef &battery = *findUnitFieldDef(u"battery_health_pct");

  struct Case {
    const char *name;
    const UnitFieldDef *def;
    UnitFieldValues values;
    const char *expected;
  };
  // Values are trimmed on reading, whichever place they come from. A column field does not look
  // into the attributes, and ram does not look into a column of its own name, since it has no
  // fallback. For region a blank attribute counts as missing: "  " leads on to the column and
  // gives "USA".
  const std::vector<Case> cases = {
      {"column trimmed", &color, unitValues(std::nullopt, {{"color", QVariant(u8("  Blue "))}}), "Blue"},
      {"column absent", &color, unitValues(std::nullopt), ""},
      {"column null", &color, unitValues(std::nullopt, {{"color", QVariant()}}), ""},
      {"column ignores the attribute", &color, unitValues("{\"color\":\"Red\"}"), ""},
      {"numeric column", &battery, unitValues(std::nullopt, {{"battery_health_pct", QVariant(87)}}), "87"},
      {"attribute", &ram, unitValues("{\"ram\":\" 8GB \"}"), "8GB"},
      {"numeric attribute", &ram, unitValues("{\"ram\":12}"), "12"},
      {"attribute without fallback", &ram, unitValues("{}", {{"ram", QVariant(u8("16GB"))}}), ""},
      {"attribute wins over fallback", &region,
       unitValues("{\"region\":\"JPN\"}", {{"region", QVariant(u8("USA"))}}), "JPN"},
      {"blank attribute falls back", &region,
       unitValues("{\"region\":\"  \"}", {{"region", QVariant(u8(" USA "))}}), "USA"},
      {"missing attribute falls back", &region, unitValues(std::nullopt, {{"region", QVariant(u8("UAE"))}}), "UAE"},
      {"nothing anywhere", &region, unitValues("{}"), ""},
  };
  for (const Case &c : cases) EXPECT_EQ(unitFieldValue(*c.def, c.values), u8(c.expected)) << c.name;
}

TEST(SerializedUnitFields, UnitFieldsShowFilledExtrasAndUnknownAttributes) {
  struct Case {
    const char *name;
    const char *category;
    UnitFieldValues values;
    QStringList expected;
  };
  // The five core fields of a phone carry no "+", because the core tier makes them visible without
  // being marked as shown.
  const QStringList phoneBase = {"color:core", "storage:core", "ram:core", "region:core", "cosmetic_notes:core"};
  // A further field gets its "+" once it has a value, wherever unitFieldValue finds it, so region
  // is marked through its fallback column alone. Attributes that no listed field reads are
  // appended after the family's fields in key order. This is why color can appear twice for a
  // phone: the core field reads its column, so a color inside the JSON is an extra. Blank values
  // and lists add nothing.
  const std::vector<Case> cases = {
      {"plain phone", "Mobile Phone", unitValues(std::nullopt), phoneBase + QStringList{"battery_health_pct:more", "type:more"}},
      {"a known attribute stays its field", "Mobile Phone", unitValues("{\"ram\":\"8GB\"}"),
       phoneBase + QStringList{"battery_health_pct:more", "type:more"}},
      {"filled further fields are shown", "Mobile Phone",
       unitValues("{\"type\":\"ANC\"}", {{"battery_health_pct", QVariant(91)}}),
       phoneBase + QStringList{"battery_health_pct:more+", "type:more+"}},
      {"unknown attributes follow, sorted, blanks left out", "Mobile Phone",
       unitValues("{\"zeta\":\"z\",\"warranty_note\":\"1 year\",\"blank\":\"  \",\"list\":[1]}"),
       phoneBase + QStringList{"battery_health_pct:more", "type:more", "warranty_note:more+", "zeta:more+"}},
      {"a column's name inside the attributes is extra", "Mobile Phone", unitValues("{\"color\":\"Red\"}"),
       phoneBase + QStringList{"battery_health_pct:more", "type:more", "color:more+"}},
      {"region's fallback column shows it", "Tempered Glass",
       unitValues(std::nullopt, {{"region", QVariant(u8("USA"))}}),
       {"cosmetic_notes:core", "color:more", "storage:more", "ram:more", "region:more+", "type:more"}},
      {"generic unit with a colour column", "Pouch", unitValues(std::nullopt, {{"color", QVariant(u8("Black"))}}),
       {"cosmetic_notes:core", "color:more+", "storage:more", "ram:more", "region:more", "type:more"}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(fieldSummary(fieldsForUnit(u8(c.category), c.values)), c.expected) << c.name;
  }

  // The list is kept in a local because extra refers into it; taking back() of a temporary would
  // leave a dangling reference. With a single unknown attribute, the added field is the last one.
  const QList<SerializedUnitField> fields = fieldsForUnit(u8("Mobile Phone"), unitValues("{\"warranty_note\":\"x\"}"));
  const SerializedUnitField &extra = fields.back();
  EXPECT_EQ(extra.def.labelEn, u"Warranty Note");
  EXPECT_EQ(extra.def.labelBn, u"Warranty Note");
  EXPECT_EQ(extra, synthesizeUnitField(u8("warranty_note")));
  // An added field is stored as an attribute under its own key, with no column and no fallback, so
  // an edited value goes back to where it was read.
  EXPECT_EQ(extra.def.persist, (UnitFieldPersist{false, u8("warranty_note"), std::nullopt}));
  EXPECT_EQ(extra.def.inputKind, UnitFieldInputKind::text);
  EXPECT_EQ(extra.def.maxLength, 200);
  // There is no translation key for an unknown attribute; both labels are the key turned into
  // words, which is why the English and Bengali ones above are equal.
  EXPECT_EQ(extra.def.labelKey, std::nullopt);
  EXPECT_EQ(extra.def.writeSupport, (UnitFieldWriteSupport{true, true}));
}

TEST(SerializedUnitFields, AttributeKeysBecomeWordLabels) {
  // Underscores, hyphens and spaces separate words; runs of them count as one, and those at the
  // ends vanish, so "_-_" gives an empty label. The rest of a word keeps its case. The last row
  // needs whole code points: that letter takes two UTF-16 units, and upper-casing the first unit
  // alone would leave it unchanged.
  const std::vector<std::pair<const char *, const char *>> cases = {
      {"battery_cycle-count", "Battery Cycle Count"},
      {"warranty_note", "Warranty Note"},
      {"__lead--and_trail__", "Lead And Trail"},
      {"already Spaced   words", "Already Spaced Words"},
      {"iPhone_model", "IPhone Model"},  // only the first letter changes
      {"x", "X"},
      {"", ""},
      {"_-_", ""},
      {"রঙ_code", "রঙ Code"},
      {"\xF0\x90\x90\xA8_word", "\xF0\x90\x90\x80 Word"},  // 𐐨 (outside the BMP) upper-cases to 𐐀
  };
  for (const auto &[key, expected] : cases) EXPECT_EQ(humanizeAttrKey(u8(key)), u8(expected)) << key;
}

// The typed values come as a list of pairs, not a map, because the same key may occur twice and
// the later entry decides.
TEST(SerializedUnitFields, TypedAttributesMergeIntoSortedCompactJson) {
  using Typed = QList<std::pair<QString, std::optional<QString>>>;
  struct Case {
    const char *name;
    Typed typed;
    UnitAttrsMerge expected;
  };
  // ok with no JSON means that there is nothing to store, while ok false means the text was too
  // long; callers must not treat the two alike. Keys sort by code unit, so the capital in "Mid"
  // puts it before "alpha". A blank or absent value removes its key, including one set earlier in
  // the list.
  const std::vector<Case> cases = {
      {"one kept, one blank", Typed{{"ram", u8("8GB")}, {"region", u8("  ")}}, {true, u8("{\"ram\":\"8GB\"}")}},
      {"only blanks", Typed{{"ram", u8(" ")}, {"type", std::nullopt}}, {true, std::nullopt}},
      {"nothing typed", Typed{}, {true, std::nullopt}},
      {"keys sorted, values trimmed", Typed{{"zeta", u8(" z ")}, {"alpha", u8("a")}, {"Mid", u8("m")}},
       {true, u8("{\"Mid\":\"m\",\"alpha\":\"a\",\"zeta\":\"z\"}")}},
      {"a later blank removes an earlier value", Typed{{"ram", u8("8GB")}, {"ram", u8("")}}, {true, std::nullopt}},
      {"a later value replaces", Typed{{"ram", u8("8GB")}, {"ram", u8("12GB")}}, {true, u8("{\"ram\":\"12GB\"}")}},
      {"quotes and Bengali are written as JSON", Typed{{"note", u8("say \"hi\" রঙ")}},
       {true, u8("{\"note\":\"say \\\"hi\\\" রঙ\"}")}},
      {"5000 characters are too long", Typed{{"note", QString(5000, u'x')}}, {false, std::nullopt}},
  };
  for (const Case &c : cases) EXPECT_EQ(mergeUnitAttrs(c.typed), c.expected) << c.name;

  // The 4000-unit limit is on the JSON text: {"n":"…"} adds 8 units around the value.
  EXPECT_EQ(mergeUnitAttrs(Typed{{"n", QString(3992, u'x')}}).ok, true);
  // 3992 + 8 = 4000 shows that the limit is inclusive. One more character makes 4001 and is
  // refused with no JSON, not cut to fit.
  EXPECT_EQ(mergeUnitAttrs(Typed{{"n", QString(3992, u'x')}}).attrsJson->size(), 4000);
  EXPECT_EQ(mergeUnitAttrs(Typed{{"n", QString(3993, u'x')}}), (UnitAttrsMerge{false, std::nullopt}));

  // What is merged reads back as typed.
  const UnitAttrsMerge merged = mergeUnitAttrs(Typed{{"ram", u8("8GB")}, {"type", u8("ANC")}});
  // Closes the loop between writer and reader: the trimmed texts survive the trip through JSON
  // unchanged.
  EXPECT_EQ(parseUnitAttrs(merged.attrsJson), (QMap<QString, QString>{{"ram", "8GB"}, {"type", "ANC"}}));
}

}  // namespace unit_fields_test
}  // namespace tavro
