// The NCD tab's filter and the register's print and CSV: what the pharmacist picks is what the server is
// asked, what is printed reads back from the PDF, and the CSV lands where its copied path says, never through
// a link planted at its name.
#include "tests/tavrolinde_mobile/screens/compliance/compliance_test_support.h"

#include "tavrolinde_mobile/src/screens/compliance/ncd_register_tab.h"
#include "tavrolinde_mobile/src/state/compliance_export.h"
#include "tests/support/await_task.h"
#include "tests/support/pdf_reader.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tavro::compliance_test {
namespace {

using test::awaitTask;

// Each test builds its own ComplianceRig, which supplies the loopback server, the dialogs and the
// clock, so the fixture holds no state and tests share nothing through it. The helpers look at the
// tab from both ends: chip and checked read the visible buttons, while lastNcdQuery reads what the
// server was last asked. A filter test needs both, since a label can change without a new request.
class ComplianceNcd : public ::testing::Test {
 protected:
  // Selecting a tab starts work that finishes later, so this waits for the load before returning.
  // The screen is returned so that tests can await its print and export tasks directly instead of
  // pressing buttons.
  ComplianceScreen *openNcd(ComplianceRig &rig, bool bengali = false) {
    ComplianceScreen *screen = rig.openHome({900, 760}, bengali);
    screen->selectTab(1);
    rig.waitLoaded();
    return screen;
  }
  // Looks only at the newest register request, so call it after waitLoaded or it may still
  // describe the previous filter. With no request yet it returns an empty query, whose values read
  // as an empty string or 0, and a value check then fails plainly instead of reading past an empty
  // list.
  static QUrlQuery lastNcdQuery(ComplianceRig &rig) {
    const auto asked = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"));
    return asked.isEmpty() ? QUrlQuery() : asked.back().query;
  }
  // The placeholder text turns a missing chip into a readable mismatch rather than a null
  // dereference.
  static QString chip(ComplianceRig &rig, const char *key) {
    auto *button = rig.visible<QPushButton>(QString::fromLatin1(key));
    return button ? button->text() : QStringLiteral("<none>");
  }
  // A button that is not visible counts as unchecked.
  static bool checked(ComplianceRig &rig, const char *key) {
    auto *button = rig.visible<QPushButton>(QString::fromLatin1(key));
    return button && button->isChecked();
  }
  // The tiles appear some time after the chip is pressed, hence the wait before the press. The
  // fatal assertion is why this returns void, and it leaves only this helper, not the calling
  // test. The closing settle lets the pick take effect before the caller waits for the load.
  static void pickTile(ComplianceRig &rig, const QString &key) {
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(key) != nullptr; })) << key.toStdString();
    rig.press(key);
    rig.settle(200);
  }
};

