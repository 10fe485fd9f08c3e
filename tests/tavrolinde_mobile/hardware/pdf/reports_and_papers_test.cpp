// The expenses report, the drug register, the supplier statement and the supplier return memo read back
// from their PDFs.
#include "tavrolinde_mobile/src/hardware/pdf/register_reports.h"
#include "tavrolinde_mobile/src/hardware/pdf/supplier_papers.h"
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tests/support/await_task.h"
#include "tests/support/pdf_reader.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavro::reports_and_papers_test {

using test::awaitTask;

// Fills the labels both expense tests share, in Bengali or English. totalText and countText are
// left unset because they depend on the rows, so a test that reads them back has to set them
// first.
ExpensesReportPdfLabels expenseLabels(bool bn) {
  ExpensesReportPdfLabels l;
  l.title = bn ? QStringLiteral("খরচের রিপোর্ট") : QStringLiteral("Expense report");
  l.heading = bn ? QStringLiteral("লাজ ফার্মা ধানমন্ডি") : QStringLiteral("Lazz Pharma Dhanmondi");
  // Pairs of caption and value. The period and the generated date stay in English in both
  // languages, so a Bengali report built from these labels also mixes the two scripts.
  l.summary = {{bn ? QStringLiteral("সময়কাল") : QStringLiteral("Period"), QStringLiteral("1 Jan 2025 – 31 Mar 2025")},
               {bn ? QStringLiteral("ধরন") : QStringLiteral("Category"), bn ? QStringLiteral("সব ধরন") : QStringLiteral("All categories")},
               {bn ? QStringLiteral("তৈরি") : QStringLiteral("Generated"), QStringLiteral("2 Apr 2025")}};
  l.dateHeading = bn ? QStringLiteral("তারিখ") : QStringLiteral("Date");
  l.categoryHeading = bn ? QStringLiteral("ধরন") : QStringLiteral("Category");
  l.descriptionHeading = bn ? QStringLiteral("বিবরণ") : QStringLiteral("Description");
  l.amountHeading = bn ? QStringLiteral("পরিমাণ") : QStringLiteral("Amount");
  l.totalLabel = bn ? QStringLiteral("মোট") : QStringLiteral("Total");
  l.emptyText = bn ? QStringLiteral("কোনো খরচ নেই।") : QStringLiteral("No expenses.");
  return l;
}

TEST(ExpensesReportPdf, EmptyListAndEmptyHeading) {
  ExpensesReportPdfLabels l = expenseLabels(false);
  // Blank to a reader: spaces and a byte-order mark, as a name pasted from a spreadsheet can carry.
  l.heading = QStringLiteral("  \uFEFF ");
  l.totalText = QStringLiteral("Tk 0.00");
  l.countText = QStringLiteral("0 entries");
  // The empty second argument is the row list; the report still has to give one complete page
  // rather than an empty document.
  const test::ReadPdf pdf = test::readPdf(awaitTask(buildExpensesReportPdf(l, {})));
  ASSERT_EQ(pdf.pageCount(), 1);
  // simplified() turns each run of spaces and line breaks into one space, so a phrase is still
  // found where the page text breaks it over two lines.
  const QString text = pdf.pageTexts[0].simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("No expenses.")));
  EXPECT_TRUE(text.contains(QStringLiteral("0 entries")));
  // With no rows the column headings are left out as well, and the empty text stands in place of
  // the table.
  EXPECT_FALSE(text.contains(QStringLiteral("Description")));
  // The title is the first line: no blank heading above it.
  const std::optional<QRectF> title = pdf.find(0, QStringLiteral("Expense report"));
  ASSERT_TRUE(title);
  // Tops grow down the page, so a heading line made of nothing but blanks would push the title
  // below 34 and fail here.
  EXPECT_LT(title->top(), 28 + 6);
}

