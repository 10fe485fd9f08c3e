/*
 * Turns serialized units into a PDF with one small page per unit and hands it to the print dialog.
 * Units without a code are dropped first, and the text lines of each remaining unit are then
 * stacked from the top margin down. The barcode takes whatever height the text leaves, so an added
 * or taller line makes the code smaller. The printed number and the barcode both come from the
 * unit's code(), which keeps them the same.
 */
#include "tavrolinde_mobile/src/hardware/printer/serial_labels_doc.h"

#include "tavrolinde_mobile/src/hardware/pdf/pdf_canvas.h"
#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/labels/label_code.h"

#include <QBuffer>

namespace tavro {

namespace {

pdf::TextStyle serialLabelStyle(qreal points, bool bold) {
  pdf::TextStyle style;
  style.size = points;
  style.bold = bold;
  return style;
}

struct SerialLabelGradeWords {
  const char *code;
  const char *en;
  const char *bn;
};
// The server sends a unit's condition as its code; the label says it in the words the unit registers use.
constexpr SerialLabelGradeWords kSerialLabelGradeWords[] = {{"brand_new", "Brand new", "একদম নতুন"},
                                                            {"like_new", "Like new", "নতুনের মতো"},
                                                            {"grade_a", "Grade A", "গ্রেড A"},
                                                            {"grade_b", "Grade B", "গ্রেড B"},
                                                            {"grade_c", "Grade C", "গ্রেড C"}};

// The condition as the label prints it: a known code in words, anything else as it was given, trimmed.
QString serialLabelConditionText(const std::optional<QString> &condition, bool bn) {
  const QString text = condition.value_or(QString()).trimmed();
  for (const SerialLabelGradeWords &words : kSerialLabelGradeWords) {
    // The match is exact and case-sensitive: "grade_a" prints as "Grade A", while "Grade_A" falls
    // through and prints unchanged.
    if (text == QLatin1String(words.code)) return QString::fromUtf8(bn ? words.bn : words.en);
  }
  return text;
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
    // A blank field adds no line at all, so the lines below it move up and leave more height for
    // the barcode.
    if (!text.trimmed().isEmpty()) lines.append(text);
  };
  add(shop.name.trimmed());
  add(unit.productName.trimmed());
  add(unit.variant.value_or(QString()).trimmed());
  if (const QString condition = serialLabelConditionText(unit.condition, bn); !condition.isEmpty()) {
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
  const pdf::PdfTextEngine engine(pdf::loadPdfFonts());
  QList<SerialLabelUnit> kept;
  for (const SerialLabelUnit &unit : units) {
    // Filtering before any drawing means every unit page has a code to encode, and an empty result
    // leads to the single notice page.
    if (!unit.code().isEmpty()) kept.append(unit);
  }
  const qreal widthPt = paperWidthMm * kPointsPerMm;
  const qreal heightPt = kSerialLabelHeightMm * kPointsPerMm;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pdf::PdfCanvas canvas(&buffer, QSizeF(widthPt, heightPt), QString());
  const QRectF page(0, 0, widthPt, heightPt);
  const qreal margin = 2 * kPointsPerMm;
  // The margin is 2 mm on each side, so 58 mm paper leaves 54 mm for text and code, and the 42 mm
  // height leaves 38 mm.
  const QRectF inner = page.adjusted(margin, margin, -margin, -margin);
  if (kept.isEmpty()) {
    const pdf::PdfShapedText none =
        engine.shape({pdf::TextRun{bn ? QStringLiteral("কোনো সিরিয়াল ইউনিট নেই") : QStringLiteral("No serialized units"),
                                   serialLabelStyle(12, false)}},
                     pdf::Align::center, inner.width());
    canvas.drawText(none, QPointF(inner.left(), inner.top() + (inner.height() - none.height()) / 2));
  }
  for (int i = 0; i < kept.size(); ++i) {
    // The canvas starts with its first page open, so a new page is begun only from the second unit
    // on.
    if (i > 0) canvas.newPage();
    const SerialLabelUnit &unit = kept[i];
    qreal y = inner.top();
    const QStringList lines = serialLabelLines(unit, shop, bn);
    for (int line = 0; line < lines.size(); ++line) {
      // The first line that exists is the bold one: the shop name, or the product name when the
      // shop has none.
      const pdf::TextStyle style = serialLabelStyle(line == 0 ? 8 : 7, line == 0);
      const qreal height = engine.lineHeight(style);
      const QRectF box(inner.left(), y, inner.width(), height);
      const pdf::PdfShapedText shaped = engine.shape({pdf::TextRun{lines[line], style}}, pdf::Align::start, -1, true);
      canvas.save();
      // The clip keeps an overlong line inside its own row; save and restore limit it to this
      // line, so the barcode is not cut by it.
      canvas.clip(box);
      // Centring uses the unwrapped width. A text 20 points wider than the box starts 10 points
      // left of it, so the clip trims both ends equally.
      canvas.drawText(shaped, QPointF(box.left() + (box.width() - shaped.naturalWidth()) / 2,
                                      box.top() + (box.height() - shaped.height()) / 2));
      canvas.restore();
      y += height;
    }
    y += 3;
    const QString code = unit.code();
    // The choice is made per unit, so one job can mix linear barcodes and QR codes.
    const LabelCodeType type = isCode128Safe(code) ? LabelCodeType::code128 : LabelCodeType::qr;
    // The code is drawn only when some height remains below the text.
    if (inner.bottom() > y) canvas.fillRects(labelCodeRects(QRectF(inner.left(), y, inner.width(), inner.bottom() - y), code, type), Qt::black);
  }
  // The canvas is finished while the buffer is still open, because it writes through that buffer
  // into the returned bytes.
  canvas.finish();
  buffer.close();
  return bytes;
}

QCoro::Task<bool> printSerialLabels(MediaDialogs &dialogs, bool bn, SerialLabelShop shop, QList<SerialLabelUnit> units,
                                    int paperWidthMm) {
  // The shop and units are held by value in the coroutine, but dialogs is a reference and must
  // outlive the awaited print.
  const QByteArray pdf = buildSerialLabelsPdf(bn, shop, units, paperWidthMm);
  co_return co_await printPdfDocument(dialogs, pdf, QStringLiteral("serial-labels"));
}

}  // namespace tavro
