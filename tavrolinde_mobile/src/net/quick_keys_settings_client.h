// The products pinned to the counter's quick keys ("pos_quick_keys"), in key order, for the quick keys
// settings.
#pragma once

#include "tavrolinde_mobile/src/net/site_config_exchange.h"

#include <QStringList>

namespace tavro {

// Every text entry of at least one character, in order, untrimmed, repeats kept; other entries skipped.
QStringList parseQuickKeysFromSiteConfig(const Json &document);

class QuickKeysSettingsClient {
 public:
  explicit QuickKeysSettingsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SiteConfigResult<QStringList>> fetch();
  // The product identifiers, in key order; the result is the list the server stored.
  QCoro::Task<SiteConfigResult<QStringList>> save(QStringList productIds);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<QuickKeysSettingsClient>> quickKeysSettingsClientProvider;

}  // namespace tavro