// Builds seventy rows in each language. One long description tests wrapping inside a cell, and the
// number of rows tests the page break.
TEST(ExpensesReportPdf, RowsWrapTheirDescriptionAndRunOverPages) {
  for (bool bn : {false, true}) {
    ExpensesReportPdfLabels l = expenseLabels(bn);
    QList<ExpensesReportPdfRow> rows;
    for (int i = 1; i <= 70; ++i) {
      // 1 + i % 28 keeps the day between 1 and 28, a date February has in any year: i = 27 gives
      // 28, i = 28 gives 1. The first row gets the long description so that it lands on the first
      // page, where the wrap is measured.
      rows << ExpensesReportPdfRow{QStringLiteral("%1 Feb 2025").arg(1 + i % 28),
                                   bn ? QStringLiteral("বিদ্যুৎ বিল") : QStringLiteral("Electricity"),
                                   i == 1 ? QStringLiteral("Generator diesel for the load-shedding hours of the whole "
                                                           "week, bought from the pump on Satmasjid Road with receipt")
                                          : QStringLiteral("Bill %1").arg(i),
                                   QStringLiteral("Tk 1,250.00")};
    }
    // Agrees with the rows: 70 × 1,250.00 = 87,500.00. The total reaches the builder as finished
    // text, so a change to the number of rows or to the amount has to be carried over here and
    // into countText by hand.
    l.totalText = QStringLiteral("Tk 87,500.00");
    l.countText = bn ? QStringLiteral("70টি এন্ট্রি") : QStringLiteral("70 entries");
    // The gallery name differs by language, so the two passes of the loop do not share one name.
    const test::ReadPdf pdf = test::readPdfIntoGallery(awaitTask(buildExpensesReportPdf(l, rows)),
                                                       bn ? QStringLiteral("expenses-report-bn") : QStringLiteral("expenses-report-en"));
    ASSERT_GE(pdf.pageCount(), 2);
    // The Bengali pass checks the page count alone; the searches below look for English words.
    if (bn) continue;
    const QString text = pdf.allText().simplified();
    // Counted over the text of the whole document, so one hit means the column headings are not
    // repeated on later pages. The supplier statement further down follows the opposite rule.
    EXPECT_EQ(text.count(QStringLiteral("Description")), 1);
    // pageHolding gives an index from zero, so the last page of two is 1. The entry count belongs
    // after the final row, wherever that row falls.
    EXPECT_EQ(pdf.pageHolding(QStringLiteral("70 entries")), pdf.pageCount() - 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Tk 87,500.00")));
    // The long description took more than one line of its cell.
    const std::optional<QRectF> first = pdf.find(0, QStringLiteral("Generator"));
    const std::optional<QRectF> end = pdf.find(0, QStringLiteral("receipt"));
    ASSERT_TRUE(first && end);
    // Both words come from the same description, one near its start and one at its end. On a
    // single line their tops would be about equal; a gap of more than 5 shows that the text
    // wrapped instead of being cut off or running into the amount column.
    EXPECT_GT(end->top(), first->top() + 5);
  }
}

// The count line is printed as the caller words it: the builder does not turn "1 entries" into a
// singular. The row also has no description, which must not stop the report from being built.
TEST(ExpensesReportPdf, OneEntryStillSaysEntries) {
  ExpensesReportPdfLabels l = expenseLabels(false);
  l.countText = QStringLiteral("1 entries");
  const QList<ExpensesReportPdfRow> rows{{QStringLiteral("3 Feb 2025"), QStringLiteral("Rent"), QString(), QStringLiteral("Tk 25,000.00")}};
  const test::ReadPdf pdf = test::readPdf(awaitTask(buildExpensesReportPdf(l, rows)));
  EXPECT_TRUE(pdf.allText().contains(QStringLiteral("1 entries")));
}

// The texts go into the struct by position. They are all strings, so a field added or moved in the
// middle of the struct would shift the headings without a compile error. The bengali flag is not
// given and keeps its default.
NcdRegisterPdfLabels ncdLabels() {
  return {QStringLiteral("NCD Controlled Register"), QStringLiteral("2025 Q1 • All classes"),
          QStringLiteral("Generated: Apr 2, 2025, 10:15 AM (Asia/Dhaka)"), QStringLiteral("Date"), QStringLiteral("Drug"),
          QStringLiteral("Class"), QStringLiteral("Qty"), QStringLiteral("Customer"), QStringLiteral("Prescriber"),
          QStringLiteral("Pharmacist"), QStringLiteral("No entries in this period.")};
}

TEST(NcdRegisterPdf, EmptyQuarterAndPrescriberTexts) {
  const test::ReadPdf empty = test::readPdf(awaitTask(buildNcdRegisterPdf(ncdLabels(), {})));
  ASSERT_EQ(empty.pageCount(), 1);
  EXPECT_TRUE(empty.pageTexts[0].contains(QStringLiteral("No entries in this period.")));
  // A quarter without entries shows its empty text and no column headings, as the expense report
  // does.
  EXPECT_FALSE(empty.pageTexts[0].contains(QStringLiteral("Pharmacist")));

  QList<NcdRegisterPdfRow> rows;
  for (int i = 0; i < 80; ++i) {
    // Only the first row lacks a registration number; the others run from A-10001 to A-10079. That
    // puts both forms of the prescriber cell into one document.
    rows << NcdRegisterPdfRow{QStringLiteral("Jan %1, 2025, 4:05 PM").arg(1 + i % 30), QStringLiteral("Pethidine • Pethidine HCl"),
                              QStringLiteral("A"), 2, QStringLiteral("Customer %1").arg(i), QStringLiteral("Dr. Selina Haque"),
                              i == 0 ? QString() : QStringLiteral("A-%1").arg(10000 + i), QStringLiteral("Nasrin Akter")};
  }
  const test::ReadPdf pdf = test::readPdfIntoGallery(awaitTask(buildNcdRegisterPdf(ncdLabels(), rows)),
                                                     QStringLiteral("ncd-register-en"));
  ASSERT_GE(pdf.pageCount(), 2);
  // A prescriber without a registration number is printed as the name alone, with no empty pair of
  // brackets after it.
  EXPECT_FALSE(pdf.allText().contains(QStringLiteral("()")));
  // The number of the last row, 10000 + 79, so finding it also shows that the rows were carried
  // through to the end of the last page.
  EXPECT_TRUE(pdf.allText().contains(QStringLiteral("(A-10079)")));
  // One hit in two or more pages: the register prints its column headings once.
  EXPECT_EQ(pdf.allText().count(QStringLiteral("Prescriber")), 1);
}

// Takes the same positions as the English labels; the flag is then set by name.
NcdRegisterPdfLabels ncdLabelsBn() {
  NcdRegisterPdfLabels l{QStringLiteral("এনসিডি নিয়ন্ত্রিত নিবন্ধন"), QStringLiteral("2025 Q1 • সকল শ্রেণি"),
                         QStringLiteral("তৈরি: ২ এপ্রি, ২০২৫ ১০:১৫ AM (Asia/Dhaka)"), QStringLiteral("তারিখ"), QStringLiteral("ওষুধ"),
                         QStringLiteral("শ্রেণি"), QStringLiteral("পরিমাণ"), QStringLiteral("গ্রাহক"), QStringLiteral("প্রেসক্রাইবার"),
                         QStringLiteral("ফার্মাসিস্ট"), QStringLiteral("এই সময়কালে কোনো এন্ট্রি নেই।")};
  // The rows carry the quantity as a number, which the builder has to write out itself. The label
  // texts alone do not tell it which digits to use, so the language is stated here.
  l.bengali = true;
  return l;
}

// Looks at the names of the fonts in the PDF, because extracted text reads the same whichever face
// drew it. Both weights must be there, bold and regular.
TEST(NcdRegisterPdf, BengaliRegisterUsesTheBengaliFace) {
  const QList<NcdRegisterPdfRow> rows{{QStringLiteral("১২ জানু, ২০২৫"), QStringLiteral("পেথিডিন"), QStringLiteral("A"), 1,
                                       QStringLiteral("রহিম উদ্দিন"), QStringLiteral("ডা. সেলিনা হক"), QStringLiteral("A-12345"),
                                       QStringLiteral("নাসরিন আক্তার")}};
  const test::ReadPdf pdf = test::readPdf(awaitTask(buildNcdRegisterPdf(ncdLabelsBn(), rows)));
  ASSERT_EQ(pdf.pageCount(), 1);
  EXPECT_TRUE(pdf.fonts.contains(QStringLiteral("NotoSansBengali-Bold")));
  EXPECT_TRUE(pdf.fonts.contains(QStringLiteral("NotoSansBengali-Regular")));
}

// A quarter's register in Bengali runs over as many pages as in English, its heading once, and its
// quantities in the Bengali digits its dates are written in.
TEST(NcdRegisterPdf, BengaliRegisterRunsOverPagesInBengaliDigits) {
  // Writes the test's own days and customer numbers in Bengali digits. Were they in 0-9, the
  // search at the end would fail on the test's input and say nothing about the builder.
  const auto bn = [](int value) { return localizedInt(value, true); };
  QList<NcdRegisterPdfRow> rows;
  for (int i = 0; i < 80; ++i) {
    // The quantities 12, 13 and 14 go in as integers, so any 0-9 digit found in their place was
    // written by the builder. Two digits each show that the whole number is converted.
    rows << NcdRegisterPdfRow{bn(1 + i % 30) + QStringLiteral(" জানু, ২০২৫ ৪:০৫ PM"), QStringLiteral("পেথিডিন • পেথিডিন হাইড্রোক্লোরাইড"),
                              QStringLiteral("A"), 12 + i % 3, QStringLiteral("গ্রাহক ") + bn(i), QStringLiteral("ডা. সেলিনা হক"),
                              i == 0 ? QString() : QStringLiteral("A-%1").arg(10000 + i), QStringLiteral("নাসরিন আক্তার")};
  }
  const test::ReadPdf pdf = test::readPdfIntoGallery(awaitTask(buildNcdRegisterPdf(ncdLabelsBn(), rows)), QStringLiteral("ncd-register-bn"));
  ASSERT_GE(pdf.pageCount(), 2);
  EXPECT_EQ(pdf.allText().count(QStringLiteral("প্রেসক্রাইবার")), 1);
  // A copy that can be edited: the two places where 0-9 digits are allowed are cut out first, and
  // whatever digits are left count as errors.
  QString text = pdf.allText();
  // The prescribers' registration numbers are written as they are issued, the quarter as the page names it.
  text.remove(ncdLabelsBn().subtitle);
  text.remove(QRegularExpression(QStringLiteral("A-\\d+")));
  // The dates, the times and the generated line are already in Bengali digits, so after the
  // removals a match points to a quantity. The text is printed on failure to show which one.
  EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9]")))) << text.toStdString();
}

