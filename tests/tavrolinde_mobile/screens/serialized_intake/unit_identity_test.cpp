// The identity rules of the serialized stock-in as plain functions: normalising, de-duplication, IMEI
// shape and check digit, suffix warnings against a real product_units table, and the unit field payload.
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/pos/suffix_warning.h"
#include "tavrolinde_mobile/src/pos/unit_field_payload.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <gtest/gtest.h>

namespace tavro::unit_identity_test {

// Feeds literal input to the intake functions and compares whole results, so most tests here need
// no shared state. The suffix tests are the exception: their fixture owns a rig with a database,
// and a test adds product p1, then its units, before it asks for warnings, because the lookup
// reads those rows. The last tests take field definitions from the registry, group them into rows
// and build the stored columns and attribute JSON from typed text.
TEST(IntakeIdentity, NormalisesEachLine) {
  // Separators go when the digits left over number 15, as in the first two cases; the 16-digit
  // number keeps its hyphens. "AB 12-3" loses its space but not its hyphen. The no-break space,
  // byte order mark and ideographic space at the ends are removed too, while Bengali digits stay
  // as typed.
  const std::vector<std::pair<QString, QString>> cases{
      {QStringLiteral("35-693803-564380-9"), QStringLiteral("356938035643809")},
      {QStringLiteral("356 938 035 643 809"), QStringLiteral("356938035643809")},
      {QStringLiteral("1234-5678-9012-3456"), QStringLiteral("1234-5678-9012-3456")},
      {QStringLiteral("AB 12-3"), QStringLiteral("AB12-3")},
      {QStringLiteral("\u00A0\uFEFFsn-1\u3000"), QStringLiteral("sn-1")},
      {QStringLiteral("৩৫৬৯৩৮০৩৫৬৪৩৮০৯"), QStringLiteral("৩৫৬৯৩৮০৩৫৬৪৩৮০৯")},
  };
  for (const auto &[line, normalised] : cases) EXPECT_EQ(normalizeIntakeLine(line), normalised) << line.toStdString();
}

TEST(IntakeIdentity, RepeatedSpellingsCountOnceAndCaseMatters) {
  // Five line breaks, but three lines with text: plain, padded with spaces, and spaced inside. All
  // three normalise to one number, so duplicates is 3 - 1 = 2; the empty line and the line of two
  // spaces count nowhere.
  const IntakeLines same = intakeLinesOf(u"356938035643809\n 356938035643809 \n\n  \n356 938 035 643 809\n");
  EXPECT_EQ(same.lines, QStringList{QStringLiteral("356938035643809")});
  EXPECT_EQ(same.nonBlankRaw, 3);
  EXPECT_EQ(same.duplicates(), 2);
  // Case is kept, so abc1 and ABC1 are two units in the order first seen. Only the second abc1 is
  // a repeat: three raw lines less two distinct ones.
  const IntakeLines cased = intakeLinesOf(u"abc1\nABC1\nabc1");
  EXPECT_EQ(cased.lines, (QStringList{QStringLiteral("abc1"), QStringLiteral("ABC1")}));
  EXPECT_EQ(cased.duplicates(), 1);
}

TEST(IntakeIdentity, TellsImeisFromSerialsAndCountsMistyped) {
  struct Case {
    QString line;
    bool imei;
    bool mistyped;
  };
  // Fifteen digits alone decide the IMEI shape; the check digit then decides mistyped. In
  // 356938035643809 the Luhn sum of the first 14 digits is 61, so 9 completes it to 70, while 8
  // gives 69 and counts as mistyped. With 14 or 16 digits the line is a serial, which has no check
  // digit to fail.
  const std::vector<Case> cases{
      {QStringLiteral("356938035643809"), true, false},
      {QStringLiteral("356938035643808"), true, true},
      {QStringLiteral("35693803564380"), false, false},
      {QStringLiteral("3569380356438090"), false, false},
      {QStringLiteral("SN-1"), false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    EXPECT_EQ(isImeiLine(c.line), c.imei);
    EXPECT_EQ(mistypedImeiCount({c.line}), c.mistyped ? 1 : 0);
  }
}

TEST(IntakeIdentity, TypedTakaBecomesPaisa) {
  // Half a paisa rounds up: 0.125 taka is 12.5 paisa and becomes 13. Zero is a real amount, unlike
  // empty text, which gives no value. Exponents are read, but grouping commas and negatives are
  // refused, and 1e20 taka would be 1e22 paisa, beyond what qint64 holds.
  const std::vector<std::pair<QString, std::optional<qint64>>> cases{
      {QStringLiteral("0.125"), 13},      {QStringLiteral("19.99"), 1999}, {QStringLiteral("1e3"), 100000},
      {QStringLiteral("0"), 0},           {QStringLiteral("-1"), std::nullopt}, {QStringLiteral("1,000"), std::nullopt},
      {QString(), std::nullopt},          {QStringLiteral("1e20"), std::nullopt},
  };
  for (const auto &[text, paisa] : cases) EXPECT_EQ(takaInputToPaisa(text), paisa) << text.toStdString();
}

// Runs the warning rules against rows in the rig's own database and counts the lookups, so a test
// can tell a line that was rejected by its shape from one that was looked up and not found.
class SuffixWarningTest : public ::testing::Test {
 protected:
  // Fills either serial_no or imei and leaves the other NULL, so a match shows which column was
  // searched. Each row belongs to product p1, which the test adds first.
  void addUnit(const QString &id, const QString &status, const QString &serial, bool imei = false) {
    rig.db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, serial_no, imei, received_at, "
                                    "updated_at) VALUES ('shop', ?, 'p1', ?, ?, ?, '2026-01-01T00:00:00.000Z', "
                                    "'2026-01-01T00:00:00.000Z')"),
                     id, status, imei ? SqlValue() : SqlValue(serial), imei ? SqlValue(serial) : SqlValue());
  }
  QList<SuffixWarning> warnings(const QStringList &lines) {
    const std::shared_ptr<ProductUnitRepository> units = rig.container->read(productUnitRepositoryProvider);
    if (!units) return {};
    int lookups = 0;
    // The lookup is wrapped to count its calls. It captures locals by reference, which holds
    // because the warnings are computed before this method returns.
    const QList<SuffixWarning> found = suffixWarningsFor(lines, [&](const QString &code) {
      ++lookups;
      return units->findByImeiOrSerial(code);
    });
    // Copied out after the call, so the field holds the count of the latest call and not a running
    // total.
    lastLookups = lookups;
    return found;
  }
  receiving_test::ReceivingRig rig;
  int lastLookups = 0;
};

