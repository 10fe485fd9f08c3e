// The dialog after a sale (and on a reprint): the thermal receipt previewed as it prints, a 58/80 mm
// choice for this dialog only, the receipt's QR code, the shop's sale-print note, and the outputs the
// cashier picks by hand: the receipt on the receipt printer, the A4 invoice to the system printer or shared
// as a PDF, the due-account statement for a khata sale, or nothing. The dialog never prints by itself and
// sends no cash-drawer command. It reports each outcome in its status line.
#pragma once

#include "tavrolinde_mobile/src/state/sale_reprint.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The khata figures a completed sale prints: none below 1 paisa on account.
std::optional<KhataReceiptSnapshot> khataSnapshotOf(const LastCompletedSale &sale);

// The dialog's request for a completed sale over `parent`: what the receipt prints comes from the sale, the
// shop's address and WhatsApp number for its QR code from the caller.
SalePrintDialogRequest salePrintRequestOf(QWidget *parent, const LastCompletedSale &sale, const QString &workspaceSlug,
                                          const std::optional<QString> &whatsAppNumber);

// The note on the shop's sale-print setting, with " (set on this device)" for the device's own choice.
QString salePrintDialogNote(const SalePrintPlan &plan, bool bengali);

// Shows the dialog and completes when it closes.
QCoro::Task<void> showPosPrintDialog(ProviderContainer &container, SalePrintDialogRequest request);

// Registers the dialog as the one every sale-print request opens (checkout, reprint banner, history).
void installPosPrintDialog(ProviderContainer &container);

}  // namespace tavro
