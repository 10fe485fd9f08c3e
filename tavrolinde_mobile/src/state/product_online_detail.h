// A product's record as the server holds it (GET its detail path, not retried): the fields only the server
// keeps, which the edit pages read once they open; the save of its website page, and the storefront's
// published version by which the page sees that save go live.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The answer's data; none when nobody is signed in, the id cannot name a path, or the request fails.
QCoro::Task<std::optional<Json>> fetchProductOnlineDetail(ProviderContainer &container, QString productId);

// Whether the server can be asked now: somebody is signed in.
bool canReachProductServer(ProviderContainer &container);

// The storefront's published version for `host`, as text; none when it cannot be read or nobody is signed in.
QCoro::Task<std::optional<QString>> readStorefrontVersion(ProviderContainer &container, QString host);

// The website page's fields of `body` written to the product on the server (PATCH, sent once); none when the
// server kept them, else why not (an id that cannot name a path, or nobody signed in, is refused unsent).
QCoro::Task<std::optional<AuthApiError>> saveProductWebsitePage(ProviderContainer &container, QString productId, Json body);

}  // namespace tavro
