#include "tavrolinde_mobile/src/hardware/pdf/receipt_a4_invoice.h"
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/hardware/printer/sale_receipt.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tests/tavrolinde_mobile/pos/till_fixtures.h"

#include <gtest/gtest.h>

namespace tavro::sale_receipt_test {

using namespace till_fixtures;
using receipt_layout::center;
using receipt_layout::kv;
using receipt_layout::lr;

constexpr int kCols = 32;

BranchContext plainBranch() {
  BranchContext b;
  b.branchId = QStringLiteral("brn_1");
  b.businessName = QStringLiteral("Lazz Pharma");
  return b;
}

// A two-line pharmacy sale paid in cash, on 58 mm paper, in English.
SaleReceiptInput baseInput() {
  SaleReceiptInput in;
  in.branch = plainBranch();
  CartLine napa = makeTillLine(250, 4, QStringLiteral("P1"));
  napa.product.name = QStringLiteral("Napa 500");
  CartLine seclo = makeTillLine(700, 1, QStringLiteral("P2"));
  seclo.product.name = QStringLiteral("Seclo 20");
  in.cart.lines = {napa, seclo};
  in.createdAt = QDateTime(QDate(2024, 3, 5), QTime(20, 30), Qt::UTC);
  in.brandName = QStringLiteral("Virarozi");
  in.width = ReceiptWidth::mm58;
  in.saleNo = QStringLiteral("DHK-01-FY2324-00042");
  in.payments = {Payment{PaymentKind::cash, Money(1700), std::nullopt, std::nullopt}};
  in.languageCode = QStringLiteral("en");
  return in;
}

QStringList linesOf(const SaleReceiptInput &in) { return buildReceipt(in).lines; }

int countOf(const QStringList &lines, const QString &line) { return int(lines.count(line)); }

TEST(SaleReceipt, APlainBranchPrintsNameTitleAndRuleWithoutIdentityRows) {
  SaleReceiptInput in = baseInput();
  in.branch->bin = QStringLiteral("0000000");
  const QStringList lines = linesOf(in);
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[0], center(QStringLiteral("Lazz Pharma"), kCols));
  EXPECT_EQ(lines[1], center(QStringLiteral("Sales Receipt"), kCols));
  EXPECT_EQ(lines[2], QString(kCols, QLatin1Char('-')));
  EXPECT_EQ(lines[3], kv(QStringLiteral("Sale #"), QStringLiteral("DHK-01-FY2324-00042"), kCols));
  EXPECT_EQ(lines[4], kv(QStringLiteral("Date"), QStringLiteral("2024-03-06"), kCols));
  EXPECT_EQ(lines[5], kv(QStringLiteral("Time"), QStringLiteral("02:30"), kCols));
  EXPECT_EQ(lines[6], kv(QStringLiteral("Cashier"), QStringLiteral("-"), kCols));
  // Without a branch name the brand stands in.
  in.branch->businessName = QStringLiteral("   ");
  EXPECT_EQ(linesOf(in)[0], center(QStringLiteral("Virarozi"), kCols));
}

TEST(SaleReceipt, TheVatInvoiceTitleNeedsARegisteredPharmacy) {
  SaleReceiptInput in = baseInput();
  in.branch->bin = QStringLiteral("000123456-0101");
  const QString mushak = center(QStringLiteral("Mushak 6.3 - VAT Receipt"), kCols);
  const QString sales = center(QStringLiteral("Sales Receipt"), kCols);
  struct Case {
    const char *name;
    bool pharmacy;
    TaxInvoiceStanding standing;
    QString title;
  };
  const TaxInvoiceStanding registered{QStringLiteral("000123456-0101"), std::nullopt, QStringLiteral("2024-01-01"), 15.0};
  TaxInvoiceStanding unconfirmed = registered;
  unconfirmed.identityConfirmedAt.reset();
  TaxInvoiceStanding noVat = registered;
  noVat.vatPercentage = 0.0;
  const Case cases[] = {
      {"registered pharmacy", true, registered, mushak},
      {"identity not confirmed", true, unconfirmed, sales},
      {"no VAT rate", true, noVat, sales},
      {"not a pharmacy", false, registered, sales},
  };
  for (const Case &c : cases) {
    in.isPharmacy = c.pharmacy;
    in.standing = c.standing;
    const QStringList lines = linesOf(in);
    EXPECT_TRUE(lines.contains(c.title)) << c.name;
    EXPECT_FALSE(lines.contains(c.title == mushak ? sales : mushak)) << c.name;
  }
}

