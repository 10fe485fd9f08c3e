// The instalment invoice (schedule, facts, header) and the warranty claim slip in both its forms.
#include "tavrolinde_mobile/src/hardware/pdf/emi_invoice.h"
#include "tavrolinde_mobile/src/hardware/pdf/warranty_claim_slip.h"
#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tests/support/await_task.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/pdf_reader.h"

#include <gtest/gtest.h>

namespace tavro::emi_and_slip_test {

using test::awaitTask;

// Places the order at 04:00 UTC on 31 January 2025, which is 10:00 the same day in Dhaka (UTC+6),
// so that due dates start from a month end. Amounts are in minor units, 100 to the taka: a total
// of 10000 is Tk 100. Fields not set here, such as the customer and the provider, keep their
// defaults until a test fills them.
EmiInvoiceData order(qint64 total, int months, qint64 monthly, qint64 down = 0) {
  EmiInvoiceData d;
  d.invoiceNumber = QStringLiteral("ORD-20250131-0042");
  d.totalPriceMinor = total;
  d.months = months;
  d.monthlyInstallmentMinor = monthly;
  d.downPaymentMinor = down;
  d.placedAt = QDateTime(QDate(2025, 1, 31), QTime(4, 0), Qt::UTC);
  return d;
}

// Comparing the amounts as one list checks the number of instalments together with the value of
// each.
QList<qint64> amounts(const QList<EmiInstallment> &schedule) {
  QList<qint64> out;
  for (const EmiInstallment &step : schedule) out << step.amountMinor;
  return out;
}

TEST(EmiSchedule, StepsUseUpTheFinancedAmountAndTheLastPaysTheRest) {
  struct Case {
    qint64 monthly;
    QList<qint64> expected;
  };
  // With no monthly amount given, 10000 over 3 is 3333.33, rounded up to 3334; two of those leave
  // 3332 for the last. A monthly 3000 leaves 4000 at the end. A monthly 6000 is cut to the 4000
  // still open in the second step, so the third pays 0. All three lists add up to 10000.
  for (const Case &c : {Case{0, {3334, 3334, 3332}}, Case{3000, {3000, 3000, 4000}}, Case{6000, {6000, 4000, 0}}}) {
    EXPECT_EQ(amounts(buildEmiSchedule(order(10000, 3, c.monthly))), c.expected) << c.monthly;
  }
  // A down payment comes off first; at or above the price nothing is financed.
  EXPECT_EQ(amounts(buildEmiSchedule(order(12000, 2, 0, 2000))), (QList<qint64>{5000, 5000}));
  // The down payment exceeds the price by 5000, yet the schedule keeps its two steps at 0 and
  // neither turns negative.
  EXPECT_EQ(amounts(buildEmiSchedule(order(10000, 2, 0, 15000))), (QList<qint64>{0, 0}));
  // Zero months still gives one instalment; a negative down payment finances the whole price.
  EXPECT_EQ(amounts(buildEmiSchedule(order(10000, 0, 0, -50))), (QList<qint64>{10000}));
  // Plain subtraction would give 10000 - (-50) = 10050, so this pins the down payment being held
  // at zero from below.
  EXPECT_EQ(order(10000, 3, 0, -50).financedMinor(), 10000);
}

TEST(EmiSchedule, DueDatesCountMonthsFromTheDhakaDateAndKeepToMonthEnds) {
  // Each date is counted from the order date and not from the date before it. Stepping on from 28
  // February would give 28 March, while the second instalment is due on 31 March.
  const QList<EmiInstallment> schedule = buildEmiSchedule(order(10000, 3, 0));
  EXPECT_EQ(schedule[0].dueDate, QDate(2025, 2, 28));
  EXPECT_EQ(schedule[1].dueDate, QDate(2025, 3, 31));
  EXPECT_EQ(schedule[2].dueDate, QDate(2025, 4, 30));
  // 2024 is a leap year, so 31 January is cut back to the 29th.
  EXPECT_EQ(addMonthsClamped(QDate(2024, 1, 31), 1), QDate(2024, 2, 29));
  // Fourteen months cross two year ends, and since the 15th exists in January the day stays as it
  // is.
  EXPECT_EQ(addMonthsClamped(QDate(2024, 11, 15), 14), QDate(2026, 1, 15));

  // 30 January 20:00 UTC is already 31 January in Dhaka.
  EmiInvoiceData late = order(10000, 1, 0);
  late.placedAt = QDateTime(QDate(2025, 1, 30), QTime(20, 0), Qt::UTC);
  EXPECT_EQ(buildEmiSchedule(late)[0].dueDate, QDate(2025, 2, 28));
}

TEST(EmiInvoiceFacts, RowsFollowTheOrder) {
  // One month brings out the singular "month", and 10000000 minor units print as Tk 100,000.
  EmiInvoiceData d = order(10000000, 1, 0, 0);
  // The spaces check that the code is trimmed before it is matched; row 7 must still read
  // "In-house".
  d.provider = QStringLiteral(" in_house ");
  d.customerName = QStringLiteral("Farhana Yasmin");
  // A phone of nothing but spaces counts as absent, so the key list below has no row for it.
  d.customerPhone = QStringLiteral("  ");
  const QList<pdf::KeyValue> rows = emiInvoiceFactRows(d, false, QStringLiteral("en_BD"));
  QStringList keys;
  for (const pdf::KeyValue &kv : rows) keys << kv.first;
  // The whole list is compared because the checks below pick rows by index. It has no "Down
  // payment" row while that amount is 0.
  EXPECT_EQ(keys, (QStringList{"Invoice no.", "Date", "Customer", "Total price", "Financed amount", "Tenure",
                               "Monthly instalment", "Provider"}));
  EXPECT_EQ(rows[1].second, QStringLiteral("2025-01-31 10:00"));
  EXPECT_EQ(rows[3].second, QStringLiteral("Tk 100,000"));
  EXPECT_EQ(rows[5].second, QStringLiteral("1 month"));
  EXPECT_EQ(rows[7].second, QStringLiteral("In-house"));
  // The facts print the months as stored, even though buildEmiSchedule makes one instalment out of
  // zero months.
  d.months = 0;
  EXPECT_EQ(emiInvoiceFactRows(d, false, QStringLiteral("en_BD"))[5].second, QStringLiteral("0 months"));
  EXPECT_EQ(emiInvoiceFactRows(d, true, QStringLiteral("bn_BD"))[5].second, QStringLiteral("০ মাস"));
  EXPECT_EQ(emiInvoiceFactRows(d, true, QStringLiteral("bn_BD"))[1].second, QStringLiteral("২০২৫-০১-৩১ ১০:০০"));
  EXPECT_EQ(emiProviderLabel(QStringLiteral("in_house"), true), QStringLiteral("নিজস্ব"));
  // A provider that is not a known code is returned unchanged.
  EXPECT_EQ(emiProviderLabel(QStringLiteral("City Bank"), false), QStringLiteral("City Bank"));

  // A down payment above zero adds a row at index 4, between the total price and the financed
  // amount, and moves the rows after it down by one.
  d.downPaymentMinor = 2500000;
  EXPECT_EQ(emiInvoiceFactRows(d, false, QStringLiteral("en_BD"))[4],
            (pdf::KeyValue{QStringLiteral("Down payment"), QStringLiteral("Tk 25,000")}));
}

TEST(EmiInvoiceHeader, StatutoryLineOnlyWhenOneNumberIsPrintable) {
  // The name is blank and the BIN is all zeros, so neither is printable; the TIN alone keeps the
  // statutory line, with a dash in place of the BIN. The blank name leaves no empty line at the
  // top.
  EmiInvoiceShop shop{QStringLiteral(" "), QStringLiteral("000"), QStringLiteral("123456789012"),
                      QStringLiteral("Road 11, Banani")};
  EXPECT_EQ(emiInvoiceHeaderLines(shop, false),
            (QStringList{QStringLiteral("Road 11, Banani"), QStringLiteral("BIN: -   TIN: 123456789012")}));
  // Zeros with a hyphen count as no number either. With both numbers unprintable the line goes
  // away altogether and does not read as two dashes.
  shop.tin = QStringLiteral("0-0");
  EXPECT_EQ(emiInvoiceHeaderLines(shop, false), QStringList{QStringLiteral("Road 11, Banani")});
}

TEST(EmiInvoicePage, ReadsBackWithScheduleAndTotal) {
  for (bool bn : {false, true}) {
    // 4500000 less 900000 leaves 3600000, the Tk 36,000 looked for below, in six instalments of
    // 600000. Counted from 31 January, the sixth falls on 31 July.
    EmiInvoiceData d = order(4500000, 6, 0, 900000);
    d.customerName = bn ? QStringLiteral("ফারহানা ইয়াসমিন") : QStringLiteral("Farhana Yasmin");
    d.provider = QStringLiteral("in_house");
    const EmiInvoiceShop shop{bn ? QStringLiteral("বনানী মোবাইল জোন") : QStringLiteral("Banani Mobile Zone"), QStringLiteral("004512345-0101"),
                              std::nullopt, QStringLiteral("Road 11, Banani, Dhaka")};
    const QByteArray bytes = awaitTask(renderEmiInvoiceA4Pdf(d, bn, shop));
    const test::ReadPdf pdf =
        test::readPdfIntoGallery(bytes, bn ? QStringLiteral("emi-invoice-bn") : QStringLiteral("emi-invoice-en"));
    // This must stop the test on failure, because pageTexts[0] is read next.
    ASSERT_EQ(pdf.pageCount(), 1);
    // simplified() turns each run of white space into one space. The header line has three spaces
    // between BIN and TIN, so the needle further down is written with one.
    const QString text = pdf.pageTexts[0].simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("ORD-20250131-0042")));
    EXPECT_TRUE(text.contains(bn ? QStringLiteral("২০২৫-০৭-৩১") : QStringLiteral("2025-07-31")));  // the sixth due date
    if (!bn) {
      EXPECT_TRUE(text.contains(QStringLiteral("INSTALMENT SCHEDULE")));
      EXPECT_TRUE(text.contains(QStringLiteral("Total financed")));
      EXPECT_TRUE(text.contains(QStringLiteral("Tk 36,000")));
      EXPECT_TRUE(text.contains(QStringLiteral("BIN: 004512345-0101 TIN: -")));
    } else {
      // Checks that the bold Bengali face is named among the PDF's fonts.
      EXPECT_TRUE(pdf.fonts.contains(QStringLiteral("NotoSansBengali-Bold"))) << pdf.fonts.join(',').toStdString();
    }
  }
}

