// Online stock writes whose answers do not carry the batches' new figures: a distribution order's finalize,
// a return to the supplier's finalize and a unit's removal from stock. Each goes to the server as before;
// once it is answered, the device's mirror follows it at once and counts as newer than every catalogue page
// asked for before the write, so an older page cannot put the goods back on the shelf. A live figure of a
// batch that came while the write was on its way holds the write already and is left as it is.
#pragma once

#include "tavrolinde_mobile/src/net/distribution_client.h"
#include "tavrolinde_mobile/src/net/products_client.h"
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// Each line's goods leave their batch, and join the destination branch's batch of the same product and
// number when the device holds one (otherwise the next pull brings the server's).
QCoro::Task<Result<void, AuthApiError>> finalizeDistributionOrder(ProviderContainer &container, DistributionOrder order,
                                                                  QString managerPinHash);

// The batch lines' goods leave their batches; the unit lines' units, but those the server skipped as sold
// already, read "returned".
QCoro::Task<SupplierReturnsResult<SupplierReturnFinalizeResult>> finalizeSupplierReturn(
    ProviderContainer &container, SupplierReturnDetailDto detail, QString managerPinHash, QString managerUserId);

// The unit reads "written_off", as the server keeps it.
QCoro::Task<ProductsResult<QString>> removeUnitFromStock(ProviderContainer &container, QString unitId,
                                                         QString managerPinHash, QString managerUserId,
                                                         std::optional<QString> reason);

}  // namespace tavro
