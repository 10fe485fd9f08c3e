#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"
#include "tavrolinde_mobile/src/hardware/printer/raster_text.h"
#include "tests/support/await_task.h"

#include <QFontMetricsF>
#include <QRawFont>

#include <gtest/gtest.h>

#include <cmath>

namespace tavro::raster_text_test {

// How many rows hold at least one black dot.
int inkedRows(const RasterBitmap &bitmap) {
  int rows = 0;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      if (bitmap.dotAt(x, y)) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

int inkedColumnsFrom(const RasterBitmap &bitmap, int fromX) {
  int rightmost = -1;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = fromX; x < bitmap.width; ++x) {
      if (bitmap.dotAt(x, y)) rightmost = qMax(rightmost, x);
    }
  }
  return rightmost;
}

TEST(StubRasterRenderer, DrawsTheCodePointPatternOfASingleLetter) {
  const RasterBitmap a = test::awaitTask(StubRasterTextRenderer().render(QStringLiteral("a"), 384));
  ASSERT_EQ(a.width, 384);
  ASSERT_EQ(a.height, 24);
  ASSERT_EQ(a.bytes.size(), 48 * 24);
  for (int row = 0; row < 24; ++row) {
    for (int col = 0; col < 48; ++col) {
      int expected = 0;
      if (row >= 4 && row <= 19 && col < 2) {
        const bool even = row % 2 == 0;
        expected = (col == 0) == even ? 128 : 225;  // high byte 0|128, low byte 'a' (97)|128
      }
      EXPECT_EQ(uchar(a.bytes[row * 48 + col]), expected) << "row " << row << " byte " << col;
    }
  }
}

TEST(StubRasterRenderer, DrawsAtMostTwentyFourCodePointsAt384Dots) {
  // 30 code points, one outside the basic plane: a surrogate pair is one block.
  const QString text = QStringLiteral("😀") + QString(29, QLatin1Char('b'));
  const RasterBitmap b = StubRasterTextRenderer::draw(text, 384);
  // Block 24 would start at dot 384 - 8 or beyond; block 23 at 368 is the last one drawn.
  EXPECT_NE(uchar(b.bytes[4 * 48 + 46]), 0);
  const RasterBitmap longer = StubRasterTextRenderer::draw(text + QStringLiteral("ccc"), 384);
  EXPECT_EQ(longer, b);
  // The emoji block: U+1F600 gives low 0x00|128 and high 0xF6|128.
  EXPECT_EQ(uchar(b.bytes[4 * 48 + 0]), 0xF6);
  EXPECT_EQ(uchar(b.bytes[4 * 48 + 1]), 0x80);
  EXPECT_EQ(StubRasterTextRenderer::draw(QString(), 384).bytes, QByteArray(48 * 24, '\0'));
}

TEST(RasterPacking, ThresholdsLuminanceAt128AndIgnoresAlpha) {
  // Four pixels: grey 128 (white), grey 127 (black), red (luminance 76: black), transparent black.
  const uchar rgba[] = {128, 128, 128, 255, 127, 127, 127, 255, 255, 0, 0, 255, 0, 0, 0, 0};
  const RasterBitmap b = packToOneBpp(rgba, sizeof rgba, 4, 1);
  ASSERT_EQ(b.bytes.size(), 1);
  EXPECT_EQ(uchar(b.bytes[0]), 0b01110000);
  // Pixels beyond the data stay white; a 9-dot row takes two bytes.
  const RasterBitmap wide = packToOneBpp(rgba, 8, 9, 2);
  EXPECT_EQ(wide.bytes, QByteArray::fromHex("40000000"));
}

TEST(ActiveRasterRenderer, StartsAsTheStubAndTheScopedOverrideRestoresIt) {
  const auto before = activeRasterRenderer();
  EXPECT_NE(dynamic_cast<const StubRasterTextRenderer *>(before.get()), nullptr);
  {
    ScopedRasterRendererOverride scoped(std::make_shared<CanvasRasterTextRenderer>());
    EXPECT_NE(dynamic_cast<const CanvasRasterTextRenderer *>(activeRasterRenderer().get()), nullptr);
  }
  EXPECT_EQ(activeRasterRenderer(), before);
}

TEST(CanvasRasterRenderer, BlankTextOrNoWidthGivesTheEmptyBitmap) {
  const CanvasRasterTextRenderer canvas;
  EXPECT_EQ(canvas.draw(QStringLiteral("   "), 384), RasterBitmap::empty());
  EXPECT_EQ(canvas.draw(QStringLiteral("\t \n"), 576), RasterBitmap::empty());
  EXPECT_EQ(canvas.draw(QStringLiteral("মোট"), 0), RasterBitmap::empty());
  EXPECT_EQ(test::awaitTask(canvas.render(QStringLiteral("মোট"), -5)), RasterBitmap::empty());
}

TEST(CanvasRasterRenderer, OneBengaliCharacterIsOneLineOf28Rows) {
  const RasterBitmap b = test::awaitTask(CanvasRasterTextRenderer(24.0).render(QStringLiteral("ক"), 384));
  EXPECT_EQ(b.width, 384);
  EXPECT_EQ(b.bytesPerRow(), 48);
  EXPECT_EQ(b.height, 28);
  EXPECT_EQ(b.bytes.size(), 48 * 28);
  // The glyph really is drawn (the Bengali font was found) and stays at the left.
  EXPECT_GT(inkedRows(b), 10);
  EXPECT_LT(inkedColumnsFrom(b, 0), 40);
}

