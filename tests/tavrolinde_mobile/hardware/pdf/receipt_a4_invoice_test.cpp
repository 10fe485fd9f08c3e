// The A4 sale invoice: the record built from a sold cart (totals, VAT, batches, identities, warranty,
// payments, due account) and its page read back from the PDF.
#include "tavrolinde_mobile/src/hardware/pdf/receipt_a4_invoice.h"
#include "tests/support/await_task.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/pdf_reader.h"
#include "tests/tavrolinde_mobile/pos/till_fixtures.h"

#include <gtest/gtest.h>

namespace tavro::receipt_a4_invoice_test {

using namespace till_fixtures;
using test::awaitTask;
using test::readPdfIntoGallery;

// Most tests here start from this sale and change only the field they examine, so a value altered
// here can move expectations far below. Several values are awkward on purpose: the business name
// and the bKash reference carry outer spaces, the TIN is "000", and the comment holds a tab and a
// newline. Money is in minor units, 100 to the taka, so 4200000 is Tk 42,000.00.
ReceiptA4InvoiceInput baseSale() {
  ReceiptA4InvoiceInput in;
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_1");
  branch.businessName = QStringLiteral("  Gulshan Gadget House ");
  branch.address = QStringLiteral("Shop 14, Level 3, Police Plaza Concord, Gulshan 1, Dhaka 1212");
  branch.bin = QStringLiteral("004512345-0101");
  branch.tin = QStringLiteral("000");
  in.branch = branch;
  CartLine phone = makeTillLine(4200000, 1, QStringLiteral("PH"));
  phone.product.name = QStringLiteral("Samsung Galaxy A55 5G 8/256GB");
  phone.serialNo = QStringLiteral("R58W21ABC");
  phone.imei = QStringLiteral("356789104455661");
  phone.unitId = QStringLiteral("unit_1");
  phone.product.warrantyDays = 365;
  phone.vatRateBps = 750;
  CartLine cable = makeTillLine(45000, 2, QStringLiteral("CB"));
  cable.product.name = QStringLiteral("USB-C cable 1 m");
  cable.batch.batchNo = QStringLiteral("A12");
  cable.vatRateBps = 750;
  in.cart.lines = {phone, cable};
  in.pharmacist = PharmacistSession{QStringLiteral("u1"), QStringLiteral("Tanvir Hasan"), QStringLiteral("cashier"),
                                    LicenseGrade::c};
  // 08:15 UTC is 14:15 in Dhaka, and the page test looks for "2025-01-10 14:15", so the instant
  // must be converted to local time before it is printed.
  in.soldAt = QDateTime(QDate(2025, 1, 10), QTime(8, 15), Qt::UTC);
  in.brandName = QStringLiteral("Virarozi");
  in.showUnitIdentities = true;
  in.languageCode = QStringLiteral("en");
  in.saleNo = QStringLiteral("GUL-FY2425-00731");
  // The two applied amounts come to 4000000 + 290000 = 4290000. The cash payment also carries the
  // 300000 handed over, which is what gives the page a Change row, here 300000 - 290000 = 10000,
  // or Tk 100.00.
  in.payments = {Payment{PaymentKind::bkash, Money(4000000), std::nullopt, QStringLiteral(" TX9 ")},
                 Payment{PaymentKind::cash, Money(290000), Money(300000), std::nullopt}};
  in.publicReceiptUrl = QStringLiteral("https://r.example.com/s/GUL-00731");
  in.warrantyTerms = QStringLiteral("Warranty covers manufacturing faults only. Physical or liquid damage is not covered.");
  in.saleComment = QStringLiteral("Customer asked for\tthe box to be\nsealed.");
  return in;
}

QString rowValue(const QList<ReceiptA4Row> &rows, const QString &label) {
  for (const ReceiptA4Row &r : rows) {
    if (r.label == label) return r.value;
  }
  return QStringLiteral("<none>");
}

// The redemption is kept out of the cart: the builder gets it as a separate amount, adds a row for
// it and subtracts it from the last row only. With 5000 redeemed the row reads "- Tk 50.00" and
// the total is the cart total less 5000, while the VAT row still equals the cart's own VAT.
TEST(ReceiptA4InvoiceBuild, LoyaltyRedemptionIsShownAndTakenOffTheTotalWhileVatStaysAsSold) {
  ReceiptA4InvoiceInput in = baseSale();
  in.loyaltyRedeemMinor = 5000;
  in.loyaltyRedeemPoints = 50;
  const ReceiptA4Invoice inv = buildReceiptA4Invoice(in);
  EXPECT_EQ(rowValue(inv.totals, QStringLiteral("Loyalty redeem (50 pts)")), QStringLiteral("- Tk 50.00"));
  // The customer paid the cart total less the redemption; VAT is what the sale charged.
  EXPECT_EQ(rowValue(inv.totals, QStringLiteral("VAT (7.50%)")), receiptMoneyText(in.cart.vat().minor(), false, true));
  EXPECT_EQ(inv.totals.last().label, QStringLiteral("TOTAL"));
  EXPECT_TRUE(inv.totals.last().emphasize);
  EXPECT_EQ(inv.totals.last().value, receiptMoneyText(in.cart.total().minor() - 5000, false, true));

  // The points stay at 50 while the amount goes to zero and below, so the amount alone decides
  // whether the row appears. A negative amount must not be subtracted either, as that would raise
  // the total by Tk 3.00.
  for (qint64 redeem : {qint64(0), qint64(-300)}) {
    in.loyaltyRedeemMinor = redeem;
    const ReceiptA4Invoice none = buildReceiptA4Invoice(in);
    EXPECT_EQ(none.totals.size(), 3) << redeem;  // subtotal, VAT, total
    EXPECT_EQ(none.totals.last().value, receiptMoneyText(in.cart.total().minor(), false, true));
  }
}

// Rates are in basis points: 750 prints as "7.50%", 1500 as "15%" and 0 as "0%", so whole
// percentages drop their decimals.
TEST(ReceiptA4InvoiceBuild, EachVatTextIsTheRateTheVatUsedAndTheRowNamesOneOnlyWhenAllAgree) {
  ReceiptA4InvoiceInput in = baseSale();
  CartLine service = makeTillLine(20000, 1, QStringLiteral("SV"));
  service.product.stockTracked = false;
  // The service's own rate is not what the line was charged.
  service.product.serviceVatRateBps = 500;
  service.vatRateBps = 1500;
  CartLine zero = makeTillLine(10000, 1, QStringLiteral("Z"));
  zero.vatRateBps = 0;
  // The braced list copies the phone out of the old lines before the assignment replaces them, so
  // reading in.cart.lines[0] here is well defined. The cart now holds the rates 750, 1500 and 0,
  // which is why the totals label below is a bare "VAT".
  in.cart.lines = {in.cart.lines[0], service, zero};
  ReceiptA4Invoice inv = buildReceiptA4Invoice(in);
  EXPECT_EQ(inv.lines[0].vatText, QStringLiteral("7.50%"));
  EXPECT_EQ(inv.lines[1].vatText, QStringLiteral("15%"));
  EXPECT_EQ(inv.lines[2].vatText, QStringLiteral("0%"));
  EXPECT_EQ(rowValue(inv.totals, QStringLiteral("VAT")), receiptMoneyText(in.cart.vat().minor(), false, true));

  // Lines without a rate of their own take the cart's.
  in.cart.lines = {zero, makeTillLine(10000, 1, QStringLiteral("D"))};
  // Z is used again with its rate of 0, next to a line that was given no rate. The row must still
  // name 15%, so a line at 0 does not turn the label back into a bare "VAT" once the cart has a
  // default.
  in.cart.defaultVatRateBps = 1500;
  inv = buildReceiptA4Invoice(in);
  EXPECT_EQ(inv.lines[1].vatText, QStringLiteral("15%"));
  EXPECT_NE(rowValue(inv.totals, QStringLiteral("VAT (15%)")), QStringLiteral("<none>"));

  // With the default at 0 as well, the label still names its rate: zero counts as a rate to print
  // and not as a reason to leave the brackets out.
  in.cart.defaultVatRateBps = 0;
  EXPECT_NE(rowValue(buildReceiptA4Invoice(in).totals, QStringLiteral("VAT (0%)")), QStringLiteral("<none>"));
}

// The lot text needs a lot number that is not blank and a stock-tracked product; without either it
// is empty, even in a pharmacy. The expiry is added for a pharmacy only, so the third case has the
// same date on its line but prints just "Batch A12".
TEST(ReceiptA4InvoiceBuild, BatchTextFollowsTheLotAndTheVertical) {
  struct Case {
    const char *lot;
    bool stockTracked;
    bool pharmacy;
    const char *language;
    const char *expected;
  };
  const Case cases[] = {
      {"A12", true, true, "en", "Batch A12, exp 2026-03-31"},
      {"A12", true, true, "bn", "ব্যাচ A12, মেয়াদ 2026-03-31"},
      {"A12", true, false, "en", "Batch A12"},
      {"  ", true, true, "en", ""},
      {"A12", false, true, "en", ""},
  };
  for (const Case &c : cases) {
    ReceiptA4InvoiceInput in = baseSale();
    CartLine line = makeTillLine(1000, 1);
    line.batch.batchNo = QString::fromUtf8(c.lot);
    // 18:00 UTC plus six hours is midnight, the first moment of 31 March in Dhaka. Formatting the
    // UTC date would print 2026-03-30, so this value catches a missing conversion.
    line.batch.expiryDate = QDateTime(QDate(2026, 3, 30), QTime(18, 0), Qt::UTC);  // 31 March in Dhaka
    line.product.stockTracked = c.stockTracked;
    in.cart.lines = {line};
    in.isPharmacy = c.pharmacy;
    in.languageCode = QString::fromLatin1(c.language);
    EXPECT_EQ(buildReceiptA4Invoice(in).lines[0].batchText, QString::fromUtf8(c.expected)) << c.lot << c.language;
  }
}

// The three flags in the middle are easy to swap. The first selects Bengali labels, the second
// replaces the serial label with "Chassis/VIN" and drops the IMEI, and the third must be true for
// there to be any text. The serial comes before the IMEI although it is the last argument.
TEST(ReceiptA4InvoiceBuild, UnitIdentityTextByVertical) {
  const std::optional<QString> imei = QStringLiteral(" 356789104455661 ");
  const std::optional<QString> serial = QStringLiteral("SN1");
  EXPECT_EQ(receiptUnitIdentityText(imei, false, false, true, serial), QStringLiteral("Serial: SN1 · IMEI: 356789104455661"));
  EXPECT_EQ(receiptUnitIdentityText(imei, true, false, true, serial),
            QStringLiteral("সিরিয়াল: SN1 · আইএমইআই: 356789104455661"));
  EXPECT_EQ(receiptUnitIdentityText(imei, false, true, true, serial), QStringLiteral("Chassis/VIN: SN1"));
  // A blank chassis number gives no text at all; the IMEI is not used in its place. Comparing with
  // QString() accepts a null or an empty string, since Qt treats the two as equal.
  EXPECT_EQ(receiptUnitIdentityText(imei, false, true, true, QStringLiteral("  ")), QString());
  EXPECT_EQ(receiptUnitIdentityText(imei, false, false, false, serial), QString());
  EXPECT_EQ(receiptUnitIdentityText(std::nullopt, false, false, true, std::nullopt), QString());
}

// A line gets a warranty row when it has a serial or an IMEI that is not blank, whether or not it
// has warranty days. The phone and the line with only an IMEI give rows, the line with blank
// identities gives none, hence two rows from three lines.
TEST(ReceiptA4InvoiceBuild, WarrantyRowsCarryTheWindowOrNothing) {
  ReceiptA4InvoiceInput in = baseSale();
  CartLine noDays = makeTillLine(1000, 1, QStringLiteral("ND"));
  noDays.imei = QStringLiteral("111122223333444");
  CartLine blank = makeTillLine(1000, 1, QStringLiteral("BL"));
  blank.serialNo = QStringLiteral("  ");
  blank.imei = QStringLiteral("");
  in.cart.lines = {in.cart.lines[0], noDays, blank};
  const ReceiptA4Invoice inv = buildReceiptA4Invoice(in);
  ASSERT_EQ(inv.warrantyRows.size(), 2);
  // The end date is the sale date plus the days: 10 January 2025 plus 365 is 10 January 2026, as
  // no leap day falls between them.
  EXPECT_EQ(inv.warrantyRows[0].warrantyText, QStringLiteral("365 days (until 10-01-2026)"));
  EXPECT_EQ(inv.warrantyRows[1].warrantyText, QString());
  EXPECT_EQ(inv.warrantyRows[1].serialNo, QString());
  EXPECT_TRUE(inv.showWarranty);
}

// The input has no branch, cashier, lines or payments, so each text has to come from its fallback:
// a dash for the BIN and the cashier, a built-in name for the business. The brand name of two
// spaces must count as missing, or the page would be headed by blanks.
TEST(ReceiptA4InvoiceBuild, FallbacksAndProvisionalNumbers) {
  ReceiptA4InvoiceInput in;
  in.saleNo = QStringLiteral("1042");
  in.isProvisional = true;
  in.brandName = QStringLiteral("  ");
  ReceiptA4Invoice inv = buildReceiptA4Invoice(in);
  EXPECT_EQ(inv.saleNo, QStringLiteral("PROV-1042"));
  EXPECT_EQ(inv.title, QStringLiteral("INVOICE"));
  EXPECT_EQ(inv.businessName, QStringLiteral("Tavrolinde"));
  EXPECT_EQ(inv.bin, QStringLiteral("-"));
  EXPECT_EQ(inv.cashierName, QStringLiteral("-"));
  EXPECT_FALSE(inv.qrUrl);
  EXPECT_FALSE(inv.note);
  EXPECT_FALSE(inv.showWarranty);
  // A number that already has the prefix is left alone, so numbering a provisional sale twice does
  // not give "PROV-PROV-1042".
  in.saleNo = QStringLiteral("PROV-1042");
  EXPECT_EQ(buildReceiptA4Invoice(in).saleNo, QStringLiteral("PROV-1042"));
  // A language code with a region has to select Bengali just as plain "bn" does.
  in.languageCode = QStringLiteral("bn-BD");
  EXPECT_EQ(buildReceiptA4Invoice(in).title, QStringLiteral("ইনভয়েস"));
}

// Each payment shows what was applied to the sale, not what was handed over. For cash that is
// 42000 out of 50000, followed at once by a Change row of 50000 - 42000 = 8000, or Tk 80.00. The
// whole list is compared, so the order counts too. A reference of only spaces leaves the bare
// "Card" without a separator.
TEST(ReceiptA4InvoiceBuild, PaymentRowsShowTheAppliedAmountThenTheChange) {
  ReceiptA4InvoiceInput in = baseSale();
  in.payments = {Payment{PaymentKind::cash, Money(42000), Money(50000), std::nullopt},
                 Payment{PaymentKind::bkash, Money(1000), std::nullopt, QStringLiteral("TX9")},
                 Payment{PaymentKind::card, Money(1000), std::nullopt, QStringLiteral("   ")}};
  const QList<ReceiptA4Row> expected{{QStringLiteral("Cash"), QStringLiteral("Tk 420.00"), false},
                                     {QStringLiteral("Change"), QStringLiteral("Tk 80.00"), false},
                                     {QStringLiteral("bKash · TX9"), QStringLiteral("Tk 10.00"), false},
                                     {QStringLiteral("Card"), QStringLiteral("Tk 10.00"), false}};
  EXPECT_EQ(buildReceiptA4Invoice(in).payments, expected);
}

TEST(ReceiptA4InvoiceBuild, StampMarkersComeOff) {
  EXPECT_EQ(stripKhataStampMarkers(QStringLiteral("*** DUE ***")), QStringLiteral("DUE"));
  EXPECT_EQ(stripKhataStampMarkers(QStringLiteral("*** বাকি আছে ***")), QStringLiteral("বাকি আছে"));
  EXPECT_EQ(stripKhataStampMarkers(QStringLiteral("SETTLED")), QStringLiteral("SETTLED"));
  // Only asterisks and spaces at the two ends are removed; the one between A and B belongs to the
  // text and stays.
  EXPECT_EQ(stripKhataStampMarkers(QStringLiteral(" *A*B* ")), QStringLiteral("A*B"));
}

// --- the page ---------------------------------------------------------------------------------------------

test::ReadPdf renderInvoice(const ReceiptA4Invoice &inv, const QString &galleryName) {
  const QByteArray bytes = awaitTask(renderReceiptA4InvoicePdf(inv));
  test::ReadPdf pdf = readPdfIntoGallery(bytes, galleryName);
  EXPECT_TRUE(pdf.ok()) << pdf.error.toStdString();
  return pdf;
}

TEST(ReceiptA4InvoicePage, AFullSaleReadsBackOnOneA4Page) {
  ReceiptA4InvoiceInput in = baseSale();
  // The on-account payment below has the same 290000 as this snapshot's sale amount. The balance
  // and its time are both set, so the account section prints in full and not as the unconfirmed
  // message.
  in.khata = KhataReceiptSnapshot{290000, -1250000, QStringLiteral("2025-01-10 14:15"), QStringLiteral("Rahim"), true};
  in.payments.append(Payment{PaymentKind::onAccount, Money(290000), std::nullopt, std::nullopt});
  in.loyaltyRedeemMinor = 5000;
  in.loyaltyRedeemPoints = 50;
  const test::ReadPdf pdf = renderInvoice(buildReceiptA4Invoice(in), QStringLiteral("a4-invoice-en"));
  ASSERT_GE(pdf.pageCount(), 1);
  for (const QSizeF &size : pdf.pageSizes) {
    // A4 is 210 by 297 mm, which is 595.28 by 841.89 points at 72 points to the inch.
    EXPECT_NEAR(size.width(), 595.28, 0.5);
    EXPECT_NEAR(size.height(), 841.89, 0.5);
  }
  // Collapsing each run of whitespace to one space lets a phrase match even where the layout
  // wrapped it over two lines.
  const QString text = pdf.allText().simplified();
  // A sold unit's made-up batch is not printed as a lot.
  EXPECT_FALSE(text.contains(QStringLiteral("Batch R58W21ABC")));
  for (const char *needle : {"Gulshan Gadget House", "GUL-FY2425-00731", "2025-01-10 14:15", "CASHIER", "Tanvir Hasan",
                             "DESCRIPTION", "UNIT PRICE", "Serial: R58W21ABC", "Batch A12", "Loyalty redeem (50 pts)",
                             "- Tk 50.00", "bKash · TX9", "Change", "KHATA (DUE ACCOUNT)", "DUE", "View this receipt online",
                             "NOTE", "Customer asked for the box to be sealed.", "Authorised signature — Gulshan Gadget House",
                             "WARRANTY & SERVICE", "365 days (until 10-01-2026)", "Thank you", "BIN 004512345-0101"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
  }
  // TIN "000" is not printable.
  EXPECT_FALSE(text.contains(QStringLiteral("TIN")));
  // The QR code on the page opens the receipt.
  EXPECT_EQ(test::readQrFromImage(test::readPdf(awaitTask(renderReceiptA4InvoicePdf(buildReceiptA4Invoice(in))), 200).pages[0]),
            QStringLiteral("https://r.example.com/s/GUL-00731"));
}

// Each optional block is taken away by its own kind of empty value: no payments, no link, a
// cashier named "-", a BIN of "000" and a comment of spaces. The headings must go along with the
// contents, and the totals must not slide left into the free space.
TEST(ReceiptA4InvoicePage, WithoutPaymentsKhataOrQrTheTotalsStayAtTheRightEdge) {
  ReceiptA4InvoiceInput in = baseSale();
  in.payments.clear();
  in.publicReceiptUrl.reset();
  in.pharmacist = PharmacistSession{QStringLiteral("u1"), QStringLiteral("-"), QStringLiteral("cashier"), LicenseGrade::c};
  in.branch->bin = QStringLiteral("000");
  in.saleComment = QStringLiteral("   ");
  const test::ReadPdf pdf = renderInvoice(buildReceiptA4Invoice(in), QStringLiteral("a4-invoice-minimal-en"));
  ASSERT_EQ(pdf.pageCount(), 1);
  const QString text = pdf.pageTexts[0].simplified();
  EXPECT_FALSE(text.contains(QStringLiteral("CASHIER")));
  EXPECT_FALSE(text.contains(QStringLiteral("PAYMENT")));
  EXPECT_FALSE(text.contains(QStringLiteral("BIN")));
  EXPECT_FALSE(text.contains(QStringLiteral("NOTE")));
  // The 210 pt column starts 210 pt before the right margin.
  const std::optional<QRectF> subtotal = pdf.find(0, QStringLiteral("Subtotal"));
  ASSERT_TRUE(subtotal);
  // The expected left edge is 595.28 - 46 - 210 = 339.28 points, 46 being the right margin.
  // Changing the margin or the column width in the layout means changing these numbers as well.
  EXPECT_NEAR(subtotal->left(), 595.28 - 46 - 210, 1.5);
  const std::optional<QRectF> total = pdf.find(0, QStringLiteral("TOTAL"));
  ASSERT_TRUE(total);
  EXPECT_NEAR(total->left(), 595.28 - 46 - 210, 1.5);

  // In Bengali the same column, and no English heading left.
  in.languageCode = QStringLiteral("bn");
  const test::ReadPdf bn = renderInvoice(buildReceiptA4Invoice(in), QStringLiteral("a4-invoice-minimal-bn"));
  ASSERT_EQ(bn.pageCount(), 1);
  const std::optional<QRectF> subtotalBn = bn.find(0, QStringLiteral("উপ-মোট"));
  ASSERT_TRUE(subtotalBn);
  EXPECT_NEAR(subtotalBn->left(), 595.28 - 46 - 210, 1.5);
  for (const char *english : {"TOTAL", "Subtotal", "DESCRIPTION", "Thank you"}) {
    EXPECT_FALSE(bn.pageTexts[0].contains(QString::fromLatin1(english))) << english;
  }
}

TEST(ReceiptA4InvoicePage, AnUnconfirmedBalanceShowsOnlyItsMessage) {
  ReceiptA4InvoiceInput in = baseSale();
  // The amount of this sale is known, but the balance and its time are not. The amount must be
  // held back too, so the section shows the message in place of its rows and not beside them.
  in.khata = KhataReceiptSnapshot{290000, std::nullopt, std::nullopt, QString(), true};
  const test::ReadPdf pdf = renderInvoice(buildReceiptA4Invoice(in), QStringLiteral("a4-invoice-unconfirmed-en"));
  const QString text = pdf.allText().simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("Khata balance not confirmed - ask for a statement")));
  EXPECT_FALSE(text.contains(QStringLiteral("This sale (khata)")));
  in.languageCode = QStringLiteral("bn");
  const QString bn = renderInvoice(buildReceiptA4Invoice(in), QStringLiteral("a4-invoice-unconfirmed-bn")).allText().simplified();
  EXPECT_TRUE(bn.contains(QStringLiteral("খাতার ব্যালেন্স নিশ্চিত হয়নি"))) << bn.toStdString();
  EXPECT_FALSE(bn.contains(QStringLiteral("not confirmed")));
}

