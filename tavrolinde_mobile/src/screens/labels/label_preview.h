// One label drawn on screen the way the label PDF prints it, at a chosen number of pixels per millimetre,
// so that staff see the layout, the code and the texts before printing; and the card of printer tips the
// labels screen shows above its print controls.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/labels/label_template.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

inline constexpr qreal kMmPerPoint = 0.352778;

// The linear symbol a code text previews as; none means a QR code.
std::optional<LabelCodeType> previewLinearType(LabelSymbology symbology, const QString &text);
// The side of a previewed QR code in a box of w × h pixels: the smaller side, kept within 8 to 400.
qreal previewQrSide(qreal w, qreal h);
// A font of `points` drawn at `scale` pixels per millimetre, in pixels.
qreal previewFontPixels(qreal points, qreal scale);

// The five printer tips, each "n.  tip", in the language.
QStringList labelPrinterTips(bool bengali);

}  // namespace tavro