TEST(SaleReceipt, IdentityRowsSanitiseBinTinAndTheNumber) {
  SaleReceiptInput in = baseInput();
  in.branch->bin = QStringLiteral("0001234\x1B" "p56");
  in.branch->tin = QStringLiteral("  987654321012 ");
  in.branch->headerTitle = QStringLiteral(" Since 1998\r ");
  in.saleNo = QStringLiteral("S-42\x1D" "V");
  in.pharmacist = PharmacistSession{QStringLiteral("usr_1"), QStringLiteral("Dr. Nasrin\x07"), {}, LicenseGrade::a};
  const QStringList lines = linesOf(in);
  EXPECT_EQ(lines[0], center(QStringLiteral("Since 1998"), kCols));
  EXPECT_TRUE(lines.contains(kv(QStringLiteral("BIN"), QStringLiteral("0001234p56"), kCols)));
  EXPECT_TRUE(lines.contains(kv(QStringLiteral("TIN"), QStringLiteral("987654321012"), kCols)));
  EXPECT_TRUE(lines.contains(kv(QStringLiteral("Sale #"), QStringLiteral("S-42V"), kCols)));
  EXPECT_TRUE(lines.contains(kv(QStringLiteral("Cashier"), QStringLiteral("Dr. Nasrin"), kCols)));
  for (const QString &line : lines) {
    for (const QChar c : line) EXPECT_FALSE(c.unicode() < 32 && c != QLatin1Char('\n')) << line.toStdString();
  }
}