TEST(CanvasRasterRenderer, ALineWiderThanThePaperWrapsOnWholeLines) {
  const CanvasRasterTextRenderer canvas;
  const QString longLine = QStringLiteral("নাপা এক্সট্রা প্যারাসিটামল ৫০০ মিলিগ্রাম ট্যাবলেট, বাকির খাতা, মোট বাকি ১২,৩৪৫.৬৭ টাকা");
  const RasterBitmap one = canvas.draw(QStringLiteral("নাপা"), 576);
  const RasterBitmap wrapped = canvas.draw(longLine, 576);
  ASSERT_EQ(one.height, 28);
  ASSERT_EQ(wrapped.width, 576);
  int lines = 0;
  for (int n = 2; n < 10; ++n) {
    if (wrapped.height == int(std::ceil(n * canvas.lineHeight() - 1e-9))) lines = n;
  }
  EXPECT_GE(lines, 2) << "height " << wrapped.height;
  // Ink reaches the last line box.
  bool inkInLastLine = false;
  for (int y = int((lines - 1) * canvas.lineHeight()); y < wrapped.height && !inkInLastLine; ++y) {
    for (int x = 0; x < 576 && !inkInLastLine; ++x) inkInLastLine = wrapped.dotAt(x, y);
  }
  EXPECT_TRUE(inkInLastLine);
}

TEST(CanvasRasterRenderer, DrawsTheTakaSignAndTheSameTextTheSameWay) {
  const CanvasRasterTextRenderer canvas;
  const RasterBitmap taka = canvas.draw(QStringLiteral("৳"), 384);
  EXPECT_GT(inkedRows(taka), 8);
  EXPECT_EQ(canvas.draw(QStringLiteral("মোট ৳১২০.০০"), 384), canvas.draw(QStringLiteral("মোট ৳১২০.০০"), 384));
  EXPECT_NE(canvas.draw(QStringLiteral("মোট ৳১২০.০০"), 384), canvas.draw(QStringLiteral("মোট ৳১২৮.০০"), 384));
}

// Qt cannot switch on tabular figures; the bundled fonts' own digits must share one advance so that
// amounts stay in columns.
TEST(CanvasRasterRenderer, TheBundledDigitsShareOneAdvance) {
  const CanvasRasterTextRenderer canvas;
  QFont latin = canvas.font();
  latin.setFamilies({QStringLiteral("Noto Sans")});
  QFont bengali = canvas.font();
  bengali.setFamilies({QStringLiteral("Noto Sans Bengali")});
  for (const QFont &font : {latin, bengali}) {
    const QFontMetricsF metrics(font);
    const QString digits = font.families().first() == u"Noto Sans" ? QStringLiteral("0123456789")
                                                                     : QStringLiteral("০১২৩৪৫৬৭৮৯");
    const qreal advance = metrics.horizontalAdvance(digits.at(0));
    for (const QChar digit : digits) {
      EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(digit), advance)
          << font.families().first().toStdString() << " " << QString(digit).toStdString();
    }
  }
}

}  // namespace tavro::raster_text_test

namespace tavro::raster_text_test {

// The leftmost and rightmost inked columns.
std::pair<int, int> inkSpan(const RasterBitmap &bitmap) {
  int left = bitmap.width;
  int right = -1;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      if (bitmap.dotAt(x, y)) {
        left = qMin(left, x);
        right = qMax(right, x);
      }
    }
  }
  return {left, right};
}

// Rows set in columns with spaces keep their columns on paper, although Bengali glyphs are proportional.
TEST(CanvasRasterRenderer, KeepsRightAlignedAmountsAndCentredTitlesInPlace) {
  const CanvasRasterTextRenderer canvas;
  // "মোট" then spaces to 48 columns and the amount: the amount ends at the paper's right edge.
  const QString total = QStringLiteral("মোট") + QString(38, QLatin1Char(' ')) + QStringLiteral("৳২৮৬.৮৮");
  ASSERT_EQ(total.size(), 48);
  const RasterBitmap row = canvas.draw(total, 576);
  EXPECT_EQ(row.height, 28);
  const auto [left, right] = inkSpan(row);
  EXPECT_LT(left, 6);
  EXPECT_GT(right, 576 - 8);
  // A centred title is centred whatever its glyphs' widths.
  const QString title = QStringLiteral("বাকির খাতা");
  const RasterBitmap centred = canvas.draw(QString((48 - title.size()) / 2, QLatin1Char(' ')) + title, 576);
  const auto [cl, cr] = inkSpan(centred);
  EXPECT_NEAR((cl + cr) / 2.0, 288.0, 8.0);
  // An indent stays an indent: two columns, 24 dots.
  const RasterBitmap indented = canvas.draw(QStringLiteral("  ব্যাচ: NX2406"), 576);
  EXPECT_NEAR(inkSpan(indented).first, 24, 4);
}

}  // namespace tavro::raster_text_test
