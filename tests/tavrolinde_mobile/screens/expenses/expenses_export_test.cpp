// The expenses CSV read back byte for byte and the PDF report read back with Qt PDF, from the texts alone
// and through the screen's two export actions (the file in the temporary folder, the clipboard, the save
// dialog and the notices).
#include "tests/tavrolinde_mobile/screens/expenses/expenses_test_support.h"

#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/rfc4180_reader.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace tavro::expenses_test {
namespace {

// Checks the expenses export at two levels. The text tests pass hand-built expenses from expenseOf
// and fixture straight to the CSV and report-label functions and compare exact output. The
// ExpensesExports tests start a rig, open the screen, trigger an export and then find the file
// through the clipboard or the fake save dialog. What they read there is compared with the
// expenses put in or with the total on the screen. Amounts are whole paisa throughout, so 150'050
// stands for 1500.50 taka, and sums are compared as integers.
Expense expenseOf(const char *id, const char *category, qint64 amount, qint64 spentAt, std::optional<QString> description,
                  std::optional<QString> method, std::optional<QString> categoryName = std::nullopt) {
  Expense expense;
  expense.id = QString::fromLatin1(id);
  expense.category = QString::fromLatin1(category);
  expense.categoryName = std::move(categoryName);
  expense.amountMinor = amount;
  expense.spentAt = spentAt;
  expense.description = std::move(description);
  expense.paidFromMethod = std::move(method);
  return expense;
}

// Each row exercises a different rule of the writer: a description that starts like a formula, a
// category name with a comma beside two missing fields, and a description with both quotes and a
// comma. The amounts add up to 250'055 paisa.
QList<Expense> fixture() {
  return {expenseOf("a", "rent", 150'050, utcMidnight(2025, 1, 5), QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("bkash")),
          expenseOf("b", "exc_gone", 5, utcMidnight(2025, 1, 6), std::nullopt, std::nullopt, QStringLiteral("Tea, snacks")),
          expenseOf("c", "other", 100'000, utcMidnight(2025, 1, 7), QStringLiteral("Paid \"Karim\", in full"), QStringLiteral("cash"))};
}

TEST(ExpensesCsvText, IsExactToTheByte) {
  // The custom names are passed empty, so "exc_gone" can get its label only from the name stored
  // on the expense, "Tea, snacks".
  const auto english = [](const Expense &e) { return expenseCategoryLabel(e.category, false, {}, e.categoryName); };
  const QByteArray bytes = csvBytes(expensesCsv(fixture(), english));
  // The formula text first gets a leading apostrophe, then the whole field is quoted because it
  // holds quotes, and each inner quote is doubled. Missing fields stay empty between their commas,
  // and 5 paisa is padded to 0.05.
  EXPECT_EQ(bytes.toStdString(),
            "\xEF\xBB\xBF"
            "date,category,description,amount_taka,paid_from\n"
            "2025-01-05,Rent,\"'=HYPERLINK(\"\"x\"\")\",1500.50,bkash\n"
            "2025-01-06,\"Tea, snacks\",,0.05,\n"
            "2025-01-07,Other,\"Paid \"\"Karim\"\", in full\",1000.00,cash\n");
  const auto bengali = [](const Expense &e) { return expenseCategoryLabel(e.category, true, {}, e.categoryName); };
  // The category value follows the language, while the column names and the digits do not.
  EXPECT_EQ(csvBytes(expensesCsv(fixture().mid(0, 1), bengali)),
            QStringLiteral("\uFEFFdate,category,description,amount_taka,paid_from\n2025-01-05,ভাড়া,\"'=HYPERLINK(\"\"x\"\")\",1500.50,bkash\n").toUtf8());
  // With no expenses the file still has its byte order mark and its header line.
  EXPECT_EQ(expensesCsv({}, english), QStringLiteral("\uFEFFdate,category,description,amount_taka,paid_from\n"));
  // A negative amount (a correction) is a number a spreadsheet adds up, not a guarded text.
  EXPECT_EQ(expensesCsv({expenseOf("d", "other", -2'550, utcMidnight(2025, 1, 8), QStringLiteral("-refund"), QStringLiteral("cash"))}, english),
            QStringLiteral("\uFEFFdate,category,description,amount_taka,paid_from\n2025-01-08,Other,'-refund,-25.50,cash\n"));
  // A year below 1000 is padded to four digits, which keeps the date column at a fixed width.
  EXPECT_EQ(expenseCsvDay(utcMidnight(987, 3, 4)), QStringLiteral("0987-03-04"));
  EXPECT_EQ(expenseCsvAmount(-150'050), QStringLiteral("-1500.50"));
}

// Read back by a plain CSV reader, as a spreadsheet would: every amount is a number, a correction's negative
// one too, and the column adds up to the listed expenses' total to the paisa.
TEST(ExpensesCsvText, ReadBackTheAmountsAddUpToTheTotal) {
  // With the correction added the listed expenses come to 250'055 - 2'550 = 247'505 paisa.
  QList<Expense> listed = fixture();
  listed.append(expenseOf("d", "other", -2'550, utcMidnight(2025, 1, 8), QStringLiteral("ফেরত, ভুল বিল"), QStringLiteral("cash")));
  const auto bengali = [](const Expense &e) { return expenseCategoryLabel(e.category, true, {}, e.categoryName); };
  const QByteArray bytes = csvBytes(expensesCsv(listed, bengali));
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QList<QStringList> records = test::readRfc4180(QString::fromUtf8(bytes));
  // One record for the header and one for each expense. The loop below indexes listed with i - 1,
  // so a wrong size has to stop the test here.
  ASSERT_EQ(records.size(), listed.size() + 1);
  EXPECT_EQ(records[0], (QStringList{"date", "category", "description", "amount_taka", "paid_from"}));
  qint64 sumMinor = 0;
  qint64 expectedMinor = 0;
  for (qsizetype i = 1; i < records.size(); ++i) {
    ASSERT_EQ(records[i].size(), 5) << records[i].join(u'|').toStdString();
    const QString amount = records[i][3];
    bool ok = false;
    const double taka = amount.toDouble(&ok);
    ASSERT_TRUE(ok) << "not a number: " << amount.toStdString();
    // Most two-decimal amounts have no exact double, so the product is rounded to the nearest
    // paisa instead of cut: -25.50 gives -2'550.
    sumMinor += std::llround(taka * 100);
    expectedMinor += listed[i - 1].amountMinor;
  }
  EXPECT_EQ(sumMinor, expectedMinor);
  // Record 4 is the correction appended last, since record 0 is the header. Its description has a
  // comma and must still come back as one field.
  EXPECT_EQ(records[4][1], QStringLiteral("অন্যান্য"));
  EXPECT_EQ(records[4][2], QStringLiteral("ফেরত, ভুল বিল"));
}

TEST(ExpensesReportTexts, NameThePeriodTheCategoryAndTheCount) {
  ExpensesReportInput input;
  input.expenses = fixture().mid(0, 1);
  // The filter names a category that the listed rent expense does not have. The labels are built
  // from the filter as given, without matching it against the rows.
  input.filter = ExpensesFilter{utcMidnight(2026, 6, 1), utcMidnight(2026, 6, 30) + 86'399, QStringLiteral("exc_gone")};
  input.shopName = QStringLiteral("Shapla Pharmacy");
  // 19:00 UTC is 01:00 on the next day in Dhaka, six hours ahead, so the report's date moves from
  // 30 June to 1 July.
  input.nowMicros = QDateTime(QDate(2026, 6, 30), QTime(19, 0), Qt::UTC).toMSecsSinceEpoch() * 1000;
  ExpensesReportPdfLabels labels = expensesReportLabels(input);
  ASSERT_EQ(labels.summary.size(), 3);
  EXPECT_EQ(labels.summary[0], (pdf::KeyValue{QStringLiteral("Period"), QStringLiteral("1 Jun 2026 – 30 Jun 2026")}));
  EXPECT_EQ(labels.summary[1], (pdf::KeyValue{QStringLiteral("Category"), QStringLiteral("Uncategorized")}))
      << "a deleted custom filter; the server name of some expense is not asked";
  EXPECT_EQ(labels.summary[2].second, QStringLiteral("1 Jul 2026")) << "generated on Dhaka's day";
  EXPECT_EQ(labels.countText, QStringLiteral("1 entries"));
  EXPECT_EQ(labels.totalText, QStringLiteral("Tk 1,500.50"));
  // Without a category the summary line stays and says that all categories are included.
  input.filter.category.reset();
  input.expenses = fixture();
  input.bengali = true;
  labels = expensesReportLabels(input);
  EXPECT_EQ(labels.title, QStringLiteral("খরচের রিপোর্ট"));
  EXPECT_EQ(labels.summary[1], (pdf::KeyValue{QStringLiteral("ধরন"), QStringLiteral("সব ধরন")}));
  EXPECT_EQ(labels.categoryHeading, QStringLiteral("ধরন"));
  EXPECT_EQ(labels.countText, QStringLiteral("৩টি এন্ট্রি"));
  const QList<ExpensesReportPdfRow> rows = expensesReportRows(input);
  ASSERT_EQ(rows.size(), 3);
  // No custom names are given here either, so the row falls back on the name stored with the
  // expense. Its missing description becomes an empty text.
  EXPECT_EQ(rows[1].categoryText, QStringLiteral("Tea, snacks"));
  EXPECT_EQ(rows[1].descriptionText, QString());
}

// Keeps no state between tests: each test makes its own rig, and openWithOne fills and opens the
// one it is handed. The expense has to be added before the screen opens for waitLoaded to end with
// it in the list.
class ExpensesExports : public ::testing::Test {
 protected:
  static ExpensesScreen *openWithOne(ExpensesRig &rig) {
    rig.addExpense("rent", 150'050, utcMidnight(2026, 6, 5), "bkash", QStringLiteral("June rent"));
    ExpensesScreen *screen = rig.openScreen();
    // An ASSERT macro returns without a value and so cannot be used in a function that returns a
    // pointer. A failed load is recorded and the test goes on.
    EXPECT_TRUE(rig.waitLoaded());
    return screen;
  }
};

TEST_F(ExpensesExports, TheCsvLandsInTheDocumentsFolderWithItsPathShownAndCopied) {
  ExpensesRig rig;
  openWithOne(rig);
  rig.press(QStringLiteral("expenses-export-csv"));
  rig.settle(60);
  // The stamp is the rig's fixed time, 9 June 2026 06:00 UTC, with colons and the dot replaced by
  // hyphens.
  const QString name = QStringLiteral("expenses-2026-06-09T06-00-00-000Z.csv");
  const QString path = QGuiApplication::clipboard()->text();
  EXPECT_EQ(rig.snackText(), QStringLiteral("Saved to ") + path + QStringLiteral(" — path copied"));
  // The Documents folder is looked up under the rig's temporary home, so the export stays out of
  // the real one.
  EXPECT_EQ(path, rig.systemTemp.filePath(QStringLiteral("Documents/Tavrolinde/")) + name);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(),
            "\xEF\xBB\xBF" "date,category,description,amount_taka,paid_from\n2026-06-05,Rent,June rent,1500.50,bkash\n");

  // A folder that cannot be written: the text itself goes to the clipboard.
  const QString notAFolder = rig.systemTemp.filePath(QStringLiteral("not-a-folder"));
  // An ordinary file takes the place of the home folder, so no Documents folder can be made
  // beneath it.
  QFile blocker(notAFolder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qputenv("HOME", notAFolder.toUtf8());
  rig.press(QStringLiteral("expenses-export-csv"));
  // HOME is put back as soon as the press returns, before the wait for the notice. The export
  // therefore has to look up its folder during the press for this step to fail as intended.
  qputenv("HOME", rig.systemTemp.path().toUtf8());
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Copied CSV to clipboard"); })) << rig.snackText().toStdString();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("\uFEFFdate,category,description,amount_taka,paid_from\n2026-06-05,Rent,June rent,1500.50,bkash\n"));
}

// What the screen lists, exported from its buttons and read back by readers of its own (a plain RFC 4180
// parser, the PDF's text layer): the CSV's amounts are numbers that add up to the total the screen shows,
// a correction's negative one included, and the PDF names that total and every listed amount.
TEST_F(ExpensesExports, BothFilesReadBackToTheTotalTheScreenShows) {
  ExpensesRig rig;
  rig.addExpense("rent", 4'500'000, utcMidnight(2026, 6, 15), "bank", QStringLiteral("June rent"));
  rig.addExpense("utility", 1'234'567, utcMidnight(2026, 6, 10), "bkash", QStringLiteral("বিদ্যুৎ বিল, জুন"));
  rig.addExpense("other", -2'550, utcMidnight(2026, 6, 8), "cash", QStringLiteral("-refund of a wrong bill"));
  ExpensesScreen *screen = rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  const QString total = rig.textOf(QStringLiteral("expenses-total"));
  // 4'500'000 + 1'234'567 - 2'550 = 5'732'017 paisa, shown as 57,320.17.
  ASSERT_EQ(total, QStringLiteral("Tk 57,320.17"));

  rig.press(QStringLiteral("expenses-export-csv"));
  rig.settle(60);
  QFile csvFile(QGuiApplication::clipboard()->text());
  ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly)) << csvFile.fileName().toStdString();
  const QList<QStringList> records = test::readRfc4180(QString::fromUtf8(csvFile.readAll()));
  ASSERT_EQ(records.size(), 4);
  qint64 csvPaisa = 0;
  for (qsizetype i = 1; i < records.size(); ++i) {
    bool ok = false;
    const double taka = records[i][3].toDouble(&ok);
    ASSERT_TRUE(ok) << "not a number: " << records[i][3].toStdString();
    csvPaisa += std::llround(taka * 100);
  }
  // The sum is formatted again with English grouping, so the comparison covers the very text on
  // the screen.
  EXPECT_EQ(QStringLiteral("Tk ") + QLocale(QLocale::English).toString(double(csvPaisa) / 100, 'f', 2), total);

  rig.dialogs->saveFolder = rig.systemTemp.path();
  // Calling the action directly gives a task to wait for, so the save is over when the path is
  // read in the next line.
  test::awaitTask(screen->exportPdf());
  const QString out = rig.dialogs->lastSavedPath();
  QFile pdfFile(out);
  ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
  const test::ReadPdf pdf = test::readPdf(pdfFile.readAll());
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  // The text layer may break lines between a label and its amount. Folding all white space into
  // single spaces lets "Total " and the amount match as one text.
  const QString text = pdf.allText().simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("Total ") + total)) << text.toStdString();
  // Every amount the report prints, in order: the rows, then the total they add up to.
  static const QRegularExpression money(QStringLiteral("Tk ([-\u2212]?)([0-9][0-9,]*)\\.([0-9]{2})"));
  QList<qint64> printed;
  for (const QRegularExpressionMatch &found : money.globalMatch(text)) {
    // Commas are dropped and the two parts joined as integers: "57,320.17" becomes 57320 * 100 +
    // 17 = 5'732'017. The sign is applied afterwards to the whole, so -25.50 is -2'550 and not
    // -2'500 + 50.
    const qint64 paisa = QString(found.captured(2)).remove(QLatin1Char(',')).toLongLong() * 100 + found.captured(3).toLongLong();
    printed.append(found.captured(1).isEmpty() ? paisa : -paisa);
  }
  // Three rows and one total. The indexes below depend on this count.
  ASSERT_EQ(printed.size(), 4) << text.toStdString();
  EXPECT_EQ(printed[0] + printed[1] + printed[2], printed[3]);
  EXPECT_EQ(printed[3], csvPaisa);
  EXPECT_TRUE(text.contains(QStringLiteral("3 entries")));
}

TEST_F(ExpensesExports, ThePdfIsSharedUnderItsStampAndReadsBack) {
  ExpensesRig rig;
  ExpensesScreen *screen = openWithOne(rig);
  const QString out = rig.systemTemp.filePath(QStringLiteral("expenses-2026-06-09T06-00-00-000Z.pdf"));
  rig.dialogs->saveFolder = rig.systemTemp.path();
  rig.press(QStringLiteral("expenses-export-pdf"));
  // The press does not wait for the PDF, so the test polls for the file.
  ASSERT_TRUE(rig.settleUntil([&] { return QFileInfo::exists(out); }));
  EXPECT_EQ(rig.dialogs->offeredNames, QStringList{QStringLiteral("expenses-2026-06-09T06-00-00-000Z.pdf")});
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const test::ReadPdf pdf = test::readPdf(file.readAll());
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  const QString text = pdf.allText().simplified();
  for (const char *expected : {"Expense report", "Shapla Pharmacy", "Period", "1 Jun 2026 – 30 Jun 2026", "All categories",
                               "June rent", "Tk 1,500.50", "1 entries"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
  }

  // An empty range still makes its report; a save that fails says so.
  screen->setCategoryFilter(QStringLiteral("exc_gone"));
  ASSERT_TRUE(rig.waitLoaded());
  // The rig's time has not moved, so the second export has the same name. Without removing the
  // first file, the existence check would pass on the old one.
  QFile::remove(out);
  test::awaitTask(screen->exportPdf());
  ASSERT_TRUE(QFileInfo::exists(out));
  QFile empty(out);
  ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
  const QString emptyText = test::readPdf(empty.readAll()).allText().simplified();
  EXPECT_TRUE(emptyText.contains(QStringLiteral("No expenses."))) << emptyText.toStdString();
  EXPECT_TRUE(emptyText.contains(QStringLiteral("Uncategorized")));
  EXPECT_TRUE(emptyText.contains(QStringLiteral("0 entries")));
  // /dev/null is a device and not a folder, so no file can be created below it.
  rig.dialogs->saveFolder = QStringLiteral("/dev/null/nowhere");
  test::awaitTask(screen->exportPdf());
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Could not create the PDF."); })) << rig.snackText().toStdString();
}

}  // namespace
}  // namespace tavro::expenses_test
