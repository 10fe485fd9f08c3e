/*
 * Reads and writes the quick discount presets kept in the shop's site configuration. Fetching
 * hands fromSiteConfigJson to the shared key fetch as its parser, while save and reset post the
 * key themselves. Save builds its result from the reply; reset posts null and then goes through
 * fetch. The settings provider watches the client provider, fetches through that client and passes
 * the result to recordOrThrow.
 */
#include "tavrolinde_mobile/src/net/quick_discounts_client.h"

namespace tavro {

QuickDiscountsSettings QuickDiscountsSettings::fromSiteConfigJson(const Json &document) {
  const Json *presets = findField(document, "pos_quick_discounts");
  // A missing list gives no presets, and a missing flag compares unequal to true, so it reads as
  // not custom.
  return QuickDiscountsSettings{presets ? QuickDiscountPreset::listFromJson(*presets) : QList<QuickDiscountPreset>{},
                                readBool(document, "pos_quick_discounts_is_custom") == true};
}

QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> QuickDiscountsClient::fetch() {
  return fetchSiteConfigKeys(api_, &QuickDiscountsSettings::fromSiteConfigJson);
}

QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> QuickDiscountsClient::save(QList<QuickDiscountPreset> presets) {
  Json list = Json::array();
  for (const QuickDiscountPreset &preset : presets) list.push_back(quickDiscountPresetToJson(preset));
  Json body = Json::object();
  body["pos_quick_discounts"] = std::move(list);
  const ApiResult answer = co_await api_->postJson(siteConfigPath(), std::move(body));
  if (answer.isErr()) co_return Err(answer.error());
  const Json *stored = asArray(answer.value(), "pos_quick_discounts");
  // The loop above read the presets by reference, so they are still whole here and can be moved
  // out as the fallback.
  co_return Ok(QuickDiscountsSettings{stored ? QuickDiscountPreset::listFromJson(*stored) : std::move(presets), true});
}

QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> QuickDiscountsClient::reset() {
  Json body = Json::object();
  body["pos_quick_discounts"] = nullptr;
  const ApiResult answer = co_await api_->postJson(siteConfigPath(), std::move(body));
  if (answer.isErr()) co_return Err(answer.error());
  // The presets now in force come from this second request, not from the reply to the post.
  co_return co_await fetch();
}

const Provider<std::shared_ptr<QuickDiscountsClient>> quickDiscountsClientProvider{
    QStringLiteral("quickDiscountsClientProvider"), &clientOverActiveApi<QuickDiscountsClient>};

const FutureProvider<QuickDiscountsSettings> quickDiscountsSettingsProvider{
    QStringLiteral("quickDiscountsSettingsProvider"),
    [](Ref ref) -> QCoro::Task<QuickDiscountsSettings> {
      const std::shared_ptr<QuickDiscountsClient> client = ref.watch(quickDiscountsClientProvider);
      if (!client) co_return QuickDiscountsSettings{};
      co_return recordOrThrow(co_await client->fetch());
    },
    Lifetime::autoDispose};

}  // namespace tavro
