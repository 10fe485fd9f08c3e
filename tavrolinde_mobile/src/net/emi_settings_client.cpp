#include "tavrolinde_mobile/src/net/emi_settings_client.h"

#include "tavrolinde_mobile/src/pos/emi_config.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>
#include <array>

namespace tavro {

EmiSettings EmiSettings::fromSiteConfigJson(const Json &document) {
  static constexpr std::array<int, 6> kTenures{3, 6, 9, 12, 18, 24};
  const Json *value = findField(document, "emi");
  const std::optional<EmiConfig> config = value ? EmiConfig::fromJson(*value) : std::nullopt;
  if (!config) return EmiSettings{};
  EmiSettings settings;
  settings.enabled = config->enabled;
  for (const int months : config->months) {
    if (std::find(kTenures.begin(), kTenures.end(), months) != kTenures.end()) settings.tenures.append(months);
  }
  // Already never negative, and the note already trimmed.
  settings.minMinor = config->minMinor;
  settings.providerNote = config->providerNote;
  return settings;
}

Json EmiSettings::toSaveJson() const {
  Json emi = Json::object();
  emi["enabled"] = enabled;
  Json months = Json::array();
  for (const int count : tenures) months.push_back(count);
  emi["months"] = std::move(months);
  emi["min_minor"] = minMinor;
  const QString note = trimText(providerNote);
  if (!note.isEmpty()) emi["provider_note"] = utf8FromQString(note);
  Json body = Json::object();
  body["emi"] = std::move(emi);
  return body;
}

QCoro::Task<SiteConfigResult<EmiSettings>> EmiSettingsClient::fetch() {
  return fetchSiteConfigKeys(api_, &EmiSettings::fromSiteConfigJson);
}

QCoro::Task<SiteConfigResult<EmiSettings>> EmiSettingsClient::save(EmiSettings settings) {
  return saveSiteConfigKeys(api_, settings.toSaveJson(), &EmiSettings::fromSiteConfigJson);
}

const Provider<std::shared_ptr<EmiSettingsClient>> emiSettingsClientProvider{
    QStringLiteral("emiSettingsClientProvider"), &clientOverActiveApi<EmiSettingsClient>};

const FutureProvider<EmiSettings> emiSettingsProvider{
    QStringLiteral("emiSettingsProvider"),
    [](Ref ref) -> QCoro::Task<EmiSettings> {
      const std::shared_ptr<EmiSettingsClient> client = ref.watch(emiSettingsClientProvider);
      if (!client) co_return EmiSettings{};
      co_return recordOrThrow(co_await client->fetch());
    },
    Lifetime::autoDispose};

}  // namespace tavro
