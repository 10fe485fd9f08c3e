// Every PDF the program writes, in English and in Bengali: the text a reader extracts from the file is the
// text the document laid out, line by line and page by page (Bengali vowel signs, reph and conjuncts
// included), and page one still looks as it did. A deliberate change of a page is stored again with
// TAVRO_UPDATE_GOLDEN=1.
#include "tavrolinde_mobile/src/hardware/pdf/buyback_voucher.h"
#include "tavrolinde_mobile/src/hardware/pdf/emi_invoice.h"
#include "tavrolinde_mobile/src/hardware/pdf/pdf_canvas.h"
#include "tavrolinde_mobile/src/hardware/pdf/receipt_a4_invoice.h"
#include "tavrolinde_mobile/src/hardware/pdf/register_reports.h"
#include "tavrolinde_mobile/src/hardware/pdf/supplier_papers.h"
#include "tavrolinde_mobile/src/hardware/pdf/warranty_claim_slip.h"
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/hardware/printer/serial_labels_doc.h"
#include "tests/support/await_task.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/pdf_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::pdf_text_layer_test {

using test::awaitTask;

// The text with every white space (and the line ends a reader makes up between runs) left out.
QString inkOnly(const QString &text) {
  // Both the laid out and the extracted text go through this function, so the comparison ignores
  // where spaces and line ends fall but still checks each remaining character and its order.
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    // U+FFFE, U+0002 and U+0000 are not white space to QChar::isSpace, so they are named one by
    // one. Left in, they would make a page differ without any printed character being wrong.
    if (!c.isSpace() && c != QChar(0xFFFE) && c != QChar(0x0002) && c != QChar(0)) out.append(c);
  }
  return out;
}

// Keeps the English and Bengali forms of a text side by side in the fixtures. The arguments are
// narrow literals, so they are decoded as UTF-8.
QString t(bool bn, const char *en, const char *bengali) { return QString::fromUtf8(bn ? bengali : en); }

// Long names with reph, conjuncts and vowel signs on both sides of their consonant, and Bengali digits.
const char *const kShopBn = "রহিম ফার্মেসি অ্যান্ড স্বাস্থ্যসেবা কেন্দ্র";
const char *const kShopEn = "Rahim Pharmacy and Health Care Centre";
const char *const kAddressBn = "বাড়ি ১২, সড়ক ৭, ধানমন্ডি, ঢাকা ১২০৫";
const char *const kAddressEn = "House 12, Road 7, Dhanmondi, Dhaka 1205";

