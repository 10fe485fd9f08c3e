// The label template model and its JSON form, and the label field vocabulary: tables of inputs and outputs.
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/labels/label_template.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <gtest/gtest.h>

namespace tavro {
namespace label_template_test {

// The id is the only key a template must have. Comparing with a default-built object ties the
// reader's defaults to the members' own; the numbers below are spelled out because both sides
// could otherwise change together unnoticed.
TEST(LabelTemplateTest, AnIdAloneReadsWithEveryDefault) {
  const LabelTemplate read = LabelTemplate::fromJson(Json{{"id", "t1"}});
  LabelTemplate expected;
  expected.id = QStringLiteral("t1");
  EXPECT_EQ(read, expected);
  EXPECT_EQ(read.media, LabelMedia::roll);
  EXPECT_EQ(read.widthMm, 50);
  EXPECT_EQ(read.heightMm, 30);
  EXPECT_EQ(read.gapMm, 2);
  EXPECT_EQ(read.symbology, LabelSymbology::code128);
  EXPECT_TRUE(read.fields.fields.isEmpty());
  EXPECT_FALSE(read.isDefault);
}

TEST(LabelTemplateTest, ValuesMapLeniently) {
  const LabelTemplate read = LabelTemplate::fromJson(Json{{"id", "t2"},
                                                          {"name", "Shelf A4"},
                                                          {"media_kind", "Sheet"},
                                                          {"width_mm", 40.9},
                                                          {"sheet_cols", 3},
                                                          {"symbology", "EAN13"},
                                                          {"is_default", 1},
                                                          {"is_system", true},
                                                          {"catalog_source", "drug"}});
  EXPECT_EQ(read.media, LabelMedia::roll) << "only \"sheet\" is a sheet";
  // The fraction is cut off, not rounded, which would give 41.
  EXPECT_EQ(read.widthMm, 40);
  EXPECT_EQ(read.sheetCols, 3);
  // A missing row count stays empty, so it can be told apart from a count that was sent.
  EXPECT_EQ(read.sheetRows, std::nullopt);
  EXPECT_EQ(read.symbology, LabelSymbology::code128) << "symbologies are lower case";
  // The number 1 is not a JSON true and reads as false, without an error.
  EXPECT_FALSE(read.isDefault);
  EXPECT_TRUE(read.isSystem);
  EXPECT_EQ(read.catalogSource, QStringLiteral("drug"));
  struct Case {
    const char *wire;
    LabelSymbology symbology;
  };
  // Each name is checked in both directions, so reading and writing cannot drift apart.
  for (const Case &c : {Case{"ean13", LabelSymbology::ean13}, Case{"qr", LabelSymbology::qr},
                        Case{"datamatrix", LabelSymbology::datamatrix}, Case{"code128", LabelSymbology::code128}}) {
    EXPECT_EQ(LabelTemplate::fromJson(Json{{"id", "t"}, {"symbology", c.wire}}).symbology, c.symbology) << c.wire;
    EXPECT_EQ(labelSymbologyWireName(c.symbology), QString::fromLatin1(c.wire));
  }
  EXPECT_EQ(LabelTemplate::fromJson(Json{{"id", "t"}, {"media_kind", "sheet"}}).media, LabelMedia::sheet);
  EXPECT_EQ(labelSymbologyDisplayName(LabelSymbology::datamatrix), QStringLiteral("DataMatrix"));

  // Marks where the leniency ends. A missing id, or a value of the wrong JSON type for these keys,
  // throws instead of falling back to a default: "50" as text is no width, and a list is no fields
  // object.
  const Json typeErrors[] = {Json::object(), Json{{"id", 7}}, Json{{"id", "t"}, {"width_mm", "50"}},
                             Json{{"id", "t"}, {"name", 3}}, Json{{"id", "t"}, {"fields", Json::array()}},
                             Json{{"id", "t"}, {"fields", {{"fields", "name"}}}}};
  for (const Json &bad : typeErrors) EXPECT_THROW(LabelTemplate::fromJson(bad), WireFieldTypeError) << bad.dump();
}

TEST(LabelTemplateTest, FieldsAndElementsReadAndWrite) {
  // In the field list the number 7 becomes the text "7". In the layout the bare "x" is no object
  // and is dropped, which leaves one element. That element names only its field, so its position,
  // size and style are the defaults.
  const LabelFieldsConfig config =
      LabelFieldsConfig::fromJson(Json{{"fields", {"name", 7}}, {"layout", {"x", {{"el", "code"}}}}});
  EXPECT_EQ(config.fields, (QStringList{"name", "7"}));
  ASSERT_EQ(config.layout.size(), 1);
  EXPECT_EQ(config.layout[0], (LabelElement{QStringLiteral("code"), 0, 0, 100, 10, std::nullopt, std::nullopt, false}));

  // Elements are more forgiving than templates: numbers sent as text are read, and "wide", which
  // is no number, falls back to the width 100.
  const LabelElement lenient =
      LabelElement::fromJson(Json{{"el", "name"}, {"x", "5"}, {"y", "12.5"}, {"w", "wide"}, {"fontPt", "11"}});
  EXPECT_EQ(lenient.x, 5);
  EXPECT_EQ(lenient.y, 12.5);
  EXPECT_EQ(lenient.w, 100);
  EXPECT_EQ(lenient.fontPt, 11);
  // An unreadable font size becomes 9, while an explicit null means that no size is set. The two
  // must not be merged, since an unset size is left out when written.
  EXPECT_EQ(LabelElement::fromJson(Json{{"fontPt", "big"}}).fontPt, 9);
  EXPECT_EQ(LabelElement::fromJson(Json{{"fontPt", nullptr}}).fontPt, std::nullopt);
  EXPECT_THROW(LabelElement::fromJson(Json{{"align", 1}}), WireFieldTypeError);

  const LabelElement plain{QStringLiteral("price"), 4, 27, 92, 23, std::nullopt, std::nullopt, false};
  std::vector<std::string> keys;
  const Json written = plain.toJson();
  // The order counts too: the keys come out as written, where a sorted object would give el, h, w,
  // x, y.
  for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"el", "x", "y", "w", "h"}));
  // The arguments are x, y, w, h, font size, alignment and bold. An empty optional means "keep",
  // so only x changes among the four measures, from 4 to 1.5, and y stays 27.
  const LabelElement styled = plain.copyWith(1.5, std::nullopt, std::nullopt, std::nullopt, 13, QStringLiteral("right"), true);
  EXPECT_EQ(LabelElement::fromJson(styled.toJson()), styled) << "written and read back alike";
  EXPECT_EQ(styled.copyWith().fontPt, 13) << "copyWith cannot clear the font size";
  EXPECT_EQ(styled.toJson()["bold"], true);

  // An empty layout is left out of the JSON altogether, and reading it back without the key gives
  // an empty list again, so nothing is lost.
  const Json noLayout = LabelFieldsConfig{{QStringLiteral("name")}, true, {}}.toJson();
  EXPECT_EQ(noLayout, (Json{{"fields", {"name"}}, {"show_price_large", true}}));
  EXPECT_TRUE(LabelFieldsConfig::fromJson(noLayout).layout.isEmpty());
  const LabelFieldsConfig withLayout{{QStringLiteral("name")}, false, {styled}};
  EXPECT_EQ(LabelFieldsConfig::fromJson(withLayout.toJson()), withLayout);
}