// Walks one screen through quarter, class and branch in turn. Each part puts its own filter back
// or checks only its own parameter, so the order of the blocks matters when one is added.
TEST_F(ComplianceNcd, TheFilterStartsAtThisQuarterAndAsksTheServerForWhatIsPicked) {
  ComplianceRig rig;
  openNcd(rig);
  EXPECT_EQ(chip(rig, "ncd-quarter-chip"), QStringLiteral("2026 Q2")) << "a May device date";
  EXPECT_EQ(chip(rig, "ncd-branch-chip"), QStringLiteral("All branches"));
  EXPECT_TRUE(checked(rig, "ncd-class-all"));
  QUrlQuery query = lastNcdQuery(rig);
  EXPECT_EQ(query.queryItemValue(QStringLiteral("limit")), QStringLiteral("200"));
  // The bounds are epoch seconds at midnight in UTC+6, not UTC. 1 April 2026 00:00 there is 31
  // March 18:00 UTC, or 1774980000.
  EXPECT_EQ(query.queryItemValue(QStringLiteral("from")).toLongLong(),
            QDateTime(QDate(2026, 4, 1), QTime(0, 0), QTimeZone(6 * 3600)).toSecsSinceEpoch());
  // The upper bound is the first instant of the next quarter, 1 July 00:00, so the whole of 30
  // June falls inside the range.
  EXPECT_EQ(query.queryItemValue(QStringLiteral("to")).toLongLong(),
            QDateTime(QDate(2026, 7, 1), QTime(0, 0), QTimeZone(6 * 3600)).toSecsSinceEpoch());
  // With all classes chosen the parameter is left out altogether, not sent empty.
  EXPECT_FALSE(query.hasQueryItem(QStringLiteral("ncd_class")));

  // "Q4" keeps the year and loads again; reopening shows its check mark.
  rig.press(QStringLiteral("ncd-quarter-chip"));
  pickTile(rig, QStringLiteral("ncd-quarter-q4"));
  rig.waitLoaded();
  EXPECT_EQ(chip(rig, "ncd-quarter-chip"), QStringLiteral("2026 Q4"));
  EXPECT_EQ(lastNcdQuery(rig).queryItemValue(QStringLiteral("from")).toLongLong(),
            QDateTime(QDate(2026, 10, 1), QTime(0, 0), QTimeZone(6 * 3600)).toSecsSinceEpoch());
  rig.press(QStringLiteral("ncd-quarter-chip"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("ncd-quarter-q4")) != nullptr; }));
  // The chosen tile is marked by a dynamic property, so the test can read it without looking at
  // pixels. Checking the old quarter too shows that the mark moved and was not just added.
  EXPECT_TRUE(rig.visible(QStringLiteral("ncd-quarter-q4"))->property("chosen").toBool());
  EXPECT_FALSE(rig.visible(QStringLiteral("ncd-quarter-q2"))->property("chosen").toBool());
  // Escape closes the sheet without a pick, so the class buttons behind it can be pressed next.
  QTest::keyClick(rig.visible(QStringLiteral("ncd-quarter-q4")), Qt::Key_Escape);
  rig.settle(200);

  // "B" twice stays B; "All" clears it.
  rig.press(QStringLiteral("ncd-class-B"));
  rig.waitLoaded();
  rig.press(QStringLiteral("ncd-class-B"));
  rig.waitLoaded();
  EXPECT_TRUE(checked(rig, "ncd-class-B"));
  EXPECT_FALSE(checked(rig, "ncd-class-all"));
  EXPECT_EQ(lastNcdQuery(rig).queryItemValue(QStringLiteral("ncd_class")), QStringLiteral("B"));
  rig.press(QStringLiteral("ncd-class-all"));
  rig.waitLoaded();
  EXPECT_TRUE(checked(rig, "ncd-class-all"));
  EXPECT_FALSE(lastNcdQuery(rig).hasQueryItem(QStringLiteral("ncd_class")));

  // A branch by its name; a dismissed sheet keeps it; "All branches" clears it.
  rig.press(QStringLiteral("ncd-branch-chip"));
  pickTile(rig, QStringLiteral("ncd-branch-brn_b"));
  rig.waitLoaded();
  EXPECT_EQ(chip(rig, "ncd-branch-chip"), QStringLiteral("Mirpur"));
  EXPECT_EQ(lastNcdQuery(rig).queryItemValue(QStringLiteral("branch_id")), QStringLiteral("brn_b"));
  rig.press(QStringLiteral("ncd-branch-chip"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("ncd-branch-all")) != nullptr; }));
  QTest::keyClick(rig.visible(QStringLiteral("ncd-branch-all")), Qt::Key_Escape);
  // Waiting for the tile to go proves the sheet has closed before the chip is read and pressed
  // again.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("ncd-branch-all")) == nullptr; }));
  EXPECT_EQ(chip(rig, "ncd-branch-chip"), QStringLiteral("Mirpur"));
  rig.press(QStringLiteral("ncd-branch-chip"));
  pickTile(rig, QStringLiteral("ncd-branch-all"));
  rig.waitLoaded();
  EXPECT_EQ(chip(rig, "ncd-branch-chip"), QStringLiteral("All branches"));
  EXPECT_FALSE(lastNcdQuery(rig).hasQueryItem(QStringLiteral("branch_id")));

  // A branch the list does not hold shows its id.
  rig.container->notifier(ncdRegisterFilterProvider).setBranch(QStringLiteral("brn_gone"));
  rig.waitLoaded();
  // The id is set through the notifier because it stands for a branch that the sheet has no tile
  // for.
  EXPECT_EQ(chip(rig, "ncd-branch-chip"), QStringLiteral("brn_gone"));
  rig.container->notifier(ncdRegisterFilterProvider).setBranch(std::nullopt);
}