// The renderer is handed finished texts, so the sums here are typed and not computed. Whoever
// changes an amount must carry it through the lines, the totals and the payments in both
// languages, and then store the golden again.
ReceiptA4Invoice invoiceFixture(bool bn) {
  ReceiptA4Invoice inv;
  inv.isBengali = bn;
  inv.title = t(bn, "Invoice", "ইনভয়েস");
  inv.businessName = t(bn, kShopEn, kShopBn);
  inv.address = t(bn, kAddressEn, kAddressBn);
  inv.bin = QStringLiteral("004512345-0101");
  inv.tin = QStringLiteral("-");
  inv.saleNo = QStringLiteral("DHK-01-FY2526-00042");
  inv.dateText = t(bn, "2026-03-05", "২০২৬-০৩-০৫");
  inv.timeText = t(bn, "20:30", "২০:৩০");
  inv.cashierName = t(bn, "Nasrin Akter", "নাসরিন আক্তার");
  // 20 at Tk 2.50 make 50, 3 at Tk 6 make 18 and one monitor costs 3,450: together Tk 3,518. One
  // line has a batch, one has a serial and one has neither, so each form of line is drawn.
  inv.lines = {
      ReceiptA4Line{1, t(bn, "Napa Extra 500mg", "নাপা এক্সট্রা ৫০০ মিগ্রা"), t(bn, "Batch NX2406", "ব্যাচ NX2406"), QString(),
                    t(bn, "20", "২০"), t(bn, "Tk 2.50", "৳ ২.৫০"), t(bn, "0%", "০%"), t(bn, "Tk 50.00", "৳ ৫০.০০")},
      ReceiptA4Line{2, t(bn, "Orsaline-N oral rehydration salts", "ওরস্যালাইন-এন খাবার স্যালাইন"), QString(), QString(),
                    t(bn, "3", "৩"), t(bn, "Tk 6.00", "৳ ৬.০০"), t(bn, "0%", "০%"), t(bn, "Tk 18.00", "৳ ১৮.০০")},
      ReceiptA4Line{3, t(bn, "Digital blood pressure monitor", "ডিজিটাল রক্তচাপ পরিমাপক যন্ত্র"), QString(),
                    t(bn, "Serial BP-77812", "সিরিয়াল BP-77812"), t(bn, "1", "১"), t(bn, "Tk 3,450.00", "৳ ৩,৪৫০.০০"),
                    t(bn, "15%", "১৫%"), t(bn, "Tk 3,450.00", "৳ ৩,৪৫০.০০")}};
  // The VAT is contained in the price and does not raise the total: 3,450 is 3,000 plus 15%, which
  // is 450. Subtotal and total are therefore both 3,518.
  inv.totals = {ReceiptA4Row{t(bn, "Subtotal", "উপমোট"), t(bn, "Tk 3,518.00", "৳ ৩,৫১৮.০০"), false},
                ReceiptA4Row{t(bn, "VAT (15%)", "ভ্যাট (১৫%)"), t(bn, "Tk 450.00", "৳ ৪৫০.০০"), false},
                ReceiptA4Row{t(bn, "TOTAL", "সর্বমোট"), t(bn, "Tk 3,518.00", "৳ ৩,৫১৮.০০"), true}};
  // 2,000 in cash and 1,518 by bKash settle the 3,518 in full, which is why the due account below
  // stays at Tk 500 from opening to closing.
  inv.payments = {ReceiptA4Row{t(bn, "Cash", "নগদ"), t(bn, "Tk 2,000.00", "৳ ২,০০০.০০"), false},
                  ReceiptA4Row{t(bn, "bKash", "বিকাশ"), t(bn, "Tk 1,518.00", "৳ ১,৫১৮.০০"), false}};
  inv.showWarranty = true;
  inv.warrantyTerms = t(bn, "Warranty covers manufacturing faults only.", "ওয়ারেন্টি শুধু উৎপাদনজনিত ত্রুটির জন্য প্রযোজ্য।");
  // The serial is the one on the monitor's invoice line; the two medicines have no warranty row.
  inv.warrantyRows = {ReceiptA4WarrantyRow{t(bn, "Digital blood pressure monitor", "ডিজিটাল রক্তচাপ পরিমাপক যন্ত্র"),
                                           QStringLiteral("BP-77812"), QString(), t(bn, "1 year", "১ বছর")}};
  inv.qrUrl = QStringLiteral("https://r.tavrolinde.example/rahim/DHK-01-FY2526-00042");
  inv.khataTitle = t(bn, "Due account", "বাকির খাতা");
  inv.khataRows = {KhataRow{KhataRowKind::opening, t(bn, "Previous due", "পূর্বের বাকি"), t(bn, "Tk 500.00", "৳ ৫০০.০০"), QString(), false},
                   KhataRow{KhataRowKind::closing, t(bn, "Now due", "বর্তমান বাকি"), t(bn, "Tk 500.00", "৳ ৫০০.০০"), QString(), true}};
  inv.note = t(bn, "Take after meals, twice a day.", "খাবারের পরে দিনে দুবার সেবন করুন।");
  return inv;
}

// 4200000 less the down payment of 600000 leaves 3600000, exactly six instalments of 600000, so no
// remainder falls on the last. The order date of 31 January makes the due dates run through short
// months.
EmiInvoiceData emiFixture(bool bn) {
  EmiInvoiceData d;
  d.invoiceNumber = QStringLiteral("ORD-2026-00731");
  d.totalPriceMinor = 4200000;
  d.months = 6;
  d.monthlyInstallmentMinor = 600000;
  d.downPaymentMinor = 600000;
  d.provider = QStringLiteral("bank_emi");
  d.customerName = t(bn, "Abdullah Al Mamun", "আব্দুল্লাহ আল মামুন");
  d.customerPhone = QStringLiteral("01819000444");
  d.placedAt = QDateTime(QDate(2026, 1, 31), QTime(8, 15), Qt::UTC);
  return d;
}

// Here the box is both required and present. The opening time is set, so the Opened row is fixed
// by the fixture; the estimated dates are a few days apart, so the window shows both of its ends.
WarrantyClaimSlipData slipFixture(bool bn) {
  WarrantyClaimSlipData d;
  d.claimNo = QStringLiteral("WC-2026-0117");
  d.status = QStringLiteral("received");
  d.warrantor = QStringLiteral("brand");
  d.intakeChannel = QStringLiteral("walk_in");
  d.serialNo = QStringLiteral("R58W21ABC");
  d.imei = QStringLiteral("356789104455661");
  d.customerName = t(bn, "Sharmin Akter", "শারমিন আক্তার চৌধুরী");
  d.customerPhone = QStringLiteral("01711000222");
  d.saleNo = QStringLiteral("GUL-FY2526-00731");
  d.problemDescription = t(bn, "The screen flickers and the phone restarts by itself while charging.",
                           "চার্জ দেওয়ার সময় স্ক্রিন ঝিকমিক করে এবং ফোন নিজে থেকে বন্ধ হয়ে আবার চালু হয়।");
  d.requiresBox = true;
  d.boxPresent = true;
  d.estReadyFrom = QDateTime(QDate(2026, 2, 10), QTime(4, 0), Qt::UTC);
  d.estReadyTo = QDateTime(QDate(2026, 2, 14), QTime(4, 0), Qt::UTC);
  d.openedAt = QDateTime(QDate(2026, 2, 1), QTime(5, 30), Qt::UTC);
  return d;
}

