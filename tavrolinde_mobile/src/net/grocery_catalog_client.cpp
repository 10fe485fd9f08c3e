#include "tavrolinde_mobile/src/net/grocery_catalog_client.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"

namespace tavro {

std::optional<GroceryCatalogProduct> GroceryCatalogProduct::fromJson(const Json &item, const QString &fallbackBarcode) {
  if (!item.is_object()) return std::nullopt;
  const auto text = [&item](std::string_view key) -> std::optional<QString> {
    const std::optional<QString> value = readString(item, key);
    if (!value || value->trimmed().isEmpty()) return std::nullopt;
    return value->trimmed();
  };
  GroceryCatalogProduct product;
  const std::optional<QString> name = text("name");
  if (!name) return std::nullopt;
  product.name = *name;
  product.barcode = text("barcode").value_or(fallbackBarcode);
  product.nameBn = text("name_bn");
  product.brand = text("brand");
  product.category = text("category");
  product.imageUrl = text("image_url");
  product.unit = text("unit");
  if (const auto mrp = readWholeNumber(item, "mrp_minor"); mrp && *mrp > 0) product.mrpMinor = *mrp;
  return product;
}

QCoro::Task<std::optional<GroceryCatalogProduct>> GroceryCatalogClient::lookup(QString barcode) {
  const QString code = barcode.trimmed();
  if (code.isEmpty() || !api_) co_return std::nullopt;
  ApiCallOptions options;
  options.query.append({QStringLiteral("barcode"), code});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/grocery-catalog/lookup"), std::move(options));
  if (!answer) co_return std::nullopt;
  const Json &data = answer.value();
  // The item itself, or wrapped as "product" / "item".
  for (const char *key : {"product", "item"}) {
    if (data.is_object() && data.contains(key)) co_return GroceryCatalogProduct::fromJson(data.at(key), code);
  }
  co_return GroceryCatalogProduct::fromJson(data, code);
}

const Provider<std::shared_ptr<GroceryCatalogClient>> groceryCatalogClientProvider{
    QStringLiteral("groceryCatalogClientProvider"), [](Ref &ref) -> std::shared_ptr<GroceryCatalogClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<GroceryCatalogClient>(std::move(api));
    }};

}  // namespace tavro
