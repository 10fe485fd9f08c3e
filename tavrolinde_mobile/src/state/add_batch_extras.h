// What the add-batch sheet asks for besides the batch itself: the cost the shop last paid for the product, read
// on the device, and a supplier added on the spot on the server.
#pragma once

#include "tavrolinde_mobile/src/net/purchasing_client.h"

#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProductRepository;
class ProviderContainer;

// The product's last recorded lot cost above zero; none without a repository or a product id.
std::optional<qint64> readLastLotCostMinor(const ProductRepository *repository, const QString &productId);
// The same from the device's products. While the database is not open the container's ProviderException is
// thrown, so that the caller can ask again once it is.
std::optional<qint64> readLastLotCostMinor(ProviderContainer &container, const QString &productId);

// Whether a supplier can be added now: a workspace is active.
bool canQuickAddSupplier(ProviderContainer &container);
// The supplier as the server made it; none without an active workspace (nothing is sent).
QCoro::Task<std::optional<PurchasingResult<SupplierDto>>> quickAddSupplier(ProviderContainer &container, SupplierWriteBody body);

}  // namespace tavro