TEST(LabelFieldsTest, VerticalsAllowTheirOwnKeys) {
  const QSet<QString> pharmacy = allowedFieldsForVertical(QStringLiteral("virarozi"));
  EXPECT_EQ(pharmacy.size(), 13);
  for (const char *key : {"barcode", "generic", "expiry"}) EXPECT_TRUE(pharmacy.contains(QString::fromLatin1(key))) << key;
  for (const char *key : {"imei", "plu"}) EXPECT_FALSE(pharmacy.contains(QString::fromLatin1(key))) << key;
  EXPECT_EQ(allowedFieldsForVertical(QStringLiteral("supermarket")).size(), 12);
  EXPECT_EQ(allowedFieldsForVertical(QStringLiteral("gadget")).size(), 12);
  const QSet<QString> motors = allowedFieldsForVertical(QStringLiteral("motors"));
  EXPECT_EQ(motors.size(), 16);
  for (const char *key : {"imei", "plu", "batch"}) EXPECT_TRUE(motors.contains(QString::fromLatin1(key))) << key;
  EXPECT_FALSE(motors.contains(QStringLiteral("barcode")));
  // A different capital letter does not match the pharmacy set. The name gets the same 16 keys as
  // "motors", so a misspelt vertical shows imei and plu and loses barcode instead of failing.
  EXPECT_EQ(allowedFieldsForVertical(QStringLiteral("Virarozi")), motors) << "the comparison is exact";

  EXPECT_EQ(labelFieldName(QStringLiteral("name_bn"), true), QStringLiteral("নাম (বাংলা)"));
  // Without a display name the key itself is shown, unlike "warranty" below, which has one.
  EXPECT_EQ(labelFieldName(QStringLiteral("barcode"), false), QStringLiteral("barcode"));
  EXPECT_EQ(labelFieldName(QStringLiteral("warranty"), false), QStringLiteral("Warranty"));
  EXPECT_EQ(labelFieldCatalogue().size(), 16);
  EXPECT_EQ(labelFieldGroups().size(), 4);

  struct Sample {
    const char *key;
    QString text;
  };
  // The last row has a key with no sample, and the key itself stands in as the text.
  for (const Sample &s : {Sample{"expiry", QStringLiteral("06/2027")}, Sample{"code", QStringLiteral("▦ Barcode / QR")},
                          Sample{"mrp", QStringLiteral("MRP 6,800")}, Sample{"barcode", QStringLiteral("P000042")},
                          Sample{"imei", QStringLiteral("3520 9900 1761")}, Sample{"colour", QStringLiteral("colour")}}) {
    EXPECT_EQ(labelSampleText(QString::fromLatin1(s.key)), s.text) << s.key;
  }
  EXPECT_EQ(labelSampleData().field(QStringLiteral("price")), std::nullopt);
}

