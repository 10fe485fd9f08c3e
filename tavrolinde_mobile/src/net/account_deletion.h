// The request that closes the shop's account: POST "/api/tenants/me/self-delete" with the password exactly
// as typed (spaces are part of it), under the key the deletion page keeps for its opening.
//
// One attempt: after a lost answer the page says so and the owner decides whether to ask again; asked again
// under the same key, the server answers a deletion it already took from its record.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

QCoro::Task<ApiResult> requestAccountDeletion(std::shared_ptr<ApiClient> api, QString password, IntentKey key);

}  // namespace tavro