// Covers page breaks. The column heading is printed once and not repeated on later pages, and the
// closing blocks follow the last item wherever it falls.
TEST(ReceiptA4InvoicePage, AHundredLinesRunOverPagesWithTheTotalsAfterTheLast) {
  ReceiptA4InvoiceInput in = baseSale();
  in.cart.lines.clear();
  for (int i = 1; i <= 100; ++i) {
    CartLine line = makeTillLine(1000 + i, 1, QStringLiteral("P%1").arg(i));
    line.product.name = QStringLiteral("Item number %1").arg(i);
    in.cart.lines.append(line);
  }
  const test::ReadPdf pdf = renderInvoice(buildReceiptA4Invoice(in), QStringLiteral("a4-invoice-long-en"));
  ASSERT_GE(pdf.pageCount(), 3);
  EXPECT_EQ(pdf.allText().count(QStringLiteral("DESCRIPTION")), 1);
  // Page indexes start at 0, so a result of at least 1 means the lines really ran past the first
  // page. "Item number 100" is a safe key because no other item name contains it, whereas "Item
  // number 10" would also match this one.
  const int last = pdf.pageHolding(QStringLiteral("Item number 100"));
  ASSERT_GE(last, 1);
  const int totals = pdf.pageHolding(QStringLiteral("TOTAL"));
  EXPECT_GE(totals, last);
  // Heights can be compared only within one page. There, top() grows downwards, so a larger value
  // means the totals stand below the last item.
  if (totals == last) {
    EXPECT_GT(pdf.find(last, QStringLiteral("TOTAL"))->top(), pdf.find(last, QStringLiteral("Item number 100"))->top());
  }
  EXPECT_EQ(pdf.pageHolding(QStringLiteral("Thank you")), pdf.pageCount() - 1);

  // In Bengali the heading is given once as well, and the lines run over the same number of pages.
  in.languageCode = QStringLiteral("bn");
  // Only the names change, so the number of lines stays the same. Equal page counts then require
  // Bengali rows to take up about as much height as Latin ones.
  for (int i = 0; i < in.cart.lines.size(); ++i) in.cart.lines[i].product.name = QStringLiteral("পণ্য নম্বর %1").arg(i + 1);
  const test::ReadPdf bn = renderInvoice(buildReceiptA4Invoice(in), QStringLiteral("a4-invoice-long-bn"));
  EXPECT_EQ(bn.pageCount(), pdf.pageCount());
  EXPECT_GE(bn.pageHolding(QStringLiteral("পণ্য নম্বর 100")), 1);
  EXPECT_FALSE(bn.allText().contains(QStringLiteral("DESCRIPTION")));
}

