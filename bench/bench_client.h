// The provider container of a bench whose page or report reads only from a loopback server: its API client
// talks to the server's origin as the shop "shop", the client's secure store in a temporary folder of its own
// that outlives the container.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace tavro::bench {

struct ServerContainer {
  explicit ServerContainer(const QString &origin) : container({overrideWithValue(apiClientProvider, client(origin, folder))}) {}

  QTemporaryDir folder;
  ProviderContainer container;

 private:
  static std::shared_ptr<ApiClient> client(const QString &origin, const QTemporaryDir &folder) {
    ApiClient::Config config;
    config.workerUrl = origin;
    config.slug = QStringLiteral("shop");
    config.store = std::make_shared<SecureStore>(folder.path());
    return std::make_shared<ApiClient>(std::move(config));
  }
};

}  // namespace tavro::bench
