#include "tavrolinde_mobile/src/net/grocery_catalog_client.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace {

std::optional<QString> groceryText(const Json &item, std::string_view key) {
  std::optional<QString> text = readString(item, key);
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

}  // namespace

QString GroceryCatalogProduct::displayName(const QString &languageCode) const {
  if (languageCode == QLatin1String("bn") && nameBn && !trimText(*nameBn).isEmpty()) return *nameBn;
  return name;
}

std::optional<GroceryCatalogProduct> GroceryCatalogProduct::fromJson(const Json &item) {
  const std::optional<QString> id = groceryText(item, "id");
  const std::optional<QString> name = groceryText(item, "name");
  if (!id || !name) return std::nullopt;
  GroceryCatalogProduct product;
  product.id = *id;
  product.name = *name;
  product.nameBn = groceryText(item, "name_bn");
  product.brandName = groceryText(item, "brand_name");
  product.categorySlug = groceryText(item, "category_slug");
  product.barcode = groceryText(item, "barcode");
  product.packQty = looseWireInteger(item, "pack_qty");
  product.packUom = groceryText(item, "pack_uom");
  product.soldBy = groceryText(item, "sold_by").value_or(QStringLiteral("each"));
  product.sellUom = groceryText(item, "sell_uom");
  product.pricePerUomMinor = looseWireInteger(item, "price_per_uom_minor");
  product.minQtyMilli = looseWireInteger(item, "min_qty_milli");
  product.stepQtyMilli = looseWireInteger(item, "step_qty_milli");
  product.mrpMinor = looseWireInteger(item, "mrp_minor").value_or(0);
  return product;
}

QCoro::Task<QList<GroceryCatalogProduct>> GroceryCatalogClient::search(QString query) {
  QList<GroceryCatalogProduct> products;
  const QString text = trimText(query);
  if (text.isEmpty() || !api_) co_return products;
  ApiCallOptions options;
  options.query = {{QStringLiteral("q"), text}, {QStringLiteral("limit"), QStringLiteral("12")}};
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/grocery-catalog/search"), std::move(options));
  if (!answer) co_return products;
  if (const Json *items = asArray(answer.value(), "items")) {
    for (const Json &item : *items) {
      if (!item.is_object()) continue;
      if (std::optional<GroceryCatalogProduct> product = GroceryCatalogProduct::fromJson(item)) {
        products.append(std::move(*product));
      }
    }
  }
  co_return products;
}

QCoro::Task<std::optional<GroceryCatalogProduct>> GroceryCatalogClient::lookup(QString barcode) {
  const QString code = trimText(barcode);
  if (code.isEmpty() || !api_) co_return std::nullopt;
  ApiCallOptions options;
  options.query.append({QStringLiteral("barcode"), code});
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/grocery-catalog/lookup"), std::move(options));
  if (!answer) co_return std::nullopt;
  co_return GroceryCatalogProduct::fromJson(answer.value());
}

const Provider<std::shared_ptr<GroceryCatalogClient>> groceryCatalogClientProvider{
    QStringLiteral("groceryCatalogClientProvider"), [](Ref &ref) -> std::shared_ptr<GroceryCatalogClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<GroceryCatalogClient>(std::move(api));
    }};

}  // namespace tavro