// The total and the number of entries are typed to match expenseRows: 12,500 + 150 + 1,300 =
// 13,950 in 3 entries. A row added there needs both changed here.
ExpensesReportPdfLabels expensesFixture(bool bn) {
  ExpensesReportPdfLabels l;
  l.title = t(bn, "Expense report", "খরচের রিপোর্ট");
  l.heading = t(bn, kShopEn, kShopBn);
  l.summary = {{t(bn, "Period", "সময়কাল"), t(bn, "1 Jan 2026 – 31 Mar 2026", "১ জানু ২০২৬ – ৩১ মার্চ ২০২৬")},
               {t(bn, "Category", "ধরন"), t(bn, "All categories", "সব ধরন")},
               {t(bn, "Generated", "তৈরি"), t(bn, "2 Apr 2026", "২ এপ্রিল ২০২৬")}};
  l.dateHeading = t(bn, "Date", "তারিখ");
  l.categoryHeading = t(bn, "Category", "ধরন");
  l.descriptionHeading = t(bn, "Description", "বিবরণ");
  l.amountHeading = t(bn, "Amount", "পরিমাণ");
  l.totalLabel = t(bn, "Total", "মোট");
  l.totalText = t(bn, "Tk 13,950.00", "৳ ১৩,৯৫০.০০");
  l.countText = t(bn, "3 entries", "৩টি এন্ট্রি");
  l.emptyText = t(bn, "No expenses.", "কোনো খরচ নেই।");
  return l;
}

// The first description is much longer than the other two, so rows with long and short texts stand
// in one table.
QList<ExpensesReportPdfRow> expenseRows(bool bn) {
  return {ExpensesReportPdfRow{t(bn, "3 Feb 2026", "৩ ফেব্রু ২০২৬"), t(bn, "Electricity", "বিদ্যুৎ বিল"),
                               t(bn, "Generator diesel for the load-shedding hours of the whole week",
                                 "সারা সপ্তাহের লোডশেডিংয়ের সময় জেনারেটরের ডিজেল, সাতমসজিদ রোডের পাম্প থেকে কেনা"),
                               t(bn, "Tk 12,500.00", "৳ ১২,৫০০.০০")},
          ExpensesReportPdfRow{t(bn, "9 Feb 2026", "৯ ফেব্রু ২০২৬"), t(bn, "Transport", "যাতায়াত"),
                               t(bn, "Rickshaw to the wholesale market", "পাইকারি বাজারে রিকশা ভাড়া"), t(bn, "Tk 150.00", "৳ ১৫০.০০")},
          ExpensesReportPdfRow{t(bn, "21 Mar 2026", "২১ মার্চ ২০২৬"), t(bn, "Cleaning", "পরিচ্ছন্নতা"),
                               t(bn, "Floor cleaner and phenyl", "মেঝে পরিষ্কারক ও ফিনাইল"), t(bn, "Tk 1,300.00", "৳ ১,৩০০.০০")}};
}

// The period named in the subtitle, the first quarter of 2026, covers both dates in ncdRows. "Q1"
// and "Asia/Dhaka" stay in Latin letters in the Bengali texts too, so those lines mix two scripts.
NcdRegisterPdfLabels ncdFixture(bool bn) {
  NcdRegisterPdfLabels l;
  l.title = t(bn, "NCD Controlled Register", "এনসিডি নিয়ন্ত্রিত নিবন্ধন");
  l.subtitle = t(bn, "2026 Q1 • All classes", "২০২৬ Q1 • সকল শ্রেণি");
  l.generatedLine = t(bn, "Generated: 2 Apr 2026, 10:15 (Asia/Dhaka)", "তৈরি: ২ এপ্রি, ২০২৬ ১০:১৫ (Asia/Dhaka)");
  l.dateHeading = t(bn, "Date", "তারিখ");
  l.drugHeading = t(bn, "Drug", "ওষুধ");
  l.classHeading = t(bn, "Class", "শ্রেণি");
  l.quantityHeading = t(bn, "Qty", "পরিমাণ");
  l.customerHeading = t(bn, "Customer", "গ্রাহক");
  l.prescriberHeading = t(bn, "Prescriber", "প্রেসক্রাইবার");
  l.pharmacistHeading = t(bn, "Pharmacist", "ফার্মাসিস্ট");
  l.emptyText = t(bn, "No entries in this period.", "এই সময়কালে কোনো এন্ট্রি নেই।");
  return l;
}