// The sheet's rows are first checked as plain data from ncdSheetRows, with no screen, and then the
// list is checked on a loaded tab.
TEST_F(ComplianceNcd, TheRowsAndTheSheetOfAnEntry) {
  NcdRegisterEntry entry;
  entry.qty = 3;
  QWidget context;
  QStringList labels;
  for (const DetailRow &row : ncdSheetRows(entry, &context)) labels.append(row.label);
  // The customer and prescriber are unset here as well and give no rows, while the quantity and
  // date rows are there even for an entry without a date.
  EXPECT_EQ(labels, (QStringList{"Qty", "Date"})) << "no class, no class row";

  // In Bengali the sheet is Bengali: its labels and the quantity's digits, as the date beside them.
  NcdRegisterEntry full;
  full.drug = QStringLiteral("Rivotril 0.5");
  full.ncdClass = NcdClassValue::a;
  full.qty = 15;
  full.customerName = QStringLiteral("Kamrul Hasan");
  full.prescriberName = QStringLiteral("Dr. Shahana Parvin");
  QWidget bengali;
  // The language comes from the locale of the widget passed in, so setting it here leaves the rest
  // of the process alone.
  bengali.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  QStringList bnLabels;
  QString qty;
  for (const DetailRow &row : ncdSheetRows(full, &bengali)) {
    bnLabels.append(row.label);
    if (row.label == QStringLiteral("পরিমাণ")) qty = row.value;
  }
  // The drug is set on this entry but has no row of its own. The order is part of the check, and
  // so is the space that ends the class label.
  EXPECT_EQ(bnLabels, (QStringList{"এনসিডি ", "পরিমাণ", "তারিখ", "গ্রাহক", "প্রেসক্রাইবার"}));
  EXPECT_EQ(qty, QStringLiteral("১৫"));

  ComplianceRig rig;
  openNcd(rig);
  const QList<Pill *> pills = rig.visibleNamed<Pill>(QStringLiteral("ncd-class-pill"));
  ASSERT_EQ(pills.size(), 1) << "the entry without a class has no pill";
  EXPECT_EQ(pills[0]->text(), QStringLiteral("NCD A"));
  EXPECT_EQ(pills[0]->tone(), ColorToken::danger);
  const QList<RegisterRowCard *> shown = rig.rows(QStringLiteral("ncd-register-row"));
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0]->people(), QStringLiteral("Kamrul Hasan • Dr. Shahana Parvin"));
}

// Checks the print's text helpers on their own. They take the language and the time as arguments,
// so no rig or clock is needed.
TEST_F(ComplianceNcd, TheLabelsOfThePrint) {
  NcdRegisterFilter filter;
  filter.year = 2026;
  filter.quarter = NcdQuarter::q3;
  filter.ncdClass = NcdClassValue::b;
  const qint64 now = QDateTime(QDate(2026, 8, 1), QTime(18, 30), Qt::UTC).toMSecsSinceEpoch();
  const NcdRegisterPdfLabels bn = ncdPdfLabels(true, filter, now);
  EXPECT_EQ(bn.subtitle, QStringLiteral("2026 Q3 • শ্রেণি B"));
  // Only the two ends of the line are compared, which leaves the wording of the time between them
  // free.
  EXPECT_TRUE(bn.generatedLine.startsWith(QStringLiteral("তৈরি: ")));
  EXPECT_TRUE(bn.generatedLine.endsWith(QStringLiteral(" (Asia/Dhaka)")));
  filter.ncdClass.reset();
  EXPECT_EQ(ncdPdfLabels(false, filter, now).subtitle, QStringLiteral("2026 Q3 • All classes"));
  // 18:30 UTC is 00:30 the next day in Dhaka.
  const QString label = dhakaDateTimeLabel(now, false);
  EXPECT_TRUE(label.startsWith(QStringLiteral("Aug 2, 2026 12:30"))) << label.toStdString();
  // Zero means no time is known and gives a dash, not a date in 1970.
  EXPECT_EQ(dhakaDateTimeLabel(0, false), QStringLiteral("—"));
  NcdRegisterEntry bare;
  const QList<NcdRegisterPdfRow> rows = ncdPdfRows({bare}, false);
  EXPECT_EQ(rows[0].dateText, QStringLiteral("—"));
  EXPECT_EQ(rows[0].classText, QStringLiteral("—"));
  EXPECT_EQ(ncdPrintJobName(filter), QStringLiteral("ncd-register-2026-Q3"));
  // The stamp takes microseconds, hence the factor of 1000. Colons and the decimal point become
  // hyphens so the result can stand in a file name, and the last group has three digits when the
  // microseconds below the millisecond are zero, but six when they are not: 123 against 123456.
  EXPECT_EQ(exportStamp(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30, 123), Qt::UTC).toMSecsSinceEpoch() * 1000),
            QStringLiteral("2024-05-06T10-20-30-123Z"));
  EXPECT_EQ(exportStamp(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30, 123), Qt::UTC).toMSecsSinceEpoch() * 1000 + 456),
            QStringLiteral("2024-05-06T10-20-30-123456Z"));
}

