/*
 * Withdraws a device's push token from the server with a DELETE that carries the token in a JSON
 * body, and reports either a count or one of two error kinds.
 */
#include "tavrolinde_mobile/src/net/push_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

QString PushClientError::typeName() const {
  return kind == PushClientErrorKind::unauthorized ? QStringLiteral("PushUnauthorizedError")
                                                   : QStringLiteral("PushRequestError");
}

QCoro::Task<Result<qint64, PushClientError>> PushClient::unregister(QString pushToken) const {
  // This copy lives in the coroutine's frame and keeps the ApiClient alive across the wait, even
  // if the PushClient is destroyed meanwhile.
  const std::shared_ptr<ApiClient> api = api_;
  const Json body = Json::object({{"token", utf8FromQString(pushToken)}});
  const ApiResult result = co_await api->deleteJson(QStringLiteral("/api/notifications/push/register"), body);
  if (result.isErr()) {
    const AuthApiError &error = result.error();
    co_return Err(PushClientError{error.isUnauthorized() ? PushClientErrorKind::unauthorized : PushClientErrorKind::request,
                                  error.message()});
  }
  // An answer without a usable "removed" still counts as success, with 0.
  co_return Ok(looseWireInteger(result.value(), "removed").value_or(0));
}

const Provider<std::shared_ptr<PushClient>> pushClientProvider{
    QStringLiteral("pushClientProvider"), [](Ref &ref) -> std::shared_ptr<PushClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<PushClient>(std::move(api));
    }};

}  // namespace tavro