// The Cashier line names the pharmacist on duty, else whoever is signed in; "-" only when neither has a
// name. The A4 invoice names the same person.
TEST(SaleReceipt, TheCashierLineNamesThePharmacistOnDutyElseTheSignedInUser) {
  const PharmacistSession pharmacist{QStringLiteral("usr_ph"), QStringLiteral("Dr. Nasrin"), {}, LicenseGrade::a};
  PharmacistSession unnamed = pharmacist;
  unnamed.displayName = QStringLiteral("  ");
  struct Case {
    const char *name;
    std::optional<PharmacistSession> pharmacist;
    QString signedIn;
    QString printed;
  };
  const Case cases[] = {
      {"a pharmacist on duty", pharmacist, QStringLiteral("Rahima Akter"), QStringLiteral("Dr. Nasrin")},
      {"a cashier and no pharmacist", std::nullopt, QStringLiteral(" Rahima Akter "), QStringLiteral("Rahima Akter")},
      {"a pharmacist without a name", unnamed, QStringLiteral("Rahima Akter"), QStringLiteral("Rahima Akter")},
      {"a Bengali name", std::nullopt, QStringLiteral("রহিমা আক্তার"), QStringLiteral("রহিমা আক্তার")},
      {"control characters", std::nullopt, QStringLiteral("Rahima\x07 Akter"), QStringLiteral("Rahima Akter")},
      {"nobody named", std::nullopt, QStringLiteral("   "), QStringLiteral("-")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SaleReceiptInput in = baseInput();
    in.pharmacist = c.pharmacist;
    in.signedInName = c.signedIn;
    EXPECT_TRUE(linesOf(in).contains(kv(QStringLiteral("Cashier"), c.printed, kCols)));
    in.languageCode = QStringLiteral("bn");
    EXPECT_TRUE(linesOf(in).contains(kv(QStringLiteral("ক্যাশিয়ার"), c.printed, kCols)));
  }
  ReceiptA4InvoiceInput a4;
  a4.signedInName = QStringLiteral(" Rahima Akter ");
  EXPECT_EQ(buildReceiptA4Invoice(a4).cashierName, QStringLiteral("Rahima Akter"));
  a4.pharmacist = pharmacist;
  EXPECT_EQ(buildReceiptA4Invoice(a4).cashierName, QStringLiteral("Dr. Nasrin"));
}

TEST(SaleReceipt, ALongProvisionalNumberGoesUnderItsLabel) {
  SaleReceiptInput in = baseInput();
  in.isProvisional = true;
  in.saleNo = QStringLiteral("DHANMONDI-TILL07-FY2324-000042");
  const QStringList lines = linesOf(in);
  const QString printed = QStringLiteral("PROV-DHANMONDI-TILL07-FY2324-000042");
  const qsizetype at = lines.indexOf(QStringLiteral("Sale #"));
  ASSERT_GE(at, 0);
  EXPECT_EQ(lines[at + 1], QStringLiteral("  ") + printed);
  EXPECT_TRUE(lines.contains(center(QStringLiteral("*** PROVISIONAL — PENDING SYNC ***"), kCols)));
  EXPECT_TRUE(lines.contains(center(printed, kCols)));
  EXPECT_TRUE(lines.contains(center(QStringLiteral("Reprint after sync for final sale no."), kCols)));
}

TEST(SaleReceipt, StatusBannersAndFooters) {
  const QString voided = center(QStringLiteral("*** VOIDED ***"), kCols);
  const QString refunded = center(QStringLiteral("*** REFUNDED ***"), kCols);
  const QString partial = center(QStringLiteral("*** PARTIALLY REFUNDED ***"), kCols);
  const QString thanks = center(QStringLiteral("Thank you"), kCols);

  SaleReceiptInput in = baseInput();
  in.isVoided = true;
  in.refundedMinor = 500;
  in.voidReason = QStringLiteral("Wrong customer");
  QStringList lines = linesOf(in);
  EXPECT_EQ(countOf(lines, voided), 2);
  EXPECT_EQ(countOf(lines, partial) + countOf(lines, refunded) + countOf(lines, thanks), 0);
  EXPECT_TRUE(lines.contains(QStringLiteral("Reason: Wrong customer")));
  EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("Voided at")));
  in.voidedAt = QDateTime(QDate(2024, 3, 5), QTime(21, 0), Qt::UTC);
  in.voidReason = QStringLiteral("Customer returned everything because the prescription was wrong");
  lines = linesOf(in);
  EXPECT_TRUE(lines.contains(kv(QStringLiteral("Voided at"), QStringLiteral("2024-03-06 03:00"), kCols)));
  EXPECT_TRUE(lines.contains(QStringLiteral("Reason: Customer returned")));

  in = baseInput();
  in.refundedMinor = 700;
  lines = linesOf(in);
  EXPECT_EQ(countOf(lines, partial), 1);
  EXPECT_EQ(countOf(lines, thanks), 1);
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Refunded"), QStringLiteral("- Tk 7.00"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Net"), QStringLiteral("Tk 10.00"), kCols)));

  in.isRefunded = true;
  in.refundedMinor = 99999;  // more than the total
  in.refundMethod = PaymentKind::bkash;
  lines = linesOf(in);
  EXPECT_EQ(countOf(lines, refunded), 2);
  EXPECT_EQ(countOf(lines, partial) + countOf(lines, thanks), 0);
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Net"), QStringLiteral("Tk 0.00"), kCols)));
  EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("- Tk 999.99  Refunded via bKash")));
}