TEST(LabelFieldsTest, AutoArrangeStacksTheAllowedRowsAboveTheCode) {
  const QSet<QString> pharmacy = allowedFieldsForVertical(QStringLiteral("virarozi"));
  // Four keys go in and two rows come out. imei is not allowed for this vertical, and barcode is
  // allowed but gets no text row. The code element is always added last.
  const QList<LabelElement> three =
      autoArrangeLayout({QStringLiteral("name"), QStringLiteral("barcode"), QStringLiteral("price"), QStringLiteral("imei")},
                        pharmacy);
  const LabelElement code{QStringLiteral("code"), 8, 52, 84, 44, std::nullopt, std::nullopt, false};
  ASSERT_EQ(three.size(), 3);
  // The rows share a band 48 high that starts at 3. With two rows the step is 48 / 2 = 24, so they
  // start at 3 and 27, each 23 high to leave a gap of 1.
  EXPECT_EQ(three[0], (LabelElement{QStringLiteral("name"), 4, 3, 92, 23, 10, QStringLiteral("center"), false}));
  EXPECT_EQ(three[1], (LabelElement{QStringLiteral("price"), 4, 27, 92, 23, 8, QStringLiteral("center"), false}));
  EXPECT_EQ(three[2], code);
  // An empty set allows nothing, so the name is dropped and only the code is left.
  EXPECT_EQ(autoArrangeLayout({QStringLiteral("name")}, {}), QList<LabelElement>{code});

  QStringList six = {"name", "price", "mrp", "sku", "variant", "store"};
  const QList<LabelElement> sixRows = autoArrangeLayout(six, pharmacy);
  // Six rows give a step of 48 / 6 = 8. The height would be 7 with the gap taken off, but 8 is the
  // least, so the rows touch and the last one ends at 51, just above the code at 52.
  EXPECT_EQ(sixRows[5].y, 3 + 5 * 8);
  EXPECT_EQ(sixRows[5].h, 8);
  QStringList ten = six + QStringList{"generic", "strength", "batch", "expiry"};
  const QList<LabelElement> tenRows = autoArrangeLayout(ten, pharmacy);
  ASSERT_EQ(tenRows.size(), 11);
  // Ten rows give a step of 4.8, which has no exact binary form, hence the tolerant comparison.
  // The second row starts at 7.8, before the first one ends at 11.
  EXPECT_DOUBLE_EQ(tenRows[1].y, 3 + 4.8);
  EXPECT_EQ(tenRows[1].h, 8) << "rows overlap rather than shrink below 8";
}

}  // namespace label_template_test
}  // namespace tavro
