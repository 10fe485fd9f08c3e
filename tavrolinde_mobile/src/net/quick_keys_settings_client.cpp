/*
 * Fetches and saves the list of pinned product ids under one site-config key, with
 * parseQuickKeysFromSiteConfig reading the server's answer for both calls.
 */
#include "tavrolinde_mobile/src/net/quick_keys_settings_client.h"

namespace tavro {

QStringList parseQuickKeysFromSiteConfig(const Json &document) {
  QStringList keys;
  const Json *entries = asArray(document, "pos_quick_keys");
  if (!entries) return keys;
  // From ["p1", 7, "", "p1"] the result is p1, p1: the number and the empty text drop out, the
  // repeat stays.
  for (const Json &entry : *entries) {
    const std::optional<QString> key = readString(entry);
    if (key && !key->isEmpty()) keys.append(*key);
  }
  return keys;
}

QCoro::Task<SiteConfigResult<QStringList>> QuickKeysSettingsClient::fetch() {
  return fetchSiteConfigKeys(api_, &parseQuickKeysFromSiteConfig);
}

QCoro::Task<SiteConfigResult<QStringList>> QuickKeysSettingsClient::save(QStringList productIds) {
  Json list = Json::array();
  for (const QString &id : productIds) list.push_back(utf8FromQString(id));
  Json body = Json::object();
  body["pos_quick_keys"] = std::move(list);
  // The result comes from the parser, not from productIds, so it can differ from what was sent.
  return saveSiteConfigKeys(api_, std::move(body), &parseQuickKeysFromSiteConfig);
}

const Provider<std::shared_ptr<QuickKeysSettingsClient>> quickKeysSettingsClientProvider{
    QStringLiteral("quickKeysSettingsClientProvider"), &clientOverActiveApi<QuickKeysSettingsClient>};

}  // namespace tavro