// The quantity is passed as a number and not as text, so its digits are left to the report. The
// second row has an empty text after the prescriber's name where the first has a number, so the
// register is drawn with and without it.
QList<NcdRegisterPdfRow> ncdRows(bool bn) {
  return {NcdRegisterPdfRow{t(bn, "12 Jan 2026, 18:40", "১২ জানু, ২০২৬ ১৮:৪০"), t(bn, "Rivotril • Clonazepam", "রিভোট্রিল • ক্লোনাজেপাম"),
                            QStringLiteral("B"), 10, t(bn, "Mohammad Rafiqul Islam", "মোহাম্মদ রফিকুল ইসলাম"),
                            t(bn, "Dr. Farzana Chowdhury", "ডা. ফারজানা চৌধুরী"), QStringLiteral("A-45871"),
                            t(bn, "Nasrin Akter", "নাসরিন আক্তার")},
          NcdRegisterPdfRow{t(bn, "3 Mar 2026, 11:05", "৩ মার্চ, ২০২৬ ১১:০৫"), t(bn, "Pethidine", "পেথিডিন"), QStringLiteral("A"), 2,
                            t(bn, "Shahnaz Parvin", "শাহনাজ পারভীন"), t(bn, "Dr. Kamrul Hasan", "ডা. কামরুল হাসান"), QString(),
                            t(bn, "Tanvir Hasan", "তানভীর হাসান")}};
}