// --- supplier papers ----------------------------------------------------------------------------------

QString money(qint64 minor) { return receiptMoneyText(minor, false, true); }

TEST(SupplierStatementTexts, BalancesAndKinds) {
  // Amounts are in hundredths, so 250000 reads 2,500.00. A balance below zero means the supplier
  // was paid ahead: the minus sign is dropped and the word in brackets carries the direction
  // instead.
  EXPECT_EQ(supplierStatementBalanceText(-250000, money, false), QStringLiteral("Tk 2,500.00 (advance)"));
  // The language flag changes the bracketed word alone. The figure comes from the money function
  // passed in, which gives the same digits for both languages.
  EXPECT_EQ(supplierStatementBalanceText(-250000, money, true), QStringLiteral("Tk 2,500.00 (অগ্রিম)"));
  // Zero is neither owed nor advance and gets no bracketed word.
  EXPECT_EQ(supplierStatementBalanceText(0, money, false), QStringLiteral("Tk 0.00"));
  EXPECT_EQ(supplierStatementRowLabel(QStringLiteral("payment_reversal"), false), QStringLiteral("Payment reversed"));
  EXPECT_EQ(supplierStatementRowLabel(QStringLiteral("credit_note"), true), QStringLiteral("ক্রেডিট নোট"));
  EXPECT_EQ(supplierStatementRowLabel(QStringLiteral("bill"), false), QStringLiteral("Invoice"));
}

