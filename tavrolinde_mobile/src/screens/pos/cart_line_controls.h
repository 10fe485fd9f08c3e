// The controls in a cart line's top row that change how much is sold and in which unit: the quantity stepper
// with its typed-quantity dialog, the "×1" badge of a serialized unit, the weight chip, the loose toggle and
// the unit switch. Each reports the cashier's choice to PosCartNotifier by line index.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// 1 to 5 digits (Bengali digits read as ASCII) after trimming, above 0; none otherwise.
std::optional<qint64> parseTypedQty(const QString &text);

// The quantity dialog: the typed quantity, or none when cancelled.
QCoro::Task<std::optional<qint64>> showQtyEntryDialog(QWidget *context, qint64 initial);

// The weight of a weighed line as text ("1.5 kg", "250 g"), Bengali digits when asked.
QString weightLineLabel(const CartLine &line, bool bengali);

// The word of a loose line's unit: the loose unit of its dosage form, else the product's own unit.
QString looseWordFor(const Product &product, bool bengali);

// The word of a line's sold unit after its count ("5 tablets"): its loose word, else the unit it is sold in;
// none for a plain line.
std::optional<QString> lineUnitWord(const CartLine &line, bool bengali);

// Sets a typed quantity on the line at `index`. When the sellable batches cannot give it all, the line keeps
// what they can and a notice over `context` says so; a line they cannot give even one of goes, with its
// reason. A typed quantity is never changed silently.
void setTypedLineQty(ProviderContainer &container, QWidget *context, qsizetype index, qint64 typed);

}  // namespace tavro
