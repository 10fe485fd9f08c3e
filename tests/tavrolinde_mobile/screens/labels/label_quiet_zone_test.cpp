// Every code of every label layout, read back from the printed page as a scanner would see a sticker on a
// package: each label is cut out just inside its edge (a sheet's cell inside its grey outline, a roll's
// page), its code is decoded, and the white between the code and the label's edge or the nearest other ink
// is measured in the code's own modules against what its symbology asks: EAN-13 11 before and 7 after,
// Code 128 10 on each side, QR 4 all round. The measured table is printed with the test's output.
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/hardware/printer/serial_labels_doc.h"
#include "tests/tavrolinde_mobile/screens/labels/labels_rig.h"

#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace tavro::labels_test {
namespace {

constexpr int kDpi = 400;

bool inkAt(const QImage &gray, int x, int y) { return qGray(gray.pixel(x, y)) < 128; }

// How far from (x, y), stepping by (dx, dy), the pixels stay as they are at (x, y): the run's length.
int runFrom(const QImage &gray, int x, int y, int dx, int dy) {
  const bool ink = inkAt(gray, x, y);
  int length = 0;
  while (x >= 0 && y >= 0 && x < gray.width() && y < gray.height() && inkAt(gray, x, y) == ink) {
    x += dx;
    y += dy;
    ++length;
  }
  return length;
}

struct Measured {
  QString code;  // "<format>:<text>", or empty when nothing was read
  // The white on each side, in modules (to the label's edge or the nearest other ink).
  qreal left = 0, right = 0, top = -1, bottom = -1;
};

// A linear code on its scan row: the row's ink is the code's bars alone, so its first and last dark pixels are
// the symbol's edges, and the symbol's width in modules comes from its text.
Measured measureLinear(const QImage &gray, const ZXing::Result &result, Measured measured) {
  const int y = (result.position().topLeft().y + result.position().bottomLeft().y) / 2;
  int first = -1;
  int last = -1;
  for (int x = 0; x < gray.width(); ++x) {
    if (!inkAt(gray, x, y)) continue;
    if (first < 0) first = x;
    last = x;
  }
  const ZXing::BarcodeFormat format = result.format();
  const int modules = ZXing::MultiFormatWriter(format).setMargin(0).encode(result.text(), 0, 0).width();
  const qreal module = qreal(last - first + 1) / modules;
  measured.left = first / module;
  measured.right = (gray.width() - 1 - last) / module;
  return measured;
}

// A QR code by its finder patterns: from the centre block of a finder, outward through its white ring and its
// dark ring to the symbol's edge, then the white beyond up to ink or the label's edge. A finder is 7 modules.
Measured measureQr(const QImage &gray, const ZXing::Result &result, Measured measured) {
  const ZXing::Position &at = result.position();
  const qreal width = at.topRight().x - at.topLeft().x;
  const qreal height = at.bottomLeft().y - at.topLeft().y;
  // A tenth of the way in lies inside a finder's centre block for the small versions labels carry.
  const int nearX = int(at.topLeft().x + 0.1 * width);
  const int farX = int(at.topLeft().x + 0.9 * width);
  const int nearY = int(at.topLeft().y + 0.1 * height);
  const int farY = int(at.topLeft().y + 0.9 * height);
  // The pixel `runs` runs of like pixels away.
  const auto across = [&](int x, int y, int dx, int dy, int runs) {
    for (int run = 0; run < runs; ++run) {
      const int length = runFrom(gray, x, y, dx, dy);
      x += dx * length;
      y += dy * length;
    }
    return std::pair<int, int>(x, y);
  };
  // From inside the centre block across it, the ring and the outer ring: the pixel just past the symbol.
  const auto edge = [&](int x, int y, int dx, int dy) { return across(x, y, dx, dy, 3); };
  const int leftX = edge(nearX, nearY, -1, 0).first;
  // Across the finder from its outer edge: dark, white, the centre block, white, dark.
  const int finderEnd = across(leftX + 1, nearY, 1, 0, 5).first;
  const qreal module = qreal(finderEnd - (leftX + 1)) / 7;
  const auto whiteFrom = [&](std::pair<int, int> from, int dx, int dy) {
    const auto [x, y] = from;
    if (x < 0 || y < 0 || x >= gray.width() || y >= gray.height()) return 0;
    return runFrom(gray, x, y, dx, dy);
  };
  measured.left = whiteFrom({leftX, nearY}, -1, 0) / module;
  measured.right = whiteFrom(edge(farX, nearY, 1, 0), 1, 0) / module;
  measured.top = whiteFrom(edge(nearX, nearY, 0, -1), 0, -1) / module;
  measured.bottom = whiteFrom(edge(nearX, farY, 0, 1), 0, 1) / module;
  return measured;
}

// The one code of a label cut out of a page, with its white measured.
Measured readLabel(const QImage &label) {
  const QImage gray = label.convertToFormat(QImage::Format_Grayscale8);
  ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::EAN13);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  Measured measured;
  if (!result.isValid()) return measured;
  measured.code = QString::fromStdString(ZXing::ToString(result.format())) + QLatin1Char(':') + QString::fromStdString(result.text());
  if (result.format() == ZXing::BarcodeFormat::QRCode) return measureQr(gray, result, measured);
  return measureLinear(gray, result, measured);
}