TEST_F(ComplianceNcd, PrintingReadsBackAndACancelledPrintIsOfferedToSave) {
  ComplianceRig rig;
  ComplianceScreen *screen = openNcd(rig);
  // A path in printTo makes the fake dialog finish the print; without one, the same call acts as a
  // cancelled print.
  rig.dialogs->printTo = rig.folder.filePath(QStringLiteral("printed.pdf"));
  awaitTask(screen->printNcdRegister());
  EXPECT_EQ(rig.dialogs->lastPrintJob(), QStringLiteral("ncd-register-2026-Q2"));
  EXPECT_TRUE(rig.dialogs->lastOfferedName().isEmpty()) << "a finished print is not shared";

  rig.dialogs->printTo.reset();
  rig.dialogs->saveFolder = rig.folder.path();
  awaitTask(screen->printNcdRegister());
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("ncd-register-2026-Q2.pdf"));
  QFile shared(rig.dialogs->lastSavedPath());
  ASSERT_TRUE(shared.open(QIODevice::ReadOnly));
  // The saved file is parsed back as a PDF, so the checks cover the text a reader would find and
  // not just that some bytes were written.
  const test::ReadPdf pdf = test::readPdf(shared.readAll());
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  const QString text = pdf.pageTexts.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("NCD Controlled Register")));
  EXPECT_TRUE(text.contains(QStringLiteral("2026 Q2")));
  EXPECT_TRUE(text.contains(QStringLiteral("Rivotril 0.5")));
  EXPECT_TRUE(text.contains(QStringLiteral("Codecon")));

  // A loaded empty quarter still prints, with the empty text.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"), items(Json::array()));
  // Changing the route does not touch the register already loaded, so it must be fetched again
  // before printing.
  awaitTask(screen->refreshNcd());
  rig.settle();
  // printTo is still unset, so this print also ends in a save, and lastSavedPath now names the new
  // file.
  awaitTask(screen->printNcdRegister());
  QFile empty(rig.dialogs->lastSavedPath());
  ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
  EXPECT_TRUE(test::readPdf(empty.readAll()).pageTexts.join(QLatin1Char('\n')).contains(QStringLiteral("No entries in this period.")));
}

TEST_F(ComplianceNcd, AStillLoadingRegisterNeitherPrintsNorExports) {
  ComplianceRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"), [](const LoopbackHttpRequest &) {
    return LoopbackHttpResponse::stalled();
  });
  // openNcd is not used here because it waits for a load that this stalled answer never completes.
  ComplianceScreen *screen = rig.openHome();
  screen->selectTab(1);
  rig.settle(200);
  auto *print = rig.visible<QToolButton>(QStringLiteral("ncd-print"));
  ASSERT_NE(print, nullptr);
  EXPECT_FALSE(print->isEnabled()) << "a register not read yet must not print as a clean quarter";
  // Calling the method goes round the disabled button and shows that it has its own guard. The
  // task must also end by itself, without waiting for the stalled answer.
  awaitTask(screen->printNcdRegister());
  EXPECT_EQ(rig.dialogs->printedJobs.size(), 0);
  rig.press(QStringLiteral("ncd-export-csv"));
  rig.settle();
  EXPECT_EQ(rig.snackText(), QStringLiteral("Nothing to export"));
}

