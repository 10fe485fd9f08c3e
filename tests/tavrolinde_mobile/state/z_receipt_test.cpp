// The Z receipt: whole documents in both languages and widths compared with stored texts (stored again
// with TAVRO_UPDATE_GOLDEN=1) and drawn to build/gallery, the rules of its blocks, and printNow's outcomes.
#include "tavrolinde_mobile/src/state/z_receipt.h"

#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"
#include "tests/support/await_task.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/fake_clock.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavro::test {
namespace z_receipt_test {

// Resolves the golden folder from this source file's own path, so an update run writes into the
// source tree. If the build passes a relative `__FILE__`, the path is resolved against the working
// directory of the run.
QString zGoldenPath(const QString &name) {
  return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/golden/") + name;
}

// One busy day with every breakdown adding up to the same totals: the channel, payment and cashier
// rows each sum to 128 sales and 15432050 in minor units, which prints as 154,320.50. Change one
// row and the others have to follow, or the stored texts will show a day that does not balance.
// Several tests below quote these figures.
ZReportSummary fullSummary() {
  ZReportSummary s;
  s.date = QStringLiteral("2025-01-05");
  s.branchId = QStringLiteral("brn_dhanmondi");
  s.salesCount = 128;
  s.salesTotalMinor = 15432050;
  s.refundsCount = 3;
  s.refundsTotalMinor = 125000;
  s.voidsCount = 2;
  s.firstSaleAt = 1736045100;  // 08:45 in Dhaka
  s.lastSaleAt = 1736092800;   // 22:00
  s.unbookedDeliveredOrders = {2, 98000};
  s.channelBreakdown = ZReportChannelBreakdown{120, 14000050, 8, 1432000};
  ZReportVehicleMoney vehicle;
  vehicle.depositsTaken = {2, 5000000};
  vehicle.depositsRefunded = {1, 1000000};
  // Deposits taken less deposits refunded: 5000000 - 1000000.
  vehicle.depositCashMinor = 4000000;
  vehicle.purchases = {1, 85000000};
  s.vehicleMoney = vehicle;
  s.paymentBreakdown = {{QStringLiteral("cash"), 90, 10000000}, {QStringLiteral("bkash"), 30, 4432050},
                        {QStringLiteral("on_account"), 6, 800000}, {QStringLiteral("upay"), 2, 200000}};
  // The three rows cover the three states of a cashier's name: given, missing and empty. The empty
  // one must fall back to the id, which the drawer test checks as "usr_9 x20".
  s.cashierBreakdown = {{QStringLiteral("usr_1"), QStringLiteral("নাসরিন আক্তার"), 100, 12000000},
                        {QStringLiteral("system"), std::nullopt, 8, 1432000},
                        {QStringLiteral("usr_9"), QString(), 20, 2000050}};
  s.ncdDispenses = {{QStringLiteral("B"), 4, 40}};
  s.antibioticDispensesCount = 12;
  s.antibioticDispensesWithoutRxCount = 1;
  s.drawerCashMinor = 10005000;
  s.onlineCashMinor = 350000;
  return s;
}

ZReceiptInput fullInput(const QString &language, ReceiptWidth width) {
  ZReceiptInput in;
  in.adjustment = ZReportCashAdjustment{9955000, QStringLiteral("Short by one 500 note; owner informed 🙏 before closing")};
  in.bin = QStringLiteral("000123456-0101");
  in.tin = QStringLiteral("123456789012");
  in.businessName = QStringLiteral("Lazz Pharma\x1b\x07");
  in.cashierName = QStringLiteral("Nasrin Akter");
  in.languageCode = language;
  in.printedAt = QDateTime(QDate(2025, 1, 5), QTime(16, 30), Qt::UTC);
  in.summary = fullSummary();
  in.width = width;
  return in;
}

TEST(ZReceiptGolden, WholeDocumentsMatchTheStoredTextsAndAreDrawn) {
  // Only the value 1 turns updating on; an unset or non-numeric variable reads as 0 and the texts
  // are compared.
  const bool update = qEnvironmentVariableIntValue("TAVRO_UPDATE_GOLDEN") == 1;
  // Must stay in scope until the last `renderEscPos` below, since it replaces the raster renderer
  // only while it lives.
  ScopedRasterRendererOverride canvas(std::make_shared<CanvasRasterTextRenderer>(24.0));
  for (const char *language : {"en", "bn"}) {
    for (const ReceiptWidth width : {ReceiptWidth::mm58, ReceiptWidth::mm80}) {
      const QString name = QStringLiteral("zreport-%1-%2").arg(QString::fromLatin1(language)).arg(ReceiptWidthChars::cols(width));
      SCOPED_TRACE(name.toStdString());
      const ReceiptDoc doc = buildZReceiptDoc(fullInput(QString::fromLatin1(language), width));
      const QString text = doc.asText();
      QFile file(zGoldenPath(name + QStringLiteral(".txt")));
      if (update) {
        // Opening for writing empties the old text but does not create the folder, so `golden` has
        // to exist. In an update run only the comparison is skipped; the width, control character
        // and drawing checks still apply.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
      } else {
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file";
        EXPECT_EQ(text, QString::fromUtf8(file.readAll()));
      }
      // An entry of `lines` may itself hold line breaks, so each printed row is measured
      // separately. The measure is display width, not string length, because the two can differ
      // for Bangla and emoji.
      for (const QString &line : doc.lines) {
        for (const QString &row : line.split(QLatin1Char('\n'))) {
          EXPECT_LE(receipt_layout::displayWidth(row), ReceiptWidthChars::cols(width)) << row.toStdString();
        }
      }
      // ESC opens printer commands, so the one at the end of the shop name must not survive into
      // the text.
      EXPECT_FALSE(text.contains(QChar(0x1b)));
      // The bytes are read back as a printer would read them, so a malformed command stream fails
      // here even when the text matches.
      const DecodedReceipt paper = decodeEscPos(awaitTask(renderEscPos(doc)), width);
      ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
      EXPECT_TRUE(paper.paper.save(galleryPngPath(name), "PNG", 90));
    }
  }
}

TEST(ZReceipt, TitleCentringAndTheDrawerBlock) {
  ZReceiptInput in = fullInput(QStringLiteral("en"), ReceiptWidth::mm80);
  // The title has 8 characters: (48 - 8) / 2 gives 20 spaces on the wide paper and (32 - 8) / 2
  // gives 12 on the narrow one.
  EXPECT_EQ(buildZReceiptDoc(in).lines[1], QString(20, QLatin1Char(' ')) + QStringLiteral("Z-REPORT"));
  in.width = ReceiptWidth::mm58;
  EXPECT_EQ(buildZReceiptDoc(in).lines[1], QString(12, QLatin1Char(' ')) + QStringLiteral("Z-REPORT"));

  // Fifty taka short of the expected cash.
  in.summary.drawerCashMinor = 1000000;
  // 995000 counted less 1000000 expected is -5000, printed as -50.00. The empty note must leave
  // out the "Notes:" heading too.
  in.adjustment = ZReportCashAdjustment{995000, QString()};
  QStringList lines = buildZReceiptDoc(in).lines;
  EXPECT_TRUE(lines.contains(khataLr(QStringLiteral("Variance"), QStringLiteral("-50.00"), 32)));
  EXPECT_FALSE(lines.contains(QStringLiteral("Notes:")));
  // An exact count still prints its variance row, as a bare "0" and not "0.00".
  in.adjustment = ZReportCashAdjustment{1000000, QStringLiteral("   ")};
  EXPECT_TRUE(buildZReceiptDoc(in).lines.contains(khataLr(QStringLiteral("Variance"), QStringLiteral("0"), 32)));

  // No count entered, no drawer figure and no cash row: nothing expected.
  in.adjustment.reset();
  in.summary.drawerCashMinor.reset();
  in.summary.paymentBreakdown = {{QStringLiteral("bkash"), 1, 500}};
  // Without a ready net figure the row is worked out as sales less refunds: 15432050 - 125000 =
  // 15307050, or 153,070.50. The two voids take nothing off.
  in.summary.netRevenueMinor.reset();
  lines = buildZReceiptDoc(in).lines;
  EXPECT_TRUE(lines.contains(receipt_layout::kv(QStringLiteral("Counted"), QStringLiteral("not entered"), 32)));
  EXPECT_TRUE(lines.contains(khataLr(QStringLiteral("Expected"), QStringLiteral("0.00"), 32)));
  EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Variance")));
  EXPECT_TRUE(lines.contains(khataLr(QStringLiteral("Net revenue"), QStringLiteral("153,070.50"), 32)));
  EXPECT_TRUE(lines.contains(khataLr(QStringLiteral("Online orders x8"), QStringLiteral("14,320.00"), 32)));
  EXPECT_TRUE(lines.contains(khataLr(QStringLiteral("usr_9 x20"), QStringLiteral("20,000.50"), 32)));
}

// The drawer's expected cash is printed part by part, each on its own line with the sign it counts with; a
// day whose shifts were counted at close prints that count, never "not entered" beside it.
TEST(ZReceipt, TheDrawerPrintsEachPartAndTheShiftsCount) {
  ZReceiptInput in = fullInput(QStringLiteral("en"), ReceiptWidth::mm58);
  // With no count typed in for the day, the counted figure has to come from the shift
  // reconciliation set below.
  in.adjustment.reset();
  ZReportCashDrawer drawer;
  drawer.openingFloatMinor = 100000;
  drawer.cashSalesMinor = 30000;
  drawer.cashRefundsMinor = 10000;
  drawer.cashDuesMinor = 4000;
  drawer.cashReceiptsMinor = 6000;
  drawer.cashDropMinor = 20000;
  drawer.paidOutMinor = 2500;
  // The parts agree with this total: 100000 + 30000 - 10000 + 4000 + 6000 - 20000 - 2500 = 107500.
  drawer.expectedCashMinor = 107500;
  in.summary.cashDrawer = drawer;
  in.summary.drawerCashMinor = 1;  // the parts' own total stands over an older drawer figure
  in.summary.shiftReconciliation.shiftCount = 1;
  // 107000 counted less 107500 expected gives the -5.00 variance checked at the end.
  in.summary.shiftReconciliation.totalCountedCashMinor = 107000;
  const QStringList lines = buildZReceiptDoc(in).lines;
  const qsizetype start = lines.indexOf(khataLr(QStringLiteral("Opening float"), QStringLiteral("1,000.00"), 32));
  ASSERT_GE(start, 0) << lines.join(QLatin1Char('\n')).toStdString();
  const QStringList expected = {
      khataLr(QStringLiteral("Opening float"), QStringLiteral("1,000.00"), 32),
      khataLr(QStringLiteral("Cash sales"), QStringLiteral("+300.00"), 32),
      khataLr(QStringLiteral("Cash refunds"), QStringLiteral("-100.00"), 32),
      khataLr(QStringLiteral("Dues collected in cash"), QStringLiteral("+40.00"), 32),
      khataLr(QStringLiteral("Cash receipts"), QStringLiteral("+60.00"), 32),
      khataLr(QStringLiteral("Cash drops"), QStringLiteral("-200.00"), 32),
      khataLr(QStringLiteral("Paid out"), QStringLiteral("-25.00"), 32),
      khataLr(QStringLiteral("Expected"), QStringLiteral("1,075.00"), 32),
  };
  // Comparing one slice checks the order as well and that no other row comes between the parts.
  // The opening float and the total carry no sign.
  EXPECT_EQ(lines.mid(start, expected.size()), expected);
  EXPECT_TRUE(lines.contains(khataLr(QStringLiteral("Counted"), QStringLiteral("1,070.00"), 32)));
  EXPECT_TRUE(lines.contains(khataLr(QStringLiteral("Variance"), QStringLiteral("-5.00"), 32)));
  EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("not entered")));
}

