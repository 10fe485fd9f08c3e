// The drag-and-drop editor of a label's free layout. It does not own the elements: it is given the current
// list and reports every change as a new list; the host stores that list and hands it back with
// setElements(). Its own state is only which element is selected.
#pragma once

#include "tavrolinde_mobile/src/labels/label_template.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

inline constexpr int kLabelDesignerMaxElements = 24;

// Pixels per millimetre for a label `widthMm` wide in `available` pixels (none or not positive: 320),
// kept within 2 to 6.
qreal labelDesignerScale(std::optional<qreal> available, qint64 widthMm);
// The list with a new element for `key` appended (none at 24 elements): "code" at 10, y, 80 × 30, any other
// key at 6, y, 88 × 16 in 9 pt centred; y is 18 per element already there plus 6, at most 80.
std::optional<QList<LabelElement>> labelDesignerAdd(const QList<LabelElement> &elements, const QString &key);
// A box moved by (dx, dy) pixels on a W × H canvas, kept inside the label; a box already wider or taller
// than the label keeps its place on that axis.
LabelElement labelDesignerMove(const LabelElement &element, qreal dx, qreal dy, qreal canvasW, qreal canvasH);
// A box resized by (dx, dy) pixels, at least 5 % and at most up to the label's edge.
LabelElement labelDesignerResize(const LabelElement &element, qreal dx, qreal dy, qreal canvasW, qreal canvasH);
// The font size after a step of `delta` points from the element's size (9 when none), within 4 to 40.
double labelDesignerFontStep(const LabelElement &element, int delta);

}  // namespace tavro
