/*
 * Counts the products hidden online and requests their conversion, both through the current API
 * client. A conversion takes its intent key from a provider private to this code, stores it there
 * before sending, and clears it once the server has answered, be it with success or an error.
 */
#include "tavrolinde_mobile/src/state/pack_price_conversion.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"

namespace tavro {

namespace pack_price_conversion_detail {

// The key of a conversion whose outcome is not known, until an answer says what happened. A new sign-in or
// workspace starts afresh.
const StateProvider<std::optional<IntentKey>> packPriceConvertPendingIntentProvider{
    QStringLiteral("packPriceConvertPendingIntentProvider"), [](Ref &ref) {
      (void)ref.watch(apiClientProvider);
      return std::optional<IntentKey>();
    }};

}  // namespace pack_price_conversion_detail

const FutureProvider<qint64> hiddenOnlineCountProvider{
    QStringLiteral("hiddenOnlineCountProvider"),
    [](Ref ref) -> QCoro::Task<qint64> {
      const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) co_return 0;
      ApiCallOptions options;
      // Only `total` is read from the answer, so the smallest page, a single product, is asked
      // for.
      options.query = {{QStringLiteral("hidden_online"), QStringLiteral("true")},
                       {QStringLiteral("page"), QStringLiteral("1")},
                       {QStringLiteral("limit"), QStringLiteral("1")}};
      const ApiResult answer = co_await api->getJson(QStringLiteral("/api/products"), std::move(options));
      if (answer.isErr()) co_return 0;
      co_return readWholeNumber(answer.value(), "total").value_or(0);
    },
    Lifetime::autoDispose};

QCoro::Task<std::optional<ApiResult>> convertAllPackPrices(ProviderContainer &container) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return std::nullopt;
  Json body = Json::object();
  body["all"] = true;
  const auto &pending = pack_price_conversion_detail::packPriceConvertPendingIntentProvider;
  // First press: key K is made and stored. If it times out, K stays and the second press sends K
  // again; once that is answered, the third press makes a new key.
  const IntentKey key = container.read(pending).value_or(IntentKey::fresh());
  // Stored before the wait, so a second call made while the first is still under way also uses
  // this key.
  container.set(pending, std::optional<IntentKey>(key));
  const ApiResult answer = co_await api->postBooking(QStringLiteral("/api/products/convert-pack-prices"), body, key);
  // An error that came from the server is a known outcome and ends the key too; only a time-out or
  // a network failure leaves open whether the conversion ran.
  if (answer.isOk() || !(answer.error().isTimeout() || answer.error().isNetwork())) {
    container.set(pending, std::optional<IntentKey>());
  }
  co_return answer;
}

}  // namespace tavro
