// The current sale's lines on the sell screen. Each row shows what is sold (name, batch, IMEI or weight),
// the controls that fit the kind of line, the line total, the serial fields of a gadget shop, the edit chips
// and the compliance findings of the line. Dragging a row towards the start edge removes it. Every change
// goes through PosCartNotifier by line index; the list redraws from the cart.
//
// By keyboard the list is one stop of the Tab order with a selected line, marked while the focus is in the
// list: Up and Down move the selection; + and − press the line's own plus and minus; digits type the line's
// quantity; Enter opens its quantity (or weight) entry; Delete removes it. Tab goes on to the selected line's
// own buttons (its unit, quantity and price controls, "Custom price", the line total's discount), so nothing a
// pointer can do to a line is out of reach. Lines whose kind has no stepper (a serialized unit, a weighed
// line) take no quantity keys, as they show no stepper.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>

namespace tavro {

// True when the line carries a serial number or an IMEI that is not empty.
bool cartLineHasSerial(const CartLine &line);
// The key of a line's swipe wrapper: "unit:<unit id>", or product, batch, loose, sold unit and weighed
// joined by ":".
QString cartLineIdentity(const CartLine &line);

}  // namespace tavro
