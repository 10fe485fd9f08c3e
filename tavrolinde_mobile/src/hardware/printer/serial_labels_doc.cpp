#include "tavrolinde_mobile/src/hardware/printer/serial_labels_doc.h"

#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/labels/label_code.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tavro {

namespace {

constexpr int kSerialPdfResolution = 1200;

QFont serialLabelFont(const pdf::PdfFontSet &fonts, qreal points, bool bold) {
  QFont font;
  QStringList families{fonts.primary};
  if (fonts.bengali) families.append(*fonts.bengali);
  font.setFamilies(families);
  font.setPointSizeF(points);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace

QString SerialLabelUnit::code() const {
  if (imei) return imei->trimmed();
  if (serial) return serial->trimmed();
  return {};
}

QStringList serialLabelLines(const SerialLabelUnit &unit, const SerialLabelShop &shop, bool bn) {
  QStringList lines;
  const auto add = [&lines](const QString &text) {
    if (!text.trimmed().isEmpty()) lines.append(text);
  };
  add(shop.name.trimmed());
  add(unit.productName.trimmed());
  add(unit.variant.value_or(QString()).trimmed());
  if (const QString condition = unit.condition.value_or(QString()).trimmed(); !condition.isEmpty()) {
    lines.append((bn ? QStringLiteral("অবস্থা") : QStringLiteral("Condition")) + QStringLiteral(": ") + condition);
  }
  if (const QString code = unit.code(); !code.isEmpty()) {
    const bool imei = !unit.imei.value_or(QString()).trimmed().isEmpty();
    const QString label = imei ? QStringLiteral("IMEI") : (bn ? QStringLiteral("সিরিয়াল") : QStringLiteral("Serial"));
    lines.append(label + QStringLiteral(": ") + code);
  }
  return lines;
}

QByteArray buildSerialLabelsPdf(bool bn, const SerialLabelShop &shop, const QList<SerialLabelUnit> &units, int paperWidthMm) {
  const pdf::PdfFontSet fonts = pdf::loadPdfFonts();
  QList<SerialLabelUnit> kept;
  for (const SerialLabelUnit &unit : units) {
    if (!unit.code().isEmpty()) kept.append(unit);
  }
  const qreal widthPt = paperWidthMm * kPointsPerMm;
  const qreal heightPt = kSerialLabelHeightMm * kPointsPerMm;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kSerialPdfResolution);
  writer.setCreator(QStringLiteral("Tavrolinde"));
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(widthPt, heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                   QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  const qreal u = kSerialPdfResolution / 72.0;
  const QRectF page(0, 0, widthPt * u, heightPt * u);
  const QRectF inner = page.adjusted(2 * kPointsPerMm * u, 2 * kPointsPerMm * u, -2 * kPointsPerMm * u, -2 * kPointsPerMm * u);
  QPainter painter;
  if (!painter.begin(&writer)) throw pdf::PdfWriteError("The PDF writer could not start the document");
  try {
    painter.setPen(Qt::black);
    if (kept.isEmpty()) {
      painter.setFont(serialLabelFont(fonts, 12, false));
      painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap,
                       bn ? QStringLiteral("কোনো সিরিয়াল ইউনিট নেই") : QStringLiteral("No serialized units"));
    }
    for (int i = 0; i < kept.size(); ++i) {
      if (i > 0 && !writer.newPage()) throw pdf::PdfWriteError("The PDF writer could not start a new page");
      const SerialLabelUnit &unit = kept[i];
      qreal y = inner.top();
      const QStringList lines = serialLabelLines(unit, shop, bn);
      for (int line = 0; line < lines.size(); ++line) {
        const QFont font = serialLabelFont(fonts, line == 0 ? 8 : 7, line == 0);
        const qreal height = QFontMetricsF(font, &writer).height();
        const QRectF box(inner.left(), y, inner.width(), height);
        painter.save();
        painter.setClipRect(box);
        painter.setFont(font);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, lines[line]);
        painter.restore();
        y += height;
      }
      y += 3 * u;
      const QString code = unit.code();
      const LabelCodeType type = isCode128Safe(code) ? LabelCodeType::code128 : LabelCodeType::qr;
      if (inner.bottom() > y) drawLabelCode(painter, QRectF(inner.left(), y, inner.width(), inner.bottom() - y), code, type);
    }
  } catch (...) {
    painter.end();
    throw;
  }
  if (!painter.end()) throw pdf::PdfWriteError("The PDF writer could not finish the document");
  buffer.close();
  return bytes;
}

QCoro::Task<bool> printSerialLabels(MediaDialogs &dialogs, bool bn, SerialLabelShop shop, QList<SerialLabelUnit> units,
                                    int paperWidthMm) {
  const QByteArray pdf = buildSerialLabelsPdf(bn, shop, units, paperWidthMm);
  co_return co_await printPdfDocument(dialogs, pdf, QStringLiteral("serial-labels"));
}

}  // namespace tavro
