// The label PDF read back with Qt PDF: sheet tiling on A4, the code each template and text gets (decoded
// from the rendered page), the flow layout's lines, the Bengali font and the print job's name; the serial
// labels' page per unit. Pages of a few documents go to the gallery.
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/hardware/printer/serial_labels_doc.h"
#include "tavrolinde_mobile/src/screens/labels/labels_screen.h"
#include "tests/tavrolinde_mobile/screens/labels/labels_rig.h"

#include <gtest/gtest.h>

namespace tavro::labels_test {

namespace {

// Sets only the id, symbology and field list; media, size and column count stay at the
// LabelTemplate defaults. Several expectations rest on those defaults: the sheet test's 50 by 30
// mm cells, and one page per label in the tests that leave the media alone.
LabelTemplate rollOf(LabelSymbology symbology, QStringList fields = {QStringLiteral("name")}) {
  LabelTemplate label;
  label.id = QStringLiteral("t");
  label.symbology = symbology;
  label.fields.fields = std::move(fields);
  return label;
}

// With no barcode argument the barcode is a null QString, which the code tests use as the case
// where there is nothing to draw a symbol from.
LabelData named(const QString &name, const QString &barcode = QString()) {
  LabelData data;
  data.name = name;
  data.barcode = barcode;
  return data;
}

// Points per millimetre, about 2.835. PDF positions come back in points while the label layout is
// in millimetres, so 52 mm becomes 52 * kPt, about 147.4 pt.
constexpr qreal kPt = 72.0 / 25.4;

}  // namespace

// Cells are never looked up directly: each label has its own name, and the positions of those
// seven texts stand in for the grid. Seven is enough to fill two rows of three and open a third.
TEST(LabelPdfSheet, FillsA4RowsWithAsManyLabelsAsFitInsideTheMargins) {
  LabelTemplate sheet = rollOf(LabelSymbology::code128);
  sheet.media = LabelMedia::sheet;
  sheet.sheetCols = 5;  // stored, not used: the row takes what fits
  QList<LabelPrintItem> items;
  for (int i = 1; i <= 7; ++i) items.append(LabelPrintItem{named(QStringLiteral("Label%1").arg(i)), 1});
  const test::ReadPdf pdf = test::readPdf(buildLabelPdf(sheet, items), 300);
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  ASSERT_EQ(pdf.pageCount(), 1);
  // A4 in points: 210 mm * 72 / 25.4 = 595.28 and 297 mm gives 841.89.
  EXPECT_NEAR(pdf.pageSizes[0].width(), 595.28, 0.5);
  EXPECT_NEAR(pdf.pageSizes[0].height(), 841.89, 0.5);
  QList<QRectF> at;
  for (int i = 1; i <= 7; ++i) {
    const std::optional<QRectF> found = pdf.find(0, QStringLiteral("Label%1").arg(i));
    // Stops the test before an empty optional is dereferenced. It also keeps the list complete, so
    // that at[i - 1] is the label numbered i in the checks below.
    ASSERT_TRUE(found.has_value()) << i;
    at.append(*found);
  }
  // Three per row (3 × 50 + 2 × 2 = 154 mm of the 194 usable), so the 4th and 7th start new rows.
  EXPECT_NEAR(at[3].center().x(), at[0].center().x(), 1);
  EXPECT_NEAR(at[6].center().x(), at[0].center().x(), 1);
  // One column step is the 50 mm cell plus the 2 mm gap. Centres are compared rather than left
  // edges, so small differences in text width hardly matter.
  EXPECT_NEAR(at[1].center().x() - at[0].center().x(), 52 * kPt, 1);
  EXPECT_NEAR(at[2].center().y(), at[0].center().y(), 1);
  // One row step is a 30 mm cell plus the 2 mm gap, about 90.7 pt.
  EXPECT_NEAR(at[3].center().y() - at[0].center().y(), 32 * kPt, 1);
  EXPECT_NEAR(at[6].center().y() - at[3].center().y(), 32 * kPt, 1);
  // The text is centred in its cell, so its middle lies at the margin plus half a cell: 8 + 25 =
  // 33 mm, about 93.5 pt.
  EXPECT_NEAR(at[0].center().x(), 8 * kPt + 25 * kPt, 1.5) << "the first cell starts at the 8 mm margin";

  // The cell outline is a thin grey line, neither paper nor ink.
  const QImage &page = pdf.pages[0];
  // Pixels per point at the 300 dpi passed to readPdf; the two must change together or the probe
  // below looks in the wrong place.
  const qreal px = 300.0 / 72.0;
  int darkest = 255;
  // The top edge of the first cell is at 8 mm, near pixel row 94, but rounding and smoothing can
  // move a thin line by a row or so. Rows 91 to 97 are therefore scanned and the darkest kept. The
  // probe sits 10 pt to the right of the corner, so it crosses only the horizontal edge.
  for (int dy = -3; dy <= 3; ++dy) {
    const QColor pixel = page.pixelColor(int((8 * kPt + 10) * px), int(8 * kPt * px) + dy);
    darkest = std::min(darkest, pixel.red());
    EXPECT_EQ(pixel.red(), pixel.blue()) << "grey";
  }
  // Together the two bounds rule out a missing line, which would leave 255, and a black one, which
  // would be near 0.
  EXPECT_GT(darkest, 120);
  EXPECT_LT(darkest, 240);
}

// Covers both the choice of symbol and the choice of text. A barcode that the chosen symbology
// cannot carry falls back to another one, and labelCode replaces the barcode only where a QR code
// is drawn for a qr or datamatrix template.
TEST(LabelPdfCodes, EachTemplateAndTextGetsItsSymbol) {
  struct Case {
    const char *what;
    LabelSymbology symbology;
    QString barcode;
    std::optional<QString> labelCode;
    // The full list expected from the page, each entry as format, colon, text. An empty list means
    // no symbol may be found.
    QStringList decoded;
  };
  const QString bengali = QStringLiteral("কোড-৪২");
  // The EAN-13 sample carries a correct check digit: its first twelve digits, weighted 1 and 3 in
  // turn, sum to 89, so the last must be 1. Changing a digit without recomputing it would make the
  // number invalid and test something else.
  const QList<Case> cases{
      {"valid EAN-13", LabelSymbology::ean13, QStringLiteral("4006381333931"), std::nullopt, {QStringLiteral("EAN-13:4006381333931")}},
      {"shop code under EAN-13", LabelSymbology::ean13, QStringLiteral("P000042"), std::nullopt, {QStringLiteral("Code128:P000042")}},
      {"Bengali under EAN-13", LabelSymbology::ean13, bengali, std::nullopt, {QStringLiteral("QRCode:") + bengali}},
      {"Bengali under Code 128", LabelSymbology::code128, bengali, std::nullopt, {QStringLiteral("QRCode:") + bengali}},
      {"QR with a payload", LabelSymbology::qr, QStringLiteral("P000042"), QStringLiteral("pos1|p|prd_1"), {QStringLiteral("QRCode:pos1|p|prd_1")}},
      {"QR without a payload", LabelSymbology::qr, QStringLiteral("P000042"), std::nullopt, {QStringLiteral("QRCode:P000042")}},
      {"DataMatrix drawn as QR", LabelSymbology::datamatrix, QStringLiteral("P1"), QStringLiteral("pos1|p|prd_2"), {QStringLiteral("QRCode:pos1|p|prd_2")}},
      {"Code 128 ignores the payload", LabelSymbology::code128, QStringLiteral("P000042"), QStringLiteral("pos1|p|prd_1"), {QStringLiteral("Code128:P000042")}},
      {"nothing to encode", LabelSymbology::qr, QString(), std::nullopt, {}},
  };
  for (const Case &c : cases) {
    LabelData data = named(QStringLiteral("Napa"), c.barcode);
    data.labelCode = c.labelCode;
    const test::ReadPdf pdf = test::readPdf(buildLabelPdf(rollOf(c.symbology), {LabelPrintItem{data, 1}}), 400);
    ASSERT_EQ(pdf.pageCount(), 1) << c.what;
    // Compares whole lists, so a second symbol on the label fails just as a wrong one does.
    EXPECT_EQ(decodedCodes(pdf.pages[0]), c.decoded) << c.what;
  }
  // The counts -2 and 3 expand to 1 + 3 = 4 entries.
  EXPECT_EQ(expandItems({LabelPrintItem{named(QStringLiteral("a")), -2}, LabelPrintItem{named(QStringLiteral("b")), 3}}).size(), 4)
      << "a negative count prints one";
}

// The fields are listed with store before name and price before mrp, the reverse of the expected
// layout, so a layout that simply followed the list would fail.
TEST(LabelPdfFlow, LinesKeepTheirOwnOrderAndThePriceLineLeadsWithMrp) {
  LabelTemplate label = rollOf(LabelSymbology::code128, {QStringLiteral("store"), QStringLiteral("name"), QStringLiteral("price"),
                                                         QStringLiteral("mrp"), QStringLiteral("variant")});
  label.widthMm = 60;
  label.heightMm = 40;
  LabelData data = named(QStringLiteral("Seclo 20"), QStringLiteral("P000042"));
  data.store = QStringLiteral("Rahman Pharmacy");
  data.price = QStringLiteral("Tk 12.50");
  // Given as a bare number; the search for "MRP 15" below shows that the layout adds the prefix
  // itself.
  data.mrp = QStringLiteral("15");
  // Present but only spaces, unlike the reset optional used further down; both must lay out alike.
  data.variant = QStringLiteral("  ");
  const test::ReadPdf pdf = test::readPdf(buildLabelPdf(label, {LabelPrintItem{data, 1}}));
  ASSERT_EQ(pdf.pageCount(), 1);
  const auto name = pdf.find(0, QStringLiteral("Seclo 20"));
  const auto store = pdf.find(0, QStringLiteral("Rahman Pharmacy"));
  const auto mrp = pdf.find(0, QStringLiteral("MRP 15"));
  const auto price = pdf.find(0, QStringLiteral("Tk 12.50"));
  ASSERT_TRUE(name && store && mrp && price) << pdf.pageTexts[0].toStdString();
  // Vertical positions grow downwards, so a smaller top is higher on the label.
  EXPECT_LT(name->top(), store->top()) << "the name stands above the shop, whatever the field order";
  EXPECT_LT(store->top(), mrp->top());
  EXPECT_NEAR(mrp->center().y(), price->center().y(), 1) << "one price line";
  EXPECT_LT(mrp->right(), price->left()) << "MRP first";

  LabelData unvaried = data;
  unvaried.variant.reset();
  const test::ReadPdf without = test::readPdf(buildLabelPdf(label, {LabelPrintItem{unvaried, 1}}));
  EXPECT_NEAR(without.find(0, QStringLiteral("Seclo 20"))->top(), name->top(), 0.1) << "a blank variant takes no line";
}

// The barcode is plain ASCII, so only the name calls for Bengali glyphs.
TEST(LabelPdfFonts, ABengaliNameEmbedsNotoSansBengali) {
  LabelData data = named(QStringLiteral("নাপা ৫০০ মিগ্রা"), QStringLiteral("P000042"));
  const QByteArray bytes = buildLabelPdf(rollOf(LabelSymbology::code128), {LabelPrintItem{data, 1}});
  const test::ReadPdf pdf = test::readPdfIntoGallery(bytes, QStringLiteral("label-bengali-name-bn"));
  ASSERT_EQ(pdf.pageCount(), 1);
  // Matches part of the name because embedded font subsets usually carry a prefix before the font
  // name.
  EXPECT_TRUE(std::any_of(pdf.fonts.begin(), pdf.fonts.end(), [](const QString &font) { return font.contains(QLatin1String("NotoSansBengali")); }))
      << pdf.fonts.join(QLatin1Char(',')).toStdString();
}

TEST(LabelPdfPrint, GoesToTheDialogAsTheLabelsJob) {
  // The folder is removed when this object is destroyed. Being declared before the dialogs, it
  // outlives them.
  QTemporaryDir folder;
  test::FakeMediaDialogs dialogs;
  acceptPrints(dialogs, folder.path());
  EXPECT_TRUE(test::awaitTask(printLabels(dialogs, rollOf(LabelSymbology::code128), {LabelPrintItem{named(QStringLiteral("Napa"), QStringLiteral("P1")), 2}})));
  // The job name and the pages are checked before the second print, which replaces the last job.
  EXPECT_EQ(dialogs.lastPrintJob(), QStringLiteral("labels"));
  EXPECT_EQ(printedLabels(dialogs).pageCount(), 2);
  // A unit with a serial number and no IMEI, the opposite of the units in the next test.
  const QList<SerialLabelUnit> units{SerialLabelUnit{QStringLiteral("Galaxy A55"), std::nullopt, QStringLiteral("SN-1"), {}, {}}};
  EXPECT_TRUE(test::awaitTask(printSerialLabels(dialogs, false, SerialLabelShop{QStringLiteral("Shop")}, units, 58)));
  EXPECT_EQ(dialogs.lastPrintJob(), QStringLiteral("serial-labels"));
}

TEST(SerialLabelsDoc, TenUnitsGiveTenPagesWithTheTrimmedImeiAsCode128) {
  QList<SerialLabelUnit> units;
  for (int i = 0; i < 10; ++i) {
    // The suffix runs from 10 to 19, giving each unit its own IMEI of constant length. The spaces
    // on both sides are deliberate: the printed text and the symbol must both come out without
    // them.
    units.append(SerialLabelUnit{QStringLiteral("iPhone 15"), QStringLiteral(" 35209900176%1 ").arg(10 + i), std::nullopt,
                                 QStringLiteral("128GB"), QStringLiteral("New")});
  }
  const QByteArray bytes = buildSerialLabelsPdf(false, SerialLabelShop{QStringLiteral("Gadget Corner")}, units, 58);
  const test::ReadPdf pdf = test::readPdf(bytes, 300);
  ASSERT_EQ(pdf.pageCount(), 10);
  // 58 mm is 164.4 pt, and 119.1 pt is a height of 42 mm. The half-point tolerance covers the
  // rounding to whole points.
  EXPECT_NEAR(pdf.pageSizes[9].width(), 164.4, 0.5) << "the writer keeps page sizes in whole points";
  EXPECT_NEAR(pdf.pageSizes[9].height(), 119.1, 0.5);
  EXPECT_TRUE(pdf.pageTexts[0].contains(QLatin1String("IMEI: 3520990017610"))) << pdf.pageTexts[0].toStdString();
  EXPECT_EQ(decodedCodes(pdf.pages[0]), QStringList{QStringLiteral("Code128:3520990017610")});
  const auto shop = pdf.find(0, QStringLiteral("Gadget Corner"));
  const auto product = pdf.find(0, QStringLiteral("iPhone 15"));
  ASSERT_TRUE(shop && product);
  EXPECT_GT(shop->height(), product->height()) << "the first line is the larger, bold one";
  // An empty unit list still gives one page, carrying a notice instead of labels.
  const test::ReadPdf none = test::readPdf(buildSerialLabelsPdf(false, SerialLabelShop{}, {}, 58));
  ASSERT_EQ(none.pageCount(), 1);
  EXPECT_TRUE(none.pageTexts[0].contains(QLatin1String("No serialized units")));
  const test::ReadPdf noneBn = test::readPdf(buildSerialLabelsPdf(true, SerialLabelShop{}, {}, 58));
  ASSERT_EQ(noneBn.pageCount(), 1);
  EXPECT_FALSE(noneBn.pageTexts[0].contains(QLatin1String("No serialized"))) << "in Bengali";
  // The missing English text alone would also pass on a blank page; the embedded font shows that
  // Bengali was really drawn.
  EXPECT_TRUE(noneBn.fonts.join(QLatin1Char(',')).contains(QLatin1String("NotoSansBengali")));
}

// Mostly makes pages to look at; the checks are chiefly page counts. Eight copies of the sheet
// label take three rows, 3 * 30 + 2 * 2 = 94 mm, and so stay on one page, while the rolls give one
// page per copy.
TEST(LabelPdfGallery, DocumentsOfEachShop) {
  LabelTemplate sheet = rollOf(LabelSymbology::ean13, {QStringLiteral("name"), QStringLiteral("mrp"), QStringLiteral("batch"), QStringLiteral("expiry"),
                                                       QStringLiteral("barcode")});
  sheet.media = LabelMedia::sheet;
  LabelData napa = named(QStringLiteral("Napa Extend 665mg"), QStringLiteral("4006381333931"));
  napa.mrp = QStringLiteral("Tk 25");
  napa.batch = QStringLiteral("B-2027");
  napa.expiry = QStringLiteral("06/2027");
  EXPECT_EQ(test::readPdfIntoGallery(buildLabelPdf(sheet, {LabelPrintItem{napa, 8}}), QStringLiteral("label-pharmacy-sheet-en")).pageCount(), 1);
  LabelData napaBn = napa;
  napaBn.name = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মি.গ্রা.");
  napaBn.mrp = labelTaka(2500, true);
  EXPECT_EQ(test::readPdfIntoGallery(buildLabelPdf(sheet, {LabelPrintItem{napaBn, 8}}), QStringLiteral("label-pharmacy-sheet-bn")).pageCount(), 1);

  LabelTemplate qr = rollOf(LabelSymbology::qr, {QStringLiteral("name"), QStringLiteral("variant"), QStringLiteral("imei"), QStringLiteral("price")});
  qr.widthMm = 40;
  LabelData phone = named(QStringLiteral("Galaxy A55 5G"), QStringLiteral("356789012345678"));
  phone.labelCode = QStringLiteral("pos1|u|356789012345678");
  phone.variant = QStringLiteral("8GB / 256GB · Navy");
  phone.imei = QStringLiteral("356789012345678");
  phone.price = QStringLiteral("Tk 42,999");
  EXPECT_EQ(test::readPdfIntoGallery(buildLabelPdf(qr, {LabelPrintItem{phone, 2}}), QStringLiteral("label-gadget-qr-roll-en")).pageCount(), 2);
  // The copy keeps the payload and IMEI, so only the visible name, variant and price differ from
  // the English label.
  LabelData phoneBn = phone;
  phoneBn.name = QStringLiteral("গ্যালাক্সি এ৫৫ ৫জি");
  phoneBn.variant = QStringLiteral("৮জিবি / ২৫৬জিবি · নেভি");
  phoneBn.price = QStringLiteral("৳ ৪২,৯৯৯");
  const test::ReadPdf qrBn = test::readPdfIntoGallery(buildLabelPdf(qr, {LabelPrintItem{phoneBn, 2}}), QStringLiteral("label-gadget-qr-roll-bn"));
  EXPECT_EQ(qrBn.pageCount(), 2);
  // Searches for the digits without the currency sign, and in Bengali numerals, so the price must
  // survive as readable text in the PDF.
  EXPECT_TRUE(qrBn.allText().contains(QStringLiteral("৪২,৯৯৯"))) << qrBn.allText().toStdString();

  // One unit is identified by IMEI and the other by a serial number in Bengali script, with the
  // optional details left empty on the second.
  const QList<SerialLabelUnit> units{SerialLabelUnit{QStringLiteral("Redmi Note 13 Pro"), QStringLiteral("356789012345678"), std::nullopt,
                                                     QStringLiteral("8/256 · মিডনাইট"), QStringLiteral("নতুন")},
                                     SerialLabelUnit{QStringLiteral("Dell Latitude 5440"), std::nullopt, QStringLiteral("সিরিয়াল-৭"), {}, {}}};
  EXPECT_EQ(test::readPdfIntoGallery(buildSerialLabelsPdf(true, SerialLabelShop{QStringLiteral("গ্যাজেট কর্নার")}, units, 58),
                                     QStringLiteral("serial-labels-bn"))
                .pageCount(),
            2);
}

}  // namespace tavro::labels_test
