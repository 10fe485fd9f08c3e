// The stock movements ledger as the movements page reads it, a page at a time: the movements of the till's
// branch (of every branch when the till has none), of one product or all, of one kind or every kind. Each
// page is asked for at once and answers none when no workspace is active (nothing is sent).
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/net/stock_movements_client.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether the ledger can be read now: a workspace is active.
bool canReadStockMovements(ProviderContainer &container);

// `page` counts from 1; a filter left empty is not sent.
QCoro::Task<std::optional<Result<StockMovementsPage, AuthApiError>>> readStockMovementsPage(ProviderContainer &container, int page,
                                                                                           std::optional<QString> productId,
                                                                                           std::optional<QString> kind);

}  // namespace tavro
