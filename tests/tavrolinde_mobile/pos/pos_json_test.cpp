/*
 * Holds the JSON forms of cart lines, tenders and EMI plans to golden files and reads them back. A
 * builder for each kind of line supplies the object, which is written, compared as bytes, parsed
 * and rebuilt; product and batch are handed to the reader, because the form alone does not restore
 * them. Hand-written forms then pin down the fallbacks, the rounding and the errors for wrong
 * types. The golden files are looked up beside this source, so the source path known at compile
 * time must exist when the tests run.
 */
#include "tavrolinde_mobile/src/pos/pos_json.h"

#include "tests/tavrolinde_mobile/pos/till_fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace {

using till_fixtures::makeTillBatch;
using till_fixtures::makeTillProduct;

// A missing file is recorded as a failure and gives empty bytes. ADD_FAILURE is used because the
// fatal FAIL can only return from a void function. The file is opened without the text flag, so
// line endings reach the byte comparison unchanged.
QByteArray posJsonGolden(const char *name) {
  const QString dir = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/golden/");
  QFile file(dir + QString::fromUtf8(name));
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "missing golden file " << name;
    return {};
  }
  return file.readAll();
}

// The wire bytes of a form as the golden files hold them: compact, one line.
QByteArray posJsonWire(const Json &form) { return dumpJsonBytes(form) + '\n'; }

Json posJsonParse(const char *text) { return Json::parse(text); }

// The five kinds of line, each with fields that are not part of the form set as well (promotions, the
// batch snapshot), to show they stay out.
CartLine posJsonServiceLine() {
  Product p = makeTillProduct(QStringLiteral("SVC1"), 50000);
  p.sku = QStringLiteral("SVC-INSTALL");
  p.name = QStringLiteral("Installation");
  p.uom = QStringLiteral("service");
  p.stockTracked = false;
  p.serviceVatRateBps = 1500;
  // A service line still carries a batch object, but neither its id nor its number may appear in
  // the form.
  Batch b = makeTillBatch(QStringLiteral("service:SVC1"), p.id, 1073741824);
  b.batchNo = QString();
  b.isNoExpiry = true;
  CartLine line;
  line.product = p;
  line.batch = b;
  line.qty = 1;
  line.unitPrice = Money(50000);
  line.vatRateBps = 1500;
  line.lineDiscountPaisa = 5000;
  return line;
}

// The line price of 85,000.00 differs from the product's 90,000.00, so a reader that fell back to
// the product price would be noticed. The unit id takes the place of the batch id in the form,
// while the serial number doubles as the batch number.
CartLine posJsonSerializedLine() {
  Product p = makeTillProduct(QStringLiteral("PH1"), 9000000);
  p.sku = QStringLiteral("IPH15-128");
  p.name = QStringLiteral("iPhone 15 128GB");
  p.inventoryMode = QStringLiteral("serialized");
  Batch b = makeTillBatch(QStringLiteral("unit:unit_77"), p.id, 1);
  b.batchNo = QStringLiteral("SN-A1");
  CartLine line;
  line.product = p;
  line.batch = b;
  line.unitPrice = Money(8500000);
  line.serialNo = QStringLiteral("SN-A1");
  line.imei = QStringLiteral("356938035643809");
  line.unitId = QStringLiteral("unit_77");
  line.warrantyDaysOverride = 365;
  return line;
}

// The unit price here is the amount for the whole weight: 1250 x 30000 / 1000 = 37500. In the
// form, unit_price_minor holds the rate of 30000 instead, and the reader works the amount out
// again. Using the product's 32000 by mistake would give 40000.
CartLine posJsonWeighedLine() {
  Product p = makeTillProduct(QStringLiteral("RICE1"), 0);
  p.sku = QStringLiteral("RICE-MINIKET");
  p.name = QStringLiteral("Miniket rice");
  p.uom = QStringLiteral("kg");
  p.soldBy = QStringLiteral("weight");
  p.weightUom = QStringLiteral("kg");
  p.pricePerUomMinor = 32000;  // the line keeps the rate it was weighed at
  Batch b = makeTillBatch(QStringLiteral("B-RICE-1"), p.id, 50000);
  b.batchNo = QStringLiteral("R2026-01");
  CartLine line;
  line.product = p;
  line.batch = b;
  line.qty = 1;
  line.unitPrice = Money(37500);  // 1.250 kg at 300.00
  line.qtyMilli = 1250;
  line.pricePerUomMinor = 30000;
  line.uom = QStringLiteral("kg");
  return line;
}