TEST_F(ComplianceNcd, TheCsvIsSavedInTheDocumentsFolderBesideEarlierOnesAndItsPathShown) {
  ComplianceRig rig;
  ComplianceScreen *screen = openNcd(rig);
  // The file name is built from the rig's clock. The same stamp is expected in every name below,
  // so only the number in brackets tells the exports apart.
  const QString stamp = exportStamp(rig.clock.nowMicros());
  const QString name = QStringLiteral("ncd-register-") + stamp + QStringLiteral(".csv");
  const QString folder = rig.systemTemp.filePath(QStringLiteral("Documents/Tavrolinde"));
  // A link planted at the name, pointing at a file of the user's.
  const QString victim = rig.folder.filePath(QStringLiteral("victim.txt"));
  {
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("untouched");
  }
  ASSERT_TRUE(QDir().mkpath(folder));
  // The folder has to exist before the link can be made in it, and the link then occupies the
  // first name the export would choose.
  ASSERT_TRUE(QFile::link(victim, folder + QLatin1Char('/') + name));

  awaitTask(screen->exportNcdCsv());
  const QString path = QGuiApplication::clipboard()->text();
  // The planted link counts as a taken name, so the export moves on to (2) instead of opening it.
  EXPECT_EQ(path, folder + QLatin1Char('/') + QStringLiteral("ncd-register-") + stamp + QStringLiteral(" (2).csv"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Saved to ") + path + QStringLiteral(" — path copied"));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  // The literal is split after the byte-order mark because a hex escape takes in every hex digit
  // that follows, and the d of dispensed_at would be read as part of it.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "dispensed_at,drug,ncd_class,qty,customer_name,prescriber_name,prescriber_bmdc,pharmacist_on_duty\n"))
      << "UTF-8 with its byte-order mark";
  EXPECT_TRUE(bytes.contains("2026-05-03T10:30:00.000+06:00,Rivotril 0.5 • Clonazepam,A,10,")) << "Dhaka time";
  QFile planted(victim);
  ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
  EXPECT_EQ(planted.readAll(), QByteArray("untouched")) << "the planted link's target is never written";

  // The next export keeps this one and takes the next free name.
  awaitTask(screen->exportNcdCsv());
  // The link holds the plain name and the first export holds (2), which leaves (3).
  EXPECT_EQ(QGuiApplication::clipboard()->text(), folder + QLatin1Char('/') + QStringLiteral("ncd-register-") + stamp + QStringLiteral(" (3).csv"));
  EXPECT_TRUE(QFile::exists(path));

  // A home whose documents folder cannot be made (a plain file stands in the home's place): the CSV text
  // goes to the clipboard.
  qputenv("HOME", victim.toUtf8());
  awaitTask(screen->exportNcdCsv());
  // HOME belongs to the whole process, so it is put back straight after the export, before any
  // check or later test depends on it.
  qputenv("HOME", rig.systemTemp.path().toUtf8());
  EXPECT_EQ(rig.snackText(), QStringLiteral("Copied CSV to clipboard"));
  // The clipboard holds text and not bytes, so the three-byte mark of the file appears here as the
  // single character U+FEFF.
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QChar(0xFEFF) + QStringLiteral("dispensed_at,drug,")));
}

TEST_F(ComplianceNcd, TheBengaliExportMessage) {
  ComplianceRig rig;
  ComplianceScreen *screen = openNcd(rig, true);
  awaitTask(screen->exportNcdCsv());
  // In Bengali the path comes before the words, so the fixed part of the message is matched at its
  // end.
  EXPECT_TRUE(rig.snackText().endsWith(QStringLiteral(".csv এ সংরক্ষিত — পাথ কপি হয়েছে"))) << rig.snackText().toStdString();
}

}  // namespace
}  // namespace tavro::compliance_test
