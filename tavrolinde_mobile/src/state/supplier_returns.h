// Returns to a supplier as their pages ask for them, online only and each request sent at once: the list a
// page at a time, one return, the stock that can go back, a new return, and a finalized return reopened or
// credited under a manager's attestation (the finalize itself, which moves the device's stock mirror, is in
// online_stock_writes.h). Each answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/supplier_returns_client.h"
#include "tavrolinde_mobile/src/state/online_stock_writes.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether returns can be asked for now: a workspace is active.
bool canAskSupplierReturns(ProviderContainer &container);
QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnsPageDto>>> readSupplierReturns(ProviderContainer &container,
                                                                                             SupplierReturnsListQuery query);
QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnDetailDto>>> readSupplierReturn(ProviderContainer &container,
                                                                                             QString returnId);
QCoro::Task<std::optional<SupplierReturnsResult<ReturnableStockDto>>> readReturnableStock(ProviderContainer &container);
QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnDetailDto>>> createSupplierReturn(ProviderContainer &container,
                                                                                               QString supplierId,
                                                                                               QList<SupplierReturnCreateLine> lines);
QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnReopenResult>>> reopenSupplierReturn(ProviderContainer &container,
                                                                                                  QString returnId,
                                                                                                  QString managerPinHash,
                                                                                                  QString managerUserId);
QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnCreditResult>>> creditSupplierReturn(
    ProviderContainer &container, QString returnId, qint64 creditMinor, QString managerPinHash, QString managerUserId,
    std::optional<QString> note);

}  // namespace tavro