// One piece costs a tenth of the pack: 1200 / 10 = 120. The promotion and the stock lots are set
// although the form has no place for them.
CartLine posJsonLooseLine() {
  Product p = makeTillProduct(QStringLiteral("NAPA500"), 1200, 10);
  p.sku = QStringLiteral("NAPA-500");
  p.name = QStringLiteral("নাপা ৫০০");
  p.form = QStringLiteral("Tablet");
  p.uom = QStringLiteral("tablet");
  Batch b = makeTillBatch(QStringLiteral("B-NAPA-7"), p.id, 240);
  b.batchNo = QStringLiteral("NP2407");
  CartLine line;
  line.product = p;
  line.batch = b;
  line.qty = 4;
  line.unitPrice = Money(120);
  line.isLoose = true;
  line.stockLotsBase = QList<qint64>{240};
  line.promoDiscountMinor = 48;
  line.promoName = QStringLiteral("Fever week");
  return line;
}

// The box of 100 costs 50000 and holds 10 strips, so one strip costs 5000, and the quantity of 3
// counts strips, not capsules.
CartLine posJsonSoldUnitLine() {
  Product p = makeTillProduct(QStringLiteral("SECLO20"), 50000, 100);
  p.sku = QStringLiteral("SECLO-20");
  p.name = QStringLiteral("Seclo 20");
  p.form = QStringLiteral("Capsule");
  p.uom = QStringLiteral("capsule");
  p.mrpMinor = Money(60000);
  p.uomHierarchyJson = QStringLiteral(
      R"({"levels":[{"name":"box","contains_uom":"strip","conversion_factor":10},)"
      R"({"name":"strip","contains_uom":"capsule","conversion_factor":10},{"name":"capsule"}],"base_uom":"capsule"})");
  Batch b = makeTillBatch(QStringLiteral("B-SECLO-2"), p.id, 1000);
  b.batchNo = QStringLiteral("SC2501");
  CartLine line;
  line.product = p;
  line.batch = b;
  line.qty = 3;
  line.unitPrice = Money(5000);
  line.soldUom = QStringLiteral("strip");
  line.overrideReason = QStringLiteral("Pharmacist approved");
  line.vatRateBps = 0;
  return line;
}

// What a line becomes after a trip through its form: no promotion, no batch snapshot, no fixed total.
CartLine posJsonAfterRoundTrip(CartLine line) {
  // The read-back test compares whole lines with ==, so a compared field that the form leaves out
  // must be reset here, or that test fails for a line that sets it.
  line.promoDiscountMinor = 0;
  line.promoName = std::nullopt;
  line.stockLotsBase = std::nullopt;
  line.lineTotalOverrideMinor = std::nullopt;
  return line;
}

// Pairs a line with its golden file, so that the writing test and the reading test go through the
// same list.
struct PosJsonLineCase {
  const char *golden;
  CartLine line;
};

std::vector<PosJsonLineCase> posJsonLineCases() {
  return {{"line_service.json", posJsonServiceLine()},
          {"line_serialized.json", posJsonSerializedLine()},
          {"line_weighed.json", posJsonWeighedLine()},
          {"line_loose.json", posJsonLooseLine()},
          {"line_sold_unit.json", posJsonSoldUnitLine()}};
}

// Comparing bytes rather than parsed values also fixes the order of the keys, the spacing and the
// way numbers and Bengali text are written.
TEST(PosJsonLine, FormsMatchTheGoldenFilesByteForByte) {
  for (const PosJsonLineCase &c : posJsonLineCases()) {
    EXPECT_EQ(posJsonWire(c.line.toJson()), posJsonGolden(c.golden)) << c.golden;
  }
}

TEST(PosJsonLine, GoldenFormsReadBackToTheSameLine) {
  for (const PosJsonLineCase &c : posJsonLineCases()) {
    const std::optional<Json> form = parseJson(posJsonGolden(c.golden));
    ASSERT_TRUE(form.has_value()) << c.golden;
    // Product and batch come from the original line, so this step proves only what the form itself
    // carries.
    const auto read = cartLineFromJson(*form, c.line.product, c.line.batch);
    // The streamed message is evaluated only when the assertion fails, so error() is not called on
    // a good result.
    ASSERT_TRUE(read.isOk()) << c.golden << ": " << read.error().message().toStdString();
    EXPECT_EQ(read.value(), posJsonAfterRoundTrip(c.line)) << c.golden;
    // Writing the line again would reveal a difference that reached the form but that == does not
    // look at.
    EXPECT_EQ(posJsonWire(read.value().toJson()), posJsonGolden(c.golden)) << c.golden;
  }
}

