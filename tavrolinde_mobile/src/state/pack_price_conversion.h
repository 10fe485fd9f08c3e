// Products the server hides from the online shop because their selling price looks like the price of one
// piece of a pack: how many there are, and the conversion of them all to per-pack prices.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// Products hidden for a piece-looking price ("/api/products?hidden_online=true", its "total"); 0 without a
// client, without "total" and on a failed request. Disposed when unwatched.
extern const FutureProvider<qint64> hiddenOnlineCountProvider;

// Asks the server to convert every hidden product (POST "/api/products/convert-pack-prices", "all": true)
// under one intent key: while the outcome of a conversion is not known (a time-out, a lost connection) the
// next one is the same conversion, and the server converts once. None without a client: nothing is sent.
QCoro::Task<std::optional<ApiResult>> convertAllPackPrices(ProviderContainer &container);

}  // namespace tavro