// Makes a picture in memory, so the voucher needs no image files. A light box covers the middle:
// for 320 by 240 it starts at (80, 60) and measures 160 by 120, which makes a shifted or cropped
// photo visible on the page.
QByteArray pngOf(const QColor &colour, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  // The painter is a temporary that ends with this statement, so drawing is finished before the
  // image is saved.
  QPainter(&image).fillRect(QRect(w / 4, h / 4, w / 2, h / 2), QColor(240, 240, 240));
  QByteArray bytes;
  // The buffer writes straight into bytes, which is what the function returns.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Fills the seller, the nominee and the evidence, so that those parts of the voucher have
// something to lay out. The seller has an ID number; the nominee has an ID type and a status but
// no number set.
BuybackVoucherData buybackFixture(bool bn) {
  BuybackVoucherData d;
  d.recordId = QStringLiteral("48213");
  d.deviceName = QStringLiteral("iPhone 13");
  d.voucherNo = QStringLiteral("BB-2026-0091");
  d.amountMinor = 1500000;
  d.intakeNo = QStringLiteral("TI-0330");
  d.variant = t(bn, "128GB · Midnight", "১২৮জিবি · মিডনাইট");
  d.imei = QStringLiteral("353912110045678");
  d.serialNo = QStringLiteral("F2LXK9QWN72J");
  d.conditionGrade = QStringLiteral("grade_b");
  d.payoutMethod = QStringLiteral("bkash");
  d.branchName = t(bn, "Gulshan 1", "গুলশান ১");
  // 12:40 UTC is 18:40 in Dhaka on the same day.
  d.acquiredAt = QDateTime(QDate(2026, 3, 9), QTime(12, 40), Qt::UTC);
  d.accessories = QStringList{QStringLiteral("box"), QStringLiteral("charger")};
  d.sellerName = t(bn, "Abdullah Al Mamun", "আব্দুল্লাহ আল মামুন");
  d.sellerPhone = QStringLiteral("01819000444");
  d.sellerPhoneVerified = true;
  d.sellerFatherName = t(bn, "Abdul Karim", "আব্দুল করিম");
  d.sellerAddress = t(bn, kAddressEn, kAddressBn);
  d.sellerIdType = QStringLiteral("nid");
  d.sellerIdNumber = QStringLiteral("1994261234567");
  d.nomineeName = t(bn, "Sharmin Akter", "শারমিন আক্তার");
  d.nomineeRelation = QStringLiteral("spouse");
  d.nomineePhone = QStringLiteral("01711000222");
  d.nomineeIdType = QStringLiteral("nid");
  d.nomineeIdStatus = BuybackVoucherIdStatus::keyMissing;
  d.fullIdentityCheck = true;
  d.consentRecorded = true;
  d.consentVideoCaptured = true;
  // One picture is wider than tall and the other taller than wide, so both shapes have to be
  // fitted.
  d.evidenceImages = QList<BuybackVoucherEvidenceImage>{
      {t(bn, "Device photo 1", "ডিভাইস ছবি ১"), pngOf(QColor(30, 90, 160), 320, 240)},
      {t(bn, "Device photo 2", "ডিভাইস ছবি ২"), pngOf(QColor(160, 60, 30), 240, 320)}};
  return d;
}

// The closing balance follows from statementRows: 10,000 opening + 42,500 invoiced - 20,000 paid =
// 32,500. The verdict repeats that amount, so the opening, the rows, the closing and the verdict
// have to be changed together.
SupplierStatementPdfLabels statementFixture(bool bn) {
  SupplierStatementPdfLabels l;
  l.title = t(bn, "Supplier statement", "সরবরাহকারীর বিবরণী");
  l.businessName = t(bn, kShopEn, kShopBn);
  l.address = t(bn, kAddressEn, kAddressBn);
  l.statutoryLine = QStringLiteral("BIN 004512345-0101");
  l.notTaxInvoice = t(bn, "This is not a tax invoice", "এটি কর চালান নয়");
  l.generatedAt = t(bn, "Generated 2 Apr 2026, 10:15", "তৈরি ২ এপ্রিল ২০২৬, ১০:১৫");
  l.partyCaption = t(bn, "Supplier", "সরবরাহকারী");
  l.partyName = t(bn, "Square Pharmaceuticals Distribution", "স্কয়ার ফার্মাসিউটিক্যালস ডিস্ট্রিবিউশন");
  l.partyLines = {t(bn, "Tejgaon Industrial Area, Dhaka", "তেজগাঁও শিল্প এলাকা, ঢাকা"), QStringLiteral("01713000111")};
  l.periodCaption = t(bn, "Period", "সময়কাল");
  l.periodText = t(bn, "1 Jan 2026 – 31 Mar 2026", "১ জানু ২০২৬ – ৩১ মার্চ ২০২৬");
  l.dateHeading = t(bn, "Date", "তারিখ");
  l.typeHeading = t(bn, "Type", "ধরন");
  l.referenceHeading = t(bn, "Reference", "রেফারেন্স");
  l.invoicedHeading = t(bn, "Invoiced", "চালানকৃত");
  l.paidHeading = t(bn, "Paid", "পরিশোধিত");
  l.balanceHeading = t(bn, "Balance", "ব্যালেন্স");
  l.openingLabel = t(bn, "Opening balance", "প্রারম্ভিক ব্যালেন্স");
  l.openingText = t(bn, "Tk 10,000.00", "৳ ১০,০০০.০০");
  l.closingLabel = t(bn, "Closing balance", "সমাপনী ব্যালেন্স");
  l.closingText = t(bn, "Tk 32,500.00", "৳ ৩২,৫০০.০০");
  l.verdict = t(bn, "We owe the supplier", "আমরা সরবরাহকারীর কাছে ঋণী");
  l.verdictAmount = t(bn, "Tk 32,500.00", "৳ ৩২,৫০০.০০");
  l.squareNote = t(bn, "Please confirm the closing balance.", "অনুগ্রহ করে সমাপনী ব্যালেন্স নিশ্চিত করুন।");
  l.emptyText = t(bn, "No transactions in this period.", "এই সময়কালে কোনো লেনদেন নেই।");
  l.ourSignature = t(bn, "For the shop", "দোকানের পক্ষে");
  l.partySignature = t(bn, "For the supplier", "সরবরাহকারীর পক্ষে");
  l.footer = t(bn, "Printed by Tavrolinde", "Tavrolinde থেকে মুদ্রিত");
  return l;
}

// An invoice leaves the paid column empty and a payment leaves the invoiced column empty. The
// balance runs from the opening 10,000 to 52,500 and then to 32,500.
QList<SupplierStatementPdfRow> statementRows(bool bn) {
  return {SupplierStatementPdfRow{t(bn, "5 Jan 2026", "৫ জানু ২০২৬"), t(bn, "Invoice", "চালান"), QStringLiteral("SQ-INV-8812"),
                                  t(bn, "Tk 42,500.00", "৳ ৪২,৫০০.০০"), QString(), t(bn, "Tk 52,500.00", "৳ ৫২,৫০০.০০")},
          SupplierStatementPdfRow{t(bn, "20 Feb 2026", "২০ ফেব্রু ২০২৬"), t(bn, "Payment", "পরিশোধ"), QStringLiteral("PAY-0042"),
                                  QString(), t(bn, "Tk 20,000.00", "৳ ২০,০০০.০০"), t(bn, "Tk 32,500.00", "৳ ৩২,৫০০.০০")}};
}

// The return value is typed to match memoRows: 700 + 540 = 1,240.
SupplierReturnMemoLabels memoFixture(bool bn) {
  SupplierReturnMemoLabels l;
  l.title = t(bn, "Supplier return memo", "সরবরাহকারী ফেরত মেমো");
  l.returnLine = t(bn, "Return SR-2026-0007", "ফেরত SR-2026-0007");
  l.supplierLine = t(bn, "Supplier: Square Pharmaceuticals Distribution", "সরবরাহকারী: স্কয়ার ফার্মাসিউটিক্যালস ডিস্ট্রিবিউশন");
  l.createdLine = t(bn, "Created 14 Mar 2026", "তৈরি ১৪ মার্চ ২০২৬");
  l.productHeading = t(bn, "Product", "পণ্য");
  l.identifierHeading = t(bn, "Batch", "ব্যাচ");
  l.qtyHeading = t(bn, "Qty", "পরিমাণ");
  l.unitCostHeading = t(bn, "Unit cost", "একক মূল্য");
  l.totalHeading = t(bn, "Total", "মোট");
  l.returnValueLine = t(bn, "Return value: Tk 1,240.00", "ফেরতের মূল্য: ৳ ১,২৪০.০০");
  l.signatureCaption = t(bn, "Received by the supplier", "সরবরাহকারী কর্তৃক গৃহীত");
  return l;
}

// 10 at Tk 70 make 700 and 12 at Tk 45 make 540. Quantities go in as numbers, while the money is
// already text.
QList<SupplierReturnMemoRow> memoRows(bool bn) {
  return {SupplierReturnMemoRow{t(bn, "Seclo 20 mg capsule (expired)", "সেকলো ২০ মিগ্রা ক্যাপসুল (মেয়াদোত্তীর্ণ)"), QStringLiteral("SC2411"),
                                10, t(bn, "Tk 70.00", "৳ ৭০.০০"), t(bn, "Tk 700.00", "৳ ৭০০.০০")},
          SupplierReturnMemoRow{t(bn, "Ace Plus tablet strip", "এইস প্লাস ট্যাবলেট স্ট্রিপ"), QStringLiteral("AP2502"), 12,
                                t(bn, "Tk 45.00", "৳ ৪৫.০০"), t(bn, "Tk 540.00", "৳ ৫৪০.০০")}};
}

// The barcode is a valid EAN-13, which rollFlowTemplate asks for: the weighted sum of the first
// twelve digits is 14 + 3 × 17 = 65, so the check digit is 5. The Bengali name is set in both
// languages, so the English roll label lays out Bengali text as well.
LabelData labelFixture(bool bn) {
  LabelData d;
  d.barcode = QStringLiteral("8941100500125");
  d.labelCode = QStringLiteral("TVP:P000042");
  d.name = t(bn, "Napa Extra 500mg", "নাপা এক্সট্রা ৫০০ মিগ্রা ট্যাবলেট");
  d.nameBn = QStringLiteral("প্যারাসিটামল ও ক্যাফেইন");
  d.price = t(bn, "Tk 25.00", "৳ ২৫.০০");
  d.mrp = t(bn, "Tk 30.00", "৳ ৩০.০০");
  d.batch = QStringLiteral("NX2406");
  d.expiry = t(bn, "12/2027", "১২/২০২৭");
  d.store = t(bn, "Rahim Pharmacy", "রহিম ফার্মেসি");
  return d;
}

// Names its fields in a list and sets no positions, in contrast to sheetFreeTemplate, which gives
// each element a place of its own.
LabelTemplate rollFlowTemplate() {
  LabelTemplate label;
  label.media = LabelMedia::roll;
  label.widthMm = 50;
  label.heightMm = 30;
  label.symbology = LabelSymbology::ean13;
  label.fields.fields = {QStringLiteral("name"), QStringLiteral("name_bn"), QStringLiteral("batch"), QStringLiteral("expiry"),
                         QStringLiteral("store"), QStringLiteral("price"), QStringLiteral("mrp"), QStringLiteral("barcode")};
  return label;
}

// The positions run to 98 across and 94 down on a label of 64 by 34 mm, so they are not
// millimetres. Read as left, top, width and height, the four texts take the columns from 3 to 63
// and the code starts at 66, so text and code do not overlap.
LabelTemplate sheetFreeTemplate() {
  LabelTemplate label;
  label.media = LabelMedia::sheet;
  label.widthMm = 64;
  label.heightMm = 34;
  label.gapMm = 3;
  label.symbology = LabelSymbology::qr;
  LabelElement name{QStringLiteral("name"), 3, 4, 60, 22, 9.0, QStringLiteral("left"), true};
  LabelElement store{QStringLiteral("store"), 3, 28, 60, 18, 7.0, QStringLiteral("left"), false};
  LabelElement price{QStringLiteral("price"), 3, 52, 60, 22, 11.0, QStringLiteral("left"), true};
  LabelElement mrp{QStringLiteral("mrp"), 3, 76, 60, 18, 7.0, QStringLiteral("right"), false};
  // The code has neither a font size nor an alignment, so both are left unset.
  LabelElement code{QStringLiteral("code"), 66, 8, 32, 84, std::nullopt, std::nullopt, false};
  label.fields.layout = {name, store, price, mrp, code};
  return label;
}

// Each unit has one of the two identifiers and lacks the other, and the second also has no variant
// text. The spaces around the first number test that it is tidied before it is printed; the text
// check alone would not show them, since inkOnly drops white space.
QList<SerialLabelUnit> serialUnits(bool bn) {
  return {SerialLabelUnit{t(bn, "Samsung Galaxy A55 5G", "স্যামসাং গ্যালাক্সি এ৫৫ ৫জি"), QStringLiteral(" 356789104455661 "),
                          std::nullopt, t(bn, "8/256GB Awesome Navy", "৮/২৫৬জিবি নেভি ব্লু"), t(bn, "New", "নতুন")},
          SerialLabelUnit{t(bn, "Walton Primo laptop charger", "ওয়ালটন প্রিমো ল্যাপটপ চার্জার"), std::nullopt,
                          QStringLiteral("WLT-CH-99812"), std::nullopt, t(bn, "Refurbished", "পুনর্নবীকৃত")}};
}

// The document is built when the test calls build and not when the list is made, because the text
// record has to exist by then. The name also serves as the file name of the golden.
struct PdfCase {
  QString name;
  bool bengali = false;
  std::function<QByteArray()> build;
};

// Lists each document twice, once per language. A document added here gets the text check at once,
// but its golden check fails until a golden is stored for both languages.
QList<PdfCase> everyPdf() {
  QList<PdfCase> cases;
  // The clock is static because the builders use it after this function has returned. It is set in
  // microseconds, hence the factor 1000, to 10:15 on 2 April 2026 in Dhaka, so a page that prints
  // the time comes out the same on each run.
  static const test::FakeClock clock(QDateTime(QDate(2026, 4, 2), QTime(4, 15), Qt::UTC).toMSecsSinceEpoch() * 1000);
  for (const bool bn : {false, true}) {
    const QString lang = bn ? QStringLiteral("bn") : QStringLiteral("en");
    // This helper may capture by reference since it is used only inside the loop. The builders
    // passed to it capture bn by value, because the loop variable is gone when they run.
    const auto add = [&](const char *name, std::function<QByteArray()> build) {
      cases.append(PdfCase{QString::fromLatin1(name) + QLatin1Char('-') + lang, bn, std::move(build)});
    };
    add("receipt-a4", [bn] { return awaitTask(renderReceiptA4InvoicePdf(invoiceFixture(bn))); });
    add("emi-invoice", [bn] {
      // The shop has no TIN here, so the statutory line is laid out with a dash; the warranty slip
      // below has both numbers.
      const EmiInvoiceShop shop{t(bn, kShopEn, kShopBn), QStringLiteral("004512345-0101"), std::nullopt, t(bn, kAddressEn, kAddressBn)};
      return awaitTask(renderEmiInvoiceA4Pdf(emiFixture(bn), bn, shop));
    });
    add("warranty-claim-slip", [bn] {
      const WarrantyClaimSlipShop shop{t(bn, kShopEn, kShopBn), QStringLiteral("004512345-0101"), QStringLiteral("123456789012"),
                                       t(bn, kAddressEn, kAddressBn)};
      return awaitTask(renderWarrantyClaimSlipA4Pdf(slipFixture(bn), bn, shop, clock));
    });
    add("expenses-report", [bn] { return awaitTask(buildExpensesReportPdf(expensesFixture(bn), expenseRows(bn))); });
    add("ncd-register", [bn] { return awaitTask(buildNcdRegisterPdf(ncdFixture(bn), ncdRows(bn))); });
    add("buyback-voucher", [bn] {
      const BuybackVoucherShop shop{t(bn, kShopEn, kShopBn), QStringLiteral("004512345-0101"), std::nullopt,
                                    t(bn, kAddressEn, kAddressBn)};
      return awaitTask(renderBuybackVoucherA4Pdf(buybackFixture(bn), bn, shop, clock));
    });
    add("supplier-statement", [bn] { return awaitTask(buildSupplierStatementPdf(statementFixture(bn), statementRows(bn))); });
    add("supplier-return-memo", [bn] { return awaitTask(buildSupplierReturnMemoPdf(memoFixture(bn), memoRows(bn))); });
    // The label builders return their bytes directly, so there is no task to await.
    add("labels-roll-flow", [bn] { return buildLabelPdf(rollFlowTemplate(), {LabelPrintItem{labelFixture(bn), 2}}); });
    add("labels-sheet-free", [bn] { return buildLabelPdf(sheetFreeTemplate(), {LabelPrintItem{labelFixture(bn), 5}}); });
    add("serial-labels", [bn] {
      return buildSerialLabelsPdf(bn, SerialLabelShop{t(bn, "Gulshan Gadget House", "গুলশান গ্যাজেট হাউস")}, serialUnits(bn), 58);
    });
  }
  return cases;
}

// The goldens lie in a folder beside this source file, found through the path the compiler was
// given. The source tree must therefore be in place when the test runs.
QString goldenPath(const QString &name) {
  return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/golden/") + name + QStringLiteral(".png");
}

// Page one drawn at a low resolution in grey: enough to see a line move or a block go missing.
constexpr int kGoldenDpi = 60;

// The share of pixels whose grey differs by more than a faint anti-aliasing step.
double differingShare(const QImage &a, const QImage &b) {
  // Images of different size count as wholly different. This also keeps the loop below inside both
  // images, as it takes its bounds from the first one alone.
  if (a.size() != b.size()) return 1;
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    // One byte is read for each pixel, so both images must be in Format_Grayscale8; the caller
    // converts them.
    const uchar *ra = a.constScanLine(y);
    const uchar *rb = b.constScanLine(y);
    // A difference of 48 out of 255 still passes and 49 counts.
    for (int x = 0; x < a.width(); ++x) differing += qAbs(int(ra[x]) - int(rb[x])) > 48 ? 1 : 0;
  }
  // The width is widened first so that the product is computed in 64 bits.
  return double(differing) / (qint64(a.width()) * a.height());
}