TEST(PosJsonLine, KeysThatDependOnTheKindOfLine) {
  const Json service = posJsonServiceLine().toJson();
  EXPECT_EQ(service["is_service"], true);
  EXPECT_FALSE(service.contains("batch_id"));
  EXPECT_FALSE(service.contains("batch_no"));
  const Json stock = posJsonLooseLine().toJson();
  // A stock line leaves the key out instead of writing false, so a reader has to take its absence
  // as "not a service".
  EXPECT_FALSE(stock.contains("is_service"));
  EXPECT_EQ(stock["batch_id"], "B-NAPA-7");
  const Json serialized = posJsonSerializedLine().toJson();
  EXPECT_EQ(serialized["unit_id"], "unit_77");
  // Only the batch id gives way to the unit id; the batch number is still written for a serialized
  // line.
  EXPECT_EQ(serialized["batch_no"], "SN-A1");
  EXPECT_FALSE(serialized.contains("batch_id"));

  // A sold unit the hierarchy does not know goes on the wire as its pack unit; a weighed line never
  // sends one, even with a stray sold unit set.
  CartLine unknownUnit = posJsonSoldUnitLine();
  unknownUnit.soldUom = QStringLiteral("sachet");
  EXPECT_EQ(unknownUnit.toJson()["sold_uom"], "box");
  EXPECT_EQ(unknownUnit.toJson()["uom"], "sachet");
  CartLine weighed = posJsonWeighedLine();
  weighed.soldUom = QStringLiteral("strip");
  // The quantity in thousandths decides that a line is weighed and outranks both stray settings.
  // is_loose is then written as false, whereas sold_uom is dropped.
  weighed.isLoose = true;
  EXPECT_FALSE(weighed.toJson().contains("sold_uom"));
  EXPECT_EQ(weighed.toJson()["is_loose"], false);
  // Without its own rate a weighed line writes its amount.
  weighed.pricePerUomMinor = std::nullopt;
  EXPECT_EQ(weighed.toJson()["unit_price_minor"], 37500);

  // Empty identifiers and a zero line discount are left out.
  CartLine blank = posJsonLooseLine();
  // These identifiers are present but empty, so the writer has to look at the text and not merely
  // at whether a value is set.
  blank.serialNo = QString();
  blank.imei = QString();
  blank.unitId = QString();
  blank.lineDiscountPaisa = 0;
  const Json blankForm = blank.toJson();
  // warranty_days is absent because the loose line never sets an override.
  for (const char *key : {"serial_no", "imei", "unit_id", "line_discount_minor", "warranty_days"}) {
    EXPECT_FALSE(blankForm.contains(key)) << key;
  }
  EXPECT_EQ(blankForm["batch_id"], "B-NAPA-7");  // an empty unit id is not a serialized line
}

TEST(PosJsonLine, ReadsCountedLinesWithTheirFallbacks) {
  const CartLine loose = posJsonLooseLine();
  struct Case {
    const char *form;
    qint64 qty, price;
    bool isLoose;
  };
  // A missing price falls back to the pack price of 1200, or to 1200 / 10 = 120 once the line is
  // loose. Cutting goes toward zero, so -3.7 becomes -3 and not -4, and a negative quantity is
  // kept.
  const std::vector<Case> cases = {
      {R"({"is_loose":true})", 1, 120, true},                       // the loose price: 12.00 a strip of 10
      {R"({"is_loose":"true"})", 1, 1200, false},                   // only the JSON true counts
      {R"({"is_loose":1,"qty":2.9})", 2, 1200, false},              // numbers are cut to whole numbers
      {R"({"qty":-3.7,"unit_price_minor":1999.9})", -3, 1999, false},
      {R"({"qty":null,"unit_price_minor":null})", 1, 1200, false},  // null reads as absent
  };
  for (const Case &c : cases) {
    const auto read = cartLineFromJson(posJsonParse(c.form), loose.product, loose.batch);
    ASSERT_TRUE(read.isOk()) << c.form;
    EXPECT_EQ(read.value().qty, c.qty) << c.form;
    EXPECT_EQ(read.value().unitPrice.minor(), c.price) << c.form;
    EXPECT_EQ(read.value().isLoose, c.isLoose) << c.form;
    EXPECT_EQ(read.value().lineDiscountPaisa, 0) << c.form;
    EXPECT_EQ(read.value().promoDiscountMinor, 0) << c.form;
  }
}

