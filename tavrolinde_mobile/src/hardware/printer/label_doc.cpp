#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"

#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"
#include "tavrolinde_mobile/src/labels/label_code.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <exception>
#include <functional>

namespace tavro {

namespace {

constexpr int kLabelPdfResolution = 1200;

std::optional<ZXing::BitMatrix> labelMatrix(const QString &text, LabelCodeType type) {
  try {
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::QRCode;
    if (type == LabelCodeType::code128) format = ZXing::BarcodeFormat::Code128;
    if (type == LabelCodeType::ean13) format = ZXing::BarcodeFormat::EAN13;
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(0);
    if (type == LabelCodeType::qr) writer.setEccLevel(1).setEncoding(ZXing::CharacterSet::UTF8);
    const std::string utf8 = type == LabelCodeType::ean13 ? text.trimmed().toStdString() : text.toStdString();
    return writer.encode(utf8, 0, 0);
  } catch (const std::exception &) {
    return std::nullopt;
  }
}

QFont labelFont(const pdf::PdfFontSet &fonts, qreal points, bool bold) {
  QFont font;
  QStringList families{fonts.primary};
  if (fonts.bengali) families.append(*fonts.bengali);
  font.setFamilies(families);
  font.setPointSizeF(points);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// One line of text in `rect`, cut off at its edge.
void labelLine(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, int align) {
  painter.save();
  painter.setClipRect(rect);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter.restore();
}

// The flow layout of one label inside `cell` (device units, `u` of them per point).
void paintFlowCell(QPainter &painter, const QRectF &cell, const LabelTemplate &label, const LabelData &data,
                   const pdf::PdfFontSet &fonts, qreal u) {
  const QRectF inner = cell.adjusted(4 * u, 3 * u, -4 * u, -3 * u);
  const QFont textFont = labelFont(fonts, 7, false);
  const qreal textHeight = QFontMetricsF(textFont, painter.device()).height();
  const QStringList lines = labelTextLines(label, data);
  const QString price = labelPriceLine(label, data);
  const QFont priceFont = labelFont(fonts, label.fields.showPriceLarge ? 13 : 8, true);
  const qreal priceHeight = price.isEmpty() ? 0 : QFontMetricsF(priceFont, painter.device()).height() + 2 * u;
  const QString code = labelCodeText(label, data);
  const bool number = label.fields.fields.contains(QStringLiteral("barcode")) && !data.barcode.isEmpty();
  QFont numberFont = labelFont(fonts, 6, false);
  numberFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  const qreal numberHeight = number ? QFontMetricsF(numberFont, painter.device()).height() : 0;
  const qreal textBlock = textHeight * lines.size() + priceHeight;
  qreal y = inner.top();
  if (code.isEmpty()) y = inner.top() + qMax<qreal>(0, (inner.height() - textBlock - numberHeight) / 2);
  for (const QString &line : lines) {
    labelLine(painter, QRectF(inner.left(), y, inner.width(), textHeight), line, textFont, Qt::AlignHCenter);
    y += textHeight;
  }
  if (!price.isEmpty()) {
    labelLine(painter, QRectF(inner.left(), y + u, inner.width(), priceHeight - 2 * u), price, priceFont, Qt::AlignHCenter);
    y += priceHeight;
  }
  if (!code.isEmpty()) {
    const qreal codeHeight = inner.bottom() - numberHeight - y;
    if (codeHeight > 0) {
      drawLabelCode(painter, QRectF(inner.left(), y, inner.width(), codeHeight), code, labelCodeTypeFor(label.symbology, code));
    }
    y += qMax<qreal>(0, codeHeight);
  }
  if (number) labelLine(painter, QRectF(inner.left(), y, inner.width(), numberHeight), data.barcode, numberFont, Qt::AlignHCenter);
}

// The free layout of one label: each element in its box, later ones on top.
void paintPositionedCell(QPainter &painter, const QRectF &cell, const LabelTemplate &label, const LabelData &data,
                         const pdf::PdfFontSet &fonts) {
  painter.save();
  painter.setClipRect(cell);
  for (const LabelElement &element : label.fields.layout) {
    const QRectF box(cell.left() + element.x / 100.0 * cell.width(), cell.top() + element.y / 100.0 * cell.height(),
                     element.w / 100.0 * cell.width(), element.h / 100.0 * cell.height());
    if (element.el == QLatin1String("code")) {
      const QString code = labelCodeText(label, data);
      if (!code.isEmpty()) drawLabelCode(painter, box, code, labelCodeTypeFor(label.symbology, code));
      continue;
    }
    const QString text = elementText(element.el, data);
    if (text.isEmpty()) continue;
    const int align = element.align == QStringLiteral("left")    ? Qt::AlignLeft
                      : element.align == QStringLiteral("right") ? Qt::AlignRight
                                                                 : Qt::AlignHCenter;
    labelLine(painter, box, text, labelFont(fonts, element.fontPt.value_or(8), element.bold), align);
  }
  painter.restore();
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

void drawLabelCode(QPainter &painter, const QRectF &rect, const QString &text, LabelCodeType type, bool qrWhenRefused) {
  if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return;
  std::optional<ZXing::BitMatrix> matrix = labelMatrix(text, type);
  if ((!matrix || matrix->width() < 1) && type != LabelCodeType::qr) {
    if (!qrWhenRefused) return;
    // A text the linear symbol refuses still gets a code.
    type = LabelCodeType::qr;
    matrix = labelMatrix(text, type);
  }
  if (!matrix || matrix->width() < 1 || matrix->height() < 1) return;
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  if (type == LabelCodeType::qr) {
    const qreal side = qMin(rect.width(), rect.height());
    const qreal cell = side / matrix->width();
    const QPointF origin(rect.center().x() - side / 2, rect.center().y() - side / 2);
    for (int y = 0; y < matrix->height(); ++y) {
      for (int x = 0; x < matrix->width(); ++x) {
        if (matrix->get(x, y)) painter.drawRect(QRectF(origin.x() + x * cell, origin.y() + y * cell, cell, cell));
      }
    }
  } else {
    const qreal bar = rect.width() / matrix->width();
    int x = 0;
    while (x < matrix->width()) {
      if (!matrix->get(x, 0)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < matrix->width() && matrix->get(end, 0)) ++end;
      painter.drawRect(QRectF(rect.left() + x * bar, rect.top(), (end - x) * bar, rect.height()));
      x = end;
    }
  }
  painter.restore();
}

QByteArray buildLabelPdf(const LabelTemplate &label, const QList<LabelPrintItem> &items) {
  const pdf::PdfFontSet fonts = pdf::loadPdfFonts();
  const QList<LabelData> labels = expandItems(items);
  const bool free = !label.fields.layout.isEmpty();
  const qreal widthPt = label.widthMm * kPointsPerMm;
  const qreal heightPt = label.heightMm * kPointsPerMm;
  const bool sheet = label.media == LabelMedia::sheet;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kLabelPdfResolution);
  writer.setCreator(QStringLiteral("Tavrolinde"));
  const QSizeF page = sheet ? QSizeF(pdf::kA4Width, pdf::kA4Height) : QSizeF(widthPt, heightPt);
  writer.setPageLayout(QPageLayout(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  const qreal u = kLabelPdfResolution / 72.0;
  QPainter painter;
  if (!painter.begin(&writer)) throw pdf::PdfWriteError("The PDF writer could not start the document");
  painter.setRenderHint(QPainter::Antialiasing, false);
  const auto paintLabel = [&](const QRectF &cell, const LabelData &data) {
    if (free) {
      paintPositionedCell(painter, cell, label, data, fonts);
    } else {
      paintFlowCell(painter, cell, label, data, fonts, u);
    }
  };
  try {
    if (sheet) {
      const qreal margin = 8 * kPointsPerMm * u;
      const qreal gap = label.gapMm * kPointsPerMm * u;
      const qreal w = widthPt * u;
      const qreal h = heightPt * u;
      const qreal right = pdf::kA4Width * u - margin;
      const qreal bottom = pdf::kA4Height * u - margin;
      qreal x = margin;
      qreal y = margin;
      for (const LabelData &data : labels) {
        if (x > margin && x + w > right + 0.01) {
          x = margin;
          y += h + gap;
        }
        if (y > margin && y + h > bottom + 0.01) {
          if (!writer.newPage()) throw pdf::PdfWriteError("The PDF writer could not start a new page");
          y = margin;
        }
        const QRectF cell(x, y, w, h);
        painter.save();
        painter.setPen(QPen(QColor::fromRgbF(0.741, 0.741, 0.741), 0.3 * u));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell);
        painter.restore();
        paintLabel(cell, data);
        x += w + gap;
      }
    } else {
      const qreal margin = free ? 0 : kPointsPerMm * u;
      for (int i = 0; i < labels.size(); ++i) {
        if (i > 0 && !writer.newPage()) throw pdf::PdfWriteError("The PDF writer could not start a new page");
        paintLabel(QRectF(margin, margin, widthPt * u - 2 * margin, heightPt * u - 2 * margin), labels[i]);
      }
    }
  } catch (...) {
    painter.end();
    throw;
  }
  if (!painter.end()) throw pdf::PdfWriteError("The PDF writer could not finish the document");
  buffer.close();
  return bytes;
}

QCoro::Task<bool> printLabels(MediaDialogs &dialogs, LabelTemplate label, QList<LabelPrintItem> items) {
  const QByteArray pdf = buildLabelPdf(label, items);
  co_return co_await printPdfDocument(dialogs, pdf, QStringLiteral("labels"));
}

}  // namespace tavro