// Builds the statement's labels from the supplier's caption and the closing balance in hundredths.
// The sign of the balance selects the wording: above zero is owed to the supplier, below zero is
// an advance, zero is square. For -250000 the closing text is "Tk 2,500.00 (advance)" and the
// verdict amount "Tk 2,500.00".
SupplierStatementPdfLabels statementLabels(const QString &party, qint64 closing) {
  SupplierStatementPdfLabels l;
  l.title = party + QStringLiteral(" account statement");
  l.businessName = QStringLiteral("Uttara Auto Parts");
  l.address = QStringLiteral("Sector 7, Uttara, Dhaka");
  l.statutoryLine = QStringLiteral("BIN: 004512345-0101");
  l.notTaxInvoice = QStringLiteral("Account statement - not a tax invoice");
  l.generatedAt = QStringLiteral("Apr 2, 2025 10:15 AM");
  l.partyCaption = party;
  l.partyName = QStringLiteral("Rangs Motors Ltd");
  l.partyLines = {QStringLiteral("01711000333"), QStringLiteral("Tejgaon I/A, Dhaka")};
  l.periodCaption = QStringLiteral("Statement period");
  l.periodText = QStringLiteral("Jan 3, 2025 - Mar 28, 2025");
  l.dateHeading = QStringLiteral("Date");
  l.typeHeading = QStringLiteral("Type");
  l.referenceHeading = QStringLiteral("Reference");
  l.invoicedHeading = QStringLiteral("Invoiced");
  l.paidHeading = QStringLiteral("Paid / credited");
  l.balanceHeading = QStringLiteral("Balance");
  l.openingLabel = QStringLiteral("Opening balance");
  l.openingText = money(0);
  l.closingLabel = QStringLiteral("Closing balance");
  l.closingText = supplierStatementBalanceText(closing, money, false);
  l.verdict = closing > 0 ? QStringLiteral("We owe this supplier")
                          : (closing < 0 ? QStringLiteral("Advance paid to this supplier") : QStringLiteral("Account is square"));
  // The sign is dropped because the verdict beside it already says who is ahead; with the sign
  // kept, an advance would be stated twice.
  l.verdictAmount = money(qAbs(closing));
  // Filled for a square account and left empty otherwise, so the note cannot contradict the
  // verdict.
  l.squareNote = closing == 0 ? QStringLiteral("Nothing is owed in either direction.") : QString();
  l.emptyText = QStringLiteral("No invoices, payments or credit notes yet.");
  l.ourSignature = QStringLiteral("Authorised signature");
  l.partySignature = party + QStringLiteral(" signature");
  return l;
}