TEST(SaleReceipt, LoyaltyComesOffTheTotalWhileVatStaysAsSold) {
  SaleReceiptInput in = baseInput();
  for (CartLine &line : in.cart.lines) line.vatRateBps = 1000;
  in.loyaltyRedeemPoints = 500;
  in.loyaltyRedeemMinor = 500;
  in.emiPlan = EmiPlan{3, 0};
  const QStringList lines = linesOf(in);
  // 17.00 of goods, 1.70 VAT, 18.70 charged before the 5.00 redemption.
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Subtotal"), QStringLiteral("Tk 17.00"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Loyalty redeem (500 pts)"), QStringLiteral("- Tk 5.00"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("VAT 10%"), QStringLiteral("Tk 1.70"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("TOTAL"), QStringLiteral("Tk 13.70"), kCols)));
  EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("Discount")));
  // The instalments are of what was charged: 13.70 over three months, rounded up.
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("3 months"), QStringLiteral("Tk 4.57/mo"), kCols)));
}

TEST(SaleReceipt, EachLineShowsTheRateItsVatUsedAndTheSummaryOnlyAUniformOne) {
  SaleReceiptInput in = baseInput();
  in.cart.defaultVatRateBps = 0;
  in.cart.lines[0].vatRateBps = 1500;  // 10.00 → 1.50
  CartLine service = makeTillLine(10000, 1, QStringLiteral("SV"));
  service.product.name = QStringLiteral("Consultation");
  service.product.stockTracked = false;
  service.product.serviceVatRateBps = 750;  // the product's rate; the line's VAT uses the cart's 0
  in.cart.lines.append(service);
  QStringList lines = linesOf(in);
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("  VAT 15%"), QStringLiteral("1.50"), kCols)));
  EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("VAT 7.50%")));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("VAT 15%"), QStringLiteral("Tk 1.50"), kCols)));

  in.cart.lines[1].vatRateBps = 500;  // 7.00 → 0.35: two rates
  lines = linesOf(in);
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("  VAT 5%"), QStringLiteral("0.35"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("VAT"), QStringLiteral("Tk 1.85"), kCols)));

  for (CartLine &line : in.cart.lines) line.vatRateBps.reset();
  lines = linesOf(in);
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("VAT 0%"), QStringLiteral("Tk 0.00"), kCols)));
  EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("  VAT")));
}

TEST(SaleReceipt, StoredTotalsOfAReprintArePrintedAsRecorded) {
  SaleReceiptInput in = baseInput();
  in.storedTotals = StoredSaleTotals{1800, 100, 90, 1790};
  in.loyaltyRedeemMinor = 90;
  const QStringList lines = linesOf(in);
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Subtotal"), QStringLiteral("Tk 18.00"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Discount"), QStringLiteral("- Tk 1.00"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("VAT"), QStringLiteral("Tk 0.90"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("TOTAL"), QStringLiteral("Tk 17.00"), kCols)));
}

