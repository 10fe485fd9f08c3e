#include "tavrolinde_mobile/src/net/offline_fallback.h"

namespace tavro {

bool isOfflineError(const ErrorValue &error) {
  if (error.kind() != ErrorValue::Kind::authApi) return false;
  const AuthApiError &auth = *error.authApi();
  if (auth.isTimeout() || auth.isNetwork()) return true;
  if (!auth.isServer()) return false;
  const int status = auth.status();
  if (status != 502 && status != 503 && status != 504) return false;
  const QString code = auth.code().value_or(QString());
  return code != QLatin1String("tenant_suspended") && code != QLatin1String("totp_key_unavailable");
}

bool isAuthorizationRefusal(const ErrorValue &error) { return errorWireCode(error) == QLatin1String("forbidden"); }

bool isOfflineDomainError(const ErrorValue &error) { return isOfflineErrorTypeName(error.typeName()); }

bool isOfflineErrorTypeName(const QString &typeName) {
  for (const char *word : {"Network", "Timeout", "Offline", "Transient"}) {
    if (typeName.contains(QLatin1String(word))) return true;
  }
  return false;
}

}  // namespace tavro
