/*
 * Checks the rules that stop a sale: expired batches, prices above the printed maximum (MRP),
 * goods that cannot be split, and pack prices that look like piece prices. Builders make a
 * product, a line and a cart, evaluateCompliance turns the cart into a report for a given vertical
 * and clock, and one shared helper compares the report's blocks in order. The same cart is often
 * run under several verticals, because rules and citations differ between them. The remaining
 * tests cover licence grades, the statutory ids that may be printed, and which headings claim to
 * be a tax invoice.
 */
#include "tavrolinde_mobile/src/pos/compliance.h"

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tavro {
namespace {

// Keeps a single fixed instant, converted from milliseconds to the microseconds that nowMicros()
// returns, so that expiry results are repeatable.
class ComplianceClock final : public Clock {
 public:
  explicit ComplianceClock(const QDateTime &now) : micros_(now.toMSecsSinceEpoch() * 1000) {}
  qint64 nowMicros() const override { return micros_; }

 private:
  qint64 micros_;
};

// 2026-12-15 15:00 in Dhaka.
const ComplianceClock kComplianceNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC));

// One box holds 3 strips of 10 tablets, so 30 tablets in all. The last level contains nothing
// further and so has no factor.
const QString kComplianceBoxOfStrips = QStringLiteral(
    R"({"base_uom":"tablet","levels":[{"name":"box","contains_uom":"strip","conversion_factor":3},)"
    R"({"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})");

// The id is made from the pack size, so two products with the same pack size share an id. An MRP
// of 0 means that there is no price cap, which tests use to keep the price rules out of the way.
Product complianceProduct(const QString &form, qint64 packSize, qint64 mrpMinor, qint64 sellingMinor) {
  Product p;
  p.id = QStringLiteral("prd_") + QString::number(packSize);
  p.name = QStringLiteral("Item");
  p.form = form;
  p.uom = QStringLiteral("piece");
  p.packSize = packSize;
  p.mrpMinor = Money(mrpMinor);
  p.sellingPriceMinor = Money(sellingMinor);
  return p;
}

// The defaults give a line that passes: the batch expires well after the fixed clock, one whole
// pack is sold, and the unit price equals the selling price. Each test then changes just what its
// rule looks at.
CartLine complianceLine(const Product &product, const QDate &expiry = QDate(2028, 6, 30)) {
  CartLine line;
  line.product = product;
  line.batch.id = QStringLiteral("bat_1");
  line.batch.productId = product.id;
  line.batch.batchNo = QStringLiteral("BN-7");
  line.batch.expiryDate = QDateTime(expiry, QTime(0, 0), Qt::UTC);
  line.batch.stockQty = 100;
  line.qty = 1;
  line.unitPrice = product.sellingPriceMinor;
  return line;
}

Cart complianceCart(const QList<CartLine> &lines) {
  Cart cart;
  cart.lines = lines;
  return cart;
}

// The line field is the zero-based position in the cart, not a count of blocks.
struct ExpectedBlock {
  ComplianceBlockKind kind;
  qsizetype line;
  QString citation;
  QString message;
};

// Compares a whole report, including the order of its blocks, and takes for granted that each
// block is hard. Reports with soft blocks therefore need their own checks. The what text names the
// case in each failure message.
void expectComplianceBlocks(const ComplianceReport &report, const std::vector<ExpectedBlock> &expected,
                            const char *what) {
  // The count has to be settled first, since the loop indexes both lists. ASSERT leaves only this
  // helper on failure; the calling test goes on to its next case.
  ASSERT_EQ(report.blocks.size(), qsizetype(expected.size())) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    const ComplianceBlock &b = report.blocks[qsizetype(i)];
    // Kinds are compared as text so that a failure shows their names.
    EXPECT_EQ(toString(b.kind), toString(expected[i].kind)) << what << " #" << i;
    EXPECT_EQ(b.lineIndex, expected[i].line) << what << " #" << i;
    EXPECT_EQ(b.citation, expected[i].citation) << what << " #" << i;
    EXPECT_EQ(b.message, expected[i].message) << what << " #" << i;
    EXPECT_TRUE(b.hard) << what;
  }
  EXPECT_TRUE(report.warnings.isEmpty()) << what;
  EXPECT_FALSE(hasLoggedOverride(report)) << what;
  EXPECT_TRUE(loggedOverrides(report).isEmpty()) << what;
  // With hard blocks only, a report has a hard block exactly when something was expected, and
  // filtering for hard blocks returns the full list.
  EXPECT_EQ(hasHardBlock(report), !expected.empty()) << what;
  EXPECT_EQ(hardBlocks(report), report.blocks) << what;
}

