// The rules behind the units screens that need no window: labels, cost and margin, the photo address, the
// edit sheet's change set, the used-stock search and its CSV.
#include "tavrolinde_mobile/src/screens/inventory/edit_unit_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_unit_detail_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_bulk_bar_p.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_screen_p.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/widgets/unit_labels.h"

#include <gtest/gtest.h>

namespace tavro::unit_rules_test {

// Checks the units rules by calling them directly on hand-built units, drafts and errors and
// comparing the text, tone, JSON or bytes that come back. Most tests are tables of cases run
// through one loop, with the input or a case name added to the failure message. The UnitChangeSet
// fixture pairs a stored unit with a draft that means the same, so a test changes the draft and
// sees just that change in the JSON. Amounts are in paisa, 100 to the taka, so 4000000 reads as Tk
// 40,000. The closing bool of the text functions picks Bengali when true.
ProductUnit priced(std::optional<qint64> cost, std::optional<qint64> price) {
  ProductUnit unit;
  unit.id = QStringLiteral("u1");
  unit.costMinor = cost;
  unit.sellingPriceMinor = price;
  return unit;
}

// The percentage is of the selling price, not of the cost: 4000000 against 5000000 leaves 1000000,
// or 20.0%, and a cost of 5500000 loses 500000, or 10.0%.
TEST(UnitRules, MarginIsExactAndSignedAsShown) {
  struct Case {
    std::optional<qint64> cost, price;
    // Unset means that no margin is shown at all, which differs from a margin of zero.
    std::optional<QString> text;
    bool losing;
    QString costText;
  };
  // A cost of 0 counts as not recorded, just like an unset one. A price of 0 or none gives no
  // margin, as there is nothing to divide by, but the cost still reads. Equal amounts give +Tk 0
  // and are not a loss.
  const std::vector<Case> cases{
      {4000000, 5000000, QStringLiteral("+Tk 10,000 (20.0%)"), false, QStringLiteral("Tk 40,000")},
      {5500000, 5000000, QStringLiteral("\u2212Tk 5,000 loss (10.0%)"), true, QStringLiteral("Tk 55,000")},
      {0, 5000000, std::nullopt, false, QStringLiteral("Not recorded")},
      {std::nullopt, 5000000, std::nullopt, false, QStringLiteral("Not recorded")},
      {4000000, 0, std::nullopt, false, QStringLiteral("Tk 40,000")},
      {4000000, std::nullopt, std::nullopt, false, QStringLiteral("Tk 40,000")},
      {5000000, 5000000, QStringLiteral("+Tk 0 (0.0%)"), false, QStringLiteral("Tk 50,000")},
      // 1/3 of the price: 333.33... tenths round to 333, and 2/3 to 667 (halves and up away from zero).
      {200, 300, QStringLiteral("+Tk 1 (33.3%)"), false, QStringLiteral("Tk 2")},
      {100, 300, QStringLiteral("+Tk 2 (66.7%)"), false, QStringLiteral("Tk 1")},
  };
  for (const Case &c : cases) {
    const ProductUnit unit = priced(c.cost, c.price);
    SCOPED_TRACE(c.text.value_or(QStringLiteral("none")).toStdString());
    EXPECT_EQ(unitMarginText(unit, false), c.text);
    EXPECT_EQ(unitIsLosingMoney(unit), c.losing);
    EXPECT_EQ(unitCostText(unit, false), c.costText);
  }
  // Bengali keeps the plain-digit percentage and says "loss" in Bengali.
  const std::optional<QString> bn = unitMarginText(priced(5500000, 5000000), true);
  ASSERT_TRUE(bn);
  // The sign is U+2212, the true minus, and not the ASCII hyphen, so a search for "-" would not
  // find it.
  EXPECT_TRUE(bn->startsWith(QChar(0x2212)));
  EXPECT_TRUE(bn->endsWith(QStringLiteral(" লোকসান (10.0%)"))) << bn->toStdString();
}

TEST(UnitRules, VariantLineAndIdentifier) {
  ProductUnit unit;
  unit.color = QStringLiteral("Black");
  unit.storage = QStringLiteral("128GB");
  // The region lives inside the attributes JSON and is trimmed, so " JP " reads JP. While the unit
  // has any such details of its own, the variant label stays out of the line.
  unit.attrsJson = QStringLiteral(R"({"region":" JP "})");
  unit.variantLabel = QStringLiteral("Galaxy A15 Blue");
  EXPECT_EQ(unitVariantText(unit), QStringLiteral("Black · 128GB · JP"));
  // The three details drop out in three ways: unset, blank and unreadable JSON. None of them is an
  // error, and the variant label takes over.
  unit.color.reset();
  unit.storage = QStringLiteral("  ");
  unit.attrsJson = QStringLiteral("{not json");
  EXPECT_EQ(unitVariantText(unit), QStringLiteral("Galaxy A15 Blue"));
  unit.variantLabel = QStringLiteral(" ");
  // A blank label counts as none, and the result is then unset, not an empty string.
  EXPECT_EQ(unitVariantText(unit), std::nullopt);
  // JSON that parses but is not an object, a region that is not text and a blank region all read
  // as no region.
  for (const QString &attrs : {QStringLiteral("[1]"), QStringLiteral(R"({"region":7})"), QStringLiteral(R"({"region":"  "})")}) {
    EXPECT_EQ(unitRegion(attrs), std::nullopt) << attrs.toStdString();
  }

  // The unit has neither IMEI nor serial at this point, and both functions then say so in words.
  EXPECT_EQ(unitIdentifierText(unit, false), QStringLiteral("Unknown device"));
  EXPECT_EQ(ProductUnitsSection::identifierText(unit, true), QStringLiteral("অজানা ডিভাইস"));
  // Only the serial is set here, and it is trimmed. Once the IMEI is added below it wins, although
  // the serial is still there.
  unit.serialNo = QStringLiteral(" SN-9 ");
  EXPECT_EQ(ProductUnitsSection::identifierText(unit, false), QStringLiteral("Serial: SN-9"));
  unit.imei = QStringLiteral("356938035643809");
  EXPECT_EQ(ProductUnitsSection::identifierText(unit, false), QStringLiteral("IMEI: 356938035643809"));
  // This function gives the bare number, while the one in ProductUnitsSection puts "IMEI: " before
  // it.
  EXPECT_EQ(unitIdentifierText(unit, false), QStringLiteral("356938035643809"));
}

TEST(UnitRules, StatusLabelsAndTones) {
  struct Case {
    QString status;
    bool draft;
    QString label;
    ColorToken tone;
  };
  // Draft matters only for a unit in stock: the sold one is also a draft and still reads Sold. A
  // status the rules do not know, here "lost", is shown as it came, in the muted tone.
  for (const Case &c : std::vector<Case>{{QStringLiteral("in_stock"), true, QStringLiteral("Draft"), ColorToken::warning},
                                         {QStringLiteral("in_stock"), false, QStringLiteral("In stock"), ColorToken::success},
                                         {QStringLiteral("sold"), true, QStringLiteral("Sold"), ColorToken::info},
                                         {QStringLiteral("returned"), false, QStringLiteral("Returned"), ColorToken::warning},
                                         {QStringLiteral("written_off"), false, QStringLiteral("Written off"), ColorToken::danger},
                                         {QStringLiteral("lost"), false, QStringLiteral("lost"), ColorToken::fgMuted}}) {
    ProductUnit unit;
    unit.status = c.status;
    unit.isDraft = c.draft;
    const UnitStatusMeta meta = unitStatusMeta(unit, false);
    EXPECT_EQ(meta.label, c.label);
    EXPECT_EQ(meta.tone, c.tone) << c.status.toStdString();
  }
}

TEST(UnitRules, PhotoAddress) {
  const QString keys = QStringLiteral(R"(["a.jpg","b.jpg","c.jpg"])");
  // The slash in u/1 becomes %2F so that the id stays one path segment, and the space in the
  // tenant becomes %20. The slash at the end of the origin is not doubled.
  EXPECT_EQ(buildUnitPhotoUrl(QStringLiteral("vz 1"), keys, QStringLiteral("u/1"), QStringLiteral("https://w.example/")),
            QStringLiteral("https://w.example/api/public/product-units/u%2F1/photo?virarozi_id=vz%201"));
  // The index is added only when one is asked for; the address above, made without it, has no i.
  EXPECT_EQ(buildUnitPhotoUrl(QStringLiteral("vz"), keys, QStringLiteral("u1"), QStringLiteral("https://w.example"), 2),
            QStringLiteral("https://w.example/api/public/product-units/u1/photo?virarozi_id=vz&i=2"));
  // No origin, no tenant, or no own photo: no address.
  EXPECT_EQ(buildUnitPhotoUrl(QStringLiteral("vz"), keys, QStringLiteral("u1"), QString()), std::nullopt);
  EXPECT_EQ(buildUnitPhotoUrl(std::nullopt, keys, QStringLiteral("u1"), QStringLiteral("https://w.example")), std::nullopt);
  // A list can have entries and still hold no photo: in ["",3] one key is blank and the other is
  // not text. Broken JSON counts as no photos too.
  for (const QString &none : {QString(), QStringLiteral("[]"), QStringLiteral(R"(["",3])"), QStringLiteral("{oops")}) {
    EXPECT_EQ(buildUnitPhotoUrl(QStringLiteral("vz"), none, QStringLiteral("u1"), QStringLiteral("https://w.example")), std::nullopt);
  }
  // Blank and non-text entries are dropped and the rest keep their order.
  EXPECT_EQ(unitOwnPhotoKeys(QStringLiteral(R"(["a","",7,"b"])")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(UnitRules, TypedPriceIsReadExactly) {
  struct Case {
    QString text;
    // Unset stands for text that is not a usable price, which the change set must tell apart from
    // a price.
    std::optional<qint64> paisa;
  };
  // Commas and outer spaces are ignored, so "1,250.5" is 125050 paisa. "0.005" is half a paisa and
  // rounds up to 1. The upper limit of 10,000,000,000 taka is itself allowed, and one paisa more
  // is refused, as is a minus sign.
  for (const Case &c : std::vector<Case>{{QStringLiteral("1,250.5"), 125050},
                                         {QStringLiteral(" 1500.00 "), 150000},
                                         {QStringLiteral("0.005"), 1},
                                         {QStringLiteral("1.2.3"), std::nullopt},
                                         {QString(), std::nullopt},
                                         {QStringLiteral(","), std::nullopt},
                                         {QStringLiteral("-5"), std::nullopt},
                                         {QStringLiteral("10000000000"), 1'000'000'000'000LL},
                                         {QStringLiteral("10000000000.01"), std::nullopt}}) {
    EXPECT_EQ(parseUnitPricePaisa(c.text), c.paisa) << c.text.toStdString();
  }
}

// The constructor fills the stored unit and the draft with the same values in their two forms,
// such as 150000 and "1500.00". If one side changes without the other, the untouched draft no
// longer gives an empty change set and most tests here fail.
class UnitChangeSet : public ::testing::Test {
 protected:
  UnitChangeSet() {
    stored.id = QStringLiteral("u1");
    stored.sellingPriceMinor = 150000;
    stored.color = QStringLiteral("Black");
    stored.storage = QStringLiteral("128GB");
    // The stored region is in lower case and the draft has USA. They must compare as equal, or an
    // untouched sheet would send a region.
    stored.attrsJson = QStringLiteral(R"({"region":"usa"})");
    stored.batteryHealthPct = 91;
    stored.conditionGrade = QStringLiteral("grade_a");
    original = {QStringLiteral("k0"), QStringLiteral("k1"), QStringLiteral("k2")};
    untouched.price = QStringLiteral("1500.00");
    untouched.condition = QStringLiteral("grade_a");
    untouched.color = QStringLiteral("Black");
    untouched.storage = QStringLiteral("128GB");
    untouched.region = QStringLiteral("USA");
    untouched.battery = QStringLiteral("91");
    untouched.keptKeys = original;
  }
  // Gives the change set as the JSON that is sent. Leaving out uploaded means the upload step has
  // not run, while an empty list means it ran and added nothing.
  Json wire(const EditUnitDraft &draft, const std::optional<QStringList> &uploaded = std::nullopt) {
    return buildUnitChangeSet(stored, draft, original, uploaded).toJson();
  }
  ProductUnit stored;
  // The photo keys as they were when editing began, passed beside the unit because stored has none
  // set.
  QStringList original;
  EditUnitDraft untouched;
};

TEST_F(UnitChangeSet, UntouchedFieldsSendNothing) {
  EXPECT_FALSE(unitChangeSetHasFields(buildUnitChangeSet(stored, untouched, original, std::nullopt)));
  // An empty list of uploads with the same kept keys sends no key list either.
  EXPECT_FALSE(unitChangeSetHasFields(buildUnitChangeSet(stored, untouched, original, QStringList())));
  // A price that cannot be read, or is blank, is left out. It is not sent as null, so a typing
  // slip does not wipe the stored price.
  for (const QString &unreadable : {QStringLiteral("1.2.3"), QString()}) {
    EditUnitDraft draft = untouched;
    draft.price = unreadable;
    EXPECT_FALSE(unitChangeSetHasFields(buildUnitChangeSet(stored, draft, original, std::nullopt))) << unreadable.toStdString();
  }
  // Text is compared after trimming, so added spaces are no change.
  EditUnitDraft spaced = untouched;
  spaced.color = QStringLiteral(" Black ");
  EXPECT_FALSE(unitChangeSetHasFields(buildUnitChangeSet(stored, spaced, original, std::nullopt)));
}

TEST_F(UnitChangeSet, EachChangeIsSentAsTheServerReadsIt) {
  struct Case {
    const char *what;
    std::function<void(EditUnitDraft &)> edit;
    // The whole object is compared, so a field sent without need fails the case as surely as a
    // missing one.
    Json expected;
  };
  // A cleared field is sent as null, while an unchanged one is absent. For the battery, "0" is a
  // real reading and goes out as 0, and blank goes out as null. Text is trimmed before it is sent.
  const std::vector<Case> cases{
      {"price", [](EditUnitDraft &d) { d.price = QStringLiteral("1,250.5"); }, Json{{"selling_price_minor", 125050}}},
      {"colour cleared", [](EditUnitDraft &d) { d.color = QStringLiteral("  "); }, Json{{"color", nullptr}}},
      {"not graded", [](EditUnitDraft &d) { d.condition.reset(); }, Json{{"condition_grade", nullptr}}},
      {"region", [](EditUnitDraft &d) { d.region = QStringLiteral("JPN"); }, Json{{"region", "JPN"}}},
      {"region not set", [](EditUnitDraft &d) { d.region.reset(); }, Json{{"region", nullptr}}},
      {"battery 0", [](EditUnitDraft &d) { d.battery = QStringLiteral("0"); }, Json{{"battery_health_pct", 0}}},
      {"battery blank", [](EditUnitDraft &d) { d.battery.clear(); }, Json{{"battery_health_pct", nullptr}}},
      {"warranty even if unchanged", [](EditUnitDraft &d) { d.warranty = QStringLiteral("0"); }, Json{{"warranty_days", 0}}},
      {"notes", [](EditUnitDraft &d) { d.notes = QStringLiteral(" scratch on back "); }, Json{{"cosmetic_notes", "scratch on back"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy, so that edits do not add up from one case to the next.
    EditUnitDraft draft = untouched;
    c.edit(draft);
    EXPECT_EQ(wire(draft), c.expected);
  }
}

TEST_F(UnitChangeSet, PhotoKeysKeepStoredOrderThenUploads) {
  EditUnitDraft draft = untouched;
  // k1 is dropped and nothing was uploaded. The list that goes out is the full new one, k0 and k2,
  // not a note of what was removed.
  draft.keptKeys = {QStringLiteral("k0"), QStringLiteral("k2")};
  EXPECT_EQ(wire(draft, QStringList()), (Json{{"photos_r2_keys", {"k0", "k2"}}}));
  // New keys go after the kept ones in the order given, so the stored photos keep their places.
  EXPECT_EQ(wire(untouched, QStringList{QStringLiteral("n1"), QStringLiteral("n3")}),
            (Json{{"photos_r2_keys", {"k0", "k1", "k2", "n1", "n3"}}}));
  // Without the upload step having run, no key list is sent.
  EXPECT_EQ(wire(draft), Json::object());
}

TEST(UnitRules, FailureWordingTellsConnectionFromPin) {
  struct Case {
    ProductsError error;
    // Tells removing from saving, which changes the wording for the same error.
    bool removing;
    QString text;
  };
  // An unauthorized answer means a wrong PIN when removing but only a failed save when editing.
  // Known codes have their own lines; the server's text, such as "boom", is not shown.
  const std::vector<Case> cases{
      {ProductsError::network(QStringLiteral("down")), true, QStringLiteral("You need a connection to edit a device")},
      {ProductsError::validation(QStringLiteral("unit_not_deletable"), QString()), true, QStringLiteral("Only in-stock devices can be removed")},
      {ProductsError::validation(QStringLiteral("unit_not_found"), QString()), true, QStringLiteral("This device no longer exists")},
      {ProductsError::validation(QStringLiteral("manager_pin_invalid"), QString()), true, QStringLiteral("Manager PIN incorrect")},
      {ProductsError::unauthorized(QString()), true, QStringLiteral("Manager PIN incorrect")},
      {ProductsError::unauthorized(QString()), false, QStringLiteral("Couldn't save the device")},
      {ProductsError::server(QStringLiteral("boom"), 500), true, QStringLiteral("Couldn't remove the device")},
      {ProductsError::validation(QStringLiteral("unit_not_editable"), QString()), false, QStringLiteral("Only in-stock devices can be edited")},
  };
  for (const Case &c : cases) EXPECT_EQ(unitEditFailureText(c.error, c.removing, false), c.text) << c.error.typeName().toStdString();
  EXPECT_EQ(unitEditFailureText(ProductsError::network(QString()), true, true), QStringLiteral("ডিভাইস সম্পাদনা করতে ইন্টারনেট সংযোগ প্রয়োজন"));

  // The bulk bar has its own wording: a missing PIN and an unauthorized answer share one line, and
  // a code it does not know falls back to the general failure.
  EXPECT_EQ(usedStockBulkFailureText(ProductsError::validation(QStringLiteral("manager_pin_required"), QString()), false),
            QStringLiteral("Incorrect manager PIN."));
  EXPECT_EQ(usedStockBulkFailureText(ProductsError::unauthorized(QString()), false), QStringLiteral("Incorrect manager PIN."));
  EXPECT_EQ(usedStockBulkFailureText(ProductsError::network(QString()), false), QStringLiteral("This needs a connection — try again."));
  EXPECT_EQ(usedStockBulkFailureText(ProductsError::validation(QStringLiteral("other"), QString()), false), QStringLiteral("Bulk action failed."));
}

TEST(UnitRules, WarrantyLine) {
  ProductUnit unit;
  unit.warrantyDays = 180;
  // Wraps a warranty object the way the dossier holds it, and returns an optional because the
  // dossier may be absent.
  const auto dossier = [](Json warranty) { return std::optional<Json>(Json{{"warranty", std::move(warranty)}}); };
  // 2026-12-31 12:00 UTC.
  const qint64 expires = 1798718400;
  // The dossier comes before the unit: its 0 days win over the 180 set on the unit.
  EXPECT_EQ(unitWarrantyText(unit, dossier({{"days", 0}}), false), QStringLiteral("No warranty recorded"));
  // The expiry is at noon UTC, so the date still reads Dec 31 in zones from twelve hours behind
  // UTC to just under twelve ahead.
  EXPECT_EQ(unitWarrantyText(unit, dossier({{"days", 365}, {"state", "active"}, {"expires_at", expires}}), false),
            QStringLiteral("Under warranty until Dec 31, 2026"));
  // Days may also come as text; "365" must not be taken for no warranty.
  EXPECT_EQ(unitWarrantyText(unit, dossier({{"days", "365"}, {"state", "expired"}, {"expires_at", expires}}), false),
            QStringLiteral("Expired Dec 31, 2026"));
  // A fraction is cut, not rounded: 365.7 days reads 365. With no expiry date the line says when
  // the warranty starts.
  EXPECT_EQ(unitWarrantyText(unit, dossier({{"days", 365.7}, {"state", "active"}}), false), QStringLiteral("365-day warranty — starts when sold"));
  EXPECT_EQ(unitWarrantyText(unit, std::nullopt, false), QStringLiteral("180-day warranty — starts when sold"));
  // Once the unit is sold, "starts when sold" would be untrue, so only the length is left.
  unit.soldAt = QDateTime(QDate(2026, 1, 2), QTime(0, 0), Qt::UTC);
  EXPECT_EQ(unitWarrantyText(unit, std::nullopt, false), QStringLiteral("180-day warranty"));
  EXPECT_EQ(unitWarrantyText(unit, std::nullopt, true), QStringLiteral("১৮০ দিনের ওয়ারেন্টি"));
  unit.warrantyDays.reset();
  EXPECT_EQ(unitWarrantyText(unit, std::nullopt, false), QStringLiteral("No warranty recorded"));
}

// The price, grade and variant label are the same in every row. The search test relies on them,
// and the CSV test overwrites or clears what it needs otherwise.
UsedStockUnit usedRow(const QString &id, const QString &product, std::optional<QString> imei, std::optional<QString> serial,
                      std::optional<QString> color) {
  UsedStockUnit row;
  row.unit.id = id;
  row.unit.imei = std::move(imei);
  row.unit.serialNo = std::move(serial);
  row.unit.color = std::move(color);
  row.unit.sellingPriceMinor = 2500000;
  row.unit.conditionGrade = QStringLiteral("like_new");
  row.productName = product;
  row.productVariantLabel = QStringLiteral("Midnight, 8/256");
  return row;
}

TEST(UsedStockRules, SearchLooksAtIdentityNotPriceOrGrade) {
  const UsedStockUnit row = usedRow(QStringLiteral("u1"), QStringLiteral("iPhone 13"), QStringLiteral("356938035643809"),
                                    QStringLiteral("F2LXK0"), QStringLiteral("Starlight"));
  // Matching ignores case and takes any part of a field: "2lxk" is found in F2LXK0 and "35643"
  // inside the IMEI. An empty search matches every row.
  for (const char *hit : {"", "35643", "2lxk", "starl", "iphone", "midnight, 8"}) {
    EXPECT_TRUE(usedStockMatches(row, QString::fromLatin1(hit))) << hit;
  }
  // Each of these is really in the row, "25000" as part of the price 2500000, so a match would
  // mean that the search reads a field it should leave alone.
  for (const char *miss : {"25000", "like", "like_new", "u1"}) EXPECT_FALSE(usedStockMatches(row, QString::fromLatin1(miss))) << miss;
}

TEST(UsedStockRules, CsvIsTheFixedDocument) {
  // A model that begins with = gets an apostrophe before it in the file, so that a spreadsheet
  // shows it as text and does not run it as a formula.
  UsedStockUnit first = usedRow(QStringLiteral("u1"), QStringLiteral("=x"), QStringLiteral("356938035643809"), std::nullopt, std::nullopt);
  // The unit's own label is written in place of the product's, and its comma forces the quotes.
  first.unit.variantLabel = QStringLiteral("a,b");
  first.unit.batteryHealthPct = 88;
  first.unit.status = QStringLiteral("in_stock");
  // The milliseconds are there to show that they survive: the file has 10:05:01.250Z.
  first.unit.receivedAt = QDateTime(QDate(2026, 12, 1), QTime(10, 5, 1, 250), Qt::UTC);
  UsedStockUnit second = usedRow(QStringLiteral("u2"), QString(), std::nullopt, QStringLiteral("SN2"), std::nullopt);
  // usedRow takes a plain product name, so an unset one has to be made here. Unset values become
  // empty cells, which keeps the columns in line.
  second.productName.reset();
  second.productVariantLabel.reset();
  second.unit.sellingPriceMinor.reset();
  second.unit.conditionGrade.reset();
  const QByteArray bytes = csvBytes(buildUsedStockCsv({first, second}));
  // The bytes open with the UTF-8 mark, rows are parted by CRLF, and none follows the last row.
  // The price stays in paisa. The second row's in_stock is the unit's default status, as the test
  // never sets it.
  EXPECT_EQ(bytes,
            QByteArray("\xEF\xBB\xBFmodel,variant,imei,serial,condition,battery_pct,price_paisa,status,received_at\r\n"
                       "'=x,\"a,b\",356938035643809,,like_new,88,2500000,in_stock,2026-12-01T10:05:01.250Z\r\n"
                       ",,,SN2,,,,in_stock,"));
  EXPECT_EQ(usedStockFilterName(UsedStockFilter::draft), QStringLiteral("draft"));
  // Filter names are written in camel case, unlike the in_stock used for a unit's status.
  EXPECT_EQ(usedStockFilterName(UsedStockFilter::inStock), QStringLiteral("inStock"));
}

}  // namespace tavro::unit_rules_test