TEST(PdfTextLayer, EveryDocumentReadsBackAsItsLaidOutLinesAndItsFirstPageMatchesItsGolden) {
  // An unset variable or one that is not a number reads as 0, so a normal run compares and does
  // not overwrite.
  const bool update = qEnvironmentVariableIntValue("TAVRO_UPDATE_GOLDEN") == 1;
  for (const PdfCase &c : everyPdf()) {
    SCOPED_TRACE(c.name.toStdString());
    // The record must be made before the document is built, as it collects the lines while they
    // are laid out. A new one for each case is what makes a count of exactly one document right.
    pdf::ScopedPdfTextRecord record;
    const QByteArray bytes = c.build();
    ASSERT_EQ(record.documents().size(), 1);
    const QList<QStringList> laidOut = record.documents().first();
    // One reading gives both the text and the page images, so the low golden resolution is asked
    // for here already.
    const test::ReadPdf read = test::readPdf(bytes, kGoldenDpi);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // The loop uses the same index for the pages read and the pages laid out, so a different count
    // has to stop the test.
    ASSERT_EQ(read.pageCount(), laidOut.size());
    QString allLaidOut;
    for (int page = 0; page < read.pageCount(); ++page) {
      // The lines are joined without a separator because inkOnly would remove it anyway; the order
      // of the lines still counts.
      const QString expected = inkOnly(laidOut[page].join(QString()));
      const QString extracted = inkOnly(read.pageTexts[page]);
      EXPECT_EQ(extracted, expected) << "page " << page + 1 << "\nlaid out:  " << laidOut[page].join(QStringLiteral(" | ")).toStdString()
                                     << "\nread back: " << read.pageTexts[page].toStdString();
      allLaidOut += laidOut[page].join(QLatin1Char('\n'));
    }
    // The table holds what it claims: Bengali documents lay out Bengali words with signs and conjuncts.
    if (c.bengali) {
      // U+09CD is the sign that joins consonants into a conjunct. Without this check a fixture
      // could lose its difficult words and the test would still pass.
      EXPECT_TRUE(allLaidOut.contains(QChar(0x09CD))) << "no conjunct laid out";
      // U+09BF and U+09C7 are typed after their consonant but drawn before it, so text read back
      // in drawing order would come out wrong.
      EXPECT_TRUE(allLaidOut.contains(QChar(0x09BF)) || allLaidOut.contains(QChar(0x09C7))) << "no prefixed vowel sign laid out";
    }

    // Later pages are covered by the text comparison above but not by a picture.
    QImage page = read.pages.first().convertToFormat(QImage::Format_Grayscale8);
    // Saved before the comparison, so the picture is there to look at when the golden does not
    // match.
    page.save(test::galleryPngPath(QStringLiteral("pdf-") + c.name));
    const QString golden = goldenPath(c.name);
    if (update) {
      QDir().mkpath(QFileInfo(golden).absolutePath());
      ASSERT_TRUE(page.save(golden));
      // Comparing a page with the file just written from it would prove nothing. The text checks
      // have already run, so storing goldens does not skip them.
      continue;
    }
    const QImage stored(golden);
    ASSERT_FALSE(stored.isNull()) << "no golden at " << golden.toStdString() << " (TAVRO_UPDATE_GOLDEN=1 stores one)";
    // An A4 page at 60 dpi has about 496 by 702 pixels, some 348,000, so roughly 100 may differ.
    // On a smaller page the same share allows fewer.
    EXPECT_LE(differingShare(page, stored.convertToFormat(QImage::Format_Grayscale8)), 0.0003);
  }
}