TEST(PosJsonLine, ReadsWeighedLinesFromTheirRate) {
  const CartLine weighed = posJsonWeighedLine();
  struct Case {
    const char *form;
    qint64 rate, amount;
    const char *uom;
  };
  // The amount is the weight times the rate over 1000: 1250 x 32000 / 1000 = 40000. A weight of 0
  // still makes a weighed line, with an amount of 0.
  const std::vector<Case> cases = {
      {R"({"qty_milli":1250,"unit_price_minor":30000,"uom":"kg"})", 30000, 37500, "kg"},
      {R"({"qty_milli":1250})", 32000, 40000, "kg"},  // the product's rate and weight unit
      {R"({"qty_milli":333,"unit_price_minor":1500,"uom":"g"})", 1500, 500, "g"},  // 499.5 rounds up
      {R"({"qty_milli":0,"unit_price_minor":30000})", 30000, 0, "kg"},
  };
  for (const Case &c : cases) {
    const auto read = cartLineFromJson(posJsonParse(c.form), weighed.product, weighed.batch);
    ASSERT_TRUE(read.isOk()) << c.form;
    EXPECT_EQ(read.value().pricePerUomMinor, c.rate) << c.form;
    EXPECT_EQ(read.value().unitPrice.minor(), c.amount) << c.form;
    EXPECT_EQ(read.value().uom, QString::fromUtf8(c.uom)) << c.form;
    EXPECT_EQ(read.value().qty, 1) << c.form;
  }

  // With no rate in the product or the form, the amount is 0 and the read still succeeds.
  Product noRate = weighed.product;
  noRate.pricePerUomMinor = std::nullopt;
  noRate.weightUom = std::nullopt;
  // A weighed line is never loose and has no sold unit or unit id, whatever the form says.
  const auto bare = cartLineFromJson(
      posJsonParse(R"({"qty_milli":500,"qty":7,"is_loose":true,"sold_uom":"strip","unit_id":"u1",
                       "serial_no":"S1","warranty_days":30,"override_reason":"ok","vat_rate_bps":500})"),
      noRate, weighed.batch);
  ASSERT_TRUE(bare.isOk());
  EXPECT_EQ(bare.value().unitPrice.minor(), 0);
  // The form says 7, but a weighed line is one item whose size lies in its weight, so the count is
  // set to 1.
  EXPECT_EQ(bare.value().qty, 1);
  EXPECT_FALSE(bare.value().isLoose);
  EXPECT_FALSE(bare.value().soldUom.has_value());
  EXPECT_FALSE(bare.value().unitId.has_value());
  EXPECT_FALSE(bare.value().uom.has_value());
  // Fields that do not depend on how the line is counted are read as usual.
  EXPECT_EQ(bare.value().serialNo, QStringLiteral("S1"));
  EXPECT_EQ(bare.value().warrantyDaysOverride, 30);
  EXPECT_EQ(bare.value().overrideReason, QStringLiteral("ok"));
  EXPECT_EQ(bare.value().vatRateBps, 500);
}

TEST(PosJsonLine, AValueOfTheWrongTypeFailsTheWholeLine) {
  const CartLine line = posJsonLooseLine();
  // A form here has a single bad field, so the reported key is unambiguous; a value that is no
  // object at all has no key to name and reports an empty one. is_loose is not in the list because
  // a wrong type there reads as false, as the counted lines show.
  const std::vector<std::pair<const char *, const char *>> cases = {
      {R"({"qty":"3"})", "qty"},
      {R"({"unit_price_minor":true})", "unit_price_minor"},
      {R"({"qty_milli":"1250"})", "qty_milli"},
      {R"({"line_discount_minor":[5]})", "line_discount_minor"},
      {R"({"warranty_days":"365"})", "warranty_days"},
      {R"({"vat_rate_bps":"1500"})", "vat_rate_bps"},
      {R"({"serial_no":12345})", "serial_no"},
      {R"({"imei":356938035643809})", "imei"},
      {R"({"unit_id":{}})", "unit_id"},
      {R"({"sold_uom":1})", "sold_uom"},
      {R"({"override_reason":false})", "override_reason"},
      {R"({"uom":10})", "uom"},
      {R"({"qty":1e300})", "qty"},  // no whole number of paisa
      {R"("not a line")", ""},
  };
  for (const auto &[text, key] : cases) {
    const auto read = cartLineFromJson(posJsonParse(text), line.product, line.batch);
    ASSERT_TRUE(read.isErr()) << text;
    EXPECT_EQ(read.error().key, QString::fromUtf8(key)) << text;
  }
}

