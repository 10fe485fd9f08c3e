// The instalment (EMI) offer of the site configuration ("emi"), for the instalment settings: whether it is
// offered, the tenures allowed, the least sale amount and a note on the provider.
#pragma once

#include "tavrolinde_mobile/src/net/site_config_exchange.h"

#include <QList>
#include <QString>

namespace tavro {

struct EmiSettings {
  bool enabled = false;
  // Ascending, each one of 3, 6, 9, 12, 18 and 24 months.
  QList<int> tenures;
  qint64 minMinor = 0;
  QString providerNote;

  // Read with the counter's own reading of "emi" (EmiConfig::fromJson), then cut to the tenures offered;
  // the empty settings when "emi" is not an object.
  static EmiSettings fromSiteConfigJson(const Json &document);
  // {"emi": {"enabled", "months", "min_minor", "provider_note"}}: the whole object on every save, the note
  // trimmed and left out when nothing is left.
  Json toSaveJson() const;

  bool operator==(const EmiSettings &) const = default;
};

class EmiSettingsClient {
 public:
  explicit EmiSettingsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SiteConfigResult<EmiSettings>> fetch();
  QCoro::Task<SiteConfigResult<EmiSettings>> save(EmiSettings settings);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<EmiSettingsClient>> emiSettingsClientProvider;
// The empty settings without a client; fails with ApiErrorException when the fetch fails. Auto-disposed.
extern const FutureProvider<EmiSettings> emiSettingsProvider;

}  // namespace tavro
