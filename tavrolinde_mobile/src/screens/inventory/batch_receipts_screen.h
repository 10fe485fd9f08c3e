// The batch receipts stored on this device ("/home/inventory/receive"), in three tabs by status, newest
// first; the way into receiving: its button opens a new receipt and each card its receipt.
#pragma once

#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace tavro {

class ProviderContainer;

// The receipt number, else what the receipt is ("Draft receipt", "Cancelled receipt", "Batch receipt (not sent
// yet)"): the device's own id is not for staff.
QString batchReceiptTitle(const BatchReceipt &receipt, bool bengali);
// "Draft" (warning), "Finalized" (success), "Cancelled" (muted on sunken).
QLabel *batchReceiptStatusPill(BatchReceiptStatus status, QWidget *parent);
// "/home/inventory/receive/" and the local id as one encoded path component.
QString batchReceiptLocation(const QString &localId);
// "Supplier: " and the name the shop's supplier list gives the receipt's supplier; none without a supplier or
// while the list does not name it (its id is no text for staff). Watch suppliersListProvider(SuppliersQuery{})
// to show it once the list arrives.
std::optional<QString> batchReceiptSupplierLine(ProviderContainer &container, const BatchReceipt &receipt, bool bengali);

}  // namespace tavro
