#include "tavrolinde_mobile/src/hardware/printer/raster_text.h"
#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro::receipt_doc_test {

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

QByteArray render(const ReceiptDoc &doc) { return test::awaitTask(renderEscPos(doc)); }

ReceiptDoc docOf(QStringList lines, ReceiptWidth width = ReceiptWidth::mm80, QString qr = {}) {
  ReceiptDoc doc;
  doc.width = width;
  doc.lines = std::move(lines);
  doc.qrUrl = std::move(qr);
  return doc;
}

// Text built from code units, so no escape in a literal runs into the next character.
QString unitsOf(std::initializer_list<char16_t> units) {
  QString out;
  for (const char16_t u : units) out.append(QChar(u));
  return out;
}

const QByteArray kStart = hex("1B 40 1B 74 10");
const QByteArray kEnd = hex("1B 64 04 1D 56 42 00");

// A renderer that answers a fixed bitmap and remembers what it was asked.
class FixedRenderer final : public RasterTextRenderer {
 public:
  explicit FixedRenderer(RasterBitmap bitmap) : bitmap_(std::move(bitmap)) {}
  QCoro::Task<RasterBitmap> render(QString text, int widthDots) const override {
    asked.append(QStringLiteral("%1@%2").arg(text).arg(widthDots));
    co_return bitmap_;
  }
  mutable QStringList asked;

 private:
  RasterBitmap bitmap_;
};

class ThrowingRenderer final : public RasterTextRenderer {
 public:
  QCoro::Task<RasterBitmap> render(QString, int) const override {
    throw std::runtime_error("renderer broke");
    co_return RasterBitmap::empty();
  }
};

RasterBitmap bitmapOf(int width, int height) {
  RasterBitmap b;
  b.width = width;
  b.height = height;
  b.bytes = QByteArray(qsizetype((width + 7) / 8) * height, '\x5A');
  return b;
}

