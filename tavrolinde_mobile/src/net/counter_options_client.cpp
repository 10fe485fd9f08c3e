/*
 * Converts the counter options between the site configuration's JSON and a plain struct, and loads
 * and saves them through the shared site configuration helpers. Both fetch and save read the
 * answer with fromSiteConfigJson, so the same defaults apply to each. Unknown boolean features are
 * carried from reading through copyWith to toSaveJson.
 */
#include "tavrolinde_mobile/src/net/counter_options_client.h"

#include <array>
#include <string_view>

namespace tavro {

namespace counter_options_detail {

// The keys that have a field of their own. A tender missing from this list would be read into
// otherFeatures as well as into its field.
constexpr std::array<std::string_view, 5> kTenderKeys{"cash", "bkash", "nagad", "card", "on_account"};

bool isTenderKey(const std::string &key) {
  for (const std::string_view tender : kTenderKeys) {
    if (key == tender) return true;
  }
  return false;
}

}  // namespace counter_options_detail

CounterOptions CounterOptions::copyWith(const Changes &changes) const {
  CounterOptions next = *this;
  // Presence decides, not the value: a given false switches the flag off, while an unset one keeps
  // the current setting.
  next.bkash = changes.bkash.value_or(bkash);
  next.card = changes.card.value_or(card);
  next.cash = changes.cash.value_or(cash);
  next.nagad = changes.nagad.value_or(nagad);
  next.onAccount = changes.onAccount.value_or(onAccount);
  next.requireShift = changes.requireShift.value_or(requireShift);
  return next;
}

CounterOptions CounterOptions::fromSiteConfigJson(const Json &document) {
  // Stands in when "features" is missing or not an object, so the code below needs no null checks
  // and yields the defaults.
  static const Json noFeatures = Json::object();
  const Json *found = asObject(document, "features");
  const Json &features = found ? *found : noFeatures;
  CounterOptions options;
  for (auto entry = features.begin(); entry != features.end(); ++entry) {
    if (counter_options_detail::isTenderKey(entry.key()) || !entry.value().is_boolean()) continue;
    options.otherFeatures.append({qStringFromUtf8(entry.key()), entry.value().get<bool>()});
  }
  // readBool gives an optional, so the comparisons set the default: none != false is true, none ==
  // true is false. An empty "features" thus leaves cash on and bKash off. Testing the optional
  // alone would ask only whether a value exists.
  options.cash = readBool(features, "cash") != false;
  options.bkash = readBool(features, "bkash") == true;
  options.nagad = readBool(features, "nagad") == true;
  options.card = readBool(features, "card") == true;
  options.onAccount = readBool(features, "on_account") != false;
  options.requireShift = readBool(document, "require_shift") == true;
  return options;
}

Json CounterOptions::toSaveJson() const {
  Json features = Json::object();
  // The kept flags go in first so that the named fields, written after them, win if a key occurs
  // in both.
  for (const auto &[key, on] : otherFeatures) features[utf8FromQString(key)] = on;
  features["cash"] = cash;
  features["bkash"] = bkash;
  features["nagad"] = nagad;
  features["card"] = card;
  features["on_account"] = onAccount;
  Json body = Json::object();
  body["features"] = std::move(features);
  body["require_shift"] = requireShift;
  return body;
}

QCoro::Task<SiteConfigResult<CounterOptions>> CounterOptionsClient::fetch() {
  return fetchSiteConfigKeys(api_, &CounterOptions::fromSiteConfigJson);
}

// Start from fetched options and change them with copyWith: a newly built CounterOptions has no
// other flags to send.
QCoro::Task<SiteConfigResult<CounterOptions>> CounterOptionsClient::save(CounterOptions options) {
  return saveSiteConfigKeys(api_, options.toSaveJson(), &CounterOptions::fromSiteConfigJson);
}

const Provider<std::shared_ptr<CounterOptionsClient>> counterOptionsClientProvider{
    QStringLiteral("counterOptionsClientProvider"), &clientOverActiveApi<CounterOptionsClient>};

const FutureProvider<CounterOptions> counterOptionsProvider{
    QStringLiteral("counterOptionsProvider"),
    [](Ref ref) -> QCoro::Task<CounterOptions> {
      const std::shared_ptr<CounterOptionsClient> client = ref.watch(counterOptionsClientProvider);
      if (!client) co_return CounterOptions{};
      co_return recordOrThrow(co_await client->fetch());
    },
    Lifetime::autoDispose};

}  // namespace tavro
