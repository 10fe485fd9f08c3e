/*
 * Checks the decoder from both sides: a receipt rendered by the real job builder must decode to
 * the expected rows and a scannable QR code, and short hand-made jobs with one defect each must be
 * refused.
 */
#include "tests/support/escpos_decoder.h"

#include "tavrolinde_mobile/src/hardware/printer/raster_text.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tavro::test {

namespace escpos_decoder_test {

// Lets a job contain zero bytes, at which a QByteArray built from a plain string literal would
// stop.
QByteArray hexBytes(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

TEST(EscPosDecoder, ReadsTextRasterQrFeedsAndTheCut) {
  ReceiptDoc doc;
  doc.width = ReceiptWidth::mm58;
  doc.lines = {QStringLiteral("Lazz Pharma"), QString(), QStringLiteral("মোট"), QString(40, QLatin1Char('w'))};
  doc.qrUrl = QStringLiteral("https://r.example/lazz/abc");
  ScopedRasterRendererOverride stub(std::make_shared<StubRasterTextRenderer>());
  const DecodedReceipt paper = decodeEscPos(awaitTask(renderEscPos(doc)), doc.width);
  ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
  EXPECT_TRUE(paper.initialised);
  EXPECT_EQ(paper.codeTable, 16);
  EXPECT_TRUE(paper.cut);
  EXPECT_EQ(paper.rasterImages, 1);
  EXPECT_EQ(paper.qrPayloads, QStringList{doc.qrUrl});
  // 40 characters wrap at 32 columns on 58 mm paper; the raster line's own feed is a blank row.
  EXPECT_EQ(paper.rows, (QStringList{QStringLiteral("Lazz Pharma"), QString(), QStringLiteral("[raster 384x24]"), QString(),
                                     QString(32, QLatin1Char('w')), QString(8, QLatin1Char('w')), QStringLiteral("[qr]"),
                                     QString(), QString(), QString(), QString(), QString()}));
  EXPECT_EQ(paper.paper.width(), 384);
  // Scans the drawn dots, whereas qrPayloads above only shows which data was stored.
  EXPECT_EQ(readQrFromImage(paper.paper), doc.qrUrl);
}

TEST(EscPosDecoder, FailsOnStrayBytesAndUnknownCommands) {
  struct Case {
    const char *name;
    QByteArray bytes;
  };
  // The prefix is a separate literal because a hex escape takes in every hex digit after it, so
  // "\x40abc" would not be 0x40 and then abc. The short raster declares 1 byte by 5 rows but
  // brings a single byte. The last case parses to its end and fails only because its text is never
  // fed.
  const Case cases[] = {
      {"escape inside text", QByteArray("\x1B\x40") + "abc" + hexBytes("1B 21 08") + "\n"},
      {"carriage return in text", QByteArray("\x1B\x40") + "ab\rc\n"},
      {"byte above ASCII in text", QByteArray("\x1B\x40") + "caf\xE9\n"},
      {"DEL in text", QByteArray("\x1B\x40") + "a\x7F\n"},
      {"unknown GS command", hexBytes("1B 40 1D 21 11")},
      {"raster cut short", hexBytes("1B 40 1D 76 30 00 01 00 05 00 FF")},
      {"text never printed", QByteArray("\x1B\x40") + "dangling"},
  };
  for (const Case &c : cases) {
    const DecodedReceipt paper = decodeEscPos(c.bytes, ReceiptWidth::mm80);
    EXPECT_FALSE(paper.ok()) << c.name;
  }
  // The tab after one character adds seven spaces, and the drawer pulse is consumed as five bytes.
  const DecodedReceipt fine = decodeEscPos(QByteArray("\x1B\x40") + "a\tb\n" + hexBytes("1B 70 00 19 FA"), ReceiptWidth::mm80);
  ASSERT_TRUE(fine.ok()) << fine.error.toStdString();
  EXPECT_EQ(fine.rows, (QStringList{QStringLiteral("a       b"), QStringLiteral("[drawer]")}));
}

}  // namespace escpos_decoder_test

}  // namespace tavro::test