TEST(SupplierStatementPdf, NoEntriesAndASquareAccount) {
  SupplierStatementPdfLabels l = statementLabels(QStringLiteral("Supplier"), 0);
  // Replaces the range of dates from the shared labels, since a statement without entries has no
  // first and last date to name.
  l.periodText = QStringLiteral("As of ") + l.generatedAt;
  const test::ReadPdf pdf = test::readPdf(awaitTask(buildSupplierStatementPdf(l, {})));
  ASSERT_EQ(pdf.pageCount(), 1);
  const QString text = pdf.pageTexts[0].simplified();
  // The title and the verdict are given in mixed case and expected in capitals, so the builder
  // raises them itself. The other texts are expected as they were given.
  for (const char *needle : {"As of Apr 2, 2025 10:15 AM", "No invoices, payments or credit notes yet.", "Opening balance",
                             "Closing balance", "ACCOUNT IS SQUARE", "Nothing is owed in either direction.",
                             "SUPPLIER ACCOUNT STATEMENT"}) {
    // EXPECT rather than ASSERT, so one absent text does not hide the others; the text is printed
    // to name the one that failed.
    EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
  }
}

// Sixty entries force a page break. Unlike the expense report and the drug register, the statement
// repeats its column headings on each page that has entries.
TEST(SupplierStatementPdf, AdvanceBalanceAndTheHeadingOnEveryPage) {
  SupplierStatementPdfLabels l = statementLabels(QStringLiteral("Parts supplier"), -250000);
  QList<SupplierStatementPdfRow> rows;
  for (int i = 1; i <= 60; ++i) {
    const bool payment = i % 3 == 0;
    // Every third entry is a payment: i = 3 leaves the invoiced cell empty and puts Tk 1,000.00
    // under paid, while i = 1 does the reverse. The balances are plain filler from Tk 10.00 to Tk
    // 600.00 and do not add up from the entries.
    rows << SupplierStatementPdfRow{QStringLiteral("Feb %1, 2025").arg(1 + i % 28),
                                    supplierStatementRowLabel(payment ? QStringLiteral("payment") : QStringLiteral("invoice"), false),
                                    i == 2 ? QStringLiteral("-") : QStringLiteral("INV-%1").arg(i),
                                    payment ? QString() : money(100000), payment ? money(100000) : QString(),
                                    supplierStatementBalanceText(i * 1000, money, false)};
  }
  l.truncatedNote = QStringLiteral("Only the most recent entries are shown. The closing balance covers the full account.");
  const test::ReadPdf pdf =
      test::readPdfIntoGallery(awaitTask(buildSupplierStatementPdf(l, rows)), QStringLiteral("supplier-statement-en"));
  ASSERT_GE(pdf.pageCount(), 2);
  for (int page = 0; page < pdf.pageCount(); ++page) {
    // The invoice references mark the pages that hold entries. A last page with just the closing
    // balance and the signatures has no table and is not required to show the headings.
    if (pdf.pageTexts[page].contains(QStringLiteral("INV-"))) {
      EXPECT_TRUE(pdf.pageTexts[page].contains(QStringLiteral("Paid / credited"))) << page;
    }
  }
  const QString text = pdf.allText().simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("Tk 2,500.00 (advance)")));
  EXPECT_TRUE(text.contains(QStringLiteral("ADVANCE PAID TO THIS SUPPLIER")));
  EXPECT_TRUE(text.contains(QStringLiteral("PARTS SUPPLIER ACCOUNT STATEMENT")));
  // The signature caption keeps its mixed case, unlike the title and the verdict.
  EXPECT_TRUE(text.contains(QStringLiteral("Parts supplier signature")));
}