// Citations and messages are written out in full here, so any change of wording makes a test fail.
// Cases outside the pharmacy vertical expect an empty citation instead.
const QString kDgdaExpiry = QStringLiteral("DGDA — Drug Control Ordinance 1982");
const QString kDgdaMrp = QStringLiteral("DGDA — Drug Control Ordinance § printed MRP cap");
const QString kDgdaLoose = QStringLiteral("DGDA — dosage form cannot be sold loose");
const QString kPackIntegrity = QStringLiteral("Pack price integrity — per-piece price on a pack row");
const QString kSoldWhole = QStringLiteral(
    "This product is sold whole — it can't be split into loose units. Sell it as a whole pack. "
    "(এই পণ্যটি সম্পূর্ণ অবস্থায় বিক্রি হয় — খুচরা এককে ভাঙা যায় না।)");
const QString kSingleUnit =
    QStringLiteral("Single-unit pack — nothing to split. Sell it as a whole pack. (একক প্যাক — ভাঙার কিছু নেই।)");

TEST(ComplianceExpiry, ExpiredBatchByVertical) {
  // The MRP of 0 leaves expiry as the only rule that can trigger here.
  const Product tablets = complianceProduct(QStringLiteral("Tablet"), 10, 0, 3000);
  // The Dhaka day of 14 December ended at 18:00 UTC that day, and the clock stands at 09:00 UTC on
  // the 15th.
  const Cart yesterday = complianceCart({complianceLine(tablets, QDate(2026, 12, 14))});
  const QString message = QStringLiteral("Batch BN-7 expired on 2026-12-14. Sale prohibited.");
  expectComplianceBlocks(evaluateCompliance(u"virarozi", yesterday, kComplianceNow),
                         {{ComplianceBlockKind::expiredBatch, 0, kDgdaExpiry, message}}, "pharmacy");
  expectComplianceBlocks(evaluateCompliance(u"supermarket", yesterday, kComplianceNow),
                         {{ComplianceBlockKind::expiredBatch, 0, QString(), message}}, "supermarket");
  // The same expired batch raises no block in these two verticals.
  expectComplianceBlocks(evaluateCompliance(u"gadget", yesterday, kComplianceNow), {}, "gadget");
  expectComplianceBlocks(evaluateCompliance(u"motors", yesterday, kComplianceNow), {}, "motors");
  expectComplianceBlocks(
      evaluateCompliance(u"virarozi", complianceCart({complianceLine(tablets, QDate(2026, 12, 15))}), kComplianceNow),
      {}, "expiring today");
  // A batch dated as Dhaka midnight (18:00 UTC the day before) names its Dhaka date.
  CartLine dhakaMidnight = complianceLine(tablets);
  // Six hours on from 18:00 UTC it is 00:00 on 31 March in Dhaka. Taking the date straight from
  // the UTC value would name the 30th in the message.
  dhakaMidnight.batch.expiryDate = QDateTime(QDate(2025, 3, 30), QTime(18, 0), Qt::UTC);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({dhakaMidnight}), kComplianceNow),
                         {{ComplianceBlockKind::expiredBatch, 0, kDgdaExpiry,
                           QStringLiteral("Batch BN-7 expired on 2025-03-31. Sale prohibited.")}},
                         "dhaka midnight");
  // The 2020 date is long past, so only the flag keeps this line from being blocked.
  CartLine service = complianceLine(tablets, QDate(2020, 1, 1));
  service.batch.isNoExpiry = true;
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({service}), kComplianceNow), {}, "no expiry");
}

