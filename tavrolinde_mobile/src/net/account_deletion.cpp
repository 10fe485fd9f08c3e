/*
 * Puts the password in a JSON body, awaits postBooking and returns its result unchanged; by-value
 * parameters outlive the coroutine's suspension.
 */
#include "tavrolinde_mobile/src/net/account_deletion.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

QCoro::Task<ApiResult> requestAccountDeletion(std::shared_ptr<ApiClient> api, QString password, IntentKey key) {
  const Json body{{"password", jsonText(password)}};
  co_return co_await api->postBooking(QStringLiteral("/api/tenants/me/self-delete"), body, key, oneAttempt());
}

}  // namespace tavro
