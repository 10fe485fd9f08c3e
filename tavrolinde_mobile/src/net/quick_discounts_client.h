// The one-tap discounts of the counter ("pos_quick_discounts") and whether they are the shop's own
// ("pos_quick_discounts_is_custom", read only), for the quick discounts settings. Without presets of its
// own the server answers with the standard presets of the shop's business type.
#pragma once

#include "tavrolinde_mobile/src/net/site_config_exchange.h"
#include "tavrolinde_mobile/src/pos/quick_discount_preset.h"

#include <QList>

namespace tavro {

struct QuickDiscountsSettings {
  // At most six.
  QList<QuickDiscountPreset> presets;
  bool isCustom = false;

  static QuickDiscountsSettings fromSiteConfigJson(const Json &document);

  bool operator==(const QuickDiscountsSettings &) const = default;
};

class QuickDiscountsClient {
 public:
  explicit QuickDiscountsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> fetch();
  // Sends the presets as given (the editor offers at most six). The result is custom, with the presets the
  // reply stored, or those sent when the reply has no list.
  QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> save(QList<QuickDiscountPreset> presets);
  // Drops the shop's own presets ("pos_quick_discounts": null), then fetches what is served now. A failing
  // fetch is the reset's failure although the reset was stored.
  QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> reset();

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<QuickDiscountsClient>> quickDiscountsClientProvider;
// No presets and not custom without a client; fails with ApiErrorException when the fetch fails.
// Auto-disposed.
extern const FutureProvider<QuickDiscountsSettings> quickDiscountsSettingsProvider;

}  // namespace tavro