TEST(ComplianceMrp, SoldUnitWhoseCapCannotBeWorkedOut) {
  // The line is sold by the strip, but the product has no hierarchy that says how many strips
  // share the printed MRP. Without a cap to compare with, the sale is refused rather than let
  // through.
  CartLine line = complianceLine(complianceProduct(QStringLiteral("Tablet"), 10, 12000, 10000));
  line.soldUom = QStringLiteral("strip");
  const std::vector<ExpectedBlock> pharmacy = {
      {ComplianceBlockKind::priceAboveMrp, 0, kDgdaMrp,
       QStringLiteral("Cannot verify MRP cap: the unit-of-measure hierarchy for this line is missing or invalid. "
                      "Sale prohibited.")}};
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({line}), kComplianceNow), pharmacy, "missing");
  // The supermarket is stopped here as well, with its own wording, although a price above the MRP
  // alone does not block it.
  expectComplianceBlocks(evaluateCompliance(u"supermarket", complianceCart({line}), kComplianceNow),
                         {{ComplianceBlockKind::priceAboveMrp, 0, QString(),
                           QStringLiteral("Cannot verify list-price cap: the unit-of-measure hierarchy for this line "
                                          "is missing or invalid. Sale prohibited.")}},
                         "supermarket");
  // A hierarchy without levels is treated just like a missing one.
  line.product.uomHierarchyJson = QStringLiteral("{\"levels\":[]}");
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({line}), kComplianceNow), pharmacy, "invalid");
  line.product.uomHierarchyJson = kComplianceBoxOfStrips;
  // The hierarchy is valid now, but it has no level called blister, so there is still no cap.
  line.soldUom = QStringLiteral("blister");
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({line}), kComplianceNow), pharmacy,
                         "unknown unit");
  line.soldUom = QStringLiteral("strip");
  // The MRP of 120.00 covers a box of 3 strips, so a strip may cost 40.00. The price has to come
  // down from 100.00, or the line would be blocked for a different reason.
  line.unitPrice = Money(3000);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({line}), kComplianceNow), {}, "known unit");
  // With no MRP there is nothing to verify, so the missing hierarchy does no harm.
  CartLine noMrp = complianceLine(complianceProduct(QStringLiteral("Tablet"), 10, 0, 10000));
  noMrp.soldUom = QStringLiteral("strip");
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({noMrp}), kComplianceNow), {}, "MRP 0");
}

// Selling above the printed MRP is forbidden to pharmacies: a hard block with no override.
TEST(ComplianceMrp, PharmacyPriceAboveTheCapIsBlocked) {
  const Product pack = complianceProduct(QStringLiteral("Tablet"), 10, 12050, 12050);
  CartLine whole = complianceLine(pack);
  // One paisa above the MRP is enough for a block.
  whole.unitPrice = Money(12051);
  const std::vector<ExpectedBlock> aboveMrp = {
      {ComplianceBlockKind::priceAboveMrp, 0, kDgdaMrp,
       QStringLiteral("Selling above MRP (Tk 120.50) is prohibited. No manager override.")}};
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({whole}), kComplianceNow), aboveMrp,
                         "whole pack above");
  expectComplianceBlocks(evaluateCompliance(u"supermarket", complianceCart({whole}), kComplianceNow), {},
                         "not a pharmacy");
  // The cap is inclusive: a price equal to the MRP passes.
  whole.unitPrice = Money(12050);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({whole}), kComplianceNow), {}, "at the MRP");

  // Loose: a piece at 12.06 is 120.60 for the pack of 10.
  CartLine loose = complianceLine(pack);
  loose.isLoose = true;
  loose.qty = 3;
  // The piece price is scaled up to the pack before the comparison: 1206 × 10 = 12060 is above
  // 12050, while 1205 × 10 = 12050 just fits. The message names the cap of the pack, not of the
  // piece.
  loose.unitPrice = Money(1206);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({loose}), kComplianceNow), aboveMrp,
                         "loose above");
  loose.unitPrice = Money(1205);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({loose}), kComplianceNow), {}, "loose at");

  // A box of 3 strips at MRP 100.00: one strip may cost 33.34 (rounded up), three strips together 100.00.
  Product boxed = complianceProduct(QStringLiteral("Tablet"), 30, 10000, 10000);
  boxed.uomHierarchyJson = kComplianceBoxOfStrips;
  CartLine strip = complianceLine(boxed);
  strip.soldUom = QStringLiteral("strip");
  // 10000 / 3 is 3333.33, rounded up to 3334, so 3335 is the first price that is too high.
  strip.unitPrice = Money(3335);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({strip}), kComplianceNow),
                         {{ComplianceBlockKind::priceAboveMrp, 0, kDgdaMrp,
                           QStringLiteral("Selling above the per-unit MRP cap (Tk 33.34) is prohibited. No manager "
                                          "override.")}},
                         "per unit");
  strip.unitPrice = Money(3334);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({strip}), kComplianceNow), {}, "one strip");
  // Rounding up gives each strip a little extra, and over a full box that would exceed the printed
  // price: 3 × 3334 = 10002 against 10000. A second cap on the line as a whole catches this, and
  // its message shows a whole amount without decimals.
  strip.qty = 3;  // 100.02 for three strips
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({strip}), kComplianceNow),
                         {{ComplianceBlockKind::priceAboveMrp, 0, kDgdaMrp,
                           QStringLiteral("Selling above the per-line MRP cap (Tk 100) is prohibited. No manager "
                                          "override.")}},
                         "per line");
  expectComplianceBlocks(evaluateCompliance(u"gadget", complianceCart({strip}), kComplianceNow), {}, "gadget");
  // 3 × 3333 = 9999 stays under the cap for the line as well as the cap for each strip.
  strip.unitPrice = Money(3333);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({strip}), kComplianceNow), {},
                         "three strips within");

  // A weighed line is priced per kilogram: the pack MRP does not apply to it.
  CartLine weighed = complianceLine(pack);
  // The price of 500.00 is far above the pack's 120.50 and would be blocked if qtyMilli were not
  // set.
  weighed.qtyMilli = 2000;
  weighed.unitPrice = Money(50000);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({weighed}), kComplianceNow), {}, "weighed");
}