TEST_F(SuffixWarningTest, WarnsOnlyForShortSuffixesOfHeldNumbers) {
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Phone"));
  addUnit(QStringLiteral("u1"), QStringLiteral("in_stock"), QStringLiteral("SN123456"));
  addUnit(QStringLiteral("u2"), QStringLiteral("in_stock"), QStringLiteral("ABC"));
  // A unit sent out under rma_out still counts as held, so its number can raise a warning; the
  // sold unit below cannot.
  addUnit(QStringLiteral("u3"), QStringLiteral("rma_out"), QStringLiteral("356938035643809"), true);
  addUnit(QStringLiteral("u4"), QStringLiteral("sold"), QStringLiteral("SOLD99"));
  // Two lines fail on shape: SN123456-ABC has a three-character suffix, and AB-1 has a base of two
  // characters, where ABC-1 with three passes. PLAINSERIAL has no separator at all.
  const QList<SuffixWarning> found = warnings({QStringLiteral("SN123456-2"), QStringLiteral("SN123456/B7"), QStringLiteral("SN123456_x"),
                                               QStringLiteral("SN123456-ABC"), QStringLiteral("AB-1"), QStringLiteral("ABC-1"),
                                               QStringLiteral("SOLD99-1"), QStringLiteral("PLAINSERIAL"),
                                               normalizeIntakeLine(u"356938035643809-2")});
  // Warnings come in the order of the lines, each pairing the full line with the held number it
  // extends. SOLD99-1 is missing because its base belongs to a sold unit.
  EXPECT_EQ(found, (QList<SuffixWarning>{{QStringLiteral("SN123456-2"), QStringLiteral("SN123456")},
                                         {QStringLiteral("SN123456/B7"), QStringLiteral("SN123456")},
                                         {QStringLiteral("SN123456_x"), QStringLiteral("SN123456")},
                                         {QStringLiteral("ABC-1"), QStringLiteral("ABC")},
                                         {QStringLiteral("356938035643809-2"), QStringLiteral("356938035643809")}}));
  // Nine lines less the three without the shape leaves six. SOLD99-1 is among the six: it is
  // looked up, and the status of the unit found rules it out.
  EXPECT_EQ(lastLookups, 6) << "lines without the suffix shape are never looked up";
  // With the suffix there are 16 digits, so normalising keeps the hyphen and the line is treated
  // as a serial, not as an IMEI.
  EXPECT_FALSE(isImeiLine(normalizeIntakeLine(u"356938035643809-2")));
  // The flag picks the language, false for English and true for Bengali. Only the opening is
  // compared, so the rest of the sentence may change freely.
  EXPECT_TRUE(found.first().message(false).startsWith(QStringLiteral("Is \"SN123456-2\" a suffix added to tell it apart from SN123456?")));
  EXPECT_TRUE(found.first().message(true).startsWith(QStringLiteral("SN123456-2 কি SN123456-এর")));
}

