// Help the review gives after a line is matched: the line's first empty entry field, and the card scrolled
// into sight with that field focused.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_row_from_line.h"

class QWidget;

namespace tavro {

class InvoiceScanLineCard;

// Of the card's shown and enabled entry fields (batch, expiry, quantity, cost), the first one left empty;
// the first of them when all are filled; null when none is shown.
QWidget *focusFirstEmptyField(const InvoiceScanReviewRow &row, const InvoiceScanLineCard &card);

}  // namespace tavro