TEST(SaleReceipt, ItemBlocksShowQuantityIdentityBatchAndWarranty) {
  SaleReceiptInput in = baseInput();
  CartLine phone = makeTillLine(2500000, 1, QStringLiteral("PH"));
  phone.product.name = QStringLiteral("Galaxy A15");
  phone.product.variantLabel = QStringLiteral(" 8/128 ");
  phone.product.warrantyDays = 180;
  phone.unitId = QStringLiteral("unit_1");
  phone.imei = QStringLiteral(" 356789012345678 ");
  phone.serialNo = QStringLiteral("R58N\x1B" "12");
  in.cart.lines = {in.cart.lines[0], phone};
  in.cart.lines[0].isLoose = true;
  in.cart.lines[0].product.form = QStringLiteral("tablet");
  in.cart.lines[0].product.uom = QStringLiteral("tablet");
  in.warrantyDaysByUnitId = {{QStringLiteral("unit_1"), 365}};
  in.payments = {Payment{PaymentKind::cash, Money(2501000), Money(2501000), std::nullopt}};
  in.isPharmacy = true;

  struct Case {
    const char *name;
    std::optional<qint64> ownDays;
    const char *warranty;
  };
  const Case cases[] = {
      // 32 columns: the warranty row wraps with its indent.
      {"own days win", 30, "  Warranty: 30 days (until\n  05-04-2024)"},
      {"own 0 means none", 0, nullptr},
      {"own 5000 is ignored: the unit's days", 5000, "  Warranty: 365 days (until\n  06-03-2025)"},
      {"no own days: the unit's", std::nullopt, "  Warranty: 365 days (until\n  06-03-2025)"},
  };
  for (const Case &c : cases) {
    in.cart.lines[1].warrantyDaysOverride = c.ownDays;
    const QStringList lines = linesOf(in);
    const QString all = lines.join('\n');
    EXPECT_EQ(all.contains(QStringLiteral("Warranty")), c.warranty != nullptr) << c.name;
    if (c.warranty) {
      EXPECT_TRUE(all.contains(QString::fromLatin1(c.warranty))) << c.name;
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Galaxy A15 — 8/128"))) << c.name;
    EXPECT_TRUE(lines.contains(QStringLiteral("  IMEI: 356789012345678"))) << c.name;
    EXPECT_TRUE(lines.contains(QStringLiteral("  Serial: R58N12"))) << c.name;
    EXPECT_FALSE(all.contains(QStringLiteral("Batch: BN-B-PH"))) << c.name;
    // 33 characters on 32 columns: the expiry wraps with the row's indent rather than running off the paper.
    EXPECT_TRUE(all.contains(QStringLiteral("  Batch: BN-B-P1 (exp\n  2030-06-30)"))) << c.name;
    for (const QString &line : lines) EXPECT_LE(line.size(), kCols) << c.name << ": " << line.toStdString();
    EXPECT_TRUE(lines.contains(lr(QStringLiteral("4 tablets x 2.50"), QStringLiteral("10.00"), kCols))) << c.name;
    EXPECT_FALSE(all.contains(QStringLiteral("Change"))) << "tendered exactly";
  }
  in.cart.lines[1].warrantyDaysOverride.reset();
  in.warrantyDaysByUnitId.clear();
  EXPECT_TRUE(linesOf(in).join('\n').contains(QStringLiteral("  Warranty: 180 days (until\n  02-09-2024)")));

  // A service line has no batch row; outside pharmacies no line has one (a grocery's lots mean nothing to
  // its buyer).
  in.cart.lines[1].product.stockTracked = false;
  in.cart.lines[1].unitId.reset();
  in.cart.lines[1].imei.reset();
  in.cart.lines[1].serialNo.reset();
  EXPECT_FALSE(linesOf(in).join('\n').contains(QStringLiteral("BN-B-PH")));
  in.isPharmacy = false;
  EXPECT_FALSE(linesOf(in).join('\n').contains(QStringLiteral("Batch")));
}

// Loose tablets of a strip of 10 at Tk 9.56: billed the strip shared out (4.78 for 5), while the per-tablet
// price cut to whole paisa (0.95) would multiply to 4.75. The line prints what adds up: its amount without a
// rate that does not multiply to it, and the subtotal is the lines' sum on paper and on the A4 invoice.
TEST(SaleReceipt, LooseTabletsPrintTheirAmountWithoutARateThatDoesNotMultiply) {
  SaleReceiptInput in = baseInput();
  CartLine loose = makeTillLine(95, 5, QStringLiteral("P3"));
  loose.product.name = QStringLiteral("Ace 500");
  loose.product.sellingPriceMinor = Money(956);
  loose.product.packSize = 10;
  loose.product.form = QStringLiteral("tablet");
  loose.product.uom = QStringLiteral("tablet");
  loose.isLoose = true;
  ASSERT_EQ(loose.lineTotal().minor(), 478);
  in.cart.lines = {in.cart.lines[0], loose};
  in.payments = {Payment{PaymentKind::cash, Money(1478), std::nullopt, std::nullopt}};
  const QStringList lines = linesOf(in);
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("5 tablets"), QStringLiteral("4.78"), kCols))) << lines.join('\n').toStdString();
  EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("x 0.95")));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("4 x 2.50"), QStringLiteral("10.00"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Subtotal"), QStringLiteral("Tk 14.78"), kCols)));

  // One tablet of the same strip is billed 0.96 (9.56 / 10 rounded once), which 0.95 does not make either.
  in.cart.lines[1].qty = 1;
  EXPECT_TRUE(linesOf(in).contains(lr(QStringLiteral("1 tablet"), QStringLiteral("0.96"), kCols)));

  in.cart.lines[1].qty = 5;
  ReceiptA4InvoiceInput sheet;
  sheet.cart = in.cart;
  sheet.languageCode = QStringLiteral("en");
  const ReceiptA4Invoice a4 = buildReceiptA4Invoice(sheet);
  ASSERT_EQ(a4.lines.size(), 2);
  EXPECT_EQ(a4.lines[1].qtyText, QStringLiteral("5 tablets"));
  EXPECT_EQ(a4.lines[1].amountText, QStringLiteral("Tk 4.78"));
  EXPECT_TRUE(a4.lines[1].unitPriceText.isEmpty()) << a4.lines[1].unitPriceText.toStdString();
  EXPECT_EQ(a4.lines[0].unitPriceText, QStringLiteral("Tk 2.50"));
}

