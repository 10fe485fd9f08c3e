// The printer settings' test receipt, the built-in printer's code-table filter and the transports the
// desktop cannot drive.
#include "tavrolinde_mobile/src/hardware/printer/bt_thermal_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/printer_test_doc.h"
#include "tavrolinde_mobile/src/hardware/printer/sunmi_printer.h"

#include "tests/support/await_task.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_raw_printer.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace tavro {
namespace {

// 2026-03-31 18:45 UTC is 2026-04-01 00:45 in Dhaka.
constexpr qint64 kLateEveningUtcMicros = 1774982700LL * 1000 * 1000;

TEST(PrinterTestDoc, NineLinesSizedToThePaper) {
  test::FakeClock clock(kLateEveningUtcMicros);
  struct Case {
    ReceiptWidth width;
    int cols;
  };
  for (const Case c : {Case{ReceiptWidth::mm58, 32}, Case{ReceiptWidth::mm80, 48}}) {
    const ReceiptDoc doc = buildPrinterTestDoc(QStringLiteral("Pharmacy"), c.width, clock);
    ASSERT_EQ(doc.lines.size(), 9);
    EXPECT_EQ(doc.width, c.width);
    const QString rule(c.cols, QLatin1Char('-'));
    EXPECT_EQ(doc.lines[0], QString((c.cols - 10) / 2, QLatin1Char(' ')) + QStringLiteral("TEST PRINT"));
    EXPECT_EQ(doc.lines[1], QString((c.cols - 22) / 2, QLatin1Char(' ')) + QStringLiteral("Pharmacy printer check"));
    EXPECT_EQ(doc.lines[2], rule);
    EXPECT_EQ(doc.lines[3], QStringLiteral("Date:") + QString(c.cols - 15, QLatin1Char(' ')) + QStringLiteral("2026-04-01"));
    EXPECT_EQ(doc.lines[4], QStringLiteral("Time:") + QString(c.cols - 10, QLatin1Char(' ')) + QStringLiteral("00:45"));
    EXPECT_EQ(doc.lines[5], QStringLiteral("Result:") + QString(c.cols - 9, QLatin1Char(' ')) + QStringLiteral("OK"));
    EXPECT_EQ(doc.lines[6], rule);
    EXPECT_EQ(doc.lines[7], QString((c.cols - 39) / 2, QLatin1Char(' ')) + QStringLiteral("If this prints, the printer path works."));
    EXPECT_EQ(doc.lines[8], QString());
    EXPECT_TRUE(doc.qrUrl.isEmpty());
  }
  // The spaces after "Result:" are 23 on 58 mm paper and 39 on 80 mm.
  EXPECT_EQ(buildPrinterTestDoc(QStringLiteral("X"), ReceiptWidth::mm58, clock).lines[5],
            QStringLiteral("Result:") + QString(23, QLatin1Char(' ')) + QStringLiteral("OK"));
  EXPECT_EQ(buildPrinterTestDoc(QStringLiteral("X"), ReceiptWidth::mm80, clock).lines[5],
            QStringLiteral("Result:") + QString(39, QLatin1Char(' ')) + QStringLiteral("OK"));
}

TEST(PrinterTestDoc, ALongBrandIsPrintedWholeAndTheLanguageChangesNothing) {
  test::FakeClock clock(kLateEveningUtcMicros);
  const QString brand = QStringLiteral("Dhanmondi Central Pharmaceuticals Limited");
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English));
  const ReceiptDoc english = buildPrinterTestDoc(brand, ReceiptWidth::mm58, clock);
  QLocale::setDefault(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  const ReceiptDoc bengali = buildPrinterTestDoc(brand, ReceiptWidth::mm58, clock);
  QLocale::setDefault(before);
  EXPECT_EQ(english.lines[1], brand + QStringLiteral(" printer check"));
  EXPECT_EQ(english, bengali);
}

TEST(PrinterTestDoc, ItsBytesPrintThroughTheNetworkPrinter) {
  test::FakeClock clock(kLateEveningUtcMicros);
  test::LoopbackRawPrinter loopback;
  const QByteArray bytes = test::awaitTask(renderEscPos(buildPrinterTestDoc(QStringLiteral("Pharmacy"), ReceiptWidth::mm80, clock)));
  LanThermalPrinter lan(QStringLiteral("127.0.0.1"), loopback.port(), systemTimerFactory());
  EXPECT_TRUE(test::awaitTask(lan.printBytes(bytes)));
  ASSERT_TRUE(loopback.waitForClosed(1));
  ASSERT_EQ(loopback.connections(), QList<QByteArray>{bytes});
  const test::DecodedReceipt paper = test::decodeEscPos(loopback.connections().first(), ReceiptWidth::mm80);
  ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
  EXPECT_TRUE(paper.rows.contains(QStringLiteral("Result:") + QString(39, QLatin1Char(' ')) + QStringLiteral("OK")));
  EXPECT_TRUE(paper.cut);
  ASSERT_TRUE(paper.paper.save(test::galleryPngPath(QStringLiteral("printer-test-receipt"))));
}

TEST(StripEscPosCodepage, DropsEveryCodeTableSelection) {
  const auto bytes = [](std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(char(v));
    return b;
  };
  struct Case {
    QByteArray in, out;
  };
  const Case cases[] = {
      {bytes({27, 64, 27, 116, 16, 65}), bytes({27, 64, 65})},
      {bytes({65, 27, 116}), bytes({65, 27, 116})},
      {bytes({27, 27, 116, 0, 66}), bytes({27, 66})},
      {bytes({27, 116, 16, 27, 116, 0}), QByteArray()},
      {QByteArray(), QByteArray()},
  };
  for (const Case &c : cases) EXPECT_EQ(stripEscPosCodepage(c.in), c.out) << c.in.toHex().toStdString();
}

TEST(DesktopOnlyTransports, TheBuiltInAndBluetoothPrintersAnswerFalse) {
  SunmiBuiltInPrinter builtIn([] { return false; });
  EXPECT_FALSE(test::awaitTask(builtIn.printBytes(QByteArray("x"))));
  EXPECT_FALSE(builtIn.bound());
  EXPECT_FALSE(test::awaitTask(probeSunmiAvailable()));

  BtThermalPrinter bluetooth;
  EXPECT_FALSE(test::awaitTask(bluetooth.connect(QStringLiteral("AA:BB:CC:DD:EE:FF"))));
  EXPECT_EQ(bluetooth.lastDeviceId(), std::optional<QString>(QStringLiteral("AA:BB:CC:DD:EE:FF")));
  EXPECT_FALSE(bluetooth.isConnected());
  EXPECT_FALSE(test::awaitTask(bluetooth.printBytes(QByteArray("x"))));
  EXPECT_FALSE(test::awaitTask(bluetooth.printBytes(QByteArray())));
}

}  // namespace
}  // namespace tavro