TEST(EscPosRender, FramesTextLinesAndSendsThemByteForByte) {
  struct Case {
    const char *name;
    QStringList lines;
    QByteArray body;
  };
  const Case cases[] = {
      {"no lines", {}, {}},
      {"empty line", {QString()}, hex("0A")},
      {"two ASCII lines", {QStringLiteral("Total  12.50"), QStringLiteral("Thank you")},
       QByteArray("Total  12.50\nThank you\n")},
      // A row wrapped in two keeps its own line feed and gets another.
      {"wrapped row", {QStringLiteral("Sale #\n  PROV-1")}, QByteArray("Sale #\n  PROV-1\n")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(render(docOf(c.lines)), kStart + c.body + kEnd) << c.name;
  }
  EXPECT_EQ(render(docOf({})), hex("1B 40 1B 74 10 1B 64 04 1D 56 42 00"));
}

TEST(EscPosRender, SendsAnyLineWithANonAsciiCharacterWholeAsOneRasterImage) {
  const auto renderer = std::make_shared<FixedRenderer>(bitmapOf(576, 30));
  ScopedRasterRendererOverride scoped(renderer);
  // An em dash in English, an accented letter code table 16 could print, Bengali, DEL.
  const QStringList lines{QStringLiteral("*** PROVISIONAL — PENDING ***"), QStringLiteral("Caf\u00e9"),
                          QStringLiteral("মোট"), unitsOf({u'A', 0x7F, u'B'})};
  const QByteArray bytes = render(docOf(lines));
  QByteArray expected = kStart;
  for (int i = 0; i < lines.size(); ++i) {
    expected += hex("1D 76 30 00 48 00 1E 00") + QByteArray(72 * 30, '\x5A') + hex("0A");
  }
  EXPECT_EQ(bytes, expected + kEnd);
  EXPECT_FALSE(bytes.contains("PROVISIONAL")) << "no part of a raster line goes out as text";
  EXPECT_EQ(renderer->asked, (QStringList{lines[0] + QStringLiteral("@576"), lines[1] + QStringLiteral("@576"),
                                          lines[2] + QStringLiteral("@576"), lines[3] + QStringLiteral("@576")}));
}

TEST(EscPosRender, AnEmptyBitmapStillAdvancesOneLine) {
  ScopedRasterRendererOverride scoped(std::make_shared<FixedRenderer>(RasterBitmap::empty()));
  EXPECT_EQ(render(docOf({QStringLiteral("৳")})), kStart + hex("0A") + kEnd);
  RasterBitmap noBytes;
  noBytes.width = 8;
  noBytes.height = 2;
  ScopedRasterRendererOverride inner(std::make_shared<FixedRenderer>(noBytes));
  EXPECT_EQ(render(docOf({QStringLiteral("৳")})), kStart + hex("0A") + kEnd);
}

TEST(EscPosRender, ARendererErrorPropagates) {
  ScopedRasterRendererOverride scoped(std::make_shared<ThrowingRenderer>());
  EXPECT_THROW(render(docOf({QStringLiteral("বাকি")})), std::runtime_error);
  EXPECT_NO_THROW(render(docOf({QStringLiteral("ASCII only")})));
}

TEST(EscPosRender, PaperWidthChangesOnlyTheRasterWidthAndTheQrModule) {
  const auto renderer = std::make_shared<FixedRenderer>(bitmapOf(16, 1));
  ScopedRasterRendererOverride scoped(renderer);
  const QStringList lines{QStringLiteral("Sale #: 42"), QStringLiteral("মোট")};
  const QByteArray wide = render(docOf(lines, ReceiptWidth::mm80, QStringLiteral("https://x.io/r")));
  const QByteArray narrow = render(docOf(lines, ReceiptWidth::mm58, QStringLiteral("https://x.io/r")));
  EXPECT_EQ(renderer->asked, (QStringList{QStringLiteral("মোট@576"), QStringLiteral("মোট@384")}));
  QByteArray expectedNarrow = wide;
  expectedNarrow.replace(hex("31 43 06"), hex("31 43 04"));
  EXPECT_EQ(narrow, expectedNarrow);
  EXPECT_TRUE(narrow.startsWith(kStart + "Sale #: 42\n"));
}

TEST(EscPosRender, QrBlockIsCentredAndOnlyPresentWithAPayload) {
  const QString payload = QStringLiteral("https://tavrolinde.example/r/01234567890");
  ASSERT_EQ(payload.size(), 40);
  const QByteArray bytes = render(docOf({}, ReceiptWidth::mm80, payload));
  const QByteArray qr = hex("1B 61 01") + hex("1D 28 6B 04 00 31 41 32 00") + hex("1D 28 6B 03 00 31 43 06") +
                        hex("1D 28 6B 03 00 31 45 31") + hex("1D 28 6B 2B 00 31 50 30") + payload.toLatin1() +
                        hex("1D 28 6B 03 00 31 51 30") + hex("1B 61 00 0A");
  EXPECT_EQ(bytes, kStart + qr + kEnd);
  EXPECT_EQ(render(docOf({}, ReceiptWidth::mm80, QString())), kStart + kEnd);
}

TEST(EscPosRender, TextLinesNeverCarryControlBytesToThePrinter) {
  // ESC p (drawer kick), NUL, GS V (cut), CR, BEL inside a server print job or a BIN.
  const QString hostile = QStringLiteral("BIN 12") + unitsOf({0x1B, u'p', 0x00, 0x19}) + QStringLiteral("34") +
                          unitsOf({u'\r', u'\n', u'5', u'\t', u'6', 0x1D, u'V', u'B', 0x07});
  EXPECT_EQ(render(docOf({hostile})), kStart + QByteArray("BIN 12p34\n5\t6VB\n") + kEnd);
}

TEST(EscPosSanitizer, KeepsPrintableTabAndLineFeedDropsOtherControls) {
  EXPECT_EQ(sanitizeForEscPos(unitsOf({u'A', u'\r', u'\n', u'B', 0x07, u'C', u'\t', u'D'})),
            QStringLiteral("A\nBC\tD"));
  EXPECT_EQ(sanitizeForEscPos(QString()), QString());
  EXPECT_EQ(sanitizeForEscPos(unitsOf({0x1B, u'@', 0x1D, u'V', 0x0C, 0x1F})), QStringLiteral("@V"));
  // Code points of 127 and above stay: they make the line a raster line later.
  const QString high = QStringLiteral("৳ 5") + unitsOf({0x7F, 0x85});
  EXPECT_EQ(sanitizeForEscPos(high), high);
}

TEST(EscPosQr, ClampsTheModuleSizeAndPercentEncodesWhatLatin1CannotHold) {
  EXPECT_TRUE(escPosQr(QStringLiteral("a"), 0).contains(hex("31 43 01")));
  EXPECT_TRUE(escPosQr(QStringLiteral("a"), 40).contains(hex("31 43 10")));
  // One character outside ISO-8859-1 no longer kills the receipt: it goes out as UTF-8 percent-escapes.
  EXPECT_EQ(escPosQrPayloadBytes(QStringLiteral("https://x.io/r/দ?n=é")), QByteArray("https://x.io/r/%E0%A6%A6?n=\xE9"));
  EXPECT_EQ(escPosQrPayloadBytes(QStringLiteral("x😀")), QByteArray("x%F0%9F%98%80"));
  const QByteArray block = escPosQr(QStringLiteral("দ"), 4);
  EXPECT_TRUE(block.contains(hex("1D 28 6B 0C 00 31 50 30") + QByteArray("%E0%A6%A6"))) << block.toHex(' ').toStdString();
}

// What a link holds never becomes a command: control characters travel percent-encoded, and a link longer
// than one QR code holds is left out whole rather than sent under a 2-byte length that wraps.
TEST(EscPosQr, NoControlByteAndNoWrappedLengthReachThePrinter) {
  const QString kick = QStringLiteral("https://x.io/r?a=") + unitsOf({0x1B, u'p', 0x00, 0x19, 0xFA, 0x7F, 0x85, 0x0A});
  EXPECT_EQ(escPosQrPayloadBytes(kick), QByteArray("https://x.io/r?a=%1Bp%00%19\xFA%7F%C2%85%0A"));
  struct Case {
    const char *what;
    QString payload;
    bool fits;
  };
  const Case cases[] = {
      {"the largest code", QString(kEscPosQrMaxPayloadBytes, QLatin1Char('a')), true},
      {"one byte more", QString(kEscPosQrMaxPayloadBytes + 1, QLatin1Char('a')), false},
      // 65,533 bytes would wrap the length to 0 (65,536); 7,300 Bengali letters are 65,700 bytes encoded.
      {"the length's wrap", QString(65533, QLatin1Char('a')), false},
      {"Bengali percent-encoded", QString(7300, QChar(0x09A6)), false},
      {"Bengali that fits", QString(kEscPosQrMaxPayloadBytes / 9, QChar(0x09A6)), true},
      {"empty", QString(), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(escPosQrFits(c.payload), c.fits);
    const QByteArray block = escPosQr(c.payload, 6);
    EXPECT_EQ(block.isEmpty(), !c.fits);
    const QByteArray rendered = render(docOf({QStringLiteral("Total 5")}, ReceiptWidth::mm80, c.payload));
    EXPECT_EQ(rendered.contains(hex("1D 28 6B")), c.fits) << "the code is left out, the receipt still prints";
    EXPECT_TRUE(rendered.startsWith(kStart + "Total 5\n"));
    EXPECT_TRUE(rendered.endsWith(kEnd));
    if (!c.fits) continue;
    // The store command's length is exactly the data that follows it.
    const qsizetype store = block.indexOf(hex("31 50 30")) - 2;
    const int length = uchar(block[store]) | (uchar(block[store + 1]) << 8);
    EXPECT_EQ(length, escPosQrPayloadBytes(c.payload).size() + 3);
    EXPECT_TRUE(block.endsWith(hex("1D 28 6B 03 00 31 51 30")));
  }
}

// An image's fields always announce exactly the bytes that follow, within the paper and the command's rows,
// whatever a renderer hands over.
TEST(EscPosRaster, TheFieldsAnnounceExactlyTheBytesThatFollowWithinThePaper) {
  // Wider than 80 mm paper: each row is cut to 72 bytes.
  const QByteArray wide = escPosRaster(bitmapOf(1024, 2), 576);
  EXPECT_EQ(wide, hex("1D 76 30 00 48 00 02 00") + QByteArray(72 * 2, '\x5A'));
  // Fewer bytes than the size says: the rest is white, never the next command.
  RasterBitmap shortImage = bitmapOf(16, 3);
  shortImage.bytes.chop(3);
  EXPECT_EQ(escPosRaster(shortImage, 384), hex("1D 76 30 00 02 00 03 00") + QByteArray(3, '\x5A') + QByteArray(3, '\0'));
  // More bytes than the size says: the surplus is not sent.
  RasterBitmap longImage = bitmapOf(8, 1);
  longImage.bytes.append(hex("1B 70 00 19 FA"));
  EXPECT_EQ(escPosRaster(longImage, 384), hex("1D 76 30 00 01 00 01 00 5A"));
  // Taller than one command: bands of at most kEscPosRasterMaxRows, one under the other.
  const QByteArray tall = escPosRaster(bitmapOf(8, kEscPosRasterMaxRows * 2 + 5), 384);
  EXPECT_EQ(tall.count(hex("1D 76 30 00")), 3);
  EXPECT_TRUE(tall.startsWith(hex("1D 76 30 00 01 00 00 08")));
  EXPECT_EQ(tall.mid(8 + kEscPosRasterMaxRows * 2 + 8, 8), hex("1D 76 30 00 01 00 05 00 "));
  EXPECT_EQ(tall.size(), 3 * 8 + kEscPosRasterMaxRows * 2 + 5);
  EXPECT_TRUE(escPosRaster(RasterBitmap::empty(), 384).isEmpty());
}

TEST(EscPosRaster, WritesBytesPerRowAndRowsLittleEndian) {
  EXPECT_TRUE(escPosRaster(bitmapOf(576, 30)).startsWith(hex("1D 76 30 00 48 00 1E 00")));
  const QByteArray tall = escPosRaster(bitmapOf(9, 300));
  EXPECT_TRUE(tall.startsWith(hex("1D 76 30 00 02 00 2C 01")));
  EXPECT_EQ(tall.size(), 8 + 2 * 300);
}

}  // namespace tavro::receipt_doc_test