TEST(ComplianceLoose, FormsThatCannotBeSplit) {
  // A message of nullopt means that the form may be sold loose and no block is expected.
  struct Case {
    const char *what;
    QString form;
    qint64 packSize;
    std::optional<QString> message;
  };
  // The form is looked at along with the pack size. Syrups and suspensions are refused at any size
  // tried here, tablets pass even at one per pack, and the other forms depend on the pack holding
  // more than one. A pack size of 0 counts as a single unit.
  const std::vector<Case> cases = {
      {"syrup", QStringLiteral("Syrup"), 1, kSoldWhole},
      {"syrup in packs", QStringLiteral("Oral Suspension"), 12, kSoldWhole},
      {"injection, one per pack", QStringLiteral("Injection"), 1, kSingleUnit},
      {"vials, five per pack", QStringLiteral("Vial"), 5, std::nullopt},
      {"unknown form, one per pack", QStringLiteral("Powder"), 1, kSingleUnit},
      {"unknown form, zero pack size", QStringLiteral("Inj."), 0, kSingleUnit},
      {"unknown form, many per pack", QStringLiteral("Powder"), 6, std::nullopt},
      {"tablets", QStringLiteral("Tablet"), 1, std::nullopt},
  };
  for (const Case &c : cases) {
    CartLine line = complianceLine(complianceProduct(c.form, c.packSize, 0, 500));
    line.isLoose = true;
    std::vector<ExpectedBlock> expected;
    if (c.message) expected.push_back({ComplianceBlockKind::looseSaleFormBlocked, 0, kDgdaLoose, *c.message});
    expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({line}), kComplianceNow), expected, c.what);
    // The same line sold whole must pass, which shows that the loose flag alone brings the rule
    // into play.
    line.isLoose = false;
    expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({line}), kComplianceNow), {}, c.what);
  }
  CartLine withSoldUnit = complianceLine(complianceProduct(QStringLiteral("Syrup"), 1, 0, 500));
  withSoldUnit.isLoose = true;
  // Once a sold unit is named, the rule on loose forms no longer applies, even with the loose flag
  // set.
  withSoldUnit.soldUom = QStringLiteral("bottle");
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({withSoldUnit}), kComplianceNow), {},
                         "loose with a sold unit");
  // The loose rule also holds outside pharmacies, only without the citation.
  CartLine outside = complianceLine(complianceProduct(QStringLiteral("Syrup"), 1, 0, 500));
  outside.isLoose = true;
  expectComplianceBlocks(evaluateCompliance(u"motors", complianceCart({outside}), kComplianceNow),
                         {{ComplianceBlockKind::looseSaleFormBlocked, 0, QString(), kSoldWhole}}, "motors");
}