// The sale mixes scripts on purpose: the business name, the cable and the account name are
// Bengali, while the phone's name and the sale number stay Latin. Both families are therefore
// needed, each in regular and bold.
TEST(ReceiptA4InvoicePage, ABengaliInvoiceIsDrawnWithTheBengaliFace) {
  ReceiptA4InvoiceInput in = baseSale();
  in.languageCode = QStringLiteral("bn");
  in.branch->businessName = QStringLiteral("গুলশান গ্যাজেট হাউস");
  in.cart.lines[1].product.name = QStringLiteral("ইউএসবি-সি কেবল ১ মিটার");
  in.khata = KhataReceiptSnapshot{290000, -1250000, QStringLiteral("2025-01-10 14:15"), QStringLiteral("রহিম"), true};
  const ReceiptA4Invoice inv = buildReceiptA4Invoice(in);
  EXPECT_EQ(inv.totals.first().label, QStringLiteral("উপ-মোট"));
  const test::ReadPdf pdf = renderInvoice(inv, QStringLiteral("a4-invoice-bn"));
  ASSERT_GE(pdf.pageCount(), 1);
  // Both faces are embedded: Noto Sans for the Latin texts, Noto Sans Bengali for the rest.
  for (const char *face : {"NotoSans-Regular", "NotoSans-Bold", "NotoSansBengali-Regular", "NotoSansBengali-Bold"}) {
    EXPECT_TRUE(pdf.fonts.contains(QString::fromLatin1(face))) << face << " in " << pdf.fonts.join(QLatin1Char(',')).toStdString();
  }
  // Latin parts still read back.
  EXPECT_TRUE(pdf.pageTexts[0].contains(QStringLiteral("GUL-FY2425-00731")));
  // The unit identity text spells this label in Bengali letters, so the Latin "IMEI" has to come
  // from another text on the page.
  EXPECT_TRUE(pdf.allText().contains(QStringLiteral("IMEI")));
}

}  // namespace tavro::receipt_a4_invoice_test
