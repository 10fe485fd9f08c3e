// Barcode labels as a PDF for the system print dialog: a roll template gives one page per label, exactly
// the label's size; a sheet template tiles the labels on A4. A template with a free layout places each
// element in its box; one without stacks the chosen fields in a fixed order (the flow layout). Also the
// drawing of one code (Code 128, EAN-13 or QR) that the serial-unit labels share.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/labels/label_template.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QPainter;

namespace tavro {

inline constexpr qreal kPointsPerMm = 72.0 / 25.4;

struct LabelPrintItem {
  LabelData data;
  int copies = 1;
};

enum class LabelCodeType { code128, ean13, qr };

// One entry per copy, copies clamped to 1 through 500, an item's copies together in item order.
QList<LabelData> expandItems(const QList<LabelPrintItem> &items);
// The text a free-layout element shows ("code" none, "mrp" with its prefix, "barcode" the barcode).
QString elementText(const QString &element, const LabelData &label);
// The flow layout's text lines: the template's fields in the fixed order every label stacks them, each
// present text trimmed, blank ones left out.
QStringList labelTextLines(const LabelTemplate &label, const LabelData &data);
// The flow layout's price line: `mrpCaption`, a space and the MRP, then the price, joined by two spaces; the
// printed label always says "MRP".
QString labelPriceLine(const LabelTemplate &label, const LabelData &data, const QString &mrpCaption = QStringLiteral("MRP"));
// The text the template's code carries: the label code on a QR or DataMatrix template when there is one,
// else the barcode.
QString labelCodeText(const LabelTemplate &label, const LabelData &data);
// The symbol drawn for a text under a symbology: EAN-13 only for a valid EAN-13, Code 128 for printable
// ASCII, QR otherwise.
LabelCodeType labelCodeTypeFor(LabelSymbology symbology, const QString &text);
// The white a symbol needs on each side, in modules: EAN-13 11 before and 7 after, Code 128 10, QR 4.
struct LabelQuietZone {
  int left = 0;
  int right = 0;
};
LabelQuietZone labelQuietZone(LabelCodeType type);
// Draws the code black in `rect` (device units), without human-readable text, its quiet zone inside `rect`;
// a QR code is square and centred. Nothing for an empty text. A text the linear symbol refuses is drawn as QR, or, without
// `qrWhenRefused` (the on-screen preview), not at all.
void drawLabelCode(QPainter &painter, const QRectF &rect, const QString &text, LabelCodeType type, bool qrWhenRefused = true);
// The dark bars or modules drawLabelCode paints, in the units of `rect`.
QList<QRectF> labelCodeRects(const QRectF &rect, const QString &text, LabelCodeType type, bool qrWhenRefused = true);

QByteArray buildLabelPdf(const LabelTemplate &label, const QList<LabelPrintItem> &items);
// Built and handed to the print dialog as the job "labels"; whether it printed. Writer failures throw.
QCoro::Task<bool> printLabels(MediaDialogs &dialogs, LabelTemplate label, QList<LabelPrintItem> items);

}  // namespace tavro