// What a symbology asks on each side, in modules.
LabelQuietZone needed(const QString &code) {
  if (code.startsWith(QLatin1String("EAN-13:"))) return {11, 7};
  if (code.startsWith(QLatin1String("Code128:"))) return {10, 10};
  return {4, 4};
}

LabelData pharmacyItem(const QString &barcode, std::optional<QString> labelCode = std::nullopt) {
  LabelData data;
  data.name = QStringLiteral("Napa Extend 665mg");
  data.mrp = QStringLiteral("Tk 25");
  data.barcode = barcode;
  data.labelCode = std::move(labelCode);
  return data;
}

LabelTemplate templateOf(LabelMedia media, LabelSymbology symbology, qint64 widthMm, qint64 heightMm, bool designed) {
  LabelTemplate label;
  label.id = QStringLiteral("t");
  label.media = media;
  label.symbology = symbology;
  label.widthMm = widthMm;
  label.heightMm = heightMm;
  label.fields.fields = {QStringLiteral("name"), QStringLiteral("mrp"), QStringLiteral("barcode")};
  if (designed) {
    // The designer lets a code run from one edge of the label to the other.
    LabelElement name;
    name.el = QStringLiteral("name");
    name.x = 0;
    name.y = 2;
    name.w = 100;
    name.h = 20;
    LabelElement code;
    code.el = QStringLiteral("code");
    code.x = 0;
    code.y = 28;
    code.w = 100;
    code.h = 50;
    LabelElement number;
    number.el = QStringLiteral("barcode");
    number.x = 0;
    number.y = 82;
    number.w = 100;
    number.h = 14;
    label.fields.layout = {name, code, number};
  }
  return label;
}

struct Layout {
  QString name;
  QByteArray pdf;
  QList<QRectF> labels;  // each label's place on the first page, in points
  QString code;          // what each of them carries
};

// The sheet's first row of three 50 × 30 mm cells (8 mm margin, 2 mm gap), each cut just inside its outline.
QList<QRectF> sheetRow(qint64 widthMm, qint64 heightMm, int count) {
  QList<QRectF> cells;
  for (int i = 0; i < count; ++i) {
    cells.append(QRectF((8 + i * (widthMm + 2)) * kPointsPerMm, 8 * kPointsPerMm, widthMm * kPointsPerMm, heightMm * kPointsPerMm).adjusted(0.6, 0.6, -0.6, -0.6));
  }
  return cells;
}

QList<Layout> everyLayout() {
  const struct {
    LabelSymbology symbology;
    QString barcode;
    std::optional<QString> labelCode;
    QString code;
  } codes[] = {
      {LabelSymbology::ean13, QStringLiteral("4006381333931"), std::nullopt, QStringLiteral("EAN-13:4006381333931")},
      {LabelSymbology::code128, QStringLiteral("P000042"), std::nullopt, QStringLiteral("Code128:P000042")},
      {LabelSymbology::qr, QStringLiteral("P000042"), QStringLiteral("pos1|p|prd_1"), QStringLiteral("QRCode:pos1|p|prd_1")},
  };
  const char *names[] = {"EAN-13", "Code 128", "QR"};
  QList<Layout> layouts;
  int n = 0;
  for (const auto &c : codes) {
    const QString symbol = QString::fromLatin1(names[n++]);
    const QList<LabelPrintItem> three{LabelPrintItem{pharmacyItem(c.barcode, c.labelCode), 3}};
    for (bool designed : {false, true}) {
      const QString how = designed ? QStringLiteral("designer's own") : QStringLiteral("default");
      for (const auto &[width, height] : {std::pair<qint64, qint64>{50, 30}, {38, 25}}) {
        const QString size = QStringLiteral("%1×%2 mm").arg(width).arg(height);
        layouts.append(Layout{QStringLiteral("A4 sheet, %1, %2, %3").arg(how, size, symbol),
                              buildLabelPdf(templateOf(LabelMedia::sheet, c.symbology, width, height, designed), three),
                              sheetRow(width, height, 3), c.code});
        layouts.append(Layout{QStringLiteral("roll, %1, %2, %3").arg(how, size, symbol),
                              buildLabelPdf(templateOf(LabelMedia::roll, c.symbology, width, height, designed), three),
                              {QRectF(0, 0, width * kPointsPerMm, height * kPointsPerMm)}, c.code});
      }
    }
  }
  const struct {
    int paperMm;
    SerialLabelUnit unit;
    QString code;
  } units[] = {
      {58, SerialLabelUnit{QStringLiteral("Galaxy A55 5G"), QStringLiteral("356789012345678"), std::nullopt, QStringLiteral("8/256"), QStringLiteral("New")},
       QStringLiteral("Code128:356789012345678")},
      {40, SerialLabelUnit{QStringLiteral("Redmi Note 13"), QStringLiteral("356789012345678"), std::nullopt, {}, {}},
       QStringLiteral("Code128:356789012345678")},
      {58, SerialLabelUnit{QStringLiteral("Dell Latitude 5440"), std::nullopt, QStringLiteral("সিরিয়াল-৭"), {}, {}},
       QStringLiteral("QRCode:সিরিয়াল-৭")},
  };
  for (const auto &u : units) {
    layouts.append(Layout{QStringLiteral("serial-unit label, %1 mm, %2").arg(u.paperMm).arg(u.code.section(QLatin1Char(':'), 0, 0)),
                          buildSerialLabelsPdf(false, SerialLabelShop{QStringLiteral("Gadget Corner")}, {u.unit}, u.paperMm),
                          {QRectF(0, 0, u.paperMm * kPointsPerMm, kSerialLabelHeightMm * kPointsPerMm)}, u.code});
  }
  return layouts;
}