// A year's plan: the signing lines never stand alone on a sheet, and the Bengali paper has no Latin digit but in
// the order number.
TEST(EmiInvoicePage, AYearsScheduleKeepsItsSigningLinesWithTheNoteAndOneDigitForm) {
  for (bool bn : {false, true}) {
    // Twelve instalments of 1000000 use up the 12000000 exactly, so the last one equals the
    // others.
    EmiInvoiceData d = order(12000000, 12, 1000000, 0);
    d.customerName = bn ? QStringLiteral("ফারহানা ইয়াসমিন") : QStringLiteral("Farhana Yasmin");
    d.customerPhone = QStringLiteral("01711000222");
    d.provider = QStringLiteral("City Bank");
    const EmiInvoiceShop shop{bn ? QStringLiteral("বনানী মোবাইল জোন") : QStringLiteral("Banani Mobile Zone"), QStringLiteral("004512345-0101"),
                              QStringLiteral("123456789012"), QStringLiteral("Road 11, Banani, Dhaka")};
    const test::ReadPdf pdf = test::readPdfIntoGallery(awaitTask(renderEmiInvoiceA4Pdf(d, bn, shop)),
                                                       bn ? QStringLiteral("emi-invoice-12-bn") : QStringLiteral("emi-invoice-12-en"));
    // The number of pages is left open; what counts is which texts share the last one.
    ASSERT_GE(pdf.pageCount(), 1);
    const QString last = pdf.pageTexts.last().simplified();
    EXPECT_TRUE(last.contains(bn ? QStringLiteral("গ্রাহকের স্বাক্ষর") : QStringLiteral("Customer signature")));
    EXPECT_TRUE(last.contains(bn ? QStringLiteral("শুধুমাত্র তথ্যের জন্য") : QStringLiteral("informational"))) << "the note goes with the signing lines";
    if (bn) {
      QString all = pdf.pageTexts.join(QLatin1Char(' '));
      // These values print in Latin digits as they were stored, so they are taken out before the
      // scan. The optionals can be dereferenced because this test's shop sets all three.
      all.remove(d.invoiceNumber).remove(QStringLiteral("01711000222")).remove(*shop.bin).remove(*shop.tin).remove(*shop.address).remove(QStringLiteral("EMI"));
      // Bengali digits have code points of their own outside '0' to '9', so what fails here is an
      // amount, date or count that was not converted.
      for (const QChar c : all) EXPECT_FALSE(c >= QLatin1Char('0') && c <= QLatin1Char('9')) << all.toStdString();
    }
  }
}