TEST(ZReceipt, BlocksAppearOnlyWithTheirFigures) {
  ZReceiptInput in;
  in.languageCode = QStringLiteral("bn");
  in.businessName = QStringLiteral("দোকান");
  in.printedAt = QDateTime(QDate(2025, 1, 5), QTime(16, 30), Qt::UTC);
  // Figures that are present but say nothing must not open a block: here there are no online
  // sales, and the vehicle money below is all defaults.
  in.summary.channelBreakdown = ZReportChannelBreakdown{5, 500, 0, 0};
  in.summary.vehicleMoney = ZReportVehicleMoney{};
  const QString text = buildZReceiptDoc(in).asText();
  for (const char *absent : {"বিক্রয় চ্যানেল", "গাড়ির ডিপোজিট ও ক্রয়", "অর্থপ্রদান", "ক্যাশিয়ার সারাংশ", "কম্প্লায়েন্স",
                             "বিআইএন", "ক্যাশিয়ার:", "প্রথম বিক্রয়", "বিক্রয় লেখা হয়নি", "ডেলিভারিতে"}) {
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
  }
  // The counted row is the exception: with nothing entered it still prints, and says so.
  EXPECT_TRUE(text.contains(QStringLiteral("অপ্রবেশ")));
  // An empty BIN still prints its row.
  in.bin = QString();
  EXPECT_TRUE(buildZReceiptDoc(in).asText().contains(QStringLiteral("বিআইএন:")));
}