TEST(PosJsonTender, FormsMatchTheGoldenFilesAndReadBack) {
  struct Case {
    const char *golden;
    Payment payment;
  };
  // The cash case pays 870.00 out of 1,000.00 handed over, so a mix-up of the two amounts would
  // show.
  const std::vector<Case> cases = {
      {"tender_cash.json", Payment{PaymentKind::cash, Money(87000), Money(100000), std::nullopt}},
      {"tender_bkash.json", Payment{PaymentKind::bkash, Money(25000), std::nullopt, QStringLiteral("BKX9A7Q2")}},
      {"tender_on_account.json", Payment{PaymentKind::onAccount, Money(15000), std::nullopt, std::nullopt}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(posJsonWire(c.payment.toJson()), posJsonGolden(c.golden)) << c.golden;
    const std::optional<Json> form = parseJson(posJsonGolden(c.golden));
    ASSERT_TRUE(form.has_value()) << c.golden;
    // An empty optional is unequal to any payment, so a failed read fails here without a separate
    // check.
    EXPECT_EQ(paymentFromJson(*form), c.payment) << c.golden;
  }
  // A cash tender without a tendered amount writes only its kind and amount.
  EXPECT_EQ(dumpJson(Payment{PaymentKind::cash, Money(500), std::nullopt, std::nullopt}.toJson()),
            QStringLiteral(R"({"kind":"cash","amount_minor":500})"));
}

TEST(PosJsonTender, KindsAndIncompleteEntries) {
  struct Case {
    const char *wire;
    PaymentKind kind;
  };
  // An unknown name falls back to cash, and matching respects case, so "Card" is unknown as well.
  // Both spellings of the on-account kind are accepted.
  const std::vector<Case> cases = {
      {"cash", PaymentKind::cash}, {"bkash", PaymentKind::bkash},         {"nagad", PaymentKind::nagad},
      {"card", PaymentKind::card}, {"bank", PaymentKind::bank},           {"on_account", PaymentKind::onAccount},
      {"onAccount", PaymentKind::onAccount}, {"visa", PaymentKind::cash}, {"Card", PaymentKind::cash},
      {"", PaymentKind::cash},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(parsePaymentKindWire(QString::fromUtf8(c.wire)), c.kind) << c.wire;
    // Names that merely fell back to cash are skipped, since they say nothing about the round
    // trip. The QByteArray makes == compare characters; two plain pointers would compare
    // addresses.
    if (c.kind != PaymentKind::cash || QByteArray(c.wire) == "cash") {
      EXPECT_EQ(parsePaymentKindWire(paymentKindWireName(c.kind)), c.kind) << c.wire;
    }
  }
  // A missing kind, a missing amount or an amount given as text yields no payment at all, unlike
  // an unknown kind, which is still accepted as cash with its amount cut to whole paisa.
  EXPECT_FALSE(paymentFromJson(posJsonParse(R"({"amount_minor":500})")));
  EXPECT_FALSE(paymentFromJson(posJsonParse(R"({"kind":"cash"})")));
  EXPECT_FALSE(paymentFromJson(posJsonParse(R"({"kind":"cash","amount_minor":"500"})")));
  const auto mastercard = paymentFromJson(posJsonParse(R"({"kind":"mastercard","amount_minor":500.9})"));
  ASSERT_TRUE(mastercard.has_value());
  EXPECT_EQ(mastercard->kind, PaymentKind::cash);
  EXPECT_EQ(mastercard->amount, Money(500));
}

TEST(PosJsonEmi, FormsMatchTheGoldenFilesAndReadBack) {
  const EmiPlan withDown{6, 250000};
  // A down payment of 0 has no key of its own in the form and reads back as 0, so the plan
  // survives the trip.
  const EmiPlan monthsOnly{3, 0};
  EXPECT_EQ(posJsonWire(withDown.toJson()), posJsonGolden("emi_down_payment.json"));
  EXPECT_EQ(posJsonWire(monthsOnly.toJson()), posJsonGolden("emi_months_only.json"));
  EXPECT_EQ(emiPlanFromJson(*parseJson(posJsonGolden("emi_down_payment.json"))), withDown);
  EXPECT_EQ(emiPlanFromJson(*parseJson(posJsonGolden("emi_months_only.json"))), monthsOnly);
  // A negative down payment is left out just like 0.
  EXPECT_EQ(dumpJson(EmiPlan{12, -5}.toJson()), QStringLiteral(R"({"months":12})"));
  // A plan needs a month count: 0 is refused in the same way as a missing one.
  EXPECT_FALSE(emiPlanFromJson(posJsonParse(R"({"months":0})")));
  EXPECT_FALSE(emiPlanFromJson(posJsonParse(R"({"down_payment_paisa":100})")));
}

}  // namespace
}  // namespace tavro