// The Bengali statement: the same sixty entries run over as many pages as the English ones, each page with
// entries under the column headings.
SupplierStatementPdfLabels statementLabelsBn(qint64 closing) {
  // Starts from the English labels and overwrites them. The Bengali caption is passed in, so
  // partyCaption is right from the start; the statutory line and the verdict amount are kept as
  // they are. A text added to the English labels has to be overwritten here too, or it shows up in
  // English.
  SupplierStatementPdfLabels l = statementLabels(QStringLiteral("পার্টস সরবরাহকারী"), closing);
  // The shared function has already joined the caption to an English ending, so the title is put
  // together anew; the party signature below needs the same.
  l.title = l.partyCaption + QStringLiteral(" হিসাব বিবরণী");
  l.businessName = QStringLiteral("উত্তরা অটো পার্টস");
  l.address = QStringLiteral("সেক্টর ৭, উত্তরা, ঢাকা");
  l.notTaxInvoice = QStringLiteral("হিসাব বিবরণী - কর চালান নয়");
  l.generatedAt = QStringLiteral("২ এপ্রি, ২০২৫ ১০:১৫ AM");
  l.partyName = QStringLiteral("র‍্যাংগস মোটরস লিমিটেড");
  l.partyLines = {QStringLiteral("01711000333"), QStringLiteral("তেজগাঁও শিল্প এলাকা, ঢাকা")};
  l.periodCaption = QStringLiteral("বিবরণীর সময়কাল");
  l.periodText = QStringLiteral("৩ জানু, ২০২৫ - ২৮ মার্চ, ২০২৫");
  l.dateHeading = QStringLiteral("তারিখ");
  l.typeHeading = QStringLiteral("ধরন");
  l.referenceHeading = QStringLiteral("রেফারেন্স");
  l.invoicedHeading = QStringLiteral("ইনভয়েস");
  l.paidHeading = QStringLiteral("পরিশোধ / ক্রেডিট");
  l.balanceHeading = QStringLiteral("ব্যালেন্স");
  l.openingLabel = QStringLiteral("প্রারম্ভিক ব্যালেন্স");
  l.openingText = supplierStatementBalanceText(0, money, true);
  l.closingLabel = QStringLiteral("সমাপনী ব্যালেন্স");
  l.closingText = supplierStatementBalanceText(closing, money, true);
  // Fixed wording for an advance, whatever the closing balance is. These labels therefore suit a
  // balance below zero, such as the -250000 of the test below.
  l.verdict = QStringLiteral("এই সরবরাহকারীকে অগ্রিম দেওয়া");
  l.squareNote = QString();
  l.emptyText = QStringLiteral("এখনো কোনো ইনভয়েস, পেমেন্ট বা ক্রেডিট নোট নেই।");
  l.truncatedNote = QStringLiteral("শুধু সাম্প্রতিক লেনদেন দেখানো হয়েছে। সমাপনী ব্যালেন্স পুরো হিসাব ধরে।");
  l.ourSignature = QStringLiteral("অনুমোদিত স্বাক্ষর");
  l.partySignature = l.partyCaption + QStringLiteral("-এর স্বাক্ষর");
  return l;
}

