/*
 * Turns label templates and product data into a PDF of labels, and a single code into black
 * rectangles. buildLabelPdf repeats each item by its copies, lays out pages or A4 tiles, and hands
 * each cell to the free or the flow painter. Both painters choose the code's text with
 * labelCodeText and its symbol with labelCodeTypeFor, then fill what labelCodeRects returns. That
 * function draws nothing itself, so the PDF and the QPainter path in drawLabelCode share one
 * geometry. Sizes in the PDF are points; labelCodeRects works in whatever unit its rectangle uses.
 */
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"

#include "tavrolinde_mobile/src/hardware/pdf/pdf_canvas.h"
#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"
#include "tavrolinde_mobile/src/labels/label_code.h"

#include <QBuffer>
#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <exception>
#include <functional>

namespace tavro {

namespace {

// Encodes at one matrix cell per module: the margin is zero because labelCodeRects adds the quiet
// zone itself, and size 0 by 0 asks for no scaling. ZXing throws on text a symbol can't hold; that
// becomes an empty result so the caller can fall back to QR.
std::optional<ZXing::BitMatrix> labelMatrix(const QString &text, LabelCodeType type) {
  try {
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::QRCode;
    if (type == LabelCodeType::code128) format = ZXing::BarcodeFormat::Code128;
    if (type == LabelCodeType::ean13) format = ZXing::BarcodeFormat::EAN13;
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(0);
    if (type == LabelCodeType::qr) writer.setEccLevel(1).setEncoding(ZXing::CharacterSet::UTF8);
    // Only EAN-13 is trimmed; in the other symbols a leading or trailing space is part of the
    // encoded data.
    const std::string utf8 = type == LabelCodeType::ean13 ? text.trimmed().toStdString() : text.toStdString();
    return writer.encode(utf8, 0, 0);
  } catch (const std::exception &) {
    return std::nullopt;
  }
}

pdf::TextStyle labelTextStyle(qreal points, bool bold, qreal letterSpacing = 0) {
  pdf::TextStyle style;
  style.size = points;
  style.bold = bold;
  style.letterSpacing = letterSpacing;
  return style;
}

// One line of text in `rect`, cut off at its edge.
void labelLine(pdf::PdfCanvas &canvas, const pdf::PdfTextEngine &engine, const QRectF &rect, const QString &text,
               const pdf::TextStyle &style, Qt::Alignment align) {
  const pdf::PdfShapedText shaped = engine.shape({pdf::TextRun{text, style}}, pdf::Align::start, -1, true);
  qreal x = rect.left();
  // Text wider than the rectangle is not shrunk: centred text 120 wide in a rectangle of 100
  // starts 10 left of it and loses both ends to the clip, while right-aligned text loses its
  // start.
  if (align & Qt::AlignHCenter) x += (rect.width() - shaped.naturalWidth()) / 2;
  if (align & Qt::AlignRight) x = rect.right() - shaped.naturalWidth();
  canvas.save();
  canvas.clip(rect);
  canvas.drawText(shaped, QPointF(x, rect.top() + (rect.height() - shaped.height()) / 2));
  canvas.restore();
}

void labelCode(pdf::PdfCanvas &canvas, const QRectF &rect, const QString &text, LabelCodeType type) {
  canvas.fillRects(labelCodeRects(rect, text, type), Qt::black);
}

// The flow layout of one label inside `cell` (points).
void paintFlowCell(pdf::PdfCanvas &canvas, const pdf::PdfTextEngine &engine, const QRectF &cell, const LabelTemplate &label,
                   const LabelData &data) {
  const QRectF inner = cell.adjusted(4, 3, -4, -3);
  const pdf::TextStyle textStyle = labelTextStyle(7, false);
  const qreal textHeight = engine.lineHeight(textStyle);
  const QStringList lines = labelTextLines(label, data);
  const QString price = labelPriceLine(label, data);
  const pdf::TextStyle priceStyle = labelTextStyle(label.fields.showPriceLarge ? 13 : 8, true);
  // The extra 2 points are one above and one below the price; the drawing further down offsets by
  // 1 and takes 2 off the height to match.
  const qreal priceHeight = price.isEmpty() ? 0 : engine.lineHeight(priceStyle) + 2;
  const QString code = labelCodeText(label, data);
  const bool number = label.fields.fields.contains(QStringLiteral("barcode")) && !data.barcode.isEmpty();
  const pdf::TextStyle numberStyle = labelTextStyle(6, false, 0.5);
  const qreal numberHeight = number ? engine.lineHeight(numberStyle) : 0;
  const qreal textBlock = textHeight * lines.size() + priceHeight;
  qreal y = inner.top();
  if (code.isEmpty()) y = inner.top() + qMax<qreal>(0, (inner.height() - textBlock - numberHeight) / 2);
  for (const QString &line : lines) {
    labelLine(canvas, engine, QRectF(inner.left(), y, inner.width(), textHeight), line, textStyle, Qt::AlignHCenter);
    y += textHeight;
  }
  if (!price.isEmpty()) {
    labelLine(canvas, engine, QRectF(inner.left(), y + 1, inner.width(), priceHeight - 2), price, priceStyle, Qt::AlignHCenter);
    y += priceHeight;
  }
  if (!code.isEmpty()) {
    // The code gets what the text, price and number leave. With 80 points inside, 24 of text, 12
    // of price and 8 of number, it is 36 high; when nothing is left it is skipped and y stays put.
    const qreal codeHeight = inner.bottom() - numberHeight - y;
    if (codeHeight > 0) labelCode(canvas, QRectF(inner.left(), y, inner.width(), codeHeight), code, labelCodeTypeFor(label.symbology, code));
    y += qMax<qreal>(0, codeHeight);
  }
  if (number) labelLine(canvas, engine, QRectF(inner.left(), y, inner.width(), numberHeight), data.barcode, numberStyle, Qt::AlignHCenter);
}

// The free layout of one label: each element in its box, later ones on top.
void paintPositionedCell(pdf::PdfCanvas &canvas, const pdf::PdfTextEngine &engine, const QRectF &cell,
                         const LabelTemplate &label, const LabelData &data) {
  canvas.save();
  canvas.clip(cell);
  for (const LabelElement &element : label.fields.layout) {
    // Element boxes are percentages of the cell: x 25 and w 50 in a cell 200 points wide give a
    // box from 50 to 150 points past its left edge.
    const QRectF box(cell.left() + element.x / 100.0 * cell.width(), cell.top() + element.y / 100.0 * cell.height(),
                     element.w / 100.0 * cell.width(), element.h / 100.0 * cell.height());
    if (element.el == QLatin1String("code")) {
      // A code box that runs to (or past) the label's edge is drawn a point inside it, clear of a sheet's
      // outline and a cut along it, so that its quiet zone is never cut off.
      const QString code = labelCodeText(label, data);
      if (!code.isEmpty()) labelCode(canvas, box.intersected(cell.adjusted(1, 1, -1, -1)), code, labelCodeTypeFor(label.symbology, code));
      continue;
    }
    const QString text = elementText(element.el, data);
    if (text.isEmpty()) continue;
    const Qt::Alignment align = element.align == QStringLiteral("left")    ? Qt::AlignLeft
                                : element.align == QStringLiteral("right") ? Qt::AlignRight
                                                                           : Qt::AlignHCenter;
    labelLine(canvas, engine, box, text, labelTextStyle(element.fontPt.value_or(8), element.bold), align);
  }
  canvas.restore();
}

}  // namespace

QList<LabelData> expandItems(const QList<LabelPrintItem> &items) {
  QList<LabelData> labels;
  for (const LabelPrintItem &item : items) {
    const int copies = std::clamp(item.copies, 1, 500);
    for (int i = 0; i < copies; ++i) labels.append(item.data);
  }
  return labels;
}

QStringList labelTextLines(const LabelTemplate &label, const LabelData &data) {
  QStringList lines;
  for (const char *key : {"name", "name_bn", "variant", "generic", "strength", "batch", "expiry", "imei", "condition",
                          "warranty", "plu", "sku", "store"}) {
    const QString name = QString::fromLatin1(key);
    if (!label.fields.fields.contains(name)) continue;
    const QString text = data.field(name).value_or(QString()).trimmed();
    if (!text.isEmpty()) lines.append(text);
  }
  return lines;
}

QString labelPriceLine(const LabelTemplate &label, const LabelData &data, const QString &mrpCaption) {
  QStringList parts;
  // An MRP of "120" and a price of "100" give "MRP 120  100"; with neither, the empty result makes
  // paintFlowCell reserve no height.
  if (label.fields.fields.contains(QStringLiteral("mrp")) && data.mrp && !data.mrp->isEmpty()) parts.append(mrpCaption + QLatin1Char(' ') + *data.mrp);
  if (label.fields.fields.contains(QStringLiteral("price")) && data.price && !data.price->isEmpty()) parts.append(*data.price);
  return parts.join(QStringLiteral("  "));
}

QString elementText(const QString &element, const LabelData &label) {
  if (element == QLatin1String("code")) return {};
  if (element == QLatin1String("price")) return label.price.value_or(QString());
  if (element == QLatin1String("mrp")) return label.mrp && !label.mrp->isEmpty() ? QStringLiteral("MRP ") + *label.mrp : QString();
  if (element == QLatin1String("barcode")) return label.barcode;
  return label.field(element).value_or(QString());
}

QString labelCodeText(const LabelTemplate &label, const LabelData &data) {
  const bool square = label.symbology == LabelSymbology::qr || label.symbology == LabelSymbology::datamatrix;
  if (square && data.labelCode) return *data.labelCode;
  return data.barcode;
}

// Steps down until a symbol can hold the text: an invalid EAN-13 is tried as Code 128, and text
// that is not Code 128 safe becomes QR. DataMatrix templates are drawn as QR too.
LabelCodeType labelCodeTypeFor(LabelSymbology symbology, const QString &text) {
  switch (symbology) {
    case LabelSymbology::ean13:
      if (isValidEan13(text)) return LabelCodeType::ean13;
      [[fallthrough]];
    case LabelSymbology::code128:
      return isCode128Safe(text) ? LabelCodeType::code128 : LabelCodeType::qr;
    case LabelSymbology::qr:
    case LabelSymbology::datamatrix:
      return LabelCodeType::qr;
  }
  return LabelCodeType::qr;
}

LabelQuietZone labelQuietZone(LabelCodeType type) {
  switch (type) {
    case LabelCodeType::ean13: return {11, 7};
    case LabelCodeType::code128: return {10, 10};
    case LabelCodeType::qr: return {4, 4};
  }
  return {10, 10};
}

QList<QRectF> labelCodeRects(const QRectF &rect, const QString &text, LabelCodeType type, bool qrWhenRefused) {
  QList<QRectF> rects;
  if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return rects;
  std::optional<ZXing::BitMatrix> matrix = labelMatrix(text, type);
  if ((!matrix || matrix->width() < 1) && type != LabelCodeType::qr) {
    if (!qrWhenRefused) return rects;
    // A text the linear symbol refuses still gets a code.
    type = LabelCodeType::qr;
    // The type changes along with the matrix, so the quiet zone and the square layout below are
    // those of the QR code.
    matrix = labelMatrix(text, type);
  }
  if (!matrix || matrix->width() < 1 || matrix->height() < 1) return rects;
  // Each symbol keeps its quiet zone inside `rect`: once a sticker is on a package the label's edge may be all
  // the white a code gets, and a scanner finds a linear code by the white before its first bar.
  const LabelQuietZone quiet = labelQuietZone(type);
  if (type == LabelCodeType::qr) {
    // One cell size serves both axes so modules stay square. A 21-module code in a 58-point square
    // has 21 + 4 + 4 = 29 cells of 2 points, and its first module starts 8 points in.
    const qreal side = qMin(rect.width(), rect.height());
    const qreal cell = side / (matrix->width() + quiet.left + quiet.right);
    const QPointF origin(rect.center().x() - side / 2 + quiet.left * cell, rect.center().y() - side / 2 + quiet.left * cell);
    for (int y = 0; y < matrix->height(); ++y) {
      for (int x = 0; x < matrix->width(); ++x) {
        if (matrix->get(x, y)) rects.append(QRectF(origin.x() + x * cell, origin.y() + y * cell, cell, cell));
      }
    }
  } else {
    // An EAN-13 of 95 modules plus 11 and 7 of quiet zone splits a 113-point width into modules of
    // 1 point, the first bar starting at 11.
    const qreal bar = rect.width() / (matrix->width() + quiet.left + quiet.right);
    const qreal left = rect.left() + quiet.left * bar;
    int x = 0;
    while (x < matrix->width()) {
      // Only row 0 is read, as the rows of a linear symbol are alike. Neighbouring dark modules
      // merge into one rectangle, leaving no seam inside a bar: 1101 gives one bar of width 2 and
      // one of width 1.
      if (!matrix->get(x, 0)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < matrix->width() && matrix->get(end, 0)) ++end;
      rects.append(QRectF(left + x * bar, rect.top(), (end - x) * bar, rect.height()));
      x = end;
    }
  }
  return rects;
}

void drawLabelCode(QPainter &painter, const QRectF &rect, const QString &text, LabelCodeType type, bool qrWhenRefused) {
  const QList<QRectF> rects = labelCodeRects(rect, text, type, qrWhenRefused);
  if (rects.isEmpty()) return;
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const QRectF &r : rects) painter.drawRect(r);
  painter.restore();
}