// --- the warranty claim slip ------------------------------------------------------------------------------

WarrantyClaimSlipData claim() {
  // A claim with every optional row but the box filled in; tests change a copy to take rows away
  // or add them.
  WarrantyClaimSlipData d;
  d.claimNo = QStringLiteral("RMA-2025-0117");
  d.status = QStringLiteral("estimate_pending");
  d.warrantor = QStringLiteral("importer");
  d.intakeChannel = QStringLiteral("walk_in");
  // The spaces are there to be trimmed; the row must read R58W21ABC.
  d.serialNo = QStringLiteral(" R58W21ABC ");
  d.imei = QStringLiteral("356789104455661");
  d.customerName = QStringLiteral("Mahmudul Karim");
  d.customerPhone = QStringLiteral("01711000222");
  d.saleNo = QStringLiteral("GUL-FY2425-00731");
  d.problemDescription = QStringLiteral("Screen flickers after ten minutes; the phone gets hot while charging.");
  // 20:00 UTC on 1 March is 02:00 on 2 March in Dhaka, so the window prints from 2 March. Its end,
  // 04:00 UTC on 4 March, stays on the same day.
  d.estReadyFrom = QDateTime(QDate(2025, 3, 1), QTime(20, 0), Qt::UTC);
  d.estReadyTo = QDateTime(QDate(2025, 3, 4), QTime(4, 0), Qt::UTC);
  d.openedAt = QDateTime(QDate(2025, 2, 25), QTime(5, 30), Qt::UTC);
  return d;
}