TEST(ComplianceReportOrder, PerPiecePriceAndSeveralBlocksPerLine) {
  // The pack price of 10.00 equals the MRP of 100.00 divided by the 10 pieces, which is the sign
  // that a piece price was entered for the pack.
  const CartLine suspect = complianceLine(complianceProduct(QStringLiteral("Tablet"), 10, 10000, 1000));
  const QString suspectMessage = QStringLiteral(
      "The selling price looks per-piece but the pack holds 10 — fix the pack price in Inventory before selling. "
      "(বিক্রয়মূল্য প্রতি-পিস মনে হচ্ছে — বিক্রির আগে ইনভেন্টরিতে প্যাকের দাম ঠিক করুন।)");
  expectComplianceBlocks(evaluateCompliance(u"virarozi", complianceCart({suspect}), kComplianceNow),
                         {{ComplianceBlockKind::perPiecePriceSuspect, 0, kPackIntegrity, suspectMessage}}, "suspect");

  // Breaks two rules at once, and both must be reported, the expiry ahead of the loose sale.
  CartLine expiredSyrup = complianceLine(complianceProduct(QStringLiteral("Syrup"), 1, 0, 9000), QDate(2026, 1, 1));
  expiredSyrup.isLoose = true;
  const CartLine fine = complianceLine(complianceProduct(QStringLiteral("Tablet"), 10, 0, 3000));
  // The fine line comes first, so the expected positions start at 1. This shows that the index
  // refers to the cart and not to the list of blocks.
  const Cart cart = complianceCart({fine, expiredSyrup, suspect});
  expectComplianceBlocks(
      evaluateCompliance(u"virarozi", cart, kComplianceNow),
      {{ComplianceBlockKind::expiredBatch, 1, kDgdaExpiry, QStringLiteral("Batch BN-7 expired on 2026-01-01. Sale prohibited.")},
       {ComplianceBlockKind::looseSaleFormBlocked, 1, kDgdaLoose, kSoldWhole},
       {ComplianceBlockKind::perPiecePriceSuspect, 2, kPackIntegrity, suspectMessage}},
      "mixed cart");
  // A block carries the product it is about, so a caller need not look it up through the line
  // index.
  EXPECT_EQ(evaluateCompliance(u"virarozi", cart, kComplianceNow).blocks[2].product, suspect.product);
  expectComplianceBlocks(evaluateCompliance(u"virarozi", Cart{}, kComplianceNow), {}, "empty cart");
}

TEST(ComplianceReportOrder, OverridesAreTheSoftBlocks) {
  // The report is put together by hand, because the evaluated reports above contain hard blocks
  // only. The first block never sets its hard flag, so the test also relies on blocks being hard
  // by default.
  ComplianceReport report;
  ComplianceBlock hard;
  hard.kind = ComplianceBlockKind::expiredBatch;
  ComplianceBlock soft;
  soft.kind = ComplianceBlockKind::perPiecePriceSuspect;
  soft.hard = false;
  // The soft block stands first, so a check that looked only at the first entry would miss the
  // hard one.
  report.blocks = {soft, hard};
  EXPECT_TRUE(hasHardBlock(report));
  EXPECT_TRUE(hasLoggedOverride(report));
  EXPECT_EQ(hardBlocks(report), QList<ComplianceBlock>{hard});
  EXPECT_EQ(loggedOverrides(report), QList<ComplianceBlock>{soft});
  EXPECT_EQ(toString(ComplianceWarningKind::mrpRecheck), QStringLiteral("ComplianceWarningKind.mrpRecheck"));
}

TEST(ComplianceGrades, ParsersAndComparison) {
  // Exactly one letter is accepted in either case. Blanks are not trimmed and longer text is not
  // cut down, so " A" and "AB" both give nullopt.
  EXPECT_EQ(licenseGradeFromString(QStringLiteral("b")), LicenseGrade::b);
  EXPECT_EQ(licenseGradeFromString(QStringLiteral("A")), LicenseGrade::a);
  EXPECT_EQ(licenseGradeFromString(QStringLiteral("c")), LicenseGrade::c);
  EXPECT_EQ(licenseGradeFromString(QStringLiteral("D")), std::nullopt);
  EXPECT_EQ(licenseGradeFromString(QStringLiteral(" A")), std::nullopt);
  EXPECT_EQ(licenseGradeFromString(QStringLiteral("AB")), std::nullopt);
  EXPECT_EQ(licenseGradeFromString(std::nullopt), std::nullopt);
  EXPECT_EQ(ncdClassFromString(QStringLiteral("a")), NcdClass::a);
  EXPECT_EQ(ncdClassFromString(QStringLiteral("C")), NcdClass::c);
  EXPECT_EQ(ncdClassFromString(QString()), std::nullopt);

  const LicenseGrade grades[] = {LicenseGrade::a, LicenseGrade::b, LicenseGrade::c};
  // Grade a is the highest: holding a meets each requirement, b meets b and c, and c meets only c.
  // The rows are the required grade, while gradeMeets takes the held grade first, so the indexes
  // swap places in the call.
  const bool meets[3][3] = {{true, false, false}, {true, true, false}, {true, true, true}};  // [required][held]
  for (int r = 0; r < 3; ++r) {
    for (int h = 0; h < 3; ++h) EXPECT_EQ(gradeMeets(grades[h], grades[r]), meets[r][h]) << "held " << h << " req " << r;
  }
}

