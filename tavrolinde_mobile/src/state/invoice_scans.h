// Invoice scanning as its pages ask for it, online only: the recent scans, a photographed sheet uploaded and
// read (the reading followed until it is final), one scan read again, and a reviewed scan confirmed into a
// draft goods receipt. Each request answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/invoice_scans_client.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The first page (50) of the scans; fails with a transient error "offline" without a client.
extern const FutureProvider<QList<InvoiceScanSummaryDto>> invoiceScansListProvider;

// Whether scans can be asked for now: a workspace is active.
bool canAskInvoiceScans(ProviderContainer &container);
// The new scan's id.
QCoro::Task<std::optional<InvoiceScanCallResult<QString>>> uploadInvoiceScan(ProviderContainer &container, QByteArray bytes,
                                                                            QString contentType, QString fileName,
                                                                            std::optional<QString> supplierId);
// Starts reading the scan and fetches it every 3 s until it is final (at most 90 s), on the container's
// timers and clock.
QCoro::Task<std::optional<InvoiceScanResult>> readUploadedInvoiceScan(ProviderContainer &container, QString scanId);
QCoro::Task<std::optional<InvoiceScanCallResult<InvoiceScanDetailDto>>> readInvoiceScan(ProviderContainer &container,
                                                                                       QString scanId);
QCoro::Task<std::optional<InvoiceScanCallResult<InvoiceConfirmResult>>> confirmInvoiceScan(ProviderContainer &container,
                                                                                          QString scanId,
                                                                                          InvoiceConfirmBody body);

}  // namespace tavro