const WarrantyClaimSlipShop kSlipShop{QStringLiteral("Gulshan Gadget House"), QStringLiteral("004512345-0101"),
                                      QStringLiteral("123456789012"), QStringLiteral("Police Plaza Concord, Gulshan 1")};

QStringList keysOf(const QList<pdf::KeyValue> &rows) {
  QStringList keys;
  for (const pdf::KeyValue &kv : rows) keys << kv.first;
  return keys;
}

TEST(WarrantyClaimSlipRows, OrderValuesAndRowsThatAlwaysStand) {
  // claim() has an opening time, so the first set of rows does not depend on this clock.
  test::FakeClock clock;
  WarrantyClaimSlipData d = claim();
  QList<pdf::KeyValue> rows = warrantyClaimSlipRows(d, false, clock);
  EXPECT_EQ(keysOf(rows), (QStringList{"Claim no.", "Status", "IMEI", "Serial", "Warrantor", "Channel", "Opened",
                                       "Est. ready", "Invoice", "Customer"}));
  EXPECT_EQ(rows[1].second, QStringLiteral("Estimate pending"));
  EXPECT_EQ(rows[3].second, QStringLiteral("R58W21ABC"));
  EXPECT_EQ(rows[6].second, QStringLiteral("2025-02-25 11:30"));
  EXPECT_EQ(rows[7].second, QStringLiteral("2025-03-02 – 2025-03-04"));
  // Name and phone share one row, joined by a middle dot.
  EXPECT_EQ(rows[9].second, QStringLiteral("Mahmudul Karim · 01711000222"));

  // A bare claim: the five rows that always stand, raw values as they come, the time of printing.
  WarrantyClaimSlipData bare;
  bare.status = QStringLiteral("on_hold");
  bare.warrantor = QStringLiteral("distributor");
  // A box that was handed in but is not required gives no row.
  bare.requiresBox = false;
  bare.boxPresent = true;
  // With no opening time the row takes the clock's: 18:05 UTC on 1 May is 00:05 on 2 May in Dhaka.
  clock.setNow(QDateTime(QDate(2025, 5, 1), QTime(18, 5), Qt::UTC));
  rows = warrantyClaimSlipRows(bare, false, clock);
  EXPECT_EQ(keysOf(rows), (QStringList{"Claim no.", "Status", "Warrantor", "Channel", "Opened"}));
  EXPECT_EQ(rows[1].second, QStringLiteral("on_hold"));
  EXPECT_EQ(rows[2].second, QStringLiteral("distributor"));
  EXPECT_EQ(rows[4].second, QStringLiteral("2025-05-02 00:05"));

  // One end of the window; a name without a phone; a required box not handed in; Bengali keeps IMEI.
  d.estReadyFrom.reset();
  d.customerPhone.reset();
  // The box row comes before the customer, which moves from index 9 to 10.
  d.requiresBox = true;
  rows = warrantyClaimSlipRows(d, true, clock);
  EXPECT_EQ(rows[2].first, QStringLiteral("IMEI"));
  EXPECT_EQ(rows[7], (pdf::KeyValue{QStringLiteral("সম্ভাব্য প্রস্তুত"), QStringLiteral("2025-03-04")}));
  EXPECT_EQ(rows[9], (pdf::KeyValue{QStringLiteral("বক্স"), QStringLiteral("প্রয়োজন · গৃহীত হয়নি")}));
  EXPECT_EQ(rows[10], (pdf::KeyValue{QStringLiteral("গ্রাহক"), QStringLiteral("Mahmudul Karim")}));
}

