#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace tavro {

namespace canvas_raster_detail {

// A bitmap is never taller than this; taller text is cut at the bottom.
constexpr int kMaxRasterRows = 4096;

}  // namespace canvas_raster_detail

QList<ReceiptLinePart> receiptLineParts(const QString &line) {
  QList<ReceiptLinePart> out;
  ReceiptLinePart current;
  int column = 0;
  int spaces = 0;
  const QList<uint> codePoints = line.toUcs4();
  for (const uint c : codePoints) {
    if (c == ' ') {
      ++spaces;
    } else {
      if (!current.text.isEmpty() && spaces >= 2) {
        out.append(current);
        current = ReceiptLinePart();
      }
      if (current.text.isEmpty()) {
        current.startColumn = column;
      } else {
        current.text += QString(spaces, QLatin1Char(' '));
      }
      spaces = 0;
      current.text += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
      current.endColumn = column + 1;
    }
    ++column;
  }
  if (!current.text.isEmpty()) out.append(current);
  return out;
}

double receiptPartX(const QList<ReceiptLinePart> &parts, qsizetype index, double drawnWidth, int columns,
                    double paperWidth, double cell) {
  const ReceiptLinePart &part = parts[index];
  const int partColumns = part.endColumn - part.startColumn;
  if (parts.size() > 1 && index == parts.size() - 1 && part.endColumn == columns) return paperWidth - drawnWidth;
  if (parts.size() == 1 && part.startColumn > 0 && part.startColumn == (columns - partColumns) / 2) {
    return (paperWidth - drawnWidth) / 2;
  }
  return part.startColumn * cell;
}

CanvasRasterTextRenderer::CanvasRasterTextRenderer(double fontSize) : fontSize_(fontSize > 0 ? fontSize : 24.0) {
  registerBundledFonts();
}

QFont CanvasRasterTextRenderer::font() const {
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Bengali")});
  font.setPixelSize(qMax(1, int(std::lround(fontSize_))));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoSubpixelAntialias | QFont::PreferAntialias));
  font.setKerning(true);
  return font;
}

QCoro::Task<RasterBitmap> CanvasRasterTextRenderer::render(QString text, int widthDots) const {
  co_return draw(text, widthDots);
}

namespace canvas_raster_detail {

// Printers print text in 12-dot cells (48 columns on 576 dots, 32 on 384); layouts align columns with
// spaces for those cells.
constexpr int kCellDots = 12;

}  // namespace canvas_raster_detail

RasterBitmap CanvasRasterTextRenderer::draw(const QString &text, int widthDots) const {
  if (widthDots < 1 || trimText(text).isEmpty()) return RasterBitmap::empty();
  try {
    const double pitch = lineHeight();
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    QList<QPointF> origins;
    int lineCount = 0;

    // A row laid out in columns keeps its columns: proportional glyphs would pull a right-aligned amount
    // or a centred title off its place, so each part is put where its columns are on the paper (a part
    // that ends at the last column ends at the right edge, a lone centred part is centred).
    const int columns = widthDots / canvas_raster_detail::kCellDots;
    const QList<ReceiptLinePart> segments =
        columns > 0 && !text.contains(QLatin1Char('\n')) && text.toUcs4().size() <= columns ? receiptLineParts(text)
                                                                                            : QList<ReceiptLinePart>();
    if (!segments.isEmpty()) {
      double ascent = 0;
      double descent = 0;
      QList<double> widths;
      for (const ReceiptLinePart &segment : segments) {
        auto layout = std::make_unique<QTextLayout>(segment.text, font());
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) line.setLineWidth(widthDots * 8.0);  // room enough: one row, never wrapped
        layout->endLayout();
        if (!line.isValid()) return RasterBitmap::empty();
        ascent = qMax(ascent, line.ascent());
        descent = qMax(descent, line.descent());
        widths.append(line.naturalTextWidth());
        layouts.push_back(std::move(layout));
      }
      const double baseline = ascent + descent > 0 ? pitch * ascent / (ascent + descent) : pitch * 0.8;
      bool fits = true;
      double previousEnd = 0;
      for (qsizetype i = 0; i < segments.size() && fits; ++i) {
        const double x = receiptPartX(segments, i, widths[i], columns, widthDots, canvas_raster_detail::kCellDots);
        fits = x >= previousEnd && x + widths[i] <= widthDots;
        previousEnd = x + widths[i] + canvas_raster_detail::kCellDots / 2;
        QTextLine line = layouts[i]->lineAt(0);
        origins.append(QPointF(x, baseline - line.ascent()));
      }
      if (fits) {
        lineCount = 1;
      } else {
        layouts.clear();
        origins.clear();
      }
    }

    if (lineCount == 0) {
      // Lines are placed on a fixed pitch of 1.15 × the font size; the baseline splits each line box in
      // the font's own ratio of ascent to descent, so tall Bengali vowel signs keep their share above and
      // below.
      auto layout = std::make_unique<QTextLayout>(text, font());
      QTextOption option(Qt::AlignLeft);
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      option.setTextDirection(Qt::LeftToRight);
      layout->setTextOption(option);
      layout->beginLayout();
      for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(widthDots);
        const double extent = line.ascent() + line.descent();
        const double baseline = extent > 0 ? pitch * line.ascent() / extent : pitch * 0.8;
        line.setPosition(QPointF(0, lineCount * pitch + baseline - line.ascent()));
        ++lineCount;
      }
      layout->endLayout();
      layouts.push_back(std::move(layout));
      origins.append(QPointF(0, 0));
    }
    if (lineCount < 1) return RasterBitmap::empty();

    const int height = qBound(1, int(std::ceil(lineCount * pitch - 1e-9)), canvas_raster_detail::kMaxRasterRows);
    QImage image(widthDots, height, QImage::Format_RGBA8888);
    if (image.isNull()) return RasterBitmap::empty();
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setPen(Qt::black);
      for (size_t i = 0; i < layouts.size(); ++i) layouts[i]->draw(&painter, origins[qsizetype(i)]);
    }
    const uchar *pixels = image.constBits();
    if (!pixels) return RasterBitmap::empty();
    return packToOneBpp(pixels, image.sizeInBytes(), widthDots, height);
  } catch (const std::exception &) {
    return RasterBitmap::empty();
  }
}

}  // namespace tavro
