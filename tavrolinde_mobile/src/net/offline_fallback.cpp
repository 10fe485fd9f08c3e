/*
 * Sorts failures into offline ones and refusals, from the error value itself or from words in its
 * type name.
 */
#include "tavrolinde_mobile/src/net/offline_fallback.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"

namespace tavro {

bool isOfflineError(const ErrorValue &error) {
  // Tested first because authApi() is dereferenced next.
  if (error.kind() != ErrorValue::Kind::authApi) return false;
  const AuthApiError &auth = *error.authApi();
  return auth.isTimeout() || auth.isNetwork() || isRealCoded503(auth);
}

bool isAuthorizationRefusal(const ErrorValue &error) { return errorWireCode(error) == QLatin1String("forbidden"); }

bool isOfflineDomainError(const ErrorValue &error) { return isOfflineErrorTypeName(error.typeName()); }

// "OrdersNetworkError" matches through "Network"; "OrdersServerError" matches none of the words.
bool isOfflineErrorTypeName(const QString &typeName) {
  for (const char *word : {"Network", "Timeout", "Offline", "Transient"}) {
    if (typeName.contains(QLatin1String(word))) return true;
  }
  return false;
}

}  // namespace tavro