// A phone sold to a named customer: the receipt names them over the items and as the warranty's holder. A
// vehicle's receipt names its buyer and calls the unit's number its VIN/chassis number.
TEST(SaleReceipt, TheBuyerIsNamedAndHoldsTheWarrantyAndAVehicleShowsItsVin) {
  SaleReceiptInput in = baseInput();
  in.width = ReceiptWidth::mm80;
  const int cols = ReceiptWidthChars::cols(in.width);
  CartLine unit = makeTillLine(2500000, 1, QStringLiteral("PH"));
  unit.product.name = QStringLiteral("Galaxy A15");
  unit.product.warrantyDays = 180;
  unit.unitId = QStringLiteral("unit_1");
  unit.serialNo = QStringLiteral("JTDBT123400012345 · Reg DHA-1234");
  in.cart.lines = {unit};
  in.isPharmacy = false;
  in.customer = receiptPartyText(QStringLiteral(" Karim Mia "), QStringLiteral("01711000111"));
  ASSERT_EQ(in.customer, QStringLiteral("Karim Mia · 01711000111"));

  struct Case {
    bool motors;
    const char *party;
    const char *number;
  } const cases[] = {{false, "Customer", "  Serial: JTDBT123400012345 · Reg DHA-1234"},
                     {true, "Buyer", "  VIN/Chassis: JTDBT123400012345 · Reg DHA-1234"}};
  for (const Case &c : cases) {
    in.isMotors = c.motors;
    const QStringList lines = linesOf(in);
    EXPECT_TRUE(lines.contains(kv(QString::fromLatin1(c.party), QStringLiteral("Karim Mia · 01711000111"), cols))) << c.party;
    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.number))) << c.number;
    EXPECT_TRUE(lines.contains(QStringLiteral("  Warranty holder: Karim Mia · 01711000111"))) << c.party;
  }
  // Without a customer nobody is named; a sale put on a customer's account still names them in its block.
  in.customer = receiptPartyText(QStringLiteral("  "), QString());
  EXPECT_FALSE(in.customer);
  EXPECT_FALSE(linesOf(in).join('\n').contains(QStringLiteral("holder")));
}