TEST(ZReceipt, NotesAreCutIntoWholeCharacters) {
  // One character to the reader but two UTF-16 units in a `QString`, so cutting by `QChar` could
  // split it in half.
  const QString face = QString::fromUcs4(U"\U0001F600");
  const QString notes = QStringLiteral("abc") + face + QStringLiteral("defgh") + face + face;
  // Rows are filled by whole code points: "abc" plus the face is 4 characters though 5 units long.
  EXPECT_EQ(zReceiptWrap(notes, 4), (QStringList{QStringLiteral("abc") + face, QStringLiteral("defg"),
                                                 QStringLiteral("h") + face + face}));
  EXPECT_EQ(zReceiptWrap(QStringLiteral("short"), 32), QStringList{QStringLiteral("short")});
  ZReceiptInput in = fullInput(QStringLiteral("en"), ReceiptWidth::mm58);
  // 31 letters and the face fill the 32 columns exactly, although the string is 33 units long, so
  // only "yz" moves to the next row.
  in.adjustment->notes = QString(31, QLatin1Char('x')) + face + QStringLiteral("yz");
  const QStringList lines = buildZReceiptDoc(in).lines;
  const qsizetype at = lines.indexOf(QStringLiteral("Notes:"));
  // Stops the test when the heading is missing; `indexOf` would give -1 and the checks below would
  // read unrelated rows.
  ASSERT_GE(at, 0);
  EXPECT_EQ(lines.at(at + 1), QString(31, QLatin1Char('x')) + face);
  EXPECT_EQ(lines.at(at + 2), QStringLiteral("yz"));
}

