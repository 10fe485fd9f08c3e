// A product's record as the server holds it (GET its detail path, not retried): the fields only the server
// keeps, which the edit pages read once they open.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The answer's data; none when nobody is signed in, the id cannot name a path, or the request fails.
QCoro::Task<std::optional<Json>> fetchProductOnlineDetail(ProviderContainer &container, QString productId);

}  // namespace tavro
