// The bottom bar of a draft stock receipt (Edit, Cancel, Finalize, and the purchase order variance gate
// above them while a refused finalize of this receipt is recorded) and the serial/IMEI labels button.
//
// Finalize asks the signed-in user's manager PIN and queues "grn.finalize"; the server may refuse it later
// with "po_receipt_variance", and the refused row waits in the outbox. When the bar is made it looks for
// that row: the gate then lets the user accept the variance (the row is deleted and the finalize queued
// again with the acceptance, under a new PIN) or drop the row and fix the lines.
#pragma once

#include <QString>

#include <optional>

namespace tavro {

// What the receipt form reads from a push that opens a receipt for editing (the form has no route of its
// own for that).
struct GrnEditRequest {
  QString grnId;
};

// The paper of the serial labels: 80 mm when the receipt width starts with "80", else 58 mm (also when the
// shop's setup is not loaded).
int serialLabelPaperWidthMm(const std::optional<QString> &receiptWidth);

}  // namespace tavro