// Both lists are filled in one loop from the same kinds, references and amounts, so the two
// documents differ in language alone and their page counts can be compared.
TEST(SupplierStatementPdf, TheBengaliStatementRunsOverTheSamePages) {
  QList<SupplierStatementPdfRow> en;
  QList<SupplierStatementPdfRow> bn;
  for (int i = 1; i <= 60; ++i) {
    const bool payment = i % 3 == 0;
    const QString kind = payment ? QStringLiteral("payment") : QStringLiteral("invoice");
    const QString ref = i == 2 ? QStringLiteral("-") : QStringLiteral("INV-%1").arg(i);
    const QString invoiced = payment ? QString() : money(100000);
    const QString paid = payment ? money(100000) : QString();
    en << SupplierStatementPdfRow{QStringLiteral("Feb %1, 2025").arg(1 + i % 28), supplierStatementRowLabel(kind, false), ref, invoiced,
                                  paid, supplierStatementBalanceText(i * 1000, money, false)};
    bn << SupplierStatementPdfRow{localizedInt(1 + i % 28, true) + QStringLiteral(" ফেব, ২০২৫"), supplierStatementRowLabel(kind, true), ref,
                                  invoiced, paid, supplierStatementBalanceText(i * 1000, money, true)};
  }
  SupplierStatementPdfLabels english = statementLabels(QStringLiteral("Parts supplier"), -250000);
  // The Bengali labels already carry this note. Without it the English document would have less to
  // print, and equal page counts would no longer mean that the rows take the same room.
  english.truncatedNote = QStringLiteral("Only the most recent entries are shown. The closing balance covers the full account.");
  const test::ReadPdf pdfEn = test::readPdf(awaitTask(buildSupplierStatementPdf(english, en)));
  const test::ReadPdf pdf =
      test::readPdfIntoGallery(awaitTask(buildSupplierStatementPdf(statementLabelsBn(-250000), bn)), QStringLiteral("supplier-statement-bn"));
  ASSERT_GE(pdf.pageCount(), 2);
  // Fails if Bengali text makes the rows taller, for instance by wrapping a cell that fits on one
  // line in English, so that the entries spill onto another page.
  EXPECT_EQ(pdf.pageCount(), pdfEn.pageCount());
  for (int page = 0; page < pdf.pageCount(); ++page) {
    if (pdf.pageTexts[page].contains(QStringLiteral("INV-"))) {
      EXPECT_TRUE(pdf.pageTexts[page].contains(QStringLiteral("পরিশোধ / ক্রেডিট"))) << page;
    }
  }
  const QString text = pdf.allText().simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("Tk 2,500.00 (অগ্রিম)"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("পার্টস সরবরাহকারী-এর স্বাক্ষর")));
  // Catches an English verdict or balance word left in the Bengali statement; the verdict would be
  // in capitals, as on the English page.
  EXPECT_FALSE(text.contains(QStringLiteral("ADVANCE")));
}