TEST(WarrantyClaimSlipThermal, ClosingSentenceWrapsOnNarrowPaperOnly) {
  test::FakeClock clock;
  WarrantyClaimSlipData d = claim();
  d.problemDescription.reset();
  const ReceiptDoc narrow = buildWarrantyClaimSlipDoc(d, false, kSlipShop, ReceiptWidth::mm58, clock);
  // The sentence has 36 characters and the paper 32 columns. The first 30 characters, up to
  // "your", fit; adding " unit." would not.
  const qsizetype at = narrow.lines.indexOf(QStringLiteral("Keep this slip to collect your"));
  // A missing line gives -1, so the test must stop before at + 1 is used as an index.
  ASSERT_GE(at, 0) << narrow.asText().toStdString();
  EXPECT_EQ(narrow.lines[at + 1], QStringLiteral("unit."));
  EXPECT_FALSE(narrow.asText().contains(QStringLiteral("Problem:")));
  EXPECT_EQ(narrow.lines.last(), QStringLiteral("Received by: ____________"));
  EXPECT_TRUE(narrow.lines.contains(QStringLiteral("IMEI: 356789104455661")));

  const ReceiptDoc wide = buildWarrantyClaimSlipDoc(d, false, kSlipShop, ReceiptWidth::mm80, clock);
  EXPECT_TRUE(wide.lines.contains(QStringLiteral("Keep this slip to collect your unit.")));
}

// On 58 mm paper every line keeps to the paper's 32 columns in both languages: a long address, a long name
// with its phone and a long serial go on in the next line, each whole.
TEST(WarrantyClaimSlipThermal, EveryLineFitsNarrowPaperAndTheCustomerIsWhole) {
  test::FakeClock clock;
  WarrantyClaimSlipData d = claim();
  // The name has 22 characters, the dot with its spaces 3 and the phone 12: 37 in all, too wide
  // for one line even without the label.
  d.customerName = QStringLiteral("Nusrat Jahan Chowdhury");
  d.customerPhone = QStringLiteral("01819-555555");
  // These 25 characters fit the paper alone, but "Serial: " before them makes 33, one column too
  // many.
  d.serialNo = QStringLiteral("SN-R58W21ABC-0045-7781-XX");
  WarrantyClaimSlipShop shop = kSlipShop;
  shop.address = QStringLiteral("Level 4, Police Plaza Concord, Road 144, Gulshan 1, Dhaka 1212");
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    const ReceiptDoc doc = buildWarrantyClaimSlipDoc(d, bn, shop, ReceiptWidth::mm58, clock);
    for (const QString &line : doc.lines) {
      // Width is measured in printer columns and not by QString length, which counts Bengali vowel
      // signs as characters of their own.
      EXPECT_LE(receipt_layout::displayWidth(line), 32) << line.toStdString();
    }
    // Joining with a space undoes a wrap between words. A serial broken in the middle would gain a
    // space here and fail the check below.
    const QString flowing = doc.lines.join(QLatin1Char(' ')).simplified();
    EXPECT_TRUE(flowing.contains(QStringLiteral("Nusrat Jahan Chowdhury · 01819-555555"))) << doc.asText().toStdString();
    EXPECT_TRUE(flowing.contains(QStringLiteral("SN-R58W21ABC-0045-7781-XX")));
    EXPECT_TRUE(flowing.contains(QStringLiteral("Road 144, Gulshan 1, Dhaka 1212")));
  }
}

