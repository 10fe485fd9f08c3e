// The application's raster text renderer: the line laid out with the toolkit's text layout in the bundled
// Noto fonts and painted black on an opaque white image, one pixel per printer dot, then packed to one bit
// per dot. Lines longer than the paper wrap inside the same bitmap.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/raster_text.h"

#include <QFont>

#include <QList>
#include <QString>

namespace tavro {

// A one-row receipt line laid out in columns: the parts that runs of two or more spaces separate, each with
// the columns it takes on the paper.
struct ReceiptLinePart {
  QString text;
  int startColumn = 0;
  int endColumn = 0;
};
QList<ReceiptLinePart> receiptLineParts(const QString &line);

// Where part `index` starts across paper `paperWidth` wide holding `columns` columns of `cell` each, for its
// drawn width `drawnWidth`: proportional glyphs would pull a right-aligned amount or a centred title off its
// place, so a last part that ends at the last column ends at the right edge, a lone centred part is centred,
// and any other part starts at its column. The paper's raster and the on-screen preview place them alike.
double receiptPartX(const QList<ReceiptLinePart> &parts, qsizetype index, double drawnWidth, int columns,
                    double paperWidth, double cell);

class CanvasRasterTextRenderer final : public RasterTextRenderer {
 public:
  // The installed renderer uses 24: glyphs 24 dots high on lines of 27.6 dots.
  explicit CanvasRasterTextRenderer(double fontSize = 24.0);

  QCoro::Task<RasterBitmap> render(QString text, int widthDots) const override;
  // The same, without the task: the drawing itself is synchronous.
  RasterBitmap draw(const QString &text, int widthDots) const;

  double fontSize() const { return fontSize_; }
  // Each laid-out line is this many dots high: 1.15 times the font size.
  double lineHeight() const { return fontSize_ * 1.15; }
  // The font the lines are drawn in: Noto Sans, then Noto Sans Bengali, no hinting, no subpixel colour, so
  // the same text gives the same dots on every machine.
  QFont font() const;

 private:
  double fontSize_;
};

}  // namespace tavro