// The words the issue named read back exactly, not as a glyph-by-glyph guess.
TEST(PdfTextLayer, BengaliWordsReadBackAsTyped) {
  // The words cover a reph, several conjuncts, the vowel sign U+09CC, which is drawn on both sides
  // of its consonant, and the taka sign with Bengali digits.
  const QStringList words{QStringLiteral("রহিম ফার্মেসি"), QStringLiteral("খরচের রিপোর্ট"), QStringLiteral("স্বাস্থ্য ক্ষমা কেন্দ্র প্রত্যয়ন"),
                          QStringLiteral("কৌশল ও গৌরব"), QStringLiteral("৳ ১২,৫০০.০০")};
  QList<pdf::BlockPtr> blocks;
  // Each text is a block of its own in the column, so each should come back as one line.
  for (const QString &w : words) blocks.append(pdf::text(w, pdf::TextStyle{14}));
  const QByteArray bytes = pdf::renderPdf(pdf::PdfDocumentSpec{pdf::column(blocks), pdf::PageMargins{40, 40, 40, 40}, {}});
  const test::ReadPdf read = test::readPdf(bytes);
  ASSERT_EQ(read.pageCount(), 1);
  // A reader may end lines with CR, LF or both, so any run of them is one break and empty pieces
  // are dropped.
  const QStringList lines = read.pageTexts[0].split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
  // Guards the loop, which indexes lines by the number of words.
  ASSERT_EQ(lines.size(), words.size()) << read.pageTexts[0].toStdString();
  // Only the ends are trimmed. Unlike the inkOnly comparison, this one also checks the spaces
  // between words.
  for (qsizetype i = 0; i < words.size(); ++i) EXPECT_EQ(lines[i].trimmed(), words[i]);
}

}  // namespace tavro::pdf_text_layer_test
