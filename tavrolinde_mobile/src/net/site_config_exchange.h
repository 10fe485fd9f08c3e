// The exchange the store-settings clients share over the site configuration document: each fetch reads the
// whole document ("/api/site-config") and keeps only its client's keys; each save posts only those keys
// (the server merges them into the stored document) and reads the reply back with the same reading, so
// the result shows what the server stored. Errors are the API client's, passed on unchanged.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

template <class T>
using SiteConfigResult = Result<T, AuthApiError>;

inline QString siteConfigPath() { return QStringLiteral("/api/site-config"); }

// The answer's data read with `read`, or the error as it came.
template <class T>
SiteConfigResult<T> readSiteConfigAnswer(const ApiResult &answer, T (*read)(const Json &)) {
  if (answer.isErr()) return Err(answer.error());
  return Ok(read(answer.value()));
}

template <class T>
QCoro::Task<SiteConfigResult<T>> fetchSiteConfigKeys(std::shared_ptr<ApiClient> api, T (*read)(const Json &)) {
  const ApiResult answer = co_await api->getJson(siteConfigPath());
  co_return readSiteConfigAnswer(answer, read);
}

template <class T>
QCoro::Task<SiteConfigResult<T>> saveSiteConfigKeys(std::shared_ptr<ApiClient> api, Json body,
                                                    T (*read)(const Json &)) {
  const ApiResult answer = co_await api->postJson(siteConfigPath(), std::move(body));
  co_return readSiteConfigAnswer(answer, read);
}

// A record provider's value: the record, or the failure thrown as ApiErrorException.
template <class T>
T recordOrThrow(SiteConfigResult<T> result) {
  if (result.isErr()) throw ApiErrorException(result.error());
  return std::move(result.value());
}

// A client over the active workspace's API client; none without one.
template <class Client>
std::shared_ptr<Client> clientOverActiveApi(Ref &ref) {
  std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  if (!api) return nullptr;
  return std::make_shared<Client>(std::move(api));
}

}  // namespace tavro