TEST_F(SuffixWarningTest, ASoldUnitGivesNoWarning) {
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Phone"));
  addUnit(QStringLiteral("u1"), QStringLiteral("sold"), QStringLiteral("SN123456"));
  // The same line gives a warning in the test above, where SN123456 is in stock; here the status
  // is the one thing that differs.
  EXPECT_TRUE(warnings({QStringLiteral("SN123456-2")}).isEmpty());
}

// Builds a field from its registry definition. The key must exist in the registry, because the
// result of the lookup is dereferenced straight away.
SerializedUnitField registryField(const char *key) {
  SerializedUnitField field;
  field.def = *findUnitFieldDef(QString::fromLatin1(key));
  field.tier = kUnitFieldTierCore;
  return field;
}

TEST(UnitFieldPayload, RowsPairShortFieldsAndKeepLongOnesAlone) {
  QList<SerializedUnitField> fields;
  for (const char *key : {"color", "storage", "ram", "region", "cosmetic_notes"}) fields.append(registryField(key));
  QList<QStringList> keys;
  // Five fields make three rows, 2 + 2 + 1, in the order given, with the notes field in a row of
  // its own.
  for (const QList<SerializedUnitField> &row : unitFieldRows(fields)) {
    QStringList rowKeys;
    for (const SerializedUnitField &field : row) rowKeys.append(field.def.key);
    keys.append(rowKeys);
  }
  EXPECT_EQ(keys, (QList<QStringList>{{QStringLiteral("color"), QStringLiteral("storage")},
                                      {QStringLiteral("ram"), QStringLiteral("region")},
                                      {QStringLiteral("cosmetic_notes")}}));
}

TEST(UnitFieldPayload, ColumnsAreCutAndClampedAndAttributesSorted) {
  const QList<SerializedUnitField> fields{registryField("color"), registryField("battery_health_pct"), registryField("ram"),
                                          registryField("region")};
  // 70 characters, the last ones outside the basic plane: the cut at 64 keeps whole code points.
  const QString longColour = QString(60, QLatin1Char('B')) + QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀");
  UnitFieldIntake intake = buildUnitFieldIntake(
      fields, {{QStringLiteral("color"), longColour}, {QStringLiteral("battery_health_pct"), QStringLiteral("120")},
               {QStringLiteral("ram"), QStringLiteral(" 8GB ")}, {QStringLiteral("region"), QStringLiteral("USA")}});
  // left() counts UTF-16 units, and each emoji takes two. 60 letters plus 8 units is 60 + 4 emoji,
  // which makes 64 code points; a cut at 64 units would keep just two emoji.
  EXPECT_EQ(QString::fromStdString(intake.columns["color"].get<std::string>()), longColour.left(60 + 8));
  // 120 percent is clamped to 100, not refused.
  EXPECT_EQ(intake.columns["battery_health_pct"].get<qint64>(), 100);
  // Colour and battery health have columns of their own, so the JSON holds the other two, trimmed
  // and with sorted keys.
  EXPECT_EQ(intake.attrsJson, QStringLiteral("{\"ram\":\"8GB\",\"region\":\"USA\"}"));

  // "12a" is dropped whole, not read as 12, and no colour is given, so no column is left to write.
  // The attributes do not suffer from the bad number.
  intake = buildUnitFieldIntake(fields, {{QStringLiteral("battery_health_pct"), QStringLiteral("12a")},
                                         {QStringLiteral("ram"), QStringLiteral("8GB")}, {QStringLiteral("region"), QStringLiteral("USA")}});
  EXPECT_TRUE(intake.columns.empty());
  EXPECT_EQ(intake.attrsJson, QStringLiteral("{\"ram\":\"8GB\",\"region\":\"USA\"}"));

  SerializedUnitField wide = registryField("type");
  // Raises the field's own limit above 2100, so neither value is cut and the cap on the whole JSON
  // is what gets tested.
  wide.def.maxLength = 3000;
  SerializedUnitField wider = wide;
  // Both keys change together: the input is found by one, and the other names the stored
  // attribute, which must differ from "type" for the two values to add up.
  wider.def.key = wider.def.persist.key = QStringLiteral("kit");
  // Each value of 2100 would fit under 4000 alone; together they are 4200 before keys and quotes.
  // The result is no JSON at all, not a shortened one.
  intake = buildUnitFieldIntake({wide, wider}, {{QStringLiteral("type"), QString(2100, QLatin1Char('x'))},
                                                {QStringLiteral("kit"), QString(2100, QLatin1Char('y'))}});
  EXPECT_EQ(intake.attrsJson, std::nullopt) << "attributes over the 4000 cap are dropped";
}

}  // namespace tavro::unit_identity_test
