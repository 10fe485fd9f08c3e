// The used-stock register's bulk actions on the devices ticked: make them active, set them back to draft,
// or write them off under a manager's PIN with a reason. Each is sent at once to the server, which answers how
// many units it changed; none is answered when no workspace is active (nothing is sent).
#pragma once

#include "tavrolinde_mobile/src/net/products_client.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The manager who signs a write-off: their id, the PIN they typed (hashed with the id before it is sent) and
// the reason they gave.
struct UsedStockSignOff {
  QString managerUserId;
  QString pin;
  std::optional<QString> reason;
};

// Whether a bulk action can be sent now: a workspace is active.
bool canRunUsedStockBulkAction(ProviderContainer &container);

// `action` is "set_active", "set_draft" or "write_off" (which needs the sign-off).
QCoro::Task<std::optional<ProductsResult<qint64>>> runUsedStockBulkAction(ProviderContainer &container, QString action,
                                                                         QStringList unitIds,
                                                                         std::optional<UsedStockSignOff> signOff);

}  // namespace tavro