TEST(ComplianceStatutoryIds, PrintableIdsAndTaxInvoiceClaims) {
  struct IdCase {
    std::optional<QString> id;
    bool printable;
  };
  // An id needs more than punctuation, blanks and zeros: "0001" passes on its final digit. Bengali
  // digits are not counted, so "০০১" is refused even though it ends in a one.
  const std::vector<IdCase> ids = {
      {QStringLiteral("000-000"), false}, {QStringLiteral("0001"), true},   {QStringLiteral("  "), false},
      {std::nullopt, false},              {QStringLiteral("----"), false},  {QStringLiteral("০০১"), false},
      {QStringLiteral("BIN 0009"), true}, {QStringLiteral("000 0"), false},
  };
  for (const IdCase &c : ids) EXPECT_EQ(isPrintableStatutoryId(c.id), c.printable) << c.id.value_or("none").toStdString();

  const std::optional<QString> bin = QStringLiteral("000-000");
  const std::optional<QString> tin = QStringLiteral("123456789012");
  const std::optional<QString> confirmed = QStringLiteral("2026-11-01T10:00:00.000Z");
  EXPECT_TRUE(taxInvoiceClaimAllowed(bin, confirmed, tin, 15.0));
  // The rate must be above zero. NaN needs its own case because each ordered comparison with it is
  // false, so a test written as "rate <= 0" would let it through.
  EXPECT_FALSE(taxInvoiceClaimAllowed(bin, confirmed, tin, 0.0));
  EXPECT_FALSE(taxInvoiceClaimAllowed(bin, confirmed, tin, -5.0));
  EXPECT_FALSE(taxInvoiceClaimAllowed(bin, confirmed, tin, std::nan("")));
  EXPECT_FALSE(taxInvoiceClaimAllowed(bin, confirmed, tin, std::nullopt));
  // A blank confirmation is the same as none.
  EXPECT_FALSE(taxInvoiceClaimAllowed(bin, QStringLiteral(" "), tin, 15.0));
  EXPECT_FALSE(taxInvoiceClaimAllowed(bin, std::nullopt, tin, 15.0));
  EXPECT_FALSE(taxInvoiceClaimAllowed(bin, confirmed, QStringLiteral("0"), 15.0));
  // One printable id is enough: here the second id is missing altogether.
  EXPECT_TRUE(taxInvoiceClaimAllowed(QStringLiteral("0001"), confirmed, std::nullopt, 7.5));

  EXPECT_EQ(printableStatutoryIds(bin, confirmed, tin, 15.0), (PrintableStatutoryIds{bin, tin}));
  // When the claim is not allowed, both ids are withheld together.
  EXPECT_EQ(printableStatutoryIds(bin, confirmed, tin, 0.0), PrintableStatutoryIds{});

  struct HeaderCase {
    std::optional<QString> text;
    bool claims;
  };
  // Letter case is ignored, and the two words may be joined, split by a no-break space or
  // separated by two blanks. The word "Invoice" alone makes no claim, and neither does blank or
  // missing text.
  const std::vector<HeaderCase> headers = {
      {QStringLiteral("TAX INVOICE"), true},   {QStringLiteral("Mushak-6.3"), true},
      {QStringLiteral("Invoice"), false},      {QStringLiteral("vat\u00A0invoice"), true},
      {QStringLiteral("TaxInvoice"), true},    {QStringLiteral("মূসক ৬.৩"), true},
      {QStringLiteral("ভ্যাট  চালান"), true},  {QStringLiteral("Sales receipt"), false},
      {QStringLiteral("   "), false},          {std::nullopt, false},
  };
  for (const HeaderCase &c : headers) {
    EXPECT_EQ(claimsTaxInvoice(c.text), c.claims) << c.text.value_or("none").toStdString();
  }
}

}  // namespace
}  // namespace tavro
