// The device and surgical catalogues of CatalogClient: mobile, gadget and laptop searches, variants and
// laptop detail, and the surgical search.
#include "tavrolinde_mobile/src/net/catalog_client.h"

#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <string>

namespace tavro {

namespace {

// Each request in this code takes its options from here. With retry off, a failed request goes
// straight back to the caller. The searches fill the query, the product calls leave it empty.
ApiCallOptions deviceCatalogAttempt(ApiQuery query = {}) {
  ApiCallOptions options;
  options.query = std::move(query);
  options.retry = false;
  return options;
}

// Fills the fields that gadget and laptop hits have in common; Item can be any type with these
// member names. The price is left to each fromJson, because the two types treat a missing price
// differently.
template <class Item>
bool readDeviceHit(const Json &object, Item &item) {
  const std::optional<QString> id = readString(object, "id");
  const std::optional<QString> name = readString(object, "name");
  // Both are checked before the item is written, so a false return leaves it untouched.
  if (!id || !name) return false;
  item.id = *id;
  item.name = *name;
  item.nameBn = readString(object, "name_bn");
  item.brandName = readString(object, "brand_name");
  item.modelNo = readString(object, "model_no");
  item.imageUrl = readString(object, "image_url");
  item.categoryId = readString(object, "category_id");
  item.categoryNameEn = readString(object, "category_name_en");
  item.categoryNameBn = readString(object, "category_name_bn");
  // A missing or unreadable flag counts as not an accessory.
  item.isAccessory = readBool(object, "is_accessory").value_or(false);
  return true;
}

// The shared steps of the three searches; `what` is the catalogue's name in the messages.
template <class Item>
QCoro::Task<CatalogResult<QList<Item>>> searchDeviceCatalog(std::shared_ptr<ApiClient> api, QString path,
                                                            const char *what, QString query,
                                                            std::optional<QString> kind, int limit) {
  QList<Item> hits;
  const QString text = trimText(query);
  // This comes before the workspace check, so a short query succeeds with an empty list even
  // without a workspace: " a " trims to one character and returns here, while "ab" goes on.
  if (text.size() < 2) co_return Ok(std::move(hits));
  if (!api) {
    co_return Err(CatalogError::server(QString::fromLatin1(what) + QStringLiteral(" catalog search requires a signed-in workspace"), 401));
  }
  // The trimmed text is sent, not the query as typed.
  ApiQuery params = {{QStringLiteral("q"), text}, {QStringLiteral("limit"), QString::number(limit)}};
  if (kind && !kind->isEmpty()) params.append({QStringLiteral("kind"), *kind});
  // The API client and the strings are parameters taken by value, so the coroutine's frame keeps
  // them alive while the request is pending. `what` is a bare pointer read again after this point,
  // so callers must pass text that outlives the task, such as a literal.
  const ApiResult answer = co_await api->getJson(path, deviceCatalogAttempt(std::move(params)));
  if (answer.isErr()) co_return Err(mapAuthErrorToCatalog(answer.error()));
  // An empty list is a success without hits, but an answer without the list is an error. The 500
  // is set here and is not the status of the answer.
  const Json *items = asArray(answer.value(), "items");
  if (!items) {
    co_return Err(CatalogError::server(QString::fromLatin1(what) + QStringLiteral(" search items not a list"), 500));
  }
  for (const Json &element : *items) {
    // An element that is not an object, or that fromJson refuses, is skipped alone; the other hits
    // are kept in the order of the answer.
    if (!element.is_object()) continue;
    if (std::optional<Item> hit = Item::fromJson(element)) hits.append(std::move(*hit));
  }
  co_return Ok(std::move(hits));
}

}  // namespace

// Serves both the mobile and the gadget search. A missing price stays none, so it can be told
// apart from a price of 0.
std::optional<GadgetCatalogSearchItem> GadgetCatalogSearchItem::fromJson(const Json &object) {
  GadgetCatalogSearchItem item;
  if (!readDeviceHit(object, item)) return std::nullopt;
  item.priceMinor = readWholeNumber(object, "price_minor");
  return item;
}

std::optional<LaptopCatalogSearchItem> LaptopCatalogSearchItem::fromJson(const Json &object) {
  LaptopCatalogSearchItem item;
  if (!readDeviceHit(object, item)) return std::nullopt;
  // Unlike the gadget hit, a missing price becomes 0 here, and callers cannot tell the two apart.
  item.priceMinor = readWholeNumber(object, "price_minor").value_or(0);
  return item;
}

// Only the values count, not the labels: a variant with option1Label "Colour" and a blank
// option1Value has no axis.
bool GadgetCatalogVariant::hasAnyAxis() const {
  // The list holds pointers because an initializer list of the optionals themselves would copy the
  // strings.
  for (const std::optional<QString> *value : {&option1Value, &option2Value, &option3Value}) {
    if (value->has_value() && !trimText(**value).isEmpty()) return true;
  }
  return false;
}

// Only the id is required. A missing price becomes 0, while the regular price, the stock flag and
// the sort order stay none, so an unknown stock state differs from "not in stock".
std::optional<GadgetCatalogVariant> GadgetCatalogVariant::fromJson(const Json &object) {
  const std::optional<QString> id = readString(object, "id");
  if (!id) return std::nullopt;
  GadgetCatalogVariant variant;
  variant.id = *id;
  variant.sourceVariantCode = readString(object, "source_variant_code");
  variant.option1Label = readString(object, "option1_label");
  variant.option1Value = readString(object, "option1_value");
  variant.option2Label = readString(object, "option2_label");
  variant.option2Value = readString(object, "option2_value");
  variant.option3Label = readString(object, "option3_label");
  variant.option3Value = readString(object, "option3_value");
  variant.optionSignature = readString(object, "option_signature");
  variant.swatchHex = readString(object, "swatch_hex");
  variant.priceMinor = readWholeNumber(object, "price_minor").value_or(0);
  variant.regularPriceMinor = readWholeNumber(object, "regular_price_minor");
  variant.inStock = readBool(object, "in_stock");
  variant.imageR2Key = readString(object, "image_r2_key");
  variant.sortOrder = readWholeNumber(object, "sort_order");
  return variant;
}

std::optional<LaptopCatalogVariant> LaptopCatalogVariant::fromJson(const Json &object) {
  const std::optional<QString> id = readString(object, "id");
  if (!id) return std::nullopt;
  LaptopCatalogVariant variant;
  variant.id = *id;
  // The JSON names count from 1 and the arrays from 0: i = 0 reads "option1_label" and
  // "option1_value" into slot 0, i = 4 reads the "option5" pair into slot 4. Both arrays need at
  // least five slots.
  for (int i = 0; i < 5; ++i) {
    const std::string prefix = "option" + std::to_string(i + 1);
    variant.optionLabels[i] = readString(object, prefix + "_label");
    variant.optionValues[i] = readString(object, prefix + "_value");
  }
  variant.optionSignature = readString(object, "option_signature");
  variant.priceMinor = readWholeNumber(object, "price_minor").value_or(0);
  variant.inStock = readBool(object, "in_stock");
  return variant;
}

QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> CatalogClient::searchMobileCatalog(
    QString query, std::optional<QString> kind) {
  // This method is not a coroutine itself. It hands a copy of the API client pointer to the shared
  // search, so the returned task does not use this CatalogClient again. The last argument asks for
  // at most 12 hits.
  return searchDeviceCatalog<GadgetCatalogSearchItem>(api_, QStringLiteral("/api/mobile-catalog/search"), "mobile",
                                                      std::move(query), std::move(kind), 12);
}

QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> CatalogClient::searchGadgetCatalog(
    QString query, std::optional<QString> kind) {
  return searchDeviceCatalog<GadgetCatalogSearchItem>(api_, QStringLiteral("/api/gadget-catalog/search"), "gadget",
                                                      std::move(query), std::move(kind), 12);
}

QCoro::Task<CatalogResult<QList<LaptopCatalogSearchItem>>> CatalogClient::searchLaptopCatalog(
    QString query, std::optional<QString> kind, int limit) {
  // The caller's limit goes into the query as given, without a range check here.
  return searchDeviceCatalog<LaptopCatalogSearchItem>(api_, QStringLiteral("/api/laptop-catalog/search"), "laptop",
                                                      std::move(query), std::move(kind), limit);
}

QCoro::Task<QList<GadgetCatalogVariant>> CatalogClient::fetchGadgetVariants(QString catalogProductId, QString kind) {
  QList<GadgetCatalogVariant> variants;
  if (!api_) co_return variants;
  // Any kind other than "mobile" goes to the gadget catalogue. Building the path can fail for an
  // id, and then nothing is sent.
  const WorkerPath path = kind == QLatin1String("mobile") ? WorkerPaths::mobileCatalogProduct(catalogProductId)
                                                          : WorkerPaths::gadgetCatalogProduct(catalogProductId);
  if (path.isErr()) co_return variants;
  // The local copy keeps the API client alive while the coroutine is suspended; no member is read
  // after the wait.
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(path.value(), deviceCatalogAttempt());
  if (answer.isErr()) co_return variants;
  const Json *list = asArray(answer.value(), "variants");
  if (!list) co_return variants;
  for (const Json &element : *list) {
    if (!element.is_object()) continue;
    std::optional<GadgetCatalogVariant> variant = GadgetCatalogVariant::fromJson(element);
    // Variants without an id or without any axis value are dropped, so an empty list can also come
    // from a successful answer.
    if (variant && variant->hasAnyAxis()) variants.append(std::move(*variant));
  }
  co_return variants;
}

QCoro::Task<DeviceAxisOptions> CatalogClient::fetchDeviceAxisOptions(QString catalogProductId, QString source) {
  if (!api_) co_return DeviceAxisOptions{};
  const WorkerPath path = source == QLatin1String("laptop")   ? WorkerPaths::laptopCatalogProduct(catalogProductId)
                          : source == QLatin1String("mobile") ? WorkerPaths::mobileCatalogProduct(catalogProductId)
                                                              : WorkerPaths::gadgetCatalogProduct(catalogProductId);
  if (path.isErr()) co_return DeviceAxisOptions{};
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(path.value(), deviceCatalogAttempt());
  if (answer.isErr()) co_return DeviceAxisOptions{};
  // The field is handed on whatever its type, and a default Json takes its place when it is
  // missing, so fromVariants has to cope with input that is not a list.
  const Json *variants = findField(answer.value(), "variants");
  co_return DeviceAxisOptions::fromVariants(variants ? *variants : Json());
}

// Requests the same path as fetchDeviceAxisOptions does for "laptop", but reports failures to the
// caller instead of turning them into an empty result.
QCoro::Task<CatalogResult<LaptopCatalogProductDetail>> CatalogClient::fetchLaptopProduct(QString catalogProductId) {
  if (!api_) {
    co_return Err(CatalogError::server(QStringLiteral("laptop catalog detail requires a signed-in workspace"), 401));
  }
  const WorkerPath path = WorkerPaths::laptopCatalogProduct(catalogProductId);
  // A refused path carries the same error type as a failed request, so both go through the same
  // mapping.
  if (path.isErr()) co_return Err(mapAuthErrorToCatalog(path.error()));
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(path.value(), deviceCatalogAttempt());
  if (answer.isErr()) co_return Err(mapAuthErrorToCatalog(answer.error()));
  const Json *product = asObject(answer.value(), "product");
  const std::optional<QString> id = product ? readString(*product, "id") : std::nullopt;
  const std::optional<QString> name = product ? readString(*product, "name") : std::nullopt;
  // One check covers a missing product, id and name. Past it `product` cannot be null, since both
  // values were read from it, and the lines below rely on that.
  if (!id || !name) co_return Err(CatalogError::server(QStringLiteral("laptop product detail malformed"), 500));
  LaptopCatalogProductDetail detail;
  detail.id = *id;
  detail.name = *name;
  detail.nameBn = readString(*product, "name_bn");
  detail.brandName = readString(*product, "brand_name");
  detail.modelNo = readString(*product, "model_no");
  detail.imageUrl = readString(*product, "image_url");
  // The variants stand beside "product" in the answer, not inside it. A missing list is no error
  // and leaves the detail without variants. Those without axis values are kept, unlike in
  // fetchGadgetVariants.
  if (const Json *list = asArray(answer.value(), "variants")) {
    for (const Json &element : *list) {
      if (!element.is_object()) continue;
      if (std::optional<LaptopCatalogVariant> variant = LaptopCatalogVariant::fromJson(element)) {
        detail.variants.append(std::move(*variant));
      }
    }
  }
  co_return Ok(std::move(detail));
}

std::optional<QString> surgicalCatalogImageUrl(const QString &imageOrigin, const std::optional<QString> &key) {
  if (!key || key->isEmpty()) return std::nullopt;
  QString origin = imageOrigin;
  // One trailing slash is removed because the path below starts with its own: with the key
  // "a.jpg", an origin with or without the slash ends in "/api/catalog/image/a.jpg".
  if (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
  return origin + QStringLiteral("/api/catalog/image/") + *key;
}

std::optional<SurgicalCatalogSearchItem> SurgicalCatalogSearchItem::fromJson(const Json &object,
                                                                             const QString &imageOrigin) {
  const std::optional<QString> id = readString(object, "id");
  if (!id) return std::nullopt;
  // The product types accepted from the answer, built once on the first call.
  static const QStringList types = {QStringLiteral("consumable"), QStringLiteral("equipment"),
                                    QStringLiteral("instrument"), QStringLiteral("ppe"),
                                    QStringLiteral("furniture"),  QStringLiteral("lab_supply")};
  SurgicalCatalogSearchItem item;
  item.id = *id;
  // A missing or unlisted type, say "other", does not reject the hit; productType then keeps the
  // default of its declaration.
  if (const std::optional<QString> type = readString(object, "product_type"); type && types.contains(*type)) {
    item.productType = *type;
  }
  // Only the id is required here: a hit without a name is kept with an empty one, whereas
  // readDeviceHit rejects it.
  item.name = readString(object, "name").value_or(QString());
  item.nameBn = readString(object, "name_bn");
  item.modelNo = readString(object, "model_no");
  item.barcode = readString(object, "barcode");
  item.mrpMinor = readWholeNumber(object, "mrp_minor");
  item.imageR2Key = readString(object, "image_r2_key");
  item.imageUrl = surgicalCatalogImageUrl(imageOrigin, item.imageR2Key);
  return item;
}

// Takes the same steps as searchDeviceCatalog, but the list is called "results" in this answer,
// there is no kind filter, and each hit needs the image origin to build its picture URL.
QCoro::Task<CatalogResult<QList<SurgicalCatalogSearchItem>>> CatalogClient::searchSurgicalCatalog(QString query) {
  QList<SurgicalCatalogSearchItem> hits;
  const QString text = trimText(query);
  if (text.size() < 2) co_return Ok(std::move(hits));
  if (!api_) {
    co_return Err(CatalogError::server(QStringLiteral("surgical catalog search requires a signed-in workspace"), 401));
  }
  const std::shared_ptr<ApiClient> api = api_;
  // Copied before the wait together with the API client, so a setSurgicalImageOrigin call during
  // the request does not change the URLs of this search.
  const QString imageOrigin = surgicalImageOrigin_;
  const ApiQuery params = {{QStringLiteral("q"), text}, {QStringLiteral("limit"), QStringLiteral("12")}};
  const ApiResult answer =
      co_await api->getJson(QStringLiteral("/api/surgical-catalog/search"), deviceCatalogAttempt(params));
  if (answer.isErr()) co_return Err(mapAuthErrorToCatalog(answer.error()));
  const Json *results = asArray(answer.value(), "results");
  if (!results) co_return Err(CatalogError::server(QStringLiteral("surgical search results not a list"), 500));
  for (const Json &element : *results) {
    if (!element.is_object()) continue;
    if (std::optional<SurgicalCatalogSearchItem> hit = SurgicalCatalogSearchItem::fromJson(element, imageOrigin)) {
      hits.append(std::move(*hit));
    }
  }
  co_return Ok(std::move(hits));
}

}  // namespace tavro