QByteArray buildLabelPdf(const LabelTemplate &label, const QList<LabelPrintItem> &items) {
  const pdf::PdfFontSet fonts = pdf::loadPdfFonts();
  const pdf::PdfTextEngine engine(fonts);
  const QList<LabelData> labels = expandItems(items);
  const bool free = !label.fields.layout.isEmpty();
  const qreal widthPt = label.widthMm * kPointsPerMm;
  const qreal heightPt = label.heightMm * kPointsPerMm;
  const bool sheet = label.media == LabelMedia::sheet;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QSizeF page = sheet ? QSizeF(pdf::kA4Width, pdf::kA4Height) : QSizeF(widthPt, heightPt);
  pdf::PdfCanvas canvas(&buffer, page, QString());
  const auto paintLabel = [&](const QRectF &cell, const LabelData &data) {
    if (free) {
      paintPositionedCell(canvas, engine, cell, label, data);
    } else {
      paintFlowCell(canvas, engine, cell, label, data);
    }
  };
  if (sheet) {
    const qreal margin = 8 * kPointsPerMm;
    const qreal gap = label.gapMm * kPointsPerMm;
    const qreal right = pdf::kA4Width - margin;
    const qreal bottom = pdf::kA4Height - margin;
    qreal x = margin;
    qreal y = margin;
    for (const LabelData &data : labels) {
      // The x > margin test lets a label wider than the page still take a row of its own, and 0.01
      // absorbs rounding so an exact fit does not wrap. Labels 50 mm wide with a 2 mm gap start at
      // 8, 60 and 112 mm; a fourth at 164 would end past 202, so it wraps.
      if (x > margin && x + widthPt > right + 0.01) {
        x = margin;
        y += heightPt + gap;
      }
      // y grows only when a row wraps, so x is already back at the margin here. The y > margin
      // test keeps a label taller than the page from asking for a new page while at the top of
      // one.
      if (y > margin && y + heightPt > bottom + 0.01) {
        canvas.newPage();
        y = margin;
      }
      const QRectF cell(x, y, widthPt, heightPt);
      canvas.strokeRect(cell, 0.3, QColor::fromRgbF(0.741, 0.741, 0.741));
      paintLabel(cell, data);
      x += widthPt + gap;
    }
  } else {
    // A free layout's percentages refer to the whole label, so it gets no margin; the flow layout
    // is inset by 1 mm.
    const qreal margin = free ? 0 : kPointsPerMm;
    for (int i = 0; i < labels.size(); ++i) {
      if (i > 0) canvas.newPage();
      paintLabel(QRectF(margin, margin, widthPt - 2 * margin, heightPt - 2 * margin), labels[i]);
    }
  }
  canvas.finish();
  buffer.close();
  return bytes;
}

// The template and items are taken by value so the coroutine owns them across the suspension;
// dialogs is a reference and must outlive the task.
QCoro::Task<bool> printLabels(MediaDialogs &dialogs, LabelTemplate label, QList<LabelPrintItem> items) {
  const QByteArray pdf = buildLabelPdf(label, items);
  co_return co_await printPdfDocument(dialogs, pdf, QStringLiteral("labels"));
}

}  // namespace tavro