// On 58 mm paper a customer or buyer whose name and phone do not fit one row goes on in the next line, as
// the warranty holder's does, with the space after the colon; a short one keeps its one row.
TEST(SaleReceipt, TheCustomersRowWrapsOnNarrowPaperAsTheWarrantyHoldersDoes) {
  struct Case {
    bool motors;
    bool bn;
    const char *name;
    const char *phone;
    const char *firstLine;  // none: the party's single row
  } const cases[] = {
      {false, false, "Nusrat Jahan", "01819-555555", "Customer: Nusrat Jahan ·"},
      {true, false, "Arif Chowdhury", "01715123456", "Buyer: Arif Chowdhury ·"},
      {false, true, "Nusrat Jahan", "01819-555555", "গ্রাহক: Nusrat Jahan ·"},
      {false, false, "Rahim", "017110", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SaleReceiptInput in = baseInput();
    in.width = ReceiptWidth::mm58;
    in.languageCode = c.bn ? QStringLiteral("bn") : QStringLiteral("en");
    in.isPharmacy = false;
    in.isMotors = c.motors;
    CartLine unit = makeTillLine(2750000, 1, QStringLiteral("PH"));
    unit.product.warrantyDays = 365;
    unit.unitId = QStringLiteral("unit_1");
    unit.imei = QStringLiteral("356789104455661");
    in.cart.lines = {unit};
    const QString party = QString::fromUtf8(c.name) + QStringLiteral(" · ") + QString::fromUtf8(c.phone);
    in.customer = receiptPartyText(QString::fromUtf8(c.name), QString::fromUtf8(c.phone));
    const QStringList lines = linesOf(in);
    const QString key = c.bn ? QStringLiteral("গ্রাহক") : QString::fromLatin1(c.motors ? "Buyer" : "Customer");
    if (!c.firstLine) {
      EXPECT_TRUE(lines.contains(kv(key, party, 32))) << lines.join('\n').toStdString();
      continue;
    }
    const qsizetype at = lines.indexOf(QString::fromUtf8(c.firstLine));
    ASSERT_GE(at, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[at + 1], QString::fromUtf8(c.phone));
    for (const QString &line : lines) EXPECT_LE(receipt_layout::displayWidth(line), 32) << line.toStdString();
  }
}

TEST(SaleReceipt, ALineTakenFromTwoLotsNamesEachLot) {
  SaleReceiptInput in = baseInput();
  in.isPharmacy = true;
  Batch first = in.cart.lines[0].batch;
  first.batchNo = QStringLiteral("B1-1");
  first.expiryDate = QDateTime(QDate(2027, 3, 31), QTime(0, 0), Qt::UTC);
  Batch second = first;
  second.batchNo = QStringLiteral("NP-2611");
  second.expiryDate = QDateTime(QDate(2027, 11, 30), QTime(0, 0), Qt::UTC);
  in.cart.lines[0].drawnLots = {first, second};
  const QString all = linesOf(in).join('\n');
  EXPECT_TRUE(all.contains(QStringLiteral("  Batch: B1-1 (exp 2027-03-31)"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("  Batch: NP-2611 (exp\n  2027-11-30)"))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("BN-B-P1"))) << "the line's first lot is not named twice";
  EXPECT_TRUE(all.contains(QStringLiteral("  Batch: BN-B-P2"))) << "a line of one lot names it as before";
}

TEST(SaleReceipt, TendersChangeAndTheInstalmentPlan) {
  SaleReceiptInput in = baseInput();
  in.payments = {Payment{PaymentKind::cash, Money(1000), Money(2000), std::nullopt},
                 Payment{PaymentKind::bkash, Money(700), std::nullopt, QStringLiteral("TX9\r1")}};
  in.emiPlan = EmiPlan{6, 500000};  // down payment above the 17.00 total
  const QStringList lines = linesOf(in);
  // The cash handed over, then the change: Tk 20.00 given for Tk 10.00 of cash.
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Cash"), QStringLiteral("Tk 20.00"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Change"), QStringLiteral("Tk 10.00"), kCols)));
  EXPECT_TRUE(lines.contains(QStringLiteral("  ref: TX91")));
  EXPECT_TRUE(lines.contains(QStringLiteral("EMI PLAN")));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("6 months"), QStringLiteral("Tk 0.00/mo"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("Down payment"), QStringLiteral("Tk 17.00"), kCols)));
}