TEST(WarrantyClaimSlipThermal, StatutoryLineAndSanitisedTexts) {
  test::FakeClock clock;
  WarrantyClaimSlipData d = claim();
  // ESC p and GS V are the ESC/POS commands that pulse the cash drawer and cut the paper; typed
  // into a description, they must not reach the printer as commands.
  d.problemDescription = QStringLiteral("Dead\x1b\x70 after a fall \x1dV into water");
  WarrantyClaimSlipShop shop = kSlipShop;
  shop.bin = QStringLiteral("000");
  const ReceiptDoc doc = buildWarrantyClaimSlipDoc(d, false, shop, ReceiptWidth::mm58, clock);
  const QString text = doc.asText();
  // The slip puts two spaces between the numbers where the A4 invoice header puts three, and
  // asText() is searched without simplifying.
  EXPECT_TRUE(text.contains(QStringLiteral("BIN: -  TIN: 123456789012")));
  EXPECT_FALSE(text.contains(QChar(0x1b)));
  EXPECT_FALSE(text.contains(QChar(0x1d)));
  // With the BIN already unprintable, losing the TIN removes the whole line.
  shop.tin.reset();
  EXPECT_FALSE(buildWarrantyClaimSlipDoc(d, false, shop, ReceiptWidth::mm58, clock).asText().contains(QStringLiteral("TIN")));

  // The job decodes cleanly: no stray printer command got through.
  ScopedRasterRendererOverride canvas(std::make_shared<CanvasRasterTextRenderer>(24.0));
  for (bool bn : {false, true}) {
    const ReceiptDoc printed = buildWarrantyClaimSlipDoc(claim(), bn, kSlipShop, ReceiptWidth::mm58, clock);
    const test::DecodedReceipt decoded = test::decodeEscPos(awaitTask(renderEscPos(printed)), ReceiptWidth::mm58);
    // Stops before the picture is saved if the job did not decode.
    ASSERT_TRUE(decoded.ok()) << decoded.error.toStdString();
    decoded.paper.save(test::galleryPngPath(bn ? QStringLiteral("warranty-slip-58mm-bn") : QStringLiteral("warranty-slip-58mm-en")));
  }
}

TEST(WarrantyClaimSlipPage, ReadsBackWithItsRowsInOrder) {
  test::FakeClock clock;
  for (bool bn : {false, true}) {
    const QByteArray bytes = awaitTask(renderWarrantyClaimSlipA4Pdf(claim(), bn, kSlipShop, clock));
    const test::ReadPdf pdf =
        test::readPdfIntoGallery(bytes, bn ? QStringLiteral("warranty-slip-bn") : QStringLiteral("warranty-slip-en"));
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.pageTexts[0].simplified();
    EXPECT_LT(text.indexOf(QStringLiteral("356789104455661")), text.indexOf(QStringLiteral("R58W21ABC")));
    EXPECT_TRUE(text.contains(QStringLiteral("RMA-2025-0117")));
    if (!bn) {
      // These are matched against simplified text, so the BIN and TIN stand one space apart.
      for (const char *needle : {"WARRANTY / RMA SLIP", "PROBLEM", "Screen flickers", "Keep this slip to collect your unit.",
                                 "Received by", "BIN: 004512345-0101 TIN: 123456789012"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
      }
    }
  }
}

}  // namespace tavro::emi_and_slip_test