// A system printer that records each job and can refuse.
class RecordingSpooler final : public PrintSpooler {
 public:
  std::optional<QList<SystemPrinter>> installedPrinters() override {
    return QList<SystemPrinter>{{QStringLiteral("ipp://localhost/printers/zq"), QStringLiteral("zq"), {}, {}, {}, true, true}};
  }
  // The job is recorded before the answer is given, so a refused job is kept in the lists as well.
  bool printRaw(const QString &, const QString &documentName, const QByteArray &bytes) override {
    titles.append(documentName);
    jobs.append(bytes);
    return accept;
  }
  bool accept = true;
  QStringList titles;
  QList<QByteArray> jobs;
};

TEST(ZReportPrint, OutcomesAndTheBytesAtThePrinter) {
  FakeClock clock;
  ZReportState state;
  // Captures `state` by reference, so later changes reach the controllers already built; `state`
  // must outlive them.
  auto reader = [&state] { return state; };
  RecordingSpooler spooler;
  auto usb = std::make_shared<UsbThermalPrinter>(QStringLiteral("Lazz Pharma Receipt"), spooler);
  ASSERT_TRUE(awaitTask(usb->connect(QStringLiteral("ipp://localhost/printers/zq"))));
  ZReportPrintController controller(nullptr, usb, reader, QStringLiteral("Lazz Pharma"), std::nullopt, std::nullopt,
                                    QStringLiteral("Nasrin Akter"), clock);

  // The printer is connected already, so the missing summary alone decides this outcome.
  EXPECT_EQ(awaitTask(controller.printNow(QStringLiteral("en"), ReceiptWidth::mm80)).kind, ZReportPrintOutcomeKind::noSummary);
  state.kind = ZReportStateKind::ready;
  state.summary = fullSummary();
  // 10000000 against the summary's drawer figure of 10005000 gives the -50.00 looked for in the
  // bytes.
  state.adjustment = ZReportCashAdjustment{10000000, QString()};
  // The state is ready now, but this printer was never connected.
  ZReportPrintController none(nullptr, std::make_shared<FakePrinter>(), reader, QString(), std::nullopt, std::nullopt,
                              std::nullopt, clock);
  EXPECT_EQ(awaitTask(none.printNow(QStringLiteral("en"), ReceiptWidth::mm80)).kind, ZReportPrintOutcomeKind::noPrinter);
  EXPECT_TRUE(spooler.jobs.isEmpty());

  EXPECT_EQ(awaitTask(controller.printNow(QStringLiteral("en"), ReceiptWidth::mm58)),
            (ZReportPrintOutcome{ZReportPrintOutcomeKind::ok, QString()}));
  ASSERT_EQ(spooler.jobs.size(), 1);
  const DecodedReceipt paper = decodeEscPos(spooler.jobs[0], ReceiptWidth::mm58);
  ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
  // Finding the title as plain UTF-8 shows that Latin rows are sent as characters, not as a
  // picture.
  EXPECT_TRUE(spooler.jobs[0].contains(QString(12, QLatin1Char(' ')).toUtf8() + "Z-REPORT"));
  EXPECT_TRUE(spooler.jobs[0].contains(khataLr(QStringLiteral("Variance"), QStringLiteral("-50.00"), 32).toUtf8()));
  // The job carries the name given to the printer object, not the shop's name.
  EXPECT_EQ(spooler.titles, QStringList{QStringLiteral("Lazz Pharma Receipt")});

  // A refusal by the spooler must come back as a failed outcome with its message; the comparison
  // covers both.
  spooler.accept = false;
  EXPECT_EQ(awaitTask(controller.printNow(QStringLiteral("en"), ReceiptWidth::mm58)),
            (ZReportPrintOutcome{ZReportPrintOutcomeKind::failed, QStringLiteral("Printer rejected the document")}));
}

}  // namespace z_receipt_test
}  // namespace tavro::test
