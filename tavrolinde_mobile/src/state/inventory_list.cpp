#include "tavrolinde_mobile/src/state/inventory_list.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"

namespace tavro {

namespace inventory {

qint64 Product::effectivePricePaisa() const {
  if (!promoPriceMinor) return pricePaisa;
  if (pricePaisa > 0 && *promoPriceMinor < pricePaisa) return *promoPriceMinor;
  return pricePaisa;
}

Product Product::fromJson(const Json &object) {
  Product product;
  product.id = readString(object, "id").value_or(QString());
  product.name = readString(object, "name").value_or(QString());
  product.pricePaisa = readWholeNumber(object, "price_paisa").value_or(0);
  product.promoPriceMinor = readWholeNumber(object, "promo_price_minor");
  return product;
}

}  // namespace inventory

const FutureProvider<QList<inventory::Product>> inventoryProvider{
    QStringLiteral("inventoryProvider"), [](Ref ref) -> QCoro::Task<QList<inventory::Product>> {
      const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      QList<inventory::Product> products;
      if (!api) co_return products;
      ApiCallOptions options;
      options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
      const ApiResult answer = co_await api->getJson(QStringLiteral("/api/products"), std::move(options));
      if (answer.isErr()) throw std::runtime_error(answer.error().message().toStdString());
      if (const Json *items = asArray(answer.value(), "items")) {
        for (const Json &item : *items) {
          if (item.is_object()) products.append(inventory::Product::fromJson(item));
        }
      }
      co_return products;
    }};

}  // namespace tavro