QString modules(qreal value) { return value < 0 ? QStringLiteral("–") : QString::number(value, 'f', 1); }

TEST(LabelQuietZone, EveryCodeOfEveryLayoutDecodesWithTheWhiteItsSymbologyAsks) {
  std::printf("| layout | label | code | left | right | above | below | asked |\n|---|---|---|---|---|---|---|---|\n");
  for (const Layout &layout : everyLayout()) {
    SCOPED_TRACE(layout.name.toStdString());
    const test::ReadPdf pdf = test::readPdf(layout.pdf, kDpi);
    ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
    const qreal px = kDpi / 72.0;
    for (int i = 0; i < layout.labels.size(); ++i) {
      SCOPED_TRACE(i);
      const QRectF &at = layout.labels[i];
      const QRect cut(int(std::ceil(at.left() * px)), int(std::ceil(at.top() * px)), int(std::floor(at.width() * px)),
                      int(std::floor(at.height() * px)));
      const Measured measured = readLabel(pdf.pages[0].copy(cut));
      const LabelQuietZone asked = needed(layout.code);
      std::printf("| %s | %d | %s | %s | %s | %s | %s | %d / %d |\n", qPrintable(layout.name), i + 1,
                  qPrintable(measured.code.isEmpty() ? QStringLiteral("none read") : QString(measured.code).replace(QLatin1Char('|'), QStringLiteral("\\|"))),
                  qPrintable(modules(measured.left)),
                  qPrintable(modules(measured.right)), qPrintable(modules(measured.top)), qPrintable(modules(measured.bottom)),
                  asked.left, asked.right);
      ASSERT_EQ(measured.code, layout.code);
      // Half a module for the pixels a bar's edge is rounded to.
      EXPECT_GE(measured.left, asked.left - 0.5);
      EXPECT_GE(measured.right, asked.right - 0.5);
      if (measured.top >= 0) {
        EXPECT_GE(measured.top, asked.left - 0.5);
        EXPECT_GE(measured.bottom, asked.left - 0.5);
      }
    }
  }
}

// The measure itself, on symbols drawn with a known white: a code drawn in a box with white of its own around
// it reads that white back, so the figures above are the labels' and not the ruler's.
TEST(LabelQuietZone, TheRulerReadsBackTheWhiteAroundAKnownSymbol) {
  const struct {
    LabelCodeType type;
    QString text;
    qreal extraModules;  // white drawn beyond the symbol's own quiet zone, in modules
  } cases[] = {
      {LabelCodeType::code128, QStringLiteral("P000042"), 5},
      {LabelCodeType::ean13, QStringLiteral("4006381333931"), 3},
      {LabelCodeType::qr, QStringLiteral("pos1|p|prd_1"), 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const ZXing::BarcodeFormat format = c.type == LabelCodeType::qr      ? ZXing::BarcodeFormat::QRCode
                                        : c.type == LabelCodeType::ean13 ? ZXing::BarcodeFormat::EAN13
                                                                         : ZXing::BarcodeFormat::Code128;
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(0);
    if (c.type == LabelCodeType::qr) writer.setEccLevel(1);
    const int symbol = writer.encode(c.text.toStdString(), 0, 0).width();
    const LabelQuietZone zone = labelQuietZone(c.type);
    const qreal module = 6;  // pixels
    const qreal extra = c.extraModules * module;
    const qreal width = (symbol + zone.left + zone.right) * module;
    const qreal height = c.type == LabelCodeType::qr ? width : 40 * module;
    QImage image(int(width + 2 * extra), int(height + 2 * extra), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawLabelCode(painter, QRectF(extra, extra, width, height), c.text, c.type);
    painter.end();
    const Measured measured = readLabel(image);
    ASSERT_FALSE(measured.code.isEmpty());
    EXPECT_NEAR(measured.left, zone.left + c.extraModules, 0.3);
    EXPECT_NEAR(measured.right, zone.right + c.extraModules, 0.3);
    if (c.type == LabelCodeType::qr) {
      // The top and bottom of the QR symbol are square with its sides.
      EXPECT_NEAR(measured.top, zone.left + c.extraModules, 0.3);
      EXPECT_NEAR(measured.bottom, zone.left + c.extraModules, 0.3);
    }
  }
}

}  // namespace
}  // namespace tavro::labels_test