TEST(SaleReceipt, KhataBlockNoteAndCustomer) {
  SaleReceiptInput in = baseInput();
  in.payments = {Payment{PaymentKind::onAccount, Money(1700), std::nullopt, std::nullopt}};
  in.khata = KhataReceiptSnapshot{1700, -5000, QStringLiteral("02:30"), QStringLiteral(" Rahim "), true};
  in.saleComment = QStringLiteral("Deliver\tto\n\nflat 4B");
  QStringList lines = linesOf(in);
  const qsizetype title = lines.indexOf(QStringLiteral("KHATA (DUE ACCOUNT)"));
  ASSERT_GT(title, 0);
  EXPECT_EQ(lines[title + 1], lr(QStringLiteral("Previous due"), QStringLiteral("Tk 33.00"), kCols));
  EXPECT_TRUE(lines.contains(kv(QStringLiteral("Customer"), QStringLiteral("Rahim"), kCols)));
  const qsizetype note = lines.indexOf(QStringLiteral("Note:"));
  ASSERT_GT(note, title);
  EXPECT_EQ(lines[note + 1], QStringLiteral("  Deliver to flat 4B"));
  EXPECT_EQ(lines[note - 1], QString(kCols, QLatin1Char('-')));

  in.khata->showBalance = false;
  lines = linesOf(in);
  EXPECT_FALSE(lines.contains(QStringLiteral("KHATA (DUE ACCOUNT)")));
  EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("Customer")));
}

TEST(SaleReceipt, QrLeadsToThePublicReceiptOrTheShopsWhatsApp) {
  SaleReceiptInput in = baseInput();
  in.workspaceSlug = QStringLiteral("lazz");
  EXPECT_TRUE(buildReceipt(in).qrUrl.isEmpty());
  EXPECT_FALSE(linesOf(in).join('\n').contains(QStringLiteral("Scan")));

  in.whatsAppNumber = QStringLiteral("01712-345678");
  ReceiptDoc doc = buildReceipt(in);
  EXPECT_EQ(doc.qrUrl, *buildWaMeUrl(QStringLiteral("8801712345678"), QStringLiteral("RECEIPT lazz DHK-01-FY2324-00042")));
  EXPECT_TRUE(doc.lines.contains(center(QStringLiteral("Scan to get this receipt on WhatsApp"), kCols)));

  in.publicReceiptUrl = QStringLiteral("  https://r.example/lazz/abc ");
  doc = buildReceipt(in);
  EXPECT_EQ(doc.qrUrl, QStringLiteral("https://r.example/lazz/abc"));
  EXPECT_TRUE(doc.lines.contains(center(QStringLiteral("Scan to view your receipt online"), kCols)));
  EXPECT_EQ(doc.lines.mid(doc.lines.size() - 3), (QStringList{QString(), QString(), QString()}));
}

TEST(SaleReceipt, BengaliReceiptUsesBengaliNamesLabelsAndMoney) {
  SaleReceiptInput in = baseInput();
  in.languageCode = QStringLiteral("bn");
  in.cart.lines[0].product.nameBn = QStringLiteral("নাপা ৫০০");
  in.cart.lines[1].product.nameBn = QString();
  const QStringList lines = linesOf(in);
  EXPECT_TRUE(lines.contains(QStringLiteral("নাপা ৫০০")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Seclo 20")));
  EXPECT_TRUE(lines.contains(center(QStringLiteral("বিক্রয় রসিদ"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("মোট"), QStringLiteral("৳১৭.০০"), kCols)));
  EXPECT_TRUE(lines.contains(lr(QStringLiteral("4 x ২.৫০"), QStringLiteral("১০.০০"), kCols)));
  EXPECT_TRUE(lines.contains(center(QStringLiteral("ধন্যবাদ"), kCols)));
}

}  // namespace tavro::sale_receipt_test
