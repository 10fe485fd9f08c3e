#include "tavrolinde_mobile/src/widgets/receipt_paper_view.h"

#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace tavro {

namespace receipt_paper_detail {

constexpr double kMargin = 8;

}  // namespace receipt_paper_detail

ReceiptPaperView::ReceiptPaperView(QWidget *parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans Mono"), QStringLiteral("Noto Sans Bengali")});
  font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(9);
  setFont(font);
}

void ReceiptPaperView::setColumns(int columns) {
  if (columns < 1 || columns == columns_) return;
  columns_ = columns;
  updateGeometry();
  update();
}

// A printer cell is as wide as a digit of the mono font: the paper's ASCII rows print one character a cell.
double ReceiptPaperView::cellWidth() const { return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')); }

// Room for Bengali vowel signs above and below the mono font's own line.
double ReceiptPaperView::lineHeight() const { return std::ceil(QFontMetricsF(font()).height() * 1.3); }

QStringList ReceiptPaperView::printedLines() const { return text().split(QLatin1Char('\n')); }

QRectF ReceiptPaperView::paperRect() const {
  const double width = columns_ * cellWidth();
  return {std::round((this->width() - width) / 2), receipt_paper_detail::kMargin, width,
          printedLines().size() * lineHeight()};
}

QList<QRectF> ReceiptPaperView::placeLine(const QString &line, const QRectF &paper, double top) const {
  const QFontMetricsF metrics(font());
  const QList<ReceiptLinePart> parts = receiptLineParts(line);
  QList<QRectF> placed;
  double previousEnd = 0;
  bool fits = true;
  for (qsizetype i = 0; i < parts.size() && fits; ++i) {
    const double width = metrics.horizontalAdvance(parts[i].text);
    const double x = receiptPartX(parts, i, width, columns_, paper.width(), cellWidth());
    fits = x + 0.5 >= previousEnd && x + width <= paper.width() + 0.5;
    previousEnd = x + width + cellWidth() / 2;
    placed.append(QRectF(paper.left() + x, top, width, lineHeight()));
  }
  if (fits) return placed;
  // Parts that would run into each other are drawn as the line stands, from the paper's left edge.
  return {QRectF(paper.left(), top, metrics.horizontalAdvance(line), lineHeight())};
}

QList<QList<QRectF>> ReceiptPaperView::placedParts() const {
  const QRectF paper = paperRect();
  QList<QList<QRectF>> out;
  double top = paper.top();
  for (const QString &line : printedLines()) {
    out.append(placeLine(line, paper, top));
    top += lineHeight();
  }
  return out;
}

QSize ReceiptPaperView::sizeHint() const {
  const double margin = 2 * receipt_paper_detail::kMargin;
  return {int(std::ceil(columns_ * cellWidth() + margin)), int(std::ceil(printedLines().size() * lineHeight() + margin))};
}

QSize ReceiptPaperView::minimumSizeHint() const { return sizeHint(); }

void ReceiptPaperView::paintEvent(QPaintEvent *) {
  // The preview is the paper: dark print on white in either theme.
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0xff, 0xff, 0xff));
  painter.setPen(QColor(0x11, 0x11, 0x11));
  painter.setFont(font());
  const QStringList lines = printedLines();
  const QList<QList<QRectF>> placed = placedParts();
  // Every part of a row stands on one baseline, whichever font draws its script.
  const QFontMetricsF metrics(font());
  const double baseline = (lineHeight() - metrics.height()) / 2 + metrics.ascent();
  for (qsizetype row = 0; row < lines.size(); ++row) {
    const QList<ReceiptLinePart> parts = receiptLineParts(lines[row]);
    const QList<QRectF> &rects = placed[row];
    if (rects.size() == parts.size()) {
      for (qsizetype i = 0; i < parts.size(); ++i) painter.drawText(QPointF(rects[i].left(), rects[i].top() + baseline), parts[i].text);
    } else if (!rects.isEmpty()) {
      painter.drawText(QPointF(rects[0].left(), rects[0].top() + baseline), lines[row]);
    }
  }
}

}  // namespace tavro