TEST(SupplierReturnMemo, IdentifierOfEachLine) {
  // The first two flags each ask for the serial heading by themselves, and with neither the column
  // is for batches. The third flag selects Bengali.
  EXPECT_EQ(supplierReturnIdentifierHeading(false, false, false), QStringLiteral("Batch"));
  EXPECT_EQ(supplierReturnIdentifierHeading(true, false, false), QStringLiteral("Serial / IMEI"));
  EXPECT_EQ(supplierReturnIdentifierHeading(false, true, true), QStringLiteral("সিরিয়াল / IMEI"));
  // The arguments stand in order of preference, and the first one with text is used: SN9 wins over
  // 3567 and u1.
  EXPECT_EQ(supplierReturnIdentifier(QStringLiteral("SN9"), QStringLiteral("3567"), QStringLiteral("u1"), std::nullopt),
            QStringLiteral("SN9"));
  // A single space counts as no value, so the choice moves on to 3567 instead of printing a blank
  // cell.
  EXPECT_EQ(supplierReturnIdentifier(QStringLiteral(" "), QStringLiteral("3567"), QStringLiteral("u1"), std::nullopt),
            QStringLiteral("3567"));
  EXPECT_EQ(supplierReturnIdentifier(std::nullopt, std::nullopt, QStringLiteral("u1"), std::nullopt), QStringLiteral("u1"));
  EXPECT_EQ(supplierReturnIdentifier(std::nullopt, std::nullopt, std::nullopt, QStringLiteral("B-77")), QStringLiteral("B-77"));
  // Nothing to identify the line by gives an empty text. QString compares null and empty as equal,
  // so this accepts either.
  EXPECT_EQ(supplierReturnIdentifier(std::nullopt, std::nullopt, std::nullopt, std::nullopt), QString());
}

TEST(SupplierReturnMemo, RowsRunOntoASecondPageWithoutTheHeading) {
  for (bool bn : {false, true}) {
    // Filled by position like the register's labels, so the order of these texts has to follow the
    // struct.
    SupplierReturnMemoLabels l{bn ? QStringLiteral("সরবরাহকারী ফেরত মেমো") : QStringLiteral("Supplier return memo"),
                               bn ? QStringLiteral("ফেরত #: SR-0042") : QStringLiteral("Return #: SR-0042"),
                               bn ? QStringLiteral("সরবরাহকারী: স্কয়ার ফার্মাসিউটিক্যালস") : QStringLiteral("Supplier: Square Pharmaceuticals"),
                               bn ? QStringLiteral("তৈরি: Mar 3, 2025") : QStringLiteral("Created: Mar 3, 2025"),
                               bn ? QStringLiteral("পণ্য") : QStringLiteral("Product"),
                               bn ? QStringLiteral("ব্যাচ") : QStringLiteral("Batch"),
                               bn ? QStringLiteral("পরিমাণ") : QStringLiteral("Qty"),
                               bn ? QStringLiteral("একক মূল্য") : QStringLiteral("Unit cost"),
                               bn ? QStringLiteral("মোট") : QStringLiteral("Total"),
                               (bn ? QStringLiteral("ফেরতের মূল্য: ") : QStringLiteral("Return value: ")) + money(4500000),
                               bn ? QStringLiteral("এসআর স্বাক্ষর") : QStringLiteral("SR signature")};
    QList<SupplierReturnMemoRow> rows;
    for (int i = 1; i <= 45; ++i) {
      // The figures agree: 10 units at Tk 100.00 make Tk 1,000.00 a row, and 45 rows make the Tk
      // 45,000.00 given as the return value above. The builder gets the money as text, so these
      // have to be changed together.
      rows << SupplierReturnMemoRow{bn ? QStringLiteral("সেকলো ২০ মিগ্রা %1").arg(i) : QStringLiteral("Seclo 20mg capsule %1").arg(i),
                                    QStringLiteral("SQ%1").arg(2400 + i), 10, money(10000), money(100000)};
    }
    const test::ReadPdf pdf = test::readPdfIntoGallery(awaitTask(buildSupplierReturnMemoPdf(l, rows)),
                                                       bn ? QStringLiteral("supplier-return-memo-bn") : QStringLiteral("supplier-return-memo-en"));
    ASSERT_GE(pdf.pageCount(), 2);
    if (bn) continue;
    // The memo prints its column headings once, even though the rows go on to a second page.
    EXPECT_EQ(pdf.allText().count(QStringLiteral("Unit cost")), 1);
    // The signature line comes after the rows and so belongs on the last page.
    EXPECT_TRUE(pdf.pageTexts.last().contains(QStringLiteral("SR signature")));
    // The batch of the last row, 2400 + 45, shows that no row was lost at the page break.
    EXPECT_TRUE(pdf.allText().contains(QStringLiteral("SQ2445")));
  }
}

}  // namespace tavro::reports_and_papers_test
