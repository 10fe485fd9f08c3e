// The block layout under the A4 documents: Bengali shaped as Qt shapes it on screen, pages that break
// between table rows with or without a repeated heading, a document without its fonts, a writer failure.
#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"
#include "tests/support/pdf_reader.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace tavro::pdf_layout_test {

using namespace pdf;

// Conjuncts, vowel signs on both sides and a reph: a line that only shapes right with the Bengali face.
const QString kBengaliLine = QStringLiteral("স্বাস্থ্য ক্ষমা কেন্দ্র প্রত্যয়ন");

TEST(PdfLayout, BengaliInkWidthAgreesWithQtShaping) {
  const PdfFontSet fonts = loadPdfFonts();
  ASSERT_TRUE(fonts.bengali);
  const TextStyle big{24, false, QColor(0, 0, 0), 0, 0};
  const QByteArray bytes = renderPdf(PdfDocumentSpec{column({text(kBengaliLine, big)}), PageMargins{40, 40, 40, 40}, {}}, fonts);
  const test::ReadPdf pdf = test::readPdfIntoGallery(bytes, QStringLiteral("pdf-layout-bengali-bn"));
  ASSERT_EQ(pdf.pageCount(), 1);
  EXPECT_TRUE(pdf.fonts.contains(QStringLiteral("NotoSansBengali-Regular"))) << pdf.fonts.join(',').toStdString();

  // The same line drawn by Qt's raster engine at the reader's 96 dpi.
  QImage reference(900, 200, QImage::Format_RGB32);
  reference.fill(Qt::white);
  reference.setDotsPerMeterX(qRound(96 / 0.0254));
  reference.setDotsPerMeterY(qRound(96 / 0.0254));
  {
    QPainter painter(&reference);
    QFont font;
    font.setFamilies({fonts.primary, *fonts.bengali});
    font.setPointSizeF(24);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 100), kBengaliLine);
  }
  const int expected = test::inkWidth(reference, reference.rect());
  const int printed = test::inkWidth(pdf.pages[0], QRect(0, 0, pdf.pages[0].width(), 120));
  ASSERT_GT(expected, 200);
  EXPECT_NEAR(printed, expected, expected * 0.03);
}

TEST(PdfLayout, TablesBreakBetweenRowsAndRepeatTheirHeadingOnlyWhenAsked) {
  for (bool repeat : {false, true}) {
    QList<TableRow> rows;
    for (int i = 1; i <= 90; ++i) {
      rows.append(TableRow{{padded(text(QStringLiteral("Row %1").arg(i), TextStyle{10}), 4, 4, 4, 4)}, std::nullopt});
    }
    TableStyle style;
    style.gridWidth = 0.5;
    style.gridColor = QColor(0xBD, 0xBD, 0xBD);
    style.repeatHeader = repeat;
    const TableRow head{{padded(text(QStringLiteral("Heading"), TextStyle{10, true}), 4, 4, 4, 4)}, QColor(0xEE, 0xEE, 0xEE)};
    const QByteArray bytes =
        renderPdf(PdfDocumentSpec{column({table({1}, head, rows, style)}), PageMargins{28, 28, 28, 28}, {}});
    const test::ReadPdf pdf = test::readPdf(bytes);
    ASSERT_GE(pdf.pageCount(), 2);
    EXPECT_EQ(pdf.allText().count(QStringLiteral("Heading")), repeat ? pdf.pageCount() : 1);
    // No row is lost or cut in two at the break.
    for (int i = 1; i <= 90; ++i) {
      const QRegularExpression once(QStringLiteral("\\bRow %1\\b").arg(i));
      EXPECT_EQ(pdf.allText().count(once), 1) << i;
    }
  }
}

TEST(PdfLayout, ADocumentIsMadeEvenWhenItsFontsAreMissing) {
  const PdfFontSet missing{QStringLiteral("No Such Family"), std::nullopt};
  const QByteArray bytes = renderPdf(
      PdfDocumentSpec{column({text(QStringLiteral("Expense report"), TextStyle{12, true}), text(kBengaliLine, TextStyle{12})}),
                      PageMargins{28, 28, 28, 28}, {}},
      missing);
  const test::ReadPdf pdf = test::readPdf(bytes);
  ASSERT_TRUE(pdf.ok());
  ASSERT_EQ(pdf.pageCount(), 1);
  EXPECT_TRUE(pdf.pageTexts[0].contains(QStringLiteral("Expense report")));
}

TEST(PdfLayout, AWriterThatCannotWriteReachesTheCaller) {
  QByteArray storage;
  QBuffer readOnly(&storage);
  readOnly.open(QIODevice::ReadOnly);
  const PdfDocumentSpec spec{column({text(QStringLiteral("x"), TextStyle{})}), PageMargins{}, {}};
  EXPECT_THROW(writePdf(&readOnly, spec, loadPdfFonts()), PdfWriteError);
  EXPECT_THROW(writePdf(nullptr, spec, loadPdfFonts()), PdfWriteError);
}

TEST(PdfLayout, CoverImagesFillTheirFrame) {
  QImage wide(400, 100, QImage::Format_RGB32);
  wide.fill(QColor(200, 0, 0));
  const QByteArray bytes = renderPdf(
      PdfDocumentSpec{column({row({contentItem(coverImage(wide, 150, 110))})}), PageMargins{72, 72, 72, 72}, {}});
  const test::ReadPdf pdf = test::readPdf(bytes, 72);
  ASSERT_EQ(pdf.pageCount(), 1);
  const QImage page = pdf.pages[0];
  // The frame is red from corner to corner (cut at the sides, not letter-boxed).
  for (const QPoint p : {QPoint(74, 74), QPoint(72 + 148, 72 + 108), QPoint(72 + 75, 72 + 55)}) {
    EXPECT_GT(qRed(page.pixel(p)), 150) << p.x() << "," << p.y();
    EXPECT_LT(qGreen(page.pixel(p)), 60) << p.x() << "," << p.y();
  }
  EXPECT_GT(qGreen(page.pixel(QPoint(72 + 155, 72 + 55))), 200);
}

}  // namespace tavro::pdf_layout_test
